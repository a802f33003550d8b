/*
 * Holds the user in a wait box until Finish reports an outcome or the timer runs out. fCanClose is
 * the gate: FormCloseQuery turns down a close while it is false. fTran_WasSuccess carries the
 * outcome, and a timeout counts as failure. FormShow resets both flags and restarts the timer,
 * which allows the box to be reused.
 */
#include "pos/sales/InfoU.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TInfo_Form* Info_Form = nullptr;

TInfo_Form::TInfo_Form(QWidget* owner)
    : Form(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("Info_Form");
  auto* root = new QVBoxLayout(this);
  lbUserInfo = new QLabel("User Info", this);
  lbUserInfo->setAlignment(Qt::AlignCenter);
  lbUserInfo->setWordWrap(true);
  // A label has no double-click signal, so the event filter catches it.
  lbUserInfo->installEventFilter(this);
  root->addWidget(lbUserInfo);
  pnInfo = new QLabel("Please wait a moment...", this);
  pnInfo->setAlignment(Qt::AlignCenter);
  root->addWidget(pnInfo);
  auto* busy = new QProgressBar(this);
  busy->setRange(0, 0);  // runs without an end
  busy->setTextVisible(false);
  root->addWidget(busy);
  TimeOutTimer = new QTimer(this);
  TimeOutTimer->setInterval(20000);
  TimeOutTimer->setSingleShot(true);
  connect(TimeOutTimer, &QTimer::timeout, this, &TInfo_Form::TimeOutTimerTimer);
  setMinimumWidth(360);
}

TInfo_Form::~TInfo_Form() {
  // The global is cleared only if it points to this box, so destroying another instance leaves it
  // intact.
  if (Info_Form == this) Info_Form = nullptr;
}

void TInfo_Form::FormShow() {
  fCanClose = false;
  fTran_WasSuccess = false;
  TimeOutTimer->start();
}

void TInfo_Form::FormCloseQuery(bool& CanClose) {
  CanClose = fCanClose;
  // An allowed close stops the timer, which could otherwise fire after the box has gone.
  if (!CanClose) platform::MessageDlg(kWaitWarning, platform::MsgType::Warning, platform::mbOK);
  else TimeOutTimer->stop();
}

void TInfo_Form::Finish(bool pSuccess) {
  // Must be set before close(), or FormCloseQuery would refuse and show the warning.
  fCanClose = true;
  fTran_WasSuccess = pSuccess;
  close();
}

void TInfo_Form::TimeOutTimerTimer() {
  TimeOutTimer->stop();
  fCanClose = true;
  fTran_WasSuccess = false;
  close();
}

// Just opens the gate; the user still has to close the box, and the outcome stays false unless
// Finish sets it.
void TInfo_Form::lbUserInfoDblClick() { fCanClose = true; }

bool TInfo_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbUserInfo && event->type() == QEvent::MouseButtonDblClick) {
    lbUserInfoDblClick();
    return true;
  }
  return Form::eventFilter(watched, event);
}
