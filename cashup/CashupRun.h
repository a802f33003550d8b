#pragma once
// One cash-up run of the stand-alone cash-up, free of its window: the store-wide running flag, the closed
// shifts not yet cashed off, their sales moved (a second time under a new number when the first try
// fails) and the shifts marked cashed off. It works on the global connection module `dmDBConnection`.

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <functional>

#include "cashup/SaleUpload.h"

namespace cashuptool {

// How a run ended.
enum class TRunEnd {
  Done,          // went through the pending shifts (or stopped after one when paused)
  OtherTerminal  // another terminal holds the flag: nothing was moved
};

class TCashupRun {
public:
  // The log window's lines, the log file, and one turn of the window's message loop.
  std::function<void(const QString&)> AddLine = [](const QString&) {};
  std::function<void()> SaveLog = [] {};
  std::function<void()> ProcessMessages = [] {};

  // Set by "Pause": the run stops after its current shift. Nothing clears it.
  bool FPauseFlag = false;
  // Set when the window is closed during a run: it stops after the current sale.
  bool FStopNow = false;

  // One run over every pending shift: true when at least one shift was cashed off.
  bool RunCashup(TRunEnd* end = nullptr);
  // Moves every current-period sale of the drawer stamped from StartShift to EndShift, both included;
  // true when none is left behind.
  bool CashupDrawer(int drawer, const QDateTime& StartShift, const QDateTime& EndShift);
  // One error row (E_REPORT) in a unit of its own, counted in gErrorcount.
  void LogCashupError(const QString& text);
  // Clears the running flag on every terminal row ("Clear Cashup Flag"); false when that failed (the
  // reason is in the log window).
  bool ClearCashupFlag();

  // A flag its holder has not renewed for this long is taken to be of a run that stopped (killed, cut off
  // by a power cut) and is taken over by the next run.
  static constexpr int kFlagStaleSecs = 180;
  // How often a working run renews its flag.
  static constexpr int kRenewSecs = 30;
  // Who this run is in the flag: this PC, this process and a number of its own.
  const QString& Holder() const { return fHolder; }

  int gErrorcount() const { return fUpload.gErrorcount; }

private:
  // Claims the flag in one unit, taking over a flag whose holder stopped renewing it (said in the log);
  // false when another terminal holds it.
  bool ClaimFlag(bool& claimed);
  // Renews the flag when its time has come; false when another run has taken it over meanwhile.
  bool RenewFlag();
  // Clears the flag this run holds, not one another run took over.
  void ReleaseFlag();
  static QString NewHolder();
  // Moves the log lines of the sale move into the log window.
  void Flush();

  TSaleUpload fUpload;
  // The flag this program sets carries this; the program takes its own flag over at once (a run that
  // could not clear it because the server was gone).
  QString fHolder = NewHolder();
  QElapsedTimer fRenewed;  // since the flag was last renewed; invalid while this run holds none
  bool fTakenOver = false;
};

// The row whose YourKey is 1 of YOURINFO: the named column as text; empty when the row or column is missing.
QString ReadCompanyInfo(const QString& FieldName);
// "db" of section "StartUp" of files/setup.ini in the program folder; empty without the file.
QString ReadSetupDatabase();
// Deletes every file in the folder, then the folder; what cannot be deleted stays.
void ClearFolder(const QString& path);
// The message of a store whose schema is older than this program's.
QString VersionGateMessage();
// True when the store's schema version is at least this program's; an empty or unreadable one is not.
bool DatabaseVersionAllowed(const QString& DBVersion);

}  // namespace cashuptool
