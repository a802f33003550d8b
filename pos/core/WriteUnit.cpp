#include "pos/core/WriteUnit.h"

#include "pos/core/RecipeDeduction.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

void StartQuietly(TFDTransaction& t) {
  try {
    t.StartTransaction();
  } catch (const platform::Exception&) {
  }
}

}  // namespace

void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work) {
  TFDTransaction& t = dmDBConnection->MainTransaction;
  for (int attempt = 1;; ++attempt) {
    try {
      // Starting also connects again after a lost server.
      t.StartTransaction();
      work(dmDBConnection->QueltoDBConnection.Db());
      t.Commit();
      break;
    } catch (const platform::Exception& e) {
      try {
        t.Rollback();
      } catch (const platform::Exception&) {
        t.Reset();
      }
      const bool lost = dmDBConnection->QueltoDBConnection.DropIfLost();
      if (!lost && attempt < 3 && IsUpdateConflict(e.Message())) continue;
      // The screen reads on in a fresh transaction; after a lost link the next piece of work connects.
      if (!lost) StartQuietly(t);
      throw;
    }
  }
  // The unit is committed; the next piece of work connects again if this start fails.
  StartQuietly(t);
}
