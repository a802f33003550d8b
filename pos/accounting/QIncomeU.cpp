/*
 * Prints an income statement as a landscape table with a caption column followed by numbered value
 * columns. The constructor lays out memos holding bracketed expressions. `Prepare` then supplies
 * the variables for the title and headings, and a callback data source walks the statement's cells
 * row by row, with `IntPlace` as the current row.
 */
#include "pos/accounting/QIncomeU.h"

using platform::ReportBandType;
using platform::ReportHAlign;

namespace accounting {

namespace {
// Value column 13 starts at 38 + 12 * 18.3 = 257.6 and ends at 275.9, inside the header line's
// 277; wider columns would run past it.
constexpr double kCaptionWidth = 38, kColumnWidth = 18.3;
}

TIncomeReport::TIncomeReport() {
  Report.name = QStringLiteral("QueltoIncome");
  Report.jobTitle = QStringLiteral("QueltoIncome");
  Report.page.width = 297;
  Report.page.height = 210;
  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 16);
  platform::ReportObject& heading = title.AddMemo("TitleLabel", 0, 0, 180, 7, "[title]");
  heading.font.bold = true;
  heading.font.pointSize = 12;
  title.AddMemo("CompanyLabel", 0, 8, 180, 6, "[company]");
  title.AddMemo("DateLabel", 200, 0, 77, 6, "[date]").hAlign = ReportHAlign::Right;
  platform::ReportBand& header = Report.AddBand("ColumnHeader", ReportBandType::Header, 6);
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 4.5);
  detail.dataSource = QStringLiteral("IncomeRows");
  detail.header = header.name;
  header.AddMemo("DescriptionLabel", 0, 0, kCaptionWidth, 5, "Description").font.bold = true;
  platform::ReportObject& caption = detail.AddMemo("Caption", 0, 0, kCaptionWidth, 4.5, "[IncomeRows.\"Caption\"]");
  caption.font.pointSize = 7;
  // The number `c` ties three things together: the heading variable `month`c, the field `V`c and
  // the statement's column c. `Prepare` relies on these names.
  for (int c = 1; c <= kIncomeColumns - 1; ++c) {
    const double left = kCaptionWidth + (c - 1) * kColumnWidth;
    platform::ReportObject& label =
        header.AddMemo(QString("MonthLabel%1").arg(c), left, 0, kColumnWidth, 5, QString("[month%1]").arg(c));
    label.font.bold = true;
    label.font.pointSize = 7;
    platform::ReportObject& value = detail.AddMemo(QString("Value%1").arg(c), left, 0, kColumnWidth, 4.5,
                                                   QString("[IncomeRows.\"V%1\"]").arg(c));
    value.font.pointSize = 7;
    label.hAlign = value.hAlign = ReportHAlign::Right;
  }
  header.AddLine("HeaderLine", 0, 5.5, 277, 5.5);
}

platform::PreparedReport TIncomeReport::Prepare(const RIncomeStatement& pStatement, const QString& pCompany,
                                                const QString& pDate) {
  Report.SetVariable("title", pStatement.Title);
  Report.SetVariable("company", pCompany);
  Report.SetVariable("date", pDate);
  // `Cell` takes the column first, then the row. Row 0 holds the month headings, while heading 13
  // is a fixed text.
  for (int c = 1; c <= 12; ++c) Report.SetVariable(QString("month%1").arg(c), pStatement.Cell(c, 0));
  Report.SetVariable("month13", QStringLiteral("TOTALS"));
  // With no cells this is -1 and with only the heading row it is 0; in both cases `onEof` is true
  // at once and no detail line prints.
  const int last = int(pStatement.Cells.size()) - 1;
  platform::ReportCallbackDataSource rows;
  // Starts at 1 to skip the heading row.
  rows.onFirst = [this] { IntPlace = 1; };
  rows.onEof = [this, last] { return IntPlace > last; };
  rows.onNext = [this] { ++IntPlace; };
  rows.onValue = [this, &pStatement](const QString& pField) -> QVariant {
    if (pField == QLatin1String("Caption")) return pStatement.Cell(0, IntPlace);
    // "V3" becomes column 3 of the current row; column 0 is the caption, served above.
    if (pField.startsWith('V')) return pStatement.Cell(pField.mid(1).toInt(), IntPlace);
    return {};
  };
  Report.SetDataSource("IncomeRows", &rows);
  platform::PreparedReport prepared = Report.Prepare();
  // The callbacks refer to this call's locals and to `pStatement`, so the source is detached
  // before returning.
  Report.SetDataSource("IncomeRows", nullptr);
  return prepared;
}

}  // namespace accounting
