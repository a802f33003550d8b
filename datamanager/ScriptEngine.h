#pragma once
// Runs Firebird SQL scripts the way the schema history is written: statements ended by ";" or by the
// terminator a "SET TERM" sets, procedure, trigger and execute-block bodies kept whole, and COMMIT inside a
// script committing the work so far and going on in a new transaction.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TFDConnection;
class TFDTransaction;

struct ScriptStatement {
  enum Kind { Sql, Commit };
  Kind kind = Sql;
  QString text;  // without its terminator
  int line = 1;  // where it starts in the script
};

// Splits a script into its statements. "SET TERM" lines change the terminator and are not statements;
// comments are dropped; "COLLATE NONE" is removed (Firebird refuses it in a UTF8 database).
QList<ScriptStatement> SplitScript(const QString& script);

// Decides whether a failing statement may be passed over (its error given); the script then goes on.
using PassOverFn = std::function<bool(const ScriptStatement& statement, const QString& error)>;

// Runs `script` in `transaction` (started when not active), statement by statement; a COMMIT commits and
// starts the transaction again. Stops at the first failing statement that `passOver` does not pass over:
// the statements before it stay done. Returns that statement's error message, or "" when all ran.
QString RunScript(TFDConnection& connection, TFDTransaction& transaction, const QString& script,
                  const PassOverFn& passOver = {});

// True when a script changes rows (inserts, updates, deletes or runs a block), not only the schema: such a
// script must run once per store.
bool ScriptChangesData(const QString& script);

// True for the error of a statement whose object is there already: a table, index, generator, trigger,
// a column or a primary key that a statement would add a second time.
bool IsAlreadyThereError(const QString& error);

class QSqlDatabase;
// Runs one statement as it stands, never prepared: PSQL names its variables with a colon, which a
// prepared statement would take for parameters. Throws EDatabaseError with the statement's start.
void ExecPsql(const QSqlDatabase& db, const QString& text);

class TFDConnection;
class TFDTransaction;
// True when `sql` finds a row.
bool StoreHas(TFDConnection& connection, const char* sql);
// Makes a kept state of the store once. When `doneSql` finds no row, `make` runs, given a step that runs
// one statement unprepared and commits it (for DDL); what `make` writes after its last step, with the mark
// that `doneSql` finds, commits together, so a run stopped before it is run again whole. True when it ran
// now; a failed run is rolled back and its error thrown.
bool MakeOnce(TFDConnection& connection, TFDTransaction& transaction, const char* doneSql,
              const std::function<void(const std::function<void(const QString&)>& ddl)>& make);
