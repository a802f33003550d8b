#include "shared/UpdateConflict.h"

bool IsUpdateConflict(const QString& message) {
  const QString text = message.toLower();
  // A row another transaction deleted meanwhile is a lost race too: the next try reads afresh.
  return text.contains("update conflicts") || text.contains("deadlock") || text.contains("lock conflict") ||
         text.contains("cannot update erased record");
}
