#include "datamanager/UpdateEngine.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "datamanager/SchemaUpkeep.h"
#include "datamanager/ScriptEngine.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/SetupIni.h"
#include "shared/Versions.h"

namespace {

struct REditionRow {
  const char* app;
  const char* file;
  const char* version;
  QStringList programs;
};

const std::vector<REditionRow>& Editions() {
  static const std::vector<REditionRow> rows = {
      {kRetailApp, "setup.ini", "3.4.84.0",
       {"QueltoPointOfSale", "ZanterPOS", "KoviPOS", "VolnarPOS", "OrrikPOS", "PeltaPOS", "HadrelPOS", "YSKPos",
        "UlvarPOS", "Vexa540POS", "brunvale"}},
      {kProviderApp, "settings.ini", "3.0.0.08", {"QueltoProvider", "QueltoProviderDesktop"}},
  };
  return rows;
}

bool ProgramThere(const QString& folder, const QString& name) {
  for (const QString& candidate : {name, name + ".exe"}) {
    const QFileInfo info(platform::ResolveNoCase(folder + candidate));
    if (info.exists() && info.isFile()) return true;
  }
  return false;
}

QString ScriptKey(int number, const QString& tag) { return QString::number(number) + "@" + tag; }

QString ProfileSectionName(int n) { return n < 0 ? QStringLiteral("General") : "General" + QString::number(n); }

}  // namespace

REdition DetectEdition(const QString& folder) {
  for (const REditionRow& row : Editions())
    for (const QString& program : row.programs)
      if (ProgramThere(folder, program)) return {row.app, row.file, row.version};
  return {};
}

const QStringList& RestartProgramNames() {
  static const QStringList names{"QueltoPointOfSale", "KoviPOS",   "HadrelPOS", "ZanterPOS", "VolnarPOS",   "OrrikPOS",
                                 "PeltaPOS",          "YSKPos",    "UlvarPOS",  "Brunvale",  "Vexa540POS"};
  return names;
}

RDbChoice ReadDbChoice(const QString& setupIni) {
  const platform::IniFile ini(setupIni);
  RDbChoice choice;
  choice.Lines << ini.ReadString("General", "Name", QString());
  for (int n = 0; n <= kLastProfileSection; ++n) {
    const QString name = ini.ReadString(ProfileSectionName(n), "Name", QString());
    if (!name.isEmpty()) choice.Lines << name;
  }
  // The defaults differ, so a missing value never matches.
  const QString inUse = ini.ReadString("StartUp", "db", "s");
  QList<int> order{0, -1};
  for (int n = 1; n <= kLastProfileSection; ++n) order << n;
  for (int n : order) {
    const QString section = ProfileSectionName(n);
    if (ini.ReadString(section, "db", "l") != inUse) continue;
    choice.Selected = int(choice.Lines.indexOf(ini.ReadString(section, "Name", QString())));
    break;
  }
  return choice;
}

RDbPath ProfileOfLine(const QString& setupIni, const QString& line) {
  const platform::IniFile ini(setupIni);
  if (line == ini.ReadString("General", "Name", QString()))
    return {ini.ReadString("General", "db", QString()), ini.ReadString("General", "Name", QString())};
  for (int n = 0; n <= kLastProfileSection; ++n) {
    const QString section = ProfileSectionName(n);
    if (ini.ReadString(section, "Name", QString()) == line)
      return {ini.ReadString(section, "db", QString()), ini.ReadString(section, "Name", QString())};
  }
  return {};
}

RDbPath ProviderDbPath(const QString& settingsIni, const QString& theApp) {
  return {platform::IniFile(settingsIni).ReadString("DB", "path", QString()), theApp};
}

bool DatabaseFileFound(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return false;
  if (QFileInfo(trimmed).isFile()) return true;
  // A server on this machine: its file path is a path here too.
  return IsServerPath(trimmed) && QFileInfo(DatabaseLocalPart(trimmed)).isFile();
}

bool IsVersionText(const QString& text) {
  static const QRegularExpression version(R"(^\d{1,6}(\.\d{1,6}){1,5}$)");
  return version.match(text).hasMatch();
}

// ---- TSchemaUpdater ----

TSchemaUpdater::TSchemaUpdater(REdition edition, LogFn log)
    : fEdition(std::move(edition)),
      fLog(std::move(log)),
      fConnection("DataManager-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TSchemaUpdater::~TSchemaUpdater() { Close(); }

QString TSchemaUpdater::Open(const QString& path) {
  fConnection.Database = path;
  try {
    fConnection.Open();
    fTransaction.Reset();
    return QString();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
}

void TSchemaUpdater::Close() {
  if (!fConnection.Connected()) return;
  try {
    if (fTransaction.Active()) fTransaction.Rollback();
  } catch (const EDatabaseError&) {
  }
  fConnection.Close();
  fTransaction.Reset();
}

const std::vector<ApplyListEntry>& TSchemaUpdater::List() const {
  return fEdition.Retail() ? RetailApplyList() : ProviderApplyList();
}

QString TSchemaUpdater::ReadDBVersion() {
  fTransaction.StartTransaction();
  QSqlQuery q = ExecSql(fConnection.Db(), fEdition.Retail()
                                              ? "select DBVERSION from YOURINFO where YOURKEY = 1"
                                              : "select first 1 DBVERSION from YOURINFO order by YOURKEY");
  return q.next() ? q.value(0).toString() : QStringLiteral("0");
}

TSchemaUpdater::TCheck TSchemaUpdater::CheckDBVersion(QString& dbVersion) {
  dbVersion = "0";
  fTransaction.StartTransaction();
  QSqlQuery q = ExecSql(fConnection.Db(), fEdition.Retail()
                                              ? "select DBVERSION, VERSION from YOURINFO where YOURKEY = 1"
                                              : "select first 1 DBVERSION, VERSION from YOURINFO order by YOURKEY");
  if (!q.next()) {
    q.finish();
    fLog("The update can not be applied! The database version information is not available!");
    fTransaction.Commit();
    return TCheck::NoVersionRow;
  }
  dbVersion = q.value(0).toString();
  const QString programVersion = q.value(1).toString();
  q.finish();
  fTransaction.Commit();
  fLog("Current database: Version " + dbVersion);
  fLog(fEdition.TheApp + ": Version " + programVersion);
  fLog(QString());
  const QString compared = dbVersion.trimmed().isEmpty() ? QStringLiteral("0") : dbVersion.trimmed();
  if (CompareVersions(compared, fEdition.TheVersion) <= 0) return TCheck::Allowed;
  fLog("The database update can not be applied. The update is older than the previous update: Version " + dbVersion +
       "!");
  return TCheck::Newer;
}

void TSchemaUpdater::EnsureScriptRecord() {
  fTransaction.StartTransaction();
  const bool there =
      ExecSql(fConnection.Db(), "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?", {kScriptRecordTable}).next();
  if (!there) {
    ExecSql(fConnection.Db(), QString("CREATE TABLE %1 (DUS_NUMBER INTEGER NOT NULL, DUS_TAG VARCHAR(20) NOT NULL, "
                                      "DUS_APPLIED TIMESTAMP, CONSTRAINT PK_%1 PRIMARY KEY (DUS_NUMBER, DUS_TAG))")
                                  .arg(kScriptRecordTable));
  }
  fTransaction.Commit();
}

QSet<QString> TSchemaUpdater::RecordedScripts() {
  EnsureScriptRecord();
  fTransaction.StartTransaction();
  QSet<QString> keys;
  QSqlQuery q = ExecSql(fConnection.Db(), QString("select DUS_NUMBER, DUS_TAG from %1").arg(kScriptRecordTable));
  while (q.next()) keys << ScriptKey(q.value(0).toInt(), q.value(1).toString());
  return keys;
}

void TSchemaUpdater::RecordScript(int number, const QString& tag) {
  ExecSql(fConnection.Db(),
          QString("update or insert into %1 (DUS_NUMBER, DUS_TAG, DUS_APPLIED) values (?, ?, ?) matching (DUS_NUMBER, DUS_TAG)")
              .arg(kScriptRecordTable),
          {number, tag, platform::Clock::Now()});
}

bool TSchemaUpdater::StampVersion(const QString& version) {
  fTransaction.StartTransaction();
  if (!fEdition.Retail())
    return ExecSql(fConnection.Db(), "update YOURINFO set DBVERSION = ?", {version}).numRowsAffected() > 0;
  QSqlQuery q = ExecSql(fConnection.Db(), "select DBVERSION from YOURINFO where YOURKEY = 1");
  if (!q.next()) return false;
  const QString current = q.value(0).toString().trimmed();
  q.finish();
  // Never lowers the version.
  if (CompareVersions(current.isEmpty() ? QStringLiteral("0") : current, version) >= 0) return false;
  ExecSql(fConnection.Db(), "update YOURINFO set DBVERSION = ? where YOURKEY = 1", {version});
  return true;
}

void TSchemaUpdater::RollbackQuietly() {
  try {
    if (fTransaction.Active()) fTransaction.Rollback();
  } catch (const EDatabaseError&) {
  }
  fTransaction.Reset();
}

TSchemaUpdater::RRunResult TSchemaUpdater::Fail(int number, const QString& failure) {
  // A server that went away: the link is opened again at the next run or command.
  const bool lost = fConnection.DropIfLost();
  RollbackQuietly();
  const QString error = lost ? QString(kLostLinkMessage) + " " + failure : failure;
  const QString what = number ? "Error applying script: R" + QString::number(number) + "\n" + error : error;
  if (number) fLog("Error applying script: R" + QString::number(number));
  fLog(error);
  return {false, number, what};
}

TSchemaUpdater::RRunResult TSchemaUpdater::RunUpdate(const ProgressFn& progress, const ScriptTextFn& scriptText) {
  fLog("Updating database...");
  fLog(QString());
  fLog("==START==");
  fLog(QString());
  if (progress) progress(50);
  try {
    const QString from = ReadDBVersion().trimmed();
    const QString fromVersion = from.isEmpty() ? QStringLiteral("0") : from;
    const QSet<QString> recorded = RecordedScripts();
    fTransaction.Commit();
    const auto& list = List();
    bool repaired = false;
    for (size_t i = 0; i < list.size(); ++i) {
      const ApplyListEntry& entry = list[i];
      const QString tag = QString::fromLatin1(entry.Tag);
      const bool groupEnd = i + 1 == list.size() || tag != QLatin1String(list[i + 1].Tag);
      const bool above = CompareVersions(tag, fromVersion) > 0;
      if (above && !recorded.contains(ScriptKey(entry.Number, tag))) {
        const QString text = scriptText(entry.Number);
        if (text.isEmpty()) return Fail(entry.Number, "Not applied release script: R" + QString::number(entry.Number));
        const auto passOver = [this, &entry](const ScriptStatement& s, const QString& error) {
          if (!IsAlreadyThereError(error)) return false;
          fLog(QString("R%1: already there, passed over: %2").arg(entry.Number).arg(s.text.simplified().left(100)));
          return true;
        };
        QString error;
        try {
          fTransaction.StartTransaction();
          error = RunScript(fConnection, fTransaction, text, passOver);
          if (error.isEmpty()) {
            // The script, its record and (at the end of its release) the version commit as one.
            fTransaction.StartTransaction();
            RecordScript(entry.Number, tag);
            if (groupEnd) StampVersion(tag);
            fTransaction.Commit();
          }
        } catch (const EDatabaseError& e) {
          error = e.Message();
        }
        if (!error.isEmpty()) return Fail(entry.Number, error);
        fLog("Applying release script: R" + QString::number(entry.Number));
      } else if (above && groupEnd) {
        // The rest of this release was committed by a run that stopped after it.
        StampVersion(tag);
        fTransaction.Commit();
      }
      if (fEdition.Retail() && entry.Number == 272 && !repaired) {
        repaired = true;
        RepairModifierOrderLines();
      }
      if (progress) progress(50 + int(50 * (i + 1) / list.size()));
    }
    if (progress) progress(100);
    fLog(QString());
    fLog("==END==");
    fLog(QString());
    if (fEdition.Retail()) {
      const QString upkeep = ApplyUpkeepSteps(fConnection, fTransaction, [this](int, int, const QString& what) { fLog(what); });
      if (!upkeep.isEmpty()) return Fail(0, upkeep);
    }
    fLog("Setting db version...");
    StampVersion(fEdition.TheVersion);
    fTransaction.Commit();
    fLog("Current database: Version " + ReadDBVersion());
    fTransaction.Commit();
    return {true, 0, QString()};
  } catch (const EDatabaseError& e) {
    return Fail(0, "Error: " + e.Message());
  }
}

void TSchemaUpdater::RepairModifierOrderLines() {
  struct Row {
    QString linkedProduct;
    int orderIndex = 0;
    int pid = 0;
    QString qty;
  };
  QList<Row> rows;
  try {
    fTransaction.StartTransaction();
    QSqlQuery q = ExecSql(fConnection.Db(),
                          "select INS_M_LINKEDPROD, ORDERINDEX, PID, QTY from "
                          "(select first 5000 INS_M_LINKEDPROD, ORDERINDEX, DESCRIPTION, PID, QTY from ORDERS "
                          "order by ORDERINDEX desc) order by ORDERINDEX, DESCRIPTION");
    while (q.next()) rows << Row{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
  } catch (const EDatabaseError& e) {
    fLog("Order-line repair: " + e.Message());
    RollbackQuietly();
    return;
  }
  double quantity = 1;
  QString product;
  for (const Row& row : rows) {
    if (row.pid != 0) {
      bool ok = true;
      const double q = row.qty.trimmed().isEmpty() ? 1 : row.qty.trimmed().toDouble(&ok);
      if (!ok) continue;  // not a number: this row is skipped, the carried values stay
      quantity = q;
      product = row.linkedProduct;
      continue;
    }
    try {
      QSqlQuery p = ExecSql(fConnection.Db(),
                            "select first 1 PRODUCTID from PRODUCT where lower(PRODUCTNAME) = lower(cast(? as varchar(150)))",
                            {product.trimmed()});
      const int owner = p.next() ? p.value(0).toInt() : 0;
      p.finish();
      ExecSql(fConnection.Db(), "update ORDERS set QTY = ?, INS_OWNER_PID = ? where ORDERINDEX = ?",
              {QString::number(quantity), owner, row.orderIndex});
    } catch (const EDatabaseError&) {
      // One row that cannot be repaired does not stop the others.
    }
  }
  try {
    fTransaction.Commit();
  } catch (const EDatabaseError& e) {
    fLog("Order-line repair: " + e.Message());
    RollbackQuietly();
  }
}

int TSchemaUpdater::UserWithRight(const QString& code, int right, QString* name, bool* known) {
  if (known) *known = false;
  if (code.isEmpty()) return 0;
  try {
    fTransaction.StartTransaction();
    const bool hasActive = ExecSql(fConnection.Db(),
                                   "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'USERS' "
                                   "and RDB$FIELD_NAME = 'UACTIVE'")
                               .next();
    QSqlQuery q = ExecSql(fConnection.Db(),
                          QString("select USERID, FIRSTNAME, %1 from USERS where USERKEY = ? order by USERID")
                              .arg(hasActive ? "UACTIVE" : "true"),
                          {StoredAccessCode(code)});
    while (q.next()) {
      if (known) *known = true;
      if (!q.value(2).toBool()) continue;
      const int user = q.value(0).toInt();
      if (!ExecSql(fConnection.Db(), "select 1 from ACCESS where USERID = ? and ACCESSNUMBER = ?", {user, right}).next())
        continue;
      if (name) *name = q.value(1).toString();
      fTransaction.Commit();
      return user;
    }
    fTransaction.Commit();
  } catch (const std::exception&) {
    RollbackQuietly();
  }
  return 0;
}

bool TSchemaUpdater::DataScriptApplied(int number, const ScriptTextFn& scriptText) {
  if (!ScriptChangesData(scriptText(number))) return false;
  const QString current = ReadDBVersion().trimmed();
  for (const ApplyListEntry& entry : List())
    if (entry.Number == number && CompareVersions(entry.Tag, current.isEmpty() ? QStringLiteral("0") : current) <= 0)
      return true;
  for (const QString& key : RecordedScripts())
    if (key.section('@', 0, 0).toInt() == number) return true;
  return false;
}

QString TSchemaUpdater::ApplyScriptByHand(int number, const ScriptTextFn& scriptText) {
  try {
    const QString text = scriptText(number);
    if (text.isEmpty()) {
      fLog("Not applied release script: R" + QString::number(number));
      return QString();
    }
    if (DataScriptApplied(number, scriptText)) {
      const QString refused = QString("Release script R%1 changes data and this database has had it already; "
                                      "it runs only once.")
                                  .arg(number);
      fLog(refused);
      fTransaction.Commit();
      return refused;
    }
    const QString current = ReadDBVersion().trimmed();
    fTransaction.StartTransaction();
    const QString error = RunScript(fConnection, fTransaction, text, [this, number](const ScriptStatement& s, const QString& e) {
      if (!IsAlreadyThereError(e)) return false;
      fLog(QString("R%1: already there, passed over: %2").arg(number).arg(s.text.simplified().left(100)));
      return true;
    });
    if (!error.isEmpty()) return Fail(number, error).Error;
    fTransaction.StartTransaction();
    if (ScriptChangesData(text)) {
      // Recorded, so that neither a run nor this command applies it again.
      QString tag = fEdition.TheVersion;
      for (const ApplyListEntry& entry : List())
        if (entry.Number == number && CompareVersions(entry.Tag, current.isEmpty() ? QStringLiteral("0") : current) > 0) {
          tag = entry.Tag;
          break;
        }
      RecordScript(number, tag);
    }
    fTransaction.Commit();
    fLog("Applying release script: R" + QString::number(number));
    return QString();
  } catch (const EDatabaseError& e) {
    return Fail(number, e.Message()).Error;
  }
}

bool TSchemaUpdater::SetDBVersionByHand(const QString& version) {
  try {
    fTransaction.StartTransaction();
    const int written = ExecSql(fConnection.Db(),
                                fEdition.Retail() ? "update YOURINFO set DBVERSION = ? where YOURKEY = 1"
                                                  : "update YOURINFO set DBVERSION = ?",
                                {version})
                            .numRowsAffected();
    fTransaction.Commit();
    if (written <= 0) return false;
    fLog("Version was updated");
    fLog("Current database: Version " + ReadDBVersion());
    fTransaction.Commit();
    return true;
  } catch (const EDatabaseError& e) {
    Fail(0, "Error: " + e.Message());
    return false;
  }
}
