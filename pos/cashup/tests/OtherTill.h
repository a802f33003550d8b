#pragma once
// Another till on the same store database, on a thread of its own: it holds a change to a row that a
// close writes, and each time the close has come to wait on that row it lets go as the test asks: it
// commits (the close meets an update conflict and runs again) and holds the row again, or it does
// something else once (kill the server) and ends.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <functional>

#include "shared/FDConnection.h"

namespace cashupday {

class TOtherTill {
public:
  // pHold changes the row; pWaitedOn is a piece of the statement text the close waits in.
  TOtherTill(QString pPath, QString pHold, QString pWaitedOn, std::function<void()> pOnWaited = {})
      : fPath(std::move(pPath)), fHold(std::move(pHold)), fWaitedOn(std::move(pWaitedOn)), fOnWaited(std::move(pOnWaited)) {
    fThread = QThread::create([this] { Run(); });
    fThread->start();
    // The row is held before the close starts.
    while (!fHolding && !fDone) QThread::msleep(10);
  }
  ~TOtherTill() { Stop(); }
  void Stop() {
    fStop = true;
    if (fThread) {
      fThread->wait(60000);
      delete fThread;
      fThread = nullptr;
    }
  }
  // How often the close came to wait on the row.
  int Waits() const { return fWaits; }
  QString Error() const { return fError; }

private:
  void Run() {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
      TFDConnection till("other_till_" + id), monitor("other_till_monitor_" + id);
      till.Database = monitor.Database = fPath;
      till.Open();
      monitor.Open();
      TFDTransaction t(till), m(monitor);
      while (!fStop) {
        t.StartTransaction();
        ExecSql(till.Db(), fHold);
        fHolding = true;
        if (!WaitedOn(m, monitor)) {
          t.Rollback();
          break;
        }
        ++fWaits;
        if (fOnWaited) {
          fOnWaited();
          break;
        }
        t.Commit();
      }
    } catch (const std::exception& e) {
      if (!fOnWaited) fError = QString::fromUtf8(e.what());
    }
    fDone = true;
  }
  // True once another attachment's statement on the row has been running for a while (it waits on the
  // lock); false when stopped first.
  bool WaitedOn(TFDTransaction& m, TFDConnection& monitor) {
    qint64 seen = -1;
    while (!fStop) {
      m.StartTransaction();
      QSqlQuery q = ExecSql(monitor.Db(),
                            "select first 1 MON$STATEMENT_ID from MON$STATEMENTS where MON$STATE = 1 and "
                            "MON$ATTACHMENT_ID <> current_connection and MON$SQL_TEXT containing ?",
                            {fWaitedOn});
      const qint64 now = q.next() ? q.value(0).toLongLong() : -1;
      q.finish();
      m.Commit();
      if (now != -1 && now == seen) return true;
      seen = now;
      QThread::msleep(150);
    }
    return false;
  }

  QString fPath, fHold, fWaitedOn;
  std::function<void()> fOnWaited;
  QThread* fThread = nullptr;
  std::atomic<bool> fStop{false}, fHolding{false}, fDone{false};
  std::atomic<int> fWaits{0};
  QString fError;
};

}  // namespace cashupday
