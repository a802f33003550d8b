/*
 * Builds the printable stock-take sheet in two stages. The constructor lays out every object the
 * sheet may need, and Prepare then finds them by name, sets texts and visibility from the options
 * and feeds in the rows. The object names are therefore the link between the two and must change
 * together. The GP% and title totals are worked out by free functions that use only their input.
 */
#include "pos/stockcounts/StockReportLayout.h"

#include <QtCore/QLocale>
#include <cmath>

#include "platform/Currency.h"
#include "pos/stockcounts/StockReportParts.h"

namespace stockcounts {

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

constexpr double kWidth = 277;  // A4 landscape less its margins

// Rounds to four decimals, halves away from zero: 1.23456 becomes 1.2346.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }
double Num(const QVariantMap& r, const char* f) { return r.value(f).toDouble(); }
QString Str(const QVariantMap& r, const char* f) { return r.value(f).toString(); }
bool IsYes(const QString& s) { return s.trimmed().compare("yes", Qt::CaseInsensitive) == 0; }
QString Two(double v) { return QString::number(v, 'f', 2); }

// Goes by the first letter alone, so "T", "true" and "Yes" count as linked, while "1", "N" and
// blank do not.
bool Linked(const QVariant& v) {
  const QString s = v.toString().trimmed();
  return !s.isEmpty() && QString("TtYy").contains(s.at(0));
}

// The name also prefixes the "Head" and "Text" objects and is the key of the cell's value in the
// rows Prepare adds.
struct RColumn {
  const char* name;     // the cell's field and the heading's name
  const char* heading;
  double width;
  bool right;
};
// The widths add up to exactly 277, the whole printable width, so one column can grow only if
// another shrinks. Hidden columns leave their space empty, because the positions are fixed once.
const RColumn kColumns[] = {
    {"CODE", "Code...", 28, false},   {"NAME", "Product Name", 62, false}, {"CATEGORY", "Category", 26, false},
    {"LOCATION", "Location", 22, false}, {"SUPPLIER", "Supplier", 36, false}, {"COST", "Cost", 18, true},
    {"RETAIL", "Retail", 18, true},   {"QTY", "Qty", 17, true},            {"GP", "GP%", 14, true},
    {"UNIT", "UNIT", 14, false},      {"COUNT", "Counted", 22, true},
};

// Expressions are off unless asked for, so a company name or filter text with brackets prints as
// it stands; only the detail cells turn them on.
platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text, double points = 8, bool bold = false,
                             bool expressions = false) {
  return ReportText(band, name, left, top, width, height, text, points, bold, expressions);
}

}  // namespace

// Margin as a share of the ex-VAT price, with retail taking precedence when both prices are
// ticked. A price of 115 that ExclVat turns into 100, against a cost of 60, gives "40.00". The
// cost is used as stored, with no VAT taken off.
QString SheetRowGP(const RStockReportInput& pInput, const QVariantMap& pRow, bool* pCounted) {
  // Cleared first, so that both early exits report the row as not counted.
  if (pCounted) *pCounted = false;
  const RSheetOptions& o = pInput.Options;
  if (!o.Retail && !o.Wholesale) return QStringLiteral("0");
  double price = Num(pRow, o.Retail ? "RETAILPRICE" : "WHOLESALE");
  if (IsYes(Str(pRow, "VATINC")) && pInput.ExclVat) price = pInput.ExclVat(price);
  // Avoids dividing by zero; such a row shows "0" and stays out of the average.
  if (price == 0) return QStringLiteral("0");
  if (pCounted) *pCounted = true;
  return Two(Round4((price - Num(pRow, "COSTPRICE")) / price * 100.0));
}

// Each line is rounded to four decimals and so is the running sum. Four units costing 2.50 and
// selling at 4.00 ex VAT add 10 to the cost and 16 to the selling total.
RSheetTotals SheetTotals(const RStockReportInput& pInput, const std::vector<QVariantMap>& pRows) {
  RSheetTotals t;
  for (const QVariantMap& r : pRows) {
    const double qty = Num(r, "QUANTITY");
    // Written as a negation so that it drops zero, negative and missing quantities, and NaN as
    // well.
    if (Linked(r.value("PLINKEDFLAG")) || !(qty > 0)) continue;
    t.Cost = Round4(t.Cost + Round4(Num(r, "COSTPRICE") * qty));
    const QString perKg = Str(r, "SELPERKILOGRAM").trimmed();
    // Any text but blank or "no" marks the product as sold by weight, and it is then priced at
    // retail even when only wholesale is ticked.
    const bool byWeight = !perKg.isEmpty() && perKg.compare("no", Qt::CaseInsensitive) != 0;
    double price = Num(r, byWeight || pInput.Options.Retail ? "RETAILPRICE" : "WHOLESALE");
    if (IsYes(Str(r, "VATINC")) && pInput.ExclVat) price = Round4(pInput.ExclVat(price));
    t.Selling = Round4(t.Selling + Round4(price * qty));
  }
  return t;
}

// Lays out everything once, including parts that a given sheet hides. Texts left empty here are
// filled by Prepare.
TStockReport::TStockReport() {
  Report.name = QStringLiteral("StockReport");
  Report.jobTitle = QStringLiteral("QueltoProducts");
  Report.page.width = 297;
  Report.page.height = 210;
  Report.page.printIfEmpty = true;
  Report.page.pageHeaderOnFirstPage = true;
  Report.page.pageFooterOnLastPage = true;

  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 46);
  Text(title, "TitleLabel", 0, 0, 120, 8, "Stock take form", 14, true);
  Text(title, "CompLabel", 0, 9, 120, 5, {}, 10, true);
  Text(title, "OrderLabel", 0, 15, 120, 5, {});
  Text(title, "FilterLabel", 0, 21, 120, 5, {});
  Text(title, "DateLabel", 0, 27, 120, 5, {});
  Text(title, "Cost_Label", 125, 0, 75, 5, {});
  Text(title, "Selling_Label", 125, 6, 75, 5, {});
  Text(title, "GP_Label", 125, 12, 75, 5, {});
  const char* blanks[] = {"Sheet Name: _________________________", "Date Completed: _________________________",
                          "Authorised By 1: _________________________", "Authorised By 2: _________________________"};
  for (int i = 0; i < 4; ++i) Text(title, QString("Blank%1").arg(i + 1), 205, i * 7.0, 72, 5, blanks[i]);

  platform::ReportBand& head = Report.AddBand("ColumnHeader", ReportBandType::PageHeader, 7);
  head.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("Rows");
  detail.frame.sides = platform::FrameBottom;
  double left = 0;
  for (const RColumn& c : kColumns) {
    platform::ReportObject& h = Text(head, QString(c.name) + "Head", left, 1, c.width - 1, 5, c.heading, 8, true);
    platform::ReportObject& d =
        Text(detail, QString(c.name) + "Text", left, 0.5, c.width - 1, 4.5, QString("[Rows.%1]").arg(c.name), 8, false,
             true);
    // Keeps every cell to one line, so a long name cannot make its row taller than the others.
    d.wordWrap = false;
    d.stretch = platform::ReportStretch::None;
    if (c.right) h.hAlign = d.hAlign = ReportHAlign::Right;
    left += c.width;
  }
  // The case and pack notes print in the cost and retail places.
  for (const char* note : {"CASE_NOTE", "PACK_NOTE"}) {
    // Relies on the loop above having created the cost and retail cells, whose place and size the
    // notes take over. They stay hidden until a cascade sheet is prepared.
    platform::ReportObject* over = detail.FindObject(QString(note) == "CASE_NOTE" ? "COSTText" : "RETAILText");
    platform::ReportObject& n =
        Text(detail, QString(note) + "Text", over->left, over->top, over->width, over->height,
             QString("[Rows.%1]").arg(note), 8, false, true);
    n.hAlign = ReportHAlign::Right;
    n.visible = false;
  }

  platform::ReportBand& summary = Report.AddBand("Summary", ReportBandType::Summary, 22);
  Text(summary, "CheckedLabel", 0, 3, 90, 5, "Checked by :________________________", 9);
  Text(summary, "CheckDateLabel", 95, 3, 90, 5, "Date : _____________________________", 9);
  Text(summary, "ItemsCaption", 0, 11, 30, 5, "Items listed", 9, true);
  Text(summary, "ItemsLabel", 30, 11, 30, 5, {}, 9);
  Text(summary, "AvgCaption", 70, 11, 30, 5, "Item AVG GP%", 9, true);
  Text(summary, "AvgLabel", 100, 11, 30, 5, {}, 9);
}

// The same layout serves call after call, so each heading and visibility that depends on the
// options is set afresh and nothing lingers from an earlier sheet. PrinterName has to be set
// beforehand.
platform::PreparedReport TStockReport::Prepare(const RStockReportInput& pInput, const std::vector<QVariantMap>& pRows) {
  const RSheetOptions& o = pInput.Options;
  Report.printerName = PrinterName;
  Report.Object("CompLabel").text = pInput.CompanyName;
  QString order = "Ordered by: " + OrderCaption(o.Order);
  if (o.Order == kSortItemCode) order += " " + CodeCaption(o.Code);
  Report.Object("OrderLabel").text = order;
  Report.Object("FilterLabel").text = pInput.FilterString;
  Report.Object("DateLabel").text = QLocale::c().toString(pInput.Printed, QStringLiteral("dd/MM/yyyy hh:mm"));

  const bool credits = o.Qty == kQtyCredits;
  const bool retail = o.Retail;
  Report.Object("RETAILHead").text = retail ? QStringLiteral("Retail") : QStringLiteral("Wholesale");
  Report.Object("QTYHead").text = credits ? QStringLiteral("O/S c") : QStringLiteral("Qty");
  Report.Object("COUNTHead").text = o.ShowCostTotal ? QStringLiteral("Cost total") : QStringLiteral("Counted");
  Report.Object("COSTHead").text = QStringLiteral("Cost");

  // Title totals only where each product shows once at one price.
  const bool totals = o.Code != kCodeAll && !o.Location && o.ShowCostTotal;
  for (const char* l : {"Cost_Label", "Selling_Label", "GP_Label"}) Report.Object(l).visible = totals;
  if (totals) {
    const RSheetTotals t = SheetTotals(pInput, pRows);
    Report.Object("Cost_Label").text = "Total Cost Excl VAT:  " + platform::Currency::FromDouble(t.Cost).Format(2);
    Report.Object("Selling_Label").text =
        "Total Selling Excl VAT:  " + platform::Currency::FromDouble(t.Selling).Format(2);
    // With cost 10 and selling 16 this prints 37.50; a selling total of zero prints 0 instead of
    // dividing by it.
    Report.Object("GP_Label").text =
        t.Selling == 0 ? QStringLiteral("GP%:  0") : "GP%:  " + Two((t.Selling - t.Cost) / t.Selling * 100.0);
  }

  const auto show = [this](const char* column, bool head, bool cell) {
    Report.Object(QString(column) + "Head").visible = head;
    Report.Object(QString(column) + "Text").visible = cell;
  };
  show("CODE", o.ItemCodes, o.ItemCodes);
  show("NAME", true, true);
  show("CATEGORY", o.Category, o.Category);
  show("LOCATION", o.Location, o.Location);
  show("SUPPLIER", o.Supplier, o.Supplier);
  show("COST", o.Cost, o.Cost);
  show("RETAIL", o.Retail || o.Wholesale, o.Retail || o.Wholesale);
  show("QTY", o.QTY, o.QTY);
  show("GP", o.GP, o.GP);
  show("UNIT", o.Unit, o.Unit);
  // Without the cost total only the heading shows, which leaves the cells blank for a handwritten
  // count.
  show("COUNT", o.Counted, o.Counted && o.ShowCostTotal);
  Report.Object("CASE_NOTEText").visible = Report.Object("PACK_NOTEText").visible = false;
  // Must come after the calls above, because it overrides them: the three headings appear even if
  // their columns are not ticked, the notes replace cost and retail, and the cells under "Single"
  // stay blank.
  if (o.Cascade) {
    Report.Object("COSTHead").text = QStringLiteral("Case");
    Report.Object("RETAILHead").text = QStringLiteral("Pack");
    Report.Object("QTYHead").text = QStringLiteral("Single");
    show("COST", true, false);
    show("RETAIL", true, false);
    show("QTY", true, false);
    Report.Object("CASE_NOTEText").visible = Report.Object("PACK_NOTEText").visible = true;
  }
  Report.Object("GPHead").visible = Report.Object("GPText").visible = o.GP;
  Report.Object("AvgCaption").visible = Report.Object("AvgLabel").visible = o.GP;
  Report.Object("CheckedLabel").visible = Report.Object("CheckDateLabel").visible = o.CheckedBy;

  platform::ReportListDataSource rows;
  double gpSum = 0;
  int gpRows = 0;
  for (const QVariantMap& r : pRows) {
    bool counted = false;
    const QString gp = SheetRowGP(pInput, r, &counted);
    // The average is taken over the rounded row figures, and only over rows that have a price:
    // 40.00, 25.00 and an unpriced row average 32.50, not 21.67.
    if (counted) {
      gpSum += gp.toDouble();
      ++gpRows;
    }
    const auto money = [&r](const char* f) {
      // A missing price prints blank, while a price of zero prints as an amount.
      return r.value(f).isNull() ? QString() : platform::Currency::FromVariant(r.value(f)).Format(2);
    };
    const QVariant qty = r.value(credits ? "CREDITQTY" : "QUANTITY");
    // Quantities print without trailing zeros, 3 as "3" and 2.5 as "2.5". COUNT always carries
    // cost times quantity; whether it is seen was settled above.
    rows.AddRow({{"CODE", Str(r, "BARCODE")},
                 {"NAME", Str(r, "PRODUCTNAME").left(50)},
                 {"CATEGORY", Str(r, "CATEGORIE")},
                 {"LOCATION", Str(r, "LOCATION")},
                 {"SUPPLIER", Str(r, "COMPANYNAME").left(25)},
                 {"COST", money("COSTPRICE")},
                 {"RETAIL", money(retail ? "RETAILPRICE" : "WHOLESALE")},
                 {"CASE_NOTE", Str(r, "CASE_NOTE")},
                 {"PACK_NOTE", Str(r, "PACK_NOTE")},
                 {"QTY", qty.isNull() ? QString() : QString::number(qty.toDouble(), 'g', 12)},
                 {"GP", gp},
                 {"UNIT", Str(r, "UNIT").left(15)},
                 {"COUNT", Two(Round4(Num(r, "COSTPRICE") * Num(r, "QUANTITY")))}});
  }
  // Counts rows, not products, so a product listed at two locations adds two.
  Report.Object("ItemsLabel").text = Two(double(pRows.size()));
  Report.Object("AvgLabel").text = gpRows == 0 ? QStringLiteral("0.00") : Two(gpSum / gpRows);
  // The source is a local, so the sheet must be prepared before this method ends; every call sets
  // a new one.
  Report.SetDataSource("Rows", &rows);
  return Report.Prepare();
}

}  // namespace stockcounts
