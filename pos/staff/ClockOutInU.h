#pragma once
// The staff list of a manager: the active users in a drop-down. With StaffSelectFlag set it is a picker
// for a screen that hands something to another staff member (the caller sets the caption and the label,
// hides the clock buttons, shows it modally and reads the chosen user); otherwise its buttons clock the
// chosen member in or out.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TClockOutInForm : public platform::Form {
  Q_OBJECT
public:
  explicit TClockOutInForm(QWidget* owner = nullptr);

  QLabel* Label1;
  QComboBox* NameBox;  // the user's name; its item data is the user id
  TAdvGlowButton* ClockInButton;
  TAdvGlowButton* ClockOutButton;
  TAdvGlowButton* OkButton;
  TAdvGlowButton* CancelButton;
  // Set: choose a staff member only.
  bool StaffSelectFlag = false;

  // The chosen user, -1 when none; and the name shown for it.
  int UserID() const;
  QString UserName() const;
  // Chooses the user with that id in the drop-down; false when it is not listed.
  bool SelectUser(int pUserID);

  // Clock the chosen member in or out now; each says how it went.
  void ClockInButtonClick();
  void ClockOutButtonClick();

protected:
  void FormShow() override;

private:
  bool fLoaded = false;
  void Load();
};
