// The inventory screen: its controls and menus, showing and closing, keys, and the grid's clicks and
// detail panels.
#include "pos/stockcounts/StockOU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"
#include "platform/Registry.h"
#include "pos/catalogue/FinderCellPainter.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/WriteUnit.h"
#include "pos/orders/EcommIntegrationAPI.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/stockservices/PinfoU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// The constructor builds the inventory screen in code, FormShow restores its settings and loads
// the first list, and FormClose ends the reading and starts the follow-up work. The list is a
// paged model, fRows, shown by DBGrid1. Keys and mouse presses reach eventFilter before the grid;
// it keeps the anchor sRecNo1 and the shifted flag, which DBGrid1CellClick then uses to extend the
// selection before Click_Grid refills the detail panels. sRecNo1, sRecNo2 and pRow count rows from
// 1, while the model counts from 0.
std::function<QString(const REcommImageUpload&)> TViewPForm::API_UploadImage = [](const REcommImageUpload& u) {
  return EcommOffScreen([&u] {
    // The worker lives on the stack of this call, so it is gone once the upload's answer has been
    // returned.
    TEcommAPI_Worker worker(QString(), QString(), false);
    return worker.API_UploadImage(u.ProviderID, u.UserID, u.WarehouseID, u.WarehouseSyncID, u.Picture, u.FileName);
  });
};

namespace {

// The handle is asked for at each use and not kept, so a query uses the connection's current
// database.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

QTableWidget* SmallGrid(QWidget* parent, const QStringList& titles) {
  auto* g = new QTableWidget(0, int(titles.size()), parent);
  g->setHorizontalHeaderLabels(titles);
  g->verticalHeader()->hide();
  g->verticalHeader()->setDefaultSectionSize(20);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

// Replaces the grid's rows with the query's, matching columns by position: the select list must
// follow the order of the titles given to SmallGrid. Query columns beyond the titles are ignored.
// The grid owns the items it is given and deletes them when the row count drops to 0.
void Fill(QTableWidget* grid, QSqlQuery& q) {
  grid->setRowCount(0);
  while (q.next()) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
  }
}

QLineEdit* TotalBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setMinimumWidth(150);
  return e;
}

}  // namespace

// BuildLayout has to come first, because BuildMenus adds to the MainMenu it creates.
TViewPForm::TViewPForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("ViewPForm");
  setWindowTitle("Inventory");
  BuildLayout();
  BuildMenus();
  BuildPictureControls();
  BuildExportMenus();
  BuildSupplierMenus();
  BuildRecipeMenus();
  BuildPriceControls();
  BuildPriceGroupControls();
  BuildReportMenus();
  BuildFlagControls();
  BuildCloudMenus();
  BuildMarketplaceMenus();
  fTotals = new inventory::TTotalsWorker(this);
  FormCreate();
  BuildEcommTab();
}

// Taking the tabs down changes the current tab; the tab handlers must not run on members already gone.
TViewPForm::~TViewPForm() { platform::ReleaseHandlers(*this); }

void TViewPForm::BuildLayout() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 0, 4, 4);
  root->setSpacing(4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  // Search and view choices.
  auto* top = new QHBoxLayout;
  PageControl1 = new QTabWidget(this);
  PageControl1->setMaximumHeight(110);
  // Every tab stays in sight: the captions narrow instead of hiding tabs behind scroll arrows.
  PageControl1->tabBar()->setUsesScrollButtons(false);
  PageControl1->tabBar()->setElideMode(Qt::ElideRight);
  PageControl1->tabBar()->setExpanding(false);
  // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
  // The other two pages work the same way.
  auto* search = new QWidget;
  auto* sg = new QGridLayout(search);
  sg->setContentsMargins(4, 4, 4, 4);
  PhraseEdit = new QLineEdit(search);
  PhraseEdit->setPlaceholderText("Find phrase");
  FieldBox = new QComboBox(search);
  FieldBox->setMinimumWidth(150);
  CompareBox = new QComboBox(search);
  CompareBox->addItems({"=", "<>", ">", "<", ">=", "<="});
  FieldSearchEdit = new QLineEdit(search);
  sg->addWidget(new QLabel("Phrase", search), 0, 0);
  sg->addWidget(PhraseEdit, 0, 1, 1, 3);
  sg->addWidget(new QLabel("Field", search), 1, 0);
  sg->addWidget(FieldBox, 1, 1);
  sg->addWidget(CompareBox, 1, 2);
  sg->addWidget(FieldSearchEdit, 1, 3);
  PageControl1->addTab(search, "Search...");
  auto* category = new QWidget;
  auto* cg = new QGridLayout(category);
  cg->setContentsMargins(4, 4, 4, 4);
  BuildSearchControls(category, cg);
  PageControl1->addTab(category, "Category / Item code");

  auto* ecom = new QWidget;
  auto* eg = new QGridLayout(ecom);
  eg->setContentsMargins(4, 4, 4, 4);
  edtEcomName = new QLineEdit(ecom);
  edtEcomPicture = new QLineEdit(ecom);
  edtEcomTag = new QLineEdit(ecom);
  TagBox = new QComboBox(ecom);
  cbSendTag = new QCheckBox("Send Brand", ecom);
  cbImagePreview = new QCheckBox("Show Image Preview", ecom);
  cbImagePreview->setChecked(true);
  eg->addWidget(new QLabel("Name", ecom), 0, 0);
  eg->addWidget(edtEcomName, 0, 1);
  eg->addWidget(new QLabel("Picture", ecom), 0, 2);
  eg->addWidget(edtEcomPicture, 0, 3);
  eg->addWidget(new QLabel("Tag", ecom), 1, 0);
  eg->addWidget(edtEcomTag, 1, 1);
  eg->addWidget(TagBox, 1, 2);
  eg->addWidget(cbSendTag, 1, 3);
  eg->addWidget(cbImagePreview, 1, 4);
  PageControl1->addTab(ecom, "Ecomm");
  top->addWidget(PageControl1, 3);

  auto* views = new QFrame(this);
  views->setFrameShape(QFrame::StyledPanel);
  auto* vg = new QGridLayout(views);
  vg->setContentsMargins(4, 4, 4, 4);
  rbPerSupplier = new QRadioButton("View per supplier", views);
  rbAllProducts = new QRadioButton("View all products    or ", views);
  SupplierLabel = new QLabel("Supplier", views);
  Comp_ComboBox = new QComboBox(views);
  Comp_ComboBox->setMinimumWidth(170);
  MakeBox = new QComboBox(views);
  MakeBox->setMinimumWidth(120);
  rgOrderBy = new QComboBox(views);
  rgOrderBy->addItems({"Order by Product", "Order by Category"});
  vg->addWidget(rbPerSupplier, 0, 0);
  vg->addWidget(rbAllProducts, 1, 0);
  vg->addWidget(SupplierLabel, 0, 1);
  vg->addWidget(Comp_ComboBox, 0, 2);
  vg->addWidget(new QLabel("Make", views), 1, 1);
  vg->addWidget(MakeBox, 1, 2);
  vg->addWidget(rgOrderBy, 2, 2);
  top->addWidget(views, 2);
  root->addLayout(top);

  // The grid and the side panel.
  auto* middle = new QHBoxLayout;
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = inventory::DefaultColumns();
  // The model is given a pointer to the grid's own column list, not a list of its own. After the
  // columns change it must be told through ColumnsChanged, as FormShow does.
  fRows = new inventory::TInventoryRows(&DBGrid1->Columns, this);
  fRows->RowsShown = [this] { return finder::RowsInView(*DBGrid1); };
  DBGrid1->setModel(fRows);
  // A list found at a product far down holds only the rows near it: scrolling up near its first row reads
  // the page above, and the rows in view stay where they were.
  connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Nothing is read when the first row of the list is already held. fReadingAbove stops the
    // handler from entering itself, since inserting rows and scrollTo both move the scroll bar.
    if (fRows->AtStart() || fReadingAbove) return;
    const int top = DBGrid1->rowAt(0);
    // Reads once the top row is within a quarter of a screen of the first row held. With 20 rows
    // in view that means rows 0 to 4; with 3 in view the quarter rounds to 0 and max makes it row
    // 0 alone. rowAt gives -1 when there is no row at the top.
    if (top < 0 || top >= std::max(1, finder::RowsInView(*DBGrid1) / 4)) return;
    fReadingAbove = true;
    const int added = fRows->FetchAbove();
    // The new rows go in above and push the old ones down. If row 2 was at the top and 50 were
    // added, the same product is now row 52, which is scrolled back to the top.
    if (added > 0) DBGrid1->scrollTo(fRows->index(top + added, 0), QAbstractItemView::PositionAtTop);
    fReadingAbove = false;
  });
  // The finder's cell painter: each text laid out once, not measured and laid out again per cell.
  auto* painter = new finder::TFinderCellPainter(DBGrid1);
  painter->PaintCellsOf(*DBGrid1);
  DBGrid1->setItemDelegate(painter);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // In this mode a plain click toggles its row and leaves the other selected rows alone. Ranges
  // with Shift are therefore built by hand in DBGrid1CellClick.
  DBGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->verticalHeader()->setDefaultSectionSize(22);
  DBGrid1->RefreshGrid();
  // Two filters are needed: key events go to the grid itself, while mouse and paint events go to
  // its viewport.
  DBGrid1->installEventFilter(this);
  DBGrid1->viewport()->installEventFilter(this);
  middle->addWidget(DBGrid1, 4);

  SidePanel = new QFrame(this);
  SidePanel->setFrameShape(QFrame::StyledPanel);
  SidePanel->setFixedWidth(260);
  auto* side = new QVBoxLayout(SidePanel);
  side->setContentsMargins(4, 4, 4, 4);
  NameLabel = new QLabel(SidePanel);
  NameLabel->setWordWrap(true);
  NameLabel->setStyleSheet("font-weight: bold");
  MDescription = new QPlainTextEdit(SidePanel);
  MDescription->setReadOnly(true);
  MDescription->setMaximumHeight(80);
  LocationGrid = SmallGrid(SidePanel, {"Location", "In Stock", "Last Update", "Qty Added"});
  CodeGrid = SmallGrid(SidePanel, {"Code", "Type"});
  SupplierGrid = SmallGrid(SidePanel, {"Supplier"});
  side->addWidget(NameLabel);
  side->addWidget(MDescription);
  side->addWidget(LocationGrid);
  side->addWidget(CodeGrid);
  side->addWidget(SupplierGrid);
  BatchPanel = new QFrame(SidePanel);
  auto* batch = new QVBoxLayout(BatchPanel);
  batch->setContentsMargins(0, 0, 0, 0);
  BatchGrid = SmallGrid(BatchPanel, {"Batch", "Qty", "Expiry"});
  batch->addWidget(BatchGrid);
  side->addWidget(BatchPanel);
  // The picture panel stands beside the list on its own: a picture linked while the details are hidden still shows.
  ImagePanel = new QFrame(this);
  ImagePanel->setFrameShape(QFrame::StyledPanel);
  ImagePanel->setFixedWidth(260);
  auto* image = new QVBoxLayout(ImagePanel);
  image->setContentsMargins(4, 4, 4, 4);
  ProductImage = new QLabel(ImagePanel);
  ProductImage->setMinimumHeight(180);
  ProductImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ProductImage->setScaledContents(false);
  edtImage_URL = new QLineEdit(ImagePanel);
  edtEcom_Image = new QLineEdit(ImagePanel);
  image->addWidget(ProductImage);
  image->addWidget(edtImage_URL);
  image->addWidget(edtEcom_Image);
  ImagePanel->setVisible(false);
  BatchPanel->setVisible(false);
  SidePanel->setVisible(false);
  middle->addWidget(ImagePanel);
  middle->addWidget(SidePanel);
  root->addLayout(middle, 1);

  // Totals.
  auto* totals = new QGridLayout;
  CalcLabel = new QLabel("Calculated for items displayed =>", this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setVisible(false);
  CostEdit = TotalBox(this);
  SellEdit = TotalBox(this);
  GPEdit = TotalBox(this);
  CostEdit2 = TotalBox(this);
  SellEdit2 = TotalBox(this);
  GPEdit2 = TotalBox(this);
  ItemCountLabel = new QLabel(this);
  laSortOrder = new QLabel("Not sorted", this);
  ActivityIndicator1 = new QProgressBar(this);
  // A range of 0 to 0 makes Qt show a moving busy bar without a percentage.
  ActivityIndicator1->setRange(0, 0);
  ActivityIndicator1->setMaximumWidth(80);
  ActivityIndicator1->setVisible(false);
  totals->addWidget(CalcLabel, 0, 0);
  // Shares its cell with CalcLabel, so the two would overlap if both were visible.
  totals->addWidget(ProgressBar1, 0, 0);
  totals->addWidget(CostEdit, 0, 1);
  totals->addWidget(SellEdit, 0, 2);
  totals->addWidget(GPEdit, 0, 3);
  totals->addWidget(ItemCountLabel, 0, 4);
  totals->addWidget(new QLabel("All stock =>", this), 1, 0);
  totals->addWidget(CostEdit2, 1, 1);
  totals->addWidget(SellEdit2, 1, 2);
  totals->addWidget(GPEdit2, 1, 3);
  totals->addWidget(laSortOrder, 1, 4);
  totals->addWidget(ActivityIndicator1, 1, 5);
  root->addLayout(totals);

  // clicked comes from the user and not from setChecked, so FormShow can set these buttons without
  // starting a search.
  connect(rbPerSupplier, &QRadioButton::clicked, this, [this] { PerSupplierMouseDown(); });
  connect(rbAllProducts, &QRadioButton::clicked, this, [this] { AllProductsMouseDown(); });
  // activated is sent for a user's choice only. FormShow and the F2 key can move this box with
  // setCurrentIndex without reloading the list.
  connect(Comp_ComboBox, qOverload<int>(&QComboBox::activated), this, [this] {
    SearchInt = 5;
    UpdateCellClick();
  });
  connect(MakeBox, qOverload<int>(&QComboBox::activated), this, [this] { MakeBoxClick(); });
  // The click handler counts from 1, so model row 0 is passed as 1.
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { DBGrid1CellClick(i.row() + 1); });
}

// Said before any code is asked: the right of a screen that is not there guards nothing.
void TViewPForm::NotAvailable(const QString& pScreen, int /*pRight*/) {
  TMainForm::ScreenNotAvailable(pScreen);
}

void TViewPForm::BuildMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  QMenu* file = MainMenu->addMenu("File");
  item(file, "Image upload - get URL", [this] { Imageupload1Click(); });
  QMenu* imports = file->addMenu("Import");
  item(imports, "Products - From CSV Template", [this] { ImportFile1Click(); });
  item(imports, "Set New Item Qty", [this] { ImportQty1Click(); });
  QMenu* codes = imports->addMenu("Import Item Codes...")->addMenu("As Column..");
  item(codes, "Barcode", [this] { Barcode5Click(); });
  QMenu* integration = imports->addMenu("Integration");
  item(integration, "Info - Help", [this] { Info1Click(); });
  QMenu* columns = file->addMenu("Columns");
  item(columns, "Load columns order", [this] { SaveColums1Click(); });
  item(columns, "Save columns order", [this] { SaveColumorder1Click(); });
  item(file, "Exit", [this] { close(); });

  QMenu* products = MainMenu->addMenu("Products");
  item(products, "Item Codes", [this] { Barcode1Click(); });
  item(products, "New...", [this] { OpenStockItemEditor(false); });
  QMenu* edit = products->addMenu("Edit...");
  item(edit, "Product of the day", [this] { Productoftheday1Click(); });
  item(edit, "Description...", [this] { Description1Click(); });
  item(edit, "Transfer Product", [this] { TransferItem1Click(); });
  item(products, "Change Name", [this] { ChangeProductName(); });
  item(products, "Delete product", [this] { DeleteProduct1Click(); });
  QMenu* recipes = products->addMenu("Recipes");
  item(recipes, "Create", [this] { Create2Click(); });
  item(products, "Date Created", [this] { FilterByDateCreated(); });
  item(products, "Suggested Orders", [this] { StockLow1Click(); });
  item(products, "Manufacture", [this] { Manufacture1Click(); });
  item(products, "Promotions", [this] { Button12Click(); });

  QMenu* recipe = MainMenu->addMenu("Recipe");
  item(recipe, "Recipe Summary", [this] { ViewProductLinks1Click(); });
  item(recipe, "Delete Recipe Items From Product", [this] { RecepiItems1Click(); });

  QMenu* reports = MainMenu->addMenu("Reports");
  item(reports, "Print...", [this] {
    RefreshQueries();
    TStockOForm options(this);
    options.OnViewStockHolding = [this] { TotalGoodsinstock2Click(); };
    options.ShowModal();
  });
  item(reports, "Stock sold", [this] { AnalyseProducts1Click(); });
  item(reports, "Total Cost of Products", [this] { TotalGoodsinstock2Click(); });

  QMenu* labels = MainMenu->addMenu("Labels");
  item(labels, "Design", [this] { Design1Click(); });
  QMenu* print = labels->addMenu("Print Label");
  item(print, "Barcode", [this] { Barcode2Click(); });
  BuildLabelMainEntries(labels);

  QMenu* suppliers = MainMenu->addMenu("Suppliers");
  item(suppliers, "Change name", [this] { ChangeName1Click(); });
  item(suppliers, "Transfer all products", [this] { Transfer1Click(); });

  QMenu* ecomm = MainMenu->addMenu("Ecomm");
  QMenu* name = ecomm->addMenu("Set Product Name");
  AsBrandModel1 = item(name, "As Brand + Model", [this] { AsBrandModel1Click(); });
  AsBrandModel1->setCheckable(true);
  KeepAsProductName1 = item(name, "Keep as Product Name", [this] {
    // Qt flips a checkable action before it reports the click, so isChecked() is already the new
    // state. The brand and model entry gets the opposite, and its handler serves both entries.
    AsBrandModel1->setChecked(!KeepAsProductName1->isChecked());
    AsBrandModel1Click();
  });
  KeepAsProductName1->setCheckable(true);

  QMenu* options = MainMenu->addMenu("Options");
  ViewAllAtStartup1 = options->addAction("View all products at startup");
  ViewAllAtStartup1->setCheckable(true);
  // The setting is written on every change of the tick, including one made by code. FormShow
  // therefore blocks the signal while it restores the tick.
  connect(ViewAllAtStartup1, &QAction::toggled, this, [](bool on) {
    platform::Registry().WriteBool("inventory", "viewall", on);
  });
  SetPriceOnEnter1 = options->addAction("Set Price On Enter");
  SetPriceOnEnter1->setCheckable(true);
  // The two Enter options can be ticked together. eventFilter asks for the price option first, so
  // that one wins.
  SetDiscOnEnter1 = options->addAction("Set Disc On Enter");
  SetDiscOnEnter1->setCheckable(true);
  BuildEditMenus();
}

int TViewPForm::CurrentRow() const {
  const QModelIndex i = DBGrid1->currentIndex();
  // No row stands in for a missing one, so commands get -1 when nothing is current. An index past
  // the rows now held, as after the list became shorter, counts as none as well.
  return i.isValid() && i.row() < fRows->Count() ? i.row() : -1;
}

int TViewPForm::CurrentProductID() const {
  const int r = CurrentRow();
  // 0 means no product; the detail queries are run with it and the picture code tests for it.
  return r < 0 ? 0 : fRows->Value(r, "PRODUCTID").toInt();
}

QList<int> TViewPForm::SelectedGridRows() const {
  QList<int> rows;
  for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows << i.row();
  // Selection order depends on how the user clicked; sorting gives the rows from top to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString TViewPForm::ColumnFile() const {
  return QDir(MainForm ? MainForm->theApplocation : QString()).filePath("files/PGrid.ini");
}

// ---- showing and closing ----

void TViewPForm::FormShow() {
  if (MainForm) rgOrderBy->setCurrentIndex(MainForm->ReadStockOrderBy() == 1 ? 1 : 0);
  ReadSendTagSetting();
  LoadMakeTags();
  const platform::Registry reg;
  // Without a stored choice the default makes brand and model the ticked entry. The second entry
  // is set to the opposite, so exactly one is ticked.
  const bool brandModel = reg.ReadString("Ecomm", "ProductName", "Brand_Model") == QLatin1String("Brand_Model");
  AsBrandModel1->setChecked(brandModel);
  KeepAsProductName1->setChecked(!brandModel);
  // A read-only refresh: the screen reads what other tills committed.
  if (MainForm) MainForm->CommitWork();
  BatchPanel->setVisible(MainForm && MainForm->gBatchTracking);
  const bool viewAll = MainForm ? MainForm->GetBool_RegInfo("inventory", "viewall", true) : true;
  // Override cursors form a stack, so each one set needs one restore. That is why the failure path
  // restores it too before passing the error on.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    PageControl1->setCurrentIndex(0);
    // Lowered for this one refresh when the full list is loaded further down anyway. It is raised
    // again on success and on failure, so that later refreshes are not affected.
    fSupplierListOnRefresh = !viewAll;
    RefreshQueries();
    fSupplierListOnRefresh = true;
    rbPerSupplier->setChecked(true);
    PhraseEdit->setFocus();
    if (Comp_ComboBox->count() > 0) Comp_ComboBox->setCurrentIndex(0);
  } catch (...) {
    fSupplierListOnRefresh = true;
    QGuiApplication::restoreOverrideCursor();
    throw;
  }
  QGuiApplication::restoreOverrideCursor();
  CompareBox->setCurrentIndex(0);
  // The order matters: the saved layout changes the grid's columns, then the model is told, and
  // then the grid is redrawn from both.
  if (MainForm) MainForm->ReadColums(ColumnFile(), DBGrid1);
  fRows->ColumnsChanged();
  DBGrid1->RefreshGrid();
  {
    // Without the blocker, restoring the tick would send toggled and write the setting back to the
    // registry merely because the screen was opened.
    const QSignalBlocker block(ViewAllAtStartup1);
    ViewAllAtStartup1->setChecked(viewAll);
  }
  if (viewAll) {
    SearchInt = 2;
    rbAllProducts->setChecked(true);
    SetProductLabel();
    ViewAllProducts();
    // Shown on screen, the totals start once the first page is drawn (or shortly, should no drawing come).
    if (DBGrid1->viewport()->isVisible()) {
      // Set before ShowGridTotals is called. ReleaseTotals is then reached from the first paint
      // seen by eventFilter or from the 250 ms timer, whichever is earlier, so a window that is
      // never painted still gets its totals.
      fHoldTotals = true;
      QTimer::singleShot(250, this, [this] { ReleaseTotals(); });
    }
    ShowGridTotals();
  } else {
    rbPerSupplier->setChecked(true);
    SetProductLabel();
    ViewPerSupplier();
  }
  // Last, so that the editor for a new product opens over a screen whose list is already loaded.
  if (fShowCreate) OpenStockItemEditor(false);
}

void TViewPForm::FormClose() {
  if (MainForm) MainForm->Product_Vis = false;
  // A read-only end of what the screen read: its writes committed in their own units.
  if (MainForm) MainForm->CommitWork();
  fRows->Clear();
  // Every stock sheet is locked once the inventory closes; a failure leaves them as they were.
  try {
    RunWriteUnit([](const QSqlDatabase& db) { ExecSql(db, "update STOCKTAKES set LOCKSTOCKTAKE = true"); });
  } catch (const std::exception&) {
  }
  if (MainForm) {
    MainForm->SaveStockHolding = true;
    MainForm->Save_Stock_Holding(false);
    // Nobody asked for the sync: it says nothing on screen.
    if (MainForm->fAutoSyncActive) {
      // The object has to be named: its effect lasts until the end of this block and so covers the
      // sync, while an unnamed one would end before DoAutoSync starts.
      const TUnattendedWork unattended(*MainForm);
      MainForm->DoAutoSync("Products_EditProd");
    }
    if (MainForm->fCaseLotActive && MainForm->fCaseInventoryUpdate) SendCaselotChanges();
  }
}

// ---- keys ----

void TViewPForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    // The panel must be visible before the two calls below, because both return at once while it
    // is hidden.
    if (!SidePanel->isVisible()) SidePanel->setVisible(true);
    ShowDescriptionAndLocations();
    ShowCodesAndSuppliers();
    // The list has no supplier column: the product's first supplier.
    if (CurrentProductID() > 0 && MainForm) {
      const int supplier = MainForm->getsupplier(CurrentProductID());
      const int i = Comp_ComboBox->findData(supplier);
      // findData gives -1 for a supplier that is not in the box, and the box then keeps its
      // choice. The list is not reloaded, since setCurrentIndex does not send activated.
      if (i >= 0) Comp_ComboBox->setCurrentIndex(i);
    }
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TViewPForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Delete is swallowed here so that the grid does not act on it; products are deleted through
    // the menu.
    if (k->key() == Qt::Key_Delete) return true;
    // Tested before the plain Enter below, which would otherwise take Ctrl+Enter as a price,
    // discount or quantity entry.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
      EditProductLinks(1);
      return true;
    }
    // The filter sees the key before the grid moves, so this is the row the user starts from.
    // While shifted stays set the anchor is not moved. Model row 4 is stored as 5, and no row as
    // 0.
    if (!shifted) sRecNo1 = CurrentRow() + 1;
    shifted = k->modifiers() & Qt::ShiftModifier;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter does one of three edits: price, discount or, with neither option ticked, quantity.
      // Returning true keeps the grid from handling the key as well.
      if (SetPriceOnEnter1->isChecked())
        Addselected1Click();
      else if (SetDiscOnEnter1->isChecked())
        SetSpecialPriceDiscount();
      else
        SetQtyInStock();
      return true;
    }
  }
  // Any key released ends the range, not only Shift. Shift can therefore still be down while the
  // flag is false, which is why the mouse branch looks at the click's own modifiers.
  if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) shifted = false;
  // The selection waits until the box has handled the mouse release itself, so that the click does
  // not undo it.
  if (watched == ItemCodeEdit && event->type() == QEvent::MouseButtonRelease)
    QTimer::singleShot(0, ItemCodeEdit, [this] { ItemCodeEdit->selectAll(); });
  // The filter runs before the viewport paints. The zero timer moves the release behind this
  // paint, so the rows appear first.
  if (fHoldTotals && watched == DBGrid1->viewport() && event->type() == QEvent::Paint)
    QTimer::singleShot(0, this, [this] { ReleaseTotals(); });
  // A click with Shift held extends the range whatever key went before: the click's own modifiers say.
  if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    const QModelIndex i = DBGrid1->indexAt(m->position().toPoint());
    if (!(m->modifiers() & Qt::ShiftModifier)) {
      shifted = false;
      // A plain click sets the anchor for a later Shift click. A click below the last row has no
      // index and keeps the old anchor.
      sRecNo1 = i.isValid() ? i.row() + 1 : sRecNo1;
    } else if (!shifted) {
      shifted = true;
      // With no anchor yet, the row that is current before this click becomes the start of the
      // range. If there is no current row either the anchor is 0, and DBGrid1CellClick adds no
      // range.
      if (sRecNo1 <= 0) sRecNo1 = CurrentRow() + 1;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

// ---- the grid's click and detail panels ----

void TViewPForm::DBGrid1CellClick(int pRow) {
  sRecNo2 = pRow;
  if (shifted && sRecNo1 > 0) {
    // Repainting is held back so that a long range is drawn once and not row by row.
    DBGrid1->setUpdatesEnabled(false);
    QItemSelectionModel* sel = DBGrid1->selectionModel();
    for (int r : inventory::ShiftRange(sRecNo1, sRecNo2)) {
      // A row in the range may lie on a page not read yet, so the model reads on up to it. If it
      // cannot, the range ends there. Row number 3 is model row 2, hence the minus one.
      if (!fRows->FetchTo(r - 1)) break;
      sel->select(fRows->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    DBGrid1->setUpdatesEnabled(true);
  }
  // NoUpdate makes the clicked row current without changing the selection; a selecting command
  // could undo what the click and the range have just marked.
  if (pRow > 0 && fRows->FetchTo(pRow - 1))
    DBGrid1->selectionModel()->setCurrentIndex(fRows->index(pRow - 1, 0), QItemSelectionModel::NoUpdate);
  Click_Grid();
}

void TViewPForm::Click_Grid() {
  const int row = CurrentRow();
  edtEcomName->setText(fRows->Value(row, "PRODUCTNAME").toString());
  // Emptied so that the picture of the product clicked before does not stay beside the new name.
  edtEcomPicture->clear();
  if (cbSendTag->isChecked())
    edtEcomTag->setText(fRows->Value(row, "PRODUCER").toString());
  else
    edtEcomTag->clear();
  ShowDescriptionAndLocations();
  ShowCodesAndSuppliers();
  ShowProductBatches();
  ShowImagePreview();
}

void TViewPForm::ShowProductBatches() {
  const bool on = MainForm && MainForm->gBatchTracking;
  // The setting is read at each click, and with batch tracking off no query is run.
  BatchPanel->setVisible(on);
  if (!on) return;
  // Only active batches are listed, ordered by expiry date. The three columns follow the order of
  // BatchGrid's titles.
  QSqlQuery q = ExecSql(Store(),
                        "select DESCRIPTION, QTY, EXPIRYDATE from PRODUCTBATCH where PRODUCTID = ? and "
                        "ACTIVEBATCH = true order by EXPIRYDATE",
                        {CurrentProductID()});
  Fill(BatchGrid, q);
}

void TViewPForm::ShowImagePreview() {
  // With the preview switched off the panel is left as it is, neither filled nor hidden.
  if (!cbImagePreview->isChecked()) return;
  // An empty hook must not be called, so it is tested first; without a hook, a product or a
  // picture the panel is hidden.
  const bool shown = TPriceListHooks::GetProdImageURL && CurrentProductID() > 0 &&
                     TPriceListHooks::GetProdImageURL(CurrentProductID(), ProductImage);
  ImagePanel->setVisible(shown);
  if (shown) {
    // Both boxes take their text from the tool tip of the picture label, so whatever fills the
    // label has to set its tool tip as well.
    edtImage_URL->setText(ProductImage->toolTip());
    edtEcom_Image->setText(ProductImage->toolTip());
  }
}

void TViewPForm::ShowDescriptionAndLocations() {
  // A hidden panel costs no queries. Whoever shows the panel has to call this again, as the F2 key
  // does.
  if (!SidePanel->isVisible()) return;
  const int pid = fRows->Count() > 0 ? CurrentProductID() : 0;
  NameLabel->setText(fRows->Value(CurrentRow(), "PRODUCTNAME").toString());
  QSqlQuery d = ExecSql(Store(), "select first 1 NOTE from DESCRIPTION where TABLEID = ?", {pid});
  // Product 0 is tested before the row is read, so a note stored under 0 is not shown. The note
  // holds line breaks as a backslash followed by n, two characters that become one real line break
  // here.
  if (pid > 0 && d.next())
    MDescription->setPlainText(d.value(0).toString().replace("\\n", "\n"));
  else
    MDescription->clear();
  QSqlQuery l = ExecSql(Store(),
                        "select LOCATION, QUANTITY, LASTUPDATED, QUANTITYADDED from LOCATION where TABLEID = ? "
                        "order by LOCATION",
                        {pid});
  Fill(LocationGrid, l);
}

void TViewPForm::ShowCodesAndSuppliers() {
  if (!SidePanel->isVisible()) return;
  const int pid = CurrentProductID();
  NameLabel->setText(fRows->Value(CurrentRow(), "PRODUCTNAME").toString());
  // Codes of the type 'Cost C' appear as 'Bin' in the grid; the stored type is not changed. TYPE
  // is quoted so that it is read as a column name.
  QSqlQuery c = ExecSql(Store(),
                        "select BARCODE, iif(\"TYPE\" = 'Cost C', 'Bin', \"TYPE\") from BARCODE where PRODUCTID = ? "
                        "order by BARCODEID",
                        {pid});
  Fill(CodeGrid, c);
  // A product can be linked to several suppliers, each giving one row. The inner join drops links
  // whose supplier no longer exists.
  QSqlQuery s = ExecSql(Store(),
                        "select S.COMPANYNAME from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = R.SUPPLIERID "
                        "where R.PRODUCTID = ? order by S.COMPANYNAME",
                        {pid});
  Fill(SupplierGrid, s);
}

void TViewPForm::DoUpDate() {
  ShowDescriptionAndLocations();
  ShowCodesAndSuppliers();
  // The list comes after the panels, so the panels show the product that was current before the
  // list is refreshed.
  UpdateCellClick();
}

void TViewPForm::TotalGoodsinstock2Click() {
  TPinfoForm info(this);
  info.ShowModal();
}

// ---- opening ----

void ShowInventoryScreen(QWidget* owner, bool pShowCreate) {
  auto* form = new TViewPForm(owner);
  // The form deletes itself when it is closed, so the pointer must not be kept or used after that.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Must come before the form is shown, because FormShow reads the create flag at its end.
  if (pShowCreate) form->ShowCreate();
  // Maximised on the opener's screen also where no window manager maximises it.
  platform::ShowMaximisedOn(*form, owner);
}

void InstallInventoryScreen() {
  // Until this has run, the menu's hook does not lead to this screen. The menu that calls it
  // becomes the owner, and the screen opens maximised where that menu is.
  SelectLinks.ShowViewPForm = [](TSelectForm& menu) { ShowInventoryScreen(&menu); };
}
