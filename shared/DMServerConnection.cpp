#include "shared/DMServerConnection.h"

#include <QtCore/QRandomGenerator>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/DBConnectionModU.h"
#include "shared/WriteUnitCore.h"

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
  struct CloseServer {
    TDMServer* module;
    ~CloseServer() { module->CloseTheConnection(); }
  } closeServer{this};

  // The main transaction's own work is committed first: the copy must neither take it along nor wait on
  // its locks, and a failed copy must not roll it back. It is open again afterwards, whatever happens.
  TFDTransaction& main = dmDBConnection->MainTransaction;
  struct ReopenMain {
    TFDTransaction& main;
    ~ReopenMain() {
      try {
        main.StartTransaction();
      } catch (const platform::Exception&) {
      }
    }
  } reopenMain{main};
  // Committed on purpose: the screen's own work is kept apart from the copy.
  main.Commit();

  // The copy runs on a connection and in a transaction of its own.
  TFDConnection copy("QueltoDBCopy");
  copy.Database = dmDBConnection->QueltoDBConnection.Database;
  copy.Open();
  TFDTransaction work(copy);
  // Whatever ends the copy early leaves no transaction open on its connection.
  struct RollbackWork {
    TFDTransaction& work;
    ~RollbackWork() {
      try {
        work.Rollback();
      } catch (const platform::Exception&) {
      }
    }
  } rollbackWork{work};
  const QSqlDatabase local = copy.Db();
  const QSqlDatabase server = QueltoDBServer.Db();

  work.StartTransaction();
  const QString localVersion = FirstText(local, "select DBVERSION from yourinfo");
  const QString serverVersion = FirstText(server, "select DBVERSION from yourinfo");
  if (localVersion != serverVersion) {
    pMessage = "Client DB " + localVersion + " and Server DB " + serverVersion + " versions do not match.";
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
  // Committed on purpose: the server must be able to see the mark if it is this database.
  work.Commit();
  QString serverProbe, probeFailure;
  try {
    serverProbe = FirstText(server, "select BUILDING2 from yourinfo");
  } catch (const platform::Exception& e) {
    probeFailure = e.Message();
  }
  RunWriteUnit(copy, work, [&](const QSqlDatabase& db) {
    for (const auto& [key, value] : saved) ExecSql(db, "update yourinfo set BUILDING2 = ? where MYINFOID = ?", {value, key});
  });
  if (!probeFailure.isEmpty()) throw EDatabaseError(probeFailure);
  if (serverProbe == mark) {
    pMessage = "Database must differ - server can not point to itself";
    return false;
  }

  // The copy is one unit: every table and the key re-alignment commit together or not at all.
  const QStringList& tables = SyncTables();
  RunWriteUnit(copy, work, [&](const QSqlDatabase& db) {
    for (int i = 0; i < tables.size(); ++i) {
      if (Progress) Progress(tables[i], i, int(tables.size()));
      CopyTable(tables[i], server, db);
    }
    // Only ever raised: a copy that rolls back leaves no key that could be handed out twice, only a gap.
    for (const auto& [table, key] : TdmDBConnection::SyncGeneratorList(1)) RaiseGeneratorToHighestKey(db, table, key);
  });
  if (Progress) Progress(QString(), int(tables.size()), int(tables.size()));
  pMessage = "Sync completed successfully";
  return true;
}
