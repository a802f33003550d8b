#include "shared/WriteUnitCore.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <algorithm>
#include <atomic>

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
