// The settings editor's values on a real store database, without its window: the save's checks, a save
// without edits, a company row made by the save, a store that cannot be written, and the till using what
// was saved at once.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/AutoStart.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/settings/ProgramOptions.h"
#include "pos/tender/StoredSlip.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using options::TProgramOptions;
using platform::Currency;
namespace row = options::row;

// A store with its company row named, and the main form as the start-up leaves it.
class ProgramOptionsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Main = std::make_unique<TMainForm>();
    MainForm = Main.get();
    MainForm->theApplocation = Home.Path("") + "/";
    MainForm->InstalledPrinters = [] { return QStringList(); };
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
    Commit();
    MainForm->ReadTaxRates();
    MainForm->ShowScanBarcode = RegReadBool(platform::Registry(), "Slip", "ShowScanBarcode");
  }
  void TearDown() override {
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QString Column(const QString& column) {
    QSqlQuery q = ExecSql(Sql(), "select " + column + " from YOURINFO where YOURKEY = 1");
    return q.next() ? (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString()) : "<no row>";
  }
  QString Stored(const QString& section, const QString& value) {
    return platform::Registry().ReadString(section, value, "<absent>");
  }
  // Everything the stores hold: the registry, the settings files and the company row.
  QString Stores() {
    QString all = Home.ReadFile("registry/CR.ini") + "|" + Home.ReadFile("files/settings.ini") +
                  "|" + Home.ReadFile("files/setup.ini") + "|";
    QSqlQuery q = ExecSql(Sql(), "select * from YOURINFO");
    while (q.next())
      for (int i = 0; i < q.record().count(); ++i) all += q.record().fieldName(i) + "=" + q.value(i).toString() + ";";
    return all;
  }
  std::unique_ptr<TProgramOptions> Loaded() {
    auto o = std::make_unique<TProgramOptions>(*MainForm);
    o->Load();
    return o;
  }

  std::unique_ptr<TMainForm> Main;
  // The log-on entries the save removes live in the test's folder.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
};

// The save's checks, one case each: what was typed, what the editor then shows and stores, or the refusal
// with nothing written at all.
TEST_F(ProgramOptionsTest, SaveChecksEachValueBeforeAnythingIsWritten) {
  using Values = std::vector<std::pair<const char*, const char*>>;
  struct RStored {
    const char* section;  // empty: a column of the company row
    const char* value;
    const char* text;
  };
  const struct {
    const char* name;
    Values typed;
    const char* refusal;  // nullptr: saved
    Values shown;         // the editor's values afterwards
    std::vector<RStored> stored;
    const char* database = nullptr;  // the store the till opens, when not the local file
    QStringList printers = {};
    std::function<void(TMainForm&)> main = nullptr;
  } cases[] = {
      {"no interface, default scan", {{row::ScanInterface, "0"}, {row::ButtonInterface, "0"}, {row::DefaultInterface, "0"}},
       nullptr, {{row::ScanInterface, "1"}},
       {{"Slip", "ShowScanBarcode", "1"}, {"CReg", "ShowButons", "0"}, {"CReg", "Main", "0"}}},
      {"no interface, default buttons", {{row::ScanInterface, "0"}, {row::ButtonInterface, "0"}, {row::DefaultInterface, "1"}},
       nullptr, {{row::ButtonInterface, "1"}},
       {{"Slip", "ShowScanBarcode", "0"}, {"CReg", "ShowButons", "1"}, {"CReg", "Main", "1"}}},
      {"buttons only", {{row::ScanInterface, "0"}, {row::ButtonInterface, "1"}, {row::DefaultInterface, "0"}}, nullptr,
       {}, {{"CReg", "Main", "1"}}},
      {"invoice check on a server database", {{row::InvoiceCheck, "1"}}, options::kInvoiceCheckCaption,
       {{row::InvoiceCheck, "0"}}, {}, "shop-pc/3050:/data/QUELTOPOS.FDB"},
      {"invoice check on a shared folder", {{row::InvoiceCheck, "1"}}, options::kInvoiceCheckCaption,
       {{row::InvoiceCheck, "0"}}, {}, "\\\\server\\data\\store.fdb"},
      {"invoice check on this till's database", {{row::InvoiceCheck, "1"}}, nullptr, {}, {{"CReg", "InvCheck", "1"}}},
      {"empty printers take the first installed", {}, nullptr, {},
       {{"Slip", "oki", "Front Desk"}, {"Slip", "thermal", "Front Desk"}}, nullptr, {"Front Desk", "Office"}},
      {"a printer typed stays", {{row::InvoicePrinter, "Office"}}, nullptr, {},
       {{"Slip", "oki", "Office"}, {"Slip", "thermal", "Front Desk"}}, nullptr, {"Front Desk", "Office"}},
      {"products per page 8x", {{row::ProductsPerPage, "8x"}}, "Products Per page must be an integer value", {}, {}},
      {"page length 140.5", {{row::PageLength, "140.5"}}, nullptr, {}, {{"Invoice", "PageLength", "140.5"}}},
      {"page length 14o", {{row::PageLength, "14o"}}, "Enter a real or integere value for page length", {}, {}},
      {"blank page fields", {{row::ProductsPerPage, " "}, {row::PageLength, ""}}, nullptr, {},
       {{"Invoice", "ProdPerPage", "0"}, {"Invoice", "PageLength", "0"}}},
      {"fields that are no integer", {{"PLengthEdit", "abc"}, {"edtCashupMargRight", "1.5"}, {"edtSlipNo", ""}}, nullptr,
       {}, {{"Slip", "CharCount", "200"}, {"Cashup", "RMargin", "211"}, {"Slip", "SlipNoToPrint", "1"}}},
      {"slip-kick blanks", {{"edsk1", ""}, {"edsk2", " "}, {"edsk3", ""}, {"edsk4", ""}, {"edsk5", ""}}, nullptr, {},
       {{"CDraw", "Esc1", "27"}, {"CDraw", "Esc2", "112"}, {"CDraw", "Esc3", "48"}, {"CDraw", "Esc4", "121"},
        {"CDraw", "Esc5", ""}}},
      {"slip-kick letters", {{"edsk2", "p"}}, "Serial slip kick code requiers integer values only", {}, {}},
      {"rounding 20", {{row::RoundAmount, "20"}}, "Rounding: Enter a value 5, 10, 50, 100 rounding - Step 3", {}, {}},
      {"rounding 0, rounding on", {{row::RoundAmount, "0"}, {row::Round, "1"}}, "Auto rounding can not be set to 0", {}, {}},
      {"rounding 0, rounding off", {{row::RoundAmount, "0"}, {row::Round, "0"}},
       "Rounding: Enter a value 5, 10, 50, 100 rounding - Step 3", {}, {}},
      {"rounding blank", {{row::RoundAmount, "  "}}, nullptr, {{row::RoundAmount, "10"}}, {{"CReg", "CentsToRound", "10"}}},
      {"rounding 5.0", {{row::RoundAmount, "5.0"}}, "Only integer values is allowed for rounding - Step 3", {}, {}},
      {"rounding 50 and a blank", {{row::RoundAmount, "50 "}}, "Only integer values is allowed for rounding - Step 3", {}, {}},
      {"rounding 50", {{row::RoundAmount, "50"}, {row::Round, "1"}}, nullptr, {},
       {{"CReg", "CentsToRound", "50"}, {"CReg", "Round", "1"}}},
      {"VAT 15", {{row::Vat, "15"}}, nullptr, {}, {}, nullptr, {},
       [](TMainForm& m) {
         EXPECT_DOUBLE_EQ(m.Per_Vat, 15);
         EXPECT_DOUBLE_EQ(m.Vat, 15.0 / 115.0);
       }},
      {"VAT 16.5", {{row::Vat, "16.5"}}, nullptr, {}, {{"", "VAT", "16.5"}}, nullptr, {},
       [](TMainForm& m) { EXPECT_DOUBLE_EQ(m.Vat, 16.5 / 116.5); }},
      {"VAT abc", {{row::Vat, "abc"}}, "Use a real value for the VAT please!", {}, {}},
      {"VAT blank", {{row::Vat, ""}}, "Use a real value for the VAT please!", {}, {}},
      {"consumption tax abc", {{row::Tax1, "abc"}, {row::ServiceCharge, "10"}}, nullptr, {{row::Tax1, "0"}},
       {{"", "TAX1", "0"}, {"", "SERVICECHARGE", "10"}}, nullptr, {},
       [](TMainForm& m) {
         EXPECT_EQ(m.Per_Tax, 0);
         EXPECT_EQ(m.Tax1_factor, 0);
         EXPECT_DOUBLE_EQ(m.Tax2_factor, 10.0 / 110.0);
       }},
      {"blank taxes", {{row::Tax1, " "}, {row::ServiceCharge, ""}}, nullptr, {{row::Tax1, "0"}, {row::ServiceCharge, "0"}},
       {{"", "TAX1", "0"}, {"", "SERVICECHARGE", "0"}}},
      {"opening bank balance", {{row::BankBalance, "12,50"}}, "Opening bank balance is not in the right format", {}, {}},
      {"opening petty cash", {{row::PettyCash, "R5"}}, "Opening petty cash balance is not in the right format", {}, {}},
      {"empty company name", {{row::Company, " "}, {row::Vat, "16"}, {row::RoundAmount, "50"}},
       "Please supply a company name", {}, {}, nullptr, {},
       [](TMainForm& m) { EXPECT_DOUBLE_EQ(m.Per_Vat, 15) << "the till keeps its VAT"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on the stores as a fresh till finds them.
    QFile::remove(Home.RegistryFile());
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + QString(c.database ? c.database : DbPath.toUtf8().constData()) + "\n");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VAT = 15, TAX1 = null, SERVICECHARGE = null where YOURKEY = 1");
    Commit();
    MainForm->ReadTaxRates();
    MainForm->ShowScanBarcode = true;
    MainForm->InstalledPrinters = [&c] { return c.printers; };

    auto o = Loaded();
    for (const auto& [name, value] : c.typed) o->SetValue(name, value);
    const QString before = Stores();
    const std::optional<options::TRefusal> refusal = o->Save();
    if (c.refusal) {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->Message, c.refusal);
      EXPECT_EQ(Stores(), before) << "nothing is written";
    } else {
      EXPECT_FALSE(refusal) << (refusal ? refusal->Message.toStdString() : "");
    }
    for (const auto& [name, value] : c.shown) EXPECT_EQ(o->Value(name), value) << name;
    for (const RStored& s : c.stored) {
      if (QString(s.section).isEmpty()) EXPECT_EQ(Currency::FromVariant(Column(s.value)), Currency::FromString(QString(s.text))) << s.value;
      else EXPECT_EQ(Stored(s.section, s.value), s.text) << s.section << "\\" << s.value;
    }
    if (c.main) c.main(*MainForm);
  }
}

// A port's line value as the till reads it: the setting it gives the port ("br9600" and "9600" alike).
QString LineSetting(const QString& name, const QString& text) {
  // The first price level is stored under either name; the walk-in customer takes both as retail.
  if (name == "PriceGroup") return text == "PriceGroup0" ? QString("Retail") : text;
  QSerialPort port;
  devices::SetPortDefaults(port);
  devices::SerialSettings s;
  if (name.startsWith("BaudRate")) s.BaudRate = text;
  else if (name.startsWith("DataBits")) s.DataBits = text;
  else if (name.startsWith("StopBits")) s.StopBits = text;
  else return text;
  devices::ApplySerialSettings(port, s);
  return QString("%1 %2 %3").arg(port.baudRate()).arg(port.dataBits()).arg(port.stopBits());
}

// A save without edits on a fresh till changes nothing the till reads.
TEST_F(ProgramOptionsTest, OpenAndSaveWithoutEditsChangesNothingTheTillReads) {
  const auto tillReads = [this] {
    QStringList values;
    const platform::Registry reg;
    TProgramOptions o(*MainForm);
    for (const options::TOptionRow& r : o.Rows()) {
      if (r.Store == options::TStore::Registry) {
        const TRegSetting& s = RegSetting(r.Section, r.Value);
        const QString v = s.Type == TRegType::Boolean   ? QString::number(RegReadBool(reg, r.Section, r.Value))
                          : s.Type == TRegType::Integer ? QString::number(RegReadInteger(reg, r.Section, r.Value))
                                                        : RegReadText(reg, r.Section, r.Value);
        values << r.Section + "\\" + r.Value + "=" + LineSetting(r.Value, v);
      } else if (r.Column == options::TColumn::Rate) {
        // The till takes a rate as a number, none as 0 (and the save stores an empty one as 0).
        double percent = 0, factor = 0;
        money::TaxRate(MainForm->Get_CompInfo(r.Value), percent, factor);
        values << r.Value + "=" + QString::number(percent);
      } else if (r.Store == options::TStore::Company) {
        values << r.Value + "=" + MainForm->Get_CompInfo(r.Value);
      }
    }
    values << "CReg=" + QString::number(MainForm->Read_CReg_ID()) << "Location=" + MainForm->Read_CRegLocation()
           << "LabelPrinter=" + MainForm->Get_LabelPrinter() << "Server=" + MainForm->GetServerPath()
           << "Sync=" + MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID")
           << "Lock=" + MainForm->Get_LockDate().toString(Qt::ISODate)
           << QString("Rates=%1 %2 %3 %4 %5 %6")
                  .arg(MainForm->Per_Vat)
                  .arg(MainForm->Vat)
                  .arg(MainForm->Per_Tax)
                  .arg(MainForm->Tax1_factor)
                  .arg(MainForm->Per_Tax2)
                  .arg(MainForm->Tax2_factor)
           << "Scan=" + QString::number(MainForm->ShowScanBarcode)
           << "Start=" + MainForm->System_StartDate.toString(Qt::ISODate);
    return values;
  };
  const QStringList before = tillReads();
  auto o = Loaded();
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(tillReads(), before);
  // And a second time, from what the first save stored.
  ASSERT_FALSE(Loaded()->Save());
  EXPECT_EQ(tillReads(), before);
}

TEST_F(ProgramOptionsTest, TheCompanyDetailsComeBackAsSavedAndOnlyEditedColumnsAreWritten) {
  auto o = Loaded();
  o->SetValue("PostalAddressEdit", "PO Box 12");
  o->SetValue("PostalCityEdit", "Springs");
  o->SetValue("PostalCodePAEdit", "1559");
  o->SetValue(row::PriceCategory, "2");
  o->SetValue(row::FinMonth, "June");
  o->SetValue(row::FinYear, "2031");
  o->SetValue(row::StartDate, "2024-03-01");
  o->SetBool(row::AvgCost, true);
  o->SetBool(row::ShowCost, false);
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(Column("POSTALADDRESS") + "/" + Column("CITYPA") + "/" + Column("POSTALCODEPA"), "PO Box 12/Springs/1559");
  EXPECT_EQ(Column("CLIENTPRICECAT"), "3");
  EXPECT_EQ(Column("FINMONTHEND"), "June");
  EXPECT_EQ(Column("COST"), "no");
  EXPECT_EQ(MainForm->System_StartDate, QDate(2024, 3, 1));

  auto again = Loaded();
  EXPECT_EQ(again->Value("PostalAddressEdit"), "PO Box 12");
  EXPECT_EQ(again->Value("PostalCityEdit"), "Springs");
  EXPECT_EQ(again->Value("PostalCodePAEdit"), "1559");
  EXPECT_EQ(again->Value(row::PriceCategory), "2");
  EXPECT_EQ(again->Value(row::FinYear), "2031");
  EXPECT_EQ(again->Value(row::StartDate), "2024-03-01");
  EXPECT_TRUE(again->Bool(row::AvgCost));
  EXPECT_FALSE(again->Bool(row::ShowCost));

  // Another till renames the store while this editor is open; a save here of other details keeps it.
  ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop 2', TEL = '011 555' where YOURKEY = 1");
  Commit();
  again->SetValue("CellEdit", "082 555 0101");
  ASSERT_FALSE(again->Save());
  EXPECT_EQ(Column("COMPANY"), "Corner Shop 2");
  EXPECT_EQ(Column("TEL"), "011 555");
  EXPECT_EQ(Column("CELL"), "082 555 0101");
}

TEST_F(ProgramOptionsTest, VatRegisteredIsTickedUnlessTheRowSaysNo) {
  const struct {
    QVariant stored;
    const char* shown;
  } cases[] = {{"no", "0"}, {"No", "1"}, {"", "1"}, {QVariant(), "1"}, {"yes", "1"}, {"NO", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    ExecSql(Sql(), "update YOURINFO set VATREG = ? where YOURKEY = 1", {c.stored});
    Commit();
    EXPECT_EQ(Loaded()->Value(row::VATReg), c.shown);
  }
  // Unticking stores "no", ticking "yes".
  auto o = Loaded();
  o->SetBool(row::VATReg, false);
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(Column("VATREG"), "no");
  o = Loaded();
  o->SetBool(row::VATReg, true);
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(Column("VATREG"), "yes");
}

// A store without its company row: the editor proposes, the save makes the row of this program's schema,
// so that the next start does not send the store to the schema updater.
TEST_F(ProgramOptionsTest, ACompanyRowMadeByTheSaveIsOfThisProgramsSchema) {
  ExecSql(Sql(), "delete from YOURINFO");
  Commit();
  auto o = Loaded();
  EXPECT_FALSE(o->CompanyRowFound);
  EXPECT_EQ(o->Value(row::Vat), "15");
  EXPECT_EQ(o->Value(row::Tax1), "");
  EXPECT_EQ(o->Value(row::FinMonth), "February");
  EXPECT_EQ(o->Value(row::FinYear), QString::number(QDate::currentDate().year() + 1));
  EXPECT_EQ(o->Value(row::PriceCategory), "0");
  EXPECT_EQ(o->Value(row::StartDate), QDate::currentDate().toString(Qt::ISODate));
  o->SetValue(row::Company, "New Shop");
  ASSERT_FALSE(o->Save());
  EXPECT_TRUE(o->CompanyRowFound);
  EXPECT_EQ(Column("YOURKEY"), "1");
  EXPECT_EQ(Column("DBVERSION"), kProgramVersion);
  EXPECT_EQ(Column("COMPANY"), "New Shop");
  EXPECT_GT(Column("MYINFOID").toInt(), 0);
  EXPECT_TRUE(MainForm->Check_version());
}

// The cash register shown and stored is this till's own, also while a user with a drawer of their own
// is signed in.
TEST_F(ProgramOptionsTest, TheTillKeepsItsOwnCashRegister) {
  platform::Registry().WriteInteger("General", "CregID", 2);
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, UACTIVE, CREG_NAME) values (40, 'Pat', true, 4)");
  Commit();
  MainForm->The_UserID = 40;
  ASSERT_EQ(MainForm->Read_CReg_ID(), 4);
  auto o = Loaded();
  EXPECT_EQ(o->Value(row::CashRegister), "2");
  EXPECT_EQ(o->Value(row::Location), "MAIN STORE");
  o->SetValue(row::Location, "BAR");
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(MainForm->Read_Till_CReg_ID(), 2);
  EXPECT_EQ(MainForm->Read_CRegLocation(), "BAR");
  // No cash register chosen: the till is number 1.
  o = Loaded();
  o->SetValue(row::CashRegister, "0");
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(MainForm->Read_Till_CReg_ID(), 1);
}

// Opening the editor leaves the start at log-on alone; every save removes the program's entry.
TEST_F(ProgramOptionsTest, TheSaveRemovesTheStartAtLogOn) {
  ASSERT_TRUE(platform::SetRunAtLogOn("CR", "/opt/quelto/QueltoPointOfSale", true));
  auto o = Loaded();
  EXPECT_TRUE(platform::RunsAtLogOn("CR"));
  ASSERT_FALSE(o->Save());
  EXPECT_FALSE(platform::RunsAtLogOn("CR"));
}

// A registry that cannot be written is reported, and so is a settings file; a save after the cause is
// gone stores everything.
TEST_F(ProgramOptionsTest, AStoreThatCannotBeWrittenIsReported) {
  auto o = Loaded();
  o->SetValue(row::RoundAmount, "50");
  const QString registry = Home.Path("blocked/CR.ini");
  Home.WriteFile("blocked", "a file where the registry's folder should be");
  {
    ScopedEnv blocked("QUELTO_REGISTRY", registry.toUtf8());
    const auto refusal = o->Save();
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->Message.startsWith("The settings of this till could not be saved: ")) << refusal->Message.toStdString();
  }
  EXPECT_EQ(Stored("CReg", "CentsToRound"), "<absent>");
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(Stored("CReg", "CentsToRound"), "50");

  // files/settings.ini is a folder.
  QFile::remove(Home.Path("files/settings.ini"));
  QDir().mkpath(Home.Path("files/settings.ini"));
  const auto refusal = Loaded()->Save();
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->Message.contains("files/settings.ini")) << refusal->Message.toStdString();
}

// The store database's server goes away before the save: nothing is written and the editor says so; the
// same save goes through once the server is back.
TEST_F(ProgramOptionsTest, ASaveWhileTheServerIsAwayWritesNothingAndGoesThroughAfterwards) {
  testsupport::PrivateFirebird server;
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Database = server.ServerPath(DbPath);
  Db->QueltoDBConnection.Open();
  auto o = Loaded();
  o->SetValue(row::Company, "Corner Shop Deli");
  o->SetValue(row::RoundAmount, "100");
  server.Kill();
  const auto refusal = o->Save();
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->Message.startsWith("The company details could not be saved: ")) << refusal->Message.toStdString();
  EXPECT_TRUE(refusal->Message.contains("Nothing was saved"));
  EXPECT_EQ(Stored("CReg", "CentsToRound"), "<absent>");
  server.Restart();
  ASSERT_FALSE(o->Save());
  EXPECT_EQ(Column("COMPANY"), "Corner Shop Deli");
  EXPECT_EQ(Stored("CReg", "CentsToRound"), "100");
}

// The till acts on a save at once: the next line rung carries the new VAT and the next slip is headed by
// the new company name.
class SavedOptionsAtTheTill : public tendertest::CompletionTest {
protected:
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
};

TEST_F(SavedOptionsAtTheTill, TheNextLineAndSlipUseTheSavedValues) {
  MainForm->SlipNumber = 5;
  TProgramOptions o(*MainForm);
  o.Load();
  o.SetValue(row::Company, "Corner Shop Deli");
  o.SetValue(row::Vat, "16");
  ASSERT_FALSE(o.Save());
  EXPECT_DOUBLE_EQ(MainForm->Per_Vat, 16);
  EXPECT_DOUBLE_EQ(MainForm->Vat, 16.0 / 116.0);

  Scan(1, 1);  // 10.00 including VAT
  EXPECT_DOUBLE_EQ(Cash->Settings.Vat, 16.0 / 116.0);
  EXPECT_EQ(Cash->Table_Vat, Currency::FromDouble(10.0 * 16 / 116).Rounded(4));
  PayCash("50");
  QFile kept(SlipFile(5));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const tender::RStoredSlip slip = tender::ReadStoredSlip(kept.readAll());
  ASSERT_FALSE(slip.Blocks[0].isEmpty());
  EXPECT_EQ(slip.Blocks[0][0], "Corner Shop Deli");
}

}  // namespace

namespace {

// A till without its number opens the editor from PAY: the cashier is asked for a code that may open it,
// and giving that up opens nothing and pays nothing.
TEST_F(SavedOptionsAtTheTill, ATillWithoutItsNumberAsksTheCashierForACodeAtPay) {
  Reg.WriteInteger("General", "CregID", 0);
  ASSERT_EQ(MainForm->Read_CReg_ID(), 0);
  Dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(22), std::nullopt);
  PayCash("50");
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP"), 0);
  EXPECT_EQ(MainForm->The_UserID, entrytest::kCasey);
}

}  // namespace
