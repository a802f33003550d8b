#include "shared/FDConnection.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>

#include "platform/IniFile.h"
#include "platform/Paths.h"

DbCredentials StoreDbCredentials() {
  const platform::IniFile ini(platform::ProgramFile("files/firebird.ini"));
  return {ini.ReadString("Firebird", "User", "SYSDBA"), ini.ReadString("Firebird", "Password", "plumbline")};
}

bool IsServerPath(const QString& database) {
  // "host:path" or "host/port:path"; a one-letter host is a Windows drive ("C:\\db\\x.fdb"), a local path.
  static const QRegularExpression server(R"(^([^/\\:]+)(/[^/\\:]+)?:.+$)");
  const auto m = server.match(database.trimmed());
  return m.hasMatch() && m.captured(1).size() > 1;
}

TFDConnection::TFDConnection(QString connectionName) : fName(std::move(connectionName)) {
  const DbCredentials credentials = StoreDbCredentials();
  UserName = credentials.User;
  Password = credentials.Password;
}

TFDConnection::~TFDConnection() {
  Close();
  if (QSqlDatabase::contains(fName)) QSqlDatabase::removeDatabase(fName);
}

QSqlDatabase TFDConnection::Db() const { return QSqlDatabase::database(fName, false); }

bool TFDConnection::Connected() const {
  if (!QSqlDatabase::contains(fName)) return false;
  return Db().isOpen();
}

void TFDConnection::Open() {
  if (Connected()) return;
  if (Database.trimmed().isEmpty()) throw EDatabaseError("No database path is set");
  QSqlDatabase db = QSqlDatabase::contains(fName) ? Db() : QSqlDatabase::addDatabase("QIBASE", fName);
  if (!db.isValid()) throw EDatabaseError("The Firebird database driver (QIBASE) is not installed");
  // The whole "host/port:path" goes to the client library as the database name; no host of Qt's own.
  db.setHostName(QString());
  db.setDatabaseName(Database);
  db.setUserName(UserName);
  db.setPassword(Password);
  db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
  db.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!db.open()) {
    const QString message = db.lastError().text();
    db.setPassword(QString());
    throw EDatabaseError(QString("Cannot open the database %1: %2").arg(Database, message));
  }
}

void TFDConnection::Close() {
  if (QSqlDatabase::contains(fName)) {
    QSqlDatabase db = Db();
    if (db.isOpen()) db.close();
  }
}

bool TFDConnection::Reconnect() {
  Close();
  try {
    Open();
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

void TFDTransaction::StartTransaction() {
  if (fActive) return;
  QSqlDatabase db = fConnection.Db();
  if (!db.isOpen()) throw EDatabaseError("The database is not connected");
  if (!db.transaction()) throw EDatabaseError("Cannot start a transaction: " + db.lastError().text());
  fActive = true;
}

void TFDTransaction::Commit() {
  if (!fActive) return;
  QSqlDatabase db = fConnection.Db();
  if (!db.commit()) throw EDatabaseError("Commit failed: " + db.lastError().text());
  fActive = false;
}

void TFDTransaction::Rollback() {
  if (!fActive) return;
  QSqlDatabase db = fConnection.Db();
  fActive = false;
  if (!db.rollback()) throw EDatabaseError("Rollback failed: " + db.lastError().text());
}

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) {
    throw EDatabaseError(QString("%1\n%2").arg(q.lastError().text(), sql.simplified().left(120)));
  }
  for (const QVariant& p : params) q.addBindValue(p);
  if (!q.exec()) {
    throw EDatabaseError(QString("%1\n%2").arg(q.lastError().text(), sql.simplified().left(120)));
  }
  return q;
}
