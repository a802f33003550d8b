#pragma once
// This PC as the cloud knows it: its machine id and its one row in YTERMINALS, which the hourly check-in
// claims by that id and brings up to date before the cloud is told.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace cloudsync {

// Where the machine id is read; a PC without one keeps a GUID of its own in files/settings.ini.
inline constexpr const char* kMachineIdFile = "/etc/machine-id";

// This PC's machine id: the id in pMachineIdFile, else the GUID of [terminal] "machineid" in the terminal
// settings file, made and kept there on first use. Throws platform::Exception when neither can be had.
QString ThisMachineId(const QString& pMachineIdFile = QString::fromLatin1(kMachineIdFile));

// What a check-in writes of this PC.
struct RTerminal {
  QString MachineID, PCName, IP;
  QDateTime At;
};

// One write unit: runs its work in one transaction, committed whole or rolled back whole.
using TWriteUnitRunner = std::function<void(const std::function<void(const QSqlDatabase&)>&)>;

// Claims the YTERMINALS row of pTerminal's machine id (made with a new GUID when there is none) and sets
// its PC name, address and last check-in, as one write unit; returns the row's YT_ID. Two starts of one PC
// at once make one row: the row is inserted only where none of that id exists, in one statement, and a
// start that finds the other's row made meanwhile runs again and takes it.
int ClaimTerminalRow(const TWriteUnitRunner& pRunUnit, const RTerminal& pTerminal);

}  // namespace cloudsync
