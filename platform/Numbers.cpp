#include "platform/Numbers.h"

#include <cmath>

namespace platform {

std::optional<double> Number(const QString& text, QChar decimal) {
  QString t = text.trimmed();
  if (decimal != QLatin1Char('.')) t.replace(decimal, QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace platform
