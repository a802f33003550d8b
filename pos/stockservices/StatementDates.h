#pragma once
// Supplier statement dates and ageing periods, and the check that the till's clock has not gone back
// behind its last shift. No widgets: the main form's services and the cash office call these.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

namespace stock {

// The date the settings and the books use for "no date" (day 0 of the calendar the data came from).
inline const QDate kZeroDate{1899, 12, 30};

// The next statement date for statement day pStDay (0 or less counts as 31) seen from pToday: that day of
// this month, or of the next month when it lies before today; a day of 28 or more gives the last day of
// that month.
QDate NextStatementDate(const QDate& pToday, int pStDay);
// The same for a stored supplier (SUPPLIER.STDATE); pToday when there is no such supplier.
QDate NextStatementDate(const QSqlDatabase& db, const QDate& pToday, int pSupplierID);
// Stores the day of the month of pDay as the supplier's statement day; false when there is no such
// supplier. Runs in the caller's transaction.
bool SaveStatementDay(const QSqlDatabase& db, int pSupplierID, const QDate& pDay);

// The dates of ageing period pAccDays counted back from pStDate in statement periods: 0 the period that
// ends on pStDate, 30 .. 120 one to four periods before it, 150 from pSystemStart (the zero date when it
// is not set) to the end of the fifth period before it. Any other value: the zero date to pStDate.
void AgeingPeriod(int pAccDays, const QDate& pStDate, const QDate& pSystemStart, QDate& pSDate, QDate& pEDate);

// True when work may go on: no shift of register pRegister (FLOATINTILL.ENDSHIFT) ended at or after pNow.
bool ClockAfterLastShift(const QSqlDatabase& db, int pRegister, const QDateTime& pNow);

}  // namespace stock
