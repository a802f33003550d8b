// Order lines on the tablet: the price functions, a product tap into the line array with its hold flag,
// price overrides, button discounts and special windows, and the invoice list with its totals.
#include "warehouse/tablet/TabletModifiers.h"
#include "warehouse/tablet/tests/TabletOrderFixture.h"

namespace {

using platform::Currency;
using tablettest::TabletOrderTest;

// Despite its name, CeilRound_Up rounds to the nearest value and lets a half go away from zero:
// 0.124 becomes 0.12, 0.125 becomes 0.13 and -0.125 becomes -0.13. The halves used here, 0.125,
// 0.375 and 2.5, are exact in binary, so the cases test the rule and not the noise of a decimal
// fraction.
TEST_F(TabletOrderTest, ThePriceFunctionsRoundHalfAwayFromZeroAndKeepTheSignOfThePrice) {
  struct RRound {
    long double num;
    int decimals;
    long double result;
  };
  for (const RRound& c : std::vector<RRound>{{0.125L, 2, 0.13L}, {-0.125L, 2, -0.13L}, {0.124L, 2, 0.12L},
                                             {2.5L, 0, 3.0L}, {-2.5L, 0, -3.0L}, {0.375L, 2, 0.38L}}) {
    SCOPED_TRACE(double(c.num));
    EXPECT_NEAR(double(warehouse::CeilRound_Up(c.num, c.decimals)), double(c.result), 1e-12);
  }
  Rates("15", "0");
  struct RDisc {
    double retail, disc;
    int qty;
    double result;
  };
  // The result is the price less its discount, times the quantity without its sign: 11.50 less 10%
  // is 10.35, times 2 is 20.70. A quantity of -2 gives the same 20.70, and a price of -11.50 gives
  // -20.70 for 2 and for -2 alike.
  for (const RDisc& c : std::vector<RDisc>{{11.50, 10, 2, 20.70},
                                           {10.00, 0, -3, 30.00},
                                           {-11.50, 10, 2, -20.70},
                                           {-11.50, 10, -2, -20.70},
                                           {-5.00, 0, 2, -10.00},
                                           {11.50, 10, -2, 20.70}}) {
    SCOPED_TRACE(testing::Message() << c.retail << " " << c.disc << " " << c.qty);
    EXPECT_NEAR(Order.GetDiscountP(c.retail, c.disc, c.qty), c.result, 1e-9);
  }
  // Both take a unit price and a quantity. At 15 percent, 115 / 1.15 x 2 is 200, and 100 x 1.15 x
  // 2 is 230.
  EXPECT_NEAR(Order.PExclVAT(115, 2), 200, 1e-9);
  EXPECT_NEAR(Order.PInclVAT(100, 2), 230, 1e-9);
}

// A tap raises the quantity of a line that agrees with it and otherwise appends a line. The
// discount is part of that comparison, so the same burger at full price and at 10% off stays on
// two lines, while the kitchen gets one entry per tap in either case.
TEST_F(TabletOrderTest, TwoTapsMakeOneLineAndADiscountedTapAnotherWithTheKitchenToldEachTime) {
  Product(1, "Burger", "11.50", "4.00");
  // A button's discount is found by product, caption and page. The caption is stored in lower case
  // while the button says "Burger -10%", so the comparison has to ignore case.
  DM.Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (1, 1, 'burger -10%', 3, 10)");
  Order.PageNum = 3;
  Tap(1, "Burger");
  Tap(1, "Burger");
  ASSERT_EQ(Order.ProductsSold.size(), 1);
  EXPECT_EQ(Order.ProductsSold[0].Q_Array, 2);
  EXPECT_EQ(Order.ProductsSold[0].P_DiscArray, "no");
  ASSERT_EQ(Order.Kitchen.size(), 2u);
  EXPECT_EQ(Order.Kitchen[1].Description, "Burger");
  EXPECT_EQ(Order.Kitchen[1].PID, "1");
  Tap(1, "Burger -10%");
  ASSERT_EQ(Order.ProductsSold.size(), 2) << "the button's discount makes a line of its own";
  const warehouse::RProductDetails& d = Order.ProductsSold[1];
  EXPECT_EQ(d.P_DiscArray, "yes");
  EXPECT_EQ(d.P_Discount, 10);
  EXPECT_EQ(d.Q_Array, 1);
  // -1 marks a line that has no stored link yet; a successful save replaces it with the link's id.
  EXPECT_EQ(d.PSLinkID, -1);
  EXPECT_EQ(d.P_SuppIDArray, -1);
  EXPECT_EQ(d.P_VoucherWeight, 1);
  EXPECT_EQ(d.P_Prod_GUID, "{P1}");
  // The label shows the price before the discount, although this line counts as 10.35 in the
  // total.
  EXPECT_EQ(Order.InfoLabel, "Price 11.50");
  EXPECT_TRUE(Order.UpdateTableFlag);
  // 2 x 11.50 and 10.35 for the discounted one.
  EXPECT_EQ(Order.TheTotalSales, Currency::FromString(u"33.35"));
  EXPECT_EQ(Order.TotalLabel, "33.35");
  // On another page the button's discount does not apply; the product's own "Discounted" row always does.
  Order.PageNum = 4;
  // On page 4 the caption finds no discount, so this tap matches the full-price line and raises it
  // from 2 to 3.
  Tap(1, "Burger -10%");
  EXPECT_EQ(Order.ProductsSold[0].Q_Array, 3);
  // A row with the caption 'Discounted' holds for the product itself: neither page 4 nor the plain
  // caption "Burger" stands in its way, and the tap lands on the 10% line.
  DM.Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (2, 1, 'Discounted', 0, 10)");
  Tap(1, "Burger");
  EXPECT_EQ(Order.ProductsSold[1].Q_Array, 2);
}

// A tap of 2 on a negative price is stored as -2, while the price keeps its own minus. The amount
// must take its sign from one of them: -5.00 x 2 is -10, which brings 20 down to 10. Multiplying
// both signs would raise the total to 30.
TEST_F(TabletOrderTest, ANegativePriceMakesANegativeQuantityThatLowersTheTotal) {
  Product(1, "Wine", "20.00", "8.00");
  Product(2, "Bottle deposit", "-5.00", "0");
  Tap(1);
  Tap(2, "Deposit", 2);
  ASSERT_EQ(Order.ProductsSold.size(), 2);
  EXPECT_EQ(Order.ProductsSold[1].Q_Array, -2);
  EXPECT_EQ(Order.TheTotalSales, Currency(10));
  EXPECT_EQ(Order.InvoiceList[0], "Item Count:  -1") << "negative quantities count with their sign";
}

TEST_F(TabletOrderTest, VatSecondTaxAndServiceChargeOfTheOrder) {
  struct RCase {
    const char* name;
    const char* vat;
    const char* tax;
    const char* service;
    const char* vatInc;
    int qty;
    const char* price;
    const char* total;
    const char* tableVat;
    const char* tableTax;
    const char* serviceCharge;
  };
  // Without a second tax, VAT is 23 x 15/115 = 3 for a VAT-bearing line and 0 for another. With
  // one, both taxes come out of the whole order whatever the line's VATINC says: 24 x 20/120 = 4,
  // split 15 to 5 into 3 and 1. The service charge is the inclusive share of what is left after
  // VAT: 115 - 15 = 100, and 100 x 10/110 = 9.0909.
  const std::vector<RCase> cases{
      {"VAT-bearing", "15", "0", "0", "yes", 2, "11.50", "23", "3", "0", "0"},
      {"not VAT-bearing", "15", "0", "0", "no", 2, "11.50", "23", "0", "0", "0"},
      {"second tax shares the whole order", "15", "5", "0", "no", 2, "12.00", "24", "3", "1", "0"},
      {"second tax, VAT-bearing", "15", "5", "0", "yes", 2, "12.00", "24", "3", "1", "0"},
      {"service charge out of what is left", "15", "0", "10", "yes", 1, "115.00", "115", "15", "0", "9.0909"},
  };
  int id = 0;
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rates(c.vat, c.tax, c.service);
    // Products of earlier cases stay in the table, so each case gets an id of its own.
    Product(++id, "Steak", c.price, "5.00", {{"VATINC", c.vatInc}});
    Order.NewT(false);
    // Set after NewT, because a new order begins without a table and a tap would then be refused.
    Order.ServerTableNum = "T1";
    Tap(id, "Steak", c.qty);
    EXPECT_EQ(Order.TheTotalSales, Currency::FromString(QString(c.total)));
    EXPECT_EQ(Order.Table_Vat, Currency::FromString(QString(c.tableVat)));
    EXPECT_EQ(Order.TableTax, Currency::FromString(QString(c.tableTax)));
    EXPECT_EQ(Order.TableSeviceCharge, Currency::FromString(QString(c.serviceCharge)));
  }
}

// Expected figures: two colas at 18.50 are 37.00, and one biltong at 20.00 less 10% is 18.00,
// together 55.00. The TOTAL row is the sum before the transaction discount, while TotalLabel shows
// it afterwards, 50.00.
TEST_F(TabletOrderTest, TheInvoiceListHasOneTextPerLineAndTheTransactionDiscount) {
  Rates("15", "0");
  Product(1, "Cola", "18.50", "9.00", {{"VATINC", "no"}});
  Product(2, "Biltong", "20.00", "11.00",
          {{"UNIT", "kg"}, {"SELPERKILOGRAM", "yes"}, {"INVDESCRIPTION", "Biltong, beef"}});
  DM.Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE, DISC) values (1, 2, 'Discounted', 0, 10)");
  Tap(1, "Cola", 2);
  Tap(2, "Biltong");
  // A removed line remains in ProductsSold with quantity 0, so whatever walks the lines must skip
  // it. If it were counted or listed, a second cola text would appear below.
  Order.ProductsSold.append(Order.ProductsSold[0]);
  Order.ProductsSold.last().Q_Array = 0;  // removed: not listed, not counted
  Order.DiscountTotal = 5;
  // The discount above was written straight into the field, so the list and the totals have to be
  // built again to take it in.
  Order.AddAllToList(true);
  EXPECT_EQ(Order.InvoiceList,
            QStringList({"Item Count:  3", "2  Cola  " + Money("37.00"), "1 0.000kg Biltong, beef " + Money("18.00"),
                         "10.000% **Disc** ", "", "", "TOTAL ==> " + Money("55.00"), "", "**Transaction Disc**",
                         "** " + Money("5.00"), ""}));
  EXPECT_EQ(Order.TotalLabel, "50.00");
  // Only the VAT-bearing line, less the transaction discount: (18.00 - 5) x 15/115.
  EXPECT_EQ(Order.Table_Vat, Currency::FromString(u"1.6957"));
  // The unit value compared is the one after the line's discount, 18.00, and not the retail price
  // of 20.00.
  EXPECT_EQ(Order.Get_Prod_Qty(0, 2, 0, Currency::FromString(u"18.00")), 1);
  EXPECT_EQ(Order.Get_Prod_Qty(0, 2, 0, Currency::FromString(u"20.00")), 0) << "at another unit value";
}

// A refusal must leave neither a line nor a kitchen entry, since a dish could otherwise be
// prepared that is on no bill.
TEST_F(TabletOrderTest, AnEntryThatIsRefusedLeavesTheOrderAsItWas) {
  Product(1, "Oysters", "30.00", "12.00", {{"ONHOLD", "Yes"}});
  // The cost of 10 is below the special price of 15, so the time rule applies to this beer.
  // ALLOWONLY 'T' then turns "outside the window" from a normal price into a refusal.
  Product(2, "Happy-hour beer", "25.00", "10.00",
          {{"SPECIALPRICE", "15.00"}, {"SPECIALCOST", "8.00"}, {"SPECIALID", 9}});
  DM.Exec("insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, PERDAYSPECIAL, SPECIFICDAYS, STARTTIME, ENDTIME, "
          "ALLOWONLY) values (9, 'true', 'true', 'false', '17:00:00', '19:00:00', 'T')");
  struct RCase {
    const char* message;
    int pid;
    std::function<void()> before;
  };
  // Three cases tap product 2, which its time rule would refuse anyway. The messages therefore
  // also fix the order of the checks: a closed order and a missing table number are reported
  // before the product's selling time.
  const std::vector<RCase> cases{
      {"Item is on hold", 1, {}},
      {"Product can not be sold outside the allocated time", 2, {}},
      {"Please enter tabel number", 2, [&] { Order.ServerTableNum.clear(); }},
      {"Price not found", 99, {}},
      {"Transaction is closed and can not be edited", 2, [&] { Order.TranClosedForEditing = true; }},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.message);
    Order.NewT(false);
    Order.ServerTableNum = "T1";
    // This step runs after NewT and the table number, as it spoils just what those two lines have
    // set up.
    if (c.before) c.before();
    Dialogs->ExpectMessage(c.message);
    Tap(c.pid);
    // Nothing pending means that the expected message was really shown.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(Order.ProductsSold.isEmpty());
    EXPECT_TRUE(Order.Kitchen.empty());
    EXPECT_EQ(Order.InfoLabel, "Product not assigned");
  }
  // While the buttons are edited an unknown product says nothing.
  Order.NewT(false);
  Order.ServerTableNum = "T1";
  Order.g_ButtonEdit = true;
  Tap(99);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
}

// The discount lookup fails in the middle of the tap. The error has to end as a message that names
// the table, with no line and no kitchen entry left behind.
TEST_F(TabletOrderTest, ADatabaseFaultDuringATapIsAMessageAndNoLine) {
  Product(1, "Burger", "11.50", "4.00");
  DM.Exec("drop table DISCOUNT");
  Dialogs->ExpectMessage("DISCOUNT");
  Tap(1);
  EXPECT_TRUE(Order.ProductsSold.isEmpty());
  EXPECT_TRUE(Order.Kitchen.empty());
}

TEST_F(TabletOrderTest, SpecialWindowsByWeekdayEveryDayAndPeriod) {
  // Cost 10 below the special price 15: a candidate for the special.
  Product(1, "Beer", "25.00", "10.00", {{"SPECIALPRICE", "15.00"}, {"SPECIALCOST", "7.50"}, {"SPECIALID", 1}});
  // Each call replaces all rules with a single active one under id 1, the beer's SPECIALID. The
  // column names go into the SQL text and the values are bound, one mark each, so both arguments
  // must have the same number of entries in the same order.
  auto rule = [&](const QString& columns, const QVariantList& values) {
    DM.Exec("delete from SPECIALPRICECAT");
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    DM.Exec("insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, " + columns + ") values (1, 'true', " +
                marks.join(", ") + ")",
            values);
  };
  // A daily window whose start is later than its end runs over midnight: 22:00 to 02:00 holds
  // 23:30 and 01:00. The end itself is outside, so at 02:00 the beer costs 25 again, or is refused
  // when ALLOWONLY is 'T'.
  const QString daily = "PERDAYSPECIAL, SPECIFICDAYS, STARTTIME, ENDTIME, ALLOWONLY";
  struct RCase {
    const char* name;
    std::function<void()> rule;
    QDateTime at;
    const char* price;  // nullptr: refused
  };
  const QDate monday(2026, 3, 2), saturday(2026, 3, 7);
  const std::vector<RCase> cases{
      {"Saturday only, on a Monday", [&] {
         // On a weekday that the rule does not name, even a restricted rule lets the beer go at
         // its normal price.
         rule("SPECIFICDAYS, SATURDAY, SAT_START, SAT_END, ALLOWONLY", {"true", "true", "10:00:00", "20:00:00", "T"});
       }, QDateTime(monday, QTime(14, 0)), "25"},
      {"Saturday only, on Saturday inside", [&] {
         rule("SPECIFICDAYS, SATURDAY, SAT_START, SAT_END, ALLOWONLY", {"true", "true", "10:00:00", "20:00:00", "T"});
       }, QDateTime(saturday, QTime(14, 0)), "15"},
      {"Saturday only, on Saturday outside, restricted", [&] {
         // On the named day the hours count: 21:00 is past 20:00, and with ALLOWONLY 'T' that is a
         // refusal.
         rule("SPECIFICDAYS, SATURDAY, SAT_START, SAT_END, ALLOWONLY", {"true", "true", "10:00:00", "20:00:00", "T"});
       }, QDateTime(saturday, QTime(21, 0)), nullptr},
      {"22:00-02:00 at 23:30", [&] { rule(daily, {"true", "false", "22:00:00", "02:00:00", "F"}); },
       QDateTime(monday, QTime(23, 30)), "15"},
      {"22:00-02:00 at 01:00", [&] { rule(daily, {"true", "false", "22:00:00", "02:00:00", "F"}); },
       QDateTime(monday, QTime(1, 0)), "15"},
      {"22:00-02:00 at 02:00", [&] { rule(daily, {"true", "false", "22:00:00", "02:00:00", "F"}); },
       QDateTime(monday, QTime(2, 0)), "25"},
      {"22:00-02:00 at 02:00, restricted", [&] { rule(daily, {"true", "false", "22:00:00", "02:00:00", "T"}); },
       QDateTime(monday, QTime(2, 0)), nullptr},
      {"inactive rule", [&] {
         // The same hours and restriction as the refused case before it; once ACTIVE is 'false',
         // the rule neither lowers the price nor blocks the sale.
         rule(daily, {"true", "false", "22:00:00", "02:00:00", "T"});
         DM.Exec("update SPECIALPRICECAT set ACTIVE = 'false'");
       }, QDateTime(monday, QTime(2, 0)), "25"},
      {"period, inside", [&] {
         // With both flags 'false' the rule is a period from one date and time to another.
         // 14:59:59 on the last day is still inside.
         rule("SPECIFICDAYS, PERDAYSPECIAL, STARTDATE, STARTTIME, ENDDATE, ENDTIME",
              {"false", "false", "2026-03-01", "08:00:00", "2026-03-02", "15:00:00"});
       }, QDateTime(monday, QTime(14, 59, 59)), "15"},
      {"period, at its end", [&] {
         // At 15:00:00 exactly the period is over, so its end is excluded like that of a daily
         // window.
         rule("SPECIFICDAYS, PERDAYSPECIAL, STARTDATE, STARTTIME, ENDDATE, ENDTIME",
              {"false", "false", "2026-03-01", "08:00:00", "2026-03-02", "15:00:00"});
       }, QDateTime(monday, QTime(15, 0)), "25"},
      {"the category's restricted rule comes first", [&] {
         // At 23:30 the beer's own rule would give the special price. The second rule has another
         // id and reaches the beer through its category; being restricted to 12:00 to 13:00 it
         // refuses the sale, which shows that it is consulted first.
         rule(daily, {"true", "false", "22:00:00", "02:00:00", "F"});
         DM.Exec("insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, CATEGORY, ALLOWONLY, PERDAYSPECIAL, "
                 "SPECIFICDAYS, STARTTIME, ENDTIME) values (2, 'true', 'FOOD', 'T', 'true', 'false', '12:00', '13:00')");
       }, QDateTime(monday, QTime(23, 30)), nullptr},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.rule();
    // The rule and the clock must both be in place before the tap, which decides the price.
    platform::Clock::SetFixed(c.at);
    Order.NewT(false);
    Order.ServerTableNum = "T1";
    if (!c.price) Dialogs->ExpectMessage("Product can not be sold outside the allocated time");
    Tap(1);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    if (!c.price) {
      EXPECT_TRUE(Order.ProductsSold.isEmpty());
      continue;
    }
    ASSERT_EQ(Order.ProductsSold.size(), 1);
    // Retail and cost change together: a special line must carry the special cost of 7.5, or its
    // margin would be worked out from the normal 10.
    const bool special = QString(c.price) == "15";
    EXPECT_EQ(Order.ProductsSold[0].P_RealRetail, QString(c.price).toDouble());
    EXPECT_EQ(Order.ProductsSold[0].P_CostArray, special ? 7.5 : 10.0);
    EXPECT_EQ(Order.ProductsSold[0].P_Special, special ? "TRUE" : "FALSE");
  }
}

// The cost of 15.00 equals the special price, and equal is not below. The rule is active and
// covers nearly the whole day, so the comparison of cost and price alone keeps the line at 25.00.
TEST_F(TabletOrderTest, ACostNotBelowTheSpecialPriceIsNeverOnSpecial) {
  DM.Exec("insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, PERDAYSPECIAL, SPECIFICDAYS, STARTTIME, ENDTIME, "
          "ALLOWONLY) values (1, 'true', 'true', 'false', '00:00:01', '23:59:59', 'T')");
  Product(1, "Beer", "25.00", "15.00", {{"SPECIALPRICE", "15.00"}, {"SPECIALCOST", "7.50"}, {"SPECIALID", 1}});
  Tap(1);
  ASSERT_EQ(Order.ProductsSold.size(), 1);
  EXPECT_EQ(Order.ProductsSold[0].P_RealRetail, 25.0);
  EXPECT_EQ(Order.ProductsSold[0].P_Special, "FALSE");
}

// Get_Location_Price answers -1 for "no price here": no such location, an empty name, or a row
// whose USERETAILPRICE is not true. That flag is read without regard to case, as 'TRUE' and 'true'
// both count.
TEST_F(TabletOrderTest, LocationPricesAndAButtonPriceOverride) {
  Product(1, "Cola", "18.50", "9.00");
  Product(2, "Water", "12.00", "4.00");
  DM.Exec("insert into LOCATION (RACKID, TABLEID, LOCATION, RETAILPRICE, USERETAILPRICE) values "
          "(1, 1, 'Bar', 21.00, 'TRUE'), (2, 1, 'Deck', 0, 'true'), (3, 2, 'Bar', 15.00, 'false')");
  EXPECT_EQ(Order.Get_Location_Price("Bar", 1), Currency(21));
  EXPECT_EQ(Order.Get_Location_Price("Deck", 1), Currency::FromString(u"18.50")) << "0 falls back to the product";
  EXPECT_EQ(Order.Get_Location_Price("Bar", 2), Currency(-1)) << "the location's price is not used";
  EXPECT_EQ(Order.Get_Location_Price("Lounge", 1), Currency(-1));
  EXPECT_EQ(Order.Get_Location_Price("", 1), Currency(-1));
  // The looked-up price can be passed on unchecked, because Add_Product_To_Sale reads -1 as "no
  // override".
  Order.Add_Product_To_Sale(1, 1, Order.Get_Location_Price("Bar", 1), "", "Cola", 1);
  Order.Add_Product_To_Sale(2, 1, Order.Get_Location_Price("Bar", 2), "", "Water", 2);
  ASSERT_EQ(Order.ProductsSold.size(), 2);
  EXPECT_EQ(Order.ProductsSold[0].P_RealRetail, 21.0);
  EXPECT_EQ(Order.ProductsSold[1].P_RealRetail, 12.0) << "-1 keeps the product's own price";
}

TEST_F(TabletOrderTest, StockCodesModifiersAndPerKilogramEntries) {
  Product(1, "Steak", "120.00", "60.00", {{"UNIT", "kg"}, {"SELPERKILOGRAM", "yes"}});
  // The burger is marked as sold per kilogram but has a blank unit. The blank becomes "unit" and
  // the line's per-kilogram flag "no", so no weight is put before its kitchen text.
  Product(2, "Burger", "11.50", "4.00", {{"UNIT", " "}, {"SELPERKILOGRAM", "yes"}});
  DM.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Bar C', '600111'), "
          "(2, 1, 'PART N', 'P-1'), (3, 2, 'Cost C', 'C-2')");
  DM.Exec("insert into QPRODUCTLINK (QLID, QID, PID) values (1, 4, 2)");
  // Product 1 has two codes and the 'PART N' one wins over 'Bar C', though it was inserted later.
  // Product 2 has just a 'Cost C' code and gets that; a product without a code gives an empty
  // text.
  EXPECT_EQ(Order.Get_Stock_Code(1), "P-1");
  EXPECT_EQ(Order.Get_Stock_Code(2), "C-2");
  EXPECT_EQ(Order.Get_Stock_Code(3), "");
  Order.OInsertFlag = true;
  Tap(1, "Steak");
  Tap(2, "Burger");
  ASSERT_EQ(Order.Kitchen.size(), 2u);
  // No weight was entered, so the kitchen text of a per-kilogram product starts with 0kg.
  EXPECT_EQ(Order.Kitchen[0].Description, "0kg Steak");
  EXPECT_EQ(Order.Kitchen[1].Description, "Burger") << "a blank unit is a unit, not a weight";
  EXPECT_EQ(Order.ProductsSold[0].P_SCode, "P-1");
  EXPECT_EQ(Order.ProductsSold[1].U_Array, "unit");
  EXPECT_EQ(Order.ProductsSold[1].P_SPKGArray, "no");
  EXPECT_EQ(Order.Modifiers, std::vector<int>({2})) << "only the product with questions";
  EXPECT_FALSE(Order.OInsertFlag);
}

// A chosen option's line: its RETAIL for each of its QTY units; one taken off the dish counts down.
TEST_F(TabletOrderTest, AChosenOptionIsALineAtItsRetailForItsQuantity) {
  Product(1, "Burger", "60.00", "20.00");
  // Retail counts per unit: two at 7.50 add 15.00 to the burger's 60.00. A quantity of 0 or 0.4 is
  // brought up to one whole unit, since an option that was chosen must not vanish. A negative
  // retail turns the count to -1 and takes 5.00 off.
  const struct {
    const char* Name;
    const char* Retail;
    double Qty;
    int Units;
    const char* Total;
  } cases[] = {
      {"two of it", "7.50", 2, 2, "75.00"},
      {"no quantity of its own", "7.50", 0, 1, "67.50"},
      {"a part of one", "7.50", 0.4, 1, "67.50"},
      {"taken off the dish", "-5.00", 1, -1, "55.00"},
      {"free", "0", 1, 1, "60.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Order.NewT(false);
    Order.ServerTableNum = "T1";
    // Emptied so that the two entries counted below belong to this case.
    Order.Kitchen.clear();
    Tap(1, "Burger");
    warehouse::RTabletOption o;
    o.Options = "Extra";
    o.Retail = Currency::FromString(QString(c.Retail));
    o.Qty = c.Qty;
    Order.Add_Modifiers(1, "Burger", {o});
    ASSERT_EQ(Order.ProductsSold.size(), 2);
    EXPECT_EQ(Order.ProductsSold[1].Q_Array, c.Units);
    // An option has no product of its own, so its line carries the id 0.
    EXPECT_EQ(Order.ProductsSold[1].PID_Array, 0);
    EXPECT_EQ(Order.TotalLabel, c.Total);
    ASSERT_EQ(Order.Kitchen.size(), 2u);
    EXPECT_EQ(Order.Kitchen[1].Description, "  # Extra");
    EXPECT_EQ(Order.Kitchen[1].PID, "0") << "not a product row of the kitchen order";
  }
  // The same option for a second dish adds to its line.
  warehouse::RTabletOption o;
  o.Options = "Extra";
  // The order still holds the burger and the free "Extra" of the last case. At 2 the option
  // differs from that line in price, so it becomes a third line; the identical call after it
  // raises this line to 2.
  o.Retail = Currency(2);
  Order.Add_Modifiers(1, "Burger", {o});
  ASSERT_EQ(Order.ProductsSold.size(), 3);
  Order.Add_Modifiers(1, "Burger", {o});
  EXPECT_EQ(Order.ProductsSold.size(), 3);
  EXPECT_EQ(Order.ProductsSold[2].Q_Array, 2);
}

}  // namespace
