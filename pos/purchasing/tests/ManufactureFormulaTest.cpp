// The formula page of the Manufacture screen on a real store: lines added, replaced and removed, the
// totals and a line whose product is gone, the editor's refusals, a line clicked and the finder's hand-off,
// the formula commands, the made product and its auto-manufacture settings.
#include <QtGui/QAction>

#include "pos/catalogue/Unit1.h"
#include "pos/purchasing/tests/ManufactureFixture.h"

namespace {

using namespace manufacturescreen;

TEST_F(ManufactureScreenTest, LinesAreAddedOrReplacedAndTheTotalsFollowTheCurrentCosts) {
  const int id = Formula("Cake mix", kCake);
  auto f = Shown();
  Choose(*f, id);
  // An empty formula.
  EXPECT_EQ(f->edtFormulaCost->text(), "0.00");
  EXPECT_EQ(f->edtFormulaQty->text(), "0.0000");
  EXPECT_EQ(f->edtUnitCostF->text(), "0");

  // A product already on the formula takes the new quantity and cost in place of its line.
  AddItem(*f, kEggs, "Eggs", "2.50", "4");
  AddItem(*f, kEggs, "Eggs", "2.60", "6");
  // A cost line of the same description in another case replaces it too.
  AddCostLine(*f, "Gas", "1.50", "2");
  AddCostLine(*f, "GAS", "3", "1");
  EXPECT_EQ(StoredLines(id), (QList<QVariantList>{{"fixed cost", kEggs, "Eggs", 6.0, "2.6000"},
                                                  {"variable cost", -1, "GAS", 1.0, "3.0000"}}));
  // Nothing at all for a quantity of 0 or less.
  for (const char* qty : {"0", "-2"}) AddItem(*f, kEggs, "Eggs", "2.50", qty);
  EXPECT_EQ(StoredLines(id).size(), 2);
  EXPECT_DOUBLE_EQ(StoredLines(id)[0][3].toDouble(), 6);

  // A line whose product is gone shows no name, cost or line cost, and costs the formula nothing.
  FormulaLine(id, 99, 1, "7.0000");
  f->ShowFormula();
  const int gone = f->qFormulaLines.RecordCount() - 1;
  for (const char* field : {"PRODUCTNAME", "COSTPRICE", "FORMULACOST"}) EXPECT_EQ(Cell(f->gridFormula, gone, field), "") << field;
  // Eggs at today's 2.50, not the 2.60 typed: 6 x 2.50 + 1 x 3.00.
  EXPECT_EQ(f->edtFormulaCost->text(), "18.00");
  EXPECT_EQ(f->edtFormulaQty->text(), "8.0000");
  EXPECT_EQ(f->edtUnitCostF->text(), "2.2500");
  const int eggs = RowOf(f->qFormulaLines, "Eggs");
  EXPECT_EQ(Cell(f->gridFormula, eggs, "FORMULACOST"), "15.0000");
  EXPECT_EQ(Cell(f->gridFormula, eggs, "PER_COST"), "83.33");
  EXPECT_EQ(Cell(f->gridFormula, eggs, "FORMULA_COST_TOTAL"), "18.0000");
  // Cost lines on the theme colour.
  EXPECT_EQ(f->FormulaCellColour(RowOf(f->qFormulaLines, "GAS"), "PRODUCTNAME"), Form->The_CL_Quelto);
  EXPECT_FALSE(f->FormulaCellColour(eggs, "PRODUCTNAME"));

  // A cost of 10,000 or more shows whole.
  AddItem(*f, kButter, "Butter", "12345.68", "1");
  EXPECT_EQ(Cell(f->gridFormula, RowOf(f->qFormulaLines, "Butter"), "COSTPRICE"), "12345.6789");

  // Removing a line asks first.
  f->gridFormula->setCurrentIndex(f->gridFormula->model()->index(RowOf(f->qFormulaLines, "Butter"), 0));
  Dialogs->ExpectMessage("Remove Butter from the formula?", platform::mrNo);
  f->Remove1Click();
  EXPECT_EQ(StoredLines(id).size(), 4);
  Dialogs->ExpectMessage("Remove Butter from the formula?", platform::mrYes);
  f->Remove1Click();
  EXPECT_EQ(StoredLines(id).size(), 3);
  EXPECT_EQ(RowOf(f->qFormulaLines, "Butter"), -1);
}

TEST_F(ManufactureScreenTest, TheEditorRefusesWhatItCannotStore) {
  const int id = Formula("Cake mix");
  const struct {
    const char* name;
    const char* description;
    const char* cost;
    const char* qty;
    bool formula;
    const char* message;
  } cases[] = {
      {"no description", "  ", "1", "1", true, "Please enter description"},
      {"a cost that is no number", "Gas", "1,50", "1", true, "Cost must be a number"},
      {"no quantity", "Gas", "1", "", true, "Please enter a quantity"},
      {"a quantity that is no number", "Gas", "1", "two", true, "Please enter real values for quantity"},
      {"no formula", "Gas", "1", "1", false, "Please select a formula name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Shown();
    if (c.formula) Choose(*f, id);
    Dialogs->ExpectMessage(c.message);
    AddItem(*f, -1, c.description, c.cost, c.qty);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  EXPECT_TRUE(StoredLines(id).isEmpty());
  // An empty cost is a cost of 0.
  auto f = Shown();
  Choose(*f, id);
  AddItem(*f, -1, "Labour", "", "1");
  EXPECT_EQ(f->edtCost->text(), "0");
  EXPECT_EQ(StoredLines(id), (QList<QVariantList>{{"variable cost", -1, "Labour", 1.0, "0.0000"}}));
}

TEST_F(ManufactureScreenTest, AClickedLineFillsTheEditorAndACostLineIsNoProduct) {
  const int id = Formula("Bread dough", kBread);
  FormulaLine(id, kFlour, 1.5, "24.0000", "Flour");
  FormulaLine(id, -1, 1, "4.0000", "Oven");
  auto f = Shown();
  Choose(*f, id);
  f->cbDivCost->setChecked(true);
  f->FormulaGridClick(RowOf(f->qFormulaLines, "Flour"));
  EXPECT_EQ(f->fBOM_ID, kFlour);
  EXPECT_EQ(f->NameLabel->text(), "Flour");
  EXPECT_EQ(f->edtDescription->text(), "Flour");
  // A case of 12 at 24.00.
  EXPECT_EQ(f->edtCost->text(), "2.00");
  EXPECT_EQ(f->edtCostCase->text(), "288.00");
  EXPECT_EQ(f->lb_Cost->text(), "Cost Price 288.00");
  EXPECT_TRUE(f->edtCost->isReadOnly());
  EXPECT_EQ(f->Label_2->text() + "/" + f->Label6->text(), "QTY in kg/per kg");
  EXPECT_EQ(f->QuantityEdit->text(), "1.5000");
  EXPECT_TRUE(f->AddButton->isEnabled());
  // The formula still values flour at 24.00 a kg.
  EXPECT_EQ(Cell(f->gridFormula, RowOf(f->qFormulaLines, "Flour"), "FORMULACOST"), "36.0000");

  // A cost line has no product: said, the editor left as it was, and the next "Add" writes a cost line.
  Dialogs->ExpectMessage("Product not found");
  f->FormulaGridClick(RowOf(f->qFormulaLines, "Oven"));
  EXPECT_EQ(f->fBOM_ID, -1);
  EXPECT_EQ(f->NameLabel->text(), "Flour");
  EXPECT_EQ(f->QuantityEdit->text(), "1.5000");
  f->QuantityEdit->setText("2");
  f->AddButtonClick();
  EXPECT_EQ(StoredLines(id), (QList<QVariantList>{{"fixed cost", kFlour, "Flour", 1.5, "24.0000"},
                                                  {"variable cost", -1, "Oven", 1.0, "4.0000"},
                                                  {"variable cost", -1, "Flour", 2.0, "2.0000"}}));

  // Typing a description makes the editor a cost line.
  Type(f->edtDescription, "Power");
  EXPECT_EQ(f->fBOM_ID, -1);
  EXPECT_FALSE(f->edtCost->isReadOnly());
  EXPECT_EQ(f->NameLabel->text(), "Formula Cost");
  EXPECT_EQ(f->lb_Cost->text(), "per unit");
  EXPECT_EQ(f->Label_2->text(), "QTY");
  EXPECT_EQ(f->Label6->text(), "");
  EXPECT_EQ(f->edtCost->palette().color(QPalette::Base), Form->The_CL_Quelto);
}

TEST_F(ManufactureScreenTest, TheFinderHandsItsProductToTheEditor) {
  auto f = Shown();
  Dialogs->ExpectMessage("Please select a or create a new formula");
  f->FindClick();
  Choose(*f, Formula("Cake mix"));
  f->QuantityEdit->setText("9");
  Dialogs->ExpectModal("TPriceListForm", [](platform::Form& shown) {
    auto& finder = static_cast<TPriceListForm&>(shown);
    EXPECT_TRUE(finder.ManufactureFlag);
    finder.show();
    QApplication::processEvents();
    finder.FindEdit->setText("Eggs");
    QTest::keyClick(finder.FindEdit, Qt::Key_Return);
    finder.DBGrid1->setCurrentIndex(finder.Rows().index(0, 0));
    finder.DBGrid1->clearSelection();
    finder.Add_The_Product();
    return int(platform::mrOk);
  });
  f->FindClick();
  EXPECT_EQ(f->fBOM_ID, kEggs);
  EXPECT_EQ(f->edtDescription->text(), "Eggs");
  EXPECT_EQ(f->edtCost->text(), "2.50");
  EXPECT_EQ(f->QuantityEdit->text(), "");
  EXPECT_EQ(f->Label_2->text() + "/" + f->Label6->text(), "QTY/per unit");
  EXPECT_TRUE(f->AddButton->isEnabled());
}

TEST_F(ManufactureScreenTest, FormulasAreCreatedRenamedAndDeleted) {
  const int cake = Formula("Cake mix");
  FormulaLine(cake, kEggs, 2, "2.5000", "Eggs");
  Run("MAN10001", kCake, {{kEggs, "Eggs", 2, "5.0000"}});
  ExecSql(Sql(), "update MANUFACTURE set MAN_FOR_ID = ?", {cake});
  Commit();
  auto f = Shown();

  // New: a name in use (in any case) is refused; a cancelled or blank one does nothing.
  Dialogs->ExpectInput("Please enter name", "CAKE MIX").ExpectMessage("The formula name already used");
  f->NewFormulaClick();
  Dialogs->ExpectInput("Please enter name", std::nullopt);
  f->NewFormulaClick();
  Dialogs->ExpectInput("Please enter name", "   ");
  f->NewFormulaClick();
  Dialogs->ExpectInput("Please enter name", QString(61, 'x')).ExpectMessage("at most 60 characters");
  f->NewFormulaClick();
  EXPECT_EQ(Count("select count(*) from FORMULA"), 1);
  Dialogs->ExpectInput("Please enter name", "Scones");
  f->NewFormulaClick();
  EXPECT_EQ(f->comboFormulaName->Text(), "Scones");
  const int scones = f->FormulaID();
  EXPECT_EQ(Rows("select FOR_NAME, FOR_USERID, FOR_CREATED from FORMULA where FOR_ID = ?", {scones}),
            (QList<QVariantList>{{"Scones", backoffice::kHolder, platform::Clock::Now()}}));

  // Renaming checks nothing: two formulas may share a name.
  Dialogs->ExpectInput("Enter New Name", "Cake mix");
  f->EditFormulaNameClick();
  EXPECT_EQ(Dialogs->ShownDialogs().back().value, "Scones");
  EXPECT_EQ(Count("select count(*) from FORMULA where FOR_NAME = 'Cake mix'"), 2);
  f->FormulaNameCaseClick(true);
  EXPECT_EQ(Count("select count(*) from FORMULA where FOR_NAME = 'CAKE MIX'"), 2);
  f->FormulaNameCaseClick(false);
  EXPECT_EQ(Count("select count(*) from FORMULA where FOR_NAME = 'cake mix'"), 2);

  // Deleting asks, and takes the formula row only: its lines and the runs made from it stay.
  Choose(*f, cake);
  Dialogs->ExpectMessage("Delete formula: cake mix", platform::mrNo);
  f->DeleteFormulaClick();
  EXPECT_EQ(Count("select count(*) from FORMULA"), 2);
  Dialogs->ExpectMessage("Delete formula: cake mix", platform::mrYes);
  f->DeleteFormulaClick();
  EXPECT_EQ(Count("select count(*) from FORMULA where FOR_ID = ?", {cake}), 0);
  EXPECT_EQ(Count("select count(*) from FORMULA_BOM where FBOM_FOR_ID = ?", {cake}), 1);
  EXPECT_EQ(Count("select count(*) from MANUFACTURE_BOM"), 1);
  EXPECT_EQ(f->comboFormulaName->Text(), "");

  // Renaming without a formula says so on the formula page.
  f->PageControl1->setCurrentWidget(f->tsHistory);
  Dialogs->ExpectMessage("Select a formula name to edit");
  f->EditFormulaName1->trigger();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsFormula);
}

TEST_F(ManufactureScreenTest, TheMadeProductAndItsAutoManufactureSettingsAreSavedWhenTheyAreNumbers) {
  const int id = Formula("Cake mix");
  auto f = Shown();
  Choose(*f, id);
  EXPECT_EQ(f->edtAutoManQty->text(), "");  // not set yet
  ASSERT_TRUE(f->DBLookupComboBox2->ChooseText("Cake"));
  // The link shows the product's figures in the run page's product box.
  EXPECT_EQ(f->edtCurrentRetail->text(), "100");
  EXPECT_EQ(f->edtGP->text(), "90.00");
  f->cbAutoMan->setChecked(true);
  f->memoFormula->setPlainText("Two trays");
  const struct {
    const char* name;
    const char* qty;
    const char* trigger;
    const char* message;
  } refused[] = {
      {"a quantity that is no number", "x", "0", "Auto manufacturer qty not valid"},
      {"a level that is no number", "2", "y", "Auto manufacturer trigger - less than. Not valid"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    f->edtAutoManQty->setText(c.qty);
    f->edtTriggerQty->setText(c.trigger);
    Dialogs->ExpectMessage(c.message);
    f->SaveFormulaClick();
    EXPECT_EQ(Count("select count(*) from FORMULA where FOR_AUTOMAN"), 0);
  }
  // Empty fields read as 1 and 0.
  f->edtAutoManQty->clear();
  f->edtTriggerQty->clear();
  Dialogs->ExpectMessage("Product Link Saved");
  f->SaveFormulaClick();
  EXPECT_EQ(f->edtAutoManQty->text(), "1");
  EXPECT_EQ(f->edtTriggerQty->text(), "0");
  EXPECT_EQ(Rows("select FOR_NOTES, FOR_PRODUCTID, FOR_AUTOMAN, FOR_AUTOMAN_QTY, FOR_TRIGGERALWAYS, FOR_TRIGGERQTY "
                 "from FORMULA"),
            (QList<QVariantList>{{"Two trays", kCake, true, 1.0, false, 0.0}}));
  // "Clear" unlinks the product at the next save.
  f->Clear1->trigger();
  Dialogs->ExpectMessage("Product Link Saved");
  f->SaveFormulaClick();
  EXPECT_EQ(Scalar("select FOR_PRODUCTID from FORMULA").toInt(), -1);
  // Shown again as stored.
  auto again = Shown();
  Choose(*again, id);
  EXPECT_TRUE(again->cbAutoMan->isChecked());
  EXPECT_EQ(again->memoFormula->toPlainText(), "Two trays");
  EXPECT_EQ(again->DBLookupComboBox2->Text(), "");
}

}  // namespace
