/*
 * Lays out and fills the printed lists as tables whose columns come from a description given at
 * construction. The TListReport constructor builds the bands once; Prepare then fills in the
 * company name, date and printer, turns the rows into text cells and renders them. The two derived
 * lists work on a copy of their rows, add the computed fields that their columns name, and pass
 * the copy to the base. Prepare is not virtual, so it has to be called on the derived type or
 * those fields stay blank. CompanyName, Printed and PrinterName must be set beforehand.
 */
#include "pos/stockcounts/StockListReports.h"

#include <QtCore/QLocale>

#include "pos/analysis/StockAllU.h"
#include "pos/stockcounts/StockReportParts.h"

namespace stockcounts {

// Places the columns from left to right, starting each where the widths before it end. Nothing
// checks the sum against the page: landscape gives 297 - 20 = 277 mm, of which the product list
// takes 267 and the supplier list all 277, so a wider supplier column needs another made narrower.
TListReport::TListReport(const QString& pName, const QString& pTitle, std::vector<RListColumn> pColumns,
                         bool pLandscape)
    : fColumns(std::move(pColumns)) {
  Report.name = pName;
  Report.jobTitle = QStringLiteral("QueltoProducts");
  if (pLandscape) {
    Report.page.width = 297;
    Report.page.height = 210;
  }
  const double width = Report.page.width - 20;
  platform::ReportBand& title = Report.AddBand("Title", platform::ReportBandType::ReportTitle, 18);
  ReportText(title, "TitleLabel", 0, 0, width / 2, 7, pTitle, 13, true, false);
  ReportText(title, "CompLabel", 0, 8, width / 2, 5, {}, 10, false, false);
  ReportText(title, "DateLabel", width / 2, 8, width / 2, 5, {}, 9, false, false).hAlign =
      platform::ReportHAlign::Right;
  platform::ReportBand& head = Report.AddBand("ColumnHeader", platform::ReportBandType::PageHeader, 6);
  head.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = Report.AddBand("Detail", platform::ReportBandType::MasterData, 5);
  detail.dataSource = QStringLiteral("Rows");
  double left = 0;
  for (const RListColumn& c : fColumns) {
    auto& h = ReportText(head, QString(c.Field) + "Head", left, 0.5, c.Width - 1, 5, c.Heading, 8, true, false);
    // The field name ties three things together: the object's name, the [Rows.X] expression and
    // the cell key that Prepare inserts. The 1 mm taken off the width keeps neighbouring texts
    // apart.
    auto& d = ReportText(detail, QString(c.Field) + "Text", left, 0.3, c.Width - 1, 4.5,
                         QString("[Rows.%1]").arg(c.Field), 8, false, true);
    d.wordWrap = false;
    d.stretch = platform::ReportStretch::None;
    if (c.Number) h.hAlign = d.hAlign = platform::ReportHAlign::Right;
    left += c.Width;
  }
}

platform::PreparedReport TListReport::Prepare(const std::vector<QVariantMap>& pRows) {
  Report.printerName = PrinterName;
  Report.Object("CompLabel").text = CompanyName;
  Report.Object("DateLabel").text = QLocale::c().toString(Printed, QStringLiteral("dd/MM/yyyy hh:mm"));
  platform::ReportListDataSource rows;
  for (const QVariantMap& r : pRows) {
    QVariantMap cells;
    for (const RListColumn& c : fColumns) {
      const QVariant v = r.value(c.Field);
      // A number becomes plain text with two decimals, so 1234.5 prints as 1234.50; a null or
      // absent value stays blank instead of printing 0.00.
      cells.insert(c.Field, c.Number && !v.isNull() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    }
    rows.AddRow(cells);
  }
  // The data source is a local handed over by address, so the report has to be prepared before
  // this method returns.
  Report.SetDataSource("Rows", &rows);
  return Report.Prepare();
}

TStockAllReport::TStockAllReport()
    : TListReport("StockAllReport", "Product Report",
                  {{"Product Name", "PRODUCTNAME", 40, false}, {"Supplier Name", "COMPANYNAME", 26, false},
                   {"Category", "CATEGORIE", 20, false},      {"Cost", "COSTPRICE", 15, true},
                   {"Retail", "RETAILPRICE", 15, true},       {"In Stock", "QUANTITY", 14, true},
                   {"Qty added", "QUANTITYTOTAL", 14, true},  {"Sold Per Qty", "SELPERKILOGRAM", 14, false},
                   {"Low Wrn", "QLOWWARNING", 12, false},     {"Low Ind", "QLOWINDICATOR", 12, true},
                   {"VAT", "VATINC", 10, false},              {"Product Make", "PRODUCER", 22, false},
                   {"Disc%", "DISCPER", 13, false},           {"Profit%", "PROFITPER", 13, false},
                   {"Min Markup%", "MINMARKUP", 15, true},    {"Markup%", "MARKUPPER", 12, false}},
                  true) {}

// Each row needs PRODUCTID, which is not a printed column, to find its discount. Without an
// ExclVat function the retail price itself serves as the price without VAT.
platform::PreparedReport TStockAllReport::Prepare(const std::vector<QVariantMap>& pRows) {
  std::vector<QVariantMap> rows = pRows;
  for (QVariantMap& r : rows) {
    const platform::Currency retail = platform::Currency::FromVariant(r.value("RETAILPRICE"));
    const platform::Currency cost = platform::Currency::FromVariant(r.value("COSTPRICE"));
    const platform::Currency excl =
        ExclVat ? platform::Currency::FromDouble(ExclVat(retail.ToDouble())) : retail;
    const QString vat = r.value("VATINC").toString();
    r["DISCPER"] = analysis::DiscLabelPrint(Discounts, r.value("PRODUCTID").toInt());
    r["PROFITPER"] = analysis::ProfitLabelPrint(retail, cost, vat, excl);
    r["MARKUPPER"] = analysis::MarkupLabelPrint(retail, cost, vat, excl);
  }
  return TListReport::Prepare(rows);
}

TCompReport::TCompReport()
    : TListReport("CompReport", "Suppliers",
                  {{"Company", "COMPANYNAME", 34, false},       {"Physical Address", "PHYSICALBLOCK", 38, false},
                   {"Phone", "PHONE", 20, false},               {"Mobile", "MOBILE", 20, false},
                   {"Fax Number", "FAX", 20, false},            {"Web address", "WEBADD", 26, false},
                   {"E Mail address", "EMAIL", 30, false},      {"Contact", "CONTACT", 22, false},
                   {"Postal Address", "POSTALBLOCK", 30, false}, {"VAT Reg No", "VATREGNO", 19, false},
                   {"Co Reg No", "COREGNO", 18, false}},
                  true) {
  // The address blocks take a line per part.
  for (const char* block : {"PHYSICALBLOCKText", "POSTALBLOCKText"}) {
    // The base constructor gave these objects one fixed line and named them field plus "Text"; a
    // renamed field must be renamed here too.
    platform::ReportObject& m = Report.Object(block);
    m.stretch = platform::ReportStretch::Grow;
    m.wordWrap = true;
  }
}

platform::PreparedReport TCompReport::Prepare(const std::vector<QVariantMap>& pRows) {
  std::vector<QVariantMap> rows = pRows;
  // Joins the parts with line breaks and keeps empty ones, so an address without a city shows a
  // blank second line.
  const auto lines = [](const QVariantMap& r, std::initializer_list<const char*> fields) {
    QStringList out;
    for (const char* f : fields) out << r.value(f).toString();
    return out.join('\n');
  };
  for (QVariantMap& r : rows) {
    r["PHYSICALBLOCK"] = lines(r, {"PHYSICALADDRESS", "CITYPH", "BUILDING", "POSTALCODEPH"});
    r["POSTALBLOCK"] = lines(r, {"POSTALADDRESS", "CITYPA", "POSTALCODEPA"});
  }
  return TListReport::Prepare(rows);
}

}  // namespace stockcounts
