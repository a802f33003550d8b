#pragma once
// Another till on the same store database: it holds a change to a row that a close writes, and each time
// the close has come to wait on that row it lets go as the test asks: it commits (the close meets an update
// conflict and runs again) and holds the row again, or it does something else once (kill the server) and
// ends.
//
// Holding the row again must leave no gap the close's next run could slip through: two holders take
// turns. The next one already waits on the row when the one holding it commits; its change then meets the
// conflict too and runs again at once inside the server, while the close still has to undo its run and
// start another.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "shared/FDConnection.h"

namespace cashupday {

namespace othertill {

// One connection on a thread of its own (a connection works only on the thread that opened it), doing
// what it is told in turn.
class THolder {
public:
  enum class EStep { Hold, Commit, Rollback };
  THolder(QString pPath, QString pHold) : fPath(std::move(pPath)), fHold(std::move(pHold)) {
    fThread = QThread::create([this] { Run(); });
    fThread->start();
    std::unique_lock<std::mutex> l(fMutex);
    fChanged.wait(l, [this] { return fAttachment != 0 || !fError.isEmpty(); });
  }
  ~THolder() {
    {
      std::lock_guard<std::mutex> l(fMutex);
      fQuit = true;
    }
    fChanged.notify_all();
    fThread->wait(60000);
    delete fThread;
  }
  void Tell(EStep pStep) {
    {
      std::lock_guard<std::mutex> l(fMutex);
      fSteps.push_back(pStep);
    }
    fChanged.notify_all();
  }
  // Until every step told is done; false when one failed.
  bool Done() {
    std::unique_lock<std::mutex> l(fMutex);
    fChanged.wait(l, [this] { return (fSteps.empty() && !fBusy) || !fError.isEmpty(); });
    return fError.isEmpty();
  }
  qint64 Attachment() const { return fAttachment; }
  std::string Error() {
    std::lock_guard<std::mutex> l(fMutex);
    return fError.toStdString();
  }

private:
  void Run() {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
      TFDConnection till("other_till_" + id);
      till.Database = fPath;
      // Its change runs again on the version the holder before committed.
      till.ReadCommitted = true;
      till.Open();
      TFDTransaction t(till);
      t.StartTransaction();
      QSqlQuery q = ExecSql(till.Db(), "select current_connection from rdb$database");
      const qint64 attachment = q.next() ? q.value(0).toLongLong() : -1;
      q.finish();
      t.Commit();
      {
        std::lock_guard<std::mutex> l(fMutex);
        fAttachment = attachment;
      }
      fChanged.notify_all();
      QString again = fHold;
      again.replace("'", "''");
      again = "execute block as declare n integer = 0; begin while (1 = 1) do begin begin execute statement '" +
              again + "'; leave; when any do begin n = n + 1; if (n > 100) then exception; end end end end";
      for (;;) {
        EStep step;
        {
          std::unique_lock<std::mutex> l(fMutex);
          fChanged.wait(l, [this] { return fQuit || !fSteps.empty(); });
          if (fSteps.empty()) break;
          step = fSteps.front();
          fSteps.pop_front();
          fBusy = true;
        }
        if (step == EStep::Hold) {
          t.StartTransaction();
          ExecSql(till.Db(), again).finish();
        } else if (step == EStep::Commit) {
          t.Commit();
        } else {
          t.Rollback();
        }
        {
          std::lock_guard<std::mutex> l(fMutex);
          fBusy = false;
        }
        fChanged.notify_all();
      }
      if (t.Active()) t.Rollback();
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> l(fMutex);
      fError = QString::fromUtf8(e.what());
      if (fError.isEmpty()) fError = QStringLiteral("failed");
    }
    fChanged.notify_all();
  }

  QString fPath, fHold;
  QThread* fThread = nullptr;
  std::mutex fMutex;
  std::condition_variable fChanged;
  std::deque<EStep> fSteps;
  bool fQuit = false, fBusy = false;
  std::atomic<qint64> fAttachment{0};
  QString fError;
};

}  // namespace othertill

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
  using THolder = othertill::THolder;
  void Run() {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
      TFDConnection monitor("other_till_monitor_" + id);
      monitor.Database = fPath;
      monitor.Open();
      TFDTransaction m(monitor);
      THolder first(fPath, fHold), second(fPath, fHold);
      THolder* holders[2] = {&first, &second};
      int now = 0;
      holders[now]->Tell(THolder::EStep::Hold);
      if (!holders[now]->Done()) throw std::runtime_error(holders[now]->Error());
      fHolding = true;
      const QVariantList mine{first.Attachment(), second.Attachment()};
      while (!fStop) {
        if (!WaitedOn(m, monitor, mine)) {
          holders[now]->Tell(THolder::EStep::Rollback);
          holders[now]->Done();
          break;
        }
        ++fWaits;
        if (fOnWaited) {
          fOnWaited();
          break;
        }
        THolder* next = holders[1 - now];
        next->Tell(THolder::EStep::Hold);
        WaitRunning(m, monitor, next->Attachment());
        holders[now]->Tell(THolder::EStep::Commit);
        if (!holders[now]->Done()) throw std::runtime_error(holders[now]->Error());
        if (!next->Done()) throw std::runtime_error(next->Error());
        now = 1 - now;
      }
    } catch (const std::exception& e) {
      if (!fOnWaited) fError = QString::fromUtf8(e.what());
    }
    fDone = true;
  }
  // True once a statement of an attachment not the other till's own has been running on the row for a
  // while (it waits on the lock); false when stopped first.
  bool WaitedOn(TFDTransaction& m, TFDConnection& monitor, const QVariantList& pMine) {
    qint64 seen = -1;
    while (!fStop) {
      m.StartTransaction();
      QSqlQuery q = ExecSql(monitor.Db(),
                            "select first 1 MON$STATEMENT_ID from MON$STATEMENTS where MON$STATE = 1 and "
                            "MON$ATTACHMENT_ID <> current_connection and MON$ATTACHMENT_ID not in (?, ?) and "
                            "MON$SQL_TEXT containing ?",
                            {pMine[0], pMine[1], fWaitedOn});
      const qint64 now = q.next() ? q.value(0).toLongLong() : -1;
      q.finish();
      m.Commit();
      if (now != -1 && now == seen) return true;
      seen = now;
      QThread::msleep(150);
    }
    return false;
  }
  // Until the next holder's change runs (it queues behind the holder).
  void WaitRunning(TFDTransaction& m, TFDConnection& monitor, qint64 pAttachment) {
    for (int i = 0; i < 500; ++i) {
      m.StartTransaction();
      QSqlQuery q = ExecSql(monitor.Db(),
                            "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID = ?",
                            {pAttachment});
      const bool running = q.next() && q.value(0).toInt() > 0;
      q.finish();
      m.Commit();
      if (running) return;
      QThread::msleep(10);
    }
  }

  QString fPath, fHold, fWaitedOn;
  std::function<void()> fOnWaited;
  QThread* fThread = nullptr;
  std::atomic<bool> fStop{false}, fHolding{false}, fDone{false};
  std::atomic<int> fWaits{0};
  QString fError;
};

}  // namespace cashupday
