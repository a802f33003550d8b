// Stock movement between two counts on a seeded store: the summary against hand values, the period a choice
// of counts gives, the sheets each kind lists, the detail with its running balance and the re-calculation
// of the counts that disagree with it.
#include <gtest/gtest.h>

#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/tests/ReconFixture.h"

namespace {

using namespace recontest;
using namespace stockcounts;

class StockReconTest : public ReconTest {
protected:
  void SetUp() override {
    ReconTest::SetUp();
    Add({1, "Apple", 30});
    Add({2, "Banana", 5});
    Add({3, "Cherry"});
    Add({4, "Date"});
    Add({5, "Elder"});  // nothing moved
    // The opening count's own variance is not a movement of the period.
    Sheet(10, "Opening count", "qtyStockTake", At(10, 9));
    SheetLine(101, 10, 1, "Apple", 20, 18, 2, At(10, 9));
    SheetLine(102, 10, 2, "Banana", 10, 10, 0, At(10, 9));
    Sheet(15, "Mid count", "qtyStockTake", At(14, 12));
    SheetLine(151, 15, 1, "Apple", 28, 25, 3, At(14, 12));
    Sheet(16, "To Main Road", "stockTransfer", At(15, 11));
    SheetLine(161, 16, 2, "Banana", 0, 0, 4, At(15, 11));
    SheetLine(162, 16, 2, "Banana", 0, 0, -3, At(15, 11));
    Sheet(17, "Breakage", "WriteOff", At(16, 10));
    SheetLine(171, 17, 1, "Apple", 0, 0, -2, At(16, 10));
    // Not of the period's sheets: pending, another location, a price update.
    Sheet(18, "Pending breakage", "WriteOff", At(16, 11), "Pending");
    SheetLine(181, 18, 1, "Apple", 0, 0, -50, At(16, 11));
    Sheet(19, "Bar breakage", "WriteOff", At(16, 12), "Complete", "BAR");
    SheetLine(191, 19, 1, "Apple", 0, 0, -60, At(16, 12));
    Sheet(20, "Closing count", "qtyStockTake", At(18, 18));
    SheetLine(201, 20, 1, "Apple", 30, 29, 1, At(18, 18));
    SheetLine(202, 20, 2, "Banana", 5, 5, 0, At(18, 18));
    Goods(1, 1, "Apple", "GRV-1", false, 10, At(12, 8));
    Goods(2, 2, "Banana", "CRN-1", true, 5, At(13, 8));
    // A weighed sale, a sale one second before the opening count, a credited sale; a modifier and a recipe
    // component of a sale in the permanent period.
    Header(false, 301, At(12, 10), "closed");
    Line(false, 3011, 301, 1, "Apple", 1, 0.75, QDate(2026, 3, 12), "closed");
    Header(false, 302, At(10, 8, 59, 59), "closed");
    Line(false, 3021, 302, 1, "Apple", 7, 0, QDate(2026, 3, 10), "closed");
    Header(false, 303, At(13, 15), "credit");
    Line(false, 3031, 303, 3, "Cherry", 2, 0, QDate(2026, 3, 13), "credit");
    Header(true, 401, At(12, 11), "closed");
    Modifier(1, 401, 2, "Banana", 1);
    Recipe(1, 401, At(12, 11), 501, 4, "Date", -0.5);
    Commit();
  }

  RRows Summary(int open, int close) { return RunMovementSummary(Sql(), ReconPeriod(Sql(), open, close, QDate(2026, 3, 20))); }
};

TEST_F(StockReconTest, TheSummaryMatchesTheHandValues) {
  const struct {
    const char* name;
    double open, received, in, out, adjusted, writeoff, sold, theoretical, closing, variance, adjsum;
  } cases[] = {
      {"Apple", 20, 10, 0, 0, 4, -2, 0.75, 27.25, 30, 2.75, 2},
      {"Banana", 10, -5, 4, -3, 0, 0, 1, 5, 5, 0, 1},
      {"Cherry", 0, 0, 0, 0, 0, 0, -2, 2, 0, -2, 0},
      {"Date", 0, 0, 0, 0, 0, 0, 0.5, -0.5, 0, 0.5, 0},
  };
  const RRows rows = Summary(10, 20);
  ASSERT_EQ(rows.Rows.size(), std::size(cases)) << "Elder moved nothing";
  for (int r = 0; r < int(std::size(cases)); ++r) {
    const auto& c = cases[r];
    SCOPED_TRACE(c.name);
    const auto v = [&](const char* f) { return rows.Value(r, f).toDouble(); };
    EXPECT_EQ(rows.Value(r, "PRODUCTNAME").toString(), c.name);
    EXPECT_DOUBLE_EQ(v("OPENINGSTOCK"), c.open);
    EXPECT_DOUBLE_EQ(v("RECEIVED"), c.received);
    EXPECT_DOUBLE_EQ(v("IBT_IN"), c.in);
    EXPECT_DOUBLE_EQ(v("IBT_OUT"), c.out);
    EXPECT_DOUBLE_EQ(v("ADJUSTED"), c.adjusted);
    EXPECT_DOUBLE_EQ(v("WRITEOFF"), c.writeoff);
    EXPECT_DOUBLE_EQ(v("ITEMSOLD"), c.sold);
    EXPECT_DOUBLE_EQ(v("THEORETICAL"), c.theoretical);
    EXPECT_DOUBLE_EQ(v("CLOSING"), c.closing);
    EXPECT_DOUBLE_EQ(v("VARIANCE"), c.variance);
    EXPECT_DOUBLE_EQ(v("ADJSUM"), c.adjsum);
    for (const char* unused : {"LEFTOVER", "DAMAGE", "WASTAGE", "CONSUMPTION", "MANUFACTURE"})
      EXPECT_DOUBLE_EQ(v(unused), 0) << unused;
  }
  EXPECT_DOUBLE_EQ(rows.Value(0, "INSTOCK").toDouble(), 30);
}

TEST_F(StockReconTest, WithoutAClosingCountEveryVarianceIsMinusTheTheoretical) {
  const RReconPeriod p = ReconPeriod(Sql(), 10, 0, QDate(2026, 3, 20));
  EXPECT_EQ(p.Start, At(10, 9));
  EXPECT_EQ(p.End, QDateTime(QDate(2026, 3, 20), QTime(23, 59, 59, 999)));
  EXPECT_EQ(p.Memo.last(), "Closing stock take not set");
  const RRows rows = RunMovementSummary(Sql(), p);
  ASSERT_FALSE(rows.Rows.isEmpty());
  for (int r = 0; r < rows.Rows.size(); ++r) {
    EXPECT_DOUBLE_EQ(rows.Value(r, "CLOSING").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.Value(r, "VARIANCE").toDouble(), -rows.Value(r, "THEORETICAL").toDouble());
  }
}

TEST_F(StockReconTest, EachKindListsTheQualifyingSheetsOnly) {
  const RSheetLists l = LoadSheetLists(Sql(), ReconPeriod(Sql(), 10, 20, QDate(2026, 3, 20)));
  EXPECT_EQ(l.Adjust, "(20,15)") << "the opening count left out, the closing one in";
  EXPECT_EQ(l.Transfer, "(16)");
  EXPECT_EQ(l.WriteOff, "(17)") << "neither the pending sheet nor another location's";
  for (const QString& none : {l.Leftover, l.Damage, l.Wastage, l.Consumption, l.Manufacture})
    EXPECT_EQ(none, kNoSheets);
  // Without an opening count the period has no lower bound, so the opening sheet is a count like others.
  EXPECT_EQ(LoadSheetLists(Sql(), ReconPeriod(Sql(), 0, 15, QDate(2026, 3, 20))).Adjust, "(15,10)");
}

TEST_F(StockReconTest, TheCountListsOfferTheMainStoresCompletedSheetsOfThePickedDays) {
  Sheet(30, "Prices", "priceUpdate", At(15, 9));
  Sheet(31, "Snapshot", "snapShotAll", At(15, 9));
  const auto names = [&](bool newestFirst) {
    QStringList n;
    for (const RReconCount& c : ReconCounts(Sql(), QDate(2026, 3, 14), QDate(2026, 3, 16), newestFirst)) n << c.Name;
    return n;
  };
  EXPECT_EQ(names(false), (QStringList{"Mid count", "To Main Road", "Breakage"}));
  EXPECT_EQ(names(true), (QStringList{"Breakage", "To Main Road", "Mid count"}));
  // The count a run nobody watches opens with: the latest before the day.
  Sheet(32, "Old snapshot", "snapShotAll", At(1, 9));
  EXPECT_EQ(LatestCountBefore(Sql(), QDate(2026, 3, 18)).ID, 31);
  EXPECT_EQ(LatestCountBefore(Sql(), QDate(2026, 3, 15)).ID, 15);
  EXPECT_EQ(LatestCountBefore(Sql(), QDate(2026, 3, 10)).ID, 32);
  EXPECT_EQ(LatestCountBefore(Sql(), QDate(2026, 3, 1)).ID, 0);
}

TEST_F(StockReconTest, TheDetailRunsABalanceByDateAndABlankFilterListsEveryProduct) {
  const RRows apple = RunMovementDetail(Sql(), QDate(2026, 3, 10), QDate(2026, 3, 18), "apple");
  const struct {
    const char* origin;
    double quantity, balance;
  } expected[] = {{"Sold", -7, -7},    {"qtyStockTake", 2, -5}, {"Sold", -0.75, -5.75}, {"Supplier", 10, 4.25},
                  {"qtyStockTake", 3, 7.25}, {"WriteOff", -2, 5.25}, {"WriteOff", -60, -54.75},
                  {"qtyStockTake", 1, -53.75}};
  // A sale line is dated by its day; the detail lists every location's posted sheets, not the pending one.
  ASSERT_EQ(apple.Rows.size(), std::size(expected));
  for (int r = 0; r < int(std::size(expected)); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(apple.Value(r, "ORIGIN").toString(), expected[r].origin);
    EXPECT_NEAR(apple.Value(r, "QUANTITY").toDouble(), expected[r].quantity, 1e-9);
    EXPECT_NEAR(apple.Value(r, "BALANCE").toDouble(), expected[r].balance, 1e-9);
  }
  QSet<QString> products;
  const RRows all = RunMovementDetail(Sql(), QDate(2026, 3, 10), QDate(2026, 3, 18), "   ");
  for (int r = 0; r < all.Rows.size(); ++r) products << all.Value(r, "PRODUCTNAME").toString();
  EXPECT_EQ(products, (QSet<QString>{"Apple", "Banana", "Cherry", "Date"}));
}

class StockRecalcTest : public ReconTest {
protected:
  void SetUp() override {
    ReconTest::SetUp();
    Add({7, "Fig", 10});
    // A consistent count, a sale, a count that read 9 where the balance was 7, a transfer that read 5.
    Sheet(40, "Fig count", "qtyStockTake", At(11, 9));
    SheetLine(401, 40, 7, "Fig", 10, 0, 10, At(11, 9), "25.0000");
    Header(false, 601, At(12, 9), "closed");
    Line(false, 6011, 601, 7, "Fig", 3, 0, QDate(2026, 3, 12), "closed");
    Sheet(41, "Fig recount", "qtyStockTake", At(13, 9));
    SheetLine(411, 41, 7, "Fig", 8, 9, -1, At(13, 9), "20.0000");
    Sheet(42, "Fig in", "stockTransfer", At(14, 9));
    SheetLine(421, 42, 7, "Fig", 7, 5, 2, At(14, 9));
    Commit();
  }
  RRows Detail() { return RunMovementDetail(Sql(), QDate(2026, 3, 1), QDate(2026, 3, 20), "Fig"); }
};

TEST_F(StockRecalcTest, RecalculationRewritesOnlyTheLinesThatDisagreeWithTheBalanceBeforeThem) {
  const QString cols = "QTY, QTYT, QUANTITY, QTYOLD, QTYTOLD, QTYVAR, COSTNEG, COSTPOS";
  const QVariantList first = LineValues(401, cols);
  int rewritten = 0;
  RunWriteUnit([&](const QSqlDatabase& db) { rewritten = RecalculateMovement(db, Detail()); });
  EXPECT_EQ(rewritten, 2);
  EXPECT_EQ(LineValues(401, cols), first) << "the first count already followed the balance";
  // The recount now starts from 7: a gain of 1 at its unit cost of 2.5.
  const QVariantList recount = LineValues(411, cols);
  EXPECT_DOUBLE_EQ(recount[0].toDouble(), 8);
  EXPECT_DOUBLE_EQ(recount[3].toDouble(), 7);
  EXPECT_DOUBLE_EQ(recount[4].toDouble(), 7);
  EXPECT_DOUBLE_EQ(recount[5].toDouble(), 1);
  EXPECT_EQ(M(recount[6].toString().toLatin1()), M("0"));
  EXPECT_EQ(M(recount[7].toString().toLatin1()), M("2.5"));
  // The transfer follows the recount's new balance of 8, not the 6 the old variance gave.
  const QVariantList transfer = LineValues(421, cols);
  for (int i : {0, 1, 2}) EXPECT_DOUBLE_EQ(transfer[i].toDouble(), 10) << i;
  EXPECT_DOUBLE_EQ(transfer[3].toDouble(), 8);
  EXPECT_DOUBLE_EQ(transfer[5].toDouble(), 2);
  // A consistent store is left as it is.
  const QVariantList after = LineValues(411, cols);
  RunWriteUnit([&](const QSqlDatabase& db) { rewritten = RecalculateMovement(db, Detail()); });
  EXPECT_EQ(rewritten, 0);
  EXPECT_EQ(LineValues(411, cols), after);
}

TEST_F(StockRecalcTest, ADetailOfEveryProductWalksEachWithItsOwnBalance) {
  // Plum's count follows its own history; after Fig's rows a shared balance would call it wrong.
  Add({8, "Plum"});
  Sheet(43, "Plum count", "qtyStockTake", At(12, 10));
  SheetLine(431, 43, 8, "Plum", 5, 0, 5, At(12, 10));
  Commit();
  const QVariantList plum = LineValues(431, "QTYOLD, QTYVAR");
  int rewritten = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    rewritten = RecalculateMovement(db, RunMovementDetail(db, QDate(2026, 3, 1), QDate(2026, 3, 20), " "));
  });
  EXPECT_EQ(rewritten, 2) << "Fig's recount and transfer";
  EXPECT_EQ(LineValues(431, "QTYOLD, QTYVAR"), plum);
}

TEST_F(StockRecalcTest, ALossTakesTheCostOfItsVarianceAsANegative) {
  ExecSql(Sql(), "update TRACKQTYUPDATE set QTYOLD = 0, QTY = 4, COSTPRICE = 10 where TRACKQTYID = 411");
  Commit();
  RunWriteUnit([&](const QSqlDatabase& db) { RecalculateMovement(db, Detail()); });
  const QVariantList recount = LineValues(411, "QTYVAR, COSTNEG, COSTPOS");
  EXPECT_DOUBLE_EQ(recount[0].toDouble(), -3);
  EXPECT_EQ(M(recount[1].toString().toLatin1()), M("-7.5"));
  EXPECT_EQ(M(recount[2].toString().toLatin1()), M("0"));
}

TEST_F(StockRecalcTest, BulkRecalculationIsOneUnitAndAFailurePartWayLeavesEveryLineAsItWas) {
  // Fig's closing is 0 (no closing count) against 10 in stock: it is re-calculated.
  const RRows summary = RunMovementSummary(Sql(), ReconPeriod(Sql(), 0, 0, QDate(2026, 3, 20)));
  const QString cols = "QTYOLD, QTY";
  const QVariantList recount = LineValues(411, cols), transfer = LineValues(421, cols);
  // The transfer's rewrite fails after the recount's went through.
  ExecSql(Sql(), "create exception E_RECALC_TEST 'refused'");
  Commit();
  ExecSql(Sql(),
          "create trigger T_RECALC_TEST for TRACKQTYUPDATE before update as begin if (new.TRACKQTYID = 421) then "
          "exception E_RECALC_TEST; end");
  Commit();
  EXPECT_ANY_THROW(RunWriteUnit([&](const QSqlDatabase& db) {
    BulkRecalculate(db, summary, QDate(2026, 3, 1), QDate(2026, 3, 20));
  }));
  EXPECT_EQ(LineValues(411, cols), recount);
  EXPECT_EQ(LineValues(421, cols), transfer);
  ExecSql(Sql(), "drop trigger T_RECALC_TEST");
  Commit();
  int rewritten = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    rewritten = BulkRecalculate(db, summary, QDate(2026, 3, 1), QDate(2026, 3, 20));
  });
  EXPECT_EQ(rewritten, 2);
}

}  // namespace
