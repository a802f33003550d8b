#pragma once
// The one CSV reader and writer: comma-separated records with RFC 4180 quoting. The reader takes a whole
// file in memory; a record is one line, unless a quoted field holds a line break. Empty lines are kept as
// records without fields, so that callers counting lines see them.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform {

struct CsvRecord {
  QStringList Fields;  // empty for an empty line
  QString Raw;         // the record's text as it stood in the file, without its line break
  int Line = 0;        // 1-based number of the record's first line
};

// Text of a file's bytes, as platform::DecodeText reads them (byte-order mark, UTF-16 without one, UTF-8,
// else Windows-1252).
QString DecodeTextFile(const QByteArray& bytes);

// Splits `text` into records. A field that begins with a double quote runs to its closing quote; two
// double quotes inside stand for one, and commas and line breaks inside do not split; text after the
// closing quote belongs to the field. Other fields are taken as they stand, blanks included. A comma at
// the end of a record gives a last, empty field. Lines end with CR LF, LF or CR. A quote that is never
// closed runs to the end of its own line only, so it cannot swallow the records after it.
QList<CsvRecord> ReadCsvRecords(const QString& text);

// The fields of one line (the same rules, without line breaks).
QStringList SplitCsvLine(const QString& line);

// Reads and decodes a whole file; throws platform::Exception with the system's reason when it cannot.
QList<CsvRecord> ReadCsvFile(const QString& path);

// --- Writing ---

// One field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break; otherwise as it stands. The value itself is never changed.
QString CsvField(const QString& text);
// A field for a file a spreadsheet opens: a text that the spreadsheet would run as a formula (it begins
// with "=", "+", "-", "@", a tab or a carriage return and is not a plain number) gets a leading "'".
QString CsvCell(const QString& text);
// The fields joined into one record's text (CsvField each).
QString CsvLine(const QStringList& fields);
// Writes the records' texts, each ended by CR LF, as UTF-8 without byte-order mark. The file is replaced
// whole or not at all; throws platform::Exception with the system's reason when it cannot be written.
void WriteCsvFile(const QString& path, const QStringList& lines);

}  // namespace platform
