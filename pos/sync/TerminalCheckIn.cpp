/*
 * Settles which id this PC goes by and keeps its YTERMINALS row up to date. ThisMachineId prefers
 * the id in a file and falls back to one kept in the terminal settings. ClaimTerminalRow checks
 * the id before any database work, then runs Claim inside the caller's write unit. When a parallel
 * start wins the insert, the error leaves the unit and the whole claim is run once more.
 */
#include "pos/sync/TerminalCheckIn.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

// YT_MACHINEID, YT_PCNAME and YT_IP hold at most this much.
constexpr int kMachineIdLength = 40;
constexpr int kPCNameLength = 40;
constexpr int kIPLength = 20;

// Allows 1 to 40 letters, digits, braces and hyphens. A GUID as QUuid::toString writes it, braces
// included, has 38 characters and passes.
bool UsableId(const QString& pId) {
  static const QRegularExpression id(QStringLiteral("^[0-9A-Za-z{}-]+$"));
  return !pId.isEmpty() && pId.size() <= kMachineIdLength && id.match(pId).hasMatch();
}

// Another start of this PC made the row between this one's look and its insert.
bool MadeMeanwhile(const QString& pMessage) {
  // The clash is known only by the text of the database's message, so this depends on its wording.
  return pMessage.contains(QLatin1String("duplicate"), Qt::CaseInsensitive) ||
         pMessage.contains(QLatin1String("unique key"), Qt::CaseInsensitive);
}

int Claim(const QSqlDatabase& db, const RTerminal& t) {
  const QString id = t.MachineID;
  QSqlQuery found = ExecSql(db, "select first 1 YT_ID from YTERMINALS where YT_MACHINEID = ? order by YT_ID", {id});
  if (!found.next()) {
    const qint64 key = TdmDBConnection::GetNextGenValue(QStringLiteral("YTERMINALS"), db);
    // RDB$DATABASE holds exactly one row, so this select yields one row to insert, or none when
    // the id is already there.
    ExecSql(db,
            "insert into YTERMINALS (YT_ID, YT_GUID, YT_MACHINEID, YT_PCNAME, YT_IP, YT_DATECREATED, "
            "YT_LASTCHECKIN, YT_ACTIVE) select ?, ?, ?, ?, ?, ?, ?, true from RDB$DATABASE "
            "where not exists (select 1 from YTERMINALS where YT_MACHINEID = ?)",
            {key, QUuid::createUuid().toString(), id, t.PCName.left(kPCNameLength), t.IP.left(kIPLength), t.At, t.At,
             id});
    // Read back instead of returning key: the insert may have added nothing because another
    // start's row exists.
    found = ExecSql(db, "select first 1 YT_ID from YTERMINALS where YT_MACHINEID = ? order by YT_ID", {id});
    if (!found.next()) throw EDatabaseError(QStringLiteral("The terminal row of this PC could not be made."));
  }
  const int row = found.value(0).toInt();
  ExecSql(db, "update YTERMINALS set YT_PCNAME = ?, YT_IP = ?, YT_LASTCHECKIN = ? where YT_MACHINEID = ?",
          {t.PCName.left(kPCNameLength), t.IP.left(kIPLength), t.At, id});
  return row;
}

}  // namespace

QString ThisMachineId(const QString& pMachineIdFile) {
  QFile file(pMachineIdFile);
  if (file.open(QIODevice::ReadOnly)) {
    const QString id = QString::fromLatin1(file.read(256)).trimmed();
    if (UsableId(id)) return id;
  }
  try {
    platform::IniFile ini(settings::TerminalSettingsFileName());
    QString id = ini.ReadString("terminal", "machineid", QString()).trimmed();
    if (UsableId(id)) return id;
    // Also reached when the stored id is unusable, which is then overwritten.
    id = QUuid::createUuid().toString();
    ini.WriteString("terminal", "machineid", id);
    return id;
  } catch (const platform::IniError& e) {
    throw platform::Exception(QStringLiteral("This PC's terminal id could not be kept in %1: %2")
                                  .arg(settings::TerminalSettingsFileName(), QString::fromLocal8Bit(e.what())));
  }
}

int ClaimTerminalRow(const TWriteUnitRunner& pRunUnit, const RTerminal& pTerminal) {
  if (!UsableId(pTerminal.MachineID))
    throw platform::Exception(QStringLiteral("\"%1\" is no machine id.").arg(pTerminal.MachineID));
  int row = 0;
  for (int attempt = 1;; ++attempt) {
    try {
      pRunUnit([&](const QSqlDatabase& db) { row = Claim(db, pTerminal); });
      return row;
    } catch (const platform::Exception& e) {
      // Only a clash in the first attempt is tried again; any other error, or a second clash, goes
      // to the caller.
      if (attempt > 1 || !MadeMeanwhile(e.Message())) throw;
    }
  }
}

}  // namespace cloudsync
