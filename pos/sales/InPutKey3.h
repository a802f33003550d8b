#pragma once
// "PASSWORD" of the till home menu's "2. Reopen": identifies the user by code or finger, makes that user
// the signed-in user and, when the user is clocked in, opens the list of transactions to reopen.

#include <QtCore/QTimer>
#include <functional>

#include "platform/Form.h"
#include "pos/sales/PasswordU.h"

// What the prompt hands to screens beside it; each of them installs its part.
struct TInput3Links {
  // The sales screen's ServerName: first name of the user serving the sale.
  std::function<void(const QString& firstName)> SetServerName;
  // The till home menu's gShowFloorPlan.
  std::function<bool()> ShowFloorPlan;
  // The transactions list (OpenTFlag and checkForSelect true), owned by `owner`, shown modally and freed.
  std::function<void(platform::Form& owner, bool gShowFloorPlan)> ShowReopenList;
  // The main form's Close_All_Tables; without it the main transaction is committed.
  std::function<void()> Close_All_Tables;
};
extern TInput3Links Input3Links;

class TInput3Form : public platform::Form {
  Q_OBJECT
public:
  explicit TInput3Form(QWidget* owner = nullptr);

  QLineEdit* Edit1;
  TAdvGlowButton* Ok_Button;       // "Login"
  TAdvGlowButton* AdvGlowButton2;  // "Exit"
  QLabel* Image1;
  TTouchKeyboard* TouchKeyboard1;
  QTimer* Timer1;

  void Ok_ButtonClick();
  void AdvGlowButton2Click();
  void Timer1Timer();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int fFingerUser = 0;
};

// The main form's ClockedIN: the user has a clock-in row without a clock-out.
bool ClockedIN(int UID);
