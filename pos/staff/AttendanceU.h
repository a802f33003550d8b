#pragma once
// "Attendance": the fingerprint clock point. A worker lays a finger on the reader and is clocked in, or
// out when already in; the name and the time show.

#include <QtWidgets/QLabel>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TfrmAttendance : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmAttendance(QWidget* owner = nullptr);

  QLabel* PromptLabel;
  QLabel* StatusLabel;  // who was clocked in or out, and when
  TAdvGlowButton* ReadButton;   // "Read Finger"
  TAdvGlowButton* CloseButton;  // "Close"

  // Reads one finger and clocks its owner in or out.
  void ReadButtonClick();
};

// Opens the attendance screen modally and frees it.
void ShowAttendance();

// The reader check of the menu: reads one finger and names the user it matched, or "No match".
void TestFingerprintReader();
