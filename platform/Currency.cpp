#include "platform/Currency.h"

#include <QtCore/QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

using Wide = __int128;

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

[[noreturn]] void Overflow(const char* what) { throw std::overflow_error(std::string("Currency overflow in ") + what); }

int64_t Narrow(Wide value, const char* what) {
  if (value < kMin || value > kMax) Overflow(what);
  return static_cast<int64_t>(value);
}

Wide Abs(Wide v) { return v < 0 ? -v : v; }

// n / d rounded to the nearest integer, ties to even.
Wide DivHalfEven(Wide n, Wide d) {
  Wide q = n / d;
  const Wide r = n % d;
  if (r != 0) {
    const Wide twice = 2 * Abs(r);
    const Wide away = ((n < 0) != (d < 0)) ? -1 : 1;
    if (twice > Abs(d) || (twice == Abs(d) && (q & 1) != 0)) q += away;
  }
  return q;
}

// n / d rounded to the nearest integer, ties away from zero.
Wide DivHalfAway(Wide n, Wide d) {
  Wide q = n / d;
  const Wide r = n % d;
  if (r != 0 && 2 * Abs(r) >= Abs(d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

constexpr int64_t Pow10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

int CheckDecimals(int decimals) {
  if (decimals < 0 || decimals > 4) throw std::invalid_argument("Currency has 0 to 4 decimals, not " + std::to_string(decimals));
  return decimals;
}

// Decimal text with an optional sign and point, more than four decimals rounded half to even.
std::optional<int64_t> ParseRaw(QStringView text) {
  text = text.trimmed();
  bool negative = false;
  if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text = text.mid(1);
  }
  Wide value = 0;  // in ten-thousandths
  int decimals = 0;
  bool digits = false, point = false;
  int roundDigit = -1;  // the fifth decimal
  bool restNonZero = false;
  for (QChar c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
    const int d = c.unicode() - '0';
    digits = true;
    if (!point) {
      value = value * 10 + d;
      if (value > Wide(kMax) + 1) return std::nullopt;  // stops runaway texts early
    } else if (decimals < 4) {
      value = value * 10 + d;
      ++decimals;
    } else if (roundDigit < 0) {
      roundDigit = d;
    } else if (d != 0) {
      restNonZero = true;
    }
  }
  if (!digits) return std::nullopt;
  value *= Pow10(4 - decimals);
  if (roundDigit > 5 || (roundDigit == 5 && (restNonZero || (value & 1) != 0))) ++value;
  if (negative) value = -value;
  if (value < kMin || value > kMax) return std::nullopt;
  return static_cast<int64_t>(value);
}

// Raw value rounded to `decimals` places, half away from zero, in units of 10^-decimals.
Wide RoundedUnits(int64_t raw, int decimals) { return DivHalfAway(raw, Pow10(4 - decimals)); }

QString Digits(Wide units, int decimals) {
  const bool negative = units < 0;
  Wide magnitude = Abs(units);
  QString out;
  int position = 0;
  do {
    if (decimals > 0 && position == decimals) out.prepend('.');
    out.prepend(QChar('0' + int(magnitude % 10)));
    magnitude /= 10;
    ++position;
  } while (magnitude != 0 || position <= decimals);
  if (negative) out.prepend('-');
  return out;
}

}  // namespace

int64_t Currency::FromUnits(int64_t units) {
  int64_t raw;
  if (__builtin_mul_overflow(units, Scale, &raw)) Overflow("conversion");
  return raw;
}

Currency Currency::FromDouble(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5808) Overflow("conversion from double");
  // Round the decimal the double stands for ("0.00015", not 0.000149999...), so that amounts typed or
  // computed as doubles round the way they read.
  char buffer[512];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) Overflow("conversion from double");
  const auto raw = ParseRaw(QString::fromLatin1(buffer, end - buffer));
  if (!raw) Overflow("conversion from double");
  return FromRaw(*raw);
}

std::optional<Currency> Currency::Parse(QStringView text) {
  const auto raw = ParseRaw(text);
  if (!raw) return std::nullopt;
  return FromRaw(*raw);
}

Currency Currency::FromString(QStringView text) {
  if (auto c = Parse(text)) return *c;
  throw std::invalid_argument("not an amount: \"" + text.toString().toStdString() + "\"");
}

Currency Currency::FromVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return Currency();  // a NULL column counts as nothing
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return FromDouble(value.toDouble());
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
      const qulonglong units = value.toULongLong();
      if (units > qulonglong(kMax)) Overflow("conversion");
      return Currency(static_cast<int64_t>(units));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return Currency(static_cast<int64_t>(value.toLongLong()));
    default: break;
  }
  if (value.canConvert<QString>()) {
    // The Firebird driver hands NUMERIC columns over as the text of a double, in exponent form for small
    // values ("1e-04"); within NUMERIC(15,4) the double is always close enough to round back exactly.
    const QString text = value.toString();
    if (const auto parsed = Parse(text)) return *parsed;
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok) return FromDouble(d);
    return FromString(text);
  }
  throw std::invalid_argument(std::string("not an amount: a value of type ") + value.typeName());
}

double Currency::ToDouble() const { return static_cast<double>(fRaw) / Scale; }

QString Currency::ToString() const {
  QString text = Digits(fRaw, 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}

QString Currency::Format(int decimals) const {
  CheckDecimals(decimals);
  return Digits(RoundedUnits(fRaw, decimals), decimals);
}

QString Currency::FormatCurrency() const {
  // Shown only, never computed with: two decimals survive a double exactly for any amount the store holds.
  const QLocale locale;
  return locale.toCurrencyString(Rounded(2).ToDouble(), locale.currencySymbol(), 2);
}

QVariant Currency::ToVariant() const { return QVariant(Digits(fRaw, 4)); }

Currency Currency::Rounded(int decimals) const {
  CheckDecimals(decimals);
  return FromRaw(Narrow(RoundedUnits(fRaw, decimals) * Pow10(4 - decimals), "rounding"));
}

Currency Currency::operator-() const {
  if (fRaw == kMin) Overflow("negation");
  return FromRaw(-fRaw);
}

Currency& Currency::operator+=(Currency other) {
  int64_t sum;
  if (__builtin_add_overflow(fRaw, other.fRaw, &sum)) Overflow("addition");
  fRaw = sum;
  return *this;
}

Currency& Currency::operator-=(Currency other) {
  int64_t difference;
  if (__builtin_sub_overflow(fRaw, other.fRaw, &difference)) Overflow("subtraction");
  fRaw = difference;
  return *this;
}

Currency& Currency::operator*=(Currency other) {
  fRaw = Narrow(DivHalfEven(Wide(fRaw) * other.fRaw, Scale), "multiplication");
  return *this;
}

Currency& Currency::operator/=(Currency other) {
  if (other.fRaw == 0) throw std::domain_error("Currency division by zero");
  fRaw = Narrow(DivHalfEven(Wide(fRaw) * Scale, other.fRaw), "division");
  return *this;
}

}  // namespace platform
