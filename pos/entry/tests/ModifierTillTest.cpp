// Modifier questions at the till on a real store: the question dialog asked when a product is added,
// counts and their refusals, Cancel and Next by the settings, the item cost built from the options,
// modifier buttons, prices in a foreign-currency sale, and a sale with modifiers stored and loaded back.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>

#include "pos/entry/tests/ModifierFixture.h"
#include "testsupport/LayoutCheck.h"

using namespace entrytest;
using namespace modifiertest;
using platform::Currency;

namespace {

Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Every test starts with a burger that asks two questions: a sauce answered by one tap, then
// extras that need exactly 3 picks. The option prices differ from the prices of the products
// behind them, so a result shows which of the two was used.
class ModifierTillTest : public ModifierTest {
protected:
  void SetUp() override {
    ModifierTest::SetUp();
    Product({.id = 200, .name = "Burger", .retail = "50.0000", .cost = "20.0000"});
    Product({.id = 201, .name = "Cheese", .retail = "8.0000", .cost = "3.0000"});
    Product({.id = 202, .name = "Bacon", .retail = "12.0000", .cost = "5.0000", .wholesale = "7.0000"});
    // The question names its product, and the link below gives it a pick count of 0 and first
    // place in the order.
    Sauce = AddQuestion(Sql(), "Which sauce?", 200);
    Link(Sql(), Sauce, 200, 0, 1);
    AddOption(Sql(), Sauce, {.name = "Tomato"});
    AddOption(Sql(), Sauce, {.name = "Pepper", .retail = "6", .cost = "2"});
    Extras = AddQuestion(Sql(), "Extras?", 200);
    Link(Sql(), Extras, 200, 3, 2);
    AddOption(Sql(), Extras, {.name = "Cheese", .pid = 201, .retail = "5", .cost = "2"});
    // Each pick takes half a unit of bacon from stock, which keeps the stock quantity and the sold
    // quantity apart in the results.
    AddOption(Sql(), Extras, {.name = "Bacon", .pid = 202, .retail = "9", .cost = "4", .qty = 0.5});
    RecordOrderBox();
  }
  void Burger(int qty = 1) {
    Cash->AddNew(200, qty, Currency(), QString(), "Burger", Cash->Get_POSLocation(), QString(), -1, false, QString());
  }
  // Pepper sauce, then 2 cheese and 1 bacon.
  void AnswerBurger() {
    // The expectations are registered in the order in which the dialogs open. The sauce has no
    // pick count, so its tap brings up no keyboard; each tap on an extra asks for a quantity.
    ExpectAnswers([](TAnswerForm& a) {
      EXPECT_EQ(a.QuestionMemo->toPlainText(), "Which sauce?");
      EXPECT_EQ(a.NumLabel->text(), "1 of 2");
      a.OptionGridClick(1);
      EXPECT_EQ(a.QuestionMemo->toPlainText(), "Extras?");
      EXPECT_EQ(a.NumLabel->text(), "Pick: 3");
      a.OptionGridClick(0);
      EXPECT_EQ(a.NumLabel->text(), "2");
      // Answered with 2, this would make 2 + 2 = 4 of 3 picks, so the message appears and the
      // dialog stays open with bacon at 0.
      a.OptionGridClick(1);
      EXPECT_EQ(a.ModalResult(), platform::mrNone);
      // Answered with 1, this brings the sum to 2 + 1 = 3, which answers the last question and
      // closes the dialog.
      a.OptionGridClick(1);
    });
    ExpectKeyboard("2");
    ExpectKeyboard("2");
    Dialogs->ExpectMessage("Max count 3 reached");
    ExpectKeyboard("1");
  }
  qint64 Sauce = 0, Extras = 0;
};

TEST_F(ModifierTillTest, QuestionsAddTheChosenOptionsToTheLine) {
  AnswerBurger();
  Burger(2);

  ASSERT_EQ(Lines().size(), 1);
  const RProductDetails& line = Lines()[0];
  // The price is that of one burger, 50 + 6 + 10 + 9 = 75, although 2 are sold; the cost of one
  // comes to 30 in the same way.
  EXPECT_DOUBLE_EQ(line.P_RealRetail, 50 + 6 + 2 * 5 + 9);
  EXPECT_DOUBLE_EQ(line.P_CostArray, 20 + 2 + 2 * 2 + 4);
  EXPECT_EQ(line.Q_Array, 2);
  // One group id ties the burger, its modifiers and their order rows together, and it is compared
  // with each of them below.
  const QString group = Cash->gModifierParent.GroupGUID;
  const struct {
    QString name;
    int pid;
    const char* retail;
    const char* cost;
    double insQty, soldQty;
  } expected[] = {
      {"Pepper", 0, "6", "2", 2, 2},
      {"Cheese", 201, "10", "4", 4, 4},   // 2 picks of 1 for each of 2 burgers
      {"Bacon", 202, "9", "4", 1, 2},     // 1 pick of 0.5 for each of 2 burgers
  };
  ASSERT_EQ(line.P_InstructArray.size(), 3);
  ASSERT_EQ(OrderRows.size(), 4);  // the burger and one row per modifier
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RModifier& m = line.P_InstructArray[i];
    EXPECT_EQ(m.Name, expected[i].name);
    EXPECT_EQ(m.PID, expected[i].pid);
    EXPECT_EQ(m.Retail, Money(expected[i].retail));
    EXPECT_EQ(m.Cost, Money(expected[i].cost));
    EXPECT_DOUBLE_EQ(m.INS_Qty, expected[i].insQty);
    EXPECT_DOUBLE_EQ(m.Sold_QTY, expected[i].soldQty);
    EXPECT_EQ(m.PID_Owner, 200);
    EXPECT_EQ(m.Group, group);
    // Row 0 is the burger itself, so the modifiers start one further on.
    const ROrderBoxRow& row = OrderRows[i + 1];
    EXPECT_EQ(row.Desc, "  # " + expected[i].name);
    EXPECT_EQ(row.pMainProdID, 200);
    // A modifier's row names no product of its own here; the option product goes in pIns_PID and
    // the burger in pMainProdID.
    EXPECT_EQ(row.PID, "0");
    EXPECT_EQ(row.pIns_PID, expected[i].pid);
    EXPECT_DOUBLE_EQ(row.pIns_QTY, expected[i].insQty);
    EXPECT_EQ(row.pIns_Adj_Retail, Money(expected[i].retail));
    EXPECT_EQ(row.pGUID_Group, group);
    EXPECT_EQ(row.pParrent, "Burger");
  }
  EXPECT_EQ(OrderRows[0].pGUID_Group, group);
}

// Cheese is an option of the burger but has no question linked to it, so it sells at its own 8 and
// not at the option price of 5.
TEST_F(ModifierTillTest, AProductWithoutQuestionsAsksNothing) {
  Scan(201);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_TRUE(Lines()[0].P_InstructArray.isEmpty());
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 8);
}

TEST_F(ModifierTillTest, CancelAndTheCloseBoxNeedExitModifiers) {
  for (bool exitModifiers : {false, true}) {
    SCOPED_TRACE(exitModifiers);
    // Empties the sale, so the second pass does not find the burger of the first.
    Cash->setArrayLength(-1);
    Reg.WriteBool("CReg", "ExitModifiers", exitModifiers);
    ExpectAnswers([exitModifiers](TAnswerForm& a) {
      if (!exitModifiers) {
        // The close box and Cancel are refused one after the other, which accounts for the two
        // messages expected below.
        a.close();
        EXPECT_TRUE(a.isVisible());
        a.AdvGlowButton1Click();
        EXPECT_EQ(a.ModalResult(), platform::mrNone);
        a.OptionGridClick(0);  // the questions must be answered
        // The keyboard answers 3, which fills the pick count in one step and ends the dialog.
        a.OptionGridClick(0);
      } else {
        a.AdvGlowButton1Click();
        EXPECT_EQ(a.ModalResult(), platform::mrCancel);
      }
    });
    if (!exitModifiers) {
      Dialogs->ExpectMessage("Please finish your selection");
      Dialogs->ExpectMessage("Please finish your selection");
      ExpectKeyboard("3");
    }
    Burger();
    ASSERT_EQ(Lines().size(), 1);  // left with Cancel, the burger is still sold
    EXPECT_EQ(Lines()[0].P_InstructArray.size(), exitModifiers ? 0 : 2);
    // Answered in full, the line has Tomato at 0 and three Cheese at 5, so 50 becomes 65. Left
    // with Cancel, it keeps the plain 50.
    EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, exitModifiers ? 50 : 50 + 0 + 3 * 5);
  }
}

TEST_F(ModifierTillTest, NextCollectsWhateverWasPickedOnlyWhenSearchModifiersIsOn) {
  for (bool search : {false, true}) {
    SCOPED_TRACE(search);
    Cash->setArrayLength(-1);
    Reg.WriteBool("CReg", "SearchModifiers", search);
    // Set to the opposite of the other setting, so that the pass in which Next is refused can
    // still leave through Cancel.
    Reg.WriteBool("CReg", "ExitModifiers", !search);
    ExpectAnswers([search](TAnswerForm& a) {
      a.OptionGridClick(1);
      a.OptionGridClick(0);  // 1 of the 3 extras
      // With 1 of 3 extras picked the question is unfinished, so Next is the sole reason the
      // dialog can end with mrOk here.
      a.AdvGlowButton3Click();
      if (!search) a.AdvGlowButton1Click();
      EXPECT_EQ(a.ModalResult(), search ? platform::mrOk : platform::mrCancel);
    });
    ExpectKeyboard("1");
    if (!search) Dialogs->ExpectMessage("Function not enabled in program options");
    Burger();
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0].P_InstructArray.size(), search ? 2 : 0);
    // Next keeps the pepper and the single cheese, 50 + 6 + 5 = 61. Cancel drops the sauce too,
    // although that question had been answered.
    EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, search ? 50 + 6 + 5 : 50);
  }
}

TEST_F(ModifierTillTest, QuestionsWithoutOptionsArePassedOver) {
  // The question and its link stay, and just its options go, so the dialog has to open on the
  // second question.
  ExecSql(Sql(), "delete from QOPTION where QID = ?", {Sauce});
  ExpectAnswers([](TAnswerForm& a) {
    EXPECT_EQ(a.QuestionMemo->toPlainText(), "Extras?");
    a.OptionGridClick(0);
  });
  ExpectKeyboard("3");
  Burger();
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].P_InstructArray.size(), 1);
}

TEST_F(ModifierTillTest, CountsThatAreNoWholeNumbersAreRefused) {
  Reg.WriteBool("CReg", "ExitModifiers", true);
  ExpectAnswers([](TAnswerForm& a) {
    a.OptionGridClick(0);
    // The first tap above answered the sauce, so these three go to Cheese in the extras, one for
    // each bad input below.
    for (int i = 0; i < 3; ++i) a.OptionGridClick(0);
    // A refused input leaves the count untouched, so no part of "1.5" has been taken over as 1.
    EXPECT_EQ(a.Picks.Rows[0].Selected, 0);
    a.AdvGlowButton1Click();
  });
  // Each refusal shows its message before the next tap opens the keyboard again, so the
  // expectations alternate.
  for (const char* bad : {"two", "1.5", "-1"}) {
    ExpectKeyboard(bad);
    Dialogs->ExpectMessage("Integer numbers only");
  }
  Burger();
}

// The item cost of a product marked so becomes the sum of its options' product costs, unless that
// passes the price.
TEST_F(ModifierTillTest, ItemCostFromTheChosenProducts) {
  // The product costs of Cheese and Bacon add up to 3 + 5 = 8; the option quantity of 3 for Bacon
  // does not multiply its 5. At a price of 50 the 8 replaces the item cost, while at a price of 5
  // it is refused and the product keeps its cost of 1.
  const struct {
    const char* retail;
    double cost;
    bool refused;
  } cases[] = {{"50.0000", 3 + 5, false}, {"5.0000", 1, true}};
  int id = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retail);
    Cash->setArrayLength(-1);
    // Each case gets a product of its own, so the question linked in the first case is not asked
    // in the second.
    ++id;
    Product({.id = id, .name = "Platter", .retail = c.retail, .cost = "1.0000"});
    ExecSql(Sql(), "update PRODUCT set MODIFIERCOST = true where PRODUCTID = ?", {id});
    const qint64 q = AddQuestion(Sql(), "Two sides", id);
    Link(Sql(), q, id, 2);
    AddOption(Sql(), q, {.name = "Cheese", .pid = 201, .cost = "0.5"});
    AddOption(Sql(), q, {.name = "Bacon", .pid = 202, .qty = 3});
    ExpectAnswers([](TAnswerForm& a) {
      a.OptionGridClick(0);
      a.OptionGridClick(1);
    });
    ExpectKeyboard("1");
    ExpectKeyboard("1");
    if (c.refused) Dialogs->ExpectMessage("The cost can not be more than the retail price!");
    Cash->AddNew(id, 1, Currency(), QString(), "Platter", Cash->Get_POSLocation(), QString(), -1, false, QString());
    ASSERT_EQ(Lines().size(), 1);
    // The options' own cost adjustment comes on top.
    EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, c.cost + 0.5);
  }
}

TEST_F(ModifierTillTest, ForeignCurrencySaleConvertsModifierPrices) {
  // The rate has to be set before the burger is added, since the prices are converted as the line
  // is built.
  Cash->gCurrency.TheRate = 2;
  AnswerBurger();
  Burger();
  ASSERT_EQ(Lines().size(), 1);
  const RProductDetails& line = Lines()[0];
  // The whole unit price is divided by the rate, 75 / 2 = 37.5, and each modifier is divided as
  // well, so that 6 becomes 3 and 9 becomes 4.5. Line and modifiers then stay in the same
  // currency.
  EXPECT_DOUBLE_EQ(line.P_RealRetail, (50 + 6 + 10 + 9) / 2.0);
  const QList<Currency> retail{Money("3"), Money("5"), Money("4.5")};
  ASSERT_EQ(line.P_InstructArray.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line.P_InstructArray[i].Retail, retail[i]) << i;
  EXPECT_EQ(OrderRows[1].pIns_Adj_Retail, Money("3"));
}

// A modifier button pressed twice for a product on a line of 3: its price twice on the unit price and two
// modifiers of 3 each. The page's own option row wins over the product; prices follow the sale currency
// and the client's price level.
TEST_F(ModifierTillTest, ModifierButtonAttachesToTheProductAddedLast) {
  Button({.name = "BitBtn5", .page = 7, .pid = 202, .caption = "Bacon", .listPrice = false});
  // The option row adds 9 instead of 12 and takes 0.5 x 3 = 1.5 from stock. A rate of 2 halves the
  // 12 to 6. At the wholesale level the unit price rises by 7 per press, yet the modifier itself
  // still records 12.
  const struct {
    const char* name;
    bool optionRow;
    double rate;
    int priceCat;
    QString expectedName;
    double addedPrice;  // to the unit price, per press
    const char* retail;  // of each modifier, in the sale currency
    double insQty;
  } cases[] = {
      {"the product itself", false, 1, 1, "Bacon", 12, "12", 3},
      {"the page's option", true, 1, 1, "Crispy bacon", 9, "9", 1.5},
      {"in a foreign currency", false, 2, 1, "Bacon", 6, "6", 3},
      {"at the wholesale level", false, 1, 2, "Bacon", 7, "12", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->setArrayLength(-1);
    // Forgets the line of the case before, so the presses can attach just to the product scanned
    // in this case.
    Cash->gModifierParent = {};
    Cash->gCurrency.TheRate = c.rate;
    Cash->gClientDetails.Client_Price_Cat = c.priceCat;
    // Removes the option row a former case put on page 7, as it would win over the product in the
    // cases after it.
    ExecSql(Sql(), "delete from QOPTION where PAGENUM = 7");
    if (c.optionRow) AddOption(Sql(), Extras, {.name = "Crispy bacon", .pid = 202, .retail = "9", .cost = "4", .qty = 0.5, .page = 7});
    Scan(201, 3);
    ASSERT_EQ(Lines().size(), 1);
    // Taken after the scan, because the rate may change the base price too. The check below then
    // measures what the two presses added.
    const double price = Lines()[0].P_RealRetail;
    Cash->PageNum = 7;
    Press("BitBtn5", "Bacon");
    Press("BitBtn5", "Bacon");
    ASSERT_EQ(Lines().size(), 1);
    const RProductDetails& line = Lines()[0];
    EXPECT_DOUBLE_EQ(line.P_RealRetail, price + 2 * c.addedPrice);
    // Two presses stay two modifiers, unlike picks in the question dialog, which are merged by
    // product.
    ASSERT_EQ(line.P_InstructArray.size(), 2);
    for (const RModifier& m : line.P_InstructArray) {
      EXPECT_EQ(m.Name, c.expectedName);
      EXPECT_EQ(m.PID, 202);
      EXPECT_EQ(m.PID_Owner, 201);
      EXPECT_DOUBLE_EQ(m.Sold_QTY, 3);
      EXPECT_DOUBLE_EQ(m.INS_Qty, c.insQty);
      EXPECT_EQ(m.Retail, Money(c.retail));
      EXPECT_EQ(m.Group, Cash->gModifierParent.GroupGUID);
    }
    EXPECT_TRUE(Cash->UpdateTableFlag);
  }
}

TEST_F(ModifierTillTest, ModifierButtonWithoutProductOrParentLine) {
  // No product 999 exists and no option row stands on page 7, so the button has nothing to resolve
  // to.
  Button({.name = "BitBtn6", .page = 7, .pid = 999, .caption = "Gone", .listPrice = false});
  Button({.name = "BitBtn5", .page = 7, .pid = 202, .caption = "Bacon", .listPrice = false});
  Cash->PageNum = 7;
  Dialogs->ExpectMessage("Modifer not found");
  Press("BitBtn6", "Gone");
  Press("BitBtn5", "Bacon");  // nothing resolved yet: ignored
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_TRUE(OrderRows.isEmpty());
}

// The kitchen order box keeps a sale's modifiers in ORDERS, one row each; until the box is built, this
// writes the rows handed to it as it will.
void StoreOrderRows(const QSqlDatabase& db, int otid, const QList<ROrderBoxRow>& rows) {
  // The sale number goes to INVNUMBER, which links the rows to the stored sale. The group and the
  // owner product say which line a modifier belongs to when the sale is loaded.
  for (const ROrderBoxRow& r : rows)
    ExecSql(db,
            "insert into ORDERS (ORDERINDEX, INVNUMBER, TABLENUMBER, PID, DESCRIPTION, ORDERSENT, QTY, INS_PID, "
            "INS_QTY, INS_ADJ_COST, INS_ADJ_RETAIL, INS_GROUP, INS_OWNER_PID) "
            "values (-1, ?, '1', ?, ?, 'false', ?, ?, ?, ?, ?, ?, ?)",
            {otid, r.PID.toInt(), r.Desc, QString::number(r.pQty), r.pIns_PID, r.pIns_QTY, r.pIns_Adj_Cost.ToVariant(),
             r.pIns_Adj_Retail.ToVariant(), r.pGUID_Group, r.pMainProdID});
}

TEST_F(ModifierTillTest, SaleWithModifiersIsStoredAndLoadedBackUnchanged) {
  AnswerBurger();
  Burger(2);
  Scan(201);
  ASSERT_EQ(Lines().size(), 2);
  // A copy, since the lines themselves are cleared before the sale is loaded back.
  const TProductsSold before = Lines();
  const Currency total = Cash->TheTotalSales;
  ASSERT_TRUE(Cash->addProduct(true, false));
  // Read after addProduct, which stores the sale and gives it the number that the order rows need.
  const int otid = Cash->opentable_ID_Var;
  StoreOrderRows(Sql(), otid, OrderRows);
  // Commits the sale together with its order rows and starts a new transaction, so the load reads
  // what was really stored.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  // With the lines in memory gone, whatever is compared below has come from the database.
  Cash->setArrayLength(-1);
  Cash->opentable_ID_Var = otid;
  Cash->addArrayItemsToList(false);
  Cash->ShowSale();

  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Cash->TheTotalSales, total);
  for (int i = 0; i < 2; ++i) {
    // Lines and modifiers are compared by position, so the load must keep their order as well as
    // their values.
    SCOPED_TRACE(i);
    const RProductDetails& a = before[i];
    const RProductDetails& b = Lines()[i];
    EXPECT_EQ(b.PID_Array, a.PID_Array);
    EXPECT_EQ(b.Q_Array, a.Q_Array);
    EXPECT_DOUBLE_EQ(b.P_RealRetail, a.P_RealRetail);
    EXPECT_DOUBLE_EQ(b.P_CostArray, a.P_CostArray);
    ASSERT_EQ(b.P_InstructArray.size(), a.P_InstructArray.size());
    for (int m = 0; m < a.P_InstructArray.size(); ++m) {
      const RModifier& x = a.P_InstructArray[m];
      const RModifier& y = b.P_InstructArray[m];
      EXPECT_EQ(y.Name, "  # " + x.Name);  // as the order box describes it
      EXPECT_EQ(y.PID, x.PID);
      EXPECT_EQ(y.Retail, x.Retail);
      EXPECT_EQ(y.Cost, x.Cost);
      EXPECT_DOUBLE_EQ(y.INS_Qty, x.INS_Qty);
      EXPECT_DOUBLE_EQ(y.Sold_QTY, x.Sold_QTY);
      EXPECT_EQ(y.Group, x.Group);
      EXPECT_EQ(y.PID_Owner, x.PID_Owner);
    }
  }
}

TEST_F(ModifierTillTest, QuestionDialogFitsTheTillDisplays) {
  Product({.id = 205, .name = "Chicken burger with a long name for the label"});
  const qint64 q = AddQuestion(Sql(), "How would you like your chicken burger cooked, and which bun?", 205);
  Link(Sql(), q, 205, 2);
  // Twelve options with long names make the grid and the labels as crowded as the test needs. The
  // first and every third one after it have product 201, the others none.
  for (int i = 0; i < 12; ++i)
    AddOption(Sql(), q, {.name = QString("Option %1 with a longer description").arg(i + 1), .pid = i % 3 ? 0 : 201,
                         .retail = "4.5"});
  Reg.WriteBool("CReg", "ExitModifiers", true);
  ExpectAnswers([](TAnswerForm& a) {
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString());
      QScreen* screen = testsupport::TillScreen(size);
      ASSERT_NE(screen, nullptr);
      // Hidden before it changes screens, so that each show() lays the dialog out anew for that
      // display.
      a.hide();
      a.setScreen(screen);
      a.show();
      // Layout and resize events are handled here; measured any earlier, the form could still have
      // its former size.
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(a));
      if (size == QSize(1024, 768)) testsupport::Screenshot(a, "modifier-questions-1024x768");
    }
    EXPECT_EQ(a.NumLabel->text(), "Pick: 2");
    // Row 0 is an option with a product behind it, as i = 0 gets product 201.
    EXPECT_EQ(a.OptionGrid->item(0, 0)->background().color(), MainForm->The_CL_Quelto);
    a.AdvGlowButton1Click();
  });
  Cash->AddNew(205, 1, Currency(), QString(), "Chicken burger with a long name for the label", Cash->Get_POSLocation(),
               QString(), -1, false, QString());
}

}  // namespace

namespace {

class ModifierTillServerTest : public ModifierTillTest {
protected:
  // Two connections have to work on the store at once here, so it is opened through the server.
  bool ThroughServer() const override { return true; }
};

// Two tills on one server: an option another till adds is offered at this till's next sale of the product.
TEST_F(ModifierTillServerTest, AnotherTillsNewOptionIsAskedNext) {
  // Ends this till's own transaction, so that the fixture's products and questions are committed
  // before the other till adds an option to one of them.
  MainForm->CommitWork();
  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction otherWork(other);
  otherWork.StartTransaction();
  AddOption(other.Db(), Sauce, {.name = "Garlic", .retail = "4"});
  otherWork.Commit();
  // Ends the transaction again, so that the next read starts after the other till's commit and can
  // see Garlic.
  MainForm->CommitWork();

  Reg.WriteBool("CReg", "ExitModifiers", true);
  ExpectAnswers([](TAnswerForm& a) {
    // Tomato and Pepper come from the fixture and Garlic is the third, listed last.
    ASSERT_EQ(a.OptionGrid->rowCount(), 3);
    EXPECT_EQ(a.OptionGrid->item(2, 0)->text(), "Garlic");
    a.OptionGridClick(2);
    a.AdvGlowButton1Click();  // the extras are left out
  });
  Burger();
  ASSERT_EQ(Lines().size(), 1);
  // Cancel drops Garlic as well, although it had been picked, and the burger is sold without
  // modifiers.
  EXPECT_TRUE(Lines()[0].P_InstructArray.isEmpty());
}

}  // namespace
