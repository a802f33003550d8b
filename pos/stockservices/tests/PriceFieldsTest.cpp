// The stock item editor's price fields typed into on a real store: each field the clerk types moves the
// others, what the program writes starts nothing further, Enter moves along the prices, the VAT button
// and the VAT class, the default maximum discount of the Edit menu and the option toggles.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using editortest::kAcme;

class PriceFieldsTest : public editortest::EditorDbTest {
protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    // Zero-rated: cost 10, retail 20, markup 100 %.
    Add({5, "Croissant", "10.0000", "20.0000", "no"});
    Commit();
  }
  std::unique_ptr<TUpProdDBForm> Loaded(bool fixedMarkup = false, bool fixedCost = true) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(5);
    f->ProductBoxClick();
    f->Fixedmarkup1->setChecked(fixedMarkup);
    f->Fixedcost1->setChecked(fixedCost);
    EXPECT_EQ(f->MarkUpEdit->text(), "100.000");
    EXPECT_FALSE(f->Update_Save);
    return f;
  }
  // The clerk types `text` over the field's contents.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
};

TEST_F(PriceFieldsTest, TypingInEachPriceFieldMovesTheOthersAndNothingElse) {
  const struct {
    const char* what;
    bool fixedMarkup, fixedCost;
    std::function<QLineEdit*(TUpProdDBForm&)> field;
    const char* typed;
    std::function<void(TUpProdDBForm&)> prepare;
    QList<std::pair<std::function<QLineEdit*(TUpProdDBForm&)>, const char*>> expected;
  } cases[] = {
      {"cost, markup free: the markup follows", false, true, [](TUpProdDBForm& f) { return f.KostPriceEdit; }, "12",
       {},
       {{[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "20.00"},
        {[](TUpProdDBForm& f) { return f.MarkUpEdit; }, "66.667"},
        {[](TUpProdDBForm& f) { return f.G_CostEdit; }, "12"},
        {[](TUpProdDBForm& f) { return f.UEdit; }, "12"}}},
      // The retail the program writes must not run the retail's own step, which would write the cost
      // back as "12.000" with the cost not fixed.
      {"cost, markup fixed: the retail follows, once", true, false,
       [](TUpProdDBForm& f) { return f.KostPriceEdit; }, "12", {},
       {{[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "24.00"},
        {[](TUpProdDBForm& f) { return f.GRetailEdit; }, "24.00"},
        {[](TUpProdDBForm& f) { return f.MarkUpEdit; }, "100.000"},
        {[](TUpProdDBForm& f) { return f.KostPriceEdit; }, "12"}}},
      {"retail, cost fixed: the markup follows", false, true, [](TUpProdDBForm& f) { return f.RetailPriceEdit; },
       "25", {},
       {{[](TUpProdDBForm& f) { return f.MarkUpEdit; }, "150.000"},
        {[](TUpProdDBForm& f) { return f.KostPriceEdit; }, "10.0000"},
        {[](TUpProdDBForm& f) { return f.GRetailEdit; }, "25"},
        {[](TUpProdDBForm& f) { return f.ProfitEdit; }, "15.00"}}},
      // The cost the program writes must not run the cost's step, which would rewrite the retail "30.00".
      {"retail, cost free: the cost follows, once", true, false, [](TUpProdDBForm& f) { return f.RetailPriceEdit; },
       "30", {},
       {{[](TUpProdDBForm& f) { return f.KostPriceEdit; }, "15.000"},
        {[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "30"},
        {[](TUpProdDBForm& f) { return f.MarkUpEdit; }, "100.000"}}},
      {"markup: the retail follows", false, true, [](TUpProdDBForm& f) { return f.MarkUpEdit; }, "50", {},
       {{[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "15.00"},
        {[](TUpProdDBForm& f) { return f.GRetailEdit; }, "15.00"},
        {[](TUpProdDBForm& f) { return f.ProfitPerEdit; }, "33.33"}}},
      {"current GP %: the retail, the profit and the markup follow", false, true,
       [](TUpProdDBForm& f) { return f.ProfitPerEdit; }, "60", {},
       {{[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "25.00"},
        {[](TUpProdDBForm& f) { return f.ProfitPerEdit; }, "60"},
        {[](TUpProdDBForm& f) { return f.ProfitEdit; }, "15.00"},
        {[](TUpProdDBForm& f) { return f.MarkUpEdit; }, "150.000"}}},
      {"minimum markup without a default: the maximum discount follows", false, true,
       [](TUpProdDBForm& f) { return f.MinMEdit; }, "20", [](TUpProdDBForm& f) { f.MAX_Defult_value = -1; },
       {{[](TUpProdDBForm& f) { return f.MaxD_Edit; }, "39.99"},
        {[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "20.00"}}},
      {"discount: the profit follows", false, true, [](TUpProdDBForm& f) { return f.Disc_Edit; }, "10", {},
       {{[](TUpProdDBForm& f) { return f.ProfitEdit; }, "8.00"},
        {[](TUpProdDBForm& f) { return f.RetailPriceEdit; }, "20.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Loaded(c.fixedMarkup, c.fixedCost);
    if (c.prepare) c.prepare(*f);
    Type(c.field(*f), c.typed);
    EXPECT_EQ(c.field(*f)->text(), c.typed) << "what was typed stays";
    for (const auto& [field, text] : c.expected) EXPECT_EQ(field(*f)->text(), text) << field(*f)->objectName().toStdString();
    EXPECT_TRUE(f->Update_Save);
  }

  // Text the program writes starts no recalculation; only the unsaved-changes flag follows it.
  auto f = Loaded();
  const QString maxDisc = f->MaxD_Edit->text();
  f->KostPriceEdit->setText("40");
  f->RetailPriceEdit->setText("99");
  f->MarkUpEdit->setText("5");
  f->ProfitPerEdit->setText("90");
  EXPECT_DOUBLE_EQ(f->Curr1, 10);
  EXPECT_DOUBLE_EQ(f->Curr2, 20);
  EXPECT_EQ(f->MaxD_Edit->text(), maxDisc) << "no step ran";
  EXPECT_EQ(f->MarkUpEdit->text(), "5");
  EXPECT_TRUE(f->Update_Save);
}

TEST_F(PriceFieldsTest, PassingThroughTheMarkupLeavesALoadedRetailAlone) {
  // 3333.34 over 9999.99 is 33.33343 %, shown as "33.333": priced again from that, the retail would be
  // 13333.32.
  Add({6, "Sofa", "9999.9900", "13333.3300", "no"});
  Commit();
  auto f = Loaded();
  f->ProductBox->SetKeyValue(6);
  f->ProductBoxClick();
  ASSERT_EQ(f->MarkUpEdit->text(), "33.333");
  f->MarkUpEdit->setFocus();
  f->MinMEdit->setFocus();
  EXPECT_EQ(f->RetailPriceEdit->text(), "13333.33");
  EXPECT_DOUBLE_EQ(f->Curr2, 13333.33);
  // A markup typed and left prices the retail from it.
  Type(f->MarkUpEdit, "50");
  f->MinMEdit->setFocus();
  EXPECT_EQ(f->RetailPriceEdit->text(), "14999.99");
}

TEST_F(PriceFieldsTest, NegativeRetailBackspaceVatButtonAndVatClass) {
  auto f = Loaded();
  // A standard product typed to "-5": zero-rated, no cost.
  f->SetVatRate(0);
  Type(f->RetailPriceEdit, "-5");
  EXPECT_EQ(f->VAT_Combo_Box->currentText(), "No Zero Rated");
  EXPECT_EQ(f->KostPriceEdit->text(), "0");
  EXPECT_DOUBLE_EQ(f->Curr1, 0);

  // Backspace empties the whole price at once.
  f = Loaded();
  f->RetailPriceEdit->setFocus();
  f->RetailPriceEdit->setCursorPosition(2);
  QTest::keyClick(f->RetailPriceEdit, Qt::Key_Backspace);
  EXPECT_EQ(f->RetailPriceEdit->text(), "");
  EXPECT_DOUBLE_EQ(f->Curr2, 0);
  EXPECT_EQ(f->MarkUpEdit->text(), "0.000");

  // The VAT button puts VAT on the typed price; markup, profit and the invoice line follow.
  Type(f->RetailPriceEdit, "100");
  f->btIncVAT->click();
  EXPECT_EQ(f->RetailPriceEdit->text(), "115.00000");
  EXPECT_EQ(f->GRetailEdit->text(), "115.00000");
  EXPECT_DOUBLE_EQ(f->Curr2, 115);
  EXPECT_EQ(f->MarkUpEdit->text(), "1050.000");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("'l00' is not a valid floating point value");
    Type(f->RetailPriceEdit, "l00");
    f->btIncVAT->click();
    EXPECT_EQ(f->RetailPriceEdit->text(), "l00");
  }

  // The clerk picks the standard class: the markup follows the price with VAT, the cost caption too.
  Type(f->RetailPriceEdit, "23");
  f->VAT_Combo_Box->setCurrentIndex(0);
  emit f->VAT_Combo_Box->activated(0);
  EXPECT_EQ(f->CostLabel->text(), "Cost Excl");
  EXPECT_EQ(f->MarkUpEdit->text(), "100.000") << "23 less VAT over 10";
  f->VAT_Combo_Box->setCurrentIndex(3);
  emit f->VAT_Combo_Box->activated(3);
  EXPECT_EQ(f->CostLabel->text(), "Cost Price");
  EXPECT_EQ(f->MarkUpEdit->text(), "130.000");
  Exec("update YOURINFO set USE_AVGCOST = true where YOURKEY = 1");
  Commit();
  emit f->VAT_Combo_Box->activated(3);
  EXPECT_EQ(f->CostLabel->text(), "Avg Cost Price");
}

TEST_F(PriceFieldsTest, EnterMovesAlongThePricesOrStopsOnWhatItRefuses) {
  auto f = Loaded();
  const auto enter = [&](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return QApplication::focusWidget();
  };
  f->MaxD_Edit->setText("10");
  f->Disc_Edit->setText("5");
  const struct {
    QWidget* from;
    QWidget* to;
  } chain[] = {
      // First, before leaving the markup recalculates the maximum discount.
      {f->MaxD_Edit, f->Disc_Edit},         {f->Disc_Edit, f->SerialBox},
      {f->KostPriceEdit, f->ProfitPerEdit}, {f->MarkUpEdit, f->RetailPriceEdit}, {f->RetailPriceEdit, f->QLow_Edit},
      {f->ProfitPerEdit, f->MinMEdit},      {f->edtBaseGP, f->MinMEdit},         {f->MinMEdit, f->MarkUpEdit},
      {f->VAT_Combo_Box, f->cbBOM},         {f->ProdCaseEdit, f->KostPriceEdit}, {f->edtPackSize, f->KostPriceEdit},
  };
  for (const auto& step : chain) EXPECT_EQ(enter(step.from), step.to) << step.from->objectName().toStdString();

  // The minimum markup prices an empty retail: no VAT on this zero-rated product.
  f->RetailPriceEdit->clear();
  f->MarkUpEdit->clear();
  f->MinMEdit->setText("20");
  EXPECT_EQ(enter(f->MinMEdit), f->MarkUpEdit);
  EXPECT_EQ(f->RetailPriceEdit->text(), "12.00");
  EXPECT_EQ(f->MarkUpEdit->text(), "20");
  EXPECT_EQ(f->MarkUpEdit->selectedText(), "20") << "the markup comes selected";

  // Refusals keep the cursor where it is.
  const struct {
    QLineEdit* field;
    const char *text, *message;
  } refusals[] = {
      {f->Disc_Edit, "12", "The discount is not alowed to be more than the max discount!"},
      {f->MaxD_Edit, "1O", "Only enter real values for max discount"},
      {f->MinMEdit, "2O", "Only enter real values for Min Markup"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.message);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(r.message);
    if (r.field == f->MinMEdit) dialogs->ExpectMessage(r.message);  // said as it is typed too
    f->MaxD_Edit->setText("10");
    r.field->setFocus();
    r.field->selectAll();
    QTest::keyClicks(r.field, r.text);
    EXPECT_EQ(enter(r.field), r.field);
    if (r.field == f->Disc_Edit) {
      EXPECT_EQ(f->Disc_Edit->selectedText(), "12") << "the discount comes selected";
    }
  }

  // Leaving emptied fields puts 0 in them.
  for (QLineEdit* e : {f->MaxD_Edit, f->Disc_Edit, f->ProdCaseEdit, f->WholesaleEdit}) e->clear();
  f->MaxD_Edit->setFocus();
  f->Disc_Edit->setFocus();
  f->ProdCaseEdit->setFocus();
  f->RetailPriceEdit->setFocus();
  f->SCBarEdit->setFocus();
  for (QLineEdit* e : {f->MaxD_Edit, f->Disc_Edit, f->ProdCaseEdit, f->WholesaleEdit})
    EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();

  // "Max disc %" computes from the minimum markup whatever the default, and puts the cursor there.
  f->MinMEdit->setText("20");
  f->RetailPriceEdit->setText("24");
  f->Curr2 = 24;
  f->Max_DB->click();
  EXPECT_EQ(f->MaxD_Edit->text(), "49.99");
  EXPECT_EQ(QApplication::focusWidget(), f->MaxD_Edit);
  // Before a save: a maximum discount below the cost is refused with the cursor on it.
  f->MaxD_Edit->setText("60");
  f->SCBarEdit->setFocus();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Max Allowed discount is more than the cost price!");
    EXPECT_FALSE(f->checkMaxDisc());
  }
  EXPECT_EQ(QApplication::focusWidget(), f->MaxD_Edit);
}

// Remembers the text an input query starts with.
class RecordingDialogs : public testsupport::ScriptedDialogs {
public:
  QStringList Initial;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override {
    Initial << value;
    return ScriptedDialogs::InputQuery(caption, prompt, value, password);
  }
};

TEST_F(PriceFieldsTest, DefaultMaximumDiscountIsKeptInTheSettingsAndUsedByEveryRecalculation) {
  auto f = Loaded();
  EXPECT_DOUBLE_EQ(f->MAX_Defult_value, 0) << "a new editor starts at 0";
  auto* dialogs = new RecordingDialogs;
  auto previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  const struct {
    const char* what;
    std::optional<QString> answer;
    const char* refusal;
    const char *stored, *initial;
    double value;
  } cases[] = {
      {"a default", "10", nullptr, "10", "", 10},
      {"not a number", "ten", "Only enter real values", "10", "10", 10},
      {"below 0", "-3", "The value must be positive", "10", "10", 10},
      {"cancelled", std::nullopt, nullptr, "10", "10", 10},
      {"cleared", "", nullptr, "-1", "10", -1},
      {"again", "12.5", nullptr, "12.5", "", 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs->ExpectMessage("Enter an default MAX discount or clear it to cancel the default value");
    dialogs->ExpectInput("Enter default value", c.answer);
    if (c.refusal) dialogs->ExpectMessage(c.refusal);
    f->SetMAXDiscount1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(platform::Registry().ReadString("Float", "MD", "none"), c.stored);
    EXPECT_EQ(dialogs->Initial.back(), c.initial);
    EXPECT_DOUBLE_EQ(f->MAX_Defult_value, c.value);
  }
  platform::Dialogs::Install(std::move(previous));

  // Every recalculation shows the default less 0.01.
  f->MAX_Defult_value = 10;
  for (const char* cost : {"11", "12", "13"}) {
    Type(f->KostPriceEdit, cost);
    EXPECT_EQ(f->MaxD_Edit->text(), "9.99");
  }
  Type(f->RetailPriceEdit, "30");
  EXPECT_EQ(f->MaxD_Edit->text(), "9.99");
  // A new editor starts at 0 again: the setting only fills the prompt.
  EXPECT_DOUBLE_EQ(Loaded()->MAX_Defult_value, 0);
}

TEST_F(PriceFieldsTest, OptionTogglesFlipTheirMarksAndKeepTheirGroups) {
  auto f = Loaded();
  for (QAction* a : {f->Fixedmarkup1, f->Fixedcost1, f->PrompBox, f->UpdateBox}) {
    const bool before = a->isChecked();
    a->trigger();
    EXPECT_NE(a->isChecked(), before) << a->objectName().toStdString();
  }
  // Checking "Return to Item search" unchecks the other two places the cursor may return to.
  f->Enternewstock->setChecked(true);
  f->StockandInv->setChecked(true);
  f->Itempriceupdate1->setChecked(false);
  f->Itempriceupdate1->trigger();
  EXPECT_TRUE(f->Itempriceupdate1->isChecked());
  EXPECT_FALSE(f->Enternewstock->isChecked());
  EXPECT_FALSE(f->StockandInv->isChecked());
  // "Restaurant" and "Retail" exclude each other; "Restaurant" always gives the pack captions.
  const struct {
    QAction* click;
    bool restaurant, retail;
    const char *bonus, *credit;
  } capture[] = {
      {f->Rest1, false, false, "Pack Size", "Pack Price"},
      {f->Retail1, false, true, "Bonus Qty", "Credits Owed"},
      {f->Rest1, true, false, "Pack Size", "Pack Price"},
  };
  ASSERT_TRUE(f->Rest1->isChecked());
  for (const auto& c : capture) {
    c.click->trigger();
    EXPECT_EQ(f->Rest1->isChecked(), c.restaurant);
    EXPECT_EQ(f->Retail1->isChecked(), c.retail);
    EXPECT_EQ(f->lbGBonus->text(), c.bonus);
    EXPECT_EQ(f->lbCreditEdit->text(), c.credit);
  }
}

}  // namespace
