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

const char* const kFields[] = {"SUPPLIER", "PRODUCT", "ITEMCODE", "INVOICE", "INVDATE",
                               "QTY",      "UNIT",    "TOTAL",    "VAT"};
const char* const kCaptions[] = {"Supplier", "Product name", "Item code",    "Invoice", "Inv Date",
                                 "Qty",      "Unit Price",   "Total (excl)", "VAT"};
const double kLeft[] = {0, 37, 99, 131, 161, 185, 205, 229, 255};
const double kWidth[] = {36, 61, 31, 29, 23, 19, 23, 25, 22};
constexpr int kColumns = 9;

// The kinds of item code in the order a line prints them.
const char* const kCodeTypes[] = {"Stock C", "Part N", "Bar C"};

platform::ReportObject& Label(platform::ReportBand& band, const QString& name, double left, double top, double width,
                              const QString& text, bool bold = false) {
  auto& m = band.AddMemo(name, left, top, width, 5, text);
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
    if (id <= 0 || seen.contains(id)) continue;
    seen.insert(id);
    q.bindValue(0, id);
    if (!q.exec()) ThrowStatementFailure(db, q, sql);
    QHash<QString, QString> byType;
    while (q.next())
      if (!byType.contains(q.value(0).toString())) byType.insert(q.value(0).toString(), q.value(1).toString());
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
                        l.Vat.Format(2)};
  return rows;
}

QList<QStringList> TGoodsReport::Table(const QSqlDatabase& db) const {
  QStringList captions;
  for (const char* c : kCaptions) captions << QString::fromLatin1(c);
  return QList<QStringList>{captions} + Rows(Codes(db));
}

void TGoodsReport::Export(const QSqlDatabase& db, const QString& pFileName) const {
  const QString name = pFileName.toLower();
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
    for (int i = 0; i < kColumns; ++i) row.insert(kFields[i], line.value(i));
    rows.AddRow(row);
  }

  platform::Report r;
  r.name = QStringLiteral("TGoodsReport");
  r.jobTitle = TitleLabel;
  r.printerName = PrinterName;
  r.page.width = 297;
  r.page.height = 210;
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
  Label(head, "SupCaption", 0, 16, 30, "From supplier");
  Label(head, "SupLabel", 31, 16, 100, SupLabel);
  Label(head, "InvCaption", 0, 22, 30, "Invoice:");
  Label(head, "InvLabel", 31, 22, 100, InvLabel);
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
  for (int i = 0; i < kColumns; ++i) {
    auto& c = Label(head, QString("Col%1").arg(i), kLeft[i], 36, kWidth[i], kCaptions[i], true);
    if (i >= 5) c.hAlign = ReportHAlign::Right;
  }
  auto& detail = r.AddBand("Detail", ReportBandType::MasterData, 5);
  detail.dataSource = "Lines";
  for (int i = 0; i < kColumns; ++i) {
    auto& m = detail.AddMemo(i == 2 ? QStringLiteral("QRLabel7") : QString("D%1").arg(kFields[i]), kLeft[i], 0,
                             kWidth[i], 5, QString("[%1]").arg(kFields[i]));
    m.font.pointSize = 9;
    if (i >= 5) m.hAlign = ReportHAlign::Right;
  }
  r.SetDataSource("Lines", &rows);
  return r.Prepare();
}
