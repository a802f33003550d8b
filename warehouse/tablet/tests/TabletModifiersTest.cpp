// The tablet's modifiers dialog over the sale screen: a product's questions walked in their order, its
// options as buttons, the chosen options as lines of the order and entries of the pending kitchen order,
// kept apart when stored; Cancel, a product without questions, a second product waiting its turn, an
// order that changed meanwhile and questions that cannot be read; with pictures on the tablet's displays.
#include <QtTest/QTest>

#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/ModifiersU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"
#include "warehouse/tablet/tests/TabletOrderFixture.h"
#include "warehouse/tablet/tests/TabletScreens.h"

namespace {

using platform::Currency;

class TabletModifiersTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(19, 0)));
    DM.fUserID = 7;
    DM.fUserName = "Ann Lee";
    tablettest::AddProduct(DM, 1, "Rump steak", "120.00", "48.00", {{"CATEGORIE", "Grill"}});
    tablettest::AddProduct(DM, 2, "Cola", "18.50", "9.00", {{"VATINC", "no"}, {"CATEGORIE", "Drinks"}});
    tablettest::AddProduct(DM, 3, "Chips portion", "15.00", "5.00", {{"CATEGORIE", "Sides"}, {"VATINC", "no"}});
    DM.Exec("insert into BUTTONS (BID, PAGE, CAPTION, PRODUCTID, PRINTLOCATION) values "
            "(11, 1, 'Steak', 1, 'grill'), (12, 1, 'Cola', 2, 'bar')");
    // The side is asked first (QID_ORDER 1), then how it is done (order left empty: 10). The sauce question
    // has no options and is never asked.
    DM.Exec("insert into QPRODUCT (QID, QUESTION) values (1, 'How do you like it?'), (2, 'Choose a side'), "
            "(3, 'Sauce?')");
    DM.Exec("insert into QPRODUCTLINK (QLID, PID, QID, QID_ORDER) values (1, 1, 1, null), (2, 1, 2, 1), (3, 1, 3, 2)");
    DM.Exec("insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER) values "
            "(10, 1, 'Medium', 0, 0, 1, 0, 2), (11, 1, 'Rare', 0, 0, 1, 0, 1), (12, 1, 'Well done', 0, 0, 1, 0, null), "
            "(20, 2, 'Chips', 15, 5, 1, 3, 1), (21, 2, 'Side salad', 12.5, 4, 2, 0, 2)");
    DM.CommitWork();
    Pos.fSyncVosk_or_POS = true;  // no local user to check
    Pos.show();  // a new order
    Pos.ServerTableNum = "T4";
  }
  void TearDown() override { platform::Clock::Reset(); }

  void Tap(int pid, const QString& caption, int bid) { Pos.Add_Product_To_Sale(pid, 1, -1, "", caption, bid); }
  warehouse::TModifiersForm* Dialog() { return Pos.ModifiersForm; }
  bool Asking() { return Dialog() && Dialog()->isVisible(); }
  QStringList Captions() {
    QStringList c;
    for (QPushButton* b : Dialog()->OptionButtons) c << b->text().section('\n', 0, 0);
    return c;
  }
  // Taps the option button of that caption.
  void Choose(const QString& option) {
    for (QPushButton* b : Dialog()->OptionButtons)
      if (b->text().section('\n', 0, 0) == option) {
        b->click();
        return;
      }
    ADD_FAILURE() << "no option " << option.toStdString() << " among " << Captions().join(", ").toStdString();
  }
  // Name, quantity and unit price of every line.
  QStringList Lines() {
    QStringList l;
    for (const warehouse::RProductDetails& d : Pos.ProductsSold)
      l << QString("%1 x%2 @%3").arg(d.P_NameArray).arg(d.Q_Array).arg(Currency::FromDouble(d.P_RealRetail).Format(2));
    return l;
  }
  // Description, quantity, product id and print location of every pending kitchen row that is not blank.
  QStringList Kitchen() {
    const warehouse::TOrderGrid& g = Pos.KitchenPanel->Kitchen.Order_Box;
    QStringList rows;
    for (int r = 0; r < g.RowCount(); ++r)
      if (!g.RowBlank(r))
        rows << QString("%1 x%2 #%3 %4").arg(g.Cell(warehouse::ocDesc, r), g.Cell(warehouse::ocQty, r),
                                            g.Cell(warehouse::ocPID, r), g.Cell(warehouse::ocPrintLocation, r));
    return rows;
  }

  testsupport::ScopedDialogs Dialogs;
  warehouse::TPosForm Pos{DM};
};

TEST_F(TabletModifiersTest, TheQuestionsComeInTheirOrderAndTheChosenOptionsBecomeLinesAndKitchenEntries) {
  Tap(1, "Steak", 11);
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Dialog()->NameLabel->text(), "Rump steak");
  EXPECT_EQ(Dialog()->QuestionLabel->text(), "Choose a side");
  EXPECT_EQ(Dialog()->NumLabel->text(), "Question 1 of 2") << "the question without options is left out";
  EXPECT_EQ(Captions(), (QStringList{"Chips", "Side salad"}));
  EXPECT_TRUE(Dialog()->OptionButtons[0]->text().endsWith(Currency(15).FormatCurrency()));
  EXPECT_EQ(Lines(), QStringList{"Rump steak x1 @120.00"}) << "nothing of the options before they are chosen";

  // A second steak while the first one's questions are open waits its turn.
  Tap(1, "Steak", 11);
  ASSERT_EQ(Dialog()->Waiting().size(), 1);
  EXPECT_EQ(Dialog()->Waiting()[0].first, 1);
  Choose("Chips");
  EXPECT_EQ(Dialog()->QuestionLabel->text(), "How do you like it?");
  EXPECT_EQ(Captions(), (QStringList{"Rare", "Medium", "Well done"})) << "by QOPTION_ORDER, an empty one as 10";
  EXPECT_EQ(Dialog()->ChosenLabel->text(), "Chosen: Chips");
  Choose("Medium");
  ASSERT_TRUE(Asking()) << "the second steak's questions";
  EXPECT_EQ(Dialog()->QuestionLabel->text(), "Choose a side");
  EXPECT_EQ(Lines(), (QStringList{"Rump steak x2 @120.00", "Chips x1 @15.00", "Medium x1 @0.00"}));
  Choose("Side salad");
  Choose("Rare");
  EXPECT_FALSE(Asking());
  EXPECT_EQ(Dialogs->Pending(), 0u);

  // Each option a line of its own, at its RETAIL and its QTY; the salad's QTY is 2.
  EXPECT_EQ(Lines(), (QStringList{"Rump steak x2 @120.00", "Chips x1 @15.00", "Medium x1 @0.00",
                                  "Side salad x2 @12.50", "Rare x1 @0.00"}));
  EXPECT_EQ(Pos.TheTotalSales, Currency(240 + 15 + 25));
  EXPECT_EQ(Pos.TotalLabel, "280.00");
  // An option sold as a product carries that product; a plain one takes the steak's VAT flag and category.
  const warehouse::RProductDetails& chips = Pos.ProductsSold[1];
  EXPECT_EQ(chips.PID_Array, 3);
  EXPECT_EQ(chips.P_Prod_GUID, "{P3}");
  EXPECT_EQ(chips.P_SWVArray, "no");
  EXPECT_EQ(chips.P_CatArray, "Sides");
  EXPECT_EQ(chips.P_CostArray, 5.0);
  const warehouse::RProductDetails& medium = Pos.ProductsSold[2];
  EXPECT_EQ(medium.PID_Array, 0);
  EXPECT_EQ(medium.P_SWVArray, "yes");
  EXPECT_EQ(medium.P_CatArray, "Grill");
  // The kitchen gets the options as the dish's entries, at the dish's print location.
  EXPECT_EQ(Kitchen(), (QStringList{"Steak x2 #1 grill", "  # Chips x #0 grill", "  # Medium x #0 grill",
                                    "  # Side salad x #0 grill", "  # Rare x #0 grill"}));

  // Stored and loaded again, every option keeps its own name and quantity.
  ASSERT_TRUE(Pos.SaveButton(false));
  const int id = Pos.opentable_ID_Var;
  EXPECT_EQ(Count("select count(*) from ORDERS where INVNUMBER = ?", {id}), 5);
  Pos.ReopenT(false);
  Pos.opentable_ID_Var = id;
  Pos.addArrayItemsToList(false);
  Pos.AddAllToList(false);
  EXPECT_EQ(Lines(), (QStringList{"Chips x1 @15.00", "Medium x1 @0.00", "Rare x1 @0.00", "Rump steak x2 @120.00",
                                  "Side salad x2 @12.50"}))
      << "two plain options of the same price are two sold products, not one";
  EXPECT_EQ(Pos.TheTotalSales, Currency(280));
}

TEST_F(TabletModifiersTest, CancelAddsNothingAndAProductWithoutQuestionsOpensNothing) {
  Tap(2, "Cola", 12);
  EXPECT_EQ(Dialog(), nullptr) << "no dialog for a product without questions";

  Tap(1, "Steak", 11);
  ASSERT_TRUE(Asking());
  Choose("Chips");
  Dialog()->SpeedButton1->click();  // Cancel after the first answer
  EXPECT_FALSE(Asking());
  EXPECT_EQ(Lines(), (QStringList{"Cola x1 @18.50", "Rump steak x1 @120.00"}));
  EXPECT_EQ(Kitchen(), (QStringList{"Cola x1 #2 bar", "Steak x1 #1 grill"}));

  // The kitchen panel's options command asks again for the selected dish.
  Pos.KitchenPanel->Kitchen.Order_Box.Row = 1;
  Pos.KitchenPanel->Image6->click();
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Dialog()->QuestionLabel->text(), "Choose a side");
  Choose("Side salad");
  Choose("Well done");
  EXPECT_EQ(Lines(), (QStringList{"Cola x1 @18.50", "Rump steak x1 @120.00", "Side salad x2 @12.50",
                                  "Well done x1 @0.00"}));
  // On the cola's row the command asks nothing.
  Pos.KitchenPanel->Kitchen.Order_Box.Row = 0;
  Pos.KitchenPanel->Image6->click();
  EXPECT_FALSE(Asking());
}

TEST_F(TabletModifiersTest, OptionsChosenAfterTheScreenWentOnToAnotherOrderAreNotAdded) {
  Tap(1, "Steak", 11);
  ASSERT_TRUE(Asking());
  Pos.Image11Click();  // "New": the steak's order leaves the screen
  Pos.ServerTableNum = "T5";
  Choose("Chips");
  Dialogs->ExpectMessage("The order changed before the options were chosen");
  Choose("Rare");
  EXPECT_FALSE(Asking());
  EXPECT_TRUE(Pos.ProductsSold.isEmpty());
  EXPECT_TRUE(Kitchen().isEmpty());
}

TEST_F(TabletModifiersTest, QuestionsThatCannotBeReadAreSaidAndTheDishStaysOnTheOrder) {
  DM.Exec("drop table QOPTION");
  DM.CommitWork();
  Dialogs->ExpectMessage("The modifier questions could not be read");
  Tap(1, "Steak", 11);
  EXPECT_FALSE(Asking());
  EXPECT_EQ(Lines(), QStringList{"Rump steak x1 @120.00"});
  EXPECT_EQ(Kitchen(), QStringList{"Steak x1 #1 grill"});
}

TEST_F(TabletModifiersTest, PicturesOfTheModifiersDialog) {
  Tap(1, "Steak", 11);
  ASSERT_TRUE(Asking());
  Choose("Chips");
  tablettest::PictureOnEveryDisplay(*Dialog(), "tablet-modifiers-", {}, &Pos);
}

}  // namespace
