#pragma once
// The "please wait" box: modal while a background request runs, closed by the request's completion on the
// user-interface thread, or by itself after 20 seconds. One box is made at start-up and reused.

#include "platform/Form.h"

class QLabel;
class QTimer;

class TInfo_Form : public platform::Form {
  Q_OBJECT
public:
  explicit TInfo_Form(QWidget* owner = nullptr);
  ~TInfo_Form() override;

  QLabel* lbUserInfo;  // the caller's message
  QLabel* pnInfo;      // "Please wait a moment..."
  QTimer* TimeOutTimer;
  bool fCanClose = false;
  bool fTran_WasSuccess = false;

  // The completion of the request: the outcome, and the box closes.
  void Finish(bool pSuccess);
  void TimeOutTimerTimer();
  // A double click on the message lets the user close the box.
  void lbUserInfoDblClick();

  static constexpr const char* kWaitWarning = "Please wait a moment, this screen will close automatically.";

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The one box, made at start-up.
extern TInfo_Form* Info_Form;
