/*
 * Makes and restores zipped Firebird backups of a store database. BackupDatabase streams the
 * backup into a uniquely named temporary file, zips that into the month folder and then removes
 * it. RestoreBackup goes the other way: it unpacks the zip if there is one, restores into a
 * temporary database and renames that to RestoreTarget as its last step. Both catch
 * platform::Exception and hand its text back in the result's Error.
 */
#include "pos/sync/CloudBackup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include "datamanager/AutoBackup.h"
#include "platform/Exception.h"
#include "platform/ZipArchive.h"
#include "shared/FirebirdServices.h"
#include "shared/SetupIni.h"

namespace cloudsync {

namespace {

// A backup entry is inflated to disk; nothing a store holds comes near this.
constexpr qint64 kMaxBackupBytes = qint64(64) << 30;

// The folder must end with "/", as the name is appended directly. Keeping temporary files in the
// destination folder lets the later rename stay on one volume.
QString TempName(const QString& pFolder, const char* pSuffix) {
  return pFolder + QStringLiteral(".quelto-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
         QString::fromLatin1(pSuffix);
}

// Qt gives an empty canonical path for a file that does not exist, so the cleaned absolute path
// stands in and two missing files can still be compared.
QString Canonical(const QString& pPath) {
  const QFileInfo info(pPath);
  const QString c = info.canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

}  // namespace

bool IsLocalDatabase(const QString& pDatabase) {
  return !pDatabase.trimmed().isEmpty() && DatabaseServerPart(pDatabase.trimmed()).isEmpty();
}

QString BackupMonthFolder(const QString& pProgramFolder, const QDate& pDay) {
  QString root = pProgramFolder;
  if (!root.endsWith(u'/')) root += u'/';
  return root + QStringLiteral("db backup/") + BackupMonthFolderName(pDay) + u'/';
}

RDatabaseBackup BackupDatabase(const QString& pDatabase, const QString& pProgramFolder, const QDate& pDay,
                               const std::function<void(int)>& pProgress) {
  RDatabaseBackup result;
  if (!IsLocalDatabase(pDatabase)) {
    result.Error = QStringLiteral("Please backup your server");
    return result;
  }
  const QString folder = BackupMonthFolder(pProgramFolder, pDay);
  if (!QDir().mkpath(folder)) {
    result.Error = QStringLiteral("Cannot create ") + folder;
    return result;
  }
  // "store.2024.fdb" gives "store.2024"; a file called just ".fdb" gives nothing and falls back to
  // "database".
  QString base = QFileInfo(pDatabase).completeBaseName();
  if (base.isEmpty()) base = QStringLiteral("database");
  const QString archive = folder + FreeBackupName(folder, base, pDay);
  const QString stream = TempName(folder, ".fbk");
  // Calling an empty std::function throws, so every report goes through this check.
  const auto progress = [&](int p) {
    if (pProgress) pProgress(p);
  };
  progress(0);
  try {
    const qint64 size = QFileInfo(pDatabase).size();
    // The stream fills the first half of the progress: 100 MB received of a 200 MB database gives
    // 25. The cap at 49 holds when more arrives than expected, and a size of 0 would divide by
    // zero.
    FbBackupDatabaseToLocalFile(pDatabase, stream, StoreDbCredentials(pDatabase), [&](qint64 received) {
      if (size > 0) progress(int(std::min<qint64>(49, received * 50 / size)));
    });
    result.Error = ZipBackupFile(archive, stream, base + QStringLiteral(".fbk"), progress);
  } catch (const platform::Exception& e) {
    result.Error = e.Message();
  }
  QFile::remove(stream);
  if (result.Error.isEmpty() && QFileInfo::exists(archive)) result.Archive = archive;
  else if (result.Error.isEmpty()) result.Error = archive + QStringLiteral(" could not be written.");
  // 100 is reported after a failed run too, so success has to be read from the result.
  progress(100);
  return result;
}

QString RestoreTarget(const QString& pBackupFile) {
  return QFileInfo(pBackupFile).absolutePath() + QStringLiteral("/QUELTOPOS_Restore.FDB");
}

RRestoreResult RestoreBackup(const QString& pBackupFile, const QString& pOpenDatabase) {
  RRestoreResult result;
  const QString target = RestoreTarget(pBackupFile);
  // This test comes before any file is created, so a refused restore leaves the folder as it was.
  if (QFileInfo::exists(target) || (IsLocalDatabase(pOpenDatabase) && Canonical(target) == Canonical(pOpenDatabase))) {
    result.TargetExisted = true;
    result.Error = target + QStringLiteral(" is there already: it was left as it is. Move or rename it, then "
                                           "restore again.");
    return result;
  }
  if (!QFileInfo(pBackupFile).isFile()) {
    result.Error = pBackupFile + QStringLiteral(" was not found.");
    return result;
  }
  const QString folder = QFileInfo(target).absolutePath() + u'/';
  QString source = pBackupFile;
  QString unpacked;
  const QString partial = TempName(folder, ".FDB");
  try {
    if (pBackupFile.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
      platform::ZipReader zip(pBackupFile);
      std::optional<platform::ZipEntry> backup;
      // The first suitable entry wins; folders, links, names that fail the check and other file
      // types are passed over.
      for (const platform::ZipEntry& e : zip.Entries())
        if (!e.Folder && !e.Link && platform::IsSafeZipEntryName(e.Name) &&
            (e.Name.endsWith(QStringLiteral(".fbk"), Qt::CaseInsensitive) ||
             e.Name.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive))) {
          backup = e;
          break;
        }
      if (!backup) throw platform::Exception(pBackupFile + QStringLiteral(" holds no database backup."));
      unpacked = TempName(folder, ".fbk");
      QFile out(unpacked);
      if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::Exception(unpacked + QStringLiteral(" could not be written."));
      zip.Extract(*backup, out, kMaxBackupBytes);
      // Closing flushes the buffered tail to disk before Firebird reads the file.
      out.close();
      source = unpacked;
    }
    FbRestoreDatabase(source, partial, StoreDbCredentials(partial));
    // rename() never replaces a file: a target that appeared meanwhile is kept.
    if (!QFile::rename(partial, target)) {
      result.TargetExisted = QFileInfo::exists(target);
      throw platform::Exception(target + QStringLiteral(" could not be written; nothing was changed."));
    }
    result.Database = target;
  } catch (const platform::Exception& e) {
    result.Error = e.Message();
  }
  if (!unpacked.isEmpty()) QFile::remove(unpacked);
  // After a successful rename nothing has this name any more; after a failure this removes the
  // half-restored database.
  QFile::remove(partial);
  return result;
}

}  // namespace cloudsync
