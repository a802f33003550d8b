/*
 * Prepares what the updater's tests run on: a store of an older release, copied from the build's
 * output into the test's own program folder, and helpers to change and inspect it. StoreAt goes
 * through CopyStoreAtVersion, and a test then adds rows or reads results with Sql, which uses a
 * connection apart from the updater's and so sees only what was committed. SetUp empties Log, so a
 * test finds only its own lines there.
 */
#include "datamanager/tests/UpdateFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace updatetest {

void CopyStoreAtVersion(const QString& version, const QString& path) {
  // Made by the build beside the template store (QueltoMakeStore --upto).
  const QString source =
      QFileInfo(qEnvironmentVariable("QUELTO_TEMPLATE_DB")).absolutePath() + "/store-" + version + ".fdb";
  if (!QFile::exists(source)) throw std::runtime_error("no store at " + version.toStdString() + ": build target store_template");
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QFile::copy refuses to overwrite, so a file left at the path has to go first.
  QFile::remove(path);
  if (!QFile::copy(source, path)) throw std::runtime_error("cannot copy the older store");
  // The copy takes over the permissions of its source; the updater needs to write to it.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QVariant Sql(const QString& database, const QString& sql, const QVariantList& params) {
  TFDConnection connection("check-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  connection.Database = database;
  connection.Open();
  TFDTransaction transaction(connection);
  transaction.StartTransaction();
  QVariant value;
  {
    // The inner block destroys the query before the commit. A statement without a result, or a
    // select without rows, leaves an invalid QVariant, which reads as 0 or an empty string.
    QSqlQuery q = ExecSql(connection.Db(), sql, params);
    if (q.isSelect() && q.next()) value = q.value(0);
  }
  transaction.Commit();
  return value;
}

void UpdateTest::SetUp() { Log.clear(); }

QString UpdateTest::StoreAt(const QString& version, const QString& relative) {
  const QString path = Home.Path(relative);
  CopyStoreAtVersion(version, path);
  // The store's installation comes with it.
  MakeInstallationSecrets();
  return path;
}

void UpdateTest::FakeTill(const QString& name) {
  Home.WriteFile(name, "#!/bin/sh\necho started \"$#\" > '" + Marker() + "'\n");
  QFile::setPermissions(Home.Path(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// User 901 is active too but gets no ACCESS row, so a test can tell a missing right from an
// unknown code.
void UpdateTest::AddSetUpUser(const QString& database) {
  Sql(database, "insert into USERS (USERID, USERKEY, FIRSTNAME, UACTIVE) values (900, ?, 'Sam', true)",
      {StoredAccessCode("4321")});
  Sql(database, "insert into ACCESS (USERID, ACCESSNUMBER) values (900, 22)");
  Sql(database, "insert into USERS (USERID, USERKEY, FIRSTNAME, UACTIVE) values (901, ?, 'Casey', true)",
      {StoredAccessCode("1111")});
}

}  // namespace updatetest
