// A drawer's current shift: where it starts, whether there is anything to cash off, and the clock check.
#include <gtest/gtest.h>

#include "pos/cashup/ShiftPeriods.h"
#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

class ShiftPeriodsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // The caller picks FLOATID itself, so a test can check which row was found by its number.
  void Shift(int id, int drawer, const QDateTime& end) {
    ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (?, ?, ?)", {id, drawer, end});
  }
};

TEST_F(ShiftPeriodsTest, ShiftStartsAtTheDrawersLastShiftEnd) {
  Shift(1, 1, At(8, 0, 9));
  Shift(2, 1, At(8));
  // Another drawer's shift with a later end and a higher number: the lookup has to filter by
  // drawer, or it would return 12:00 and shift 3.
  Shift(3, 2, At(12));
  const auto start = cashup::CurrentShiftStart(Sql(), 1);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->COff_Date, At(8));
  EXPECT_EQ(start->LastFloatID, 2);
}

TEST_F(ShiftPeriodsTest, FirstShiftStartsAtTheEarliestSaleWhileTheDrawerHasACurrentSale) {
  // The second value, true, puts this sale in the permanent tables. It sets the start, while the
  // current sale below only makes the drawer qualify.
  AddSale(Sql(), {1, true, 3, "closed", "10", "0", "0", kAnn, At(9, 0, 8)});
  AddSale(Sql(), {2, false, 3, "closed", "10", "0", "0", kAnn, At(10)});
  const auto start = cashup::CurrentShiftStart(Sql(), 3);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->COff_Date, At(9, 0, 8));
  // Sales only in the permanent tables: nothing to show.
  AddSale(Sql(), {3, true, 4, "closed", "10", "0", "0", kAnn, At(9)});
  EXPECT_FALSE(cashup::CurrentShiftStart(Sql(), 4));
  // Drawer 5 has no shift and no sale at all, so there is no start to return.
  EXPECT_FALSE(cashup::CurrentShiftStart(Sql(), 5));
}

TEST_F(ShiftPeriodsTest, ActivityIsSalesAndPayoutsSinceTheShiftBeganOrAShownExpectedCash) {
  AddSale(Sql(), {1, false, 1, "closed", "40.00", "0", "0", kAnn, At(9)});
  AddSale(Sql(), {2, false, 1, "closed", "500.00", "0", "0", kAnn, At(7)});  // before the shift
  AddTill(Sql(), {1, 1, At(10), 1, "credit", "60.00", true, "Pay-out"});
  struct TCase {
    const char* name;
    QDateTime from;
    const char* shown;
    bool expected;
  };
  // From 8:00 the sales of 40 less the pay-out of 60 give -20, which is no activity unless an
  // expected cash is shown, even 0.01. From 6:00 the 500 sale joins in: 540 - 60 = 480. From 11:00
  // no row is left.
  const TCase cases[] = {
      {"pay-outs above the sales", At(8), "0", false},
      {"an expected cash is shown", At(8), "0.01", true},
      {"the earlier sale counts when the shift began before it", At(6), "0", true},
      {"nothing since", At(11), "0", false},
  };
  // The end, At(20), lies after every row, so only the start and the shown cash decide a case.
  for (const TCase& c : cases)
    EXPECT_EQ(cashup::ShiftHasActivity(Sql(), 1, c.from, At(20), Currency::FromString(QString::fromLatin1(c.shown))),
              c.expected)
        << c.name;
}

TEST(ShiftPeriodDays, AClockADayBehindTheLastShiftIsRefused) {
  const QDateTime last(QDate(2026, 3, 10), QTime(20, 0));
  // Two hours back is 18:00 on the same date and is tolerated; 30 hours back is 14:00 on 9 March
  // and gives a negative count.
  EXPECT_GE(cashup::PeriodDays(last, last.addSecs(-2 * 3600)), 0);
  EXPECT_LT(cashup::PeriodDays(last, last.addSecs(-30 * 3600)), 0);
  EXPECT_LT(cashup::PeriodDays(last, last.addDays(-1)), 0);
  // One hour already counts as a full day.
  EXPECT_EQ(cashup::PeriodDays(last, last.addSecs(3600)), 1);
}

}  // namespace
