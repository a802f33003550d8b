/*
 * Builds both printouts as report definitions in code and returns them prepared, ready to preview,
 * print or save. Both start from BaseReport and place their text through Memo, with positions in
 * millimetres. The count slip takes its single figures from one record that asks the count for
 * each value by name, and its lists from rows turned into text beforehand. Bands, data sources and
 * expressions find each other by name, so a name has to be spelled alike at both ends.
 */
#include "pos/cashup/MoneyCountSlip.h"

#include <QtCore/QLocale>
#include <iterator>

namespace cashup {

using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

// Follows from BaseReport: a page of 80 less two margins of 3 leaves 74, so these numbers change
// together.
constexpr double kWidth = 74;  // 80 mm roll less the margins

// Returns the new text box by reference, so that the caller can set more of its properties. The
// slip still writes to the coins memo after adding the notes memo, so the reference has to stay
// valid while the band grows.
ReportObject& Memo(ReportBand& band, const QString& name, double left, double top, double width, const QString& text,
                   bool bold = false, ReportHAlign align = ReportHAlign::Left) {
  ReportObject& o = band.AddMemo(name, left, top, width, 4, text);
  o.font.pointSize = 8;
  o.font.bold = bold;
  o.hAlign = align;
  return o;
}

void Rule(ReportBand& band, const QString& name, double top) {
  ReportObject& l = band.AddLine(name, 0, top, kWidth, top);
  l.frame.widthMm = 0.2;
}

// A heading with a rule under it, as the header of a list.
ReportBand& ListHeader(platform::Report& r, const QString& name, const QString& caption, double height = 6) {
  ReportBand& h = r.AddBand(name, ReportBandType::Header, height);
  Memo(h, name + "Caption", 0, 1, kWidth, caption, true);
  Rule(h, name + "Rule", height - 0.5);
  return h;
}

platform::Report BaseReport(const QString& name) {
  platform::Report r;
  r.name = name;
  r.page.width = 80;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 3;
  r.page.topMargin = r.page.bottomMargin = 3;
  return r;
}

}  // namespace

// Works on the text from the right, so an inserted comma never moves the places still to be
// visited. 1234567.50 has its point at 7: commas go in at 4 and then at 1, giving 1,234,567.50.
// The minus is taken off first, because -123.00 would otherwise get a comma straight after the
// sign, and i > 0 keeps 123.00 free of a leading one.
QString GroupedMoney(platform::Currency c) {
  QString digits = c.Format(2);
  const bool negative = digits.startsWith('-');
  if (negative) digits.remove(0, 1);
  const qsizetype point = digits.indexOf('.');
  for (qsizetype i = point - 3; i > 0; i -= 3) digits.insert(i, ',');
  return negative ? "-" + digits : digits;
}

// Precondition: d.Count points to a count that stays alive during the call, since the value
// callback below reads through it.
platform::PreparedReport PrepareMoneyCountSlip(const RMoneyCountSlipData& d) {
  platform::Report r = BaseReport("frxMoneyCount");
  r.jobTitle = QStringLiteral("MoneyCount");
  const TMoneyCount& count = *d.Count;

  // The counter's values by name, one record.
  platform::ReportCallbackDataSource values;
  // One flag plays the whole record set: onFirst clears it, so the record is current, and the
  // first onNext sets it, which is the end. Clearing it in onFirst lets the record be read more
  // than once.
  bool done = false;
  values.onFirst = [&done] { done = false; };
  values.onEof = [&done] { return done; };
  values.onNext = [&done] { done = true; };
  values.onValue = [&](const QString& name) -> QVariant { return count.SlipValue(name, d.Context); };
  r.SetDataSource("frxMoneyCount", &values);
  // Gives an expression such as [frxMoneyCount."Company"], which is answered by onValue. The part
  // before the dot has to match the name given to SetDataSource.
  const auto value = [](const char* name) { return QString("[frxMoneyCount.\"%1\"]").arg(name); };

  ReportBand& title = r.AddBand("Title", ReportBandType::ReportTitle, 30);
  Memo(title, "Company", 0, 0, kWidth, value("Company"), true, ReportHAlign::Center);
  Memo(title, "Heading", 0, 5, kWidth, "Money Recon", true, ReportHAlign::Center);
  Memo(title, "PrintDate", 0, 10, kWidth,
       "Print Date: " + QLocale::c().toString(d.PrintDate, "dd/MM/yyyy hh:mm:ss"));
  Memo(title, "FloatID", 0, 15, kWidth, value("FloatID"));
  Memo(title, "CashupPeriod", 0, 20, kWidth, value("CashupPeriod"));
  Rule(title, "TitleRule", 29);

  // The count: every coin on the left, the notes on the right, then the totals below the longer column,
  // so that the slip adds up to its total and no line prints over another.
  const char* const coinNames[] = {"C_1", "C_2", "C_5", "C_10", "C_20", "C_50", "R_1", "R_2", "R_5"};
  const double lineMm = 3.6;
  // With nine coins this is 6 + 9 * 3.6 + 3 = 41.4. The band is then 57.4 high and still holds the
  // last total, which ends at 55.4. Another coin in the array moves the totals down by itself, but
  // the note list has to stay the shorter one.
  const double totalsTop = 6 + double(std::size(coinNames)) * lineMm + 3;
  ReportBand& counted = r.AddBand("Count", ReportBandType::Child, totalsTop + 16, "Title");
  Memo(counted, "CoinsHead", 0, 1, 36, "Coins Counted", true);
  Memo(counted, "NotesHead", 38, 1, 36, "Notes Counted", true);
  ReportObject& coins = Memo(counted, "Coins", 0, 6, 36, {});
  for (const char* n : coinNames) coins.AddLine(value(n));
  ReportObject& notes = Memo(counted, "Notes", 38, 6, 36, {});
  for (const char* n : {"N_10", "N_20", "N_50", "N_100", "N_200"}) notes.AddLine(value(n));
  coins.shiftWithGrowth = notes.shiftWithGrowth = false;
  Memo(counted, "CountTotal", 0, totalsTop, kWidth, value("CountTotal"), false, ReportHAlign::Right);
  Memo(counted, "Float", 0, totalsTop + 5, kWidth, value("Float"), false, ReportHAlign::Right);
  Memo(counted, "CashOnHand", 0, totalsTop + 10, kWidth, value("CashOnHand"), true, ReportHAlign::Right);

  // Till transactions.
  std::vector<QVariantMap> till;
  for (const RTillTransaction& t : d.TillTransactions)
    till.push_back({{"DESCRIPTION", t.Description}, {"METHOD", t.Method}, {"INOUT", t.InOUt},
                    {"AMOUNT", t.Amount.Format(2)}});
  platform::ReportListDataSource tillSource(till);
  r.SetDataSource("TillTransactions", &tillSource);
  ListHeader(r, "TillHeader", "Payout or Payment Received");
  ReportBand& tillRow = r.AddBand("TillRow", ReportBandType::MasterData, 4.5);
  tillRow.dataSource = "TillTransactions";
  tillRow.header = "TillHeader";
  // Named before the band itself is added below; the link is by name only.
  tillRow.footer = "TillFooter";
  tillRow.printIfDetailEmpty = true;
  ReportBand& tillFooter = r.AddBand("TillFooter", ReportBandType::Footer, 6);
  Memo(tillFooter, "Payouts", 0, 1, kWidth, value("Payouts"), true, ReportHAlign::Right);

  // Tender lines.
  std::vector<QVariantMap> tenders;
  for (const RTenderLine& t : d.TenderLines)
    tenders.push_back({{"WAYOFPAYMENT", t.WAYOFPAYMENT}, {"TOTAL", t.TOTAL.Format(2)},
                       {"USERAMOUNT", t.USERAMOUNT.Format(2)}, {"DIFF", t.DIFF.Format(2)}, {"TIP", t.TIP.Format(2)}});
  platform::ReportListDataSource tenderSource(tenders);
  r.SetDataSource("TenderLines", &tenderSource);
  ReportBand& tenderHeader = ListHeader(r, "TenderHeader", "Tender Types Incl Payouts", 11);
  // Each left edge is the one before plus its width: 22, 35, 48 and 61, and 61 + 13 = 74 fills
  // kWidth. Header, rows and footer share both arrays and so stay in line.
  const double cols[] = {0, 22, 35, 48, 61};
  const double widths[] = {22, 13, 13, 13, 13};
  const char* heads[] = {"Type", "Total", "User", "Diff", "Tip"};
  for (int c = 0; c < 5; ++c)
    Memo(tenderHeader, QString("TenderHead%1").arg(c), cols[c], 5.5, widths[c], heads[c], true,
         c ? ReportHAlign::Right : ReportHAlign::Left);
  ReportBand& tenderRow = r.AddBand("TenderRow", ReportBandType::MasterData, 4.5);
  tenderRow.dataSource = "TenderLines";
  tenderRow.header = "TenderHeader";
  tenderRow.footer = "TenderFooter";
  tenderRow.printIfDetailEmpty = true;
  ReportBand& tenderFooter = r.AddBand("TenderFooter", ReportBandType::Footer, 6);
  Memo(tenderFooter, "TotalsCaption", 0, 1, widths[0], "Totals", true);
  // Column 0 holds the caption, so the loop starts at 1 and reads c - 1. These figures come from
  // the count and are not added up from the rows above.
  const char* totals[] = {"SystemTotal", "UserTotal", "DiffTotal", "TipTotal"};
  for (int c = 1; c < 5; ++c)
    Memo(tenderFooter, totals[c - 1], cols[c], 1, widths[c], value(totals[c - 1]), true, ReportHAlign::Right);

  // Non-banking lines; the total is the sum of the lines printed.
  std::vector<QVariantMap> promotions;
  platform::Currency promotionTotal;
  for (const RPromotionLine& p : d.PromotionLines) {
    promotions.push_back({{"PRODUCTNAME", p.PRODUCTNAME}, {"COST", p.COST.Format(2)}});
    // Adds the amounts themselves and not their two-decimal texts, so no rounding of single rows
    // enters the sum.
    promotionTotal += p.COST;
  }
  platform::ReportListDataSource promotionSource(promotions);
  r.SetDataSource("PromotionLines", &promotionSource);
  ReportBand& promotionHeader = ListHeader(r, "PromotionHeader", "Non Banking");
  Memo(promotionHeader, "CostHead", 48, 1, 26, "Cost", true, ReportHAlign::Right);
  ReportBand& promotionRow = r.AddBand("PromotionRow", ReportBandType::MasterData, 4.5);
  promotionRow.dataSource = "PromotionLines";
  promotionRow.header = "PromotionHeader";
  promotionRow.footer = "PromotionFooter";
  promotionRow.printIfDetailEmpty = true;
  ReportBand& promotionFooter = r.AddBand("PromotionFooter", ReportBandType::Footer, 6);
  Memo(promotionFooter, "PromotionTotalCaption", 0, 1, 48, "Non Banking Total", true);
  Memo(promotionFooter, "PromotionTotal", 48, 1, 26, GroupedMoney(promotionTotal), true, ReportHAlign::Right);

  // Staff who worked.
  std::vector<QVariantMap> users;
  for (const QString& u : d.UsersWorked) users.push_back({{"THEUSER", u}});
  platform::ReportListDataSource userSource(users);
  r.SetDataSource("UsersWorked", &userSource);
  ListHeader(r, "UsersHeader", "Users who worked");
  ReportBand& userRow = r.AddBand("UserRow", ReportBandType::MasterData, 4.5);
  userRow.dataSource = "UsersWorked";
  userRow.header = "UsersHeader";
  userRow.printIfDetailEmpty = true;

  // The cells of the list rows, filled per record; money columns come with two decimals.
  const auto cell = [](ReportBand& band, const QString& name, double left, double width, ReportHAlign align) {
    ReportObject& o = Memo(band, name, left, 0.25, width, {}, false, align);
    // A long description must not run on into a second line, as the row is only 4.5 high.
    o.wordWrap = false;
    return &o;
  };
  ReportObject* tillCells[] = {cell(tillRow, "TillDescription", 0, 30, ReportHAlign::Left),
                               cell(tillRow, "TillMethod", 30, 16, ReportHAlign::Left),
                               cell(tillRow, "TillInOut", 46, 10, ReportHAlign::Left),
                               cell(tillRow, "TillAmount", 56, 18, ReportHAlign::Right)};
  tillCells[0]->text = "[TillTransactions.DESCRIPTION]";
  tillCells[1]->text = "[TillTransactions.METHOD]";
  tillCells[2]->text = "[TillTransactions.INOUT]";
  tillCells[3]->text = "[TillTransactions.AMOUNT]";
  const char* tenderFields[] = {"WAYOFPAYMENT", "TOTAL", "USERAMOUNT", "DIFF", "TIP"};
  for (int c = 0; c < 5; ++c)
    cell(tenderRow, QString("Tender%1").arg(tenderFields[c]), cols[c], widths[c],
         c ? ReportHAlign::Right : ReportHAlign::Left)
        ->text = QString("[TenderLines.%1]").arg(tenderFields[c]);
  cell(promotionRow, "PromotionName", 0, 48, ReportHAlign::Left)->text = "[PromotionLines.PRODUCTNAME]";
  cell(promotionRow, "PromotionCost", 48, 26, ReportHAlign::Right)->text = "[PromotionLines.COST]";
  cell(userRow, "UserName", 0, kWidth, ReportHAlign::Left)->text = "[UsersWorked.THEUSER]";

  ReportBand& summary = r.AddBand("Summary", ReportBandType::Summary, 48);
  Memo(summary, "SummaryCaption", 0, 1, kWidth, "Summary", true);
  Rule(summary, "SummaryRule", 5.5);
  // Eight lines in steps of 5 start here, so the last begins at 41.5 and ends at 45.5, inside the
  // band height of 48. A ninth would need a taller band.
  double top = 6.5;
  for (const char* n : {"TenderTotal", "Payouts", "OtherPayouts", "Overbanking", "TIPS", "SalesInc", "SystemTurnover",
                        "Balance"}) {
    // The prefix keeps these object names apart from those of other bands; Payouts is already a
    // memo in the till footer.
    Memo(summary, QString("Summary_%1").arg(n), 0, top, kWidth, value(n), QLatin1String(n) == "SalesInc",
         ReportHAlign::Right);
    top += 5;
  }
  // Has to happen here: the data sources and the flag captured by the callbacks are locals and end
  // with this function.
  return r.Prepare();
}

platform::PreparedReport PrepareCashupTemplate(const QString& pCompany) {
  platform::Report r = BaseReport("TStaffCashupReport");
  r.jobTitle = QStringLiteral("MoneyCount");
  ReportBand& b = r.AddBand("Template", ReportBandType::ReportTitle, 10);
  ReportObject& company = Memo(b, "Company", 0, 0, kWidth, pCompany, true, ReportHAlign::Center);
  // The company name is free text, so square brackets in it are printed as they stand and not
  // evaluated as an expression.
  company.allowExpressions = false;
  Memo(b, "Title", 0, 6, kWidth, "Cash-up Template", true, ReportHAlign::Center);
  const QString line = QStringLiteral("________________");
  double top = 14;
  for (const char* caption : {"Name:", "Date:", "Location:"}) {
    Memo(b, QString("Head_%1").arg(caption), 0, top, 30, caption);
    Memo(b, QString("Line_%1").arg(caption), 30, top, 44, line);
    top += 7;
  }
  top += 3;
  for (const char* caption : {"Cash-up Total", "Cards", "Account Sales", "Vouchers", "Cash Owed"}) {
    Memo(b, QString("Head_%1").arg(caption), 0, top, 30, caption);
    Memo(b, QString("Line_%1").arg(caption), 30, top, 44, line);
    top += 7;
  }
  top += 3;
  Memo(b, "Breakdown", 0, top, kWidth, "Cash Breakdown", true);
  top += 7;
  // Walks the table backwards from entry 13 to entry 6; the first six entries get no line. Cents
  // times 100 gives the raw value with its four decimals, so 500 cents become 50000 and print as
  // 5.00.
  for (int k = 13; k >= 6; --k) {
    const QString value = platform::Currency::FromRaw(int64_t(kDenominations[size_t(k)].Cents) * 100).Format(2);
    Memo(b, "Denomination" + value, 0, top, 30, value + " x");
    Memo(b, "DenominationLine" + value, 30, top, 44, line);
    top += 7;
  }
  // The height of 10 given above was only a start. The rows and headings bring top from 14 to 139,
  // so the band ends up 141 high.
  b.height = top + 2;
  return r.Prepare();
}

}  // namespace cashup
