#pragma once
// Backup and restore of a store database through the Firebird service manager (libfbclient).
// A server path ("host/3050:path") talks to that host's service manager, with the path as the server sees
// it; a local path uses the embedded engine, as the store connection does. Backup files live on the same
// side as the database. Failures throw EDatabaseError with the service's own message, never the password.

#include <QtCore/QString>
#include <functional>

#include "shared/FDConnection.h"

#include <ibase.h>

// Where the service runs and what it is told: "host/port:service_mgr" (or "service_mgr" embedded) and the
// database path on that side.
struct RFbServiceTarget {
  QString Service;
  QString Path;
};
RFbServiceTarget FbServiceTarget(const QString& database);

// Backs `database` (local or server path) up into `backupFile`, a path on the database's side.
void FbBackupDatabase(const QString& database, const QString& backupFile, const DbCredentials& credentials);
// Backs `database` (local or server path) up through the service manager and receives the backup here, into
// the local file `localFile` (created; an existing file is refused), whichever machine holds the database.
// `received` is told the bytes received so far. A failure removes the half-written file.
void FbBackupDatabaseToLocalFile(const QString& database, const QString& localFile, const DbCredentials& credentials,
                                 const std::function<void(qint64 received)>& received = {});
// Turns forced writes of `database` on or off (off: scratch databases of tests and tools only).
void FbSetForcedWrites(const QString& database, bool on, const DbCredentials& credentials);
// Restores `backupFile` (a path on the target's side) into the new database `database` (local or server
// path); an existing file there is left alone and the restore fails.
void FbRestoreDatabase(const QString& backupFile, const QString& database, const DbCredentials& credentials);

// The text of a Firebird status vector, its messages joined by "; ".
QString FbStatusText(const ISC_STATUS* status);
