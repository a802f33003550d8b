// The kitchen order box on the sales screen with a real store: product entry fills it, the location prompt,
// the "Kitchen Order" tab's Note, Modifier and remove buttons, a lost store while a line enters it, and the
// take-away choice of a new sale.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "pos/catalogue/FinderReceivers.h"
#include "pos/catalogue/Unit1.h"
#include "pos/entry/tests/ModifierFixture.h"
#include "pos/orders/OrderGrid.h"
#include "pos/orders/TakeawayLocationU.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/NotFoundU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SaleCommands.h"

using namespace entrytest;
using namespace modifiertest;
using namespace orders;

namespace {

class OrderBoxTillTest : public ModifierTest {
protected:
  void SetUp() override {
    ModifierTest::SetUp();
    // Connects the order box to the sales screen through the hooks. It follows the base set-up,
    // which the products and questions below need too.
    InstallOrderBox();
    Product({.id = 200, .name = "Burger", .retail = "50.0000", .cost = "20.0000"});
    Product({.id = 210, .name = "Chips", .retail = "15.0000", .cost = "5.0000"});
    const qint64 sauce = AddQuestion(Sql(), "Which sauce?", 200);
    Link(Sql(), sauce, 200, 0, 1);
    AddOption(Sql(), sauce, {.name = "Tomato"});
    // Pepper adds 6 to a burger of 50, which gives the 56 seen in the tests below; Tomato adds
    // nothing. Chips have no question, so they enter the sale without a dialog.
    AddOption(Sql(), sauce, {.name = "Pepper", .retail = "6", .cost = "2"});
  }
  void TearDown() override {
    // The hooks are static and outlive the test. They are cleared before the base takes the screen
    // down, so that no later test runs into the order box of this one.
    TRemoveHooks::GetButtonKitchenLocation = nullptr;
    TSaleCommandHooks::RemoveFromOrderBox = nullptr;
    TCashFormHooks::SelectTakeOut = nullptr;
    TCashFormFinderHooks::SHLocation = nullptr;
    ModifierTest::TearDown();
  }
  // A burger with the sauce at `option` (0 Tomato, 1 Pepper).
  void Burger(int option, int qty = 1) {
    // The answer has to be lined up first, because AddNew opens the question form itself and does
    // not return until it is closed.
    ExpectAnswers([option](TAnswerForm& a) { a.OptionGridClick(option); });
    Cash->AddNew(200, qty, platform::Currency(), QString(), "Burger", Cash->Get_POSLocation(), QString(), -1, false,
                 QString());
  }
  // Chips as the scan tab hands them over, with the product's name as the line's text.
  void Chips(int qty = 1) {
    Cash->AddNew(210, qty, platform::Currency(), QString(), "Chips", Cash->Get_POSLocation(), QString(), -1, false,
                 QString());
  }
  const TOrderBox& Box() const { return Cash->Order_Box->Box(); }
  QStringList Descriptions() const {
    QStringList texts;
    // Leaves out empty rows, so gaps are not checked here, unlike in the tests without a screen. A
    // modifier keeps its indent: quantity, one space and "  # Pepper" give "2   # Pepper".
    for (int r = 0; r < Box().RowCount(); ++r)
      if (!Box().IsEmptyRow(r)) texts << Box().Cell(r, cQty) + " " + Box().Cell(r, cDescription);
    return texts;
  }
  // A click on row `row` of the order box.
  void ClickRow(int row) {
    TOrderGrid* grid = Cash->Order_Box;
    // The click goes to the middle of the visible cell, so the tests show the sales screen before
    // they call this.
    const QRect rect = grid->visualRect(grid->model()->index(row, cDescription));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
  }
  void ExpectNote(const QString& typed) {
    // Lines up the answer for the next keyboard dialog; call it before the click that opens the
    // dialog. It also checks the title, so another use of the same keyboard would be noticed.
    Dialogs->ExpectModal("TfrmKeyboard", [typed](platform::Form& f) {
      auto& keyboard = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(keyboard.windowTitle(), "Enter modifier");
      keyboard.Edit1->setText(typed);
      return int(platform::mrOk);
    });
  }
};

TEST_F(OrderBoxTillTest, ProductEntryPutsModifiersUnderTheirProductAndMergesPlainPresses) {
  Burger(1, 2);
  Chips();
  Chips(2);
  // Chips at 1 and 2 merge into 3, but this second burger stays apart because the first one has a
  // sauce under it.
  Burger(0);
  EXPECT_EQ(Descriptions(), (QStringList{"2 Burger", "2   # Pepper", "3 Chips", "1 Burger", "1   # Tomato"}));
  EXPECT_TRUE(Cash->SaveOrders());
  // The answer shares its product's group, the sale's modifier group, and its print location.
  ASSERT_EQ(Lines().size(), 3);
  EXPECT_EQ(Box().Cell(1, cInsGroup), Box().Cell(0, cInsGroup));
  EXPECT_EQ(Box().Cell(1, cInsGroup), Lines()[0].P_InstructArray[0].Group);
  // The second burger got a group of its own; with a shared one, correcting one burger would touch
  // the sauce of the other.
  EXPECT_NE(Box().Cell(3, cInsGroup), Box().Cell(0, cInsGroup));
  // These lines came without a button and no kitchen setting is on, so the location falls back to
  // "do not print".
  for (int r : {0, 1, 2}) EXPECT_EQ(Box().Cell(r, cPrintLocation), "do not print") << r;
  EXPECT_EQ(Box().Cell(1, cInsOwnerPID), "200");
  EXPECT_EQ(Box().Cell(1, cInsMLinkedProd), "Burger");
  EXPECT_EQ(Box().Cell(1, cInsAdjRetail), "6");
}

TEST_F(OrderBoxTillTest, TheLocationPromptAnswersByItsListAndClosingItGivesKitchen) {
  Reg.WriteBool("CReg", "KitchenPrompt", true);
  Reg.WriteString("Slip", "kitchen2_name", "Cocktail bar");
  struct RCase {
    const char* name;
    int pick;  // -1: closed without a choice
    QString location;
  };
  const RCase cases[] = {{"closed", -1, "kitchen"}, {"the second printer", 1, "bar"}, {"the sixth", 5, "bar3"}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case enters the same chips. Without clearing the box they would merge into the first
    // row, which keeps the location it already has.
    Cash->ClearOrderBoxes();
    Dialogs->ExpectModal("TNotFoundForm", [&c](platform::Form& f) {
      auto& prompt = static_cast<TNotFoundForm&>(f);
      EXPECT_EQ(prompt.Text(), "Select print location");
      // The setting changes only the name shown in the list. Choosing this second entry still
      // stores "bar", not "Cocktail bar".
      EXPECT_EQ(prompt.cbPrintLocation->itemText(1), "Cocktail bar");
      if (c.pick < 0) return int(platform::mrCancel);
      prompt.cbPrintLocation->setCurrentIndex(c.pick);
      prompt.btnSelect->click();
      return prompt.ModalResult();
    });
    Chips();
    EXPECT_EQ(Box().Cell(0, cPrintLocation), c.location);
  }
}

TEST_F(OrderBoxTillTest, AButtonPressAsksOnlyWhenThePromptIsForced) {
  const int bid = Button({.name = "BitBtn1", .pid = 210, .caption = "Chips"});
  ExecSql(Sql(), "update BUTTONS set PRINTLOCATION = 'bar' where BID = ?", {bid});
  Reg.WriteBool("CReg", "KitchenPrompt", true);
  // No dialog is lined up for this press: the prompt is on, but the button has a location of its
  // own, so nothing may be asked.
  Press("BitBtn1", "Chips");
  EXPECT_EQ(Box().Cell(0, cPrintLocation), "bar");

  Reg.WriteBool("CReg", "KitchenPromptForce", true);
  Cash->ClearOrderBoxes();
  Dialogs->ExpectModal("TNotFoundForm", [](platform::Form&) { return int(platform::mrCancel); });
  Press("BitBtn1", "Chips");
  // Closing the forced prompt gives "kitchen" and not the button's "bar", so the button's location
  // is no fallback once the prompt is forced. The row still remembers which button was pressed.
  EXPECT_EQ(Box().Cell(0, cPrintLocation), "kitchen");
  EXPECT_EQ(Box().Cell(0, cBID), QString::number(bid));
}

TEST_F(OrderBoxTillTest, ANoteGoesUnderTheSelectedProductWithoutItsHashes) {
  Burger(0);
  Chips();
  Cash->show();
  ClickRow(0);
  // A click on a row records its group and product as the parent for whatever the tab's buttons
  // add next.
  EXPECT_EQ(Cash->gModifierParent.GroupGUID, Box().Cell(0, cInsGroup));
  EXPECT_EQ(Cash->gModifierParent.ParentID, 200);

  ExpectNote("  no # salt ");
  QTest::mouseClick(Cash->AdvGlowButton26, Qt::LeftButton);
  // The note goes directly under Burger, above the sauce that was already there. Removing the hash
  // from "no # salt" leaves two spaces.
  EXPECT_EQ(Descriptions(), (QStringList{"1 Burger", "1   # no  salt", "1   # Tomato", "1 Chips"}));
  EXPECT_EQ(Box().Cell(1, cInsGroup), Box().Cell(0, cInsGroup));
  EXPECT_EQ(Box().Cell(1, cPrintLocation), Box().Cell(0, cPrintLocation));
  EXPECT_EQ(Box().Cell(1, cInsOwnerPID), "200");
  // The sale was stored before the note.
  EXPECT_FALSE(Cash->UpdateTableFlag);
  // A sale that has been stored has an id above 0.
  EXPECT_GT(Cash->opentable_ID_Var, 0);

  ExpectNote("hot, please");
  Dialogs->ExpectMessage("The characters \",!\" are not allowed.");
  QTest::mouseClick(Cash->AdvGlowButton26, Qt::LeftButton);
  // The last row is empty. Only the message is expected, so the keyboard must not open when there
  // is no product to attach a note to.
  ClickRow(Box().RowCount() - 1);
  Dialogs->ExpectMessage("Select a product");
  QTest::mouseClick(Cash->AdvGlowButton26, Qt::LeftButton);
  EXPECT_EQ(Descriptions().size(), 4);
}

TEST_F(OrderBoxTillTest, ModifierReasksTheLastSaleLineOfTheProduct) {
  Burger(1);
  Chips();
  Burger(0);
  ASSERT_EQ(Lines().size(), 3);
  Cash->show();
  ClickRow(0);
  ExpectAnswers([](TAnswerForm& a) { a.OptionGridClick(1); });
  QTest::mouseClick(Cash->AdvGlowButton17, Qt::LeftButton);
  // The last burger now carries the pepper sauce; the first is as it was.
  EXPECT_DOUBLE_EQ(Lines()[2].P_RealRetail, 56);
  // The new answer replaces Tomato; a second entry here would mean the old one was kept beside it.
  ASSERT_EQ(Lines()[2].P_InstructArray.size(), 1);
  EXPECT_EQ(Lines()[2].P_InstructArray[0].Name, "Pepper");
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 56);
  EXPECT_TRUE(Cash->UpdateTableFlag);
  EXPECT_EQ(Descriptions(), (QStringList{"1 Burger", "1   # Pepper", "1 Chips", "1 Burger", "1   # Tomato"}));
}

TEST_F(OrderBoxTillTest, ModifierLeftWithoutAnAnswerLeavesTheLineWithoutModifiers) {
  // This setting goes with leaving the question form by its exit button, without choosing an
  // option, as the answer below does.
  Reg.WriteBool("CReg", "ExitModifiers", true);
  Burger(1);
  ASSERT_DOUBLE_EQ(Lines()[0].P_RealRetail, 56);
  Cash->show();
  ClickRow(0);
  ExpectAnswers([](TAnswerForm& a) { a.AdvGlowButton1Click(); });
  QTest::mouseClick(Cash->AdvGlowButton17, Qt::LeftButton);
  // The price lost the sauce with the box: the line must not keep it either, or asking again takes it off twice.
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 50);
  EXPECT_TRUE(Lines()[0].P_InstructArray.isEmpty());
  EXPECT_EQ(Descriptions(), (QStringList{"1 Burger"}));
}

TEST_F(OrderBoxTillTest, RemovingAModifierRowTakesItsPriceOffTheSale) {
  Burger(1);
  Chips();
  Cash->show();
  // Row 1 is the Pepper row. Its 6 comes off the burger, 56 - 6 = 50, and with chips at 15 the
  // total shows 65.00.
  ClickRow(1);
  QTest::mouseClick(Cash->AdvGlowButton19, Qt::LeftButton);
  EXPECT_EQ(Descriptions(), (QStringList{"1 Burger", "1 Chips"}));
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 50);
  EXPECT_EQ(Cash->ToTalEdit->text(), "65.00");
}

TEST_F(OrderBoxTillTest, ACorrectionFromTheTabBringsTheBoxBackInLineWithTheSale) {
  SignIn(kSam);
  Chips(3);
  Burger(1);
  Cash->show();
  ClickRow(0);
  // The same button that deletes a modifier row opens the remove form when a product row is
  // selected. The correction there takes one of the three chips off the sale, and the box must
  // follow to 2 without touching the burger and its sauce.
  Dialogs->ExpectModal("TRemoveForm", [](platform::Form& f) {
    auto& r = static_cast<TRemoveForm&>(f);
    r.DoOnShow();
    r.ListBox1->setCurrentRow(1);
    r.CorrectionButton->click();
    // If the button left the form open, its result is still 0; the dialog is then ended as closed.
    return r.ModalResult() == 0 ? int(platform::mrClose) : r.ModalResult();
  });
  QTest::mouseClick(Cash->AdvGlowButton19, Qt::LeftButton);
  EXPECT_EQ(Lines()[0].Q_Array, 2);
  EXPECT_EQ(Descriptions(), (QStringList{"2 Chips", "1 Burger", "1   # Pepper"}));
}

TEST_F(OrderBoxTillTest, TheTabsButtonsMoveTheSelectionAndSwitchTabs) {
  Chips();
  Burger(0);
  Cash->show();
  ClickRow(0);
  // Already at the top, so moving up must leave row 0 selected and not wrap round or lose the
  // selection.
  QTest::mouseClick(Cash->AdvGlowButton21, Qt::LeftButton);
  EXPECT_EQ(Cash->Order_Box->SelectedRow(), 0);
  ASSERT_EQ(Box().RowCount(), 5);  // chips, burger, its answer and the empty rows after them
  // Four steps reach the last row, 4, and the fifth stays there. Empty rows can be selected as
  // well, which lets the next line be put in one of them.
  for (int expected : {1, 2, 3, 4, 4}) {
    QTest::mouseClick(Cash->AdvGlowButton22, Qt::LeftButton);
    EXPECT_EQ(Cash->Order_Box->SelectedRow(), expected);
  }
  QTest::mouseClick(Cash->AdvGlowButton21, Qt::LeftButton);
  EXPECT_EQ(Cash->Order_Box->SelectedRow(), 3);
  QTest::mouseClick(Cash->AdvGlowButton23, Qt::LeftButton);
  EXPECT_EQ(Cash->RightPageControl->currentWidget(), Cash->InvoiceTab);
  QTest::mouseClick(Cash->AdvGlowButton24, Qt::LeftButton);
  EXPECT_EQ(Cash->RightPageControl->currentWidget(), Cash->OrderTab);
}

TEST_F(OrderBoxTillTest, TheProductsLocationIsShownWhenItHasOne) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (9100, 200, 'COLD ROOM', 3)");
  Cash->SHLocation(200);
  EXPECT_FALSE(Cash->LocationLabel->isHidden());
  EXPECT_EQ(Cash->LocationLabel->text(), "COLD ROOM");
  // Chips have no location row. The label is hidden and its text also goes back to "Location", so
  // the last product's place cannot reappear.
  Cash->SHLocation(210);
  EXPECT_TRUE(Cash->LocationLabel->isHidden());
  EXPECT_EQ(Cash->LocationLabel->text(), "Location");
}

// A product picked in the finder on the scan page, through the hook the order box installs, shows where it
// is kept.
TEST_F(OrderBoxTillTest, AProductPickedInTheFinderShowsWhereItIsKept) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (9101, 210, 'SHELF 4', 8)");
  tillfixture::AddTillUser(Sql(), {14, "Pat", "4444", {73}, true});
  SignIn(14);
  MainForm->CashFormVis = true;
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  TPriceListForm finder(Cash.get());
  finder.AddProductFlag = true;
  finder.show();
  // Part of the name is enough to find Chips; the row found is then made current, because the
  // finder adds the selected product.
  finder.FindEdit->setText("chi");
  QTest::keyClick(finder.FindEdit, Qt::Key_Return);
  ASSERT_GE(finder.Rows().Count(), 1);
  finder.DBGrid1->setCurrentIndex(finder.Rows().index(0, 0));
  // The finder asks for a quantity, so the answer has to be waiting before the product is added.
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form& f) {
    static_cast<TfrmKeyboard&>(f).Edit1->setText("1");
    return int(platform::mrOk);
  });
  finder.Add_The_Product();
  EXPECT_FALSE(Cash->LocationLabel->isHidden());
  EXPECT_EQ(Cash->LocationLabel->text(), "SHELF 4");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, 210);
  // Puts back the flag set above, so that the main form no longer counts the sales screen as
  // visible.
  MainForm->CashFormVis = false;
}

TEST_F(OrderBoxTillTest, ALineStillEntersTheBoxWhenTheStoreIsLost) {
  Chips();
  auto server = MoveToPrivateServer();
  // The store goes away after the first chips are in the box, so only the second line meets the
  // lost connection.
  server->Kill();
  ROrderBoxRow line;
  line.Desc = "Chips";
  line.DTime = "12:00:00";
  line.PID = "210";
  line.pQty = 1;
  line.pMainProdID = 210;
  Dialogs->ExpectMessage("The print location of the order line could not be read");
  // The lookup of the print location fails with a message, but the order must not be lost: the
  // line matches the chips already there and merges, 1 + 1 = 2.
  Cash->Add_To_Order_Box(line);
  EXPECT_EQ(Descriptions(), (QStringList{"2 Chips"}));
}

// ---- the take-away choice ----

TEST_F(OrderBoxTillTest, ANewSaleAsksWhereTheOrderGoesWhenTheOptionIsOn) {
  struct RCase {
    const char* name;
    bool option;
    std::function<void(TfrmTakeOutLocation&)> work;  // empty: nothing is asked
    QString takeOut;
  };
  const RCase cases[] = {
      {"option off", false, {}, ""},
      {"Take Out", true, [](TfrmTakeOutLocation& f) { QTest::mouseClick(f.OptionButtons[1], Qt::LeftButton); },
       "Take Out"},
      {"Area 8", true, [](TfrmTakeOutLocation& f) { QTest::mouseClick(f.OptionButtons[11], Qt::LeftButton); },
       "Area 8"},
      {"Exit", true, [](TfrmTakeOutLocation& f) { QTest::mouseClick(f.ExitButton, Qt::LeftButton); }, "Sit In"},
      {"the close box", true, [](TfrmTakeOutLocation& f) { f.close(); }, "Sit In"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reg.WriteBool("General", "TakeOutOption", c.option);
    // Any value left from here would show that the new sale kept the old choice. With the option
    // off it must become blank, and leaving the form without a choice must give "Sit In".
    Cash->TakeOut = "Delivery";  // the last sale's
    if (c.work)
      Dialogs->ExpectModal("TfrmTakeOutLocation", [&c](platform::Form& f) {
        auto& form = static_cast<TfrmTakeOutLocation&>(f);
        EXPECT_EQ(form.windowTitle(), "Select Option");
        form.show();
        c.work(form);
        // Hands back the result the form set itself, so the outcome depends on the button clicked
        // or on the close box, not on the test.
        return form.ModalResult();
      });
    Cash->New_T(true, QString());
    EXPECT_EQ(Cash->TakeOut, c.takeOut);
  }
}

TEST_F(OrderBoxTillTest, TheChoiceIsStoredWithTheSaleAndAReopenedSaleIsNotAskedAgain) {
  Reg.WriteBool("General", "TakeOutOption", true);
  Dialogs->ExpectModal("TfrmTakeOutLocation", [](platform::Form& f) {
    static_cast<TfrmTakeOutLocation&>(f).OptionClick("Drive Through");
    return f.ModalResult();
  });
  Cash->New_T(true, QString());
  Chips();
  // Stores the open sale; the choice is then read from the store rather than from the screen.
  ASSERT_TRUE(Cash->addProduct(true, false));
  QSqlQuery q = ExecSql(Sql(), "select LOCATION from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Drive Through");
  Cash->ReopenT(false);  // an unexpected dialog would fail the test
  // The single answer lined up was used by the new sale, and none is left waiting.
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
