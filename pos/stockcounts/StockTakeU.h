#pragma once
// The Stock Adjustments screen `TfrmStockTake`, on which stock sheets of every kind are started, filled,
// saved and posted. The class is declared once, here; its methods are defined by concern:
//   StockTakeU.cpp        the form and its controls, the kind box and location boxes, the layouts
//   StockTakeUSheets.cpp  new sheets, the sheet list and loading the chosen sheet's lines
//   StockTakeUPosting.cpp "Process": posting the chosen sheet (SheetPosting.h), the receiving branches
// The widget-free rules behind them are in StockSheets.h (kinds, boxes, the sheet list) and
// SheetLineList.h (the line list).

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Form.h"
#include "pos/stockcounts/SheetLineList.h"
#include "pos/stockcounts/SheetPosting.h"
#include "pos/stockcounts/StockSheets.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;

class TfrmStockTake : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmStockTake(QWidget* parent = nullptr);
  ~TfrmStockTake() override;

  // --- Screen state ---
  QString lLastFilter = QStringLiteral("Pending");  // status the sheet list shows
  bool fSaveFlag = false;                           // the line list has unsaved changes
  bool gBusyWithProcess = false;                    // a posting runs
  bool CountOnly = false;
  bool ViewMovement = false;
  bool fShowMovement = false;
  QString fOrderBy = QString::fromLatin1(stockcounts::kOrderOpened);
  int fOrderBy_Index = 1;  // 1 captured, 2 product name, 3 category
  QDateTime gStartDate, gEndDate;  // period of the Branch Transfers list
  bool shifted = false;
  int sRecNo1 = 0, sRecNo2 = 0;
  // The sheet chosen in the sheet-name box (its key; -1 none) and the date and kind of its row, as the
  // product finder reads them.
  int dblkcbbStockNameBox = -1;
  QDateTime DATE_STOCKTAKE;
  QString STOCKTAKE_TYPE;

  // --- Controls ---
  QMenuBar* MainMenu;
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
  RNewSheet AskAndCreateSheet(bool pPrompt, const QString& pName, const QString& pFromLocation,
                              const QString& pToLocation, const QString& pOutLocation, const QString& pGivenKind,
                              bool pIsTemplate, int pReplaceSTID);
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

  // --- Parts of the screen that come with their own work ---
  // Saving the line list's changes; nothing to save in this version.
  void SaveSheet();
  // The Branch Transfers list and the Summary tab; not shown in this version.
  void LoadBranchList();
  void LoadSummary(const QDate& pDate);
  // The stock-sheet report of a sheet just posted; comes with the printed sheets, nothing in this version.
  void PrintPostedSheet(int pSTID);

private:
  void ApplyLayout(stockcounts::TSheetLayout pLayout);
  // The receiving branch of the chosen sheet's move document.
  void ShowSheetBranch();

  QList<stockcounts::RSheetHeader> fSheets;
};
