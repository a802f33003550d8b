// The run page of the Manufacture screen on a real store: run numbers, a run written from its formula by
// "Produce" and written again, the run's figures in normal and yield mode, actual quantities and the parts
// saved on their own, producing once (and a failure half-way), purchase orders of a run, the commands that
// open the screen, and the screen at each display.
#include <QtCore/QItemSelectionModel>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QScreen>

#include "pos/catalogue/tests/InventoryScreenTest.h"
#include "pos/core/StartUpUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/ManufactureFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace manufacturescreen;

class ManufactureRunTest : public ManufactureScreenTest {
protected:
  // A formula for Cake: 4 eggs and 2 units of gas at 1.50.
  int CakeFormula() {
    const int id = Formula("Cake mix", kCake);
    FormulaLine(id, kEggs, 4, "2.5000", "Eggs");
    FormulaLine(id, -1, 2, "1.5000", "Gas");
    return id;
  }
  // The run's lines as stored: name, planned, actual, variance, cost.
  QList<QVariantList> RunLines(const QString& ref = "MAN10001") {
    return WithMoney(Rows("select B.MBOM_PNAME, B.MBOM_QTY, B.MBOM_ACTUAL, B.MBOM_QTYVAR, cast(B.MBOM_COST as "
                          "decimal(15,4)) from MANUFACTURE_BOM B join MANUFACTURE M on M.MAN_ID = B.MBOM_MAN_ID "
                          "where M.MAN_REFERENCE = ? order by B.MBOM_ID",
                          {ref}),
                     4);
  }
  int Sheets() { return Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'"); }
  void Ddl(const QString& sql) {
    ExecSql(Sql(), sql);
    Commit();
  }
  static void Loaded(TfrmManufacture& f, const QString& ref) {
    f.edtManNumber->setText(ref);
    f.LoadRun(ref);
  }
};

TEST_F(ManufactureRunTest, RunNumbersFollowTheHighestMANAndDigitsOnly) {
  const struct {
    const char* name;
    QStringList references;
    const char* next;
  } cases[] = {
      {"no run yet", {}, "MAN10001"},
      {"after the highest", {"MAN10001", "MAN10007", "MAN10003"}, "MAN10008"},
      {"odd references are not counted",
       {"MAN10002", "MAN", "MANX99999", "MAN99999A", "man50000", "MAN-7", "XMAN60000"},
       "MAN10003"},
      {"every digit after MAN is read", {"MAN123456789012"}, "MAN123456789013"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from MANUFACTURE");
    for (const QString& r : c.references) Run(r, kCake, {});
    auto f = Shown();
    f->edtManDescription->setText("old");
    f->memoNotes->setPlainText("old");
    f->AdvGlowButton7Click();
    EXPECT_EQ(f->edtManNumber->text(), c.next);
    EXPECT_EQ(f->edtManDescription->text(), "");
    EXPECT_EQ(f->memoNotes->toPlainText(), "");
  }
}

TEST_F(ManufactureRunTest, ProduceWritesThePendingRunFromTheFormulaAndWritesItAgain) {
  auto f = Shown();
  // Refused before anything is asked.
  Dialogs->ExpectMessage("Please select a formula to manufacture");
  f->ProduceClick();
  Choose(*f, Formula("Empty"));
  Dialogs->ExpectMessage("There are no items listed to manufacture. Please add items to your formula");
  f->ProduceClick();

  const int cake = CakeFormula();
  Choose(*f, cake);
  // A new number, asked for with the next one offered.
  Dialogs->ExpectMessage("Would you like to Manufacture this formula: Cake mix", platform::mrYes)
      .ExpectInput("Enter Manufacture Number", "MAN10001");
  f->ProduceClick();
  EXPECT_EQ(Dialogs->ShownDialogs().back().value, "MAN10001");
  EXPECT_EQ(RunColumn("MAN10001", "MAN_STATUS"), "pending");
  EXPECT_EQ(RunColumn("MAN10001", "MAN_FOR_NAME"), "Cake mix");
  EXPECT_EQ(RunColumn("MAN10001", "MAN_PRODUCTID").toInt(), kCake);
  EXPECT_EQ(RunLines(), (QList<QVariantList>{{"Eggs", 4.0, 4.0, 0.0, "10.0000"}, {"Gas", 2.0, 2.0, 0.0, "3.0000"}}));
  // On the run page: a product made by the unit starts as a plain run of one.
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsManufacturing);
  EXPECT_EQ(f->pInfopanel->text(), "Manufacturing");
  EXPECT_EQ(f->edtManNumber->text(), "MAN10001");
  EXPECT_EQ(f->edtFormulaUsed->text(), "Cake mix");
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "Cake");
  EXPECT_FALSE(f->cbYield->isChecked());
  EXPECT_EQ(f->edtQuantity->text(), "1");
  EXPECT_EQ(f->edtFormulaQty->text(), "1");
  // 4 eggs at 2.50 and the gas at 3.00, counted once.
  EXPECT_EQ(f->edtProduceCost->text(), "13.0000");
  EXPECT_EQ(f->fUnitCost, M("13"));

  // Produced and with other actual quantities, the same number written again after the question: the
  // formula's quantities, actuals reset, pending again.
  f->PostActualQty(0, "5");
  ExecSql(Sql(), "update MANUFACTURE set MAN_STATUS = 'produced'");
  Commit();
  platform::Clock::Advance(60000);
  Choose(*f, cake);
  Dialogs->ExpectInput("Enter Manufacture Number", "MAN10001")
      .ExpectMessage("There are already items linked to Manufacture number: MAN10001\nWould you like to "
                     "add\\update Manufacturing?",
                     platform::mrNo);
  f->ProduceClick();
  EXPECT_EQ(RunColumn("MAN10001", "MAN_STATUS"), "produced");
  Dialogs->ExpectInput("Enter Manufacture Number", "man10001")
      .ExpectMessage("There are already items linked", platform::mrYes);
  f->ProduceClick();
  EXPECT_EQ(Count("select count(*) from MANUFACTURE"), 1);
  EXPECT_EQ(RunColumn("MAN10001", "MAN_STATUS"), "pending");
  EXPECT_EQ(Scalar("select MAN_CREATED from MANUFACTURE").toDateTime(), platform::Clock::Now());
  EXPECT_EQ(RunLines(), (QList<QVariantList>{{"Eggs", 4.0, 4.0, 0.0, "10.0000"}, {"Gas", 2.0, 2.0, 0.0, "3.0000"}}));

  // Any other unit starts in yield mode with the formula's quantity as the yield.
  const int bread = Formula("Bread dough", kBread);
  FormulaLine(bread, kFlour, 2.5, "24.0000", "Flour");
  Choose(*f, bread);
  f->edtManNumber->clear();
  Dialogs->ExpectMessage("Would you like to Manufacture this formula: Bread dough", platform::mrYes)
      .ExpectInput("Enter Manufacture Number", "MAN10002");
  f->ProduceClick();
  EXPECT_TRUE(f->cbYield->isChecked());
  EXPECT_EQ(f->edtQuantity->text(), "2.5000");
  EXPECT_EQ(f->lbQuantity->text(), "Yield Qty");
  EXPECT_EQ(f->lbProduceCost->text(), "Cost per Item");
  EXPECT_TRUE(f->cbUnique->isEnabled());
  // The yield run keeps the formula's quantity for the batch: 2.5 kg at 24.00 for 2.5 loaves.
  EXPECT_EQ(RunLines("MAN10002"), (QList<QVariantList>{{"Flour", 2.5, 2.5, 0.0, "60.0000"}}));
  EXPECT_EQ(f->edtProduceCost->text(), "24.0000");

  // A number the run column cannot hold whole is refused.
  Dialogs->ExpectInput("Enter Manufacture Number", "MAN100010000000X").ExpectMessage("at most 15 characters");
  f->ProduceClick();
  EXPECT_EQ(Count("select count(*) from MANUFACTURE"), 2);
}

TEST_F(ManufactureRunTest, TheRunsFiguresInNormalAndYieldMode) {
  const struct {
    const char* name;
    bool yield;
    double planned;  // eggs, at 2.50 each
    const char* qty;
    const char* cost, *totalCost, *retail, *gp, *markup;
  } cases[] = {
      {"normal: 10 of a run costing 2.50 each", false, 1, "10", "25.0000", "25.00", "1000.00", "97.50", "3900.00"},
      {"yield: 10 from a batch costing 25.00", true, 10, "10", "2.5000", "25.00", "1000.00", "97.50", "3900.00"},
      {"no quantity to make", false, 1, "0", "0.0000", "0.00", "0.00", "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from MANUFACTURE");
    Run("MAN10001", kCake, {{kEggs, "Eggs", c.planned, "0"}}, "pending", c.yield);
    auto f = Shown();
    Loaded(*f, "MAN10001");
    Type(f->edtQuantity, c.qty);
    EXPECT_EQ(f->edtProduceCost->text(), c.cost);
    EXPECT_EQ(f->edtTotCost->text(), c.totalCost);
    EXPECT_EQ(f->edtTotProduce->text(), c.qty);
    EXPECT_EQ(f->edtTotRetail->text(), c.retail);
    EXPECT_EQ(f->edtTotGP->text(), c.gp);
    EXPECT_EQ(f->edtTotMarkup->text(), c.markup);
    EXPECT_EQ(f->fProduceCost, M(c.totalCost));
    EXPECT_EQ(f->edtGP->text(), "90.00");
  }
  // A product without a retail price: its GP% reads 0 and the totals' 0.00.
  ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 0 where PRODUCTID = ?", {kCake});
  Commit();
  auto f = Shown();
  Loaded(*f, "MAN10001");
  EXPECT_EQ(f->edtGP->text(), "0");
  EXPECT_EQ(f->edtTotGP->text(), "0.00");
  EXPECT_EQ(f->edtTotMarkup->text(), "0.00");
  // A quantity that is no number is told as the platform tells it.
  Dialogs->ExpectMessage("'ten' is not a valid floating point value");
  f->edtQuantity->setText("ten");
  f->QuantityEdited();
}

TEST_F(ManufactureRunTest, ActualQuantitiesAndThePartsOfARunAreSavedOnTheirOwn) {
  Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}, {-1, "Gas", 2, "3.0000"}});
  auto f = Shown();
  Loaded(*f, "MAN10001");
  EXPECT_EQ(f->edtProduceCost->text(), "13.0000");
  const int gas = RowOf(f->qRunLines, "Gas");
  EXPECT_EQ(f->RunCellColour(gas, "PRODUCTNAME"), Form->The_CL_Quelto);
  EXPECT_EQ(f->RunCellColour(RowOf(f->qRunLines, "Eggs"), "MBOM_ACTUAL"), Form->The_CL_Totals);

  // A cost line edited twice keeps its cost: it is scaled to the actual quantity, never compounded.
  f->PostActualQty(gas, "3");
  // The second time through the grid, as typed.
  QAbstractItemModel* model = f->gridRun->model();
  int actual = 0;
  while (f->gridRun->Columns[actual].FieldName != "MBOM_ACTUAL") ++actual;
  EXPECT_TRUE(model->flags(model->index(gas, actual)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(gas, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(model->setData(model->index(gas, actual), "3", Qt::EditRole));
  QApplication::processEvents();
  EXPECT_EQ(RunLines()[1], (QVariantList{"Gas", 2.0, 3.0, 1.0, "3.0000"}));
  EXPECT_EQ(Currency::FromVariant(Value(f->qRunLines, gas, "MANBOMCOST")), M("4.5"));
  // A product line costs its actual quantity at today's cost.
  f->PostActualQty(RowOf(f->qRunLines, "Eggs"), "5");
  EXPECT_EQ(RunLines()[0], (QVariantList{"Eggs", 4.0, 5.0, 1.0, "12.5000"}));
  EXPECT_EQ(f->edtProduceCost->text(), "17.0000");
  Dialogs->ExpectMessage("'lots' is not a valid floating point value");
  f->PostActualQty(gas, "lots");
  EXPECT_EQ(RunLines()[1][2].toDouble(), 3.0);

  // The description and notes, the product and the figures, each on the run of that number in any case.
  f->edtManNumber->setText("man10001");
  f->edtManDescription->setText("Wedding");
  f->memoNotes->setPlainText("Three tiers");
  f->SaveDescriptionClick();
  ASSERT_TRUE(f->DBLookupComboBox1->ChooseText("Bread"));
  f->SaveProductClick();
  f->edtQuantity->setText("3");
  f->CalcProductionTotals();
  f->SaveQuantityClick();
  EXPECT_EQ(WithMoney(WithMoney(Rows("select MAN_DESCRIPTION, MAN_NOTES, MAN_PRODUCTID, MAN_QTY, cast(MAN_VALUE as "
                                     "decimal(15,4)), cast(MAN_RETAIL as decimal(15,4)), MAN_LASTUPDATED from "
                                     "MANUFACTURE"),
                                4),
                      5),
            (QList<QVariantList>{{"Wedding", QByteArray("Three tiers"), kBread, 3.0, "51.0000", "150.0000",
                                  platform::Clock::Now()}}));
  // A number without a run writes nothing.
  f->edtManNumber->setText("MAN99999");
  f->SaveDescriptionClick();
  EXPECT_EQ(Count("select count(*) from MANUFACTURE where MAN_DESCRIPTION = 'Wedding'"), 1);

  // Deleting a line asks first.
  Loaded(*f, "MAN10001");
  f->gridRun->setCurrentIndex(f->gridRun->model()->index(RowOf(f->qRunLines, "Eggs"), 0));
  Dialogs->ExpectMessage("Delete Eggs from Manufacturing?", platform::mrYes);
  f->DeleteRunLineClick();
  EXPECT_EQ(RunLines().size(), 1);
  EXPECT_EQ(f->qRunLines.RecordCount(), 1);

  // A number typed that has no run empties the panel and chooses no product.
  Type(f->edtManNumber, "MAN2");
  EXPECT_EQ(f->edtManDescription->text(), "");
  EXPECT_EQ(f->edtFormulaUsed->text(), "");
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "");
  EXPECT_TRUE(f->qRunLines.IsEmpty());
  // Typing it back loads it, once at once and once more after the keys.
  Type(f->edtManNumber, "MAN10001");
  EXPECT_EQ(f->edtManDescription->text(), "Wedding");
  EXPECT_TRUE(f->tmManNumber->isActive());
}

TEST_F(ManufactureRunTest, GoToFormulaAndCreateOrEditFormula) {
  const int cake = CakeFormula();
  Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}});
  ExecSql(Sql(), "update MANUFACTURE set MAN_FOR_ID = ?", {cake});
  Commit();
  auto f = Shown();
  f->NavigatePages("forward");
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsManufacturing);
  f->NavigatePages("back");
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
  EXPECT_EQ(f->pInfopanel->text(), "Manufactured - History");
  f->NavigatePages("back");
  Loaded(*f, "MAN10001");
  f->btnGoToFormula->click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsFormula);
  EXPECT_EQ(f->comboFormulaName->Text(), "Cake mix");
  EXPECT_EQ(f->qFormulaLines.RecordCount(), 2);
  f->btnFormula->click();
  EXPECT_EQ(f->edtManNumber->text(), "");
  EXPECT_EQ(f->edtManDescription->text(), "");
  EXPECT_TRUE(f->qRunLines.IsEmpty());
}

TEST_F(ManufactureRunTest, ManufactureProducesARunOnceAndWholeOrNotAtAll) {
  Product(6, "Sugar", 100, "1.0000", "2.0000");
  Product(7, "Salt", 100, "0.5000", "1.0000");
  Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}, {kFlour, "Flour", 0.5, "12.0000"}, {6, "Sugar", 1, "1"},
                          {7, "Salt", 1, "0.5"}});
  Run("MAN10002", kCake, {{kEggs, "Eggs", 1, "2.5"}}, "Produced");
  Run("MAN10003", kCake, {{kEggs, "Eggs", 1, "2.5"}}, "reversed");
  Run("MAN10004", kCake, {});
  auto f = Shown();

  // Refused: no product, no lines, nothing to make, or a run done already.
  const struct {
    const char* name;
    QString ref;
    const char* qty;
    const char* message;  // none: nothing said
  } refused[] = {
      {"no run of that number", "MAN7", "1", "Please select a product"},
      {"nothing to make", "MAN10001", "0", nullptr},
      {"produced", "MAN10002", "1", "MAN10002 production is complete, start a new one"},
      {"reversed", "MAN10003", "1", "MAN10003 production is complete, start a new one"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    Loaded(*f, c.ref);
    Type(f->edtQuantity, c.qty);
    if (c.message) Dialogs->ExpectMessage(c.message);
    f->ManufactureClick();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // A run with a product but no such number has no lines.
  Loaded(*f, "MAN7");
  ASSERT_TRUE(f->DBLookupComboBox1->ChooseText("Cake"));
  Dialogs->ExpectMessage("There are no items listed to produce");
  f->ManufactureClick();
  EXPECT_EQ(Sheets(), 0);

  // A failure at the third component: no sheet, nothing booked, the run still pending.
  Ddl("create exception E_TEST_FAIL 'sugar is locked'");
  Ddl("create trigger TEST_FAIL_SUGAR for PRODUCT before update as begin if (new.PRODUCTID = 6) then exception "
      "E_TEST_FAIL; end");
  Loaded(*f, "MAN10001");
  Type(f->edtQuantity, "2");
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes).ExpectMessage("sugar is locked");
  f->ManufactureClick();
  EXPECT_EQ(Sheets(), 0);
  EXPECT_EQ(RunColumn("MAN10001", "MAN_STATUS"), "pending");
  EXPECT_EQ(Rows("select QUANTITY from PRODUCT where PRODUCTID in (1, 2, 3, 6) order by PRODUCTID"),
            (QList<QVariantList>{{0.0}, {100.0}, {100.0}, {100.0}}));
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
  Ddl("drop trigger TEST_FAIL_SUGAR");

  // Produced: the made product in, each component out, once, on one sheet; the formula let go.
  Choose(*f, CakeFormula());
  Loaded(*f, "MAN10001");
  Type(f->edtQuantity, "2");
  Dialogs->ExpectMessage("Would you like to produce 2 Cake?", platform::mrYes);
  f->ManufactureClick();
  EXPECT_EQ(Sheets(), 1);
  EXPECT_EQ(RunColumn("MAN10001", "MAN_STATUS"), "produced");
  EXPECT_EQ(Rows("select QUANTITY from PRODUCT where PRODUCTID in (1, 2, 3, 6, 7) order by PRODUCTID"),
            (QList<QVariantList>{{2.0}, {99.0}, {92.0}, {98.0}, {98.0}}));
  EXPECT_EQ(f->comboFormulaName->Text(), "");
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
  // Pressed again: refused before a question.
  Loaded(*f, "MAN10001");
  Dialogs->ExpectMessage("MAN10001 production is complete, start a new one");
  f->ManufactureClick();
  EXPECT_EQ(Sheets(), 1);

  // A run without lines books only the made product.
  platform::Clock::Advance(1000);
  Loaded(*f, "MAN10004");
  ASSERT_TRUE(f->DBLookupComboBox1->ChooseText("Cake"));
  Dialogs->ExpectMessage("Would you like to produce 1 Cake?", platform::mrYes);
  f->ManufactureClick();
  EXPECT_EQ(RunColumn("MAN10004", "MAN_STATUS"), "produced");
  EXPECT_DOUBLE_EQ(Qty(kCake), 3);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID where "
                  "S.STOCKTAKE_TYPE = 'Manufacture' and T.PRODUCTID <> ?",
                  {kCake}),
            4);
}

TEST_F(ManufactureRunTest, PurchaseOrdersAreLinkedOpenedAndRemoved) {
  ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUT_TYPE, STATUS, CREDIT, COST_TOTAL, VAT_TOTAL, "
                 "DATE_DUE, LASTUPDATED) values (1, 'PO10001', 'purchase order', 'pending', 'no', 115, 15, "
                 "'2026-03-25', '2026-03-20 09:00:00')");
  ExecSql(Sql(), "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, PRODUCTNAME, QTY, UNITCOST, ITEMVAT, "
                 "ITEMTYPE) values (1, 1, 3, 'Eggs', 12, 2.5, 0, 'STOCK')");
  Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}});
  Commit();
  auto f = Shown();
  Loaded(*f, "MAN10001");
  Dialogs->ExpectMessage("Would you like to add a purchase order to this manufacturing run?", platform::mrYes)
      .ExpectModal("TfrmPurchaseOrder",
                   [](platform::Form& shown) {
                     auto& po = static_cast<TfrmPurchaseOrder&>(shown);
                     EXPECT_EQ(po.StartIndex, 0);
                     po.edtReference->setText("PO10001");
                     return int(platform::mrOk);
                   })
      .ExpectInput("Enter Purchase Order Number", "PO10001")
      .ExpectInput("Enter Manufacture Number", "MAN10001");
  f->AddPOClick();
  ASSERT_EQ(f->qPOLinks.RecordCount(), 1);
  EXPECT_EQ(Cell(f->gridPOLinks, 0, "POL_PO_REF"), "PO10001");
  EXPECT_EQ(Cell(f->gridPOLinks, 0, "COST_TOTAL"), "115.00");
  EXPECT_EQ(Cell(f->gridPOLinks, 0, "STATUS"), "pending");

  // Opened on the order's create page, the order loaded.
  Dialogs->ExpectModal("TfrmPurchaseOrder", [](platform::Form& shown) {
    auto& po = static_cast<TfrmPurchaseOrder&>(shown);
    EXPECT_EQ(po.StartIndex, 2);
    EXPECT_EQ(po.edtReference->text(), "PO10001");
    EXPECT_EQ(po.qCreateLines.RecordCount(), 1);
    return int(platform::mrOk);
  });
  f->OpenPOClick();

  Dialogs->ExpectMessage("Would you like to remove the purchase order from this manufacturing run?", platform::mrYes)
      .ExpectInput("Enter Purchase Order Number", "PO10001")
      .ExpectInput("Enter Manufacture Number", "MAN10001");
  f->RemovePOClick();
  EXPECT_TRUE(f->qPOLinks.IsEmpty());
  EXPECT_EQ(Count("select count(*) from PO_LINK"), 0);
}

TEST_F(ManufactureRunTest, TheMenusTheHomeScreenAndTheInventoryOpenItAfterRight20) {
  const struct {
    const char* name;
    std::function<void()> open;
  } openers[] = {
      {"Stock > Manufacture", [this] { Form->Manufacture1Click(); }},
      {"the home screen's Manufacture", [] { ChoiceForm->AdvGlowButton20Click(); }},
  };
  for (const auto& o : openers) {
    SCOPED_TRACE(o.name);
    Form->The_UserID = backoffice::kHolder;
    Dialogs->ExpectModal("TfrmManufacture", [](platform::Form& shown) {
      EXPECT_TRUE(shown.windowState() & Qt::WindowMaximized);
      EXPECT_EQ(shown.windowTitle(), "Manufacture");
      return int(platform::mrCancel);
    });
    o.open();
    Form->The_UserID = backoffice::kNobody;
    Dialogs->ExpectInput(Prompt(20), std::nullopt);
    o.open();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // The inventory's command asks the same right.
  Form->The_UserID = backoffice::kNobody;
  TViewPForm inventory;
  inventory.show();
  inventorytest::WaitTotals(inventory);
  Dialogs->ExpectInput(Prompt(20), std::nullopt);
  inventory.Manufacture1Click();
  Form->The_UserID = backoffice::kHolder;
  Dialogs->ExpectModal("TfrmManufacture", [](platform::Form&) { return int(platform::mrCancel); });
  inventory.Manufacture1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ManufactureRunTest, TheScreenFitsEveryDisplay) {
  const int cake = CakeFormula();
  FormulaLine(cake, kButter, 0.25, "12345.6789", "Butter");
  Run("MAN10001", kCake, {{kEggs, "Eggs", 4, "10.0000"}, {-1, "Gas", 2, "3.0000"}, {kFlour, "Flour", 0.5, "12"}});
  auto f = Shown();
  for (const auto& [page, picture] : {std::pair{f->tsFormula, "manufacture-formula"},
                                      std::pair{f->tsManufacturing, "manufacture-run"}}) {
    AtEachDisplay(*f, [&](const QSize& size) {
      // Showing opens on the formula page with nothing chosen.
      Choose(*f, cake);
      Loaded(*f, "MAN10001");
      f->PageControl1->setCurrentWidget(page);
      QApplication::processEvents();
      ASSERT_EQ(f->PageControl1->currentWidget(), page);
      EXPECT_EQ(testsupport::CheckFits(*f), QStringList());
      if (size == QSize(1024, 768)) testsupport::Screenshot(*f, picture);
    });
  }
}

}  // namespace
