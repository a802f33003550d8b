#pragma once
// The access plan Firebird chose for a statement, so a test can see that a path reads through its index.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

namespace testsupport {

// The plan of `sql` prepared on `db`, as SET PLAN shows it (spaces simplified); a text saying why when the
// statement does not prepare.
QString PlanOf(const QSqlDatabase& db, const QString& sql);

}  // namespace testsupport
