/*
 * Translates between the store's words and the authority's codes by comparing fixed texts, with a
 * default result wherever nothing matches.
 */
#include "pos/fiscal/ZRAItemMapping.h"

#include <utility>

// Case matters: "kg" gives "P/KG", but "KG" falls through to "EA".
QString ZRA_GetMappedUnit(const QString& pUnit) {
  if (pUnit == QLatin1String("kg")) return QStringLiteral("P/KG");
  if (pUnit == QLatin1String("l")) return QStringLiteral("EACH");
  return QStringLiteral("EA");
}

QString ZRA_GetMappedUnitQty(const QString& pUnit) {
  if (pUnit == QLatin1String("kg")) return QStringLiteral("KG");
  if (pUnit == QLatin1String("l")) return QStringLiteral("LTR");
  if (pUnit == QLatin1String("m")) return QStringLiteral("Meter");
  return QStringLiteral("U");
}

QString ZRA_GetVATType(const QString& pVATRate) {
  static const std::pair<const char*, const char*> classes[] = {
      {"standard", "A"},      {"mtv", "B"},          {"exports", "C1"},
      {"zero-rated po", "C2"}, {"zero-rated", "C3"},  {"exempted", "D"},
      {"disbursement", "E"},  {"reverse vat", "RVAT"}, {"turnover tax", "TOT"},
  };
  // The names in the table must stay in lower case to match. Whole names are compared, so
  // "zero-rated" cannot catch "zero-rated po" and the order is free.
  const QString rate = pVATRate.toLower();
  for (const auto& [name, cls] : classes)
    if (rate == QLatin1String(name)) return QString::fromLatin1(cls);
  return QStringLiteral("A");
}

QString ZRA_GetUnit(const QString& pkgUnitCd, const QString& pTypeCode) {
  // Tested first, so type "3" with "P/KG" gives "uos", not "kg".
  if (pTypeCode == QLatin1String("3")) return QStringLiteral("uos");
  if (pkgUnitCd.toUpper() == QLatin1String("P/KG")) return QStringLiteral("kg");
  return QStringLiteral("unit");
}

// Of the units ZRA_GetUnit returns, only "kg" gives "yes" here.
QString ZRA_GetSOLD_QTY_UNIT(const QString& pUnit) {
  return pUnit == QLatin1String("unit") || pUnit == QLatin1String("uos") ? QStringLiteral("no") : QStringLiteral("yes");
}

// These are the classes ZRA_GetVATType gives for "zero-rated" and "exempted".
QString ZRA_GetVAT_INC(const QString& vatCatCd) {
  return vatCatCd == QLatin1String("C3") || vatCatCd == QLatin1String("D") ? QStringLiteral("no") : QStringLiteral("yes");
}

QString ZRA_GetBOM(const QString& pTypeCode) {
  return pTypeCode == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no");
}
