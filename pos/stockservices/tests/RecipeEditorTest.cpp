// The recipe and product-link editor on a real store database: the finder opening by itself, components
// added, replaced and refused (loops of any length, a second item of a cascade, quantities that are no
// positive number), removed, their pack settings, the CSV export and "Done" with and without the stock
// item editor open.
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "pos/catalogue/Unit1.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/RecipeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace recipetest;

using RecipeEditorTest = RecipeTest;

// Drives the recipe editor TMakeForm against a real store: the tests seed MAKE with Link, open the
// editor with Editor, act through its buttons and compare the rows and costs that MAKE and PRODUCT
// then hold. Pick stands in for the finder and AddItem builds on it; the finder form itself runs
// in the first two tests alone. A dialog has to be announced on ScopedDialogs before the step that
// raises it, because the answer comes from there while that step is still running.
TEST_F(RecipeEditorTest, TheFinderOpensByItselfOnlyWhenAskedAndTheProductHasNoComponents) {
  Link(kBeerCase, kBeer, 24, "consists", "10");
  Commit();
  const struct {
    const char* name;
    int product;
    bool showSearch;
    bool opens;
  } cases[] = {
      {"the inventory on a product without components", kPizza, true, true},
      {"the stock item editor", kPizza, false, false},
      {"the inventory on a product with components", kBeerCase, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedDialogs dialogs;
    QString searchedFor;
    // The finder appears without a click, so it is announced before the editor is built. The two
    // cases that must stay quiet announce nothing.
    if (c.opens)
      dialogs->ExpectModal("TPriceListForm", [&](platform::Form& f) {
        auto& finder = static_cast<TPriceListForm&>(f);
        EXPECT_TRUE(finder.LinkFlag);
        EXPECT_FALSE(finder.AddProductFlag || finder.TopingsFlag);
        searchedFor = finder.SearchOn;
        // Cancelling hands no product over, so the case ends with the editor as it opened.
        return int(platform::mrCancel);
      });
    auto editor = Editor(c.product, c.showSearch);
    // Editor handles pending events just once. The wait keeps the event loop running, so a finder
    // that opens on a delay has time to appear, in the quiet cases too.
    QTest::qWait(700);
    if (c.opens) {
      // searchedFor stays empty if the handler never ran, so this also fails when the finder did
      // not open.
      EXPECT_EQ(searchedFor, "PIZZA") << "the finder searches on the product's name in capitals";
    }
  }
}

TEST_F(RecipeEditorTest, TheFinderInLinkModeHandsItsProductToTheEditor) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TPriceListForm", [](platform::Form& f) {
    auto& finder = static_cast<TPriceListForm&>(f);
    finder.show();
    QApplication::processEvents();
    finder.FindEdit->setText("Chee");
    QTest::keyClick(finder.FindEdit, Qt::Key_Return);
    // Cheese is the one product of the fixture whose name starts with "Chee", so row 0 below is
    // certain to be the cheese.
    EXPECT_EQ(finder.Rows().Count(), 1);
    finder.DBGrid1->setCurrentIndex(finder.Rows().index(0, 0));
    finder.DBGrid1->selectRow(0);
    finder.Add_The_Product();
    return int(platform::mrOk);
  });
  auto editor = Editor(kPizza);
  editor->AdvGlowButton12->click();
  EXPECT_EQ(editor->NameLabelCtrl->text(), "Cheese");
  EXPECT_EQ(editor->lb_CostCtrl->text(), "Cost Price 80.00");
  // Cheese is sold by the kilogram (SELPERKILOGRAM is 'yes', its unit kg), which decides both
  // labels; other goods show "QTY" and "per unit".
  EXPECT_EQ(editor->Label_2Ctrl->text() + "/" + editor->Label6Ctrl->text(), "QTY in kg/per kg");
  EXPECT_FALSE(editor->QuantityEditCtrl->isReadOnly());
  EXPECT_TRUE(editor->AddButton->isEnabled());
  // 0.25 kg at 80.00 per kg gives the 20.00 expected in the cost box.
  editor->QuantityEditCtrl->setText("0.25");
  editor->CalculateCost();
  EXPECT_EQ(editor->CostEditCtrl->text(), "20.00");
  editor->AddButtonClick();
  // The row keeps the price per unit, 80, and not the 20.00 of the line; the type "units" comes
  // from the recipe type 1 that Editor sets by default.
  EXPECT_EQ(Rows(kPizza), (QList<QVariantList>{{kCheese, 0.25, "80", true, "units"}}));
  EXPECT_EQ(Scalar("select PERKG from MAKE where PRODUCTID = ?", {kPizza}).toString(), "yes");
  EXPECT_TRUE(Linked(kPizza)) << "the product is marked linked as the row is added";
  EXPECT_EQ(editor->CostTotalEdit->text(), "20.00");
  EXPECT_FALSE(editor->gTypeBox->isEnabled()) << "one component fixes the type";
}

TEST_F(RecipeEditorTest, AddingAListedComponentReplacesItsQuantityAndCostAndSetsUpdateCostAgain) {
  auto editor = Editor(kPizza);
  AddItem(*editor, kFlour, "2");
  editor->DBGrid1->setCurrentIndex(editor->DBGrid1->model()->index(0, 0));
  // Turned off here so that the true expected after the second add can only come from that add.
  editor->SetUpdateCost(false);
  ASSERT_EQ(Rows(kPizza), (QList<QVariantList>{{kFlour, 2.0, "12", false, "units"}}));
  // Pick reads the cost price from PRODUCT, so the second add brings 15 where the row still holds
  // 12.
  Exec("update PRODUCT set COSTPRICE = 15 where PRODUCTID = ?", {kFlour});
  Commit();
  AddItem(*editor, kFlour, "0.5");
  // The new quantity takes the place of the old one: 0.5, not 2 + 0.5 = 2.5.
  EXPECT_EQ(Rows(kPizza), (QList<QVariantList>{{kFlour, 0.5, "15", true, "units"}}));
  // The editor's own list is checked as well as the table, since it must not show the flour twice.
  EXPECT_EQ(editor->Link_Query.RecordCount(), 1);
}

TEST_F(RecipeEditorTest, ACascadeTakesOneItemAndARecipeAny) {
  const struct {
    int type;
    const char* kind;
    int rows;
    const char* refusal;
  } cases[] = {{0, "consists", 1, stock::kLinkedToOneItem}, {1, "units", 2, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case starts from an empty table; a row left by the cascade would change the count
    // expected of the recipe.
    Exec("delete from MAKE");
    Commit();
    auto editor = Editor(kPizza, false, c.type);
    testsupport::ScopedDialogs dialogs;
    AddItem(*editor, kFlour, "1");
    // Announced after the first add, which has to pass without a message for both types.
    if (c.refusal) dialogs->ExpectMessage(c.refusal);
    AddItem(*editor, kTomato, "2");
    // The cascade keeps the flour alone, while the recipe holds flour and tomato.
    EXPECT_EQ(Rows(kPizza).size(), c.rows);
    EXPECT_EQ(Rows(kPizza).value(0).value(4).toString(), c.kind);
  }
}

TEST_F(RecipeEditorTest, ALinkThatWouldCloseALoopIsRefusedHoweverLong) {
  const struct {
    const char* name;
    QList<QPair<int, int>> stored;  // (product, component)
    int product, component;
    const char* message;
  } cases[] = {
      {"itself", {}, kPizza, kPizza, stock::kLinkToSelf},
      {"the direct reverse", {{kDough, kPizza}}, kPizza, kDough, stock::kCircularLinking},
      {"three long", {{kPizza, kDough}, {kDough, kFlour}}, kFlour, kPizza, stock::kCircularLinking},
      {"five long", {{kPizza, kDough}, {kDough, kFlour}, {kFlour, kCheese}, {kCheese, kTomato}}, kTomato, kPizza,
       stock::kCircularLinking},
  };
  // The chain has to be followed from the component down to the edited product. In "three long"
  // the pizza holds dough and the dough holds flour, so pizza in flour would close pizza, dough,
  // flour, pizza; "five long" needs four stored links to be walked before the tomato turns up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("delete from MAKE");
    for (const auto& [p, m] : c.stored) Link(p, m, 1);
    Commit();
    // Counted over the whole table, so a row written under another product would be noticed too.
    const int before = Scalar("select count(*) from MAKE").toInt();
    auto editor = Editor(c.product);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    AddItem(*editor, c.component, "1");
    EXPECT_EQ(Scalar("select count(*) from MAKE").toInt(), before);
  }
  // A product used twice in one recipe tree is no loop.
  Exec("delete from MAKE");
  // Flour is reached twice from the pizza, directly and through the dough, but the pizza is not
  // reached from the flour. A check that refused any product met twice would fail here.
  Link(kPizza, kDough, 1);
  Link(kDough, kFlour, 1);
  Commit();
  auto editor = Editor(kPizza);
  AddItem(*editor, kFlour, "1");
  EXPECT_EQ(Rows(kPizza).size(), 2);
}

TEST_F(RecipeEditorTest, AQuantityThatIsNoPositiveNumberIsRefusedAndNothingIsWritten) {
  // The messages of a case are listed in the order they appear: "abc" first brings the hint and
  // then the request for a quantity, an empty box only the request.
  const struct {
    const char* typed;
    QStringList messages;
  } cases[] = {
      {"0", {stock::kQuantityHint}},
      {"-2", {stock::kQuantityHint}},
      {"abc", {stock::kQuantityHint, "Please enter Qty and New Cost."}},
      {"", {"Please enter Qty and New Cost."}},
  };
  // One editor serves all four cases, so a refusal must leave it fit for the next pick.
  auto editor = Editor(kPizza);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    testsupport::ScopedDialogs dialogs;
    for (const QString& m : c.messages) dialogs->ExpectMessage(m);
    // Picking again empties the quantity and cost boxes, so nothing typed in the case before is
    // carried over.
    Pick(*editor, kFlour);
    editor->QuantityEditCtrl->setText(c.typed);
    editor->AddButtonClick();
    EXPECT_TRUE(Rows(kPizza).isEmpty());
  }
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("First select a product.");
  // A new editor is needed because the one above still has the flour picked.
  auto fresh = Editor(kPizza);
  fresh->AddButtonClick();
}

TEST_F(RecipeEditorTest, RemovingTheLastComponentClearsTheLinkedFlag) {
  Link(kPizza, kFlour, 1);
  Link(kPizza, kTomato, 2);
  // Link writes the MAKE row only, so the product's flag is set by hand to match.
  Exec("update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {kPizza});
  Commit();
  auto editor = Editor(kPizza);
  editor->DBGrid1->setFocus();
  editor->DBGrid1->setCurrentIndex(editor->DBGrid1->model()->index(1, 0));
  QTest::keyClick(editor->DBGrid1, Qt::Key_Delete);  // the Delete key removes, without a question
  EXPECT_EQ(Rows(kPizza).size(), 1);
  // One component is left, so the product still counts as linked.
  EXPECT_TRUE(Linked(kPizza));
  // No row is chosen again: after the first removal the editor itself must stand on the remaining
  // row.
  editor->Button3->click();
  EXPECT_TRUE(Rows(kPizza).isEmpty());
  EXPECT_FALSE(Linked(kPizza));
  // With no component left, nothing fixes the type any more.
  EXPECT_TRUE(editor->gTypeBox->isEnabled());
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("There is nothing to delete!");
  editor->Button3->click();
}

TEST_F(RecipeEditorTest, APackDeductQuantityOfZeroOrNothingIsStoredAsOne) {
  Link(kBeerCase, kBeer, 24, "consists", "10");
  Commit();
  // The order matters: 6 comes last and is the value the read-back at the end expects.
  const struct {
    const char* typed;
    double stored;
  } cases[] = {{"0", 1}, {"", 1}, {" 6 ", 6}};
  auto editor = Editor(kBeerCase);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    editor->DBGrid1->setCurrentIndex(editor->DBGrid1->model()->index(0, 0));
    editor->cbPack->setCurrentIndex(1);
    editor->edtPackQty->setText(c.typed);
    editor->AdvGlowButton1->click();
    EXPECT_EQ(Scalar("select PACKQTY from MAKE where PRODUCTID = ?", {kBeerCase}).toDouble(), c.stored);
    // Link stores PACK as false, so true shows that the button wrote the row even where the
    // quantity stays at 1.
    EXPECT_TRUE(Scalar("select PACK from MAKE where PRODUCTID = ?", {kBeerCase}).toBool());
  }
  // The first 10 characters, spaces counted, are "shelf 4 of"; the rest is cut off.
  editor->cbNotes->setEditText("shelf 4 of the back room");
  editor->FindStockItem->click();
  EXPECT_EQ(Scalar("select USER_NOTE from MAKE where PRODUCTID = ?", {kBeerCase}).toString(), "shelf 4 of")
      << "a note of up to 10 characters";
  // A click on the row brings its settings back.
  editor->cbPack->setCurrentIndex(0);
  // The boxes are changed first, so the values checked below must come from the stored row.
  editor->edtPackQty->clear();
  editor->DBGrid1CellClick();
  EXPECT_EQ(editor->cbPack->currentText(), "yes");
  EXPECT_EQ(editor->edtPackQty->text(), "6");
  EXPECT_EQ(editor->cbNotes->currentText(), "shelf 4 of");
}

TEST_F(RecipeEditorTest, TheExportHoldsTheSelectedRowsWithTheirItemCodes) {
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Bar C', '6001234')", {kTomato});
  Link(kPizza, kFlour, 1, "units", "12");
  Link(kPizza, kTomato, 2, "units", "3");
  Link(kPizza, kCheese, 0.25, "units", "80");
  Commit();
  auto editor = Editor(kPizza);
  // Clearing the selection first leaves the tomato, second of the three rows, as the only one to
  // export.
  editor->DBGrid1->ClearSelection();
  editor->DBGrid1->SelectBookmark(editor->Link_Query.VisibleBookmarks().at(1));
  QTemporaryDir dir;
  const QString file = dir.filePath("recipe.csv");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  editor->ExportToCSV1->trigger();
  ASSERT_EQ(dialogs->ShownDialogs().back().proposed, "Product_Recipe_PIZZA.CSV");
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Either line ending is accepted and blank lines are dropped, leaving three: the title, the
  // column names and the one selected row.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[0], "Recipe");
  EXPECT_TRUE(lines[1].startsWith("Linked Item Name,Unit Cost,"));
  EXPECT_TRUE(lines[2].startsWith("Tomato,3.00,")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains("ACME FOODS")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains("6001234")) << "the item codes are found by the ProductID column: " << lines[2].toStdString();
}

TEST_F(RecipeEditorTest, DoneWithoutTheEditorStoresAndRollsTheRecipeCostAndMarksTheProduct) {
  // A box of 4 pizzas takes its cost from the pizza; a case of 24 beers from the beer.
  Link(kPizza, kFlour, 0.5, "units", "12");
  Link(kPizza, kCheese, 0.25, "units", "80");
  // The box starts at cost 0 and its link carries 1, so neither can be mistaken for the rolled
  // cost.
  Add({20, "Pizza box of 4", "0.0000", "400.0000"});
  Link(20, kPizza, 4, "units", "1");
  Link(kBeerCase, kBeer, 24, "consists", "10");
  // An outdated cost: had the box been rolled with it, it would cost 4 × 1 = 4 instead of 4 × 26 =
  // 104.
  Exec("update PRODUCT set COSTPRICE = 1 where PRODUCTID = ?", {kPizza});
  Commit();
  {
    auto editor = Editor(kPizza);
    editor->BitBtn1->click();
    EXPECT_EQ(editor->ModalResult(), platform::mrOk);
  }
  EXPECT_EQ(Cost(kPizza), Currency(26)) << "6 of flour and 20 of cheese";
  EXPECT_TRUE(Linked(kPizza));
  EXPECT_EQ(Cost(20), Currency(104)) << "the box is rolled with the pizza's new cost";

  // Without components the flag goes, and the product and its packs keep their costs.
  Exec("delete from MAKE where PRODUCTID = ?", {kPizza});
  Commit();
  // Two ways of having no components: the pizza has lost its own and still carries the flag, the
  // beer never had any but is itself part of the case.
  for (int product : {kPizza, kBeer}) {
    auto editor = Editor(product);
    editor->BitBtn1->click();
  }
  EXPECT_EQ(Cost(kPizza), Currency(26));
  EXPECT_FALSE(Linked(kPizza));
  EXPECT_EQ(Cost(kBeer), Currency(10));
  // Rolling an empty recipe's cost upwards would give 24 × 0 = 0; the case keeps its 240.
  EXPECT_EQ(Cost(kBeerCase), Currency(240)) << "a single without a recipe rolls no 0 into its case";
}

TEST_F(RecipeEditorTest, DoneWithTheStockItemEditorOpenHandsItTheCostToSave) {
  Link(kPizza, kFlour, 0.5, "units", "12");
  Link(kPizza, kTomato, 2, "units", "3");
  // The recipe comes to 0.5 × 12 + 2 × 3 = 12, a rise of 0.2 or about 1.7 %.
  Exec("update PRODUCT set COSTPRICE = 11.8 where PRODUCTID = ?", {kPizza});  // within the 5 % a clerk may change
  Commit();
  const struct {
    const char* name;
    bool components;
    Currency cost;
  } cases[] = {{"with components", true, Currency(12)}, {"without: the editor keeps its cost", false, Currency(12)}};
  // The second case relies on the first: it opens on the cost of 12 saved there and must leave it
  // alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.components) {
      Exec("delete from MAKE where PRODUCTID = ?", {kPizza});
      Commit();
    }
    TUpProdDBForm stock;
    stock::PrepareStockItemEditor(stock, {stock::TEditorCaller::InventoryProduct, kPizza, editortest::kAcme});
    // The recipe editor learns of the open stock item editor through this global pointer, so it is
    // set before "Done" and only once the form is prepared.
    UpProdDBForm = &stock;
    const QString loaded = stock.KostPriceEdit->text();
    testsupport::ScopedDialogs dialogs;
    // Only a recipe with components leads to the question; without them "Done" must not ask to
    // save.
    if (c.components) dialogs->ExpectMessage("Update product details", platform::mrYes);
    {
      auto editor = Editor(kPizza);
      editor->BitBtn1->click();
    }
    // stock is destroyed at the end of each pass, so the pointer is cleared before it could
    // dangle.
    UpProdDBForm = nullptr;
    EXPECT_EQ(stock.KostPriceEdit->text(), c.components ? c.cost.Format(2) : loaded);
    // A new transaction is started so that the reads below see what was committed elsewhere.
    Reread();
    EXPECT_EQ(Cost(kPizza), c.cost) << "the editor saved the product with the recipe's cost";
    EXPECT_EQ(Linked(kPizza), c.components);
  }
}

TEST_F(RecipeEditorTest, Screenshot) {
  Link(kPizza, kFlour, 0.5, "units", "12");
  Link(kPizza, kCheese, 0.25, "units", "80");
  Link(kPizza, kTomato, 2, "units", "3");
  Commit();
  auto editor = Editor(kPizza);
  testsupport::ShowOnEveryDisplay(*editor, QSize(1000, 640), "recipe-editor");
  // The picture shows a component picked and its quantity typed.
  editor->show();
  QApplication::processEvents();
  Pick(*editor, kDough);
  // 0.3 kg of dough at 5.00 makes 1.50. It is not added, so the list in the picture keeps its
  // three rows.
  editor->QuantityEditCtrl->setText("0.3");
  editor->CalculateCost();
  QApplication::processEvents();
  testsupport::Screenshot(*editor, "recipe-editor");
}

}  // namespace
