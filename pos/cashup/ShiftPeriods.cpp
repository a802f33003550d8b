/*
 * Finds where a drawer's running shift begins, whether anything happened in it and how many days a
 * period spans. A shift begins where the drawer's last one ended, or at its first sale if it has
 * none, and that start can serve as the lower bound of the activity check. The functions only read
 * and keep no state.
 */
#include "pos/cashup/ShiftPeriods.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/cashup/CashupRecords.h"
#include "shared/FDConnection.h"

namespace cashup {

using platform::Currency;

std::optional<RShiftStart> CurrentShiftStart(const QSqlDatabase& db, int pDrawer) {
  if (const auto last = LastShift(db, pDrawer); last && last->EndShift.isValid())
    return RShiftStart{last->EndShift, last->FLOATID};
  // A drawer that never closed a shift starts at its first sale, while it has one in the current period.
  QSqlQuery open = ExecSql(db, "select first 1 1 from OPENTABLETEMP where CREGNAMEID = ?", {pDrawer});
  if (!open.next()) return std::nullopt;
  QSqlQuery first = ExecSql(db,
                            "select min(x.D) from (select min(INVDATESTAMP) as D from OPENTABEL where CREGNAMEID = ? "
                            "union all select min(INVDATESTAMP) from OPENTABLETEMP where CREGNAMEID = ?) x",
                            {pDrawer, pDrawer});
  // An aggregate gives a row even when nothing matches, so the null test is what catches sales
  // without a time stamp.
  if (!first.next() || first.value(0).isNull()) return std::nullopt;
  return RShiftStart{first.value(0).toDateTime(), 0};
}

bool ShiftHasActivity(const QSqlDatabase& db, int pDrawer, const QDateTime& pFrom, const QDateTime& pNow,
                      Currency pShownExpectedCash) {
  QSqlQuery s = ExecSql(db,
                        "select sum(x.TOTAL) from (select TOTAL from OPENTABEL where CREGNAMEID = ? and "
                        "COMMENT = 'closed' and INVDATESTAMP >= ? and INVDATESTAMP <= ? union all "
                        "select TOTAL from OPENTABLETEMP where CREGNAMEID = ? and COMMENT = 'closed' and "
                        "INVDATESTAMP >= ? and INVDATESTAMP <= ?) x",
                        {pDrawer, pFrom, pNow, pDrawer, pFrom, pNow});
  const Currency sales = s.next() ? Currency::FromVariant(s.value(0)) : Currency();
  QSqlQuery p = ExecSql(db,
                        "select sum(case when lower(PAYMENT) = 'debit' then AMOUNT else -AMOUNT end) from TRANSACT "
                        "where CREGNAMEID = ? and TENDERPAYMENT = true and METHODID = 1 and T_DATE_TS >= ? "
                        "and T_DATE_TS <= ?",
                        {pDrawer, pFrom, pNow});
  const Currency payouts = p.next() ? Currency::FromVariant(p.value(0)) : Currency();
  // Debits add and other payments subtract: closed sales of 100 with 30 paid out leave 70, which
  // is activity. If the sum is zero or negative, an expected cash other than zero, of either sign,
  // still counts.
  return sales + payouts > Currency() || !pShownExpectedCash.IsZero();
}

int PeriodDays(const QDateTime& pStart, const QDateTime& pEnd) {
  // Counts elapsed time, not calendar dates, and rounds a started day up: 36 hours are 1.5 and
  // give 2, exactly 24 hours give 1, and equal times give 0.
  const double days = double(pStart.msecsTo(pEnd)) / 86400000.0;
  return int(std::ceil(days));
}

}  // namespace cashup
