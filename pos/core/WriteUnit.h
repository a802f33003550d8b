#pragma once
// One unit of writes on the till's main transaction.
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Exception.h"

// A unit stopped by a failure that is not one of the program's own exceptions (a Currency overflow, a
// library's std::exception): the unit was rolled back, and the message names what failed.
class EWriteUnitFailed : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Runs `work` in one transaction of the main connection: committed whole or rolled back whole, whatever
// it throws. A unit that lost a race with another till (an update conflict) runs again, three tries in
// all. Any other failure, or the last conflict, is rethrown after the rollback (a failure of another kind
// than platform::Exception as EWriteUnitFailed); a lost link is dropped first, so that LinkLost() says so
// and the next start connects again. Otherwise the main transaction is started again afterwards, for the
// screen's next piece of work.
void RunWriteUnit(const std::function<void(const QSqlDatabase& db)>& work);

// How many units of this process ran again after an update conflict (the busy-store load reports it).
int WriteUnitRetries();
