#pragma once
// Copies of the store database kept on this PC and sent to the cloud: a consistent backup through the
// Firebird backup service, zipped into the month folder below "db backup" of the program folder, and the
// way back, a restore into a new database beside the chosen backup. Plain functions, run off the screen's
// thread by the main form (MainUnitCloudBackup.cpp).

#include <QtCore/QDate>
#include <QtCore/QString>
#include <functional>
#include <optional>

namespace cloudsync {

// True for a database file on this PC; false for "host/port:path", which only its server can back up.
bool IsLocalDatabase(const QString& pDatabase);
// "<program folder>/db backup/<month>/" of the day, with its trailing "/".
QString BackupMonthFolder(const QString& pProgramFolder, const QDate& pDay);

struct RDatabaseBackup {
  QString Archive;  // the new zip's full path; empty when none was made
  QString Error;
};
// Backs the local database up into a new zip of the month folder, named after the database file and the
// day (an archive there is never overwritten); `pProgress` gets 0 to 100. A failure leaves no file behind.
RDatabaseBackup BackupDatabase(const QString& pDatabase, const QString& pProgramFolder, const QDate& pDay,
                               const std::function<void(int)>& pProgress = {});

// The database a restore of `pBackupFile` makes: "QUELTOPOS_Restore.FDB" in the backup's folder.
QString RestoreTarget(const QString& pBackupFile);

struct RRestoreResult {
  QString Database;  // the restored database; empty when none was made
  QString Error;
  bool TargetExisted = false;  // the target name was taken: that file was left untouched
};
// Restores a backup (a zip of BackupDatabase, or a Firebird backup file) into RestoreTarget. Never writes
// over a file that is there nor over `pOpenDatabase`; the new database carries its name only once whole.
RRestoreResult RestoreBackup(const QString& pBackupFile, const QString& pOpenDatabase);

}  // namespace cloudsync
