// The cash-up slip's lines from the figures a screen shows: the fixed lines, the lists with their long
// descriptions and signs, the return list, the foreign currencies, the header and the layout's narrowing.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/cashup/CashupSlip.h"

namespace {

using namespace cashup;

Currency C(const char* s) { return Currency::FromString(QString::fromLatin1(s)); }

RCashupSlipData Shift() {
  RCashupSlipData d;
  d.Company = "Corner Shop";
  d.DoneBy = "Ann";
  d.StartDate = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
  d.EndDate = QDateTime(QDate(2026, 3, 10), QTime(20, 0));
  d.Time_Flag = true;
  d.DrawerName = "CDrawer01";
  d.CoffFilter = "8";
  d.Num_Off_Trans = 5;
  d.Num_Off_Credit_Trans = 2;
  RSlipFigures& f = d.F;
  // Gives the listed figures a valid number first, since the slip does arithmetic on these texts.
  // The assignments after the loop replace some of them and fill the figures not listed here, so
  // they have to follow it.
  for (QString* s : {&f.CashSales, &f.CashRefunds, &f.CardSales, &f.CardRefunds, &f.ChequeSales, &f.ChequeRefunds,
                     &f.VoucherSales, &f.VoucherRefunds, &f.AccountSales, &f.AccountRefunds, &f.BankTransferSales,
                     &f.BankTransferRefunds, &f.SnapScanSales, &f.SnapScanRefunds, &f.ZapperSales, &f.ZapperRefunds,
                     &f.RoomChargeSales, &f.RoomChargeRefunds, &f.UserTenderSales, &f.UserTenderRefunds, &f.CardTips,
                     &f.CashTips, &f.Payouts, &f.ExpectedCash, &f.CountedCash, &f.OverShort, &f.CashHeld,
                     &f.UnitsPerSale, &f.Float, &f.CorrectionTotal, &f.VoidTotal, &f.WastageTotal, &f.Discounts,
                     &f.CategorySales, &f.RefundsFromDrawer, &f.VatableSales, &f.ZeroRatedSales,
                     &f.CategoryQuantity})
    *s = "0.00";
  f.CashSales = "192.00";
  // The pairs are chosen to add up: 377.39 + 56.61 = 434.00 net, 403.48 + 60.52 = 464.00 sold,
  // -26.09 - 3.91 = -30.00 credited, and 464.00 - 30.00 is 434.00 again.
  f.NetSalesExVat = "377.39";
  f.NetVat = "56.61";
  f.SalesExVat = "403.48";
  f.SalesVat = "60.52";
  f.CreditExVat = "-26.09";
  f.CreditVat = "-3.91";
  // One decimal on purpose: the slip has to print 7.50.
  f.TipsTotal = "7.5";
  f.ServiceCharge = "9.00";
  f.CashHeld = "300.00";
  f.CategoryQuantity = "3.00";
  return d;
}

// Finds a label's nth line, counting from 0, because a label such as VAT occurs more than once.
// The counter drops only on lines whose label matches. A missing line gives a text of its own, so
// it cannot be mistaken for an empty value.
QString Value(const RCashupSlip& s, const QString& label, int nth = 0) {
  for (const auto& [l, v] : s.Lines)
    if (l == label && nth-- == 0) return v;
  return "<none>";
}

TEST(CashupSlip, FixedLinesCarryTheShownFiguresAndTheReformattedSums) {
  const RCashupSlip s = BuildCashupSlip(Shift());
  ASSERT_GE(s.Lines.size(), 65u);
  EXPECT_EQ(s.Lines[0], std::make_pair(QString("TENDER TYPES..."), QString()));
  EXPECT_EQ(s.Lines[64].first, "Non-VAT sales");
  const std::pair<const char*, const char*> expected[] = {
      {"Cash sales", "192.00"},        {"TOTAL TURNOVER", "434.00"},    {"Cash Received", "192.00"},
      {"Total Cash Holding", "NA - Not in use"}, {"No of sales", "5"}, {"No of credits", "2"},
      {"Total Excl Credits", "464.00"}, {"Credits", "-30.00"},        {"Tips", "7.50"},
      {"Service Charge", "9.00"},      {"Sold Excl, incl CR", "377.39"}, {"Sold Excl VAT & CR", "403.48"}};
  for (const auto& [label, value] : expected) EXPECT_EQ(Value(s, label), value) << label;
  // The three VAT lines come in the order net, credits, sales.
  EXPECT_EQ(Value(s, "VAT", 0), "56.61");
  EXPECT_EQ(Value(s, "VAT", 1), "-3.91");
  EXPECT_EQ(Value(s, "VAT", 2), "60.52");
  EXPECT_EQ(s.CoffLabel, "CASH OFF NO: 8");
  EXPECT_EQ(s.DrawerLabel, "CDrawer01");
  EXPECT_EQ(s.DateLabel, "08:00:00 AM Tue 10 Mar 2026  To");
  EXPECT_EQ(s.DateLabel2, "08:00:00 PM Tue 10 Mar 2026");
  EXPECT_EQ(s.qrDoneBy, "Done by: Ann");

  RCashupSlipData drops = Shift();
  // Without this switch the same 300.00 is replaced by "NA - Not in use".
  drops.EnableMoneyDrop = true;
  EXPECT_EQ(Value(BuildCashupSlip(drops), "Total Cash Holding"), "300.00");
  RCashupSlipData bad = Shift();
  // Text that is not a number must raise an error instead of counting as zero.
  bad.F.NetVat = "abc";
  EXPECT_THROW(BuildCashupSlip(bad), platform::Exception);
}

// Descriptions break after 30 characters and the amount stands on the last line printed. 30
// characters take one line, 31 take two, and 75 also take two, ending after the 60th. The
// direction is read regardless of case: debit prints as it is, credit and out turn negative.
TEST(CashupSlip, ListRowsSplitLongDescriptionsAndSignByDirection) {
  const QString d30(30, 'a'), d31 = QString(30, 'b') + "c", d75 = QString(30, 'x') + QString(30, 'y') + QString(15, 'z');
  RCashupSlipData d = Shift();
  d.Receipts = {{d30, "DEBIT", C("12")}, {d31, "credit", C("12")}, {d75, "Debit", C("3.5")}};
  d.BankPayments = {{"Card deposit", "out", C("40")}};
  const RCashupSlip s = BuildCashupSlip(d);
  const std::vector<std::pair<QString, QString>> tail(s.Lines.begin() + 65, s.Lines.end());
  // With no returned products and no currencies given, the return list still prints its heading
  // and the total of 3.00, and no currency block follows.
  const std::vector<std::pair<QString, QString>> expected{
      {"", ""}, {"CASH RECEIPTS/PAYOUTS", ""}, {d30, "12.00"}, {QString(30, 'b'), ""}, {"c", "-12.00"},
      {QString(30, 'x'), ""}, {QString(30, 'y'), "3.50"},
      {"", ""}, {"BANK PAYMENTS", ""}, {"Card deposit", "-40.00"},
      {"", ""}, {"RETURN LIST", "Qty"}, {"Total returned", "3.00"}, {"", ""}};
  EXPECT_EQ(tail, expected);
  EXPECT_DOUBLE_EQ(s.PageLengthMm(), 5.0 * double(s.Lines.size()));
}

TEST(CashupSlip, ReturnRowsAndForeignCurrenciesEndTheSlip) {
  RCashupSlipData d = Shift();
  d.Returns = {{"Cheese", C("1234.5"), 2}, {"  ", C("1"), 1}};
  d.Currencies = {{"USD", "Cash", C("20")}};
  const RCashupSlip s = BuildCashupSlip(d);
  const size_t n = s.Lines.size();
  // The size is unsigned, so n - 3 would wrap round on a shorter slip.
  ASSERT_GE(n, 3u);
  // Cheese stands directly above the currency heading, so the return row whose name is only spaces
  // printed nothing between them.
  EXPECT_EQ(s.Lines[n - 3].first, "Cheese");
  EXPECT_TRUE(s.Lines[n - 3].second.contains("1,234.50   \"2.00\"")) << s.Lines[n - 3].second.toStdString();
  EXPECT_EQ(s.Lines[n - 2], std::make_pair(QString("MULTI CURRENCY"), QString()));
  EXPECT_EQ(s.Lines[n - 1], std::make_pair(QString("USD Cash"), QString("20.00")));
}

TEST(CashupSlip, HeaderFollowsThePeriodAndTheDrawerMode) {
  struct {
    bool oneDrawer;
    bool sameEnds;
    QString coff, drawer, dateLabel;
    bool secondDate;
    QString coffLabel;
  } cases[] = {
      {true, false, "8", "CDrawer01", "08:00:00 AM Tue 10 Mar 2026  To", true, "CASH OFF NO: 8"},
      {false, false, "NA", "Totals for date", "08:00:00 AM Tue 10 Mar 2026   To", true, "Sales Grouped Per Date"},
      {true, true, "NA", "Cash drawer", "08:00:00 AM Tue 10 Mar 2026  To", true, "Sales Grouped Per Date"},
      {false, true, "NA", "Cash drawer", "Tuesday 10 March 2026", false, "Sales Grouped Per Date"},
  };
  // The drawer's name appears only for one drawer over a real period. Equal ends give "Cash
  // drawer" in both modes, but only the mode without a single drawer then shrinks to one long date
  // and hides the second label.
  for (const auto& c : cases) {
    RCashupSlipData d = Shift();
    d.Time_Flag = c.oneDrawer;
    d.CoffFilter = c.coff;
    d.PickedDate = d.StartDate.date();
    if (c.sameEnds) d.EndDate = d.StartDate;
    const RCashupSlip s = BuildCashupSlip(d);
    EXPECT_EQ(s.DrawerLabel, c.drawer);
    EXPECT_EQ(s.DateLabel, c.dateLabel);
    EXPECT_EQ(s.DateLabel2Visible, c.secondDate);
    EXPECT_EQ(s.CoffLabel, c.coffLabel);
  }
}

TEST(CashupSlip, NarrowedLayoutMovesTheValueColumnAndShrinksThePage) {
  const RCashupSlip s = BuildCashupSlip(Shift());
  platform::Report wide = CashupSlipReport(s, 211, 0);
  platform::Report narrow = CashupSlipReport(s, 211, 30);
  // Layout units are scaled by 80/302: the value column at 211 lands at about 55.89, and narrowing
  // by 30 takes about 7.95 off both the page width and the column's position.
  const double unit = 80.0 / 302.0;
  EXPECT_NEAR(wide.page.width - narrow.page.width, 30 * unit, 1e-9);
  EXPECT_NEAR(wide.Object("TotalsMemo").left - narrow.Object("TotalsMemo").left, 30 * unit, 1e-9);
  EXPECT_NEAR(wide.Object("TotalsMemo").left, 211 * unit, 1e-9);
  EXPECT_EQ(wide.jobTitle, "QueltoCashup");
  // Checks the rendered text too, so that the lines and the header are known to reach the page and
  // not just the slip data.
  const QString text = wide.Prepare().Text();
  EXPECT_TRUE(text.contains("TOTAL TURNOVER")) << text.toStdString();
  EXPECT_TRUE(text.contains("434.00"));
  EXPECT_TRUE(text.contains("CASH OFF NO: 8"));
}

}  // namespace
