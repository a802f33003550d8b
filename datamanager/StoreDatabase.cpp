#include "datamanager/StoreDatabase.h"

#include <ibase.h>

#include "datamanager/SchemaHistory.h"
#include "shared/FDConnection.h"
#include "shared/FirebirdServices.h"
#include "shared/InstallationSecrets.h"

namespace {

QString Quoted(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

}  // namespace

QString StoreDatabaseVersion() { return QStringLiteral("3.4.84.0"); }

void CreateEmptyDatabase(const QString& path) {
  if (path.trimmed().isEmpty()) throw EDatabaseError("No database path is given");
  if (!IsServerPath(path) && QFileInfo::exists(path))
    throw EDatabaseError(QString("The database %1 exists already").arg(path));
  UseSharedEmbeddedEngine();
  const DbCredentials credentials = StoreDbCredentials(path);
  const QByteArray statement = QString("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 16384 "
                                       "DEFAULT CHARACTER SET UTF8")
                                   .arg(Quoted(path), Quoted(credentials.User), Quoted(credentials.Password))
                                   .toUtf8();
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  if (isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr)) {
    throw EDatabaseError(QString("Cannot create the database %1: %2").arg(path, FbStatusText(status)));
  }
  // The new store's access codes are kept under this installation's secrets: they are made with the
  // store, here, and copied to every other till from here. A store without them is no use.
  try {
    MakeInstallationSecrets();
  } catch (const platform::Exception& e) {
    isc_drop_database(status, &db);
    throw EDatabaseError(QString("Cannot create the database %1: %2").arg(path, e.Message()));
  }
  isc_detach_database(status, &db);
}

void CreateStoreDatabase(const QString& path, const ProgressFn& progress) {
  const QList<ScriptFailure> failures = CreateStoreDatabaseFromHistory(path, progress);
  if (failures.isEmpty()) return;
  // A new database must come out whole; a half-made one is no use to anybody.
  if (!IsServerPath(path)) QFile::remove(path);
  QStringList lines;
  for (const ScriptFailure& f : failures) lines << FailureText(f).replace('\n', ": ");
  throw EDatabaseError(QString("The store database %1 could not be made:\n%2").arg(path, lines.join('\n')));
}
