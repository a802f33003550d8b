#include "pos/staff/AutoClockOut.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <atomic>
#include <memory>

#include "pos/core/WriteUnit.h"
#include "pos/staff/ClockRows.h"

namespace staff {

namespace {

std::atomic<bool> gRunning{false};

// The worker's part: a fresh result on each run, since a run after an update conflict starts again.
std::function<void(TOffThreadUnit&)> Work(const QString& pMode, const QDateTime& pNow,
                                          const std::shared_ptr<RAutoClockOutResult>& pResult) {
  return [pMode, pNow, pResult](TOffThreadUnit& unit) {
    *pResult = {};
    pResult->Closed = AutoClockOut(unit.Db(), pMode, pNow, &pResult->OpenSales);
  };
}

}  // namespace

bool AutoClockOutRunning() { return gRunning; }

bool StartAutoClockOut(QObject* pContext, const QString& pMode, const QDateTime& pNow,
                       std::function<void(const RAutoClockOutResult&)> pDone) {
  bool idle = false;
  if (!gRunning.compare_exchange_strong(idle, true)) return false;
  // The flag is cleared by an object that lives as long as the program, so that a caller gone meanwhile
  // never leaves it set.
  static QObject* keeper = new QObject(QCoreApplication::instance());
  auto result = std::make_shared<RAutoClockOutResult>();
  QPointer<QObject> context(pContext);
  RunWriteUnitOffThread(keeper, Work(pMode, pNow, result), {}, [result, context, pDone](const QString& error) {
    gRunning = false;
    result->Error = error;
    if (!error.isEmpty()) result->Closed = 0;
    if (context && pDone) pDone(*result);
  });
  return true;
}

RAutoClockOutResult RunAutoClockOutWaiting(const QString& pMode, const QDateTime& pNow) {
  bool idle = false;
  if (!gRunning.compare_exchange_strong(idle, true)) return {QString(), -1, {}};
  auto result = std::make_shared<RAutoClockOutResult>();
  const QString error = RunWriteUnitOffThreadWaiting(Work(pMode, pNow, result), {});
  gRunning = false;
  result->Error = error;
  if (!error.isEmpty()) result->Closed = 0;
  return *result;
}

}  // namespace staff
