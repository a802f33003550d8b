#pragma once
// Nigerian bills sent again, one at a time: on the fiscal queue's timer and from the main menu's
// "Send FIRS". A bill the tender queued goes first; else the oldest "offline" row that has no queued bill
// is rebuilt from its values. The row changes only when the answer has come.

#include <QtCore/QObject>

class T_FIRS_Thread;
struct RFIRSOfflineRow;

class TFIRSResend : public QObject {
  Q_OBJECT
public:
  static TFIRSResend& Instance();

  // Sends one waiting bill, if FIRS is on and no resend is on its way.
  void SendFIRS();
  void SendFIRS1Click() { SendFIRS(); }
  // Builds the row's bill and starts its report. False when the row no longer gives its security code
  // and was marked instead.
  bool SendFIRSBill(const RFIRSOfflineRow& pRow);
  void SendFIRSDone(T_FIRS_Thread& pThread, int pRowKey);
  // A rebuilt bill is on its way.
  bool Running() const { return fRunning; }

private:
  bool fRunning = false;
};
