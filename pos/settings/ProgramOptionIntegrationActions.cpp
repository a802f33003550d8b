// The test buttons and field reactions of page "7. Integration": before saving, the technician proves
// each service with the values typed on the page. Every button copies what it needs into the main form's
// records and starts its service's worker; the worker's end reports here, on the UI thread.
#include <QtCore/QDir>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/CashGuard.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "pos/fiscal/NigeriaFIRSU.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/orders/CaselotNotification.h"
#include "pos/orders/GloCellAPI.h"
#include "pos/orders/GloCellImport.h"
#include "pos/payments/LoyaltyAPI.h"
#include "pos/payments/Loyalty_ElectroLineU.h"
#include "pos/payments/Loyalty_InfinityU.h"
#include "pos/payments/Loyalty_VetroU.h"
#include "pos/settings/IntegrationActions.h"
#include "pos/settings/IntegrationSettings.h"
#include "pos/settings/ProgramOptionU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/KDS_Comms_U.h"

using namespace options;

namespace {

// A platform exception carries its own message text. For any other exception, what() is a byte
// string and is read in the system's local encoding. The cast to a pointer gives null instead of
// throwing when the type does not match.
QString ErrorText(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

// The caption has to match exactly, and of two tabs with the same caption the first is returned.
// Null means there is no such tab, and callers must allow for it.
QWidget* TabOf(QTabWidget* pages, const QString& caption) {
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == caption) return pages->widget(i);
  return nullptr;
}

// The fields of a tab as BuildIntegrationPage laid it out: a group with a form under the tab.
QFormLayout* FormOf(QWidget* tab) {
  // Accepting null lets FormOf(TabOf(...)) be written as one expression and tested once by the
  // caller.
  if (!tab) return nullptr;
  // A group box nested deeper in the tab is not considered, and a group with another kind of
  // layout, such as the card terminal's grid, fails the cast and is passed over.
  for (auto* group : tab->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* f = qobject_cast<QFormLayout*>(group->layout())) return f;
  return nullptr;
}

// Only creates and names the button. The caller places it in a layout and connects it, and the
// parent widget deletes it.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// A range of 0 to 0 makes QProgressBar show endless motion instead of a percentage, which suits a
// request of unknown length. It starts hidden: the request method shows it and the worker's
// callback hides it again.
QWidget* Indicator(const char* name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 0);  // busy
  bar->setTextVisible(false);
  bar->setMaximumHeight(12);
  bar->hide();
  return bar;
}

// Read-only for the user. The callbacks can still clear it and append lines.
QPlainTextEdit* Memo(const char* name, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(name);
  m->setReadOnly(true);
  m->setMinimumHeight(90);
  return m;
}

// The path ends with a slash. The folder is not created here, and Button53Click does that itself
// with mkpath.
QString ProgramTemp() { return platform::ProgramFile(QStringLiteral("temp")) + QLatin1Char('/'); }

}  // namespace

// Must run after BuildIntegrationPage, because it finds that method's tabs by caption and its
// fields by row name. Each service's block adds its controls at the end of the existing form,
// unless a fixed row or cell is given. Only the KDS tab is created here when it does not exist
// yet.
void TProgramOptionForm::BuildIntegrationActions() {
  // The test inputs are no settings: nothing stores them.
  const auto line = [](const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
  };

  // ---- card terminal ----
  if (QWidget* t = TabOf(IntegrationPages, "Integrated Payment")) {
    // An empty name matches any group box, so this returns the first one directly under the tab,
    // "EFT Payments".
    auto* store = t->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* g = store ? qobject_cast<QGridLayout*>(store->layout()) : nullptr;
    if (g) {
      Button26 = Button("Button26", "Test", store);
      // Cell (3, 1) normally holds the nested layout of host and port, and the button is appended
      // to the right of the port. If the cell holds no layout, the button gets column 3 of the
      // same row instead.
      if (QLayoutItem* host = g->itemAtPosition(3, 1); host && host->layout()) host->layout()->addWidget(Button26);
      else g->addWidget(Button26, 3, 3);
      // Row 9 is the first free one, as Chain occupies row 8.
      g->addWidget(new QLabel("Interswitch COM port", store), 9, 0);
      auto* com = new QHBoxLayout;
      edtInterswitchCom = line("edtInterswitchCom", store);
      // Just a starting text. Button42Click uses whatever stands in the field when it is pressed.
      edtInterswitchCom->setText("COM18");
      Button42 = Button("Button42", "Test", store);
      com->addWidget(edtInterswitchCom);
      com->addWidget(Button42);
      g->addLayout(com, 9, 1);
      // Collects the labels and fields of POS, Store and Chain: three rows of two cells, six
      // widgets. The COM port in row 9 is outside the range and so stays visible for every
      // integration type.
      for (int r = 6; r <= 8; ++r)
        for (int c = 0; c <= 1; ++c)
          if (QLayoutItem* item = g->itemAtPosition(r, c); item && item->widget()) fTJFields << item->widget();
    }
  }
  connect(Button26, &QPushButton::clicked, this, &TProgramOptionForm::Button26Click);
  connect(Button42, &QPushButton::clicked, this, &TProgramOptionForm::Button42Click);
  // currentTextChanged also fires when code selects another entry, so the visible fields follow a
  // loaded value as well as the user's choice.
  connect(qobject_cast<QComboBox*>(Control(row::InnerType)), &QComboBox::currentTextChanged, this,
          &TProgramOptionForm::ShowPaymentIntegrationFields);
  // textChanged, unlike textEdited, also reports changes made by code, which is why the handler
  // checks the focus.
  connect(qobject_cast<QLineEdit*>(Control(row::InnerHost)), &QLineEdit::textChanged, this,
          &TProgramOptionForm::edtInnerHostChange);
  connect(qobject_cast<QCheckBox*>(Control(row::InnerTerminalActive)), &QCheckBox::clicked, this,
          &TProgramOptionForm::cbInnerActiveTerminalClick);

  // ---- cash recycler ----
  if (QFormLayout* f = FormOf(TabOf(OtherPages, "Cash Guard"))) {
    // The parent widget of the form layout is the group box, so the new controls are created
    // inside its frame.
    QWidget* parent = f->parentWidget();
    Button29 = Button("Button29", "Log In", parent);
    LogOut = Button("LogOut", "Log Out", parent);
    // There is nothing to log out of yet. Button29Click enables the button after a successful
    // log-in.
    LogOut->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(Button29);
    row->addWidget(LogOut);
    f->addRow(row);
  }
  connect(Button29, &QPushButton::clicked, this, &TProgramOptionForm::Button29Click);
  connect(LogOut, &QPushButton::clicked, this, &TProgramOptionForm::LogOutClick);

  // ---- online payments ----
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Online Payments"))) {
    QWidget* parent = f->parentWidget();
    edtOnlinePayInvoice = line("edtOnlinePayInvoice", parent);
    // The form has Active in row 0, Auth Key in row 1 and Terminal Serial in row 2. Inserting at 2
    // puts the invoice number after the key and moves the serial to row 3.
    f->insertRow(2, "Invoice Number:", edtOnlinePayInvoice);
    Button55 = Button("Button55", "Test - Request Card Balance", parent);
    Button67 = Button("Button67", "Collect Payment Transaction", parent);
    Button69 = Button("Button69", "Clear All Addpay Transactions", parent);
    for (QPushButton* b : {Button55, Button67, Button69}) f->addRow(b);
  }
  connect(Button55, &QPushButton::clicked, this, &TProgramOptionForm::Button55Click);
  connect(Button67, &QPushButton::clicked, this, &TProgramOptionForm::Button67Click);
  connect(Button69, &QPushButton::clicked, this, &TProgramOptionForm::Button69Click);

  // ---- loyalty ----
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Loyalty - Quelto"))) {
    QWidget* parent = f->parentWidget();
    edtLoyaltyTestCard = line("edtLoyaltyTestCard", parent);
    f->addRow("Test Card Number:", edtLoyaltyTestCard);
    Button28 = Button("Button28", "Test - Request Card Balance", parent);
    f->addRow(Button28);
    lbLoyaltyTestResponse = new QLabel(parent);
    lbLoyaltyTestResponse->setObjectName("lbLoyaltyTestResponse");
    lbLoyaltyTestResponse->setWordWrap(true);
    f->addRow("Card Test Response:", lbLoyaltyTestResponse);
    ActivityIndicator1 = Indicator("ActivityIndicator1", parent);
    f->addRow(ActivityIndicator1);
  }
  connect(Button28, &QPushButton::clicked, this, &TProgramOptionForm::Button28Click);
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Vetro - Loyalty"))) {
    QWidget* parent = f->parentWidget();
    edtVetroClient = line("edtVetroClient", parent);
    f->addRow("Client Number:", edtVetroClient);
    Button51 = Button("Button51", "Test Request", parent);
    Button52 = Button("Button52", "Log In", parent);
    auto* row = new QHBoxLayout;
    row->addWidget(Button51);
    row->addWidget(Button52);
    f->addRow(row);
    lbVetroResponse = new QLabel("Response: ", parent);
    lbVetroResponse->setObjectName("lbVetroResponse");
    lbVetroResponse->setWordWrap(true);
    f->addRow(lbVetroResponse);
    ActivityIndicator2 = Indicator("ActivityIndicator2", parent);
    f->addRow(ActivityIndicator2);
  }
  // Both buttons share one method. The string is the request name handed to the worker, and it
  // also decides whether the client number is sent.
  connect(Button51, &QPushButton::clicked, this, [this] { VetroRequest("getMember"); });
  connect(Button52, &QPushButton::clicked, this, [this] { VetroRequest("login"); });
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Infinity Loyalty"))) {
    QWidget* parent = f->parentWidget();
    edtInfinityClient = line("edtInfinityClient", parent);
    f->addRow("Client Number:", edtInfinityClient);
    Button53 = Button("Button53", "Test Request", parent);
    f->addRow(Button53);
  }
  connect(Button53, &QPushButton::clicked, this, &TProgramOptionForm::Button53Click);
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Electronicline"))) {
    QWidget* parent = f->parentWidget();
    edtELClient = line("edtELClient", parent);
    f->addRow("Client Number:", edtELClient);
    Button57 = Button("Button57", "Balance Enquiry", parent);
    f->addRow(Button57);
    lbELResponse = new QLabel(parent);
    lbELResponse->setObjectName("lbELResponse");
    lbELResponse->setWordWrap(true);
    f->addRow("Response:", lbELResponse);
  }
  connect(Button57, &QPushButton::clicked, this, &TProgramOptionForm::Button57Click);

  // ---- prepaid vending ----
  if (QFormLayout* f = FormOf(TabOf(IntegrationPages, "GloCell"))) {
    QWidget* parent = f->parentWidget();
    auto* lists = new QGridLayout;
    // The reference member lets the loop store each new button in the form's own member. The
    // entries stand in the order of the columns, so Button34 comes before Button33.
    const struct {
      QPushButton*& button;
      const char* name;
      const char* heading;
      const char* list;
    } imports[] = {{Button31, "Button31", "AirTime", "airtimeProducts"},
                   {Button32, "Button32", "Bundle", "bundleProducts"},
                   {Button34, "Button34", "Voucher", "voucherProducts"},
                   {Button33, "Button33", "Bill Payments", "billProducts"}};
    int column = 0;
    for (const auto& i : imports) {
      lists->addWidget(new QLabel(i.heading, parent), 0, column);
      i.button = Button(i.name, "Import", parent);
      lists->addWidget(i.button, 1, column++);
      // The lambda outlives this table and the loop variable, so it captures its own copy of the
      // list name.
      const QString list = QString::fromLatin1(i.list);
      connect(i.button, &QPushButton::clicked, this, [this, list] { GloCellImport(list); });
    }
    f->addRow(lists);
  }

  // ---- online orders ----
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Caselot"))) {
    Button20 = Button("Button20", "Test - Check for Orders", f->parentWidget());
    f->addRow(Button20);
  }
  if (QFormLayout* f = FormOf(TabOf(OrdersPages, "Online Store"))) {
    Button25 = Button("Button25", "Test - Check for Orders", f->parentWidget());
    f->addRow(Button25);
  }
  connect(Button20, &QPushButton::clicked, this, [this] { TestOnlineOrders("caselot"); });
  connect(Button25, &QPushButton::clicked, this, [this] { TestOnlineOrders("onlineorder"); });

  // ---- room charge, tax authorities ----
  if (QFormLayout* f = FormOf(TabOf(IntegrationPages, "Q2B"))) {
    Button24 = Button("Button24", "Test", f->parentWidget());
    f->addRow(Button24);
  }
  connect(Button24, &QPushButton::clicked, this, &TProgramOptionForm::Button24Click);
  if (QFormLayout* f = FormOf(TabOf(OtherPages, "FIRS - Nigeria"))) {
    btnFIRSToken = Button("btnFIRSToken", "Get FIRS Token", f->parentWidget());
    f->addRow(btnFIRSToken);
    memFIRS = Memo("memFIRS", f->parentWidget());
    f->addRow(memFIRS);
  }
  connect(btnFIRSToken, &QPushButton::clicked, this, &TProgramOptionForm::btnFIRSTokenClick);
  if (QFormLayout* f = FormOf(TabOf(OtherPages, "ZRA - Zambia"))) {
    QWidget* parent = f->parentWidget();
    Button70 = Button("Button70", "Initialize Device", parent);
    Button71 = Button("Button71", "Get Branch Details", parent);
    auto* row = new QHBoxLayout;
    row->addWidget(Button70);
    row->addWidget(Button71);
    f->addRow(row);
    auto* memos = new QHBoxLayout;
    memZRAResponse = Memo("memZRAResponse", parent);
    memZRABranches = Memo("memZRABranches", parent);
    // The field names are padded to ten characters: they line up only in a fixed-width font.
    memZRABranches->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memos->addWidget(memZRAResponse);
    memos->addWidget(memZRABranches);
    f->addRow(memos);
  }
  // The strings are the worker's request names, and ZRARequest also uses them to choose which
  // memos to fill.
  connect(Button70, &QPushButton::clicked, this, [this] { ZRARequest("deviceSetup"); });
  connect(Button71, &QPushButton::clicked, this, [this] { ZRARequest("GetBranches"); });

  // ---- kitchen displays: the examples beside the displays' addresses on the "KDS" tab ----
  QWidget* kds = TabOf(IntegrationPages, "KDS");
  // The new tab gets only a stretch, so the insertion below treats it like a tab that already has
  // fields above its closing stretch.
  if (!kds) {
    kds = new QWidget(IntegrationPages);
    IntegrationPages->addTab(kds, "KDS");
    (new QVBoxLayout(kds))->addStretch();
  }
  {
    auto* group = new QGroupBox("KDS Tests", kds);
    auto* g = new QHBoxLayout(group);
    Button38 = Button("Button38", "Send New Example", group);
    Button39 = Button("Button39", "Send Resend Example", group);
    Button40 = Button("Button40", "Send Cancel Example", group);
    Button50 = Button("Button50", "Test Customer Slip", group);
    for (QPushButton* b : {Button38, Button39, Button40, Button50}) g->addWidget(b);
    // Under the displays' own fields, above the tab's closing stretch.
    if (auto* v = qobject_cast<QBoxLayout*>(kds->layout())) {
      // Walks back over the spacers at the end of the layout. With two fields and a stretch the
      // count is 3, item 2 is a spacer, and the group goes in at 2, between the last field and the
      // stretch. With the stretch alone, the position is 0.
      int at = v->count();
      while (at > 0 && v->itemAt(at - 1)->spacerItem()) --at;
      v->insertWidget(at, group);
    }
    else if (kds->layout()) kds->layout()->addWidget(group);
    else (new QVBoxLayout(kds))->addWidget(group);
  }
  // The two texts are the resend and cancel marks of the example order. A new order has neither, a
  // resend has the first, and a cancel has both.
  connect(Button38, &QPushButton::clicked, this, [this] { SendKDSExampleOrder("false", "false"); });
  connect(Button39, &QPushButton::clicked, this, [this] { SendKDSExampleOrder("true", "false"); });
  connect(Button40, &QPushButton::clicked, this, [this] { SendKDSExampleOrder("true", "true"); });
  connect(Button50, &QPushButton::clicked, this, &TProgramOptionForm::Button50Click);
}

// Sets the visibility of POS, Store and Chain for the type now selected. The combo box signals
// only later changes, so without this call a type chosen before the connect would not be
// reflected.
void TProgramOptionForm::ShowIntegrationActions() { ShowPaymentIntegrationFields(); }

// Finds the settings row kept in the registry under this section and value name, ignoring case,
// and returns what Options holds for it. A null result means that no such row exists, while an
// empty but non-null one means that the row has no text. SendKDSExample relies on this difference
// to choose between the page's value and the till's own, so a caller should test isNull and not
// isEmpty.
QString TProgramOptionForm::TypedRegistryValue(const QString& pSection, const QString& pValue) const {
  for (const options::TOptionRow& r : Options.Rows())
    if (r.Store == TStore::Registry && r.Section.compare(pSection, Qt::CaseInsensitive) == 0 &&
        r.Value.compare(pValue, Qt::CaseInsensitive) == 0) {
      const QString v = Options.Value(r.Name);
      // Turns a null value into an empty, non-null one, so that null keeps its single meaning of
      // "no such row".
      return v.isNull() ? QStringLiteral("") : v;
    }
  return {};
}

// ---- card terminal ----

int TProgramOptionForm::EFTTimeOut() {
  // The namespace has to be written out: inside the class the member of the same name hides the
  // free function, and the member takes no argument. The text is read from the field, so a test
  // uses a timeout that is not saved yet.
  return options::EFTTimeOut(qobject_cast<QLineEdit*>(Control(row::InnerTimeOut))->text());
}

// Hiding does not clear the fields. Button26Click and Button42Click copy their text into the
// payment record whatever the type is.
void TProgramOptionForm::ShowPaymentIntegrationFields() {
  const bool tj = IsTransactionJunction(qobject_cast<QComboBox*>(Control(row::InnerType))->currentText());
  for (QWidget* w : fTJFields) w->setVisible(tj);
}

// The focus test tells typing apart from a value set by code, since both raise the signal. The
// word "local" stands for the till's own address and needs no static IP. This handler only ticks
// the box, so going back to "local" does not untick it.
void TProgramOptionForm::edtInnerHostChange() {
  auto* host = qobject_cast<QLineEdit*>(Control(row::InnerHost));
  if (host->hasFocus() && host->text() != QLatin1String("local"))
    qobject_cast<QCheckBox*>(Control(row::InnerStaticIP))->setChecked(true);
}

// Warns without taking the tick back. Button26Click makes its own check of both boxes before it
// sends a payment.
void TProgramOptionForm::cbInnerActiveTerminalClick() {
  auto* box = qobject_cast<QCheckBox*>(Control(row::InnerTerminalActive));
  if (box->hasFocus() && box->isChecked() && !qobject_cast<QCheckBox*>(Control(row::InnerActive))->isChecked())
    platform::ShowMessage("To enable this terminal - please enable Integration");
}

namespace {
// The card test charges a real card: the technician says so first.
bool ConfirmTestPayment() {
  // Any answer but Yes stops the test, and both callers ask before they change the main form's
  // payment record. The 5.00 in the text has to stay equal to the Currency(5) that they send.
  return platform::MessageDlg("This sends a real payment of 5.00 to the card terminal. Continue?",
                              platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}
}  // namespace

// The checks come first, so a refused test leaves fInnerAuth as it was. After them the typed
// values are copied into that record, because none of them is passed to DoEFTPayment as an
// argument. They stay there when the test is over, whether or not the page is saved.
void TProgramOptionForm::Button26Click() {
  const QString type = qobject_cast<QComboBox*>(Control(row::InnerType))->currentText();
  if (!qobject_cast<QCheckBox*>(Control(row::InnerActive))->isChecked()) {
    platform::ShowMessage("Enable " + type + " first");
    return;
  }
  if (!qobject_cast<QCheckBox*>(Control(row::InnerTerminalActive))->isChecked()) {
    platform::ShowMessage("Terminal must be active");
    return;
  }
  if (!ConfirmTestPayment()) return;
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  const auto ticked = [this](const char* name) { return qobject_cast<QCheckBox*>(Control(name))->isChecked(); };
  RInnerAuth& a = MainForm->fInnerAuth;
  a.IntType = type;
  a.Merchant_No = text(row::InnerMerchant);
  a.Terminal = text(row::InnerTerminal);
  const QString host = text(row::InnerHost);
  // The comparison is case-sensitive: "local" becomes the till's own address, while "Local" would
  // be passed on as typed.
  a.Host_IP = host == QLatin1String("local") ? MainForm->LocalIp() : host;
  a.Host_PORT = text(row::InnerPort);
  a.Log = ticked(row::InnerLog);
  a.TestMode = ticked(row::InnerTestMode);
  a.TimeOut = EFTTimeOut();
  a.pos = text(row::InnerPos);
  a.store = text(row::InnerStore);
  a.chain = text(row::InnerChain);
  QString message;
  platform::Currency tendered;
  MainForm->DoEFTPayment(0, platform::Clock::Now(), platform::Currency(5), platform::Currency(),
                         "999999999", "Payment", message, tendered, this);
  if (!message.isEmpty()) platform::ShowMessage(message);
}

// Sends the same test amount as Button26Click, but puts the COM port's name in Host_IP in place of
// an address. Merchant number, terminal, port and timeout are not set here and keep what
// fInnerAuth last held, for example from an earlier press of the other Test button. The Active
// boxes are not consulted, only the confirmation.
void TProgramOptionForm::Button42Click() {
  if (!ConfirmTestPayment()) return;
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  const auto ticked = [this](const char* name) { return qobject_cast<QCheckBox*>(Control(name))->isChecked(); };
  RInnerAuth& a = MainForm->fInnerAuth;
  a.IntType = qobject_cast<QComboBox*>(Control(row::InnerType))->currentText();
  a.Host_IP = edtInterswitchCom->text();
  a.Log = ticked(row::InnerLog);
  a.TestMode = ticked(row::InnerTestMode);
  a.pos = text(row::InnerPos);
  a.store = text(row::InnerStore);
  a.chain = text(row::InnerChain);
  QString message;
  platform::Currency tendered;
  MainForm->DoEFTPayment(0, platform::Clock::Now(), platform::Currency(5), platform::Currency(),
                         "999999999", "Payment", message, tendered, this);
}

// ---- cash recycler ----

void TProgramOptionForm::Button29Click() {
  // The wait cursor lasts as long as this object, so each return path restores it without further
  // code.
  const platform::WaitCursor busy;
  TCashGuard_Connection* cg = MainForm->CashGuard_Terminal();
  QString response;
  // The callback is registered before the device is initialised. A failure at this point returns
  // without Exit_CG, whereas a failure in the next step calls it.
  if (!cg->RegCallBack(response)) {
    platform::ShowMessage(response);
    return;
  }
  // The || stops at the first failure: LogIn_CG runs only after init_CG has succeeded, and the
  // text shown belongs to the step that failed.
  if (!cg->init_CG(response) || !cg->LogIn_CG(response)) {
    platform::ShowMessage(response);
    cg->Exit_CG();
    return;
  }
  fCashGuardLoggedIn = true;
  LogOut->setEnabled(true);
  platform::ShowMessage("Connected");
}

// Reverses Button29Click's change of flag and button. The null tests of MainForm and LogOut let it
// be called while either does not exist, and a second call returns at once because the flag is
// already down.
void TProgramOptionForm::LogOutClick() {
  // "Log Out" is enabled only by a log-in of this page.
  if (!fCashGuardLoggedIn || !MainForm) return;
  if (qobject_cast<QCheckBox*>(Control(row::CashGuardActive))->isChecked()) {
    const platform::WaitCursor busy;
    // The sleep runs on the UI thread, so the window does not respond for that time. A value of 0
    // skips it.
    if (CashGuardLogOutWaitMs > 0) QThread::msleep(CashGuardLogOutWaitMs);
    TCashGuard_Connection* cg = MainForm->CashGuard_Terminal();
    if (cg && cg->fLogInState == 1) cg->Close_CGConnection();
  }
  fCashGuardLoggedIn = false;
  if (LogOut) LogOut->setEnabled(false);
}

// ---- online payments ----

namespace {
// OnlinePayReply turns the raw reply into a message and, in some cases, a follow-up request in
// Close. The follow-up is sent with an empty callback, so its own answer is not reported. The
// request is captured by value because the caller's variable is gone when the reply arrives. The
// QPointer becomes null when the form is destroyed, and a late reply is then dropped.
void RunOnlinePay(QPointer<QWidget> pForm, const ROnlinePayRequest& pRequest) {
  OnlinePaymentService().Start(pRequest, [pForm, pRequest](const QString& reply) {
    if (!pForm || !MainForm) return;
    const ROnlinePayOutcome out = OnlinePayReply(reply, pRequest, MainForm->fOnlinePayAuth);
    if (out.Close) OnlinePaymentService().Start(*out.Close, {});
    platform::ShowMessage(out.Message);
  });
}
}  // namespace

// Asks about one invoice, so both the invoice number and the key are required. Device, System and
// Type are left at their defaults, while OnlinePayCollect fills them in.
void TProgramOptionForm::Button55Click() {
  const QString invoice = edtOnlinePayInvoice->text().trimmed();
  QString key = qobject_cast<QLineEdit*>(Control(row::OnlinePayKey))->text();
  if (invoice.isEmpty()) {
    platform::ShowMessage("Please enter an invoice number");
    return;
  }
  if (key.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter auth key");
    return;
  }
  // A secret field shows a placeholder until the user types a new value. Without this replacement
  // the placeholder itself would be sent as the key. The other test methods follow the same rule
  // for their masked fields.
  if (key == QLatin1String(kSecretPlaceholder)) key = MainForm->fOnlinePayAuth.AuthKey;
  ROnlinePayRequest r;
  r.AuthKey = key.trimmed();
  r.InvoiceNumber = invoice;
  r.SyncId = MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID");
  RunOnlinePay(this, r);
}

// Both buttons go through OnlinePayCollect and differ only in the request type: empty for
// collecting, "clear" for clearing.
void TProgramOptionForm::Button67Click() { OnlinePayCollect(QString()); }
void TProgramOptionForm::Button69Click() { OnlinePayCollect(QStringLiteral("clear")); }

// The terminal serial must be filled in and receives the focus when it is blank. The invoice
// number is optional here, unlike in Button55Click, and is sent empty if nothing was typed.
void TProgramOptionForm::OnlinePayCollect(const QString& pType) {
  auto* serial = qobject_cast<QLineEdit*>(Control(row::OnlinePaySerial));
  if (serial->text().trimmed().isEmpty()) {
    platform::ShowMessage("You must set terminal name - Terminal serial number");
    serial->setFocus();
    return;
  }
  QString key = qobject_cast<QLineEdit*>(Control(row::OnlinePayKey))->text();
  if (key == QLatin1String(kSecretPlaceholder)) key = MainForm->fOnlinePayAuth.AuthKey;
  ROnlinePayRequest r;
  r.AuthKey = key.trimmed();
  r.InvoiceNumber = edtOnlinePayInvoice->text().trimmed();
  r.Device = MainForm->fOnlinePayAuth.Terminal;
  r.System = MainForm->fOnlinePayAuth.OnlineType;
  r.Type = pType;
  r.SyncId = MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID");
  RunOnlinePay(this, r);
}

// ---- loyalty ----

void TProgramOptionForm::Button28Click() {
  const QString card = edtLoyaltyTestCard->text().trimmed();
  if (card.isEmpty()) {
    platform::ShowMessage("Please ennter card number to test");
    return;
  }
  const QString key = qobject_cast<QLineEdit*>(Control(row::LoyaltyKey))->text();
  // A retyped key replaces the main form's key and stays there after the test. The placeholder
  // means the field was left alone, so the present key is kept.
  if (key != QLatin1String(kSecretPlaceholder)) MainForm->fLoyaltyAuth.AuthKey = key;
  ActivityIndicator1->show();
  RSubmitData data;
  data.Card_number = card;
  // The worker can finish after the form has been closed. The QPointer is null by then, and the
  // callback returns before it touches a label or the indicator.
  QPointer<TProgramOptionForm> self(this);
  TLoyalty_Thread::Start("LoyaltyGetBalance", data, MainForm->fLoyaltyAuth, [self](TLoyalty_Thread& t) {
    if (!self || !MainForm) return;
    // The same variable collects errors from two stages: first the worker's own message, then
    // LoyaltyGetBal's if the reply cannot be used. The balance text is built only when both are
    // empty, so one dialog serves success and failure.
    QString message = t.GetMessage();
    if (message.isEmpty()) {
      RLoyaltyBalance balance;
      message = MainForm->LoyaltyGetBal(t.GetResponse(), balance, 0, "test");
      if (message.isEmpty())
        message = "Available balance: " + balance.availableBalance + " Customer: " + balance.memberName;
    }
    self->ActivityIndicator1->hide();
    self->lbLoyaltyTestResponse->setText(message);
    platform::ShowMessage(message);
  });
}

// Both buttons are disabled until the callback, so a log-in and a member request from this page do
// not overlap. The credentials go into a local record: unlike Button28Click, this test leaves the
// main form's values unchanged and reads them only where a field still shows the placeholder.
void TProgramOptionForm::VetroRequest(const QString& pRequest) {
  Button51->setEnabled(false);
  Button52->setEnabled(false);
  ActivityIndicator2->show();
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  R_Token_Auth auth;
  auth.Token = text(row::VetroToken);
  if (auth.Token == QLatin1String(kSecretPlaceholder)) auth.Token = MainForm->fVetroLoyaltyAuth.Token;
  auth.UserName = text(row::VetroUser);
  auth.Password = text(row::VetroPassword);
  if (auth.Password == QLatin1String(kSecretPlaceholder)) auth.Password = MainForm->fVetroLoyaltyAuth.Password;
  auth.Store = text(row::VetroStore);
  R_Member member;
  // Only "getMember" needs a client. For "login" the member record is sent with its default
  // values.
  if (pRequest == QLatin1String("getMember")) member.cell_number = edtVetroClient->text();
  QPointer<TProgramOptionForm> self(this);
  T_Loyalty_Vetro::Start(auth, member, pRequest, {}, [self, pRequest](T_Loyalty_Vetro& t) {
    if (!self) return;
    self->Button51->setEnabled(true);
    self->Button52->setEnabled(true);
    self->ActivityIndicator2->hide();
    self->lbVetroResponse->setText("Response: " + t.gMessage);
    // The label above shows the message of every request. The extra dialog with the balance notes
    // appears only after a successful member request, since a log-in has no member to report on.
    if (t.gSuccess && pRequest == QLatin1String("getMember")) platform::ShowMessage(t.gLoyalty_Response.balance.notes);
  });
}

void TProgramOptionForm::Button53Click() {
  const QString temp = ProgramTemp();
  // The folder is passed to the worker, so it is created first. mkpath also succeeds when the
  // folder is already there.
  QDir().mkpath(temp);
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  R_Inf_Token_Auth auth;
  auth.Merch_ID = text(row::InfinityMerchant);
  auth.StoreCode = text(row::InfinityStore);
  auth.UserName = text(row::InfinityUser);
  auth.SourceID = "INF";
  auth.Password = text(row::InfinityPassword);
  if (auth.Password == QLatin1String(kSecretPlaceholder)) auth.Password = MainForm->fInfinityAuth.Password;
  R_Inf_Member member;
  member.card_number = edtInfinityClient->text();
  // The page has no field for dob, so today's date is filled in.
  member.dob = platform::Clock::Date();
  QPointer<TProgramOptionForm> self(this);
  T_Loyalty_Infinity::Start(auth, member, temp, "GetBalance", {}, {}, [self](T_Loyalty_Infinity& t) {
    if (!self) return;
    platform::ShowMessage(t.gSuccess ? t.SystemResponse().printMsg : "Error: " + t.gMessage);
  });
}

// Works on a local token record, so the main form's token is read but not replaced. The client
// number is not checked here, and an empty field is sent as it is.
void TProgramOptionForm::Button57Click() {
  R_Token_EL_Auth auth;
  auth.Token = qobject_cast<QLineEdit*>(Control(row::ElectroToken))->text();
  if (auth.Token == QLatin1String(kSecretPlaceholder)) auth.Token = MainForm->fElectroniclineAuth.AuthKey;
  R_EL_Member member;
  member.cell_number = edtELClient->text();
  QPointer<TProgramOptionForm> self(this);
  T_Loyalty_ElectroLine::Start(auth, member, ProgramTemp(), "BalanceInquiry", {}, [self](T_Loyalty_ElectroLine& t) {
    if (!self) return;
    platform::ShowMessage(t.gSuccess ? "Success" : "Fail");
    self->lbELResponse->setText(t.gResponse);
  });
}

// ---- prepaid vending ----

void TProgramOptionForm::GloCellImport(const QString& pList) {
  // "Bill Payments" stays enabled, as it always has.
  for (QPushButton* b : {Button31, Button32, Button34}) b->setEnabled(false);
  // Taken before the import starts, because both the callback and the enable helper may run after
  // the form is gone.
  QPointer<TProgramOptionForm> self(this);
  // Tests the form again by itself, because it is called after ShowMessage and the form may have
  // been closed while the message was open.
  const auto enable = [self] {
    if (self)
      for (QPushButton* b : {self->Button31, self->Button32, self->Button34}) b->setEnabled(true);
  };
  QString key = qobject_cast<QLineEdit*>(Control(row::GloCellKey))->text();
  if (key == QLatin1String(kSecretPlaceholder)) key = MainForm->fGloCellAuth.AuthToken;
  const auto* thread = glocell::StartProductImport(pList, qobject_cast<QLineEdit*>(Control(row::GloCellUrl))->text(),
                                                   key, [self, enable](const QString& message) {
                                                     if (!self) return;
                                                     platform::ShowMessage(message);
                                                     enable();
                                                   });
  // Without a worker there is no callback to count on, so the three buttons are enabled here.
  // Otherwise they would stay disabled.
  if (!thread) enable();
}

// ---- online orders ----

void TProgramOptionForm::TestOnlineOrders(const QString& pKind) {
  // Any kind other than "caselot" is treated as the online store. Both marketplaces share the one
  // record fCaselotAuth, which therefore holds the user name of whichever was tested last. The
  // page's rule that only one of them is ticked fits this sharing.
  const bool caselot = pKind == QLatin1String("caselot");
  const auto ticked = [this](const char* name) { return qobject_cast<QCheckBox*>(Control(name))->isChecked(); };
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  // The main form's flag takes the state of the box on the page, even when the page has not been
  // saved.
  if (caselot) MainForm->fCaseLotActive = ticked(row::CaselotActive);
  else MainForm->fOnlineOrderActive = ticked(row::OnlineActive);
  const QString key = text(caselot ? row::CaselotKey : row::OnlineKey);
  // While the field shows the placeholder, the key already in fCaselotAuth stays in use.
  if (key != QLatin1String(kSecretPlaceholder)) MainForm->fCaselotAuth.AuthKey = key;
  MainForm->fCaselotAuth.AuthUser = text(caselot ? row::CaselotUser : row::OnlineUser);
  TCaselotNotificationScreen& screen = MainForm->frmCaselotNotification();
  // The lines of an earlier check are dropped and the new heading is in place before the screen
  // appears and the check starts.
  screen.lbHome.clear();
  screen.lbHome << "...Checking for online orders: " + MainForm->fCaseLastOrder;
  screen.Show();
  MainForm->CheckCaselot();
}

void TProgramOptionForm::LastOrderEditClick(const QString& pIntegration) { SetLastOrderNumber(pIntegration); }

// Changes the number in three places, in this order: the stored setting, the field on the page and
// the value in Options. The page's own values therefore agree with what has been committed.
void TProgramOptionForm::SetLastOrderNumber(const QString& pKind) {
  const char* name = pKind == QLatin1String("caselot") ? row::CaselotLastOrder : row::OnlineLastOrder;
  auto* field = qobject_cast<QLineEdit*>(Control(name));
  // InputQuery offers this text for editing and returns the answer in the same variable. Cancel
  // leaves the method with nothing changed.
  QString number = field->text();
  if (!platform::Dialogs::Instance().InputQuery("Set Last Order", "Enter last order number", number)) return;
  try {
    SetLastOrderNo(*MainForm, pKind, number);
    // One row, the integration's setting, commits alone.
    MainForm->CommitWork();
  } catch (const std::exception& e) {
    platform::ShowMessage("The last order number could not be stored: " + ErrorText(e));
    return;
  }
  // Reached only after the commit succeeded. After a failure the field and Options keep the old
  // number, so the page does not show one that was not stored.
  field->setText(number);
  Options.SetValue(name, number);
  // The check runs as Caselot's "Test - Check for Orders" does, whichever tab asked.
  TestOnlineOrders(QStringLiteral("caselot"));
}

// ---- room charge ----

void TProgramOptionForm::Button24Click() {
  // The typed user name, and the password if it was retyped, go into the main form's record and
  // remain there after the test.
  MainForm->fQ2BAuth.UserName = qobject_cast<QLineEdit*>(Control(row::Q2BUser))->text();
  // "password" is the OAuth 2.0 grant type in which the user name and password are exchanged
  // directly for a token.
  MainForm->fQ2BAuth.GrantType = "password";
  const QString password = qobject_cast<QLineEdit*>(Control(row::Q2BPassword))->text();
  if (password != QLatin1String(kSecretPlaceholder)) MainForm->fQ2BAuth.Password = password;
  MainForm->GetIntegrationToken(true, true);
}

// ---- tax authorities ----

void TProgramOptionForm::btnFIRSTokenClick() {
  // Returns the trimmed text, or the stored value when the text equals the placeholder. The
  // placeholder is a parameter because the fields do not all use the same one.
  const auto typed = [this](const char* name, const char* placeholder, const QString& stored) {
    const QString t = qobject_cast<QLineEdit*>(Control(name))->text().trimmed();
    return t == QLatin1String(placeholder) ? stored : t;
  };
  const R_FIRS_Token_Auth& stored = MainForm->FIRS_Token;
  R_FIRS_Token_Auth auth;
  auth.client_id = typed(row::FIRSClientId, kFIRSClientIdPlaceholder, stored.client_id);
  auth.client_secret = typed(row::FIRSClientSecret, kFIRSClientSecretPlaceholder, stored.client_secret);
  auth.UserName = typed(row::FIRSUser, "", stored.UserName);
  auth.Password = typed(row::FIRSPassword, kSecretPlaceholder, stored.Password);
  // Read before the request starts and captured by value, so editing the field while the worker
  // runs does not change what the callback stores.
  const QString typedSecret = qobject_cast<QLineEdit*>(Control(row::FIRSClientSecret))->text();
  const bool secretTyped = typedSecret != QLatin1String(kFIRSClientSecretPlaceholder);
  // Stays off until the last line of the callback, so that a second token request cannot be
  // started from here in the meantime.
  btnFIRSToken->setEnabled(false);
  const bool live = qobject_cast<QCheckBox*>(Control(row::FIRSLive))->isChecked();
  QPointer<TProgramOptionForm> self(this);
  // The worker's flag is the opposite of the Live box: a ticked box passes false.
  T_FIRS_Thread::Start("token", auth, QString(), {}, QString(), !live,
                       [self, typedSecret, secretTyped](T_FIRS_Thread& t) {
                         if (!self) return;
                         self->memFIRS->clear();
                         // A token that is not blank counts as success. Otherwise the raw response
                         // goes to the memo, where the technician can read the reason.
                         if (!t.gOAuth2_AccessToken.trimmed().isEmpty()) {
                           self->memFIRS->appendPlainText("Success");
                           platform::ShowMessage("Access token retrieved successfully");
                           // The token passes through ScrambleAccessCode before it is written, so
                           // code that reads INT_TOKEN has to reverse that step first.
                           QList<QPair<QString, QVariant>> values{
                               {"INT_TOKEN", ScrambleAccessCode(t.gOAuth2_AccessToken)}};
                           // A field still showing its placeholder keeps the stored secret.
                           if (secretTyped) values.append({"INT_SETTING4_VALUE", typedSecret});
                           // The write happens inside the worker's callback. Catching the
                           // exception here keeps it from leaving the callback, and the button is
                           // still enabled again below.
                           try {
                             integration::WriteRow("firs_nigeria", values);
                           } catch (const std::exception& e) {
                             platform::ShowMessage("The FIRS access token could not be stored: " + ErrorText(e));
                           }
                         } else {
                           self->memFIRS->appendPlainText(t.gResponse);
                           platform::MessageDlg("Unable to get access token", platform::MsgType::Warning,
                                                platform::mbOK);
                         }
                         self->btnFIRSToken->setEnabled(true);
                       });
}

// The five fields are sent exactly as typed. None of them is masked, so there is no placeholder to
// replace with a stored value.
void TProgramOptionForm::ZRARequest(const QString& pRequest) {
  const auto text = [this](const char* name) { return qobject_cast<QLineEdit*>(Control(name))->text(); };
  R_ZambiaZRA_Auth auth;
  auth.HostAdd = text(row::ZRAUrl);
  auth.TPIN = text(row::ZRATpin);
  auth.Branch = text(row::ZRABranch);
  auth.Device = text(row::ZRADevice);
  auth.SDC_ID = text(row::ZRASdcId);
  // The device answers with everything since this date.
  auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  QPointer<TProgramOptionForm> self(this);
  T_ZambiaZRA_Thread::Start(pRequest, auth, {}, ProgramTemp(), QString(), QString(), [self, pRequest](T_ZambiaZRA_Thread& t) {
    if (!self) return;
    QPlainTextEdit* response = self->memZRAResponse;
    response->clear();
    // Setting up the device fills only the response memo and returns, so a branch list fetched
    // earlier stays on screen.
    if (pRequest == QLatin1String("deviceSetup")) {
      for (const QString& l : {t.gRequest, t.gMessage, t.gResponse}) response->appendPlainText(l);
      return;
    }
    QPlainTextEdit* branches = self->memZRABranches;
    branches->clear();
    // The empty strings become blank lines that set the raw response apart from the message before
    // it.
    for (const QString& l : {t.gRequest, t.gMessage, QString(), t.gResponse, QString()}) response->appendPlainText(l);
    // On success the branch records are formatted into lines. On failure the same memo shows
    // "Fail" and the response, so an old list is not taken for the new answer.
    const QStringList lines = t.gSuccess ? ZRABranchLines(t.gZRA_Branches) : QStringList{"Fail", t.gResponse, QString()};
    for (const QString& l : lines) branches->appendPlainText(l);
  });
}

// ---- kitchen displays ----

void TProgramOptionForm::SendKDSExampleOrder(const QString& pResend, const QString& pCancel) {
  // The example orders go to display 1, while the customer slip of Button50Click goes to display
  // 3.
  SendKDSExample(1, KDSExampleOrder(pResend, pCancel));
}

void TProgramOptionForm::Button50Click() { SendKDSExample(3, KDSExampleBill(platform::Clock::Now())); }

// Sends one example at a time. The flag is raised here and lowered either by the thread's end
// callback or by the catch below, and a click in between is ignored without a message. Any new way
// out of this method after the flag is raised must lower it too, or the four KDS buttons stop
// working for as long as the form exists.
void TProgramOptionForm::SendKDSExample(int pDisplay, const QString& pJson) {
  if (f_KDS_Orders_Thread_Running) return;
  f_KDS_Orders_Thread_Running = true;
  // Display 1 uses the bare names KDS_IP and KDS_PORT. Display 3 gets the suffix "3" and so reads
  // KDS_IP3 and KDS_PORT3.
  const QString suffix = pDisplay == 1 ? QString() : QString::number(pDisplay);
  // The values typed on the page; the till's own while the page shows none.
  QString ip = TypedRegistryValue("Slip", "KDS_IP" + suffix);
  // Null means that the page has no row for this display. A field that was emptied on purpose is
  // not null, so the till's own address does not replace it.
  if (ip.isNull()) ip = MainForm->KDS_IP(pDisplay);
  QString port = TypedRegistryValue("Slip", "KDS_PORT" + suffix);
  if (port.isNull()) port = MainForm->KDS_Port(pDisplay);
  const QString oldText = TypedRegistryValue("Slip", "KDS_Old");
  // When the page has the row, only the text "1" counts as ticked, and an empty value means off.
  const bool old = oldText.isNull() ? MainForm->KDS_Old() : oldText == QLatin1String("1");
  ip = ip.trimmed();
  QPointer<TProgramOptionForm> self(this);
  try {
    // The end callback holds only the QPointer, because the thread may finish after the form has
    // been destroyed.
    gSend_KDS_Orders_Thread = TSend_KDS_Orders_Thread::Create(port, ip, pJson, old, this, [self] {
      if (self) self->f_KDS_Orders_Thread_Running = false;
    });
  } catch (const platform::Exception& e) {
    // If Create throws, no thread is left to run the callback, so the flag has to be lowered here
    // before the next attempt.
    f_KDS_Orders_Thread_Running = false;
    platform::ShowMessage(e.Message());
  }
}
