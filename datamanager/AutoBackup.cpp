/*
 * Takes a Firebird backup into a temporary .fbk file, zips that file into a dated archive and
 * removes it again. AutoBackup runs these steps in order and reports through the log, the progress
 * callback and its result. The backup fills the first half of the progress and the zipping the
 * second. A folder that cannot be made ends the call with an exception, whereas a
 * platform::Exception from the backup or an error text from libzip ends up in the result.
 */
#include "datamanager/AutoBackup.h"

#include <zip.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QUuid>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/FirebirdServices.h"
#include "shared/SetupIni.h"

namespace {

// mkpath also creates missing parents and succeeds when the folder is already there, so repeated
// runs on one day or month pass.
void MakeFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) throw platform::Exception("Cannot create " + folder);
}

// A profile name is outside input: nothing in it may climb out of the backup folder.
QString SafeFilePart(QString name) {
  // Separators, colons and control characters become underscores first, then a leading dot does:
  // "../a" turns into ".._a" and then "_._a".
  for (QChar& c : name)
    if (c == '/' || c == '\\' || c.unicode() < 0x20 || c == ':') c = '_';
  while (name.startsWith('.')) name[0] = '_';
  return name;
}

// Maps libzip's fraction from 0 to 1 onto 50 to 100, so 0.5 reports 75. The pointer refers to the
// caller's function object, which outlives the zip_close call that triggers these callbacks.
void ZipProgress(zip_t*, double fraction, void* data) {
  const auto* progress = static_cast<const BackupProgressFn*>(data);
  if (*progress) (*progress)(50 + int(fraction * 50));
}

// Zips `file` as the one entry `entryName` into the new archive `archive`; "" or the error.
QString ZipOneFile(const QString& archive, const QString& file, const QString& entryName, const BackupProgressFn& progress) {
  int error = 0;
  // ZIP_EXCL: an archive that appeared meanwhile is left alone.
  zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!zip) {
    // Without an archive handle there is nothing to ask for the message, so it is built from the
    // error code. The text is copied before zip_error_fini releases it.
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
  }
  zip_source_t* source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
  if (!source || zip_file_add(zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
    const QString text = QString::fromUtf8(zip_strerror(zip));
    // zip_file_add takes over the source only when it succeeds; after a failure it must be freed
    // here. The message is read first because it belongs to the archive that zip_discard frees.
    if (source) zip_source_free(source);
    zip_discard(zip);
    return text;
  }
  zip_register_progress_callback_with_state(zip, 0.01, ZipProgress, nullptr, const_cast<BackupProgressFn*>(&progress));
  // The file is read, compressed and written in this call, so it must exist until then. When
  // closing fails the handle stays open and has to be discarded.
  if (zip_close(zip) < 0) {
    const QString text = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    QFile::remove(archive);
    return text;
  }
  return QString();
}

}  // namespace

// The month name follows the system's locale, so the folder's name depends on the machine's
// language.
QString BackupMonthFolderName(const QDate& date) { return QLocale::system().toString(date, "MMMyy"); }

QString FreeBackupName(const QString& folder, const QString& dbName, const QDate& date) {
  const QString base = SafeFilePart(dbName) + date.toString("ddMMyyyy");
  QString name = base + ".zip";
  // The folder must end with a slash, since the name is simply appended. If Shop14122026.zip
  // exists, Shop14122026_1.zip is tried next.
  for (int n = 1; QFileInfo::exists(folder + name); ++n) name = base + "_" + QString::number(n) + ".zip";
  return name;
}

RAutoBackup AutoBackup(const QString& database, const QString& dbName, const QString& programFolder,
                       const BackupLogFn& log, const BackupProgressFn& progress) {
  log("Starting auto backup...");
  log(QString());
  log(database);
  const QString updates = programFolder + "db backup/updates/";
  MakeFolder(updates);
  const QDate today = platform::Clock::Date();
  const QString month = updates + BackupMonthFolderName(today) + "/";
  MakeFolder(month);
  log("Backup to " + month);
  const QString name = FreeBackupName(month, dbName, today);
  log("File name " + name);
  log("Please wait...");
  if (progress) progress(0);

  RAutoBackup result;
  // The random part keeps two runs in the same month folder from writing to one temporary file.
  const QString stream = month + ".backup-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fbk";
  QString error;
  try {
    // The size is 0 when the file cannot be found from this machine; the callback then skips its
    // reports, which also avoids dividing by zero.
    const qint64 size = QFileInfo(DatabaseLocalPart(database)).size();
    FbBackupDatabaseToLocalFile(database, stream, StoreDbCredentials(database), [&](qint64 received) {
      // With 30 of 100 bytes received this reports 15. The cap of 49 holds the first half below
      // the zipping's 50, even if the stream outgrows the database file.
      if (progress && size > 0) progress(int(std::min<qint64>(49, received * 50 / size)));
    });
    QString entry = QFileInfo(DatabaseLocalPart(database)).completeBaseName();
    // A file name such as ".fdb" has an empty base name, and the entry needs one.
    if (entry.isEmpty()) entry = "database";
    error = ZipOneFile(month + name, stream, SafeFilePart(entry) + ".fbk", progress);
  } catch (const platform::Exception& e) {
    error = e.Message();
  }
  // Runs after success and after a caught error alike, once the archive is closed and no longer
  // reads the stream.
  QFile::remove(stream);
  log(QString());
  if (error.isEmpty() && QFileInfo::exists(month + name)) {
    log("Auto backup done");
    result.Done = true;
    result.Archive = month + name;
  } else {
    log("Error during auto backup");
    if (!error.isEmpty()) log(error);
    result.Error = error;
  }
  // Sent after a failure too, so 100 means finished, not successful; Done tells which.
  if (progress) progress(100);
  return result;
}

QString ZipBackupFile(const QString& archive, const QString& file, const QString& entryName,
                      const BackupProgressFn& progress) {
  return ZipOneFile(archive, file, entryName, progress);
}
