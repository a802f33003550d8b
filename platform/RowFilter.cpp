/*
 * Turns one condition given as text into a column index, an operator and a value, then tests rows
 * against them. Parse does the checks that can fail and throws; Matches answers false for a null
 * or absent cell. The index found by Parse is reused for each row, so rows must keep the column
 * order fieldIndex knew.
 */
#include "platform/RowFilter.h"

#include <QtCore/QRegularExpression>

namespace platform {

RowFilter RowFilter::Parse(const QString& filter, const std::function<int(const QString&)>& fieldIndex,
                           const QStringList& fieldNames, const QList<QVariantList>& rows) {
  // Anchored at both ends, so the condition must be the whole text: Price >= '10' gives Price, >=
  // and 10. The value may be empty but cannot hold a single quote.
  static const QRegularExpression form(R"(^\s*([A-Za-z_][A-Za-z0-9_$]*)\s*(<>|<=|>=|=|<|>)\s*'([^']*)'\s*$)");
  const auto m = form.match(filter);
  if (!m.hasMatch()) throw Exception("Filter expression incorrectly formed: " + filter);
  RowFilter c;
  c.fField = fieldIndex(m.captured(1));
  if (c.fField < 0) throw Exception("Field '" + m.captured(1) + "' not found");
  c.fOp = m.captured(2);
  c.fValue = m.captured(3);
  // The value must suit the column's type, as a typed filter would convert it.
  for (const QVariantList& row : rows) {
    if (c.fField >= row.size()) continue;
    const QVariant& v = row[c.fField];
    if (v.isNull()) continue;
    const int type = v.typeId();
    // On an Int column '12' passes and '1.5' throws; a type not listed below accepts the value as
    // text.
    bool ok = true;
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong)
      c.fValue.toLongLong(&ok);
    else if (type == QMetaType::Double)
      c.fValue.toDouble(&ok);
    else if (type == QMetaType::Bool)
      ok = c.fValue.compare("true", Qt::CaseInsensitive) == 0 || c.fValue.compare("false", Qt::CaseInsensitive) == 0;
    if (!ok) throw FilterValueError("'" + c.fValue + "' is not a valid value for field '" + fieldNames.value(c.fField) + "'");
    break;
  }
  return c;
}

bool RowFilter::Matches(const QVariantList& row, bool caseInsensitive) const {
  // A default-constructed filter has field -1 and so matches no row.
  if (fField < 0 || fField >= row.size()) return false;
  const QVariant& v = row[fField];
  const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  if (fOp == "=" && fValue.endsWith('*')) return !v.isNull() && v.toString().startsWith(fValue.chopped(1), cs);
  int order;
  const int type = v.typeId();
  if (v.isNull()) return false;
  if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong ||
      type == QMetaType::Double) {
    const double a = v.toDouble(), b = fValue.toDouble();
    // Numeric order, not text order: 9 against '10' gives -1, though as text "9" sorts after "10".
    order = a < b ? -1 : a > b ? 1 : 0;
  } else if (type == QMetaType::Bool) {
    order = v.toBool() == (fValue.compare("true", Qt::CaseInsensitive) == 0) ? 0 : 1;
  } else {
    order = v.toString().compare(fValue, cs);
  }
  if (fOp == "=") return order == 0;
  if (fOp == "<>") return order != 0;
  if (fOp == "<") return order < 0;
  if (fOp == ">") return order > 0;
  if (fOp == "<=") return order <= 0;
  return order >= 0;
}

}  // namespace platform
