#pragma once
// The sales graph's bars: net sales excluding VAT (closed sales less credit notes, each without its VAT,
// over both sale sets) per day, week, month, chosen weekday or chosen month across the years. Each series
// reads one aggregate per day of its period; the bars add up their days.

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Currency.h"

namespace cashup {

using platform::Currency;

enum class TBarColour { Red, Blue, Yellow, Green };

struct RGraphBar {
  QString Label;
  Currency Value;
  TBarColour Colour = TBarColour::Red;
};

// One drawing: its bars, the total of all bars and the period it leaves (months widen it to whole months).
struct RGraph {
  std::vector<RGraphBar> Bars;
  Currency Total;
  QDateTime StartDate, EndDate;
};

// Net sales per day of pFrom..pTo (both inclusive), from sales whose time of day is at least pFromTime.
QMap<QDate, Currency> NetSalesPerDay(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo,
                                     const QTime& pFromTime = QTime(0, 0));
// Friday blue, Saturday yellow, Sunday green, any other day red.
TBarColour DayColour(const QDate& pDate);

RGraph GraphDays(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);
RGraph GraphWeeks(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);
RGraph GraphMonths(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);
// pMonth 1..12.
RGraph GraphMonthOfYear(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pMonth);
// pWeekday 1 (Monday) .. 7 (Sunday); 0 draws nothing.
RGraph GraphWeekday(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pWeekday);

}  // namespace cashup
