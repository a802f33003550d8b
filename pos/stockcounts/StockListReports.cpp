#include "pos/stockcounts/StockListReports.h"

#include <QtCore/QLocale>

#include "pos/stockcounts/StockReportParts.h"

namespace stockcounts {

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
      cells.insert(c.Field, c.Number && !v.isNull() ? QString::number(v.toDouble(), 'f', 2) : v.toString());
    }
    rows.AddRow(cells);
  }
  Report.SetDataSource("Rows", &rows);
  return Report.Prepare();
}

TStockAllReport::TStockAllReport()
    : TListReport("StockAllReport", "Products",
                  {{"Product Name", "PRODUCTNAME", 60, false}, {"Supplier", "COMPANYNAME", 40, false},
                   {"Category", "CATEGORIE", 30, false},      {"Unit", "UNIT", 12, false},
                   {"Cost", "COSTPRICE", 18, true},           {"Retail", "RETAILPRICE", 18, true},
                   {"Qty", "QUANTITY", 16, true},             {"Qty total", "QUANTITYTOTAL", 16, true},
                   {"Per kg", "SELPERKILOGRAM", 12, false},   {"Low warn", "QLOWWARNING", 14, false},
                   {"Low at", "QLOWINDICATOR", 14, true},     {"VAT inc", "VATINC", 12, false},
                   {"Min markup", "MINMARKUP", 15, true}},
                  true) {}

TCompReport::TCompReport()
    : TListReport("CompReport", "Suppliers",
                  {{"Supplier", "COMPANYNAME", 45, false}, {"Phone", "PHONE", 22, false},
                   {"Mobile", "MOBILE", 22, false},        {"Fax", "FAX", 20, false},
                   {"Contact", "CONTACT", 30, false},      {"Web", "WEBADD", 25, false},
                   {"E-mail", "EMAIL", 26, false}},
                  false) {}

}  // namespace stockcounts
