#pragma once
// Telling a lost race with another till from other database failures.

#include <QtCore/QString>

// True for the driver's text of a lost race with another transaction (update conflict, deadlock, lock
// conflict, a row deleted meanwhile): the work can run again whole after a rollback.
bool IsUpdateConflict(const QString& message);
