#include "datamanager/SchemaUpkeep.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

const std::vector<SpeedIndex>& SpeedIndexes() {
  static const std::vector<SpeedIndex> list{
      // Cash-up: till transactions and shift records of a period or a drawer.
      {"I_TRANSACT_T_DATE_TS", "TRANSACT", "T_DATE_TS"},
      {"I_TRANSACT_TDATESTAMP", "TRANSACT", "TDATESTAMP"},
      {"I_FLOATINTILL_CREG_END", "FLOATINTILL", "CREGNAMEID, ENDSHIFT"},
      {"I_FLOATINTILL_CREG_START", "FLOATINTILL", "CREGNAMEID, STARTSHIFT"},
      {"I_FLOATINTILL_ENDSHIFT", "FLOATINTILL", "ENDSHIFT"},
      {"I_CASHUPDETAILS_FLOAT", "CASHUPDETAILS", "CDT_FLOATIDID, CDT_SHIFTSTART"},
      {"I_CASHUPTOTALS_FLOAT", "CASHUPTOTALS", "CUT_FLOATIDID"},
      {"I_CASHUPTOTALS_DATE", "CASHUPTOTALS", "CUT_DATE"},
      {"I_CASHDROP_CREG", "CASHDROP", "CHD_CREGID"},
      {"I_CASHDROP_FLOAT", "CASHDROP", "CHD_FLOATID"},
      {"I_PRODUCTCREDIT_OTID", "PRODUCTCREDIT", "OPENTABLEID"},
      {"I_PETICASH_TRANSACTID", "PETICASH", "TRANSACTID"},
      {"I_CLOCKIN_DATE", "CLOCKIN", "CLOCKINDATE"},
  };
  return list;
}

QStringList ApplySpeedIndexes(TFDConnection& connection, TFDTransaction& transaction) {
  QStringList created;
  for (const SpeedIndex& index : SpeedIndexes()) {
    transaction.StartTransaction();
    QSqlQuery q = ExecSql(connection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {index.Name});
    const bool exists = q.next();
    q.finish();
    if (exists) continue;
    // Names come from the list above, never from outside.
    ExecSql(connection.Db(), QString("create index %1 on %2 (%3)").arg(index.Name, index.Table, index.Columns));
    transaction.Commit();
    created << index.Name;
  }
  if (transaction.Active()) transaction.Commit();
  return created;
}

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

void ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress) {
  const QStringList created = ApplySpeedIndexes(connection, transaction);
  if (progress) progress(1, 2, "index step: " + (created.isEmpty() ? QStringLiteral("nothing to add") : created.join(", ")));
  const int repaired = RepairSalesWithoutUser(connection, transaction);
  if (progress) progress(2, 2, QString("repair: %1 sales without a user given the lowest user").arg(repaired));
}
