#pragma once
// Applying the schema history: the first-release baseline and the release scripts of an apply list.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <vector>

#include "datamanager/ReleaseScripts.h"
#include "datamanager/StoreDatabase.h"

class TFDConnection;
class TFDTransaction;

struct ScriptFailure {
  int Number;       // the release script
  QString Message;  // the first failing statement's error
};

// "Error applying script: R<n>", a line break and the error, as the update log shows it.
QString FailureText(const ScriptFailure& failure);

// The version the baseline leaves in YOURINFO.
QString BaselineVersion();

// Runs the first-release baseline on an empty database and commits; "" or the error.
QString ApplyBaseline(TFDConnection& connection, TFDTransaction& transaction);

// Runs, in list order, every entry whose tag is above `fromVersion`; every script is tried and each
// failure is collected. With `commitEachScript` every script is committed on its own (a new database),
// else the work stays in the transaction except where a script commits itself.
QList<ScriptFailure> ApplyReleaseScripts(TFDConnection& connection, TFDTransaction& transaction,
                                         const std::vector<ApplyListEntry>& list, const QString& fromVersion,
                                         bool commitEachScript, const ProgressFn& progress = {},
                                         const std::function<QString(int)>& scriptText = ReleaseScriptText);

// Sets DBVERSION of the company row (YOURKEY 1) to `version` when that is above the stored one.
void RaiseStoreVersion(TFDConnection& connection, TFDTransaction& transaction, const QString& version);

// Makes a new database at `path` from the whole history (baseline and retail list); returns the failures.
// Only a database whose every script ran is stamped with the current version; otherwise it keeps the
// baseline's, so that nothing takes it for a whole store.
QList<ScriptFailure> CreateStoreDatabaseFromHistory(const QString& path, const ProgressFn& progress = {},
                                                    const std::function<QString(int)>& scriptText = ReleaseScriptText);

// Makes a new database at `path` from the baseline and the retail scripts tagged up to `version`, stamped
// with it and without forced writes: a store of an earlier release, for tests of the update.
void CreateStoreDatabaseUpTo(const QString& path, const QString& version);
