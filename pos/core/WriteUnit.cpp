#include "pos/core/WriteUnit.h"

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

void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work, const RUnitTries& tries) {
  TFDTransaction& t = dmDBConnection->MainTransaction;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  try {
    RunWriteUnit(c, t, work, tries);
  } catch (...) {
    // The screen reads on in a fresh transaction; after a lost link the next piece of work connects.
    if (!c.LinkLost()) StartQuietly(t);
    throw;
  }
  // The unit is committed; the next piece of work connects again if this start fails.
  StartQuietly(t);
}
