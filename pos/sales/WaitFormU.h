#pragma once
// "Extracting Information...": the progress window of long reports, exports and maintenance runs, with a
// bar and a Cancel button that closes it.

#include "platform/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TWait_Form : public platform::Form {
  Q_OBJECT
public:
  explicit TWait_Form(QWidget* owner = nullptr);

  QLabel* InfoLable;           // "Please wait..."
  QProgressBar* ProgressBar1;  // callers set minimum, maximum, position and step
  QPushButton* BitBtn1;        // Cancel

  int Step = 100;  // what StepIt adds
  void StepIt();
  // Moves the bar to pDone of pTotal and lets the screen repaint; false once Cancel closed the window.
  bool Progress(int pDone, int pTotal);
  bool Cancelled() const { return fCancelled; }

protected:
  void FormClose() override;

private:
  bool fCancelled = false;
};

// The progress window of the screen that made it last (callers set it back to nullptr when done).
extern TWait_Form* Wait_Form;
