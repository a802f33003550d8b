// The finder's window: its layout, showing and closing, keys and the column layout.
#include "pos/catalogue/Unit1.h"

#include <QtCore/QItemSelectionModel>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/FinderCellPainter.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleDefaults.h"
#include "pos/sales/TouchKeyboard.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Both hooks are defined without a target, and calling an empty std::function throws
// std::bad_function_call. A caller has to test the hook or assign it before the call.
std::function<void(TPriceListForm&, int)> TPriceListHooks::ShowItemCodes;
std::function<bool(int, QLabel*)> TPriceListHooks::GetProdImageURL;

namespace {

// The parent owns the box, so callers keep only a plain pointer and never delete it. The same
// holds for the two button helpers below.
QLineEdit* SearchBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

TAdvGlowButton* Glow(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(40);
  return b;
}

// Hands the panel back as its result and the new grid through `grid`. The child names come from
// `name`: "LocPanel" gives "LocPanelTitle" and "LocPanelGrid". The layout holds the title at index
// 0 and the grid at index 1, which BuildLayout counts on when it puts a note between them.
QFrame* DetailPanel(QWidget* parent, const char* name, const QString& title, TDBGrid*& grid,
                    const QList<TColumn>& columns) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(2, 2, 2, 2);
  auto* caption = new QLabel(title, panel);
  caption->setObjectName(QString(name) + "Title");
  v->addWidget(caption);
  grid = new TDBGrid(panel);
  grid->setObjectName(QString(name) + "Grid");
  grid->Columns = columns;
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(22);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(grid);
  // Hidden explicitly, so showing the surrounding DLPanel does not bring the panel up: it needs a
  // show of its own as well.
  panel->hide();
  return panel;
}

}  // namespace

// BuildLayout has to run before the settings are read, because it creates `fRows`, which takes its
// colours from the main form. Without a main form the location, batch flag and colours keep their
// member defaults.
TPriceListForm::TPriceListForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("PriceListForm");
  setWindowTitle("Find...");
  SetPosition(poScreenCenter);
  BuildLayout();
  // Mode flags start false and the preset empty (members); the stock location is the till's own.
  if (MainForm) {
    fLocation = MainForm->Read_CRegLocation();
    ShowBatch = MainForm->gBatchTracking;
    fRows->Colours = {MainForm->The_CL_Quelto, MainForm->The_CL_Totals};
  }
  const platform::Registry reg;
  Links = RegReadBool(reg, "PriceList", "Links");
  PStock = RegReadBool(reg, "PriceList", "StockCodes");
  PLoc = RegReadBool(reg, "PriceList", "Location");
  PDesc = RegReadBool(reg, "PriceList", "Description");
  // These two are read once per window and used by ApplyColumnRules at each show, while the
  // Showcost setting is read afresh there.
  ShowRetailPrice = RegReadBool(reg, "CReg", "ShowRetailPrice");
  ShowQTY = RegReadBool(reg, "CReg", "ShowQTY");
}

// Widgets, timer, row model and menu actions are children of the window or of its grids, so Qt
// deletes them; only the search session needs a delete here.
TPriceListForm::~TPriceListForm() {
  // A cloud search still in flight ends without calling back: its session goes with the window.
  delete fManageCon_ItemSearch.data();
}

// Creates every widget before the connections at the end, which use the pointers. Qt takes the
// default tab order from the order of creation, so moving a creation line also moves that box in
// the keyboard's path through the window.
void TPriceListForm::BuildLayout() {
  resize(1000, 700);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  root->setSpacing(4);

  // Search boxes and lists.
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(6);
  boxes->setVerticalSpacing(2);
  PhraseEdit = SearchBox(this, "PhraseEdit");
  FindEdit = SearchBox(this, "FindEdit");
  BarcodeEdit = SearchBox(this, "BarcodeEdit");
  SortEdit = SearchBox(this, "SortEdit");
  CatDBComboBox = new QComboBox(this);
  CatDBComboBox->setObjectName("CatDBComboBox");
  cbBinLocation = new QComboBox(this);
  cbBinLocation->setObjectName("cbBinLocation");
  SupplierLookup = new QComboBox(this);
  SupplierLookup->setObjectName("SupplierLookup");
  edtVosk = SearchBox(this, "edtVosk");
  struct RBox {
    const char* Caption;
    QWidget* Box;
  };
  const RBox row1[] = {{"Find Phrase", PhraseEdit}, {"Name Start With", FindEdit}, {"Item Code", BarcodeEdit},
                       {"Code Start With", SortEdit}};
  const RBox row2[] = {{"Category", CatDBComboBox}, {"Bin Location", cbBinLocation}, {"Supplier", SupplierLookup},
                       {"Vosk Search", edtVosk}};
  // The index is the grid column for both arrays: captions go in rows 0 and 2, their boxes in rows
  // 1 and 3. Both arrays must keep four entries; a fifth needs a new bound here and another column
  // for the Vosk options, which sit in column 4.
  for (int i = 0; i < 4; ++i) {
    boxes->addWidget(new QLabel(row1[i].Caption, this), 0, i);
    boxes->addWidget(row1[i].Box, 1, i);
    boxes->addWidget(new QLabel(row2[i].Caption, this), 2, i);
    boxes->addWidget(row2[i].Box, 3, i);
    boxes->setColumnStretch(i, 1);
  }
  cbVoskQty = new QCheckBox("Instock Only", this);
  cbVoskQty->setObjectName("cbVoskQty");
  ActivityIndicator1 = new QProgressBar(this);
  ActivityIndicator1->setObjectName("ActivityIndicator1");
  // An equal minimum and maximum make Qt draw a busy bar without a percentage, fitting a search
  // whose length is unknown.
  ActivityIndicator1->setRange(0, 0);
  ActivityIndicator1->setMaximumWidth(80);
  ActivityIndicator1->setTextVisible(false);
  ActivityIndicator1->hide();
  ActivityIndicator1->setEnabled(false);
  auto* vosk = new QHBoxLayout;
  vosk->addWidget(cbVoskQty);
  vosk->addWidget(ActivityIndicator1);
  vosk->addStretch(1);
  // Starts at row 2, column 4 and spans two rows, so the options stand beside the Vosk caption and
  // its box.
  boxes->addLayout(vosk, 2, 4, 2, 1);
  MakeLabel = new QLabel("Make", this);
  MakeLabel->setObjectName("MakeLabel");
  MakeBox = new QComboBox(this);
  MakeBox->setObjectName("MakeBox");
  MakeLabel->hide();
  MakeBox->hide();
  root->addLayout(boxes);

  // The quantity filter and the commands.
  auto* commands = new QHBoxLayout;
  commands->setSpacing(4);
  cbQtyFilter = new QComboBox(this);
  cbQtyFilter->setObjectName("cbQtyFilter");
  cbQtyFilter->addItems(finder::QuantityFilterFields());
  FBox2 = new QComboBox(this);
  FBox2->setObjectName("FBox2");
  FBox2->addItems(finder::QuantityFilterOperators());
  // Together with the "0" in the next box the filter opens as "greater than 0". If the operator
  // list had no ">", the call would leave the selection as it was.
  FBox2->setCurrentText(">");
  edtSearch = new QLineEdit("0", this);
  edtSearch->setObjectName("edtSearch");
  edtSearch->setMaximumWidth(60);
  SpeedButton1 = Button(this, "Go", "SpeedButton1");
  ByDateButton = Button(this, "By date..", "ByDateButton");
  DetailsButton = Button(this, "Product Details (F2)", "DetailsButton");
  ItemCodesButton = Button(this, "Item codes...", "ItemCodesButton");
  DiscountButton = Button(this, "Discount", "DiscountButton");
  FrameButton = Button(this, "Find frame construction", "FrameButton");
  for (QWidget* w : std::initializer_list<QWidget*>{cbQtyFilter, FBox2, edtSearch, SpeedButton1, ByDateButton,
                                                    DetailsButton, ItemCodesButton, DiscountButton, FrameButton})
    commands->addWidget(w);
  commands->addStretch(1);
  root->addLayout(commands);

  // The grid and the detail area to its right.
  auto* middle = new QHBoxLayout;
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->Columns = finder::DefaultColumns();
  // The model gets a pointer to the grid's own column list, not a list of its own, so the columns
  // are set first and any later change must be followed by ColumnsChanged, as in FormShow.
  // setModel then creates a new selection model, which is why the connection that clears the
  // selection comes after it.
  fRows = new finder::TFinderRows(&DBGrid1->Columns, this);
  // The grid shows the finder's paged rows instead of an in-memory data set.
  DBGrid1->setModel(fRows);
  // A new search's rows start with nothing selected, as after a reset.
  connect(fRows, &finder::TFinderRows::RowsReplaced, DBGrid1->selectionModel(), &QItemSelectionModel::clear);
  // setItemDelegate does not take ownership; the grid as parent is what deletes the painter.
  auto* painter = new finder::TFinderCellPainter(DBGrid1);
  painter->PaintCellsOf(*DBGrid1);
  DBGrid1->setItemDelegate(painter);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->verticalHeader()->setDefaultSectionSize(24);
  DBGrid1->RefreshGrid();
  middle->addWidget(DBGrid1, 3);
  DLPanel = new QFrame(this);
  DLPanel->setObjectName("DLPanel");
  DLPanel->setMaximumWidth(300);
  auto* details = new QVBoxLayout(DLPanel);
  details->setContentsMargins(0, 0, 0, 0);
  using A = TAlignment;
  DescPanel = DetailPanel(DLPanel, "DescPanel", "Description", BatchGrid,
                          {{"DESCRIPTION", "Batch", 100, A::taLeftJustify},
                           {"QTY", "Qty", 50, A::taRightJustify},
                           {"EXPIRYDATE", "Expiry Date", 90, A::taLeftJustify}});
  // The note has no place in the panel's layout until it is inserted at index 1, between the title
  // and the batch grid. The cast there holds because DetailPanel gives each panel a QVBoxLayout.
  fDescNote = new QLabel(DescPanel);
  fDescNote->setObjectName("DescNote");
  fDescNote->setWordWrap(true);
  static_cast<QVBoxLayout*>(DescPanel->layout())->insertWidget(1, fDescNote);
  LocPanel = DetailPanel(DLPanel, "LocPanel", "Locations", LocationGrid,
                         {{"LOCATION", "Location", 100, A::taLeftJustify},
                          {"QUANTITY", "Qty", 45, A::taRightJustify},
                          {"RETAILPRICE", "Price", 80, A::taRightJustify}});
  StockPanel = DetailPanel(DLPanel, "StockPanel", "Item codes", ItemCodeGrid,
                           {{"BARCODE", "Item code", 150, A::taLeftJustify},
                            {"TYPEDESC", "Type", 75, A::taLeftJustify}});
  LinkPanel = DetailPanel(DLPanel, "LinkPanel", "Linked items", LinkGrid,
                          {{"PRODUCTNAME", "Item Name", 170, A::taLeftJustify},
                           {"QUANTITY", "Qty", 50, A::taRightJustify}});
  for (QFrame* p : {DescPanel, LocPanel, StockPanel, LinkPanel}) details->addWidget(p);
  PicturePanel = new QLabel(DLPanel);
  PicturePanel->setObjectName("PicturePanel");
  PicturePanel->setMaximumHeight(160);
  PicturePanel->setScaledContents(false);
  PicturePanel->hide();
  details->addWidget(PicturePanel);
  details->addStretch(1);
  DLPanel->hide();
  middle->addWidget(DLPanel, 1);
  root->addLayout(middle, 1);

  // The status line, the touch keyboard and the closing buttons.
  auto* status = new QHBoxLayout;
  Name_Panel = new QLabel("F2 - to view product details", this);
  Name_Panel->setObjectName("Name_Panel");
  Name_Panel->setMinimumHeight(24);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setMaximumWidth(160);
  // Progress here is counted in steps from 0 to 4, not in per cent.
  ProgressBar1->setRange(0, 4);
  ProgressBar1->hide();
  status->addWidget(Name_Panel, 1);
  status->addWidget(ProgressBar1);
  root->addLayout(status);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName("TouchKeyboard1");
  TouchKeyboard1->SetKeyboardType("Standard");
  TouchKeyboard1->hide();
  root->addWidget(TouchKeyboard1, 0, Qt::AlignHCenter);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = Glow(this, "Add", "BitBtn1");
  SelectAllButton = Glow(this, "Select All", "SelectAllButton");
  RefreshButton = Glow(this, "Refresh", "RefreshButton");
  KeyboardButton = Glow(this, "Show Key Board", "KeyboardButton");
  SaveColumnsButton = Button(this, "Save Columns", "SaveColumnsButton");
  ResetColumnsButton = Button(this, "Reset Columns", "ResetColumnsButton");
  DoneButton = Glow(this, "Done", "DoneButton");
  ExitButton = Glow(this, "Exit (Esc)", "ExitButton");
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, SelectAllButton, RefreshButton, KeyboardButton,
                                                    SaveColumnsButton, ResetColumnsButton})
    buttons->addWidget(w);
  buttons->addStretch(1);
  buttons->addWidget(DoneButton);
  buttons->addWidget(ExitButton);
  root->addLayout(buttons);
  SetCancelButton(ExitButton);

  SearchTimer = new QTimer(this);
  SearchTimer->setObjectName("SearchTimer");
  // Starting a running timer begins its interval again, so only the last start counts. Keys let go
  // at 0, 100 and 200 ms give one timeout, at about 450 ms.
  SearchTimer->setSingleShot(true);
  SearchTimer->setInterval(250);

  // Typing stops the timer; a key let go in the box starts it again, so one search follows the last key.
  for (QLineEdit* e : {FindEdit, PhraseEdit}) {
    connect(e, &QLineEdit::textChanged, SearchTimer, &QTimer::stop);
    e->installEventFilter(this);
  }
  // These boxes never start the timer; the filter is there for their Enter key, and for F2 or Down
  // where eventFilter allows them.
  for (QWidget* w : std::initializer_list<QWidget*>{BarcodeEdit, SortEdit, CatDBComboBox, edtVosk})
    w->installEventFilter(this);
  DBGrid1->installEventFilter(this);
  connect(SearchTimer, &QTimer::timeout, this, &TPriceListForm::SearchTimerTimer);
  // `activated` comes only from the user's choice, unlike currentIndexChanged. FillLists can
  // therefore clear, fill and deselect the boxes without starting a search. `clicked` on the check
  // box is likewise not sent when code sets it.
  connect(CatDBComboBox, &QComboBox::activated, this, [this] { CategoryFilter(); });
  connect(cbBinLocation, &QComboBox::activated, this, [this] { BinLocationClick(); });
  connect(SupplierLookup, &QComboBox::activated, this, [this] { SupplierList(); });
  connect(cbVoskQty, &QCheckBox::clicked, this, [this] { VoskSearch(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { QuantityFilter(); });
  connect(ByDateButton, &QPushButton::clicked, this, [this] { ByDateClick(); });
  connect(DetailsButton, &QPushButton::clicked, this, [this] { ShowPicture(); });
  connect(ItemCodesButton, &QPushButton::clicked, this, [this] { ItemCodesClick(); });
  connect(DiscountButton, &QPushButton::clicked, this, [this] { DiscountClick(); });
  connect(FrameButton, &QPushButton::clicked, this, [this] { FrameClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Add_The_Product(); });
  connect(SelectAllButton, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(RefreshButton, &QPushButton::clicked, this, [this] { ViewAll(); });
  connect(KeyboardButton, &QPushButton::clicked, this, [this] { KeyboardClick(); });
  connect(SaveColumnsButton, &QPushButton::clicked, this, [this] { SaveColumnsClick(); });
  connect(ResetColumnsButton, &QPushButton::clicked, this, [this] { ResetColumnsClick(); });
  connect(DoneButton, &QPushButton::clicked, this, [this] { close(); });
  connect(ExitButton, &QPushButton::clicked, this, [this] { close(); });
  // The first click of a double click has already sent `clicked`, so the row and product name are
  // stored before the product is added.
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Add_The_Product(); });
  // The row and name are stored before ShowPicture runs, the same order of name first and details
  // second that a key release in the grid follows.
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    sRecNo2 = i.row();
    gProductName = fRows->Value(i.row(), "PRODUCTNAME").toString();
    ShowPicture();
  });
  connect(ItemCodeGrid, &QAbstractItemView::doubleClicked, this, [this] { ItemCodesClick(); });
  // The grids' popup menus.
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The action belongs to the grid it is added to, and the ActionsContextMenu policy builds the
  // popup from that grid's actions in the order they were added.
  auto action = [this](QWidget* owner, const QString& caption, std::function<void()> run) {
    auto* a = new QAction(caption, owner);
    connect(a, &QAction::triggered, this, std::move(run));
    owner->addAction(a);
  };
  action(DBGrid1, "Select all", [this] { SelectAll(); });
  action(DBGrid1, "View Product Details", [this] { ShowPicture(); });
  action(DBGrid1, "Save Columns", [this] { SaveColumnsClick(); });
  action(DBGrid1, "Reset Columns", [this] { ResetColumnsClick(); });
  ItemCodeGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  action(ItemCodeGrid, "Edit / Add", [this] { ItemCodesClick(); });
}

// The one place that builds the layout path, so saving, reading and deleting meet the same file.
// Nothing is put between the parts: the location must end with a separator, as "C:/Till/" gives
// "C:/Till/files/PriceGrid.ini". Without a main form the path is relative to the working
// directory.
QString TPriceListForm::ColumnFile() const {
  return (MainForm ? MainForm->theApplocation : QString()) + "files/PriceGrid.ini";
}

// Runs in a fixed order: rows, then the saved column layout, then the rules that hide columns, so
// that the rules have the last word over the layout. A failed product list is reported and the
// window still opens. The preset search comes last, when the boxes and grid are ready.
void TPriceListForm::FormShow() {
  // A code the opener located before showing stays in the grid rather than being replaced by the list.
  if (!fLocatedBeforeShow) {
    platform::WaitCursor wait;
    try {
      fRows->Open(finder::ProductList());
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
    }
  }
  // A product name left from an earlier showing must not pass for a choice made in this one.
  gProductName.clear();
  const platform::Registry reg;
  // Restores the state that KeyboardClick last stored.
  TouchKeyboard1->setVisible(RegReadBool(reg, "keyboard", "pricelist"));
  if (AddProductFlag) ResetSaleProduct();
  PhraseEdit->setFocus();
  if (MainForm) {
    try {
      MainForm->RefreshAllTables();
    } catch (const platform::Exception&) {
      // The next statement reports a lost server; the list is already read.
    }
    MakeLabel->setText(MainForm->Frames == "yes" ? "Make / Artist" : "Make");
  }
  FillLists();
  try {
    if (MainForm) MainForm->ReadColums(ColumnFile(), DBGrid1);
  } catch (const platform::Exception&) {
    // A layout file that cannot be read leaves the default layout.
  }
  // The layout read may have changed the column list that the model shares, so the model is told
  // before the grid is refreshed.
  fRows->ColumnsChanged();
  DBGrid1->RefreshGrid();
  ApplyColumnRules();
  // `Frames` is text with three outcomes: "yes" gives the longer label, "no" disables this button,
  // and any other value gives the plain "Make" with the button enabled.
  FrameButton->setEnabled(!MainForm || MainForm->Frames != "no");
  if (!SearchOn.isEmpty()) {
    // Only the first eight characters are searched: "Sunglasses" becomes "Sunglass". Setting the
    // text sends textChanged, which stops the timer, so the start must come after it. Selecting
    // the text lets the first key typed replace the preset.
    PhraseEdit->setText(SearchOn.left(8));
    fTimerBox = PhraseEdit;
    SearchTimer->start();
    PhraseEdit->selectAll();
  }
}

// Reads the four lists anew at each show, so an earlier choice in them is lost. Each box has its
// own try block: a failure in one leaves the others to be filled. With `keyed` an item carries the
// id from the second column as its data, otherwise its own text.
void TPriceListForm::FillLists() {
  auto fill = [](QComboBox* box, const QString& sql, bool keyed) {
    box->clear();
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), sql);
      while (q.next()) box->addItem(q.value(0).toString(), keyed ? q.value(1) : q.value(0));
    } catch (const platform::Exception&) {
      // An empty list; the search that needs it says what went wrong.
    }
    // Qt makes the first item added to an empty box current; without this the first category or
    // supplier would look chosen.
    box->setCurrentIndex(-1);
  };
  fill(CatDBComboBox, "select CATEGORY from CATEGORY order by CATEGORY", false);
  fill(SupplierLookup, "select COMPANYNAME, SUPPLIERID from SUPPLIER order by COMPANYNAME", true);
  fill(MakeBox, "select PRODUCER, MAKERID from MAKER order by PRODUCER", true);
  fill(cbBinLocation, finder::BinLocations().Sql, false);
}

// Compares names without regard to case and stops at the first match; an unknown field changes
// nothing. It can only hide, so a rule that no longer applies does not show the column again here.
void TPriceListForm::HideColumn(const QString& field) {
  for (int i = 0; i < DBGrid1->Columns.size(); ++i)
    if (DBGrid1->Columns[i].FieldName.compare(field, Qt::CaseInsensitive) == 0) {
      DBGrid1->setColumnHidden(i, true);
      return;
    }
}

void TPriceListForm::ApplyColumnRules() {
  finder::RColumnRules rules;
  // Any one of the six modes is enough. The flags are read at showing time, so an opener has to
  // set them before it shows the window.
  rules.CostMode = TopingsFlag || Book_Out_Flag || LinkFlag || ManufactureFlag || PurchaseOrder || AddModifier;
  rules.ShowRetailPrice = ShowRetailPrice;
  rules.ShowQTY = ShowQTY;
  rules.StocktakeShowcost = RegReadBool(platform::Registry(), "Stocktake", "Showcost");
  for (const QString& field : finder::HiddenFields(rules)) HideColumn(field);
}

// Does nothing unless the main form exists, reports the cash form as visible and the cash form
// itself exists; all three are tested before it is dereferenced.
void TPriceListForm::ResetSaleProduct() {
  if (!MainForm || !MainForm->CashFormVis || !CashForm) return;
  try {
    SetSomeDefaultValues(*CashForm);
  } catch (...) {
    // Nothing of the sale depends on it.
  }
}

void TPriceListForm::FormClose() {
  // A search still waiting for its 250 ms would otherwise run after the window has closed.
  SearchTimer->stop();
  fBatches.SetData({}, {});
  // The grid lets go of the batch rows; they have to be set again before it can show another
  // product's batches.
  BatchGrid->SetDataSet(nullptr);
}

// Changes only the text colour in a copy of the label's palette. The colour stays until the next
// call, so a normal message after a coloured one must pass its own colour.
void TPriceListForm::SetStatus(const QString& text, const QColor& colour) {
  Name_Panel->setText(text);
  QPalette p = Name_Panel->palette();
  p.setColor(QPalette::WindowText, colour);
  Name_Panel->setPalette(p);
}

// The second isVisible reads the state after the switch: a hidden keyboard is shown and true is
// stored, which FormShow reads next time.
void TPriceListForm::KeyboardClick() {
  TouchKeyboard1->setVisible(!TouchKeyboard1->isVisible());
  if (MainForm) MainForm->WriteBool_RegInfo("keyboard", "pricelist", TouchKeyboard1->isVisible());
}

void TPriceListForm::SaveColumnsClick() {
  if (MainForm) MainForm->saveColums(ColumnFile(), DBGrid1);
}

// Only the saved file goes. The grid on screen keeps its present columns, hence the message.
void TPriceListForm::ResetColumnsClick() {
  if (MainForm) MainForm->Del_Columns(ColumnFile());
  platform::ShowMessage("Close screen and reopen to see default column order");
}

// Gets F2 only when the focused widget has not used it. In the phrase, name, item code and
// category boxes eventFilter takes it first and opens ProductDetails instead. Other keys must go
// on to the base class.
void TPriceListForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    ShowPicture();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// Handles key releases first, then presses. Returning true swallows the key, returning false lets
// the widget have it too. Searches by typing hang on the release, commands such as Enter, F2 and
// Down on the press.
bool TPriceListForm::eventFilter(QObject* watched, QEvent* event) {
  // By the release the grid has already moved its current row, so the name and details belong to
  // the new row. Clearing `shifted` lets the next press store a new starting row.
  if (event->type() == QEvent::KeyRelease && watched == DBGrid1) {
    shifted = false;
    gProductName = fRows->Value(CurrentRow(), "PRODUCTNAME").toString();
    ShowPicture();
    return false;
  }
  if (event->type() == QEvent::KeyRelease && (watched == FindEdit || watched == PhraseEdit)) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // These four keys act on their press. If their release started the timer, Enter in the phrase
    // box would search at once and again 250 ms later.
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->key() != Qt::Key_F2 && k->key() != Qt::Key_Down) {
      fTimerBox = static_cast<QLineEdit*>(watched);
      SearchTimer->start();
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return platform::Form::eventFilter(watched, event);
  const auto* k = static_cast<QKeyEvent*>(event);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  if (watched == DBGrid1) {
    // Swallowed, so that Delete has no effect in the product grid.
    if (k->key() == Qt::Key_Delete) return true;
    if (enter) {
      Add_The_Product();
      return true;
    }
    // Row 0 is the top and -1 means no current row; in both cases Up leaves the grid for the name
    // box.
    if (k->key() == Qt::Key_Up && DBGrid1->currentIndex().row() <= 0) {
      FindEdit->setFocus();
      return true;
    }
    // Stores the row before the key moves it: Shift+Down on row 4 stores 4. Once a press comes
    // with Shift the row is held, until a key release clears the flag.
    if (!shifted) {
      sRecNo1 = DBGrid1->currentIndex().row();
      shifted = k->modifiers() & Qt::ShiftModifier;
    }
    return false;
  }
  // The code start and Vosk boxes are left out, so F2 and Down keep their ordinary handling there.
  const bool searchBox = watched == FindEdit || watched == PhraseEdit || watched == BarcodeEdit;
  if (k->key() == Qt::Key_F2 && (searchBox || watched == CatDBComboBox)) {
    // A search still waiting must not replace the rows while the details are being shown.
    if (watched == PhraseEdit) SearchTimer->stop();
    ProductDetails();
    return true;
  }
  if (k->key() == Qt::Key_Down && searchBox) {
    if (watched == PhraseEdit) SearchTimer->stop();
    DBGrid1->setFocus();
    // Without a current row the arrow keys would have no starting point, so the first row is
    // taken. An empty list has no such row and only receives the focus.
    if (!DBGrid1->currentIndex().isValid() && fRows->Count() > 0) DBGrid1->setCurrentIndex(fRows->index(0, 0));
    return true;
  }
  // From here on the key is Enter, and each box runs its own search.
  if (!enter) return false;
  if (watched == FindEdit) {
    SearchTimer->stop();
    NameStartSearch();
  } else if (watched == PhraseEdit) {
    SearchTimer->stop();
    // Enter does the timer's work without the wait: the timer is stopped and its handler called
    // directly, with the box noted as a key release would have noted it.
    fTimerBox = PhraseEdit;
    SearchTimerTimer();
  } else if (watched == BarcodeEdit) {
    ItemCodeSearch();
    // Focus returns and the code is selected, so the next code typed or scanned replaces it
    // instead of being added to its end.
    BarcodeEdit->setFocus();
    BarcodeEdit->selectAll();
  } else if (watched == SortEdit) {
    CodeStartSearch();
  } else if (watched == CatDBComboBox) {
    CategoryFilter();
    DBGrid1->setFocus();
  } else if (watched == edtVosk) {
    VoskSearch();
  } else {
    return false;
  }
  // Enter ends here and reaches neither the box nor the window's own key handling.
  return true;
}
