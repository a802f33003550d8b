/*
 * Shows a bar that the caller moves as its work goes on, and remembers whether the window was
 * closed. Progress handles waiting events on each call, which is how a click on Cancel gets
 * through in the middle of a run; the close sets fCancelled, and Progress then returns false.
 */
#include "pos/sales/WaitFormU.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TWait_Form* Wait_Form = nullptr;

TWait_Form::TWait_Form(QWidget* owner)
    : Form(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint) {
  setObjectName("Wait_Form");
  setWindowTitle("Extracting Information...");
  auto* root = new QVBoxLayout(this);
  InfoLable = new QLabel("Please wait...", this);
  root->addWidget(InfoLable);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 700);
  ProgressBar1->setValue(10);
  ProgressBar1->setTextVisible(false);
  root->addWidget(ProgressBar1);
  BitBtn1 = new QPushButton("Cancel", this);
  root->addWidget(BitBtn1, 0, Qt::AlignRight);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  setMinimumWidth(360);
  if (owner) {
    // Centred on its caller.
    const QRect r = owner->frameGeometry();
    adjustSize();
    move(r.center() - rect().center());
  }
}

// Closing the window in another way than by Cancel counts as well. The flag is not set back, so a
// window serves one run.
void TWait_Form::FormClose() { fCancelled = true; }

void TWait_Form::StepIt() { ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + Step)); }

bool TWait_Form::Progress(int pDone, int pTotal) {
  // A pTotal of 0 would give the range 0 to 0, which Qt draws as an endless busy bar, so the
  // maximum is at least 1.
  if (ProgressBar1->maximum() != std::max(1, pTotal)) ProgressBar1->setRange(0, std::max(1, pTotal));
  ProgressBar1->setValue(std::min(pDone, ProgressBar1->maximum()));
  QCoreApplication::processEvents();
  return !fCancelled;
}
