/*
 * Shows an editor of three linked grids for departments, categories and sub-categories, or one
 * plain list when MakerString names another mode. ApplyMode picks between them on show. In the
 * tree, clicks and CatBox choices lead to refreshCatView, which fills the category grid for a
 * department and then the sub-category grid for a category. Queries run through Read and changes
 * through Write, which turn store failures into a message and a false result. Datasets count
 * records from 1 and grids count rows from 0, hence the +1 and -1 steps. StartUpQuery must be set
 * after construction, because the constructor clears it.
 */
#include "pos/analysis/CatagorieU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CategoryTree.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/DMod7U.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

using platform::MsgType;

namespace {

// Read calls this inside its try block, so a platform::Exception raised while the transaction
// starts is reported like one from the query itself.
QSqlDatabase StoreDb() {
  // Also connects again when the link to the server was lost since the last piece of work.
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The tests run from the most specific cause to the least: a lost link is known by its exception
// type, a conflict by its message text, and the rest falls through to the general wording with the
// store's own message.
QString FailureText(const platform::Exception& e) {
  if (dynamic_cast<const ELinkLost*>(&e)) return QString::fromLatin1(kLostLinkMessage) + " Nothing was changed; please try again.";
  if (IsUpdateConflict(e.Message()))
    return "The category list was being changed on another till at the same time. Nothing was changed; please try again.";
  return "The categories could not be changed.\n" + e.Message() + "\nNothing was changed.";
}

// The lists of the other modes, with their key and shown column (no statement: the data module's).
struct RModeList {
  const char* Mode;
  const char* Caption;
  const char* Label;
  const char* Sql;
  // The value in this column becomes the item data of CatBox, and from there the text in
  // CatTransferName.
  const char* Key;
  const char* Shown;
  QList<TColumn> Columns;
};

// The list is built on the first call and lives until the program ends, so the pointers handed out
// by ModeList stay valid.
const QList<RModeList>& ModeLists() {
  static const QList<RModeList> lists{
      {"maker", "Product Makes...", "Make", "select MAKERID, PRODUCER from MAKER order by PRODUCER", "MAKERID",
       "PRODUCER", {{"PRODUCER", "Product Make", 300}}},
      {"fextra", "Extra charges...", "Extra", "select EXTRACID, DESCRIPTION, PRICE from FEXTRAC order by DESCRIPTION",
       "EXTRACID", "DESCRIPTION", {{"DESCRIPTION", "Description", 260}, {"PRICE", "Price", 90, TAlignment::taRightJustify, 2}}},
      {"ExpCategory", "Ledger Account Setup", "Accounts", nullptr, "EXPENSECATID", "EXPENSECAT", {{"EXPENSECAT", "Category", 240}, {"VAT", "VAT", 50}, {"EXPTYPE", "Type", 160}}},
      {"ExpSupp", "Suppliers...", "Supplier", nullptr, "SUPPLIERID", "COMPANYNAME", {{"COMPANYNAME", "Suppliers", 300}}},
  };
  return lists;
}

// The match is case-sensitive. "category" has no entry because the tree has its own path, so it
// gives null like an unknown word, and callers must test for that.
const RModeList* ModeList(const QString& mode) {
  for (const RModeList& l : ModeLists())
    if (mode == QLatin1String(l.Mode)) return &l;
  return nullptr;
}

// With no statement of its own, "ExpCategory" gets the account list and any other entry gets the
// supplier list. A new mode without Sql therefore needs its own branch here.
QString ModeSql(const RModeList& l) {
  if (l.Sql) return QString::fromLatin1(l.Sql);
  return QLatin1String(l.Mode) == QLatin1String("ExpCategory") ? TDMod7::Exp_CatSortSQL() : TDMod7::Ex_SuppSQL();
}

// The field names in these three column lists must match the columns of kTreeSql. STOCK_ACC is the
// alias there for the ledger account's name, not the key stored in CATEGORY.
const QList<TColumn> kDepColumns{{"CATEGORY", "Department", 130},
                                  {"GROUPEDBY", "Group", 70},
                                  {"STOCK_ACC", "Stock GL Acc", 110},
                                  {"CLASSIFICATION", "Classification", 90}};
const QList<TColumn> kCatColumns{{"CATEGORY", "Category", 130},
                                  {"CASHOFFCAT", "Cash-off", 60},
                                  {"CLASSIFICATION", "Classification", 90},
                                  {"STOCK_ACC", "Stock GL Acc", 110},
                                  {"GROUPEDBY", "Group", 70}};
const QList<TColumn> kSubColumns{{"CATEGORY", "Sub category", 130},
                                  {"GROUPEDBY", "Group", 70},
                                  {"STOCK_ACC", "Stock GL Acc", 110},
                                  {"CLASSIFICATION", "Classification", 90}};

}  // namespace

// The department write runs before the opener has set MakerString, so it happens whatever the
// mode. A failure shows a message and construction goes on. Build must come before SomDBG is set,
// since it creates DBGrid1.
TCatagorieForm::TCatagorieForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("CatagorieForm");
  setWindowTitle("Product Category");
  Build();
  BuildListMenus();
  // Every department has parent 0 and is its own group.
  if (dmDBConnection) Write([](const QSqlDatabase& db) { cattree::SetDepartmentsOwnGroup(db); });
  TransferFlag = false;
  GridClicked = 1;
  SomDBG = DBGrid1;
  StartUpQuery.clear();
}

TCatagorieForm::~TCatagorieForm() = default;

void TCatagorieForm::Build() {
  auto* root = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  root->setMenuBar(bar);
  // Makes a menu entry and ties its command to the form as context object, so the connection ends
  // with the form. The inner lambda drops the checked flag that triggered() carries.
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  EditMenu = bar->addMenu("&Edit");
  Rename1 = add(EditMenu, "Rename", [this] { Rename1Click(); });
  Makealluppercase1 = add(EditMenu, "Make all uppercase", [this] { Makealluppercase1Click(); });
  Makealllowercase1 = add(EditMenu, "Make all lower case", [this] { Makealllowercase1Click(); });
  EditMenu->addSeparator();
  Delete1 = add(EditMenu, "Delete", [this] { Delete1Click(); });
  CategoryMenu = bar->addMenu("&Category");
  QMenu* addMenu = CategoryMenu->addMenu("Add");
  Department1 = add(addMenu, "Department", [this] { Department1Click(); });
  Category1 = add(addMenu, "Category", [this] { Category1Click(); });
  Subcategory1 = add(addMenu, "Sub Category", [this] { Subcategory1Click(); });

  auto* top = new QHBoxLayout;
  root->addLayout(top);
  CatLabel = new QLabel("Category", this);
  CatBox = new QComboBox(this);
  CatBox->setMinimumWidth(320);
  CatBox->setMaxVisibleItems(20);
  top->addWidget(CatLabel);
  top->addWidget(CatBox, 1);
  CatEdit = new QLineEdit(this);
  CatEdit->hide();
  // activated fires when the user picks an entry, not on setCurrentIndex. Code that sets the box
  // therefore has to call CatBoxClick itself when it wants the tree to follow, and cannot set off
  // a loop.
  connect(CatBox, &QComboBox::activated, this, [this] { CatBoxClick(); });
  // The length rule of the name prompt.
  connect(CatEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    // With Cat_size at 40, a text of 40 characters stays and one of 41 is replaced by CatString.
    // That setText raises textChanged again, and the nested call ends at this test as long as
    // CatString itself fits.
    if (text.size() <= Cat_size) return;
    CatEdit->setText(CatString);
    platform::ShowMessage(cattree::TooLongMessage());
  });

  auto* panels = new QHBoxLayout;
  root->addLayout(panels, 1);
  // Builds one column of the screen, with the title and two buttons above a grid, and stores the
  // new widgets through the reference parameters. The order of the calls below is the order on the
  // screen from left to right.
  const auto panel = [this, panels](QWidget*& holder, QLabel*& label, const QString& title, TDBGrid*& grid,
                                    QPushButton*& addButton, QPushButton*& renameButton) {
    holder = new QWidget(this);
    auto* l = new QGridLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(title, holder);
    addButton = new QPushButton("Add", holder);
    renameButton = new QPushButton("Rename", holder);
    grid = new TDBGrid(holder);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Needed for eventFilter to see the Delete key before the grid does.
    grid->installEventFilter(this);
    grid->verticalHeader()->hide();
    l->addWidget(label, 0, 0);
    l->addWidget(addButton, 0, 1);
    l->addWidget(renameButton, 0, 2);
    l->addWidget(grid, 1, 0, 1, 3);
    l->setColumnStretch(0, 1);
    panels->addWidget(holder, 1);
  };
  QLabel* subLabel = nullptr;
  QLabel* catTitle = nullptr;
  panel(DepPanel, Label2, "Department", DBGrid2, FindStockItem, AdvGlowButton4);
  // Kept local because FormShow hides just the two outer panels: the middle grid also shows the
  // plain lists.
  QWidget* catPanel = nullptr;
  panel(catPanel, catTitle, "Category", DBGrid1, AdvGlowButton1, AdvGlowButton3);
  panel(SubPanel, subLabel, "Sub Category", DBGrid3, AdvGlowButton2, AdvGlowButton5);
  DBGrid2->Columns = kDepColumns;
  DBGrid3->Columns = kSubColumns;
  // From here on, SelectRow and ClickRow reach the data through each grid's DataSet(), so they
  // work for all three grids without knowing which one they have.
  DBGrid2->SetDataSet(&Departments);
  DBGrid3->SetDataSet(&SubCategories);
  DBGrid1->SetDataSet(&MainList);

  connect(FindStockItem, &QPushButton::clicked, this, [this] { Department1Click(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { Subcategory1Click(); });
  for (QPushButton* b : {AdvGlowButton3, AdvGlowButton4, AdvGlowButton5})
    connect(b, &QPushButton::clicked, this, [this] { Rename1Click(); });
  connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); });
  connect(DBGrid2, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid2CellClick(i.row()); });
  connect(DBGrid3, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid3CellClick(i.row()); });

  PopupMenu2 = new QMenu(this);
  Add7 = add(PopupMenu2, "Add", [this] { Department1Click(); });
  Delete3 = add(PopupMenu2, "Delete", [this] { Delete1Click(); });
  CatPopUp = new QMenu(this);
  Add6 = add(CatPopUp, "Add", [this] { Category1Click(); });
  Rename2 = add(CatPopUp, "Rename", [this] { Rename1Click(); });
  Delete2 = add(CatPopUp, "Delete", [this] { Delete1Click(); });
  PopupMenu3 = new QMenu(this);
  Add8 = add(PopupMenu3, "Add", [this] { Subcategory1Click(); });
  Delete4 = add(PopupMenu3, "Delete", [this] { Delete1Click(); });
  // The menu parameter is a reference to the form's member, so the handler still finds the menu
  // after this lambda has returned.
  const auto popup = [this](TDBGrid* grid, QMenu*& menu, int clicked) {
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, &menu, clicked](const QPoint& at) {
      if (!fCategoryMode) return;
      const QModelIndex i = grid->indexAt(at);
      // A right-click moves the current row but does not reload the dependent grids, unlike a
      // left-click.
      if (i.isValid()) ClickRow(grid, i.row());
      // Both are set before the menu opens because popup() returns at once and the chosen command
      // runs later. They also change when the click hits no row.
      SomDBG = grid;
      GridClicked = clicked;
      menu->popup(grid->viewport()->mapToGlobal(at));
    });
  };
  popup(DBGrid2, PopupMenu2, 2);
  popup(DBGrid1, CatPopUp, 1);
  popup(DBGrid3, PopupMenu3, 3);

  BuildTransferPanels(root, panels);
  auto* bottom = new QHBoxLayout;
  root->addLayout(bottom);
  bottom->addStretch(1);
  CloseButton = new QPushButton("Close", this);
  bottom->addWidget(CloseButton);
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  SetCancelButton(CloseButton);
  resize(1000, 640);
}

// ---- show, mode and close ----

void TCatagorieForm::FormShow() {
  // Each show starts from the plain-list layout with no choice made. ApplyMode brings the tree's
  // panels back, so the hiding has to come before it.
  CatTransferName.clear();
  DepPanel->hide();
  SubPanel->hide();
  CategoryMenu->menuAction()->setVisible(false);
  if (MainForm) MainForm->RefreshAllTables();
  ApplyMode();
  ShowSidePanels();
  fShown = true;
}

// In tree mode the order matters: repair the stored tree, load the departments, fill CatBox, and
// then go to the start-up name, which needs both the grid and the box filled.
void TCatagorieForm::ApplyMode() {
  Cat_size = 40;
  fCategoryMode = MakerString == QLatin1String("category");
  // Only the tree is edited here; the other lists are shown for choosing.
  EditMenu->menuAction()->setVisible(fCategoryMode);
  for (QPushButton* b : {AdvGlowButton1, AdvGlowButton3}) b->setVisible(fCategoryMode);
  ApplyListMode();
  if (fCategoryMode) {
    setWindowTitle("Product categories...");
    CatLabel->setText("Category");
    Label2->setText("Department");
    SomDBG = DBGrid1;
    DepPanel->show();
    SubPanel->show();
    CategoryMenu->menuAction()->setVisible(true);
    DBGrid1->Columns = kCatColumns;
    // Runs before the loads so that they show the repaired tree. The result is not tested: after a
    // failure the user has seen the message and the tree is loaded as it stands.
    Write([](const QSqlDatabase& db) { cattree::RepairMainDepartment(db); });
    LoadDepartments();
    LoadCatBox();
    // A name that is not in CatBox leaves the index at -1, CatBoxClick then does nothing, and the
    // next step falls back to the current department's name.
    if (!StartUpQuery.isEmpty()) {
      SetCatBoxText(StartUpQuery);
      CatBoxClick();
    }
    if (!Departments.IsEmpty() && CatBox->currentIndex() < 0)
      SetCatBoxText(Departments.FieldText("CATEGORY"));
    refreshCatView(CurrentDepartment(), CurrentCategory());
    // Applied again after the reload above, so that the final selection, down to a sub-category
    // row, is the one belonging to the start-up name.
    if (!StartUpQuery.isEmpty()) {
      SetCatBoxText(StartUpQuery);
      CatBoxClick();
    }
    return;
  }
  const RModeList* list = ModeList(MakerString);
  // An unknown mode word binds no list and shows no menu.
  if (!list) return;
  setWindowTitle(list->Caption);
  CatLabel->setText(list->Label);
  if (MakerString == QLatin1String("ExpSupp")) Label2->setText(list->Label);
  ReloadList();
}

// Fills the grid and CatBox from the same rows in the same order, so box index n is record n + 1.
// If the key is found in the third row, two items are already in the box, so `at` is 2 and the
// record becomes 3. A missing or invalid key leaves `at` at 0, the first row.
void TCatagorieForm::ReloadList(const QVariant& key) {
  const RModeList* list = ModeList(MakerString);
  if (!list) return;
  LoadList(MainList, DBGrid1, ModeSql(*list), {}, list->Columns);
  CatBox->clear();
  int at = 0;
  for (MainList.First(); !MainList.Eof(); MainList.Next()) {
    if (key.isValid() && MainList.FieldText(list->Key) == key.toString()) at = CatBox->count();
    CatBox->addItem(MainList.FieldText(list->Shown), MainList.FieldValue(list->Key));
  }
  if (CatBox->count() > 0) {
    CatBox->setCurrentIndex(at);
    MainList.SetRecNo(at + 1);
    DBGrid1->selectRow(at);
  }
}

void TCatagorieForm::FormClose() {
  // Nothing is committed on close.
  CloseSidePanels();
  // The grids' rows are dropped here, while the choice is left in CatTransferName for the opener
  // to read after the close.
  MainList.SetData({}, {});
  Departments.SetData({}, {});
  SubCategories.SetData({}, {});
}

void TCatagorieForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // While CatEdit has the focus, Delete belongs to text editing and goes on to the base class.
  if (event->key() == Qt::Key_Delete && !CatEdit->hasFocus()) {
    Delete1Click();
    return;
  }
  platform::Form::keyPressEvent(event);
}

bool TCatagorieForm::eventFilter(QObject* watched, QEvent* event) {
  // No grid deletes a row by itself: the Delete key asks the screen's questions.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      (watched == DBGrid1 || watched == DBGrid2 || watched == DBGrid3)) {
    Delete1Click();
    // Returning true stops the event here. Otherwise the grid would handle the key as well, and it
    // could travel up to keyPressEvent and run Delete1Click a second time.
    return true;
  }
  return platform::Form::eventFilter(watched, event);
}

// ---- reading and navigation ----

bool TCatagorieForm::Read(const std::function<void(const QSqlDatabase&)>& work) {
  // The work runs before Read returns, so callers may capture locals by reference. Exceptions that
  // are not a platform::Exception pass through to the caller.
  try {
    work(StoreDb());
    return true;
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
}

// A rule of the tree that refuses the change is shown in its own words as information, and other
// failures go through FailureText as errors. The refusal handler has to stay first, because the
// first matching handler is taken.
bool TCatagorieForm::Write(const std::function<void(const QSqlDatabase&)>& work) {
  try {
    RunWriteUnit(work);
    return true;
  } catch (const cattree::ECategoryRefused& e) {
    platform::MessageDlg(e.Message(), MsgType::Information, platform::mbOK);
  } catch (const platform::Exception& e) {
    platform::MessageDlg(FailureText(e), MsgType::Error, platform::mbOK);
  }
  return false;
}

void TCatagorieForm::LoadList(TClientDataSet& data, TDBGrid* grid, const QString& sql, const QVariantList& params,
                              const QList<TColumn>& columns) {
  // The place is kept by position, not by key. On record 4, a reload that gives 6 rows returns to
  // record 4, while one that gives 3 rows stays where the load left it. After a failed read the
  // columns are still set and the grid is still refreshed.
  const int keep = data.RecNo();
  Read([&](const QSqlDatabase& db) {
    QSqlQuery q = ExecSql(db, sql, params);
    data.LoadFrom(q);
  });
  grid->Columns = columns;
  grid->RefreshGrid();
  if (keep > 0 && keep <= data.RecordCount()) data.SetRecNo(keep);
  if (!data.IsEmpty()) grid->selectRow(data.RecNo() - 1);
}

namespace {
// The left join keeps categories that have no stock account, with STOCK_ACC null. %1 takes a
// condition written in this code, while keys are bound to the `?`. CATEGORYID as second sort key
// gives equal names a fixed order, which matters because LoadList restores by position.
const char* const kTreeSql =
    "select C.CATEGORYID, C.CATEGORY, C.CATTYPE, C.SUBID, C.CATGROUP, C.GROUPEDBY, C.CASHOFFCAT, C.CLASSIFICATION, "
    "E.EXPENSECAT as STOCK_ACC from CATEGORY C left join EXPENSECAT E on "
    "E.EXPENSECATID = C.STOCK_ACC where %1 order by C.CATEGORY, C.CATEGORYID";
}

void TCatagorieForm::LoadDepartments() {
  LoadList(Departments, DBGrid2, QString(kTreeSql).arg("C.CATTYPE = 1"), {}, kDepColumns);
}

// The categories must be loaded first, since the sub-category query needs the key of the row that
// ends up current. refreshCatView(7, 0) lists the categories whose SUBID is 7; if the row then
// current has key 12, the sub-categories with SUBID 12 follow. A key that is not listed falls back
// to the current row in the same way.
void TCatagorieForm::refreshCatView(int pCatID_2, int pCatID_3) {
  LoadList(MainList, DBGrid1, QString(kTreeSql).arg("C.CATTYPE = 2 and C.SUBID = ?"), {pCatID_2}, kCatColumns);
  if (pCatID_3 == 0 || !SelectRow(DBGrid1, pCatID_3)) pCatID_3 = CurrentCategory();
  LoadList(SubCategories, DBGrid3, QString(kTreeSql).arg("C.CATTYPE = 3 and C.SUBID = ?"), {pCatID_3}, kSubColumns);
}

void TCatagorieForm::LoadCatBox() {
  QStringList names;
  Read([&](const QSqlDatabase& db) { names = cattree::AllNames(db); });
  // Saved before clear() loses it, and put back after the items are in, because adding the first
  // item to an empty combo box selects that item.
  const QString was = CatBox->currentText();
  CatBox->clear();
  // The name is also the item data, so in tree mode CatTransferName receives a name where the
  // other modes give a key.
  for (const QString& n : names) CatBox->addItem(n, n);
  SetCatBoxText(was);
}

void TCatagorieForm::SetCatBoxText(const QString& text) {
  // MatchFixedString compares the whole text without regard to case, so "DRINKS" from a grid
  // handler finds "Drinks". An empty or unknown text gives -1 and clears the choice.
  CatBox->setCurrentIndex(text.isEmpty() ? -1 : CatBox->findText(text, Qt::MatchFixedString));
}

namespace {
// Returns 0 for an empty grid, which refreshCatView in turn takes as "no category asked for".
int KeyAt(const TClientDataSet& data) { return data.IsEmpty() ? 0 : data.FieldValue("CATEGORYID").toInt(); }
}  // namespace

int TCatagorieForm::CurrentDepartment() const { return KeyAt(Departments); }
// In the other modes MainList holds rows without a CATEGORYID, so the mode is tested before the
// field is read.
int TCatagorieForm::CurrentCategory() const { return fCategoryMode ? KeyAt(MainList) : 0; }
int TCatagorieForm::CurrentSubCategory() const { return KeyAt(SubCategories); }

// The search moves the dataset's current record as it goes. A hit leaves it on the found row, and
// a miss puts it back on the first row.
bool TCatagorieForm::SelectRow(TDBGrid* grid, int id) {
  TClientDataSet* data = grid->DataSet();
  for (int r = 1; r <= data->RecordCount(); ++r) {
    data->SetRecNo(r);
    if (data->FieldValue("CATEGORYID").toInt() == id) {
      grid->selectRow(r - 1);
      return true;
    }
  }
  if (!data->IsEmpty()) data->First();
  return false;
}

void TCatagorieForm::ClickRow(TDBGrid* grid, int row) {
  TClientDataSet* data = grid->DataSet();
  // Rows count from 0: with 3 records, 0 to 2 are accepted, and -1 or 3 leaves the current row
  // alone.
  if (row < 0 || row >= data->RecordCount()) return;
  data->SetRecNo(row + 1);
  grid->selectRow(row);
}

void TCatagorieForm::DBGrid2CellClick(int row) {
  ClickRow(DBGrid2, row);
  SomDBG = DBGrid2;
  GridClicked = 2;
  if (Departments.IsEmpty()) return;
  SetCatBoxText(Departments.FieldText("CATEGORY").toUpper());
  // ClickRow has already moved the record, so CurrentDepartment gives the clicked row. The 0 lets
  // refreshCatView choose the category, as the old one belonged to the department shown before.
  refreshCatView(CurrentDepartment(), 0);
  DropTransfer(DBGrid2);
  if (MainForm) MainForm->CommitWork();
  ShowClassification(DBGrid2);
}

void TCatagorieForm::DBGrid1CellClick(int row) {
  ClickRow(DBGrid1, row);
  GridClicked = 1;
  SomDBG = DBGrid1;
  if (MainList.IsEmpty()) return;
  // In a plain list the choice is the row's key as text, and CatBox is matched by key rather than
  // by shown name. The return keeps the tree's queries out of these modes.
  if (!fCategoryMode) {
    const RModeList* list = ModeList(MakerString);
    if (list) {
      const int at = CatBox->findData(MainList.FieldValue(list->Key));
      CatBox->setCurrentIndex(at);
      CatTransferName = MainList.FieldText(list->Key);
    }
    if (MainForm) MainForm->CommitWork();
    return;
  }
  SetCatBoxText(MainList.FieldText("CATEGORY"));
  refreshCatView(CurrentDepartment(), CurrentCategory());
  DropTransfer(DBGrid1);
  // Looks the name up in the store, sets CatTransferName and places the three grids on the node
  // found.
  CatBoxClick();
  if (MainForm) MainForm->CommitWork();
  ShowClassification(DBGrid1);
}

void TCatagorieForm::DBGrid3CellClick(int row) {
  ClickRow(DBGrid3, row);
  if (SubCategories.IsEmpty()) return;
  SetCatBoxText(SubCategories.FieldText("CATEGORY").toUpper());
  CatBox->setFocus();
  // May reload the grids, including the one just clicked, and then selects the sub-category again
  // by its key.
  CatBoxClick();
  SomDBG = DBGrid3;
  GridClicked = 3;
  DropTransfer(DBGrid3);
  if (MainForm) MainForm->CommitWork();
  ShowClassification(DBGrid3);
}

// Turns the text of CatBox into the screen's choice. With nothing selected it returns early and
// leaves CatTransferName as it was.
void TCatagorieForm::CatBoxClick() {
  if (CatBox->currentIndex() < 0) return;
  CatTransferName = CatBox->currentData().toString();
  if (!fCategoryMode) {
    // Of the plain lists, only the makes move the grid to the row picked in the box; in the others
    // just CatTransferName changes.
    if (MakerString == QLatin1String("maker")) {
      for (int r = 1; r <= MainList.RecordCount(); ++r) {
        MainList.SetRecNo(r);
        if (MainList.FieldText("MAKERID") == CatTransferName) {
          DBGrid1->selectRow(r - 1);
          break;
        }
      }
    }
    return;
  }
  std::optional<cattree::RNode> node;
  // Stops both when the read failed, which Read has already reported, and when no node has this
  // name.
  if (!Read([&](const QSqlDatabase& db) { node = cattree::NodeByName(db, CatBox->currentText()); }) || !node) return;
  switch (node->Type) {
    case cattree::ctDepartment:
      SelectRow(DBGrid2, node->Id);
      refreshCatView(node->Id, 0);
      break;
    case cattree::ctCategory:
      // For categories and sub-categories, Group is used as the key of the department they stand
      // under.
      SelectRow(DBGrid2, node->Group);
      refreshCatView(node->Group, node->Id);
      break;
    case cattree::ctSubCategory:
      SelectRow(DBGrid2, node->Group);
      // Here SubID is the parent category. A sub-category with Id 31, SubID 12 and Group 5 selects
      // department 5, lists its categories, stands on 12 and lists the sub-categories of 12. Row
      // 31 can be selected only after that, because refreshCatView is what fills the grid.
      refreshCatView(node->Group, node->SubID);
      SelectRow(DBGrid3, node->Id);
      break;
    default:
      break;
  }
}
