#pragma once
// The schema updater's work without its window: which edition it serves, where the store database is, the
// version check, the update run over the release scripts, the order-line repair and the two manual
// commands. Every line it has to say goes to the log function; questions and boxes stay with the window.

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "datamanager/ReleaseScripts.h"
#include "shared/FDConnection.h"

using LogFn = std::function<void(const QString&)>;

// ---- edition ----

inline constexpr const char* kRetailApp = "Quelto Retail";
inline constexpr const char* kProviderApp = "Quelto Provider";

struct REdition {
  QString TheApp;              // "Quelto Retail", "Quelto Provider", or empty when no program was found
  QString The_DBLocationFile;  // "setup.ini" or "settings.ini" in files/
  QString TheVersion;          // the release this updater brings the database to
  bool Retail() const { return TheApp == kRetailApp; }
};

// The edition of the program folder `folder`: the first program of the suite found there decides.
REdition DetectEdition(const QString& folder);
// The point-of-sale programs started again after a successful retail update, in this order.
const QStringList& RestartProgramNames();

// ---- the store database's path ----

// The list the database picker shows and the line of the profile in use (-1: none), from setup.ini.
struct RDbChoice {
  QStringList Lines;
  int Selected = -1;
};
RDbChoice ReadDbChoice(const QString& setupIni);
// The path and name of the profile whose name is `line`; both empty when none has it.
struct RDbPath {
  QString Path;
  QString Name;
};
RDbPath ProfileOfLine(const QString& setupIni, const QString& line);
// The provider edition's database: settings.ini [DB] path, named after the edition.
RDbPath ProviderDbPath(const QString& settingsIni, const QString& theApp);
// A database file is there: at the path itself, or, for a server path, at its file path on this machine.
bool DatabaseFileFound(const QString& path);
inline constexpr const char* kDatabaseNotFound = "**Database was not found**";

// ---- versions ----

// A version text as the manual command takes it: numbers separated by points ("3.4.84.0").
bool IsVersionText(const QString& text);

// ---- the updater ----

class TSchemaUpdater {
public:
  TSchemaUpdater(REdition edition, LogFn log);
  ~TSchemaUpdater();

  const REdition& Edition() const { return fEdition; }
  TFDConnection& Connection() { return fConnection; }
  TFDTransaction& Transaction() { return fTransaction; }

  // Opens the store database; "" or the driver's message.
  QString Open(const QString& path);
  bool Connected() const { return fConnection.Connected(); }
  void Close();

  // The version check: reads the version row, logs what it found and says whether an update may run.
  enum class TCheck { Allowed, NoVersionRow, Newer };
  TCheck CheckDBVersion(QString& dbVersion);
  // The version text of the version row (retail: YOURKEY 1; provider: the first row); "0" when none.
  QString ReadDBVersion();

  struct RRunResult {
    bool Ok = false;
    int FailedScript = 0;  // 0 when the failure was not a script's
    QString Error;         // what failed and why, as logged
  };
  using ScriptTextFn = std::function<QString(int)>;
  using ProgressFn = std::function<void(int percent)>;
  // The update run: every due script of the edition's list, each committed and recorded as it ends, the
  // order-line repair, the index step and the version bump. Stops at the first failure, which is rolled
  // back; the database then carries the version whose scripts all committed.
  RRunResult RunUpdate(const ProgressFn& progress = {}, const ScriptTextFn& scriptText = ReleaseScriptText);

  // The order-line repair: modifier lines of the newest 5000 order rows get the quantity and owner product
  // of the line above them. Commits; errors of single rows skip those rows.
  void RepairModifierOrderLines();

  // The user whose access code is `code`, when active and holding `right`; 0 otherwise. `known` tells
  // whether any user has the code at all (a refused code that is nobody's is a wrong code).
  int UserWithRight(const QString& code, int right, QString* name = nullptr, bool* known = nullptr);

  // Applies release script `number` whatever the versions say. A script that changes data is refused when
  // the store has had it already. Commits; "" or what went wrong (also logged).
  QString ApplyScriptByHand(int number, const ScriptTextFn& scriptText = ReleaseScriptText);
  // True when release script `number` changes data and this store has had it.
  bool DataScriptApplied(int number, const ScriptTextFn& scriptText = ReleaseScriptText);

  // Writes `version` into the version row(s); false (and nothing written) when there is no row. Commits.
  bool SetDBVersionByHand(const QString& version);

private:
  const std::vector<ApplyListEntry>& List() const;
  void EnsureScriptRecord();
  QSet<QString> RecordedScripts();
  void RecordScript(int number, const QString& tag);
  // Raises (retail) or sets (provider) the version row(s) to `version`; true when a row was written.
  bool StampVersion(const QString& version);
  RRunResult Fail(int number, const QString& error);
  void RollbackQuietly();

  REdition fEdition;
  LogFn fLog;
  TFDConnection fConnection;
  TFDTransaction fTransaction{fConnection};
};

// The updater's own record of the release scripts it applied, one row per script and tag.
inline constexpr const char* kScriptRecordTable = "DBUPDATE_SCRIPTS";
// The right that may change the program options, the set-up of the store.
inline constexpr int kSetUpRight = 22;
