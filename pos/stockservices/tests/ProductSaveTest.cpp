// Saving the stock item editor's product panel on a real store: the checks in their order, adding and
// updating by name, a loaded product never saved over another, the cost guard, discount and wholesale
// conversions, what the save leaves of the stock and of another user's change, one unit for all of it,
// the price-update lines and the price group, and deleting a product.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;

class ProductSaveTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    // Set before any panel is created, so that each test calculates with the same rates.
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    // The price-update sheets carry the day in their name, so the tests need a known date: 9 March
    // 2026 gives "Price updates 09/03/2026".
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    // Zero-rated croissant: cost 10, retail 20, 12.5 in stock.
    Add({5, "Croissant", "10.0000", "20.0000", "no"});
    // Three different wholesale prices let a test tell which one a line or a copy came from. The
    // price id of -1 is also what a newly added product gets.
    Exec("update PRODUCT set WHOLESALE = 10, OTHER = 11, OTHER2 = 12, PRICEID = -1 where PRODUCTID = 5");
    Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (-1, 5, '5.0000', 'Discounted', 0)");
    // The bagel is linked to the other supplier only, which lets a test see a link to ACME being
    // added by a save.
    Add({6, "Bagel", "4.0000", "8.0000", "no", "unit", false, "no", "BAKERY", {kBeta}});
    // Firebird adds one before handing out a number, so the first product saved as new becomes
    // 101, clear of the ids the tests give by hand.
    Exec("set generator GEN_PRODUCT_PRODUCTID to 100");
    Commit();
  }
  void TearDown() override {
    // The fixed time belongs to the process, not to this object, and would otherwise reach the
    // tests that run afterwards.
    platform::Clock::Reset();
    EditorDbTest::TearDown();
  }
  std::unique_ptr<TUpProdDBForm> Shown() {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    // Focus events reach only a window that is active, and Type depends on them when it moves from
    // one field to the next.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    return f;
  }
  std::unique_ptr<TUpProdDBForm> Loaded(int pid = 5) {
    auto f = Shown();
    f->ProductBox->SetKeyValue(pid);
    f->ProductBoxClick();
    // Confirms that the panel holds an existing product, so that the test which follows saves a
    // loaded one and not a new one.
    EXPECT_FALSE(f->New_Prod);
    return f;
  }
  // A new product typed whole: zero-rated, cost 10, retail 20, in BAKERY.
  std::unique_ptr<TUpProdDBForm> NewPanel(const QString& name = "Scone") {
    // The panel returned here passes all the checks of the save, so a test can spoil one field and
    // know which check answered.
    auto f = Shown();
    f->ToolButton8Click();
    f->SetVatRate(1);
    // Pasted: leaving the name field would look the name up first.
    f->ProductNameEdit->setText(name);
    f->INvoiceEdit->setText(name);
    f->SelectCategoryByName("Bakery");
    Type(f->KostPriceEdit, "10");
    Type(f->RetailPriceEdit, "20");
    return f;
  }
  // Goes through the keyboard so that the panel sees the edits as a clerk makes them. Moving the
  // focus also makes the previous field handle being left, which setText on its own does not do.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // The column is joined into the statement because a parameter can stand for a value but not for
  // a column name. The value comes back as the driver gives it, so texts and booleans can be
  // compared directly.
  QVariant Product(int pid, const QString& column) {
    return Scalar("select " + column + " from PRODUCT where PRODUCTID = ?", {pid});
  }
  // Reads any single whole number, not just a count: one test uses it to fetch the id of the
  // product it added.
  int Rows(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
  // The columns of the first row, numbers in their shortest exact form, joined by "/".
  QString Values(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    QStringList out;
    // No row gives an empty string, while a row with one empty column followed by 25 gives "/25".
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        bool number = false;
        // Numbers are recognised by their text and written without trailing zeros, so "5.0000"
        // reads "5" whatever the scale of the column. A null stays empty.
        v.toString().toDouble(&number);
        out << (number ? platform::Currency::FromVariant(v).ToString() : v.toString());
      }
    return out.join('/');
  }
  // For prices, where the number of stored decimals should not matter to the comparison.
  QString Money(int pid, const QString& column) {
    return Values("select " + column + " from PRODUCT where PRODUCTID = ?", {pid});
  }
  // Counts the lines of all products, so a line written for the wrong product shows up too.
  int PriceLines() { return Rows("select count(*) from TRACKQTYUPDATE where PRICEUPDATE = true"); }
};

TEST_F(ProductSaveTest, TheChecksRefuseInTheirOrderAndWriteNothing) {
  const struct {
    const char* what;
    std::function<void(TUpProdDBForm&)> spoil;
    QString message;
    // Only the loss asks a question, and it is answered No there; the other messages are just
    // acknowledged.
    int answer = platform::mrOk;
  } cases[] = {
      {"no name, no category either: the name comes first",
       [](TUpProdDBForm& f) {
         // Two faults at once: the message about the name proves that this check runs before the
         // one for the category.
         f.ProductNameEdit->clear();
         f.FillCategoryBoxes(0, 0, 0);
       },
       "Please enter product name!"},
      {"no invoice description", [](TUpProdDBForm& f) { f.INvoiceEdit->setText("  "); },
       "Please enter invoice description!"},
      {"a case size that is no whole number, and a bad low level after it",
       [](TUpProdDBForm& f) {
         // Again two faults, to show that the case size is looked at before the low level.
         f.ProdCaseEdit->setText("1.5");
         f.QLow_Edit->setText("x");
       },
       "Enter integer value for case size!"},
      {"a low level that is no number", [](TUpProdDBForm& f) { f.QLow_Edit->setText("x"); },
       "QTY Low indicator' requier real values!"},
      {"no supplier", [](TUpProdDBForm& f) { f.CompNameBox->Clear(); }, "Please select a company!"},
      {"a supplier removed meanwhile",
       [this](TUpProdDBForm&) {
         // Committed after the panel has chosen the supplier, so the panel still holds a key whose
         // row is gone.
         Exec("delete from SUPPLIER where SUPPLIERID = 1");
         Commit();
       },
       "Reselect supplier please!"},
      {"a loss, not ignored", [](TUpProdDBForm& f) { Type(f.KostPriceEdit, "30"); },
       "PROFIT SHOULD NOT BE NEGATIVE", platform::mrNo},
      {"no category", [](TUpProdDBForm& f) { f.FillCategoryBoxes(0, 0, 0); },
       "Please select a category for this product!"},
      {"a minimum markup that is no number", [](TUpProdDBForm& f) { f.MinMEdit->setText("abc"); },
       "Enter real values for min markup!"},
      {"a minimum quantity that is no number",
       [](TUpProdDBForm& f) { f.edtQtyMin->setText("abc"); }, "Only enter real values for Min Qty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = NewPanel();
    c.spoil(*f);
    testsupport::ScopedDialogs dialogs;
    // The question whether to add the product is not in the script, because a refusal has to come
    // before it. For the loss, a cost of 30 against a retail price of 20 asks first, and No ends
    // the save.
    dialogs->ExpectMessage(c.message, c.answer);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(dialogs->Messages().size(), 1u) << dialogs->Messages().join(" | ").toStdString();
    // Still the croissant and the bagel from SetUp, and no third product.
    EXPECT_EQ(Rows("select count(*) from PRODUCT"), 2);
    EXPECT_EQ(PriceLines(), 0);
    f->close();
    // One case deletes this supplier for good, and the next panel needs it. Matching on the id
    // makes the statement work whether the row is there or not.
    Exec("update or insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (1, 'ACME FOODS', 'yes', "
         "'yes') matching (SUPPLIERID)");
    Commit();
  }
}

TEST_F(ProductSaveTest, ANewNameAddsTheProductWithItsLinkCodesDiscountAndOneLine) {
  // The blanks around the name must be gone both in the question and in the stored row, which is
  // looked up below as 'Scone'.
  auto f = NewPanel(" Scone ");
  Type(f->SCBarEdit, "600900");
  Type(f->Disc_Edit, "2.5");
  Type(f->edtBrand, "Home");
  f->LabelListBox->setChecked(true);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add NEW product \nScone\n to ACME FOODS", platform::mrYes);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  const int pid = Rows("select PRODUCTID from PRODUCT where PRODUCTNAME = 'Scone'");
  // Stops here on a wrong id, since the checks that follow all read by it. The generator stood at
  // 100, so 101 is the first number it gives.
  ASSERT_EQ(pid, 101);
  EXPECT_EQ(Product(pid, "PRICEID").toInt(), -1);
  EXPECT_TRUE(Product(pid, "ALLOWCLIENTDISC").toBool());
  EXPECT_TRUE(Product(pid, "GUID").toString().startsWith('{'));
  EXPECT_EQ(Product(pid, "QUANTITY").toDouble(), 0);
  EXPECT_EQ(Money(pid, "COSTPRICE"), "10");
  EXPECT_EQ(Money(pid, "RETAILPRICE"), "20");
  EXPECT_EQ(Product(pid, "BRAND").toString(), "Home");
  EXPECT_EQ(Product(pid, "CATEGORIE").toString().toUpper(), "BAKERY");
  EXPECT_EQ(Product(pid, "QLOWWARNING").toString(), "no");
  EXPECT_EQ(Rows("select count(*) from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = 1", {pid}), 1);
  EXPECT_EQ(Rows("select count(*) from BARCODE where PRODUCTID = ? and TYPE = 'Bar C' and BARCODE = '600900'", {pid}), 1);
  EXPECT_EQ(Values("select DISC from DISCOUNT where PRODUCTID = ? and CAPTION = 'Discounted'", {pid}), "2.5");
  EXPECT_EQ(PriceLines(), 1) << "one line for a new product, whatever its wholesale prices";
  // The product had no price before, so the old cost is 0 and the new one the 10 that was typed.
  // The join proves that the line hangs on the sheet of the fixed day.
  EXPECT_EQ(Rows("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                 "where S.STOCKTAKE = 'Price updates 09/03/2026' and S.STOCKTAKE_TYPE = 'priceUpdate' and "
                 "T.RETAILTYPE = 'RetailPrice' and T.PRODCOSTOLD = 0 and T.PRODCOSTNEW = 10 and T.PRODRETAILNEW = 20"),
            1);
  EXPECT_EQ(Values("select PRODUCTNAME, BARCODE, RETAILPRICE from PRODUCTLABELS"), "Scone/600900/20")
      << "ticked for the label list";
  // After the save the panel shows the new product as a loaded one, so another click would update
  // it and not add it again.
  EXPECT_FALSE(f->New_Prod);
  EXPECT_EQ(f->ProductBox->KeyInt(), pid);
}

TEST_F(ProductSaveTest, ANameThatExistsUpdatesOnlyFromANewPanelAndNeverOverAnotherLoadedProduct) {
  {
    SCOPED_TRACE("a new panel with another supplier's product's name, other case: updated and linked");
    // The name is written in capitals on purpose: the existing Bagel has to be found without
    // regard to case, and no third product may appear.
    auto f = NewPanel("BAGEL");
    // From 4 to 5 is a rise of 25 percent, yet only the update question is expected: this panel
    // never loaded the bagel's old cost.
    Type(f->KostPriceEdit, "5");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details \nBAGEL", platform::mrYes);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Rows("select count(*) from PRODUCT"), 2);
    EXPECT_EQ(Money(6, "COSTPRICE"), "5");
    EXPECT_EQ(Product(6, "QUANTITY").toDouble(), 12.5) << "the stock is the tills'";
    // The link to Beta from SetUp stays and one to ACME, the supplier chosen in the panel, joins
    // it.
    EXPECT_EQ(Rows("select count(*) from RELATEDSUPPP where PRODUCTID = 6"), 2);
  }
  {
    SCOPED_TRACE("the croissant renamed to the bagel's name: refused, both as they were");
    auto f = Loaded();
    f->ProductNameEdit->setText("bagel");
    // Two percent below 10, so the cost guard stays quiet and the name clash is what stops the
    // save.
    Type(f->KostPriceEdit, "9.8");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Another product is already called \"bagel\"");
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Product(5, "PRODUCTNAME").toString(), "Croissant");
    EXPECT_EQ(Money(5, "COSTPRICE"), "10");
    EXPECT_EQ(Product(6, "PRODUCTNAME").toString(), "BAGEL") << "the other product's name as its save left it";
    // The 5 comes from the first block, which means these blocks have to run in this order.
    EXPECT_EQ(Money(6, "COSTPRICE"), "5");
  }
  {
    SCOPED_TRACE("the croissant renamed to a new name: a second product, the first keeps its name");
    auto f = Loaded();
    // A loaded product given a name nobody has is added as a new one, hence the question about
    // adding and not about updating.
    f->ProductNameEdit->setText("Pain au chocolat");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add NEW product", platform::mrYes);
    f->UpdateProductButton->click();
    EXPECT_EQ(Rows("select count(*) from PRODUCT where PRODUCTNAME = 'Pain au chocolat'"), 1);
    EXPECT_EQ(Product(5, "PRODUCTNAME").toString(), "Croissant");
  }
}

TEST_F(ProductSaveTest, ACostChangeAboveFivePercentNeedsRight82) {
  // With a cost of 100 the typed amounts read as percentages, and a retail price of 200 keeps the
  // loss question away.
  Exec("update PRODUCT set COSTPRICE = 100, RETAILPRICE = 200 where PRODUCTID = 5");
  Commit();
  const struct {
    const char* cost;
    bool warns;
    const char* stored;
  } cases[] = {{"105", false, "105"}, {"94.99", true, "100"}, {"105.01", true, "100"}};
  // Exactly 5 percent passes, as 105 shows. A cent more warns, and so does the same distance
  // downwards: 94.99 is 5.01 percent below 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    auto f = Loaded();
    Type(f->KostPriceEdit, c.cost);
    testsupport::ScopedDialogs dialogs;
    if (c.warns) {
      dialogs->ExpectMessage("You are increasing the cost by more than ");
      // The warning is followed by a request for a user code. Cancelling it ends the save without
      // the update question, so the cost stays 100.
      dialogs->ExpectInput("User Code", std::nullopt);
    } else {
      dialogs->ExpectMessage("Update product details", platform::mrYes);
    }
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Money(5, "COSTPRICE"), c.stored);
    // The first case really stores 105, so the cost goes back to 100 before the next percentage is
    // measured.
    Exec("update PRODUCT set COSTPRICE = 100 where PRODUCTID = 5");
    Commit();
  }
  // A new product's cost never warns.
  auto f = NewPanel();
  Type(f->KostPriceEdit, "1000");
  // Raised together with the cost, because the panel's retail price of 20 would turn a cost of
  // 1000 into a loss and bring up that question first.
  Type(f->RetailPriceEdit, "2000");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Add NEW product", platform::mrYes);
  f->UpdateProductButton->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(ProductSaveTest, DiscountAndWholesaleTextsAreStoredAsTheClerkMeantThem) {
  const struct {
    const char* what;
    std::function<void(TUpProdDBForm&)> type;
    QStringList notes;
    const char* check;
    QString expected;
  } cases[] = {
      {"discount 0: the row goes", [](TUpProdDBForm& f) { Type(f.Disc_Edit, "0"); }, {},
       "select count(*) from DISCOUNT where PRODUCTID = 5", "0"},
      {"discount 0.0000: a row of 0", [](TUpProdDBForm& f) { Type(f.Disc_Edit, "0.0000"); }, {},
       "select count(*), max(DISC) from DISCOUNT where PRODUCTID = 5", "1/0"},
      {"wholesale 2 abc: the retail price", [](TUpProdDBForm& f) { f.OtherEdit->setText("abc"); },
       {"Wholesale 2 was changed to retail"}, "select OTHER from PRODUCT where PRODUCTID = 5", "20"},
      {"an empty low level: 0 and no warning", [](TUpProdDBForm& f) { f.QLow_Edit->clear(); }, {},
       "select QLOWWARNING, QLOWINDICATOR from PRODUCT where PRODUCTID = 5", "no/0"},
  };
  // The cases build on each other. The first removes the discount row, so the count of 1 in the
  // second means that "0.0000" made a new row, with a discount of 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Loaded();
    c.type(*f);
    // Some cases fill their field with setText or clear, which send no keystrokes, so the panel is
    // told of the change here.
    f->Panel.Changed();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    // The note about a replaced wholesale price comes after the clerk has confirmed.
    for (const QString& n : c.notes) dialogs->ExpectMessage(n);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Values(c.check), c.expected);
  }
}

TEST_F(ProductSaveTest, TheSaveWritesOnlyWhatTheClerkChangedAndLeavesTheStockAlone) {
  const struct {
    const char* what;
    // It names only the columns that the other user touched, so what the check reads can be traced
    // to one side or the other.
    const char* otherUser;  // committed between the load and the save
    std::function<void(TUpProdDBForm&)> clerk;
    bool refused;
    const char* check;
    QString expected;
  } cases[] = {
      {"a sale meanwhile: the stock stays and the two copies follow it",
       "update PRODUCT set QUANTITY = QUANTITY - 2 where PRODUCTID = 5",
       [](TUpProdDBForm& f) { Type(f.KostPriceEdit, "10.2"); }, false,
       "select QUANTITY, QUANTITYTOTAL, LOGQTY, COSTPRICE from PRODUCT where PRODUCTID = 5", "10.5/10.5/10.5/10.2"},
      {"another user changed the brand, the clerk the cost: both stay",
       "update PRODUCT set BRAND = 'Theirs' where PRODUCTID = 5",
       [](TUpProdDBForm& f) { Type(f.KostPriceEdit, "10.2"); }, false,
       "select BRAND, COSTPRICE from PRODUCT where PRODUCTID = 5", "Theirs/10.2"},
      {"both changed the retail price: the clerk is told and nothing is written",
       "update PRODUCT set RETAILPRICE = 25 where PRODUCTID = 5",
       [](TUpProdDBForm& f) {
         Type(f.RetailPriceEdit, "22");
         // Nobody else touched the brand, yet it must not be stored either, because a refused save
         // writes none of its columns.
         Type(f.edtBrand, "Mine");
       },
       true, "select coalesce(BRAND, ''), RETAILPRICE from PRODUCT where PRODUCTID = 5", "/25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one product, so the stock, the brand and both prices are put back before
    // each load.
    Exec("update PRODUCT set QUANTITY = 12.5, BRAND = null, RETAILPRICE = 20, COSTPRICE = 10 where PRODUCTID = 5");
    Commit();
    auto f = Loaded();
    // The change is committed after the panel has read the product, so the panel now holds old
    // values. With the sale, the stock drops from 12.5 to 10.5 while the panel still knows 12.5.
    Exec(c.otherUser);
    Commit();
    c.clerk(*f);
    // Earlier cases have already left lines for their cost changes, so the refused one is measured
    // against this number and not against zero.
    const int linesBefore = PriceLines();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    if (c.refused) dialogs->ExpectMessage("Another user changed this product meanwhile");
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" | ").toStdString();
    EXPECT_EQ(Values(c.check), c.expected);
    if (c.refused) {
      EXPECT_EQ(f->RetailPriceEdit->text(), "25.00") << "the product was loaded again";
      EXPECT_EQ(PriceLines(), linesBefore);
    }
  }
}

TEST_F(ProductSaveTest, AFailureAfterTheProductRowWritesNothingAndSaysSo) {
  // Committed on its own, so that the exception exists by the time the trigger refers to it.
  Exec("create exception E_NO_LINK 'links are closed'");
  Commit();
  // Linking the product to its supplier now fails, which breaks the save at a point where the
  // product row has already been written.
  Exec("create trigger T_NO_LINK for RELATEDSUPPP before insert as begin exception E_NO_LINK; end");
  Commit();
  auto f = NewPanel();
  Type(f->SCBarEdit, "600900");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Add NEW product", platform::mrYes);
  dialogs->ExpectMessage("The product was not saved.");
  f->UpdateProductButton->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Rows("select count(*) from PRODUCT"), 2);
  // Everything the save touches has to go back together: the product, its barcode, the price line
  // and also the sheet of the day, which this save would have been the first to need.
  EXPECT_EQ(Rows("select count(*) from BARCODE where BARCODE = '600900'"), 0);
  EXPECT_EQ(PriceLines(), 0);
  EXPECT_EQ(Rows("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Price updates'"), 0);
  EXPECT_TRUE(f->New_Prod) << "the panel stays as typed for another try";
}

TEST_F(ProductSaveTest, PriceLinesRecordEachPriceThatMovedOnTheSheetOfTheDay) {
  const struct {
    const char* what;
    std::function<void(TUpProdDBForm&)> clerk;
    // Empty when the save must not record anything.
    QStringList lines;  // RETAILTYPE:old retail>new retail
  } cases[] = {
      {"no change", [](TUpProdDBForm& f) { f.Panel.Changed(); }, {}},
      {"wholesale 10 typed over 10.00", [](TUpProdDBForm& f) { Type(f.WholesaleEdit, "10"); }, {}},
      {"the cost only: one retail line with equal retail", [](TUpProdDBForm& f) { Type(f.KostPriceEdit, "10.4"); },
       {"RetailPrice:20>20"}},
      {"retail and wholesale 3", [](TUpProdDBForm& f) {
         Type(f.RetailPriceEdit, "21");
         Type(f.OtherEdit2, "13");
       },
       {"RetailPrice:20>21", "Other2:12>13"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The lines are compared as a whole list, so those of the case before have to go. The sheets
    // stay, and all cases of this day share one.
    Exec("delete from TRACKQTYUPDATE");
    // Puts back the prices that the cases change. The wholesale price is left out because "10"
    // typed over "10.00" is the same amount, and so no change and no line.
    Exec("update PRODUCT set COSTPRICE = 10, RETAILPRICE = 20, OTHER2 = 12 where PRODUCTID = 5");
    Commit();
    auto f = Loaded();
    c.clerk(*f);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    QStringList lines;
    // Sorted by their number, which gives the order of writing: the retail line before the one for
    // the third wholesale price.
    QSqlQuery q = ExecSql(Sql(), "select RETAILTYPE, PRODRETAILOLD, PRODRETAILNEW from TRACKQTYUPDATE order by TRACKQTYID");
    while (q.next())
      lines << q.value(0).toString() + ":" + platform::Currency::FromVariant(q.value(1)).ToString() + ">" +
                   platform::Currency::FromVariant(q.value(2)).ToString();
    // A changed cost is booked on the retail line, which is why that line appears with 20 on both
    // sides although the retail price did not move.
    EXPECT_EQ(lines, c.lines);
  }

  // One sheet a day: the next day's first change starts another.
  const auto changeCost = [&](const char* cost) {
    auto f = Loaded();
    Type(f->KostPriceEdit, cost);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    f->UpdateProductButton->click();
  };
  changeCost("10.1");
  changeCost("10.2");
  // Only the clock moves on, by a day. The third change has to open a sheet of its own, while the
  // first two went onto the sheet that was already there.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
  changeCost("10.3");
  EXPECT_EQ(Rows("select count(*) from STOCKTAKES where STOCKTAKE = 'Price updates 09/03/2026'"), 1);
  EXPECT_EQ(Rows("select count(*) from STOCKTAKES where STOCKTAKE = 'Price updates 10/03/2026'"), 1);
  EXPECT_EQ(Rows("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                 "where S.STOCKTAKE = 'Price updates 10/03/2026'"),
            1);
}

TEST_F(ProductSaveTest, APriceGroupTakesTheSavedPricesWithOneNote) {
  Exec("insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION) values (7, 'Pastries')");
  Add({7, "Danish", "3.0000", "6.0000", "no"});
  Add({8, "Muffin", "3.0000", "6.0000", "no"});
  Add({9, "Loner", "3.0000", "6.0000", "no"});
  // Product 5 is the one that gets saved. The other two start with a cost of 3 and a retail price
  // of 6, so the croissant's prices are easy to recognise on them.
  Exec("update PRODUCT set PRICEID = 7 where PRODUCTID in (5, 7, 8)");
  // There is no price group 99, which makes this a product with a group id but no group.
  Exec("update PRODUCT set PRICEID = 99 where PRODUCTID = 9");
  Commit();
  {
    auto f = Loaded();
    Type(f->KostPriceEdit, "10.3");
    Type(f->edtRRP_1, "30");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Update product details", platform::mrYes);
    dialogs->ExpectMessage("Note: Price group was updated");
    f->UpdateProductButton->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
    // Two messages for three products: the note appears once for the group and not once for each
    // product in it.
    EXPECT_EQ(dialogs->Messages().size(), 2u);
  }
  // The group takes over the whole set of prices, including those the clerk left alone: the retail
  // price of 20 and the wholesale prices 10, 11 and 12 count as much as the new 10.3 and 30.
  EXPECT_EQ(Rows("select count(*) from PRODUCT where PRICEID = 7 and COSTPRICE = 10.3 and RETAILPRICE = 20 and "
                 "WHOLESALE = 10 and OTHER = 11 and OTHER2 = 12 and RRP_1 = 30"),
            3);
  EXPECT_EQ(PriceLines(), 1) << "the others of the group get no lines";
  // A group id that names no group hands nothing on and says nothing.
  auto f = Loaded(9);
  Type(f->KostPriceEdit, "3.1");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Update product details", platform::mrYes);
  f->UpdateProductButton->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(dialogs->Messages().size(), 1u);
  // The loner's own save went through, and no other product took its cost.
  EXPECT_EQ(Rows("select count(*) from PRODUCT where COSTPRICE = 3.1"), 1);
}

TEST_F(ProductSaveTest, DeleteProductRemovesEveryLinkAndTheProductOrSaysWhyItStayed) {
  const struct {
    const char* what;
    QList<int> suppliers;
    bool onAButton;
    bool gone;
  } cases[] = {
      {"two suppliers", {1, 2}, false, true},
      {"four suppliers", {1, 2, 3, 4}, false, true},
      {"on a till button: told, kept", {1}, true, false},
  };
  // The suppliers 1 and 2 are there already; the case with four links needs two more rows.
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (3, 'C', 'no', 'no')");
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (4, 'D', 'no', 'no')");
  Commit();
  int pid = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new product for each case, starting at 21, so that a deleted one is never needed again.
    ++pid;
    editortest::RProduct p{pid, QString("Tart %1").arg(pid)};
    p.suppliers = c.suppliers;
    Add(p);
    // The button points at the product, and this is what must keep the product from being deleted.
    if (c.onAButton) Exec("insert into BUTTONS (BID, PRODUCTID, CAPTION) values (-1, ?, 'Tart')", {pid});
    Commit();
    auto f = Loaded(pid);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete Tart", platform::mrYes);
    // Comes after the clerk's Yes: the product is found to be in use only once the deletion has
    // been confirmed.
    if (c.onAButton) dialogs->ExpectMessage("is linked to a button");
    f->DeleteProduct1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->Messages().join(" | ").toStdString();
    EXPECT_EQ(Rows("select count(*) from PRODUCT where PRODUCTID = ?", {pid}), c.gone ? 0 : 1);
    // A product that stays must keep its supplier as well. Otherwise the refused deletion would
    // leave a product without the link that this case checks.
    EXPECT_EQ(Rows("select count(*) from RELATEDSUPPP where PRODUCTID = ?", {pid}), c.gone ? 0 : 1);
  }
}

}  // namespace
