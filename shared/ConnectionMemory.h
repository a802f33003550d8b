#pragma once
// What the data layer keeps for one open connection: a serial that tells one link from the next, the
// generators learnt from its catalogue, and statements prepared once for work that repeats them.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <functional>
#include <map>
#include <memory>

// Changes whenever the connection behind `db` opens or closes (0 for one this program never opened): what
// was learnt from one link's catalogue is not trusted on the next.
quint64 ConnectionSerial(const QSqlDatabase& db);

// What `learn` reads of the catalogue of `db`'s store, remembered under `key` while the connection stays
// open: asked again on the next link (a new serial) or when nothing could be remembered (serial 0).
// Whatever `learn` throws reaches the caller, and nothing is remembered then.
QVariant LearntOfConnection(const QSqlDatabase& db, const QString& key, const std::function<QVariant()>& learn);

// The generator TdmDBConnection::GetNextGenValue reads for the table (upper-cased), without reading it, for
// statements that take the key themselves ("next value for ..."). Throws as that look-up does. Both
// remember a table's generator per connection serial after the first look-up in the catalogue, so that
// every later key costs one statement.
QString DataSetGeneratorName(const QString& tableName, const QSqlDatabase& db);

// Statements prepared once and run again with new values, for work that repeats a few statements many
// times in one transaction (the lines of a sale): each run is then one call to the server instead of a
// prepare, a run and a release. The driver binds them to the transaction they were prepared in, so the
// owner drops them (Clear, or the destructor) before that transaction ends.
class TPreparedStatements {
public:
  explicit TPreparedStatements(const QSqlDatabase& db) : fDb(db) {}
  ~TPreparedStatements();
  TPreparedStatements(const TPreparedStatements&) = delete;
  TPreparedStatements& operator=(const TPreparedStatements&) = delete;

  // Runs `sql` with positional parameters, preparing it on first use; throws EDatabaseError as ExecSql.
  QSqlQuery& Exec(const QString& sql, const QVariantList& params = {});
  void Clear();

private:
  QSqlDatabase fDb;
  std::map<QString, std::unique_ptr<QSqlQuery>> fQueries;
};

// ExecSql on a statement kept prepared for the rest of the current transaction of `db`'s store connection,
// so that a statement a screen runs again and again (at every scanned line) is prepared once per
// transaction instead of at every run. The query stays valid until the same text runs again on that
// connection or its transaction ends: the commit or rollback (TFDTransaction) lets every kept statement go
// first, as does a close. Outside a transaction it runs as ExecSql does. Throws as ExecSql.
QSqlQuery& ExecKept(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// The next row of a query ExecKept ran with `sql`. A kept statement meets the server first when its rows
// are read: a lost link or a refused read is thrown here, as ExecSql throws, not taken for the last row.
bool NextKept(const QSqlDatabase& db, QSqlQuery& q, const QString& sql);
