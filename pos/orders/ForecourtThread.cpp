#include "pos/orders/ForecourtThread.h"

std::function<T_Forecourt_Interface*(const QString&, int, const QString&, const QString&)>
    T_Forecourt_Interface::NewWorker;

T_Forecourt_Interface::T_Forecourt_Interface(const QString& pHost, int pPort, const QString& pTranType,
                                             const QString& pTransactionID)
    : gHost(pHost), gPort(pPort), gTranType(pTranType), gTransactionID(pTransactionID) {}

T_Forecourt_Interface* T_Forecourt_Interface::Create(const QString& pHost, int pPort, const QString& pTranType,
                                                     const QString& pTransactionID, QObject* pReceiver,
                                                     std::function<void(T_Forecourt_Interface&)> pOnTerminate) {
  T_Forecourt_Interface* worker = NewWorker ? NewWorker(pHost, pPort, pTranType, pTransactionID)
                                            : new T_Forecourt_Interface(pHost, pPort, pTranType, pTransactionID);
  if (pOnTerminate)
    connect(worker, &QThread::finished, pReceiver ? pReceiver : worker,
            [worker, onTerminate = std::move(pOnTerminate)] { onTerminate(*worker); });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
  return worker;
}

QString T_Forecourt_Interface::NotAvailableText() {
  return QStringLiteral("The forecourt controller link is not available in this version.");
}

void T_Forecourt_Interface::run() {
  // Nothing may leave the worker's thread but its outcome.
  try {
    Execute();
  } catch (const std::exception& e) {
    gDelivered = false;
    gError = QString::fromUtf8(e.what());
  } catch (...) {
    gDelivered = false;
    gError = QStringLiteral("unknown failure of the forecourt link");
  }
}

void T_Forecourt_Interface::Execute() {
  gDelivered = false;
  gError = NotAvailableText();
}
