/*
 * Builds the supplier lists of a date range from the store's goods and payment tables and turns
 * them into CSV lines or a printed balance summary. Both loaders start from the same unordered
 * query result; one sorts by time and fills the running Balance, the other sorts by supplier and
 * fills Debit, Credit and a signed TotInc. The CSV lines print Balance, so they suit rows of the
 * first loader, while the report groups by company name and needs rows of the second. No state is
 * kept between calls.
 */
#include "pos/purchasing/CreditorReports.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Csv.h"
#include "shared/FDConnection.h"

namespace purchasing {

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

// The order must match the value list in CreditorListLines, since headings and cells are paired by
// position alone.
const QStringList kGoodsForDateFields = {"InvoiceNo", "DateReceived", "CompanyName", "CreditNote",
                                         "LinkToInvNo", "Total",      "VAT",         "TotInc",
                                         "SupplierID", "tranType",    "Balance"};

namespace {

Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// The period's invoices and credit notes (lines grouped) and its payments, unordered.
std::vector<RCreditorRow> PeriodRows(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd) {
  // The range is half-open and ends at midnight after pEnd: a period of 1 to 31 March keeps a
  // receipt of 18:00 on the 31st and leaves out one of 00:00 on 1 April.
  const QDateTime from(pStart, QTime(0, 0)), to(pEnd.addDays(1), QTime(0, 0));
  // Both halves must yield the same nine columns in matching types, hence the casts; the ninth is
  // 0 for goods and 1 for payments. UNION ALL keeps two identical payments as two rows. A
  // payment's net is AMOUNT less VAT, so 115 with 15 VAT gives 100 and 15.
  QSqlQuery q = ExecSql(
      db,
      "select cast(g.INVOICENO as varchar(60)), cast(g.DATERECEIVED as timestamp), s.COMPANYNAME, "
      "cast(g.CREDITNOTE as varchar(10)), cast(g.LINKTOINVNO as varchar(60)), cast(sum(coalesce(g.TOTAL, 0)) as "
      "numeric(18,4)), cast(sum(coalesce(g.VAT, 0)) as numeric(18,4)), g.SUPPLIERID, cast(0 as integer) "
      "from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
      "where g.DATERECEIVED >= ? and g.DATERECEIVED < ? "
      "group by g.INVOICENO, g.DATERECEIVED, s.COMPANYNAME, g.CREDITNOTE, g.LINKTOINVNO, g.SUPPLIERID "
      "union all "
      "select cast(d.REFERENCE as varchar(60)), cast(t.T_DATE as timestamp), s.COMPANYNAME, "
      "cast(trim(case when t.PAYMENT = 'credit' then 'yes' else 'no' end) as varchar(10)), "
      "cast('payment' as varchar(60)), cast(coalesce(t.AMOUNT, 0) - coalesce(t.VAT, 0) as numeric(18,4)), "
      "cast(coalesce(t.VAT, 0) as numeric(18,4)), d.SUPPLIERID, cast(1 as integer) "
      "from GOODSDEBIT d join TRANSACT t on t.TRANSACTID = d.TRANSACTID join SUPPLIER s on s.SUPPLIERID = d.SUPPLIERID "
      "where t.T_DATE >= ? and t.T_DATE < ?",
      {from, to, from, to});
  std::vector<RCreditorRow> rows;
  while (q.next()) {
    RCreditorRow r;
    r.InvoiceNo = q.value(0).toString();
    r.Received = q.value(1).toDateTime();
    r.DateReceived = r.Received.date();
    r.CompanyName = q.value(2).toString();
    // Later tests compare with exactly "yes", so padding has to go first.
    r.CreditNote = q.value(3).toString().trimmed();
    r.LinkToInvNo = q.value(4).toString();
    // Both parts are rounded before they are added, so the shown Total and VAT add up to the shown
    // TotInc.
    r.Total = Currency::FromVariant(q.value(5)).Rounded(2);
    r.Vat = Currency::FromVariant(q.value(6)).Rounded(2);
    r.TotInc = r.Total + r.Vat;
    r.SupplierID = q.value(7).toInt();
    const bool payment = q.value(8).toInt() == 1;
    // The payment test comes first because a payment can also carry "yes" and would otherwise be
    // labelled a credit note.
    r.TranType = payment                                  ? QStringLiteral("payment")
                 : r.CreditNote == QLatin1String("yes") ? QStringLiteral("credit note")
                                                        : QStringLiteral("invoice");
    rows.push_back(std::move(r));
  }
  return rows;
}

QString Text(const QDate& d) { return d.toString("yyyy-MM-dd"); }

}  // namespace

std::vector<RCreditorRow> GoodsForDate(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd) {
  std::vector<RCreditorRow> rows = PeriodRows(db, pStart, pEnd);
  // The running balance depends on this order, so the sort must precede the loop. Rows equal in
  // time and number stay as the query gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const RCreditorRow& a, const RCreditorRow& b) {
    if (a.Received != b.Received) return a.Received < b.Received;
    return a.InvoiceNo < b.InvoiceNo;
  });
  Currency balance;
  for (RCreditorRow& r : rows) {
    // Abs fixes the sign whichever way the amount is stored: after an invoice of 100, a "yes" row
    // of 40 or of -40 leaves 60.
    balance += r.CreditNote == QLatin1String("yes") ? -Abs(r.TotInc) : r.TotInc;
    r.Balance = balance;
  }
  return rows;
}

std::vector<RCreditorRow> GoodsForDate_Rep(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd) {
  std::vector<RCreditorRow> rows = PeriodRows(db, pStart, pEnd);
  // TotInc gets its sign first and the other two follow from it: a "yes" row of 40 ends with
  // TotInc -40, Debit 0 and Credit 40. Balance is not set here.
  for (RCreditorRow& r : rows) {
    const bool yes = r.CreditNote == QLatin1String("yes");
    if (yes) r.TotInc = -Abs(r.TotInc);
    r.Debit = yes ? Currency() : r.TotInc;
    r.Credit = yes ? Abs(r.TotInc) : Currency();
  }
  // BalanceForPeriodReport opens a group whenever the name changes, so a supplier's rows have to
  // stand together.
  std::stable_sort(rows.begin(), rows.end(), [](const RCreditorRow& a, const RCreditorRow& b) {
    if (a.CompanyName != b.CompanyName) return a.CompanyName < b.CompanyName;
    return a.Received < b.Received;
  });
  return rows;
}

QStringList CreditorListLines(const std::vector<RCreditorRow>& pRows) {
  QStringList head;
  for (const QString& f : kGoodsForDateFields) head << f.toUpper();
  QStringList lines{head.join(',')};
  // Runs before CsvCell, so neither separator is left inside a value: "Nuts;Bolts" becomes "Nuts
  // Bolts".
  const auto clean = [](QString v) { return v.replace(',', ' ').replace(';', ' '); };
  for (const RCreditorRow& r : pRows) {
    const QStringList values = {r.InvoiceNo,      Text(r.DateReceived), r.CompanyName,
                                r.CreditNote,     r.LinkToInvNo,        r.Total.Format(2),
                                r.Vat.Format(2),  r.TotInc.Format(2),   QString::number(r.SupplierID),
                                r.TranType,       r.Balance.Format(2)};
    QStringList fields;
    // Quotes and line breaks still get the one writer's quoting, so a value cannot break the record.
    for (const QString& v : values) fields << platform::CsvCell(clean(v));
    lines << fields.join(',');
  }
  return lines;
}

// Case matters in Qt's format letters: MM is the month, mm the minutes.
QString CreditorListFileName(const QDateTime& pNow) {
  return "CreditorList_" + pNow.toString("ddMMyyyy_HHmmss") + ".csv";
}

platform::PreparedReport BalanceForPeriodReport(const std::vector<RCreditorRow>& pRows, const QString& pPeriod) {
  platform::Report r;
  r.name = "frxReport1";
  r.jobTitle = "Supplier Balance Summary";
  r.page.printIfEmpty = true;
  constexpr double kWidth = 190;
  const auto memo = [](platform::ReportBand& b, const QString& name, double left, double width, const QString& text,
                       bool right = false) -> platform::ReportObject& {
    platform::ReportObject& o = b.AddMemo(name, left, 1, width, 5, text);
    o.font.pointSize = 9;
    o.wordWrap = false;
    if (right) o.hAlign = ReportHAlign::Right;
    return o;
  };
  auto& title = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 16);
  auto& t = memo(title, "Memo1", 0, 120, "Supplier Balance Summary");
  t.font.pointSize = 14;
  t.font.bold = true;
  t.allowExpressions = false;
  t.height = 8;
  auto& bar = title.AddShape("Gradient1", 0, 11, kWidth, 3);
  bar.frame.sides = platform::FrameAll;
  memo(title, "PeriodMemo", 100, kWidth - 100, "[period]", true).top = 4;
  r.SetVariable("period", pPeriod);

  // Columns: number, date, type, debit, credit, balance.
  constexpr double kNo = 0, kDate = 40, kType = 65, kDebit = 95, kCredit = 125, kBalance = 155, kMoneyW = 30;
  // This master band and two chained child bands share one data source. Each source row sets just
  // one of IS_HEAD, IS_LINE and IS_FOOT, which picks the band to print; printChildIfInvisible lets
  // the chain go on past a band whose flag is not set.
  auto& head = r.AddBand("GroupHeader1", ReportBandType::MasterData, 14);
  head.dataSource = "GoodsForDate_Rep";
  head.printWhen = "IS_HEAD";
  head.printChildIfInvisible = true;
  auto& name = memo(head, "CompanyMemo", 0, kWidth, "[COMPANYNAME]");
  name.font.bold = true;
  name.allowExpressions = true;
  head.AddLine("Line1", 0, 7.5, kWidth, 7.5);
  for (auto [caption, left, right] : {std::tuple{"Inv Number", kNo, false}, {"Date", kDate, false},
                                      {"Debit", kDebit, true}, {"Credit", kCredit, true}, {"Balance", kBalance, true}}) {
    auto& c = memo(head, QString("Title_") + caption, left, right ? kMoneyW : 25, caption, right);
    c.top = 8;
    c.font.bold = true;
    c.allowExpressions = false;
  }
  head.AddLine("Line2", 0, 13.5, kWidth, 13.5);
  auto& detail = r.AddBand("MasterData1", ReportBandType::Child, 6, "GroupHeader1");
  detail.printWhen = "IS_LINE";
  detail.printChildIfInvisible = true;
  memo(detail, "INVOICENO", kNo, 40, "[INVOICENO]");
  memo(detail, "DATERECEIVED", kDate, 25, "[DATERECEIVED]");
  memo(detail, "TRANTYPE", kType, 30, "[TRANTYPE]");
  memo(detail, "DEBIT", kDebit, kMoneyW, "[DEBIT]", true);
  memo(detail, "CREDIT", kCredit, kMoneyW, "[CREDIT]", true);
  // Hidden, so the Balance column shows just the group total of the footer band.
  memo(detail, "TOTINC", kBalance, kMoneyW, "[TOTINC]", true).visible = false;
  auto& foot = r.AddBand("GroupFooter1", ReportBandType::Child, 8, "MasterData1");
  foot.printWhen = "IS_FOOT";
  foot.frame.sides = platform::FrameTop;
  auto& sum = memo(foot, "SumMemo", kBalance, kMoneyW, "[GROUPTOTAL]", true);
  sum.font.bold = true;

  platform::ReportListDataSource source;
  const auto foot_row = [&source](const Currency& total) {
    source.AddRow({{"IS_FOOT", true}, {"GROUPTOTAL", total.Format(2)}});
  };
  QString company;
  Currency group;
  // Marks whether a group has begun. Without it a first row with an empty company name would equal
  // the initial empty string and get no header.
  bool open = false;
  for (const RCreditorRow& row : pRows) {
    // A new name closes the previous group before it opens the next. Rows of 100 and -30 for one
    // supplier, then 50 for another, give head, two lines, foot 70, head, line, foot 50.
    if (!open || row.CompanyName != company) {
      if (open) foot_row(group);
      company = row.CompanyName;
      group = Currency();
      open = true;
      source.AddRow({{"IS_HEAD", true}, {"COMPANYNAME", company}});
    }
    group += row.TotInc;
    source.AddRow({{"IS_LINE", true},
                   {"INVOICENO", row.InvoiceNo},
                   {"DATERECEIVED", QLocale().toString(row.DateReceived, QLocale::ShortFormat)},
                   {"TRANTYPE", row.TranType},
                   {"DEBIT", row.Debit.Format(2)},
                   {"CREDIT", row.Credit.Format(2)},
                   {"TOTINC", row.TotInc.Format(2)}});
  }
  // No change of name follows the last group, so it is closed here; with empty pRows there is
  // nothing to close.
  if (open) foot_row(group);
  // The report is given a pointer to a local object, so Prepare has to run before this function
  // returns.
  r.SetDataSource("GoodsForDate_Rep", &source);
  platform::PreparedReport p = r.Prepare();
  p.jobTitle = r.jobTitle;
  return p;
}

}  // namespace purchasing
