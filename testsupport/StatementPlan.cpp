/*
 * Prepares a statement through Qt, takes the native Firebird handle out of its result and asks the
 * client library for the plan; failures come back as text, not as exceptions.
 */
#include "testsupport/StatementPlan.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlResult>
#include <ibase.h>

namespace testsupport {

QString PlanOf(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) return "not prepared: " + q.lastError().text();
  const QVariant handle = q.result()->handle();
  if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_stmt_handle>()) return "no statement handle";
  isc_stmt_handle statement = *static_cast<const isc_stmt_handle*>(handle.constData());
  const char item = isc_info_sql_get_plan;
  char buffer[8192] = {};
  ISC_STATUS_ARRAY status{};
  if (isc_dsql_sql_info(status, &statement, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_get_plan)
    return "no plan";
  // The reply holds one item byte, a two-byte length with its low byte first, then the text, which
  // therefore starts at offset 3.
  const int length = int(isc_vax_integer(buffer + 1, 2));
  return QString::fromUtf8(buffer + 3, length).simplified();
}

}  // namespace testsupport
