#pragma once
// The Stock Adjustments screen `TfrmStockTake`, on which stock sheets of every kind are started, filled,
// saved and posted. The class is declared once, here; its methods are defined by concern:
//   StockTakeU.cpp        the form and its controls, the kind box and location boxes, the layouts
//   StockTakeUSheets.cpp  new sheets, the sheet list and loading the chosen sheet's lines
//   StockTakeUPosting.cpp "Process": posting the chosen sheet (SheetPosting.h), the receiving branches
//   StockTakeUScreen.cpp  the screen's layout, its openers and modes, showing, timers and closing
//   StockTakeUItems.cpp   adding and removing items, the category stock take, the menus' own commands
//   StockTakeUScan.cpp    the scan panel and the scanner-file import (StockScan.h)
//   StockTakeUSave.cpp    saving the line list, resets, bulk counts and the header commands
//   StockTakeUCopy.cpp    copies, stocktake corrections and undo sheets (SheetCopy.h)
//   StockTakeUBranches.cpp the other stores: branch links, the Branch Transfers list, fetching and sending
//   StockTakeUCommands.cpp the menus, pop-ups and the Branch Transfers tab's controls of those three
//   StockTakeUReports.cpp the stock-sheet report, the Summary tab, export, e-mail, the count sheet and
//                         transfer note, the saved column layouts and the count and cascading columns
// The widget-free rules behind them are in StockSheets.h (kinds, boxes, the sheet list) and
// SheetLineList.h (the line list).

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Form.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/stockcounts/SheetLineList.h"
#include "pos/stockcounts/BranchTransfers.h"
#include "pos/stockcounts/SheetPosting.h"
#include "pos/stockcounts/StockSheets.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class TTouchKeyboard;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
namespace stock {
struct RSheetGridRow;
}
class TBookoutform;
class TClientDataSet;
class TDBGrid;

// The sheet chosen in the sheet-name box (dblkcbbStockNameBox, -1 none), the date and kind of its row and
// the unsaved-changes flag (fSaveFlag) are the receiver's fields, which the product finder reads.
class TfrmStockTake : public platform::Form, public TfrmStockTakeReceiver {
  Q_OBJECT
public:
  explicit TfrmStockTake(QWidget* parent = nullptr);
  ~TfrmStockTake() override;

  // --- Screen state ---
  QString lLastFilter = QStringLiteral("Pending");  // status the sheet list shows
  bool gBusyWithProcess = false;                    // a posting or an import runs
  bool CountOnly = false;
  bool ViewMovement = false;
  bool fShowMovement = false;
  QString fOrderBy = QString::fromLatin1(stockcounts::kOrderOpened);
  int fOrderBy_Index = 1;  // 1 captured, 2 product name, 3 category
  QDateTime gStartDate, gEndDate;  // period of the Branch Transfers list
  bool shifted = false;
  int sRecNo1 = 0, sRecNo2 = 0;
  // Set by the home screen's "Branch Transfer": incoming transfers are fetched once the screen shows.
  bool Timer4 = false;

  // --- Controls ---
  QAction* Show1;               // Edit > "Show"
  QComboBox* cb_Stock_Take;     // the kind box
  QComboBox* cbMoveItem;        // the move direction
  QComboBox* cbStockNameBox;    // the sheet list, keyed by STOCKTAKEID
  QLabel* lbStockLocation;      // "Stock Location", or "Transfer Location" for a transfer
  QComboBox* cbLocationFrom;
  QComboBox* cbLocationTo;
  QLabel* lbReceivingBranch;
  QComboBox* cbReceivingBranch;  // the clients linked to a branch, keyed by CLIENTID
  QPushButton* btnLinkBranch;
  QPushButton* btnResendTransfers = nullptr;  // "Resend transfers", on the Branch Transfers tab
  QPushButton* AdvGlowButton10;  // "Process"
  QLabel* lbStatus;
  QLabel* lbCategory;            // over the category box; tells of long work
  QProgressBar* ProgressBar1;    // shares the category label's place; shown while a sheet is posted
  QCheckBox* cbUpdateCostPrice;  // "Update Cost Price" of the Branch Transfers tab, on at first
  QTabWidget* pcOptions;         // "Options", "Location", "Branch Transfer", "Adjust"
  QTabWidget* PageControl1;      // "Stock List", "Branch Transfers", "Summary"
  QPushButton* btnTransferList;
  QPushButton* btnPrintTransfer;
  QTableView* DBGrid1;           // the line list
  stockcounts::TSheetLineList* FDQuery1;
  QLabel* lbItemCount;
  QCheckBox* cbTimeLapse;        // "Time Lapse Qty Update - Use Variance To Adjust Current In Stock"
  QDateEdit* dtpCalculateDate;
  QTimeEdit* dtpCalculateTime;
  QPushButton* btnNew;           // "New"
  QPushButton* btnRepeat;        // "Repeat"
  QCheckBox* cbShowCascading;    // "Show Cascading Columns"
  QCheckBox* cbEmail;            // "Email"
  QPushButton* btnClear;         // "clear", on the Location page
  QComboBox* CatDBComboBox;      // the category stock take
  QPushButton* btnSave;
  QPushButton* btnMovementSummary;
  QPushButton* btnCountSheet;
  QPushButton* btnSnapshot;
  QLineEdit* edtFilter;          // "Filter On Product"
  // The scan panel.
  QLineEdit* edtScan;
  QCheckBox* cbCountPerScan;
  QPushButton* btnAddItems;
  QPushButton* btnRemoveItem;
  QPushButton* btnZeroQty;
  QPushButton* AdvGlowButton17;  // "Show\Hide Key Pad"
  TTouchKeyboard* TouchKeyboard1;
  QMenuBar* MainMenu;
  QAction* AutoSave1;                // "Auto Save", ticked at start
  QAction* ImportItemcodeandcount1;  // "Import, Item code and count"

  // --- The kind box and the location boxes (StockTakeU.cpp) ---
  // The kind the boxes give; sets the move direction and lays the screen out for it.
  QString SheetKindFromScreen();
  void DoStocktakes();
  void DoWriteOffs();
  void DoBranchMove();
  void DoMoveStock();
  QString FromLocation() const;
  QString ToLocation() const;
  bool IsLocationMove() const;
  bool FromIsMainStore() const;
  bool TouchesMainStore() const;
  // Also shows the receiving-branch controls for a transfer or a request, and hides them otherwise.
  bool IsBranchTransfer();
  // A receiving branch is chosen; otherwise says so and answers false.
  bool HasReceivingBranch();
  QString OutLocation() const;
  // The kind box's change: the kind rule (the column sets follow it).
  void cb_Stock_TakeChange();

  // --- Sheets (StockTakeUSheets.cpp) ---
  struct RNewSheet {
    bool Made = false;
    int ID = -1;
  };
  // Makes (or finds by name) a pending sheet: asks for the name and note with pPrompt; pGivenKind (copies)
  // instead of the screen's kind; pReplaceSTID 1 or more opens a correction of that sheet. Nothing is
  // made on Cancel, on an empty from-location or name, or when the store refuses (each said, but Cancel).
  // pThen writes the new sheet's lines in the same unit: should it fail, no sheet is left (and a replaced one
  // stays as it was).
  RNewSheet AskAndCreateSheet(bool pPrompt, const QString& pName, const QString& pFromLocation,
                              const QString& pToLocation, const QString& pOutLocation, const QString& pGivenKind,
                              bool pIsTemplate, int pReplaceSTID,
                              const std::function<void(const QSqlDatabase& db, int pSheet)>& pThen = {});
  // A new pending sheet of the kind the screen shows, selected and loaded.
  void CreateNewStockTake(bool pPrompt, const QString& pName, bool pIsTemplate);
  // "New" and "New Template...": nothing on a separator; otherwise a new sheet at the Main Store.
  void StartNewSheet(const QString& pName, bool pIsTemplate);
  // Reads the sheet list of one status (remembered as the filter); with pID other than -1 chooses it.
  void RefreshStockTakes(int pID, const QString& pPROCESS_STATUS);
  const QList<stockcounts::RSheetHeader>& SheetList() const { return fSheets; }
  // The chosen sheet's row of the list; null when the list lacks it.
  const stockcounts::RSheetHeader* CurrentSheet() const;
  // Chooses a sheet in the sheet-name box (-1: none).
  void SetStockNameBox(int pID);
  // Loads the chosen sheet's header into the boxes and its lines into the list; no sheet: an empty list.
  // Database errors reach the caller.
  void LoadSheetLines();

  // Edit > "Show": the stock adjustments history (StockTakeViewUOpen.cpp), then the sheet list read again
  // with the chosen sheet kept.
  void Show1Click();

  // --- Posting (StockTakeUPosting.cpp) ---
  // "Process": the checks and questions, then the chosen sheet posted in one unit, the tax-authority
  // report and the cloud after it; the screen is left without a sheet, on the pending sheets.
  void AdvGlowButton10Click();
  // The lines as the list shows them, and what the posting takes from the screen.
  QList<stockcounts::RPostingLine> PostingLines() const;
  stockcounts::RPostingInput PostingInput() const;
  // The clients linked to a branch into the receiving-branch box, keeping the one chosen.
  void ReloadBranchLinks();

  // --- Showing and closing (StockTakeUScreen.cpp) ---
  // The column sets of the line grid.
  void ShowTransferColumns();
  void ShowCountOnlyColumns();
  // Applies the line list's column visibility to the grid.
  void ApplyColumns();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();
  void Timer5Timer();
  // A location picked in either box.
  void LocationChange();
  // A sheet chosen in the sheet-name box.
  void dblkcbbStockNameBoxClick();
  // "Refresh" of the File menu.
  void Refresh1Click();
  // True while one of the main form's uploads of counts, variance reports or transfers runs.
  bool UploadsRunning() const;

  // --- Items (StockTakeUItems.cpp) ---
  void AddItemsClick();
  // "Remove Item": the selected rows' lines, after a question.
  void RemoveItemClick();
  void ZeroQtyClick();
  void TransferListClick();
  // "Remove Duplicate List": branch links that no move document uses, after a question.
  void RemoveDuplicateList1Click();
  // A category picked in the category box: a new sheet of its products.
  void CatDBComboBoxChange();
  // The finder's hand-over: the products on the sheet, in one write unit.
  bool Add_DbGridToStockTake(bool pPrompt, const QList<int>& pProductIDs, int pSTID, const QDateTime& pStockTakeDate,
                             const QString& pLocation, bool pGetQty, const QString& pNotes,
                             bool pStockTakeNoQty) override;
  // The grid's selected rows, in list order.
  QList<int> SelectedRows() const;

  // --- Scanning (StockTakeUScan.cpp) ---
  // One code with its count onto the chosen sheet; true when a line was written.
  bool ScanItem(const QString& pCode, double pCount);
  // Enter in the scan box scans its text with the count 1.
  void edtScanKeyDown(int pKey);
  void ImportItemcodeandcount1Click();
  // Imports the file (no dialog); the log's path, or empty when nothing was imported.
  QString ImportScannerFile(const QString& pFileName);
  void AdvGlowButton17Click();

  // --- Reports, summary, export, e-mail and layouts (StockTakeUReports.cpp) ---
  // The Summary tab: the sheets made within the period.
  TDBGrid* DBGrid3;
  TClientDataSet* qSummaryReport;
  QPushButton* AdvGlowButton7;   // "Date Search"
  QPushButton* AdvGlowButton22;  // "Report Detail"
  QPushButton* AdvGlowButton23;  // "Print Stocktake"
  // The last transfer note printed, alive until the screen closes.
  TBookoutform* fTransferNote = nullptr;
  void LoadSummary(const QDate& pDate) { LoadSummary(pDate, pDate); }
  void LoadSummary(const QDate& pStart, const QDate& pEnd);
  // The report variable of that name, as the report asks it.
  QVariant frxUserDataSet1GetValue(const QString& VarName);
  // The stock-sheet report of the lines: with pFileName a PDF of it, else the preview. The file written.
  QString PrintSheet(const QString& pFileName = QString());
  // The sheet just posted, printed as the posting asks; e-mailed when "Email" is on.
  void PrintPostedSheet(int pSTID);
  void PrintStockTake1Click();
  void AdvGlowButton23Click();
  void AdvGlowButton7Click();
  void AdvGlowButton22Click();
  void History1Click();
  // The count sheet ("Count Sheet Print", "Count Sheet").
  void PrintStockSheets1Click();
  // The transfer note ("Print", "Print Transfer").
  void Print1Click();
  void Export1Click();
  // The sheet as CSV and PDF to the cloud's e-mail; interactive from the menu, silent after posting.
  void EmailSheet(bool pInteractive);
  void cbEmailClick();
  QString StockTakeIni() const;
  QString StockTransferIni() const;
  void Save1Click();
  void Reset1Click();
  void Load1Click();
  void Save2Click();
  void Reset2Click();
  void Load2Click();
  void AddCountColumns1Click();
  void RenameCountColumn(const QString& pFieldName);
  void cbCascadingClick();
  // The saved line-grid layout and the stored count-column choice, as the screen opens.
  void OpenReportSettings();

  // --- Saving, resets and header commands (StockTakeUSave.cpp) ---
  // Count-only mode: "Function not allowed in count only mode", and true.
  bool RefuseInCountOnly();
  // "Save": the line list into the chosen sheet through Save_In_Stock; fSaveFlag is cleared only when it
  // saved. A sheet no longer pending (posted by another till meanwhile) is left as it is.
  void SaveSheet();
  void DisableSheetControls();
  void EnableSheetControls();
  void ResetQTST1Click();           // the line list's "Reset QT@ST": the current row
  void ResetQtStockTake1Click();    // Edit > "Reset Qt@Stock Take": every row
  void SetallcountedtoQtyST1Click();
  void SetallcountedtoInStock1Click();
  void InvertQtyCountedXby11Click();
  void RenameStockTake1Click();
  void SetNote1Click();
  void Hide1Click();
  void Unlock1Click();
  void Cancelallpending1Click();
  void Canceled1Click();
  void Default1Click();
  void AutoSave1Click();
  void SpeedButton2Click();        // "clear" beside the to-location box
  void ZRAupdateQty1Click();
  void SetCalculateDate(const QDate& pDate, const QTime& pTime);

  // --- Copies and undo (StockTakeUCopy.cpp) ---
  // "Repeat" and the Create items (pKind a sheet kind; empty: the screen's kind), or "adjustement": the
  // last completed stock take turned into a correction. The new sheet and its lines are one unit.
  void CopySheetToNew(const QString& pKind);
  // Options > "Undo Stock Take": a pending sheet that reverses what the chosen stock take posted.
  void UndoStockTake1Click();

  // --- Branches (StockTakeUBranches.cpp) ---
  void AdvGlowButton15Click();      // "Link Branch"
  void AddClientBranch1Click();
  void AdvGlowButton11Click();      // "Resend transfers"
  void AdvGlowButton13Click();      // "View" of the Branch Transfers list
  void GetRequestAndTransfers1Click();
  void SendRequestAndTransfers1Click();
  void Search1Click();              // "Date Search"
  // The Branch Transfers list of gStartDate..gEndDate.
  void LoadBranchList();
  QTableView* DBGrid2 = nullptr;    // the Branch Transfers list
  QList<stockcounts::RBranchRow> BranchRows;

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
  void BuildLayout();
  // The menus and pop-ups of the saving, copying and branch commands.
  void BuildSheetCommands();
  // The line list's rows as Save_In_Stock takes them.
  QList<stock::RSheetGridRow> SaveRows() const;
  // "Set all counted to ...": every row's count through the line list, then the save (asked with pAsk).
  void SetAllCounted(const QString& pConfirm, const std::function<double(int)>& pCount, bool pAsk);
  void ResetQtyAtST(bool pCurrentRowOnly);
  void BuildReportControls();
  void ApplyLayout(stockcounts::TSheetLayout pLayout);
  // The receiving branch of the chosen sheet's move document.
  void ShowSheetBranch();

  QList<stockcounts::RSheetHeader> fSheets;
};

namespace stockcounts {

// How an opener prepares the screen before showing it.
struct RStockTakeOpening {
  bool CountOnly = false;       // the selection screen's "Count Stock..."
  bool BranchTransfer = false;  // the home screen's "Branch Transfer"
  int Sheet = -1;               // a sheet chosen before showing
  bool ViewMovement = false;    // shows that sheet's report
};
void PrepareStockTake(TfrmStockTake& pForm, const RStockTakeOpening& pOpening);
// Creates, prepares and shows the screen modally; frees it afterwards.
void ShowStockTake(QWidget* pOwner, const RStockTakeOpening& pOpening);
// The openers of the other screens.
void InstallStockTake();

}  // namespace stockcounts
