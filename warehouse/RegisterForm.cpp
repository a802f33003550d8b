#include "warehouse/RegisterForm.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/uEncrypt.h"

namespace warehouse {

namespace {

constexpr quint16 kDefaultCloudPort = 211;
const QString kRegistrationUser = QStringLiteral("RegUser");
const QString kUserNameRequestUser = QStringLiteral("UserRequest");

QLineEdit* NewEdit(QWidget* page, QLineEdit*& edit, const char* name, const QString& hint, bool masked = false) {
  edit = new QLineEdit(page);
  edit->setObjectName(name);
  edit->setPlaceholderText(hint);
  edit->setMinimumHeight(44);
  if (masked) edit->setEchoMode(QLineEdit::Password);
  page->layout()->addWidget(edit);
  return edit;
}

QPushButton* NewButton(QWidget* page, QPushButton*& button, const char* name, const QString& caption) {
  button = new QPushButton(caption, page);
  button->setObjectName(name);
  button->setMinimumHeight(48);
  if (page->layout()) page->layout()->addWidget(button);
  return button;
}

QPushButton* NewLink(QWidget* page, QPushButton*& link, const char* name, const QString& caption) {
  NewButton(page, link, name, caption);
  link->setFlat(true);
  link->setMinimumHeight(36);
  link->setStyleSheet(QStringLiteral("QPushButton { color: #1565c0; text-decoration: underline; border: none; }"));
  return link;
}

QWidget* NewPage(const QString& title) {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  l->setContentsMargins(24, 16, 24, 16);
  l->setSpacing(10);
  auto* heading = new QLabel(title, page);
  QFont f = heading->font();
  f.setPointSizeF(f.pointSizeF() * 1.4);
  f.setBold(true);
  heading->setFont(f);
  l->addWidget(heading);
  return page;
}

bool Blank(const QLineEdit* e) { return e->text().trimmed().isEmpty(); }

}  // namespace

QString PseudoAccountPassword(const QString& pSettingsFile) {
  return platform::IniFile(pSettingsFile).ReadString("Cloud", "AccountPassword", "9F2D-70E1A6C35B8E");
}

QString OTPAccountPassword(const QString& pSettingsFile) {
  return platform::IniFile(pSettingsFile).ReadString("Cloud", "OTPPassword", "MailPIN8086");
}

TfrmRegister::TfrmRegister(QWidget* parent) : platform::Form(parent) {
  setObjectName("frmRegister");
  setWindowTitle("Log In");
  setStyleSheet("QWidget { font-size: 16px; }");
  FormCreate();
}

TfrmRegister::~TfrmRegister() {
  // A request still out ends without its completion.
  delete fQueltoConnection.data();
}

void TfrmRegister::FormCreate() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QFrame(this);
  bar->setObjectName("ToolBar1");
  bar->setFrameShape(QFrame::StyledPanel);
  auto* barLayout = new QHBoxLayout(bar);
  auto* title = new QLabel("Log In", bar);
  barLayout->addWidget(title);
  AniIndicator1 = new QProgressBar(bar);
  AniIndicator1->setObjectName("AniIndicator1");
  AniIndicator1->setRange(0, 0);
  AniIndicator1->setMaximumWidth(120);
  AniIndicator1->hide();
  barLayout->addWidget(AniIndicator1);
  barLayout->addStretch(1);
  NewLink(bar, Label3, "Label3", "Register");
  barLayout->addWidget(Label3);
  NewButton(bar, SpeedButton2, "SpeedButton2", "Close");
  barLayout->addWidget(SpeedButton2);
  root->addWidget(bar);

  TabControl1 = new QStackedWidget(this);
  TabControl1->setObjectName("TabControl1");
  root->addWidget(TabControl1, 1);

  TabItem1 = NewPage("Log In");
  TabItem1->setObjectName("TabItem1");
  NewEdit(TabItem1, Edit1, "Edit1", "Enter Your User Name");
  NewEdit(TabItem1, Edit2, "Edit2", "Enter Your Password or OTP", true);
  NewButton(TabItem1, Button3, "Button3", "Sign In");
  NewLink(TabItem1, Label2, "Label2", "Forgot Your Password?");
  NewLink(TabItem1, Label6, "Label6", "Forgot Your Username?");
  NewLink(TabItem1, Label4, "Label4", "Register");
  NewLink(TabItem1, Label1, "Label1", "Resend Activation?");
  static_cast<QVBoxLayout*>(TabItem1->layout())->addStretch(1);

  TabItem2 = NewPage("Sign Up");
  TabItem2->setObjectName("TabItem2");
  NewEdit(TabItem2, Edit3, "Edit3", "Enter a User Name");
  NewEdit(TabItem2, Edit4, "Edit4", "Enter a Password", true);
  NewEdit(TabItem2, Edit5, "Edit5", "Retype the Password", true);
  NewEdit(TabItem2, Edit7, "Edit7", "Enter Your Email");
  NewButton(TabItem2, Button2, "Button2", "Register");
  static_cast<QVBoxLayout*>(TabItem2->layout())->addStretch(1);

  TabItem3 = NewPage("Reset Password");
  TabItem3->setObjectName("TabItem3");
  NewEdit(TabItem3, Edit11, "Edit11", "Enter Your User Name");
  {
    auto* row = new QWidget(TabItem3);
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    Edit8 = new QLineEdit(row);
    Edit8->setObjectName("Edit8");
    Edit8->setPlaceholderText("Enter OTP");
    Edit8->setMinimumHeight(44);
    rl->addWidget(Edit8, 1);
    NewButton(row, Button1, "Button1", "Send OTP");
    Button1->setMinimumWidth(140);
    rl->addWidget(Button1);
    TabItem3->layout()->addWidget(row);
  }
  NewEdit(TabItem3, Edit9, "Edit9", "Enter a New Password", true);
  NewEdit(TabItem3, Edit10, "Edit10", "Retype New Password", true);
  NewButton(TabItem3, Button4, "Button4", "Reset Password");
  static_cast<QVBoxLayout*>(TabItem3->layout())->addStretch(1);

  TabItem4 = NewPage("Forgot Your Username?");
  TabItem4->setObjectName("TabItem4");
  NewEdit(TabItem4, Edit13, "Edit13", "Enter Your Cell Number");
  TabItem4->layout()->addWidget(new QLabel("or", TabItem4));
  NewEdit(TabItem4, Edit12, "Edit12", "Enter Your Email");
  NewButton(TabItem4, Button5, "Button5", "Send User name");
  static_cast<QVBoxLayout*>(TabItem4->layout())->addStretch(1);

  for (QWidget* page : {TabItem1, TabItem2, TabItem3, TabItem4}) TabControl1->addWidget(page);

  connect(Button3, &QPushButton::clicked, this, &TfrmRegister::Button3Click);
  connect(Edit2, &QLineEdit::returnPressed, this, &TfrmRegister::Button3Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmRegister::Button2Click);
  connect(Label1, &QPushButton::clicked, this, &TfrmRegister::Label1Click);
  connect(Button1, &QPushButton::clicked, this, &TfrmRegister::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TfrmRegister::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TfrmRegister::Button5Click);
  connect(Label3, &QPushButton::clicked, this, &TfrmRegister::Label3Click);
  connect(Label4, &QPushButton::clicked, this, &TfrmRegister::Label3Click);
  connect(Label2, &QPushButton::clicked, this, &TfrmRegister::Label2Click);
  connect(Label6, &QPushButton::clicked, this, &TfrmRegister::Label6Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &TfrmRegister::SpeedButton2Click);
  for (QLineEdit* e : {Edit3, Edit7, Edit12, Edit4, Edit5}) e->installEventFilter(this);

  fWindowsConn.clear();
  fWindowsConn_Port.clear();
  f_VoskConn.clear();
  f_VoskConn_Port.clear();
}

bool TfrmRegister::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
      if (e == Edit4 || e == Edit5) e->setEchoMode(QLineEdit::Password);
      QTimer::singleShot(0, e, &QLineEdit::selectAll);
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TfrmRegister::FormShow() {
  TabControl1->setCurrentWidget(TabItem1);
  Edit1->setFocus();
}

void TfrmRegister::FormClose() {
  Edit2->clear();
  Edit4->clear();
  Edit5->clear();
}

TManageConnection* TfrmRegister::NewAccountConnection() {
  quint16 port = kDefaultCloudPort;
  if (!f_VoskConn_Port.isEmpty()) {
    bool ok = false;
    const uint n = f_VoskConn_Port.trimmed().toUInt(&ok);
    if (ok && n > 0 && n <= 65535) port = quint16(n);
    else platform::ShowMessage("Your port number is not correct: " + f_VoskConn_Port);
  }
  auto* session = new TManageConnection(fQueltoProduct, QStringLiteral("3.0.0.1"), this);
  session->fFileCleanup = false;
  session->setServerConnection_IP(f_VoskConn);
  session->setServerConnection_Port(port);
  return session;
}

TManageConnection* TfrmRegister::Request(const QString& pUser, const QString& pPassword, int pType,
                                         bool pSignOutFirst) {
  TManageConnection* session = NewAccountConnection();
  if (pSignOutFirst) {
    try {
      session->sign_Out();
    } catch (const std::exception&) {
      // The marker could not be stored: the request still runs with the typed account.
    }
  }
  session->set_UserAndPass(pUser, pPassword);
  session->fThreadType.RQType = TConnection_Type(pType);
  return session;
}

void TfrmRegister::StartSignInRequest() {
  if (Requesting() || !fQueltoConnection) return;
  AniIndicator1->setVisible(true);
  AniIndicator1->setEnabled(true);
  fQueltoConnection->makeServerConnection(fThreadServer, this, &TfrmRegister::SignInRequestDone);
}

void TfrmRegister::Button3Click() {
  if (Requesting()) return;
  if (Blank(Edit1) || Blank(Edit2)) {
    platform::ShowMessage("Please enter user name and password");
    return;
  }
  fQueltoConnection = Request(Edit1->text(), Edit2->text(), tcAuthUser, true);
  StartSignInRequest();
}

void TfrmRegister::Button2Click() {
  if (Requesting()) return;
  const QString user = Edit3->text(), password = Edit4->text();
  const char* refusal = nullptr;
  if (user.size() <= 2) refusal = "User Name is to short";
  else if (user.size() >= 100) refusal = "User Name is to long";
  else if (user.trimmed().isEmpty()) refusal = "Please enter a User Name";
  else if (password.isEmpty()) refusal = "Please enter a password";
  else if (password != Edit5->text()) refusal = "Your passwords does not match. Please retype";
  else if (password.size() <= 7) refusal = "Your password is to short. Please enter a password";
  else if (Blank(Edit7)) refusal = "Please enter an e mail to validate your account";
  else if (IsInvalidEmail(Edit7->text().trimmed())) refusal = "Incorrect e mail format";
  if (refusal) {
    platform::ShowMessage(refusal);
    return;
  }
  QString scrambled;
  try {
    scrambled = ScrambleText(password.trimmed(), GeneralScrambleKey(), 0, 5);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
    return;
  }
  fQueltoConnection = Request(kRegistrationUser, fPseudoPassword, tcRegUser, true);
  RRegUser& u = fQueltoConnection->fThreadType.RegUser;
  u.pUserName = user.trimmed();
  u.pPassword = scrambled;
  u.pPrimaryCell.clear();
  u.pPrimaryEmail = Edit7->text().trimmed();
  StartSignInRequest();
}

void TfrmRegister::Label1Click() {
  if (Requesting()) return;
  if (Blank(Edit1)) {
    platform::ShowMessage("Please enter your username");
    return;
  }
  fQueltoConnection = Request(Edit1->text(), fOTPPassword, tcRegActivate, false);
  fQueltoConnection->fThreadType.RegUser.pUserName = Edit1->text().trimmed();
  fQueltoConnection->fThreadType.RegUser.pValueType = tmActivation;
  StartSignInRequest();
}

void TfrmRegister::Button1Click() {
  if (Requesting()) return;
  if (Blank(Edit11)) {
    platform::ShowMessage("Please enter your username");
    return;
  }
  fQueltoConnection = Request(Edit11->text(), fOTPPassword, tcRegActivate, false);
  fQueltoConnection->fThreadType.RegUser.pValueType = tmOTPRequest;
  StartSignInRequest();
}

void TfrmRegister::Button4Click() {
  if (Requesting()) return;
  const char* refusal = nullptr;
  if (Edit11->text().isEmpty()) refusal = "Please enter your user name";
  else if (Edit8->text().isEmpty()) refusal = "Please enter OTP";
  else if (Edit9->text().isEmpty()) refusal = "Please enter New Password";
  else if (Edit9->text() != Edit10->text()) refusal = "Your passwords does not match. Please retype";
  else if (Edit9->text().size() <= 7) refusal = "Your password is to short.";
  if (refusal) {
    platform::ShowMessage(refusal);
    return;
  }
  fQueltoConnection = Request(Edit11->text(), Edit8->text(), tcResetPassword, false);
  RRegUser& u = fQueltoConnection->fThreadType.RegUser;
  u.pPassword = Edit9->text();
  u.pOTP = Edit8->text();
  StartSignInRequest();
}

void TfrmRegister::Button5Click() {
  if (Requesting()) return;
  if (Blank(Edit13) && Blank(Edit12)) {
    platform::ShowMessage("Please enter your cell or e mail");
    return;
  }
  fQueltoConnection = Request(kUserNameRequestUser, fPseudoPassword, tcUserNameRequest, false);
  RRegUser& u = fQueltoConnection->fThreadType.RegUser;
  u.pPrimaryCell = Edit13->text().trimmed();
  u.pPrimaryEmail = Edit12->text().trimmed();
  StartSignInRequest();
}

void TfrmRegister::SignInRequestDone(TLoadThread* pThread) {
  TManageConnection* session = fQueltoConnection;
  const QString reply = pThread->fServerResponse;
  QString code;
  if (!reply.isEmpty()) {
    if (session) session->ServerMessage(reply);
    code = reply.section(QLatin1Char(';'), 0, 0);
    raise();
    activateWindow();
  }
  const QString text = TManageConnection::MessageWithoutErrorCode(reply);
  if (code == QLatin1String("-101")) {
    // The account key of an accepted sign-in is what the app's later cloud requests carry.
    if (session && pThread->fThreadType.RQType == tcAuthUser) {
      try {
        session->UserSignedIn(pThread);
      } catch (const std::exception& e) {
        platform::ShowMessage(QString::fromUtf8(e.what()));
      }
    }
    Edit1->clear();
    Edit2->clear();
    close();
  } else if (code == QLatin1String("-104") || code == QLatin1String("-106")) {
    TabControl1->setCurrentWidget(TabItem1);
    Edit1->setText(Edit3->text());
    Edit2->setText(Edit4->text());
    Edit4->clear();
    Edit5->clear();
  } else if (code == QLatin1String("-102") || code == QLatin1String("-107")) {
    TabControl1->setCurrentWidget(TabItem1);
    Edit1->setText(Edit11->text());
    Edit8->clear();
    Edit9->clear();
    Edit10->clear();
  } else if (code == QLatin1String("-202")) {
    TabControl1->setCurrentWidget(TabItem1);
    if (!Edit3->text().isEmpty()) Edit1->setText(Edit3->text());
    if (!Edit4->text().isEmpty()) Edit2->setText(Edit4->text());
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit7}) e->clear();
    platform::ShowMessage(text);
  } else if (!code.isEmpty() && code != QLatin1String("-201")) {
    platform::ShowMessage(text);
  }
  if (session) session->deleteLater();
  fQueltoConnection = nullptr;
  AniIndicator1->setVisible(false);
  AniIndicator1->setEnabled(false);
}

void TfrmRegister::Label3Click() {
  if (Label3->text() == QLatin1String("Register")) {
    TabControl1->setCurrentWidget(TabItem2);
    Label3->setText("Sign In");
  } else {
    TabControl1->setCurrentWidget(TabItem1);
    Label3->setText("Register");
  }
}

void TfrmRegister::Label2Click() {
  Label3->setText("Sign In");
  TabControl1->setCurrentWidget(TabItem3);
}

void TfrmRegister::Label6Click() {
  Label3->setText("Sign In");
  TabControl1->setCurrentWidget(TabItem4);
}

void TfrmRegister::SpeedButton2Click() {
  if (!Requesting()) close();
}

}  // namespace warehouse
