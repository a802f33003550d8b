#pragma once
// One unit of tender work on the store: everything the unit writes is committed together or not at all.
// A failure rolls the unit back and tells the cashier what to do; a lost server link is reported as such
// and the next try connects again.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace tender {

// Commits the main transaction's earlier work, runs `work` in a fresh one and commits it. On any failure
// rolls back, shows `failureText` (or the lost-link message) with the reason and returns false.
bool RunTenderUnit(const QString& failureText, const std::function<void(const QSqlDatabase&)>& work);

// The store connection's database with the main transaction open.
QSqlDatabase TenderDb();

}  // namespace tender
