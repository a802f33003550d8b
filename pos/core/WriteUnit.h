#pragma once
// One unit of writes on the till's main transaction.
#include <QtSql/QSqlDatabase>
#include <functional>

// Runs `work` in one transaction of the main connection: committed whole or rolled back whole. A unit that
// lost a race with another till (an update conflict) runs again, three tries in all. Any other failure, or
// the last conflict, is rethrown after the rollback; a lost link is dropped first, so that LinkLost() says
// so and the next start connects again. Otherwise the main transaction is started again afterwards, for
// the screen's next piece of work.
void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work);
