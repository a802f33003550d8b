#pragma once
// "Clock In\Out": a user types the own code, sees whether they are clocked in and clocks in or out. The
// clock rows are CLOCKIN rows: a clock-in opens one (CLOCKOUTDATE empty), the clock-out closes it. "Till"
// makes the identified user the till user of till mode ("TillMode"/"UserInfo").

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TClockInForm : public platform::Form {
  Q_OBJECT
public:
  explicit TClockInForm(QWidget* owner = nullptr);

  QLineEdit* CodeEdit;
  TAdvGlowButton* Find_Button;      // "OK": identifies the user by the code
  TAdvGlowButton* ClockIn_Button;   // "Clock In"
  TAdvGlowButton* ClockOut_Button;  // "Clock Out"
  TAdvGlowButton* Till_Button;      // "Till"
  TAdvGlowButton* Close_Button;     // "Close"
  QLabel* StatusLabel;

  // The user identified by the last code, 0 for none.
  int UserID() const { return fUserID; }

  void Find_ButtonClick();
  void ClockIn_ButtonClick();
  void ClockOut_ButtonClick();
  void Till_ButtonClick();

protected:
  void FormShow() override;

private:
  // Shows the identified user's state and enables what fits it.
  void ShowState();

  int fUserID = 0;
  QString fFirstName;
};

// The identified user of an access code typed at `where`: the active user whose stored code matches; 0
// when none. The code counts against the till's limit on guessing codes; `lockedOut` tells that it was
// refused unseen because codes are locked out (the wait has been shown).
int UserOfAccessCode(const QString& code, const QString& where, QString* firstName = nullptr,
                     bool* lockedOut = nullptr);

// Opens the clock form owned by `owner`, modally, and frees it.
void ShowClockInForm(QWidget* owner);
