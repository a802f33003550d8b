/*
 * Turns grid rows into quoted comma-separated text in Windows-1252 and back; Write builds each
 * line with RowLine, and Read pads short rows.
 */
#include "shared/OrderSnapshot.h"

#include "platform/Csv.h"
#include "platform/TextFile.h"

namespace ordersnapshot {

namespace {

// Tabs and line breaks count too, being below the blank; an empty cell stays unquoted.
bool NeedsQuotes(const QString& cell) {
  for (const QChar c : cell)
    if (c.unicode() <= ' ' || c == ',' || c == '"') return true;
  return false;
}

}  // namespace

QString RowLine(const QStringList& cells) {
  QStringList out;
  out.reserve(cells.size());
  for (const QString& cell : cells) {
    // For example, 5" pan becomes "5"" pan".
    if (!NeedsQuotes(cell)) out << cell;
    else out << '"' + QString(cell).replace('"', QStringLiteral("\"\"")) + '"';
  }
  return out.join(',');
}

QByteArray Write(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) text += RowLine(row) + QStringLiteral("\r\n");
  return platform::EncodeWindows1252(text);
}

QList<QStringList> Read(const QByteArray& stream) {
  QList<QStringList> rows;
  for (const platform::CsvRecord& record : platform::ReadCsvRecords(platform::DecodeWindows1252(stream))) {
    // A record of 3 fields gains 14 empty ones; one longer than kCells is kept whole.
    QStringList cells = record.Fields;
    // An empty line is a row of one empty cell as written, not a missing row.
    while (cells.size() < kCells) cells << QString();
    rows << cells;
  }
  return rows;
}

}  // namespace ordersnapshot
