// The stock valuation, the stock-holding snapshot, the stock reports' quantities-used query and the
// framing audit rows, on a real store database.
#include <QtSql/QSqlQuery>

#include "pos/core/DMod8U.h"
#include "pos/stockservices/StockValuation.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DataSet.h"

namespace {

using namespace stocktest;

// Filled by position, so a new field belongs at the end. A case gives the fields up to the last
// one it needs, and the rest fall back to a product without VAT, flags or link. Prices are text,
// which keeps them out of floating point.
struct RItem {
  int id;
  double qty;          // own quantity
  double located = 0;  // quantity in a location besides
  const char* cost = "0";
  const char* retail = "0";
  const char* vatInc = "no";
  const char* consignment = "no";
  const char* bom = "no";
  bool linked = false;
  const char* wholesale = "0";
};

class StockValuationTest : public StockServicesTest {
protected:
  // OTHER is written as 0, which the test of the other price columns counts on. Nothing is
  // committed here; the valuation reads the rows within the same open transaction.
  void Item(const RItem& i) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, UNIT, COSTPRICE, RETAILPRICE, WHOLESALE, "
            "OTHER, VATINC, CONSIGNMENT, BOM, PLINKEDFLAG) values (?, ?, 'FOOD', ?, 'unit', ?, ?, ?, 0, ?, ?, ?, ?)",
            {i.id, QString("Product %1").arg(i.id), i.qty, i.cost, i.retail, i.wholesale, i.vatInc, i.consignment,
             i.bom, i.linked});
    if (i.located != 0)
      ExecSql(Sql(), "insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (?, 'BACK STORE', ?)",
              {i.id, i.located});
  }
  stock::RStockValue Value(const QString& column = "RETAILPRICE") { return Form->CostSellingInStock(column); }
  int Snapshots() { return Count("select count(*) from STOCKHOLDING"); }
};

TEST_F(StockValuationTest, StockIsValuedAtItsOwnAndLocationQuantities) {
  struct Case {
    const char* name;
    std::vector<RItem> items;
    const char* cost;
    const char* sell;
    const char* selExcl;
    const char* gp;
    double gpPercent;
    int count;
  };
  // Quantity is own plus location stock. In the first case the cost is 2 x 10 + (1 + 2) x 4 = 32
  // and the selling value 2 x 15 + 3 x 6 = 48, which leaves 16, a third of 48. In the VAT case 115
  // holds 15 percent VAT, so 100 counts for the gross profit: 100 - 80 = 20, or 20 percent.
  const Case cases[] = {
      {"two products, one partly in a location",
       {{1, 2, 0, "10", "15"}, {2, 1, 2, "4", "6"}},
       "32", "48", "48", "16", 100.0 / 3, 2},
      {"stock only in a location", {{1, 0, 3, "10", "15"}}, "30", "45", "45", "15", 100.0 / 3, 1},
      {"a linked product and an empty one are left out",
       {{1, 2, 0, "10", "15"}, {2, 5, 1, "4", "6", "no", "no", "no", true}, {3, 0, 0, "7", "9"}},
       "20", "30", "30", "10", 100.0 / 3, 1},
      {"a VAT-inclusive price counts without its VAT", {{1, 1, 0, "80", "115", "yes"}}, "80", "115", "100", "20", 20, 1},
      {"a location that cancels the own quantity", {{1, 2, -2, "10", "15"}}, "0", "0", "0", "0", 0, 0},
      {"negative stock lowers the value", {{1, 3, 0, "10", "15"}, {2, -1, 0, "10", "15"}}, "20", "30", "30", "10",
       100.0 / 3, 2},
      {"an empty store", {}, "0", "0", "0", "0", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from LOCATION");
    ExecSql(Sql(), "delete from PRODUCT");
    for (const RItem& i : c.items) Item(i);
    const stock::RStockValue v = Value();
    EXPECT_EQ(v.Tot_Cost, M(c.cost));
    EXPECT_EQ(v.TotSell, M(c.sell));
    EXPECT_EQ(v.Tot_SelExcl, M(c.selExcl));
    EXPECT_EQ(v.TotGP, M(c.gp));
    EXPECT_NEAR(v.Tot_GP, c.gpPercent, 1e-9);
    // This counts products with stock, not units: the first case has 5 units and expects 2. A
    // product whose quantities cancel out is not counted, while one with negative stock is.
    EXPECT_EQ(v.Tot_ItemCount, c.count);
    EXPECT_TRUE(v.pQryCalculate);
  }
}

TEST_F(StockValuationTest, ConsignmentAndRawMaterialAreValuedApartAndBomCostStaysOutOfTheGrossProfit) {
  Item({1, 2, 0, "10", "15"});                           // own stock: 20 at cost, 30 to sell
  Item({2, 1, 0, "40", "57.5", "yes", "yes", "no"});     // consignment: 50 without VAT
  Item({3, 4, 0, "5", "8", "no", "no", "yes"});          // raw material: 20 at cost, 32 to sell
  // With both flags set the item belongs to neither special group, so its 1 at cost and 2 to sell
  // must be missing from the consignment and raw material figures below.
  Item({4, 1, 0, "1", "2", "no", "yes", "yes"});         // both flags: own stock
  const stock::RStockValue v = Value();
  // 20 + 40 + 20 + 1 = 81 at cost and 30 + 57.5 + 32 + 2 = 121.5 to sell. Without VAT the
  // consignment price drops to 57.5 / 1.15 = 50, which gives 30 + 50 + 32 + 2 = 114.
  EXPECT_EQ(v.Tot_Cost, M("81"));
  EXPECT_EQ(v.TotSell, M("121.5"));
  EXPECT_EQ(v.Tot_SelExcl, M("114"));
  // 114 without VAT less the cost of all but the raw material (81 - 20).
  EXPECT_EQ(v.TotGP, M("53"));
  EXPECT_NEAR(v.Tot_GP, 53.0 / 114 * 100, 1e-9);
  EXPECT_EQ(v.Tot_Con_Cost, M("40"));
  EXPECT_EQ(v.Tot_Con_Sell, M("57.5"));
  EXPECT_EQ(v.Tot_Con_SelExcl, M("50"));
  EXPECT_EQ(v.GP_CON, M("10"));
  EXPECT_NEAR(v.GP_CON_PER, 20, 1e-9);
  EXPECT_EQ(v.Tot_BOM_Cost, M("20"));
  EXPECT_EQ(v.Tot_BOM_Sell, M("32"));
  EXPECT_EQ(v.Tot_BOM_SelExcl, M("32"));
  EXPECT_EQ(v.GP_BOM, M("12"));
  EXPECT_NEAR(v.GP_BOM_PER, 37.5, 1e-9);

  // The screen's blocks: the shop's own stock is everything less consignment and raw material.
  const stock::RValueBlocks b = stock::StockValueBlocks(v);
  // The block's selling value is built up from cost and gross profit, 81 + 53 = 134. It is 20
  // above the valuation's 114, because the gross profit leaves out the raw material's cost while
  // the total cost includes it.
  EXPECT_EQ(b.TotalInventory.SellingExcl, M("134"));  // cost + gross profit
  // What is left are items 1 and 4: cost 81 - 40 - 20 = 21 and selling value 114 - 50 - 32 = 32,
  // so the gross profit is 11 on 32.
  EXPECT_EQ(b.StockHolding.CostExcl, M("21"));
  EXPECT_EQ(b.StockHolding.SellingExcl, M("32"));
  EXPECT_EQ(b.StockHolding.SellingIncl, M("32"));
  EXPECT_NEAR(b.StockHolding.GP, 11.0 / 32 * 100, 1e-9);
  EXPECT_EQ(b.OnConsignment.SellingExcl, M("50"));
  EXPECT_EQ(b.RawMaterial.SellingExcl, M("32"));
}

// The valuation and ShownStockTotals must agree to the cent on the same stock, so a change to how
// one of them reads flags, VAT or linked products has to be matched in the other.
TEST_F(StockValuationTest, TheInventorysTotalsTellTheFlagsApartAsTheValuationDoes) {
  // Flags as stores hold them: plain, in other cases, with white space round them, empty, missing, unknown.
  const QVariant spellings[] = {"yes", "no", "Yes", "NO", " no", "no ", "\tno", "YeS", "", QVariant(), "x"};
  const int n = int(std::size(spellings));
  int id = 0;
  // Every pair of spellings gets one product, 11 x 11 = 121 in all. The remainders spread the
  // other values: own quantities of -1, 0 and 1, costs from 1 to 7, prices from 2 to 6 and a
  // linked product at every thirteenth id. Odd ids have 2 more in a location, so totals run from
  // -1 to 3.
  for (const QVariant& consignment : spellings)
    for (const QVariant& bom : spellings) {
      ++id;
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, UNIT, COSTPRICE, RETAILPRICE, VATINC, "
              "CONSIGNMENT, BOM, PLINKEDFLAG) values (?, ?, 'FOOD', ?, 'unit', ?, ?, ?, ?, ?, ?)",
              {id, QString("Product %1").arg(id), id % 3 - 1, 1 + id % 7, 2 + id % 5, spellings[id % n], consignment,
               bom, id % 13 == 0});
      if (id % 2) ExecSql(Sql(), "insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (?, 'BACK', 2)", {id});
    }
  const stock::RStockValue v = Value();
  const stock::RStockValue shown = stock::ShownStockTotals(Sql(), "RETAILPRICE", 15);
  EXPECT_EQ(shown.Tot_Cost, v.Tot_Cost);
  EXPECT_EQ(shown.TotSell, v.TotSell);
  EXPECT_EQ(shown.Tot_SelExcl, v.Tot_SelExcl);
  EXPECT_EQ(shown.TotGP, v.TotGP);
  EXPECT_NEAR(shown.Tot_GP, v.Tot_GP, 1e-9);
  EXPECT_EQ(shown.Tot_BOM_Cost, v.Tot_BOM_Cost);
  // The table reaches every group: raw material, VAT-inclusive prices.
  EXPECT_NE(v.Tot_BOM_Cost, M("0"));
  EXPECT_NE(v.Tot_SelExcl, v.TotSell);

  // One raw material item spelt otherwise: its cost stays out of the gross profit, its VAT out of the value.
  ExecSql(Sql(), "delete from LOCATION");
  ExecSql(Sql(), "delete from PRODUCT");
  Item({1, 2, 0, "10", "15"});
  // Here "YES" and "Yes" must read as yes, and a tab before no as no. The item has 1 + 1 = 2 in
  // stock: 8 at cost, 23 to sell and 20 without the 15 percent VAT. With item 1 that gives 28, 53
  // and 50.
  Item({2, 1, 1, "4", "11.5", "YES", "\tno", "Yes"});
  const stock::RStockValue one = stock::ShownStockTotals(Sql(), "RETAILPRICE", 15);
  EXPECT_EQ(one.Tot_Cost, M("28"));
  EXPECT_EQ(one.TotSell, M("53"));
  EXPECT_EQ(one.Tot_SelExcl, M("50"));
  EXPECT_EQ(one.Tot_BOM_Cost, M("8"));
  EXPECT_EQ(one.TotGP, M("30"));  // 50 less the cost of the own stock (20)
  EXPECT_NEAR(one.Tot_GP, 60, 1e-9);
  ExecSql(Sql(), "delete from LOCATION");
  ExecSql(Sql(), "delete from PRODUCT");
  const stock::RStockValue none = stock::ShownStockTotals(Sql(), "RETAILPRICE", 15);
  EXPECT_EQ(none.Tot_Cost, M("0"));
  EXPECT_EQ(none.TotGP, M("0"));
  EXPECT_EQ(none.Tot_GP, 0);
  EXPECT_THROW(stock::ShownStockTotals(Sql(), "COSTPRICE", 15), platform::Exception);
}

TEST_F(StockValuationTest, OtherPriceColumnsValueTheStockAndNoOtherNameReachesTheStatement) {
  Item({1, 2, 0, "10", "15", "no", "no", "no", false, "12"});
  EXPECT_EQ(Value("WHOLESALE").TotSell, M("24"));
  EXPECT_EQ(Value("OTHER").TotSell, M("0"));
  // A column name cannot be bound as a parameter, so it has to go into the statement as text and
  // must be one of the price columns. COSTPRICE shows that being a column of PRODUCT is not
  // enough.
  for (const char* column : {"COSTPRICE", "RETAILPRICE) from PRODUCT --", ""})
    EXPECT_THROW(Value(column), platform::Exception) << column;
}

TEST_F(StockValuationTest, ASnapshotIsStoredOnlyWithTheFlagOrForced) {
  Item({1, 2, 0, "10", "15"});
  Item({2, 3, 0, "4", "6"});
  Commit();
  Form->SaveStockHolding = false;
  EXPECT_TRUE(Form->Save_Stock_Holding(false));
  EXPECT_EQ(Snapshots(), 0);

  Form->SaveStockHolding = true;
  EXPECT_TRUE(Form->Save_Stock_Holding(false));
  EXPECT_FALSE(Form->SaveStockHolding);
  const QList<QVariantList> rows =
      Rows("select TOTALCOST, TOTALRETAIL, TOTALVALUE, GPPER, DATECAPTURED from STOCKHOLDING");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(Currency::FromVariant(rows[0][0]), M("32"));
  EXPECT_EQ(Currency::FromVariant(rows[0][1]), M("48"));
  EXPECT_EQ(Currency::FromVariant(rows[0][2]), M("16"));
  EXPECT_EQ(Currency::FromVariant(rows[0][3]), M("33.3333"));
  // This holds because the test clock stands still: the time stored during the save equals the
  // time read now.
  EXPECT_EQ(rows[0][4].toDateTime(), platform::Clock::Now());

  EXPECT_TRUE(Form->Save_Stock_Holding(true));
  EXPECT_EQ(Snapshots(), 2);
}

TEST_F(StockValuationTest, AFailedSnapshotKeepsTheFlagAndIsLogged) {
  Item({1, 2, 0, "10", "15"});
  ExecSql(Sql(), "create exception E_NO_SNAPSHOT 'snapshots refused'");
  // Firebird carries out DDL at commit, so the exception is committed before the trigger that
  // names it is created.
  Commit();
  ExecSql(Sql(), "create trigger T_NO_SNAPSHOT for STOCKHOLDING before insert as begin exception E_NO_SNAPSHOT; end");
  Commit();
  Form->SaveStockHolding = true;
  EXPECT_FALSE(Form->Save_Stock_Holding(false));
  // The flag is what brings the snapshot back: it stays up after a failure, so a later call tries
  // again, as the end of this test does.
  EXPECT_TRUE(Form->SaveStockHolding);
  Commit();
  EXPECT_EQ(Snapshots(), 0);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Save_Stock_Holding' and ERRORLOG containing "
                  "'snapshots refused'"),
            1);

  // Once the store takes it again, the next close stores the snapshot.
  ExecSql(Sql(), "drop trigger T_NO_SNAPSHOT");
  Commit();
  EXPECT_TRUE(Form->Save_Stock_Holding(false));
  EXPECT_FALSE(Form->SaveStockHolding);
  EXPECT_EQ(Snapshots(), 1);
}

// Sales in both sale periods, each with a sold line, a modifier option and recipe consumption.
class SoldIncludingRecipesTest : public StockServicesTest {
protected:
  // Sale uses the burger as the sold line, cheese as the modifier and the bun as the recipe
  // ingredient. The costs 20, 3 and 1 and the stocks 50, 40 and 100 come back unchanged in the
  // report's rows.
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Burger", 50, "20.0000", "60.0000"});
    Add({2, "Cheese", 40, "3.0000", "5.0000"});
    Add({3, "Bun", 100, "1.0000", "2.0000"});
  }
  // A sale of `burgers` with one modifier of `cheese` and recipe lines using `buns` (from sheet 0) and
  // `wasted` buns (on a write-off sheet).
  void Sale(bool permanent, int id, const QDateTime& at, const char* state, double burgers, double cheese, double buns,
            double wasted) {
    // Just these three tables differ between the periods. ORDERS, TRACK_RECIPE and TRACKQTYUPDATE
    // are shared and tie their rows to a sale by its id, so ids must be unique over both periods,
    // and below 50000 because the second rows take id + 50000.
    const QString sales = permanent ? "OPENTABEL" : "OPENTABLETEMP";
    const QString links = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
    const QString sold = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
    ExecSql(Sql(), "insert into " + sales + " (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT) values (?, ?, ?, ?)",
            {id, at, at.date(), state});
    ExecSql(Sql(), "insert into " + sold + " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, 1, "
                                           "'Burger', 'FOOD')",
            {id});
    ExecSql(Sql(), "insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, INVDATE, COMMENT) "
                                            "values (?, ?, ?, ?, ?, ?)",
            {id, id, id, burgers, at.date(), state});
    ExecSql(Sql(),
            "insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY, INS_M_PNAME, INS_M_CATEGORY) values "
            "(?, ?, 1, 2, ?, 'Cheese', 'DAIRY')",
            {id, id, cheese});
    ExecSql(Sql(), "insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY) values (?, ?, 1, -1, 9)",
            {id + 50000, id});  // an instruction without a product
    ExecSql(Sql(), "insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) values "
                   "(?, ?, ?, 1, ?)",
            {id, id, at, burgers});
    // Stock movements are negative when buns are used up, and the report turns the sign back. A
    // line on sheet 0 is reported as Recipe, one on another sheet, here 7, as Recipe Write Off.
    ExecSql(Sql(), "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, QTY, "
                   "OTID_LINK) values (?, 0, 3, 'Bun', 'BAKERY', ?, ?)",
            {id, -buns, id});
    ExecSql(Sql(), "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, QTY, "
                   "OTID_LINK) values (?, 7, 3, 'Bun', 'BAKERY', ?, ?)",
            {id + 50000, -wasted, id});
  }
  // Runs the form's statement on the screen's transaction, so uncommitted sales are seen. The
  // period covers whole days, from 00:00:00 to 23:59:59. The amounts go through Currency to text,
  // which drops trailing zeros, and the rows keep the statement's order.
  QList<QStringList> Report(const QDate& from, const QDate& to) {
    TFDQuery q(&Db->QueltoDBConnection);
    q.Transaction = &Db->MainTransaction;
    q.SQL = Form->Get_Sold_Inc_Mod_Recipe();
    q.SetParam("SDate", QDateTime(from, QTime(0, 0)));
    q.SetParam("EDate", QDateTime(to, QTime(23, 59, 59)));
    q.Open();
    QList<QStringList> rows;
    for (; !q.Eof(); q.Next())
      rows << QStringList{q.FieldValue("CATEGORY").toString(),   q.FieldValue("Origin").toString(),
                          q.FieldValue("PRODUCTNAME").toString(), Currency::FromVariant(q.FieldValue("QuantitySold")).ToString(),
                          Currency::FromVariant(q.FieldValue("CostPrice")).ToString(),
                          Currency::FromVariant(q.FieldValue("Total")).ToString(),
                          QString::number(q.FieldValue("InStock").toDouble())};
    return rows;
  }
};

TEST_F(SoldIncludingRecipesTest, EachOriginCountsInBothSalePeriodsWithCreditsNegative) {
  const QDate d(2026, 3, 10);
  Sale(false, 101, QDateTime(d, QTime(9, 0)), "closed", 2, 1.5, 2, 1);
  // A credit stores its burgers and cheese as positive numbers, and the report makes them
  // negative. Its recipe lines carry the return themselves: -1 bun here is stored as a movement of
  // +1 and reported as -1.
  Sale(false, 102, QDateTime(d, QTime(23, 59, 30)), "credit", 1, 1, -1, -0.5);
  Sale(true, 201, QDateTime(d.addDays(-5), QTime(0, 0, 5)), "closed", 3, 2.25, 3, 2);
  Sale(true, 202, QDateTime(d.addDays(-5), QTime(12, 0)), "credit", 1, 0.5, -1, -0.5);
  // Outside the period, or not finished: none of it counts.
  Sale(true, 203, QDateTime(d.addDays(-6), QTime(23, 59, 59)), "closed", 100, 100, 100, 100);
  // This sale falls one second after the period's last moment and the one above one second before
  // its first, which pins both ends. Their 100 of everything would stand out in the totals.
  Sale(false, 104, QDateTime(d.addDays(1), QTime(0, 0)), "closed", 100, 100, 100, 100);
  Sale(false, 105, QDateTime(d, QTime(10, 0)), "open", 100, 100, 100, 100);
  Sale(false, 106, QDateTime(d, QTime(10, 0)), "void", 100, 100, 100, 100);

  // Closed sales and credits stay on separate rows, but the two periods are added up: 2 + 3 = 5
  // burgers sold and 1 + 1 = 2 credited. Total is quantity times cost, 3.75 x 3 = 11.25. The order
  // is part of the check: by category, then from the highest quantity down.
  const QList<QStringList> expected = {
      // category, origin, name, quantity, cost, total, in stock
      {"BAKERY", "Recipe", "Bun", "5", "1", "5", "100"},
      {"BAKERY", "Recipe Write Off", "Bun", "3", "1", "3", "100"},
      {"BAKERY", "Recipe Write Off", "Bun", "-1", "1", "-1", "100"},  // returned by the credits
      {"BAKERY", "Recipe", "Bun", "-2", "1", "-2", "100"},
      {"DAIRY", "Modifier", "Cheese", "3.75", "3", "11.25", "40"},  // 1.5 + 2.25
      {"DAIRY", "Modifier", "Cheese", "-1.5", "3", "-4.5", "40"},
      {"FOOD", "Sold", "Burger", "5", "20", "100", "50"},
      {"FOOD", "Sold", "Burger", "-2", "20", "-40", "50"},
  };
  EXPECT_EQ(Report(d.addDays(-5), d), expected);
  // A day with no sales lists nothing.
  EXPECT_TRUE(Report(d.addDays(2), d.addDays(3)).isEmpty());
}

TEST_F(SoldIncludingRecipesTest, ModifierQuantitiesAreTakenToTwoPlaces) {
  const QDate d(2026, 3, 10);
  Sale(false, 101, QDateTime(d, QTime(9, 0)), "closed", 1, 0.125, 0, 0);
  const QList<QStringList> rows = Report(d, d);
  const auto cheese = std::find_if(rows.cbegin(), rows.cend(), [](const QStringList& r) { return r[1] == "Modifier"; });
  ASSERT_NE(cheese, rows.cend());
  // 0.125 is rounded up to 0.13. Currency keeps four places, so without the rounding the text
  // would be 0.125.
  EXPECT_EQ((*cheese)[3], "0.13");
}

class FramingAuditTest : public StockServicesTest {
protected:
  // Job 78 has a detail row and a mount but no price line. With it in the tables, a copy taken
  // from the wrong job, or of too many rows, shows up.
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(),
            "insert into FDETAIL (ORDERNUMID, USERID, CLIENTID, TYPEID, FDATE, DUEDATE, DISCOUNT, TOTAL, SHOPPRINT, "
            "QTY, DESCRIPTION, \"FLOAT\", URGENT, MIRROR, BOX) values (77, 3, 12, 2, '2026-03-18 11:00:00', "
            "'2026-03-25 17:00:00', '10', 450.5, 300, '1', 'Wedding photo', 2, true, false, true)");
    ExecSql(Sql(), "insert into FDETAIL (ORDERNUMID, DESCRIPTION) values (78, 'Another job')");
    for (int m : {1, 2})
      ExecSql(Sql(), "insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION, L, R, T, B, ACROSS, DOWN) values (?, 77, "
                     "?, '5', '5', '6', '7', '1', '2')",
              {m, QString("Mount %1").arg(m)});
    ExecSql(Sql(), "insert into FMOUNT (MOUNTID, ORDERNUMID, DESCRIPTION) values (3, 78, 'Mount of the other job')");
    const char* totals[] = {"125.5", "80", "0.0450"};
    for (int p = 1; p <= 3; ++p)
      ExecSql(Sql(), "insert into FPRICELIST (PLIST, ORDERNUMID, DESCRIPTION, TYPE, MEDIUM, SUPPLIER, CODE, COSTCODE, "
                     "TOTAL, PRODUCTID) values (?, 77, ?, 'Frame', 'Wood', 'Frames Ltd', ?, 'CC', ?, ?)",
              {p, QString("Line %1").arg(p), QString("F%1").arg(p), totals[p - 1], QString::number(500 + p)});
    Commit();
  }
  // What the framing-job finder does before deleting job 77.
  void KeepJob() {
    // The detail goes by the job number, mounts and price lines by their own ids, so the caller
    // has to make one call for each row.
    Form->TrackFDetail(77);
    for (int m : {1, 2}) Form->TrackFMount(m);
    for (int p : {1, 2, 3}) Form->TrackFPriceL(p);
    Commit();
  }
};

TEST_F(FramingAuditTest, AJobWithTwoMountsAndThreePriceLinesLeavesOneTwoAndThreeCopies) {
  KeepJob();
  EXPECT_EQ(Count("select count(*) from TRACKFDETAIL where ORDERNUMID = 77"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKFMOUNT where ORDERNUMID = 77"), 2);
  EXPECT_EQ(Count("select count(*) from TRACKFPRICELIST where ORDERNUMID = 77"), 3);
  // The counts without a filter add up to the same 1 + 2 + 3, so nothing of job 78 was copied.
  EXPECT_EQ(Count("select count(*) from TRACKFDETAIL") + Count("select count(*) from TRACKFMOUNT") +
                Count("select count(*) from TRACKFPRICELIST"),
            6);

  const QList<QVariantList> detail =
      Rows("select DDATE, DTIME, DUSERID, TYPEID, \"FLOAT\", CLIENTID, TOTAL, SHOPPRINT, FDATE, DUEDATE, DISCOUNT, "
           "DESCRIPTION, URGENT, MIRROR, BOX, FDTRACK from TRACKFDETAIL");
  const QVariantList& r = detail[0];
  EXPECT_EQ(r[0].toDate(), QDate(2026, 3, 20));
  EXPECT_EQ(r[1].toDateTime(), platform::Clock::Now());
  EXPECT_EQ(r[2].toInt(), backoffice::kHolder);
  EXPECT_EQ(r[3].toInt(), 2);
  EXPECT_EQ(r[4].toInt(), 2);
  EXPECT_EQ(Currency::FromVariant(r[5]), M("12"));
  EXPECT_EQ(Currency::FromVariant(r[6]), M("450.5"));
  EXPECT_EQ(Currency::FromVariant(r[7]), M("300"));
  EXPECT_EQ(r[8].toDateTime(), QDateTime(QDate(2026, 3, 18), QTime(11, 0)));
  EXPECT_EQ(r[9].toDateTime(), QDateTime(QDate(2026, 3, 25), QTime(17, 0)));
  EXPECT_EQ(r[10].toString(), "10");
  EXPECT_EQ(r[11].toString(), "Wedding photo");
  EXPECT_TRUE(r[12].toBool());
  EXPECT_FALSE(r[13].toBool());
  EXPECT_TRUE(r[14].toBool());
  EXPECT_GT(r[15].toInt(), 0);

  EXPECT_EQ(Rows("select MOUNTID, DESCRIPTION, L, R, T, B, ACROSS, DOWN, DUSERID from TRACKFMOUNT order by MOUNTID"),
            (QList<QVariantList>{{1, "Mount 1", "5", "5", "6", "7", "1", "2", backoffice::kHolder},
                                 {2, "Mount 2", "5", "5", "6", "7", "1", "2", backoffice::kHolder}}));
  // Totals and products kept as text: the amount as it reads, not the column's four places.
  EXPECT_EQ(Rows("select PLIST, DESCRIPTION, TYPE, MEDIUM, SUPPLIER, CODE, COSTCODE, TOTAL, PRODUCTID from "
                 "TRACKFPRICELIST order by PLIST"),
            (QList<QVariantList>{{1, "Line 1", "Frame", "Wood", "Frames Ltd", "F1", "CC", "125.5", "501"},
                                 {2, "Line 2", "Frame", "Wood", "Frames Ltd", "F2", "CC", "80", "502"},
                                 {3, "Line 3", "Frame", "Wood", "Frames Ltd", "F3", "CC", "0.045", "503"}}));
  // Each copy has its own key.
  EXPECT_EQ(Count("select count(distinct TRACKPRICEID) from TRACKFPRICELIST"), 3);
}

TEST_F(FramingAuditTest, TheCopyIsOfTheRowTheIdNamesWhereverTheSharedTablesStand) {
  // The framing screens' shared tables stand on the other job's rows.
  DMod8->FDetail.Open();
  // A copy that read the shared tables' current row would store job 78 or mount 3 here, so
  // TrackFDetail and TrackFMount have to look the row up by the id they are given.
  ASSERT_TRUE(DMod8->FDetail.Locate("ORDERNUMID", 78));
  DMod8->FMount.Open();
  ASSERT_TRUE(DMod8->FMount.Locate("MOUNTID", 3));
  Form->TrackFDetail(77);
  Form->TrackFMount(2);
  Commit();
  EXPECT_EQ(Rows("select ORDERNUMID, DESCRIPTION from TRACKFDETAIL"), (QList<QVariantList>{{77, "Wedding photo"}}));
  EXPECT_EQ(Rows("select MOUNTID, ORDERNUMID, DESCRIPTION from TRACKFMOUNT"), (QList<QVariantList>{{2, 77, "Mount 2"}}));
  // An id that names no row copies nothing.
  Form->TrackFDetail(999);
  Form->TrackFMount(999);
  Form->TrackFPriceL(999);
  Commit();
  EXPECT_EQ(Count("select count(*) from TRACKFDETAIL"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKFMOUNT"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKFPRICELIST"), 0);
}

TEST_F(FramingAuditTest, ACopyRolledBackWithItsDeletionLeavesNothing) {
  // The copy is written on the screen's transaction: a deletion that fails takes its copy with it.
  Form->TrackFMount(1);
  ExecSql(Sql(), "delete from FMOUNT where MOUNTID = 1");
  // The rollback plays the part of a failed deletion. Both the copy and the deletion run on
  // MainTransaction, so they vanish together; a copy committed on its own would record a deletion
  // that never took place.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Count("select count(*) from TRACKFMOUNT"), 0);
  EXPECT_EQ(Count("select count(*) from FMOUNT where MOUNTID = 1"), 1);
}

}  // namespace
