// The invoice line of the stock item editor typed into on a real store: the totals and the product panel's
// cost and retail follow what the clerk types and nothing the program writes, the pop-up calculator fills
// the unit price and the cost, the item name is checked against the product, the average-cost preview,
// the Enter chain, the GL account and the product finder's hand-off.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <functional>
#include <gtest/gtest.h>

#include "pos/catalogue/Unit1.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using editortest::kAcme;
using editortest::kBeta;

// Loads a product into the editor and then watches single fields. Nothing is added to the document
// here: the tests follow how one field fills in the others.
class InvoiceLineEditorTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    // Standard-rated, cost 10, retail 23 with VAT (20 without), 12.5 in stock, 6 in a case.
    Add({5, "Croissant", "10.0000", "23.0000", "yes"});
    // Belongs to the other supplier only, which is what the view per supplier is tested with.
    Add({6, "Baguette", "8.0000", "16.0000", "yes", "unit", false, "no", "BAKERY", {kBeta}});
    Commit();
  }
  std::unique_ptr<TUpProdDBForm> Loaded(bool restaurant) {
    // The two modes share the same fields but give them different meanings, so the matching
    // captions are set right after the mode is chosen.
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    // The checks on focus below rest on this, since a window that is not active gives no field the
    // keyboard focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    (restaurant ? f->Rest1 : f->Retail1)->setChecked(true);
    if (restaurant) f->SetRestaurantCaptions();
    else f->SetRetailCaptions();
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    // Loads the product panel and also fills the invoice line from it, which is where the tests
    // take their starting values from.
    f->ProductBoxClick();
    EXPECT_EQ(f->GProdNameEdit->text(), "Croissant");
    return f;
  }
  // The clerk types `text` over the field's contents.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
    else QTest::keyClicks(e, text);
  }
  // Asks the application rather than the form, so it also shows when the focus has left the form
  // altogether.
  static QWidget* Focused() { return QApplication::focusWidget(); }
};

TEST_F(InvoiceLineEditorTest, TypingMovesTheTotalsAndTheProductPanel) {
  auto f = Loaded(false);
  EXPECT_EQ(f->lbGBonus->text(), "Bonus Qty");
  EXPECT_EQ(f->UEdit->text(), "10.0000") << "the line starts at the product's cost";
  // 10 at 4 gives 40 net, 6.00 VAT and 46.00 gross. The 2 bonus units are kept apart and do not
  // enter the amount.
  Type(f->GQTYEdit, "10");
  Type(f->GBonusEdit, "2");
  Type(f->UEdit, "4");
  EXPECT_EQ(f->G_CostEdit->text(), "4");
  EXPECT_EQ(f->GNetEdit->text(), "40") << "the bonus is not charged";
  EXPECT_EQ(f->GVatEdit->text(), "6.00");
  EXPECT_EQ(f->GGrossEdit->text(), "46.00");
  EXPECT_DOUBLE_EQ(f->GQ_ans, 10);
  EXPECT_DOUBLE_EQ(f->GB_ans, 2);
  EXPECT_EQ(f->KostPriceEdit->text(), "4");
  // The panel keeps the cost as a number beside its text, and the two have to change together.
  EXPECT_DOUBLE_EQ(f->Curr1, 4);
  EXPECT_EQ(f->MarkUpEdit->text(), "400.000") << "20 without VAT over a cost of 4";

  // Other cost is added to the unit price before the discount: 4 + 1 = 5, then 10 percent off
  // gives 4.5, and 10 units cost 45.
  Type(f->OtherCostEdit, "1");
  EXPECT_EQ(f->G_CostEdit->text(), "5");
  Type(f->DEdit, "10");
  EXPECT_EQ(f->G_CostEdit->text(), "4.5");
  EXPECT_EQ(f->GNetEdit->text(), "45");
  EXPECT_EQ(f->KostPriceEdit->text(), "4.5");

  // A cost typed directly takes the place of the calculated one: 10 x 8 = 80 net, and the markup
  // is (20 - 8) / 8 = 150 percent.
  Type(f->G_CostEdit, "8");
  EXPECT_EQ(f->GNetEdit->text(), "80");
  EXPECT_EQ(f->KostPriceEdit->text(), "8");
  EXPECT_EQ(f->MarkUpEdit->text(), "150.000");

  // 27.6 with 15 percent VAT is 24 without it, so the markup over a cost of 8 is 200 percent.
  Type(f->GRetailEdit, "27.6");
  EXPECT_EQ(f->RetailPriceEdit->text(), "27.6");
  EXPECT_DOUBLE_EQ(f->Curr2, 27.6);
  EXPECT_EQ(f->MarkUpEdit->text(), "200.000");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Enter currency values for Sell price");
    // Text that is no amount empties the field and the panel's retail, and sets the number behind
    // it to 0, so no earlier price stays in use.
    Type(f->GRetailEdit, "x");
    EXPECT_TRUE(f->GRetailEdit->text().isEmpty());
    EXPECT_TRUE(f->RetailPriceEdit->text().isEmpty());
    EXPECT_DOUBLE_EQ(f->Curr2, 0);
    EXPECT_EQ(dialogs->Pending(), 0u);
  }

  // A VAT typed over the calculated one, then cleared; "Calculate VAT" brings it back.
  Type(f->GVatEdit, "15");
  // The typed VAT is added as it is: 80 + 15 = 95. Cleared, it counts as nothing and the gross
  // falls back to the net.
  EXPECT_EQ(f->GGrossEdit->text(), "95.00");
  Type(f->GVatEdit, "");
  EXPECT_EQ(f->GGrossEdit->text(), "80.00");
  // Calculates from the net again: 15 percent of 80 is 12.
  f->btnVAT->click();
  EXPECT_EQ(f->GVatEdit->text(), "12.00");
  EXPECT_EQ(f->GGrossEdit->text(), "92.00");
  EXPECT_EQ(Focused(), f->GVatEdit);

  // What the program writes into the line starts nothing.
  f->UEdit->setText("50");
  // setText does not count as typing, so 99 units at 50 must leave the net at 80 and the panel's
  // cost at 8.
  f->GQTYEdit->setText("99");
  f->DEdit->setText("");
  EXPECT_EQ(f->GNetEdit->text(), "80");
  EXPECT_EQ(f->KostPriceEdit->text(), "8");

  // The code field is copied into the product panel's search box, whoever writes it.
  f->GStockEdit->setText("6001");
  // The exception to the rule above: this field is followed even when it is filled by code.
  EXPECT_EQ(f->StockEdit->text(), "6001");
}

TEST_F(InvoiceLineEditorTest, PacksAndCasesPriceTheUnit) {
  auto f = Loaded(true);
  EXPECT_EQ(f->lbGBonus->text(), "Pack Size");
  // In this mode the bonus field holds the pack size and the credit field the price of a pack. It
  // starts with the 6 of the product's case.
  EXPECT_EQ(f->GBonusEdit->text(), "6") << "a pack is the product's case";
  Type(f->GQTYEdit, "3");
  Type(f->GBonusEdit, "12");
  Type(f->CreditEdit, "60");
  // A pack of 12 for 60 makes 5 for a unit. Three packs are 36 units, so the line comes to 180.
  EXPECT_EQ(f->UEdit->text(), "5.0000");
  EXPECT_EQ(f->G_CostEdit->text(), "5.0000");
  EXPECT_DOUBLE_EQ(f->GQ_ans, 36);
  EXPECT_EQ(f->GNetEdit->text(), "180");
  EXPECT_EQ(f->KostPriceEdit->text(), "5.0000");
  // Leaving the pack size empty writes 0 into it.
  Type(f->GBonusEdit, "");
  // The 0 is written when the field loses the focus, not while the clerk is still typing.
  f->GQTYEdit->setFocus();
  EXPECT_EQ(f->GBonusEdit->text(), "0");

  // Cases: the case size is the product's; the total prices the unit, a new count prices the total.
  EXPECT_EQ(f->IncCaseEdit->text(), "6");
  Type(f->CaseEdit, "2");
  // The number of cases is also written into the quantity field.
  EXPECT_EQ(f->GQTYEdit->text(), "2");
  // 2 cases of 6 are 12 units, and 120 / 12 = 10 for each.
  Type(f->CasePriceEdit, "120");
  EXPECT_EQ(f->UEdit->text(), "10.00000");
  EXPECT_EQ(f->G_CostEdit->text(), "10.00000");
  Type(f->CaseEdit, "3");
  EXPECT_EQ(f->CasePriceEdit->text(), "30");
  Type(f->CaseEdit, "");
  EXPECT_TRUE(f->CasePriceEdit->text().isEmpty());
  // "Calculate VAT" beside the total takes the VAT out and prices the unit from what is left.
  f->CaseEdit->setText("2");
  // Written by code, so nothing is calculated until the button is clicked. Then 138 / 1.15 = 120
  // without VAT, and 120 / 12 = 10 for a unit.
  f->CasePriceEdit->setText("138");
  f->btn_ExVat->click();
  EXPECT_EQ(f->CasePriceEdit->text(), "120.00000");
  EXPECT_EQ(f->UEdit->text(), "10.00000");
}

TEST_F(InvoiceLineEditorTest, TheCalculatorsTransferKeyFillsUnitPriceAndCost) {
  auto f = Loaded(false);
  Type(f->GQTYEdit, "2");
  TCalculator calc;
  // Types the number on the calculator's own window and presses T, which hands the value over and
  // hides the calculator. It is cleared first because the same calculator serves the whole test.
  const auto transfer = [&](const QString& keys) {
    calc.show();
    calc.Clear();
    for (const QChar k : keys) calc.KeyPress(k);
    QTest::keyClick(&calc, Qt::Key_T);
    EXPECT_FALSE(calc.isVisible());
  };
  f->UEdit->setFocus();
  // Receiving the focus writes the field's name into the shared Cal_Focus. The calculator has no
  // link to the field itself, so this text decides where the value goes.
  EXPECT_EQ(Form->Cal_Focus, "Update_G_Unit_Cost");
  transfer("12.5");
  EXPECT_EQ(f->UEdit->text(), "12.50");
  EXPECT_EQ(f->G_CostEdit->text(), "12.50");
  // The transferred value counts like typed input: 2 x 12.5 = 25, and the panel's cost follows.
  EXPECT_EQ(f->GNetEdit->text(), "25");
  EXPECT_EQ(f->KostPriceEdit->text(), "12.50");

  f->G_CostEdit->setFocus();
  EXPECT_EQ(Form->Cal_Focus, "GR_Cost");
  transfer("8");
  EXPECT_EQ(f->G_CostEdit->text(), "8.00");
  // Transferring into the cost also sets the unit price, so the two agree afterwards.
  EXPECT_EQ(f->UEdit->text(), "8.00");
  EXPECT_EQ(f->GNetEdit->text(), "16");
  EXPECT_EQ(f->KostPriceEdit->text(), "8.00");
  EXPECT_EQ(f->MarkUpEdit->text(), "150.000");
  // Moves the focus to a field that is no target for the calculator.
  f->GQTYEdit->setFocus();
  EXPECT_TRUE(Form->Cal_Focus.isEmpty()) << "leaving the cost clears the target";

  // The product panel's cost takes it too.
  f->KostPriceEdit->setFocus();
  // The panel's cost has a target name of its own, and its number follows the text here as well.
  EXPECT_EQ(Form->Cal_Focus, "Update_Cost");
  transfer("5");
  EXPECT_EQ(f->KostPriceEdit->text(), "5.00");
  EXPECT_DOUBLE_EQ(f->Curr1, 5);
}

TEST_F(InvoiceLineEditorTest, TheItemNameMustBeTheProducts) {
  auto f = Loaded(false);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Description for \"Invoice Item\" is not allowed. Please change the spelling or reselect a "
                           "product.");
    Type(f->GProdNameEdit, "croissant");
    // The name is checked when its field loses the focus. Only the first letter differs in case
    // here, and that is enough for a refusal.
    f->GQTYEdit->setFocus();
    EXPECT_EQ(dialogs->Pending(), 0u);
    // The focus ends in the product list and not in the quantity field, so the clerk can choose
    // again.
    EXPECT_EQ(Focused(), f->GProdBox);
  }
  // The name as the product has it primes the line from the product.
  Type(f->GProdNameEdit, "Croissant");
  // Leaving the field with the exact name fills the price and retail from the product.
  f->GQTYEdit->setFocus();
  EXPECT_EQ(f->lbGProdName->text(), "Invoice item");
  EXPECT_EQ(f->UEdit->text(), "10.0000");
  EXPECT_EQ(f->GRetailEdit->text(), f->RetailPriceEdit->text());

  // A name the inventory lacks starts a new product under that name.
  Type(f->GQTYEdit, "4");
  Type(f->GProdNameEdit, "Muffin");
  // Leaving the field with an unknown name is no error: the typed name stays, while the quantity
  // and the product panel are emptied for the new product.
  f->UEdit->setFocus();
  EXPECT_EQ(f->lbGProdName->text(), "Invoice Item - not found in inventory");
  EXPECT_EQ(f->lbGProdName->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(f->GProdNameEdit->text(), "Muffin");
  EXPECT_TRUE(f->GQTYEdit->text().isEmpty());
  EXPECT_TRUE(f->ProductNameEdit->text().isEmpty());
}

TEST_F(InvoiceLineEditorTest, EnteringTheCaseCountKeepsWhatWasTyped) {
  auto f = Loaded(false);
  Type(f->GQTYEdit, "4");
  Type(f->UEdit, "3");
  EXPECT_EQ(f->GNetEdit->text(), "12");
  // Entering this field must not fill the line from the product again, or the typed price of 3
  // would go back to 10.
  f->CaseEdit->setFocus();
  EXPECT_EQ(f->GQTYEdit->text(), "4");
  EXPECT_EQ(f->UEdit->text(), "3");
  EXPECT_EQ(f->GNetEdit->text(), "12");
  // A changed item name is still checked there.
  f->GProdNameEdit->setText("CROISSANT");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Description for \"Invoice Item\" is not allowed.");
  // The case field still has the focus, and setting it again would cause no event. It has to lose
  // the focus first.
  f->GQTYEdit->setFocus();
  f->CaseEdit->setFocus();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Focused(), f->GProdBox);
}

TEST_F(InvoiceLineEditorTest, AverageCostingPreviewsTheCostTheDeliveryGives) {
  // Set before the form is opened, so that the editor starts with average costing switched on.
  Exec("update YOURINFO set USE_AVGCOST = true where YOURKEY = 1");
  Commit();
  auto f = Loaded(false);
  EXPECT_EQ(f->QtyEdit->text(), "12.500");
  Type(f->GQTYEdit, "7.5");
  Type(f->DEdit, "");
  // (12.5 x 10 + 7.5 x 20) / 20 = 275 / 20 = 13.75. The stock in hand counts with its old cost,
  // the delivery with the new price.
  Type(f->UEdit, "20");
  // 12.5 at 10 and 7.5 at 20.
  EXPECT_EQ(f->KostPriceEdit->text(), "13.7500");
  EXPECT_DOUBLE_EQ(f->Curr1, 13.75);
  // 7.5 x 20 = 150: the average changes the product's cost, not the amount of the invoice.
  EXPECT_EQ(f->GNetEdit->text(), "150") << "the line itself costs what the supplier charges";
  // A discount does not enter the preview: it reads the unit price before it.
  {
    testsupport::ScopedDialogs dialogs;
    // Said at each key.
    dialogs->ExpectMessage("'' is not a valid floating point value");
    // Two messages, because "30" is typed as two keys and the quantity is empty at both of them.
    dialogs->ExpectMessage("'' is not a valid floating point value");
    Type(f->GQTYEdit, "");
    Type(f->UEdit, "30");
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(f->KostPriceEdit->text(), "13.7500") << "the preview stops at the empty quantity";
  }
}

TEST_F(InvoiceLineEditorTest, EnterMovesAlongTheLine) {
  auto f = Loaded(false);
  const struct {
    const char* what;
    // Takes the form as an argument, and so do the other two, so the fields are looked up when the
    // case runs.
    std::function<QWidget*(TUpProdDBForm&)> from;
    // Left empty where the field needs no preparation; the loop then skips the call.
    std::function<void(TUpProdDBForm&)> prepare;
    // May return the field the case started from, as for the empty quantity, where Enter must not
    // move on.
    std::function<QWidget*(TUpProdDBForm&)> to;
  } cases[] = {
      {"item name", [](TUpProdDBForm& f) { return f.GProdNameEdit; }, {},
       [](TUpProdDBForm& f) { return f.CredBox; }},
      {"no GL account", [](TUpProdDBForm& f) { return f.CredBox; }, {}, [](TUpProdDBForm& f) { return f.CaseEdit; }},
      {"a GL account", [](TUpProdDBForm& f) { return f.CredBox; },
       [](TUpProdDBForm& f) { f.CredBox->setCurrentIndex(f.CredBox->findText("yes")); },
       [](TUpProdDBForm& f) { return f.GoodsCatBox; }},
      {"a case count with a case size", [](TUpProdDBForm& f) { return f.CaseEdit; },
       [](TUpProdDBForm& f) { f.CaseEdit->setText("2"); }, [](TUpProdDBForm& f) { return f.CasePriceEdit; }},
      {"no case count", [](TUpProdDBForm& f) { return f.CaseEdit; }, [](TUpProdDBForm& f) { f.CaseEdit->clear(); },
       [](TUpProdDBForm& f) { return f.GQTYEdit; }},
      {"a case size of 0", [](TUpProdDBForm& f) { return f.CaseEdit; },
       [](TUpProdDBForm& f) {
         // Both are set, so the only difference from the case with a case size is the 0, which
         // sends Enter past the cases total.
         f.CaseEdit->setText("2");
         f.IncCaseEdit->setText("0");
       },
       [](TUpProdDBForm& f) { return f.GQTYEdit; }},
      {"cases total", [](TUpProdDBForm& f) { return f.CasePriceEdit; }, {},
       [](TUpProdDBForm& f) { return f.GQTYEdit; }},
      {"quantity", [](TUpProdDBForm& f) { return f.GQTYEdit; }, [](TUpProdDBForm& f) { f.GQTYEdit->setText("1"); },
       [](TUpProdDBForm& f) { return f.UEdit; }},
      {"no quantity stays", [](TUpProdDBForm& f) { return f.GQTYEdit; }, [](TUpProdDBForm& f) { f.GQTYEdit->clear(); },
       [](TUpProdDBForm& f) { return f.GQTYEdit; }},
      {"bonus", [](TUpProdDBForm& f) { return f.GBonusEdit; }, {}, [](TUpProdDBForm& f) { return f.CreditEdit; }},
      {"credit", [](TUpProdDBForm& f) { return f.CreditEdit; }, {}, [](TUpProdDBForm& f) { return f.UEdit; }},
      {"unit price", [](TUpProdDBForm& f) { return f.UEdit; }, [](TUpProdDBForm& f) { f.UEdit->setText("3"); },
       [](TUpProdDBForm& f) { return f.GVatEdit; }},
      {"other cost", [](TUpProdDBForm& f) { return f.OtherCostEdit; }, {}, [](TUpProdDBForm& f) { return f.DEdit; }},
      {"discount with the retail shown", [](TUpProdDBForm& f) { return f.DEdit; },
       [](TUpProdDBForm& f) { f.CredBox->setCurrentIndex(f.CredBox->findText("no")); },
       [](TUpProdDBForm& f) { return f.GRetailEdit; }},
      {"cost", [](TUpProdDBForm& f) { return f.G_CostEdit; }, {}, [](TUpProdDBForm& f) { return f.GRetailEdit; }},
  };
  // The cases share one form and run in order. The GL account chosen early stays on until the
  // discount case sets it back to "no", and the last case needs the retail field which that brings
  // back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.prepare) c.prepare(*f);
    c.from(*f)->setFocus();
    QTest::keyClick(c.from(*f), Qt::Key_Return);
    // On failure the name of the field that has the focus is printed, or "none" if no field has
    // it.
    EXPECT_EQ(Focused(), c.to(*f)) << (Focused() ? Focused()->objectName().toStdString() : "none");
  }
}

TEST_F(InvoiceLineEditorTest, GlAccountViewPerSupplierAndTheFindersHandOff) {
  auto f = Loaded(false);
  f->CredBox->setCurrentIndex(f->CredBox->findText("yes"));
  EXPECT_TRUE(f->GoodsCatBox->isVisible());
  // The retail field and the GL account list exclude each other: a line booked to an account has
  // no sell price to enter.
  EXPECT_FALSE(f->GRetailEdit->isVisible());
  f->CredBox->setCurrentIndex(f->CredBox->findText("no"));
  EXPECT_FALSE(f->GoodsCatBox->isVisible());
  // Switching back also drops the chosen account, so a hidden choice cannot stay with the line.
  EXPECT_EQ(f->GoodsCatBox->KeyInt(-1), -1);
  EXPECT_TRUE(f->GRetailEdit->isVisible());

  // "view per supplier": the invoice supplier's products only.
  f->SuppBox->SetKeyValue(kBeta);
  f->ViewSuppBox->setFocus();
  // Clicked near the left edge, on the box itself, because a check box wider than its text does
  // not react in its empty part.
  QTest::mouseClick(f->ViewSuppBox, Qt::LeftButton, {}, QPoint(6, f->ViewSuppBox->height() / 2));
  EXPECT_TRUE(f->ViewSuppBox->isChecked());
  EXPECT_EQ(f->ChosenSupplier(), kBeta);
  // The baguette belongs to the chosen supplier and can be found; the croissant in the next line
  // belongs to the other.
  EXPECT_TRUE(f->GProdBox->ChooseText("Bag"));
  EXPECT_FALSE(f->GProdBox->ChooseText("Crois")) << "another supplier's product";

  // "Search": the finder in its goods-received mode, with the view unticked; the croissant chosen there
  // comes back as the supplier product of the line.
  f->GQTYEdit->setText("3");
  {
    testsupport::ScopedDialogs dialogs;
    // The function plays the clerk in the finder: it searches, selects the row and hands the
    // product over before the dialog returns.
    dialogs->ExpectModal("TPriceListForm", [](platform::Form& form) {
      auto& finder = static_cast<TPriceListForm&>(form);
      EXPECT_TRUE(finder.GRVAdd);
      EXPECT_FALSE(finder.AddProductFlag);
      // Shown first, so that the later check that it is closed says something.
      finder.show();
      finder.FindEdit->setText("Crois");
      QTest::keyClick(finder.FindEdit, Qt::Key_Return);
      // The search may leave more than one row, so the row is picked by its exact name.
      for (int r = 0; r < finder.Rows().Count(); ++r)
        if (finder.Rows().Value(r, "PRODUCTNAME").toString() == "Croissant")
          finder.DBGrid1->setCurrentIndex(finder.Rows().index(r, 0));
      finder.Add_The_Product();
      EXPECT_FALSE(finder.isVisible()) << "the finder closes once it handed the product over";
      return int(platform::mrOk);
    });
    f->AdvGlowButton4->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_FALSE(f->ViewSuppBox->isChecked());
  // The focus returns to the quantity, which is the next thing to enter for the product just
  // chosen.
  EXPECT_EQ(Focused(), f->GQTYEdit);
  EXPECT_EQ(f->ChosenSupplier(), kAcme) << "the product's own supplier";
  EXPECT_EQ(f->ChosenProduct(), 5);
  EXPECT_EQ(f->GProdNameEdit->text(), "Croissant");
  EXPECT_EQ(f->lbGProdName->text(), "Invoice item");
  EXPECT_EQ(f->UEdit->text(), "10.0000");
  // The 3 entered before the search is gone, as it belonged to the line before the new product was
  // loaded.
  EXPECT_TRUE(f->GQTYEdit->text().isEmpty());

  // A product no supplier carries.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, COSTPRICE, RETAILPRICE) values (7, 'Loose', 1, 2)");
  // Committed, so that the new product can be found by the list opened on it below.
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Supplier for product could not be found");
  // The list of all products is needed here, since a list that goes by supplier could not contain
  // this one.
  f->GProdBox->SetSource(stock::AllProductsSource());
  f->GProdBox->SetKeyValue(7);
  f->SupProdBoxClick();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The refused choice changes nothing: the croissant remains the product of the line.
  EXPECT_EQ(f->ChosenProduct(), 5);
}

TEST_F(InvoiceLineEditorTest, ReadsWellAt1024By768) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // The restaurant mode, so that the captions for packs are measured for room as well.
  auto f = Loaded(true);
  f->setScreen(screen);
  f->setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
  platform::KeepOnScreen(*f);
  QCoreApplication::processEvents();
  Type(f->GQTYEdit, "3");
  Type(f->GBonusEdit, "12");
  Type(f->CreditEdit, "60");
  Type(f->DEdit, "5");
  QCoreApplication::processEvents();
  // The line sits in a scroll area. The gross total is brought into view so that the picture
  // includes it.
  f->GoodsScroll->ensureWidgetVisible(f->GGrossEdit);
  EXPECT_EQ(testsupport::CheckFits(*f), QStringList());
  testsupport::Screenshot(*f, "stock-item-editor-invoice-line");
}

}  // namespace
