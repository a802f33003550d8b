#pragma once
// Runs Firebird SQL scripts the way the schema history is written: statements ended by ";" or by the
// terminator a "SET TERM" sets, procedure, trigger and execute-block bodies kept whole, and COMMIT inside a
// script committing the work so far and going on in a new transaction.

#include <QtCore/QString>
#include <QtCore/QStringList>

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

// Runs `script` in `transaction` (started when not active), statement by statement; a COMMIT commits and
// starts the transaction again. Stops at the first failing statement: the statements before it stay done.
// Returns that statement's error message, or "" when all ran.
QString RunScript(TFDConnection& connection, TFDTransaction& transaction, const QString& script);
