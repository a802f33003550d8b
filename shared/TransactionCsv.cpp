/*
 * Converts transaction rows to comma-separated text with a fixed set of columns, and reads such
 * text back. The table in Columns() drives the header, the width check in AddRow and the filling
 * of short rows on reading, while values are matched to columns by position alone. On the way out,
 * texts are checked by AddRow, then quoted by FileValue as Lines builds the file. There are two
 * ways in: one follows CSV quoting and fills up missing columns, the other drops all quotes and
 * splits at each comma.
 */
#include "shared/TransactionCsv.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <cmath>

#include "platform/Csv.h"
#include "platform/Exception.h"

namespace TransactionCsv {

// The order here is the order in the file, and RRow::Texts must list its values in the same one.
// The number is the greatest length AddRow accepts; the flag makes a missing value read as "0"
// instead of empty.
const std::array<RColumn, kColumnCount>& Columns() {
  static const std::array<RColumn, kColumnCount> columns{{
      {"GUID", 60, false},          {"TABLENUMBER", 20, false},     {"PRODUCT_NAME", 120, false},
      {"TIMESTAMP", 20, false},     {"QUANTITY", 20, true},         {"InStock", 20, true},
      {"BAR_CODE", 20, false},      {"STATUS", 20, false},          {"PURPOSE", 10, false},
      {"RETAIL_PRICE", 20, true},   {"VReason", 40, false},         {"VQuantity", 20, true},
      {"VWriteOff", 20, true},      {"VOIDDATE", 20, false},        {"Total", 20, true},
      {"Discount", 20, true},       {"VAT", 20, true},              {"TAX", 20, true},
      {"ServiceCharge", 20, true},  {"Location", 20, false},        {"ItemID", 20, true},
      {"Prod_GUID", 60, false},     {"CLIENT_GUID", 60, false},     {"OrderNumber", 60, false},
      {"Weight", 20, true},         {"QTYLOCATION", 20, false},     {"Cost_Price", 20, true},
      {"INS_PID", 60, false},       {"INS_QTY", 20, true},          {"INS_ADJ_COST", 20, true},
      {"INS_ADJ_RETAIL", 20, true}, {"INS_Group", 60, false},       {"INS_M_PNAME", 120, false},
      {"INS_M_CATEGORY", 120, false}, {"INS_M_COST", 20, true},     {"INS_M_LINKEDPROD", 20, false},
      {"INS_M_UNIT", 20, false},    {"INS_OWNER_PID", 60, true},    {"Patron", 20, true},
      {"User_GUID", 60, false},     {"ProdDisc", 30, true},         {"ProdHasDisc", 10, false},
      {"ForceSync", 10, false},     {"EDITCOUNTER", 20, true},
  }};
  return columns;
}

QString HeaderLine() {
  QStringList names;
  for (const RColumn& c : Columns()) names << QString::fromLatin1(c.Name);
  return names.join(u',');
}

namespace {
const QString kStampFormat = QStringLiteral("dd/MM/yyyy-HH-mm-ss");
}

QString TimeStamp(const QDateTime& at) {
  // An invalid time is written as this fixed date, which ParseTimeStamp reads back as a real date
  // in 1899, not as an invalid one.
  if (!at.isValid()) return QStringLiteral("30/12/1899-00-00-00");
  // Fixed separators whatever the host's locale: the devices read these.
  return QLocale::c().toString(at, kStampFormat);
}

// Text in another layout, or empty text, gives an invalid QDateTime and no exception.
QDateTime ParseTimeStamp(const QString& text) { return QLocale::c().toDateTime(text.trimmed(), kStampFormat); }

// Writes at most `digits` significant digits, never with an exponent; NaN and infinity become "0".
QString NumberText(double value, int digits) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // A whole number within its digits reads as it is; the round trip below costs three locale conversions.
  static constexpr double kLimits[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // With 7 digits, 1234567 is written directly, while 12345678 is not below 1e7 and goes on to be
  // rounded to 12345680.
  if (digits > 0 && digits <= 15 && value == std::trunc(value) && std::fabs(value) < kLimits[digits])
    return QString::number(qint64(value));
  // Rounded to its significant digits first, so that a single-precision 0.1 reads "0.1", then written fixed.
  const QLocale c = QLocale::c();
  QString text = c.toString(c.toDouble(c.toString(value, 'g', digits)), 'f', 10);
  // Ten decimals are always written, so 0.25 arrives as "0.2500000000" and leaves as "0.25"; a
  // whole number also loses its point.
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A tiny negative such as -1e-12 rounds to "-0.0000000000" and is cut down to "-0" above.
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

// Commas become points for good, so "Fish, fried" is stored as "Fish. fried". This keeps the
// columns aligned for ReadQuoteStrippedText, which splits at commas even inside quotes.
QString FileValue(const QString& value) {
  QString v = value;
  v.replace(u',', u'.');
  bool quote = false;
  for (const QChar c : v)
    if (c == u' ' || c == u'"' || c.category() == QChar::Other_Control) {
      quote = true;
      break;
    }
  if (!quote) return platform::CsvField(v);
  return u'"' + v.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// One text per column in the order of Columns(). An empty ProdHasDisc is written as "no", and
// ProdDisc keeps seven significant digits.
QStringList RRow::Texts() const {
  const auto money = [](const Currency& c) { return c.ToString(); };
  return {GUID, TABLENUMBER, PRODUCT_NAME.trimmed(), TimeStamp(TIMESTAMP), QUANTITY, InStock, BAR_CODE, STATUS,
          PURPOSE, RETAIL_PRICE, VReason, VQuantity, VWriteOff, TimeStamp(VOIDDATE), money(Total), money(Discount),
          money(VAT), money(TAX), money(ServiceCharge), Location, ItemID, Prod_GUID, CLIENT_GUID, OrderNumber,
          Weight, QTYLOCATION, money(Cost_Price), INS_PID, INS_QTY, money(INS_ADJ_COST), money(INS_ADJ_RETAIL),
          INS_Group, INS_M_PNAME, INS_M_CATEGORY, INS_M_COST, INS_M_LINKEDPROD, INS_M_UNIT, INS_OWNER_PID,
          QString::number(Patron), User_GUID, NumberText(ProdDisc, 7),
          ProdHasDisc.isEmpty() ? QStringLiteral("no") : ProdHasDisc,
          ForceSync ? QStringLiteral("yes") : QStringLiteral("no"), QString::number(EDITCOUNTER)};
}

// A short list is filled with empty texts and a long one loses its surplus. Lengths are those of
// the raw text, before FileValue adds quotes. Unless the caller asks for Cut, a value that is too
// long throws before the row is added, leaving the table as it was.
void TTransactionTable::AddRow(QStringList texts, TOverflow overflow) {
  texts.resize(kColumnCount);
  for (int c = 0; c < kColumnCount; ++c) {
    const RColumn& column = Columns()[c];
    if (texts[c].size() <= column.Width) continue;
    if (overflow == TOverflow::Cut) {
      texts[c].truncate(column.Width);
      continue;
    }
    throw platform::Exception(QStringLiteral("The value of %1 is longer than its %2 characters: \"%3\"")
                                  .arg(QString::fromLatin1(column.Name))
                                  .arg(column.Width)
                                  .arg(texts[c].left(60)));
  }
  fRows << texts;
}

// The header comes first even when there are no rows.
QStringList TTransactionTable::Lines() const {
  QStringList lines{HeaderLine()};
  lines.reserve(fRows.size() + 1);
  QStringList values;
  for (const QStringList& row : fRows) {
    values.clear();
    for (const QString& v : row) values << FileValue(v);
    lines << values.join(u',');
  }
  return lines;
}

void TTransactionTable::Write(const QString& path) const { platform::WriteCsvFile(path, Lines()); }

RTransactionFile ReadTransactionText(const QString& text) {
  RTransactionFile file;
  bool header = true;
  for (const platform::CsvRecord& record : platform::ReadCsvRecords(text)) {
    // Blank lines are skipped before the header test, so the first record with content is taken as
    // the header; its names are not compared with Columns().
    if (record.Fields.isEmpty() || (record.Fields.size() == 1 && record.Fields[0].isEmpty())) continue;
    if (header) {
      file.Header = record.Fields;
      header = false;
      continue;
    }
    QStringList values = record.Fields;
    // Every row ends up with at least kColumnCount values, so callers can index any column;
    // surplus fields are kept.
    for (int c = int(values.size()); c < kColumnCount; ++c)
      values << (Columns()[c].Number ? QStringLiteral("0") : QString());
    file.Rows << values;
  }
  return file;
}

RTransactionFile ReadTransactionFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception("Cannot read file \"" + path + "\". " + file.errorString());
  return ReadTransactionText(platform::DecodeTextFile(file.readAll()));
}

// Quotes are removed before the split, so they protect nothing: "a,b" gives two values. Only the
// line as a whole is trimmed, and short rows stay short, so check the number of values before
// indexing.
RPlainFile ReadQuoteStrippedText(const QString& text) {
  RPlainFile file;
  bool header = true;
  // The two-character ending is tried first, so it counts as one break. A line break inside quotes
  // also ends the row here.
  for (QStringView line : QStringView(text).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    QString stripped = line.toString();
    stripped.remove(u'"');
    stripped = stripped.trimmed();
    if (stripped.isEmpty()) continue;
    if (header) {
      file.Header = stripped;
      header = false;
      continue;
    }
    file.Rows << RPlainLine{stripped, stripped.split(u',')};
  }
  return file;
}

RPlainFile ReadQuoteStrippedFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception("Cannot read file \"" + path + "\". " + file.errorString());
  return ReadQuoteStrippedText(platform::DecodeTextFile(file.readAll()));
}

}  // namespace TransactionCsv
