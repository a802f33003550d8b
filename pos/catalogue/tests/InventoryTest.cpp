// The inventory screen on a real store database: the product list each argument gives, the values of its
// columns, the calculated fields, the colours, the Shift range, both total rows, the views, the picture
// upload through a recording stand-in of the online store's worker, closing, and the list through the
// loopback server.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

// Every test starts from the same four products, two suppliers and two makers, which SetUp writes
// and commits after the optional move to a private server. A test then builds one screen with
// Screen() or Shown(), drives its methods directly and reads the loaded list back through Names()
// and Field(), which look rows up by product key rather than by position. The expected numbers
// further down are worked out from these rows, so a changed price, quantity or link here changes
// several tests at once.
class InventoryTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Called from SetUp rather than from a constructor, so a derived fixture's override is the one
    // that answers. The move comes before the inserts, so the rows are written on the private
    // server.
    if (ThroughServer()) {
      Server = MoveToPrivateServer();
    }
    Form->Per_Vat = 15;
    Form->The_UserID = kHolder;
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    // Brewers has the higher key but the first name, which lets a test tell ordering by name from
    // ordering by key.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
    ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (1, 'Acme')");
    ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (2, 'Zeta')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATGROUP, SUBID) values (7, 'FRUIT', 70, 0)");
    // NUTS is a subcategory of FRUIT through SUBID 7 but has its own group 80. Asking for category
    // 7 with its subcategories therefore finds Cherry, while asking for group 70 does not.
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATGROUP, SUBID) values (8, 'NUTS', 80, 7)");
    // name, category, retail, cost, VAT incl, quantity, make
    Product(1, "Apple", "FRUIT", "100", "60", "no", 3, 1);
    // Retail 0 is here for the divisions by the retail price: GP and the special-price variance
    // both have to come out as 0.
    Product(2, "Banana", "FRUIT", "0", "6", "yes", 4, 2);
    Product(3, "Cherry", "NUTS", "10", "6", "yes", -2, 1);
    // Maker 0 is stored as null and OTHER has no CATEGORY row, so Date also shows that the list
    // keeps a product whose maker is missing.
    Product(4, "Date", "OTHER", "115", "60", "yes", 0, 0);
    // The special price 80 against retail 100 gives the variance of -20 expected later. This is
    // the one product with a PRODUCTDATE, so the date filter can find nothing else.
    ExecSql(Sql(), "update PRODUCT set SPECIALPRICE = 80, PRICEID = 5, ATT_1 = 'online', PRODUCTDATE = '2026-03-02' "
                   "where PRODUCTID = 1");
    ExecSql(Sql(), "update PRODUCT set SPECIALPRICE = 5, SPECIALID = 9, CREDITQTY = 2 where PRODUCTID = 2");
    ExecSql(Sql(), "update PRODUCT set ONHOLD = 'yes', ATT_2 = 'Discontinued', BOM = 'yes' where PRODUCTID = 3");
    // Net of 15 % VAT Date sells at 115 / 1.15 = 100, a GP of 40 with cost 60. A base of 45 puts
    // it just under the limit. It is also the one product with a STOCKDATE, which keeps it out of
    // the "not counted" list.
    ExecSql(Sql(), "update PRODUCT set BASEGP = 45, STOCKDATE = '2026-01-01' where PRODUCTID = 4");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 30)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 2, 30)");
    // Cherry gets no supplier link. Any list restricted to a supplier leaves it out, while the
    // whole-stock totals still include its -2.
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 4, 31)");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', '6001')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', '6002')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Cost C', 'BIN-1')");
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'Back', 2)");
    // The null quantity must add nothing to Apple's location total instead of turning the whole
    // sum into null.
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'Shelf', null)");
    // Firebird shows uncommitted rows to their own transaction alone, so without this a second
    // connection would find none of them.
    Commit();
  }
  void TearDown() override {
    if (Inventory) {
      // The macro keeps the event loop running while it polls, so totals still under way can
      // finish. Destroying the screen first would take it away from under them.
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    TViewPForm::API_UploadImage = nullptr;
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  void Product(int id, const QString& name, const QString& category, const char* retail, const char* cost,
               const QString& vatInc, double qty, int maker) {
    // Prices travel as text and are converted by the database, so no binary rounding enters
    // through a double. A maker of 0 becomes an invalid QVariant, which is bound as null.
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "MAKERID, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, ?, ?, ?, ?, 'no', 'no', "
            "'no', 'unit', false)",
            {id, name, category, retail, cost, vatInc, qty, maker ? QVariant(maker) : QVariant()});
  }
  // The screen, built but not shown (so that a test drives each step itself).
  TViewPForm& Screen() {
    Inventory = std::make_unique<TViewPForm>();
    return *Inventory;
  }
  TViewPForm& Shown() {
    // Showing the screen opens its list and starts the totals by itself, unlike Screen(). The wait
    // lets a test compare the total boxes straight away.
    Screen().show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  QStringList Names() {
    QStringList names;
    inventory::TInventoryRows& rows = Inventory->Rows();
    // Loads up to 100000 rows first, because Count() covers the rows loaded so far and a longer
    // list would otherwise be cut short.
    rows.FetchTo(100000);
    for (int r = 0; r < rows.Count(); ++r) names << rows.Value(r, "PRODUCTNAME").toString();
    return names;
  }
  int RowOf(int pid) { return Inventory->Rows().RowOf(pid); }
  QVariant Field(int pid, const QString& field) { return Inventory->Rows().Value(RowOf(pid), field); }

  testsupport::ScopedDialogs Dialogs;
  // Stays null unless ThroughServer() returns true.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
};

// The arguments are positional: supplier, credit quantity, category with its group flag, by date,
// one that stays empty here, name pattern, item code, price group, special group, below base GP
// and online-store status. The cases share one screen and run in order, so they also show that a
// filter does not linger into the next call.
TEST_F(InventoryTest, EachArgumentListsItsRows) {
  TViewPForm& f = Screen();
  // The by-date case takes its period from these two fields, not from its argument, which merely
  // switches the filter on. They have to be set before the cases run.
  f.S_date = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
  f.E_Date = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
  const struct {
    const char* name;
    std::function<void(TViewPForm&)> open;
    QStringList rows;
  } cases[] = {
      {"no argument: all, by name", [](TViewPForm& v) { v.OpenProductList(); }, {"Apple", "Banana", "Cherry", "Date"}},
      {"supplier", [](TViewPForm& v) { v.OpenProductList("30"); }, {"Apple", "Banana"}},
      {"supplier without links", [](TViewPForm& v) { v.OpenProductList("-1"); }, {}},
      {"credit quantity above", [](TViewPForm& v) { v.OpenProductList({}, "0"); }, {"Banana"}},
      {"category group", [](TViewPForm& v) { v.OpenProductList({}, {}, "70", "1"); }, {"Apple", "Banana"}},
      {"category or its subcategories", [](TViewPForm& v) { v.OpenProductList({}, {}, "7", "0"); },
       {"Apple", "Banana", "Cherry"}},
      {"by date", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, "1"); }, {"Apple"}},
      {"name pattern, any case", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, "%AN%"); }, {"Banana"}},
      {"a name with an apostrophe", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, "o'%"); }, {}},
      // One row per matching code.
      {"item code start", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, "600"); },
       {"Apple", "Apple"}},
      {"bin code", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, "bin"); }, {"Cherry"}},
      {"price group", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, "5"); }, {"Apple"}},
      {"special group", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, "9"); },
       {"Banana"}},
      // Date: 115 incl. 15 % is 100 net, GP 40 under its base 45.
      {"below base GP", [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "1"); },
       {"Date"}},
      {"online-store status",
       [](TViewPForm& v) { v.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "online"); }, {"Apple"}},
      {"counted, with an item code",
       [](TViewPForm& v) {
         // Item code "6" alone would find Apple, but Apple has no STOCKDATE, so the two conditions
         // together must leave nothing. The string is a field of the screen, not an argument:
         // without the clear below, the following calls would inherit it.
         v.CountedQueryString = inventory::CountedConditions()[0];
         v.OpenProductList({}, {}, {}, {}, {}, {}, {}, "6");
         v.CountedQueryString.clear();
       },
       {}},
      {"not counted", [](TViewPForm& v) {
         v.CountedQueryString = inventory::CountedConditions()[3];
         v.OpenProductList();
         v.CountedQueryString.clear();
       },
       {"Apple", "Banana", "Cherry"}},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure, which would otherwise point at the same line for all cases.
    SCOPED_TRACE(c.name);
    c.open(f);
    EXPECT_EQ(Names(), c.rows);
  }
}

// The counterpart of the "below base GP" case: the data are the same and the rate alone differs.
// Date is listed at 15 % with GP 40 and must vanish at 0 %, since (115 - 60) / 115 is 47.83 %. A
// condition with a fixed rate would pass one of the two tests and fail the other.
TEST_F(InventoryTest, TheBelowBaseGPConditionUsesTheStoresTaxRate) {
  // Without VAT and taxes Date nets 115: GP 47.83, above its base 45.
  Form->Per_Vat = 0;
  TViewPForm& f = Screen();
  f.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "1");
  EXPECT_EQ(Names(), QStringList{});
}

// A supplier has to be a number, the counted condition has to be a known one, and a filter may
// name just the fields and operators the list accepts. Anything else must throw before the open
// list is replaced.
TEST_F(InventoryTest, ArgumentsThatCannotBeBoundAreRefused) {
  TViewPForm& f = Screen();
  f.OpenProductList();
  EXPECT_THROW(f.OpenProductList("30 or 1=1"), platform::Exception);
  f.CountedQueryString = "1=1) or (1=1";
  EXPECT_THROW(f.OpenProductList(), platform::Exception);
  // Here the field name is the unacceptable part; in the next call the field is a valid one and
  // the operator is refused.
  EXPECT_THROW(inventory::ProductList({}, {}, inventory::RFilter{"PRODUCTNAME) or (1", "=", "x"}),
               platform::Exception);
  EXPECT_THROW(inventory::ProductList({}, {}, inventory::RFilter{"PRODUCTNAME", "like", "x"}), platform::Exception);
  // The list shown stays.
  EXPECT_EQ(Names().size(), 4);
}

TEST_F(InventoryTest, ColumnsOfTheList) {
  TViewPForm& f = Screen();
  f.OpenProductList();
  // Apple: its own 3 and locations 2 and none.
  EXPECT_EQ(Field(1, "LOCATIONTOTAL").toDouble(), 5);
  // Banana has no location rows, and its own quantity of 4 must still come through.
  EXPECT_EQ(Field(2, "LOCATIONTOTAL").toDouble(), 4);
  EXPECT_EQ(Field(1, "PER_RETAIL_VAR").toDouble(), -20);
  // A special price of 5 against retail 0 has no percentage, so the column gives 0 instead of
  // failing on the division.
  EXPECT_EQ(Field(2, "PER_RETAIL_VAR").toDouble(), 0);
  // Apple has the codes 6001 and 6002. The column shows one of them, and unlike the item-code
  // search the plain list does not repeat the product for the second.
  EXPECT_EQ(Field(1, "BAR_CODE").toString(), "6001");
  EXPECT_TRUE(Field(1, "STOCK_CODE").toString().isEmpty());
  EXPECT_EQ(Field(3, "COST_CODE").toString(), "BIN-1");
  EXPECT_EQ(Field(1, "PRODUCER").toString(), "Acme");
  EXPECT_EQ(Field(1, "RETAILPRICE_1").toString().toDouble(), 100);
  // Empty although Apple does have a supplier, because the list was opened without the supplier
  // argument.
  EXPECT_TRUE(Field(1, "SupplierID").isNull());
  // Retail 0 counts as GP 0 both in the grid and under the below-base-GP condition.
  EXPECT_EQ(Field(2, "gp").toDouble(), 0);
  // GP 0 is below a base of 1, so Banana now joins Date. Had retail 0 given null, the comparison
  // would have dropped the row.
  ExecSql(Sql(), "update PRODUCT set BASEGP = 1 where PRODUCTID = 2");
  f.OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "1");
  EXPECT_EQ(Names(), (QStringList{"Banana", "Date"}));
}

TEST_F(InventoryTest, RowColours) {
  TViewPForm& f = Screen();
  f.OpenProductList();
  // Two arbitrary colours that differ from the fixed ones, so a result taken from them could not
  // be mistaken for pink or red.
  const inventory::RRowColours colours{QColor(1, 2, 3), QColor(4, 5, 6)};
  // Cherry is a raw material, on hold and discontinued: the last rule wins.
  EXPECT_EQ(inventory::RowColour(f.Rows().Row(RowOf(3)), colours), QColor(255, 192, 203));
  // An invalid QColor means that no rule applied and the row keeps the grid's own background.
  EXPECT_FALSE(inventory::RowColour(f.Rows().Row(RowOf(1)), colours).isValid());
  // Not committed: the reopened list sees the change because it reads in the same transaction.
  // With "discontinued" gone, the on-hold red must win over the raw-material colour.
  ExecSql(Sql(), "update PRODUCT set ATT_2 = null where PRODUCTID = 3");
  f.OpenProductList();
  EXPECT_EQ(inventory::RowColour(f.Rows().Row(RowOf(3)), colours), QColor(Qt::red));
  EXPECT_EQ(f.Rows().data(f.Rows().index(RowOf(3), 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
}

// GP is (net retail - cost) / net retail, while the stock value keeps the retail price as entered.
// With 115 including 15 % VAT the net is 100 and GP 40, yet the value stays 115. A cost of 0 gives
// GP 0, not 100.
TEST_F(InventoryTest, CalculatedFields) {
  const struct {
    const char* name;
    const char *retail, *cost;
    double qty;
    const char* vatInc;
    double value, costValue, gp;
  } cases[] = {
      {"without VAT", "100", "60", 1, "no", 100, 60, 40},
      {"VAT-inclusive at 15 %", "115", "60", 1, "yes", 115, 60, 40},
      {"cost 0", "50", "0", 2, "no", 100, 0, 0},
      {"quantity 0", "10", "6", 0, "no", 0, 0, 40},
      {"negative quantity", "10", "6", -2, "no", -20, -12, 40},
      {"three decimals", "3", "1", 1, "no", 3, 1, 66.667},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const inventory::RCalculated r = inventory::CalcFields(c.retail, c.cost, c.qty, c.vatInc, 15);
    EXPECT_EQ(r.Value.ToDouble(), c.value);
    EXPECT_EQ(r.CostValue.ToDouble(), c.costValue);
    // This comparison tolerates no more than a few units in the last place, so 2 / 3 has to arrive
    // already rounded to 66.667; an unrounded 66.6666... would fail.
    EXPECT_DOUBLE_EQ(r.Gp, c.gp);
  }
  // As the grid shows them.
  TViewPForm& f = Screen();
  f.OpenProductList();
  inventory::TInventoryRows& rows = f.Rows();
  // Finds the column by field name, so the test does not depend on the column order. A missing
  // column gives an empty string and fails the comparison.
  const auto cell = [&](int pid, const char* field) {
    for (int c = 0; c < f.DBGrid1->Columns.size(); ++c)
      if (f.DBGrid1->Columns[c].FieldName == field) return rows.data(rows.index(RowOf(pid), c)).toString();
    return QString();
  };
  EXPECT_EQ(cell(1, "gp"), "40.000");
  EXPECT_EQ(cell(3, "value"), "-20.00");
  EXPECT_EQ(cell(3, "CostValue"), "-12.00");
}

TEST_F(InventoryTest, ShiftClickSelectsTheRangeUpToTheClickedRow) {
  // Six more rows make ten in all, so that row 7 exists.
  for (int id = 10; id < 16; ++id) Product(id, QString("Z%1").arg(id), "X", "1", "1", "no", 1, 0);
  TViewPForm& f = Screen();
  f.OpenProductList();
  const auto selected = [&] {
    // SelectedGridRows() counts from 0 while sRecNo1 and the clicked row count from 1, hence the +
    // 1.
    QList<int> rows;
    for (int r : f.SelectedGridRows()) rows << r + 1;
    return rows;
  };
  f.shifted = true;
  f.sRecNo1 = 3;
  // From 3 to 7 the range selects 3 to 6 and leaves out row 7, which a real click selects by
  // itself. The clicked row then becomes the start of the next range: going back from 7 to 5
  // selects 7 and 6 and again leaves out the clicked one.
  f.DBGrid1CellClick(7);
  EXPECT_EQ(selected(), (QList<int>{3, 4, 5, 6}));
  EXPECT_EQ(f.sRecNo1, 7);
  f.DBGrid1->selectionModel()->clearSelection();
  f.DBGrid1CellClick(5);
  EXPECT_EQ(selected(), (QList<int>{6, 7}));
  EXPECT_EQ(f.sRecNo1, 5);
  // Start and click on the same row give an empty range. The dereferenced pointer provides a
  // modifiable int for the first argument, and the temporary owner lives until the end of the full
  // expression.
  EXPECT_EQ(inventory::ShiftRange(*std::make_unique<int>(4).get(), 4), QList<int>{});
}

TEST_F(InventoryTest, ShiftHeldOnTheMouseClickItselfExtendsTheRange) {
  TViewPForm& f = Shown();
  f.resize(1024, 768);
  f.ViewAllProducts();
  QApplication::processEvents();
  QWidget* grid = f.DBGrid1->viewport();
  // visualRect() answers in viewport coordinates, which is why the clicks are sent to the viewport
  // and not to the grid itself.
  const auto at = [&](int row) { return f.DBGrid1->visualRect(f.Rows().index(row, 1)).center(); };
  // The plain click sets the start of the range; without it the Shift click would have nothing to
  // extend from.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at(0));
  QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, at(3));
  // Rows 1 to 3 by the range, row 4 by the click itself.
  EXPECT_EQ(f.SelectedGridRows(), (QList<int>{0, 1, 2, 3}));
}

TEST_F(InventoryTest, BothTotalRows) {
  TViewPForm& f = Screen();
  f.OpenProductList("30");
  f.ShowGridTotals();
  f.ShowStockValueTotals();
  WaitTotals();
  // Listed: Apple 5 held at cost 60, retail 100 net; Banana 4 at cost 6, retail 0.
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) 324.00");
  EXPECT_EQ(f.SellEdit->text(), "Value (excl) 500.00");
  EXPECT_EQ(f.GPEdit->text(), "GP% 35.20");
  EXPECT_EQ(f.GPEdit->toolTip(), "Value = 176.00");
  EXPECT_EQ(f.SellEdit->toolTip(), "Incl VAT = 500.00");
  EXPECT_EQ(f.ItemCountLabel->text(), "Item count 2");
  // All stock adds Cherry, raw material: -2 at cost 6, retail 10 incl. VAT; Date holds none.
  const stock::RStockValue all = stock::CostSellingInStock(Sql(), "RETAILPRICE", 15);
  EXPECT_EQ(f.CostEdit2->text(), "Cost (excl) " + all.Tot_Cost.Format(2));
  // The listed 324 plus Cherry's -2 * 6 gives 312. With VAT, Cherry takes 2 * 10 from 500, leaving
  // 480.
  EXPECT_EQ(f.CostEdit2->text(), "Cost (excl) 312.00");
  EXPECT_EQ(f.SellEdit2->toolTip(), "Incl VAT = 480.00");
  EXPECT_EQ(f.TotSell_G, all.TotSell);
  EXPECT_EQ(f.TotGp_G, all.TotGP);
  // The listed rows are totalled as the list stands, not the whole stock.
  f.OpenProductList("-1");
  f.ShowGridTotals();
  WaitTotals();
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) 0.00");
  EXPECT_EQ(f.ItemCountLabel->text(), "Item count 0");
}

TEST_F(InventoryTest, RefreshQueriesFillsTheChoosersOnce) {
  TViewPForm& f = Screen();
  f.RefreshQueries();
  // The second call must replace what the first one filled in; appending would double the entries
  // counted below.
  f.RefreshQueries();
  QStringList fields;
  for (int i = 0; i < f.FieldBox->count(); ++i) fields << f.FieldBox->itemText(i);
  EXPECT_EQ(fields, inventory::SearchFields());
  EXPECT_EQ(fields.count("PRODUCTNAME"), 1);
  EXPECT_EQ(f.FieldBox->currentText(), "PRODUCTNAME");
  EXPECT_EQ(f.Comp_ComboBox->count(), 2);
  EXPECT_EQ(f.MakeBox->count(), 2);
  // The first supplier by name is chosen and listed.
  EXPECT_EQ(f.Comp_ComboBox->currentText(), "Brewers Ltd");
  EXPECT_EQ(Names(), QStringList{"Date"});
}

TEST_F(InventoryTest, WithoutSuppliersNothingIsPreselectedNorListed) {
  // The links go before the suppliers they refer to, so no link points to a missing supplier at
  // any moment.
  ExecSql(Sql(), "delete from RELATEDSUPPP");
  ExecSql(Sql(), "delete from SUPPLIER");
  Commit();
  platform::Registry().WriteBool("inventory", "viewall", false);
  TViewPForm& f = Shown();
  EXPECT_EQ(f.Comp_ComboBox->currentIndex(), -1);
  EXPECT_EQ(f.SearchInt, 1);
  EXPECT_EQ(Names(), QStringList{});
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) 0.00");
}

TEST_F(InventoryTest, Views) {
  // The screen reads this setting while it opens, so it has to be written before Shown().
  platform::Registry().WriteBool("inventory", "viewall", true);
  TViewPForm& f = Shown();
  EXPECT_EQ(f.SearchInt, 2);
  EXPECT_TRUE(f.rbAllProducts->isChecked());
  EXPECT_FALSE(f.Comp_ComboBox->isVisible());
  EXPECT_EQ(Names().size(), 4);
  // All products keeps the row number.
  f.DBGrid1->setCurrentIndex(f.Rows().index(2, 0));
  f.ViewAllProducts();
  EXPECT_EQ(f.CurrentRow(), 2);
  EXPECT_EQ(f.laSortOrder->text(), "View all products");

  // Per supplier with none chosen lists supplier -1: nothing.
  f.Comp_ComboBox->setCurrentIndex(-1);
  f.rbPerSupplier->setChecked(true);
  f.ViewPerSupplier();
  EXPECT_EQ(f.SearchInt, 1);
  EXPECT_EQ(Names(), QStringList{});

  // A make in the per-supplier view: the supplier's products again, then those of the make.
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findText("Fresh Farms"));
  f.MakeBox->setCurrentIndex(f.MakeBox->findText("Zeta"));
  f.MakeBoxClick();
  EXPECT_EQ(f.SearchInt, 6);
  EXPECT_EQ(Names(), QStringList{"Banana"});
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by make");
  WaitTotals();
  EXPECT_EQ(f.ItemCountLabel->text(), "Item count 1");
  // In the all-products view the make filters every product.
  f.rbAllProducts->setChecked(true);
  f.rbPerSupplier->setChecked(false);
  f.MakeBox->setCurrentIndex(f.MakeBox->findText("Acme"));
  f.MakeBoxClick();
  // Cherry has no supplier, so its presence proves that the supplier chosen earlier no longer
  // restricts the list.
  EXPECT_EQ(Names(), (QStringList{"Apple", "Cherry"}));
}

TEST_F(InventoryTest, ByDateCreatedAsksThePeriod) {
  TViewPForm& f = Screen();
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  f.FilterByDateCreated();
  // A cancelled period leaves the list unopened instead of listing with an empty or old period.
  EXPECT_FALSE(f.Rows().IsOpen());
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& form) {
    auto& p = static_cast<TSelectDateForm&>(form);
    p.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    // Apple's date is 2 March, the last day of the period, so the end date has to be included.
    p.EndDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
    return platform::mrOk;
  });
  f.FilterByDateCreated();
  EXPECT_EQ(Names(), QStringList{"Apple"});
}

TEST_F(InventoryTest, AsBrandModelTwiceEndsAsItStarted) {
  platform::Registry().WriteString("Ecomm", "ProductName", "ProductName");
  TViewPForm& f = Shown();
  EXPECT_FALSE(f.AsBrandModel1->isChecked());
  EXPECT_TRUE(f.KeepAsProductName1->isChecked());
  f.AsBrandModel1->trigger();
  EXPECT_EQ(platform::Registry().ReadString("Ecomm", "ProductName", ""), "Brand_Model");
  EXPECT_FALSE(f.KeepAsProductName1->isChecked());
  f.AsBrandModel1->trigger();
  EXPECT_EQ(platform::Registry().ReadString("Ecomm", "ProductName", ""), "ProductName");
  EXPECT_FALSE(f.AsBrandModel1->isChecked());
  EXPECT_TRUE(f.KeepAsProductName1->isChecked());
}

TEST_F(InventoryTest, PictureUploadThroughTheOnlineStoresWorker) {
  Home.WriteBytes("pictures/tea.jpg", QByteArray("\xff\xd8 tea", 6));
  QList<REcommImageUpload> sent;
  QString answer;
  TViewPForm::API_UploadImage = [&](const REcommImageUpload& u) {
    sent << u;
    return answer;
  };
  TViewPForm& f = Screen();
  const struct {
    const char* name;
    QString answer;
    QString result;
  } cases[] = {
      {"ok", R"({"status":"ok","response":"https://shop.example/tea.jpg"})", "https://shop.example/tea.jpg"},
      {"refused", R"({"status":"failed","response":"no"})", ""},
      {"no answer", "", ""},
      {"no JSON", "Bad Gateway", ""},
      {"no response value", R"({"status":"OK"})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer = c.answer;
    EXPECT_EQ(f.UploadProductImage(Home.Path("pictures/tea.jpg")), c.result);
    EXPECT_FALSE(f.ActivityIndicator1->isVisible());
  }
  // Stops the test here if nothing was sent, since sent[0] on an empty list would be out of range.
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_EQ(sent[0].FileName, "tea.jpg");
  // The picture is Base64 and then percent-encoded, because Base64 contains characters such as +
  // and / that have their own meaning in a form or URL. Decoding has to undo the two in reverse
  // order.
  EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromPercentEncoding(sent[0].Picture.toLatin1())),
            QByteArray("\xff\xd8 tea", 6));
  EXPECT_EQ(sent[0].UserID, -1);
  EXPECT_EQ(sent[0].WarehouseID, -1);
  // An answer that is JSON but no object fails the call, and the indicator still stops.
  answer = R"(["ok"])";
  EXPECT_THROW(f.UploadProductImage(Home.Path("pictures/tea.jpg")), platform::Exception);
  EXPECT_FALSE(f.ActivityIndicator1->isVisible());
  // Through the menu the answer is shown in an input box.
  answer = R"({"status":"OK","response":"u"})";
  // The dialogs are queued in the order in which the menu item opens them: the file first, then
  // the box with the answer. The status is "OK" in capitals here and "ok" in the first case; both
  // are accepted.
  Dialogs->ExpectOpenFile(Home.Path("pictures/tea.jpg"));
  Dialogs->ExpectInput("Upload Response", std::nullopt);
  f.Imageupload1Click();
}

// "Suggested orders" opens without a code, on a locked screen too.
TEST_F(InventoryTest, SuggestedOrdersOpenWithoutACode) {
  // Nobody is signed in, so any action that needs a right has to ask for a code first.
  Form->The_UserID = kNobody;
  TViewPForm& f = Screen();
  Dialogs->ExpectModal("TStockLowForm", [](platform::Form&) { return platform::mrCancel; });
  f.StockLow1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Checks the dialogs that did appear, since a question for a code would otherwise be easy to
  // miss among them.
  for (const auto& shown : Dialogs->ShownDialogs()) EXPECT_FALSE(shown.text.contains("Enter a user code"));
  // The product of the day asks right 1 first; given up, nothing opens.
  Dialogs->ExpectInput("Set product of the day", std::nullopt);
  f.Productoftheday1Click();
  // "Stock sold" is in this version: right 21 first; given up, nothing opens.
  Dialogs->ExpectInput("View stock sold", std::nullopt);
  f.AnalyseProducts1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(InventoryTest, ClosingCommitsLocksTheSheetsAndRecordsTheStockHolding) {
  ExecSql(Sql(), "insert into STOCKTAKES (STOCKTAKEID, LOCKSTOCKTAKE) values (-1, false)");
  Commit();
  TViewPForm& f = Shown();
  // Left uncommitted on purpose: the second connection can read the 10 only if closing the screen
  // commits it.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 10 where PRODUCTID = 4");
  const QVariant before = Scalar("select count(*) from STOCKHOLDING");
  f.close();
  QSqlDatabase other = QSqlDatabase::cloneDatabase(Sql(), "other_till");
  ASSERT_TRUE(other.open());
  {
    QSqlQuery q = ExecSql(other, "select QUANTITY from PRODUCT where PRODUCTID = 4");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 10);
    // "is not true" also counts a null, so a sheet whose lock was never set would fail the check
    // as well.
    QSqlQuery s = ExecSql(other, "select count(*) from STOCKTAKES where LOCKSTOCKTAKE is not true");
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), 0);
    QSqlQuery h = ExecSql(other, "select count(*), max(TOTALCOST) from STOCKHOLDING");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), before.toInt() + 1);
    // Date's 10 at cost 60 are part of the snapshot.
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 912);
  }
  // The queries have ended with the block above; Qt wants no query left on a connection when it is
  // closed and removed.
  other.close();
  QSqlDatabase::removeDatabase("other_till");
}

TEST_F(InventoryTest, FinderLocatesTheProductInTheGrid) {
  TViewPForm& f = Screen();
  f.OpenProductList();
  TViewPFormReceiver& receiver = f;
  EXPECT_TRUE(receiver.LocateProduct(3));
  EXPECT_EQ(f.CurrentProductID(), 3);
  EXPECT_FALSE(receiver.LocateProduct(99));
}

TEST_F(InventoryTest, TheScreenFitsEveryTillDisplay) {
  // Forty rows overfill the grid, with names, categories, VAT, quantities and makers that vary, so
  // the layout is tried with a scrolling list.
  for (int id = 20; id < 60; ++id)
    Product(id, QString("Tea blend %1").arg(id, 3, 10, QChar('0')), id % 3 ? "FRUIT" : "NUTS", "12.50", "7.25",
            id % 2 ? "yes" : "no", id % 7, id % 2 + 1);
  Commit();
  TViewPForm& f = Shown();
  f.ShowGridTotals();
  f.ShowStockValueTotals();
  WaitTotals();
  EXPECT_FALSE(f.CostEdit->text().isEmpty());
  EXPECT_EQ(f.Rows().data(f.Rows().index(f.Rows().RowOf(28), 1)).toString(), "Tea blend 028");
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 740), "Inventory-1024x768");
  // The picture again once the totals of the last show are in.
  f.resize(1024, 740);
  f.show();
  QApplication::processEvents();
  WaitTotals();
  QApplication::processEvents();
  testsupport::Screenshot(f, "Inventory-1024x768");
}

// Runs the same SetUp against a private server, because the override is consulted before any row
// is written.
class InventoryServerTest : public InventoryTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(InventoryServerTest, TheListAndItsTotalsThroughTheServer) {
  TViewPForm& f = Screen();
  f.OpenProductList("30");
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana"}));
  f.ShowGridTotals();
  WaitTotals();
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) 324.00");
  // A lost server: the list shown stays and the error reaches the caller.
  Server->Kill();
  EXPECT_THROW(f.OpenProductList(), std::exception);
  // The failed call must not clear the rows already on screen.
  EXPECT_EQ(f.Rows().Count(), 2);
  f.ShowGridTotals();
  WaitTotals();
  // A question mark replaces the old 324.00, so a figure that could not be worked out is not
  // mistaken for a current one.
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) ?");
  // The inherited teardown still has to run, and it finds a working server again.
  Server->Restart();
}

}  // namespace
