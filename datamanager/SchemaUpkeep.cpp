#include "datamanager/SchemaUpkeep.h"

#include <QtSql/QSqlQuery>

#include "datamanager/IndexStep.h"
#include "shared/FDConnection.h"

int RepairSalesWithoutUser(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    QSqlQuery u = ExecSql(connection.Db(), "select min(USERID) from USERS");
    const QVariant lowest = u.next() ? u.value(0) : QVariant();
    u.finish();
    int changed = 0;
    if (!lowest.isNull()) {
      for (const char* table : {"OPENTABLETEMP", "OPENTABEL"})
        changed += ExecSql(connection.Db(), QString("update %1 set USERID = ? where USERID = 0").arg(table), {lowest})
                       .numRowsAffected();
    }
    transaction.Commit();
    return changed;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

QString ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress) {
  const QString indexes = ApplyIndexStep(connection, transaction);
  if (progress) progress(1, 2, "index step: " + (indexes.isEmpty() ? QStringLiteral("done") : indexes));
  if (!indexes.isEmpty()) return indexes;
  try {
    const int repaired = RepairSalesWithoutUser(connection, transaction);
    if (progress) progress(2, 2, QString("repair: %1 sales without a user given the lowest user").arg(repaired));
  } catch (const EDatabaseError& e) {
    return "Repair of sales without a user: " + e.Message();
  }
  return QString();
}
