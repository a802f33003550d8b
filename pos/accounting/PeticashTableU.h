#pragma once
// "Back office": the hub of the back-office accounting. One page control of six tabs ("General Ledger",
// "Balance Sheet", "Batch Processing", "Bank", "Cash On Hand", "System transactions"); the screen's period
// and flags serve them all. "System transactions" is the back-office book: a read-only grid of one of about
// thirty views (accounting::BookViews) with credit, debit, nett and VAT totals, a credit/debit filter, a
// text filter, searches and CSV export. The tool bar opens the screens that capture expenses and payments.
// The methods are spread over PeticashTableU*.cpp by concern: the screen and its life cycle here, the book
// tab in PeticashTableUViews.cpp, the tool bar and the menu commands in PeticashTableUToolbar.cpp.

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BalanceSheet.h"
#include "pos/accounting/BankBatch.h"
#include "pos/accounting/BookViews.h"
#include "pos/accounting/GeneralLedger.h"
#include "pos/accounting/MoneyAccounts.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"

class TBookReport;
namespace platform {
class PreparedReport;
}

class TPeticashTableForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPeticashTableForm(QWidget* owner = nullptr);
  ~TPeticashTableForm() override;

  // The book's views, rows and state; the fields below name its state as the other tabs read it.
  accounting::BookViews Book;

  // The screen's period: every view of the book and the other tabs' lists read it.
  QDateTime& StartDate;
  QDateTime& EndDate;
  int& SortInt;
  QString& infostr;
  QString& print_Str;
  bool& CanEditFlag;
  bool& show_method;
  bool& gPLDetails;
  std::array<accounting::RPLTotals, 4>& gSalesAsPerPL;
  std::array<accounting::RPLTotals, 2>& gStockAsPerPL;
  platform::Currency& gCheckSalesTotal;
  // Prints go to the accounting-export files instead of the printer.
  bool fSavePDF = false;
  // The bank batch has unsaved changes; a batch is being imported.
  bool fBatchEdit = false;
  bool fImport = false;

  // Menus (items of the other tabs' commands join them there).
  QMenuBar* MainMenu;
  QMenu *File1, *Reports1, *Ledger1, *Capture1, *Options1;
  QAction *ImportBankStatement1, *Exit1;
  QAction *Graphs1, *Staffwages1, *Creditors1;  // Creditors1: "Expenses for Creditors", hidden
  QAction *SelectDate1, *Calculator1, *ShowLegacyTab1;

  // Tool bar, left to right.
  QWidget* ToolBar;
  TAdvGlowButton* AdvGlowButton5;  // "Captrue Expense"
  TAdvGlowButton* AdvGlowButton7;  // "Process Payment for Supplier/Creditor"
  TAdvGlowButton* AdvGlowButton4;  // "Clients"
  TAdvGlowButton* AdvGlowButton8;  // "Process Payment for Debtor/Client"

  // The tabs, in their order; the pages of later work start empty.
  QTabWidget* PageControl2;
  QWidget *TabSheet8, *TabSheet2, *TabSheet7, *tbBank, *tbCash, *TabSheet1;
  // The lock line under the tabs.
  QLabel* INfoPanel;

  // "System transactions": quick view, credit/debit filter, period button.
  QComboBox* FixedBox;
  TAdvGlowButton* SpeedButton3;  // "Go" of the quick view
  QComboBox* InOutBox;
  TAdvGlowButton* AdvGlowButton3;  // "Select date"
  // Selector pages.
  QTabWidget* PageControl1;
  QWidget *SearchPage, *CategoryPage, *CashupPage, *TransPage;
  QComboBox* SuppBox;  // expense suppliers, key as item data
  TAdvGlowButton* SuppGo;
  QLineEdit* FindEdit;  // invoice number
  QLineEdit* DescEdit;  // description
  QComboBox* CatBox;    // ledger accounts, key as item data
  TAdvGlowButton* CatGo;
  QComboBox* SearchBox;  // the text filter's field
  QLineEdit* FilterEdit;
  TAdvGlowButton* Button3;  // "Go" of the text filter
  QComboBox* ViewBox;
  TAdvGlowButton* ViewGo;
  QComboBox* TraBox;
  TAdvGlowButton* TraGo;
  TAdvGlowButton* Button4;  // "undo"
  QLabel* Info_label2;      // caption of the view
  TDBGrid* DBGrid1;
  QMenu* EditMenu;
  QAction *ViewDetails1, *Selectallrows1, *ExporttoCSV1;
  // Summary bar.
  QLabel *Label9, *Label10, *Label11, *Label12;
  QLineEdit *C_Edit, *D_Edit, *DifEdit, *VATEdit;
  QCheckBox* VATBox;  // "Totals excl VAT"
  QLabel* DateLabel;

  // ---- the screen (PeticashTableU.cpp) ----
  void FormCreate();
  void SetDateLabel();
  void Get_lock_Date();
  // Asks the period (the date button, "Select Date" and the date label); unless cancelled takes it, reads
  // the period's sales and stock totals and rebuilds the book.
  void SelectDate1Click();
  void ShowLegacyTab1Click();
  void Exit1Click();

  // ---- the book (PeticashTableUViews.cpp) ----
  // Rebuilds the view of SortInt and the totals, keeping the row position. A failed read is told.
  void update_Grid();
  void SetTotal_Edits();
  void Clear_Filter();
  void findPettyInv();
  void findDesc();
  void ViewBoxChange();
  void TraBoxChange();
  void FixedBoxChange();
  void InOutBoxChange();
  void SuppBoxClick();
  void CatBoxClick();
  void DBGrid1CellClick(int pRow);
  void DBGrid1TitleClick(int pColumn);
  void ViewDetails1Click();
  void Creditors1Click();
  void C_EditClick();
  void D_EditClick();
  void DifEditClick();
  void Label9Click() { C_EditClick(); }
  void Label10Click() { D_EditClick(); }
  void Label11Click() { DifEditClick(); }
  // The text filter and its "undo"; the excluding-VAT switch.
  void Button3Click();
  void Button4Click();
  void VATBoxClick();
  void Selectallrows1Click();
  void ExporttoCSV1Click();
  // A grid's selected rows as CSV under a title, saved where the user says; nothing without a selection.
  void ExportGridToCSV(TDBGrid* pGrid, const QString& pTitle, const QString& pFileName);

  // ---- tool bar and menu commands (PeticashTableUToolbar.cpp) ----
  void AdvGlowButton5Click();
  void AdvGlowButton7Click();
  void AdvGlowButton4Click();
  void AdvGlowButton8Click();
  void AdvGlowButton3Click() { SelectDate1Click(); }
  void ImportBankStatement1Click();
  void Calculator1Click();
  void Graphs1Click();
  void Staffwages1Click();

  // ---- book entries, bank accounts, the built ledger and the month lock (PeticashTableUEntries.cpp) ----
  // Their menu items: Ledger > Bank > "Add", "Build Ledger", "Delete Built Ledger"; Capture > Expense >
  // "New"/"Edit", "Journal"; Options > Edit > "Delete Expense", "Reconciliation...", "Close Month Off"; the
  // book's pop-up "Edit expense" and "Delete". The constructor builds them once (BuildEntryMenus).
  QMenu *Bank1, *Expense1, *Edit1;
  QAction *Add1, *BuildLedger1, *Deleteledgerentries1, *New1, *NewExpense1, *Journal1, *DeleteExpense1,
      *Reconciliation1, *Closemonthoff1, *EditExpense1, *DeleteExpense2;
  void BuildEntryMenus();
  // "Edit": a summary row drills into its account, a sales row checks the sales against the cash-up, a
  // supplier-invoice line opens for editing (right 6); nothing for rows of a view that cannot be edited.
  void NewExpense1Click();
  void EditExpense1Click() { NewExpense1Click(); }
  void DBGrid1DblClick() { NewExpense1Click(); }
  void New1Click() { AdvGlowButton5Click(); }
  // Deletes the selected row's petty-cash entry with its cash-book row, unless a payment holds it, its view
  // is not one of entries, or its month is closed; right 6 and a yes first.
  void DeleteExpense1Click();
  void DeleteExpense2Click() { DeleteExpense1Click(); }
  void DelExpense(int PetID);
  // A new bank account with its "BANK" ledger account (right 6).
  void Add1Click();
  void BuildLedger1Click();
  void Deleteledgerentries1Click();
  void Closemonthoff1Click();
  // The journal dialog (right 6) and the monthly reconciliation.
  void Journal1Click();
  void Reconciliation1Click();

  // ---- the Bank and Cash On Hand tabs, and the balance sheet's print (PeticashTableUBank.cpp) ----
  // Bank: the account box (keys as item data), period label, the type's combined total, "Select date",
  // "Print", "Move", the transactions and the monthly closing balances.
  QComboBox* dbBankBox;
  QLabel* Label27;
  QLineEdit* edtBankTotal;
  TAdvGlowButton *btnBankRefresh, *AdvGlowButton22, *btnMoveToPetty;
  TDBGrid *dbgBank, *DBGrid2;
  TClientDataSet qBank, qBankTotals;
  QList<accounting::RMoneyRow> BankRows;
  // Cash On Hand, the same for the cash account.
  QLabel* Label26;
  QLineEdit* edtPettyTotal;
  TAdvGlowButton *AdvGlowButton10, *AdvGlowButton23, *AdvGlowButton9;
  TDBGrid *dbgCash, *DBGrid3;
  TClientDataSet qPetty_Cash, FDQuery1;
  QList<accounting::RMoneyRow> CashRows;
  // Balance Sheet: the month and year that end the twelve-month windows, the sheet's grid and captions
  // (filled by its calculation), the windows' ends, "Print" and the print's row cursor.
  QComboBox* cbMonth;
  QSpinBox* YearEdit;
  QLabel *Label16, *Label17;
  QTableWidget* sgBalanceSheet;
  QDateTime lThisYear_Start, lThisYear_End, lPrevYear_Start, lPrevYear_End;
  TAdvGlowButton* AdvGlowButton2;
  int fPrintRow = 2;
  // Menu items: Ledger > Bank > "Rename"; Reports > "System transactions" > "Preview"/"Print", "Balance Sheet".
  QAction *Rename1, *Preview1, *Print1, *BalanceSheet1;
  // ---- the balance sheet's calculation (PeticashTableUBalance.cpp) ----
  // "Calculate"; the last calculation's lines, kept until the next one.
  TAdvGlowButton* Button5;
  QList<accounting::RBalanceSheet> gBalanceSheet;
  void Button5Click() { CalculateBalanceSheet(); }
  // Works the sheet out for the month and year boxes and shows it; a failed read is told and the grid keeps
  // what it showed.
  void CalculateBalanceSheet();
  void ShowBalanceSheet(const QString& pThisYearTitle, const QString& pPreviousYearTitle);
  void BuildMoneyTabs();
  // Sets the month and year boxes to the financial year end.
  void SetBalanceSheetMonth();
  // The lists of the chosen account (nothing without one) and of the cash account for the screen's period.
  void RefreshBankView();
  void RefreshCashView();
  void dbBankBoxChange();
  void btnBankRefreshClick();
  void AdvGlowButton10Click();
  void AdvGlowButton22Click();
  void AdvGlowButton23Click();
  // The lists as reports: previewed with printing, or with pToFile written as CSV to the day's export folder.
  void PrintBankTransactions(bool pToFile);
  void PrintPettyTransactions(bool pToFile);
  // "Move": nothing.
  void MoveBanktoPetty1Click() {}
  void MovePettytoBank1Click() {}
  void Rename1Click();
  void AdvGlowButton2Click();
  void BalanceSheet1Click() { AdvGlowButton2Click(); }
  // The balance sheet's grid from row fPrintRow on, shown or (pToFile) written as "BalanceSheet.pdf".
  void PrintBalanceSheet(bool pToFile);
  platform::PreparedReport BalanceSheetReport();
  // The reports' variables: the bank list's, the cash list's and the balance sheet's.
  QVariant frxUserBankGetValue(const QString& pName);
  QVariant frxUserPettyGetValue(const QString& pName);
  QVariant frxUserDataSet1GetValue(const QString& pName);

  // ---- the Batch Processing tab (PeticashTableUBatch.cpp) ----
  // The bank account the batch posts to, the totals, the batch grid with its commands, and the batch itself
  // with the lists its drop-downs offer.
  QComboBox* dbBankBox2;
  QLineEdit *edtOpen, *edtReceived, *edtPayment, *edtClose;
  QTableWidget* DBGrid4;
  TAdvGlowButton *AdvGlowButton15, *AdvGlowButton14, *AdvGlowButton13, *AdvGlowButton19, *AdvGlowButton20,
      *AdvGlowButton21, *AdvGlowButton12, *AdvGlowButton16, *AdvGlowButton17, *AdvGlowButton18;
  QList<accounting::RBatchRow> BatchRows;
  QList<accounting::RBatchOrigin> BatchOrigins;
  QList<accounting::RLedgerAccount> BatchAccounts;
  // Where the batch is kept between runs.
  QString BatchFile;
  void BuildBatchTab();
  void CreateBatchTable();
  void LoadBatchOrigins();
  // Shows the batch's rows and recomputes the totals.
  void ShowBatch();
  void GetTotals();
  bool SaveBatch();
  // The batch file read back when the screen shows; a file that cannot be read leaves the batch empty.
  void LoadSavedBatch();
  // A cell typed or chosen: the row takes the value, the column's checks run and the batch is saved.
  void SetBatchCell(int pRow, int pColumn, const QVariant& pValue);
  void dbBankBox2Click();
  void AdvGlowButton15Click();
  void AdvGlowButton13Click();
  void AdvGlowButton19Click() { SaveBatch(); }
  void AdvGlowButton20Click();
  void AdvGlowButton21Click();
  void AdvGlowButton12Click();
  void AdvGlowButton16Click();
  // "Process the batch": every unposted line into the books of the chosen bank account.
  void AdvGlowButton17Click();
  void AdvGlowButton18Click();

  // ---- printing the book (PeticashTableUPrint.cpp) ----
  // The view on show on the expenses or the expense-detail layout: printed (true) or previewed; with
  // fSavePDF written as PDF and spreadsheet into the day's export folder instead.
  void PrintReport(bool PrintFlag);
  // The layout of the view on show with its captions and columns bound, ready to lay the rows out.
  std::unique_ptr<TBookReport> MakeBookReport();
  void Print1Click() { PrintReport(true); }
  void Preview1Click() { PrintReport(false); }
  // Files PrintReport wrote last (for the accounting export's list).
  QStringList SavedFiles;

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  // Tab moves no focus on this screen.
  bool focusNextPrevChild(bool) override { return true; }

private:
  static QWidget* AddPage(QTabWidget* pPages, const char* pName, const char* pCaption);
  // A menu item and a button that run their command through Run.
  QAction* AddMenuItem(QMenu* pMenu, const QString& pCaption, const char* pName, void (TPeticashTableForm::*pRun)());
  TAdvGlowButton* AddButton(QWidget* pParent, const char* pName, const QString& pCaption, const QString& pHint,
                            void (TPeticashTableForm::*pRun)());
  // One money tab: its command buttons and total box in a bar, the period label, the list and the months;
  // pNames names the total box, the label and the two grids.
  struct RMoneyPage {
    QLineEdit* Total;
    QLabel* Period;
    TDBGrid *List, *Months;
  };
  RMoneyPage BuildMoneyPage(QWidget* pPage, const QList<QWidget*>& pCommands, const QString& pTotalCaption,
                            const std::array<const char*, 4>& pNames, TClientDataSet& pList, TClientDataSet& pMonths);
  void BuildMenus();
  void BuildToolBar();
  QWidget* BuildBookTab();
  void ConnectBook();
  // The expense suppliers and ledger accounts of the selectors.
  void LoadSelectors();
  // Runs a command that reads the store; a failed read is told, and the screen stays as it was.
  void Run(const std::function<void()>& pCommand);
  // Shows what the book holds after a view or a filter changed it.
  void ShowBook();
  // A search of the book: the text's rows, or the message that there are none (an empty text does nothing).
  void Search(const QString& pText, const std::function<bool()>& pFind, const QString& pNotFound);
  // Chooses a view of the quick view, "Cashup Totals" or "Transactions" and builds it.
  void ShowView(int pSortInt);

  // ---- the General Ledger tab, the accounting export and the menu map (PeticashTableULedger.cpp,
  // PeticashTableUExport.cpp, PeticashTableUMenus.cpp) ----
public:
  QLabel* Label35;  // the period of the GL view
  TAdvGlowButton *AdvGlowButton25, *AdvGlowButton26, *AdvGlowButton27, *AdvGlowButton28;
  TAdvGlowButton* AdvGlowButton24;  // tool bar "Email account export"
  QTabWidget* PageControl3;
  QWidget *tsGLTransactions, *tsInputVAT, *tsOutputVAT, *tsVATSummary;
  TDBGrid *DBGrid5, *DBGrid6, *DBGrid7, *DBGrid8;
  TClientDataSet ds_qGL, qGL_VAT_Input, qGL_VAT_Output, qGL_VAT_Summary;
  QLineEdit *edtGLDebit, *edtGLCredit, *edt_IV_Amount, *edt_IV_VAT, *edt_IV_Total, *edt_OV_Amount, *edt_OV_VAT,
      *edt_OV_Total, *edt_VS_Input, *edt_VS_Output, *edt_VS_Due;
  QLabel* Label47;
  // The ledger assembled on the fly, and where the VAT views read last.
  std::unique_ptr<accounting::TMemoryLedger> MemoryConnection;
  accounting::TLedgerSource fLedgerSource = accounting::TLedgerSource::Database;
  void BuildLedgerTab();
  void SetGLTotals();
  void OpenVATViews(accounting::TLedgerSource pSource);
  void SetVATTotals(const QString& pKind);
  void SetVATSummaryTotals();
  // The memory ledger from the main form's three ledger sources for the period, then its views.
  void BuildLedgerOnTheFly();
  void AddLedgerRows(const QList<ledger::RLedgerRow>& pRows);
  // The four views as CSV: through save dialogs, or into the day's export folder (emptied first with
  // pDeleteFolder). The files written.
  QStringList ExportGLFiles(bool pWithDialogs, bool pDeleteFolder);
  // The built ledger's view of the stored period; "Select date" asks the period first.
  void AdvGlowButton26Click();
  void AdvGlowButton27Click();
  void AdvGlowButton28Click() { BuildLedger1Click(); }
  void AdvGlowButton25Click() { ExportGLFiles(true, false); }
  void AdvGlowButton24Click();
  void ViewLedgerOnTheFly1Click();
  // A zip of the export folder sent through the cloud: right 17, a checked address (the company's when
  // none was typed), sender and recipient logged. False when nothing was sent.
  bool SendBooks(const QString& pArchive, const QString& pSubject, const QString& pMessage, const QString& pEmail);
  // The e-mail questions of the two exports; false when the user cancelled or the address was refused
  // (pEmail then unset). pAsked tells whether the user wanted it sent.
  bool AskBooksEmail(const QString& pQuestion, bool& pAsked, QString& pEmail);

  // "Accounting Export" and its "Extract..." items.
  QAction *ExportAll1 = nullptr, *PrintPL1 = nullptr, *Sales1 = nullptr, *Stock1 = nullptr, *Expense2 = nullptr,
          *StockHolding2 = nullptr, *OutstandingClients1 = nullptr, *OwingSuppliers1 = nullptr,
          *CashupTotals1 = nullptr, *BankTransactions1 = nullptr, *PettyCash2 = nullptr,
          *InventorySnapshot1 = nullptr, *BalanceSheet2 = nullptr, *GeneralLedger1 = nullptr,
          *Profitandloss1 = nullptr, *Supplierstosettle1 = nullptr, *ClientsOutstanding1 = nullptr,
          *Stockholding1 = nullptr, *Goodspurchased1 = nullptr, *Daystotals1 = nullptr, *Cashflow1 = nullptr,
          *Categories1 = nullptr, *ViewLedgerOnTheFly1 = nullptr, *SupplierPayment1 = nullptr,
          *ClientPayment1 = nullptr, *Paystaff1 = nullptr, *EditCompanies1 = nullptr,
          *Savetotransfertable1 = nullptr, *N5 = nullptr;
  void ExportAll1Click();
  void PrintPL1Click();
  void Sales1Click() { MonthViewToFile(4); }
  void Stock1Click() { MonthViewToFile(7); }
  void Expense2Click() { MonthViewToFile(10); }
  void StockHolding2Click();
  void Stockholding1Click() { StockHolding2Click(); }
  void OutstandingClients1Click();
  void OwingSuppliers1Click();
  void CashupTotals1Click();
  void BankTransactions1Click();
  void PettyCash2Click();
  void InventorySnapshot1Click();
  void BalanceSheet2Click();
  void GeneralLedger1Click();
  // The screen's period becomes the whole month of its start date.
  void SetMonthPeriod();
  // The quick view pFixed printed to file for the month of the start date.
  void MonthViewToFile(int pFixed);
  // Other menu commands.
  void Profitandloss1Click();
  void Supplierstosettle1Click();
  void ClientsOutstanding1Click();
  void Goodspurchased1Click();
  void Daystotals1Click();
  void Categories1Click();
  void EditCompanies1Click();
  void SupplierPayment1Click() { AdvGlowButton7Click(); }
  void ClientPayment1Click() { AdvGlowButton8Click(); }
  void Paystaff1Click();
  void N5Click();
  // Lays the menus out as the menu map has them, adding the items the other parts did not make.
  void BuildMenuMap();
};
