#pragma once
// The one write unit over any connection of a program: the till's main transaction (pos/core/WriteUnit.h),
// a worker's own connection, the cloud import's.
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Exception.h"

class TFDConnection;
class TFDTransaction;
class TPreparedStatements;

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

// ---- Many small units in few transactions ----
// The lines of an import, each all or nothing: every unit runs within a savepoint of its own, inside a
// transaction that commits about every `CommitEveryMs` milliseconds, so that a run costs a commit per batch
// instead of one per line. The batch holds the rows it changed until it commits, so it stays short: a till
// that sells one of them waits at most that long.
struct RLineUnitBatch {
  int CommitEveryMs = 200;
  // Runs of one unit in all while another till's change stops it.
  int Conflicts = 3;
};

// Runs units 0 .. count - 1 in order in transactions `t` of `c`. `work(i, sql)` does unit i's writes through
// `sql`, statements prepared once per transaction (`sql` is cleared before each commit); it keeps unit i's
// outcome itself and sets all of it on every run, as a unit may run again. A unit that throws is undone
// alone and `failed(i, error)` hears of it, and the next unit goes on. A unit stopped by another till's
// change is undone, the units before it are committed, and it runs again on a fresh transaction (up to
// `Conflicts` runs, then it fails). A batch lost before its commit (the server's link dropped) runs again
// once from its first unit, after connecting again; a failed commit, or the second loss, fails each unit
// of the batch (a commit that failed may have landed, so nothing runs again after one). Nothing is started
// again afterwards.
void RunLineUnits(TFDConnection& c, TFDTransaction& t, int count,
                  const std::function<void(int unit, TPreparedStatements& sql)>& work,
                  const std::function<void(int unit, const std::exception& error)>& failed,
                  const RLineUnitBatch& batch = {});
