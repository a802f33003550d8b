#include "cashup/CashupRun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSysInfo>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/SetupIni.h"
#include "shared/UpdateConflict.h"
#include "shared/Versions.h"

namespace cashuptool {

namespace {

QString Now() { return QLocale().toString(platform::Clock::Now(), QLocale::ShortFormat); }
QString Text(const QDateTime& at) { return QLocale().toString(at, QLocale::ShortFormat); }

// A read on the main transaction, started when none is active.
QSqlDatabase ReadDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

bool SaleStillCurrent(int N) {
  QSqlQuery q = ExecSql(ReadDb(), "select 1 from OPENTABLETEMP where OPENTABLEID = ?", {N});
  return q.next();
}

}  // namespace

QString ReadCompanyInfo(const QString& FieldName) {
  // The column is looked up by name in the row, never pasted into the statement.
  QSqlQuery q = ExecSql(ReadDb(), "select * from YOURINFO where YOURKEY = 1");
  if (!q.next()) return {};
  const int column = q.record().indexOf(FieldName);
  return column < 0 ? QString() : q.value(column).toString();
}

QString ReadSetupDatabase() {
  if (!QFile::exists(SetupIniFileName())) return {};
  return StartUpDatabasePath();
}

void ClearFolder(const QString& path) {
  QDir dir(path);
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) dir.remove(file);
  QDir().rmdir(path);
}

QString VersionGateMessage() {
  return QString("Please update your database to \"DB Version\" %1, to allow for a succesful cashup.")
      .arg(kProgramVersion);
}

bool DatabaseVersionAllowed(const QString& DBVersion) {
  if (DBVersion.trimmed().isEmpty()) return false;
  return CompareVersions(DBVersion, kProgramVersion) >= 0;
}

void TCashupRun::Flush() {
  for (const QString& line : fUpload.Memo) AddLine(line);
  fUpload.Memo.clear();
}

void TCashupRun::LogCashupError(const QString& text) {
  fUpload.LogCashupError(text);
  Flush();
}

QString TCashupRun::NewHolder() {
  // The PC, the process and a number of this run's own: two copies on one PC never take each other's.
  return QStringLiteral("%1 (process %2, %3)")
      .arg(QSysInfo::machineHostName().left(60))
      .arg(QCoreApplication::applicationPid())
      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

bool TCashupRun::ClaimFlag(bool& claimed) {
  claimed = false;
  int terminals = 0;
  std::optional<std::pair<QString, QDateTime>> prior;
  const QDateTime now = platform::Clock::Now();
  try {
    // Set only while no other holder renews it: two terminals claiming at once meet on the same rows, and
    // the one that waited finds the flag set when it tries again. A flag whose holder stopped renewing it
    // (a run killed or cut off) is taken over; this program's own is always.
    RunWriteUnit([&](const QSqlDatabase& db) {
      claimed = false;
      terminals = 0;
      prior.reset();
      // A flag set without a time (by an earlier version) ages from now.
      ExecSql(db, "update YTERMINALS set YT_CASHUP_RENEWED = ? where YT_CASHUP_RUNNING = true and "
                  "YT_CASHUP_RENEWED is null",
              {now});
      QSqlQuery h = ExecSql(db,
                            "select first 1 YT_CASHUP_HOLDER, YT_CASHUP_RENEWED from YTERMINALS where "
                            "YT_CASHUP_RUNNING = true and coalesce(YT_CASHUP_HOLDER, '') <> ? "
                            "order by YT_CASHUP_RENEWED desc",
                            {fHolder});
      if (h.next()) prior.emplace(h.value(0).toString(), h.value(1).toDateTime());
      h.finish();
      QSqlQuery q = ExecSql(db,
                            "update YTERMINALS set YT_CASHUP_RUNNING = true, YT_CASHUP_HOLDER = ?, "
                            "YT_CASHUP_RENEWED = ? where not exists (select 1 from YTERMINALS T where "
                            "T.YT_CASHUP_RUNNING = true and coalesce(T.YT_CASHUP_HOLDER, '') <> ? and "
                            "T.YT_CASHUP_RENEWED >= ?)",
                            {fHolder, now, fHolder, now.addSecs(-kFlagStaleSecs)});
      claimed = q.numRowsAffected() > 0;
      q.finish();
      if (!claimed) {
        QSqlQuery c = ExecSql(db, "select count(*) from YTERMINALS");
        terminals = c.next() ? c.value(0).toInt() : 0;
      }
    });
  } catch (const platform::Exception& e) {
    claimed = false;
    if (IsUpdateConflict(e.Message())) return false;
    throw;
  }
  if (claimed) {
    fRenewed.start();
    if (prior)
      AddLine(QStringLiteral("The cashup flag of %1 was not renewed since %2: this run takes it over")
                  .arg(prior->first.trimmed().isEmpty() ? QStringLiteral("another terminal") : prior->first,
                       Text(prior->second)));
  }
  // Without any terminal row there is no flag to hold; each sale's own claim keeps two runs apart.
  return claimed || terminals == 0;
}

bool TCashupRun::RenewFlag() {
  if (!fRenewed.isValid() || fRenewed.elapsed() < kRenewSecs * 1000) return true;
  bool mine = true, takenOver = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      mine = ExecSql(db,
                     "update YTERMINALS set YT_CASHUP_RENEWED = ? where YT_CASHUP_RUNNING = true and "
                     "YT_CASHUP_HOLDER = ?",
                     {platform::Clock::Now(), fHolder})
                 .numRowsAffected() > 0;
      takenOver = !mine && ExecSql(db,
                                   "select first 1 1 from YTERMINALS where YT_CASHUP_RUNNING = true and "
                                   "coalesce(YT_CASHUP_HOLDER, '') <> ?",
                                   {fHolder})
                               .next();
    });
  } catch (const platform::Exception& e) {
    // Tried again with the next sale; a run that cannot renew for minutes is taken over and told so then.
    if (IsUpdateConflict(e.Message())) return true;
    throw;
  }
  fRenewed.start();
  // Cleared by hand ("Clear Cashup Flag") the run goes on; taken over by another run it stops.
  if (!mine) fRenewed.invalidate();
  return !takenOver;
}

void TCashupRun::ReleaseFlag() {
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db,
              "update YTERMINALS set YT_CASHUP_RUNNING = false, YT_CASHUP_HOLDER = null, YT_CASHUP_RENEWED = null "
              "where YT_CASHUP_HOLDER = ?",
              {fHolder});
    });
  } catch (const platform::Exception& e) {
    // Left set it ages: the next run takes it over.
    AddLine("Unable to clear the cashup flag: " + e.Message());
  }
  fRenewed.invalidate();
}

bool TCashupRun::ClearCashupFlag() {
  try {
    RunWriteUnit([](const QSqlDatabase& db) {
      ExecSql(db, "update YTERMINALS set YT_CASHUP_RUNNING = false, YT_CASHUP_HOLDER = null, "
                  "YT_CASHUP_RENEWED = null");
    });
    return true;
  } catch (const platform::Exception& e) {
    AddLine("Unable to clear the cashup flag: " + e.Message());
    return false;
  }
}

bool TCashupRun::RunCashup(TRunEnd* end) {
  if (end) *end = TRunEnd::Done;
  const QString started = Now();
  fUpload.gErrorcount = 0;
  fTakenOver = false;
  bool claimed = false;
  if (!ClaimFlag(claimed)) {
    AddLine("Cashup running on other terminal");
    AddLine("");
    AddLine("Done: " + Now());
    if (end) *end = TRunEnd::OtherTerminal;
    return false;
  }
  bool result = false;
  try {
    const std::vector<cashup::RShiftRow> shifts = cashup::ShiftsNotCashedOff(ReadDb());
    AddLine("Search for cash up...: " + Now());
    for (const cashup::RShiftRow& shift : shifts) {
      AddLine("Error Count: " + QString::number(fUpload.gErrorcount));
      fUpload.gErrorcount = 0;
      const int drawer = shift.CregNameID;
      AddLine("");
      AddLine("Start Cash Up of Drawer: " + QString::number(drawer));
      AddLine("Please wait as this might take some time...");
      ProcessMessages();
      if (CashupDrawer(drawer, shift.StartShift, shift.EndShift)) {
        // Marked once: a shift another run has marked meanwhile keeps its time.
        RunWriteUnit([&](const QSqlDatabase& db) {
          ExecSql(db,
                  "update FLOATINTILL set CASHEDOFF = true, CASHEDOFFDATE = ? where FLOATID = ? and "
                  "(CASHEDOFF = false or CASHEDOFF is null)",
                  {platform::Clock::Now(), shift.FLOATID});
        });
        AddLine("Cashup Completed Successfully");
        result = true;
      } else {
        // A sale left behind keeps its shift pending, so that the next run looks for it again.
        AddLine("Error: Cashup did not complet successfully. Float ID " + QString::number(shift.FLOATID));
        LogCashupError("Error: Cashup did not complet successfully");
      }
      SaveLog();
      const QString processed = Now();
      AddLine("Cashoff Details");
      AddLine("Start: " + Text(shift.StartShift) + " End: " + Text(shift.EndShift));
      AddLine("Drawer: " + QString::number(drawer));
      AddLine("UserID: " + QString::number(shift.UserID));
      AddLine("FloatID: " + QString::number(shift.FLOATID));
      AddLine("Processing Started: " + started);
      AddLine("Processing End: " + processed);
      if (fUpload.gErrorcount != 0) {
        AddLine("Errors: " + QString::number(fUpload.gErrorcount));
        AddLine("Inspect error log for more details");
      }
      SaveLog();
      if (FPauseFlag) {
        AddLine("Paused by user: " + Now());
        AddLine("Done");
        break;
      }
      if (fTakenOver) break;
    }
  } catch (const platform::Exception& e) {
    AddLine("Cashup stopped: " + e.Message());
    LogCashupError("Cashup stopped: " + e.Message());
  }
  // Whatever stopped the run, the flag it set goes again.
  if (claimed) ReleaseFlag();
  AddLine("");
  AddLine("Done: " + Now());
  return result;
}

bool TCashupRun::CashupDrawer(int drawer, const QDateTime& StartShift, const QDateTime& EndShift) {
  std::vector<int> sales;
  {
    QSqlQuery q = ExecSql(ReadDb(),
                          "select OPENTABLEID from OPENTABLETEMP where INVDATESTAMP >= ? and INVDATESTAMP <= ? and "
                          "CREGNAMEID = ?",
                          {StartShift, EndShift, drawer});
    while (q.next()) sales.push_back(q.value(0).toInt());
  }
  // In number order, sorted here so that the database reads the shift's span only.
  std::sort(sales.begin(), sales.end());
  bool allMoved = true;
  for (const int N : sales) {
    if (FStopNow) {
      allMoved = false;
      break;
    }
    // Another run took the flag over (this one could not renew it in time): it moves the rest.
    if (!RenewFlag()) {
      if (!fTakenOver) AddLine("The cashup flag was taken over by another terminal: this run stops");
      fTakenOver = true;
      allMoved = false;
      break;
    }
    const bool moved = fUpload.Upload_Tables(N, N);
    Flush();
    // Gone from the current period: another run moved it meanwhile.
    if (!moved && SaleStillCurrent(N)) {
      AddLine("There was an issue with TableID :" + QString::number(N));
      LogCashupError("Table ID: " + QString::number(N) + " changed");
      const qint64 M = NextGeneratorValue("OPENTABLETEMP", ReadDb());
      LogCashupError("...To: " + QString::number(M));
      if (!fUpload.Upload_Tables(int(M), N)) {
        Flush();
        if (SaleStillCurrent(N)) {
          AddLine("Attempt 2 failed to insert ID:" + QString::number(M));
          LogCashupError("Attempt 2 failed to insert ID:" + QString::number(M));
          allMoved = false;
        }
      }
      Flush();
    }
    ProcessMessages();
  }
  if (dmDBConnection->MainTransaction.Active()) dmDBConnection->MainTransaction.Commit();
  return allMoved;
}

}  // namespace cashuptool
