#pragma once
// "Manufacture" (`TfrmManufacture`): the formulas (bills of materials) made products are produced from,
// and the production runs made of them. Three pages, their tabs at the bottom: "Manufactured - History",
// "Manufacturing" (a run: its lines, actual quantities, costs, linked purchase orders, and "Manufacture")
// and "Manufacture - Formula" (a formula: its lines, the made product and its auto-manufacture settings,
// and "Produce", which writes a run from it). Runs are written and produced only by the main form's
// production services, the same the sale's automatic production uses.
//
// The class is declared once, here; its methods are defined by concern:
//   ManufactureU.cpp         the form, its pages, top bar and menus, showing and closing, page moves
//   ManufactureUFormula.cpp  the formula page: formulas, the line editor, lines and settings
//   ManufactureURun.cpp      the run page: loading a run, its lines and totals, saves and producing
//   ManufactureUHistory.cpp  the history page: the runs of a period, their lines, reversal and repair
//   ManufactureUReports.cpp  the prints and CSV exports of runs and formulas
// The store work behind them is in ManufactureRecords.h.
//
// The form is also what the product finder hands a formula item to in its manufacturing mode (it fills
// the line editor through TfrmManufactureReceiver's plain fields).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/catalogue/FinderReceivers.h"
#include "pos/core/DBGrid.h"
#include "pos/purchasing/ManufactureRecords.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSqlDatabase;
class QTabWidget;
class QTimer;
class TDBLookupBox;

class TfrmManufacture : public platform::Form, public TfrmManufactureReceiver {
  Q_OBJECT
public:
  explicit TfrmManufacture(QWidget* owner = nullptr);
  ~TfrmManufacture() override;

  // --- State shared by the pages. fBOM_ID (TfrmManufactureReceiver) is the line editor's component,
  // -1 a cost line. ---
  QString fBOM_Type;                  // the type of the line last added
  platform::Currency fUnitCost;       // the loaded run's lines
  platform::Currency fProduceCost;    // the run's cost
  double fProduceQuantiy = 1;         // the quantity to produce
  int f_PID = -1;                     // the product "Item to produce" holds, -1 none
  QDateTime sDate, eDate;             // the period of the run history

  // --- The top bar and the pages ---
  QMenuBar* MainMenu;
  QMenu *File1, *Edit1;
  QAction *Exit1, *EditFormulaName1, *SetUppercase1, *SetLowercase1, *Delete1;
  QLabel* pInfopanel;                 // the caption of the page in front
  QPushButton* btnFormula;            // "Create or Edit Formula"
  QPushButton* btnHistory;            // "History"
  QPushButton* btnBack;               // "Back"
  QPushButton* btnForward;            // "Forward"
  QTabWidget* PageControl1;
  QWidget* tsHistory;                 // "Manufactured - History"
  QWidget* tsManufacturing;           // "Manufacturing"
  QWidget* tsFormula;                 // "Manufacture - Formula"

  // --- The history page ---
  QPushButton* btnHistFormula;        // "Formula"
  QPushButton* btnDateSearch;         // "Date Search"
  QLabel* lbPeriod;                   // the period listed
  QPushButton* btnEdit;               // "Edit"
  QPushButton* btnPrintItem;          // "Print Item Produced"
  QPushButton* btnProductionList;     // "Production List"
  QPushButton* AdvGlowButton4;        // "Cancel Reverse"
  TDBGrid* gridHistory;
  TClientDataSet qHistory;
  TDBGrid* gridHistoryLines;
  TClientDataSet qHistoryLines;
  // The menus' prints and exports.
  QMenu* Options1;
  QAction *ExportFormulas1, *PrintAllCost1, *PrintAllQtyIssue1, *CorrectRounding1;
  QAction *PrintFormulaCost1, *PrintFormulaQtyIssue1;
  QMenu* pmFormulaGrid;
  QAction* ExportToCSV1;              // "Export To CSV" of the formula lines grid
  TDBGrid* gridFormulaReport;         // hidden: every field of the formula report, for "Export Formulas"
  TClientDataSet qFormulaReport;

  // --- The formula page ---
  TDBLookupBox* comboFormulaName;     // the formulas by name
  QLineEdit* edtFormulaQty;           // "Formula Qty"
  QLineEdit* edtUnitCostF;            // "Unit Cost"
  QLineEdit* edtFormulaCost;          // "Formula Cost"
  TDBGrid* gridFormula;
  TClientDataSet qFormulaLines;
  // The line editor. Its widgets hide the receiver's plain fields of the same names; they are copied to
  // and from each other around the finder's hand-off.
  QPushButton* btnFind;               // the product finder
  QLabel* NameLabel;                  // "Product Name"
  QLabel* lb_Cost;                    // "Cost Price"
  QLabel* Label6;                     // "Per Unit"
  QLabel* Label_2;                    // the quantity's caption, "QTY"
  QLabel* lbCaseNote;                 // "**Cost is influenced by case size: Cost/Case Size"
  QCheckBox* cbDivCost;               // "Div Cost By Items In Case"
  QLineEdit* edtDescription;          // "Description"
  QLineEdit* edtCostCase;             // "Cost of case"
  QLineEdit* edtCost;                 // "Cost per case item"
  QLineEdit* QuantityEdit;            // "QTY"
  QPushButton* AddButton;             // "Add"
  QPushButton* RemoveButton;          // "Remove"
  QPushButton* btnProduce;            // "Produce"
  // The formula panel.
  QPushButton* btnNewFormula;         // "Create New Formula"
  TDBLookupBox* DBLookupComboBox2;    // "Link to item"
  QMenu* pmLink;
  QAction* Clear1;                    // "Clear"
  QCheckBox* cbAutoMan;               // "Enable Auto Manufacturer"
  QCheckBox* cbTriggerAlways;         // "Trigger on every sale"
  QLineEdit* edtAutoManQty;           // "Auto Manufacturer Quantity"
  QLineEdit* edtTriggerQty;           // "Manufacture when less than"
  QPushButton* btnSaveFormula;        // "Save"
  QPlainTextEdit* memoFormula;        // the formula's description

  // --- The run page ---
  TDBLookupBox* DBLookupComboBox1;    // "Item to produce"
  QPushButton* btnSaveProduct;
  QLineEdit* edtManNumber;            // "Manufacture number"
  QPushButton* AdvGlowButton7;        // "Get New Manufacture Number"
  QPushButton* btnGoToFormula;        // "Go To Formula"
  QPushButton* btnDeleteRunLine;      // "Delete Item From Manufacture"
  QLineEdit* edtFormulaUsed;          // "Formula used"
  QLineEdit* edtManDescription;       // "Description"
  QPushButton* btnSaveDescription;
  QPlainTextEdit* memoNotes;          // the run's notes
  TDBGrid* gridRun;                   // the run's lines; "Actual Qty" is typed into
  TClientDataSet qRunLines;
  QPushButton* btnAddPO;              // the "Purchase Orders" bar
  QPushButton* btnOpenPO;
  QPushButton* btnRemovePO;
  TDBGrid* gridPOLinks;
  TClientDataSet qPOLinks;
  QLineEdit* edtInStock;              // the "Product" box
  QLineEdit* edtCurrentCost;
  QLineEdit* edtGP;
  QLineEdit* edtCurrentRetail;
  QCheckBox* cbYield;                 // "Use formula as actual cost of production - Yield"
  QLabel* lbQuantity;                 // "Quantity" / "Yield Qty"
  QLineEdit* edtQuantity;
  QPushButton* btnSaveQuantity;
  QLabel* lbProduceCost;              // "Cost" / "Cost per Item"
  QLineEdit* edtProduceCost;
  QPushButton* btnManufacture;        // "Manufacture"
  QCheckBox* cbUnique;                // "Multiple Unique  Items"
  QLineEdit* edtTotProduce;           // the "Production Totals" box
  QLineEdit* edtTotCost;
  QLineEdit* edtTotRetail;            // "Retail Excl"
  QLineEdit* edtTotGP;
  QLineEdit* edtTotMarkup;
  QCheckBox* cbUpdateItemCost;        // "Update Item Cost"
  QTimer* tmManNumber;                // loads the run 250 ms after a key in "Manufacture number"

  // --- Operations ---
  // The formula chosen in the list: its lines, settings and totals.
  void ShowFormula();
  void AddButtonClick();
  void Remove1Click();
  // "forward" or "back".
  void NavigatePages(const QString& pDirection);
  void LoadRun(const QString& pManNumber);
  void SumRunLines();
  void CalcProductionTotals();
  // The figures of product pProductID in the "Product" box, and the totals after them.
  void DBLookupComboBox1Click(int pProductID);
  void LoadPOLinks();
  // The next run number into "Manufacture number".
  void AdvGlowButton7Click();
  // The run history of sDate..eDate, and the lines of its current run.
  void LoadHistory();
  void LoadHistoryLines(int pRunID);
  // The history's current run, -1 when none is listed.
  int HistoryRow() const;
  void DateSearchClick();
  // "Edit": the history's run on the run page.
  void HistoryEditClick();
  // "Cancel Reverse": the history's run reversed.
  void AdvGlowButton4Click();
  // "Correct Rounding": the history's run's zero quantities repaired.
  void CorrectRounding1Click();
  void PrintItemProducedClick();
  void ProductionListClick();
  // The formula cost report (or quantity-issue sheet) of every formula, or of the chosen one.
  void PrintFormulaReport(bool pAll, bool pQtyIssue);
  void ExportFormulasClick();
  void ExportToCSV1Click();
  // The formula chosen in the list, -1 none.
  int FormulaID() const;

  // --- Handlers ---
  void FindClick();
  void FormulaGridClick(int pRow);
  void DescriptionEdited();
  void NewFormulaClick();
  void EditFormulaNameClick();
  void FormulaNameCaseClick(bool pUpper);
  void DeleteFormulaClick();
  void SaveFormulaClick();
  void ProduceClick();
  void GoToFormulaClick();
  void CreateOrEditFormulaClick();
  void ManNumberEdited();
  void DeleteRunLineClick();
  void SaveDescriptionClick();
  void SaveProductClick();
  void SaveQuantityClick();
  void QuantityEdited();
  void YieldClick();
  // An actual quantity typed into the run's line: written, the lines read again.
  void PostActualQty(int pRow, const QString& pValue);
  void ManufactureClick();
  void AddPOClick();
  void OpenPOClick();
  void RemovePOClick();

  // Cell colours of the three grids: cost lines on the theme colour, the actual quantity highlighted.
  std::optional<QColor> FormulaCellColour(int pRow, const QString& pField) const;
  std::optional<QColor> RunCellColour(int pRow, const QString& pField) const;

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void BuildTopBar(QWidget* bar);
  void BuildFormulaPage();
  void BuildRunPage();
  void BuildMenus();
  void BuildHistoryPage();
  // The history again after a run changed, unless the change has just told of a lost server.
  void HistoryAfterChange();
  void BuildReportMenus();
  void ConnectFormulaPage();
  void ConnectRunPage();
  void ShowPage(QWidget* pPage);
  // The formula list again, on formula pFormulaID (-1: none).
  void ReloadFormulas(int pFormulaID);
  // The line editor as a cost line (typing a description) or with a component (its colours).
  void CostLineEditor(bool pCostLine);
  void EditorToReceiver();
  void ReceiverToEditor();
  // The current row of a grid, -1 when it is empty; a field of it.
  static int GridRow(const TDBGrid* pGrid);
  // A field's background: a colour, or the style's own.
  static void Tint(QWidget* pWidget, const std::optional<QColor>& pColour);
  static QVariant GridValue(const TDBGrid* pGrid, const char* pField);
  // Reads the store; false, the failure told, when it cannot.
  bool Read(const std::function<void(const QSqlDatabase&)>& pWork);
  // Runs one write unit of the screen and says what failed; true once it committed.
  bool Write(const std::function<void(const QSqlDatabase&)>& pWork);
  QSqlDatabase Db() const;
  // The product "Item to produce" holds, as read when it was chosen.
  std::optional<manufacturing::RMadeProduct> fProduct;
};

namespace purchasing {
// Makes the Manufacture screen, shows it modally and frees it.
void ShowManufacture(QWidget* pOwner);
}  // namespace purchasing
