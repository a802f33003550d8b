/*
 * Converts between CSV text and records. Reading decodes the whole file, then ReadCsvRecords moves
 * one position through the text, with ParseRecord taking the fields and the caller the line break.
 * Writing runs the other way: fields are quoted, joined into lines, and the lines written with
 * their terminators.
 */
#include "platform/Csv.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>

#include "platform/Exception.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Line breaks in `text`: CR LF, LF or CR, each counting once.
int LineBreaks(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++count;
  return count;
}

// Parses the fields of one record from `pos`, leaving `pos` at its line break or the end of the text.
// With `multiLine` a quoted field may hold line breaks; false when such a field is never closed.
bool ParseRecord(const QString& text, qsizetype& pos, QStringList& fields, bool multiLine) {
  const qsizetype n = text.size();
  fields.clear();
  for (;;) {
    QString field;
    // A quote opens a quoted field only as its first character; elsewhere it is ordinary text.
    if (pos < n && text[pos] == u'"') {
      ++pos;
      bool closed = false;
      while (pos < n) {
        const QChar c = text[pos];
        if (c == u'"') {
          if (pos + 1 < n && text[pos + 1] == u'"') {
            field += u'"';
            pos += 2;
            continue;
          }
          ++pos;
          closed = true;
          break;
        }
        if (!multiLine && IsLineBreak(c)) break;
        field += c;
        ++pos;
      }
      // `pos` and `fields` are left half-way here, so the caller must rewind before trying again.
      if (!closed && multiLine) return false;
    }
    while (pos < n && text[pos] != u',' && !IsLineBreak(text[pos])) field += text[pos++];
    fields << field;
    // After a comma the loop always adds another field, even at the end of the text: "a," gives
    // "a" and "".
    if (pos < n && text[pos] == u',') {
      ++pos;
      continue;
    }
    return true;
  }
}

}  // namespace

QString DecodeTextFile(const QByteArray& bytes) { return DecodeText(bytes).Text; }

QList<CsvRecord> ReadCsvRecords(const QString& text) {
  QList<CsvRecord> records;
  const qsizetype n = text.size();
  qsizetype pos = 0;
  int line = 1;
  while (pos < n) {
    CsvRecord record;
    record.Line = line;
    const qsizetype start = pos;
    // An empty line skips the parser, which would give it one empty field.
    if (!IsLineBreak(text[pos]) && !ParseRecord(text, pos, record.Fields, true)) {
      // The whole record is parsed again, line-bound. An unclosed "a followed by a line b,c gives
      // the records [a] and [b, c].
      pos = start;
      ParseRecord(text, pos, record.Fields, false);
    }
    record.Raw = text.mid(start, pos - start);
    line += LineBreaks(record.Raw);
    if (pos < n && text[pos] == u'\r') {
      ++pos;
      if (pos < n && text[pos] == u'\n') ++pos;
    } else if (pos < n && text[pos] == u'\n') {
      ++pos;
    }
    ++line;
    records << record;
  }
  return records;
}

QStringList SplitCsvLine(const QString& line) {
  QStringList fields;
  if (line.isEmpty()) return fields;
  qsizetype pos = 0;
  ParseRecord(line, pos, fields, false);
  return fields;
}

QList<CsvRecord> ReadCsvFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot open file \"" + path + "\". " + file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll returns what it got before a failure, so only the error state reveals a partial read.
  if (file.error() != QFileDevice::NoError)
    throw Exception("Cannot read file \"" + path + "\". " + file.errorString());
  return ReadCsvRecords(DecodeTextFile(bytes));
}

QString CsvField(const QString& text) {
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
  QString quoted = text;
  // For example, say "hi" becomes "say ""hi""".
  return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString CsvCell(const QString& text) {
  static const QRegularExpression number(QStringLiteral(R"(^[+-]?[0-9]+([.,][0-9]+)?$)"));
  // -5 stays as it is, while -1+2 is no plain number and becomes '-1+2.
  if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text[0]) && !number.match(text).hasMatch())
    return CsvField(u'\'' + text);
  return CsvField(text);
}

// Fields are quoted here, so pass raw values: a result of CsvCell that is already quoted would be
// quoted twice.
QString CsvLine(const QStringList& fields) {
  QStringList encoded;
  encoded.reserve(fields.size());
  for (const QString& f : fields) encoded << CsvField(f);
  return encoded.join(u',');
}

void WriteCsvFile(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  // Until commit succeeds, an existing file at the path keeps its content.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception("Cannot write file \"" + path + "\". " + file.errorString());
}

}  // namespace platform
