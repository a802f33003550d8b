#pragma once
// General-purpose functions any screen may call: record counts, time and wage arithmetic, machine
// identity, date parsing, e-mail and number checks, rounding and the stock-count variance. They keep no
// state; the data-set functions run their statements on the data set's connection.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlRecord>
#include <cstdint>

class TDataSet;

// The program's own version, the same as the project version of the build.
inline constexpr const char* kProgramVersion = "3.4.84.0";

// The number of rows the query yields (all of them counted).
qint64 QueryRecordCount(TDataSet* query);

// Whole minutes of the time-of-day part of end - start: whole days and seconds are dropped, so the result
// lies between 0 and 1439. The date-times are taken as wall-clock readings.
int32_t MinutesBetween(const QDateTime& start, const QDateTime& end);

// A shift from start to end at an hourly rate.
struct RWorkedTime {
  QString Text;            // "7h30min"
  double Minutes = 0;      // whole days x 1440 + MinutesBetween
  double DaySpan = 0;      // end - start in fractional days
  double Wage = 0;         // Minutes / 60 x rate
  double Hours = 0;        // whole days x 24 + whole hours of MinutesBetween
  int RemainingMinutes = 0;  // MinutesBetween mod 60
};
// An end before the start is no work: every result but DaySpan is 0 ("0h0min").
RWorkedTime WorkedTimeAndWage(const QDateTime& start, const QDateTime& end, double rate);

// This computer's IPv4 address as dotted text: the last address of the network interfaces that are up,
// running and not loopback; empty when there is none.
QString GetLocalIP();
// This computer's address as a peer on the network sees it: GetLocalIP, "127.0.0.1" when there is none.
QString LocalIp();
// This computer's host name, trimmed.
QString GetLocalComputerName();
// A stable identity of this machine: /etc/machine-id (or `systemFile`), else an id made once and kept in
// the program folder as files/machine-id. 32 lower-case hex digits.
QString GetMachineId(const QString& systemFile = QStringLiteral("/etc/machine-id"));
// The 32-bit serial of this machine for the volume at `root` ("/", or a drive root such as "C:\", which
// means "/"): taken from GetMachineId, so it stays the same across starts. 0 when the root cannot be read.
uint32_t GetVolumeSerial(const QString& root);

// "day/month/year" (dateOnly: the time becomes 13:13:13) or "day/month/year-hour-minute-second.ms" (what
// follows the "." is ignored). False, with `value` unchanged, for blank text, a part that is no decimal
// integer, or parts that make no valid date and time. Never throws.
bool ParseDMYDateTime(const QString& text, QDateTime& value, bool dateOnly);

// True when the text is no usable e-mail address.
bool IsInvalidEmail(const QString& text);

// True when the text is a decimal 64-bit integer and its length lies strictly between lower and upper.
bool IsNumberOfLength(const QString& text, int lower, int upper);
// The Luhn check digit of a string of decimal digits: the digit next to the check digit is doubled.
int LuhnDigit(const QString& digits);

// `value` rounded to `decimals` places, halves away from zero. The decision is taken on the double
// product value x 10^decimals, so 1.005 gives 1.00 at two places.
double RoundTo(double value, int decimals);

// The variance of one stock count of a product.
struct RStockTakeVariance {
  double PCostPrice = 0;  // cost price x counted, 0 when nothing is counted
  double CostN = 0;       // cost price x variance when the variance is negative, else 0
  double CostP = 0;       // cost price x variance when the variance is positive, else 0
  double QTYVar = 0;      // counted - system, 0 when equal
  QString ItemCode;       // the "Bar C" code, else the product's first code, else empty
};
// `product` is the product's row (PRODUCTID, COSTPRICE); `barcodes` the code table whose rows of the
// product are searched. Database errors reach the caller.
RStockTakeVariance CalcStockTakeVariance(const QSqlRecord& product, TDataSet* barcodes, double counted,
                                         double system);

// The version of a program file of this suite: major, minor, release and build; all 0 for a file that
// carries no version.
void GetFileVersionNumbers(const QString& fileName, uint16_t& major, uint16_t& minor, uint16_t& release,
                           uint16_t& build);
// "major.minor.release.build", or empty text when all four are 0.
QString FileVersionText(const QString& fileName);

// The access-code scramble of stored integration settings and of what cloud peers send: each byte of the
// text (Latin-1, first 255) combined with the installation's mask and written as two upper-case hex
// digits. Obfuscation only; user access codes are stored with StoredAccessCode instead.
QString ScrambleAccessCode(const QString& text);
// The text back; a final single digit is ignored; platform::Exception for a pair that is not hexadecimal.
QString UnscrambleAccessCode(const QString& hex);

// The stored form of a user access code (USERS.UserKey): a keyed one-way hash, HMAC-SHA-256 under the
// installation's secret, as base64 (44 characters). The same code always gives the same stored form on
// one installation, so a code alone finds its user; the code cannot be read back from it.
QString StoredAccessCode(const QString& code);
// The same under a given secret.
QString AccessCodeHash(const QString& code, const QByteArray& secret);
// The stored form of a code that a peer sent in the access-code scramble.
QString StoredAccessCodeFromScrambled(const QString& hex);
