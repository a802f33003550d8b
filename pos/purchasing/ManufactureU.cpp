/*
 * Builds the Manufacture screen in code and runs its frame: three tabbed pages for history, a
 * production run and formulas, with a top bar and menus over them. The constructor lays out the
 * pages first and connects their handlers afterwards, because the handlers work on widgets the
 * build methods create. Store work passes through Read or Write, which hand a connection to a
 * piece of work and turn a store exception into a message and false. The grids show data sets that
 * the form holds and hands over by pointer, so the destructor detaches them. FormShow resets the
 * state and loads the lists, and FormClose ends the reading that Db() began. ShowManufacture is
 * the way in and runs one form modally.
 */
#include "pos/purchasing/ManufactureU.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchasingWidgets.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// These texts are the tab captions and also what the top bar shows, since the panel is filled from
// tabText. Changing one changes both places.
const char* const kHistoryCaption = "Manufactured - History";
const char* const kRunCaption = "Manufacturing";
const char* const kFormulaCaption = "Manufacture - Formula";

// The parent owns the label and deletes it. An object name is set only where one is given, so a
// plain caption cannot be found by name later.
QLabel* Label(const QString& text, QWidget* parent, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(name);
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly = false) {
  return purchasing::Field(parent, name, readOnly);
}

QPushButton* Push(const QString& caption, QWidget* parent, const char* name) {
  QPushButton* b = purchasing::Button(caption, parent, name);
  // In a dialog, Enter pressed in a field clicks an auto-default button. With this off, finishing
  // a quantity or a description with Enter does not set off an action such as Add or Manufacture.
  b->setAutoDefault(false);
  return b;
}

QCheckBox* Check(const QString& caption, QWidget* parent, const char* name) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// The grid gets the address of the data set and does not own it, so the set must outlive the grid
// or be detached first, as the destructor does. The column list is taken by value and moved in,
// which lets callers pass a braced list.
TDBGrid* DataGrid(QWidget* parent, const char* name, TClientDataSet* data, QList<TColumn> columns) {
  TDBGrid* g = purchasing::Grid(parent, name, data);
  g->Columns = std::move(columns);
  return g;
}

// The height is a ceiling worked out from the font, with 12 pixels added for frame and margins.
// With a line spacing of 17 pixels and two lines it is 17 * 2 + 12 = 46 pixels; longer text
// scrolls.
QPlainTextEdit* Memo(QWidget* parent, const char* name, int lines) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(name);
  m->setMaximumHeight(m->fontMetrics().lineSpacing() * lines + 12);
  return m;
}

// A caption and its field side by side in a grid, from column pColumn on.
void Pair(QGridLayout* g, int row, int column, QWidget* caption, QWidget* field, int span = 1) {
  g->addWidget(caption, row, column);
  // The span widens the field alone. A pair at column 0 with span 3 puts its caption in column 0
  // and its field in columns 1 to 3, so the next pair on that row must start at column 4.
  g->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

// Changes the background role of a copy of the widget's palette and leaves its other colours
// alone. Without a colour the application's default background comes back, so a tint can be undone
// by passing nullopt.
void TfrmManufacture::Tint(QWidget* pWidget, const std::optional<QColor>& pColour) {
  QPalette p = pWidget->palette();
  p.setColor(QPalette::Base, pColour ? *pColour : QPalette().color(QPalette::Base));
  pWidget->setPalette(p);
}

// The order matters. The menu bar and the three page widgets must exist before the build methods
// fill them, and all controls before the connect methods, since a connection to a widget not yet
// created fails. The run page also creates the timer that the last line stops.
TfrmManufacture::TfrmManufacture(QWidget* owner) : platform::Form(owner) {
  setObjectName("frmManufacture");
  setWindowTitle("Manufacture");
  SetPosition(poScreenCenter);
  resize(1024, 740);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  auto* bar = new QWidget(this);
  BuildTopBar(bar);
  root->addWidget(bar);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setTabPosition(QTabWidget::South);
  tsHistory = new QWidget(PageControl1);
  tsHistory->setObjectName("tsHistory");
  tsManufacturing = new QWidget(PageControl1);
  tsManufacturing->setObjectName("tsManufacturing");
  tsFormula = new QWidget(PageControl1);
  tsFormula->setObjectName("tsFormula");
  PageControl1->addTab(tsHistory, kHistoryCaption);
  PageControl1->addTab(tsManufacturing, kRunCaption);
  PageControl1->addTab(tsFormula, kFormulaCaption);
  root->addWidget(PageControl1, 1);

  BuildHistoryPage();
  BuildFormulaPage();
  BuildRunPage();
  BuildMenus();
  BuildReportMenus();
  ConnectFormulaPage();
  ConnectRunPage();
  // Connected after the tabs were added, because adding the first tab already emits currentChanged
  // and would replace the panel's opening text "Manufactured" with a tab caption.
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this](int index) { pInfopanel->setText(PageControl1->tabText(index)); });

  // A new screen: one to produce, and the run number typed nowhere yet.
  fProduceQuantiy = 1;
  edtQuantity->setText("1");
  // Cancels a countdown that wiring or filling the fields may have begun, so the screen opens with
  // none pending. Stopping an idle timer does nothing.
  tmManNumber->stop();
}

// The grids are child widgets, which Qt deletes in the base class destructor, after the members of
// this class are gone. Detaching them here keeps them from reaching a data set that no longer
// exists. The loop uses all six pointers unchecked, so each grid must have been built; a new grid
// on a data set of the form belongs in this list.
TfrmManufacture::~TfrmManufacture() {
  for (TDBGrid* g : {gridFormula, gridRun, gridPOLinks, gridHistory, gridHistoryLines, gridFormulaReport})
    g->SetDataSet(nullptr);
}

// Starts the main transaction before handing out the connection, so what is read through it runs
// inside that transaction until FormClose commits. The returned object is a handle to the shared
// connection, not a second connection.
QSqlDatabase TfrmManufacture::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The work gets the connection from Db(). False means that the failure has already been shown, so
// a caller should stop and not report it again. Other exception types than platform::Exception
// pass through to the caller.
bool TfrmManufacture::Read(const std::function<void(const QSqlDatabase&)>& pWork) {
  try {
    pWork(Db());
    return true;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
}

// The connection comes from the write unit and not from Db(), so the work must use the one it is
// given for its changes to belong to that unit. Failures are shown and returned as in Read; on
// false a caller should not go on as if the change were stored.
bool TfrmManufacture::Write(const std::function<void(const QSqlDatabase&)>& pWork) {
  try {
    RunWriteUnit(pWork);
    return true;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
}

// Gives -1 when there is no data set or no record, otherwise a valid row. A current row outside
// the records falls back to the first: with three records, no current cell (-1) or a leftover row
// 5 both give 0. An action on "the current row" can therefore act on the first row though the user
// picked none.
int TfrmManufacture::GridRow(const TDBGrid* pGrid) {
  const TClientDataSet* data = pGrid->DataSet();
  if (!data || data->IsEmpty()) return -1;
  const int row = pGrid->currentIndex().row();
  return row >= 0 && row < data->RecordCount() ? row : 0;
}

// Without a row the result is an invalid QVariant, which toInt() turns into 0 and toString() into
// an empty text. Where that could pass for a real value, test isValid() first.
QVariant TfrmManufacture::GridValue(const TDBGrid* pGrid, const char* pField) {
  const int row = GridRow(pGrid);
  if (row < 0) return QVariant();
  const TClientDataSet* data = pGrid->DataSet();
  return data->Value(row, data->FieldIndex(QLatin1String(pField)));
}

// ---- the top bar, the menus and the pages' frames ----

void TfrmManufacture::BuildTopBar(QWidget* bar) {
  auto* top = new QHBoxLayout(bar);
  top->setContentsMargins(0, 0, 0, 0);
  pInfopanel = purchasing::InfoPanel("Manufactured", bar);
  top->addWidget(pInfopanel, 1);
  btnFormula = Push("Create or Edit Formula", bar, "btnFormula");
  btnHistory = Push("History", bar, "btnHistory");
  btnBack = Push("Back", bar, "btnBack");
  btnForward = Push("Forward", bar, "btnForward");
  for (QPushButton* b : {btnFormula, btnHistory, btnBack, btnForward}) top->addWidget(b);
  // The lambdas drop the checked flag that clicked carries. They hold the form itself, which is
  // also the connection's context, so the connections end with it.
  connect(btnFormula, &QPushButton::clicked, this, [this] { CreateOrEditFormulaClick(); });
  connect(btnHistory, &QPushButton::clicked, this, [this] { ShowPage(tsHistory); });
  connect(btnBack, &QPushButton::clicked, this, [this] { NavigatePages("back"); });
  connect(btnForward, &QPushButton::clicked, this, [this] { NavigatePages("forward"); });
}

void TfrmManufacture::BuildMenus() {
  File1 = MainMenu->addMenu("File");
  Exit1 = File1->addAction("Exit");
  Edit1 = MainMenu->addMenu("Edit");
  EditFormulaName1 = Edit1->addAction("Edit Formula Name");
  SetUppercase1 = Edit1->addAction("Set Formula Name All Uppercase");
  SetLowercase1 = Edit1->addAction("Set Formula Name All Lowercase");
  Edit1->addSeparator();
  Delete1 = Edit1->addAction("Delete");
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  connect(EditFormulaName1, &QAction::triggered, this, [this] { EditFormulaNameClick(); });
  // One handler serves both entries; true asks for capitals and false for small letters.
  connect(SetUppercase1, &QAction::triggered, this, [this] { FormulaNameCaseClick(true); });
  connect(SetLowercase1, &QAction::triggered, this, [this] { FormulaNameCaseClick(false); });
  connect(Delete1, &QAction::triggered, this, [this] { DeleteFormulaClick(); });
}

// Lays out the page from top to bottom: the formula choice with its totals, the lines beside the
// formula's settings, and the line editor. Nothing is connected here apart from the grid's colour
// callback; the buttons get their handlers from ConnectFormulaPage.
void TfrmManufacture::BuildFormulaPage() {
  auto* page = new QVBoxLayout(tsFormula);
  page->setContentsMargins(4, 4, 4, 4);

  auto* head = new QHBoxLayout;
  comboFormulaName = new TDBLookupBox(tsFormula);
  comboFormulaName->setObjectName("comboFormulaName");
  comboFormulaName->setMinimumWidth(220);
  edtFormulaQty = Edit(tsFormula, "edtFormulaQty", true);
  edtUnitCostF = Edit(tsFormula, "edtUnitCostF", true);
  edtFormulaCost = Edit(tsFormula, "edtFormulaCost", true);
  head->addWidget(Label("Formula", tsFormula));
  head->addWidget(comboFormulaName, 2);
  head->addSpacing(12);
  for (auto [caption, field] : {std::pair{"Formula Qty", edtFormulaQty}, std::pair{"Unit Cost", edtUnitCostF},
                                std::pair{"Formula Cost", edtFormulaCost}}) {
    head->addWidget(Label(caption, tsFormula));
    head->addWidget(field, 1);
  }
  page->addLayout(head);

  auto* middle = new QHBoxLayout;
  // The first text of each column is the field name looked up in the formula lines, so it must
  // match the statement that loads them. The second is the heading the user sees and can be
  // changed freely.
  gridFormula = DataGrid(tsFormula, "gridFormula", &qFormulaLines,
                         {{"PRODUCTNAME", "Item", 190},
                          {"COSTPRICE", "Current Cost", 90, TAlignment::taRightJustify, 4},
                          {"FBOM_TYPE", "Type", 85},
                          {"QUANTITY", "In Stock", 70, TAlignment::taRightJustify, 4},
                          {"FBOM_QTY", "Formula Qty", 80, TAlignment::taRightJustify, 4},
                          {"UNIT", "Unit", 45},
                          {"FORMULACOST", "Formula Cost", 90, TAlignment::taRightJustify, 4},
                          {"PER_COST", "% of Cost", 70, TAlignment::taRightJustify, 2},
                          {"FORMULA_COST_TOTAL", "Total", 90, TAlignment::taRightJustify, 4}});
  gridFormula->CellColour = [this](int row, const QString& field) { return FormulaCellColour(row, field); };
  middle->addWidget(gridFormula, 1);

  auto* panel = new QGroupBox("Formula", tsFormula);
  panel->setObjectName("gbFormula");
  auto* pg = new QGridLayout(panel);
  pg->setContentsMargins(6, 4, 6, 4);
  btnNewFormula = Push("Create New Formula", panel, "btnNewFormula");
  DBLookupComboBox2 = new TDBLookupBox(panel);
  DBLookupComboBox2->setObjectName("DBLookupComboBox2");
  DBLookupComboBox2->SetSource(stock::AllProductsSource());
  // With this policy Qt shows no menu of the box's own and emits customContextMenuRequested
  // instead, so the "Clear" menu made below appears only when a handler of that signal opens it.
  DBLookupComboBox2->setContextMenuPolicy(Qt::CustomContextMenu);
  pmLink = new QMenu(this);
  Clear1 = pmLink->addAction("Clear");
  cbAutoMan = Check("Enable Auto Manufacturer", panel, "cbAutoMan");
  cbTriggerAlways = Check("Trigger on every sale", panel, "cbTriggerAlways");
  edtAutoManQty = Edit(panel, "edtAutoManQty");
  edtAutoManQty->setText("1");
  edtTriggerQty = Edit(panel, "edtTriggerQty");
  edtTriggerQty->setText("0");
  btnSaveFormula = Push("Save", panel, "btnSaveFormula");
  memoFormula = new QPlainTextEdit(panel);
  memoFormula->setObjectName("memoFormula");
  memoFormula->setPlaceholderText("Description");
  pg->addWidget(btnNewFormula, 0, 0, 1, 2);
  pg->addWidget(Label("Link to item", panel), 1, 0, 1, 2);
  pg->addWidget(DBLookupComboBox2, 2, 0, 1, 2);
  pg->addWidget(cbAutoMan, 3, 0, 1, 2);
  pg->addWidget(cbTriggerAlways, 4, 0, 1, 2);
  Pair(pg, 5, 0, Label("Auto Manufacturer Quantity", panel), edtAutoManQty);
  Pair(pg, 6, 0, Label("Manufacture when less than", panel), edtTriggerQty);
  pg->addWidget(btnSaveFormula, 7, 0, 1, 2);
  pg->addWidget(memoFormula, 8, 0, 1, 2);
  pg->setRowStretch(8, 1);
  // With the panel fixed at 300 pixels and the grid as the stretching item, extra window width
  // goes to the lines. Inside the panel the memo's row takes the spare height.
  panel->setFixedWidth(300);
  middle->addWidget(panel);
  page->addLayout(middle, 1);

  // The line editor.
  auto* editor = new QGroupBox("Formula item", tsFormula);
  editor->setObjectName("gbLineEditor");
  auto* eg = new QGridLayout(editor);
  eg->setContentsMargins(6, 4, 6, 4);
  eg->setVerticalSpacing(3);
  btnFind = Push("Find Item", editor, "btnFind");
  NameLabel = Label("Product Name", editor, "NameLabel");
  lb_Cost = Label("Cost Price", editor, "lb_Cost");
  Label6 = Label("Per Unit", editor, "Label6");
  Label_2 = Label("QTY", editor, "Label_2");
  lbCaseNote = Label("**Cost is influenced by case size: Cost/Case Size", editor, "lbCaseNote");
  cbDivCost = Check("Div Cost By Items In Case", editor, "cbDivCost");
  edtDescription = Edit(editor, "edtDescription");
  // The limit holds for text set from code as well as for typing: QLineEdit cuts longer text to 60
  // characters, so a longer stored description would come back shortened when saved from this
  // field.
  edtDescription->setMaxLength(60);
  edtCostCase = Edit(editor, "edtCostCase");
  edtCost = Edit(editor, "edtCost");
  QuantityEdit = Edit(editor, "QuantityEdit");
  AddButton = Push("Add", editor, "AddButton");
  RemoveButton = Push("Remove", editor, "RemoveButton");
  btnProduce = Push("Produce", editor, "btnProduce");
  eg->addWidget(btnFind, 0, 0);
  eg->addWidget(NameLabel, 0, 1, 1, 3);
  eg->addWidget(lb_Cost, 0, 4, 1, 2);
  eg->addWidget(Label6, 0, 6, 1, 2);
  eg->addWidget(lbCaseNote, 0, 8, 1, 3);
  Pair(eg, 1, 0, Label("Description", editor), edtDescription, 3);
  Pair(eg, 1, 4, Label("Cost of case", editor), edtCostCase);
  Pair(eg, 1, 6, Label("Cost per case item", editor), edtCost);
  Pair(eg, 1, 8, Label_2, QuantityEdit);
  eg->addWidget(cbDivCost, 2, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {AddButton, RemoveButton, btnProduce}) buttons->addWidget(b);
  eg->addLayout(buttons, 2, 4, 1, 7);
  // Spare width goes to the field columns. The description spans columns 1 to 3 and gets 2 + 1
  // shares, while the fields in columns 5, 7 and 9 get one each, so the description takes 3 of 6
  // shares, half of the spare width.
  eg->setColumnStretch(1, 2);
  eg->setColumnStretch(3, 1);
  for (int c : {5, 7, 9}) eg->setColumnStretch(c, 1);
  page->addWidget(editor);
}

// Sets out the run with its made product on top, the run's lines in the middle, and the purchase
// orders, the produce box and the totals below. It also creates the run number timer, so it must
// run before anything starts or stops that timer.
void TfrmManufacture::BuildRunPage() {
  QWidget* p = tsManufacturing;
  auto* page = new QVBoxLayout(p);
  page->setContentsMargins(4, 4, 4, 4);

  auto* top = new QHBoxLayout;
  auto* run = new QGroupBox("Manufacture", p);
  run->setObjectName("gbManufacture");
  auto* rg = new QGridLayout(run);
  rg->setContentsMargins(6, 4, 6, 4);
  rg->setVerticalSpacing(3);
  edtManNumber = Edit(run, "edtManNumber");
  edtManNumber->setMaxLength(15);
  AdvGlowButton7 = Push("Get New Manufacture Number", run, "AdvGlowButton7");
  btnGoToFormula = Push("Go To Formula", run, "btnGoToFormula");
  btnDeleteRunLine = Push("Delete Item From Manufacture", run, "btnDeleteRunLine");
  edtFormulaUsed = Edit(run, "edtFormulaUsed");
  edtFormulaUsed->setReadOnly(true);
  edtManDescription = Edit(run, "edtManDescription");
  edtManDescription->setMaxLength(60);
  btnSaveDescription = Push("Save", run, "btnSaveDescription");
  memoNotes = Memo(run, "memoNotes", 2);
  memoNotes->setPlaceholderText("Notes");
  // Captions, fields and their buttons in three columns, so that the box leaves room for the product's.
  Pair(rg, 0, 0, Label("Manufacture number", run), edtManNumber);
  rg->addWidget(AdvGlowButton7, 0, 2);
  Pair(rg, 1, 0, Label("Formula used", run), edtFormulaUsed);
  rg->addWidget(btnGoToFormula, 1, 2);
  Pair(rg, 2, 0, Label("Description", run), edtManDescription);
  rg->addWidget(btnSaveDescription, 2, 2);
  rg->addWidget(memoNotes, 3, 0, 1, 2);
  rg->addWidget(btnDeleteRunLine, 3, 2, Qt::AlignTop);
  rg->setColumnStretch(1, 1);
  top->addWidget(run, 3);

  auto* made = new QGroupBox("Product", p);
  made->setObjectName("gbProduct");
  auto* mg = new QGridLayout(made);
  mg->setContentsMargins(6, 4, 6, 4);
  mg->setVerticalSpacing(3);
  DBLookupComboBox1 = new TDBLookupBox(made);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  DBLookupComboBox1->SetSource(stock::AllProductsSource());
  DBLookupComboBox1->setMaxVisibleItems(15);
  btnSaveProduct = Push("Save", made, "btnSaveProduct");
  edtInStock = Edit(made, "edtInStock", true);
  edtCurrentCost = Edit(made, "edtCurrentCost", true);
  edtGP = Edit(made, "edtGP", true);
  edtCurrentRetail = Edit(made, "edtCurrentRetail", true);
  mg->addWidget(Label("Item to produce", made), 0, 0);
  mg->addWidget(DBLookupComboBox1, 0, 1, 1, 2);
  mg->addWidget(btnSaveProduct, 0, 3);
  Pair(mg, 1, 0, Label("In Stock", made), edtInStock);
  Pair(mg, 1, 2, Label("Current Cost", made), edtCurrentCost);
  Pair(mg, 2, 0, Label("GP%", made), edtGP);
  Pair(mg, 2, 2, Label("Current Retail", made), edtCurrentRetail);
  mg->setColumnStretch(1, 1);
  mg->setColumnStretch(3, 1);
  top->addWidget(made, 2);
  page->addLayout(top);

  // The actual quantity is the column meant for typing. The edit callback below ignores the field
  // name and passes whatever was entered to PostActualQty, so making another column editable would
  // post its value as an actual quantity.
  gridRun = DataGrid(p, "gridRun", &qRunLines,
                     {{"PRODUCTNAME", "Item", 190},
                      {"COSTPRICE", "Current Cost", 90, TAlignment::taRightJustify, 4},
                      {"MBOM_TYPE", "Type", 85},
                      {"QUANTITY", "In Stock", 70, TAlignment::taRightJustify, 4},
                      {"MBOM_QTY", "Formula Qty", 80, TAlignment::taRightJustify},
                      {"UNIT", "Unit", 45},
                      {"MBOM_ACTUAL", "Actual Qty", 80, TAlignment::taRightJustify, 4, true},
                      {"MBOM_QTYVAR", "Qty Var", 70, TAlignment::taRightJustify, 4},
                      {"MANBOMCOST", "Unit Cost", 90, TAlignment::taRightJustify, 4}});
  // A double click, the platform's edit key or simply typing over a cell opens the editor, so a
  // list of counted quantities can be entered from the keyboard.
  gridRun->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  gridRun->CellColour = [this](int row, const QString& field) { return RunCellColour(row, field); };
  // Written once the editor has gone: writing loads the lines again, which resets the grid's rows.
  gridRun->OnEditCell = [this](int row, const QString&, const QVariant& value) {
    // Row and text are captured by value because the callback's arguments are gone when the queued
    // call runs. The form is the context object, so a call still waiting when the form is
    // destroyed is dropped. The row is the one at the time of the edit, so it holds only while the
    // lines keep their order until then.
    QMetaObject::invokeMethod(
        this, [this, row, text = value.toString()] { PostActualQty(row, text); }, Qt::QueuedConnection);
    return true;
  };
  page->addWidget(gridRun, 1);

  auto* bottom = new QHBoxLayout;
  auto* links = new QGroupBox("Purchase Orders", p);
  links->setObjectName("gbPurchaseOrders");
  auto* lg = new QVBoxLayout(links);
  lg->setContentsMargins(6, 4, 6, 4);
  auto* linkBar = new QHBoxLayout;
  btnAddPO = Push("Add", links, "btnAddPO");
  btnOpenPO = Push("Open", links, "btnOpenPO");
  btnRemovePO = Push("Remove", links, "btnRemovePO");
  for (QPushButton* b : {btnAddPO, btnOpenPO, btnRemovePO}) linkBar->addWidget(b);
  linkBar->addStretch(1);
  lg->addLayout(linkBar);
  gridPOLinks = DataGrid(links, "gridPOLinks", &qPOLinks,
                         {{"STATUS", "Status", 70},
                          {"POL_PO_REF", "Purchase Order", 100},
                          {"COST_TOTAL", "Total", 75, TAlignment::taRightJustify, 2},
                          {"VAT_TOTAL", "VAT", 65, TAlignment::taRightJustify, 2},
                          {"DATE_DUE", "Date", 80},
                          {"CREDIT", "Credit", 45},
                          {"LASTUPDATED", "Last Updated", 120}});
  // The links need no row numbers (nor their corner button, squeezed away while there are no links).
  gridPOLinks->verticalHeader()->hide();
  lg->addWidget(gridPOLinks, 1);
  bottom->addWidget(links, 1);

  auto* produce = new QGroupBox("Produce", p);
  produce->setObjectName("gbProduce");
  auto* og = new QGridLayout(produce);
  og->setContentsMargins(6, 4, 6, 4);
  og->setVerticalSpacing(3);
  cbYield = Check("Use formula as actual cost of production - Yield", produce, "cbYield");
  lbQuantity = Label("Quantity", produce, "lbQuantity");
  edtQuantity = Edit(produce, "edtQuantity");
  btnSaveQuantity = Push("Save", produce, "btnSaveQuantity");
  lbProduceCost = Label("Cost", produce, "lbProduceCost");
  edtProduceCost = Edit(produce, "edtProduceCost", true);
  btnManufacture = Push("Manufacture", produce, "btnManufacture");
  cbUnique = Check("Multiple Unique  Items", produce, "cbUnique");
  cbUnique->setEnabled(false);
  og->addWidget(cbYield, 0, 0, 1, 3);
  Pair(og, 1, 0, lbQuantity, edtQuantity);
  og->addWidget(btnSaveQuantity, 1, 2);
  Pair(og, 2, 0, lbProduceCost, edtProduceCost);
  og->addWidget(btnManufacture, 3, 0, 1, 3);
  og->addWidget(cbUnique, 4, 0, 1, 3);
  og->setColumnStretch(1, 1);
  bottom->addWidget(produce);

  auto* totals = new QGroupBox("Production Totals", p);
  totals->setObjectName("gbProductionTotals");
  auto* tg = new QGridLayout(totals);
  tg->setContentsMargins(6, 4, 6, 4);
  tg->setVerticalSpacing(3);
  edtTotProduce = Edit(totals, "edtTotProduce", true);
  edtTotCost = Edit(totals, "edtTotCost", true);
  edtTotRetail = Edit(totals, "edtTotRetail", true);
  edtTotGP = Edit(totals, "edtTotGP", true);
  edtTotMarkup = Edit(totals, "edtTotMarkup", true);
  cbUpdateItemCost = Check("Update Item Cost", totals, "cbUpdateItemCost");
  // Ticked from the start, so leaving the item's cost alone takes a deliberate click.
  cbUpdateItemCost->setChecked(true);
  int row = 0;
  for (auto [caption, field] : {std::pair{"Produce", edtTotProduce}, std::pair{"Cost", edtTotCost},
                                std::pair{"Retail Excl", edtTotRetail}, std::pair{"GP%", edtTotGP},
                                std::pair{"Markup%", edtTotMarkup}})
    Pair(tg, row++, 0, Label(caption, totals), field);
  // The loop has raised row once for each of the five figures, from 0 to 5, so the check box lands
  // in the row below "Markup%". A figure added to the list moves it down by itself.
  tg->addWidget(cbUpdateItemCost, row, 0, 1, 2);
  tg->setColumnStretch(1, 1);
  bottom->addWidget(totals);
  page->addLayout(bottom);

  tmManNumber = new QTimer(this);
  // Fires once per start, and starting it again while it runs begins the 250 milliseconds anew.
  // Restarted by keys at 0, 100 and 200 milliseconds, it fires once at about 450, after the typing
  // has paused.
  tmManNumber->setSingleShot(true);
  tmManNumber->setInterval(250);
}

// ---- showing and closing ----

void TfrmManufacture::FormShow() {
  // Without a main form there are no configured colours, and these fields keep their default
  // background.
  if (MainForm)
    for (QLineEdit* e : {edtFormulaQty, edtFormulaCost, edtQuantity, edtProduceCost}) Tint(e, MainForm->The_CL_Totals);
  {
    // The top bar keeps "Manufactured" until the user moves.
    const QSignalBlocker quiet(PageControl1);
    // The blocker holds back the tab widget's own currentChanged, and with it the panel text, but
    // the page still changes. Signals flow again at the closing brace, so later moves update the
    // panel.
    PageControl1->setCurrentWidget(tsFormula);
  }
  fBOM_ID = -1;
  f_PID = -1;
  AddButton->setEnabled(false);
  const QDateTime now = platform::Clock::Now();
  // The range must be set before LoadHistory, which takes no arguments. It reaches one day either
  // side of this moment and not of midnight: opened on 10 March at 14:30, it runs from 9 March
  // 14:30 to 11 March 14:30, so a run made on the morning of the 9th falls outside.
  sDate = now.addDays(-1);
  eDate = now.addDays(1);
  LoadHistory();
  // The product lists as the store has them now.
  DBLookupComboBox1->SetSource(stock::AllProductsSource());
  DBLookupComboBox2->SetSource(stock::AllProductsSource());
  ReloadFormulas(FormulaID());
}

void TfrmManufacture::FormClose() {
  // Stopped first, so that a pending timeout does not start work on a screen that is closing.
  tmManNumber->stop();
  // Leaves the formula grid without records, after which GridRow gives -1 for it.
  qFormulaLines.SetData({}, {});
  // The commit and the stock holding below both go through the main form, so without one the
  // closing ends here.
  if (!MainForm) return;
  // A read-only end of what the screen read: its writes committed in their own units.
  MainForm->CommitWork();
  MainForm->SaveStockHolding = true;
  MainForm->Save_Stock_Holding(false);
}

// ---- moving between pages ----

void TfrmManufacture::ShowPage(QWidget* pPage) {
  PageControl1->setCurrentWidget(pPage);
  // Set here as well as by the signal, because Qt emits no currentChanged when the page is already
  // current. Just after opening, the formula page is current while the panel reads "Manufactured";
  // asking for that page again must still show its caption.
  pInfopanel->setText(PageControl1->tabText(PageControl1->currentIndex()));
}

void TfrmManufacture::NavigatePages(const QString& pDirection) {
  // Forward and back both go between the run and the history; the formula page leads to the run.
  (void)pDirection;
  // Pressing either button three times from the formula page leads to the run, the history and the
  // run again. The formula page is reached by its tab or its own button, not from here.
  ShowPage(PageControl1->currentWidget() == tsManufacturing ? tsHistory : tsManufacturing);
}

namespace purchasing {

// The form lives on the stack, and ShowModal returns when it is closed, so each call starts with a
// new screen and nothing typed carries over. The maximized state is set before showing; the size
// from the constructor is then what the window returns to when restored.
void ShowManufacture(QWidget* pOwner) {
  TfrmManufacture form(pOwner);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.ShowModal();
}

}  // namespace purchasing
