// The recipe deduction: components down four levels, pack products kept in step and broken open, the
// per-sale recipe trace, stock locations, and the stock-change log in the caller's transaction.
#include <cmath>

#include "pos/core/tests/StockFixture.h"

namespace {

using stocktest::Product;

// Runs sold lines against a test database and reads back what they did to the stock of components,
// packs and locations. A test adds products and links, then Deduct sends one line through a single
// TRecipeDeduction that shares the fixture's connection, transaction and stock log. Results come
// from the tables: quantities, the TRACK_RECIPE row and the stock-change rows. Sold quantities are
// negative, so a sale of two is passed as -2.
class RecipeDeductionTest : public stocktest::StockDbTest {
protected:
  // Built on first use and kept for the test, so a setting such as QtyAdjustFromLocation holds
  // from one Deduct to the next.
  TRecipeDeduction& Recipes() {
    if (!fRecipes) fRecipes = std::make_unique<TRecipeDeduction>(Conn(), Tx(), StockLog());
    return *fRecipes;
  }
  // User 7 and "note" are fixed because checks look for them: 7 in USERID, "note" in the NOTES of
  // pack rows.
  void Deduct(int P, double Q, int sale = 0, const QString& location = {}) {
    Recipes().DeductRecipeStock(7, P, Q, sale, location, -1, -1, "note");
  }
  // The burger: 1 bun and 0.15 patty mix, the mix 0.8 mince.
  void Burger() {
    Add({1, "Burger", 50});
    Add({2, "Bun", 100});
    Add({3, "Patty mix", 10});
    Add({4, "Mince", 20});
    Link(1, 2, 1);
    Link(1, 3, 0.15);
    Link(3, 4, 0.8);
  }

  std::unique_ptr<TRecipeDeduction> fRecipes;
};

// Amounts multiply on the way down: two burgers take 2 buns, 0.3 mix and 0.3 * 0.8 = 0.24 mince.
// The mix is both taken from stock itself and followed into its own component.
TEST_F(RecipeDeductionTest, SellingTwoBurgersTakesTheirShareOfEveryLevelAndLogsEachComponent) {
  Burger();
  Deduct(1, -2, 501);
  EXPECT_DOUBLE_EQ(Qty(1), 50);  // the sold product's own stock is its caller's business
  EXPECT_NEAR(Qty(2), 98, 1e-4);
  EXPECT_NEAR(Qty(3), 9.7, 1e-4);
  EXPECT_NEAR(Qty(4), 19.76, 1e-4);

  QSqlQuery trace = ExecSql(Sql(), "select TRP_ID, TRP_OPENTABLEID, TRP_PRODUCTID, TRP_QUANTITY from TRACK_RECIPE");
  ASSERT_TRUE(trace.next());
  const int trp = trace.value(0).toInt();
  EXPECT_GT(trp, 0);
  EXPECT_EQ(trace.value(1).toInt(), 501);
  EXPECT_EQ(trace.value(2).toInt(), 1);
  EXPECT_DOUBLE_EQ(trace.value(3).toDouble(), -2);
  EXPECT_FALSE(trace.next());

  const auto rows = LogRows("PRODUCTID, QTY, QTYVAR, QTYOLD, OTID_LINK, NOTES, USERID, RETAILTYPE, PRODUCTNAME");
  ASSERT_EQ(rows.size(), 3);
  const int products[] = {2, 3, 4};
  // In a component row QTY and QTYVAR both hold the signed change, and QTYOLD the stock before it.
  const double changes[] = {-2, -0.3, -0.24};
  const double before[] = {100, 10, 20};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][0].toInt(), products[i]);
    EXPECT_NEAR(rows[i][1].toDouble(), changes[i], 1e-6);
    EXPECT_NEAR(rows[i][2].toDouble(), changes[i], 1e-6);
    EXPECT_NEAR(rows[i][3].toDouble(), before[i], 1e-4);
    // Log rows link to the key of the trace row, not to the sale number 501.
    EXPECT_EQ(rows[i][4].toInt(), trp);
    EXPECT_EQ(rows[i][5].toString(), "Make_Update_Product_Qty");
    EXPECT_EQ(rows[i][6].toInt(), 7);
    EXPECT_EQ(rows[i][7].toString(), "RetailPrice");
  }
}

// Each level needs two of the next, so one sale takes 2, 4, 8 and 16 from products 2 to 5. A fifth
// step would take 32 from product 6.
TEST_F(RecipeDeductionTest, WalkStopsAtTheFourthLevel) {
  for (int i = 1; i <= 6; ++i) Add({i, QString("Level %1").arg(i), 100});
  for (int i = 1; i <= 5; ++i) Link(i, i + 1, 2);
  Deduct(1, -1);
  EXPECT_DOUBLE_EQ(Qty(2), 98);
  EXPECT_DOUBLE_EQ(Qty(3), 96);
  EXPECT_DOUBLE_EQ(Qty(4), 92);
  EXPECT_DOUBLE_EQ(Qty(5), 84);
  EXPECT_DOUBLE_EQ(Qty(6), 100);
}

// A recipe of many components moves them in batches: each one still moves and is logged, in the order of
// the walk, with what its own move would log; a component sold out of a "uos" product keeps its quantity.
TEST_F(RecipeDeductionTest, ARecipeOfManyComponentsMovesAndLogsEachOne) {
  Add({1, "Platter", 10});
  for (int c = 2; c <= 71; ++c) {
    Add({c, QString("Part %1").arg(c), 100, c == 40 ? "uos" : "unit"});
    // The amounts cycle through 0.25, 0.5, 0.75 and 1, so a change logged for a neighbouring part
    // would show. They are exact in binary, which allows EXPECT_DOUBLE_EQ. Part 2 needs 0.75 and
    // changes by -1.5.
    Link(1, c, 0.25 * (c % 4 + 1));
  }
  Deduct(1, -2, 501);
  const auto rows = LogRows("PRODUCTID, QTY, QTYT, QTYVAR, QTYOLD, QTYTOLD, PRODUCTNAME, CATEGORY, VATINC, NOTES, USER_NOTE, "
                            "STOCKTAKEID, USERID, RETAILTYPE, ITEMCODE, COSTPRICE, PRICEUPDATE, QTY_SINGLE");
  ASSERT_EQ(rows.size(), 70);
  const QVariantList trace = LogRows("OTID_LINK").first();
  for (int c = 2; c <= 71; ++c) {
    SCOPED_TRACE(c);
    const QVariantList& r = rows[c - 2];
    const double change = -2 * 0.25 * (c % 4 + 1);
    EXPECT_EQ(r[0].toInt(), c);
    EXPECT_DOUBLE_EQ(r[1].toDouble(), change);
    EXPECT_DOUBLE_EQ(r[2].toDouble(), change);
    EXPECT_DOUBLE_EQ(r[3].toDouble(), change);
    EXPECT_DOUBLE_EQ(r[4].toDouble(), 100);
    EXPECT_DOUBLE_EQ(r[5].toDouble(), 0);
    EXPECT_EQ(r[6].toString(), QString("Part %1").arg(c));
    EXPECT_EQ(r[7].toString(), "FOOD");
    EXPECT_EQ(r[8].toString(), "yes");
    EXPECT_EQ(r[9].toString(), "Make_Update_Product_Qty");
    EXPECT_EQ(r[10].toString(), "Make_Update_Product_Qty");
    EXPECT_EQ(r[11].toInt(), -1);
    EXPECT_EQ(r[12].toInt(), 7);
    EXPECT_EQ(r[13].toString(), "RetailPrice");
    EXPECT_TRUE(r[14].isNull() || r[14].toString().isEmpty());
    EXPECT_EQ(platform::Currency::FromVariant(r[15]), platform::Currency());
    EXPECT_FALSE(r[16].toBool());
    EXPECT_DOUBLE_EQ(r[17].toDouble(), 0);
    EXPECT_NEAR(Qty(c), c == 40 ? 100 : 100 + change, 1e-4);
  }
  EXPECT_EQ(LogRows("OTID_LINK", "OTID_LINK = ?", {trace[0]}).size(), 70);
}

// The "formula" link on the sold product stops the deduction in both directions. As an ordinary
// recipe, four breads would take 4 * 0.5 = 2 flour.
TEST_F(RecipeDeductionTest, AFormulaProductMovesNothingNotEvenItsPacks) {
  Add({1, "Bread", 10});
  Add({2, "Flour", 50});
  Add({3, "Bread twin pack", 5});
  Link(1, 2, 0.5, "formula");
  Link(3, 1, 2, "consists");
  Deduct(1, -4);
  EXPECT_DOUBLE_EQ(Qty(2), 50);
  EXPECT_DOUBLE_EQ(Qty(3), 5);
  EXPECT_TRUE(LogRows("PRODUCTID").isEmpty());
}

TEST_F(RecipeDeductionTest, ASixPackFollowsItsCans) {
  Add({1, "Can", 54});  // the caller already took 6 cans out
  Add({2, "Six-pack", 10});
  Add({3, "Tray of four six-packs", 3});
  Link(2, 1, 6, "consists");
  Link(3, 2, 4, "Consists");
  // A pack's stock is set from its component's stock, not lowered by the change: 54 / 6 = 9, then
  // 9 / 4 = 2.25 trays. Passing the change upwards would leave 2.75 trays. The can's own stock
  // must therefore be reduced before this call.
  Deduct(1, -6);
  EXPECT_DOUBLE_EQ(Qty(2), 9);
  EXPECT_DOUBLE_EQ(Qty(3), 2.25);
  const auto rows = LogRows("PRODUCTID, QTY, QTYOLD, QTYVAR, NOTES");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toInt(), 2);
  // Unlike a component row, a pack row holds the new stock in QTY; the change is in QTYVAR alone.
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 9);
  EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 10);
  EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), -1);
  EXPECT_EQ(rows[0][4].toString(), "note");
}

TEST_F(RecipeDeductionTest, AConsistsLinkOfQuantityZeroIsSkipped) {
  Add({1, "Can", 54});
  Add({2, "Broken pack", 10});
  Add({3, "Six-pack", 10});
  Link(2, 1, 0, "consists");
  Link(3, 1, 6, "consists");
  // A quantity of 0 cannot divide the 54 cans. That link is passed over and the next one still
  // handled: 54 / 6 = 9.
  ASSERT_NO_THROW(Deduct(1, -6));
  EXPECT_DOUBLE_EQ(Qty(2), 10);
  EXPECT_DOUBLE_EQ(Qty(3), 9);
}

TEST_F(RecipeDeductionTest, OtherRecipesUsingTheComponentAreNoPacksOfIt) {
  Add({1, "Bun", 60});
  Add({2, "Bag of six buns", 10});
  Add({3, "Burger", 7});
  Link(2, 1, 6, "consists");
  // Taken for a pack, the burger would be set to 60 / 1 = 60. The bag already matches its buns at
  // 60 / 6 = 10.
  Link(3, 1, 1, "units");
  Link(4, 1, 1, "formula");
  Deduct(1, -1);
  EXPECT_DOUBLE_EQ(Qty(2), 10);
  EXPECT_DOUBLE_EQ(Qty(3), 7);
}

TEST_F(RecipeDeductionTest, APackOpensOnlyWhenTheComponentRunsOut) {
  struct Case {
    double cans;
    double casesAfter;
    double cansAfter;
  };
  // Stock of exactly 0 opens nothing. At -1 one case is opened and its cans added: -1 + 24 = 23.
  // Such a pack is not kept in step either, as 3 cans leave 5 cases and not 3 / 24.
  const Case cases[] = {{0, 5, 0}, {3, 5, 3}, {-1, 4, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cans);
    // Each round uses ids 1 and 2 again, so the rows of the round before go first.
    ExecSql(Sql(), "delete from MAKE where PRODUCTID = 2");
    ExecSql(Sql(), "delete from PRODUCT where PRODUCTID in (1, 2)");
    Add({1, "Can", c.cans});
    Add({2, "Case of 24", 5});
    Link(2, 1, 24, "consists", true, 1);
    Deduct(1, -1);
    EXPECT_DOUBLE_EQ(Qty(2), c.casesAfter);
    EXPECT_DOUBLE_EQ(Qty(1), c.cansAfter);
  }
}

TEST_F(RecipeDeductionTest, ProductsThatKeepTheirQuantity) {
  Add({1, "Platter", 10});
  Add({2, "Sauce by weight", 5, "uos"});
  // The "uos" unit and the flag in the fourth field each keep a quantity on their own; this
  // product has only the flag.
  Add({3, "Linked side", 5, "unit", true});
  Add({4, "Chips", 5});
  Link(1, 2, 1);
  Link(1, 3, 1);
  Link(1, 4, 1);
  Deduct(1, -1);
  EXPECT_DOUBLE_EQ(Qty(2), 5);
  EXPECT_DOUBLE_EQ(Qty(3), 5);
  EXPECT_DOUBLE_EQ(Qty(4), 4);
  // Each is still logged as adjusted.
  EXPECT_EQ(LogRows("PRODUCTID").size(), 3);
}

TEST_F(RecipeDeductionTest, LocationsFollowTheSettingAndFallBackToTheMainStore) {
  Burger();
  Location(-999, "MAIN STORE", 0);
  Location(2, "BAR", 40);
  struct Case {
    bool perLocation;
    QString location;
    double bunMain;
    double bunBar;
  };
  // Each case takes one burger from where it should land.
  const Case cases[] = {
      {false, "Bar", 99, 40},      // the setting off: always the main store
      {true, "Bar", 99, 39},       // a known location
      {true, "Cellar", 98, 39},    // no LOCATION row carries it
      {true, "", 97, 39},
      {true, "main store", 96, 39},
  };
  // Stock runs on from case to case, so the order of the table matters: one bun leaves the bar in
  // the second case, and the main store falls from 99 to 96 over the last three. The setting is
  // changed on the same object and must be read at each call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString() + (c.perLocation ? " on" : " off"));
    Recipes().QtyAdjustFromLocation = c.perLocation;
    Deduct(1, -1, 0, c.location);
    EXPECT_NEAR(Qty(2), c.bunMain, 1e-6);
    EXPECT_NEAR(LocQty(2, "BAR"), c.bunBar, 1e-6);
  }
}

TEST_F(RecipeDeductionTest, ANewLocationRowTakesItsKeyFromTheGenerator) {
  Burger();
  // Makes BAR known through a row of another product, so the mince has no row there and the
  // deduction must add one.
  Location(-999, "BAR", 0);
  Recipes().QtyAdjustFromLocation = true;
  Deduct(1, -2, 0, "bar");
  QSqlQuery q = ExecSql(Sql(), "select RACKID, LOCATION, QUANTITY, QUANTITYADDED from LOCATION where TABLEID = 4");
  ASSERT_TRUE(q.next());
  // A gen_id step of 0 reads the generator without moving it. A key above that value could be
  // handed out again later.
  QSqlQuery gen = ExecSql(Sql(), "select gen_id(GEN_LOCATION_RACKID, 0) from RDB$DATABASE");
  ASSERT_TRUE(gen.next());
  EXPECT_GT(q.value(0).toInt(), 0);
  EXPECT_LE(q.value(0).toInt(), gen.value(0).toInt());
  EXPECT_EQ(q.value(1).toString(), "BAR");
  EXPECT_NEAR(q.value(2).toDouble(), -0.24, 1e-6);
  EXPECT_NEAR(q.value(3).toDouble(), -0.24, 1e-6);
  EXPECT_EQ(Count("select count(distinct RACKID) from LOCATION"), Count("select count(*) from LOCATION"));
  // A "uos" product keeps its main-store quantity, but its location stock moves.
  Add({10, "Oil", 5, "uos"});
  Link(3, 10, 1);
  Deduct(3, -1, 0, "BAR");
  EXPECT_DOUBLE_EQ(Qty(10), 5);
  EXPECT_NEAR(LocQty(10, "BAR"), -1, 1e-6);
}

TEST_F(RecipeDeductionTest, AZeroChangeForASaleRemovesItsNewestTrace) {
  Burger();
  Deduct(1, -1, 900);
  Deduct(1, -3, 900);
  Deduct(1, -1, 901);
  // Of sale 900 only the -3 goes; its earlier -1 stays, and so does the later row of sale 901.
  Deduct(1, 0, 900);
  QSqlQuery q = ExecSql(Sql(), "select TRP_OPENTABLEID, TRP_QUANTITY from TRACK_RECIPE order by TRP_ID");
  QList<QPair<int, double>> left;
  while (q.next()) left << qMakePair(q.value(0).toInt(), q.value(1).toDouble());
  EXPECT_EQ(left, (QList<QPair<int, double>>{{900, -1}, {901, -1}}));
}

// The log and the recipe trace tell only of stock that moved: they go with the caller's transaction.
TEST_F(RecipeDeductionTest, LogRowsAndTheTraceCommitOrRollBackWithTheStock) {
  Burger();
  // Committed first, or the rollback below would remove the products along with the deduction.
  Tx().Commit();
  Tx().StartTransaction();
  Deduct(1, -2, 501);
  Tx().Rollback();
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(2), 100);
  EXPECT_EQ(Count("select count(*) from TRACK_RECIPE"), 0);
  EXPECT_TRUE(LogRows("PRODUCTID").isEmpty());

  Deduct(1, -2, 502);
  Tx().Commit();
  Tx().StartTransaction();
  EXPECT_LT(Qty(2), 100);
  EXPECT_EQ(Count("select count(*) from TRACK_RECIPE"), 1);
  EXPECT_EQ(LogRows("PRODUCTID").size(), 3);
}

TEST_F(RecipeDeductionTest, SheetLinesAreUpdatedInPlaceKeepingTheirNote) {
  RStockChange row;
  row.ProductID = 5;
  row.StockTakeID = 77;
  row.QTY = 3;
  row.Note = "first";
  StockLog().SaveTrackQtyUpdate(row);
  // From here a line with the same stock-take and product is updated: QTY becomes 8 and USER_NOTE
  // "second", while NOTES stays "first".
  row.UpdateInSheet = true;
  row.QTY = 8;
  row.Note = "second";
  StockLog().SaveTrackQtyUpdate(row);
  // Product 6 has no line in the sheet yet, so the same call inserts one and fills both note
  // fields.
  row.ProductID = 6;
  StockLog().SaveTrackQtyUpdate(row);
  const auto rows = LogRows("PRODUCTID, QTY, NOTES, USER_NOTE");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (QVariantList{5, 8.0, "first", "second"}));
  EXPECT_EQ(rows[1], (QVariantList{6, 8.0, "second", "second"}));
}

}  // namespace

namespace {

// The server goes while a sold line's recipe is read: the till hears the lost link, never the statement.
TEST_F(RecipeDeductionTest, AServerLostWhileDeductingIsALostLinkWithoutStatementText) {
  Burger();
  Tx().Commit();
  auto server = MoveToPrivateServer();
  server->Kill();
  try {
    Deduct(1, -2, 501);
    ADD_FAILURE() << "no failure";
  } catch (const ELinkLost& e) {
    EXPECT_TRUE(e.Message().startsWith(kLostLinkMessage)) << e.Message().toStdString();
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << e.Message().toStdString();
  }
  // ADD_FAILURE does not leave the test, so the server is started again after a wrong result too.
  server->Restart();
}

}  // namespace
