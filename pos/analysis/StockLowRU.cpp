/*
 * Lays out a one-table report in two stages. The constructor builds a fixed template from
 * kColumns, with a heading and a bracketed detail text per column; SetField ties detail texts to
 * fields, and Prepare fills a copy of the template, feeding it rows through callbacks. Bindings
 * must be set before Prepare, as an unbound column comes out blank.
 */
#include "pos/analysis/StockLowRU.h"

#include <QtCore/QLocale>

#include "pos/core/DBGrid.h"

namespace {

struct RColumn {
  const char* Head;
  const char* Detail;
  double Width;
};
// The widths add up to 190, like the 120 and 70 of the page header's two halves, so a wider column
// must take its room from another.
const RColumn kColumns[] = {{"Product Name", "P_Name", 70},          {"In Stock", "InStock", 24},
                            {"Warning", "Warning", 22},              {"Suggested Order", "SuggestedOrder", 30},
                            {"Min Qty", "MinQty", 22},               {"Max Qty", "MaxQty", 22}};

}  // namespace

TStockLowR::TStockLowR() {
  Report.name = "TStockLowR";
  Report.jobTitle = "QueltoStockLow";
  auto& head = Report.AddBand("PageHeaderBand", platform::ReportBandType::PageHeader, 22);
  const auto label = [&](const char* name, double left, double top, double width, const QString& text) -> auto& {
    auto& m = head.AddMemo(name, left, top, width, 6, text);
    // Keeps brackets in a company name as plain text; PageLabel is made without this helper
    // because its [Page] has to be evaluated.
    m.allowExpressions = false;
    m.font.pointSize = 9;
    return m;
  };
  label("TitleLabel", 0, 0, 120, "Stock Low Report").font.bold = true;
  label("CompLogo", 0, 7, 120, "Comp Logo");
  label("DateLabel", 120, 0, 70, "").hAlign = platform::ReportHAlign::Right;
  auto& page = head.AddMemo("PageLabel", 120, 7, 70, 6, "Page [Page]");
  page.font.pointSize = 9;
  page.hAlign = platform::ReportHAlign::Right;
  auto& detail = Report.AddBand("DetailBand", platform::ReportBandType::MasterData, 5);
  detail.dataSource = "Rows";
  double left = 0;
  for (const RColumn& c : kColumns) {
    auto& h = label(c.Head, left, 15, c.Width - 1, c.Head);
    h.font.bold = true;
    auto& d = detail.AddMemo(c.Detail, left, 0, c.Width - 1, 5, QString("[%1]").arg(c.Detail));
    d.font.pointSize = 9;
    d.wordWrap = false;
    d.stretch = platform::ReportStretch::None;
    if (left > 0) h.hAlign = d.hAlign = platform::ReportHAlign::Right;
    left += c.Width;
  }
}

platform::PreparedReport TStockLowR::Prepare(const TClientDataSet& pRows) const {
  // Filling a copy leaves the template's placeholder texts in place, so it can be prepared again.
  platform::Report r = Report;
  r.Object("CompLogo").text = CompanyName;
  r.Object("DateLabel").text = QLocale::c().toString(Printed, "dd/MM/yyyy");
  int row = 0;
  const int count = pRows.RecordCount();
  platform::ReportCallbackDataSource source;
  source.onFirst = [&] { row = 0; };
  source.onEof = [&] { return row >= count; };
  source.onNext = [&] { ++row; };
  source.onValue = [&](const QString& detail) -> QVariant {
    bool known = false;
    for (const RColumn& c : kColumns) known = known || detail == QLatin1String(c.Detail);
    // An unknown name gives an invalid value, a known but unbound one an empty text.
    if (!known) return QVariant();
    const int f = fFields.contains(detail) ? pRows.FieldIndex(fFields.value(detail)) : -1;
    return f < 0 || row >= count ? QString() : pRows.Value(row, f).toString();
  };
  r.SetDataSource("Rows", &source);
  return r.Prepare();
}
