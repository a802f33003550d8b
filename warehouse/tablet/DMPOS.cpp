// The tablet database's connection, its transaction, its keys and its schema upgrade.
#include "warehouse/tablet/DMPOS.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlError>
#include <QtSql/QSqlRecord>

#include "shared/DataSet.h"

namespace warehouse {

namespace {

QString NextConnectionName(const QString& pBase) {
  static QAtomicInt counter;
  return pBase + QString::number(counter.fetchAndAddRelaxed(1));
}

void Run(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.exec(sql)) throw platform::Exception(q.lastError().text() + " (" + sql + ")");
}

// A product is kept by its name in any letter case, and a new code takes the next BARCODEID: an import of a
// large catalogue finds each at once instead of reading the whole table per line.
constexpr const char* kLookupIndexes[] = {
    "CREATE INDEX IF NOT EXISTS PRODUCT_PRODUCTNAME ON PRODUCT (PRODUCTNAME COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS BARCODE_BARCODEID ON BARCODE (BARCODEID)"};

}  // namespace

qint64 TabletVersionNumber(const QString& pVersion) {
  QString digits = pVersion.trimmed();
  digits.replace('.', '0');
  bool ok = false;
  const qint64 n = digits.toLongLong(&ok);
  return ok ? n : 0;
}

QSqlDatabase OpenTabletConnection(const QString& pFile, const QString& pName) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NextConnectionName(pName));
  db.setDatabaseName(pFile);
  // Another writer (the main screen's transaction, a load) is waited for, not failed at once.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  if (!db.open()) {
    const QString reason = db.lastError().text();
    const QString name = db.connectionName();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw platform::Exception("Cannot open " + pFile + ": " + reason);
  }
  // Readers and one writer side by side: a load on its own connection does not wait for the screen.
  QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  return db;
}

TDM1::TDM1() : fName(NextConnectionName(QStringLiteral("TDM1-"))) { DataModuleCreate(); }

TDM1::~TDM1() { DataModuleDestroy(); }

void TDM1::DataModuleCreate() { DataModuleDestroy(); }

void TDM1::DataModuleDestroy() {
  if (!QSqlDatabase::contains(fName)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(fName, false);
    if (db.isOpen()) {
      db.rollback();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(fName);
}

bool TDM1::Connected() const { return QSqlDatabase::contains(fName) && QSqlDatabase::database(fName, false).isOpen(); }

QSqlDatabase TDM1::Db() const {
  if (!Connected()) throw platform::Exception("The tablet database is not connected");
  return QSqlDatabase::database(fName, false);
}

void TDM1::Make_Connection(const QString& pFile) {
  DataModuleDestroy();
  const bool isNew = !QFileInfo::exists(pFile);
  {
    QSqlDatabase db = OpenTabletConnection(pFile, QStringLiteral("tmp-"));
    const QString tmpName = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(tmpName);
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
  db.setDatabaseName(pFile);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  if (!db.open()) throw platform::Exception("Cannot open " + pFile + ": " + db.lastError().text());
  fFile = pFile;
  Begin();
  if (isNew) {
    try {
      CreateTables();
      CommitWork();
    } catch (...) {
      DataModuleDestroy();
      QFile::remove(pFile);
      throw;
    }
  }
  EnsureIndexes();
  // The reports read a period of sales by their stamp.
  QSqlQuery(Db()).exec(QStringLiteral("CREATE INDEX IF NOT EXISTS OPENTABLETEMP_INVDATESTAMP ON OPENTABLETEMP (INVDATESTAMP)"));
  CommitWork();
}

void TDM1::EnsureIndexes() {
  static const char* const indexes[] = {
      "CREATE INDEX IF NOT EXISTS OPENTABLETEMP_OPENTABLEID ON OPENTABLETEMP (OPENTABLEID)",
      "CREATE INDEX IF NOT EXISTS PRODUCTSSOLDTEMP_PRODUCTSSOLDID ON PRODUCTSSOLDTEMP (PRODUCTSSOLDID)",
      "CREATE INDEX IF NOT EXISTS PRODUCTSSOLDTEMP_PRODUCTID ON PRODUCTSSOLDTEMP (PRODUCTID)",
      "CREATE INDEX IF NOT EXISTS SOLDLINKSTEMP_PSLINKID ON SOLDLINKSTEMP (PSLINKID)",
      "CREATE INDEX IF NOT EXISTS SOLDLINKSTEMP_PRODUCTSSOLDID ON SOLDLINKSTEMP (PRODUCTSSOLDID)",
      "CREATE INDEX IF NOT EXISTS VOIDTABLE_OPENTABLEID ON VOIDTABLE (OPENTABLEID, PRODUCTSSOLDID)",
      "CREATE INDEX IF NOT EXISTS VOIDTABLE_VOIDID ON VOIDTABLE (VOIDID)",
      "CREATE INDEX IF NOT EXISTS DISCOUNT_PRODUCTID ON DISCOUNT (PRODUCTID)",
      "CREATE INDEX IF NOT EXISTS LOCATION_TABLEID ON LOCATION (TABLEID)",
      "CREATE INDEX IF NOT EXISTS QPRODUCTLINK_PID ON QPRODUCTLINK (PID)",
      "CREATE INDEX IF NOT EXISTS ACCESS_USERID ON ACCESS (USERID, ACCESSNUMBER)",
  };
  // An older file without one of these tables still opens; the index comes with its schema step.
  QSqlDatabase db = Db();
  for (const char* sql : indexes) QSqlQuery(db).exec(QString::fromLatin1(sql));
  CommitWork();
  // An older file gets the look-up indexes of a new one; a file that cannot take them still opens.
  try {
    for (const char* sql : kLookupIndexes) Run(db, QString::fromLatin1(sql));
    CommitWork();
  } catch (const platform::Exception&) {
    Rollback();
  }
}

void TDM1::CreateTables() {
  QSqlDatabase db = Db();
  for (const RTabletTable& t : TabletTables()) {
    QStringList columns;
    for (const QString& c : QString::fromLatin1(t.Columns).split(QStringLiteral(", "))) {
      columns << '"' + c.section(' ', 0, 0) + "\" " + c.section(' ', 1);
    }
    Run(db, "CREATE TABLE " + QString::fromLatin1(t.Name) + " (" + columns.join(", ") + ")");
  }
  // The keys the screens look up by.
  Run(db, "CREATE INDEX PRODUCT_PRODUCTID ON PRODUCT (PRODUCTID)");
  Run(db, "CREATE INDEX BARCODE_PRODUCTID ON BARCODE (PRODUCTID)");
  for (const char* sql : kLookupIndexes) Run(db, QString::fromLatin1(sql));
  Run(db, "CREATE INDEX SOLDLINKSTEMP_OPENTABLEID ON SOLDLINKSTEMP (OPENTABLEID)");
  Run(db, "CREATE INDEX ORDERS_INVNUMBER ON ORDERS (INVNUMBER)");
  Run(db, "CREATE INDEX PAYMENTTEMP_OPENTABLEID ON PAYMENTTEMP (OPENTABLEID)");
  Exec("insert into YOURINFO (MYINFOID, YOURKEY, DBVERSION) values (1, 1, ?)", {QString(kTabletDbVersion)});
}

void TDM1::Begin() {
  QSqlDatabase db = Db();
  if (!db.transaction()) throw platform::Exception("Cannot start a transaction: " + db.lastError().text());
}

void TDM1::CommitWork() {
  QSqlDatabase db = Db();
  if (!db.commit()) {
    const QString reason = db.lastError().text();
    db.rollback();
    Begin();
    throw platform::Exception("The tablet database did not save: " + reason);
  }
  Begin();
}

void TDM1::Rollback() {
  QSqlDatabase db = Db();
  db.rollback();
  Begin();
}

QSqlQuery TDM1::Exec(const QString& pSql, const QVariantList& pParams) {
  QSqlQuery q(Db());
  if (!q.prepare(pSql)) throw platform::Exception(q.lastError().text() + " (" + pSql + ")");
  for (const QVariant& v : pParams) q.addBindValue(v);
  if (!q.exec()) throw platform::Exception(q.lastError().text() + " (" + pSql + ")");
  return q;
}

QSqlQuery TDM1::ExecNamed(const QString& pSql, const QList<QPair<QString, QVariant>>& pParams) {
  QSqlQuery q(Db());
  if (!q.prepare(pSql)) throw platform::Exception(q.lastError().text() + " (" + pSql + ")");
  for (const auto& [name, value] : pParams) q.bindValue(':' + name, value);
  if (!q.exec()) throw platform::Exception(q.lastError().text() + " (" + pSql + ")");
  return q;
}

QVariant TDM1::Scalar(const QString& pSql, const QVariantList& pParams) {
  QSqlQuery q = Exec(pSql, pParams);
  return q.next() ? q.value(0) : QVariant();
}

int TDM1::GetNewPrimaryKey(const QString& pTabel, const QString& pKey) {
  if (!IsSqlIdentifier(pTabel) || !IsSqlIdentifier(pKey))
    throw platform::Exception("Invalid key '" + pTabel + "." + pKey + "'");
  return Scalar("select coalesce(max(" + pKey + "), 0) + 1 from " + pTabel).toInt();
}

void TDM1::CheckForDbUpdate(bool pForceUpdate) {
  Error_Flag = false;
  StepsRun.clear();
  StepErrors.clear();
  QSqlDatabase db = Db();
  gDBVersion = Scalar("select DBVERSION from YOURINFO where YOURKEY = 1").toString().trimmed();
  if (gDBVersion.isEmpty()) gDBVersion = kTabletDbVersion;
  const qint64 current = TabletVersionNumber(gDBVersion);
  const QList<RSchemaStep>& steps = TabletSchemaSteps();
  for (int i = 0; i < steps.size(); ++i) {
    const RSchemaStep& step = steps[i];
    if (!pForceUpdate && current >= TabletVersionNumber(step.Version)) continue;
    if (pForceUpdate) {
      QSqlQuery test(db);
      if (test.exec(step.TestSelect)) continue;
    }
    StepsRun << i + 1;
    try {
      // Stops at the first failing statement, as a script does.
      for (const QString& sql : step.Statements) Run(db, sql);
    } catch (const platform::Exception& e) {
      StepErrors << QStringLiteral("%1: %2").arg(i + 1).arg(e.Message());
      Error_Flag = true;
    }
  }
  gDBVersion = kTabletDbVersion;
  if (Error_Flag) {
    Rollback();
    return;
  }
  Exec("update YOURINFO set DBVERSION = ? where YOURKEY = 1", {QString(kTabletDbVersion)});
  CommitWork();
}

}  // namespace warehouse
