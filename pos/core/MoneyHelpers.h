#pragma once
// The money, VAT, rounding and date arithmetic behind the main form's helpers, free of any window so that
// it can be tested alone. Amounts here are doubles on purpose: totals on slips, invoices and ledgers were
// built from exactly this double arithmetic (1.255 rounds to 1.25 at two places, 1.15 truncates to 1.14),
// so these functions keep it. Callers holding platform::Currency convert at the call.

#include <QtCore/QDateTime>
#include <QtCore/QString>

// True when a and b differ by no more than the tolerance.
bool NearlyEqual(double a, double b, double tolerance);

namespace money {

// `price` x `qty` with the tax percentage `totalRate` added.
double InclVat(double price, int qty, double totalRate);
// `price` x `qty` without the tax percentage `totalRate` it contains.
double ExclVat(double price, int qty, double totalRate);
// The line amount including tax after `disc` percent off the amount without tax; the sign of `qty` is
// dropped; every step is rounded to six places. A discount of exactly 0 gives retail x |qty| untouched.
double DiscountedInclVat(double retail, double disc, double qty, double totalRate);
// The total of a line sold by weight or measure, or of a fractional quantity: `price` x |`quantity`|, to
// the cent (half away from zero), as the customer pays it. The sale, its stored line, a reopened sale and
// the shift close's tax recount all take it from here, so they agree.
double MeasuredTotal(double price, double quantity);
// `value` cut to two places towards zero.
double Truncate2dp(double value);
// A tax percentage typed as text: its rate in percent and the fraction of an including price it makes
// (rate / (rate + 100)); false, both unchanged, for a text that is no number or a rate of -100.
bool TaxRate(const QString& text, double& percent, double& factor);

// The first and last moment of month `month` of `year`. With `keepTime` the start keeps the time of day
// of the incoming `startD` and the end that of the incoming `endD`; otherwise 00:00:00.000 and
// 23:59:59.999. A year outside 1..9999 or a month outside 1..12 throws platform::Exception and leaves
// both unchanged.
void MonthDates(QDateTime& startD, QDateTime& endD, int year, int month, bool keepTime);
// Days in the month, leap years by the Gregorian rule.
int DaysInMonth(int year, int month);

// The lock date when the company row is missing: today minus 63 days, at midnight.
QDateTime DefaultLockDate(const QDate& today);
// A date is open for changes when it lies after the lock date; the lock date itself is closed.
bool IsAfterLockDate(const QDateTime& date, const QDateTime& lockDate);

}  // namespace money
