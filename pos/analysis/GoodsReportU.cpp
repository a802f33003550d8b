/*
 * Turns the lines a caller has filled in into a grid of texts and puts it on a printed page or
 * into a text, CSV, HTML or spreadsheet file. Codes looks the item codes up on the given
 * connection, Rows formats a line into twelve texts, and Shown picks which of the twelve a layout
 * prints and how wide. Table combines these for the file exports, while Prepare places them on the
 * page and also serves ".txt". Lines, captions and Layout must be set before a call; nothing is
 * cached, so each Prepare or Table queries the codes again.
 */
#include "pos/analysis/GoodsReportU.h"

#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Spreadsheet.h"
#include "shared/FDConnection.h"

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

// The position here is the Field number used in Shown and the position of the text in Rows, so the
// three must change together. TYPE stands at 9 among the numbers, and Prepare excepts it from
// right alignment.
const char* const kFields[] = {"SUPPLIER", "PRODUCT", "ITEMCODE", "INVOICE", "INVDATE", "QTY",
                               "UNIT",     "TOTAL",   "VAT",      "TYPE",    "TOTINC",  "BALANCE"};
// Fields from QTY on print at the right.
constexpr int kFirstNumber = 5;

// The kinds of item code in the order a line prints them.
const char* const kCodeTypes[] = {"Stock C", "Part N", "Bar C"};

platform::ReportObject& Label(platform::ReportBand& band, const QString& name, double left, double top, double width,
                              const QString& text, bool bold = false) {
  auto& m = band.AddMemo(name, left, top, width, 5, text);
  // Captions and supplier names must print as they stand; with expressions on, a bracketed part of
  // a name would be taken for a field, as "[Page]" is in Prepare.
  m.allowExpressions = false;
  m.font.pointSize = 9;
  m.font.bold = bold;
  return m;
}

}  // namespace

QHash<int, QString> GoodsItemCodes(const QSqlDatabase& db, const QList<int>& pProductIDs) {
  QHash<int, QString> codes;
  const QString sql =
      QStringLiteral("select TYPE, BARCODE from BARCODE where PRODUCTID = ? and TYPE in ('Stock C', 'Part N', 'Bar C')");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) ThrowStatementFailure(db, q, sql);
  QSet<int> seen;
  for (int id : pProductIDs) {
    // Free-text lines carry product 0 and have no codes to look up; a product that occurs on many
    // lines is queried on its first occurrence.
    if (id <= 0 || seen.contains(id)) continue;
    seen.insert(id);
    q.bindValue(0, id);
    if (!q.exec()) ThrowStatementFailure(db, q, sql);
    // The first row met of each type is kept. An empty code doesn't stop the search: with an empty
    // "Stock C" and "Part N" = P7, the product prints P7.
    QHash<QString, QString> byType;
    while (q.next())
      if (!byType.contains(q.value(0).toString())) byType.insert(q.value(0).toString(), q.value(1).toString());
    // Ends this result so that the prepared statement can run again with the next product.
    q.finish();
    for (const char* type : kCodeTypes)
      if (const QString code = byType.value(QString::fromLatin1(type)); !code.isEmpty()) {
        codes.insert(id, code);
        break;
      }
  }
  return codes;
}

QHash<int, QString> TGoodsReport::Codes(const QSqlDatabase& db) const {
  QList<int> ids;
  for (const RGoodsReportLine& l : Lines) ids << l.ProductID;
  return GoodsItemCodes(db, ids);
}

// Prepare leaves a gap of 1 after each column, so widths plus gaps must stay within the 277 at
// which the page header ends. Lines uses 269 + 8 = 277 and is full; Headers uses 268 + 7 = 275.
QList<TGoodsReport::RColumn> TGoodsReport::Shown() const {
  switch (Layout) {
    case TLayout::OneInvoice:
      return {{1, "Product name", 110}, {2, "Item code", 40}, {5, "Qty", 20}, {6, "Unit Price", 30},
              {7, "Total (excl)", 35}, {8, "VAT", 30}};
    case TLayout::Headers:
      return {{0, "Supplier", 60}, {3, "Invoice", 35}, {4, "Inv Date", 25}, {9, "Type", 30},
              {7, "Total excl", 30}, {8, "VAT", 28}, {10, "Total", 30}, {11, "Balance", 30}};
    case TLayout::Totals:
      return {{0, "Supplier", 90}, {7, "Total excl", 35}, {8, "VAT", 35}, {10, "Total", 35}};
    case TLayout::Lines:
      break;
  }
  return {{0, "Supplier", 36}, {1, "Product name", 61}, {2, "Item code", 31}, {3, "Invoice", 29}, {4, "Inv Date", 23},
          {5, "Qty", 19},      {6, "Unit Price", 23},   {7, "Total (excl)", 25}, {8, "VAT", 22}};
}

// The texts must follow the order of kFields. A product missing from codes gives an empty cell,
// and so does an invalid date. Numbers have two decimals: a quantity of 3 becomes "3.00".
QList<QStringList> TGoodsReport::Rows(const QHash<int, QString>& codes) const {
  QList<QStringList> rows;
  for (const RGoodsReportLine& l : Lines)
    rows << QStringList{l.CompanyName,
                        l.ProductName,
                        codes.value(l.ProductID),
                        l.InvoiceNo,
                        l.DateReceived.date().toString("dd/MM/yyyy"),
                        QString::number(l.Quantity, 'f', 2),
                        l.CostPrice.Format(2),
                        l.Total.Format(2),
                        l.Vat.Format(2),
                        l.TranType,
                        l.TotInc.Format(2),
                        l.Balance.Format(2)};
  return rows;
}

QList<QStringList> TGoodsReport::Table(const QSqlDatabase& db) const {
  const QList<RColumn> shown = Shown();
  // Starts with one empty row, which the loop below fills with the captions; Export relies on row
  // 0 being the captions.
  QList<QStringList> table{{}};
  for (const RColumn& c : shown) table[0] << QString::fromLatin1(c.Caption);
  for (const QStringList& row : Rows(Codes(db))) {
    QStringList cells;
    for (const RColumn& c : shown) cells << row.value(c.Field);
    table << cells;
  }
  return table;
}

void TGoodsReport::Export(const QSqlDatabase& db, const QString& pFileName) const {
  const QString name = pFileName.toLower();
  // Text output is the laid-out page with its header and totals; the other formats get the bare
  // table. The ending is compared in lower case, but the file keeps the name as given.
  if (name.endsWith(".txt")) return Prepare(db).SaveText(pFileName);
  const QList<QStringList> table = Table(db);
  if (name.endsWith(".csv")) {
    QStringList lines;
    for (const QStringList& row : table) {
      QStringList cells;
      for (const QString& cell : row) cells << platform::CsvCell(cell);
      lines << cells.join(QLatin1Char(','));
    }
    return platform::WriteCsvFile(pFileName, lines);
  }
  if (name.endsWith(".htm") || name.endsWith(".html")) {
    QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + TitleLabel.toHtmlEscaped() +
                   "</title></head><body>\n<h1>" + TitleLabel.toHtmlEscaped() + "</h1>\n<table>\n";
    for (qsizetype r = 0; r < table.size(); ++r) {
      const QString cell = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
      html += "<tr>";
      for (const QString& text : table[r]) html += "<" + cell + ">" + text.toHtmlEscaped() + "</" + cell + ">";
      html += "</tr>\n";
    }
    html += "</table>\n</body></html>\n";
    QSaveFile file(pFileName);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
      throw platform::Exception("Could not write " + pFileName + ": " + file.errorString());
    return;
  }
  platform::SaveSpreadsheet(pFileName, QStringLiteral("Goods received"), table);
}

platform::PreparedReport TGoodsReport::Prepare(const QSqlDatabase& db) const {
  const QList<QStringList> lines = Rows(Codes(db));
  platform::ReportListDataSource rows;
  for (const QStringList& line : lines) {
    QVariantMap row;
    for (int i = 0; i < int(std::size(kFields)); ++i) row.insert(kFields[i], line.value(i));
    rows.AddRow(row);
  }
  const QList<RColumn> shown = Shown();
  const bool oneInvoice = Layout == TLayout::OneInvoice;

  platform::Report r;
  r.name = QStringLiteral("TGoodsReport");
  r.jobTitle = TitleLabel;
  r.printerName = PrinterName;
  r.page.width = 297;
  r.page.height = 210;
  // This reference is still used after the Detail band is added, to place the column captions, so
  // AddBand must leave earlier bands where they are.
  auto& head = r.AddBand("PageHeader", ReportBandType::PageHeader, 42);
  auto& title = Label(head, "TitleLabel", 0, 0, 180, TitleLabel, true);
  title.font.pointSize = 14;
  title.height = 8;
  Label(head, "PrintedLabel", 200, 0, 77, platform::Clock::Now().toString("dd/MM/yyyy HH:mm")).hAlign =
      ReportHAlign::Right;
  Label(head, "CompLabel", 0, 9, 180, CompLabel, true);
  auto& page = head.AddMemo("PageLabel", 200, 9, 77, 5, "Page [Page]");
  page.font.pointSize = 9;
  page.hAlign = ReportHAlign::Right;
  if (oneInvoice || Layout == TLayout::Lines) {
    Label(head, "SupCaption", 0, 16, 30, "From supplier");
    Label(head, "SupLabel", 31, 16, 100, SupLabel);
    Label(head, "InvCaption", 0, 22, 30, "Invoice:");
    Label(head, "InvLabel", 31, 22, 100, InvLabel);
  }
  const struct {
    const char *caption, *name;
    const QString& value;
  } totals[] = {{"Total (Excl VAT)", "TotalLabel", TotalLabel}, {"VAT", "VatLabel", VatLabel},
                {"Total", "TotLabel", TotLabel}};
  double top = 16;
  for (const auto& t : totals) {
    Label(head, QString(t.name) + "Caption", 180, top, 45, t.caption);
    Label(head, t.name, 226, top, 51, t.value).hAlign = ReportHAlign::Right;
    top += 6;
  }
  double left = 0;
  auto& detail = r.AddBand("Detail", ReportBandType::MasterData, 5);
  detail.dataSource = "Lines";
  for (int i = 0; i < shown.size(); ++i) {
    const RColumn& col = shown[i];
    // Numbers start at Field 5 and align right, caption and value alike; Field 9 is the
    // transaction type, a text, and stays left.
    const bool right = col.Field >= kFirstNumber && col.Field != 9;
    auto& c = Label(head, QString("Col%1").arg(i), left, 36, col.Width, col.Caption, true);
    if (right) c.hAlign = ReportHAlign::Right;
    auto& m = detail.AddMemo(col.Field == 2 ? QStringLiteral("QRLabel7") : QString("D%1").arg(kFields[col.Field]), left,
                             0, col.Width, 5, QString("[%1]").arg(kFields[col.Field]));
    m.font.pointSize = 9;
    if (right) m.hAlign = ReportHAlign::Right;
    left += col.Width + 1;
  }
  r.SetDataSource("Lines", &rows);
  // The report was given the address of the local rows, so it has to be prepared before this
  // function returns.
  return r.Prepare();
}
