#pragma once
// A connection to a Firebird store database and its explicit transaction, over Qt's QIBASE driver.
// A local file path opens the database embedded (no server); "host/port:path" or "host:path" reaches a
// Firebird server. Text is UTF-8 and NUMERIC columns arrive as exact text (see platform::Currency).

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Exception.h"

class QSqlQuery;

// Every failure of the database layer: the driver's message, never the password.
class EDatabaseError : public platform::Exception {
public:
  using platform::Exception::Exception;
  // A statement's failure: the driver's message for whoever is shown it, the statement kept apart for a
  // developer's eyes (no SQL text reaches a user).
  EDatabaseError(const QString& message, const QString& statement)
      : platform::Exception(message), fStatement(statement.simplified().left(120)) {}
  const QString& Statement() const { return fStatement; }

private:
  QString fStatement;
};

// The administrator account every program of the suite connects with: a setting of the installation
// ("files/firebird.ini", section "Firebird", values "User" and "Password"); it is never logged or shown.
struct DbCredentials {
  QString User;
  QString Password;
};
// The account for `database`. A database server has no built-in password: a server path without a
// password in files/firebird.ini throws EDatabaseError naming that file. An embedded local file, which
// Firebird opens without checking a password, falls back to the suite's old default.
DbCredentials StoreDbCredentials(const QString& database);
// The refusal of a server path when files/firebird.ini holds no password.
extern const char* const kNoServerPasswordMessage;

// True when `database` names a server ("host/3050:path", "host:path"), false for a local file path.
bool IsServerPath(const QString& database);

// Points the Firebird client at a root of the program folder ("firebird") whose firebird.conf is the
// installation's with ServerMode = SuperClassic, so several programs on one PC open one local store at
// once. Runs once, before the first connection; a FIREBIRD variable already set is left alone.
void UseSharedEmbeddedEngine();

// The message of a connection whose server stopped answering.
inline constexpr const char* kLostLinkMessage = "The connection to the database server was lost.";

// A statement, transaction or commit that failed because the server no longer answers. The connection
// has been dropped (its transaction ended with it) and opens again at the next piece of work. The message
// is the lost link's, never the statement.
class ELinkLost : public EDatabaseError {
public:
  ELinkLost();
};

class TFDConnection {
public:
  explicit TFDConnection(QString connectionName);
  ~TFDConnection();
  TFDConnection(const TFDConnection&) = delete;
  TFDConnection& operator=(const TFDConnection&) = delete;

  // Connection parameters, read when Open runs. Without a password the installation's account for the
  // database is used (StoreDbCredentials).
  QString Database;
  QString UserName;
  QString Password;
  // Its transactions read what other connections have committed at each statement (read committed)
  // instead of a snapshot taken when they began. Read when Open runs.
  bool ReadCommitted = false;

  // Opens with the parameters; EDatabaseError with the driver's message on failure. Opening an open
  // connection does nothing.
  void Open();
  // Closes, rolling back a transaction the driver still holds.
  void Close();
  bool Connected() const;
  // Re-opens a connection whose link was lost (the server restarted); false when it cannot.
  bool Reconnect();

  // True while the server answers on the open connection (one round trip).
  bool Alive() const;
  // Called after a failed statement: when the server no longer answers, the connection is dropped (its
  // transaction ended with it) and true is returned. A dropped connection opens again at the next Open or
  // at the next StartTransaction of one of its transactions. ExecSql and the prepared statements call it
  // themselves and then throw ELinkLost.
  bool DropIfLost();
  // Dropped after a lost link and not opened since.
  bool LinkLost() const { return fLinkLost; }
  // Changes whenever the connection opens or closes: a transaction begun under another value has ended.
  quint64 Epoch() const { return fEpoch; }

  const QString& ConnectionName() const { return fName; }
  QSqlDatabase Db() const;

private:
  QString fName;
  bool fLinkLost = false;
  quint64 fEpoch = 0;
};

// The explicit transaction of one connection. Statements prepared inside it must not be reused after
// Commit or Rollback (the driver binds them to the transaction).
class TFDTransaction {
public:
  explicit TFDTransaction(TFDConnection& connection) : fConnection(connection) {}

  // Running on the connection as it is now open.
  bool Active() const { return fActive && fEpoch == fConnection.Epoch(); }
  // Begun, but the connection closed or was dropped since: its work is gone.
  bool Lost() const { return fActive && fEpoch != fConnection.Epoch(); }
  // Starts one unless one is active; opens a connection that was dropped after a lost link first.
  // EDatabaseError when the driver refuses or the server does not answer.
  void StartTransaction();
  // EDatabaseError; the transaction stays active when the commit fails, and a lost one cannot commit.
  void Commit();
  void Rollback();
  // Forgets the transaction after the connection closed underneath it.
  void Reset() { fActive = false; }

private:
  TFDConnection& fConnection;
  bool fActive = false;
  quint64 fEpoch = 0;
};

// For a program that ends itself on SIGTERM and SIGINT, through its normal close that commits and closes
// its connections: the client library then leaves the connections alone at the signal instead of shutting
// every one of them down under the program's feet.
void KeepDatabaseConnectionsOnTerminationSignals();

// Runs a statement with bound parameters (positional "?" or named ":name" in the order given) on `db`;
// throws EDatabaseError naming the statement's first words and the driver's message, or ELinkLost when the
// connection's server no longer answers (the connection is dropped then).
QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The failure of statement `sql` on `db` that `q` ran or prepared: ELinkLost when the server no longer
// answers (the connection is dropped then), else EDatabaseError with the driver's message. `q` is let go
// first. For code that prepares its own statements.
[[noreturn]] void ThrowStatementFailure(const QSqlDatabase& db, QSqlQuery& q, const QString& sql);
// The same with the failure's message given, for a statement whose rows were read past the driver.
[[noreturn]] void ThrowStatementFailure(const QSqlDatabase& db, QSqlQuery& q, const QString& sql,
                                        const QString& failure);

// A text parameter for a column that keeps an empty text apart from NULL: the driver binds a null QString
// (what an empty edit box or trimmed blanks give) as NULL.
inline QString NotNullText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }
