#include "shared/DBConnectionModU.h"

#include <QtSql/QSqlQuery>
#include <limits>
#include <mutex>

#include "shared/ConnectionMemory.h"
#include "shared/DMServerConnection.h"
#include "shared/SetupIni.h"

TdmDBConnection* dmDBConnection = nullptr;

TdmDBConnection::TdmDBConnection(QObject* owner, const QString& connectionName)
    : QObject(owner), QueltoDBConnection(connectionName), MainTransaction(QueltoDBConnection) {
  setObjectName("dmDBConnection");
  // The main transaction stays open between commits; it must still see what other tills commit.
  QueltoDBConnection.ReadCommitted = true;
  ServerPath = [] { return ClientTerminalServerPath(); };
  DataModuleCreate();
}

TdmDBConnection::~TdmDBConnection() { DataModuleDestroy(); }

void TdmDBConnection::DataModuleCreate() {
  QueltoDBConnection.Close();
  fClient_Terminal = false;
}

void TdmDBConnection::DataModuleDestroy() {
  if (MainTransaction.Active() && QueltoDBConnection.Connected()) {
    try {
      MainTransaction.Rollback();
    } catch (const EDatabaseError&) {
    }
  }
  MainTransaction.Reset();
  QueltoDBConnection.Close();
}

namespace {

constexpr int kMaxGeneratorName = 31;

// Reads NEXT VALUE FOR `generator` as the 64-bit value a Firebird generator holds.
qint64 ReadGenerator(const QSqlDatabase& db, const QString& generator) {
  // The name comes from the catalogue and the naming rule; refuse anything else before it reaches SQL.
  if (!IsSqlIdentifier(generator)) throw EDatabaseError(QString("Invalid generator name '%1'").arg(generator));
  QSqlQuery q = ExecSql(db, "SELECT NEXT VALUE FOR " + generator.toUpper() + " FROM RDB$DATABASE");
  if (!q.next()) throw EDatabaseError("No value from generator " + generator);
  return q.value(0).toLongLong();
}

// Which of the two names exist as generators (upper-cased, as the catalogue keeps them).
QStringList ExistingGenerators(const QSqlDatabase& db, const QString& a, const QString& b) {
  QSqlQuery q = ExecSql(db, "select trim(rdb$generator_name) from rdb$generators where rdb$generator_name in (?, ?)",
                        {a.toUpper(), b.toUpper()});
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

// The highest key a column of this catalogue type holds; 0 when the type has no smaller range than a generator.
qint64 KeyColumnMax(int fieldType) {
  switch (fieldType) {
    case 7: return std::numeric_limits<qint16>::max();   // SMALLINT
    case 8: return std::numeric_limits<qint32>::max();   // INTEGER
    default: return 0;
  }
}

// What a table's key look-up learnt from the catalogue: its generator and the key column's range.
struct RTableGenerator {
  QString Generator;  // upper-cased, as the catalogue keeps it
  QString Column;
  qint64 Max = 0;
};

RTableGenerator FindTableGenerator(const QString& tableName, const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 f.rdb$field_name as field_name, t.rdb$field_type from rdb$relation_fields f "
                        "left join rdb$fields t on t.rdb$field_name = f.rdb$field_source where "
                        "f.rdb$relation_name = :TBName order by f.RDB$FIELD_POSITION asc ",
                        {tableName.toUpper()});
  if (!q.next()) throw platform::Exception(QString("GEN: Table not found: '%1'").arg(tableName));
  RTableGenerator found;
  found.Column = q.value(0).toString().trimmed();
  found.Max = KeyColumnMax(q.value(1).toInt());
  q.finish();

  QString primary = "GEN_" + tableName + "_" + found.Column;
  const QString shortName = "GEN_" + found.Column;
  if (primary.size() > kMaxGeneratorName) primary = shortName;

  // The short name only stands in for a long one that does not exist: two generators of one table
  // would hand out keys already used. Errors of the read itself reach the caller.
  const QStringList existing = ExistingGenerators(db, primary, shortName);
  QString generator = shortName;
  if (found.Column != "TRANSACTID" && existing.contains(primary.toUpper())) generator = primary;
  if (!existing.contains(generator.toUpper()))
    throw platform::Exception(QString("GEN was not found '%1'").arg(tableName));
  found.Generator = generator.toUpper();
  return found;
}

// The catalogue answers above, remembered per connection for as long as that connection stays open, so
// that a key costs one statement. Keyed by connection name; a new serial (the connection closed or opened
// again, perhaps on another database) forgets everything learnt before.
struct RConnectionGenerators {
  quint64 Serial = 0;
  QHash<QString, RTableGenerator> Tables;  // by upper-cased table name
};
std::mutex gGeneratorsMutex;
QHash<QString, RConnectionGenerators> gGenerators;

QString GeneratorKey(const QString& tableName) { return tableName.toUpper(); }

bool RememberedGenerator(const QSqlDatabase& db, const QString& key, RTableGenerator& out) {
  const quint64 serial = ConnectionSerial(db);
  if (serial == 0) return false;
  const std::lock_guard lock(gGeneratorsMutex);
  RConnectionGenerators& c = gGenerators[db.connectionName()];
  if (c.Serial != serial) {
    c.Serial = serial;
    c.Tables.clear();
    return false;
  }
  const auto it = c.Tables.constFind(key);
  if (it == c.Tables.constEnd()) return false;
  out = *it;
  return true;
}

void RememberGenerator(const QSqlDatabase& db, const QString& key, const RTableGenerator& g) {
  const quint64 serial = ConnectionSerial(db);
  if (serial == 0) return;
  const std::lock_guard lock(gGeneratorsMutex);
  RConnectionGenerators& c = gGenerators[db.connectionName()];
  if (c.Serial != serial) {
    c.Serial = serial;
    c.Tables.clear();
  }
  c.Tables.insert(key, g);
}

void ForgetGenerator(const QSqlDatabase& db, const QString& key) {
  const std::lock_guard lock(gGeneratorsMutex);
  const auto it = gGenerators.find(db.connectionName());
  if (it != gGenerators.end()) it->Tables.remove(key);
}

RTableGenerator TableGenerator(const QString& tableName, const QSqlDatabase& db) {
  // The name goes into statement texts: anything but a plain identifier is refused before it reaches SQL.
  if (!IsSqlIdentifier(tableName)) throw EDatabaseError(QString("GEN: Table not found: '%1'").arg(tableName));
  const QString key = GeneratorKey(tableName);
  RTableGenerator g;
  if (RememberedGenerator(db, key, g)) return g;
  g = FindTableGenerator(tableName, db);
  RememberGenerator(db, key, g);
  return g;
}

qint64 GeneratorValue(const QString& tableName, const QSqlDatabase& db) {
  const QString key = GeneratorKey(tableName);
  RTableGenerator g;
  qint64 value = 0;
  if (RememberedGenerator(db, key, g)) {
    try {
      value = ReadGenerator(db, g.Generator);
    } catch (const EDatabaseError&) {
      // The generator may have gone since it was learnt: look it up again, and let a second failure through.
      ForgetGenerator(db, key);
      g = TableGenerator(tableName, db);
      value = ReadGenerator(db, g.Generator);
    }
  } else {
    g = TableGenerator(tableName, db);
    value = ReadGenerator(db, g.Generator);
  }
  if (value < 0 || (g.Max > 0 && value > g.Max))
    throw platform::Exception(QString("GEN: %1 gave %2, outside the range of %3.%4")
                                  .arg(g.Generator)
                                  .arg(value)
                                  .arg(tableName, g.Column));
  return value;
}

}  // namespace

qint64 TdmDBConnection::GetNextGenValue(const QString& pTableName, const QSqlDatabase& db) {
  return GeneratorValue(pTableName, db);
}

qint64 NextGeneratorValue(const QString& tableName, const QSqlDatabase& db) {
  return TdmDBConnection::GetNextGenValue(tableName, db);
}

QString DataSetGeneratorName(const QString& tableName, const QSqlDatabase& db) { return TableGenerator(tableName, db).Generator; }

qint64 TdmDBConnection::GetNextGenValue(TDataSet* pDataSet, bool pGetServer_CientTerminal) {
  if (!pDataSet || pDataSet->TableName().isEmpty()) return -1;
  if (!(pGetServer_CientTerminal && fClient_Terminal)) return GetNextGenValue(pDataSet->TableName(), QueltoDBConnection.Db());

  // Keys of shared tables come from the server, so two tills never hand out the same number.
  auto server = std::make_unique<TDMServer>();
  DMServer = server.get();
  struct Clear {
    ~Clear() { DMServer = nullptr; }
  } clear;
  server->fServerPath = ServerPath ? ServerPath() : QString();
  QString message;
  server->MakeTheConnection(message, false);
  // An unconnected server fails in the look-up with the database error, which reaches the caller.
  const qint64 value = GetNextGenValue(pDataSet->TableName(), server->QueltoDBServer.Db());
  server->CloseTheConnection();
  return value;
}

void RaiseGeneratorToHighestKey(const QSqlDatabase& db, const QString& pTable, const QString& pKeyColumn,
                                const QString& pGenerator) {
  const QString generator = pGenerator.isEmpty() ? "GEN_" + pTable + "_" + pKeyColumn : pGenerator;
  for (const QString& name : {pTable, pKeyColumn, generator})
    if (!IsSqlIdentifier(name)) throw EDatabaseError(QString("Invalid name '%1'").arg(name));
  // Only ever raised, by the distance read in the same block: a connection drawing keys meanwhile leaves the
  // generator higher still, never at a key already used (a reset to 0 first would hand those out again).
  ExecSql(db, QString("execute block as\n"
                      "declare variable d bigint;\n"
                      "begin\n"
                      "  select coalesce(max(%2), 0) from %1 into :d;\n"
                      "  d = d - gen_id(%3, 0);\n"
                      "  if (d > 0) then d = gen_id(%3, d);\n"
                      "end")
                  .arg(pTable, pKeyColumn, generator));
}

qint64 TdmDBConnection::GetDatasetRecordCount(TDataSet* pDataSet) {
  if (!pDataSet) return 0;
  const QSqlDatabase db = pDataSet->Connection ? pDataSet->Connection->Db() : QueltoDBConnection.Db();
  // Counting in the server gives the same number as fetching every row, without moving them.
  QSqlQuery q = ExecSql(db, "select count(*) from (" + pDataSet->SelectText() + ")", pDataSet->SelectParams());
  return q.next() ? q.value(0).toLongLong() : 0;
}

const QList<QPair<QString, QString>>& TdmDBConnection::SyncGeneratorList(int pNum) {
  static const QList<QPair<QString, QString>> list1 = {
      {"PAYMENT", "PAYMENTID"},       {"VOSK_SYNC_LOG", "VSL_ID"},   {"PAYMENTTEMP", "PAYMENTID"},
      {"PRODUCT", "PRODUCTID"},       {"BARCODE", "BARCODEID"},      {"SUPPLIER", "SUPPLIERID"},
      {"RELATEDSUPPP", "RELATEDSUPPPID"}, {"MAKE", "LINKID"},        {"MAKER", "MAKERID"},
      {"BUTTONS", "BID"},             {"LOCATION", "RACKID"},        {"ACCESS", "ACCESSID"},
      {"CATEGORY", "CATEGORYID"},     {"DISCOUNT", "DISCOUNTID"},    {"GIVEDISCOUNT", "GIVEDISCOUNTID"},
      {"USERS", "USERID"},            {"PERBARCODE", "PERBARCODEID"}, {"QOPTION", "OID"},
      {"QPRODUCT", "QID"},            {"YOURINFO", "MYINFOID"},
  };
  static const QList<QPair<QString, QString>> list2 = {
      {"PRODUCTCREDIT", "PCREDITID"}, {"VOIDTABLE", "VOIDID"},     {"VOSK_SYNC_LOG", "VSL_ID"},
      {"CLIENTTRANS", "TRANSACTIONID"}, {"SLIPDETAILS", "SLIPID"}, {"ORDERS", "ORDERINDEX"},
      {"CLIENTPAYMENT", "PAYMENTID"},
  };
  static const QList<QPair<QString, QString>> none;
  return pNum == 1 ? list1 : pNum == 2 ? list2 : none;
}

QString TdmDBConnection::ResetSyncGenerators(int pNum) {
  try {
    MainTransaction.StartTransaction();
    const QSqlDatabase db = QueltoDBConnection.Db();
    // Each generator raised to its table's highest key; one already past it stays. Generators are not
    // transactional: those done before a failing one keep their values.
    for (const auto& [table, key] : SyncGeneratorList(pNum)) RaiseGeneratorToHighestKey(db, table, key);
    MainTransaction.Commit();
    return QString();
  } catch (const platform::Exception& e) {
    return e.Message();
  }
}
