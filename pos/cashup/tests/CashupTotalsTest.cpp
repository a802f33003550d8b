// The cash-up totals of a fixture day against figures worked out by hand, in one-drawer and all-drawers
// mode, in quick mode and for a store that is not registered for VAT.
#include <gtest/gtest.h>

#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using cashup::RCashupFigures;
using cashup::RCashupSelection;
using platform::Currency;

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

class CashupTotalsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    WriteDay(Sql());
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Settings.EnableMoneyDrop = true;
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  RCashupSelection Shift(bool oneDrawer = true) { return DrawerShift(oneDrawer); }
  RCashupFigures Compute(RCashupSelection sel) {
    RCashupFigures f;
    cashup::TCashupTotals(Sql(), Settings).updateTotals(sel, f);
    return f;
  }
  cashup::RCashupSettings Settings;
};

struct TFigure {
  const char* name;
  Currency RCashupFigures::*field;
  const char* expected;
};

TEST_F(CashupTotalsTest, DrawerShiftMatchesTheHandComputedDay) {
  const RCashupFigures f = Compute(Shift());
  const TFigure figures[] = {
      // Closed sales 115 + 57.50 + 230 + 46 + 20, VAT 15 + 7.50 + 30 + 6 + 2.61.
      {"SalesTotal", &RCashupFigures::SalesTotal, "468.50"},
      {"SalesVat", &RCashupFigures::SalesVat, "61.11"},
      {"SalesExVat", &RCashupFigures::SalesExVat, "407.39"},
      // Credit notes 23 and -11.50 (stored negative) count by their size.
      {"CreditTotal", &RCashupFigures::CreditTotal, "34.50"},
      {"CreditVat", &RCashupFigures::CreditVat, "4.50"},
      {"CreditExVat", &RCashupFigures::CreditExVat, "30.00"},
      {"NetVat", &RCashupFigures::NetVat, "56.61"},
      {"NetSalesExVat", &RCashupFigures::NetSalesExVat, "377.39"},
      // 56.61 / 15% = 377.40; the 0.01 left over is folded into the VAT sales.
      {"VatableSales", &RCashupFigures::VatableSales, "377.39"},
      {"ZeroRatedSales", &RCashupFigures::ZeroRatedSales, "0"},
      {"Turnover", &RCashupFigures::Turnover, "434.00"},
      {"RefundsFromDrawer", &RCashupFigures::RefundsFromDrawer, "23.00"},
      {"Discounts", &RCashupFigures::Discounts, "15.00"},
      // Two equal voids of 10 and one priced 12 from its sold line; 2 x 4.50 written off; a correction.
      {"VoidTotal", &RCashupFigures::VoidTotal, "32.00"},
      {"WastageTotal", &RCashupFigures::WastageTotal, "9.00"},
      {"CorrectionTotal", &RCashupFigures::CorrectionTotal, "7.25"},
      // The weighed cheese of both sets: 2 x 30.00 sold, 2 x 0.75 kg x 20.00 cost.
      {"CategorySales", &RCashupFigures::CategorySales, "60.00"},
      {"CategoryQuantity", &RCashupFigures::CategoryQuantity, "2"},
      // Card receipt 40 less a supplier paid by card 15; a bank transfer receipt of 25.
      {"DebtorCardPayments", &RCashupFigures::DebtorCardPayments, "25.00"},
      {"DebtorOtherPayments", &RCashupFigures::DebtorOtherPayments, "25.00"},
      // Two equal pay-outs of 50, cash received 30.
      {"Payouts", &RCashupFigures::Payouts, "-70.00"},
      {"CashSalesGross", &RCashupFigures::CashSalesGross, "215.00"},
      {"CashRefunds", &RCashupFigures::CashRefunds, "23.00"},
      {"CashSales", &RCashupFigures::CashSales, "192.00"},
      {"CardRefunds", &RCashupFigures::CardRefunds, "-11.50"},
      {"CardSales", &RCashupFigures::CardSales, "96.50"},
      {"AccountSales", &RCashupFigures::AccountSales, "130.00"},
      {"AccountClosed", &RCashupFigures::AccountClosed, "130.00"},
      {"VoucherSales", &RCashupFigures::VoucherSales, "46.00"},
      {"BankTransferSales", &RCashupFigures::BankTransferSales, "25.00"},
      {"ChequeSales", &RCashupFigures::ChequeSales, "0"},
      {"UserTenderSales", &RCashupFigures::UserTenderSales, "20.00"},
      {"UserTenderRefunds", &RCashupFigures::UserTenderRefunds, "0"},
      // Three spellings of the service charge category: 6 + 4 - 1 (credit note).
      {"ServiceCharge", &RCashupFigures::ServiceCharge, "9.00"},
      {"CashTips", &RCashupFigures::CashTips, "5.00"},
      {"CardTips", &RCashupFigures::CardTips, "2.50"},
      {"TipsTotal", &RCashupFigures::TipsTotal, "7.50"},
      // 215 - 2.50 card tips - 23 refunded from the drawer - 70 paid out.
      {"ExpectedCash", &RCashupFigures::ExpectedCash, "119.50"},
      // Floats 300 less a money drop of 100 and added cash of 20.
      {"CashHeld", &RCashupFigures::CashHeld, "180.00"},
      {"CountedCash", &RCashupFigures::CountedCash, "119.50"},
      {"OverShort", &RCashupFigures::OverShort, "0"},
  };
  for (const TFigure& fig : figures) EXPECT_EQ((f.*fig.field).Format(4), C(fig.expected).Format(4)) << fig.name;
  EXPECT_EQ(f.InvoiceCount, 5);
  EXPECT_EQ(f.CreditCount, 2);
  // 11 units over 5 sales: the shift began after midnight, so its lines are found through their sales.
  EXPECT_EQ(f.UnitsPerSale, "2.20");
  EXPECT_EQ(f.Balance, cashup::TCashBalance::Balanced);

  ASSERT_EQ(f.CategoryRows.size(), 1u);
  EXPECT_EQ(f.CategoryRows[0].ProductName, "Cheese");
  EXPECT_DOUBLE_EQ(f.CategoryRows[0].QuantitySold, 2);
  EXPECT_EQ(f.CategoryRows[0].CostPrice, C("30.00"));
  EXPECT_DOUBLE_EQ(f.CategoryRows[0].InStock, 7);

  ASSERT_EQ(f.arUserTenders.size(), 1u);
  EXPECT_EQ(f.arUserTenders[0].TheName, "MyTender");
  EXPECT_EQ(f.arUserTenders[0].TheTotal, C("20"));

  ASSERT_EQ(f.ForeignCurrencyTotals.size(), 1u);
  // 10 / 18.5 = 0.5405 for the sale, 5 / 18.5 = 0.2703 back for the credit note.
  EXPECT_EQ(f.ForeignCurrencyTotals[0].OTTOT, C("0.2702"));
  EXPECT_EQ(f.ForeignCurrencyTotals[0].CurrTotal, C("5"));
}

TEST_F(CashupTotalsTest, TenderLinesSetTakingsAgainstTheCountedAmounts) {
  const RCashupFigures f = Compute(Shift());
  struct TLine {
    const char* way;
    const char* tip;
    const char* total;
    const char* counted;
  };
  // Cash: 115 + 100 - 23 refunded - 2 x 50 paid out + 30 received; counted 150 while the shift runs.
  // Card: 60 - 11.50 refunded + 40 received - 15 to a supplier, counted once.
  const TLine expected[] = {{"Account", "0", "130", "0"},  {"Bank Transfer", "0", "25", "0"},
                            {"Cash", "5", "122", "150"},   {"Credit Card", "2.50", "73.50", "0"},
                            {"MyTender", "0", "20", "0"}, {"Voucher", "0", "46", "0"}};
  ASSERT_EQ(f.TenderLines.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].way);
    EXPECT_EQ(f.TenderLines[i].WAYOFPAYMENT, expected[i].way);
    EXPECT_EQ(f.TenderLines[i].TIP, C(expected[i].tip));
    EXPECT_EQ(f.TenderLines[i].TOTAL, C(expected[i].total));
    EXPECT_EQ(f.TenderLines[i].USERAMOUNT, C(expected[i].counted));
    EXPECT_EQ(f.TenderLines[i].DIFF, C(expected[i].counted) - C(expected[i].total));
  }

  ASSERT_EQ(f.StaffTips.size(), 2u);
  EXPECT_EQ(f.StaffTips[0].FirstName, "Ann");
  EXPECT_EQ(f.StaffTips[0].Tip, C("5"));
  EXPECT_EQ(f.StaffTips[0].Total, C("100"));
  EXPECT_EQ(f.StaffTips[1].FirstName, "Ben");
  EXPECT_EQ(f.StaffTips[1].Tip, C("2.50"));

  ASSERT_EQ(f.PromotionLines.size(), 1u);
  EXPECT_EQ(f.PromotionLines[0].PRODUCTNAME, "Promo");
  EXPECT_EQ(f.PromotionLines[0].COST, C("5.00"));
  EXPECT_EQ(f.UsersWorked, QStringList{"Ann Smith"});

  // A pay-out shows as money out with a negative amount; the till receipts as money in.
  bool sawOut = false;
  for (const cashup::RTillTransaction& t : f.TillTransactions) {
    EXPECT_EQ(t.InOUt == "out", t.Amount < Currency()) << t.Description.toStdString();
    sawOut = sawOut || t.Description == "Milk";
    EXPECT_NE(t.Description, "Not through the drawer");
    EXPECT_NE(t.Description, "Other drawer");
  }
  EXPECT_TRUE(sawOut);
}

TEST_F(CashupTotalsTest, ViewingAClosedShiftShowsItsOwnCountedAmounts) {
  RCashupSelection sel = Shift();
  sel.CoffFilter = "7";
  RCashupFigures f;
  cashup::TCashupTotals(Sql(), Settings).RunTenderQuery(sel, f);
  for (const cashup::RTenderLine& t : f.TenderLines) {
    if (t.WAYOFPAYMENT == "Cash") {
      EXPECT_EQ(t.USERAMOUNT, C("999"));
    }
  }
  // A filter that is no number reads as no shift: the amounts counted while the shift runs.
  sel.CoffFilter = "seven";
  cashup::TCashupTotals(Sql(), Settings).RunTenderQuery(sel, f);
  for (const cashup::RTenderLine& t : f.TenderLines) {
    if (t.WAYOFPAYMENT == "Cash") {
      EXPECT_EQ(t.USERAMOUNT, C("150"));
    }
  }
}

TEST_F(CashupTotalsTest, AllDrawersAddTheOtherDrawerAndDateEverySaleByItsInvoice) {
  const RCashupFigures f = Compute(Shift(false));
  EXPECT_EQ(f.SalesTotal, C("1468.50"));
  // Sale 101 was opened the day before; its cash still counts, dated by its invoice time stamp.
  EXPECT_EQ(f.CashSalesGross, C("1215.00"));
  EXPECT_EQ(f.VoidTotal, C("112.00"));
  EXPECT_EQ(f.Payouts, C("-90.00"));
  // Without shift rows ending in the period the counted cash is the expected cash.
  EXPECT_EQ(f.CountedCash, f.ExpectedCash);
  // Floats 300 less every drop and added cash of all drawers.
  EXPECT_EQ(f.CashHeld, C("-320.00"));
}

TEST_F(CashupTotalsTest, CountedShiftGivesTheDifference) {
  ExecSql(Sql(),
          "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, ACTUALAMOUNT, AMOUNT, DIFFERENCE) "
          "values (8, 1, ?, ?, ?, ?, ?)",
          {kShiftStart, At(19), M("110.00"), M("119.50"), M("-9.50")});
  const RCashupFigures f = Compute(Shift());
  EXPECT_EQ(f.CountedCash, C("110.00"));
  EXPECT_EQ(f.OverShort, C("-9.50"));
  EXPECT_EQ(f.Balance, cashup::TCashBalance::Short);
  // All drawers: the expected cash plus the differences of the shifts that ended in the period.
  const RCashupFigures all = Compute(Shift(false));
  EXPECT_EQ(all.OverShort, C("-9.50"));
}

TEST_F(CashupTotalsTest, QuickModeStopsAfterTheCreditNotesAndKeepsTheRest) {
  RCashupSelection sel = Shift();
  sel.first_flag = true;
  RCashupFigures f;
  f.CashSales = C("999");
  f.ExpectedCash = C("888");
  cashup::TCashupTotals(Sql(), Settings).updateTotals(sel, f);
  EXPECT_FALSE(sel.first_flag);
  EXPECT_EQ(f.SalesTotal, C("468.50"));
  EXPECT_EQ(f.RefundsFromDrawer, C("23.00"));
  EXPECT_EQ(f.CashSales, C("999"));
  EXPECT_EQ(f.ExpectedCash, C("888"));
  // The next computation is complete.
  cashup::TCashupTotals(Sql(), Settings).updateTotals(sel, f);
  EXPECT_EQ(f.CashSales, C("192.00"));
}

TEST_F(CashupTotalsTest, VatSalesFollowTheCompanyRegistrationAndTheTipRule) {
  Settings.VatRegistered = false;
  Settings.TipPayout = false;
  const RCashupFigures f = Compute(Shift());
  EXPECT_TRUE(f.VatableSales.IsZero());
  EXPECT_EQ(f.ZeroRatedSales, C("377.39"));
  // Cash tips stay in the drawer: 215 + 5 - 23 - 70.
  EXPECT_EQ(f.ExpectedCash, C("127.00"));
}

TEST_F(CashupTotalsTest, CategoryProfitCoversEveryClosedLineOnce) {
  RCashupSelection sel = Shift();
  sel.ShowCatProfit = true;
  Settings.TotalTaxRate = 0;  // prices without tax are the prices
  const RCashupFigures f = Compute(sel);
  const int deli = int(f.CatStringArray.indexOf("DELI"));
  ASSERT_GT(deli, 0);
  // Two weighed lines of quantity 1 at 40.00 less 2 x 0.75 kg x 20.00 cost.
  EXPECT_EQ(f.CatArray[deli], "80.00");
  EXPECT_EQ(f.CatArray[deli + 1], "50.00");
  EXPECT_EQ(f.CatStringArray[deli + 1], "Gross Profit");
  EXPECT_EQ(f.CatStringArray.count("DELI"), 1);
}

TEST_F(CashupTotalsTest, NoDrawerNameComputesNothing) {
  RCashupSelection sel = Shift();
  sel.DrawerName.clear();
  RCashupFigures f;
  f.SalesTotal = C("1");
  EXPECT_THROW(cashup::TCashupTotals(Sql(), Settings).updateTotals(sel, f), cashup::ENoDrawer);
  EXPECT_EQ(f.SalesTotal, C("1"));
}

}  // namespace
