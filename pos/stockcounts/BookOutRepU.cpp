/*
 * Builds the landscape sheet for one stock move: company and client blocks, the move's details, a
 * table of its lines and two signature blocks. The constructor lays out the bands once with named
 * objects. Prepare then writes the values held in the report's own fields into those objects, so
 * the caller sets them before calling it. It turns the given lines into report rows, adding each
 * product's codes from the BARCODE table. The column table drives both headings and details, and
 * its field names must match the row keys in Prepare.
 */
#include "pos/stockcounts/BookOutRepU.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

constexpr double kWidth = 277;  // A4 landscape less its margins

// Serves captions and plain values only. The detail cells do not use it, because their [FIELD]
// texts have to be evaluated.
platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text = {}, double points = 8, bool bold = false) {
  platform::ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.allowExpressions = false;  // captions and people's texts, never fields
  o.font.pointSize = points;
  o.font.bold = bold;
  return o;
}

struct RColumn {
  const char* heading;
  const char* header;  // the heading's object
  const char* detail;  // the detail's object
  const char* field;   // of the rows below
  double width;
  bool right = false;
};

// The widths add up to 277, the usable page width, so widening one column means narrowing another.
// Columns are placed from left to right in this order.
const RColumn kColumns[] = {
    {"Qty", "QtyHead", "QtyText", "QTY", 15, true},
    {"Product", "ProdHead", "ProdText", "PRODUCT", 60},
    {"Moved", "MovedHead", "MovedT", "MOVED", 14},
    {"Supplier", "SuppHead", "SuppText", "SUPP", 30},
    {"Category", "CATHead", "CATText", "CATEGORY", 28},
    {"Barcode", "BarHead", "BarLabel", "BAR", 26},
    {"Item code", "ItemHead", "ItemLabel", "ITEM", 24},
    {"Cost code", "CostCodeHead", "CostLabel", "COSTCODE", 20},
    {"Part no", "PartHead", "PartLabel", "PART", 20},
    {"Cost", "CostHead", "CostText", "COST", 20, true},
    {"Retail", "RetailHead", "RetailText", "RETAIL", 20, true},
};

QString Number(double v) { return QString::number(v, 'g', 12); }

}  // namespace

TBookOutReport::TBookOutReport() {
  Report.name = QStringLiteral("TBookOutReport");
  Report.jobTitle = QStringLiteral("QueltoMoveStock");
  Report.page.width = 297;
  Report.page.height = 210;
  Report.page.pageHeaderOnFirstPage = true;
  Report.page.pageFooterOnLastPage = true;
  Report.page.printIfEmpty = true;

  platform::ReportBand& head = Report.AddBand("PageHeader", ReportBandType::PageHeader, 52);
  Text(head, "CompLabel", 0, 0, 95, 8, {}, 14, true);
  Text(head, "AddMemo1", 0, 9, 95, 40);
  Text(head, "ClientTitle", 100, 0, 80, 5, "Client details", 9, true);
  Text(head, "ClientMemo", 100, 6, 80, 44);
  Text(head, "PrintDate", 185, 0, 92, 5).hAlign = ReportHAlign::Right;
  const char* const pairs[][2] = {{"Move stock number", "BIDText"}, {"Reference", "RefText"},
                                  {"Created Date", "CreatedText"},   {"Process Date", "ProcessText"},
                                  {"Done by", "DoneByText"},         {"Retail total", "RetailTotalText"},
                                  {"Cost total", "CostTotalText"}};
  double top = 7;
  for (const auto& [caption, value] : pairs) {
    // The caption's object name is derived from the value's, so BIDText gets BIDCaption. The seven
    // pairs start at 7 and step by 6, so the last ends at 43 + 5 = 48, inside the band's 52.
    Text(head, QString(value).replace("Text", "Caption"), 185, top, 38, 5, caption, 8, true);
    Text(head, value, 223, top, 54, 5);
    top += 6;
  }

  platform::ReportBand& columns = Report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  columns.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("Lines");
  detail.header = QStringLiteral("ColumnHeader");
  detail.printIfDetailEmpty = true;
  double left = 0;
  for (const RColumn& c : kColumns) {
    platform::ReportObject& h = Text(columns, c.header, left, 1, c.width - 1, 5, c.heading, 8, true);
    platform::ReportObject& d = detail.AddMemo(c.detail, left, 0.5, c.width - 1, 4.5, QString("[%1]").arg(c.field));
    d.font.pointSize = 8;
    if (c.right) h.hAlign = d.hAlign = ReportHAlign::Right;
    left += c.width;
  }

  platform::ReportBand& foot = Report.AddBand("PageFooter", ReportBandType::PageFooter, 36);
  const std::pair<const char*, double> blocks[] = {{"Sent & checked by", 0}, {"Received & checked by", 145}};
  for (const auto& [title, x] : blocks) {
    // The tag goes in front of every object name of a block, so the two blocks do not share names.
    // The left block is recognised by its position 0.
    const QString tag = x == 0 ? QStringLiteral("Sent") : QStringLiteral("Received");
    Text(foot, tag + "Title", x, 2, 130, 5, title, 9, true);
    const char* const captions[] = {"Print Name", "Signature", "Date"};
    for (int i = 0; i < 3; ++i) {
      // The lines lie at 14, 24 and 34, inside the footer's height of 36, and each caption starts
      // 4.5 above its line.
      const double y = 14 + 10 * i;
      foot.AddLine(tag + "Line" + QString::number(i), x + 25, y, x + 130, y);
      Text(foot, tag + captions[i], x, y - 4.5, 24, 5, captions[i]);
    }
  }
}

platform::PreparedReport TBookOutReport::Prepare(const QSqlDatabase& db, const TClientDataSet& lines) {
  Report.printerName = PrinterName;
  Report.Object("CompLabel").text = Company;
  Report.Object("AddMemo1").SetLines(Letterhead);
  Report.Object("ClientMemo").SetLines(ClientDetails);
  Report.Object("PrintDate").text = "Print date " + QLocale::c().toString(Printed, "dd/MM/yyyy hh:mm:ss");
  Report.Object("BIDText").text = MoveNumber;
  Report.Object("RefText").text = Reference;
  Report.Object("CreatedText").text = CreatedDate;
  Report.Object("ProcessText").text = ProcessDate;
  Report.Object("DoneByText").text = DoneBy;
  Report.Object("RetailTotalText").text = RetailTotal;
  Report.Object("CostTotalText").text = CostTotal;
  // The heading and the SUPP value further down both depend on ShowSupplier and must switch
  // together, or locations would stand under "Supplier".
  Report.Object("SuppHead").text = ShowSupplier ? QStringLiteral("Supplier") : QStringLiteral("Location");
  Report.Object("CostHead").visible = ShowCost;
  Report.Object("CostText").visible = ShowCost;

  // Each product's codes by kind, read once per product.
  QHash<int, QHash<QString, QString>> codes;
  const int product = lines.FieldIndex("PRODUCTID");
  // A column missing from the lines gives a null value, so a missing quantity prints as 0 and a
  // missing text stays empty.
  const auto value = [&lines](int row, const char* field) {
    const int i = lines.FieldIndex(field);
    return i < 0 ? QVariant() : lines.Value(row, i);
  };
  platform::ReportListDataSource rows;
  for (int row = 0; row < lines.RecordCount(); ++row) {
    const int id = product < 0 ? -1 : lines.Value(row, product).toInt();
    // The entry is created before the query runs, so a product without codes is remembered as
    // empty and is not looked up again on its next line.
    if (!codes.contains(id)) {
      QHash<QString, QString>& kinds = codes[id];
      // If a product has several codes of one type, each later row overwrites the one before, so
      // the code with the highest BARCODEID is printed.
      QSqlQuery q = ExecSql(db, "select TYPE, BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {id});
      while (q.next()) kinds[q.value(0).toString()] = q.value(1).toString();
    }
    const QHash<QString, QString>& kinds = codes[id];
    rows.AddRow({{"QTY", Number(value(row, "QTY").toDouble())},
                 {"PRODUCT", value(row, "PRODUCTNAME").toString()},
                 {"MOVED", value(row, "MOVED").toString()},
                 {"SUPP", value(row, ShowSupplier ? "COMPANYNAME" : "LOCATION").toString()},
                 {"CATEGORY", value(row, "CATEGORIE").toString()},
                 {"BAR", kinds.value("Bar C")},
                 {"ITEM", kinds.value("Stock C")},
                 {"COSTCODE", kinds.value("Cost C")},
                 {"PART", kinds.value("Part N")},
                 {"COST", platform::Currency::FromVariant(value(row, "COSTPRICE")).Format(2)},
                 {"RETAIL", platform::Currency::FromVariant(value(row, "RETAILPRICE")).Format(2)}});
  }
  // The rows are local and passed by address, so Prepare has to run before this method ends.
  Report.SetDataSource("Lines", &rows);
  platform::PreparedReport prepared = Report.Prepare();
  return prepared;
}
