#pragma once
// One unit of writes on the till's main transaction.
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <memory>

#include "platform/Exception.h"
#include "shared/WriteUnitCore.h"

// Runs `work` in one transaction of the main connection: committed whole or rolled back whole, whatever
// it throws. A unit that lost a race with another till (an update conflict) runs again, three tries in
// all unless `tries` says otherwise. Any other failure, or the last conflict, is rethrown after the
// rollback (a failure of another kind than platform::Exception as EWriteUnitFailed); a lost link is
// dropped first, so that LinkLost() says so and the next start connects again. Otherwise the main
// transaction is started again afterwards, for the screen's next piece of work.
void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work, const RUnitTries& tries = {});

// ---- A write unit off the screen's thread ----
// Long writes (a stock sheet of every product, a bulk change) run on a worker with a connection of its own
// to the program's store database, so that the screen keeps painting and the till keeps selling on the
// main connection meanwhile. The unit is one transaction of that connection: committed whole or rolled
// back whole, run again from the start after another till's update conflict (three tries in all). The
// worker never touches the main connection, the shared data sets or a widget: the screen hands it plain
// values and hears back through queued calls. The connection's password is copied, never logged or shown.

class TFDConnection;
class TFDTransaction;
class QObject;
class QThread;

// What a unit running off the screen's thread works with.
class TOffThreadUnit {
public:
  struct RProgressSink;
  TOffThreadUnit(TFDConnection& connection, TFDTransaction& transaction, int attempt,
                 std::shared_ptr<RProgressSink> sink);
  // The worker's own connection and its one transaction (already started). The unit commits nothing.
  TFDConnection& Connection;
  TFDTransaction& Transaction;
  QSqlDatabase Db() const;
  // 1 on the first run; a run after an update conflict starts again from nothing.
  int Attempt() const { return fAttempt; }
  // Tells the screen how far the unit is: cheap to call per row (a queued call goes out at most every
  // 50 ms, and always for the last row).
  void Progress(qint64 pPosition, qint64 pMaximum);

private:
  int fAttempt;
  std::shared_ptr<RProgressSink> fSink;
};

// Runs `pWork` on a thread of its own as one write unit (above). `pProgress` (may be empty) and then
// `pDone` run on the thread of `pContext`, by queued calls; `pDone` gets "" once the unit committed, else
// the failure's message (a lost server as kLostLinkMessage). Nothing is called back once `pContext` has
// gone. Returns at once; the thread frees itself. The returned thread may be waited for (QThread::wait),
// never deleted.
QThread* RunWriteUnitOffThread(QObject* pContext, std::function<void(TOffThreadUnit& unit)> pWork,
                               std::function<void(qint64 position, qint64 maximum)> pProgress,
                               std::function<void(const QString& error)> pDone);

// The same for a screen that needs the outcome before it goes on: processes the screen's events (paint,
// progress, timers) until the unit has ended, and returns "" or the failure's message. The caller keeps
// its commands that could start the unit again disabled meanwhile. Should the program be ending, it waits
// for the worker before returning.
QString RunWriteUnitOffThreadWaiting(std::function<void(TOffThreadUnit& unit)> pWork,
                                     std::function<void(qint64 position, qint64 maximum)> pProgress);
