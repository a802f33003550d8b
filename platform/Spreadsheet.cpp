/*
 * Saves rows of text as a one-sheet XML workbook and reads such a workbook back. Saving streams
 * the XML into a temporary file that takes the target's name only on commit, so a failure leaves
 * the earlier file untouched. Loading walks the XML once, opening a list at each Row and filling
 * it from the Data elements that follow.
 */
#include "platform/Spreadsheet.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include "platform/Exception.h"

namespace platform {

namespace {
constexpr auto kSs = "urn:schemas-microsoft-com:office:spreadsheet";

// "-12.5" counts as a number; "1,5", "+3", "1e5" and a 16-digit code do not and stay text.
bool PlainNumber(const QString& s) {
  static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,4})?$"));
  return number.match(s).hasMatch();
}
}  // namespace

void SaveSpreadsheet(const QString& fileName, const QString& sheetName, const QList<QStringList>& rows) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw Exception("Cannot write " + fileName + ": " + file.errorString());
  QXmlStreamWriter w(&file);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeProcessingInstruction("mso-application", "progid=\"Excel.Sheet\"");
  w.writeDefaultNamespace(kSs);
  w.writeNamespace(kSs, "ss");
  w.writeStartElement(kSs, "Workbook");
  w.writeStartElement(kSs, "Worksheet");
  // Sheet names may not hold these characters and are at most 31 long.
  QString name = sheetName;
  name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
  // "Q1/Q2" becomes "Q1Q2"; a name with nothing left after the removal falls back to Sheet1.
  w.writeAttribute(kSs, "Name", name.left(31).isEmpty() ? QStringLiteral("Sheet1") : name.left(31));
  w.writeStartElement(kSs, "Table");
  for (const QStringList& row : rows) {
    w.writeStartElement(kSs, "Row");
    for (const QString& cell : row) {
      w.writeStartElement(kSs, "Cell");
      w.writeStartElement(kSs, "Data");
      w.writeAttribute(kSs, "Type", PlainNumber(cell) ? QStringLiteral("Number") : QStringLiteral("String"));
      w.writeCharacters(cell);
      w.writeEndElement();
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  // Also closes Table, Worksheet and Workbook, which are still open here.
  w.writeEndDocument();
  // The writer's error is tested first, so a document known to be incomplete is never committed.
  if (w.hasError() || !file.commit()) throw Exception("Cannot write " + fileName + ": " + file.errorString());
}

QList<QStringList> LoadSpreadsheet(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + fileName + ": " + file.errorString());
  QXmlStreamReader r(&file);
  QList<QStringList> rows;
  bool workbook = false;
  int sheets = 0;
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) {
      // The end of the first Worksheet stops the loop, so later sheets are not parsed and cannot
      // add rows.
      if (r.isEndElement() && r.name() == QLatin1String("Worksheet") && ++sheets == 1) break;
      continue;
    }
    // name() is the local name without its prefix, so ss:Row and Row are read alike.
    if (r.name() == QLatin1String("Workbook")) workbook = true;
    else if (r.name() == QLatin1String("Row")) rows.append(QStringList());
    else if (r.name() == QLatin1String("Data") && !rows.isEmpty()) rows.last() << r.readElementText();
  }
  // Well-formed XML without a Workbook element is refused too; the parser has no error to report
  // then.
  if (r.hasError() || !workbook) throw Exception(fileName + " is not a spreadsheet: " + r.errorString());
  return rows;
}

}  // namespace platform
