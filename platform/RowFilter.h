#pragma once
// The one filter the suite reads over rows it holds in memory (a grid's quick filter, a label's filter on
// its label list): "FIELD OP 'value'", OP one of = <> < > <= >=; with "=" a value ending in "*" matches
// every value that begins with the rest. It is evaluated on the rows, never pasted into SQL.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

#include "platform/Exception.h"

namespace platform {

// A value that does not convert to its field's type (a filter on a number column with letters).
class FilterValueError : public Exception {
public:
  using Exception::Exception;
};

class RowFilter {
public:
  // Reads the filter against the fields (fieldIndex gives a name's column, -1 when absent; fieldNames
  // names the columns in messages) and checks its value against the type of the first non-null value of
  // its column in rows. Throws Exception for a text it cannot read or an unknown field, and
  // FilterValueError when the value does not suit the column.
  static RowFilter Parse(const QString& filter, const std::function<int(const QString&)>& fieldIndex,
                         const QStringList& fieldNames, const QList<QVariantList>& rows);
  RowFilter() = default;
  // A condition read before: the column, the operator and the value.
  RowFilter(int field, QString op, QString value) : fField(field), fOp(std::move(op)), fValue(std::move(value)) {}
  int Field() const { return fField; }
  const QString& Op() const { return fOp; }
  const QString& Value() const { return fValue; }
  bool Matches(const QVariantList& row, bool caseInsensitive) const;

private:
  int fField = -1;
  QString fOp;
  QString fValue;
};

}  // namespace platform
