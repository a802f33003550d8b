/*
 * Builds a store database by replaying its history on an empty file. ApplyBaseline lays the first
 * release, ApplyReleaseScripts then runs the list entries above a given version, and the two
 * Create functions wrap both around a new file: one collects failures and stamps the current
 * version after a clean run, the other throws at a failure and stamps the version asked for.
 * Script errors travel as text, empty for success, and number 0 marks a failure outside the
 * numbered scripts.
 */
#include "datamanager/SchemaHistory.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "datamanager/BaselineSchema.h"
#include "datamanager/ScriptEngine.h"
#include "datamanager/SchemaUpkeep.h"
#include "shared/FDConnection.h"
#include "shared/FirebirdServices.h"
#include "shared/Versions.h"

QString FailureText(const ScriptFailure& failure) {
  return "Error applying script: R" + QString::number(failure.Number) + "\n" + failure.Message;
}

QString BaselineVersion() { return QStringLiteral("3.0.0.01"); }

QString ApplyBaseline(TFDConnection& connection, TFDTransaction& transaction) {
  QString error = RunScript(connection, transaction, BaselineSchemaScript());
  if (error.isEmpty()) {
    try {
      transaction.Commit();
    } catch (const EDatabaseError& e) {
      error = e.Message();
    }
  }
  return error.isEmpty() ? QString() : "Baseline: " + error;
}

QList<ScriptFailure> ApplyReleaseScripts(TFDConnection& connection, TFDTransaction& transaction,
                                         const std::vector<ApplyListEntry>& list, const QString& fromVersion,
                                         bool commitEachScript, const ProgressFn& progress,
                                         const std::function<QString(int)>& scriptText) {
  QList<ScriptFailure> failures;
  int done = 0;
  for (const ApplyListEntry& entry : list) {
    ++done;
    if (CompareVersions(entry.Tag, fromVersion) <= 0) continue;
    const QString text = scriptText(entry.Number);
    // An empty text counts as a failure, which keeps CreateStoreDatabaseFromHistory from stamping
    // the version.
    if (text.isEmpty()) {
      failures << ScriptFailure{entry.Number, "Not applied release script: R" + QString::number(entry.Number)};
      continue;
    }
    QString error = RunScript(connection, transaction, text);
    if (commitEachScript) {
      try {
        if (error.isEmpty()) transaction.Commit();
        else transaction.Rollback();
      } catch (const EDatabaseError& e) {
        // After a failed script its own error is kept, not that of the rollback.
        if (error.isEmpty()) error = e.Message();
      }
    }
    if (!error.isEmpty()) failures << ScriptFailure{entry.Number, error};
    if (progress) progress(done, int(list.size()), "R" + QString::number(entry.Number));
  }
  return failures;
}

// Does not lower a version and leaves the commit to the caller; without a company row nothing
// changes.
void RaiseStoreVersion(TFDConnection& connection, TFDTransaction& transaction, const QString& version) {
  transaction.StartTransaction();
  QSqlQuery q = ExecSql(connection.Db(), "select DBVERSION from YOURINFO where YOURKEY = 1");
  if (!q.next()) return;
  const QString current = q.value(0).toString();
  q.finish();
  if (CompareVersions(current, version) < 0)
    ExecSql(connection.Db(), "update YOURINFO set DBVERSION = ? where YOURKEY = 1", {version});
}

QList<ScriptFailure> CreateStoreDatabaseFromHistory(const QString& path, const ProgressFn& progress,
                                                    const std::function<QString(int)>& scriptText) {
  CreateEmptyDatabase(path);
  TFDConnection connection("StoreHistory-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  connection.Database = path;
  connection.Open();
  TFDTransaction transaction(connection);
  const QString baseline = ApplyBaseline(connection, transaction);
  if (!baseline.isEmpty()) {
    transaction.Rollback();
    return {ScriptFailure{0, baseline}};
  }
  if (progress) progress(0, int(RetailApplyList().size()), "baseline");
  QList<ScriptFailure> failures =
      ApplyReleaseScripts(connection, transaction, RetailApplyList(), BaselineVersion(), true, progress, scriptText);
  const QString upkeep = ApplyUpkeepSteps(connection, transaction);
  if (!upkeep.isEmpty()) failures << ScriptFailure{0, upkeep};
  if (failures.isEmpty()) RaiseStoreVersion(connection, transaction, StoreDatabaseVersion());
  transaction.Commit();
  connection.Close();
  return failures;
}

void CreateStoreDatabaseUpTo(const QString& path, const QString& version) {
  CreateEmptyDatabase(path);
  // Firebird then leaves writes to the system's cache, which is faster but can lose data in a
  // crash.
  FbSetForcedWrites(path, false, StoreDbCredentials(path));
  TFDConnection connection("StoreUpTo-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  connection.Database = path;
  connection.Open();
  TFDTransaction transaction(connection);
  const QString baseline = ApplyBaseline(connection, transaction);
  if (!baseline.isEmpty()) throw EDatabaseError(baseline);
  std::vector<ApplyListEntry> upTo;
  // This sets the upper bound; ApplyReleaseScripts sets the lower one, the baseline's version.
  for (const ApplyListEntry& e : RetailApplyList())
    if (CompareVersions(e.Tag, version) <= 0) upTo.push_back(e);
  const QList<ScriptFailure> failures = ApplyReleaseScripts(connection, transaction, upTo, BaselineVersion(), true);
  if (!failures.isEmpty()) throw EDatabaseError(FailureText(failures.first()));
  // The scripts ended in commits of their own, so the stamp needs a new transaction.
  transaction.StartTransaction();
  ExecSql(connection.Db(), "update YOURINFO set DBVERSION = ?, VERSION = ? where YOURKEY = 1", {version, version});
  transaction.Commit();
  connection.Close();
}
