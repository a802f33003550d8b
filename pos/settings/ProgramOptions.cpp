/*
 * Keeps the values of the settings editor as text by row name and moves them between the editor,
 * the company row in YOURINFO, the registry and the till's files. A table of rows states for each
 * value which page shows it, which store holds it and how it is converted. Load fills the map from
 * the stores, and Save checks it, writes it back store by store and then refreshes the values the
 * running till works with. Other pages join in by adding rows and by step lists that run at fixed
 * points of loading, checking and saving. The shared state is the value map plus a copy of the
 * company values as last loaded or saved, which limits an update to the columns that were changed.
 */
#include "pos/settings/ProgramOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtPrintSupport/QPrinterInfo>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <stdexcept>

#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/settings/HardwareSettings.h"
#include "pos/settings/SetupSettings.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/TillSettings.h"
#include "pos/settings/TerminalSettings.h"
#include "pos/settings/PrintingSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace options {

namespace {

using platform::Currency;

// The name of the program's entry in the list of programs started at log-on; the save always removes it.
constexpr const char* kRunName = "CR";

// For a company row, Value holds the column name in YOURINFO and Column picks the conversion in
// Shown and Stored.
TOptionRow Company(const char* name, const char* column, TColumn kind = TColumn::Text, int page = pgCompany) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = TStore::Company;
  r.Value = column;
  r.Column = kind;
  return r;
}

// Rows kept outside the company table and the registry carry their own reader and writer. A null
// writer means that Save skips the row, so another row has to store its value.
TOptionRow File(const char* name, int page, TStore store, std::function<QString(TMainForm&)> read,
                std::function<void(TMainForm&, const TProgramOptions&)> write) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = store;
  r.Read = std::move(read);
  r.Write = std::move(write);
  return r;
}

// A text that is no rate sets both numbers to 0, so percentage and factor can't come from
// different rates.
void RefreshRate(const QString& text, double& percent, double& factor) {
  if (!money::TaxRate(text, percent, factor)) percent = factor = 0;
}

// Every value of the editor, in the order the show reads them: the company row, this till's cash
// register, the registry, the label printer and the client terminal's server path.
QList<TOptionRow> EditorRows() {
  // The order counts: loading and saving walk the rows from first to last, and the first writer
  // that throws stops the ones after it.
  QList<TOptionRow> rows{
      // Page "1: Company": the company row.
      Company(row::Company, "COMPANY"),
      Company("VatNumberEdit", "VATREGNO"),
      Company("CoRegEdit", "COREGNO"),
      Company("License1Edit", "LIQUORLICENSE"),
      Company("License2Edit", "LIQUORLICENSE_2"),
      Company("License3Edit", "LIQUORLICENSE_3"),
      Company("WebEdit", "WEBADDRESS"),
      Company("EmailEdit", "EMAIL"),
      Company("CellEdit", "CELL"),
      Company("StreetEdit", "PHYSICALADDRESS"),
      Company("BuildingEdit", "BUILDING"),
      Company("CityEdit", "CITYPH"),
      Company("PostalCodeEdit", "POSTALCODEPH"),
      Company("TelEdit", "TEL"),
      Company("FaxEdit", "FAX"),
      Company("Street2Edit", "PHYSICALADDRESS2"),
      Company("Building2Edit", "BUILDING2"),
      Company("City2Edit", "CITYPH2"),
      Company("PostalCode2Edit", "POSTALCODEPH2"),
      Company("Tel2Edit", "TEL2"),
      Company("Fax2Edit", "FAX2"),
      Company("PostalAddressEdit", "POSTALADDRESS"),
      Company("PostalCityEdit", "CITYPA"),
      Company("PostalCodePAEdit", "POSTALCODEPA"),
      Company(row::VATReg, "VATREG", TColumn::YesNo),
      Company(row::Vat, "VAT", TColumn::Rate),
      Company(row::Tax1, "TAX1", TColumn::Rate),
      Company(row::ServiceCharge, "SERVICECHARGE", TColumn::Rate),
      Company(row::PriceCategory, "CLIENTPRICECAT", TColumn::PriceCategory),
      Company(row::FinMonth, "FINMONTHEND", TColumn::Month),
      Company(row::FinYear, "FINYEAREND", TColumn::Year),
      Company(row::StartDate, "STARTDATE", TColumn::Date),
      Company(row::BankBalance, "BANKBALANCE", TColumn::Money),
      Company(row::PettyCash, "PETTYCASH", TColumn::Money),
      // The company row's values shown on other pages.
      Company(row::ShowCost, "COST", TColumn::YesNo, pgSettings2),
      Company(row::AvgCost, "USE_AVGCOST", TColumn::Boolean, pgOther),
      Company(row::GRNPrefix, "GRNPREFIX", TColumn::Text, pgOther),

      // Page "3.2 : Settings": this till's cash register and stock location, stored together.
      File(row::CashRegister, pgSettings2, TStore::TerminalFile,
           [](TMainForm& m) { return QString::number(m.Read_Till_CReg_ID()); },
           [](TMainForm& m, const TProgramOptions& o) {
             // Writes both the register number and the location, which is why the location row
             // below has no writer of its own.
             m.Set_CReg_ID(o.Value(row::CashRegister).toInt(), o.Value(row::Location));
           }),
      File(row::Location, pgSettings2, TStore::TerminalFile, [](TMainForm& m) { return m.Read_CRegLocation(); },
           nullptr),

      // Page "2: Printing".
      RegistryRow(row::ReceiptPrinter, pgPrinting, "Slip", "thermal"),
      RegistryRow(row::InvoicePrinter, pgPrinting, "Slip", "oki"),
      RegistryRow("PLengthEdit", pgPrinting, "Slip", "CharCount"),
      RegistryRow("PWrapLengthEdit", pgPrinting, "Slip", "CharWrapCount"),
      RegistryRow("MargEdit", pgPrinting, "Slip", "LMargin"),
      RegistryRow("edtCashupMargRight", pgPrinting, "Cashup", "RMargin"),
      RegistryRow("edtSlipNo", pgPrinting, "Slip", "SlipNoToPrint"),
      RegistryRow("TotalSfitEdit", pgPrinting, "Slip", "TShift"),
      RegistryRow(row::ProductsPerPage, pgPrinting, "Invoice", "ProdPerPage"),
      RegistryRow(row::PageLength, pgPrinting, "Invoice", "PageLength"),
      RegistryRow("TopMEdit", pgPrinting, "Invoice", "TopMargin"),
      // Page "3.1 : Settings".
      RegistryRow(row::ScanInterface, pgSettings1, "Slip", "ShowScanBarcode"),
      RegistryRow(row::ButtonInterface, pgSettings1, "CReg", "ShowButons"),
      RegistryRow(row::DefaultInterface, pgSettings1, "CReg", "Main"),
      RegistryRow(row::InvoiceCheck, pgSettings1, "CReg", "InvCheck"),
      RegistryRow(row::Round, pgSettings1, "CReg", "Round"),
      RegistryRow(row::RoundAmount, pgSettings1, "CReg", "CentsToRound"),
      // Page "4: Hardware": the slip-kick codes.
      RegistryRow("edsk1", pgHardware, "CDraw", "Esc1"),
      RegistryRow("edsk2", pgHardware, "CDraw", "Esc2"),
      RegistryRow("edsk3", pgHardware, "CDraw", "Esc3"),
      RegistryRow("edsk4", pgHardware, "CDraw", "Esc4"),
      RegistryRow("edsk5", pgHardware, "CDraw", "Esc5"),

      // The label printer (page "2: Printing") and the client terminal's server path.
      File("edtLabelPrinter", pgPrinting, TStore::TerminalFile, [](TMainForm& m) { return m.Get_LabelPrinter(); },
           [](TMainForm& m, const TProgramOptions& o) { m.Set_LabelPrinter(o.Value("edtLabelPrinter")); }),
      File("edtServerPath", pgClient, TStore::SetupFile, [](TMainForm& m) { return m.GetServerPath(); },
           [](TMainForm& m, const TProgramOptions& o) { m.SetServerPath(o.Value("edtServerPath")); }),
  };
  // Attaches the hooks that copy a saved value into the main form. Save calls them only after the
  // stores are written, so the till doesn't work with a value that failed to save.
  for (TOptionRow& r : rows) {
    if (r.Name == row::Vat) r.Refresh = [](TMainForm& m, const QString& v) { RefreshRate(v, m.Per_Vat, m.Vat); };
    if (r.Name == row::Tax1) r.Refresh = [](TMainForm& m, const QString& v) { RefreshRate(v, m.Per_Tax, m.Tax1_factor); };
    if (r.Name == row::ServiceCharge)
      r.Refresh = [](TMainForm& m, const QString& v) { RefreshRate(v, m.Per_Tax2, m.Tax2_factor); };
    if (r.Name == row::StartDate)
      r.Refresh = [](TMainForm& m, const QString& v) { m.System_StartDate = QDate::fromString(v, Qt::ISODate); };
    if (r.Name == row::ScanInterface) {
      // The box shows what the sales screen uses now; the start-up read it from the registry.
      r.Shown = [](TMainForm& m) { return m.ShowScanBarcode ? QStringLiteral("1") : QStringLiteral("0"); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.ShowScanBarcode = v == QLatin1String("1"); };
    }
  }
  return rows;
}

// A company column's value as the editor shows it.
QString Shown(const TOptionRow& r, const QVariant& v) {
  // A null value also arrives here when there is no company row at all, so each case has to give a
  // usable proposal for null.
  switch (r.Column) {
    case TColumn::Text: return v.isNull() ? QString() : v.toString();
    // Only the exact text "no" shows as unticked; null or any other text shows as ticked. The
    // Boolean case below goes the other way and shows null as unticked.
    case TColumn::YesNo: return OptionBool(v.toString() != QLatin1String("no"));
    case TColumn::Boolean: return OptionBool(!v.isNull() && v.toBool());
    case TColumn::Rate: return RateText(v);
    // A null or unreadable amount shows as zero with two decimals.
    case TColumn::Money: {
      const auto amount = Currency::Parse(v.toString());
      return (amount ? *amount : Currency()).Format(2);
    }
    case TColumn::PriceCategory: {
      const int category = v.toInt();
      // The column counts categories from 1 to 7 and the editor from 0 to 6. A stored 3 shows as
      // 2, while a stored 0 or 8 is out of range and shows as 0. Stored adds the 1 back.
      return QString::number(category >= 1 && category <= 7 ? category - 1 : 0);
    }
    case TColumn::Month: {
      // Matches without regard to case or outer spaces and returns the listed spelling, so " march
      // " shows as "March". Null or an unknown name falls through to February.
      for (const QString& m : MonthNames())
        if (m.compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0) return m;
      return QStringLiteral("February");
    }
    case TColumn::Year: {
      const auto year = Currency::Parse(v.toString());
      // Without a readable year, the editor proposes the year after the current one.
      if (v.isNull() || !year) return QString::number(platform::Clock::Date().year() + 1);
      return QString::number(int(year->Rounded(0).ToDouble()));
    }
    case TColumn::Date: {
      // A null or unreadable date shows as empty text, which Stored turns back into a null date.
      const QDate d = v.toDate();
      return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
  }
  return QString();
}

// The editor's value as the company column stores it; nullopt: the column is left as it is.
std::optional<QVariant> Stored(const TOptionRow& r, const QString& text) {
  // Two results must be kept apart: a null QVariant clears the column, while nullopt drops the
  // column from the statement.
  switch (r.Column) {
    case TColumn::Text:
    // Empty text is stored as null, not as an empty string. Money goes out as the text typed,
    // which Check has already found to be a readable amount.
    case TColumn::Money: return text.isEmpty() ? QVariant() : QVariant(text);
    case TColumn::YesNo: return QVariant(text == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no"));
    case TColumn::Boolean: return QVariant(text == QLatin1String("1"));
    case TColumn::Rate: {
      // The column is a number: a text that is none is stored as 0, the rate the till then works with.
      if (const auto exact = Currency::Parse(text.trimmed())) return exact->ToVariant();
      // Reached only by text that is no plain number. If the tax-rate parser can read it, its
      // percentage is stored; the factor is not needed here.
      double percent = 0, factor = 0;
      if (money::TaxRate(text, percent, factor)) return Currency::FromDouble(percent).ToVariant();
      return Currency().ToVariant();
    }
    // Undoes the shift made in Shown: the editor's 2 is stored as 3.
    case TColumn::PriceCategory: return QVariant(text.toInt() + 1);
    case TColumn::Month: return QVariant(text);
    case TColumn::Year: {
      bool ok = false;
      const int year = text.toInt(&ok);
      // A year that is no whole number leaves the stored one untouched.
      if (!ok) return std::nullopt;
      return QVariant(year);
    }
    case TColumn::Date: {
      // A null that still has the date type, so clearing the field clears the column. Text that is
      // not an ISO date leaves the column alone instead.
      if (text.isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
      const QDate d = QDate::fromString(text, Qt::ISODate);
      if (!d.isValid()) return std::nullopt;
      return QVariant(d);
    }
  }
  return std::nullopt;
}

// The registry value of a row as the editor shows it, read with the settings table's one default.
QString ReadRegistry(const platform::Registry& reg, const TOptionRow& r) {
  // The row itself knows only section and value name; the type that decides how to read it comes
  // from the settings table.
  const TRegSetting& s = RegSetting(r.Section, r.Value);
  switch (s.Type) {
    case TRegType::Boolean: return OptionBool(RegReadBool(reg, r.Section, r.Value));
    case TRegType::Integer: return QString::number(RegReadInteger(reg, r.Section, r.Value));
    case TRegType::Text: return RegReadText(reg, r.Section, r.Value);
  }
  return QString();
}

// Reads with the C locale, so "12.5" is a number whatever the machine's regional settings are.
// Empty text is not a number.
bool IsNumberText(const QString& text) {
  bool ok = false;
  QLocale::c().toDouble(text.trimmed(), &ok);
  return ok;
}

// The platform's own exceptions carry a QString message, which is used unchanged; the text of
// other exceptions is taken as being in the local 8-bit encoding.
QString StoreError(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

// The page number is the index into this list, so the captions must stay in the order of the page
// constants. A number outside the list gives empty text.
QString PageCaption(int page) {
  static const char* const kCaptions[kPageCount] = {
      "1: Company", "2: Printing", "3.1 : Settings",      "3.2 : Settings", "3.3 Settings",
      "4: Hardware", "5. Other...", "6. Client Terminal", "7. Integration", "8 Tender Types"};
  return page >= 0 && page < kPageCount ? QString(kCaptions[page]) : QString();
}

// Uses the C locale because the chosen name itself is stored in the company row: English names
// stay comparable between machines with different languages.
QStringList MonthNames() {
  QStringList names;
  for (int m = 1; m <= 12; ++m) names << QLocale::c().standaloneMonthName(m, QLocale::LongFormat);
  return names;
}

// Null shows as empty, which is different from a rate of 0. A value that can't be converted to a
// number is shown as it stands, so one bad column doesn't stop the whole load.
QString RateText(const QVariant& value) {
  if (value.isNull()) return QString();
  try {
    return Currency::FromVariant(value).ToString();
  } catch (const std::exception&) {
    return value.toString();
  }
}

// At most nine digits are allowed, so the largest value, 999999999, fits a 32-bit int and a later
// toInt can't overflow. A sign is accepted; empty text and spaces are not, so callers that
// tolerate spaces trim first.
bool IsIntegerText(const QString& text) {
  static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  return integer.match(text).hasMatch();
}

// The rows of EditorRows come first and those of the other pages are appended in the order below.
// That order is also the order of loading and writing, and a name used by two pages throws here,
// when the editor is created.
TProgramOptions::TProgramOptions(TMainForm& main) : fMain(main), fRows(EditorRows()) {
  // The pages whose values live in files of their own.
  for (TOptionRow& r : TillPageRows()) AddRow(std::move(r));
  for (TOptionRow& r : ExchangeFolderRows()) AddRow(std::move(r));
  for (TOptionRow& r : HardwarePageRows()) AddRow(std::move(r));
  AddHardwareSteps(*this);
  for (TOptionRow& r : SetupPageRows()) AddRow(std::move(r));
  AddSetupSteps(*this);
  // Page "7. Integration": the integration register and this till's card-terminal and recycler keys.
  for (TOptionRow& r : IntegrationPageRows()) AddRow(std::move(r));
  AddIntegrationSteps(*this);
  // Pages "5. Other..." and "6. Client Terminal", the cell-number bounds and the FTP data dump.
  for (TOptionRow& r : TerminalPageRows()) AddRow(std::move(r));
  AddTerminalSteps(*this);
  // Page "2: Printing", the invoice header and statement date, the kitchen displays and the QR code.
  for (TOptionRow& r : PrintingPageRows()) AddRow(std::move(r));
  AddPrintingSteps(*this);
}

// Returns null for an unknown name. The pointer leads into fRows, so don't keep it across an
// AddRow, which may move the rows.
const TOptionRow* TProgramOptions::Row(const QString& name) const {
  for (const TOptionRow& r : fRows)
    if (r.Name == name) return &r;
  return nullptr;
}

// Called for its check alone; the setting it returns is not used.
void TProgramOptions::AddRow(TOptionRow row) {
  // A registry value the settings table does not list would have no one default: a programming error.
  if (row.Store == TStore::Registry) RegSetting(row.Section, row.Value);
  // Values are kept by row name, so two rows of one name would overwrite each other's value.
  if (Row(row.Name)) throw std::logic_error("settings editor row " + row.Name.toStdString() + " added twice");
  fRows.append(std::move(row));
}

// An unknown name gives empty text here, whereas SetValue and At throw for it. A misspelt name in
// a read therefore goes unnoticed.
QString TProgramOptions::Value(const QString& name) const { return fValues.value(name); }

void TProgramOptions::SetValue(const QString& name, const QString& value) { At(name) = value; }

// Creates an empty entry if the row exists but has no value yet. The reference is meant for
// immediate use, as later changes to the map can invalidate it.
QString& TProgramOptions::At(const QString& name) {
  if (!Row(name)) throw std::logic_error("the settings editor has no value " + name.toStdString());
  return fValues[name];
}

// Discards edits that were not saved, then reads the stores again. The BeforeLoad steps run before
// any store is read, and the AfterLoad steps see the complete set of values and the printer list.
void TProgramOptions::Load() {
  fValues.clear();
  for (const auto& step : BeforeLoad) step(fMain);
  LoadCompanyRow();
  const platform::Registry reg;
  for (const TOptionRow& r : fRows) {
    if (r.Store == TStore::Company) continue;
    // A Shown hook wins over the store, so a registry row that has one shows the running till's
    // state. A row with neither hook, registry entry nor reader gets no entry and reads as empty.
    if (r.Shown) fValues[r.Name] = r.Shown(fMain);
    else if (r.Store == TStore::Registry)
      fValues[r.Name] = r.FromStore ? r.FromStore(ReadRegistry(reg, r)) : ReadRegistry(reg, r);
    else if (r.Read) fValues[r.Name] = r.Read(fMain);
  }
  // The main form can supply its own printer list; without one, the system is asked. Check takes
  // the first name of this list for a printer left blank.
  Printers = fMain.InstalledPrinters ? fMain.InstalledPrinters() : QPrinterInfo::availablePrinterNames();
  for (const auto& step : AfterLoad) step(fMain, *this);
}

// There is one company row, under key 1. When it is missing, each company value is still set, from
// a null, so the editor is never left with values of an earlier load.
void TProgramOptions::LoadCompanyRow() {
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select * from YOURINFO where YOURKEY = 1");
  CompanyRowFound = q.next();
  const QSqlRecord record = q.record();
  for (const TOptionRow& r : fRows) {
    if (r.Store != TStore::Company) continue;
    fValues[r.Name] = Shown(r, CompanyRowFound ? record.value(r.Value) : QVariant());
  }
  if (!CompanyRowFound) {
    // What the editor proposes for a store that has no company details yet.
    fValues[row::Vat] = QStringLiteral("15");
    fValues[row::StartDate] = platform::Clock::Date().toString(Qt::ISODate);
  }
  // The copy is taken after the proposals above are filled in, so it holds exactly what the editor
  // showed. SaveCompanyRow compares with it to find the changed columns.
  fCompanyRowAtLoad = CompanyRowFound;
  fLoadedCompany.clear();
  for (const TOptionRow& r : fRows)
    if (r.Store == TStore::Company) fLoadedCompany.insert(r.Name, fValues.value(r.Name));
}

// Corrects values as well as judging them. The tests run in order and the first refusal ends them,
// but corrections made before it stay in the map. A refusal names the message, the page and the
// row concerned.
std::optional<TRefusal> TProgramOptions::Check() {
  // The sales screen needs one interface; with one ticked, it is the one it opens on.
  const bool scan = Bool(row::ScanInterface), buttons = Bool(row::ButtonInterface);
  // With neither interface ticked, the default decides: "1" ticks the button interface and
  // anything else ticks the scan interface. With both ticked, the chosen default is left alone.
  if (!scan && !buttons) {
    if (Value(row::DefaultInterface) == QLatin1String("1")) SetBool(row::ButtonInterface, true);
    else SetBool(row::ScanInterface, true);
  } else if (scan && !buttons) {
    SetValue(row::DefaultInterface, QStringLiteral("0"));
  } else if (buttons && !scan) {
    SetValue(row::DefaultInterface, QStringLiteral("1"));
  }

  // The invoice check counts on a database of this machine's own.
  const QString database = fMain.GetCurrentDBPath().trimmed();
  // The tick is removed before the refusal is returned, so the user is told once and the next Save
  // gets past this point.
  if ((IsServerPath(database) || database.startsWith('\\')) && Bool(row::InvoiceCheck)) {
    SetBool(row::InvoiceCheck, false);
    return TRefusal{kInvoiceCheckCaption, pgSettings1, row::InvoiceCheck};
  }

  if (!Printers.isEmpty())
    for (const char* printer : {row::InvoicePrinter, row::ReceiptPrinter})
      if (Value(printer).trimmed().isEmpty()) SetValue(printer, Printers.first());

  const struct {
    const char* name;
    const char* message;
  } balances[] = {{row::BankBalance, "Opening bank balance is not in the right format"},
                  {row::PettyCash, "Opening petty cash balance is not in the right format"}};
  // A blank balance becomes 0 rather than a refusal; only text that is no amount is refused.
  for (const auto& b : balances) {
    if (Value(b.name).trimmed().isEmpty()) SetValue(b.name, QStringLiteral("0"));
    if (!Currency::Parse(Value(b.name))) return TRefusal{b.message, pgCompany, b.name};
  }

  // Text that is no number converts to 0, so it ends up as register 1 just like zero or a negative
  // number.
  const int cashRegister = Value(row::CashRegister).toInt();
  if (cashRegister <= 0) SetValue(row::CashRegister, QStringLiteral("1"));

  const struct {
    const char* name;
    const char* replacement;
  } integers[] = {{"PLengthEdit", "200"}, {"PWrapLengthEdit", "200"}, {"MargEdit", "0"}, {"edtCashupMargRight", "211"},
                  {"edtSlipNo", "1"},     {"TotalSfitEdit", "0"},     {"TopMEdit", "0"}};
  // These fields are replaced without a message: "20a" as the slip length becomes 200.
  for (const auto& i : integers)
    if (!IsIntegerText(Value(i.name))) SetValue(i.name, i.replacement);

  // Blank counts as 0 for both. After that, products per page must be whole, while the page length
  // may have decimals.
  for (const char* name : {row::ProductsPerPage, row::PageLength})
    if (Value(name).trimmed().isEmpty()) SetValue(name, QStringLiteral("0"));
  if (!IsIntegerText(Value(row::ProductsPerPage)))
    return TRefusal{"Products Per page must be an integer value", pgPrinting, row::ProductsPerPage};
  if (!IsNumberText(Value(row::PageLength)))
    return TRefusal{"Enter a real or integere value for page length", pgPrinting, row::PageLength};

  const char* const kicks[] = {"edsk1", "edsk2", "edsk3", "edsk4", "edsk5"};
  // Matches the list above by position. The fifth default is empty, so the last code may stay
  // blank, and the test below lets empty text through.
  const char* const kickDefaults[] = {"27", "112", "48", "121", ""};
  for (int i = 0; i < 5; ++i)
    if (Value(kicks[i]).trimmed().isEmpty()) SetValue(kicks[i], kickDefaults[i]);
  for (const char* kick : kicks)
    if (!Value(kick).isEmpty() && !IsIntegerText(Value(kick).trimmed()))
      return TRefusal{"Serial slip kick code requiers integer values only", pgHardware, kick};

  // The amount is checked even when rounding is off, so 0 is refused in either case and only the
  // message differs.
  if (Value(row::RoundAmount).trimmed().isEmpty()) SetValue(row::RoundAmount, QStringLiteral("10"));
  const QString amount = Value(row::RoundAmount);
  if (!IsIntegerText(amount))
    return TRefusal{"Only integer values is allowed for rounding - Step 3", pgSettings1, row::RoundAmount};
  const int cents = amount.toInt();
  if (cents == 0 && Bool(row::Round))
    return TRefusal{"Auto rounding can not be set to 0", pgSettings1, row::RoundAmount};
  if (cents != 5 && cents != 10 && cents != 50 && cents != 100)
    return TRefusal{"Rounding: Enter a value 5, 10, 50, 100 rounding - Step 3", pgSettings1, row::RoundAmount};

  // Only the success of the conversion matters here; the two numbers are scratch space and are
  // computed again when the rates are refreshed.
  double percent = 0, factor = 0;
  if (!money::TaxRate(Value(row::Vat), percent, factor))
    return TRefusal{"Use a real value for the VAT please!", pgCompany, row::Vat};
  // The other two rates need no number: blank or not a number, they are 0.
  for (const char* rate : {row::Tax1, row::ServiceCharge})
    if (!money::TaxRate(Value(rate), percent, factor)) SetValue(rate, QStringLiteral("0"));

  if (Value(row::Company).trimmed().isEmpty())
    return TRefusal{"Please supply a company name", pgCompany, row::Company};
  // The pages' own checks come last and see the values as corrected above. The first one to refuse
  // ends the check.
  for (const auto& check : PageChecks)
    if (auto refusal = check(fMain, *this)) return refusal;
  return std::nullopt;
}

// The stores are written one after another and nothing undoes an earlier one when a later one
// fails. Each refusal therefore says what was already saved, and pressing Save again repeats the
// whole sequence.
std::optional<TRefusal> TProgramOptions::Save() {
  // A name in Unwritten is skipped by the registry write and by the refresh. It has to be emptied
  // first, or a name from the previous save would keep its value from being stored.
  Unwritten.clear();
  Notices.clear();
  if (auto refusal = Check()) return refusal;
  for (const auto& step : BeforeStores) step(fMain, *this);

  // Nothing is written while the log-on entry cannot be removed.
  if (!platform::SetRunAtLogOn(kRunName, QCoreApplication::applicationFilePath(), false))
    return TRefusal{"The program's start at log-on could not be removed (" + platform::AutoStartFile(kRunName) +
                        "). Nothing was saved.",
                    pgOther, QString()};
  try {
    SaveCompanyRow();
  } catch (const std::exception& e) {
    return TRefusal{"The company details could not be saved: " + StoreError(e) +
                        "\nNothing was saved. Press \"&Save\" to try again.",
                    pgCompany, QString()};
  }
  // Brought up to date at once, before the other stores are tried. If one of them fails, the next
  // Save compares with what the database now holds and doesn't write the same company columns
  // again.
  CompanyRowFound = true;
  fCompanyRowAtLoad = true;
  for (auto it = fLoadedCompany.begin(); it != fLoadedCompany.end(); ++it) it.value() = Value(it.key());
  try {
    SaveRegistry();
  } catch (const std::exception& e) {
    return TRefusal{"The settings of this till could not be saved: " + StoreError(e) +
                        "\nThe company details were saved. Press \"&Save\" to try again.",
                    pgCompany, QString()};
  }
  // Rows without a writer are passed over. A return from this loop, as from the steps before it,
  // also skips the refresh and the AfterSave steps, so the running till keeps its old values.
  for (const TOptionRow& r : fRows) {
    if (r.Store == TStore::Company || r.Store == TStore::Registry || !r.Write) continue;
    try {
      r.Write(fMain, *this);
    } catch (const std::exception& e) {
      const QString file = r.Store == TStore::SetupFile ? "files/setup.ini" : "files/settings.ini";
      return TRefusal{"The settings of this till could not be saved in " + file + ": " + StoreError(e) +
                          "\nThe company details and the registry were saved. Press \"&Save\" to try again.",
                      r.Page, r.Name};
    }
  }
  // A page store that fails stops the page stores after it; what was written is still taken up below.
  std::optional<TRefusal> pageRefusal;
  for (const auto& store : PageStores)
    if (!pageRefusal) pageRefusal = store(fMain, *this);
  // Runs after the writes because the hooks change what the till uses from now on. They receive
  // the values as Check corrected them.
  for (const TOptionRow& r : fRows)
    if (r.Refresh && !Unwritten.contains(r.Name)) r.Refresh(fMain, Value(r.Name));
  for (const auto& step : AfterSave) step(fMain, *this);
  // An open sales screen totals with the rates just saved, not those it read when its sale began.
  if (CashForm) CashForm->ReadEnvironment();
  // Set only if a page store refused; the refresh and the AfterSave steps have run all the same.
  return pageRefusal;
}

// Collects two sets of columns and decides inside the write unit which one to use. Names and
// values are appended in pairs, because the placeholders are bound by position.
void TProgramOptions::SaveCompanyRow() {
  // Every column, and those changed since the load.
  QStringList columns, changedColumns;
  QVariantList values, changedValues;
  for (const TOptionRow& r : fRows) {
    if (r.Store != TStore::Company) continue;
    const std::optional<QVariant> v = Stored(r, Value(r.Name));
    // The column is left out of both lists, so an update keeps its stored value and an insert does
    // not mention it.
    if (!v) continue;
    columns << r.Value;
    values << *v;
    // Compares the editor's text, not the converted value. Leaving out unchanged columns keeps
    // what another till has saved in them since the load.
    if (Value(r.Name) == fLoadedCompany.value(r.Name)) continue;
    changedColumns << r.Value;
    changedValues << *v;
  }
  const QString version = fMain.TheVersion.isEmpty() ? QString(kProgramVersion) : fMain.TheVersion;
  // The row is looked up again here rather than trusting the result of the load, since another
  // till may have added it in the meantime.
  RunWriteUnit([&](const QSqlDatabase& db) {
    if (ExecSql(db, "select 1 from YOURINFO where YOURKEY = 1").next()) {
      // A row another till made since the load gets every value shown here.
      const QStringList& set = fCompanyRowAtLoad ? changedColumns : columns;
      // With nothing changed there is no statement to run; an update with an empty set list would
      // be invalid SQL.
      if (set.isEmpty()) return;
      QStringList sets;
      // Gives, for example, "EMAIL = ?, TEL = ?", with the values bound in the same order.
      for (const QString& c : set) sets << c + " = ?";
      ExecSql(db, "update YOURINFO set " + sets.join(", ") + " where YOURKEY = 1",
              fCompanyRowAtLoad ? changedValues : values);
      return;
    }
    // A new row is of this program's schema, so the start-up does not send it to the schema updater.
    TFDTable table("YOURINFO", &dmDBConnection->QueltoDBConnection);
    // The four fixed columns must line up with the four values that start the list below. With 30
    // further columns, the statement gets 34 placeholders.
    const QStringList insert = QStringList{"MYINFOID", "YOURKEY", "DBVERSION", "VERSION"} + columns;
    const QVariantList insertValues =
        QVariantList{dmDBConnection->GetNextGenValue(&table, false), 1, QString(kProgramVersion), version} + values;
    ExecSql(db,
            "insert into YOURINFO (" + insert.join(", ") + ") values (" + QStringList(insert.size(), "?").join(", ") +
                ")",
            insertValues);
  });
}

// Gathers the values first and hands them over in a single call. ToStore is the counterpart of
// FromStore in Load, so a row that converts on reading needs both to get back the same value.
void TProgramOptions::SaveRegistry() {
  QList<platform::IniValue> values;
  for (const TOptionRow& r : fRows)
    if (r.Store == TStore::Registry && !Unwritten.contains(r.Name))
      values.append({r.Section, r.Value, r.ToStore ? r.ToStore(Value(r.Name)) : Value(r.Name)});
  platform::Registry().WriteStrings(values);
}

}  // namespace options

namespace options {

// Section and value name must be listed in the settings table, which AddRow looks up and which
// supplies type and default on reading. No conversion hooks are set here; a caller adds them to
// the returned row if needed.
TOptionRow RegistryRow(const char* name, int page, const char* section, const char* value) {
  TOptionRow r;
  r.Name = name;
  r.Page = page;
  r.Store = TStore::Registry;
  r.Section = section;
  r.Value = value;
  return r;
}

}  // namespace options
