#pragma once
// The label's filter as the properties dialog builds it: conditions "([FIELD] OP value)" joined with
// " AND ", a text value in quotes with inner apostrophes doubled, a number as it stands. Each condition
// is one of the suite's row filters, evaluated on the rows read.

#include <vector>

#include "platform/RowFilter.h"

namespace printworks {

// Throws platform::Exception for a text it cannot read or an unknown field.
std::vector<platform::RowFilter> ParseLabelFilter(const QString& filter,
                                                  const std::function<int(const QString&)>& fieldIndex,
                                                  const QStringList& fieldNames, const QList<QVariantList>& rows);
bool MatchesAll(const std::vector<platform::RowFilter>& conditions, const QVariantList& row);

}  // namespace printworks
