// The kitchen order box of a till that reaches its store through the Firebird server: a button's print
// location, a modifier answer's product and a note stored with the sale all go over the server.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "pos/entry/tests/ModifierFixture.h"
#include "pos/orders/OrderGrid.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/RemoveProductU.h"
#include "pos/sales/SaleCommands.h"

using namespace entrytest;
using namespace modifiertest;
using namespace orders;

namespace {

class OrderBoxServerTest : public ModifierTest {
protected:
  bool ThroughServer() const override { return true; }
  void SetUp() override {
    ModifierTest::SetUp();
    InstallOrderBox();
  }
  void TearDown() override {
    TRemoveHooks::GetButtonKitchenLocation = nullptr;
    TSaleCommandHooks::RemoveFromOrderBox = nullptr;
    TCashFormHooks::SelectTakeOut = nullptr;
    ModifierTest::TearDown();
  }
};

TEST_F(OrderBoxServerTest, AButtonsProductWithItsAnswerAndANoteOverTheServer) {
  Product({.id = 200, .name = "Burger", .retail = "50.0000", .cost = "20.0000"});
  Product({.id = 201, .name = "Cheddar", .retail = "8.0000", .cost = "3.2500", .unit = "kg"});
  const qint64 extras = AddQuestion(Sql(), "Extras?", 200);
  Link(Sql(), extras, 200, 0, 1);
  AddOption(Sql(), extras, {.name = "Cheese", .pid = 201, .retail = "5", .cost = "2"});
  const int bid = Button({.name = "BitBtn1", .pid = 200, .caption = "Burger"});
  ExecSql(Sql(), "update BUTTONS set PRINTLOCATION = 'kitchen2' where BID = ?", {bid});

  ExpectAnswers([](TAnswerForm& a) { a.OptionGridClick(0); });
  Press("BitBtn1", "Burger");
  const TOrderBox& box = Cash->Order_Box->Box();
  EXPECT_EQ(box.Cell(0, cPrintLocation), "kitchen2");
  EXPECT_EQ(box.Cell(1, cDescription), "  # Cheese");
  EXPECT_EQ(box.Cell(1, cPrintLocation), "kitchen2");
  EXPECT_EQ(box.Cell(1, cInsMPName), "Cheddar");
  EXPECT_EQ(box.Cell(1, cInsMCost), "3.25");
  EXPECT_EQ(box.Cell(1, cInsMUnit), "kg");

  Cash->Order_Box->SelectRow(0);
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form& f) {
    static_cast<TfrmKeyboard&>(f).Edit1->setText("well done");
    return int(platform::mrOk);
  });
  Cash->AdvGlowButton26Click();
  EXPECT_EQ(box.Cell(1, cDescription), "  # well done");
  // The sale went to the store before the note, and its header counters after it.
  QSqlQuery q = ExecSql(Sql(), "select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
}

}  // namespace
