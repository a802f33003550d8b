#pragma once
// The automatic clock-out as housekeeping: one worker at a time, on a connection of its own to the
// store, so that the till keeps selling meanwhile. The worker frees itself.

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace staff {

// What one run did: "" or the failure's message, the rows closed and the users clocked out with open
// sales.
struct RAutoClockOutResult {
  QString Error;
  int Closed = 0;
  QStringList OpenSales;
};

// True while a worker runs.
bool AutoClockOutRunning();

// Starts the worker for pMode at pNow (see AutoClockOut in ClockRows.h); pDone runs on pContext's thread
// once it ended, unless pContext has gone. False, starting nothing, while another worker runs.
bool StartAutoClockOut(QObject* pContext, const QString& pMode, const QDateTime& pNow,
                       std::function<void(const RAutoClockOutResult&)> pDone);

// The same, waiting for the outcome while the screen's events go on; a run refused because another
// worker runs gives Closed -1 and no error.
RAutoClockOutResult RunAutoClockOutWaiting(const QString& pMode, const QDateTime& pNow);

}  // namespace staff
