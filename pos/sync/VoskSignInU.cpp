/*
 * Runs the sign-in dialog around one background request at a time. btnSignInClick checks the
 * fields, locks them and starts a TCloudSignIn; its answer comes back through SignInDone, which
 * either closes the dialog with mrOk or unlocks it for another try. Cancelling or closing abandons
 * the request first, so a late answer cannot act on a dialog that is gone. The password field is
 * emptied on show, on close and after each answer.
 */
#include "pos/sync/VoskSignInU.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TfrmVoskSignIn::TfrmVoskSignIn(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("frmVoskSignIn"));
  setWindowTitle(QStringLiteral("Vosk Sign In"));
  SetPosition(poOwnerFormCenter);
  Label1 = new QLabel(QStringLiteral("User name"), this);
  edtUserName = new QLineEdit(this);
  edtUserName->setObjectName(QStringLiteral("edtUserName"));
  edtUserName->setMaxLength(100);
  Label1->setBuddy(edtUserName);
  Label2 = new QLabel(QStringLiteral("Password"), this);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setMaxLength(100);
  Label2->setBuddy(edtPassword);
  chkRemember = new QCheckBox(QStringLiteral("Remember my user name"), this);
  chkRemember->setObjectName(QStringLiteral("chkRemember"));
  Busy = new QProgressBar(this);
  Busy->setObjectName(QStringLiteral("Busy"));
  Busy->setRange(0, 0);  // no end known: it only shows that the cloud is being asked
  Busy->setTextVisible(false);
  Busy->setFixedHeight(12);
  Busy->setVisible(false);
  btnSignIn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Sign In"), this);
  btnSignIn->setObjectName(QStringLiteral("btnSignIn"));
  btnSignIn->setDefault(true);
  btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  SetCancelButton(btnCancel);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  fields->setVerticalSpacing(8);
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(edtUserName, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(edtPassword, 1, 1);
  fields->addWidget(chkRemember, 2, 1);
  fields->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSignIn);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(10);
  layout->addLayout(fields);
  layout->addWidget(Busy);
  layout->addStretch();
  layout->addLayout(buttons);
  setFixedSize(420, 200);

  connect(btnSignIn, &QPushButton::clicked, this, &TfrmVoskSignIn::btnSignInClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmVoskSignIn::btnCancelClick);
  // Enter in the user name only moves on to the password; Enter in the password signs in.
  connect(edtUserName, &QLineEdit::returnPressed, this, [this] { edtPassword->setFocus(); });
  connect(edtPassword, &QLineEdit::returnPressed, this, &TfrmVoskSignIn::btnSignInClick);
}

TfrmVoskSignIn::~TfrmVoskSignIn() = default;

void TfrmVoskSignIn::FormShow() {
  const QString user = cloudsync::TCloudSignIn::RememberedUser();
  edtUserName->setText(user);
  // The tick is restored apart from the name, because the two are kept as separate answers.
  chkRemember->setChecked(cloudsync::TCloudSignIn::RemembersUserName());
  edtPassword->clear();
  (user.isEmpty() ? edtUserName : edtPassword)->setFocus();
}

void TfrmVoskSignIn::FormClose() {
  // Closed while the cloud is asked: the answer no longer counts and keeps nothing.
  if (fSignIn) fSignIn->Abandon();
  // A dialog closed in the middle of a request would otherwise show its fields locked the next
  // time it opens.
  SetBusy(false);
  edtPassword->clear();
}

void TfrmVoskSignIn::SetBusy(bool pBusy) {
  Busy->setVisible(pBusy);
  // btnCancel is left out, so a running request can still be given up.
  for (QWidget* w : std::initializer_list<QWidget*>{edtUserName, edtPassword, chkRemember, btnSignIn})
    w->setEnabled(!pBusy);
}

void TfrmVoskSignIn::btnSignInClick() {
  // Assigning a new fSignIn below destroys the old one, so a second start must not get past here
  // while the old one runs.
  if (Requesting()) return;
  const QString user = edtUserName->text().trimmed();
  if (user.isEmpty() || edtPassword->text().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Please enter your user name and password."));
    (user.isEmpty() ? edtUserName : edtPassword)->setFocus();
    return;
  }
  fSignIn = std::make_unique<cloudsync::TCloudSignIn>(fIP, fPort, fVersion);
  SetBusy(true);
  // The user name goes trimmed, but the password as typed, since blanks can be part of it.
  fSignIn->Start(user, edtPassword->text(), chkRemember->isChecked(),
                 [this](const cloudsync::RSignInOutcome& o) { SignInDone(o); });
}

void TfrmVoskSignIn::SignInDone(const cloudsync::RSignInOutcome& pOutcome) {
  // Set only when an answer arrives, so a cancelled first request leaves Attempted() false and
  // Outcome() at its default.
  fAttempted = true;
  fOutcome = pOutcome;
  // Must come before the setFocus below, as a disabled field cannot take the focus.
  SetBusy(false);
  edtPassword->clear();
  if (pOutcome.Accepted) {
    // An accepted account may still carry a message; it is shown before the dialog closes.
    if (!pOutcome.Message.isEmpty()) platform::ShowMessage(pOutcome.Message);
    SetModalResult(platform::mrOk);
    return;
  }
  platform::ShowMessage(pOutcome.Message);
  edtPassword->setFocus();
}

void TfrmVoskSignIn::btnCancelClick() {
  if (fSignIn) fSignIn->Abandon();
  SetModalResult(platform::mrCancel);
}
