// The frame construction screen: its pages, menus and tool bar, the job fields and the commands that open
// other screens. The pricing handlers are in FramesUPricing.cpp.
#include "pos/framing/FramesU.h"
#include "pos/framing/FramingStore.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/framing/FGoosU.h"
#include "pos/framing/FPDetailU.h"
#include "pos/framing/FramePricing.h"
#include "pos/framing/QuickFindU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Both client boxes take their key from CLIENTID and differ only in the text shown, so a key read
// from one box can be set in the other.
std::shared_ptr<TLookupSource> ClientSource(const QString& text) {
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select C.CLIENTID, " + text + " from CLIENTDETAILS C", text, QStringLiteral("C.CLIENTID"), QString(), {},
      false});
}

// In SQL a null joined with || makes the whole text null, so coalesce keeps users with only one
// name readable, and trim drops the blank left over. Only active users are listed.
std::shared_ptr<TLookupSource> StaffSource() {
  const QString text = QStringLiteral("trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, ''))");
  return std::make_shared<TSqlLookupSource>(TSqlLookupSource::RStatement{
      "select U.USERID, " + text + " from USERS U", text, QStringLiteral("U.USERID"),
      QStringLiteral("U.UACTIVE = true"), {}, false});
}

// The widget belongs to its Qt parent, so the form's pointer to it must not be deleted. The same
// goes for the helpers below.
QLineEdit* Edit(QWidget* parent, const char* name, bool readOnly = false) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  return e;
}

// Qt selects the first entry when an empty box is filled, so UrgBox stands on "yes" until Set_New
// picks the real default.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, bool editable = false) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setEditable(editable);
  return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

using framing::Store;

}  // namespace

// Builds widgets and connections; the lists are filled later, in FormShow. The pages must exist
// before BuildMenus, which hangs pop-up actions on the two grids, and before ConnectJobFields,
// which connects their fields.
TFramesMainForm::TFramesMainForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("FramesMainForm");
  setWindowTitle("Frame construction....");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 0, 4, 4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  ToolBar1 = new QToolBar(this);
  root->addWidget(ToolBar1);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // With the tab bar hidden the clerk moves between pages by the buttons only, and these go
  // through ShowPage.
  PageControl1->tabBar()->hide();
  // The order of these four calls fixes the page numbers used by ShowPage: 0 is the menu, 1 to 3
  // are the steps.
  PageControl1->addTab(MenuSheet = BuildStartPage(), "Menu");
  PageControl1->addTab(TabSheet1 = BuildPage1(), "Step 1");
  PageControl1->addTab(TabSheet2 = BuildPage2(), "Step 2");
  PageControl1->addTab(TabSheet3 = BuildPage3(), "Step 3");
  root->addWidget(PageControl1, 1);
  BuildMenus();
  AddProductMenus();
  ConnectJobFields();
  // UGridN leaves BuildPage2 without columns, and the width worked out below is a sum over its
  // columns, so the grids are reset first.
  ClearUGrid();
  ClearSGrid();
  // The mount grid is as wide as its columns, its scroll bar beside them.
  int mountWidth = 2 * UGridN->frameWidth() + UGridN->verticalScrollBar()->sizeHint().width() + 2;
  for (int c = 0; c < UGridN->columnCount(); ++c) mountWidth += UGridN->columnWidth(c);
  UGridN->setFixedWidth(mountWidth);
  Pro_prompt = true;
  resize(1000, 700);
}

// The global pointer is cleared only if it still names this form, so destroying one form cannot
// drop the pointer to another. The calculator targets are withdrawn here so that their names do
// not outlive the form.
TFramesMainForm::~TFramesMainForm() {
  if (FramesMainForm == this) FramesMainForm = nullptr;
  TCalculator::UnregisterTarget("frame_cost");
  TCalculator::UnregisterTarget("frame_retail");
}

// Menu entries, tool buttons and grid pop-ups share the same handlers, so a command behaves alike
// wherever it is started. The helpers return the action for the form to keep in a member.
void TFramesMainForm::BuildMenus() {
  auto action = [this](QMenu* menu, const QString& caption, const char* name, void (TFramesMainForm::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // The handler pointer is copied into the connection, since the helper and its parameters are
    // gone by the time the clerk clicks. The checked flag that triggered sends is dropped.
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  QMenu* file = MainMenu->addMenu("File");
  New1 = action(file, "New", "New1", &TFramesMainForm::NewClick);
  Open1 = action(file, "Open", "Open1", &TFramesMainForm::FindClick);
  PrintPreview1 = action(file, "Print Preview", "PrintPreview1", &TFramesMainForm::PrintPreviewClick);
  Print1 = action(file, "Print", "Print1", &TFramesMainForm::PrintClick);
  // Built by hand because close() returns a bool and so does not fit the helper's handler type.
  Exit1 = file->addAction("Exit");
  Exit1->setObjectName("Exit1");
  connect(Exit1, &QAction::triggered, this, [this] { close(); });
  QMenu* edit = MainMenu->addMenu("Edit");
  ADDnewClient1 = action(edit, "ADD new Client", "ADDnewClient1", &TFramesMainForm::AddNewClientClick);
  EDITClient1 = action(edit, "EDIT Client", "EDITClient1", &TFramesMainForm::EditClient1Click);
  ClearPriceList1 = action(edit, "Clear Price List", "ClearPriceList1", &TFramesMainForm::ClearPriceList1Click);
  Delete1 = action(edit, "Delete", "Delete1", &TFramesMainForm::Delete1Click);
  QMenu* view = MainMenu->addMenu("View");
  AllClients1 = action(view, "All Clients", "AllClients1", &TFramesMainForm::AllClients1Click);
  ExtraCharges1 = action(view, "Extra Charges..", "ExtraCharges1", &TFramesMainForm::ExtraCharges1Click);
  QMenu* options = MainMenu->addMenu("Options");
  Goodsreceivenote1 = action(options, "Goods receive note", "Goodsreceivenote1", &TFramesMainForm::GoodsReceiveClick);
  Quotation1 = action(options, "Quotation", "Quotation1", &TFramesMainForm::QuotationClick);
  SetupGenerateproducts1 =
      action(options, "Set-up Generate products", "SetupGenerateproducts1", &TFramesMainForm::SetupGenerateproducts1Click);

  auto tool = [this](const QString& caption, const char* name, void (TFramesMainForm::*handler)()) {
    QAction* a = ToolBar1->addAction(caption);
    a->setObjectName(name);
    a->setToolTip(caption);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  NewTB = tool("New construction", "NewTB", &TFramesMainForm::NewClick);
  FindTB = tool("Find work out", "FindTB", &TFramesMainForm::FindClick);
  GRNTB = tool("Goods receive note", "GRNTB", &TFramesMainForm::GoodsReceiveClick);
  QuoteTB = tool("Quotation", "QuoteTB", &TFramesMainForm::QuotationClick);
  AddClientTB = tool("Add New Client", "AddClientTB", &TFramesMainForm::AddNewClientClick);
  PreviewTB = tool("Print Preview", "PreviewTB", &TFramesMainForm::PrintPreviewClick);

  // The pop-ups of the two grids.
  SGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // With ActionsContextMenu Qt makes the pop-up from the widget's own actions, so adding the
  // action to the grid is all it takes. It runs the same handler as Edit > Delete.
  DeleteSelected1 = new QAction("Delete selected", SGrid);
  DeleteSelected1->setObjectName("DeleteSelected1");
  SGrid->addAction(DeleteSelected1);
  connect(DeleteSelected1, &QAction::triggered, this, [this] { Delete1Click(); });
  UGridN->setContextMenuPolicy(Qt::ActionsContextMenu);
  ClearMount1 = new QAction("Clear", UGridN);
  ClearMount1->setObjectName("ClearMount1");
  UGridN->addAction(ClearMount1);
  connect(ClearMount1, &QAction::triggered, this, [this] { ClearMountClick(); });
}

// Rows 0 and 4 take the spare height, which keeps the title and the buttons between them in the
// middle of the page.
QWidget* TFramesMainForm::BuildStartPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* title = new QLabel("Frame construction", page);
  QFont f = title->font();
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  title->setFont(f);
  grid->setRowStretch(0, 1);
  grid->addWidget(title, 1, 0, 1, 2, Qt::AlignCenter);
  NewStartB = Button(page, "NewStartB", "New");
  FindStartB = Button(page, "FindStartB", "Find");
  GRNStartB = Button(page, "GRNStartB", "Goods received note");
  QuoteStartB = Button(page, "QuoteStartB", "Quotation");
  int i = 0;
  for (QPushButton* b : {NewStartB, FindStartB, GRNStartB, QuoteStartB}) {
    b->setMinimumSize(220, 60);
    // Two buttons to a row below the title: the fourth, i = 3, lands in row 3, column 1.
    grid->addWidget(b, 2 + i / 2, i % 2, Qt::AlignCenter);
    ++i;
  }
  grid->setRowStretch(4, 1);
  // Step 1 is shown whatever the clerk answers to the save prompt. If NewClick was stopped there,
  // the page still holds the current job.
  connect(NewStartB, &QPushButton::clicked, this, [this] {
    NewClick();
    ShowPage(1);
  });
  connect(FindStartB, &QPushButton::clicked, this, [this] { FindClick(); });
  connect(GRNStartB, &QPushButton::clicked, this, [this] { GoodsReceiveClick(); });
  connect(QuoteStartB, &QPushButton::clicked, this, [this] { QuotationClick(); });
  return page;
}

// Builds the job fields, memos and instruction boxes of step 1. Changes to them are connected in
// ConnectJobFields, not here; only the buttons and the Enter key handling are set up on the spot.
QWidget* TFramesMainForm::BuildPage1() {
  auto* page = new QWidget;
  auto* root = new QVBoxLayout(page);
  auto* head = new QGridLayout;
  int r = 0;
  // Only a call for column 1 moves to the next row, so calls must alternate 0 and 1. "Urgent" with
  // 0 puts its label and field in grid columns 0 and 1, then "Due date" with 1 fills columns 2 and
  // 3 of the same row and ends it.
  auto row = [&](const QString& caption, QWidget* w, int col) {
    head->addWidget(new QLabel(caption, page), r, col * 2);
    head->addWidget(w, r, col * 2 + 1);
    if (col == 1) ++r;
  };
  OrderEdit = Edit(page, "OrderEdit", true);
  Date1 = new QDateEdit(page);
  Date1->setObjectName("Date1");
  Date1->setCalendarPopup(true);
  DueDate2 = new QDateEdit(page);
  DueDate2->setObjectName("DueDate2");
  DueDate2->setCalendarPopup(true);
  UrgBox = Combo(page, "UrgBox", {"yes", "no"});
  FTBox = Combo(page, "FTBox", {});
  auto* partOf = new QWidget(page);
  auto* partLayout = new QHBoxLayout(partOf);
  partLayout->setContentsMargins(0, 0, 0, 0);
  Edit_1 = Edit(partOf, "Edit_1");
  Edit_2 = Edit(partOf, "Edit_2");
  partLayout->addWidget(Edit_1);
  partLayout->addWidget(new QLabel("OF", partOf));
  partLayout->addWidget(Edit_2);
  QtyEdit = Edit(page, "QtyEdit");
  ConNoteEdit = Edit(page, "ConNoteEdit");
  auto* grn = new QWidget(page);
  auto* grnLayout = new QHBoxLayout(grn);
  grnLayout->setContentsMargins(0, 0, 0, 0);
  GRNEdit = Edit(grn, "GRNEdit");
  GRNFindB = Button(grn, "GRNFindB", "GRN Find");
  grnLayout->addWidget(GRNEdit);
  grnLayout->addWidget(GRNFindB);
  // Editable, so a destination outside the two listed can be typed. Code that clears or watches
  // this box has to deal with the text as well as the index.
  ToEdit = Combo(page, "ToEdit", {"WORKSHOP", "MALL SHOP"}, true);
  row("FC No", OrderEdit, 0);
  row("Date", Date1, 1);
  row("Urgent", UrgBox, 0);
  row("Due date", DueDate2, 1);
  row("Type of job", FTBox, 0);
  row("Part", partOf, 1);
  row("QTY", QtyEdit, 0);
  row("Consignment note", ConNoteEdit, 1);
  row("GRN No", grn, 0);
  row("SEND TO :", ToEdit, 1);
  root->addLayout(head);

  auto* memos = new QHBoxLayout;
  auto memo = [&](const QString& caption, const char* name) {
    auto* box = new QGroupBox(caption, page);
    auto* l = new QVBoxLayout(box);
    auto* m = new QPlainTextEdit(box);
    m->setObjectName(name);
    l->addWidget(m);
    memos->addWidget(box);
    return m;
  };
  // A group box title treats a single ampersand as a shortcut mark, so it is doubled to show one.
  Desc_Memo = memo("ART DESCRIPTION && ARTIST", "Desc_Memo");
  SpecialMemo = memo("SPECIAL INSTRUCTIONS", "SpecialMemo");
  root->addLayout(memos, 1);

  auto* lower = new QHBoxLayout;
  auto* instructions = new QGroupBox("Instructions", page);
  auto* il = new QGridLayout(instructions);
  CheckBox11 = Check(instructions, "CheckBox11", "DAMAGED OR MARKED");
  Check1Box = Check(instructions, "Check1Box", "S.O.E");
  Check2Box = Check(instructions, "Check2Box", "MOUNT TO MARK");
  Check3Box = Check(instructions, "Check3Box", "TO PICTURE");
  Check4Box = Check(instructions, "Check4Box", "TRIM AS MARKED");
  Check5Box = Check(instructions, "Check5Box", "FLOAT ON TOP");
  Check6Box = Check(instructions, "Check6Box", "COVERD INSERT");
  Check7Box = Check(instructions, "Check7Box", "HINGE");
  Check8Box = Check(instructions, "Check8Box", "NO PASTING");
  Check9Box = Check(instructions, "Check9Box", "NO WATERPROOF");
  int i = 0;
  // Three to a row in list order: CheckBox11 comes first at row 0, and Check9Box, i = 9, stands
  // alone in row 3.
  for (QCheckBox* c : {CheckBox11, Check1Box, Check2Box, Check3Box, Check4Box, Check5Box, Check6Box, Check7Box,
                       Check8Box, Check9Box}) {
    il->addWidget(c, i / 3, i % 3);
    ++i;
  }
  lower->addWidget(instructions, 3);
  auto* glass = new QGroupBox("Glass", page);
  auto* gl = new QGridLayout(glass);
  FloatBox = Combo(glass, "FloatBox", {"no", "yes"});
  gl->addWidget(new QLabel("Float between glass", glass), 0, 0);
  gl->addWidget(FloatBox, 0, 1);
  CheckBox1 = Check(glass, "CheckBox1", "CLEAR");
  CheckBox2 = Check(glass, "CheckBox2", "NO-REF");
  CheckBox3 = Check(glass, "CheckBox3", "MIRROR");
  CheckBox4 = Check(glass, "CheckBox4", "BEVELLED");
  CheckBox5 = Check(glass, "CheckBox5", "UNBEVELLED");
  // Row 0 of the glass box holds the float choice, so the five check boxes start one row down and
  // fill rows 1 to 3, which leaves row 4 for "Other".
  i = 0;
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
    gl->addWidget(c, 1 + i / 2, i % 2);
    ++i;
  }
  GotherEdit = Edit(glass, "GotherEdit");
  gl->addWidget(new QLabel("Other", glass), 4, 0);
  gl->addWidget(GotherEdit, 4, 1);
  lower->addWidget(glass, 2);
  root->addLayout(lower);

  auto* nav = new QHBoxLayout;
  auto* menuB = Button(page, "MenuB1", "MENU");
  auto* step2 = Button(page, "Step2B", "Step 2");
  nav->addWidget(menuB);
  nav->addStretch();
  nav->addWidget(step2);
  root->addLayout(nav);
  connect(menuB, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(step2, &QPushButton::clicked, this, [this] { ShowPage(2); });
  connect(GRNFindB, &QPushButton::clicked, this, [this] { GRNFindBClick(); });
  // These fields hand their key presses to eventFilter, which moves the focus on Enter. A field
  // added to the chain there must be added here too, or the filter never sees it.
  for (QWidget* w : std::initializer_list<QWidget*>{Date1, UrgBox, DueDate2, FTBox, Edit_1, Edit_2, QtyEdit,
                                                    ConNoteEdit, GRNEdit, ToEdit})
    w->installEventFilter(this);
  return page;
}

// Builds the pricing page: code boxes on top, the price list in the middle, mount sizes and totals
// below. Edits here lead straight to the recalculating handlers instead of waiting for a button.
QWidget* TFramesMainForm::BuildPage2() {
  auto* page = new QWidget;
  auto* root = new QVBoxLayout(page);
  auto* codes = new QGridLayout;
  UnitedEdit = Edit(page, "UnitedEdit");
  UnitedEdit->setMaximumWidth(90);
  PriceBox = Combo(page, "PriceBox", {});
  MoldingBox = Combo(page, "MoldingBox", {});
  MaterialBox = Combo(page, "MaterialBox", {});
  ExtraBox = Combo(page, "ExtraBox", {});
  PDescEdit = Edit(page, "PDescEdit");
  MoldingAddB = Button(page, "MoldingAddB", "Add");
  MaterialAddB = Button(page, "MaterialAddB", "Add");
  PDescAddB = Button(page, "PDescAddB", "Add");
  ExtraAddB = Button(page, "ExtraAddB", "Add");
  AddPictureB = Button(page, "AddPictureB", "Add Picture");
  codes->addWidget(new QLabel("United CM TOTAL", page), 0, 0);
  codes->addWidget(UnitedEdit, 0, 1);
  codes->addWidget(new QLabel("Price code", page), 0, 2);
  codes->addWidget(PriceBox, 0, 3);
  codes->addWidget(new QLabel("Moulding code", page), 0, 4);
  codes->addWidget(MoldingBox, 0, 5);
  codes->addWidget(MoldingAddB, 0, 6);
  codes->addWidget(AddPictureB, 0, 7);
  codes->addWidget(new QLabel("Material", page), 1, 0);
  codes->addWidget(MaterialBox, 1, 1, 1, 2);
  codes->addWidget(MaterialAddB, 1, 3);
  codes->addWidget(new QLabel("Extra", page), 1, 4);
  codes->addWidget(PDescEdit, 1, 5);
  codes->addWidget(PDescAddB, 1, 6);
  codes->addWidget(new QLabel("Fixed extra", page), 2, 4);
  codes->addWidget(ExtraBox, 2, 5);
  codes->addWidget(ExtraAddB, 2, 6);
  codes->setColumnStretch(5, 1);
  root->addLayout(codes);

  SGrid = new QTableWidget(page);
  SGrid->setObjectName("SGrid");
  // The price list cannot be typed in, and one whole row is selected at a time. UGridN below keeps
  // Qt's default editing, because the mount sizes are entered in its cells.
  SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  SGrid->horizontalHeader()->hide();
  SGrid->verticalHeader()->hide();
  root->addWidget(SGrid, 1);

  auto* lower = new QHBoxLayout;
  auto* mount = new QVBoxLayout;
  UGridN = new QTableWidget(page);
  UGridN->setObjectName("UGridN");
  UGridN->horizontalHeader()->hide();
  UGridN->verticalHeader()->hide();
  mount->addWidget(UGridN, 1);
  auto* united2 = new QHBoxLayout;
  United2Edit = Edit(page, "United2Edit", true);
  United2Edit->setMaximumWidth(90);
  united2->addWidget(new QLabel("United CM", page));
  united2->addWidget(United2Edit);
  united2->addStretch();
  mount->addLayout(united2);
  lower->addLayout(mount);
  lower->addStretch(1);

  auto* totals = new QGridLayout;
  int r = 0;
  // Adds one line to the totals and moves r on. The optional last argument hands the caption's
  // label back, which only "New Total" uses.
  auto total = [&](const QString& caption, QLineEdit* e, QLabel** label = nullptr) {
    auto* l = new QLabel(caption, page);
    if (label) *label = l;
    totals->addWidget(l, r, 0);
    totals->addWidget(e, r, 1);
    e->setMaximumWidth(130);
    e->setAlignment(Qt::AlignRight);
    ++r;
  };
  // Among the totals the clerk can type the discount, the discount percentage and the shop print;
  // the others are read-only and filled by code.
  TotExEdit = Edit(page, "TotExEdit", true);
  DiscEdit = Edit(page, "DiscEdit");
  DiscPEdit = Edit(page, "DiscPEdit");
  NewTEdit = Edit(page, "NewTEdit", true);
  VATEdit = Edit(page, "VATEdit", true);
  // The object name is "PTEdit", without the member's leading f, so a search by object name must
  // use that form.
  fPTEdit = Edit(page, "PTEdit");
  TotalEdit = Edit(page, "TotalEdit", true);
  Qty2Edit = Edit(page, "Qty2Edit", true);
  AllTotEdit = Edit(page, "AllTotEdit", true);
  total("Frame TOTAL", TotExEdit);
  total("Discount", DiscEdit);
  total("Disc %", DiscPEdit);
  total("New Total", NewTEdit, &NewTLabel);
  total("VAT", VATEdit);
  total("Shop Print", fPTEdit);
  total("TOTAL p/f", TotalEdit);
  total("QTY", Qty2Edit);
  total("TOTAL", AllTotEdit);
  // After the nine totals r is 9, so the empty row below them takes the spare height and the lines
  // stay together at the top.
  totals->setRowStretch(r, 1);
  lower->addLayout(totals);
  root->addLayout(lower, 1);

  auto* nav = new QHBoxLayout;
  auto* menuB = Button(page, "MenuB2", "MENU");
  auto* step1 = Button(page, "Step1B", "Step 1");
  auto* step3 = Button(page, "Step3B", "Step 3");
  nav->addWidget(menuB);
  nav->addStretch();
  nav->addWidget(step1);
  nav->addWidget(step3);
  root->addLayout(nav);
  connect(menuB, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(step1, &QPushButton::clicked, this, [this] { ShowPage(1); });
  connect(step3, &QPushButton::clicked, this, [this] { ShowPage(3); });

  connect(MoldingAddB, &QPushButton::clicked, this, [this] { MoldingAddBClick(); });
  connect(MaterialAddB, &QPushButton::clicked, this, [this] { MaterialAddBClick(); });
  connect(PDescAddB, &QPushButton::clicked, this, [this] { PDescAddBClick(); });
  connect(ExtraAddB, &QPushButton::clicked, this, [this] { ExtraAddBClick(); });
  connect(AddPictureB, &QPushButton::clicked, this, [this] { AddPictureBClick(); });
  // textChanged also fires when code changes the text, so clearing these fields in Set_New reaches
  // the handlers as well. No fLoading test stands in these three connections.
  connect(DiscEdit, &QLineEdit::textChanged, this, [this] { DiscEditChange(); });
  connect(DiscPEdit, &QLineEdit::textChanged, this, [this] { DiscPEditChange(); });
  connect(fPTEdit, &QLineEdit::textChanged, this, [this] { GetSGridTotal(); });
  // The signal also comes when code fills the cells, so fLoading keeps the mount sizes from being
  // worked out again for each cell written during a load.
  connect(UGridN, &QTableWidget::cellChanged, this, [this] {
    if (fLoading) return;
    GetUGrid_AD();
    GetUGridTotal();
  });
  for (QWidget* w : std::initializer_list<QWidget*>{UnitedEdit, PriceBox, MoldingBox, MaterialBox, PDescEdit, ExtraBox})
    w->installEventFilter(this);
  return page;
}

// Builds step 3, which has tabs of its own: saving the job with its client comes first, the
// product page second. ShowPage counts on the save tab being index 0.
QWidget* TFramesMainForm::BuildPage3() {
  auto* page = new QWidget;
  auto* root = new QVBoxLayout(page);
  SavePageControl = new QTabWidget(page);
  SavePageControl->setObjectName("SavePageControl");
  auto* save = new QWidget;
  auto* grid = new QGridLayout(save);
  // Shows the job number a second time, beside OrderEdit on step 1. Set_New writes both, and other
  // code that changes the number has to do the same.
  ONE_dit = Edit(save, "ONE_dit", true);
  NameBox = new TDBLookupBox(save);
  NameBox->setObjectName("NameBox");
  CompBox1 = new TDBLookupBox(save);
  CompBox1->setObjectName("CompBox1");
  StaffBox = new TDBLookupBox(save);
  StaffBox->setObjectName("StaffBox");
  AddClientB = Button(save, "AddClientB", "Add client");
  NewB3 = Button(save, "NewB3", "NEW");
  SaveB = Button(save, "SaveB", "SAVE");
  grid->addWidget(new QLabel("FC No", save), 0, 0);
  grid->addWidget(ONE_dit, 0, 1);
  grid->addWidget(new QLabel("Contact", save), 1, 0);
  grid->addWidget(NameBox, 1, 1);
  grid->addWidget(AddClientB, 1, 2);
  grid->addWidget(new QLabel("Company", save), 2, 0);
  grid->addWidget(CompBox1, 2, 1);
  grid->addWidget(new QLabel("Construction done by", save), 3, 0);
  grid->addWidget(StaffBox, 3, 1);
  grid->addWidget(SaveB, 4, 1);
  grid->addWidget(NewB3, 4, 2);
  grid->setColumnStretch(1, 1);
  AddProductList(save, grid, 6);
  grid->setRowStretch(7, 1);
  SavePageControl->addTab(save, "Save...");
  SavePageControl->addTab(BuildProductPage(), "Edit product");
  root->addWidget(SavePageControl, 1);
  auto* nav = new QHBoxLayout;
  auto* menuB = Button(page, "MenuB3", "MENU");
  auto* step2 = Button(page, "Step2B3", "Step 2");
  nav->addWidget(menuB);
  nav->addStretch();
  nav->addWidget(step2);
  root->addLayout(nav);
  connect(menuB, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(step2, &QPushButton::clicked, this, [this] { ShowPage(2); });
  connect(AddClientB, &QPushButton::clicked, this, [this] { AddNewClientClick(); });
  connect(NewB3, &QPushButton::clicked, this, [this] {
    NewClick();
    ShowPage(1);
  });
  connect(SaveB, &QPushButton::clicked, this, [this] { SaveBClick(); });
  // The lookup boxes report a pick through a plain callback member, not a Qt signal, so assigning
  // OnClick again replaces this handler.
  NameBox->OnClick = [this] { NameBoxClick(); };
  CompBox1->OnClick = [this] { CompBox1Click(); };
  for (QWidget* w : std::initializer_list<QWidget*>{NameBox, CompBox1}) w->installEventFilter(this);
  return page;
}

// Links the job's fields to Changed, which marks an edit by the clerk. The fLoading test is needed
// because Qt sends the same signals when code fills the fields, and a job being loaded or reset
// must not count as edited.
void TFramesMainForm::ConnectJobFields() {
  auto changed = [this] {
    if (!fLoading) Changed();
  };
  for (QPlainTextEdit* m : {Desc_Memo, SpecialMemo}) connect(m, &QPlainTextEdit::textChanged, this, changed);
  for (QDateEdit* d : {Date1, DueDate2}) connect(d, &QDateEdit::dateChanged, this, changed);
  for (QComboBox* c : {UrgBox, FTBox}) connect(c, &QComboBox::currentIndexChanged, this, changed);
  // Typing in an editable box changes its text but not its index, so this box is watched by text,
  // unlike the two fixed lists above.
  connect(ToEdit, &QComboBox::currentTextChanged, this, changed);
  for (QLineEdit* e : {ConNoteEdit, GRNEdit, GotherEdit}) connect(e, &QLineEdit::textChanged, this, changed);
  for (QCheckBox* c : {CheckBox11, Check1Box, Check2Box, Check3Box, Check4Box, Check5Box, Check6Box, Check7Box,
                       Check8Box, Check9Box, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
    connect(c, &QCheckBox::toggled, this, changed);
  // Not held back by fLoading: QtyEditChange runs whenever the text changes, by code too. That is
  // why Set_New blocks the field's signals while it resets the quantity.
  connect(QtyEdit, &QLineEdit::textChanged, this, [this] { QtyEditChange(); });
  connect(FloatBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!fLoading) FloatBoxChange();
  });
}

// Handles Enter for the widgets that installed the form as their filter. Returning true swallows
// the key; other keys, and Enter in a field with no next one, go on to the base class.
bool TFramesMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return platform::Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Key_Return is the main Enter key and Key_Enter the one on the number pad; both count.
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return platform::Form::eventFilter(watched, event);
  // Enter adds from the pricing boxes and moves along the job's fields.
  if (watched == MoldingBox) return MoldingAddBClick(), true;
  // The comma runs the handler first and then yields true, so the key is not handled a second time
  // by the box.
  if (watched == MaterialBox) return MaterialAddBClick(), true;
  if (watched == PDescEdit) return PDescAddBClick(), true;
  if (watched == ExtraBox) return ExtraAddBClick(), true;
  // Each pair gives a field and where Enter goes from it. The step 1 chain runs from Date1 to
  // ToEdit, which has no successor and keeps its normal Enter. On step 2 UnitedEdit jumps to the
  // material box, and on step 3 the client boxes lead on to StaffBox.
  const std::initializer_list<std::pair<QObject*, QWidget*>> next = {
      {Date1, UrgBox},     {UrgBox, DueDate2},    {DueDate2, FTBox},   {FTBox, Edit_1},
      {Edit_1, Edit_2},    {Edit_2, QtyEdit},     {QtyEdit, ConNoteEdit}, {ConNoteEdit, GRNEdit},
      {GRNEdit, ToEdit},   {UnitedEdit, MaterialBox}, {PriceBox, MoldingBox}, {NameBox, CompBox1},
      {CompBox1, StaffBox}};
  for (const auto& [from, to] : next)
    if (watched == from) {
      to->setFocus();
      return true;
    }
  return platform::Form::eventFilter(watched, event);
}

void TFramesMainForm::keyPressEvent(QKeyEvent* event) {
  // Esc closes the screen as File > Exit does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Only a bare Esc gets here; with a modifier held the key is passed on to the base class
    // below.
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

void TFramesMainForm::ShowPage(int page) {
  PageControl1->setCurrentIndex(page);
  // Step 3 opens on its save tab each time, even if the product tab was showing when the clerk
  // left it.
  if (page == 3) SavePageControl->setCurrentIndex(0);
}

// Fills the lists and starts a blank job on the first showing. The order matters: the lists come
// first, because Set_New picks a job type out of FTBox and takes the selection off the code boxes.
void TFramesMainForm::FormShow() {
  FramesMainForm = this;
  // The screen is made for one showing; showing it again (moved to another display) keeps the job.
  if (fShown) return;
  // Set before the reading starts, so a later showing skips the set-up, and with it Set_New, even
  // if some list could not be read.
  fShown = true;
  platform::WaitCursor wait;
  if (MainForm) MainForm->RefreshAllTables();
  // The source goes in before the key, so that the signed-in user's id has a list to be found in.
  StaffBox->SetSource(StaffSource());
  if (MainForm) StaffBox->SetKeyValue(MainForm->The_UserID);
  ShowPage(0);
  ReloadClientLists();
  // The first failed read ends the block: if FillTypeBox throws, the moulding, price and material
  // boxes stay empty. The failure is shown and the screen still opens with a blank job.
  try {
    FillExtraBox();
    FillTypeBox();
    set_moldingBox();
    set_PriceCodeBox();
    set_MaterialBox();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  Set_New();
  ShowPage(0);
}

// The screen stays open when Save_Promp returns false, the same answer that stops New, Find and
// the print commands.
void TFramesMainForm::FormCloseQuery(bool& CanClose) { CanClose = Save_Promp(); }

void TFramesMainForm::FormClose() {
  if (FramesMainForm == this) FramesMainForm = nullptr;
}

// Gives both boxes fresh sources after the client table may have changed. The contact text begins
// with the company, and coalesce keeps a missing part from emptying the whole line.
void TFramesMainForm::ReloadClientLists() {
  if (MainForm) MainForm->RefreshAllTables();
  CompBox1->SetSource(ClientSource(QStringLiteral("C.COMPANY")));
  NameBox->SetSource(ClientSource(QStringLiteral(
      "trim(coalesce(C.COMPANY, '') || ' ' || coalesce(C.FIRSTNAME, '') || ' ' || coalesce(C.LASTNAME, ''))")));
}

void TFramesMainForm::FillExtraBox() {
  // Refilling drops the selection, so the shown text is kept and looked up again afterwards. The
  // box is emptied before the query, so a failed read leaves it empty.
  const QString keep = ExtraBox->currentText();
  ExtraBox->clear();
  QSqlQuery q = ExecSql(Store(), "select DESCRIPTION, PRICE, EXTRACID from FEXTRAC order by DESCRIPTION");
  while (q.next()) ExtraBox->addItem(q.value(0).toString(), q.value(2));
  // An extra that was deleted or renamed meanwhile is not found; findText then gives -1 and
  // nothing is selected.
  ExtraBox->setCurrentIndex(ExtraBox->findText(keep));
}

// The type's id travels as item data behind its description. The order by id also decides which
// type is last, the one Set_New falls back to.
void TFramesMainForm::FillTypeBox() {
  FTBox->clear();
  QSqlQuery q = ExecSql(Store(), "select TYPEID, DESCRIPTION from FTYPE order by TYPEID");
  while (q.next()) FTBox->addItem(q.value(1).toString(), q.value(0));
}

void TFramesMainForm::set_moldingBox() {
  MoldingBox->clear();
  MoldingBox->addItems(framing::CodeColumns(Store(), framing::kMoldingWidth));
  // Filling the box selected its first code, so the selection is taken off again and the clerk has
  // to pick one. The price and material boxes below do the same.
  MoldingBox->setCurrentIndex(-1);
}

void TFramesMainForm::set_PriceCodeBox() {
  PriceBox->clear();
  PriceBox->addItems(framing::CodeColumns(Store(), framing::kPriceCode));
  PriceBox->setCurrentIndex(-1);
}

void TFramesMainForm::set_MaterialBox() {
  MaterialBox->clear();
  MaterialBox->addItems(framing::CodeColumns(Store(), framing::kMaterials));
  MaterialBox->setCurrentIndex(-1);
}

// Turns the screen into a blank job without asking, so a caller that may have unsaved work must go
// through Save_Promp first, as NewClick does.
void TFramesMainForm::Set_New() {
  // Held through the resets so that the guarded handlers ignore them. It must be off again before
  // the final recalculation, and a return added in between would leave the screen ignoring edits.
  fLoading = true;
  FC_NO = 0;
  CID = 0;
  Tot_Value = All_Tot_Value = G_total = P_Tot = platform::Currency();
  {
    // The last job's quantity must not be judged again while the lists are cleared.
    const QSignalBlocker block(QtyEdit);
    QtyEdit->setText("1");
  }
  ClearUGrid();
  ClearSGrid();
  // Both displays of the job number read "NEW" in red on black while FC_NO is 0.
  for (QLineEdit* e : {OrderEdit, ONE_dit}) {
    e->setText("NEW");
    e->setStyleSheet("color: red; background: black;");
  }
  CompBox1->Clear();
  NameBox->Clear();
  UrgBox->setCurrentText("no");
  Date1->setDate(platform::Clock::Date());
  DueDate2->setDate(platform::Clock::Date());
  // The first type that reads "QUOTATION", else the last one.
  for (int i = 0; i < FTBox->count(); ++i) {
    // The selection moves along with the search, so it ends where the loop stops. With types
    // FRAME, QUOTATION and REPAIR it rests on index 1; without a QUOTATION it is left on the last,
    // and an empty list selects nothing.
    FTBox->setCurrentIndex(i);
    if (FTBox->itemText(i).toUpper() == QLatin1String("QUOTATION")) break;
  }
  for (QLineEdit* e : {ConNoteEdit, GRNEdit, Qty2Edit, AllTotEdit, PDescEdit, GotherEdit, TotalEdit, VATEdit, NewTEdit,
                       TotExEdit, fPTEdit, DiscEdit, DiscPEdit, UnitedEdit})
    e->clear();
  // Index -1 takes off a listed choice, and the edit text is emptied as well for a destination
  // typed by hand.
  ToEdit->setCurrentIndex(-1);
  ToEdit->setEditText(QString());
  Desc_Memo->clear();
  SpecialMemo->clear();
  PDescMemo->clear();
  for (QComboBox* c : {MaterialBox, PriceBox, MoldingBox}) c->setCurrentIndex(-1);
  Edit_1->setText("1");
  Edit_2->setText("1");
  // Sweeps all check boxes anywhere under the form, not just those of step 1. A check box added to
  // any page is cleared for each new job too.
  for (QCheckBox* c : findChildren<QCheckBox*>()) c->setChecked(false);
  FloatBox->setCurrentText("no");
  // The quantity was already put to "1" above with signals blocked, and a line edit reports only a
  // changed text, so this does not set off QtyEditChange.
  QtyEdit->setText("1");
  Qty2Edit->setText("1");
  fLoading = false;
  GetSGridTotal();
  // Each flag is cleared after the call before it, so whatever the recalculation and
  // Get_Prod_Details do to them, a new job starts with both false.
  Save_Flag = false;
  Get_Prod_Details();
  ProdS_Flag = false;
}

// ---- Commands that open other screens ----

void TFramesMainForm::NewClick() {
  // A false from Save_Promp leaves the current job on the screen untouched.
  if (Save_Promp()) Set_New();
}

// The inner block destroys the finder before the product details are read. They are read again
// however the finder was closed, so they fit whichever job is on the screen then.
void TFramesMainForm::FindClick() {
  if (!Save_Promp()) return;
  {
    TQuickfindForm finder(this, this);
    finder.ShowModal();
  }
  Get_Prod_Details();
}

// Goods receive note and quotation are the same screen; the flag chooses, false here and true for
// a quotation. Neither asks to save the job first.
void TFramesMainForm::GoodsReceiveClick() { framing::ShowFrameGRForm(this, false); }

void TFramesMainForm::QuotationClick() { framing::ShowFrameGRForm(this, true); }

void TFramesMainForm::PrintPreviewClick() {
  // Preview and print differ only in the flag, false for the preview and true for paper. Both stop
  // when the save prompt returns false.
  if (Save_Promp()) Workshop_Print(false);
}

void TFramesMainForm::PrintClick() {
  if (Save_Promp()) Workshop_Print(true);
}

void TFramesMainForm::GRNFindBClick() {
  // A look-up only.
  TGRNFindForm finder(this);
  finder.ShowModal();
}

void TFramesMainForm::SaveBClick() { Save_Frame_con(); }

// Needs right 32 and a main form, otherwise nothing happens. Passing 0 asks for a new client, and
// an empty result means none came back, so the job's client stays as it was.
void TFramesMainForm::AddNewClientClick() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  MainForm->RefreshAllTables();
  const std::optional<int> client = clients::EditClient(0, this);
  ReloadClientLists();
  if (client) {
    // Comes after the reload so that the lists hold the new client. The click handler is then
    // called by hand to set CID, bring the company box along and mark the job as changed.
    NameBox->SetKeyValue(*client);
    NameBoxClick();
  }
}

void TFramesMainForm::EditClient1Click() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  if (NameBox->Text().isEmpty() && CompBox1->Text().isEmpty()) {
    platform::MessageDlg("Select a client first", platform::MsgType::Information, platform::mbOK);
    return;
  }
  MainForm->RefreshAllTables();
  // The contact's key is used when there is one; the company's key is the fallback.
  clients::EditClient(NameBox->KeyInt(CompBox1->KeyInt(0)), this);
  ReloadClientLists();
}

void TFramesMainForm::AllClients1Click() {
  if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
  clients::ShowViewClients();
  ReloadClientLists();
}

void TFramesMainForm::SetupGenerateproducts1Click() {
  TFPDetailForm details(this);
  details.ShowModal();
}

// The extras may have been edited in that screen, so the box is filled again whatever was done
// there. A failed read is shown here and does not escape from the menu handler.
void TFramesMainForm::ExtraCharges1Click() {
  RCatagorieChoice choice{QStringLiteral("fextra"), {}, {}, {}};
  ShowCatagorieForm(choice);
  try {
    FillExtraBox();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

void TFramesMainForm::AddPictureBClick() {
  if (MainForm) MainForm->RefreshAllTables();
  // The editor asks for right 20 itself; its framing button adds the picture through AddToSGrid.
  stock::OpenStockItemEditor({stock::TEditorCaller::FramePicture});
}

// Contact and company show the same client, so a pick in one box puts the same key in the other.
// CID becomes 0 when nothing is selected. CompBox1Click does the same the other way round.
void TFramesMainForm::NameBoxClick() {
  CID = NameBox->KeyInt(0);
  CompBox1->SetKeyValue(NameBox->KeyValue());
  Changed();
}

void TFramesMainForm::CompBox1Click() {
  CID = CompBox1->KeyInt(0);
  NameBox->SetKeyValue(CompBox1->KeyValue());
  Changed();
}

namespace framing {

// The form lives only as long as this call, which blocks until the screen closes. The global
// pointer is set first so that code run by the screen can reach it, and reset before the form is
// destroyed. If ShowModal throws, the destructor clears it instead.
void ShowFramesMainForm(QWidget* owner) {
  TFramesMainForm form(owner);
  FramesMainForm = &form;
  form.ShowModal();
  FramesMainForm = nullptr;
}

}  // namespace framing
