/*
 * Opens and closes the rows of CLOCKIN and books the worked minutes in CLOCKINTIME. The functions
 * use the connection passed in and start no transaction themselves, so the caller's unit decides
 * whether the changes are kept. CloseClockRow does the closing; CloseClockRows and AutoClockOut
 * first collect open rows in a list, then hand them to it one by one and count those it really
 * closed.
 */
#include "pos/staff/ClockRows.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace staff {

bool CloseClockRow(const QSqlDatabase& db, const RClockRow& row, const QDateTime& pOut, bool automatic,
                   const QDateTime& pAt) {
  // Keeps the minutes from going negative: in at 09:00 and out at 08:55 closes at 09:00 with 0
  // minutes.
  const QDateTime out = pOut < row.ClockIn ? row.ClockIn : pOut;
  // A row of an old store may have no GUID: the user and the clock-in name it then.
  QString where = "USERID = ? and CLOCKINDATE = ? and CLOCKOUTDATE is null and ";
  // The order follows the placeholders: three values to set, then user and clock-in, with the GUID
  // appended last if there is one. A manual clock-out stores null as its automatic time.
  QVariantList params{out, automatic, automatic ? QVariant(pAt) : QVariant(QMetaType(QMetaType::QDateTime)),
                      row.UserID, row.ClockIn};
  if (row.Guid.isEmpty()) {
    where += "(GUID is null or GUID = '')";
  } else {
    where += "GUID = ?";
    params << row.Guid;
  }
  const int closed =
      ExecSql(db, "update CLOCKIN set CLOCKOUTDATE = ?, AUTOCLOCKOUT = ?, AUTOCLOCKTIME = ? where " + where, params)
          .numRowsAffected();
  if (closed <= 0) return false;
  // Fractions are kept: 09:00:00 to 17:30:30 is 30630 seconds, or 510.5 minutes.
  const double minutes = row.ClockIn.secsTo(out) / 60.0;
  // Without a GUID the condition can match several rows of the same user and clock-in; each closed
  // row gets its own minutes.
  for (int i = 0; i < closed; ++i)
    ExecSql(db, "insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME) values (?, ?, ?)",
            {row.UserID, row.ClockIn, minutes});
  return true;
}

bool OpenClockRow(const QSqlDatabase& db, int pUserID, const QDateTime& pAt) {
  // Any open row blocks a new one, whatever its age, so a forgotten clock-out must be closed
  // before the user can clock in again.
  if (ExecSql(db, "select first 1 1 from CLOCKIN where USERID = ? and CLOCKOUTDATE is null", {pUserID}).next())
    return false;
  ExecSql(db, "insert into CLOCKIN (USERID, CLOCKINDATE, GUID) values (?, ?, uuid_to_char(gen_uuid()))", {pUserID, pAt});
  return true;
}

QList<RClockRow> OpenClockRows(const QSqlDatabase& db, int pUserID) {
  QList<RClockRow> rows;
  QSqlQuery q = pUserID == -1
                    ? ExecSql(db, "select USERID, CLOCKINDATE, GUID from CLOCKIN where CLOCKOUTDATE is null")
                    : ExecSql(db, "select USERID, CLOCKINDATE, GUID from CLOCKIN where CLOCKOUTDATE is null and USERID = ?",
                              {pUserID});
  while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toString()});
  return rows;
}

int CloseClockRows(const QSqlDatabase& db, const QDateTime& pDateTime, int pUserID, bool automatic) {
  int closed = 0;
  for (const RClockRow& row : OpenClockRows(db, pUserID))
    if (CloseClockRow(db, row, pDateTime, automatic, pDateTime)) ++closed;
  return closed;
}

int AutoClockOut(const QSqlDatabase& db, const QString& pMode, const QDateTime& pNow, QStringList* pOpenSales) {
  const bool forced = pMode == QLatin1String("force_autoclockout");
  if (!forced && pMode != QLatin1String("autoclockout")) return 0;
  struct RDue {
    RClockRow Row;
    QDateTime Out;
    QString Name;
  };
  QList<RDue> due;
  {
    QSqlQuery q = ExecSql(db,
                          "select c.USERID, c.CLOCKINDATE, c.GUID, u.AUTOCLOCKOUT, u.CLOCKOUTHOURS, "
                          "trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, '')) "
                          "from CLOCKIN c left join USERS u on u.USERID = c.USERID where c.CLOCKOUTDATE is null");
    while (q.next()) {
      RClockRow row{q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toString()};
      QDateTime out = pNow;
      if (!forced) {
        const double hours = q.value(4).toDouble();
        // A clock row without a matching user has null in these columns, which reads as false, so
        // only the forced mode closes it.
        if (!q.value(3).toBool() || hours <= 0 || !row.ClockIn.isValid()) continue;
        // The shift ends where its allowed hours end, not when the housekeeping noticed.
        out = row.ClockIn.addSecs(qRound64(hours * 3600));
        // With 8.5 allowed hours a 09:00 clock-in is due at 17:30: at 17:00 the row stays open, at
        // 20:00 it closes with 17:30.
        if (out > pNow) continue;
      }
      due.append({row, out, q.value(5).toString()});
    }
  }
  int closed = 0;
  for (const RDue& d : due) {
    // d.Out becomes the end of the shift, while pNow is recorded as the moment of the automatic
    // clock-out.
    if (!CloseClockRow(db, d.Row, d.Out, true, pNow)) continue;
    ++closed;
    if (pOpenSales &&
        ExecSql(db, "select first 1 1 from OPENTABLETEMP where USERID = ? and COMMENT = 'open'", {d.Row.UserID}).next())
      pOpenSales->append(d.Name.isEmpty() ? QString::number(d.Row.UserID) : d.Name);
  }
  return closed;
}

}  // namespace staff
