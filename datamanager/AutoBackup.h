#pragma once
// The backup before an update: the store database, taken through the Firebird backup service (a
// consistent copy, also of a database on a server), zipped into "db backup/updates/<month>/" of the
// program folder under the profile's name and the date. An archive that exists is never overwritten.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <functional>

// The month folder's name: short month name and two-digit year ("Dec26").
QString BackupMonthFolderName(const QDate& date);
// The archive's name in `folder` for `dbName` on `date`: name + "ddMMyyyy" + ".zip", or, when that is
// taken, with "_1", "_2", ... before ".zip"; the first name that is free. Characters that would reach
// outside the folder are replaced.
QString FreeBackupName(const QString& folder, const QString& dbName, const QDate& date);

struct RAutoBackup {
  bool Done = false;
  QString Archive;  // the archive's full path
  QString Error;    // why there is none
};

using BackupLogFn = std::function<void(const QString&)>;
using BackupProgressFn = std::function<void(int percent)>;

// Backs `database` up into a new archive below `programFolder`; logs its steps. Throws platform::Exception
// "Cannot create <folder>" when a backup folder cannot be made.
RAutoBackup AutoBackup(const QString& database, const QString& dbName, const QString& programFolder,
                       const BackupLogFn& log, const BackupProgressFn& progress = {});

// Zips `file` as the one entry `entryName` into the new archive `archive` (an archive that is there is left
// alone); empty, or libzip's reason. Progress runs from 50 to 100, after a backup's first half.
QString ZipBackupFile(const QString& archive, const QString& file, const QString& entryName,
                      const BackupProgressFn& progress = {});
