#pragma once
// Touchprint: enrols the fingers of one person through the fingerprint reader's library and hands the
// templates to the till that started it. The till starts it with the person's name and, in its
// environment, a private folder for the templates (QUELTO_ENROL_FOLDER), its local socket
// (QUELTO_RECEIVER) and a token (QUELTO_ENROL_TOKEN); see pos/staff/FingerEnrolment.h for the other side.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <array>

#include "platform/Form.h"

namespace touchprint {

class TfrmMain : public platform::Form {
  Q_OBJECT
public:
  // `arguments`: the program's arguments after its name.
  explicit TfrmMain(const QStringList& arguments, QWidget* owner = nullptr);

  QLabel* Banner;
  QLabel* HandPicture;
  QPlainTextEdit* HelpText;
  QPushButton* StartButton;  // "Start Enrollment"
  QPushButton* CloseButton;  // "Close"

  // The hand-off number N, taken from the clock when the window is first shown.
  int gFileName = 0;
  // The person, from the arguments.
  QString gMessage;
  // Slot f (1 to 10) holds the template of finger f.
  std::array<QString, 12> gFingers;

  void StartClick();
  // Calls the library; false when it could not be called (said) or reported no success.
  bool CallEnrollFinger();
  // "120825" and the like: day of the month, hour, minutes and seconds.
  static int HandOffNumber(const QDateTime& now);

protected:
  void FormShow() override;

private:
  bool WriteTemplates(const QString& folder);
  bool SendHandOff();
  bool fShown = false;
};

}  // namespace touchprint
