#include "shared/DMServerConnection.h"

#include <QtCore/QRandomGenerator>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/DBConnectionModU.h"

TDMServer* DMServer = nullptr;

TDMServer::TDMServer() : QueltoDBServer("QueltoDBServer") { DataModuleCreate(); }

TDMServer::~TDMServer() { DataModuleDestroy(); }

void TDMServer::DataModuleCreate() { fServerPath.clear(); }

void TDMServer::DataModuleDestroy() { CloseTheConnection(); }

bool TDMServer::MakeTheConnection(QString& pMessage, bool pPrompt) {
  pMessage.clear();
  if (fServerPath.isEmpty()) {
    pMessage = "Server path is not set";
    return false;
  }
  try {
    QueltoDBServer.Close();
    QueltoDBServer.Database = fServerPath;
    QueltoDBServer.Open();
    QSqlQuery q = ExecSql(QueltoDBServer.Db(), "select DBVERSION from YOURINFO where YOURKEY = ?", {1});
    if (!q.next()) {
      pMessage = "Server information was not found";
      return false;
    }
    if (pPrompt) pMessage = q.value(0).toString();
    return true;
  } catch (const platform::Exception& e) {
    pMessage = e.Message();
    return false;
  }
}

void TDMServer::CloseTheConnection() {
  if (QueltoDBServer.Connected()) QueltoDBServer.Close();
}

const QStringList& TDMServer::SyncTables() {
  static const QStringList tables{"PRODUCT",  "BARCODE",  "SUPPLIER", "RELATEDSUPPP", "MAKE",  "MAKER",
                                  "BUTTONS",  "LOCATION", "ACCESS",   "CATEGORY",     "DISCOUNT", "GIVEDISCOUNT",
                                  "USERS",    "PERBARCODE", "QOPTION", "QPRODUCT",    "YOURINFO"};
  return tables;
}

namespace {

QString FirstText(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q = ExecSql(db, sql);
  return q.next() ? q.value(0).toString() : QString();
}

// Appends every row of the server's table to the local one, all columns and keys as they are.
void CopyTable(const QString& table, const QSqlDatabase& server, const QSqlDatabase& local) {
  ExecSql(local, "delete from " + table);
  QSqlQuery rows = ExecSql(server, "select * from " + table);
  const QSqlRecord record = rows.record();
  QStringList columns, marks;
  for (int i = 0; i < record.count(); ++i) {
    columns << '"' + QString(record.fieldName(i)).replace('"', "\"\"") + '"';
    marks << "?";
  }
  const QString insert = "insert into " + table + " (" + columns.join(", ") + ") values (" + marks.join(", ") + ")";
  QSqlQuery writer(local);
  if (!writer.prepare(insert)) throw EDatabaseError("insert into " + table + ": " + writer.lastError().text());
  while (rows.next()) {
    for (int i = 0; i < record.count(); ++i) writer.bindValue(i, rows.value(i));
    if (!writer.exec()) throw EDatabaseError("insert into " + table + ": " + writer.lastError().text());
  }
}

}  // namespace

bool TDMServer::SyncWithServer(QString& pMessage) {
  if (!MakeTheConnection(pMessage, false)) return false;
  TFDTransaction& main = dmDBConnection->MainTransaction;
  const QSqlDatabase local = dmDBConnection->QueltoDBConnection.Db();
  const QSqlDatabase server = QueltoDBServer.Db();

  main.StartTransaction();
  const QString localVersion = FirstText(local, "select DBVERSION from yourinfo");
  const QString serverVersion = FirstText(server, "select DBVERSION from yourinfo");
  if (localVersion != serverVersion) {
    pMessage = "Client DB " + localVersion + " and Server DB " + serverVersion + " versions do not match.";
    CloseTheConnection();
    return false;
  }

  // Same-database probe: a mark written here must not show up on the server. The mark differs from what
  // the server holds now, so a server that happens to hold a number never looks like this database.
  const QString serverBefore = FirstText(server, "select BUILDING2 from yourinfo");
  QList<QPair<QVariant, QVariant>> saved;  // each local row's key and BUILDING2
  {
    QSqlQuery q = ExecSql(local, "select MYINFOID, BUILDING2 from yourinfo");
    while (q.next()) saved.append({q.value(0), q.value(1)});
  }
  QString mark;
  do {
    mark = QString::number(QRandomGenerator::global()->bounded(1, 656));
  } while (mark == serverBefore);
  ExecSql(local, "update yourinfo set BUILDING2 = :TempValue ", {mark});
  main.Commit();
  main.StartTransaction();
  const QString serverProbe = FirstText(server, "select BUILDING2 from yourinfo");
  for (const auto& [key, value] : saved) ExecSql(local, "update yourinfo set BUILDING2 = ? where MYINFOID = ?", {value, key});
  main.Commit();
  main.StartTransaction();
  if (serverProbe == mark) {
    pMessage = "Database must differ - server can not point to itself";
    CloseTheConnection();
    return false;
  }

  // The copy is one unit: a table that fails leaves nothing of it for the next commit to keep.
  try {
    for (const QString& table : SyncTables()) CopyTable(table, server, local);
    const QString failure = dmDBConnection->ResetSyncGenerators(1);
    if (!failure.isEmpty()) throw EDatabaseError(failure);
  } catch (const platform::Exception&) {
    try {
      main.Rollback();
    } catch (const platform::Exception&) {
    }
    main.StartTransaction();
    CloseTheConnection();
    throw;
  }
  main.StartTransaction();
  CloseTheConnection();
  pMessage = "Sync completed successfully";
  return true;
}
