#pragma once
// "Items sold and credited": what was sold and credited in a period, per product, category, supplier or
// sold line, with quantities, sales incl and excl VAT, cost, GP and discounts and a summary panel. The
// list is read off the screen's thread on a connection of its own; the grid sorts and filters it in memory.

#include <QtCore/QAtomicInteger>
#include <QtCore/QDateTime>
#include <memory>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/analysis/HourlySales.h"
#include "pos/analysis/ItemsSoldQuery.h"
#include "pos/core/DBGrid.h"

class QAction;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

namespace inventory {
class TTotalsWorker;
}

class TAnalizeProductForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAnalizeProductForm(QWidget* owner = nullptr);
  ~TAnalizeProductForm() override;

  // The period, both ends inclusive; set by openers.
  QDateTime StartDate, EndDate;
  QString fProductName = "INVDESCRIPTION";
  int fOrderBy = 0;  // 0 quantity sold descending, 1 by the label, 2 quantity then the label
  bool fNoCharge = false;
  bool gGroupBy_SoldLinksComment = false;
  bool gGroupBy_SaleType = false;
  int gItemsoldVatFlag = 0;
  QString Open_String = "closed";
  int ViewInteger = 4;
  int gExclCat = 0;
  QString gCategory;
  int gCatID = 0;
  int gCatType = 0;
  bool ShowItemsSold = false;

  // Widgets with their names on the screen.
  QButtonGroup* DataFilter;  // "Select data filters...."
  QTabWidget* PageControl1;
  QWidget *ProductsPage, *CategoryPage, *ExclPage, *ClientPage, *UsersPage;
  QComboBox *ProductNameComboBox, *SuppBox, *DepCatBox, *CatBox, *SubCatBox, *CatAllBox, *ExclCatBox, *ClientBox,
      *DBLookupComboBox1;
  QLineEdit* BarCodeEdit;
  QPushButton *BarCodeGo, *ProductGo, *SuppGo, *DepGo, *CatGo, *SubCatGo, *CatAllGo, *ExclGo, *ExclClear, *UsersView,
      *UsersClear;
  QLineEdit *StartEdit, *EndEdit;
  QPushButton *DateSearchBtn, *ItemsSoldBtn, *RefreshBtn, *CancelBtn;
  QProgressBar* Progress;
  QLabel* Label32;
  QLineEdit *CatFilterEdit, *ProductFilterEdit, *OriginFilterEdit;
  QPushButton* RestBtn;
  QComboBox *SearchFieldBox, *SearchOpBox;
  QLineEdit* FindEdit;
  QPushButton* SpeedButton9;
  QWidget* ProdPanel;
  QLabel *SoldInclL, *SoldExclL, *CostL, *ProfitL;
  QLineEdit *SoldInclE, *edtDiscount, *SoldExclE, *CostEdit, *SoldGPEdit, *ProfitEdit, *PSoldEdit;
  TClientDataSet Rows;
  TDBGrid* DBGrid1;
  QMenu *GridMenu, *MainMenu;
  QAction *ExporttoCSV1, *Selectallrows1, *ExportalltoCSV1, *ShowProductName1, *ShowInvDescription1, *OrderByName1,
      *OrderByQuantity1, *GroupByComment1, *GroupByProduct1, *GroupBySaleType1, *NoCharge1, *SoldWithTimestamps1,
      *SoldIncVat1, *SoldExclVat1, *Categories1, *StockMovement1, *Exit1;

  // The list, off the screen's thread; Busy while it is read.
  void RefreshSoldList();
  void ProductSold();
  bool Busy() const { return fBusy; }
  void Cancel();
  void Refresh();
  void DateSearch();
  void ShowPeriod();
  void ResetSummaryCaptions();
  void Set_ProdGrid();
  void Set_By_date_Stamp();
  void Set_ProdCompCatGrid();
  void UpdateSoldTotals();
  void Find_scode();
  bool IsMiscView() const;
  analysis::TItemsSoldState State() const;

  void DataFilterClick();
  void ProductGoClick();
  void SuppGoClick();
  void CatAllGoClick(bool exclude);
  void ChooseCategory(QComboBox* box);
  void QuickFilter(QLineEdit* box);
  void RestClick();
  void TitleClick(int column);
  void SpeedButton9Click();
  void ExporttoCSV1Click();
  void ExportalltoCSV1Click();
  void Categories1Click();

protected:
  void FormShow() override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  void FillBoxes();
  void LayOut();
  void SetColumns(const QList<TColumn>& columns);
  void SetBusy(bool busy);
  QString Money(double value) const;
  inventory::TTotalsWorker* fWorker = nullptr;
  std::shared_ptr<QAtomicInteger<int>> fCancelled;
  bool fBusy = false;
  double fDiscount = 0;
  QString fSortField;
  bool fSortDown = false;

  // Category break-down, stock moved by sales and the stock audit, and the start-up reports.
public:
  bool ShowDepartmentReport = false;
  bool ShowSoldPerHourReport = false;
  QTimer* tmShowReports = nullptr;  // one shot, 500 ms, started by the show handler
  QPushButton *GroupedCategoryBtn = nullptr, *CategoryDetailBtn = nullptr, *AdvGlowButton7 = nullptr;
  QAction *ViewAll1 = nullptr, *Purchasegrouped1 = nullptr, *GroupedFoodandBeverage1 = nullptr, *Group1 = nullptr,
          *PurchasedOnly1 = nullptr, *GroupedFoodandBeverageDetail1 = nullptr, *IncludingModifiers1 = nullptr,
          *ModifiersOnly1 = nullptr, *StockAudit1 = nullptr;
  void SetCategoryBrakeDown(const QString& pType);
  void tmShowReportsTimer();
  void IncludingModifiers1Click();
  void ModifiersOnly1Click();
  void AdvGlowButton7Click();
  void StockAudit1Click();

private:
  void BuildBreakdownCommands(QMenuBar* bar, QBoxLayout* commands);
  void ShowSoldMovement(const QString& kind);
  void ShowStockAudit(const QString& pType);
  void ClearSummaryBoxes();
  // Reads `query` off the screen's thread into the rows, then `show` with them and the period's invoice
  // discount (read only when `withDiscount`).
  void RunReport(const analysis::TItemsSoldQuery& query, bool withDiscount,
                 std::function<void(const analysis::RItemsSold&, double)> show);
  // Print-outs and e-mailed reports of the list (AnalizeProductPrint.cpp).
public:
  class TAnalysePrint* AnalysePrint = nullptr;  // the print options, made with the screen
  QAction* Print1 = nullptr;                    // "Print..."
  QPushButton* PrintBtn = nullptr;              // the unnamed toolbar button: the print options too
  QPushButton* AdvGlowButton17 = nullptr;       // "Email Report"
  platform::PreparedReport LastA4;              // what the last A4 print-out laid out
  // pA4 false: the slip reports of the view; true: the A4 report, printed (PFlag) or previewed, or with
  // pEmail and a file name only written as that PDF.
  void Print_Report(bool pA4, bool PFlag, bool pShowQty, const QString& pFileName, bool pEmail);
  // The A4 report of the screen's period, every product sold, as the PDF pFileName; nothing without a name.
  void SendStockSoldReport(const QString& pFileName);
  void AdvGlowButton17Click();
  void PrintClick();

private:
  void BuildPrintCommands();
  QString GridFilterText() const;

  // Sales per hour and per cash drawer, the consignment statement and the discount-claim split.
public:
  bool CloseForm = false;  // close after the automatic hourly report
  QAction *SoldPerHour1, *PerCashDrawer1, *CommissionPreview1, *Viewsplit1;
  QPushButton* SoldPerHourBtn;
  void SendSoldPerHourReport(const QString& pFileName);
  void PerCashDrawer1Click();
  void CommissionStatement(const QString& pFileName = QString());
  void frxUserDataSet1GetValue(const QString& VarName, QVariant& Value);
  void Viewsplit1Click();
  // The report last previewed or written, as it was laid out.
  const platform::PreparedReport& LastReport() const { return fLastReport; }

private:
  void BuildHourlyCommands();
  void SoldPerHour(const QString& pFileName, bool pExport);
  void ShowHourly(const analysis::RHourlySales& sales, const QString& pFileName, bool pExport);
  void ShowPerDrawer(const QList<analysis::RDrawerRow>& rows);
  QString ReportValue(const QString& name);
  QLabel* LabelOf(QLineEdit* box) const;
  platform::PreparedReport fLastReport;

  // Sales per location and units per transaction (AnalizeProductLocations.cpp).
public:
  QWidget* LocationPage = nullptr;                                   // "Location"
  QComboBox *DBLookupComboBox2 = nullptr, *LocBox = nullptr;         // "Select Staff Name", the location
  QCheckBox* cbLocationCat = nullptr;                                // "Include Category"
  QPushButton *Button1 = nullptr, *Button5 = nullptr, *Button6 = nullptr, *LocClear = nullptr,
              *LocationsBtn = nullptr;
  QAction *SoldPerLocation1 = nullptr, *GroupedbyCategory1 = nullptr, *GroupbyProducts1 = nullptr,
          *UserUnitsPerTransaction1 = nullptr;
  void SoldPerLocation1Click();
  void GroupedbyCategory1Click();
  void Button1Click();
  void GroupbyProducts1Click();
  void UserUnitsPerTransaction1Click();
  void DBGrid1DblClick();
  // The grid's current row number (1 for the first), and moving there.
  int GridRowNo() const;
  void GotoGridRow(int pRowNo);

private:
  void BuildLocationCommands(QMenuBar* bar, QBoxLayout* commands);
  void ShowSalesPerLocation();
  void FillLocationTotals(bool perLocation, double discount);
  // The sum of a money or count column over the rows shown.
  platform::Currency ColumnSum(const char* field) const;

  // Supplier sales, the consignment commission and the supplier links (AnalizeProductSuppliers.cpp).
public:
  QAction *SuppliersGrouped1 = nullptr, *ViewSummary1 = nullptr, *NonCommissionSummary1 = nullptr,
          *ViewDetail1 = nullptr, *Email1 = nullptr, *EmailCommissionStatement1 = nullptr,
          *Autolinksuppliers1 = nullptr, *Save1 = nullptr;
  void SuppliersGrouped1Click();
  void ViewSummary1Click();
  void NonCommissionSummary1Click();
  void ViewDetail1Click();
  void Email1Click();
  void EmailCommissionStatement1Click();
  void Autolinksuppliers1Click();
  void Save1Click();

private:
  void BuildSupplierCommands(QMenuBar* bar);
  // Refresh and Date Search in the commission summary, suppliers-grouped and units views; false elsewhere.
  bool RerunOwnView();
  void ShowCommissionSummary(bool consignment);
  // Puts the commission summary row's supplier into the supplier box; false when there is none.
  bool SupplierOfRow();

  // Corrections of past sold lines and the low-stock commands of the grid (AnalizeProductCorrections.cpp).
public:
  QAction *ResetCategory1 = nullptr, *ResetSupplier1 = nullptr, *Set1 = nullptr, *SetQtylowwarningno1 = nullptr,
          *QtyLowIndicator1 = nullptr, *SetQtyInStock1 = nullptr;
  void ResetCategory1Click();
  void ResetSupplier1Click();
  void Set1Click();
  void SetQtylowwarningno1Click();
  void QtyLowIndicator1Click();
  void SetQtyInStock1Click();

private:
  void BuildCorrectionCommands(QMenuBar* bar);
  void ResetSoldLines(bool supplier);
  // Lists again through ProductSold, then moves to row number pRowNo.
  void ListAgainAt(int pRowNo);
  // Run once when the next list through ProductSold is shown.
  std::function<void()> fAfterList;
  // The linked screens of the grid and the client page's branch and rep (AnalizeProductLinks.cpp).
public:
  QComboBox *BranchBox = nullptr, *RepBox = nullptr;
  QPushButton *ClientClear = nullptr, *BranchClear = nullptr, *RepClear = nullptr;
  QPushButton* Button4 = nullptr;  // "Client Sales Report"
  QAction *Sold1 = nullptr, *Discountsgiven1 = nullptr, *ClientSales1 = nullptr, *Calculator1 = nullptr;
  void Sold1Click();
  void Discountsgiven1Click();
  void ClientSales1Click();
  void Button4Click() { ClientSales1Click(); }
  void Calculator1Click();
  void ClientBoxClick();
  void BranchBoxClick();

private:
  void BuildLinkCommands();
};

namespace analysis {
// Opens the screen modally on today.
// Opens the screen modally on today; with `listMonth` it lists the current month once it is up.
void ShowItemsSold(QWidget* owner = nullptr, bool listMonth = false);
// Opens the screen modally on the current month's purchases against sales per category and product.
void ShowDepartmentSales(QWidget* owner = nullptr);
// Opens the screen modally on the current month's hourly report; with `closeForm` it closes after it.
void ShowSoldPerHour(QWidget* owner, bool closeForm);
// The home screen's "Hourly Sales".
void InstallHourlySales();
}  // namespace analysis
