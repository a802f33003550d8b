// The customer loyalty window: its controls, its creation, key pad and closing.
#include "pos/loyalty/CustomerLoyaltyU.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtSql/QSqlQuery>

#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/staff/FingerEnrolment.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// A QPointer turns null by itself when the window is destroyed, so a leftover reference cannot
// dangle. FormShow sets it and FormClose clears it.
QPointer<TfrmCustomerLoyalty> frmCustomerLoyalty;

// The window's client search goes through this replaceable function; unless another is put in, it
// asks the store database.
std::function<loyalty::RClientFound(const loyalty::RClientSearch&, promotions::TComboArray&)>
    TLoyaltyHooks::SearchForClient = [](const loyalty::RClientSearch& search, promotions::TComboArray& rules) {
      return loyalty::SearchStoreClient(search, rules);
    };
// Hooks declared without a value start empty, and calling an empty std::function throws. Test such
// a hook before calling it, as the button handlers in BuildControls do.
std::function<bool(TCashForm&, const RClientDetails&, bool)> TLoyaltyHooks::PutClientOnSale;
std::function<void(TfrmCustomerLoyalty&, int, const QString&)> TLoyaltyHooks::LoadVoucherDetail;
std::function<bool(TfrmCustomerLoyalty&, bool, bool)> TLoyaltyHooks::ApplyTheVoucher;
std::function<void(TfrmCustomerLoyalty&)> TLoyaltyHooks::ApplyItems;
std::function<void(TfrmCustomerLoyalty&)> TLoyaltyHooks::ApplyLoyaltyAndContinue;
std::function<void(TfrmCustomerLoyalty&)> TLoyaltyHooks::DiscountVoucher;
TLoyaltyHooks::RService TLoyaltyHooks::QueltoLoyalty;
TLoyaltyHooks::RService TLoyaltyHooks::ElectroLine;
TLoyaltyHooks::RService TLoyaltyHooks::Vetro;
TLoyaltyHooks::RService TLoyaltyHooks::Infinity;
std::function<void(const QString&, const QString&, const QString&)> TLoyaltyHooks::VetroLoyalty_Reg;
std::function<bool()> TLoyaltyHooks::VetroHasMember;
std::function<void(TfrmCustomerLoyalty&)> TLoyaltyHooks::DoVetroLoyaltyAdd;
std::function<QObject*(int, const RCloudRequest&, std::function<void(const RCloudReply&)>)>
    TLoyaltyHooks::StartCloudRequest = &TLoyaltyHooks::CloudSessionRequest;
std::function<void(bool)> TLoyaltyHooks::Import_Updated_Clients;
// Without a main window the default does nothing.
std::function<void()> TLoyaltyHooks::Programoptions = [] {
  if (MainForm) MainForm->Programoptions1Click();
};

namespace {

// The object name equals the member's name, so a control can be found by name at run time. The
// parent owns the button, so no one deletes it by hand.
TAdvGlowButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(name);
  b->setMinimumHeight(40);
  return b;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMinimumHeight(32);
  return e;
}

}  // namespace

// The controls are built first, because the colours and images set further down need the buttons
// to exist. The timers and the enrolment object are children of the window and go away with it.
TfrmCustomerLoyalty::TfrmCustomerLoyalty(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmCustomerLoyalty");
  setWindowTitle("Customer Loyalty");
  SetPosition(poOwnerFormCenter);
  BuildControls();
  // Neither timer is started here. A QTimer repeats until it is stopped, so a handler meant to run
  // once must stop it, as Timer2Timer does.
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TfrmCustomerLoyalty::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &TfrmCustomerLoyalty::Timer2Timer);
  fEnrolment = new enrolment::TFingerEnrolment(this);
  connect(fEnrolment, &enrolment::TFingerEnrolment::Enrolled, this, &TfrmCustomerLoyalty::HandleEnrolMessage);
  // FormCreate.
  gACCNUMBER.clear();
  gClient_UserID = -1;
  // Colours and pictures come from the main window; without one the buttons keep their plain look
  // and still work.
  if (MainForm) {
    for (TAdvGlowButton* b : {btSearchVosk, AdvGlowButton4, AdvGlowButton12, AdvGlowButton11, AdvGlowButton10,
                              AdvGlowButton1, AdvGlowButton2})
      MainForm->Set_BtnColors(b, true);
    MainForm->Set_BtnImage(btClientSearch, "GLB_IMG_SEARCH", true);
    MainForm->Set_BtnImage(btOflineSearch, "GLB_IMG_SEARCH", true);
    MainForm->Set_BtnImage(AdvGlowButton6, "GLB_IMG_OK", true);
  }
  fSearchDetail.clear();
}

TfrmCustomerLoyalty::~TfrmCustomerLoyalty() = default;

// Builds the window from top to bottom: the search row, then the left column beside the stacked
// pages, then the letter keyboard with the two answer buttons. Signals are connected once all
// controls exist, and ShowTab comes last because it touches each page and both keyboards.
void TfrmCustomerLoyalty::BuildControls() {
  resize(1000, 720);
  auto* root = new QVBoxLayout(this);

  // The search row.
  auto* top = new QHBoxLayout;
  Label1 = new QLabel("Search...", this);
  Label1->setObjectName("Label1");
  // A QLabel has no clicked signal, so its clicks are picked up in eventFilter.
  Label1->installEventFilter(this);
  EDTCELL = Edit("EDTCELL", this);
  // The cashier sees the number typed or scanned, to check it against the client's.
  EDTCELL->installEventFilter(this);
  btClientSearch = Button(QString(), "btClientSearch", this);
  btClientSearch->setMinimumWidth(90);
  btOflineSearch = Button("Local", "btOflineSearch", this);
  btOflineSearch->hide();
  btFingerAccess = Button("Access", "btFingerAccess", this);
  AdvGlowButton7 = Button("Client", "AdvGlowButton7", this);
  AdvGlowButton8 = Button("Notes", "AdvGlowButton8", this);
  AniIndicator1 = new QLabel("Busy...", this);
  AniIndicator1->setObjectName("AniIndicator1");
  // Hidden until StartIndicator shows it.
  AniIndicator1->hide();
  top->addWidget(Label1);
  top->addWidget(EDTCELL, 1);
  // The casts give the list a single element type; a mix of button and label pointers would not
  // compile in this loop.
  for (QWidget* w : {static_cast<QWidget*>(btClientSearch), static_cast<QWidget*>(btOflineSearch),
                     static_cast<QWidget*>(AniIndicator1), static_cast<QWidget*>(btFingerAccess),
                     static_cast<QWidget*>(AdvGlowButton7), static_cast<QWidget*>(AdvGlowButton8)})
    top->addWidget(w);
  root->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  Memo2 = new QPlainTextEdit(this);
  Memo2->setObjectName("Memo2");
  Memo2->setReadOnly(true);
  Memo2->setPlainText("Ask client to enter cell number to \nearn loyalty points.");
  Memo2->setFixedHeight(64);
  Memo2->setFixedWidth(280);
  lb_Info = new QLabel("Info", this);
  lb_Info->setObjectName("lb_Info");
  lb_Info->setWordWrap(true);
  lb_Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lb_Info->setFixedWidth(280);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName("TouchKeyboard1");
  TouchKeyboard1->SetKeyboardType("NumPad");
  left->addWidget(Memo2);
  left->addWidget(lb_Info, 1);
  left->addWidget(TouchKeyboard1);
  middle->addLayout(left);

  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName("PageControl1");
  middle->addWidget(PageControl1, 1);
  root->addLayout(middle, 1);

  // "Transactions".
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  auto* t = new QVBoxLayout(TabSheet1);
  lbHistory = new QLabel("Transaction History", TabSheet1);
  lbHistory->installEventFilter(this);
  DBGrid1 = new TDBGrid(TabSheet1);
  DBGrid1->setObjectName("DBGrid1");
  // Columns are matched by field name, so their order here is free to differ from kHistoryFields.
  // PRODUCTSSOLDID is read with the rows but has no column.
  DBGrid1->Columns = {{"INVDESCRIPTION", "Item", 190}, {"QUANTITY", "Qty", 50, TAlignment::taRightJustify},
                      {"TOTAL", "Amount", 80, TAlignment::taRightJustify}, {"INVDATESTAMP", "Date", 140},
                      {"OPENTABLEID", "Invoice", 70}, {"PRODUCTNAME", "Product Name", 190}};
  DBGrid1->SetDataSet(&qTransactions);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->installEventFilter(this);
  // With this policy the grid emits a signal on a right click instead of handling the menu itself.
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->addAction("Rename Item", this, &TfrmCustomerLoyalty::RenameItem1Click);
  PopupMenu1->addAction("Export", this, &TfrmCustomerLoyalty::Export1Click);
  // A scrolling view reports the position relative to its viewport, so the viewport has to
  // translate it. Using the grid's own origin would shift the menu by the height of the column
  // header.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
  lbVoucher = new QLabel("Last Loyalty Discount", TabSheet1);
  lbVoucher->setObjectName("lbVoucher");
  DBGrid2 = new TDBGrid(TabSheet1);
  DBGrid2->setObjectName("DBGrid2");
  DBGrid2->Columns = {{"PRODUCTNAME", "Product Name", 190}, {"QTY", "Qty", 50}, {"PRODUCTID", "PRODUCTID", 60}};
  DBGrid2->installEventFilter(this);
  DBGrid2->verticalHeader()->hide();
  // This grid starts hidden and has no data set attached here, unlike the other two.
  DBGrid2->hide();
  auto* tb = new QGridLayout;
  AdvGlowButton11 = Button("Refresh Vosk Clients", "AdvGlowButton11", TabSheet1);
  btSearchVosk = Button("Search Vosk", "btSearchVosk", TabSheet1);
  btnCheck = Button("Apply Items", "btnCheck", TabSheet1);
  btnCheck->setToolTip("Apply current items from sale");
  AdvGlowButton13 = Button("Discount Voucher", "AdvGlowButton13", TabSheet1);
  AdvGlowButton1 = Button("Apply Loyalty And Continue", "AdvGlowButton1", TabSheet1);
  tb->addWidget(AdvGlowButton11, 0, 0);
  tb->addWidget(btSearchVosk, 0, 1);
  tb->addWidget(btnCheck, 0, 2);
  tb->addWidget(AdvGlowButton13, 1, 0);
  // Spans the second and third columns, so the bottom row is as wide as the three buttons above
  // it.
  tb->addWidget(AdvGlowButton1, 1, 1, 1, 2);
  t->addWidget(lbHistory);
  t->addWidget(DBGrid1, 1);
  t->addWidget(lbVoucher);
  t->addWidget(DBGrid2);
  t->addLayout(tb);
  // The page was made without a parent; the stack takes ownership of it here, as it does with the
  // other two pages.
  PageControl1->addWidget(TabSheet1);

  // "Client".
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  auto* c = new QVBoxLayout(TabSheet2);
  ClientPages = new QTabWidget(TabSheet2);
  auto* details = new QWidget;
  auto* dl = new QGridLayout(details);
  edtAddCell = Edit("edtAddCell", details);
  edtAddEmail = Edit("edtAddEmail", details);
  edtAddName = Edit("edtAddName", details);
  edtClientCard = Edit("edtClientCard", details);
  cbClientType = new QComboBox(details);
  cbClientType->setObjectName("cbClientType");
  cbClientType->addItems({"Client", "Agent"});
  cbPointOfContact = new QComboBox(details);
  cbPointOfContact->setObjectName("cbPointOfContact");
  cbPointOfContact->addItems(
      {"Social Media", "From a Friend", "From a Member/Agent", "From a Physical Store", "SMS", "Other"});
  // Without this line the first entry, "Social Media", would be preselected. The text has to match
  // an entry of the list, since the box is not editable.
  cbPointOfContact->setCurrentText("Other");
  AdvGlowButton4 = Button("Search Vosk", "AdvGlowButton4", details);
  AdvGlowButton3 = Button("Enrol Finger", "AdvGlowButton3", details);
  dl->addWidget(new QLabel("Cell Number", details), 0, 0);
  dl->addWidget(edtAddCell, 0, 1);
  dl->addWidget(new QLabel("Email Address", details), 0, 2);
  dl->addWidget(edtAddEmail, 0, 3);
  dl->addWidget(new QLabel("Name", details), 1, 0);
  dl->addWidget(edtAddName, 1, 1);
  dl->addWidget(new QLabel("Card", details), 1, 2);
  dl->addWidget(edtClientCard, 1, 3);
  dl->addWidget(new QLabel("Client Type", details), 2, 0);
  dl->addWidget(cbClientType, 2, 1);
  dl->addWidget(AdvGlowButton4, 2, 2);
  dl->addWidget(AdvGlowButton3, 2, 3);
  dl->addWidget(new QLabel("How did you hear about us?", details), 3, 0, 1, 2);
  dl->addWidget(cbPointOfContact, 3, 2, 1, 2);
  // The empty row below the fields takes the spare height, which keeps the boxes together at the
  // top.
  dl->setRowStretch(4, 1);
  ClientPages->addTab(details, "Client Details");
  auto* address = new QWidget;
  auto* al = new QGridLayout(address);
  AddressMemo = new QPlainTextEdit(address);
  AddressMemo->setObjectName("AddressMemo");
  AddressMemo->setToolTip("Invoice/Client details");
  AddressMemo->setFixedHeight(72);
  BuildingEdit = Edit("BuildingEdit", address);
  PhAddEdit = Edit("PhAddEdit", address);
  CityPHEdit = Edit("CityPHEdit", address);
  PCPHEdit = Edit("PCPHEdit", address);
  AdvGlowButton12 = Button("Search Vosk", "AdvGlowButton12", address);
  al->addWidget(new QLabel("Delivery Address On Slip", address), 0, 0);
  // The search button beside the slip's address, so the page is no taller than the details page.
  al->addWidget(AddressMemo, 0, 1, 1, 2);
  al->addWidget(AdvGlowButton12, 0, 3, Qt::AlignTop);
  al->addWidget(new QLabel("Building", address), 1, 0);
  al->addWidget(BuildingEdit, 1, 1);
  al->addWidget(new QLabel("Physical Address (Street)", address), 1, 2);
  al->addWidget(PhAddEdit, 1, 3);
  al->addWidget(new QLabel("City", address), 2, 0);
  al->addWidget(CityPHEdit, 2, 1);
  al->addWidget(new QLabel("Code", address), 2, 2);
  al->addWidget(PCPHEdit, 2, 3);
  al->setRowStretch(3, 1);
  al->setVerticalSpacing(4);
  ClientPages->addTab(address, "Address");
  AdvGlowButton5 = Button("Save Client Details", "AdvGlowButton5", TabSheet2);
  c->addWidget(ClientPages, 1);
  c->addWidget(AdvGlowButton5);
  PageControl1->addWidget(TabSheet2);

  // "Notes".
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  auto* n = new QVBoxLayout(TabSheet3);
  lbNotes = new QLabel("Client Notes", TabSheet3);
  lbNotes->installEventFilter(this);
  DBGrid3 = new TDBGrid(TabSheet3);
  DBGrid3->setObjectName("DBGrid3");
  DBGrid3->Columns = {{"CN_DATECREATED", "Created", 150}, {"CN_LASTUPDATED", "Updated", 150}, {"CN_NOTE", "Note", 360}};
  // The notes grid shows the rows of qClientNotes; a click on a row reaches DBGrid3CellClick.
  DBGrid3->SetDataSet(&qClientNotes);
  DBGrid3->verticalHeader()->hide();
  Memo1 = new QPlainTextEdit(TabSheet3);
  Memo1->setObjectName("Memo1");
  auto* nb = new QHBoxLayout;
  AdvGlowButton10 = Button("New Note", "AdvGlowButton10", TabSheet3);
  AdvGlowButton9 = Button("Save Note", "AdvGlowButton9", TabSheet3);
  nb->addWidget(AdvGlowButton10);
  nb->addWidget(AdvGlowButton9);
  n->addWidget(lbNotes);
  n->addWidget(DBGrid3, 1);
  n->addWidget(Memo1, 1);
  n->addLayout(nb);
  PageControl1->addWidget(TabSheet3);

  // The letter keyboard of the "Client" tab takes the bottom while that tab shows.
  auto* bottom = new QHBoxLayout;
  TouchKeyboard2 = new TTouchKeyboard(this);
  TouchKeyboard2->setObjectName("TouchKeyboard2");
  TouchKeyboard2->SetKeyboardType("Standard");
  // Only ShowTab makes it visible, and only for the "Client" page.
  TouchKeyboard2->hide();
  AdvGlowButton6 = Button("Yes Continue", "AdvGlowButton6", this);
  AdvGlowButton6->setToolTip("Apply");
  AdvGlowButton6->setMinimumWidth(200);
  AdvGlowButton2 = Button("No To Cancel", "AdvGlowButton2", this);
  AdvGlowButton2->setMinimumWidth(200);
  auto* answers = new QVBoxLayout;
  answers->addStretch(1);
  answers->addWidget(AdvGlowButton6);
  answers->addWidget(AdvGlowButton2);
  bottom->addWidget(TouchKeyboard2);
  bottom->addStretch(1);
  bottom->addLayout(answers);
  root->addLayout(bottom);
  SetCancelButton(AdvGlowButton2);

  // The lambda takes no argument, so the checked flag that clicked sends along is not passed on to
  // the search.
  connect(btClientSearch, &QPushButton::clicked, this, [this] { DoClientSearch(); });
  connect(btOflineSearch, &QPushButton::clicked, this, &TfrmCustomerLoyalty::btOflineSearchClick);
  connect(btFingerAccess, &QPushButton::clicked, this, &TfrmCustomerLoyalty::btFingerAccessClick);
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { ShowAddClient(); });
  connect(AdvGlowButton8, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton8Click);
  // Three buttons on different pages share one handler, so a change there affects them all.
  for (TAdvGlowButton* b : {btSearchVosk, AdvGlowButton4, AdvGlowButton12})
    connect(b, &QPushButton::clicked, this, &TfrmCustomerLoyalty::btSearchVoskClick);
  connect(AdvGlowButton11, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton11Click);
  // The handler keeps a pointer to the hook and looks at it on each click. A hook filled in after
  // the window was built therefore works, while a copy taken here would stay empty. An empty hook
  // leads to the "not available" notice under the button's caption.
  const auto hook = [this](const std::function<void(TfrmCustomerLoyalty&)>* h, const QString& name) {
    return [this, h, name] {
      if (*h) (*h)(*this);
      else TMainForm::ScreenNotAvailable(name);
    };
  };
  connect(btnCheck, &QPushButton::clicked, this, hook(&TLoyaltyHooks::ApplyItems, "Apply Items"));
  connect(AdvGlowButton13, &QPushButton::clicked, this, hook(&TLoyaltyHooks::DiscountVoucher, "Discount Voucher"));
  connect(AdvGlowButton1, &QPushButton::clicked, this,
          hook(&TLoyaltyHooks::ApplyLoyaltyAndContinue, "Apply Loyalty And Continue"));
  connect(AdvGlowButton6, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton6Click);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton2Click);
  connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton3Click);
  connect(AdvGlowButton5, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton5Click);
  connect(AdvGlowButton10, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton10Click);
  connect(AdvGlowButton9, &QPushButton::clicked, this, &TfrmCustomerLoyalty::AdvGlowButton9Click);
  connect(DBGrid3, &QAbstractItemView::clicked, this, &TfrmCustomerLoyalty::DBGrid3CellClick);
  // textChanged also fires when code sets or clears the box, so TheLoyaltyNum follows those
  // changes as well.
  connect(EDTCELL, &QLineEdit::textChanged, this, &TfrmCustomerLoyalty::EDTCELLChange);
  // Enter starts the search from the search box and from the four client boxes alike, so a scanner
  // that ends with Enter needs no button press.
  for (QLineEdit* e : {EDTCELL, edtAddCell, edtAddEmail, edtAddName, edtClientCard})
    connect(e, &QLineEdit::returnPressed, this, [this] { DoClientSearch(); });
  // textEdited fires only for the user's typing. FillDetails can thus set all four boxes without
  // four rebuilds and does a single one at the end.
  for (QLineEdit* e : {BuildingEdit, PhAddEdit, CityPHEdit, PCPHEdit})
    connect(e, &QLineEdit::textEdited, this, &TfrmCustomerLoyalty::RebuildAddress);
  ShowTab(TabSheet1);
}

// Switches the page and everything that depends on it. Change pages through here: setting the
// stack's page directly would leave the wrong keyboard and the old size policies in place.
void TfrmCustomerLoyalty::ShowTab(QWidget* tab) {
  // Only the page shown claims room, so the letter keyboard fits below the "Client" page.
  for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3})
    page->setSizePolicy(page == tab ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                        page == tab ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  PageControl1->setCurrentWidget(tab);
  const bool client = tab == TabSheet2;
  TouchKeyboard2->setVisible(client);
  // The number pad gives way to the letter keyboard on the "Client" page. On the other pages it
  // appears only if fShowKeyPad allows it.
  TouchKeyboard1->setVisible(!client && fShowKeyPad);
  // The window grows at once when the page needs more room, and stays on its screen.
  if (layout()) layout()->activate();
  // The first call comes from the constructor, when the window is not on a screen yet and has no
  // place to be corrected.
  if (isVisible()) platform::KeepOnScreen(*this);
}

void TfrmCustomerLoyalty::SetInfo(const QString& text, const QColor& color) {
  lb_Info->setText(text);
  // The palette is copied, changed and set again, because the label hands out its own as
  // read-only. WindowText is the role a label draws its text with.
  QPalette p = lb_Info->palette();
  p.setColor(QPalette::WindowText, color);
  lb_Info->setPalette(p);
}

void TfrmCustomerLoyalty::StartIndicator(bool on) { AniIndicator1->setVisible(on); }

// Puts one client's data into the boxes of the "Client" page. Most parameters are strings in a
// row, so the compiler does not notice swapped arguments; keep to the declared order.
void TfrmCustomerLoyalty::FillDetails(const QString& name, const QString& cell, const QString& email,
                                      const QString& card, const QString& building, const QString& street,
                                      const QString& city, const QString& code, const QString& clientType,
                                      const QString& pointOfContact) {
  edtAddName->setText(name);
  edtAddCell->setText(cell);
  edtAddEmail->setText(email);
  edtClientCard->setText(card);
  BuildingEdit->setText(building);
  PhAddEdit->setText(street);
  CityPHEdit->setText(city);
  PCPHEdit->setText(code);
  cbClientType->setCurrentText(clientType);
  cbPointOfContact->setCurrentText(pointOfContact);
  // Setting the boxes from code does not fire textEdited, so the slip address is rebuilt by hand,
  // after the last of its four parts is in place.
  RebuildAddress();
}

// Joins the four boxes into the slip address, always as four lines. An empty building with "5 Oak
// Road", "Paarl" and "7646" gives a blank first line followed by those three. Text already in the
// memo is replaced.
void TfrmCustomerLoyalty::RebuildAddress() {
  AddressMemo->setPlainText(
      QStringList{BuildingEdit->text(), PhAddEdit->text(), CityPHEdit->text(), PCPHEdit->text()}.join('\n'));
}

// Gathers the boxes as typed; trimming and cutting are left to the functions that store the
// client. The GUID stays empty, and InsertClient writes the entry's GUID as it is, so code that
// adds a client has to set it. The address comes from the four separate boxes, not from the memo.
loyalty::RClientEntry TfrmCustomerLoyalty::Entry() const {
  loyalty::RClientEntry e;
  e.Name = edtAddName->text();
  e.Cell = edtAddCell->text();
  e.Email = edtAddEmail->text();
  e.Card = edtClientCard->text();
  e.Street = PhAddEdit->text();
  e.Building = BuildingEdit->text();
  e.City = CityPHEdit->text();
  e.Code = PCPHEdit->text();
  e.ClientType = cbClientType->currentText();
  e.PointOfContact = cbPointOfContact->currentText();
  return e;
}

// ---- housekeeping ----

void TfrmCustomerLoyalty::FormShow() {
  // Set before Do_OnShow, so code reached from there already finds the window through the global
  // pointer.
  frmCustomerLoyalty = this;
  Do_OnShow();
  SetKeyPadTarget();
}

// Tells the shared key pad where its digits belong. The box name is always set, the form name only
// when the main window has the key pad switched on.
void TfrmCustomerLoyalty::SetKeyPadTarget() {
  KeyPad_CompName = "EDTCELL";
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = "frmCustomerLoyalty";
}

// The target is set again on each click, as another window may have pointed the key pad elsewhere
// in the meantime.
void TfrmCustomerLoyalty::EDTCELLClick() {
  SetKeyPadTarget();
  EDTCELL->setFocus();
}

void TfrmCustomerLoyalty::EDTCELLChange() { TheLoyaltyNum = EDTCELL->text().trimmed(); }

// Clearing the box fires textChanged, so EDTCELLChange empties TheLoyaltyNum too. Clicks on the
// history and notes headings end up here as well.
void TfrmCustomerLoyalty::Label1Click() {
  EDTCELL->clear();
  EDTCELL->setFocus();
}

void TfrmCustomerLoyalty::FormCloseQuery(bool& CanClose) {
  // A cloud request still running keeps the window; the timer closes it once the answer came.
  if (fManageCon_VoucherSearch || fManageCon_ItemSearch) {
    CanClose = false;
    // One second later Timer2Timer calls close, which asks here again. The round repeats until
    // both requests have ended, so a flag left set would keep the window open for good.
    Timer2->start();
  }
}

void TfrmCustomerLoyalty::FormClose() {
  CloseKeyPad();
  // Another loyalty window may have been shown since and taken over the pointer; it is cleared
  // only while it still points at this one.
  if (frmCustomerLoyalty == this) frmCustomerLoyalty = nullptr;
}

void TfrmCustomerLoyalty::Timer2Timer() {
  // Stopped before closing, because close can be refused and start the timer again. Stopping it
  // afterwards would cancel that new wait.
  Timer2->stop();
  close();
}

void TfrmCustomerLoyalty::AdvGlowButton2Click() { close(); }

// Sees events only from the controls that installed it in BuildControls.
bool TfrmCustomerLoyalty::eventFilter(QObject* watched, QEvent* event) {
  // The release is noted but not swallowed: it goes on to the base class, so the box still places
  // its cursor.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == EDTCELL) EDTCELLClick();
    else if (watched == Label1 || watched == lbHistory || watched == lbNotes) Label1Click();
  }
  // The Delete key does nothing in the grids.
  if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid2) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

QString TfrmCustomerLoyalty::TouchprintProgram() {
  // No separator is added, so theApplocation has to end with one. Without a main window only the
  // bare program name remains.
  return (MainForm ? MainForm->theApplocation : QString()) + "Touchprint";
}

// Finds the text by which a client can be looked up: the cell number, else the card kept in ATT_1,
// else the e-mail. With a blank cell and card "A17" the result is "A17". The result is empty for
// id 0, without a connection or when no such client exists.
QString ClientContactKey(int clientId) {
  if (clientId == 0 || !dmDBConnection) return QString();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select CELL, ATT_1, EMAIL from CLIENTDETAILS where CLIENTID = ?", {clientId});
  if (!q.next()) return QString();
  // Trimming serves only the blank test; the value is returned exactly as stored.
  if (!q.value(0).toString().trimmed().isEmpty()) return q.value(0).toString();
  if (!q.value(1).toString().trimmed().isEmpty()) return q.value(1).toString();
  // The last choice is not tested, so a client with none of the three also gives an empty text.
  return q.value(2).toString();
}

// Connects the window to the till, which creates it through a hook. Call it once at start-up,
// before the till first asks for the window.
void InstallCustomerLoyalty() {
  InstallLoyaltyVouchers();
  // Each call builds a new window for the given owner and hands it back hidden, so showing it is
  // up to the caller. The global pointer is not set until FormShow runs.
  TCashFormHooks::CreateCustomerLoyaltyForm = [](TCashForm* owner) -> platform::Form* {
    auto* form = new TfrmCustomerLoyalty(owner);
    form->hide();
    return form;
  };
}
