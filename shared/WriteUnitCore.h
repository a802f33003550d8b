#pragma once
// The one write unit over any connection of a program: the till's main transaction (pos/core/WriteUnit.h),
// a worker's own connection, the cloud import's.
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Exception.h"

class TFDConnection;
class TFDTransaction;

// A unit stopped by a failure that is not one of the program's own exceptions (a Currency overflow, a
// library's std::exception): the unit was rolled back, and the message names what failed.
class EWriteUnitFailed : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// How often a unit runs again before its failure is passed on.
struct RUnitTries {
  // Runs in all while another till's change stops it (an update conflict).
  int Conflicts = 3;
  // Waits between those runs, longer each time and not in step with the other till, so that two tills
  // busy on one row stop meeting.
  bool BackOff = false;
  // Runs in all while the link to the server is lost before the commit, each on the connection opened
  // again. A commit that failed may have landed, so a unit never runs again after one.
  int LostLink = 1;
};

// Runs `work` in one transaction `t` of `c`: committed whole or rolled back whole, whatever it throws.
// Started first when it is not (opening a connection dropped after a lost link). A platform::Exception is
// rethrown as it is after the rollback, any other failure as EWriteUnitFailed; a lost link is dropped
// first, so that c.LinkLost() says so. Nothing is started again afterwards.
void RunWriteUnit(TFDConnection& c, TFDTransaction& t, const std::function<void(const QSqlDatabase& db)>& work,
                  const RUnitTries& tries = {});

// How many units of this process ran again after an update conflict (the busy-store load reports it).
int WriteUnitRetries();
