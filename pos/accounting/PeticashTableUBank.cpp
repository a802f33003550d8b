// The back office's "Bank" and "Cash On Hand" tabs: one money account's movements for the period with the
// account type's twelve-month total and the monthly closing balances, their reports and CSV files, renaming
// a bank account, and the balance sheet's print from its grid.
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BankPickerU.h"
#include "pos/accounting/MoneyReports.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using accounting::RMoneyRow;
using platform::Currency;

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// These English names serve twice: they fill cbMonth, and SetBalanceSheetMonth looks up the
// financial year's month name in them. Their order matters because the index plus one is used as
// the month number: "March" is index 2 and so month 3.
const QStringList kMonths = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

QList<TColumn> MoneyColumns() {
  const struct {
    const char *field, *caption;
    int width;
    bool money;
  } columns[] = {{"T_DATE", "Date", 92, false},     {"EXPENSECAT", "Account", 150, false},
                 {"METHOD", "Pay Method", 100, false}, {"AMOUNT", "Amount", 90, true},
                 {"PAYMENT", "Pay Type", 70, false}, {"DESCRIPTION", "Description", 220, false},
                 {"VAT", "VAT", 70, true},          {"EXPTYPE", "Type", 110, false}};
  QList<TColumn> list;
  for (const auto& c : columns) {
    TColumn col;
    col.FieldName = c.field;
    col.Caption = c.caption;
    col.Width = c.width;
    if (c.money) {
      col.Alignment = TAlignment::taRightJustify;
      col.Decimals = 2;
    }
    list << col;
  }
  return list;
}

// The field names here repeat those ShowMonths passes to SetData, so the two places must change
// together.
QList<TColumn> MonthColumns() {
  TColumn year{"YEAR", "Year", 50}, month{"MONTH", "Month", 50}, closing{"CLOSINGBALANCE", "Closing", 100};
  closing.Alignment = TAlignment::taRightJustify;
  closing.Decimals = 2;
  return {year, month, closing};
}

// The values go in by position, so their order has to follow accounting::MoneyRowFields(), and the
// field names in MoneyColumns have to match it too. An empty list leaves an empty data set, which
// the Print buttons test with IsEmpty before they build a report.
void ShowRows(TClientDataSet& pSet, TDBGrid* pGrid, const QList<RMoneyRow>& pRows) {
  QList<QVariantList> rows;
  for (const RMoneyRow& r : pRows)
    rows << QVariantList{r.Date,         r.ExpenseCat, r.Method, accounting::MoneyValue(r.Amount), r.Payment,
                         r.Description, accounting::MoneyValue(r.Vat), r.ExpType};
  pSet.SetData(accounting::MoneyRowFields(), rows);
  pGrid->RefreshGrid();
}

void ShowMonths(TClientDataSet& pSet, TDBGrid* pGrid, const QList<accounting::RMonthBalance>& pMonths) {
  QList<QVariantList> rows;
  for (const accounting::RMonthBalance& m : pMonths) rows << QVariantList{m.Year, m.Month, accounting::MoneyValue(m.Closing)};
  pSet.SetData({"YEAR", "MONTH", "CLOSINGBALANCE"}, rows);
  pGrid->RefreshGrid();
}

QString PeriodLabel(const QDateTime& pFrom, const QDateTime& pTo) {
  const QLocale l;
  return " Transactions: From " + l.toString(pFrom.date(), QLocale::ShortFormat) + " To " +
         l.toString(pTo.date(), QLocale::ShortFormat);
}

// Asks a period; false when cancelled.
bool AskPeriod(QWidget* pOwner, QDateTime& pFrom, QDateTime& pTo) {
  TSelectDateForm picker(pOwner);
  // A cancel returns before either reference is written, so StartDate and EndDate keep the earlier
  // period.
  if (picker.ShowModal() == platform::mrCancel) return false;
  pFrom = picker.StartDate;
  pTo = picker.EndDate;
  return true;
}

void NoInfo() { platform::ShowMessage("There is no info to print"); }

}  // namespace

// Lays out one money page from top to bottom: the command bar with the total at its right end, the
// period label, then the two lists side by side. pNames gives the object names in the order total,
// period, movements, months. The command widgets must exist already, and the grids are given the
// data sets by address, so the sets have to outlive them. The caller stores the returned pointers
// in the form's fields, which the Refresh methods write to.
TPeticashTableForm::RMoneyPage TPeticashTableForm::BuildMoneyPage(QWidget* pPage, const QList<QWidget*>& pCommands,
                                                                   const QString& pTotalCaption, const std::array<const char*, 4>& pNames,
                                                                   TClientDataSet& pList, TClientDataSet& pMonths) {
  const auto grid = [pPage](const char* name, TClientDataSet& set, const QList<TColumn>& columns) {
    auto* g = new TDBGrid(pPage);
    g->setObjectName(name);
    g->Columns = columns;
    g->SetDataSet(&set);
    g->RefreshGrid();
    return g;
  };
  RMoneyPage built;
  auto* page = new QVBoxLayout(pPage);
  auto* bar = new QHBoxLayout();
  for (QWidget* w : pCommands) {
    if (auto* b = qobject_cast<TAdvGlowButton*>(w)) b->setMinimumSize(110, 34);
    bar->addWidget(w);
  }
  bar->addStretch(1);
  bar->addWidget(new QLabel(pTotalCaption, pPage));
  built.Total = new QLineEdit(pPage);
  built.Total->setObjectName(pNames[0]);
  built.Total->setReadOnly(true);
  built.Total->setAlignment(Qt::AlignRight);
  built.Total->setMaximumWidth(160);
  bar->addWidget(built.Total);
  page->addLayout(bar);
  built.Period = new QLabel(pPage);
  built.Period->setObjectName(pNames[1]);
  page->addWidget(built.Period);
  auto* lists = new QHBoxLayout();
  built.List = grid(pNames[2], pList, MoneyColumns());
  built.Months = grid(pNames[3], pMonths, MonthColumns());
  built.Months->setMaximumWidth(240);
  lists->addWidget(built.List, 1);
  lists->addWidget(built.Months);
  page->addLayout(lists, 1);
  return built;
}

// Builds the Bank, Cash On Hand and Balance Sheet pages and adds the report and rename menu
// entries. It reads nothing from the database: SetBalanceSheetMonth fills the bank box, and the
// Refresh methods fill the lists.
void TPeticashTableForm::BuildMoneyTabs() {
  // Bank.
  dbBankBox = new QComboBox(tbBank);
  dbBankBox->setObjectName("dbBankBox");
  dbBankBox->setMinimumWidth(220);
  btnBankRefresh = AddButton(tbBank, "btnBankRefresh", "Select date", "Select date", &TPeticashTableForm::btnBankRefreshClick);
  AdvGlowButton22 = AddButton(tbBank, "AdvGlowButton22", "Print", "Print", &TPeticashTableForm::AdvGlowButton22Click);
  btnMoveToPetty = AddButton(tbBank, "btnMoveToPetty", "Move", "Move", &TPeticashTableForm::MoveBanktoPetty1Click);
  const std::array<const char*, 4> bankNames = {"edtBankTotal", "Label27", "dbgBank", "DBGrid2"};
  const RMoneyPage bank = BuildMoneyPage(tbBank,
                                         {new QLabel("Bank Account", tbBank), dbBankBox, btnBankRefresh, AdvGlowButton22,
                                          btnMoveToPetty},
                                         "Combined Bank Acc Total", bankNames, qBank, qBankTotals);
  edtBankTotal = bank.Total;
  Label27 = bank.Period;
  dbgBank = bank.List;
  DBGrid2 = bank.Months;
  // activated fires on the user's own choice and not on clear() or setCurrentIndex(), so refilling
  // the box in SetBalanceSheetMonth or Rename1Click starts no reload.
  connect(dbBankBox, &QComboBox::activated, this, [this] { Run([this] { dbBankBoxChange(); }); });
  // Cash On Hand.
  AdvGlowButton10 = AddButton(tbCash, "AdvGlowButton10", "Select date", "Select date", &TPeticashTableForm::AdvGlowButton10Click);
  AdvGlowButton23 = AddButton(tbCash, "AdvGlowButton23", "Print", "Print", &TPeticashTableForm::AdvGlowButton23Click);
  AdvGlowButton9 = AddButton(tbCash, "AdvGlowButton9", "Move", "Move", &TPeticashTableForm::MovePettytoBank1Click);
  const std::array<const char*, 4> cashNames = {"edtPettyTotal", "Label26", "dbgCash", "DBGrid3"};
  const RMoneyPage cash = BuildMoneyPage(tbCash, {AdvGlowButton10, AdvGlowButton23, AdvGlowButton9},
                                         "Current Cash On Hand Total", cashNames, qPetty_Cash, FDQuery1);
  edtPettyTotal = cash.Total;
  Label26 = cash.Period;
  dbgCash = cash.List;
  DBGrid3 = cash.Months;
  // Balance Sheet: the month, the year, the captions and the grid its calculation fills, and "Print".
  {
    auto* page = new QVBoxLayout(TabSheet2);
    auto* bar = new QHBoxLayout();
    cbMonth = new QComboBox(TabSheet2);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems(kMonths);
    YearEdit = new QSpinBox(TabSheet2);
    YearEdit->setObjectName("YearEdit");
    YearEdit->setRange(2000, 3000);
    YearEdit->setReadOnly(true);
    YearEdit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    YearEdit->setValue(platform::Clock::Date().year());
    AdvGlowButton2 = AddButton(TabSheet2, "AdvGlowButton2", "Print", "Print", &TPeticashTableForm::AdvGlowButton2Click);
    AdvGlowButton2->setMinimumSize(110, 34);
    Button5 = AddButton(TabSheet2, "Button5", "Calculate", "Calculate", &TPeticashTableForm::Button5Click);
    Button5->setMinimumSize(110, 34);
    bar->addWidget(cbMonth);
    bar->addWidget(YearEdit);
    bar->addWidget(Button5);
    bar->addWidget(AdvGlowButton2);
    bar->addStretch(1);
    page->addLayout(bar);
    auto* captions = new QHBoxLayout();
    Label16 = new QLabel(TabSheet2);
    Label16->setObjectName("Label16");
    Label17 = new QLabel(TabSheet2);
    Label17->setObjectName("Label17");
    captions->addWidget(Label16);
    captions->addWidget(Label17);
    page->addLayout(captions);
    // Five columns, in the order of the field list in BalanceSheetReport, which finds its cell
    // text by column number.
    sgBalanceSheet = new QTableWidget(0, 5, TabSheet2);
    sgBalanceSheet->setObjectName("sgBalanceSheet");
    sgBalanceSheet->horizontalHeader()->hide();
    sgBalanceSheet->verticalHeader()->hide();
    sgBalanceSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without headers the corner button has no room; it selects nothing here.
    for (QAbstractButton* corner : sgBalanceSheet->findChildren<QAbstractButton*>()) corner->hide();
    page->addWidget(sgBalanceSheet, 1);
  }
  // Menus.
  QMenu* book = new QMenu("System transactions", Reports1);
  Reports1->insertMenu(Reports1->actions().value(0), book);
  Preview1 = AddMenuItem(book, "Preview", "Preview1", &TPeticashTableForm::Preview1Click);
  Print1 = AddMenuItem(book, "Print", "Print1", &TPeticashTableForm::Print1Click);
  BalanceSheet1 = AddMenuItem(Reports1, "Balance Sheet", "BalanceSheet1", &TPeticashTableForm::BalanceSheet1Click);
  // Inserting an action the menu already holds moves it instead of adding a second one. The
  // submenu is at index 0, so Balance Sheet lands right below it.
  Reports1->insertAction(Reports1->actions().value(1), BalanceSheet1);
  Rename1 = AddMenuItem(Bank1, "Rename", "Rename1", &TPeticashTableForm::Rename1Click);
  Bank1->insertAction(Add1, Rename1);
}

void TPeticashTableForm::SetBalanceSheetMonth() {
  if (!MainForm) return;
  QString month, year;
  MainForm->FinancialYearEnd(month, year);
  const int m = kMonths.indexOf(month);
  if (m >= 0) cbMonth->setCurrentIndex(m);
  // setValue would clamp an out-of-range year, so the range is tested first and such a year is
  // ignored. Text that is no number converts to 0, which is below 2000 and ignored too.
  if (year.toInt() >= YearEdit->minimum() && year.toInt() <= YearEdit->maximum()) YearEdit->setValue(year.toInt());
  // The bank boxes list the bank accounts.
  dbBankBox->clear();
  for (const accounting::RBankAccount& a : accounting::BankAccNames(StoreDb())) dbBankBox->addItem(a.Name, a.ID);
  // Adding to an empty box selects its first entry. Index -1 undoes that, so RefreshBankView does
  // nothing until an account is chosen.
  dbBankBox->setCurrentIndex(-1);
}

// ---- the lists ----

void TPeticashTableForm::RefreshBankView() {
  // Two periods meet in this method: the movements run from StartDate to EndDate, while the total
  // and the closing balances use the twelve-month window taken from the Balance Sheet page's month
  // and year. With no account chosen the tab keeps what it shows.
  if (dbBankBox->currentIndex() < 0) return;
  const int account = dbBankBox->currentData().toInt();
  const QSqlDatabase db = StoreDb();
  dmDBConnection->MainTransaction.StartTransaction();
  // The box's index starts at 0 and the window is given the month's number, so March, index 2, is
  // passed as 3.
  const accounting::RMonthWindow window = accounting::TwelveMonthWindow(YearEdit->value(), cbMonth->currentIndex() + 1);
  // Everything is read before anything shows: a failed read leaves the tab as it was.
  const QList<RMoneyRow> rows = accounting::BankTransactions(db, account, StartDate.date(), EndDate.date());
  // The total is asked for by the type "bank" without an account, while the monthly balances below
  // are for the chosen account.
  const Currency combined = accounting::CombinedTotal(db, window, "bank");
  const QList<accounting::RMonthBalance> months = accounting::MonthlyBalances(db, window, "bank", account);
  // The rows are kept besides the data set because PrintBankTransactions builds the report and the
  // CSV file from BankRows.
  BankRows = rows;
  ShowRows(qBank, dbgBank, BankRows);
  edtBankTotal->setText(combined.Format(2));
  Label27->setText(PeriodLabel(StartDate, EndDate));
  ShowMonths(qBankTotals, DBGrid2, months);
}

// Follows the steps of RefreshBankView for the cash book: the reads come first, and the fields and
// grids are changed after them. There is no account to choose here, so -1 goes where the bank view
// passes its account ID. FDQuery1 holds the monthly balances.
void TPeticashTableForm::RefreshCashView() {
  const QSqlDatabase db = StoreDb();
  dmDBConnection->MainTransaction.StartTransaction();
  const accounting::RMonthWindow window = accounting::TwelveMonthWindow(YearEdit->value(), cbMonth->currentIndex() + 1);
  const QList<RMoneyRow> rows = accounting::CashTransactions(db, StartDate.date(), EndDate.date());
  const Currency combined = accounting::CombinedTotal(db, window, "pett");
  const QList<accounting::RMonthBalance> months = accounting::MonthlyBalances(db, window, "pett", -1);
  CashRows = rows;
  ShowRows(qPetty_Cash, dbgCash, CashRows);
  edtPettyTotal->setText(combined.Format(2));
  Label26->setText(PeriodLabel(StartDate, EndDate));
  ShowMonths(FDQuery1, DBGrid3, months);
}

void TPeticashTableForm::dbBankBoxChange() { RefreshBankView(); }

void TPeticashTableForm::btnBankRefreshClick() {
  if (dbBankBox->currentIndex() < 0) {
    platform::ShowMessage("Please select a bank account");
    dbBankBox->showPopup();
    return;
  }
  if (!AskPeriod(this, StartDate, EndDate)) return;
  RefreshBankView();
}

// StartDate and EndDate are shared with the Bank tab: a period chosen here also applies there at
// its next refresh, and the other way round.
void TPeticashTableForm::AdvGlowButton10Click() {
  if (!AskPeriod(this, StartDate, EndDate)) return;
  RefreshCashView();
}

void TPeticashTableForm::AdvGlowButton22Click() {
  // Both tests belong to the caller: PrintBankTransactions itself prints whatever BankRows holds
  // under the name in the box.
  if (dbBankBox->currentIndex() < 0) return platform::ShowMessage("Please select a bank account");
  if (qBank.IsEmpty()) return NoInfo();
  PrintBankTransactions(false);
}

void TPeticashTableForm::AdvGlowButton23Click() {
  if (qPetty_Cash.IsEmpty()) return NoInfo();
  try {
    PrintPettyTransactions(false);
  } catch (const std::exception&) {
    // The cash list's print fails quietly, as it always has.
  }
}

namespace {

// With pToFile false the rows go into a report that is prepared and previewed. With true they
// become CSV lines, and pBank and pVariables play no part. The export path comes from the main
// form; no main form or an empty path ends the call without writing a file.
void PreviewOrWrite(const QList<RMoneyRow>& pRows, bool pBank, const accounting::TReportVariables& pVariables,
                    bool pToFile, const QString& pFileName) {
  if (!pToFile) {
    accounting::TMoneyListReport report(pBank);
    report.Prepare(pRows, pVariables).ShowPreview();
    return;
  }
  const QString path = MainForm ? MainForm->ExportAccountingFiles(pFileName, false) : QString();
  if (path.isEmpty()) return;
  platform::WriteCsvFile(path, accounting::TMoneyListReport::CsvLines(pRows));
}

}  // namespace

void TPeticashTableForm::PrintBankTransactions(bool pToFile) {
  // A bank's name is the user's text: it names a file of the export folder, no folder of its own.
  QString name = dbBankBox->currentText();
  // Characters that separate folders or are not allowed in Windows file names become underscores:
  // an account called "Main/EUR: 2" is written to "Bank_Main_EUR_ 2.csv".
  name.replace(QRegularExpression(R"([/\\:*?"<>|])"), "_");
  PreviewOrWrite(BankRows, true, [this](const QString& n) { return frxUserBankGetValue(n); }, pToFile,
                 "Bank_" + name + ".csv");
}

void TPeticashTableForm::PrintPettyTransactions(bool pToFile) {
  PreviewOrWrite(CashRows, false, [this](const QString& n) { return frxUserPettyGetValue(n); }, pToFile,
                 "PettyCash.csv");
}

// ---- renaming a bank account ----

void TPeticashTableForm::Rename1Click() {
  // Picks the account, asks for the new name, writes it and then rebuilds the box. The box is
  // touched after a successful write, so a cancel, a blank name, a name that is too long or a
  // failed write leaves it unchanged.
  const std::optional<accounting::RBankAccount> chosen = accounting::PickBankAccount(this);
  if (!chosen) {
    platform::ShowMessage("Please select a Bank Account name to rename");
    PageControl2->setCurrentWidget(tbBank);
    return;
  }
  QString name = chosen->Name;
  if (!platform::Dialogs::Instance().InputQuery("Rename Bank Account", "Enter New Bank Account Name", name) ||
      name.trimmed().isEmpty())
    return;
  if (name.size() > accounting::kLedgerNameLength) {
    platform::ShowMessage(QString("A bank account name may have at most %1 characters.").arg(accounting::kLedgerNameLength));
    return;
  }
  if (!accounting::WriteBooks("The bank account was not renamed.", [&](const QSqlDatabase& db) {
        accounting::RenameBankAccount(db, chosen->ID, name);
      }))
    return;
  // The choice is remembered by account ID, since a new name may move the account to another
  // position. With nothing chosen toInt() gives 0, which could be taken for an ID, so hadChoice
  // records that case separately.
  const int shown = dbBankBox->currentData().toInt();
  const bool hadChoice = dbBankBox->currentIndex() >= 0;
  dbBankBox->clear();
  for (const accounting::RBankAccount& a : accounting::BankAccNames(StoreDb())) dbBankBox->addItem(a.Name, a.ID);
  dbBankBox->setCurrentIndex(hadChoice ? dbBankBox->findData(shown) : -1);
}

// ---- the balance sheet's print ----

void TPeticashTableForm::AdvGlowButton2Click() {
  // BalanceSheetReport takes its first row from fPrintRow, so the cursor is set before the print;
  // row 2 is the third row of the grid. A finished run leaves the cursor past the end.
  fPrintRow = 2;
  PrintBalanceSheet(false);
}

// Turns the grid into a report through callbacks that walk fPrintRow down the rows and read cell
// text. The print shows what the grid holds at that moment, so the calculation has to be done
// first.
platform::PreparedReport TPeticashTableForm::BalanceSheetReport() {
  // The rows run from the cursor's first row up to and including the row numbered as the row count.
  const int first = fPrintRow;
  platform::ReportCallbackDataSource rows;
  // first is captured by value: fPrintRow moves during the run, and a report that starts over must
  // return to the same row.
  rows.onFirst = [this, first] { fPrintRow = first; };
  rows.onEof = [this] { return fPrintRow > sgBalanceSheet->rowCount(); };
  rows.onNext = [this] { ++fPrintRow; };
  rows.onValue = [this](const QString& pField) -> QVariant {
    static const QStringList fields = {"AccountNo", "Description", "thisYear", "prevYear", "Variance"};
    // The position in the list is the grid column, so Variance reads column 4. A field outside the
    // list gives an invalid value, and a cell that was not set gives empty text.
    const int column = fields.indexOf(pField);
    if (column < 0) return {};
    const QTableWidgetItem* cell = sgBalanceSheet->item(fPrintRow, column);
    return cell ? cell->text() : QString();
  };
  accounting::TBalanceSheetReport report;
  return report.Prepare(rows, [this](const QString& n) { return frxUserDataSet1GetValue(n); });
}

void TPeticashTableForm::PrintBalanceSheet(bool pToFile) {
  const platform::PreparedReport prepared = BalanceSheetReport();
  if (!pToFile) {
    prepared.ShowPreview();
    return;
  }
  const QString path = MainForm ? MainForm->ExportAccountingFiles("BalanceSheet.pdf", false) : QString();
  if (!path.isEmpty()) prepared.SavePdf(path);
}

// ---- the reports' variables ----

QVariant TPeticashTableForm::frxUserBankGetValue(const QString& pName) {
  // A name not listed here gives an invalid value, and without a main form the user is empty text.
  // The dates are returned as QDateTime, so their format is left to the report.
  if (pName == QLatin1String("bankAccountName")) return dbBankBox->currentText();
  if (pName == QLatin1String("user")) return MainForm ? MainForm->DoneBy(MainForm->The_UserID, false) : QString();
  if (pName == QLatin1String("periodStart")) return StartDate;
  if (pName == QLatin1String("periodEnd")) return EndDate;
  return {};
}

QVariant TPeticashTableForm::frxUserPettyGetValue(const QString& pName) {
  if (pName == QLatin1String("bankAccountName")) return QStringLiteral("Cash On Hand");
  // Cash differs from the bank in the account name alone; the user and the period are answered the
  // same way.
  return frxUserBankGetValue(pName);
}

QVariant TPeticashTableForm::frxUserDataSet1GetValue(const QString& pName) {
  if (pName == QLatin1String("reportTitle")) return "Balance Sheet: " + Label16->text();
  if (pName == QLatin1String("company")) return MainForm ? MainForm->Get_CompInfo("Company") : QString();
  if (pName == QLatin1String("thisYear")) return QString::number(lThisYear_End.date().year());
  if (pName == QLatin1String("prevYear")) return QString::number(lPrevYear_End.date().year());
  return {};
}
