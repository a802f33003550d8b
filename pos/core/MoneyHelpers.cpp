/*
 * Computes tax, rounding and month limits from the arguments alone, with no shared state. Tax
 * rates are percentages: InclVat adds the tax, ExclVat takes it out of an including price, and
 * DiscountedInclVat chains the two around the discount. MonthDates relies on DaysInMonth for the
 * last day.
 */
#include "pos/core/MoneyHelpers.h"

#include <cmath>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "shared/GlobalFunctionsU.h"

bool NearlyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

namespace money {

double InclVat(double price, int qty, double totalRate) {
  const double a = price * double(qty);
  return a + a * (totalRate / 100);
}

double ExclVat(double price, int qty, double totalRate) {
  const double a = price * double(qty);
  // The tax share of an including price is rate / (rate + 100): 115 at 15 percent contains 15,
  // leaving 100.
  return a - a * (totalRate / (totalRate + 100));
}

double MeasuredTotal(double price, double quantity) {
  // Rounding to four places first removes the binary error: 1.005 is held as slightly less in a
  // double, becomes 1.0050 here and then 1.01 instead of 1.00.
  const platform::Currency exact = platform::Currency::FromDouble(price * std::fabs(quantity)).Rounded(4);
  return exact.Rounded(2).ToDouble();
}

double DiscountedInclVat(double retail, double disc, double qty, double totalRate) {
  if (disc == 0) return retail * std::fabs(qty);
  // Traced for retail 115, 10 percent off, quantity 2, tax 15: 100 without tax, 200 for two, 180
  // after the discount, 207 with tax.
  double e = RoundTo(ExclVat(retail, 1, totalRate), 6);
  e = e * std::fabs(qty);
  const double d = RoundTo(e - e * (disc / 100), 6);
  return RoundTo(InclVat(d, 1, totalRate), 6);
}

double Truncate2dp(double value) { return std::trunc(value * 100) / 100; }

bool TaxRate(const QString& text, double& percent, double& factor) {
  bool ok = false;
  const double r = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(r) || r + 100 == 0) return false;
  percent = r;
  factor = r / (r + 100);
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                       {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is not checked here and must be 1 to 12, since it indexes the table; MonthDates
  // tests it before calling.
  return kDays[leap ? 1 : 0][month - 1];
}

void MonthDates(QDateTime& startD, QDateTime& endD, int year, int month, bool keepTime) {
  if (year < 1 || year > 9999 || month < 1 || month > 12)
    throw platform::Exception(QString("Invalid argument to date encode: year %1, month %2").arg(year).arg(month));
  const QTime startTime = startD.time().isValid() ? startD.time() : QTime(0, 0);
  const QTime endTime = endD.time().isValid() ? endD.time() : QTime(0, 0);
  const QDateTime start(QDate(year, month, 1), keepTime ? startTime : QTime(0, 0));
  const QDateTime end(QDate(year, month, DaysInMonth(year, month)), keepTime ? endTime : QTime(23, 59, 59, 999));
  startD = start;
  endD = end;
}

QDateTime DefaultLockDate(const QDate& today) { return QDateTime(today.addDays(-63), QTime(0, 0)); }

bool IsAfterLockDate(const QDateTime& date, const QDateTime& lockDate) { return date > lockDate; }

}  // namespace money
