#include "shared/FDConnection.h"

#include <ibase.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>
#include <cstdarg>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/ConnectionMemory.h"

// ---- read-committed transactions ----
//
// Qt's Firebird driver starts every transaction with the server's defaults, a snapshot of the moment it
// began. The store connection keeps one transaction open between commits, so a snapshot would hide other
// tills' committed work and turn their changes into update conflicts. The driver offers no way to ask
// otherwise, so this process provides isc_start_transaction itself (the build exports it from every
// program): attachments registered here get read-committed parameters, every other transaction starts
// exactly as asked, through the client library's isc_start_multiple.

namespace {

std::mutex gReadCommittedMutex;
std::set<isc_db_handle> gReadCommitted;
// Per connection name, the serial of its latest open or close.
std::map<QString, quint64> gConnectionSerials;
quint64 gLastSerial = 0;

void NewSerial(const QString& name) {
  const std::lock_guard lock(gReadCommittedMutex);
  gConnectionSerials[name] = ++gLastSerial;
}

// The connection object of each connection name, so that a failed statement can ask whether its link
// was lost.
std::map<QString, TFDConnection*> gConnections;

TFDConnection* OwnerOf(const QSqlDatabase& db) {
  const std::lock_guard lock(gReadCommittedMutex);
  const auto it = gConnections.find(db.connectionName());
  return it == gConnections.end() ? nullptr : it->second;
}

// After a failed statement on `db`: true when its server no longer answers (the connection is dropped).
bool LinkLostOn(const QSqlDatabase& db) {
  TFDConnection* c = OwnerOf(db);
  return c && (c->DropIfLost() || (!c->Connected() && c->LinkLost()));
}

// The statements kept for the current transaction of each store connection (ExecKept), by connection
// name. Each entry is used only by the thread of its connection; the mutex guards the map.
struct RKept {
  bool InTransaction = false;
  quint64 Serial = 0;        // counts the connection's transactions
  quint64 KeptFor = 0;       // the transaction the statements were prepared in
  std::unique_ptr<TPreparedStatements> Statements;
  QSqlQuery OneOff;          // a run outside a transaction
};
std::map<QString, std::unique_ptr<RKept>> gKept;

RKept& KeptOf(const QString& name) {
  const std::lock_guard lock(gReadCommittedMutex);
  std::unique_ptr<RKept>& k = gKept[name];
  if (!k) k = std::make_unique<RKept>();
  return *k;
}

// Lets the kept statements of connection `name` go: before its transaction ends, or the link closes.
void TransactionEnding(const QString& name) {
  RKept* k = nullptr;
  {
    const std::lock_guard lock(gReadCommittedMutex);
    const auto it = gKept.find(name);
    if (it == gKept.end()) return;
    k = it->second.get();
  }
  k->InTransaction = false;
  k->Statements.reset();
  k->OneOff = QSqlQuery();
}

void TransactionStarted(const QString& name) {
  RKept& k = KeptOf(name);
  k.InTransaction = true;
  ++k.Serial;
}

const char kReadCommittedTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                  isc_tpb_wait};

// The client library's transaction element block.
struct RTeb {
  isc_db_handle* Db;
  int TpbLength;
  const char* Tpb;
};

isc_db_handle AttachmentOf(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver()) return 0;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || v.metaType() != QMetaType::fromType<isc_db_handle>()) return 0;
  return *static_cast<const isc_db_handle*>(v.constData());
}

}  // namespace

extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                                              short count, ...) {
  std::vector<RTeb> tebs(count > 0 ? size_t(count) : 0);
  va_list args;
  va_start(args, count);
  for (RTeb& t : tebs) {
    t.Db = va_arg(args, isc_db_handle*);
    t.TpbLength = va_arg(args, int);
    t.Tpb = va_arg(args, const char*);
  }
  va_end(args);
  {
    const std::lock_guard lock(gReadCommittedMutex);
    for (RTeb& t : tebs)
      if (t.TpbLength == 0 && t.Db && gReadCommitted.count(*t.Db)) {
        t.Tpb = kReadCommittedTpb;
        t.TpbLength = int(sizeof kReadCommittedTpb);
      }
  }
  return isc_start_multiple(status, transaction, count, tebs.data());
}

const char* const kNoServerPasswordMessage =
    "No password is set for the database server. Put the server's administrator account in files/firebird.ini "
    "of the program folder (section Firebird, values User and Password), readable by its owner only.";

DbCredentials StoreDbCredentials(const QString& database) {
  const platform::IniFile ini(platform::ProgramFile("files/firebird.ini"));
  const QString user = ini.ReadString("Firebird", "User", "SYSDBA");
  const QString password = ini.ReadString("Firebird", "Password", QString());
  if (!password.isEmpty()) return {user, password};
  if (IsServerPath(database)) throw EDatabaseError(kNoServerPasswordMessage);
  return {user, QStringLiteral("plumbline")};
}

bool IsServerPath(const QString& database) {
  // "host:path" or "host/port:path"; a one-letter host is a Windows drive ("C:\\db\\x.fdb"), a local path.
  static const QRegularExpression server(R"(^([^/\\:]+)(/[^/\\:]+)?:.+$)");
  const auto m = server.match(database.trimmed());
  return m.hasMatch() && m.captured(1).size() > 1;
}

ELinkLost::ELinkLost()
    : EDatabaseError(QString::fromLatin1(kLostLinkMessage) +
                     QStringLiteral(" Please try again once the server answers.")) {}

namespace {

// The installed Firebird's root folder (plugins, messages, character sets), or empty.
QString InstalledFirebirdRoot() {
  for (const char* version : {"5.0", "4.0", "3.0"})
    for (const char* base : {"/usr/lib/x86_64-linux-gnu/firebird/", "/usr/lib/aarch64-linux-gnu/firebird/",
                             "/usr/lib/firebird/"}) {
      const QString root = QString::fromLatin1(base) + QString::fromLatin1(version);
      if (QDir(root + "/plugins").exists()) return root;
    }
  if (QDir("/opt/firebird/plugins").exists()) return QStringLiteral("/opt/firebird");
  return {};
}

}  // namespace

void UseSharedEmbeddedEngine() {
  // Several programs of the suite open the same local store at once (the till, QueltoCashUp, isql-fb for
  // support). The embedded engine's default mode gives a file to one process; in SuperClassic mode the
  // processes share it through the lock manager. The installation's own settings stay as they are: the
  // programs get a root of their own that lends the installation's files, with that one setting added.
  static std::once_flag once;
  std::call_once(once, [] {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;  // the installation chose its own root
    const QString installed = InstalledFirebirdRoot();
    if (installed.isEmpty()) return;
    const QString root = platform::ProgramFile("firebird");
    if (!QDir().mkpath(root)) return;
    const QDir from(installed);
    for (const QString& entry : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
      if (entry == QLatin1String("firebird.conf")) continue;
      const QString target = root + "/" + entry;
      if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink()) QFile::link(from.filePath(entry), target);
    }
    QString conf;
    QFile installedConf(from.filePath("firebird.conf"));
    if (installedConf.open(QIODevice::ReadOnly)) conf = QString::fromUtf8(installedConf.readAll());
    static const QRegularExpression serverMode(QStringLiteral("^\\s*ServerMode\\s*=.*$"),
                                               QRegularExpression::MultilineOption);
    conf.remove(serverMode);
    conf += QStringLiteral("\n# Quelto: the till, QueltoCashUp and support tools share the local store.\n"
                           "ServerMode = SuperClassic\n");
    // In that mode each connection has a page cache of its own, 256 pages unless set, against the server's
    // 2048: a sale's save in a big store then writes its changed pages out before its commit (each write
    // synchronous) and again at the commit. The server's size is set here unless the installation chose one.
    static const QRegularExpression cachePages(QStringLiteral("^\\s*DefaultDbCachePages\\s*="),
                                               QRegularExpression::MultilineOption);
    if (!conf.contains(cachePages)) conf += QStringLiteral("DefaultDbCachePages = 2048\n");
    const QByteArray bytes = conf.toUtf8();
    QFile current(root + "/firebird.conf");
    if (!current.open(QIODevice::ReadOnly) || current.readAll() != bytes) {
      current.close();
      // Written beside and renamed into place: a program starting at the same moment reads the old
      // file or the new one, never half of one.
      QSaveFile out(root + "/firebird.conf");
      if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) return;
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
  });
}

TFDConnection::TFDConnection(QString connectionName) : fName(std::move(connectionName)) {
  const std::lock_guard lock(gReadCommittedMutex);
  gConnections[fName] = this;
}

TFDConnection::~TFDConnection() {
  Close();
  TransactionEnding(fName);
  if (QSqlDatabase::contains(fName)) QSqlDatabase::removeDatabase(fName);
  const std::lock_guard lock(gReadCommittedMutex);
  gKept.erase(fName);
  const auto it = gConnections.find(fName);
  if (it != gConnections.end() && it->second == this) gConnections.erase(it);
}

QSqlDatabase TFDConnection::Db() const { return QSqlDatabase::database(fName, false); }

bool TFDConnection::Connected() const {
  if (!QSqlDatabase::contains(fName)) return false;
  return Db().isOpen();
}

void TFDConnection::Open() {
  if (Connected()) return;
  if (Database.trimmed().isEmpty()) throw EDatabaseError("No database path is set");
  UseSharedEmbeddedEngine();
  const DbCredentials credentials = Password.isEmpty() ? StoreDbCredentials(Database) : DbCredentials{UserName, Password};
  QSqlDatabase db = QSqlDatabase::contains(fName) ? Db() : QSqlDatabase::addDatabase("QIBASE", fName);
  if (!db.isValid()) throw EDatabaseError("The Firebird database driver (QIBASE) is not installed");
  // The whole "host/port:path" goes to the client library as the database name; no host of Qt's own.
  db.setHostName(QString());
  db.setDatabaseName(Database);
  db.setUserName(credentials.User);
  db.setPassword(credentials.Password);
  db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
  db.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!db.open()) {
    const QString message = db.lastError().text();
    db.setPassword(QString());
    throw EDatabaseError(QString("Cannot open the database %1: %2").arg(Database, message));
  }
  fLinkLost = false;
  ++fEpoch;
  NewSerial(fName);
  if (ReadCommitted) {
    const std::lock_guard lock(gReadCommittedMutex);
    gReadCommitted.insert(AttachmentOf(db));
  }
}

void TFDConnection::Close() {
  if (!QSqlDatabase::contains(fName)) return;
  QSqlDatabase db = Db();
  if (!db.isOpen()) return;
  {
    const std::lock_guard lock(gReadCommittedMutex);
    gReadCommitted.erase(AttachmentOf(db));
  }
  TransactionEnding(fName);
  // The driver keeps its transaction handle across a close; ending it here lets the connection open and
  // start transactions again. Over a dead link the client library ends it locally.
  db.rollback();
  db.close();
  ++fEpoch;
  NewSerial(fName);
}

bool TFDConnection::Alive() const {
  const QSqlDatabase db = Db();
  isc_db_handle handle = AttachmentOf(db);
  if (!handle) return false;
  ISC_STATUS_ARRAY status;
  return fb_ping(status, &handle) == 0;
}

bool TFDConnection::DropIfLost() {
  if (!Connected() || Alive()) return false;
  Close();
  fLinkLost = true;
  return true;
}

bool TFDConnection::Reconnect() {
  Close();
  try {
    Open();
    return true;
  } catch (const EDatabaseError&) {
    fLinkLost = true;
    return false;
  }
}

void TFDTransaction::StartTransaction() {
  if (Active()) return;
  fActive = false;
  // A link dropped after its server went away is tried again here, at the next piece of work.
  if (!fConnection.Connected() && fConnection.LinkLost()) {
    try {
      fConnection.Open();
    } catch (const EDatabaseError&) {
      throw ELinkLost();
    }
  }
  QSqlDatabase db = fConnection.Db();
  if (!db.isOpen()) throw EDatabaseError("The database is not connected");
  if (!db.transaction()) {
    const QString failure = db.lastError().text();
    if (fConnection.DropIfLost()) throw ELinkLost();
    throw EDatabaseError("Cannot start a transaction: " + failure);
  }
  fActive = true;
  fEpoch = fConnection.Epoch();
  TransactionStarted(fConnection.ConnectionName());
}

void TFDTransaction::Commit() {
  if (!fActive) return;
  if (Lost()) throw EDatabaseError(QString(kLostLinkMessage) + " The changes were not saved.");
  TransactionEnding(fConnection.ConnectionName());
  QSqlDatabase db = fConnection.Db();
  if (!db.commit()) {
    const QString failure = db.lastError().text();
    if (fConnection.DropIfLost()) throw ELinkLost();
    throw EDatabaseError("Commit failed: " + failure);
  }
  fActive = false;
}

void TFDTransaction::Rollback() {
  if (!Active()) {
    // Nothing left to undo: a lost transaction ended with its connection.
    fActive = false;
    return;
  }
  TransactionEnding(fConnection.ConnectionName());
  QSqlDatabase db = fConnection.Db();
  fActive = false;
  if (!db.rollback()) throw EDatabaseError("Rollback failed: " + db.lastError().text());
}

namespace {

// Asked before the client library shuts its connections down; non-zero keeps them.
int RefuseShutdownOnSignal(const int reason, const int mask, void*) {
  return (mask & fb_shut_confirmation) && reason == fb_shutrsn_signal ? 1 : 0;
}

}  // namespace

void KeepDatabaseConnectionsOnTerminationSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, RefuseShutdownOnSignal, fb_shut_confirmation, nullptr);
  });
}

quint64 ConnectionSerial(const QSqlDatabase& db) {
  const std::lock_guard lock(gReadCommittedMutex);
  const auto it = gConnectionSerials.find(db.connectionName());
  return it == gConnectionSerials.end() ? 0 : it->second;
}

QVariant LearntOfConnection(const QSqlDatabase& db, const QString& key, const std::function<QVariant()>& learn) {
  struct RLearnt {
    quint64 Serial = 0;
    QVariant Value;
  };
  static std::mutex mutex;
  static std::map<std::pair<QString, QString>, RLearnt> learnt;
  const std::pair<QString, QString> at{db.connectionName(), key};
  const quint64 serial = ConnectionSerial(db);
  {
    const std::lock_guard lock(mutex);
    const auto it = learnt.find(at);
    if (serial != 0 && it != learnt.end() && it->second.Serial == serial) return it->second.Value;
  }
  QVariant value = learn();
  if (serial != 0) {
    const std::lock_guard lock(mutex);
    learnt[at] = RLearnt{serial, value};
  }
  return value;
}

void ThrowStatementFailure(const QSqlDatabase& db, QSqlQuery& q, const QString& sql) {
  ThrowStatementFailure(db, q, sql, q.lastError().text());
}

void ThrowStatementFailure(const QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QString& failure) {
  // Let go first, so that a lost link can be dropped.
  q = QSqlQuery();
  if (LinkLostOn(db)) throw ELinkLost();
  throw EDatabaseError(failure, sql);
}

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) ThrowStatementFailure(db, q, sql);
  for (const QVariant& p : params) q.addBindValue(p);
  if (!q.exec()) ThrowStatementFailure(db, q, sql);
  return q;
}

QSqlQuery& ExecKept(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  RKept& k = KeptOf(db.connectionName());
  if (!k.InTransaction || !db.isOpen()) {
    k.OneOff = QSqlQuery();
    k.OneOff = ExecSql(db, sql, params);
    return k.OneOff;
  }
  // Prepared in an earlier transaction: the driver would run them in that one.
  if (k.Statements && k.KeptFor != k.Serial) k.Statements.reset();
  if (!k.Statements) {
    k.Statements = std::make_unique<TPreparedStatements>(db);
    k.KeptFor = k.Serial;
  }
  return k.Statements->Exec(sql, params);
}

bool NextKept(const QSqlDatabase& db, QSqlQuery& q, const QString& sql) {
  if (q.next()) return true;
  if (q.lastError().isValid()) ThrowStatementFailure(db, q, sql);
  return false;
}

TPreparedStatements::~TPreparedStatements() { Clear(); }

void TPreparedStatements::Clear() { fQueries.clear(); }

QSqlQuery& TPreparedStatements::Exec(const QString& sql, const QVariantList& params) {
  auto it = fQueries.find(sql);
  if (it == fQueries.end()) {
    auto q = std::make_unique<QSqlQuery>(fDb);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) ThrowStatementFailure(fDb, *q, sql);
    it = fQueries.emplace(sql, std::move(q)).first;
  }
  QSqlQuery& q = *it->second;
  q.finish();
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
  if (!q.exec()) {
    QSqlQuery failed = std::move(q);
    // Every prepared statement goes with a lost link.
    Clear();
    ThrowStatementFailure(fDb, failed, sql);
  }
  return q;
}
