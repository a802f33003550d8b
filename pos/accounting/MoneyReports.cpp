/*
 * Lays out two printed reports in their constructors and fills them on each Prepare call. A call
 * first resets the variables, then binds the rows under the name the detail band carries, renders,
 * and unbinds them again. The movement list turns its rows into text through Cells, which the CSV
 * export shares, so paper and file show the same values; the balance sheet reads a data source the
 * caller supplies. Prepare alters the Report member, so one object must not prepare two reports at
 * once.
 */
#include "pos/accounting/MoneyReports.h"

#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "platform/Csv.h"

using platform::ReportBandType;
using platform::ReportHAlign;

namespace accounting {

namespace {

// One printed column; Field names both its memo and its key in the row map, so it has to be unique
// in the table.
struct RListColumn {
  const char* Caption;
  const char* Field;
  double Width;
  // Affects the alignment only; the amounts are already formatted as text in Cells.
  bool Money;
};
// The widths add up to 190, the length of the header line, so widening one column means narrowing
// another. The order must match Cells, which is paired with this table by index.
const RListColumn kListColumns[] = {
    {"Account", "EXPENSECAT", 28, false},   {"Date", "T_DATE", 18, false},
    {"Amount", "AMOUNT", 20, true},         {"Acc Type", "EXPTYPE", 22, false},
    {"Description", "DESCRIPTION", 50, false}, {"Pay Method", "METHOD", 22, false},
    {"VAT", "VAT", 16, true},               {"C/D", "PAYMENT", 14, false},
};

// Dates follow the user's locale, amounts have two decimals. A value moved here without moving its
// entry in kListColumns would print under the wrong caption.
QStringList Cells(const RMoneyRow& r) {
  return {r.ExpenseCat,    QLocale().toString(r.Date, QLocale::ShortFormat),
          r.Amount.Format(2), r.ExpType,
          r.Description,   r.Method,
          r.Vat.Format(2), r.Payment};
}

// Without a callback the value is an empty text. A date with a time loses the time, so a period
// bound prints as a plain day.
QString Variable(const TReportVariables& pVariables, const QString& pName) {
  const QVariant v = pVariables ? pVariables(pName) : QVariant();
  if (v.metaType().id() == QMetaType::QDateTime) return QLocale().toString(v.toDateTime().date(), QLocale::ShortFormat);
  if (v.metaType().id() == QMetaType::QDate) return QLocale().toString(v.toDate(), QLocale::ShortFormat);
  return v.toString();
}

// The layout outlives a single run, so the previous run's values are cleared before the named ones
// are set.
void SetVariables(platform::Report& pReport, const TReportVariables& pVariables, const QStringList& pNames) {
  pReport.ClearVariables();
  for (const QString& name : pNames) pReport.SetVariable(name, Variable(pVariables, name));
}

}  // namespace

TMoneyListReport::TMoneyListReport(bool pBank) {
  Report.name = pBank ? QStringLiteral("frxBankTransactions") : QStringLiteral("frxPettyTransactions");
  Report.jobTitle = pBank ? QStringLiteral("Bank Transactions") : QStringLiteral("Petty Cash - Cash on hand");
  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 36);
  platform::ReportObject& caption = title.AddMemo("TitleMemo", 0, 0, 190, 8, Report.jobTitle);
  caption.font.bold = true;
  caption.font.pointSize = 14;
  title.AddMemo("AccountMemo", 0, 9, 190, 5, "Account Name: [bankAccountName]");
  // Left without text here, since the print time is known only in Prepare.
  title.AddMemo("PrintDateMemo", 0, 15, 190, 5);
  title.AddMemo("DoneByMemo", 0, 21, 190, 5, "Done by: [user]");
  title.AddMemo("PeriodMemo", 0, 27, 190, 5, "Date From: [periodStart] To: [periodEnd]");
  platform::ReportBand& header = Report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5.5);
  // The name has to equal the one Prepare passes to SetDataSource.
  detail.dataSource = QStringLiteral("Rows");
  detail.header = header.name;
  double left = 0;
  // Caption and value are placed from the same running left edge, which keeps them aligned: the
  // first column starts at 0, the second at 28, the third at 46.
  for (const RListColumn& c : kListColumns) {
    platform::ReportObject& label = header.AddMemo(QString("Caption_") + c.Field, left, 0, c.Width, 6, c.Caption);
    label.font.bold = true;
    platform::ReportObject& item = detail.AddMemo(c.Field, left, 0, c.Width, 5, QString("[") + c.Field + "]");
    item.font.pointSize = 8;
    label.gapX = item.gapX = 0.8;
    if (c.Money) label.hAlign = item.hAlign = ReportHAlign::Right;
    left += c.Width;
  }
  header.AddLine("HeaderLine", 0, 6.5, 190, 6.5);
  platform::ReportBand& summary = Report.AddBand("Summary", ReportBandType::Summary, 16);
  summary.AddMemo("ProcessedMemo", 0, 8, 190, 5, "Processed____________________________ On ______________________");
}

platform::PreparedReport TMoneyListReport::Prepare(const QList<RMoneyRow>& pRows, const TReportVariables& pVariables) {
  SetVariables(Report, pVariables, {"bankAccountName", "user", "periodStart", "periodEnd"});
  // The C locale keeps the month name and am/pm in English whatever the user's settings: 14:05 on
  // 7 March 2024 gives "Print Date: 02:05 pm, 07 March 2024".
  Report.Object("PrintDateMemo").text =
      "Print Date: " + QLocale::c().toString(platform::Clock::Now(), "hh:mm ap, dd MMMM yyyy");
  std::vector<QVariantMap> rows;
  for (const RMoneyRow& r : pRows) {
    const QStringList cells = Cells(r);
    QVariantMap row;
    // Each cell is stored under its field name, which is what the detail memos look up in
    // brackets.
    for (size_t i = 0; i < std::size(kListColumns); ++i) row[kListColumns[i].Field] = cells[qsizetype(i)];
    rows.push_back(row);
  }
  platform::ReportListDataSource source(std::move(rows));
  Report.SetDataSource("Rows", &source);
  platform::PreparedReport prepared = Report.Prepare();
  // The source is a local object, so the report must let go of it before this function returns or
  // it would keep a dangling pointer.
  Report.SetDataSource("Rows", nullptr);
  return prepared;
}

// Works without the layout or its variables. An empty list still gives the caption line.
QStringList TMoneyListReport::CsvLines(const QList<RMoneyRow>& pRows) {
  QStringList header;
  for (const RListColumn& c : kListColumns) header << c.Caption;
  QStringList lines{platform::CsvLine(header)};
  for (const RMoneyRow& r : pRows) lines << platform::CsvLine(Cells(r));
  return lines;
}

// ---- the balance sheet ----

TBalanceSheetReport::TBalanceSheetReport() {
  Report.name = QStringLiteral("frxReport1");
  Report.jobTitle = QStringLiteral("Balance Sheet");
  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 20);
  platform::ReportObject& company = title.AddMemo("CompanyMemo", 0, 0, 190, 7, "[company]");
  company.font.bold = true;
  company.font.pointSize = 12;
  title.AddMemo("TitleMemo", 0, 8, 190, 7, "[reportTitle]").font.pointSize = 12;
  platform::ReportBand& header = Report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5.5);
  detail.dataSource = QStringLiteral("frxUserDataSet2");
  detail.header = header.name;
  const struct {
    const char *caption, *field;
    // These widths also add up to 190.
    double width;
  } columns[] = {{"Account No", "AccountNo", 25}, {"Description", "Description", 75}, {"[thisYear]", "thisYear", 30},
                 {"[prevYear]", "prevYear", 30},  {"Variance %", "Variance", 30}};
  double left = 0;
  // The two year captions are report variables, so the headings change with the values given to
  // Prepare.
  for (const auto& c : columns) {
    platform::ReportObject& label = header.AddMemo(QString("Caption_") + c.field, left, 0, c.width, 6, c.caption);
    label.font.bold = true;
    platform::ReportObject& item =
        detail.AddMemo(c.field, left, 0, c.width, 5, QString("[frxUserDataSet2.\"") + c.field + "\"]");
    // The first two columns take 25 + 75 = 100, so the year and variance columns, starting at 100,
    // 130 and 160, are right aligned. Changing either of those two widths shifts this limit.
    if (left >= 100) label.hAlign = item.hAlign = ReportHAlign::Right;
    left += c.width;
  }
  header.AddLine("HeaderLine", 0, 6.5, 190, 6.5);
}

// The caller owns pRows and must keep it alive during the call; it is unbound before the return
// and not referred to afterwards.
platform::PreparedReport TBalanceSheetReport::Prepare(platform::ReportDataSource& pRows,
                                                      const TReportVariables& pVariables) {
  SetVariables(Report, pVariables, {"reportTitle", "company", "thisYear", "prevYear"});
  Report.SetDataSource("frxUserDataSet2", &pRows);
  platform::PreparedReport prepared = Report.Prepare();
  Report.SetDataSource("frxUserDataSet2", nullptr);
  return prepared;
}

}  // namespace accounting
