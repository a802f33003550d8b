#include "pos/stockcounts/StockSheetReport.h"

#include <QtCore/QLocale>

#include "platform/Currency.h"
#include "pos/stockcounts/StockReportParts.h"
#include "pos/stockcounts/StockSheets.h"

namespace stockcounts {

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

constexpr double kWidth = 190;  // A4 portrait less its margins

platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text = {}, double points = 9, bool bold = false) {
  return ReportText(band, name, left, top, width, height, text, points, bold, true);
}

QString Stamp(const QVariant& pValue) {
  return pValue.isNull() ? QString() : QLocale::c().toString(pValue.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString Number(const QVariant& pValue) {
  return pValue.isNull() ? QString() : QString::number(pValue.toDouble(), 'g', 12);
}

}  // namespace

const QStringList& SheetReportVariableNames() {
  static const QStringList names = {"stockTakeName",  "status",     "user",         "PROCESS_TIMESTAMP", "DATE_STOCKTAKE",
                                    "reportname", "reporttype", "locationfrom", "locationto"};
  return names;
}

QVariant SheetReportVariable(const RSheetReportInput& pInput, const QString& pName) {
  const auto is = [&pName](const char* name) { return pName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  const bool move = IsLocationMove(pInput.From, pInput.To);
  if (is("stockTakeName")) return pInput.SheetName;
  if (is("status")) return pInput.Status;
  if (is("user")) return pInput.User;
  if (is("PROCESS_TIMESTAMP")) return pInput.Processed;
  if (is("DATE_STOCKTAKE")) return pInput.Created;
  if (is("reportname"))
    return pInput.BranchTransfer ? QStringLiteral("Transfer Stock Report")
                                 : move ? QStringLiteral("Move Stock Report") : QStringLiteral("Stock Take Report");
  if (is("reporttype"))
    return pInput.BranchTransfer ? QStringLiteral("Transfer") : move ? QStringLiteral("Move") : QStringLiteral("Counted");
  if (is("locationfrom")) return pInput.From;
  if (is("locationto"))
    return (!pInput.To.isEmpty() && !pInput.BranchTransfer ? "T0: " + pInput.To : pInput.To).trimmed();
  return {};
}

QString SheetSummarySql() {
  // Distinct line values first, so two equal lines of one product count once, then one row per sheet. The
  // period as two moments, so the index on the creation time finds the day's sheets.
  return "select DATE_STOCKTAKE, STOCKTAKE, cast(sum(HOLDING) as decimal(10,2)) HOLDING, "
         "cast(sum(COSTVARIANCE) as decimal(10,2)) COSTVARIANCE, PROCESS_STATUS, STOCKTAKE_TYPE, STOCKTAKEID from "
         "(select distinct s.DATE_STOCKTAKE, t.PRODUCTNAME, s.STOCKTAKE, s.PROCESS_STATUS, s.STOCKTAKE_TYPE, "
         "s.STOCKTAKEID, t.PRODCOSTNEW * t.QTY HOLDING, t.PRODCOSTNEW * t.QTYVAR COSTVARIANCE from STOCKTAKES s "
         "join TRACKQTYUPDATE t on t.STOCKTAKEID = s.STOCKTAKEID where s.DATE_STOCKTAKE >= ? and "
         "s.DATE_STOCKTAKE < ? and s.STOCKTAKE_TYPE is distinct from 'priceUpdate' and "
         "trim(coalesce(s.TEMPLATE_TYPE, '')) = '') group by STOCKTAKEID, DATE_STOCKTAKE, STOCKTAKE, "
         "PROCESS_STATUS, STOCKTAKE_TYPE order by STOCKTAKEID desc";
}

TStockSheetReport::TStockSheetReport() {
  Report.name = QStringLiteral("StockSheetReport");
  Report.jobTitle = QStringLiteral("Stock sheet");
  Report.page.printIfEmpty = true;

  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 44);
  Text(title, "ReportName", 0, 0, kWidth, 8, "[reportname]", 14, true);
  Text(title, "NameMemo", 0, 9, 120, 5, "Name: [stockTakeName]");
  Text(title, "PrintDate", 120, 9, 70, 5).hAlign = ReportHAlign::Right;
  Text(title, "StatusMemo", 0, 15, 120, 5, "Status: [status]");
  Text(title, "UserMemo", 0, 21, 120, 5, "Done by: [user]");
  title.AddLine("TitleRule", 0, 27.5, kWidth, 27.5);
  Text(title, "FromMemo", 0, 29, 95, 5, "Location: [locationfrom]");
  Text(title, "ToMemo", 95, 29, 95, 5, "[locationto]");
  platform::ReportObject& description = Text(title, "DescriptionMemo", 0, 35, kWidth, 5);
  description.allowExpressions = false;

  platform::ReportBand& head = Report.AddBand("PageHeader", ReportBandType::PageHeader, 7);
  head.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("Lines");
  struct RColumn {
    const char* heading;
    const char* field;
    double width;
    bool right;
  };
  const RColumn columns[] = {{"Product Name", "INVDESCRIPTION", 70, false}, {"Qty Old", "QUANTITY", 20, true},
                             {"Set To", "NEWQUANTITY", 20, true},          {"Variance", "VARIANCE", 20, true},
                             {"Comment", "USER_NOTE", 40, false},          {"Cost", "COSTPRICE", 20, true}};
  double left = 0;
  for (const RColumn& c : columns) {
    // Texts after a right-aligned number keep a gap from it.
    const double gap = c.right ? 0 : (left > 0 ? 4 : 0);
    platform::ReportObject& h =
        Text(head, QString(c.field) + "Head", left + gap, 1, c.width - 1 - gap, 5, c.heading, 9, true);
    h.allowExpressions = false;
    platform::ReportObject& d = Text(detail, QString(c.field) + "Text", left + gap, 0.5, c.width - 1 - gap, 4.5,
                                     QString("[Lines.%1]").arg(c.field), 8);
    if (c.right) h.hAlign = d.hAlign = ReportHAlign::Right;
    left += c.width;
  }

  platform::ReportBand& summary = Report.AddBand("Summary", ReportBandType::Summary, 30);
  Text(summary, "SignedMemo", 0, 8, kWidth, 6, "Signed____________________________ On ______________________", 10)
      .allowExpressions = false;
  summary.AddLine("SummaryRule", 0, 17, kWidth, 17);
  Text(summary, "CreatedMemo", 0, 19, 95, 5, "Created: [DATE_STOCKTAKE]");
  Text(summary, "ProcessedMemo", 95, 19, 95, 5, "Processed: [PROCESS_TIMESTAMP]");
}

platform::PreparedReport TStockSheetReport::Prepare(const QList<RSheetReportLine>& pLines,
                                                    const std::function<QVariant(const QString&)>& pVariable) {
  Report.printerName = PrinterName;
  Report.Object("PrintDate").text = "Print Date: " + QLocale::c().toString(Printed, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  Report.Object("DescriptionMemo").text = Description;
  Report.ClearVariables();
  for (const QString& name : SheetReportVariableNames()) {
    QVariant value = pVariable ? pVariable(name) : QVariant();
    if (value.typeId() == QMetaType::QDateTime) value = Stamp(value);
    Report.SetVariable(name, value.toString());
  }
  platform::ReportListDataSource lines;
  for (const RSheetReportLine& l : pLines) {
    const QString variance =
        l.SetTo.isNull() && l.QtyOld.isNull() ? QString() : Number(l.SetTo.toDouble() - l.QtyOld.toDouble());
    lines.AddRow({{"INVDESCRIPTION", l.InvDescription},
                  {"QUANTITY", Number(l.QtyOld)},
                  {"NEWQUANTITY", Number(l.SetTo)},
                  {"VARIANCE", variance},
                  {"USER_NOTE", l.Note},
                  {"COSTPRICE", l.Cost.isNull() ? QString() : platform::Currency::FromVariant(l.Cost).Format(2)}});
  }
  Report.SetDataSource("Lines", &lines);
  return Report.Prepare();
}

}  // namespace stockcounts
