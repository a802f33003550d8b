/*
 * Builds the modal code prompt and drives its two uses: testing a code against a right and
 * collecting a new code. FormShow resets the state, saves the main form's two user fields and may
 * read a finger. A recognised finger starts a timer that ends in the same Ok_ButtonClick as a
 * typed code. That method leaves UserFound and the modal result for the caller, after
 * SettleSignedInUser has restored the user fields the try must not change.
 */
#include "pos/sales/PasswordU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QProxyStyle>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/Fingerprint.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/SelectCommands.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// "Change own password".
constexpr int kChangeOwnCodeRight = 47;

// Shows every character of a code as "*".
class TStarMask : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

// Every part is a child of form, which owns and deletes it; the struct only hands out pointers. No
// signal is connected here, so the caller has to do that.
TCodePromptParts BuildCodePrompt(platform::Form& form, const QString& editName) {
  form.setWindowTitle("PASSWORD");
  TCodePromptParts p{};
  QFont big = form.font();
  big.setPointSize(18);
  p.Prompt = new QLabel(&form);
  p.Prompt->setObjectName("PromptLabel");
  p.Prompt->setWordWrap(true);
  p.Prompt->setAlignment(Qt::AlignCenter);
  QFont prompt = form.font();
  prompt.setPointSize(12);
  prompt.setBold(true);
  p.Prompt->setFont(prompt);
  p.Prompt->setVisible(false);
  p.Edit = new QLineEdit(&form);
  p.Edit->setObjectName(editName);
  p.Edit->setAlignment(Qt::AlignCenter);
  p.Edit->setEchoMode(QLineEdit::Password);
  auto* mask = new TStarMask;
  // QWidget::setStyle does not take ownership, so the mask is parented to the edit line and goes
  // away with it.
  mask->setParent(p.Edit);
  p.Edit->setStyle(mask);
  p.Edit->setFont(big);
  p.Edit->setMinimumHeight(TTouchKeyboard::kKeySize);
  p.Ok_Button = new TAdvGlowButton("Login", &form);
  p.Ok_Button->setObjectName("Ok_Button");
  p.AdvGlowButton2 = new TAdvGlowButton("Exit", &form);
  p.AdvGlowButton2->setObjectName("AdvGlowButton2");
  for (TAdvGlowButton* b : {p.Ok_Button, p.AdvGlowButton2}) {
    b->setFont(big);
    b->setMinimumSize(150, TTouchKeyboard::kKeySize);
    b->setFocusPolicy(Qt::NoFocus);  // the code keeps the focus for the touch pad
  }
  p.Image1 = new QLabel(&form);
  p.Image1->setObjectName("Image1");
  p.TouchKeyboard1 = new TTouchKeyboard(&form);
  p.TouchKeyboard1->setObjectName("TouchKeyboard1");
  p.Timer1 = new QTimer(&form);
  p.Timer1->setObjectName("Timer1");
  p.Timer1->setInterval(500);

  auto* grid = new QGridLayout(&form);
  grid->addWidget(p.Prompt, 0, 0, 1, 3);
  grid->addWidget(p.Image1, 1, 0, 2, 1, Qt::AlignCenter);
  grid->addWidget(p.Edit, 1, 1, 1, 2);
  grid->addWidget(p.TouchKeyboard1, 2, 1, 1, 2);
  grid->addWidget(p.Ok_Button, 3, 1);
  grid->addWidget(p.AdvGlowButton2, 3, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  if (MainForm) {
    MainForm->Set_BtnImage(p.Ok_Button, "GLB_IMG_OK", false);
    MainForm->Set_BtnImage(p.AdvGlowButton2, "GLB_IMG_EXIT", false);
  }
  TMainForm::Set_Image(p.Image1, "GLB_IMG_LOCK");
  return p;
}

int ReadUserFinger() {
  try {
    int user = 0;
    QString kind;
    // The id counts only when the check succeeded. Whatever a failed check wrote to user is
    // dropped for 0, which FormShow takes as no finger.
    return VerifyUserFinger(user, kind, "user") ? user : 0;
  } catch (const std::exception&) {
    platform::ShowMessage("There is an issue with biometric setup");
    return 0;
  }
}

TPassword_Form::TPassword_Form(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("Password_Form");
  const TCodePromptParts p = BuildCodePrompt(*this, "PassEdit");
  PromptLabel = p.Prompt;
  PassEdit = p.Edit;
  Ok_Button = p.Ok_Button;
  AdvGlowButton2 = p.AdvGlowButton2;
  Image1 = p.Image1;
  TouchKeyboard1 = p.TouchKeyboard1;
  Timer1 = p.Timer1;
  connect(Ok_Button, &QPushButton::clicked, this, &TPassword_Form::Ok_ButtonClick);
  connect(PassEdit, &QLineEdit::returnPressed, this, &TPassword_Form::Ok_ButtonClick);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TPassword_Form::AdvGlowButton2Click);
  connect(Timer1, &QTimer::timeout, this, &TPassword_Form::Timer1Timer);
}

QString TPassword_Form::PromptText() const {
  if (getPassValue) return QString();
  if (PassNum == 0) return QStringLiteral("Enter your user code to sign in");
  return "Enter a user code that may authorise: " + TMainForm::Get_AccessName(PassNum);
}

void TPassword_Form::FormShow() {
  PromptLabel->setText(PromptText());
  PromptLabel->setVisible(!PromptLabel->text().isEmpty());
  if (!MainForm) return;
  // Codes changed at another till count.
  MainForm->RefreshAllTables();
  fFingerUser = 0;
  // A finger try disables the line, and a disabled widget cannot take the focus, so this comes
  // before setFocus.
  PassEdit->setEnabled(true);
  PassEdit->clear();
  PassEdit->setFocus();
  MainForm->YesFlag = false;
  UserFound = false;
  // AllowFingerAccess overwrites both fields, so SettleSignedInUser depends on these copies being
  // taken before the first try.
  fUserAtShow = MainForm->The_UserID;
  fGrantAtShow = MainForm->The_User_GrantAccess;
  KeyPad_CompName = "PassEdit";
  if (MainForm->ShowKeyPad) KeyPad_FormName = "Password_Form";
  if (!getPassValue && MainForm->UseFingerPrint) {
    // The code of a finger's owner cannot be shown (codes are kept one-way): the owner is tested by id.
    if (const int user = ReadUserFinger()) {
      // The prompt stays visible for the timer's 500 ms before the finger is submitted, and the
      // disabled line keeps a code from being typed meanwhile.
      fFingerUser = user;
      PassEdit->setEnabled(false);
      Timer1->start();
    }
  }
}

void TPassword_Form::Timer1Timer() {
  // A QTimer repeats until stopped. Without this, a failed try that keeps the prompt open would be
  // followed by another click every 500 ms.
  Timer1->stop();
  Ok_ButtonClick();
}

// The user must be active and hold an ACCESS row for PassNum. An inactive user fails before the
// main form's user fields are touched, but one without the right fails after both were set, so
// SettleSignedInUser has to follow. MainForm must not be null; Ok_ButtonClick checks that.
bool TPassword_Form::AllowFingerAccess(int user) {
  MainForm->YesFlag = false;
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  if (!ExecSql(db, "select 1 from USERS where USERID = ? and UACTIVE = true", {user}).next()) return false;
  MainForm->The_UserID = user;
  MainForm->The_User_GrantAccess = user;
  if (!ExecSql(db, "select 1 from ACCESS where ACCESSNUMBER = ? and USERID = ?", {PassNum, user}).next()) return false;
  MainForm->YesFlag = true;
  return true;
}

// With till user 5 and PassNum 12, a pass by user 9 puts The_UserID back to 5 and leaves
// The_User_GrantAccess at 9. If user 9 fails, both fields return to what FormShow saved.
void TPassword_Form::SettleSignedInUser(bool passed) {
  if (passed && PassNum == 0) return;  // a sign-in: the owner is the till's user now
  MainForm->The_UserID = fUserAtShow;
  // The authoriser of a passed right stays on record; a failed try granted nothing.
  if (!passed) MainForm->The_User_GrantAccess = fGrantAtShow;
}

void TPassword_Form::Ok_ButtonClick() {
  // In collect mode even an empty line closes with mrOk; judging the text is left to the caller.
  if (getPassValue) {
    UserFound = false;
    SetModalResult(platform::mrOk);
    return;
  }
  // A blank line is not a try: nothing is tested and the prompt stays open. A recognised finger
  // gets through although its line is empty.
  if (!MainForm || (fFingerUser == 0 && PassEdit->text().trimmed().isEmpty())) {
    UserFound = false;
    return;
  }
  // The code goes in as typed, surrounding blanks included.
  UserFound = fFingerUser != 0 ? AllowFingerAccess(fFingerUser) : MainForm->AllowAccess(PassNum, PassEdit->text());
  SettleSignedInUser(UserFound);
  // Only a pass sets a modal result, so after a failure the prompt stays open for the next code.
  if (UserFound) {
    SetModalResult(platform::mrOk);
  } else if (fFingerUser != 0) {
    // The finger's owner lacks the right: another user may type a code.
    fFingerUser = 0;
    PassEdit->setEnabled(true);
    PassEdit->setFocus();
  }
}

void TPassword_Form::AdvGlowButton2Click() {
  PassEdit->clear();
  UserFound = false;
  SetModalResult(platform::mrCancel);
}

void TPassword_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetModalResult(platform::mrCancel);
    return;
  }
  Form::keyPressEvent(event);
}

void TPassword_Form::FormClose() {
  // Closing during the 500 ms wait must not leave a submit pending.
  Timer1->stop();
  CloseKeyPad();
}

// Each question gets a new prompt, so no typed text or recognised finger carries over from the one
// before.
void InstallUserCodePrompt(TMainForm& mainForm) {
  mainForm.AskUserCode = [&mainForm](int ANum) {
    // Centred above the window that asked: the innermost modal one, where a dialog asked.
    QWidget* owner = QApplication::activeModalWidget();
    TPassword_Form prompt(owner ? owner : QApplication::activeWindow());
    prompt.PassNum = ANum;
    prompt.getPassValue = false;
    prompt.ShowModal();
    // CheckAccess tests the right of the signed-in user again and then puts its own user back.
    if (prompt.UserFound) mainForm.The_UserID = mainForm.The_User_GrantAccess;
    return prompt.UserFound;
  };
}

selectmenu::TNewCodeResult AskNewUserCode(QWidget* owner, int user, const QString& name, QString& code) {
  using selectmenu::TNewCodeResult;
  // A cancelled prompt and one confirmed empty both give an empty string, so either counts as a
  // blank code.
  const auto ask = [owner](const QString& caption) {
    TPassword_Form prompt(owner);
    prompt.setWindowTitle(caption);
    prompt.getPassValue = true;
    if (prompt.ShowModal() != platform::mrOk) return QString();
    return prompt.PassEdit->text();
  };
  // Trying another user's code tells that someone has it: each such try is a wrong code, as at the code
  // prompt, so the limit on guessing codes ends a search here too.
  const QString where = TMainForm::Get_AccessName(kChangeOwnCodeRight);
  // Only Held goes round again; the other results leave the switch and are returned. An empty
  // first entry skips the second question. The caller must check the result before using code,
  // which is written on Accepted alone.
  for (;;) {
    const QString first = ask(name + " Enter new password");
    const QString second = first.isEmpty() ? QString() : ask(name + " Please re-enter your password");
    const TNewCodeResult result = selectmenu::CheckNewCode(
        first, second, [] { return MainForm && !MainForm->UserCodesTaken(); },
        [&] { return selectmenu::CodeHeldByOtherUser(user, first); });
    switch (result) {
      case TNewCodeResult::Mismatch: platform::ShowMessage(name + " Your passwords do not match"); break;
      case TNewCodeResult::Held:
        if (MainForm) MainForm->WrongUserCode(where);
        platform::ShowMessage(selectmenu::kCodeNotAllowed);
        continue;  // the message asks for another one
      case TNewCodeResult::Accepted: code = first; break;
      case TNewCodeResult::LockedOut:
      case TNewCodeResult::Blank: break;
    }
    return result;
  }
}
