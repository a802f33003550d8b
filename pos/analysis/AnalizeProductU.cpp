/*
 * Builds the screen's widgets, menus and connections, fills its selection boxes and gathers the
 * user's choices for the query. A typical command stores its choice in a member such as
 * ViewInteger or fOrderBy and calls Refresh; State() packs those members and the widgets' contents
 * into one TItemsSoldState. The constructor has to run Build first, because later builders attach
 * to the menu bar and button row it lays out. FormShow resets the choices to today's list, fills
 * the boxes and starts the timer for an opener's report. Closing cancels a running read, then
 * stores position, width and stock holding.
 */
#include "pos/analysis/AnalizeProductU.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/StockLowU.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/StockReconU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Without the data module this gives a default-constructed, invalid connection instead of
// dereferencing null, so callers need no check of their own.
QSqlDatabase MainDb() { return dmDBConnection ? dmDBConnection->QueltoDBConnection.Db() : QSqlDatabase(); }

// Fills a box with (text, key) pairs of a statement's first two columns; the box starts cleared.
void FillBox(QComboBox* box, const QString& sql) {
  // Clearing comes before the try, so a failed statement leaves an empty box and not the entries
  // of an earlier fill.
  box->clear();
  try {
    // The key is the first column and the text the second: "select SUPPLIERID, COMPANYNAME" shows
    // the company name and keeps the id as the entry's data. Lists without an id therefore select
    // the same column twice.
    QSqlQuery q = ExecSql(MainDb(), sql);
    while (q.next()) box->addItem(q.value(1).toString(), q.value(0));
  } catch (const platform::Exception&) {
    // A box that cannot be filled stays empty; the list itself says what went wrong.
  }
  // Qt selects the first entry when items are added to an empty box. Without this reset KeyOf
  // would report that entry's key as if the user had chosen it.
  box->setCurrentIndex(-1);
}

// Gives -1 when nothing is chosen, and also when the text of an editable box has been erased while
// its index still points at an entry. Data that is no number yields 0, not -1, so this suits the
// boxes keyed by id and not those keyed by category name.
int KeyOf(const QComboBox* box) {
  return box->currentIndex() >= 0 && !box->currentText().isEmpty() ? box->currentData().toInt() : -1;
}

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  return e;
}

}  // namespace

TAnalizeProductForm::TAnalizeProductForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("AnalizeProductForm");
  setWindowTitle("Items sold and credited");
  Build();
  BuildPrintCommands();
  BuildHourlyCommands();
  // Build keeps the menu bar in a local variable, so it is fetched back from the layout that Build
  // attached it to.
  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  // Finds the button row by its content: indexOf looks at a layout's direct items, so the row that
  // holds RefreshBtn itself matches and the layouts around it do not. Moving RefreshBtn to another
  // row moves the location commands with it.
  for (QBoxLayout* row : layout()->findChildren<QBoxLayout*>())
    if (row->indexOf(RefreshBtn) >= 0) BuildLocationCommands(bar, row);
  BuildSupplierCommands(bar);
  BuildCorrectionCommands(bar);
  BuildLinkCommands();
  fWorker = new inventory::TTotalsWorker(this);
  if (MainForm) MainForm->CommitWork();
  // FormShow sets the same period again, so a period assigned between construction and that call
  // does not last.
  const QDate today = QDate::currentDate();
  StartDate = QDateTime(today, QTime(0, 0));
  EndDate = QDateTime(today, QTime(23, 59, 59));
}

TAnalizeProductForm::~TAnalizeProductForm() {
  // A read still under way finishes on its thread; its answer finds no screen.
  Cancel();
}

// Handlers reach the widgets through this and read the members when they run, not when they are
// connected. That is why the menus can be made before DataFilter and the grid exist.
void TAnalizeProductForm::Build() {
  auto* root = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  root->setMenuBar(menuBar);
  MainMenu = menuBar->addMenu("&View");
  // The connection holds its own copy of run, so the handler outlives this local helper. The
  // wrapper also drops the checked flag that triggered passes along.
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  add(MainMenu, "Items Sold With GP %", [this] { ViewInteger = 1; Refresh(); });
  // fProductName holds a column name, not a caption: FillBoxes puts it into its SQL as it stands,
  // and State compares it with PRODUCTNAME to choose the label.
  ShowProductName1 = add(MainMenu, "Show Product Name", [this] { fProductName = "PRODUCTNAME"; Refresh(); });
  ShowInvDescription1 = add(MainMenu, "Show Invoice Description", [this] { fProductName = "INVDESCRIPTION"; Refresh(); });
  OrderByName1 = add(MainMenu, "Order by Product Name", [this] { fOrderBy = 1; Refresh(); });
  OrderByQuantity1 = add(MainMenu, "Order by Quantity", [this] { fOrderBy = 2; Refresh(); });
  GroupByComment1 = add(MainMenu, "Group by comment - closed/credit", [this] { gGroupBy_SoldLinksComment = true; Refresh(); });
  GroupByProduct1 = add(MainMenu, "Group by product name", [this] { gGroupBy_SoldLinksComment = false; Refresh(); });
  GroupBySaleType1 = add(MainMenu, "Group by Sale Type (Cash\\Client)", [this] { gGroupBy_SaleType = true; Refresh(); });
  NoCharge1 = add(MainMenu, "No Charge", [this] { fNoCharge = true; Refresh(); });
  // Common path of the three sold-line commands. "Sold Excl VAT" passes vat 2 and ask false: no
  // message appears, the filter moves to items per invoice, gItemsoldVatFlag becomes 2 and
  // DateSearch runs. The flag is set before DateSearch so that a list started from there sees it.
  const auto perInvoice = [this](int vat, bool ask) {
    if (ask) platform::ShowMessage("Please select your date range with the corresponding time period");
    // setChecked does not emit idClicked, so DataFilterClick does not run here and start a list of
    // its own. sfPerInvoice serves as a button id and has to match the place of "Items Per
    // Invoice" in the captions below.
    DataFilter->button(analysis::sfPerInvoice)->setChecked(true);
    gItemsoldVatFlag = vat;
    DateSearch();
  };
  SoldWithTimestamps1 = add(MainMenu, "Sold with timestamps..", [perInvoice] { perInvoice(0, true); });
  SoldIncVat1 = add(MainMenu, "Sold Inc VAT", [perInvoice] { perInvoice(1, false); });
  SoldExclVat1 = add(MainMenu, "Sold Excl VAT", [perInvoice] { perInvoice(2, false); });
  ExportalltoCSV1 = add(MainMenu, "Export all to CSV", [this] { ExportalltoCSV1Click(); });
  MainMenu->addSeparator();
  Exit1 = add(MainMenu, "Exit", [this] { close(); });
  QMenu* screens = menuBar->addMenu("&Screens");
  Categories1 = add(screens, "Categories", [this] { Categories1Click(); });
  StockMovement1 = add(screens, "Stock Movement", [] { stockcounts::ShowStockRecon(nullptr); });

  // Period, commands and progress.
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  auto* period = new QGroupBox("Period", this);
  auto* pl = new QGridLayout(period);
  StartEdit = new QLineEdit(period);
  EndEdit = new QLineEdit(period);
  StartEdit->setReadOnly(true);
  EndEdit->setReadOnly(true);
  DateSearchBtn = new QPushButton("Date Search", period);
  pl->addWidget(new QLabel("From", period), 0, 0);
  pl->addWidget(StartEdit, 0, 1);
  pl->addWidget(new QLabel("To", period), 1, 0);
  pl->addWidget(EndEdit, 1, 1);
  pl->addWidget(DateSearchBtn, 2, 0, 1, 2);
  top->addWidget(period);
  connect(DateSearchBtn, &QPushButton::clicked, this, [this] { DateSearch(); });

  auto* filters = new QGroupBox("Select data filters....", this);
  auto* fl = new QGridLayout(filters);
  DataFilter = new QButtonGroup(this);
  // A caption's position becomes its button id, which State passes on as DataFilter. Reordering
  // this list changes what the query is asked for, so new filters belong at the end.
  const QStringList captions{"Product Name", "Category", "Supplier", "Items Per Invoice", "Credits only", "Items removed"};
  for (int i = 0; i < captions.size(); ++i) {
    auto* r = new QRadioButton(captions[i], filters);
    DataFilter->addButton(r, i);
    // Two buttons to a row: index 3 lands in row 1, column 1.
    fl->addWidget(r, i / 2, i % 2);
  }
  DataFilter->button(0)->setChecked(true);
  connect(DataFilter, &QButtonGroup::idClicked, this, [this] { DataFilterClick(); });
  top->addWidget(filters);

  PageControl1 = new QTabWidget(this);
  // The grid layout made here is what the row helper below casts to; a page with another kind of
  // layout would break that cast.
  const auto page = [this](const QString& name) {
    auto* w = new QWidget(PageControl1);
    PageControl1->addTab(w, name);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(4, 4, 4, 4);
    return w;
  };
  // go may be null for a line without a button, as on the Client page.
  const auto row = [](QWidget* page, int r, const QString& label, QWidget* box, QPushButton* go) {
    auto* g = static_cast<QGridLayout*>(page->layout());
    g->addWidget(new QLabel(label, page), r, 0);
    g->addWidget(box, r, 1);
    if (go) g->addWidget(go, r, 2);
  };
  ProductsPage = page("Products\\Misc");
  ProductNameComboBox = new QComboBox(ProductsPage);
  ProductNameComboBox->setEditable(true);
  ProductGo = new QPushButton("Go", ProductsPage);
  BarCodeEdit = new QLineEdit(ProductsPage);
  BarCodeGo = new QPushButton("Go", ProductsPage);
  SuppBox = new QComboBox(ProductsPage);
  SuppGo = new QPushButton("Go", ProductsPage);
  row(ProductsPage, 0, "Product", ProductNameComboBox, ProductGo);
  row(ProductsPage, 1, "Item code", BarCodeEdit, BarCodeGo);
  row(ProductsPage, 2, "Supplier", SuppBox, SuppGo);
  CategoryPage = page("Category");
  DepCatBox = new QComboBox(CategoryPage);
  CatBox = new QComboBox(CategoryPage);
  SubCatBox = new QComboBox(CategoryPage);
  CatAllBox = new QComboBox(CategoryPage);
  DepGo = new QPushButton("Go", CategoryPage);
  CatGo = new QPushButton("Go", CategoryPage);
  SubCatGo = new QPushButton("Go", CategoryPage);
  CatAllGo = new QPushButton("Go", CategoryPage);
  row(CategoryPage, 0, "Department", DepCatBox, DepGo);
  row(CategoryPage, 1, "Category", CatBox, CatGo);
  row(CategoryPage, 2, "Sub category", SubCatBox, SubCatGo);
  row(CategoryPage, 3, "Categories Sold", CatAllBox, CatAllGo);
  ExclPage = page("Excl");
  ExclCatBox = new QComboBox(ExclPage);
  ExclGo = new QPushButton("Go", ExclPage);
  ExclClear = new QPushButton("Clear", ExclPage);
  row(ExclPage, 0, "Exclude", ExclCatBox, ExclGo);
  static_cast<QGridLayout*>(ExclPage->layout())->addWidget(ExclClear, 1, 2);
  ClientPage = page("Client");
  ClientBox = new QComboBox(ClientPage);
  row(ClientPage, 0, "Client", ClientBox, nullptr);
  UsersPage = page("Users");
  DBLookupComboBox1 = new QComboBox(UsersPage);
  UsersView = new QPushButton("View", UsersPage);
  UsersClear = new QPushButton("Clear", UsersPage);
  row(UsersPage, 0, "User", DBLookupComboBox1, UsersView);
  static_cast<QGridLayout*>(UsersPage->layout())->addWidget(UsersClear, 1, 2);
  top->addWidget(PageControl1, 1);

  connect(ProductGo, &QPushButton::clicked, this, [this] { ProductGoClick(); });
  connect(BarCodeGo, &QPushButton::clicked, this, [this] { Find_scode(); });
  connect(BarCodeEdit, &QLineEdit::returnPressed, this, [this] { Find_scode(); });
  connect(SuppGo, &QPushButton::clicked, this, [this] { SuppGoClick(); });
  connect(DepGo, &QPushButton::clicked, this, [this] { ChooseCategory(DepCatBox); });
  connect(CatGo, &QPushButton::clicked, this, [this] { ChooseCategory(CatBox); });
  connect(SubCatGo, &QPushButton::clicked, this, [this] { ChooseCategory(SubCatBox); });
  connect(CatAllGo, &QPushButton::clicked, this, [this] { CatAllGoClick(false); });
  connect(ExclGo, &QPushButton::clicked, this, [this] { CatAllGoClick(true); });
  // Emptying the box is not enough to bring the excluded category back: the handler runs again
  // with no choice so that the list follows.
  connect(ExclClear, &QPushButton::clicked, this, [this] {
    ExclCatBox->setCurrentIndex(-1);
    CatAllGoClick(true);
  });
  connect(UsersView, &QPushButton::clicked, this, [this] {
    ViewInteger = 4;
    Refresh();
  });
  // Unlike the Clear button of the Excl page this starts no new list. The rows stay as they are,
  // and State reports UserID as -1 from now on.
  connect(UsersClear, &QPushButton::clicked, this, [this] { DBLookupComboBox1->setCurrentIndex(-1); });

  auto* commands = new QHBoxLayout;
  root->addLayout(commands);
  ItemsSoldBtn = new QPushButton("Items sold", this);
  RefreshBtn = new QPushButton("Refresh", this);
  Progress = new QProgressBar(this);
  // With minimum and maximum both 0 Qt draws a moving busy bar without a percentage.
  Progress->setRange(0, 0);
  Progress->setVisible(false);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setVisible(false);
  Label32 = new QLabel("Products sold", this);
  commands->addWidget(ItemsSoldBtn);
  commands->addWidget(RefreshBtn);
  commands->addWidget(Label32, 1);
  commands->addWidget(Progress);
  commands->addWidget(CancelBtn);
  connect(ItemsSoldBtn, &QPushButton::clicked, this, [this] {
    ViewInteger = 1;
    Refresh();
  });
  connect(RefreshBtn, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { Cancel(); });

  // Quick filters and the display filter.
  auto* quick = new QHBoxLayout;
  root->addLayout(quick);
  CatFilterEdit = new QLineEdit(this);
  CatFilterEdit->setPlaceholderText("Category");
  ProductFilterEdit = new QLineEdit(this);
  ProductFilterEdit->setPlaceholderText("Product");
  OriginFilterEdit = new QLineEdit(this);
  OriginFilterEdit->setPlaceholderText("Origin");
  RestBtn = new QPushButton("Rest", this);
  for (QLineEdit* e : {CatFilterEdit, ProductFilterEdit, OriginFilterEdit}) {
    quick->addWidget(e);
    // textEdited fires for the user's typing and not for setText, so code that empties or fills
    // these boxes does not set off QuickFilter. The box is passed along to tell the three apart.
    connect(e, &QLineEdit::textEdited, this, [this, e] { QuickFilter(e); });
  }
  quick->addWidget(RestBtn);
  connect(RestBtn, &QPushButton::clicked, this, [this] { RestClick(); });
  auto* search = new QGroupBox("Filter the displayed list", this);
  auto* sl = new QHBoxLayout(search);
  SearchFieldBox = new QComboBox(search);
  SearchFieldBox->addItems({"Product Name", "Category", "Supplier", "In Stock", "Sold", "sold per", "Inv Description",
                            "Consignment", "Reference", "Trantype"});
  // Adding the items made Qt choose the first one; -1 starts with no field chosen. SearchOpBox
  // gets no such reset and starts on "=".
  SearchFieldBox->setCurrentIndex(-1);
  SearchOpBox = new QComboBox(search);
  SearchOpBox->addItems({"=", "<>", ">", "<", ">= ", "<="});
  FindEdit = new QLineEdit(search);
  SpeedButton9 = new QPushButton("Go", search);
  sl->addWidget(SearchFieldBox);
  sl->addWidget(SearchOpBox);
  sl->addWidget(FindEdit, 1);
  sl->addWidget(SpeedButton9);
  quick->addWidget(search, 1);
  connect(SpeedButton9, &QPushButton::clicked, this, [this] { SpeedButton9Click(); });
  connect(FindEdit, &QLineEdit::returnPressed, this, [this] { SpeedButton9Click(); });

  DBGrid1 = new TDBGrid(this);
  DBGrid1->SetDataSet(&Rows);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Sends the grid's events through eventFilter first, which is where Delete is swallowed.
  DBGrid1->installEventFilter(this);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  GridMenu = new QMenu(this);
  ExporttoCSV1 = add(GridMenu, "Export to CSV", [this] { ExporttoCSV1Click(); });
  Selectallrows1 = add(GridMenu, "Select all rows", [this] {
    if (MainForm) MainForm->SelectAllRows(DBGrid1);
  });
  // The signal needs the CustomContextMenu policy set above. A scroll area reports the point in
  // viewport coordinates, so mapping it from the grid itself would shift the menu by the header's
  // size.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { GridMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
  // The section number is the logical column, which stays the same when columns are moved on the
  // screen.
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { TitleClick(c); });
  root->addWidget(DBGrid1, 1);

  ProdPanel = new QWidget(this);
  auto* pp = new QHBoxLayout(ProdPanel);
  pp->setContentsMargins(0, 0, 0, 0);
  // Hands the new label back through the reference and returns its edit. Labels kept in members
  // can be given other captions directly; those of the discount and GP% boxes are locals here, so
  // ResetSummaryCaptions looks them up with LabelOf.
  const auto box = [this, pp](QLabel*& label, const QString& caption) {
    label = new QLabel(caption, ProdPanel);
    QLineEdit* e = ReadOnlyEdit(ProdPanel);
    pp->addWidget(label);
    pp->addWidget(e, 1);
    return e;
  };
  QLabel *discL = nullptr, *gpL = nullptr, *countL = nullptr;
  SoldInclE = box(SoldInclL, "Sold Incl");
  edtDiscount = box(discL, "Inv Disc");
  SoldExclE = box(SoldExclL, "Sold Excl");
  CostEdit = box(CostL, "Cost Excl");
  SoldGPEdit = box(gpL, "GP%");
  ProfitEdit = box(ProfitL, "Profit Excl");
  PSoldEdit = box(countL, "Item count");
  root->addWidget(ProdPanel);
  BuildBreakdownCommands(menuBar, commands);
  setMinimumSize(1000, 600);
  resize(1000, 700);
}

// Expects fProductName to be set already, since the product box is read from that column.
void TAnalizeProductForm::FillBoxes() {
  // Both %1 marks take the column name, giving "select distinct PRODUCTID, INVDESCRIPTION ...
  // where INVDESCRIPTION is not null". Distinct applies to the pair, so a product sold under two
  // descriptions is listed twice with the same key.
  FillBox(ProductNameComboBox,
          QString("select distinct PRODUCTID, %1 from PRODUCTSSOLD where %1 is not null order by 2").arg(fProductName));
  FillBox(SuppBox, "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
  // Joins the names on sold lines with those in CATEGORY, so a category that was sold and later
  // renamed or removed can still be chosen. Union drops duplicates: a name found in all three
  // tables shows once.
  const QString names =
      "select CATEGORIE, CATEGORIE from PRODUCTSSOLD where CATEGORIE is not null union select CATEGORIE, CATEGORIE "
      "from PRODUCTSSOLDTEMP where CATEGORIE is not null union select CATEGORY, CATEGORY from CATEGORY where "
      "CATEGORY is not null order by 1";
  FillBox(CatAllBox, names);
  FillBox(ExclCatBox, names);
  FillBox(DepCatBox, "select CATEGORYID, upper(CATEGORY) from CATEGORY where CATTYPE = 1 order by 2");
  // These two are emptied and not refilled here, so choices from an earlier showing do not linger
  // as filters.
  CatBox->clear();
  SubCatBox->clear();
  FillBox(ClientBox, "select CLIENTID, COMPANY from CLIENTDETAILS order by COMPANY");
  // BranchBox, RepBox, DBLookupComboBox2 and LocBox start as null and are not made in Build. The
  // constructor's other builders must have created them by now, as neither clear nor FillBox
  // checks for null.
  BranchBox->clear();
  FillBox(RepBox, "select USERID, FIRSTNAME from USERS order by FIRSTNAME, USERID");
  FillBox(DBLookupComboBox1, "select USERID, trim(FIRSTNAME) || ' ' || trim(LASTNAME) from USERS order by 2");
  FillBox(DBLookupComboBox2, "select USERID, trim(FIRSTNAME) || ' ' || trim(LASTNAME) from USERS order by 2");
  FillBox(LocBox, "select distinct LOCATION, LOCATION from LOCATION where LOCATION is not null order by 1");
}

// Puts the choices back before anything reads them: the period ahead of ShowPeriod and
// fProductName ahead of FillBoxes. Flags such as ShowItemsSold and ShowDepartmentReport are left
// alone, so what an opener set before showing is still there when the timer fires.
void TAnalizeProductForm::FormShow() {
  gItemsoldVatFlag = 0;
  fNoCharge = false;
  gGroupBy_SaleType = false;
  fProductName = "INVDESCRIPTION";
  fOrderBy = 0;
  ViewInteger = 1;
  if (MainForm) MainForm->RefreshAllTables();
  const QDate today = QDate::currentDate();
  StartDate = QDateTime(today, QTime(0, 0));
  EndDate = QDateTime(today, QTime(23, 59, 59));
  ShowPeriod();
  FillBoxes();
  // Showing runs no query; an opener that asks for a report gets it once the screen is up.
  tmShowReports->start();
}

// The read is cancelled first, so its answer is not awaited by a closing screen. The rest runs
// before the base class sees the event, and so takes place even if the base were to refuse the
// close.
void TAnalizeProductForm::closeEvent(QCloseEvent* event) {
  Cancel();
  platform::Registry reg;
  reg.WriteInteger("CReg", "AnalizeLeft", x());
  reg.WriteInteger("CReg", "AnalizeTop", y());
  reg.WriteInteger("CReg", "AnalizeWidth", width());
  if (MainForm) {
    // Closing the screen records what the store holds now.
    MainForm->SaveStockHolding = true;
    MainForm->Save_Stock_Holding(false);
  }
  platform::Form::closeEvent(event);
}

// Escape goes through close() and thus through closeEvent, with the same cancelling and saving as
// the Exit command. Returning early keeps the base class from handling the key a second time.
void TAnalizeProductForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TAnalizeProductForm::eventFilter(QObject* watched, QEvent* event) {
  // Delete in the grid removes nothing.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

// StartDate and EndDate stay the real period; the boxes are read-only text. The time of day is not
// shown, so a period from 08:30 to 12:00 looks the same as the whole day. The fixed English locale
// keeps month names independent of the system's language.
void TAnalizeProductForm::ShowPeriod() {
  const QLocale en(QLocale::English);
  StartEdit->setText(en.toString(StartDate.date(), "dd MMM yyyy"));
  EndEdit->setText(en.toString(EndDate.date(), "dd MMM yyyy"));
}

// Undoes captions that other views put on the summary boxes. The texts have to stay the same as
// those given in Build; "Item count" is not among them.
void TAnalizeProductForm::ResetSummaryCaptions() {
  SoldInclL->setText("Sold Incl");
  SoldExclL->setText("Sold Excl");
  CostL->setText("Cost Excl");
  ProfitL->setText("Profit Excl");
  // The hourly view puts its own captions on these two.
  if (QLabel* l = LabelOf(edtDiscount)) l->setText("Inv Disc");
  // LabelOf can come back empty, hence the check.
  if (QLabel* l = LabelOf(SoldGPEdit)) l->setText("GP%");
}

// The analysis:: prefix is needed: the bare name would find this member, which takes no state.
bool TAnalizeProductForm::IsMiscView() const { return analysis::IsMiscView(State()); }

// Takes a snapshot of plain values, so a query built from it does not have to touch the widgets
// from another thread. Because it reads widgets itself, it has to be called on the screen's own
// thread.
analysis::TItemsSoldState TAnalizeProductForm::State() const {
  analysis::TItemsSoldState s;
  s.StartDate = StartDate;
  s.EndDate = EndDate;
  // checkedId is -1 when no button is checked; that counts as 0, the product filter.
  s.DataFilter = DataFilter->checkedId() < 0 ? 0 : DataFilter->checkedId();
  s.ViewInteger = ViewInteger;
  // The stock audit names the column "ProductName": the same column.
  s.ShowProductName = fProductName.compare(QLatin1String("PRODUCTNAME"), Qt::CaseInsensitive) == 0;
  s.OrderBy = fOrderBy;
  s.NoCharge = fNoCharge;
  s.GroupByComment = gGroupBy_SoldLinksComment;
  s.GroupBySaleType = gGroupBy_SaleType;
  s.VatFlag = gItemsoldVatFlag;
  s.ExclCat = gExclCat;
  s.Category = gCategory;
  s.CatID = gCatID;
  s.CatType = gCatType;
  // The box is editable, so the text and the key are passed separately. If the user types without
  // having chosen an entry, ProductText carries the typed words and ProductID is -1.
  s.ProductText = ProductNameComboBox->currentText();
  s.ProductID = KeyOf(ProductNameComboBox);
  s.SupplierID = KeyOf(SuppBox);
  s.ClientID = KeyOf(ClientBox);
  s.BranchID = KeyOf(BranchBox);
  s.RepID = KeyOf(RepBox);
  s.UserID = KeyOf(DBLookupComboBox1);
  s.UserName = DBLookupComboBox1->currentText();
  s.PerVat = MainForm ? MainForm->Per_Vat : 0;
  return s;
}
