/*
 * Turns a filter text into row conditions and tests rows against them. The text is cut at each AND
 * outside quotes, each term must fit one pattern, and the conditions that result are joined again
 * by MatchesAll.
 */
#include "printing/LabFilter.h"

#include <QtCore/QRegularExpression>

namespace printworks {

namespace {

// The conditions joined by AND outside quotes.
QStringList SplitAnd(const QString& filter) {
  QStringList parts;
  QString current;
  bool quoted = false;
  for (int i = 0; i < filter.size(); ++i) {
    const QChar ch = filter[i];
    // A doubled apostrophe flips the flag twice, so 'A''B AND C' stays one value.
    if (ch == '\'') quoted = !quoted;
    if (!quoted && filter.mid(i, 5).compare(" AND ", Qt::CaseInsensitive) == 0) {
      parts << current;
      current.clear();
      // The loop's own increment skips the fifth character of the separator.
      i += 4;
      continue;
    }
    current += ch;
  }
  parts << current;
  return parts;
}

}  // namespace

std::vector<platform::RowFilter> ParseLabelFilter(const QString& filter,
                                                  const std::function<int(const QString&)>& fieldIndex,
                                                  const QStringList& fieldNames, const QList<QVariantList>& rows) {
  static const QRegularExpression form(
      R"(^\s*\[?([A-Za-z_][A-Za-z0-9_$]*)\]?\s*(<>|<=|>=|=|<|>)\s*('(?:[^']|'')*'|[-+]?[0-9]+(?:\.[0-9]+)?)\s*$)");
  std::vector<platform::RowFilter> conditions;
  for (QString term : SplitAnd(filter)) {
    term = term.trimmed();
    while (term.startsWith('(') && term.endsWith(')')) term = term.mid(1, term.size() - 2).trimmed();
    const auto m = form.match(term);
    // An empty filter ends here too, since SplitAnd returns one empty term for it.
    if (!m.hasMatch()) throw platform::Exception("Filter expression incorrectly formed: " + filter);
    QString value = m.captured(3);
    if (value.startsWith('\'')) value = value.mid(1, value.size() - 2).replace("''", "'");
    // The suite's reader checks the field and that the value suits its column.
    const platform::RowFilter checked = platform::RowFilter::Parse(
        m.captured(1) + " " + m.captured(2) + " '" + QString(value).remove('\'') + "'", fieldIndex, fieldNames, rows);
    // Parse saw the value without its apostrophes; the condition kept here gets the full text.
    conditions.emplace_back(checked.Field(), checked.Op(), value);
  }
  return conditions;
}

// An empty list of conditions matches every row.
bool MatchesAll(const std::vector<platform::RowFilter>& conditions, const QVariantList& row) {
  for (const platform::RowFilter& c : conditions)
    if (!c.Matches(row, false)) return false;
  return true;
}

}  // namespace printworks
