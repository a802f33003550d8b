// The inventory screen's searches and product commands on a real store database: re-running each search
// mode after a change, the field, category, item-code, stock-take and credit searches, the column sort,
// and the commands that edit products from the list; the zero-quantity command also through the loopback
// server.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBLookupBox.h"
#include "pos/entry/QuestionU.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;

// Opens the inventory screen on five products that differ in category, supplier, make, stock date
// and hold state, so that a search can be judged by the rows it lists. Tests fill the screen's
// boxes, call its methods directly and compare Names() with the expected order; what a command
// stored is read back through Db(). SearchInt carries the current mode from one search to the next
// and sortSearch() runs that mode again, so earlier steps on the same screen matter to later ones.
// Expected dialogs are queued before the call that shows them. A subclass runs the same setup on a
// private server through ThroughServer().
class InventorySearchTest : public backoffice::BackOfficeTest {
protected:
  // The rows are chosen for the edges: FRUIT CAKE and OTHER exist only on products, Cherry is on
  // hold, Banana alone has a credit and no STOCKDATE, and code 7001 belongs to two products.
  // Expected lists and totals in the tests follow from these values, so a change here has to be
  // carried through them.
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The move comes before the first insert, so the rows land in the store the screen will use.
    // The virtual ThroughServer() reaches a subclass's answer here because SetUp() runs on the
    // finished object, which a call from the constructor would not.
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->Per_Vat = 15;
    Form->The_UserID = kHolder;
    for (int right : {34, 40}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
    ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (1, 'Acme')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATGROUP, SUBID, CATTYPE) values (7, 'FRUIT', 70, 0, 2)");
    // SUBID 7 is the CATEGORYID of FRUIT, which makes NUTS its sub-category: this is why a grouped
    // search for FRUIT also lists Cherry.
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATGROUP, SUBID, CATTYPE) values (8, 'NUTS', 80, 7, 3)");
    // id, name, category, retail, cost, quantity, make
    Product(1, "Apple", "FRUIT", "100", "60", 3, 1);
    Product(2, "Banana", "FRUIT", "0", "6", 4, 0);
    Product(3, "Cherry", "NUTS", "10", "6", 1, 1);
    Product(4, "Date", "OTHER", "115", "60", 0, 0);
    Product(5, "Elderberry", "FRUIT CAKE", "20", "10", 0.5, 0);
    ExecSql(Sql(), "update PRODUCT set CREDITQTY = 2 where PRODUCTID = 2");
    ExecSql(Sql(), "update PRODUCT set ONHOLD = 'yes', ATT_2 = 'Discontinued' where PRODUCTID = 3");
    ExecSql(Sql(), "update PRODUCT set STOCKDATE = '2026-01-01' where PRODUCTID in (1, 3, 4, 5)");
    // An empty ONHOLD beside the 'no' and 'yes' rows lets the toggle test cover all three states.
    ExecSql(Sql(), "update PRODUCT set ONHOLD = null where PRODUCTID = 5");
    for (int pid : {1, 2, 5}) Link(pid, 30);
    Link(4, 31);
    Code(1, "Bar C", "6001");
    Code(2, "Bar C", "7001");
    Code(4, "Stock C", "7001");
    Code(3, "Cost C", "BIN-1");
    // TABLEID holds a PRODUCTID in these rows: Apple has 2 at a location and Date has 5.
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, QUANTITYADDED) values (-1, 1, 'Back', 2, 2)");
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, QUANTITYADDED) values (-1, 4, 'Back', 5, 1)");
    Commit();
  }
  // The wait comes first because reset() would otherwise destroy a screen whose totals are still
  // being worked out. The base teardown follows once the screen is gone.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // The one qty goes into both QUANTITY and QUANTITYTOTAL. A maker of 0 is written as null, which
  // keeps Banana, Date and Elderberry out of a search by make.
  void Product(int id, const QString& name, const QString& category, const char* retail, const char* cost, double qty,
               int maker) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "QUANTITYTOTAL, MAKERID, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, ?, 'yes', ?, ?, "
            "?, 'no', 'no', 'no', 'unit', false)",
            {id, name, category, retail, cost, qty, qty, maker ? QVariant(maker) : QVariant()});
  }
  void Link(int pid, int supplier) {
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, ?)", {pid, supplier});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {pid, type, code});
  }
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  QStringList Names() {
    QStringList names;
    inventory::TInventoryRows& rows = Inventory->Rows();
    rows.FetchTo(100000);
    for (int r = 0; r < rows.Count(); ++r) names << rows.Value(r, "PRODUCTNAME").toString();
    return names;
  }
  // A product that is not listed is reported as a failure, but ASSERT_TRUE leaves only this
  // helper: the test itself goes on.
  void GoTo(int pid) { ASSERT_TRUE(Inventory->LocateProduct(pid)); }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // Only moves the box; tests then call ViewPerSupplier() or UpdateCellClick() to list the rows.
  // For an id that is not in the box findData() gives -1, which leaves no supplier chosen.
  void ChooseSupplier(int id) {
    Inventory->Comp_ComboBox->setCurrentIndex(Inventory->Comp_ComboBox->findData(id));
  }
  // Looks a column up by its field name, so the tests do not depend on the order of the grid's
  // columns. Gives -1 if the grid has no such column.
  int Column(const QString& field) {
    for (int c = 0; c < Inventory->DBGrid1->Columns.size(); ++c)
      if (Inventory->DBGrid1->Columns[c].FieldName == field) return c;
    return -1;
  }
  // Commits the main form's work before the read, so the value comes from a state in which the
  // command's changes are settled. It therefore suits checks of what was written, not of whether
  // the command committed by itself.
  QVariant Db(const QString& sql, const QVariantList& params = {}) {
    Form->CommitWork();
    return Scalar(sql, params);
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  // Declared after Server, so that a screen still open is destroyed before the server it talks to.
  std::unique_ptr<TViewPForm> Inventory;
};

// ---- re-running the current search ----

TEST_F(InventorySearchTest, EachModeListsTheSameRowsAtTheSameRowAfterAChange) {
  // The cases share one screen and run in this order, so each sets up what it relies on; the make
  // search, for one, checks rbAllProducts again after the supplier chooser. A new case needs at
  // least two rows, because row 1 is made current in each list.
  const struct {
    const char* name;
    std::function<void(TViewPForm&)> search;
    int mode;
    QStringList rows;
  } cases[] = {
      {"per supplier", [this](TViewPForm& f) { ChooseSupplier(30); f.ViewPerSupplier(); }, 1,
       {"Apple", "Banana", "Elderberry"}},
      {"all products", [](TViewPForm& f) { f.ViewAllProducts(); }, 2,
       {"Apple", "Banana", "Cherry", "Date", "Elderberry"}},
      {"category, grouped", [](TViewPForm& f) {
         f.CategoryBox->setEditText("fruit");
         f.CatAllButtonClick();
       }, 3, {"Apple", "Banana", "Cherry"}},
      {"field search", [](TViewPForm& f) {
         f.ViewAllProducts();
         f.FieldBox->setCurrentText("QUANTITY");
         f.CompareBox->setCurrentText(">");
         // The comparison is strict: Elderberry has exactly 0.5 and stays out, as does Date with
         // 0.
         f.FieldSearchEdit->setText("0.5");
         f.FindName();
       }, 4, {"Apple", "Banana", "Cherry"}},
      {"supplier chooser", [this](TViewPForm& f) {
         ChooseSupplier(30);
         // The mode is set by hand, and UpdateCellClick() has to leave it at 5 while it lists the
         // supplier's products.
         f.SearchInt = 5;
         f.UpdateCellClick();
       }, 5, {"Apple", "Banana", "Elderberry"}},
      {"make", [](TViewPForm& f) {
         f.rbAllProducts->setChecked(true);
         f.MakeBox->setCurrentText("Acme");
         f.MakeBoxClick();
       }, 6, {"Apple", "Cherry"}},
  };
  TViewPForm& f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.search(f);
    ASSERT_EQ(f.SearchInt, c.mode);
    ASSERT_EQ(Names(), c.rows);
    // NoUpdate makes the second row current without touching the selection.
    f.DBGrid1->selectionModel()->setCurrentIndex(f.Rows().index(1, 0), QItemSelectionModel::NoUpdate);
    // Cost takes part in none of these searches, so there is something new to read while the rows
    // and their order must stay the same.
    ExecSql(Sql(), "update PRODUCT set COSTPRICE = COSTPRICE + 1");
    Commit();
    f.sortSearch();
    EXPECT_EQ(f.SearchInt, c.mode);
    EXPECT_EQ(Names(), c.rows);
    EXPECT_EQ(f.CurrentRow(), 1);
    WaitTotals();
  }
}

TEST_F(InventorySearchTest, AColumnSortReturnsToTheProductNotTheRow) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  GoTo(4);
  f.forColumnPos = 4;
  f.SortByColumn(Column("PRODUCTNAME"), true);
  EXPECT_EQ(f.SearchInt, 13);
  // The sort has a mode of its own, 13, and the mode it was applied to is kept beside it, so the
  // list behind the sort is still known.
  EXPECT_EQ(f.forColumnSearchInt, 2);
  EXPECT_EQ(f.laSortOrder->text(), "Grid Sorted by: Product Name");
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana", "Cherry", "Date", "Elderberry"}));
  f.DBGrid1TitleClick(Column("PRODUCTNAME"));  // toggled: descending
  EXPECT_EQ(Names(), (QStringList{"Elderberry", "Date", "Cherry", "Banana", "Apple"}));
  EXPECT_EQ(f.CurrentProductID(), 4);
  // A new product sorts before Date: the row number moves, the product does not.
  Product(6, "Fig", "FRUIT", "5", "1", 1, 0);
  Commit();
  f.sortSearch();
  EXPECT_EQ(f.SearchInt, 13);
  // Fig comes in at the top and pushes Date from row 1 to row 2. Going back to the old row number
  // would land on Elderberry.
  EXPECT_EQ(Names(), (QStringList{"Fig", "Elderberry", "Date", "Cherry", "Banana", "Apple"}));
  EXPECT_EQ(f.CurrentProductID(), 4);
}

TEST_F(InventorySearchTest, ModesThatListNothingAgainStillRefreshTheTotals) {
  TViewPForm& f = Shown();
  // Both modes run on one screen, and each pass starts by listing all products, so the second pass
  // begins with the names the first one stored.
  for (int mode : {15, 0}) {
    SCOPED_TRACE(mode);
    f.ViewAllProducts();
    f.ShowGridTotals();
    WaitTotals();
    const QString before = f.CostEdit->text();
    f.SearchInt = mode;
    // Name and cost change together: the name shows whether the rows are read again, the cost
    // whether the totals are.
    ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = PRODUCTNAME || 'x', COSTPRICE = COSTPRICE + 10");
    Commit();
    f.sortSearch();
    WaitTotals();
    EXPECT_EQ(f.SearchInt, mode);
    // Every product has just been renamed in the store, so an old first name proves that the list
    // was left alone. In the second pass ViewAllProducts() has read Applex, while the store
    // already holds Applexx.
    EXPECT_EQ(Names().first(), mode == 15 ? "Apple" : "Applex") << "the rows shown are not read again";
    EXPECT_NE(f.CostEdit->text(), before);
  }
}

// ---- the field and category searches ----

TEST_F(InventorySearchTest, FieldSearch) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  // No value: nothing happens, not even the mode.
  f.FieldBox->setCurrentText("PRODUCTNAME");
  f.FieldSearchEdit->clear();
  f.FindName();
  EXPECT_EQ(f.SearchInt, 2);
  EXPECT_EQ(Names().size(), 5);
  // Choosing a field presets its value.
  const struct {
    const char* field;
    const char* preset;
  } presets[] = {{"ONHOLD", "yes"}, {"PLINKEDFLAG", "true"}, {"STATUS", "discontinued"}, {"BRAND", ""}};
  // The box gets an old text before each choice, so BRAND, which has no preset, is seen to empty
  // it rather than leave it as it was.
  for (const auto& p : presets) {
    f.FieldSearchEdit->setText("old");
    f.FieldBox->setCurrentText(p.field);
    f.FieldBoxChange();
    EXPECT_EQ(f.FieldSearchEdit->text(), p.preset) << p.field;
  }
  // "STATUS" searches ATT_2.
  f.FieldBox->setCurrentText("STATUS");
  f.FieldBoxChange();
  f.FindName();
  EXPECT_EQ(f.SearchInt, 4);
  // The preset is in small letters and the stored value is Discontinued, so the match ignores
  // case.
  EXPECT_EQ(Names(), QStringList{"Cherry"});
  EXPECT_EQ(f.laSortOrder->text(), "Name search...");
  // In mode 4 a new field search starts again from all products.
  f.FieldBox->setCurrentText("PLINKEDFLAG");
  f.FieldBoxChange();
  f.FindName();
  // Product() writes false into PLINKEDFLAG for every row, so the preset true finds nothing. The
  // next search must not be confined to this empty list.
  EXPECT_EQ(Names().size(), 0);
  f.FieldBox->setCurrentText("PRODUCTNAME");
  f.FieldSearchEdit->setText("b");
  f.FindName();
  // Elderberry has a b inside its name, so a single row means that the value is matched at the
  // start.
  EXPECT_EQ(Names(), QStringList{"Banana"});
  // A value that is no number on a number field is said, and the list stays.
  f.FieldBox->setCurrentText("QUANTITY");
  f.FieldSearchEdit->setText("abc");
  Dialogs->ExpectMessage("\"abc\" is no number");
  f.FindName();
  // Five rows rather than Banana alone: the new start from all products takes effect even though
  // the value is refused.
  EXPECT_EQ(Names().size(), 5);
}

TEST_F(InventorySearchTest, CategorySearch) {
  TViewPForm& f = Shown();
  // The boxes are filled when they first drop down: the store's categories and the products', in capitals.
  f.FillCategoryLists();
  QStringList names;
  for (int i = 0; i < f.CategoryBox->count(); ++i) names << f.CategoryBox->itemText(i);
  // FRUIT and NUTS come from the table, FRUIT CAKE and OTHER from products only. A name found in
  // both places appears once, and the whole is sorted.
  EXPECT_EQ(names, (QStringList{"FRUIT", "FRUIT CAKE", "NUTS", "OTHER"}));
  // Grouped and a category of the table: its products and its sub-categories'.
  f.CategoryBox->setEditText("FRUIT");
  f.CatAllButtonClick();
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana", "Cherry"}));
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by Department, Category...");
  // A name only products use: the base list filtered on exactly that category.
  f.rbAllProducts->setChecked(true);
  f.CategoryBox->setEditText("FRUIT CAKE");
  f.CatAllButtonClick();
  EXPECT_EQ(f.SearchInt, 3);
  EXPECT_EQ(Names(), QStringList{"Elderberry"});
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by Category");
  // Ungrouped after the sold report (mode 11): its rows are filtered and the mode stays.
  ChooseSupplier(30);
  f.UpdateCellClick();
  // No report is run: the mode is simply put over the rows of supplier 30. Of these three the
  // filter drops Elderberry, whose FRUIT CAKE is not the category fruit. Cherry, which the grouped
  // search would add, does not appear.
  f.SearchInt = 11;
  f.cbGroupBy->setChecked(false);
  f.CategoryBox->setEditText("fruit");
  f.CatAllButtonClick();
  EXPECT_EQ(f.SearchInt, 11);
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana"}));
  // The small c differs from the label after the search for FRUIT CAKE, so the text also tells
  // which way the search went.
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by category");
}

TEST_F(InventorySearchTest, AnEmptySupplierChooserListsNothing) {
  TViewPForm& f = Shown();
  f.Comp_ComboBox->clear();
  f.UpdateCellClick();
  // No supplier means no rows, not all rows, and the per-supplier button is checked all the same.
  EXPECT_EQ(Names(), QStringList{});
  EXPECT_TRUE(f.rbPerSupplier->isChecked());
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by supplier");
}

// ---- stock-take filters and credits ----

TEST_F(InventorySearchTest, CountedFiltersListWhatTheirCaptionsSay) {
  TViewPForm& f = Shown();
  // Counted: Apple 3, Cherry 1, Date 0, Elderberry 0.5; not counted: Banana 4.
  const QList<QStringList> expected{{"Apple", "Cherry", "Date", "Elderberry"},
                                    {"Date"},
                                    {"Apple", "Cherry"},
                                    {"Banana"},
                                    {"Banana"}};
  // The lists stand in the order of CountedConditions(), and the index pairs them. The third takes
  // Cherry's 1 but not Elderberry's 0.5; the last two both give Banana, the one product without a
  // STOCKDATE.
  for (int i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(inventory::CountedConditions()[i].toStdString());
    // Starting from mode 4 makes the 2 expected below the filter's own doing.
    f.SearchInt = 4;
    f.CountedQueryString = inventory::CountedConditions()[i];
    f.RunCountedFilter();
    EXPECT_EQ(f.SearchInt, 2);
    EXPECT_EQ(Names(), expected[i]);
    // The condition holds for the lists that follow, until a view is clicked.
    f.sortSearch();
    EXPECT_EQ(Names(), expected[i]);
  }
  // This is the click on a view that ends the condition, hence all five products again.
  f.AllProductsMouseDown();
  EXPECT_EQ(Names().size(), 5);
  WaitTotals();
}

TEST_F(InventorySearchTest, OutstandingCreditsAndBackToAllProducts) {
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("This will filter the displayed products to show outstanding credits");
  f.OutS_Credits();
  EXPECT_EQ(Names(), QStringList{"Banana"});
  EXPECT_EQ(f.SearchInt, 2);
  // Unlike a counted filter, the credit filter does not outlast a refresh: running mode 2 again
  // lists every product.
  f.sortSearch();
  EXPECT_EQ(Names().size(), 5);
}

// ---- the item-code look-up ----

TEST_F(InventorySearchTest, ItemCodeLookUp) {
  TViewPForm& f = Shown();
  // One product, any case.
  f.ItemCodeEdit->setText(" 6001 ");
  f.GetBCode();
  EXPECT_EQ(f.CurrentProductID(), 1);
  EXPECT_TRUE(f.rbAllProducts->isChecked());
  // Only a product on hold holds it: not found, the text selected for the next try.
  f.ItemCodeEdit->setText("bin-1");
  // The stored code is Cherry's BIN-1, and Cherry is the product on hold.
  Dialogs->ExpectMessage("Item code \"bin-1\" was not found");
  f.GetBCode();
  EXPECT_EQ(f.ItemCodeEdit->selectedText(), "bin-1");
  // Two products: the question; No takes the first, Yes opens the picker on the code.
  Dialogs->ExpectMessage("More than one product is linked to this item code. View these products?", platform::mrNo);
  // Banana holds 7001 as a Bar C and Date holds it as a Stock C, so the look-up goes across code
  // types.
  EXPECT_TRUE(f.FindItemCode("7001"));
  EXPECT_EQ(f.CurrentProductID(), 2);
  Dialogs->ExpectMessage("More than one product is linked to this item code. View these products?", platform::mrYes);
  Dialogs->ExpectModal("TPBarcodeForm", [](platform::Form& shown) {
    auto& picker = static_cast<TPBarcodeForm&>(shown);
    EXPECT_EQ(picker.Rows().Count(), 2);
    // Finds Date's row whichever way the picker sorts the two, so the result of 4 comes from the
    // choice made here and not from the first row.
    const int row = picker.Rows().Value(0, "PRODUCTID").toInt() == 4 ? 0 : 1;
    picker.DBGrid1->selectionModel()->setCurrentIndex(picker.Rows().index(row, 0), QItemSelectionModel::NoUpdate);
    return platform::mrOk;
  });
  EXPECT_TRUE(f.FindItemCode("7001"));
  EXPECT_EQ(f.CurrentProductID(), 4);
  // A product the list leaves out (a counted filter in force) is not found either.
  f.CountedQueryString = inventory::CountedConditions()[3];
  Dialogs->ExpectMessage("Item code \"6001\" was not found");
  EXPECT_FALSE(f.FindItemCode("6001"));
}

// ---- product commands ----

TEST_F(InventorySearchTest, DescriptionIsStoredAndAnEmptyOneDeletesTheRow) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  GoTo(2);
  // Queues the answer for the next Description1Click() only: it types the text and closes the form
  // with the given result. Each click therefore needs its own call to note() first.
  const auto note = [this](const QString& text, int result) {
    Dialogs->ExpectModal("TNoteForm", [text, result](platform::Form& shown) {
      auto& n = static_cast<TNoteForm&>(shown);
      EXPECT_EQ(n.NoteLabel->text(), "Enter a Description for Banana");
      n.Memo1->setPlainText(text);
      return result;
    });
  };
  note("Ripe\nyellow", platform::mrOk);
  f.Description1Click();
  EXPECT_EQ(Db("select NOTE from DESCRIPTION where TABLEID = 2").toString(), "Ripe\nyellow");
  // The fixture gives no LOGDATE, so a value here comes from storing the description.
  EXPECT_FALSE(Db("select LOGDATE from PRODUCT where PRODUCTID = 2").isNull());
  note("Green", platform::mrOk);
  f.Description1Click();
  // The second text replaces the first in the same row; it does not add another.
  EXPECT_EQ(Db("select count(*) from DESCRIPTION where TABLEID = 2").toInt(), 1);
  EXPECT_EQ(Db("select NOTE from DESCRIPTION where TABLEID = 2").toString(), "Green");
  // Cancel is tried with an empty text because that is the case that would delete the row if the
  // result were ignored.
  note("", platform::mrCancel);
  f.Description1Click();
  EXPECT_EQ(Db("select count(*) from DESCRIPTION where TABLEID = 2").toInt(), 1) << "cancel writes nothing";
  note("", platform::mrOk);
  f.Description1Click();
  EXPECT_EQ(Db("select count(*) from DESCRIPTION where TABLEID = 2").toInt(), 0);
  // An empty list.
  ChooseSupplier(31);
  f.Comp_ComboBox->clear();
  f.UpdateCellClick();
  Dialogs->ExpectMessage("Select a product first");
  f.Description1Click();
}

TEST_F(InventorySearchTest, OnHoldToggles) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  // A missing flag counts as not on hold, so product 5 turns to yes just as product 2 does.
  const struct {
    int pid;
    const char* after;
  } cases[] = {{2, "yes"}, {5, "yes"}, {3, "no"}};  // "no", none, "yes"
  for (const auto& c : cases) {
    GoTo(c.pid);
    f.OnHoldToggle1Click();
    // trimmed() keeps blanks that pad the column's value out of the comparison.
    EXPECT_EQ(Db("select ONHOLD from PRODUCT where PRODUCTID = ?", {c.pid}).toString().trimmed(), c.after) << c.pid;
    EXPECT_EQ(f.CurrentProductID(), c.pid) << "same row after the list is read again";
  }
}

TEST_F(InventorySearchTest, BaseGPFromTheCurrentGP) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.");
  // With nothing selected the command only shows its hint, which was queued just above, and does
  // not go on to the question.
  f.DBGrid1->selectionModel()->clearSelection();
  f.BaseGP1Click();
  // 12 is a marker: it tells a Base GP that was left alone from one overwritten with 0 or emptied.
  // A margin on a selling price of 0 would mean dividing by zero.
  ExecSql(Sql(), "update PRODUCT set BASEGP = 12 where PRODUCTID = 2");
  Commit();
  Select({1, 2});
  Dialogs->ExpectMessage("The Base GP will be set to the Current GP. Continue?", platform::mrYes);
  f.BaseGP1Click();
  // Apple: 100 incl. 15 % nets 86.9565; (86.9565 - 60) / 86.9565 = 31 %. Banana sells for 0: left.
  EXPECT_NEAR(Db("select BASEGP from PRODUCT where PRODUCTID = 1").toDouble(), 31, 0.001);
  EXPECT_EQ(Db("select BASEGP from PRODUCT where PRODUCTID = 2").toDouble(), 12);
}

TEST_F(InventorySearchTest, VolumeConstraint) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  ExecSql(Sql(), "update PRODUCT set VOLUME_CONSTRAINT = 2.5 where PRODUCTID = 1");
  Commit();
  Select({1});
  // Three dialogs are queued in the order they appear: the notice, the question and then the
  // refusal of a text that is no number.
  Dialogs->ExpectMessage("Set Volume Constraint - Constraint, if set");
  Dialogs->ExpectInput("Enter volume in liters", QString("abc"));
  Dialogs->ExpectMessage("Please enter number");
  f.Setselecteditems1Click();
  // The refused entry leaves the old constraint in place.
  EXPECT_EQ(Db("select VOLUME_CONSTRAINT from PRODUCT where PRODUCTID = 1").toDouble(), 2.5);
  Select({1, 4});
  Dialogs->ExpectMessage("Set Volume Constraint - Constraint, if set");
  Dialogs->ExpectInput("Enter volume in liters", QString("0.75"));
  f.Setselecteditems1Click();
  EXPECT_EQ(Db("select VOLUME_CONSTRAINT from PRODUCT where PRODUCTID = 1").toDouble(), 0.75);
  EXPECT_EQ(Db("select VOLUME_CONSTRAINT from PRODUCT where PRODUCTID = 4").toDouble(), 0.75);
  // The question starts from the one product's constraint, else from 0.
  QStringList offered;
  // The shown dialogs also include the messages, so only the input questions are picked out, in
  // the order they came. With products 1 and 4 selected 0 is offered, although product 1 still has
  // 2.5.
  for (const auto& shown : Dialogs->ShownDialogs())
    if (shown.kind == testsupport::ScriptedDialogs::Kind::Input) offered << shown.value;
  EXPECT_EQ(offered, (QStringList{"2.5", "0"}));
}

TEST_F(InventorySearchTest, DuplicateItemCodesAreExportedAsCsv) {
  // Banana now holds 7001 twice under the same type, which makes it the duplicate the export has
  // to list.
  Code(2, "Bar C", "7001");
  Commit();
  TViewPForm& f = Shown();
  const QString file = Home.Path("dups.csv");
  Dialogs->ExpectSaveFile(file);
  f.ExportDuplicateItemCodes();
  // The save question is the last dialog shown, and the name it proposes is checked apart from the
  // path that was answered.
  ASSERT_EQ(Dialogs->ShownDialogs().back().proposed, "ItemCode_Duplicate_Export.csv");
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains("ItemCodes"));
  EXPECT_TRUE(text.contains("2,Banana,7001,Bar C")) << text.toStdString();
  EXPECT_FALSE(text.contains("Apple")) << "its two codes differ";
}

TEST_F(InventorySearchTest, ModifierAndRecipeEditorsOpenForTheRowsProduct) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  GoTo(4);
  Dialogs->ExpectModal("TQuestionForm", [](platform::Form& shown) {
    auto& q = static_cast<TQuestionForm&>(shown);
    EXPECT_EQ(q.PID, 4);
    EXPECT_EQ(q.NameLabel->text(), "Date");
    return platform::mrOk;
  });
  f.ModifiersForProduct();
  Dialogs->ExpectModal("TQuestionForm", [](platform::Form& shown) {
    auto& q = static_cast<TQuestionForm&>(shown);
    EXPECT_EQ(q.PID, -1);
    EXPECT_EQ(q.NameLabel->text(), "Global View");
    return platform::mrOk;
  });
  f.ModifiersGlobal();
  // A recipe made in the editor marks the product as linked.
  Dialogs->ExpectModal("TMakeForm", [this](platform::Form& shown) {
    auto& m = static_cast<TMakeForm&>(shown);
    EXPECT_EQ(m.PID, 4);
    EXPECT_EQ(m.gRecepeType, 1);
    // The callback stands in for the user's work in the editor: it links two units of Banana to
    // Date. The commit makes the row visible to the screen, which looks for it after the form
    // closes.
    ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) values (1, 4, 2, 2, 'units')");
    Commit();
    return platform::mrOk;
  });
  f.EditProductLinks(1);
  // Product() wrote false, so the flag was set by EditProductLinks() once the recipe row was
  // there.
  EXPECT_TRUE(Db("select PLINKEDFLAG from PRODUCT where PRODUCTID = 4").toBool());
  EXPECT_EQ(f.CurrentProductID(), 4);
}

TEST_F(InventorySearchTest, EnterInTheGridSetsTheRowsQuantityAndKeepsTheRow) {
  // The adjustment is booked on a stock-take, so one that is pending and not locked has to exist.
  // Its id 50 is the one the dialog's callback picks.
  ExecSql(Sql(),
          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, "
          "DATE_STOCKTAKE) values (50, 'Count', 'stocktake', 'Pending', false, '2026-03-01 09:00:00')");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  GoTo(2);
  Dialogs->ExpectModal("TQtyAdjustF", [](platform::Form& form) {
    auto& adjust = static_cast<TQtyAdjustF&>(form);
    adjust.SetKeyValue(50);
    adjust.edtComment->setCurrentText("Adjustment");
    adjust.edtQTYEdit->setText("9");
    return int(platform::mrOk);
  });
  // The key goes to the grid as a real event, so this also covers the way from Enter to the
  // dialog. The call returns only when the modal form has closed.
  QTest::keyClick(f.DBGrid1, Qt::Key_Return);
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 9);
  EXPECT_EQ(f.Rows().Value(f.CurrentRow(), "QUANTITY").toDouble(), 9) << "the list read again";
  EXPECT_EQ(f.CurrentProductID(), 2);
}

TEST_F(InventorySearchTest, PrintLabelTakesOneRow) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  // Two rows are one too many: the message is the only dialog queued, so no label form is
  // expected.
  Select({1, 2});
  Dialogs->ExpectMessage("Only select one label to print");
  f.PrintLabel1Click();
}

TEST_F(InventorySearchTest, ZeroQuantitiesOfAFilteredListTouchOnlyTheRowsShown) {
  TViewPForm& f = Shown();
  ChooseSupplier(30);
  f.SearchInt = 5;
  f.UpdateCellClick();
  ASSERT_EQ(Names(), (QStringList{"Apple", "Banana", "Elderberry"}));
  // Answering No first shows that the question really guards the change, as Apple keeps its 3.
  Dialogs->ExpectMessage("WARNING! ALL the DISPLAYED products Quantities will be set to Zero.", platform::mrNo);
  f.QuantityZero1Click();
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 3);
  Dialogs->ExpectMessage("WARNING! ALL the DISPLAYED products Quantities will be set to Zero.", platform::mrYes);
  f.QuantityZero1Click();
  EXPECT_EQ(Db("select sum(QUANTITY) from PRODUCT where PRODUCTID in (1, 2, 5)").toDouble(), 0);
  EXPECT_EQ(Db("select sum(QUANTITYTOTAL) from PRODUCT where PRODUCTID in (1, 2, 5)").toDouble(), 0);
  // Apple and Elderberry start on exactly this date and Banana without one, so a count of 3 means
  // that each got a new STOCKDATE.
  EXPECT_EQ(Db("select count(*) from PRODUCT where PRODUCTID in (1, 2, 5) and STOCKDATE > '2026-01-01'").toInt(), 3);
  EXPECT_EQ(Db("select QUANTITY from LOCATION where TABLEID = 1").toDouble(), 0);
  EXPECT_EQ(Db("select QUANTITYADDED from LOCATION where TABLEID = 1").toDouble(), 0);
  // Not shown: untouched.
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 4").toDouble(), 0);
  // Date's quantity was 0 from the start and proves little by itself. The 5 at its location is
  // what would show a command that went beyond the list.
  EXPECT_EQ(Db("select QUANTITY from LOCATION where TABLEID = 4").toDouble(), 5);
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 3").toDouble(), 1);
  // One sheet, a line per product with its old quantity.
  EXPECT_EQ(Db("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'qtyUpdate' and PROCESS_STATUS = 'Complete'").toInt(), 1);
  EXPECT_EQ(Db("select QTYOLD from TRACKQTYUPDATE where PRODUCTID = 1").toDouble(), 3);
  // The variance is new less old: 0 - 4 = -4 for Banana.
  EXPECT_EQ(Db("select QTYVAR from TRACKQTYUPDATE where PRODUCTID = 2").toDouble(), -4);
  EXPECT_EQ(Db("select count(*) from TRACKQTYUPDATE where PRODUCTID not in (1, 2, 5)").toInt(), 0);
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana", "Elderberry"}));
}

TEST_F(InventorySearchTest, ZeroQuantitiesFailingOnTheThirdProductChangeNothing) {
  // The exception is committed before the trigger that names it is created, and the trigger before
  // the screen opens.
  ExecSql(Sql(), "create exception E_LINE_REFUSED 'line refused'");
  Commit();
  // Refuses the line of Elderberry, the last of the supplier's three rows, so that Apple and
  // Banana come before it when the command fails.
  ExecSql(Sql(),
          "create trigger T_REFUSE_LINE for TRACKQTYUPDATE before insert as begin "
          "if (new.PRODUCTID = 5) then exception E_LINE_REFUSED; end");
  Commit();
  TViewPForm& f = Shown();
  ChooseSupplier(30);
  f.SearchInt = 5;
  f.UpdateCellClick();
  // Part of the warning is enough to match it. The second message carries the text of the database
  // exception, so the failure is reported to the user.
  Dialogs->ExpectMessage("WARNING! ALL the DISPLAYED products", platform::mrYes);
  Dialogs->ExpectMessage("line refused");
  f.QuantityZero1Click();
  // Everything belongs together: product quantities, location, lines and the sheet itself are all
  // back to their state before the command.
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 3);
  EXPECT_EQ(Db("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 4);
  EXPECT_EQ(Db("select QUANTITY from LOCATION where TABLEID = 1").toDouble(), 2);
  EXPECT_EQ(Db("select count(*) from TRACKQTYUPDATE").toInt(), 0);
  EXPECT_EQ(Db("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'qtyUpdate'").toInt(), 0);
  // An empty list.
  f.Comp_ComboBox->clear();
  f.UpdateCellClick();
  Dialogs->ExpectMessage("No products available");
  f.QuantityZero1Click();
}

TEST_F(InventorySearchTest, TheEditorFromAnEmptyListStartsANewProductAndAColumnSortComesBack) {
  TViewPForm& f = Shown();
  f.Comp_ComboBox->clear();
  f.UpdateCellClick();
  ASSERT_EQ(f.Rows().Count(), 0);
  Dialogs->ExpectModal("TUpProdDBForm", [](platform::Form& shown) {
    // With no current row there is no product to edit, so the editor opens for a new one although
    // the argument is false.
    EXPECT_TRUE(static_cast<TUpProdDBForm&>(shown).New_Prod);
    return platform::mrCancel;
  });
  f.OpenStockItemEditor(false);
  // Sorted by name descending, on Apple: after the editor, the same product and the same order.
  f.rbAllProducts->setChecked(true);
  f.ViewAllProducts();
  GoTo(1);
  // The first click sorts ascending and the second turns the order round, which puts Elderberry
  // first.
  f.DBGrid1TitleClick(Column("PRODUCTNAME"));
  f.DBGrid1TitleClick(Column("PRODUCTNAME"));
  ASSERT_EQ(Names().first(), "Elderberry");
  Dialogs->ExpectModal("TUpProdDBForm", [this](platform::Form& shown) {
    auto& editor = static_cast<TUpProdDBForm&>(shown);
    EXPECT_FALSE(editor.New_Prod);
    EXPECT_EQ(editor.ProductBox->KeyInt(), 1);
    // The rename is committed while the editor is open and the form is then cancelled, so the list
    // has to be read again whatever the editor's result. The new name still sorts last in
    // descending order.
    ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'Ant apple' where PRODUCTID = 1");
    Commit();
    return platform::mrCancel;
  });
  f.OpenStockItemEditor(false);
  EXPECT_EQ(f.SearchInt, 13);
  EXPECT_EQ(Names(), (QStringList{"Elderberry", "Date", "Cherry", "Banana", "Ant apple"}));
  EXPECT_EQ(f.CurrentProductID(), 1);
}

TEST_F(InventorySearchTest, TheSearchPageFitsTheScreen) {
  TViewPForm& f = Shown();
  f.PageControl1->setCurrentIndex(1);
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 740), "InventorySearch-1024x768");
  // Size, page and visibility are set again after the round of displays, so the screenshot does
  // not depend on how that helper leaves the form.
  f.resize(1024, 740);
  f.show();
  QApplication::processEvents();
  WaitTotals();
  f.PageControl1->setCurrentIndex(1);
  f.FillCategoryLists();
  f.CategoryBox->setEditText("FRUIT");
  f.CatAllButtonClick();
  // Only fills the box for the picture; no look-up is run.
  f.ItemCodeEdit->setText("6001");
  WaitTotals();
  QApplication::processEvents();
  // The figure fits when the 2 Apples at the location are counted with the 3 in stock: 5 x 100,
  // Banana 4 x 0 and Cherry 1 x 10 make 510.
  EXPECT_EQ(f.SellEdit->toolTip(), "Incl VAT = 510.00");
  testsupport::Screenshot(f, "InventorySearch-1024x768");
}

// Takes over the rows and helpers of InventorySearchTest, but not its tests: a TEST_F runs only
// for the fixture it names.
class InventorySearchServerTest : public InventorySearchTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(InventorySearchServerTest, ZeroQuantitiesThroughTheServerAndWithTheServerGone) {
  TViewPForm& f = Shown();
  ChooseSupplier(30);
  f.SearchInt = 5;
  f.UpdateCellClick();
  Dialogs->ExpectMessage("WARNING! ALL the DISPLAYED products", platform::mrYes);
  f.QuantityZero1Click();
  EXPECT_EQ(Db("select sum(QUANTITY) from PRODUCT where PRODUCTID in (1, 2, 5)").toDouble(), 0);
  // The server goes: the toggle and the list that follows it each say so, the rows shown stay and no
  // exception leaves the screen.
  f.SearchInt = 2;
  // The row is chosen while the server still runs, so the toggle is the first step that meets the
  // lost connection.
  GoTo(1);
  Server->Kill();
  Dialogs->ExpectMessage("");
  Dialogs->ExpectMessage("");
  EXPECT_NO_THROW(f.OnHoldToggle1Click());
  EXPECT_EQ(f.Rows().Count(), 3);
  WaitTotals();
  // The server is brought back once the totals have come to rest, so the teardown finds it
  // running.
  Server->Restart();
}

}  // namespace
