#include "pos/analysis/AnalyseRU.h"

#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "pos/core/DBGrid.h"

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

struct RColumn {
  const char* Head;
  const char* Caption;
  const char* Detail;
  double Width;
  bool On;  // enabled at design time
};
// From the left, as the layout prints them.
const RColumn kColumns[] = {
    {"SoldLabel", "Qty sold", "SoldText", 16, true},      {"QRLabel1", "", "QRDBText1", 58, true},
    {"CostLabel", "Cost", "CostText", 17, false},         {"SellLabel", "Sold excl", "SellText", 18, false},
    {"QRLabel11", "GP%", "GP_P_Lable", 15, true},         {"ProfitLabel", "VAT", "ProfitText", 16, false},
    {"UnitLabel", "Unit", "UnitText", 14, true},          {"QRLabel2", "", "QRDBText2", 20, true},
    {"InSLabel", "In Stock", "InSText", 16, true},
};

platform::ReportObject& Label(platform::ReportBand& band, const QString& name, double left, double top, double width,
                              const QString& text, double size = 9, bool bold = false) {
  auto& m = band.AddMemo(name, left, top, width, 5, text);
  m.allowExpressions = false;
  m.font.pointSize = size;
  m.font.bold = bold;
  m.wordWrap = false;
  return m;
}

}  // namespace

TAnalyseReport::TAnalyseReport() {
  Report.name = "TAnalyseReport";
  Report.jobTitle = "QueltoSold";
  Report.page.printIfEmpty = true;
  auto& title = Report.AddBand("TitleBand", ReportBandType::ReportTitle, 36);
  Label(title, "T_Label", 0, 0, 120, "Transaction report", 14, true).height = 7;
  Label(title, "CompLabel", 0, 8, 120, "Company", 10);
  Label(title, "DateFrom_Label", 0, 14, 120, "");
  Label(title, "QRSysData2", 120, 0, 70,
        "Print date " + QLocale::c().toString(platform::Clock::Now(), "dd/MM/yyyy hh:mm"))
      .hAlign = ReportHAlign::Right;
  Label(title, "QRLabel13", 0, 20, 120, "This report only").visible = false;
  const std::pair<const char*, const char*> totals[] = {{"QRLabel6", "SellIncl"},  {"QRLabel3", "SellTLabel"},
                                                        {"QRLabel4", "CostTLabel"}, {"QRLabel5", "ProfitTLabel"},
                                                        {"QRLabel10", "RepGPLabel"}};
  const char* const captions[] = {"Sell Price Incl", "Sell price excl", "Cost excl", "Profit excl", "GP%"};
  for (int i = 0; i < 5; ++i) {
    Label(title, totals[i].first, 120, 7 + 5.5 * i, 40, captions[i]).visible = false;
    auto& value = Label(title, totals[i].second, 160, 7 + 5.5 * i, 30, "");
    value.hAlign = ReportHAlign::Right;
    value.visible = false;
  }
  auto& head = Report.AddBand("ColumnHeaderBand", ReportBandType::PageHeader, 6);
  head.frame.sides = platform::FrameBottom;
  auto& detail = Report.AddBand("DetailBand", ReportBandType::MasterData, 5);
  detail.dataSource = "Rows";
  double left = 0;
  for (const RColumn& c : kColumns) {
    Label(head, c.Head, left, 0.5, c.Width - 1, c.Caption, 8, true).visible = c.On;
    auto& d = detail.AddMemo(c.Detail, left, 0, c.Width - 1, 5, QString("[%1]").arg(c.Detail));
    d.font.pointSize = 8;
    d.wordWrap = false;
    d.stretch = platform::ReportStretch::None;
    d.visible = c.On;
    left += c.Width;
  }
  auto& footer = Report.AddBand("PageFooterBand", ReportBandType::PageFooter, 6);
  Label(footer, "QRSysData1", 0, 0, 40, "Page");
  Label(footer, "QRSoldLabel", 100, 0, 90, "Items sold").hAlign = ReportHAlign::Right;
}

QString TAnalyseReport::QRDBText2Print(const QString& pText) { return pText.size() > 9 ? pText.left(9) : pText; }

QString TAnalyseReport::GP_P_LablePrint(const QString& pText) {
  QString t = pText;
  const qsizetype r = t.indexOf(QLatin1Char('R'));
  if (r >= 0) t[r] = QLatin1Char(' ');
  return t.trimmed();
}

platform::PreparedReport TAnalyseReport::Prepare(const TClientDataSet& pRows) const {
  platform::Report r = Report;
  // The page number follows the text of its label.
  const QString pageText = r.Object("QRSysData1").text;
  r.Object("QRSysData1").text = pageText + " [Page]";
  r.Object("QRSysData1").allowExpressions = true;
  int row = 0;
  const int count = pRows.RecordCount();
  platform::ReportCallbackDataSource source;
  source.onFirst = [&] { row = 0; };
  source.onEof = [&] { return row >= count; };
  source.onNext = [&] { ++row; };
  source.onValue = [&](const QString& detail) -> QVariant {
    bool known = false;
    for (const RColumn& c : kColumns) known = known || detail == QLatin1String(c.Detail);
    if (!known) return QVariant();
    const QString field = fFields.value(detail);
    const int f = field.isEmpty() ? -1 : pRows.FieldIndex(field);
    if (f < 0 || row >= count) return QString();
    const QString text = pRows.Value(row, f).toString();
    if (detail == QLatin1String("QRDBText2")) return QRDBText2Print(text);
    if (detail == QLatin1String("GP_P_Lable")) return GP_P_LablePrint(text);
    return text;
  };
  r.SetDataSource("Rows", &source);
  return r.Prepare();
}
