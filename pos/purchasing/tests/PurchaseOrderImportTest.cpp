// Purchase documents brought in on a real store: the order file's header check and its converted copy,
// the request thread's import of it and of branch packages through the screen, and the purchases fetched
// from the fake ZRA filed once each.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>

#include "pos/purchasing/PurchaseOrderImports.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/ZipFiles.h"

namespace {

using namespace purchasetest;
using testsupport::FakeZraService;

// The nineteen column names an order file must have; the width test cuts one off and adds one to
// it.
const char* const kHeader =
    "INVOICE,CREDIT,A,B,QTY,ITEMCODE,PRODUCT,CATEGORY,VATINC,COST,ITEMVAT,RETAIL,UNIT,DATE,SUPPLIER,ACCOUNT,TOTAL,"
    "VAT,ACCTYPE";

// A data line of the order file: document, quantity, name, unit, supplier and account.
QString OrderLine(const QString& doc, const QString& name, const QString& supplier = "Fresh Foods",
                  const QString& account = "STOCK", const QString& unit = "unit") {
  // Nineteen values in the order of kHeader. They are joined without quoting, so an argument
  // holding a comma would shift the fields after it.
  return QStringList{doc, "no", "", "", "2", "", name, "FOOD", "yes", "10", "1.5", "20", unit, "15-Mar-2026",
                     supplier, account, "23", "3", "EXPENSE"}
      .join(',');
}

// Gives each test a store with its own "temp" and "in" folders and a user with a known GUID. Write
// puts a file into "in", Shown opens the screen, RunImport drives one threaded import to its end
// and Documents counts what was filed under a kind.
class PurchaseOrderImportTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    Form->theApplocation = Home.Folder();
    QDir().mkpath(Home.Folder() + "temp");
    QDir().mkpath(Home.Folder() + "in");
    Form->The_UserID = backoffice::kHolder;
    // The known GUID lets a test recognise the user on an imported document.
    ExecSql(Sql(), "update USERS set GUID = 'USER-G' where USERID = ?", {backoffice::kHolder});
    // The import works through a connection of its own, which sees the GUID only once it is
    // committed.
    Commit();
  }
  // Ends every line with CR LF, the last one included, and returns the full path for the open
  // dialog or the converter.
  QString Write(const QString& name, const QStringList& lines) {
    Home.WriteFile("in/" + name, lines.join("\r\n") + "\r\n");
    return Home.Folder() + "in/" + name;
  }
  // The events are processed once so that whatever showing the form has queued is done before a
  // test touches it.
  std::unique_ptr<TfrmPurchaseOrder> Shown() {
    auto f = std::make_unique<TfrmPurchaseOrder>();
    f->show();
    QApplication::processEvents();
    return f;
  }
  // Runs the import until its reply is shown.
  void RunImport(TfrmPurchaseOrder& f, const std::function<void()>& start, const QString& reply) {
    // Registered before the start, so the reply finds its expectation however soon it comes.
    Dialogs->ExpectMessage(reply);
    start();
    // The reply is delivered through the event loop, so the loop has to keep turning while the
    // form holds its import connection. After 60 seconds the two checks below fail instead.
    QElapsedTimer t;
    t.start();
    while (f.fImportConnection && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(f.fImportConnection) << "the import ends and lets the next one start";
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // Counts the documents of one kind in every status, so cancelled and processed ones are
  // included.
  int Documents(const QString& kind) { return Count("select count(*) from BOOKOUT where BOOKOUT_TYPE = ?", {kind}); }

  testsupport::ScopedDialogs Dialogs;
};

// Works at two levels: first the converter alone, with its result code and the file it leaves,
// then the same refusals as messages on the screen.
TEST_F(PurchaseOrderImportTest, AHeaderOfAnyOtherWidthIsRefusedBeforeAnythingIsWritten) {
  // The cases are derived from the good header: section(',', 0, 17) keeps fields 0 to 17, which
  // makes 18, a further name makes 20, and quoting each name leaves the count at 19.
  const QString nineteen = kHeader;
  const struct {
    const char* why;
    QString header;
    purchasing::TPOFileResult result;
  } cases[] = {
      {"18 fields", nineteen.section(',', 0, 17), purchasing::TPOFileResult::BadHeader},
      {"20 fields", nineteen + ",EXTRA", purchasing::TPOFileResult::BadHeader},
      {"quotes do not count", "\"" + nineteen.split(',').join("\",\"") + "\"", purchasing::TPOFileResult::Converted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A copy converted in an earlier round would make the check for the file's existence
    // meaningless, so it is removed first. Removing a file that is not there does no harm.
    QFile::remove(Home.Folder() + "in/IMPORT_PO.csv");
    const QString file = Write("order.csv", {c.header, OrderLine("INV1", "Apples")});
    EXPECT_EQ(purchasing::ConvertPurchaseOrderFile(file, "{G}").Result, c.result);
    // The converted file must exist exactly when the conversion succeeded, so a refused header
    // leaves no file behind.
    EXPECT_EQ(QFile::exists(Home.Folder() + "in/IMPORT_PO.csv"), c.result == purchasing::TPOFileResult::Converted);
  }
  // A file past the size limit is not even read.
  const QString huge = Write("huge.csv", {kHeader});
  // One byte past the limit is the smallest size that has to be refused. The file is stretched,
  // not written, so the test need not build its content.
  QFile(huge).resize(purchasing::kPurchaseFileMaxBytes + 1);
  EXPECT_EQ(purchasing::ConvertPurchaseOrderFile(huge, "{G}").Result, purchasing::TPOFileResult::TooLarge);
  QFile::remove(huge);
  // On the screen: the message, and no import.
  auto f = Shown();
  // This good data line under a short header shows that the header alone decides.
  Dialogs->ExpectOpenFile(Write("order.csv", {nineteen.section(',', 0, 17), OrderLine("INV1", "Apples")}));
  Dialogs->ExpectMessage("Header count is not correct");
  f->ImportPO1Click();
  // No file of this name was written, so this is the case of a path that leads nowhere.
  Dialogs->ExpectOpenFile(Home.Folder() + "in/missing.csv");
  Dialogs->ExpectMessage("File does not exist");
  f->ImportPO1Click();
  // An empty file exists but has no header to count, and it gets a message of its own.
  Home.WriteFile("in/empty.csv", "");
  Dialogs->ExpectOpenFile(Home.Folder() + "in/empty.csv");
  Dialogs->ExpectMessage("The file does not contain data");
  f->ImportPO1Click();
  // None of the three refusals may have begun an import. There is no wait here because the
  // refusals come within the click itself.
  EXPECT_FALSE(f->fImportConnection);
  EXPECT_EQ(Documents("vosk grv"), 0);
}

// Compares the whole converted text byte for byte. Each row gains the GUID in front and an empty
// ITEMGUID at its end, which turns the 19 header names into 21. The quotes around INV1 go, and so
// do the two spaces after EXPENSE.
TEST_F(PurchaseOrderImportTest, TheConvertedFileIsItsGoldenCopy) {
  const QString file = Write("order.csv", {kHeader, "\"INV1\",no,,,2,AP-1,\"Apples, red\",FOOD,yes,10,1.5,20,unit,"
                                                    "15-Mar-2026,Fresh Foods,STOCK,23,3,EXPENSE  ",
                                           "INV1,no,,,1,,Pears,FOOD,no,5,0,9,kg,15-Mar-2026,Fresh Foods,STOCK,23,3,"});
  const purchasing::RPOFileConversion c = purchasing::ConvertPurchaseOrderFile(file, "{0A1B}");
  ASSERT_EQ(c.Result, purchasing::TPOFileResult::Converted);
  // The converted copy lies beside the source under a fixed name, whatever the source is called.
  EXPECT_EQ(c.Converted, Home.Folder() + "in/IMPORT_PO.csv");
  // The second row ends in two commas: its ACCTYPE was empty already and the empty ITEMGUID
  // follows it.
  EXPECT_EQ(Home.ReadFile("in/IMPORT_PO.csv"),
            "GUID,INVOICE,CREDIT,A,B,QTY,ITEMCODE,PRODUCT,CATEGORY,VATINC,COST,ITEMVAT,RETAIL,UNIT,DATE,SUPPLIER,"
            "ACCOUNT,TOTAL,VAT,ACCTYPE,ITEMGUID\r\n"
            "{0A1B},INV1,no,,,2,AP-1,Apples, red,FOOD,yes,10,1.5,20,unit,15-Mar-2026,Fresh Foods,STOCK,23,3,EXPENSE,\r\n"
            "{0A1B},INV1,no,,,1,,Pears,FOOD,no,5,0,9,kg,15-Mar-2026,Fresh Foods,STOCK,23,3,,\r\n");
}

// Imports one file twice. Its six lines make four documents, since a document is one number of one
// supplier, and the second run adds four more instead of joining the first four.
TEST_F(PurchaseOrderImportTest, AnOrderFileBecomesOnePendingDocumentPerNumberAndSupplierEachTimeItIsImported) {
  // The last line returns to INV2 after the INV3 lines, so lines of one document need not stand
  // together in the file. INV3 appears with two suppliers and so becomes two documents.
  const QString file = Write("order.csv", {kHeader, OrderLine("INV1", "Apples"), OrderLine("INV1", "Bags", "Fresh Foods", "stock"),
                                           OrderLine("INV2", "Pears"), OrderLine("INV3", "Plums"),
                                           OrderLine("INV3", "Plums", "Corner Farm"),
                                           OrderLine("INV2", "Figs", "Fresh Foods", "STOCK", "")});
  auto f = Shown();
  // The number of the run multiplies the expected count: 4 after the first import, 8 after the
  // second.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Dialogs->ExpectOpenFile(file);
    RunImport(*f, [&] { f->ImportPO1Click(); },
              "Number of records processed 6\r\n Number of lines not imported 0");
    // INV1, INV2 and INV3 of Fresh Foods and INV3 of Corner Farm, again with each conversion.
    EXPECT_EQ(Documents("vosk grv"), 4 * run);
  }
  // Both runs leave their documents pending and marked as imported.
  EXPECT_EQ(Count("select count(*) from BOOKOUT where BOOKOUT_TYPE = 'vosk grv' and STATUS = 'pending' and "
                  "ORIGIN = 'import'"),
            8);
  // Two runs have stored two lines of this name, and the ordering fixes which one comes first.
  EXPECT_EQ(Scalar("select ITEMTYPE from BOOKOUTITEM where PRODUCTNAME = 'Apples' order by BOOKOUTITEM").toString(), "STOCK");
  // Only the exact "STOCK" makes a stock line.
  EXPECT_EQ(Scalar("select ITEMTYPE from BOOKOUTITEM where PRODUCTNAME = 'Bags' order by BOOKOUTITEM").toString(), "EXPENSE");
  EXPECT_EQ(Scalar("select UNIT from BOOKOUTITEM where PRODUCTNAME = 'Figs' order by BOOKOUTITEM").toString(), "unit")
      << "an empty unit is a unit";
  // The log is named after the converted copy, IMPORT_PO.csv, and not after the file the buyer
  // chose.
  const QString log = Home.ReadFile("in/LogFile_IMPORT_PO.csv");
  EXPECT_TRUE(log.contains("Success ")) << log.toStdString();
  EXPECT_FALSE(log.contains("Error for import line")) << log.toStdString();
  EXPECT_TRUE(QFile::exists(file)) << "the buyer's file stays";
}

// Offers a package with a misplaced entry and then a good one on the same form, so the second
// import also shows that a refusal does not block the next.
TEST_F(PurchaseOrderImportTest, ABranchPackageGivesUpOnlyItsCsvAndAnUnsafeOneNothing) {
  QStringList line;
  // The branch row is 27 fields wide. All start empty, and the next lines fill just those the
  // import is given here, by position.
  for (int i = 0; i < 27; ++i) line << "";
  // The amounts agree with each other: with a quantity of 2, 2 x 57.5 makes the 115 and 2 x 7.5
  // makes the 15.
  line[0] = "BI-1", line[2] = "BINV1", line[3] = "no", line[4] = "115", line[5] = "15", line[7] = "2";
  line[9] = "Widget", line[10] = "MAIN", line[11] = "yes", line[12] = "40", line[14] = "7.5", line[15] = "57.5";
  line[16] = "unit", line[18] = "2026-03-15 10:30:00", line[23] = "Branch A";
  // A heading line stands above the single data row, and the expected reply counts one record, so
  // the heading is not counted.
  const QByteArray csv = "header\r\n" + line.join(',').toUtf8() + "\r\n";
  const QString good = Home.Folder() + "in/branch.zip", bad = Home.Folder() + "in/evil.zip";
  // The CSV sits in a folder inside the package next to a file of another type, so the import has
  // to find it by looking through the entries.
  Home.WriteBytes("in/branch.zip", testsupport::MakeZip({{"readme.txt", "not read"}, {"docs/branch.csv", csv}}));
  // The name of this entry leads to the folder above the one the package lies in.
  Home.WriteBytes("in/evil.zip", testsupport::MakeZip({{"../x.csv", csv}}));
  auto f = Shown();
  Dialogs->ExpectOpenFile(bad);
  RunImport(*f, [&] { f->Import1Click(); }, "File seems corrup");
  // This is the place the entry name would lead to from "in".
  EXPECT_FALSE(QFile::exists(Home.Folder() + "x.csv"));
  EXPECT_EQ(Documents("branch invoice"), 0);
  Dialogs->ExpectOpenFile(good);
  RunImport(*f, [&] { f->Import1Click(); }, "Number of records processed 1\r\n Number of lines not imported 0");
  // The folder listing that follows holds a log for branch.csv and none for the refused package.
  // QDir sorts without regard to case by default, which puts LogFile_branch.csv after evil.zip.
  EXPECT_EQ(Documents("branch invoice"), 1);
  // Nothing of the package is unpacked beside it.
  EXPECT_EQ(QDir(Home.Folder() + "in").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"branch.zip", "evil.zip", "LogFile_branch.csv"}));
}

// A purchase as the ZRA lists it; every item key the link reads is present.
QJsonObject ZraPurchase(const QString& invoice, const QString& receipt = "S", const QString& confirmed = "2026-12-01 09:15:30") {
  // The keys no test cares about are set to empty text first; the seven with real values follow.
  QJsonObject item;
  for (const char* k : {"itemSeq", "bcd", "pkg", "qtyUnitCd", "prc", "splyAmt", "dcRt", "dcAmt", "vatCatCd", "iplCatCd",
                        "tlCatCd", "exciseTxCatCd", "vatTaxblAmt", "exciseTaxblAmt", "iplTaxblAmt", "tlTaxblAmt",
                        "iplAmt", "tlAmt", "exciseTxAmt", "totAmt"})
    item[k] = "";
  item["itemCd"] = "ZM-1";
  item["itemClsCd"] = "5020230100";
  item["itemNm"] = "Maize meal 25kg";
  item["pkgUnitCd"] = "BG";
  // The figures give whole unit amounts: 400 / 4 is a unit cost of 100 and 64 / 4 a unit VAT of
  // 16, and 400 + 64 makes the document total of 464.
  item["qty"] = 4;
  item["taxblAmt"] = 400;
  item["vatAmt"] = 64;
  return {{"spplrTpin", "2000333444"}, {"spplrNm", "Zam Foods"}, {"spplrBhfId", "001"}, {"spplrInvcNo", invoice},
          {"rcptTyCd", receipt},       {"pmtTyCd", "01"},        {"cfmDt", confirmed},  {"salesDt", "20261201"},
          {"stockRlsDt", ""},          {"totItemCnt", 1},        {"totTaxblAmt", 400},  {"totTaxAmt", 64},
          {"totAmt", 464},             {"remark", ""},           {"itemList", QJsonArray{item}}};
}

// Imports the same two purchases twice and then reads back what was stored. The second pass runs
// after one of them has been cancelled, which shows that the key of supplier and invoice number
// decides, not the status.
TEST_F(PurchaseOrderImportTest, ZraPurchasesAreFiledOnceWithTheirRealCostsAndKinds) {
  FakeZraService zra;
  Form->ZAR_Auth.HostAdd = zra.HostAdd();
  Form->ZAR_Auth.TPIN = "1002623668";
  Form->ZAR_Auth.Branch = "000";
  // Purchase 8 differs in two ways at once: its receipt type is R and its confirmation date does
  // not exist in the calendar.
  zra.SetReply("/trnsPurchase/selectTrnsPurchaseSales",
               FakeZraService::List("saleList", {ZraPurchase("7"), ZraPurchase("8", "R", "2026-02-30 10:00:00")}));
  auto f = Shown();
  // Off: nothing is asked or fetched.
  Form->ZAR_Active = false;
  // No dialog is registered for this click, since with the link off neither the date picker nor a
  // message is due.
  f->ImportZRA1Click();
  EXPECT_TRUE(zra.Requests().isEmpty());
  Form->ZAR_Active = true;
  // One full import: the picker is accepted, the closing message awaited, and events pumped for at
  // most 30 seconds so that a missing message ends in a failed check.
  const auto importOnce = [&] {
    Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrOk); });
    Dialogs->ExpectMessage("Import completed");
    f->ImportZRA1Click();
    QElapsedTimer t;
    t.start();
    while (Dialogs->Pending() > 0 && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  };
  importOnce();
  EXPECT_EQ(f->pInfopanel->text(), "ZRA Import Complete");
  ASSERT_EQ(Documents("zra order"), 2);
  const QDateTime before = platform::Clock::Now();
  // Processed or cancelled meanwhile, a purchase is not filed again.
  ExecSql(Sql(), "update BOOKOUT set STATUS = 'cancel' where REFERENCE_OTHER = '2000333444inv7'");
  // Committed so that the import meets the cancelled status whichever connection it reads through.
  Commit();
  // The service still gives the same reply, so both purchases are offered a second time.
  importOnce();
  EXPECT_EQ(Documents("zra order"), 2);
  // Two purchases in two imports share one supplier row, with the taxpayer number as its account
  // number.
  EXPECT_EQ(Count("select count(*) from SUPPLIER where COMPANYNAME = 'Zam Foods' and ACCNUMBER = '2000333444'"), 1);

  // Reads one header column of one purchase. The column name goes into the text because SQL cannot
  // bind a name; the key is bound as a value. The key is the supplier's number, "inv" and the
  // invoice number, as in 2000333444inv7.
  const auto header = [&](const char* key, const char* column) {
    return Scalar(QString("select %1 from BOOKOUT where REFERENCE_OTHER = ?").arg(column), {QString(key)});
  };
  EXPECT_EQ(header("2000333444inv7", "CREDIT").toString(), "no");
  EXPECT_EQ(header("2000333444inv8", "CREDIT").toString(), "yes") << "receipt type R is a credit";
  EXPECT_EQ(header("2000333444inv7", "BOOKOUTDATE").toDate(), QDate(2026, 12, 1));
  EXPECT_EQ(header("2000333444inv8", "BOOKOUTDATE").toDate(), before.date()) << "30 February is the import's day";
  EXPECT_EQ(M(header("2000333444inv7", "COST_TOTAL").toString().toLatin1()), M("464")) << "taxable plus tax";
  EXPECT_EQ(M(header("2000333444inv7", "VAT_TOTAL").toString().toLatin1()), M("64"));
  // The GUID given to the user in SetUp is stored on the document.
  EXPECT_EQ(header("2000333444inv7", "USER_GUID").toString(), "USER-G");
  // The columns are read by position below, so their order here must match the indexes 0 to 6.
  QSqlQuery line = ExecSql(Sql(), "select I.UNITCOST, I.ITEMVAT, I.QTY, I.VATINC, I.ITEMTYPE, I.UNIT, I.CATEGORY "
                                  "from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
                                  "where B.REFERENCE_OTHER = '2000333444inv7'");
  ASSERT_TRUE(line.next());
  // The line total of 400 is divided by the quantity of 4.
  EXPECT_EQ(Currency::FromVariant(line.value(0)), M("100")) << "the unit cost excluding VAT";
  // VAT is stored per unit as well: 64 / 4.
  EXPECT_EQ(Currency::FromVariant(line.value(1)), M("16"));
  EXPECT_DOUBLE_EQ(line.value(2).toDouble(), 4);
  EXPECT_EQ(line.value(3).toString(), "yes");
  EXPECT_EQ(line.value(4).toString(), "STOCK");
  // The purchase gives the package unit BG, yet the line is stored under "unit".
  EXPECT_EQ(line.value(5).toString(), "unit");
  // The purchase names no category, so the check asks just that one was filled in.
  EXPECT_FALSE(line.value(6).toString().isEmpty());
}

// Covers a refusal by the service and a reply that arrives but cannot be used. Both must end in a
// message and an unchanged store.
TEST_F(PurchaseOrderImportTest, AZraFailureOrAnUnreadableAmountWritesNothing) {
  FakeZraService zra;
  Form->ZAR_Auth.HostAdd = zra.HostAdd();
  Form->ZAR_Active = true;
  QJsonObject odd = ZraPurchase("9");
  // The bad amount sits in the second purchase, behind a good one, so the count of zero proves
  // that the good one was not kept on its own.
  odd["totTaxAmt"] = "lots";
  const struct {
    const char* why;
    FakeZraService::Reply reply;
    const char* message;
  } cases[] = {
      {"refused", FakeZraService::Fail("894", "Invalid TPIN"), "Fail: "},
      {"an amount that is no number", FakeZraService::List("saleList", {ZraPurchase("8"), odd}),
       "holds an amount that is not a number"},
  };
  // One form serves both cases, so the second also shows that a failed import lets another begin.
  auto f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    zra.SetReply("/trnsPurchase/selectTrnsPurchaseSales", c.reply);
    Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrOk); });
    Dialogs->ExpectMessage(c.message);
    f->ImportZRA1Click();
    QElapsedTimer t;
    t.start();
    while (Dialogs->Pending() > 0 && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Documents("zra order"), 0);
    // A supplier row left behind would show that writing had begun before the amounts were
    // checked.
    EXPECT_EQ(Count("select count(*) from SUPPLIER where COMPANYNAME = 'Zam Foods'"), 0);
  }
}

// The moment to fall back to is passed in, which makes the result exact. Any separators do as long
// as the digits stand where they should; the T, the slashes and the trailing Z of the second case
// change nothing, and no time zone shift is applied.
TEST(ParseZRADateTime, ReadsFixedPositionsAndFallsBackToNow) {
  // Differs from every date and time in the table, so a fallback cannot be mistaken for a parsed
  // value.
  const QDateTime now(QDate(2026, 5, 4), QTime(3, 2, 1));
  const struct {
    // The digits without separators fail because they stand at other positions. An impossible day
    // or hour gives up the whole value: 25:00 does not keep its valid date.
    const char* text;
    QDateTime expected;
  } cases[] = {
      {"2026-12-01 09:15:30", QDateTime(QDate(2026, 12, 1), QTime(9, 15, 30))},
      {"2026/12/01T09:15:30Z", QDateTime(QDate(2026, 12, 1), QTime(9, 15, 30))},
      {"2026-02-30 10:00:00", now},
      {"2026-12-01 25:00:00", now},
      {"20261201091530", now},
      {"", now},
  };
  for (const auto& c : cases) EXPECT_EQ(purchasing::ParseZRADateTime(c.text, now), c.expected) << c.text;
}

}  // namespace
