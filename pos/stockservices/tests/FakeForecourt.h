#pragma once
// A stand-in for the forecourt controller: each worker waits until the test lets its transaction's answer
// go, then answers as scripted.
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QWaitCondition>
#include <memory>

#include "pos/orders/ForecourtThread.h"

namespace fueltest {

// What the stand-in controller does: it holds each answer until the test lets it go.
struct TControllerScript {
  QMutex Lock;
  QWaitCondition Released;
  QStringList Let;               // transactions whose answer may go out
  QMap<QString, QString> Answers;  // the answer per transaction, else "Settled <id>"
  QString EndAs;                 // a request kind the worker ends with, when set
  QStringList Requests;          // "host:port kind id" per worker made

  void Release(const QString& id) {
    QMutexLocker l(&Lock);
    Let << id;
    Released.wakeAll();
  }
};

class TFakeForecourt : public T_Forecourt_Interface {
public:
  TFakeForecourt(const QString& host, int port, const QString& kind, const QString& id,
                 std::shared_ptr<TControllerScript> script)
      : T_Forecourt_Interface(host, port, kind, id), fScript(std::move(script)) {}

protected:
  void Execute() override {
    QMutexLocker l(&fScript->Lock);
    while (!fScript->Let.contains(gTransactionID)) fScript->Released.wait(&fScript->Lock);
    gMessage = fScript->Answers.value(gTransactionID, "Settled " + gTransactionID);
    gDelivered = true;
    if (!fScript->EndAs.isEmpty()) gTranType = fScript->EndAs;
  }

private:
  std::shared_ptr<TControllerScript> fScript;
};

}  // namespace fueltest
