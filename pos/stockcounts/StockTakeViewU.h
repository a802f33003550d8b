#pragma once
// The stock adjustments history `TStockTakeViewF` ("Stock adjustments"): the lines of one chosen stock
// sheet, or of every completed sheet processed within a period, quantity lines and price lines apart, with
// their losses, gains and nett, filtered and sorted; the corrections of sheets and lines; the price updates
// and restores. The class is declared once, here; its methods are defined by concern:
//   StockTakeViewU.cpp             the form, its controls and menus, the lists, filters, sort and totals
//   StockTakeViewUPrices.cpp       price updates, the walk back to the highest price, restores, typed prices
//   StockTakeViewUCorrections.cpp  the corrections of sheets and lines
//   StockTakeViewUOpen.cpp         the screens that open it
//   StockTakeViewUReports.cpp      the printed audit trail, the variance e-mail, the export and the labels
// The widget-free rules behind them are in StockHistory.h (statements, rows, filters, totals) and
// StockHistoryCommands.h (what the commands write). Every list and total works without a window, so that
// the screen can be created hidden.

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "pos/stockcounts/StockHistory.h"
#include "pos/stockcounts/StockHistoryCommands.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSqlDatabase;
class QTableView;
class TViewPForm;

namespace stock {
class TStockServices;
}

class TStockTakeViewF : public platform::Form {
  Q_OBJECT
public:
  explicit TStockTakeViewF(QWidget* parent = nullptr);
  ~TStockTakeViewF() override;

  // --- Screen state ---
  QDateTime StartDate, Enddate;  // the period of the date list and of mode 4
  QString FilterString;          // what is listed, shown in DateLabel
  QString gSortedBY = QStringLiteral("Sorted by: Product Name, Date");
  int gCombinedStoT = stockcounts::kHistoryDetails;
  bool gStockTakeByDate = false;  // the list is the date list
  int gSortInt = 0;               // built last: 1 sheet list, 2 date list, 3 field filter, 4 item-code filter
  bool gDOCalc = false;           // a list is being loaded
  bool gPricesedUpdated = false;  // typed prices were applied once
  // Opening fields, set between creation and showing.
  int lShow_STID = -1;
  bool ShowVarianceDateRange = false;
  bool ShowPriceVarianceDateRange = false;
  // The inventory screen that opened the history, refreshed after a restore; any open one when not set.
  QPointer<TViewPForm> Inventory;

  // --- Controls ---
  QMenuBar* MainMenu;
  QComboBox* StockTakeBox;  // the sheet chooser, keyed by STOCKTAKEID
  QPushButton* MovementButton;     // "Movement Detail Search"
  QPushButton* PriceChangeButton;  // "Price Change"
  QComboBox* FieldBox;             // "Field to filter"
  QComboBox* OperatorBox;          // "Filter"
  QComboBox* SearchBox;            // the value box "search"
  QPushButton* FilterButton;
  QLineEdit* ItemCodeEdit;         // "Item code"
  QPushButton* GoButton;
  QLineEdit* ProductEdit;          // "Filter on Product"
  QPushButton* SearchButton;
  QPushButton* UndoButton;
  QLabel* DateLabel;
  QTableView* DBGrid1;
  QLineEdit* LossEdit;             // "Losses"
  QLineEdit* GainEdit;             // "Gains"
  QLineEdit* NettEdit;             // "NETT"
  QLineEdit* CostEdit;             // "Cost of products in stock"
  // The quantity/price mark: exactly one is on.
  QRadioButton* QtyCheck;          // "View qty updates"
  QRadioButton* PriceCheck;        // "View price changes"
  stockcounts::THistoryRows* Rows;
  stockcounts::THistoryView* View;

  // --- The lists (StockTakeViewU.cpp) ---
  // The chooser lists the sheets of that status.
  void SetStockTakeQuery(const QString& pStatus);
  // Chooses a sheet in the chooser (-1: none); a sheet it does not list leaves it empty.
  void ChooseSheet(int pSheet);
  int ChosenSheet() const;
  QString ChosenSheetName() const;
  bool PriceMark() const;
  void SetPriceMark(bool pPrice);
  // The chosen sheet's lines ("Please select a stock take group" without one).
  void LoadSheetList();
  // Every line of the completed sheets processed from StartDate to Enddate.
  void DateQuery();
  // "Variance - Loss/Gains for date", "Grouped by product name", "Grouped by Category": mode 1, 2, 3 and a
  // date list of a picked period.
  void PeriodList(int pMode);
  // "By date": a picked period, then the current list built again.
  void ByDateClick();
  // "Movement Detail Search": the creation defaults, then a date list of a picked period.
  void MovementDetailSearch();
  // The list as gSortInt says it was last built.
  void RefreshList();
  // On show: today's stock variance, today's price variance, or the sheet lShow_STID.
  void ShowOpening();
  // Today's quantity adjustments (mode 1, a date list of today).
  void ShowStockVariance();
  // Today's price lines (mode 4 on today's price-update sheet); an empty list, without a message, on a day
  // without one.
  void ShowPriceVariance();

  // --- Filters, sort and totals (StockTakeViewU.cpp) ---
  void FilterClick();
  void ItemCodeClick();
  void ProductSearchClick();
  void UndoFilter();
  void SelectAll();
  // A click on a column title.
  void SortByColumn(int pColumn);
  const stockcounts::RHistoryTotals& Totals() const { return fTotals; }
  // The rows of the list as filtered.
  QList<int> ListedRows() const { return View->ListedRows(); }
  // The list's current row, -1 for none.
  int CurrentRow() const;

  // --- Prices (StockTakeViewUPrices.cpp) ---
  void ViewPriceUpdates();
  void RevertToHighestPrice();
  void RestorePrice(stockcounts::TRestoredPrice pKind);
  void UpdateSelling();

  // --- Corrections (StockTakeViewUCorrections.cpp) ---
  void EditName();
  void SetShowFlag();
  void LockAll();
  void Unlock();
  void RemoveFromStockTake();
  void Recalculate();
  void ResetZeroQty();
  void ResetQtyVar();
  void SetSnapshotDate();

  // --- Reports, e-mail, export and labels (StockTakeViewUReports.cpp) ---
  QPushButton* PrintButton;  // "Print"
  QPushButton* EmailButton;  // "Email report"
  // The audit trail of the listed rows: into pTarget as PDF, else the preview with pPreview, else the day's
  // accounting folder's "InventorySnapshot.pdf". The file written, or empty (nothing listed, a preview).
  QString PrintRoutine(bool pPreview, bool pMessage, const QString& pTarget);
  // The listed rows as CSV and the audit trail as PDF in the temporary folder, sent with pSend as
  // "pos_variance"; the PDF's path, or empty when nothing was made.
  QString EmailRoutine(bool pInteractive, bool pSend, const QString& pTitle);
  // Today's stock or price variance e-mailed without a box (the daily job).
  QString EmailStockMovement(bool pSendMail);
  QString EmailPriceMovement(bool pSendMail);
  // One sheet's audit trail in the preview; with pQTYVar only its lines with a variance.
  void Show_STID_Report(int pSTID, bool pQTYVar);
  // One sheet's lines with a quantity into the day's "InventorySnapshot.pdf"; nothing for -1.
  void SaveStockTake(int pStockTakeID);
  void ExportToCSVClick();
  void ClearLabelList();
  void AddSelectedToLabelList();
  // The grid's selected rows (of the rows), in the order they were selected.
  QList<int> SelectedListRows() const;

protected:
  void FormShow() override;
  void FormClose() override;

private:
  // The store connection in its open transaction; throws when there is none.
  static QSqlDatabase Store();
  // A yes/no question; true on Yes.
  static bool Yes(const QString& pQuestion, platform::MsgType pType = platform::MsgType::Confirmation);
  void BuildMenus();
  void BuildReportMenus();
  void ApplyCreationDefaults();
  void SetPeriodToday();
  // The start of today's stock or price variance: the mode, a date list, no sheet chosen, today.
  void StartTodaysVariance(int pMode);
  // Period picked with the picker; false on cancel.
  bool PickPeriod();
  void ShowTotals();
  // The totals after the list changed: the whole sheet's for a sheet list, else the listed rows'.
  void SheetTotals();
  void WalkTotals();
  void ApplyFilter(stockcounts::THistoryFilter pFilter, const QString& pDescription);
  void LoadRows(const QString& pSql, const QVariantList& pParams);
  // Runs one write unit with the screen's stock services; false, said, when it failed and nothing was
  // stored.
  bool RunUnit(const QString& pWhat, const std::function<void(stock::TStockServices&, const QSqlDatabase&)>& pWork);
  // Right 86 with a prompt for another user's code.
  bool CorrectionAllowed();
  // Right 70 with a prompt for another user's code.
  bool PriceChangeAllowed();
  void RefreshInventory();

  stockcounts::RHistoryTotals fTotals;
  // The list holds one sheet's lines (its totals are the whole sheet's), not a date list.
  bool fListIsSheet = false;
};

namespace stockcounts {

// How an opener wants the history shown.
enum class THistoryOpening { Plain, StockVariance, PriceVariance };
// Creates the history, shows it modally and frees it.
void ShowStockHistory(QWidget* pOwner, THistoryOpening pOpening, TViewPForm* pInventory = nullptr);
// The history opened on one sheet (its status chosen first), with pQtyVar only its lines with a variance.
void ShowSheetHistory(QWidget* pOwner, int pSheet, bool pQtyVar);
// Fills the inventory's link to a sheet's report with the history on that sheet.
void InstallStockHistory();
// The daily stock and price variance e-mails of the main form, on a history never shown.
void InstallVarianceReports();

}  // namespace stockcounts
