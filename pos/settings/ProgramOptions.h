#pragma once
// The values of the settings editor, free of any window. Each row is one value bound to its one store: a
// registry value of the settings table (pos/core/RegistrySettings.h, read with its one default), a value
// of files/settings.ini or files/setup.ini through the main form's accessors, or a column of the company
// row. Load reads every row in the order the editor shows them; Save runs the editor's checks over the
// values and, only when every one has passed, writes each store at once and refreshes the main form's
// copies. A value is held as the editor's control holds it: Booleans "1"/"0", a list's index or text, a
// date as "yyyy-MM-dd" (empty: not set).

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

class TMainForm;

namespace options {

// The editor's ten pages, in their order.
enum TPage {
  pgCompany,      // "1: Company"
  pgPrinting,     // "2: Printing"
  pgSettings1,    // "3.1 : Settings"
  pgSettings2,    // "3.2 : Settings"
  pgSettings3,    // "3.3 Settings"
  pgHardware,     // "4: Hardware"
  pgOther,        // "5. Other..."
  pgClient,       // "6. Client Terminal"
  pgIntegration,  // "7. Integration"
  pgTenderTypes,  // "8 Tender Types"
  kPageCount
};
// The caption of a page.
QString PageCaption(int page);

enum class TStore {
  Registry,
  TerminalFile,
  SetupFile,
  Company,
  // Read and written by the page's own steps (AfterLoad, PageStores): the integration register.
  Integration
};

// How a company column keeps a value.
enum class TColumn {
  Text,
  YesNo,          // "yes"/"no"; any text but "no" shows ticked
  Boolean,        // a BOOLEAN column
  Rate,           // a tax percentage: blank is stored as 0
  Money,          // text shown with two decimals
  PriceCategory,  // the list's index plus 1
  Month,          // "January" ... "December"
  Year,
  Date
};

class TProgramOptions;

struct TOptionRow {
  QString Name;  // the control's name on its page
  int Page = pgCompany;
  TStore Store = TStore::Registry;
  // Registry: the section and value of the settings table. Company row: the column in Value.
  QString Section;
  QString Value;
  TColumn Column = TColumn::Text;
  // Settings files: the main form's reader and writer. A row without a writer is stored by another row's.
  std::function<QString(TMainForm&)> Read;
  std::function<void(TMainForm&, const TProgramOptions&)> Write;
  // The editor shows the main form's copy rather than the store.
  std::function<QString(TMainForm&)> Shown;
  // After a save: the main form's copy of the value.
  std::function<void(TMainForm&, const QString&)> Refresh;
  // A registry value whose stored text is not the control's: stored to shown, and shown to stored.
  std::function<QString(const QString&)> FromStore;
  std::function<QString(const QString&)> ToStore;
};

// A row kept in the registry settings table, on its page.
TOptionRow RegistryRow(const char* name, int page, const char* section, const char* value);
// A switch as the rows keep it: "1" or "0".
inline QString OptionBool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Why a save stopped: the message shown, the page shown and the row whose control takes the focus.
struct TRefusal {
  QString Message;
  int Page = pgCompany;
  QString Focus;
};

// Names of the rows the editor's own code reaches.
namespace row {
inline constexpr const char* Company = "CompanyEdit";
inline constexpr const char* VATReg = "VATRegBox";
inline constexpr const char* Vat = "VATEdit";
inline constexpr const char* Tax1 = "Tax1Edit";
inline constexpr const char* ServiceCharge = "ServiceChargeEdit";
inline constexpr const char* PriceCategory = "PriceCatBox";
inline constexpr const char* FinMonth = "FinMonthBox";
inline constexpr const char* FinYear = "FinYearEdit";
inline constexpr const char* StartDate = "System_DateEdit";
inline constexpr const char* GRNPrefix = "GRNLabel";
inline constexpr const char* BankBalance = "BankBalanceEdit";
inline constexpr const char* PettyCash = "PettyCashEdit";
inline constexpr const char* AvgCost = "AvgCostBox";
inline constexpr const char* ShowCost = "CostBox";
inline constexpr const char* CashRegister = "CRNameBox";
inline constexpr const char* Location = "LocBox";
inline constexpr const char* ScanInterface = "BarcodeBox";
inline constexpr const char* ButtonInterface = "ButtonBox";
inline constexpr const char* DefaultInterface = "MainG";  // 0 scan, 1 buttons
inline constexpr const char* InvoiceCheck = "InvCheckBox";
inline constexpr const char* InvoicePrinter = "InvEdit";
inline constexpr const char* ReceiptPrinter = "RecieptEdit";
inline constexpr const char* ProductsPerPage = "PPPEdit";
inline constexpr const char* PageLength = "LengthEdit";
inline constexpr const char* Round = "RoundBox";
inline constexpr const char* RoundAmount = "edtRound";
}  // namespace row

// The caption of the invoice check, which is also its refusal on a database of another machine.
inline constexpr const char* kInvoiceCheckCaption = "Check inv **(not for client server applications)";
// The month names of "Financial period ends".
QStringList MonthNames();

class TProgramOptions {
public:
  explicit TProgramOptions(TMainForm& main);

  // Every row, in the order the show reads them.
  const QList<TOptionRow>& Rows() const { return fRows; }
  const TOptionRow* Row(const QString& name) const;
  // Adds a value of a page (rows are added before the first Load).
  void AddRow(TOptionRow row);

  QString Value(const QString& name) const;
  bool Bool(const QString& name) const { return Value(name) == QLatin1String("1"); }
  void SetValue(const QString& name, const QString& value);
  void SetBool(const QString& name, bool value) { SetValue(name, value ? QStringLiteral("1") : QStringLiteral("0")); }

  // Steps of the pages' own: before the load reads the stores; at the save after the checks have passed
  // and before any store is written (they may leave rows as stored, in Unwritten, and tell the user
  // something in Notices while the save goes on); and once every store is written.
  QList<std::function<void(TMainForm&)>> BeforeLoad;
  QList<std::function<void(TMainForm&, TProgramOptions&)>> BeforeStores;
  QList<std::function<void(TMainForm&, TProgramOptions&)>> AfterSave;
  // Steps of pages whose values live in a store of their own (the integration register): checks run after
  // the editor's, refusing before anything is written; the reading once every other row is loaded; the
  // writing once the settings files are written, a refusal stopping the save there.
  QList<std::function<std::optional<TRefusal>(TMainForm&, TProgramOptions&)>> PageChecks;
  QList<std::function<void(TMainForm&, TProgramOptions&)>> AfterLoad;
  QList<std::function<std::optional<TRefusal>(TMainForm&, TProgramOptions&)>> PageStores;
  // Rows the last save left as they were stored, and what it told the user besides a refusal.
  QSet<QString> Unwritten;
  QStringList Notices;

  // The installed printers, the first taking empty printer fields at the save.
  QStringList Printers;
  // The company row (YourKey 1) was there at the last load or written by the last save.
  bool CompanyRowFound = false;

  // Reads every row from its store. The company row's absence gives the editor's proposals (VAT 15,
  // "February", next year, today as the start date). Database errors reach the caller.
  void Load();
  // The save's checks in their order, each putting its defaults into blank values; the first refusal,
  // nothing otherwise. Writes nothing.
  std::optional<TRefusal> Check();
  // Check, then the stores: the log-on start entry removed, the company row in one write unit (the
  // columns changed since the load, so that another till's change to the others stays; a new row whole),
  // the registry values in one save of the registry, the settings files through the main form's
  // accessors; then the main form's copies. A store that could not be written stops the save with a refusal saying so
  // (the stores written before it stay written). Nothing when saved.
  std::optional<TRefusal> Save();

private:
  void LoadCompanyRow();
  void SaveCompanyRow();
  void SaveRegistry();
  QString& At(const QString& name);

  TMainForm& fMain;
  QList<TOptionRow> fRows;
  QHash<QString, QString> fValues;
  // The company row's values as loaded, and whether there was a row then.
  QHash<QString, QString> fLoadedCompany;
  bool fCompanyRowAtLoad = false;
};

// The company row's value of a tax percentage as text: "15" for 15.0000, "" for none.
QString RateText(const QVariant& value);
// A text is an integer as the editor's checks take one: an optional sign and digits, nothing else.
bool IsIntegerText(const QString& text);

}  // namespace options
