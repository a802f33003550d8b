/*
 * Splits both texts at the dots and lets the first unequal part decide.
 */
#include "shared/Versions.h"

#include <QtCore/QStringList>

int CompareVersions(const QString& a, const QString& b) {
  const QStringList pa = a.trimmed().split('.');
  const QStringList pb = b.trimmed().split('.');
  for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    // toLongLong gives 0 for text it cannot read, so "3.x" equals "3.0".
    const qlonglong x = i < pa.size() ? pa[i].trimmed().toLongLong() : 0;
    const qlonglong y = i < pb.size() ? pb[i].trimmed().toLongLong() : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
