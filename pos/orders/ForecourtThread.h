#pragma once
// The link to the fuel forecourt controller: one worker thread per request, which frees itself when it
// ends and reports on its creator's thread. The controller's protocol is not part of this version: the
// worker made here ends at once, saying so, without an answer of the controller.

#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

class T_Forecourt_Interface : public QThread {
  Q_OBJECT
public:
  T_Forecourt_Interface(const QString& pHost, int pPort, const QString& pTranType, const QString& pTransactionID);

  // Makes the worker for one request (through NewWorker) and starts it. pOnTerminate runs on pReceiver's
  // thread when the worker has ended, before the worker is freed.
  static T_Forecourt_Interface* Create(const QString& pHost, int pPort, const QString& pTranType,
                                       const QString& pTransactionID, QObject* pReceiver,
                                       std::function<void(T_Forecourt_Interface&)> pOnTerminate);
  // The worker of a request, not started; tests put a stand-in for the controller here.
  static std::function<T_Forecourt_Interface*(const QString& pHost, int pPort, const QString& pTranType,
                                              const QString& pTransactionID)>
      NewWorker;

  const QString gHost;
  const int gPort;
  QString gTranType;       // the request kind ("Settlement")
  QString gTransactionID;  // the controller's transaction id
  QString gMessage;        // the controller's answer text
  // False when the controller gave no answer (no link, a lost connection, the worker's own failure);
  // gError then says why.
  bool gDelivered = false;
  QString gError;

  static QString NotAvailableText();

protected:
  void run() override;
  // One request to the controller, on the worker's thread: sets gMessage and gDelivered, or gError.
  virtual void Execute();
};
