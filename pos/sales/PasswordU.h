#pragma once
// "PASSWORD": the user-code prompt. It tests a typed code (or a recognised finger) against one numbered
// access right, or, with getPassValue, only collects what was typed. Callers create it for one use, set
// PassNum or getPassValue, show it modally and read UserFound, the main form's YesFlag or PassEdit.
//
// A code typed to authorise one action (PassNum not 0) does not sign its owner in: the till's user stays
// who it was and The_User_GrantAccess names the authoriser. Only PassNum 0, the sign-in of the home screen
// and of a new till user, makes the code's owner the signed-in user. A code that fails changes no one.

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/sales/TouchKeyboard.h"

class TMainForm;

// The look the two code prompts share: a masked entry line, "Login" and "Exit", the padlock, a numeric
// touch pad and the 500 ms timer that presses "Login" after a finger was recognised.
struct TCodePromptParts {
  QLabel* Prompt;  // what the code is asked for, above the entry line; hidden until a prompt sets it
  QLineEdit* Edit;
  TAdvGlowButton* Ok_Button;
  TAdvGlowButton* AdvGlowButton2;
  QLabel* Image1;
  TTouchKeyboard* TouchKeyboard1;
  QTimer* Timer1;
};
TCodePromptParts BuildCodePrompt(platform::Form& form, const QString& editName);
// The fingerprint step of showing a prompt: the id of the active user whose finger was recognised, else 0.
// A reader that raises shows "There is an issue with biometric setup"; typing still works.
int ReadUserFinger();

class TPassword_Form : public platform::Form {
  Q_OBJECT
public:
  explicit TPassword_Form(QWidget* owner = nullptr);

  QLabel* PromptLabel;             // names the right the code must hold
  QLineEdit* PassEdit;
  TAdvGlowButton* Ok_Button;       // "Login"
  TAdvGlowButton* AdvGlowButton2;  // "Exit"
  QLabel* Image1;
  TTouchKeyboard* TouchKeyboard1;
  QTimer* Timer1;

  int PassNum = 0;            // in: the access right to test
  bool getPassValue = false;  // in: true collects the typed text only
  bool UserFound = false;     // out: the code's owner holds PassNum

  void Ok_ButtonClick();
  void AdvGlowButton2Click();
  void Timer1Timer();
  // What the prompt asks the code for: the right's name, or signing in (PassNum 0); empty when it only
  // collects what is typed.
  QString PromptText() const;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The test of AllowAccess for the owner of a recognised finger.
  bool AllowFingerAccess(int user);
  // Puts the main form's users back after a try (see above).
  void SettleSignedInUser(bool passed);

  int fFingerUser = 0;
  int fUserAtShow = 0;
  int fGrantAtShow = 0;
};

// Makes TMainForm::CheckAccess ask for an authorising code with this prompt.
void InstallUserCodePrompt(TMainForm& mainForm);

namespace selectmenu {
enum class TNewCodeResult;
}
// A new own code for `user`, named `name` in the captions: asked twice with the prompt in collect mode
// and checked as every new code is (blank stops without a word, a mismatch is told). Another user's code
// is told, counts as a wrong code for the till's limit on guessing codes and is asked again; while codes
// are locked out the wait is told and it stops. On Accepted `code` holds it; nothing is stored.
selectmenu::TNewCodeResult AskNewUserCode(QWidget* owner, int user, const QString& name, QString& code);
