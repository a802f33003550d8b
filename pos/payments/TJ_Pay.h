#pragma once
// The card-payment REST service: one worker thread per call (a payment, refund or cash back, or the
// reversal of a payment that got no answer). It frees itself once its completion has run on the UI thread.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "platform/Currency.h"

struct R_TJ_Submit {
  QString tran;  // "10" payment, "20" refund, "70" cash back, "60" point-of-sale cash back, or "reverse"
  platform::Currency amount;
  platform::Currency cash;
  QString reference;    // this call's reference: a GUID without braces
  QString ref_reverse;  // a reversal: the reference of the payment it reverses
  QString pos, store, chain;
};

class T_TJ_Pay : public QThread {
  Q_OBJECT
public:
  // `pCaFile` checks an https service (empty: the system's authorities).
  T_TJ_Pay(const QString& pLogFilesPath, int ptimeOut, const R_TJ_Submit& pRequest, const QString& pHost,
           const QString& pCaFile = {});

  // Attaches the completion, which runs once on the UI thread after the call, and starts the worker.
  void StartWith(std::function<void(T_TJ_Pay&)> onDone);
  // Waits for the call and runs the completion now, if it has not run (for an owner that cannot wait).
  void FinishNow();
  bool Completed() const { return fCompleted; }

  // Whole cents as a JSON number: 1.25 gives 125, 0.50 gives 50.
  static QString CentsText(platform::Currency amount);
  QString BuildBody(const QString& pKind) const;
  void ReadReply(const QString& pKind);

  QString fURL;
  R_TJ_Submit f_TJ_Submit;
  int ftimeOut = 0;
  QString gLogFile;
  QString gMessage;
  int gStatusCode = 0;
  bool gSuccess = false;
  QString gResponse;
  QString gResponseCode;
  QString gReverseRef;

protected:
  void run() override;  // Execute

private:
  void ClearResult();
  void SendRequest(const QString& pKind, const QString& pPath);
  void Complete();

  QString fCaFile;
  std::function<void(T_TJ_Pay&)> fOnDone;
  bool fCompleted = false;
};

// The running payment and reversal workers.
extern QPointer<T_TJ_Pay> Pay_TJ_Thread;
extern QPointer<T_TJ_Pay> Revers_TJ_Thread;
