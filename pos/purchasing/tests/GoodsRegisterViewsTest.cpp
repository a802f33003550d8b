// Every view of the supplier-invoice register on a fixture store: its rows and their order, the running
// balance and the three totals; the ageing periods; and that no view writes.
#include <gtest/gtest.h>

#include "pos/purchasing/tests/GoodsRegisterFixture.h"

namespace {

using namespace goodsregister;
using purchasing::RegisterViews;
using purchasing::RGoodsRegisterState;
using purchasing::TRegisterLayout;

// Midnight, used for both ends of the default period, so a case that sets no dates asks for this
// single day. In the All case that day must still bring in the invoices as well as the payments.
const QDateTime kToday(QDate(2026, 3, 20), QTime(0, 0));
const QDateTime kMonthStart(QDate(2026, 3, 1), QTime(0, 0));

// Adds nothing to the shared fixture; the type gives these tests a suite name of their own.
class GoodsRegisterViewsTest : public GoodsRegisterTest {};

// Each case starts from a fresh state, applies its own filters, runs the view picked by its place
// number, then checks the layout, the rows and the totals worked out from those rows.
TEST_F(GoodsRegisterViewsTest, EachViewListsItsRowsInOrderWithBalanceAndTotals) {
  const QStringList headers = {"CompanyName", "InvoiceNo", "TranType", "CreditNote", "TotInc", "Balance"};
  const QStringList lines = {"GoodsID", "InvoiceNo", "Total", "VAT"};
  const struct {
    const char* name;
    int place;
    // Left empty when the default state is the case itself: today's date and no filter.
    std::function<void(RGoodsRegisterState&)> set;
    TRegisterLayout layout;
    QStringList fields;
    // Cells in the order of fields, joined by bars. In the All case the balance follows the credit
    // mark, not the kind of row: -23.00, then +11.50 gives -11.50, +57.51 gives 46.01, -9.20 gives
    // 36.81, +20.00 gives 56.81 and +5.00 gives 61.81.
    QStringList rows;
    // These need not equal the last balance. In the All case INV-9's 5.00, with its empty credit
    // mark, is added to the balance (61.81) but taken off the totals (51.81).
    const char* totals;  // excl / VAT / incl
  } cases[] = {
      {"All, today: payments first (they have no time), an empty credit mark adds to the balance",
       2,
       {},
       TRegisterLayout::Headers,
       headers,
       {"ACME FOODS|PAY-1|payment|yes|23.00|-23.00", "BETA SUPPLIES|REC-1|payment|no|11.50|-11.50",
        "ACME FOODS|INV-1|invoice|no|57.51|46.01", "ACME FOODS|CN-1|credit note|yes|9.20|36.81",
        "BETA SUPPLIES|inv-1|invoice|no|20.00|56.81", "BETA SUPPLIES|INV-9|invoice||5.00|61.81"},
       "47.01/4.80/51.81"},
      {"one supplier, the month", 1,
       [](RGoodsRegisterState& s) {
         s.SupplierID = kAcme;
         // Starting at the first of the month brings in INV-0, which today's list lacks, so the
         // balance opens at 115.00.
         s.StartDate = kMonthStart;
       },
       TRegisterLayout::Headers, headers,
       {"ACME FOODS|INV-0|invoice|no|115.00|115.00", "ACME FOODS|PAY-1|payment|yes|23.00|92.00",
        "ACME FOODS|INV-1|invoice|no|57.51|149.51", "ACME FOODS|CN-1|credit note|yes|9.20|140.31"},
       "122.01/18.30/140.31"},
      {"no supplier chosen lists nothing", 1, {}, TRegisterLayout::Headers, headers, {}, "0.00/0.00/0.00"},
      {"a product's invoice lines of the month", 3,
       [](RGoodsRegisterState& s) {
         s.ProductName = "Croissant";
         s.StartDate = kMonthStart;
       },
       TRegisterLayout::Lines, lines, {"1|INV-1|40.00|6.00", "3|inv-1|20.00|0.00"}, "60.00/6.00/66.00"},
      {"a product's credit notes", 3,
       [](RGoodsRegisterState& s) {
         s.ProductName = "Croissant";
         s.CNoteS = "yes";
       },
       TRegisterLayout::Lines, lines, {"4|CN-1|8.00|1.20"}, "-8.00/-1.20/-9.20"},
      {"a category by date", 4,
       [](RGoodsRegisterState& s) {
         s.CategoryName = "DRY GOODS";
         s.StartDate = kMonthStart;
       },
       TRegisterLayout::Lines, lines, {"5|INV-0|100.00|15.00", "2|INV-1|10.01|1.50"}, "110.01/16.50/126.51"},
      {"bought with till money", 5, [](RGoodsRegisterState& s) { s.StartDate = kMonthStart; },
       TRegisterLayout::Lines, lines, {"3|inv-1|20.00|0.00"}, "20.00/0.00/20.00"},
      {"a stock code typed in lower case, every kind of line", 10,
       [](RGoodsRegisterState& s) { s.StockCode = " sc-cro "; }, TRegisterLayout::Lines, lines,
       {"1|INV-1|40.00|6.00", "4|CN-1|8.00|1.20", "3|inv-1|20.00|0.00"}, "52.00/4.80/56.80"},
      {"a user's lines", 12,
       [](RGoodsRegisterState& s) {
         s.UserID = 2;
         s.StartDate = kMonthStart;
       },
       TRegisterLayout::Lines, lines, {"5|INV-0|100.00|15.00"}, "100.00/15.00/115.00"},
      {"an invoice number of any case, every supplier, either kind, by line", 13,
       [](RGoodsRegisterState& s) {
         s.SupplierID = kBeta;
         s.InvoiceNo = "Inv-1";
         s.CNoteS = "yes";
       },
       TRegisterLayout::Lines, {"GoodsID", "TotalIncl", "Balance"},
       {"1|46.00|46.00", "2|11.51|57.51", "3|20.00|77.51"}, "70.01/7.50/77.51"},
      {"without a number only the current line", 13,
       [](RGoodsRegisterState& s) {
         s.SupplierID = kAcme;
         s.CurrentGoodsID = 4;
       },
       TRegisterLayout::Lines, lines, {"4|CN-1|8.00|1.20"}, "-8.00/-1.20/-9.20"},
      {"a number for every supplier, one row per line", 16,
       [](RGoodsRegisterState& s) { s.InvoiceNo = "inv-1"; }, TRegisterLayout::Headers,
       {"CompanyName", "InvoiceNo", "GoodsID", "TotInc"},
       {"ACME FOODS|INV-1|1|46.00", "ACME FOODS|INV-1|2|11.51", "BETA SUPPLIES|inv-1|3|20.00"},
       "70.01/7.50/77.51"},
      {"outstanding credits of any date", 17, {}, TRegisterLayout::Lines, lines,
       {"5|INV-0|100.00|15.00", "4|CN-1|8.00|1.20"}, "92.00/13.80/105.80"},
      {"supplier totals of the month", 18, [](RGoodsRegisterState& s) { s.StartDate = kMonthStart; },
       TRegisterLayout::Totals, {"CompanyName", "Total", "VAT", "TotInc"},
       {"ACME FOODS|150.01|22.50|172.51", "BETA SUPPLIES|20.00|0.00|20.00"}, "170.01/22.50/192.51"},
      {"supplier totals of credit notes subtract", 18, [](RGoodsRegisterState& s) { s.CNoteS = "yes"; },
       TRegisterLayout::Totals, {"CompanyName", "TotInc"}, {"ACME FOODS|9.20"}, "-8.00/-1.20/-9.20"},
  };
  // One sum over the three tables, taken before the first case and after the last, so a row added
  // or removed by a view shows up.
  const auto rows = [this] {
    return Count("select count(*) from GOODSRECIEVED") + Count("select count(*) from GOODSDEBIT") +
           Count("select count(*) from TRANSACT");
  };
  const int before = rows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RGoodsRegisterState s;
    // Must come before the case's own settings, which may move the start date.
    s.StartDate = s.EndDate = kToday;
    // Calling an empty std::function throws, so cases without settings skip this.
    if (c.set) c.set(s);
    s.place = c.place;
    TClientDataSet out;
    const purchasing::RViewOutcome r = RegisterViews(Sql()).Run(s, out);
    // A view that finds no rows still counts as run, and without a message: the case with no
    // supplier passes here too.
    EXPECT_TRUE(r.Ran);
    EXPECT_EQ(r.Message, QString());
    EXPECT_EQ(s.place, c.place);
    EXPECT_EQ(RegisterViews::Layout(s), c.layout);
    EXPECT_EQ(Show(out, c.fields), c.rows);
    // Credit notes are listed as positive amounts and subtracted only here. For the stock code,
    // 40.00 - 8.00 + 20.00 gives 52.00, not 68.00.
    const purchasing::RRegisterTotals t = RegisterViews::update_Totals(out, s);
    EXPECT_EQ(t.Total.Format(2) + "/" + t.Vat.Format(2) + "/" + t.TotalIncl.Format(2), c.totals);
  }
  EXPECT_EQ(rows(), before) << "a view writes nothing";
}

// One state is carried through all the steps, so their order matters: each step sets only what it
// changes.
TEST_F(GoodsRegisterViewsTest, TheSearchesSayWhatIsMissing) {
  RGoodsRegisterState s;
  s.StartDate = s.EndDate = kToday;
  TClientDataSet out;
  RegisterViews views(Sql());

  s.StockCode = "NO-SUCH";
  EXPECT_EQ(views.StockCodeView(s, out).Message, "Nothing listed!");
  EXPECT_TRUE(out.IsEmpty());

  // No supplier has been set yet, which is what makes the next call refuse.
  s.InvoiceNo = "inv-1";
  const purchasing::RViewOutcome none = views.NumberForSupplier(s, out);
  EXPECT_FALSE(none.Ran);
  EXPECT_EQ(none.Message, "Select supplier!");

  s.SupplierID = kBeta;
  // Asserted, since the rows below mean nothing if the view did not run.
  ASSERT_TRUE(views.NumberForSupplier(s, out).Ran);
  EXPECT_EQ(Show(out, {"CompanyName", "InvoiceNo", "TotInc"}), QStringList{"BETA SUPPLIES|inv-1|20.00"})
      << "only the chosen supplier's invoice of that number";
  EXPECT_FALSE(s.Inv_DetailFlag);

  s.SupplierID = -1;
  // A known place, so that the check after the refused call can show it was left alone.
  s.place = 2;
  EXPECT_FALSE(views.InvoiceLines(s, out).Ran) << "the invoice lines need a supplier";
  EXPECT_EQ(s.place, 2);

  s.place = 11;
  EXPECT_FALSE(views.Run(s, out).Ran) << "the reference-number view does nothing";
}

// No place or supplier is set beforehand; the call itself sets the place to 13 and turns the
// detail flag on. The balance of 115.00 is the line's 100.00 plus 15.00 VAT.
TEST_F(GoodsRegisterViewsTest, ItemsForPeriodListsThePeriodByLineWithBalance) {
  RGoodsRegisterState s;
  s.StartDate = kMonthStart;
  s.EndDate = QDateTime(QDate(2026, 3, 2), QTime(23, 59));
  TClientDataSet out;
  RegisterViews(Sql()).ItemsForPeriod(s, out);
  EXPECT_EQ(Show(out, {"GoodsID", "InvDescription", "TypeOfAcc", "Balance"}), QStringList{"5||yes|115.00"});
  EXPECT_EQ(s.place, 13);
  EXPECT_TRUE(s.Inv_DetailFlag);
}

// Each 30 days means one whole calendar month back, not a count of days: 30 from 31 March gives 1
// to 28 February, and 90 crosses into December 2025. The last period, 150, is open-ended and runs
// from the given start date to 31 October.
TEST_F(GoodsRegisterViewsTest, AgeingPeriodsStepBackFromTheStatementDate) {
  const QDate statement(2026, 3, 31), start(2019, 7, 1);
  const struct {
    int days;
    QDate first, last;
  } cases[] = {{0, {2026, 3, 1}, {2026, 3, 31}},   {30, {2026, 2, 1}, {2026, 2, 28}},
               {60, {2026, 1, 1}, {2026, 1, 31}},  {90, {2025, 12, 1}, {2025, 12, 31}},
               {120, {2025, 11, 1}, {2025, 11, 30}}, {150, start, {2025, 10, 31}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    RGoodsRegisterState s;
    s.place = 13;
    // Only the first case has a supplier, so both outcomes for the place are covered.
    s.SupplierID = c.days == 0 ? kAcme : -1;
    RegisterViews::AgeingPeriod(s, statement, c.days, start);
    EXPECT_EQ(s.FirstDate, c.first);
    EXPECT_EQ(s.LastDate, c.last);
    EXPECT_EQ(s.StartDate.date(), c.first);
    EXPECT_EQ(s.EndDate.date(), c.last);
    EXPECT_EQ(s.place, c.days == 0 ? 1 : 2) << "the invoice lines become the supplier view, or All without one";
  }
  RGoodsRegisterState s;
  s.place = 3;
  RegisterViews::AgeingPeriod(s, statement, 30, start);
  EXPECT_EQ(s.place, 3) << "other views stay";
}

// Croissant stands on several register lines but must come back once; both lists are in
// alphabetical order.
TEST_F(GoodsRegisterViewsTest, TheLookUpsReadDistinctNames) {
  EXPECT_EQ(RegisterViews(Sql()).ProductNames(), (QStringList{"Croissant", "Delivery", "Flour"}));
  EXPECT_EQ(RegisterViews(Sql()).CategoryNames(), (QStringList{"BAKERY", "DRY GOODS"}));
}

}  // namespace
