// A sale of a product whose formula asks for automatic production: the run is produced inside the sale's
// final save, and a failure in the run leaves neither the sale nor the run.
#include "pos/sales/tests/SaleTestSupport.h"
#include "pos/stockservices/StockServiceHooks.h"

namespace {

using saletest::Line;

// Sells one bowl of soup through the store's final save and checks that the automatic production
// run is written, or undone, together with the sale. SetUp puts the soup, its two ingredients and
// a formula for twelve bowls into the store and commits them; each test may then alter the
// formula, add a failing trigger or change the stock before it saves. A parameterised fixture on
// top of this one repeats the sale for different trigger levels. The expected stocks follow from
// one bowl sold, twelve made and the formula's quantities per bowl.
class ManufactureSaleTest : public saletest::SaleDbTest {
protected:
  void SetUp() override {
    SaleDbTest::SetUp();
    // Has to come before the first sale is saved, as the sale tests count on the stock services
    // being hooked in by then.
    stock::InstallStockServiceHooks();
    const auto product = [&](int id, const QString& name, double qty, const char* cost) {
      ExecSql(Main(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
              "RETAILPRICE, VATINC, BOM) values (?, ?, 'FOOD', ?, 0, 'unit', ?, 30, 'yes', 'no')",
              {id, name, qty, cost});
    };
    product(1, "Soup", 2, "5.0000");
    product(2, "Carrots", 100, "0.5000");
    product(3, "Onions", 100, "0.2500");
    // Twelve bowls are made whenever a bowl is sold: 3 carrots and 2 onions a bowl.
    ExecSql(Main(), "insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_AUTOMAN, FOR_AUTOMAN_QTY, "
                    "FOR_TRIGGERALWAYS, FOR_TRIGGERQTY) values (9, 'Soup pot', 1, true, 12, true, 0)");
    // FBOM_QTY is the quantity for one bowl, so a run of 12 takes 12 x 3 = 36 carrots and 12 x 2 =
    // 24 onions.
    ExecSql(Main(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_TYPE) "
                    "values (1, 9, 2, 3, 'item')");
    ExecSql(Main(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_TYPE) "
                    "values (2, 9, 3, 2, 'item')");
    // Committed so that a sale that is rolled back takes only its own work with it and not these
    // products and the formula.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  double Stock(int pid) { return Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {pid}).toDouble(); }
};

TEST_F(ManufactureSaleTest, SaleProducesInItsOwnSave) {
  AddLines({Line(1, "Soup", 1, 30)});
  ASSERT_TRUE(Store.addProduct(true, true));
  // 2 in stock, 1 sold and 12 made leave 13: the sale and the run both change the same product
  // row, and neither may overwrite the other.
  EXPECT_DOUBLE_EQ(Stock(1), 2 - 1 + 12);
  EXPECT_DOUBLE_EQ(Stock(2), 100 - 36);
  EXPECT_DOUBLE_EQ(Stock(3), 100 - 24);
  EXPECT_EQ(Value("select MAN_STATUS || ' ' || MAN_REFERENCE || ' ' || MAN_DESCRIPTION from MANUFACTURE")
                .toString(),
            "produced MAN10001 Auto Manufacture");
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'"), 1);
  // One line for each product the run moves: the soup in, the carrots and the onions out. The bowl
  // sold is not on this sheet.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                  "where S.STOCKTAKE_TYPE = 'Manufacture'"),
            3);
  // The made product costs what one run of its lines costs: 3 x 0.50 + 2 x 0.25.
  EXPECT_EQ(platform::Currency::FromVariant(Value("select COSTPRICE from PRODUCT where PRODUCTID = 1")),
            platform::Currency::FromString(u"2"));
  // The sale's own line is saved once; running the production inside the save must not write it
  // again.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
}

TEST_F(ManufactureSaleTest, AFailureAfterTheRunsBookingsLeavesTheSaleUnsavedAndNoRun) {
  Ddl("create exception E_TEST_FAIL 'onions are locked'");
  // Fails only when the onions' stock falls. They are the formula's second line, so other work of
  // the run can already be written when the error comes.
  Ddl("create trigger TEST_FAIL_ONIONS for PRODUCT before update as begin if (new.PRODUCTID = 3 and "
      "new.QUANTITY < old.QUANTITY) then exception E_TEST_FAIL; end");
  AddLines({Line(1, "Soup", 1, 30)});
  {
    testsupport::ScopedDialogs dialogs;
    // The user is shown the database's own error text.
    dialogs->ExpectMessage("onions are locked");
    EXPECT_FALSE(Store.addProduct(true, true));
  }
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count("select count(*) from MANUFACTURE"), 0);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'"), 0);
  // The soup is back at 2, neither 1 (sold) nor 13 (sold and made), so the sale's own deduction is
  // undone along with the run's bookings.
  for (const auto& [pid, qty] : {std::pair{1, 2.0}, {2, 100.0}, {3, 100.0}}) EXPECT_DOUBLE_EQ(Stock(pid), qty) << pid;
}

// FBOM_COST is the price of one unit: the gas adds 2 x 1.50 = 3.00 to the 2.00 of the ingredients.
// Multiplying by the quantity a second time would add 6.00 and give 8.
TEST_F(ManufactureSaleTest, ACostLineCountsItsCostOnceInTheMadeProductsCost) {
  // Gas for the pot: 2 units at 1.50.
  ExecSql(Main(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, "
                  "FBOM_DESCRIPTION, FBOM_TYPE) values (3, 9, -1, 2, 1.5, 'Gas', 'variable cost')");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  AddLines({Line(1, "Soup", 1, 30)});
  ASSERT_TRUE(Store.addProduct(true, true));
  // 3 x 0.50 + 2 x 0.25 + the gas's 3.00, not its quantity times its cost once more.
  EXPECT_EQ(platform::Currency::FromVariant(Value("select COSTPRICE from PRODUCT where PRODUCTID = 1")),
            platform::Currency::FromString(u"5"));
}

// When a sale triggers the formula: on every sale, or once the stock left falls below the level.
struct RTriggerCase {
  const char* name;
  // When true, the level plays no part: "EverySale" produces with 50 bowls in stock.
  bool always;
  // The level is compared with the stock after the sale of one bowl, not with stockBefore itself.
  double level, stockBefore;
  bool produced;
};

class ManufactureTriggerTest : public ManufactureSaleTest, public ::testing::WithParamInterface<RTriggerCase> {};

TEST_P(ManufactureTriggerTest, ASaleProducesOnlyWhenItsFormulaAsks) {
  const RTriggerCase& c = GetParam();
  ExecSql(Main(), "update FORMULA set FOR_TRIGGERALWAYS = ?, FOR_TRIGGERQTY = ? where FOR_ID = 9", {c.always, c.level});
  ExecSql(Main(), "update PRODUCT set QUANTITY = ? where PRODUCTID = 1", {c.stockBefore});
  // Committed like the set-up, so the sale starts from the case's formula and stock in a new
  // transaction.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  AddLines({Line(1, "Soup", 1, 30)});
  ASSERT_TRUE(Store.addProduct(true, true));
  EXPECT_EQ(Count("select count(*) from MANUFACTURE where MAN_STATUS = 'produced'"), c.produced ? 1 : 0);
  // For "BelowTheLevel" this is 5 - 1 + 12 = 16; for "AtTheLevel" it is 6 - 1 = 5, with nothing
  // made.
  EXPECT_DOUBLE_EQ(Stock(1), c.stockBefore - 1 + (c.produced ? 12 : 0));
  EXPECT_DOUBLE_EQ(Stock(2), c.produced ? 64 : 100);
}

// The stock left must be strictly below the level. With level 5, a stock of 5 leaves 4 and
// produces, while 6 leaves 5 and does not. With level 0, a stock of 1 leaves 0 and does not
// produce, while 0 leaves -1 and does.
const RTriggerCase kTriggerCases[] = {
    {"EverySale", true, 0, 50, true},
    {"LevelZeroWithStockLeft", false, 0, 2, false},
    {"LevelZeroAtNoneLeft", false, 0, 1, false},
    {"LevelZeroBelowNone", false, 0, 0, true},
    {"BelowTheLevel", false, 5, 5, true},
    {"AtTheLevel", false, 5, 6, false},
};
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ManufactureTriggerTest, ::testing::ValuesIn(kTriggerCases),
                         [](const ::testing::TestParamInfo<RTriggerCase>& i) { return std::string(i.param.name); });

}  // namespace
