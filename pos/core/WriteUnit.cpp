#include "pos/core/WriteUnit.h"

#include "pos/core/RecipeDeduction.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

#include <atomic>

namespace {

std::atomic<int> gRetries{0};

void StartQuietly(TFDTransaction& t) {
  try {
    t.StartTransaction();
  } catch (const platform::Exception&) {
  }
}

// Undoes what the unit wrote; true when the link to the server was lost with it.
bool RollBack(TFDTransaction& t) {
  try {
    t.Rollback();
  } catch (const platform::Exception&) {
    t.Reset();
  }
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  return c.DropIfLost() || c.LinkLost();
}

}  // namespace

void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work) {
  TFDTransaction& t = dmDBConnection->MainTransaction;
  for (int attempt = 1;; ++attempt) {
    // A failure that is not the program's own is told as one, once the unit is undone.
    QString foreign;
    try {
      // Starting also connects again after a lost server.
      t.StartTransaction();
      try {
        work(dmDBConnection->QueltoDBConnection.Db());
      } catch (const platform::Exception&) {
        throw;
      } catch (const std::exception& e) {
        foreign = QString::fromUtf8(e.what());
        throw;
      } catch (...) {
        foreign = QStringLiteral("an unknown error");
        throw;
      }
      t.Commit();
      break;
    } catch (const platform::Exception& e) {
      const bool lost = RollBack(t);
      if (!lost && attempt < 3 && IsUpdateConflict(e.Message())) {
        ++gRetries;
        continue;
      }
      // The screen reads on in a fresh transaction; after a lost link the next piece of work connects.
      if (!lost) StartQuietly(t);
      throw;
    } catch (...) {
      if (!RollBack(t)) StartQuietly(t);
      throw EWriteUnitFailed(foreign.isEmpty() ? QStringLiteral("an unknown error") : foreign);
    }
  }
  // The unit is committed; the next piece of work connects again if this start fails.
  StartQuietly(t);
}

int WriteUnitRetries() { return gRetries.load(); }
