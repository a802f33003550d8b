#include "shared/DMServerConnection.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <algorithm>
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

// Rows go to the local table several to a statement: a call to the database costs as much as the rows it
// writes. Firebird takes a statement text of up to 64 KB, so a wide table's rows go in fewer at a time.
constexpr int kRowsPerBlock = 16;
constexpr int kBlockText = 60000;

// How a row is written: inserted, or put over the local row of the same key (`Matching` names the key).
struct RRowWrite {
  QString Table;
  QStringList Columns;
  QStringList Matching;

  QString Statement(const QStringList& values) const {
    if (Matching.isEmpty())
      return "insert into " + Table + " (" + Columns.join(", ") + ") values (" + values.join(", ") + ")";
    return "update or insert into " + Table + " (" + Columns.join(", ") + ") values (" + values.join(", ") +
           ") matching (" + Matching.join(", ") + ")";
  }
  // One row's statement in a block, its values named P<row>_<column> and typed as the local table's columns.
  QString BlockRow(int row, QStringList& inputs) const {
    QStringList values;
    for (int c = 0; c < Columns.size(); ++c) {
      const QString name = QString("P%1_%2").arg(row).arg(c);
      inputs << name + " type of column " + Table + "." + Columns[c] + " = ?";
      values << ":" + name;
    }
    return Statement(values) + ";\n";
  }
  QString Block(int rows) const {
    QStringList inputs;
    QString body;
    for (int r = 0; r < rows; ++r) body += BlockRow(r, inputs);
    return "execute block (" + inputs.join(", ") + ")\nas\nbegin\n" + body + "end";
  }
};

// The local writes of a table: a block of several rows where the server takes one, and the single row.
class TRowWriter {
public:
  TRowWriter(const QSqlDatabase& local, RRowWrite write)
      : fWrite(std::move(write)), fColumns(int(fWrite.Columns.size())), fSingle(local), fBlock(local) {
    QStringList marks;
    for (int i = 0; i < fColumns; ++i) marks << "?";
    if (!fSingle.prepare(fWrite.Statement(marks))) Fail(fSingle);
    QStringList inputs;
    const qsizetype rowText = fWrite.BlockRow(kRowsPerBlock - 1, inputs).size() + inputs.join(", ").size() + 2;
    // A block the server will not take (too long a message) goes in halves, down to single rows.
    for (fPerBlock = int(std::min<qsizetype>(kRowsPerBlock, kBlockText / std::max<qsizetype>(1, rowText)));
         fPerBlock > 1; fPerBlock /= 2)
      if (fBlock.prepare(fWrite.Block(fPerBlock))) break;
    fPending.reserve(std::max(1, fPerBlock) * fColumns);
  }

  void Add(const QSqlQuery& row) {
    for (int i = 0; i < fColumns; ++i) fPending << row.value(i);
    if (fPerBlock <= 1) {
      Finish();
    } else if (fPending.size() == fPerBlock * fColumns) {
      for (int i = 0; i < fPending.size(); ++i) fBlock.bindValue(i, fPending[i]);
      if (!fBlock.exec()) Fail(fBlock);
      fPending.clear();
    }
  }

  // The rows short of a block, one at a time.
  void Finish() {
    const int rows = int(fPending.size()) / std::max(1, fColumns);
    for (int r = 0; r < rows; ++r) {
      for (int i = 0; i < fColumns; ++i) fSingle.bindValue(i, fPending[r * fColumns + i]);
      if (!fSingle.exec()) Fail(fSingle);
    }
    fPending.clear();
  }

private:
  [[noreturn]] void Fail(const QSqlQuery& q) {
    throw EDatabaseError("insert into " + fWrite.Table + ": " + q.lastError().text());
  }

  RRowWrite fWrite;
  int fColumns;
  QSqlQuery fSingle, fBlock;
  int fPerBlock = 1;
  QVariantList fPending;
};

QString Quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

// The columns of the table's primary key when it is the table's only unique rule, else none: only then can
// a server row go over the local row of its key, whatever order the rows come in.
QStringList SoleKey(const QSqlDatabase& local, const QString& table) {
  QSqlQuery q = ExecSql(local,
                        "select trim(C.RDB$CONSTRAINT_TYPE), trim(S.RDB$FIELD_NAME) from RDB$INDICES I "
                        "left join RDB$RELATION_CONSTRAINTS C on C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                        "left join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                        "where I.RDB$RELATION_NAME = ? and (I.RDB$UNIQUE_FLAG = 1 or C.RDB$CONSTRAINT_TYPE is not null) "
                        "order by S.RDB$FIELD_POSITION",
                        {table});
  QStringList key;
  while (q.next()) {
    if (q.value(0).toString() != QLatin1String("PRIMARY KEY")) return {};
    key << q.value(1).toString();
  }
  return key;
}

// The local table made to hold the server's rows, all columns and keys as they are. Where the key allows,
// each server row goes over the local row of its key and only the local rows the server lacks are deleted:
// an unchanged row then costs no new index entries and no deleted version. Otherwise the table is emptied
// and every row inserted.
void CopyTable(const QString& table, const QSqlDatabase& server, const QSqlDatabase& local) {
  const QStringList key = SoleKey(local, table);
  if (key.isEmpty()) ExecSql(local, "delete from " + table);
  QSqlQuery rows = ExecSql(server, "select * from " + table);
  const QSqlRecord record = rows.record();
  RRowWrite write{table, {}, {}};
  for (int i = 0; i < record.count(); ++i) write.Columns << Quoted(record.fieldName(i));
  QList<int> keyAt;
  for (const QString& k : key) {
    keyAt << record.indexOf(k);
    if (keyAt.last() < 0) throw EDatabaseError("select from " + table + ": the server has no column " + k);
    write.Matching << Quoted(k);
  }
  const auto keyText = [&keyAt](const QSqlQuery& q) {
    QString text;
    for (int at : keyAt) text += q.value(at).toString() + QChar(31);
    return text;
  };
  QSet<QString> copied;
  TRowWriter writer(local, write);
  while (rows.next()) {
    writer.Add(rows);
    if (!keyAt.isEmpty()) copied.insert(keyText(rows));
  }
  writer.Finish();
  if (keyAt.isEmpty()) return;
  rows.finish();
  // The local rows the server does not have.
  QStringList where;
  for (const QString& k : write.Matching) where << k + " = ?";
  QSqlQuery own = ExecSql(local, "select " + write.Matching.join(", ") + " from " + table);
  QList<QVariantList> gone;
  while (own.next()) {
    QString text;
    QVariantList values;
    for (int i = 0; i < keyAt.size(); ++i) {
      text += own.value(i).toString() + QChar(31);
      values << own.value(i);
    }
    if (!copied.contains(text)) gone << values;
  }
  own.finish();
  for (const QVariantList& values : gone) ExecSql(local, "delete from " + table + " where " + where.join(" and "), values);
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
