#pragma once
// Money as fixed point with four decimals, held as a 64-bit count of ten-thousandths, like the
// Windows program's Currency type. Never a double: conversions from double are explicit.
// Results that need rounding at the fourth decimal (multiplication, division, conversion from double or
// from longer text) round half to even, as the original stored them; Format rounds half away from zero,
// as receipts show amounts. Overflow throws std::overflow_error, division by zero std::domain_error.

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QVariant>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace platform {

class Currency {
public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  // Whole amounts convert implicitly (Currency c = 5;); doubles never do.
  template <std::integral I>
  Currency(I units) : fRaw(FromUnits(Units(units))) {}
  Currency(double) = delete;
  Currency(float) = delete;

  static constexpr Currency FromRaw(int64_t raw) { Currency c; c.fRaw = raw; return c; }
  constexpr int64_t Raw() const { return fRaw; }

  static Currency FromDouble(double value);
  // "-12.34", "12", "0.5", ".5", "+3.25000"; leading and trailing blanks allowed; no thousands separators.
  static std::optional<Currency> Parse(QStringView text);
  // Parse, or std::invalid_argument naming the text.
  static Currency FromString(QStringView text);
  // A value read from the store database: exact text of a NUMERIC (high precision), an integer or a double.
  static Currency FromVariant(const QVariant& value);

  double ToDouble() const;
  // Shortest exact text: "12.34", "-0.5", "7" (as CurrToStr gives it).
  QString ToString() const;
  // Fixed decimals (0..4), rounded half away from zero: Format(2) of 2.345 is "2.35".
  QString Format(int decimals = 2) const;
  // The regional settings' currency format with two decimals: "R150.00", "-R3.50", "1 234,00 €".
  QString FormatCurrency() const;
  // For binding to a NUMERIC(15,4) parameter: four decimals as text, exact.
  QVariant ToVariant() const;

  // Rounded to `decimals` places (0..4), half away from zero.
  Currency Rounded(int decimals) const;

  Currency operator-() const;
  Currency& operator+=(Currency other);
  Currency& operator-=(Currency other);
  Currency& operator*=(Currency other);
  Currency& operator/=(Currency other);
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  friend Currency operator*(Currency a, Currency b) { return a *= b; }
  friend Currency operator/(Currency a, Currency b) { return a /= b; }
  friend constexpr bool operator==(Currency a, Currency b) = default;
  friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) { return a.fRaw <=> b.fRaw; }

  constexpr bool IsZero() const { return fRaw == 0; }

private:
  template <std::integral I>
  static int64_t Units(I units) {
    if constexpr (std::is_unsigned_v<I>) {
      if (units > static_cast<std::make_unsigned_t<int64_t>>(INT64_MAX)) throw std::overflow_error("Currency overflow");
    }
    return static_cast<int64_t>(units);
  }
  static int64_t FromUnits(int64_t units);
  int64_t fRaw = 0;
};

}  // namespace platform
