/*
 * Wraps work in a commit-or-rollback transaction and runs lists of schema statements through it
 * one by one.
 */
#include "datamanager/KeptTotals.h"

#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

namespace kepttotals {

void InTransaction(TFDTransaction& transaction, const std::function<void()>& work) {
  transaction.StartTransaction();
  try {
    work();
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}

// An error ends the loop at the failing statement; those before it stay committed.
void RunEachCommitted(TFDConnection& connection, TFDTransaction& transaction, const QStringList& statements) {
  for (const QString& statement : statements) InTransaction(transaction, [&] { ExecPsql(connection.Db(), statement); });
}

}  // namespace kepttotals
