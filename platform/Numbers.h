#pragma once
// Numbers as someone typed them into a field or a file holds them: one reading of a whole number and one
// of a decimal number for every screen and import. Blanks around the number are ignored.

#include <QtCore/QString>
#include <limits>
#include <optional>

namespace platform {

// A whole number: an optional sign and decimal digits; nullopt for any other text and for a number that T
// cannot hold.
template <typename T = int>
std::optional<T> WholeNumber(const QString& text) {
  bool ok = false;
  const qlonglong n = text.trimmed().toLongLong(&ok, 10);
  if (!ok || n < qlonglong(std::numeric_limits<T>::min()) || n > qlonglong(std::numeric_limits<T>::max()))
    return std::nullopt;
  return T(n);
}

// A decimal number with "." as its point, or `decimal` where the program's setting names another; nullopt
// for any other text, and for infinity or not-a-number.
std::optional<double> Number(const QString& text, QChar decimal = QLatin1Char('.'));

}  // namespace platform
