#include "shared/WriteUnitCore.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <algorithm>
#include <atomic>

#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

namespace {

std::atomic<int> gRetries{0};

// Undoes what the unit wrote; true when the link to the server was lost with it.
bool RollBack(TFDConnection& c, TFDTransaction& t) {
  try {
    t.Rollback();
  } catch (const platform::Exception&) {
    t.Reset();
  }
  return c.DropIfLost() || c.LinkLost();
}

void BackOff(int attempt) {
  QThread::msleep(std::min(attempt, 10) * (10 + QRandomGenerator::global()->bounded(20)));
}

}  // namespace

void RunWriteUnit(TFDConnection& c, TFDTransaction& t, const std::function<void(const QSqlDatabase& db)>& work,
                  const RUnitTries& tries) {
  int conflicts = 0;
  int lostLinks = 0;
  for (;;) {
    // A failure that is not the program's own is told as one, once the unit is undone.
    QString foreign;
    bool committing = false;
    try {
      // Starting also connects again after a lost server.
      t.StartTransaction();
      try {
        work(c.Db());
      } catch (const platform::Exception&) {
        throw;
      } catch (const std::exception& e) {
        foreign = QString::fromUtf8(e.what());
        throw;
      } catch (...) {
        foreign = QStringLiteral("an unknown error");
        throw;
      }
      committing = true;
      t.Commit();
      return;
    } catch (const platform::Exception& e) {
      if (RollBack(c, t)) {
        if (!committing && ++lostLinks < tries.LostLink) continue;
        throw;
      }
      if (++conflicts < tries.Conflicts && IsUpdateConflict(e.Message())) {
        ++gRetries;
        if (tries.BackOff) BackOff(conflicts);
        continue;
      }
      throw;
    } catch (...) {
      RollBack(c, t);
      throw EWriteUnitFailed(foreign.isEmpty() ? QStringLiteral("an unknown error") : foreign);
    }
  }
}

int WriteUnitRetries() { return gRetries.load(); }

namespace {

const QString kUnitStart = QStringLiteral("savepoint LINE_UNIT");
const QString kUnitUndo = QStringLiteral("rollback to savepoint LINE_UNIT");

QString MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const platform::Exception& e) {
    return e.Message();
  } catch (...) {
    return QString();
  }
}

void Tell(const std::function<void(int, const std::exception&)>& failed, int unit, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    failed(unit, e);
  } catch (...) {
    failed(unit, EWriteUnitFailed(QStringLiteral("an unknown error")));
  }
}

}  // namespace

void RunLineUnits(TFDConnection& c, TFDTransaction& t, int count,
                  const std::function<void(int unit, TPreparedStatements& sql)>& work,
                  const std::function<void(int unit, const std::exception& error)>& failed,
                  const RLineUnitBatch& batch) {
  int first = 0;           // the batch's first unit
  bool lostOnce = false;   // the batch from `first` was lost once already
  int conflictUnit = -1;   // the unit last stopped by another till, and how often
  int conflictRuns = 0;
  while (first < count) {
    int reached = first;  // the unit running when the batch fails
    int end = first;      // units before it are done in this batch
    bool committing = false;
    try {
      t.StartTransaction();
      TPreparedStatements sql(c.Db());
      QElapsedTimer since;
      since.start();
      while (end < count && (end == first || since.elapsed() < batch.CommitEveryMs)) {
        reached = end;
        sql.Exec(kUnitStart);
        std::exception_ptr error;
        try {
          work(end, sql);
        } catch (...) {
          error = std::current_exception();
        }
        if (!error) {
          ++end;
          continue;
        }
        // A lost link takes the whole batch with it.
        if (c.LinkLost()) std::rethrow_exception(error);
        sql.Exec(kUnitUndo);
        if (IsUpdateConflict(MessageOf(error))) {
          const int runs = (conflictUnit == end ? conflictRuns : 0) + 1;
          if (runs < batch.Conflicts) {
            // The units before it are kept; it runs again on a transaction that sees the other till's change.
            conflictUnit = end;
            conflictRuns = runs;
            ++gRetries;
            break;
          }
        }
        Tell(failed, end, error);
        ++end;
      }
      sql.Clear();
      committing = true;
      t.Commit();
      first = end;
      lostOnce = false;
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      RollBack(c, t);
      if (!committing && !lostOnce) {
        lostOnce = true;
        continue;
      }
      const int last = std::max(first + 1, committing ? end : reached + 1);
      for (int unit = first; unit < last; ++unit) Tell(failed, unit, error);
      first = last;
      lostOnce = false;
    }
  }
}
