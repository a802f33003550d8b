/*
 * Works out supplier statement dates from a stored day of the month, counts ageing periods back
 * from a statement date, and compares a register's last shift end with the clock. The supplier
 * lookup reads the text that SaveStatementDay writes and leaves the date arithmetic to the plain
 * overload.
 */
#include "pos/stockservices/StatementDates.h"

#include <QtSql/QSqlQuery>

#include "pos/cashup/SupplierPayment.h"
#include "shared/FDConnection.h"

namespace stock {

QDate NextStatementDate(const QDate& pToday, int pStDay) {
  const int stDay = pStDay <= 0 ? 31 : pStDay;
  QDate month(pToday.year(), pToday.month(), 1);
  // Seen from 20 March, day 15 gives 15 April, while day 20 still gives 20 March.
  if (stDay < pToday.day()) month = month.addMonths(1);
  if (stDay < 28) return QDate(month.year(), month.month(), stDay);
  return QDate(month.year(), month.month(), month.daysInMonth());
}

QDate NextStatementDate(const QSqlDatabase& db, const QDate& pToday, int pSupplierID) {
  QSqlQuery q = ExecSql(db, "select STDATE from SUPPLIER where SUPPLIERID = ?", {pSupplierID});
  if (!q.next()) return pToday;
  // A day that is no number counts as 0, the month's end.
  return NextStatementDate(pToday, q.value(0).toString().trimmed().toInt());
}

bool SaveStatementDay(const QSqlDatabase& db, int pSupplierID, const QDate& pDay) {
  QSqlQuery q = ExecSql(db, "update SUPPLIER set STDATE = ? where SUPPLIERID = ?",
                        {QString::number(pDay.day()), pSupplierID});
  return q.numRowsAffected() > 0;
}

void AgeingPeriod(int pAccDays, const QDate& pStDate, const QDate& pSystemStart, QDate& pSDate, QDate& pEDate) {
  if (pAccDays < 0 || pAccDays > 150 || pAccDays % 30 != 0) {
    pSDate = kZeroDate;
    pEDate = pStDate;
    return;
  }
  cashup::GetStatmentDates(pStDate, pSDate, pEDate);
  // Each pass asks again from the day before the current start, so 60 takes two passes.
  for (int back = 0; back < pAccDays / 30; ++back) cashup::GetStatmentDates(pSDate.addDays(-1), pSDate, pEDate);
  if (pAccDays == 150) pSDate = pSystemStart.isValid() ? pSystemStart : kZeroDate;
}

bool ClockAfterLastShift(const QSqlDatabase& db, int pRegister, const QDateTime& pNow) {
  QSqlQuery q = ExecSql(db, "select max(ENDSHIFT) from FLOATINTILL where CREGNAMEID = ?", {pRegister});
  // max() over no rows still returns one row, holding null, so a register with no ended shift
  // passes here.
  if (!q.next() || q.value(0).isNull()) return true;
  return q.value(0).toDateTime() < pNow;
}

}  // namespace stock
