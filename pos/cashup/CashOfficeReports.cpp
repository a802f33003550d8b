/*
 * Turns ready-made texts and figures into two printable layouts, a narrow continuous staff slip
 * and a full-width page of inventory costs. For the slip, StaffSlipHeader fills the head from the
 * main form and the clock, the caller adds the summary and table lines, and StaffSlipReport then
 * places it all. CostReport takes everything from its struct, and neither layout calculates a
 * figure. Both build a title band and hang further bands below it by name, so a renamed band must
 * also be renamed where the next one refers to it.
 */
#include "pos/cashup/CashOfficeReports.h"

#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"

namespace cashup {

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

// Returns the memo so that the caller can go on to set what differs, such as the alignment.
platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text, double size = 8, bool bold = false) {
  auto& m = band.AddMemo(name, left, top, width, height, text);
  // The texts include stored data such as company and staff names; with expressions off they print
  // literally and are not evaluated.
  m.allowExpressions = false;
  m.font.pointSize = size;
  m.font.bold = bold;
  return m;
}

// Prints the pairs as two memos side by side. One loop fills both lists, and both memos share the
// same top and font, so line n of the captions faces line n of the values. On the 72.1 mm slip the
// right-aligned values end at 71.1, 1 mm inside the edge.
void Pairs(platform::ReportBand& band, const QString& left, const QString& right, double top, double width,
           const std::vector<std::pair<QString, QString>>& pairs) {
  QStringList captions, values;
  for (const auto& [c, v] : pairs) {
    captions << c;
    values << v;
  }
  auto& l = Text(band, left, 1, top, width * 0.62, 4, QString(), 8, true);
  l.SetLines(captions);
  auto& r = Text(band, right, width * 0.62, top, width * 0.38 - 1, 4, QString(), 8, true);
  r.SetLines(values);
  r.hAlign = ReportHAlign::Right;
}

}  // namespace

// Leaves Summary and Lines empty for the caller to fill.
RStaffSlipData StaffSlipHeader(const QString& pStaffMember, const QDateTime& pStart, const QDateTime& pEnd) {
  RStaffSlipData d;
  // A company name that cannot be read leaves the heading blank but does not stop the slip.
  try {
    if (MainForm) d.Company = MainForm->Get_CompInfo("COMPANY");
  } catch (const std::exception&) {
  }
  d.StaffName = pStaffMember;
  d.Location = MainForm ? MainForm->Read_CRegLocation() : QString();
  d.Printed = platform::Clock::Now();
  // The "To" at the end joins this line to the end time printed below it. The C locale with a
  // fixed pattern keeps the format the same whatever the machine's regional settings.
  d.Start = QLocale::c().toString(pStart, "dd/MM/yyyy hh:mm") + "  To";
  d.End = QLocale::c().toString(pEnd, "dd/MM/yyyy hh:mm");
  return d;
}

platform::Report StaffSlipReport(const RStaffSlipData& d) {
  platform::Report r;
  r.name = "TStaffSlipReport";
  r.jobTitle = "Staff Sales";
  const double w = 72.1;
  r.page.width = w;
  r.page.height = 551.2;
  r.page.continuous = true;
  // With no margins, positions in the bands count from the paper's edge; the 1 mm insets below are
  // therefore part of each position.
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 0;
  // The bands hold fixed memos and no data rows, so the report has to print even when it counts as
  // empty.
  r.page.printIfEmpty = true;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 30);
  Text(title, "LogoLabel", 0, 1, w, 7, d.Company, 14).hAlign = ReportHAlign::Center;
  Text(title, "StaffName", 0, 9, w, 4, d.StaffName, 8, true).hAlign = ReportHAlign::Center;
  Text(title, "DateNow", 0, 13, w, 4, QLocale::c().toString(d.Printed, "dd/MM/yyyy hh:mm:ss"), 8, true).hAlign =
      ReportHAlign::Center;
  Text(title, "qrLocation", 0, 17, w, 4, d.Location, 8, true).hAlign = ReportHAlign::Center;
  Text(title, "Datelabel", 1, 21, w - 2, 4, d.Start, 8, true);
  Text(title, "DateLabel2", 1, 25, w - 2, 4, d.End, 8, true);
  auto& summary = r.AddBand("Summary", ReportBandType::Child, 12, "Title");
  summary.frame.sides = platform::FrameTop;
  Text(summary, "SummaryHead", 1, 1, w - 2, 5, "STAFF SALES SUMMARY", 10, true);
  Pairs(summary, "CustomerMemo", "PriceT_M2", 7, w, d.Summary);
  auto& tables = r.AddBand("Tables", ReportBandType::Child, 11, "Summary");
  tables.frame.sides = platform::FrameTop;
  Text(tables, "TabelHead", 1, 1, 30, 4, "TABEL", 8, true);
  Text(tables, "TipHead", w - 40, 1, 39, 4, "TIP/Serv Charge", 8, true).hAlign = ReportHAlign::Right;
  Pairs(tables, "ProductMemo", "PriceT_M", 6, w, d.Lines);
  auto& notes = r.AddBand("Notes", ReportBandType::Child, 22, "Tables");
  notes.frame.sides = platform::FrameTop;
  Text(notes, "NotesHead", 1, 1, w - 2, 5, "Notes:", 10, true);
  // The line to sign on, with its caption 3 mm below.
  notes.AddLine("WriteIn", 1, 13, w - 1, 13);
  Text(notes, "Signature", 1, 16, w - 2, 4, "Signature");
  return r;
}

platform::Report CostReport(const RCostReportData& d) {
  platform::Report r;
  r.name = "Inventory Cost Report";
  r.jobTitle = "Inventory Cost Report";
  r.page.printIfEmpty = true;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 24);
  Text(title, "CompanyLine", 0, 0, 110, 7, d.Company, 14);
  Text(title, "ReportName", 110, 0, 80, 6, "Inventory Cost Report", 12).hAlign = ReportHAlign::Right;
  Text(title, "Printed", 110, 7, 80, 5, QLocale::c().toString(d.Printed, "dd/MM/yyyy hh:mm:ss"), 10).hAlign =
      ReportHAlign::Right;
  Text(title, "Basis", 0, 14, 190, 5, d.Basis, 10);
  auto& body = r.AddBand("Values", ReportBandType::Child, 80, "Title");
  body.frame.sides = platform::FrameTop;
  const QStringList captions{"Cost Total Excl VAT", "Selling Total Excl VAT", "Selling Total Incl VAT", "GP%"};
  // The order must match the captions above, since both lists are read with the same index.
  const auto values = [](const RCostSection& s) { return QStringList{s.CostExcl, s.SellingExcl, s.SellingIncl, s.GP}; };
  Text(body, "InventoryTotal", 0, 1, 190, 5, "Inventory Total", 10, true);
  const QStringList total = values(d.InventoryTotal);
  // Three columns 63.3 apart start at 0, 63.3 and 126.6, and the last ends at 189.6, inside the
  // 190 width. The fourth value, GP%, gets a row of its own below.
  for (int i = 0; i < 3; ++i) {
    Text(body, "TotalCaption" + QString::number(i), 63.3 * i, 7, 63, 4, captions[i]);
    Text(body, "TotalValue" + QString::number(i), 63.3 * i, 11, 63, 5, total[i], 10);
  }
  Text(body, "TotalCaption3", 0, 17, 63, 4, captions[3]);
  Text(body, "TotalValue3", 0, 21, 63, 5, total[3], 10);
  body.AddLine("Rule", 0, 28, 190, 28);
  const std::pair<QString, RCostSection> sections[] = {
      {"Stock Holding", d.StockHolding}, {"On Consignment", d.OnConsignment}, {"BOM - Raw Material", d.RawMaterial}};
  // One column per section, with its four values stacked 10 apart: captions at 36, 46, 56 and 66,
  // each value 4 lower. The last value ends at 75, within the band's height of 80, so a fifth row
  // would need a taller band.
  for (int c = 0; c < 3; ++c) {
    const double x = 63.3 * c;
    Text(body, "Section" + QString::number(c), x, 30, 63, 5, sections[c].first, 10, true);
    const QStringList v = values(sections[c].second);
    for (int i = 0; i < 4; ++i) {
      // Column and row go into the name, from Caption0_0 to Caption2_3, which keeps the memo names
      // distinct.
      Text(body, QString("Caption%1_%2").arg(c).arg(i), x, 36 + 10 * i, 63, 4, captions[i]);
      Text(body, QString("Value%1_%2").arg(c).arg(i), x, 40 + 10 * i, 63, 5, v[i], 10);
    }
  }
  return r;
}

}  // namespace cashup
