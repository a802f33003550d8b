/*
 * Builds bar series of net sales from an aggregate per calendar day. Each graph function first
 * works out the days, weeks or months it wants, then has NetSalesPerDay read a range covering
 * them, and finally adds the map's entries into its bars and the total. Days without sales are
 * absent from that map and count as zero. When no span results, the graph comes back without bars
 * and the database is not read.
 */
#include "pos/cashup/SalesGraph.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace cashup {

namespace {

QDateTime DayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// The last millisecond of the day, because the SQL "between" includes both ends: the next midnight
// would let in a sale of the following day.
QDateTime DayEnd(const QDate& d) { return QDateTime(d, QTime(23, 59, 59, 999)); }

// Both ends count, and lowerBound skips days missing from the map: with entries on the 3rd and the
// 9th, the span 1st to 7th sums only the 3rd.
Currency SumDays(const QMap<QDate, Currency>& days, const QDate& first, const QDate& last) {
  Currency sum;
  for (auto it = days.lowerBound(first); it != days.end() && it.key() <= last; ++it) sum += it.value();
  return sum;
}

// The month walk of the month groupings: every (year, month) from pStart's to pEnd's, as the bars take it.
template <typename F>
void WalkMonths(const QDateTime& pStart, const QDateTime& pEnd, RGraph& g, F&& each) {
  int y = pStart.date().year(), m = pStart.date().month();
  const int Y = pEnd.date().year(), M = pEnd.date().month();
  g.StartDate = DayStart(QDate(y, m, 1));
  const QDate lastMonth(Y, M, 1);
  g.EndDate = DayEnd(QDate(Y, M, lastMonth.daysInMonth()));
  // The year test carries the walk over a year change: from November to the next February, m runs
  // 11, 12, wraps to 1 with the year, then 2, and the loop stops at 3. With December as the last
  // month, m ends at 13, and no date is made from it.
  while (m <= M || y < Y) {
    each(QDate(y, m, 1));
    if (y < Y && m >= 12) {
      ++y;
      m = 1;
    } else {
      ++m;
    }
  }
}

}  // namespace

QMap<QDate, Currency> NetSalesPerDay(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo,
                                     const QTime& pFromTime) {
  QMap<QDate, Currency> days;
  if (pTo < pFrom) return days;
  const bool timed = pFromTime != QTime(0, 0);
  // A closed sale of 115 with 15 VAT adds 100. A credit note subtracts 20 whether it is stored as
  // 23 and 3 or as -23 and -3, since abs drops the stored sign.
  const QString part =
      "select cast(INVDATESTAMP as date), sum(case when COMMENT = 'closed' then coalesce(TOTAL, 0) - "
      "coalesce(TABLEVAT, 0) else -abs(coalesce(TOTAL, 0) - coalesce(TABLEVAT, 0)) end) from %1 where "
      "INVDATESTAMP between ? and ? and "
      "COMMENT in ('closed', 'credit')" +
      QString(timed ? " and cast(INVDATESTAMP as time) >= ?" : "") + " group by 1";
  QVariantList params{pFrom, pTo};
  if (timed) params << pFromTime;
  // Each half of the union has its own placeholders, so the values are bound twice in the same
  // order.
  QVariantList both = params;
  both << params;
  // A plain union would merge two equal rows and lose sales. A day found in both tables yields two
  // rows, which the loop adds together.
  QSqlQuery q = ExecSql(db, part.arg("OPENTABEL") + " union all " + part.arg("OPENTABLETEMP"), both);
  while (q.next()) days[q.value(0).toDate()] += Currency::FromVariant(q.value(1));
  return days;
}

TBarColour DayColour(const QDate& pDate) {
  // The C locale keeps the day names English, so the comparisons hold whatever language the till
  // runs in.
  const QString day = QLocale::c().toString(pDate, "ddd").toUpper();
  if (day == QLatin1String("FRI")) return TBarColour::Blue;
  if (day == QLatin1String("SAT")) return TBarColour::Yellow;
  if (day == QLatin1String("SUN")) return TBarColour::Green;
  return TBarColour::Red;
}

RGraph GraphDays(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  RGraph g{{}, {}, pStart, pEnd};
  const QDate first = pStart.date();
  // One day before first stands for "no day yet"; it stays so when the period ends before its
  // first day begins.
  QDate last = first.addDays(-1);
  for (QDate d = first; DayStart(d) <= pEnd; d = d.addDays(1)) last = d;
  if (last < first) return g;
  const QMap<QDate, Currency> days = NetSalesPerDay(db, DayStart(first), DayEnd(last));
  for (QDate d = first; d <= last; d = d.addDays(1)) {
    const Currency v = days.value(d);
    g.Bars.push_back({QString::number(d.day()), v, DayColour(d)});
    g.Total += v;
  }
  return g;
}

RGraph GraphWeeks(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  RGraph g{{}, {}, pStart, pEnd};
  struct RSpan {
    QDate First, Last;
  };
  std::vector<RSpan> spans;
  QDateTime to;
  for (QDate d = pStart.date(); DayStart(d) <= pEnd; d = d.addDays(7)) {
    // A week is full once its seventh day has begun, and then runs to the end of that day. From
    // the 1st to noon on the 10th, the bars are "1 - 7" and "8 - 10", and reading stops at noon.
    if (DayStart(d.addDays(6)) <= pEnd) {
      spans.push_back({d, d.addDays(6)});
      to = DayEnd(d.addDays(6));
    } else {
      spans.push_back({d, pEnd.date()});
      to = pEnd;
    }
  }
  if (spans.empty()) return g;
  // Only the last week can end inside a day, at the period's end: the aggregate stops there.
  const QMap<QDate, Currency> days = NetSalesPerDay(db, DayStart(spans.front().First), to);
  for (const RSpan& s : spans) {
    const Currency v = SumDays(days, s.First, s.Last);
    g.Bars.push_back({QString::number(s.First.day()) + " - " + QString::number(s.Last.day()), v, TBarColour::Red});
    g.Total += v;
  }
  return g;
}

RGraph GraphMonths(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd) {
  RGraph g;
  std::vector<QDate> months;
  WalkMonths(pStart, pEnd, g, [&](const QDate& m) { months.push_back(m); });
  if (months.empty()) return g;
  const QMap<QDate, Currency> days =
      NetSalesPerDay(db, DayStart(months.front()), DayEnd(months.back().addDays(months.back().daysInMonth() - 1)));
  for (const QDate& m : months) {
    const Currency v = SumDays(days, m, m.addDays(m.daysInMonth() - 1));
    g.Bars.push_back({QLocale::c().toString(m, "MMM yy"), v.Rounded(2), TBarColour::Red});
    g.Total += v;
  }
  return g;
}

RGraph GraphMonthOfYear(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pMonth) {
  RGraph g;
  std::vector<QDate> months;
  WalkMonths(pStart, pEnd, g, [&](const QDate& m) {
    if (m.month() == pMonth) months.push_back(m);
  });
  if (months.empty()) return g;
  const QMap<QDate, Currency> days =
      NetSalesPerDay(db, DayStart(months.front()), DayEnd(months.back().addDays(months.back().daysInMonth() - 1)));
  for (const QDate& m : months) {
    const Currency v = SumDays(days, m, m.addDays(m.daysInMonth() - 1));
    g.Bars.push_back({QLocale::c().toString(m, "MMM yy"), v, TBarColour::Red});
    g.Total += v;
  }
  return g;
}

RGraph GraphWeekday(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pWeekday) {
  RGraph g{{}, {}, pStart, pEnd};
  if (pWeekday < 1 || pWeekday > 7) return g;
  std::vector<QDate> matches;
  // The step keeps pStart's time of day, so a day is reached only if that time on it is not after
  // pEnd: from Monday 06:00 to Wednesday 05:00, Wednesday is not visited.
  for (QDateTime d = pStart; d <= pEnd; d = d.addDays(1))
    if (d.date().dayOfWeek() == pWeekday) matches.push_back(d.date());
  if (matches.empty()) return g;
  // Each span starts at the period's time of day and runs to the end of its day.
  const QMap<QDate, Currency> days =
      NetSalesPerDay(db, pStart, DayEnd(matches.back()), pStart.time());
  for (const QDate& d : matches) {
    const Currency v = days.value(d);
    g.Bars.push_back({QString::number(d.day()), v, DayColour(d)});
    g.Total += v;
  }
  return g;
}

}  // namespace cashup
