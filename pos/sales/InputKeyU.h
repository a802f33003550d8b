#pragma once
// "PASSWORD" of a new sale: the till home menu asks for the cashier's code when nobody is signed in or
// T-numbers are in use. OK signs the code's owner in, makes sure they are clocked in (the clock form
// opens otherwise), takes the T-number or the order number for the sales screen and closes the menu (the
// form's owner). A code that fails signs nobody in and leaves the prompt open.

#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <functional>

#include "platform/Form.h"
#include "pos/sales/PasswordU.h"

class TInputKeyForm : public platform::Form {
  Q_OBJECT
public:
  explicit TInputKeyForm(QWidget* owner = nullptr);

  int Access = 0;         // not 0: OK also needs right 31 "Credit a sale" of the code's owner
  int FloorPlanUser = 0;  // > 0: the floor plan's user, signed in without a code

  QLineEdit* PassEdit;
  QLineEdit* Table_NumEdit;        // the T-number, in T-number mode
  TAdvGlowButton* Ok_Button;       // "Login"
  TAdvGlowButton* AdvGlowButton2;  // "Exit"
  QLabel* Image1;
  TTouchKeyboard* TouchKeyboard1;
  QTimer* Timer1;

  void Ok_ButtonClick();
  void AdvGlowButton2Click();

  // The clock form of a user who is not clocked in; tests replace it.
  static std::function<void(QWidget* owner)> ShowClockInForm;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // Signs the user out again after a refusal.
  void SignOut();
  // After a refusal's message: the prompt in front again, `pEdit` taking the keys.
  void TypeAgain(QLineEdit* pEdit);
};

// Makes the till home menu's new sale ask for the code with this prompt, and its "Clock In" open the
// clock form.
void InstallInputKeyForm();
