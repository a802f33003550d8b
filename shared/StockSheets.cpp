/*
 * Looks up stock sheets by name and inserts one when the name is new. Making a sheet and choosing
 * a free name both pass through the same row lock, which lasts until the caller's transaction
 * ends, so the name found free and the sheet inserted under it belong in one transaction.
 */
#include "shared/StockSheets.h"

#include <QtCore/QDateTime>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

// Gives 0 when no sheet has the name, and callers use that as "not found", so a real key must not
// be 0.
int SheetByName(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db, "select first 1 STOCKTAKEID from STOCKTAKES where STOCKTAKE = ? order by STOCKTAKEID",
                        {pName});
  return q.next() ? q.value(0).toInt() : 0;
}

// Sheets are made one at a time: Firebird locks a row of a select "with lock" as it is fetched.
void LockSheetMaking(const QSqlDatabase& db) {
  ExecSql(db, "select YOURKEY from YOURINFO where YOURKEY = 1 with lock").next();
}

}  // namespace

QString FreeStockSheetName(const QSqlDatabase& db, const QString& pName) {
  const QString name = pName.trimmed();
  LockSheetMaking(db);
  QString free = name;
  // With "Count" and "Count 2" taken, n reaches 3 and the result is "Count 3".
  for (int n = 2; SheetByName(db, free); ++n) free = name + " " + QString::number(n);
  return free;
}

bool IsSnapshotSheet(const QString& pType) {
  return pType == QLatin1String("snapShotAll") || pType == QLatin1String("snapShotItems");
}

int FindOrMakeStockSheet(const QSqlDatabase& db, const RStockSheet& pSheet, const std::function<qint64()>& pNewKey) {
  const QString name = pSheet.Name.trimmed();
  // An existing sheet is returned without taking the lock, whatever its type or status; the other
  // fields of pSheet are then ignored.
  if (const int id = SheetByName(db, name)) return id;
  LockSheetMaking(db);
  // Looks again under the lock, since another connection may have made the sheet after the first
  // look.
  if (const int id = SheetByName(db, name)) return id;
  // Runs before the insert, or it would lock the new sheet too. "Is distinct from" also catches
  // rows where the flag is null.
  ExecSql(db, "update STOCKTAKES set LOCKSTOCKTAKE = true where LOCKSTOCKTAKE is distinct from true");
  const qint64 id = pNewKey();
  const QDateTime now = platform::Clock::Now();
  // A pending sheet gets a null PROCESS_TIMESTAMP; any other status is stamped with the time of
  // making.
  ExecSql(db,
          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, HIDESTOCKTAKE, GUID, "
          "LOCKSTOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, PROCESS_TIMESTAMP, MOVED_FROM, MOVED_TO, MOVED_OUT, "
          "DESCRIPTION, TEMPLATE_TYPE) values (?, ?, ?, ?, false, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, name, now, now, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), IsSnapshotSheet(pSheet.Type),
           pSheet.Type, pSheet.Status,
           pSheet.Status == QLatin1String("Pending") ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(now),
           pSheet.FromLocation.trimmed().toUpper(), pSheet.ToLocation.trimmed().toUpper(),
           pSheet.OutLocation.trimmed().toUpper(), pSheet.Description.trimmed(),
           pSheet.IsTemplate ? QStringLiteral("template") : QString()});
  return int(id);
}

}  // namespace stock
