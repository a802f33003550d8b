#pragma once
// Closing clock rows. A CLOCKIN row is open while its CLOCKOUTDATE is empty; closing it writes the
// minutes worked into CLOCKINTIME in the same unit, so that hours and wages always add up to the clock
// rows. A row is claimed by its still being open: when another till closed it first, nothing is written.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

namespace staff {

// One open clock row.
struct RClockRow {
  int UserID = 0;
  QDateTime ClockIn;
  QString Guid;
};

// Closes the row at pOut (never before its clock-in) and writes its CLOCKINTIME row, inside the caller's
// write unit; `automatic` marks an automatic clock-out (AUTOCLOCKOUT, AUTOCLOCKTIME pAt). False when the
// row was no longer open.
bool CloseClockRow(const QSqlDatabase& db, const RClockRow& row, const QDateTime& pOut, bool automatic = false,
                   const QDateTime& pAt = {});

// Opens a clock row for the user at pAt in the caller's unit, unless one is open already (another till may
// have clocked them in meanwhile); true when it opened one.
bool OpenClockRow(const QSqlDatabase& db, int pUserID, const QDateTime& pAt);

// The open rows of the user, of every user for -1.
QList<RClockRow> OpenClockRows(const QSqlDatabase& db, int pUserID);

// Closes the open rows of the user (every user for -1) at pDateTime, in the caller's unit; the number of
// rows closed.
int CloseClockRows(const QSqlDatabase& db, const QDateTime& pDateTime, int pUserID, bool automatic = false);

// The automatic clock-out in the caller's unit, at pNow. "autoclockout": each open row of a user with
// automatic clock-out on whose allowed hours have passed closes at the end of those hours;
// "force_autoclockout": every open row closes at pNow. Users clocked out with open sales are added to
// pOpenSales (their names). The number of rows closed.
int AutoClockOut(const QSqlDatabase& db, const QString& pMode, const QDateTime& pNow, QStringList* pOpenSales);

}  // namespace staff
