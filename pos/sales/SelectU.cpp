/*
 * Runs the till home menu that stands over the sales screen and decides how the next sale starts.
 * Buttons, hidden buttons and previewed keys lead to handlers that open other screens through
 * SelectLinks, often after a check of the user's right. The signed-in user is kept in MainForm and
 * the sale in CashForm, so the handlers share both and must leave them in order. The modal loop
 * ends only through CloseMenu, because the close query refuses until closeFlag is set.
 * InstallSelectForm must run before the sales screen asks for the menu.
 */
#include "pos/sales/SelectU.h"

#include "pos/core/ProgramStartUp.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/InputKeyU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectCommands.h"
#include "pos/sales/SelectMenuU.h"

using namespace selectmenu;

// The hooks through which the menu reaches other screens. Some are set by the Install functions,
// and a hook may be empty, so callers test it before use and mostly show a message instead.
TSelectFormLinks SelectLinks;

namespace {

bool RegBool(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }
int RegInt(const char* section, const char* value) { return RegReadInteger(platform::Registry(), section, value); }

// Double-clicks of the logo and the panel open the logo editor.
class TDoubleClickFilter : public QObject {
public:
  // The parent owns the filter, so an action that captures the form stays valid as long as the
  // filter can call it.
  TDoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), fAction(std::move(action)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      fAction();
      // The event stops here. The logo lies inside Panel1, which has the same filter, so a
      // double-click passed on could reach the panel and open the editor a second time.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> fAction;
};

// A command whose screen this version does not have says so at once, before it asks for a code.
bool Missing(const std::function<void(TSelectForm&)>& link, const QString& what) {
  if (link) return false;
  platform::ShowMessage(NotAvailable(what));
  return true;
}

}  // namespace

// Builds all widgets and timers but starts no timer; that is left to FormShow. FormCreate comes
// last because it dresses buttons that must already exist.
TSelectForm::TSelectForm(QWidget* owner) : Form(owner, Qt::Window) {
  setObjectName("SelectForm");
  setWindowTitle("Point of sale station");
  // Full screen over the sales screen, on that screen.
  setWindowState(Qt::WindowMaximized);
  auto* root = new QVBoxLayout(this);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  root->addWidget(Panel1, 1);
  auto* panel = new QVBoxLayout(Panel1);
  LogoImage = new QLabel(Panel1);
  LogoImage->setObjectName("LogoImage");
  LogoImage->setToolTip("Company Logo (double click to change)");
  LogoImage->setVisible(false);
  LogoImage->setContextMenuPolicy(Qt::CustomContextMenu);
  panel->addWidget(LogoImage, 0, Qt::AlignLeft);
  auto* grid = new QGridLayout;
  // The buttons grow to fill the screen, up to their largest height; the five columns are equal.
  panel->addLayout(grid, 1);
  panel->addStretch();
  for (int c = 0; c < 5; ++c) grid->setColumnStretch(c, 1);

  QFont big = font();
  big.setPointSize(14);
  int n = 0;
  // Places the buttons five to a row in the order of the calls: Lock_B is the tenth, so n is 9 and
  // it lands in row 1, column 4. A button inserted in the middle shifts all that follow.
  const auto button = [&](const QString& caption, const char* name, void (TSelectForm::*handler)()) {
    auto* b = new TAdvGlowButton(caption, Panel1);
    b->setObjectName(name);
    b->setFont(big);
    // The five columns share the width; a caption that does not fit takes two lines or a smaller font.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setMinimumHeight(70);
    b->setMaximumHeight(120);
    b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(b, n / 5, n % 5);
    ++n;
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  CashSale_B = button("Cash Sale 1", "CashSale_B", &TSelectForm::CashSaleClick);
  Reopen_B = button("Reopen 2", "Reopen_B", &TSelectForm::ReopenButtonClick);
  Reprint_B = button("Reprint 3", "Reprint_B", &TSelectForm::ReprintClick);
  Find_B = button("Find", "Find_B", &TSelectForm::FindClick);
  Exit_B = button("Exit", "Exit_B", &TSelectForm::ExitClick);
  Client_B = button("Client 6", "Client_B", &TSelectForm::ClientClick);
  PayOut_B = button("Payout or Gift Card Load", "PayOut_B", &TSelectForm::PayOutPromptClick);
  Menu_B = button("Menu", "Menu_B", &TSelectForm::MenuClick);
  Refund_B = button("Refund 9", "Refund_B", &TSelectForm::RefundClick);
  Lock_B = button("Lock", "Lock_B", &TSelectForm::Lock);
  ClockIn_B = button("Clock In", "ClockIn_B", &TSelectForm::ClockInClick);
  SetPass_B = button("Set Pass", "SetPass_B", &TSelectForm::SetPassClick);
  VoskSync_B = button("Vosk Sync", "VoskSync_B", &TSelectForm::VoskSyncClick);
  OpenDrawer_B = button("Open Drawer", "OpenDrawer_B", &TSelectForm::OpenDrawerClick);
  SupplierInv_B = button("Supplier Invoice", "SupplierInv_B", &TSelectForm::SupplierInvoiceClick);
  Cashup_B = button("Cashup", "Cashup_B", &TSelectForm::CashupClick);
  CountStock_B = button("Count Stock...", "CountStock_B", &TSelectForm::CountStockClick);
  Top40_B = button("Top 40 Items last 30 days", "Top40_B", &TSelectForm::Top40Click);
  HourlySales_B = button("Hourly Sales", "HourlySales_B", &TSelectForm::HourlySalesClick);
  Forecast_B = button("Forecast", "Forecast_B", &TSelectForm::ForecastClick);
  FloorPlan_B = button("Floor Plan", "FloorPlan_B", &TSelectForm::FloorPlanClick);

  // Hidden buttons take no grid cell. Some go to another handler than their visible twin: Exit_N
  // skips the backup test of ExitClick, and Reopen_N leaves gShowFloorPlan as it is.
  const auto hidden = [&](const QString& caption, void (TSelectForm::*handler)()) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setVisible(false);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  NewSale_N = hidden("1. New sale", &TSelectForm::CashSaleClick);
  Reopen_N = hidden("2. Reopen", &TSelectForm::Reopen);
  Reprint_N = hidden("3. Reprint", &TSelectForm::ReprintClick);
  Products_N = hidden("4. Products", &TSelectForm::FindClick);
  Exit_N = hidden("5 Exit", &TSelectForm::Exit);
  ClientSale_N = hidden("6.Client sale", &TSelectForm::ClientSaleClick);
  PayOut_N = hidden("7. pay out", &TSelectForm::CashD_BClick);
  Menu_N = hidden("8. menu", &TSelectForm::MenuClick);
  Credits_N = hidden("9. credits", &TSelectForm::RefundClick);
  Lock_N = hidden("lock", &TSelectForm::Lock);
  ClockInOut_N = hidden("  clock in/out", &TSelectForm::ClockInClick);

  auto* bar = new QHBoxLayout;
  StatusBar1 = new QLabel(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar2 = new QLabel(this);
  StatusBar2->setObjectName("StatusBar2");
  bar->addWidget(StatusBar1, 1);
  bar->addWidget(StatusBar2, 1);
  root->addLayout(bar);

  // QTimer repeats by default, so a handler meant to run once, such as Timer3Timer, has to stop
  // its own timer.
  const auto timer = [this](const char* name, int interval) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(interval);
    return t;
  };
  Timer1 = timer("Timer1", 40000);
  ScrollTimer = timer("ScrollTimer", 500);
  Timer3 = timer("Timer3", 250);
  tmNewFloorPlanSale = timer("tmNewFloorPlanSale", 500);
  connect(Timer1, &QTimer::timeout, this, &TSelectForm::Timer1Timer);
  connect(ScrollTimer, &QTimer::timeout, this, &TSelectForm::ScrollTimerTimer);
  connect(Timer3, &QTimer::timeout, this, &TSelectForm::Timer3Timer);
  connect(tmNewFloorPlanSale, &QTimer::timeout, this, &TSelectForm::tmNewFloorPlanSaleTimer);

  auto* dbl = new TDoubleClickFilter(this, [this] { LogoImageDblClick(); });
  LogoImage->installEventFilter(dbl);
  Panel1->installEventFilter(dbl);
  connect(LogoImage, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Company Logo", this, [this] { EditCompanyLogo1Click(); });
    menu.exec(LogoImage->mapToGlobal(at));
  });
  FormCreate();
}

TSelectForm::~TSelectForm() {
  // Covers a form destroyed while still shown, when FormClose has not yet taken the filter off. No
  // application event may reach a form that is being torn down.
  if (fKeyPreview) qApp->removeEventFilter(this);
}

void TSelectForm::FormCreate() {
  TMainForm::Set_Image(LogoImage, "QLT_LOGO_4");
  // The logo needs no main form, but the button pictures and colours do, so without one the
  // buttons keep their plain look.
  if (!MainForm) return;
  const std::pair<TAdvGlowButton*, const char*> pictures[] = {
      {CashSale_B, "QLT_IMG_71"}, {Reopen_B, "QLT_IMG_72"}, {Client_B, "QLT_IMG_73"},
      {Exit_B, "QLT_IMG_74"},     {Find_B, "QLT_IMG_75"},   {Lock_B, "QLT_IMG_76"},
      {SetPass_B, "QLT_IMG_77"},  {ClockIn_B, "QLT_IMG_78"}, {Menu_B, "QLT_IMG_79"}};
  for (const auto& [b, image] : pictures) MainForm->Set_BtnImage(b, image, false);
  for (TAdvGlowButton* b : {CountStock_B, Forecast_B, Cashup_B, HourlySales_B, PayOut_B, Reprint_B, VoskSync_B,
                            Refund_B, OpenDrawer_B, SupplierInv_B, Top40_B})
    MainForm->Set_BtnColors(b, false);
}

// ---- helpers ----

bool TSelectForm::WithRight(int right, const std::function<void()>& action) {
  // CheckAccess can change The_UserID when somebody types a code, so the user is kept here and put
  // back whether the right is given or not. The action therefore runs under the earlier user, and
  // a sign-out inside it is not undone. A null action makes this a plain check, as Exit uses it
  // for right 48.
  const int user = MainForm->The_UserID;
  if (!MainForm->CheckAccess(right, user, true)) {
    MainForm->The_UserID = user;
    return false;
  }
  // With nobody signed in, the authoriser's code would otherwise sign them in on the till.
  MainForm->The_UserID = user;
  if (action) action();
  return true;
}

void TSelectForm::Open(const std::function<void(TSelectForm&)>& link, const QString& what) {
  if (link) link(*this);
  else platform::ShowMessage(NotAvailable(what));
}

void TSelectForm::CloseMenu() {
  closeFlag = true;
  close();  // the close query allows it now; a running modal loop ends
  hide();
}

// Asked again before each sale or reopening and not only on show, because the menu can stay open
// while the date or the lock changes.
bool TSelectForm::MonthClosed() { return !MainForm->Is_Date_OK(platform::Clock::Now()); }

// With no hook set the date counts as good, so sales are not held up.
bool TSelectForm::FloatDateOk() { return !SelectLinks.GetfloatDate || SelectLinks.GetfloatDate(); }

void TSelectForm::OpenTables() {
  if (CashForm) CashForm->Open_Tables();
}

void TSelectForm::CloseAllTables() { MainForm->Close_All_Tables(); }

// Signs the user out as well as telling them, so callers must not count on The_UserID afterwards.
void TSelectForm::PleaseClockIN() {
  platform::ShowMessage("Clock in first!");
  MainForm->The_UserID = 0;
  MainForm->The_User_GrantAccess = 0;
}

void TSelectForm::PoleWelcome() {
  try {
    if (MainForm->ShowPole()) {
      MainForm->ClearPoleDisplay();
      MainForm->ShowPoleWelcome();
    }
  } catch (const std::exception&) {
    // the pole display never keeps the menu from working
  }
}

void TSelectForm::SetSaleNumber(const QString& number) {
  if (!CashForm) return;
  // ServerTableNum keeps the bare number, while the panel puts the client in front. Number A12
  // with a client named Walk-in shows as "Walk-in A12", and without a client as "A12".
  CashForm->ServerTableNum = number;
  const QString client =
      CashForm->gClientDetails.ClientID != 0 ? CashForm->gClientDetails.Client_Name + " " : QString();
  CashForm->TnumPanel->setText(client + number);
}

// ---- show, close, keys ----

void TSelectForm::FormShow() {
  if (!MainForm) return;
  if (CashForm) CashForm->tmLock->stop();
  if (MainForm->SelectSimpleView())
    for (TAdvGlowButton* b : {Client_B, Reprint_B, PayOut_B, FloorPlan_B, Refund_B, Find_B, SetPass_B, Menu_B,
                              CountStock_B, SupplierInv_B, OpenDrawer_B, Cashup_B, Forecast_B, VoskSync_B, Top40_B,
                              HourlySales_B})
      b->setVisible(false);
  // A failing commit or date check is reported, but the menu still opens. The answer of
  // FloatDateOk is not used here; StartNewSale and Reopen test it themselves.
  try {
    // A read-only refresh: the home menu reads what other tills committed.
    MainForm->CommitWork();
    FloatDateOk();
    if (MonthClosed()) platform::MessageDlg(kMonthClosed, platform::MsgType::Information, platform::mbOK);
  } catch (const std::exception&) {
    platform::ShowMessage("Check the lock date");
  }
  if (CashForm) {
    CashForm->SaleState.Process_ClientPayment = 0;
    CashForm->SplitCreditFlag = false;
    CashForm->SplitFlag = false;
  }
  StatusBar1->clear();
  // A true value left from an earlier closing would let the window close at once, and would make
  // Reopen take a cancelled list for an opened sale.
  closeFlag = false;
  // The top-sellers page refreshes hourly when the setting says so.
  if (CashForm && CashForm->tmRefreshTop10) {
    if (MainForm->Buttons_Upsell_AutoRefresh()) CashForm->tmRefreshTop10->start();
    else CashForm->tmRefreshTop10->stop();
  }
  Timer1->start();
  if (MainForm->Scroll()) ScrollTimer->start();
  // The filter sits on the application because key events go to the focused child and not to the
  // form. fKeyPreview records that it is installed, so FormClose and the destructor know whether
  // to remove it.
  if (!fKeyPreview) qApp->installEventFilter(this);
  fKeyPreview = true;
  setWindowTitle(MainForm->FlagForTilMode ? "Till mode" : "Point of sale station");
  PoleWelcome();
  MainForm->Clear_User();
  CheckPass();
  // The second call matters when the first signs somebody out. If user 7 is not clocked in, the
  // first call shows the red clock-in text and sets the user to 0; the second then finds nobody
  // and shows "Locked, password will be required".
  CheckPass();
  Timer3->start();
}

// Closing from the title bar or by a system key is refused unless CloseMenu or an opened sale has
// set closeFlag.
void TSelectForm::FormCloseQuery(bool& CanClose) { CanClose = closeFlag; }

void TSelectForm::FormClose() {
  // Stopped before the test of MainForm, so the delayed logo load cannot run on a closed form.
  Timer3->stop();
  if (!MainForm) return;
  // An error in the refresh is dropped so that the timers, the key filter and the sales screen's
  // fields below are still put in order.
  try {
    MainForm->RefreshAllTables();
  } catch (const std::exception&) {
  }
  Timer1->stop();
  ScrollTimer->stop();
  if (fKeyPreview) qApp->removeEventFilter(this);
  fKeyPreview = false;
  if (CashForm) {
    CashForm->UserLabel->setText(CashForm->ServerName);
    CashForm->CodeEdit->clear();
  }
  try {
    MainForm->ClearPoleDisplay();
  } catch (const std::exception&) {
  }
}

// The filter sees events of the whole application, including objects that are no widgets, so
// isWidgetType must be tested before the cast. Returning true keeps a command key from also
// reaching the focused widget; keys that map to None go on as usual.
bool TSelectForm::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: only keys meant for this window, not those of a prompt it opened.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (KeyCommand(key->key(), key->modifiers()) != TKeyCommand::None) {
      RunKey(key->key(), key->modifiers());
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

void TSelectForm::RunKey(int key, Qt::KeyboardModifiers modifiers) {
  switch (KeyCommand(key, modifiers)) {
    case TKeyCommand::NewSale: CashSaleClick(); break;
    case TKeyCommand::Reopen: ReopenButtonClick(); break;
    case TKeyCommand::Reprint: ReprintClick(); break;
    case TKeyCommand::Find: FindClick(); break;
    case TKeyCommand::Exit: Exit(); break;
    case TKeyCommand::ClientSale:
      // ClientSaleClick only sets gForceClientSale, so the payment mode is set here. Without it
      // StartNewSale would take the path for an ordinary sale.
      if (CashForm) CashForm->SaleState.Process_ClientPayment = 1;
      ClientSaleClick();
      break;
    case TKeyCommand::PayOut: CashD_BClick(); break;
    case TKeyCommand::Menu: MenuClick(); break;
    case TKeyCommand::Credit: RefundClick(); break;
    case TKeyCommand::ProgramOptions: ProgramOptionsKey(); break;
    case TKeyCommand::OpenDrawer: OpenDrawerClick(); break;
    case TKeyCommand::ClearUser: EscapeKey(); break;
    case TKeyCommand::None: break;
  }
}

void TSelectForm::EscapeKey() {
  MainForm->Clear_User();
  // The lock text does not follow The_UserID by itself; CheckPass has to be called after a change
  // of user.
  CheckPass();
}

void TSelectForm::ProgramOptionsKey() {
  // The editor asks for right 22 itself.
  MainForm->ShowProgramOptionForm();
  // The sales screen holds its own copies of these settings, so they are read again after the
  // editor has closed.
  if (CashForm) {
    CashForm->Set_POS_Location();
    CashForm->fAllowNegativeSale = RegReadBool(platform::Registry(), "CReg", "AllowNegativeSale");
  }
}

// ---- lock state ----

void TSelectForm::CheckPass() {
  const RLockState s = LockStateOf(MainForm->The_UserID, [](int user) { return ClockedIN(user); });
  // The state is worked out before the sign-out, so the text still tells the user to clock in
  // although The_UserID is now 0.
  if (s.SignOut) {
    MainForm->The_UserID = 0;
    MainForm->The_User_GrantAccess = 0;
  }
  StatusBar2->setText(s.Text);
  StatusBar2->setStyleSheet("color: " + s.Colour.name());
}

void TSelectForm::Lock() {
  MainForm->The_UserID = 0;
  MainForm->The_User_GrantAccess = 0;
  CheckPass();
}

// ---- new sale ----

void TSelectForm::CashSaleClick() {
  if (CashForm) {
    CashForm->SaleState.Process_ClientPayment = 0;
    CashForm->gForceClientSale = false;
  }
  // The value -1 stands for no floor plan: StartNewSale uses the table only when the user is above
  // 0.
  StartNewSale(-1, -1);
}

void TSelectForm::ClientClick() {
  if (CashForm) {
    CashForm->SaleState.Process_ClientPayment = 1;
    CashForm->gForceClientSale = true;
  }
  StartNewSale(-1, -1);
}

void TSelectForm::ClientSaleClick() {
  if (CashForm) CashForm->gForceClientSale = true;
  StartNewSale(-1, -1);
}

// Starts an ordinary sale or a client payment, depending on Process_ClientPayment, which the
// caller must set first. The float date, invoice numbers and closed month are checked before
// New_T, so a refusal begins no new sale.
void TSelectForm::StartNewSale(int pFloorPlanUser, int pFloorPlanTable) {
  if (!CashForm) return;
  OpenTables();
  if (!FloatDateOk() || !CashForm->Check_InvNumbers()) return;
  if (MonthClosed()) {
    platform::MessageDlg(kMonthClosed, platform::MsgType::Information, platform::mbOK);
    return;
  }
  CashForm->SplitButton->setEnabled(true);
  CashForm->TransferButton->setEnabled(true);
  CashForm->New_T(false, QString());

  if (CashForm->SaleState.Process_ClientPayment <= 0) {
    if (MainForm->FlagForTilMode) {
      // Three ways to a user: till mode uses its fixed one, a code prompt is shown when
      // GetTnumState asks for it or nobody is signed in, and otherwise the signed-in user goes
      // straight on with the next number.
      VeryTillUser();
    } else if (CashForm->GetTnumState() || MainForm->The_UserID == 0) {
      QString tNumber;
      if (MainForm->TakeOutOption() && CashForm->TakeOut != QLatin1String("Sit In"))
        tNumber = CashForm->ServerTableNum;
      // A floor plan table replaces a take-out number: user 4 with table 12 gives "12", while user
      // -1 leaves tNumber as it was.
      if (pFloorPlanUser > 0) tNumber = QString::number(pFloorPlanTable);
      if (SelectLinks.UserCodePrompt) SelectLinks.UserCodePrompt(*this, tNumber, pFloorPlanUser, pFloorPlanTable);
      else platform::ShowMessage(NotAvailable("PASSWORD"));
    } else {
      QString firstName;
      if (FindUser(MainForm->The_UserID, firstName)) {
        QString prefix;
        // Table_Number fills prefix as well as returning the number, so it must finish before the
        // two are joined. Prefix "T" and number 15 give "T15".
        const int number = MainForm->Table_Number(prefix, 0);
        const QString orderNumber = (prefix + QString::number(number)).trimmed();
        SetSaleNumber(orderNumber);
        CashForm->BTN_Label->setText(orderNumber);
        CloseMenu();
      } else {
        // The signed-in user has no row in the users table, so the till is locked and the menu
        // stays open.
        Lock();
      }
    }
    CashForm->SetTnumLabel(true);
    return;
  }
  // The menu stays open after a payment, taken or not: the next sale from it is a sale again.
  struct RPaymentEnds {
    TCashForm* Cash;
    // The destructor runs on each way out below, including the early returns, so the payment mode
    // cannot leak into the next sale.
    ~RPaymentEnds() { Cash->SaleState.Process_ClientPayment = 0; }
  } const paymentEnds{CashForm};
  // A client payment with no client on the new sale asks for one first; without one the menu stays open.
  if (CashForm->gClientDetails.ClientID == 0) {
    if (!SelectLinks.PickClientForPayment) {
      platform::ShowMessage("Please select a client");
      return;
    }
    // A pick that reports success but leaves ClientID at 0 still counts as no client.
    if (!SelectLinks.PickClientForPayment() || CashForm->gClientDetails.ClientID == 0) return;
  }
  // The last argument is true only when nobody is signed in; a signed-in user is judged with it
  // false.
  if (MainForm->CheckAccess(62, MainForm->The_UserID, MainForm->The_UserID == 0)) {
    if (SelectLinks.ProcessClientPayment) SelectLinks.ProcessClientPayment();
    else platform::ShowMessage(NotAvailable("Receive POS Payment"));
  } else {
    platform::ShowMessage("You are not allowed to process a payment");
  }
  // Reached after a payment and after a refused right alike, so whoever gave a code for it does
  // not stay signed in.
  MainForm->The_UserID = 0;
  MainForm->The_User_GrantAccess = 0;
  CheckPass();
}

// Finds the serving user and the sale number, and closes the menu only when both are settled. Each
// failure returns earlier and leaves the menu open.
void TSelectForm::VeryTillUser() {
  const int user = MainForm->FlagForTilMode ? MainForm->userIDForTillMode : MainForm->The_UserID;
  QString firstName;
  if (!FindUser(user, firstName)) {
    platform::MessageDlg(kTillUserMissing, platform::MsgType::Error, platform::mbOK);
    CloseAllTables();
    return;
  }
  if (!ClockedIN(user)) {
    PleaseClockIN();
    CloseAllTables();
    return;
  }
  QString orderNumber;
  int chosen = 0;
  if (!MainForm->Ask_Flag) {
    QString prefix;
    try {
      // The number used comes from the call with 0; the result of the call with 1 is ignored. A
      // platform exception from either is shown and ends the attempt before SetSaleNumber.
      const int number = MainForm->Table_Number(prefix, 0);
      orderNumber = (prefix + QString::number(number)).trimmed();
      MainForm->Table_Number(prefix, 1);
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
      return;
    }
  } else {
    QString tNumber;
    const bool confirmed = MainForm->GetTableNumAndUser(tNumber, chosen);
    if (tNumber.trimmed().isEmpty()) return;
    if (!confirmed) {
      CloseAllTables();
      return;
    }
    if (CashForm->Life.TNumberIsOpen(tNumber)) {
      platform::MessageDlg("Transaction " + tNumber.toUpper() + " already OPEN", platform::MsgType::Information,
                           platform::mbOK);
      return;
    }
    orderNumber = tNumber.toUpper();
  }
  SetSaleNumber(orderNumber);
  if (MainForm->FlagForTilMode) {
    // chosen stays 0 when the number was not asked for, so the till's own user serves. With till
    // user 2 and a chosen user 5, user 5 is signed in.
    const int serving = chosen > 0 ? chosen : user;
    MainForm->The_UserID = serving;
    MainForm->The_User_GrantAccess = serving;
  }
  CashForm->ServerName = firstName;
  CashForm->UserLabel->setText(firstName);
  CloseMenu();
}

// ---- reopen ----

void TSelectForm::ReopenButtonClick() {
  // Set before Reopen, which hands the flag on to the transactions list or to the code prompt.
  gShowFloorPlan = false;
  Reopen();
}

void TSelectForm::FloorPlanClick() {
  gShowFloorPlan = true;
  Reopen();
}

// Reopens a sale in till mode, for the signed-in user, or after a code prompt. The menu closes
// only if the step that follows has set closeFlag; a cancelled list returns to the menu.
void TSelectForm::Reopen() {
  if (!CashForm || !FloatDateOk()) return;
  OpenTables();
  if (MonthClosed()) {
    platform::MessageDlg(kMonthClosed, platform::MsgType::Information, platform::mbOK);
    // OpenTables has already run at this point, so the refusal has to close the tables again.
    CloseAllTables();
    return;
  }
  CashForm->SplitButton->setEnabled(true);
  CashForm->TransferButton->setEnabled(true);
  CashForm->ReopenT(false);
  if (MainForm->FlagForTilMode) {
    ReopenTillTable();
  } else if (!CashForm->GetTnumState() && MainForm->The_UserID != 0) {
    // ReopenTillTable takes its user from userIDForTillMode, so the signed-in user is lent to it
    // for one call. With till user 1 and signed-in user 7, it works for 7 and the field then holds
    // 1 again.
    const int tillUser = MainForm->userIDForTillMode;
    MainForm->userIDForTillMode = MainForm->The_UserID;
    ReopenTillTable();
    MainForm->userIDForTillMode = tillUser;
  } else {
    Input3Links.ShowFloorPlan = [this] { return gShowFloorPlan; };
    TInput3Form prompt(this);
    prompt.ShowModal();
    // The link captures this form, so it is cleared as soon as the prompt is done and cannot be
    // called after the menu is gone.
    Input3Links.ShowFloorPlan = nullptr;
    // The transactions list sets closeFlag when it opened a sale.
    if (closeFlag) CloseMenu();
  }
}

void TSelectForm::ReopenTillTable() {
  const int user = MainForm->userIDForTillMode;
  QString firstName;
  if (!FindUser(user, firstName)) {
    platform::MessageDlg(kTillUserMissing, platform::MsgType::Error, platform::mbOK);
    return;
  }
  // The user is signed in before the clock is checked; PleaseClockIN takes that back when the
  // check fails.
  MainForm->The_UserID = user;
  MainForm->The_User_GrantAccess = user;
  CashForm->ServerName = firstName;
  CashForm->UserLabel->setText(firstName);
  if (!ClockedIN(user)) {
    PleaseClockIN();
    return;
  }
  if (SelectLinks.ShowReopenList) SelectLinks.ShowReopenList(*this, gShowFloorPlan);
  else platform::ShowMessage(NotAvailable("Transactions"));
  // Closes only when the list opened a sale (closeFlag).
  if (closeFlag) CloseMenu();
}

void TSelectForm::tmNewFloorPlanSaleTimer() {
  // Stopped first because StartNewSale can open a prompt with its own event loop, in which the 500
  // ms timer would fire again and start a second sale.
  tmNewFloorPlanSale->stop();
  if (CashForm) {
    CashForm->SaleState.Process_ClientPayment = 0;
    CashForm->gForceClientSale = false;
  }
  StartNewSale(FloorPlanUser, FloorPlanTBL);
  // The user and table count for one sale only; -1 keeps a later tick from using the same table
  // again.
  FloorPlanUser = -1;
  FloorPlanTBL = 1;
}

// ---- the other commands ----

void TSelectForm::ReprintClick() {
  if (Missing(SelectLinks.ShowReprintForm, "Reprint Slip")) return;
  // WithRight has put the earlier user back before this runs, so the Lock at the end is what
  // finally signs the till out.
  WithRight(51, [this] {
    OpenTables();
    Open(SelectLinks.ShowReprintForm, "Reprint Slip");
    CloseAllTables();
    Lock();
  });
}

void TSelectForm::FindClick() {
  OpenTables();
  Open(SelectLinks.ShowPriceListForm, "Find...");
  // Also reached when the price list is not there, since Open then only shows a message and
  // returns.
  CloseAllTables();
}

void TSelectForm::ExitClick() {
  // Only the visible button waits for the backup flag; key 5 calls Exit directly.
  if (MainForm->fManageCon_database) {
    platform::ShowMessage("Please wait a moment for backup to complete");
    return;
  }
  Exit();
}

void TSelectForm::Exit() {
  // Right 48 is asked only when the setting is on, and a refusal leaves the menu and the sales
  // screen open.
  if (RegReadBool(platform::Registry(), "CReg", "PassToClosePOS") && !WithRight(48, nullptr)) return;
  if (CashForm) CashForm->SaleState.fCanClose = true;
  CloseMenu();
  // The sales screen closes once the menu's modal loop has ended.
  QPointer<TCashForm> cash = CashForm;
  QTimer::singleShot(0, qApp, [cash] {
    try {
      if (cash) cash->close();
    } catch (const std::exception&) {
    }
  });
}

void TSelectForm::PayOutPromptClick() {
  // Payouts and cash-up share one hook; the text passed along tells it which was chosen.
  if (SelectLinks.ShowCashupPrompt) SelectLinks.ShowCashupPrompt(*this, "payouts");
  else platform::ShowMessage(NotAvailable("Payout or Gift Card Load"));
}

void TSelectForm::CashupClick() {
  if (SelectLinks.ShowCashupPrompt) SelectLinks.ShowCashupPrompt(*this, "cashup");
  else platform::ShowMessage(NotAvailable("Cashup"));
}

void TSelectForm::CashD_BClick() {
  if (Missing(SelectLinks.ShowPayOutForm, "Pay out")) return;
  OpenTables();
  WithRight(44, [this] {
    Open(SelectLinks.ShowPayOutForm, "Pay out");
    CloseAllTables();
    MainForm->Clear_User();
    CheckPass();
  });
}

void TSelectForm::MenuClick() {
  OpenTables();
  // The user is cleared before and after the menu, with CheckPass each time so that the lock text
  // fits the user at that moment.
  MainForm->Clear_User();
  CheckPass();
  Open(SelectLinks.ShowMenuForm, "Menu");
  CloseAllTables();
  MainForm->Clear_User();
  CheckPass();
}

void TSelectForm::RefundClick() { Open(SelectLinks.ShowCreditNote, "Credit a sale"); }

void TSelectForm::ClockInClick() {
  OpenTables();
  MainForm->RefreshAllTables();
  Open(SelectLinks.ShowClockInForm, "Clock In\\Out");
  CloseAllTables();
}

void TSelectForm::VoskSyncClick() {
  if (SelectLinks.CloudSync) SelectLinks.CloudSync();
  else platform::ShowMessage(NotAvailable("Vosk Sync"));
}

void TSelectForm::OpenDrawerClick() {
  // Without DrawFlag the command does nothing, not even a message or a request for a code.
  if (!MainForm->DrawFlag) return;
  WithRight(23, [] {
    MainForm->OpenDrawer();
    MainForm->Open_User_Drawer();
    MainForm->Clear_User();
  });
  // Runs after a refused right too, so the pole display returns to its welcome text either way.
  PoleWelcome();
}

void TSelectForm::SupplierInvoiceClick() {
  if (Missing(SelectLinks.ShowViewPForm, "Inventory")) return;
  WithRight(20, [this] { Open(SelectLinks.ShowViewPForm, "Inventory"); });
}

void TSelectForm::CountStockClick() {
  if (Missing(SelectLinks.ShowStockTake, "Stock Adjustments")) return;
  WithRight(78, [this] {
    Open(SelectLinks.ShowStockTake, "Stock Adjustments");
    // Comes after Open has returned, and only when automatic sync is active and its hook is set.
    if (MainForm->fAutoSyncActive && SelectLinks.AutoSyncAfterCount) SelectLinks.AutoSyncAfterCount();
    MainForm->Clear_User();
  });
}

void TSelectForm::Top40Click() { Open(SelectLinks.ShowUpsell, "Your Top 40 Items"); }

void TSelectForm::HourlySalesClick() {
  if (Missing(SelectLinks.ShowHourlySales, "Items sold and credited")) return;
  WithRight(21, [this] { Open(SelectLinks.ShowHourlySales, "Items sold and credited"); });
}

void TSelectForm::ForecastClick() {
  if (Missing(SelectLinks.ShowForecast, "Forecasting and Suggested Orders")) return;
  // Right 78 also guards CountStockClick, so giving it to a user opens both commands.
  WithRight(78, [this] { Open(SelectLinks.ShowForecast, "Forecasting and Suggested Orders"); });
}

// ---- own password ----

void TSelectForm::SetPassClick() {
  // Locking first leaves nobody signed in, so the right is checked against the code typed now.
  // WithRight would not do here: it puts the old user back, and the typed one would be lost.
  Lock();
  // The code typed here signs in the user whose password changes.
  if (!MainForm->CheckAccess(47, MainForm->The_UserID, true)) {
    Lock();
    return;
  }
  const int user = MainForm->The_UserID;
  const QString name = MainForm->DoneBy(user, false);
  QString code;
  // Any other result changes nothing and goes on to the final Lock.
  if (AskNewUserCode(this, user, name, code) == TNewCodeResult::Accepted) {
    // One row, the user's code, commits alone.
    if (StoreOwnCode(user, code) && MainForm->CommitWork())
      platform::ShowMessage(name + " Your new password has been set");
    else
      platform::ShowMessage("Password could not be set");
  }
  Lock();
}

// ---- pole display and logo ----

void TSelectForm::Timer1Timer() { PoleWelcome(); }

void TSelectForm::ScrollTimerTimer() {
  try {
    MainForm->ClearPoleDisplay();
    // A false answer or an exception stops the scrolling until the menu is shown again, so a
    // failing display is not tried twice a second.
    if (!MainForm->setPoleInfo(MainForm->ScrollText(), QString())) ScrollTimer->stop();
  } catch (const std::exception&) {
    ScrollTimer->stop();
  }
}

void TSelectForm::Timer3Timer() {
  // Makes the repeating timer run once for each showing.
  Timer3->stop();
  const QString pic = RegReadText(platform::Registry(), "CompanyLogo", "PicPath");
  // With no path, a missing file or one that cannot be loaded, the label keeps the picture it had.
  if (!pic.isEmpty() && QFile::exists(pic)) {
    QPixmap p;
    if (p.load(pic)) LogoImage->setPixmap(p);
  }
  const bool autoSize = RegBool("CompanyLogo", "AutoSize");
  // Without AutoSize the picture is stretched to the stored width and height; with it, the label
  // takes the picture's size.
  LogoImage->setScaledContents(!autoSize);
  // The margins first: the picture's own size comes on top of them.
  LogoImage->setContentsMargins(RegInt("CompanyLogo", "Left"), RegInt("CompanyLogo", "Top"), 0, 0);
  // A picture of 200 by 80 with Left 10 and Top 5 gives a label of 210 by 85.
  if (autoSize) LogoImage->setFixedSize(LogoImage->sizeHint());
  else LogoImage->setFixedSize(RegInt("CompanyLogo", "Width"), RegInt("CompanyLogo", "Height"));
  // The logo was hidden in the constructor and appears only now that its picture and size are
  // settled.
  LogoImage->setVisible(true);
}

void TSelectForm::LogoImageDblClick() { Open(SelectLinks.ShowLogoForm, "Company Logo"); }

// ---- wiring ----

void InstallSelectForm() {
  TCashFormHooks::ShowSelectForm = [](TCashForm& cash) {
    // The program is ending: no new menu over the sale that was just stored.
    if (TerminationRequested()) return;
    // The menu lives on the stack, so each request builds a fresh one, and ShowModal returns once
    // CloseMenu has ended the loop.
    TSelectForm menu(&cash);
    menu.ShowModal();
  };
  Input3Links.SetServerName = [](const QString& firstName) {
    // Tested at each call, because the hook may be installed before a sales screen exists.
    if (!CashForm) return;
    CashForm->ServerName = firstName;
    CashForm->UserLabel->setText(firstName);
  };
  Input3Links.Close_All_Tables = [] {
    if (MainForm) MainForm->Close_All_Tables();
  };
  // "Client 6" with a client on the sale: the tender in client-payment mode.
  SelectLinks.ProcessClientPayment = [] {
    if (CashForm) CashForm->Process_Client_Payment();
  };
  InstallInputKeyForm();
  // Fills SelectLinks.ShowMenuForm; without it the Menu command would only say that the screen is
  // not available.
  InstallMenuForm();
}
