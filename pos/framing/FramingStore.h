#pragma once
// The store for a framing screen's read; a link lost before opens again here, so the next try after the
// server is back works.
#include <QtSql/QSqlDatabase>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace framing {

inline QSqlDatabase Store() {
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace framing
