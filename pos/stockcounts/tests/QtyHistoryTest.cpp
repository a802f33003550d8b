// One product's quantity history: where its period starts (its log, or its last update), the period
// "View" gives on an earlier update, and which sums make up the calculated quantity.
#include <gtest/gtest.h>

#include "pos/stockcounts/QtyHistory.h"
#include "pos/stockcounts/tests/ReconFixture.h"

namespace {

using namespace recontest;
using namespace stockcounts;

// The movements lie on separate days, the 5th to the 9th, so that the updates a test adds can
// split them.
class QtyHistoryTest : public ReconTest {
protected:
  void SetUp() override {
    ReconTest::SetUp();
    Add({1, "Cola", 40});
    ExecSql(Sql(), "update PRODUCT set LOGDATE = '2026-03-01', LOGQTY = 50 where PRODUCTID = 1");
    Goods(1, 1, "Cola", "GRV-1", false, 10, At(5, 10));
    Goods(2, 1, "Cola", "CRN-1", true, 4, At(6, 10));
    Header(true, 701, At(7, 12), "closed");
    Line(true, 7011, 701, 1, "Cola", 6, 0, QDate(2026, 3, 7), "closed");
    Header(true, 702, At(8, 12), "credit");
    Line(true, 7021, 702, 1, "Cola", 1, 0, QDate(2026, 3, 8), "credit");
    // Removed from a sale and deleted from an invoice: shown, never counted.
    ExecSql(Sql(), "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY) values (1, 701, 7011, 2)");
    ExecSql(Sql(),
            "insert into TRACKINVOICE (GTRACKID, PRODUCTID, CREDITNOTE, QUANTITY, DDATE, DTIME) values "
            "(1, 1, 'no', '3', '2026-03-09', '2026-03-09 10:00:00')");
    Commit();
  }
  // An update outside any sheet, key 0: the history takes its start from the counted quantity and
  // the time, so old quantity and variance stay 0.
  void Update(int id, double qty, const QDateTime& at) { SheetLine(id, 0, 1, "Cola", qty, 0, 0, at); }
  static QDate Today() { return QDate(2026, 3, 20); }
};

TEST_F(QtyHistoryTest, WithoutUpdatesThePeriodStartsAtTheLoggedQuantity) {
  // The date in 2020 passed last does not become the start: the product's log of 1 March does.
  const RQtyHistory h = ProductQtyHistory(Sql(), 1, Today(), QDate(2020, 1, 1));
  EXPECT_EQ(h.Period.StartDate, QDate(2026, 3, 1));
  EXPECT_EQ(h.Period.From, QTime(0, 0));
  EXPECT_EQ(h.Period.To, QTime(23, 59, 59));
  const RQtyFigures& f = h.Figures;
  EXPECT_DOUBLE_EQ(f.Start, 50);
  EXPECT_DOUBLE_EQ(f.Received, 10);
  EXPECT_DOUBLE_EQ(f.Returned, 4);
  EXPECT_DOUBLE_EQ(f.Sold, 6);
  EXPECT_DOUBLE_EQ(f.Credits, 1);
  EXPECT_DOUBLE_EQ(f.Removed, 2);
  EXPECT_DOUBLE_EQ(f.DelInv, 3);
  EXPECT_DOUBLE_EQ(f.Calculated(), 50 - 4 + 1 + 10 - 6) << "returns subtracted; removed and deleted left out";
  // The stored quantity is handed over beside the calculated one, 50 - 4 + 1 + 10 - 6 = 51, and is
  // not corrected by it.
  EXPECT_DOUBLE_EQ(h.Product.Quantity, 40);
}

TEST_F(QtyHistoryTest, WithUpdatesThePeriodStartsAtTheLastOneAndViewEndsAnEarlierOneAtTheNext) {
  // The first update falls after the goods of the 5th and before the return; the second after the
  // credit at noon on the 8th. Return, sale and credit thus lie between the two, and nothing that
  // counts comes after.
  Update(801, 45, At(6, 8));
  Update(802, 44, At(8, 18));
  Commit();
  const RQtyHistory h = ProductQtyHistory(Sql(), 1, Today(), QDate(2020, 1, 1));
  EXPECT_EQ(h.Period.StartDate, QDate(2026, 3, 8));
  EXPECT_EQ(h.Period.From, QTime(18, 0));
  EXPECT_DOUBLE_EQ(h.Figures.Start, 44);
  // Only what came after 18:00 on the later days: the credit at noon on the 8th is before it.
  EXPECT_DOUBLE_EQ(h.Figures.Credits, 0);
  EXPECT_DOUBLE_EQ(h.Figures.Calculated(), 44);

  const RQtyPeriod first = UpdatePeriod(h.Updates, 0, Today());
  EXPECT_EQ(first.StartDate, QDate(2026, 3, 6));
  EXPECT_EQ(first.EndDate, QDate(2026, 3, 8));
  EXPECT_EQ(first.From, QTime(8, 0));
  EXPECT_EQ(first.To, QTime(18, 0));
  RQtyFigures f;
  // QtySums gets a period and no opening quantity, so the caller supplies Start, here the 45 of
  // the first update.
  f.Start = h.Updates[0].Qty;
  QtySums(Sql(), 1, first, f);
  EXPECT_DOUBLE_EQ(f.Returned, 4);
  EXPECT_DOUBLE_EQ(f.Sold, 6);
  EXPECT_DOUBLE_EQ(f.Credits, 1);
  EXPECT_DOUBLE_EQ(f.Received, 0) << "the 5th is before the first update";
  EXPECT_DOUBLE_EQ(f.Calculated(), 45 - 4 + 1 - 6);

  // The last update has no next one to end it, so its period runs to the end of today.
  const RQtyPeriod last = UpdatePeriod(h.Updates, 1, Today());
  EXPECT_EQ(last.EndDate, Today());
  EXPECT_EQ(last.To, QTime(23, 59, 59));
}

}  // namespace
