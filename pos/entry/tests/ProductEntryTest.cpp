// A product button pressed on the sales screen of a real store: the line it adds and its price, the
// refusals, the stock check that asks for right 69, the price prompt of a product without a price,
// exchange items, listed links, the kinds of button and the page moves, serial numbers, the volume limit,
// specials read from the store, weighed items and the drawer shortcut.
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/entry/ProductRows.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/NotFoundU.h"
#include "testsupport/TestEnv.h"

using namespace entrytest;
using platform::Currency;

namespace {

// Dialogs are scripted ahead: an expectation has to be queued before the press or scan that opens
// the dialog, because the dialog is answered inside that call. The sale is then read back through
// Lines().
class ProductEntryTest : public EntryTest {
protected:
  // The fixed clock is shared by the whole process, so it is released here, even when a test ended
  // early on a failed assertion. Otherwise a later test would run at the date set by the specials
  // test.
  void TearDown() override {
    platform::Clock::Reset();
    EntryTest::TearDown();
  }
  void ExpectNotice(const QString& text) {
    // The text is captured by value because the script runs later, when the caller's string may be
    // gone. The cast relies on the form name given here being that of the class.
    Dialogs->ExpectModal("TNotFoundForm", [text](platform::Form& f) {
      EXPECT_EQ(static_cast<TNotFoundForm&>(f).Text(), text);
      return int(platform::mrClose);
    });
  }
  // The touch keyboard asked `caption`; nullopt leaves it with Cancel.
  void ExpectKeyboard(const QString& caption, std::optional<QString> answer) {
    Dialogs->ExpectModal("TfrmKeyboard", [caption, answer](platform::Form& f) {
      auto& keyboard = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(keyboard.windowTitle(), caption);
      // Leaves before Edit1 is touched, so a cancelled keyboard hands back no typed text.
      if (!answer) return int(platform::mrCancel);
      // The text is set directly rather than typed key by key, so amounts the touch keys might not
      // produce, such as "abc", also reach the price check.
      keyboard.Edit1->setText(*answer);
      return int(platform::mrOk);
    });
  }
  // Length -1 leaves a sale without lines. Clearing the modifier parent detaches the next product
  // from the group of the last one. Client category, loyalty discount, quantity multiplier and
  // clock are not touched, so loops that vary them set them again for each case.
  void NewSale() {
    Cash->setArrayLength(-1);
    Cash->gModifierParent = {};
  }
  // With the defaults the row gives a stock quantity alone; a location price takes both a price
  // and useRetail, as the button tests pass them.
  void Location(int pid, const QString& name, double qty, const char* price = "0", bool useRetail = false) {
    ExecSql(Sql(),
            "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY, RETAILPRICE, USERETAILPRICE) "
            "values (-1, ?, ?, ?, ?, ?)",
            {pid, name, qty, price, useRetail});
  }
  QList<ROrderBoxRow> OrderRows;
  // Collects a copy of each row sent to the order box, in order of arrival. The hook captures the
  // fixture, so it must not be called once the test object is gone.
  void RecordOrderBox() {
    TEntryHooks::Add_To_Order_Box = [this](TCashForm&, const ROrderBoxRow& row) { OrderRows << row; };
  }
};

TEST_F(ProductEntryTest, ButtonAddsTheProductAtItsLocationPriceAndARepeatJoinsTheLine) {
  Product({.id = 101, .name = "Cola", .stockCode = "STK101", .barCode = "600101"});
  Location(101, "SHOP", 20, "9.0000", true);
  // The two locations are spelled "Shop" and "shop" on purpose while the stored row says "SHOP":
  // both must find it, and the line ends up with "SHOP".
  const int bid = Button({.name = "BitBtn1", .page = 5, .pid = 101, .caption = "Cola", .priceLocation = "Shop",
                          .qtyLocation = "shop"});
  Cash->PageNum = 5;
  RecordOrderBox();

  // The caption arrives with the price text that the button displays. The price must be gone again
  // from the order row and from ButtonCaption, which both read plain "Cola".
  Press("BitBtn1", "Cola (R 9.00)", 2);
  Press("BitBtn1", "Cola (R 9.00)");

  ASSERT_EQ(Lines().size(), 1);
  const RProductDetails& l = Lines()[0];
  EXPECT_EQ(l.PID_Array, 101);
  // The second press joins the first line: 2 + 1 = 3 pieces, and 3 x 9.00 gives the total of 27.
  EXPECT_EQ(l.Q_Array, 3);
  EXPECT_DOUBLE_EQ(l.P_RealRetail, 9);
  // The location row replaces the selling price only; the cost is still the product's own.
  EXPECT_DOUBLE_EQ(l.P_CostArray, 6);
  EXPECT_EQ(l.P_SCode, "STK101");  // the stock code before the bar code
  EXPECT_EQ(l.P_LocationQtyAdjust, "SHOP");
  EXPECT_EQ(l.P_SuppIDArray, 3);
  EXPECT_EQ(l.P_Serial_Num, "-1");
  EXPECT_EQ(Cash->TheTotalSales, Currency(27));
  // One sale line but two order rows: each press is sent on with its own quantity, the first with
  // 2.
  ASSERT_EQ(OrderRows.size(), 2);
  EXPECT_EQ(OrderRows[0].Desc, "Cola");
  EXPECT_EQ(OrderRows[0].PID, "101");
  EXPECT_EQ(OrderRows[0].pButtonID, bid);
  EXPECT_EQ(OrderRows[0].pQty, 2);
  EXPECT_EQ(OrderRows[0].pPrintLocation, "kitchen");
  // Each product is a modifier group of its own.
  EXPECT_EQ(OrderRows[1].pGUID_Group, Cash->gModifierParent.GroupGUID);
  EXPECT_NE(OrderRows[0].pGUID_Group, OrderRows[1].pGUID_Group);
  EXPECT_EQ(Cash->ButtonCaption, "Cola");

  Cash->resize(1024, 768);
  Cash->show();
  // Lets the pending show, resize and paint events run before the total is read and the picture is
  // taken.
  QApplication::processEvents();
  EXPECT_EQ(Cash->ToTalEdit->text(), "27.00");
  ASSERT_TRUE(Cash->grab().save(testsupport::ScreenshotFolder() + "/sales-screen-button-press.png"));
  Cash->SaleState.fCanClose = true;
  Cash->hide();
}

// The four cases follow the same order as CategoryPrice. Category 0 takes the location's 9,
// category 2 takes wholesale 8.50, and a wholesale of 0 falls back to retail 10 rather than to the
// location price. Category 7 sells at 0.
TEST_F(ProductEntryTest, ClientCategoryWinsOverTheLocationPrice) {
  Product({.id = 102, .name = "Juice", .wholesale = "8.5000"});
  Product({.id = 103, .name = "Water", .wholesale = "0"});
  for (int pid : {102, 103}) Location(pid, "SHOP", 5, "9.0000", true);
  Button({.name = "BitBtn1", .pid = 102, .caption = "Juice", .priceLocation = "SHOP"});
  Button({.name = "BitBtn2", .pid = 103, .caption = "Water", .priceLocation = "SHOP"});
  const struct {
    int cat;
    const char* button;
    double price;
  } cases[] = {{0, "BitBtn1", 9}, {2, "BitBtn1", 8.5}, {2, "BitBtn2", 10}, {7, "BitBtn1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.cat << " " << c.button);
    NewSale();
    // Set for every case because NewSale() leaves the client as it was.
    Cash->gClientDetails.Client_Price_Cat = c.cat;
    Press(c.button, "x");
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, c.price);
  }
}

TEST_F(ProductEntryTest, RefusedProductsAddNothing) {
  Product({.id = 110, .name = "Unlinked", .supplier = false});
  Product({.id = 111, .name = "Held", .onHold = "yes"});
  Product({.id = 112, .name = "Sold out"});
  // An active order row with nothing remaining is what marks a product as sold out; no row at all
  // puts no limit on it.
  ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (1, 112, 0, true)");
  Product({.id = 113, .name = "No return", .exchangeItem = "yes", .disallowReturn = "yes"});
  Product({.id = 114, .name = "Below cost", .retail = "10.0000", .cost = "12.0000"});
  // Same prices as product 114, but the minimum amount of -1 switches the margin test off, so this
  // is the one case that must add a line.
  Product({.id = 115, .name = "Below cost allowed", .retail = "10.0000", .cost = "12.0000", .minAmount = "-1"});
  Product({.id = 116, .name = "Serial", .serialNumber = "yes"});
  Product({.id = 117, .name = "Guarded"});
  const struct {
    const char* name;
    RButton button;
    // Runs just before the press, so each case queues only its own dialogs and in the order in
    // which they must appear.
    std::function<void()> script;
    int lines;
  } cases[] = {
      {"no button row", {.name = "BitBtn9", .page = 3}, [this] { Dialogs->ExpectMessage("Product not available!"); }, 0},
      {"no product row", {.name = "BitBtn1", .pid = 999}, [this] { Dialogs->ExpectMessage("Price not listed"); }, 0},
      {"no supplier link", {.name = "BitBtn1", .pid = 110},
       [this] { Dialogs->ExpectMessage("The button has not been linked"); }, 0},
      {"on hold", {.name = "BitBtn1", .pid = 111}, [this] { ExpectNotice("Item Is On Hold"); }, 0},
      {"sold out", {.name = "BitBtn1", .pid = 112}, [this] { ExpectNotice("On Hold - Out of stock"); }, 0},
      {"return of a no-return item", {.name = "BitBtn1", .pid = 113},
       [this] { ExpectNotice("Not allowed to return item"); }, 0},
      {"cost above the price", {.name = "BitBtn1", .pid = 114},
       [this] { Dialogs->ExpectMessage("The cost can not be more than the retail price!"); }, 0},
      {"cost above the price with the margin test off", {.name = "BitBtn1", .pid = 115}, [] {}, 1},
      {"serial number not given", {.name = "BitBtn1", .pid = 116},
       [this] { Dialogs->ExpectInput("SERIAL NUMBER", QString("  ")); }, 0},
      {"guarded button refused", {.name = "BitBtn1", .pid = 117, .userAccess = true},
       [this] {
         // Giving up the code prompt counts as a refusal, so the message follows without a second
         // prompt.
         Dialogs->ExpectInput("User Code", std::nullopt);
         Dialogs->ExpectMessage("You are not allowed access this button");
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    // Most cases reuse the name BitBtn1, so the previous row has to go or the press could find the
    // wrong product.
    ExecSql(Sql(), "delete from BUTTONS");
    RButton b = c.button;
    b.caption = "Item";
    if (b.name != "BitBtn9") Button(b);
    // A multiplier of 4 is set beforehand to see whether a refusal uses it up.
    Cash->SaleState.qtyMultiply = 4;
    c.script();
    Press(c.button.name, "Item");
    EXPECT_EQ(Lines().size(), c.lines);
    if (c.lines == 0) {
      // Once the entry has reached the product, a refusal clears the multiplier: "on hold" leaves
      // 0. A guarded button is stopped before that, so the 4 is still there for the next press;
      // the same is expected for a button with pid 0.
      EXPECT_EQ(Cash->SaleState.qtyMultiply, c.button.pid == 0 || c.button.userAccess ? 4 : 0);
    }
  }
}

// Five pieces are in stock and two are put on the sale first. Three more make exactly 5 and pass;
// four more make 6 and are short. At SHOP the stock is 1, and the two already on the sale count
// against it, so a single extra piece is short there as well.
TEST_F(ProductEntryTest, StockShortAsksForRight69) {
  Product({.id = 120, .name = "Scarce", .qty = 5, .soldNegative = "no"});
  Product({.id = 121, .name = "Negative ok", .qty = 0, .soldNegative = "yes"});
  Location(120, "SHOP", 1);
  const struct {
    const char* name;
    int user;
    int pid;
    QString location;
    // The table's 0 is raised to 1 by std::max where the product is entered, so the SHOP case asks
    // for one piece.
    int ask;
    std::optional<QString> code;  // the user code typed at the prompt (Casey lacks the right)
    int confirm;                  // answer to "Add item anyway?"; 0 when it must not be asked
    bool added;
  } cases[] = {
      {"three more of five with two on the sale", kCasey, 120, "MAIN STORE", 3, {}, 0, true},
      {"four more, holder of the right says Yes", kSam, 120, "MAIN STORE", 4, {}, platform::mrYes, true},
      {"four more, holder of the right says No", kSam, 120, "MAIN STORE", 4, {}, platform::mrNo, false},
      {"four more, a supervisor's code, then Yes", kCasey, 120, "MAIN STORE", 4, QString("2222"), platform::mrYes, true},
      {"four more, the code prompt given up", kCasey, 120, "MAIN STORE", 4, std::nullopt, 0, false},
      {"at SHOP only its one item counts", kSam, 120, "shop", 0, {}, platform::mrNo, false},
      {"a product that may go negative is never tested", kCasey, 121, "MAIN STORE", 9, {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    // The opening two pieces are entered by kSam, so only the second entry runs under the user
    // being tested.
    SignIn(kSam);
    Cash->AddNew(c.pid, 2, Currency(), QString(), "x", "MAIN STORE", QString(), -1, false, QString());
    ASSERT_EQ(Lines().size(), 1);
    SignIn(c.user);
    // Works out from the table whether the stock dialogs must appear: for product 120, 5 - 2
    // leaves 3, so more than 3 is short. The trailing underscore is there because short is a
    // keyword.
    const bool short_ = c.pid == 120 && (c.location == "shop" || c.ask > 3);
    if (short_) {
      // The order is part of the check: the notice first, then the code prompt for a user without
      // the right, and the question last. When the prompt is given up, the question must not
      // appear, which the 0 in the table expresses.
      ExpectNotice("Item is out of stock");
      if (c.user == kCasey) Dialogs->ExpectInput("User Code", c.code);
      if (c.confirm) Dialogs->ExpectMessage("Add item anyway?", c.confirm);
    }
    Cash->AddNew(c.pid, std::max(c.ask, 1), Currency(), QString(), "x", c.location, QString(), -1, false, QString());
    int quantity = 0;
    // Summed over the lines, so the result does not depend on whether the second entry joined the
    // first line or made its own.
    for (const RProductDetails& l : Lines()) quantity += l.Q_Array;
    EXPECT_EQ(quantity, 2 + (c.added ? std::max(c.ask, 1) : 0));
    EXPECT_EQ(MainForm->The_UserID, c.user);  // an authorising supervisor does not stay signed in
  }
}

// The prompt belongs to a product with neither price nor cost. Product 131 has a cost of 5, so its
// retail of 0 is taken as meant and it enters at 0 without a question. A typed amount needs a
// confirmation above 1000 or below 0: 1000 passes, 1000.01 and -0.01 are asked about.
TEST_F(ProductEntryTest, ProductWithoutPriceAsksForOne) {
  Product({.id = 130, .name = "Open price", .retail = "0", .cost = "0"});
  Product({.id = 131, .name = "Cost only", .retail = "0", .cost = "5.0000"});
  // The reasons for skipping the prompt. Each lets the item in at 0, even for a user who lacks the
  // right to type a price.
  enum Skip { None, NoCharge, Category7, Prevented };
  const struct {
    const char* name;
    int user;
    int pid;
    Skip skip;
    std::optional<QString> typed;  // nullopt: the keyboard is cancelled; absent keyboard when not asked
    bool asked;
    int confirm;  // "Continue?" answer; 0 when not asked
    bool large;
    std::optional<double> price;  // nullopt: nothing added
  } cases[] = {
      {"exactly 1000", kSam, 130, None, QString("1000"), true, 0, false, 1000},
      {"1000.01 confirmed", kSam, 130, None, QString("1000.01"), true, platform::mrYes, false, 1000.01},
      {"1000.01 refused", kSam, 130, None, QString("1000.01"), true, platform::mrNo, false, std::nullopt},
      {"-0.01 confirmed", kSam, 130, None, QString("-0.01"), true, platform::mrYes, false, -0.01},
      {"a long amount is shown and still used", kSam, 130, None, QString("1234567890.5"), true, platform::mrYes, true,
       1234567890.5},
      {"no number", kSam, 130, None, QString("abc"), true, 0, false, std::nullopt},
      {"keyboard cancelled", kSam, 130, None, std::nullopt, true, 0, false, std::nullopt},
      {"right 68 refused", kCasey, 130, None, std::nullopt, false, 0, false, std::nullopt},
      {"no-charge item", kCasey, 130, NoCharge, std::nullopt, false, 0, false, 0},
      {"client of category 7", kCasey, 130, Category7, std::nullopt, false, 0, false, 0},
      {"price prompt switched off", kCasey, 130, Prevented, std::nullopt, false, 0, false, 0},
      {"retail 0 with a cost", kCasey, 131, None, std::nullopt, false, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    SignIn(c.user);
    // All three switches are written for each case, also when off, since they would otherwise
    // carry over from the case before.
    Cash->SaleState.gItemNoCharge = c.skip == NoCharge;
    Cash->gClientDetails.Client_Price_Cat = c.skip == Category7 ? 7 : 1;
    Reg.WriteBool("General", "PreventPricePrompt", c.skip == Prevented);
    // The code prompt is expected only where the price prompt would really open. In the skipped
    // cases and for product 131 the right is not asked for, so no dialog may appear.
    if (c.user == kCasey && c.skip == None && c.pid == 130) Dialogs->ExpectInput("User Code", std::nullopt);
    if (c.asked) ExpectKeyboard("Enter Retail Price", c.typed);
    // For the long amount two messages come one after the other: the notice about its size, then
    // the confirmation.
    if (c.large) Dialogs->ExpectMessage("Large amount");
    if (c.confirm) Dialogs->ExpectMessage("Continue?", c.confirm);
    Scan(c.pid);
    if (c.skip == NoCharge) {
      EXPECT_FALSE(Cash->SaleState.gItemNoCharge);  // one item only
    }
    if (!c.price) {
      // Any refusal must leave the sale empty. The loop goes on from here because the checks below
      // index the first line.
      EXPECT_TRUE(Lines().isEmpty());
      continue;
    }
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_NEAR(Lines()[0].P_RealRetail, *c.price, 1e-9);
    // A negative amount enters as one piece of quantity -1, not as a negative price on a normal
    // quantity.
    EXPECT_EQ(Lines()[0].Q_Array, *c.price < 0 ? -1 : 1);
  }
}

// Exchange items turn round quantity, price and cost together, so two crates at 10 become -2 at
// -10 with a unit cost of -6.
TEST_F(ProductEntryTest, ExchangeItemsEnterNegated) {
  Product({.id = 140, .name = "Crate", .exchangeItem = "yes"});
  Product({.id = 141, .name = "Deposit", .retail = "0", .cost = "0", .exchangeItem = "yes"});
  SignIn(kSam);
  Scan(140, 2);
  // No confirmation is scripted although the line ends up at -5: the amount typed is a positive 5,
  // and the sign is turned afterwards.
  ExpectKeyboard("Enter Retail Price", QString("5"));
  Scan(141);
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[0].Q_Array, -2);
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, -10);
  EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, -6);
  EXPECT_EQ(Lines()[0].P_Void_String, "Item Exchange");
  EXPECT_EQ(Lines()[1].Q_Array, -1);
  EXPECT_DOUBLE_EQ(Lines()[1].P_RealRetail, -5);
  // The sign counts once in the total: -2 at -10 contributes -20 and the deposit -5, giving -25.
  // Multiplying the two negative figures would turn the refund into a charge.
  EXPECT_EQ(Cash->TheTotalSales, Currency(-25));
}

// Pressing three combos gives lines of 3, 2 and 1: the links keep the quantity of their MAKE row
// and are not multiplied to 6 and 3. They also take the button's location price of 9 instead of
// their own 12 and 15.
TEST_F(ProductEntryTest, ListedLinksBecomeLinesOfTheirOwn) {
  Product({.id = 150, .name = "Combo", .linked = true});
  Product({.id = 151, .name = "Fries", .retail = "12.0000"});
  Product({.id = 152, .name = "Drink", .retail = "15.0000"});
  Product({.id = 153, .name = "Sauce"});
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, LISTONINV) values (1, 150, 151, 2, true)");
  // Not listed on the invoice, so the sauce must give neither a sale line nor an order row; the
  // counts of 3 below depend on it.
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, LISTONINV) values (2, 150, 153, 1, false)");
  ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, LISTONINV) values (3, 150, 152, 1, true)");
  Location(150, "SHOP", 5, "9.0000", true);
  Button({.name = "BitBtn1", .pid = 150, .caption = "Combo", .priceLocation = "SHOP"});
  RecordOrderBox();
  Press("BitBtn1", "Combo", 3);
  ASSERT_EQ(Lines().size(), 3);
  const struct {
    int pid, qty;
  } expected[] = {{150, 3}, {151, 2}, {152, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Lines()[i].PID_Array, expected[i].pid);
    EXPECT_EQ(Lines()[i].Q_Array, expected[i].qty);  // a link's own quantity, whatever was pressed
    EXPECT_DOUBLE_EQ(Lines()[i].P_RealRetail, 9);     // the button's location price
  }
  ASSERT_EQ(OrderRows.size(), 3);
  EXPECT_EQ(OrderRows[2].Desc, "Drink");
  // The order row of a link points back to the product that was pressed, which is how the drink
  // can be told from one sold alone.
  EXPECT_EQ(OrderRows[2].pMainProdID, 150);
  EXPECT_EQ(OrderRows[2].PID, "152");
  // The labels and the modifier parent follow the last line entered, so after the press they show
  // the drink and not the combo.
  EXPECT_EQ(Cash->ButtonNameLabel->text(), "Drink");
  EXPECT_EQ(Cash->ButtonPriceLabel->text(), "R9.00");
  EXPECT_EQ(Cash->gModifierParent.ParentID, 152);
}

TEST_F(ProductEntryTest, ModifierSumsAreConvertedLikeThePrice) {
  Product({.id = 155, .name = "Steak", .retail = "100.0000", .cost = "40.0000"});
  // Stands in for the modifier choice. It receives price and cost already divided by the rate, 100
  // / 2 = 50 and 40 / 2 = 20, and is called after the group has been created, as the group check
  // shows.
  TEntryHooks::Get_Modifiers = [](TCashForm& form, int qty, int pid, const QString& caption, double& cost,
                                  double& price, bool, const QString&, const QString& group) {
    EXPECT_EQ(qty, 1);
    EXPECT_EQ(pid, 155);
    EXPECT_EQ(caption, "Steak");
    EXPECT_DOUBLE_EQ(price, 50);
    EXPECT_DOUBLE_EQ(cost, 20);
    EXPECT_EQ(group, form.gModifierParent.GroupGUID);
    RModifier sauce;
    sauce.Name = "Pepper sauce";
    // The chosen modifiers travel through the form: what is left in P_instruction here is found on
    // the finished line.
    form.P_instruction = {sauce};
    // Price sum first, cost sum second, the reverse of the order of the cost and price parameters
    // above. Both are unconverted, so the caller divides them too: 50 + 10 / 2 = 55 and 20 + 4 / 2
    // = 22.
    return RModifierSums{10, 4};
  };
  Cash->gCurrency.TheRate = 2;
  Cash->AddNew(155, 1, Currency(), QString(), "Steak", "MAIN STORE", QString(), -1, false, QString());
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 55);
  EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, 22);
  ASSERT_EQ(Lines()[0].P_InstructArray.size(), 1);
  EXPECT_EQ(Lines()[0].P_InstructArray[0].Name, "Pepper sauce");
}

TEST_F(ProductEntryTest, ABatchBelongsToTheEntryItWasChosenFor) {
  Product({.id = 160, .name = "Milk"});
  Product({.id = 161, .name = "Bread"});
  // Left on the form before the scan, as a batch chosen earlier would be. The first entry takes it
  // and clears it; if it stayed, the bread would be sold from the milk's batch.
  Cash->P_BatchDetails = RBatch{7, "B-7", QDate(2030, 1, 1), 5};
  Scan(160);
  Scan(161);
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[0].P_Batch.BatchID, 7);
  EXPECT_EQ(Lines()[0].P_Batch.BatchNo, "B-7");
  // -1 stands for no batch.
  EXPECT_EQ(Lines()[1].P_Batch.BatchID, -1);
  EXPECT_TRUE(Lines()[1].P_Batch.BatchNo.isEmpty());
}

// A button's behaviour follows from its row. A listed product is sold and may then open a page, an
// unlisted one with product 0 is a note for the order, an unlisted one with a product is a
// modifier, and a submenu button just changes the page. Only the burger may add a sale line.
TEST_F(ProductEntryTest, ButtonKindsAndPageMoves) {
  Product({.id = 170, .name = "Burger"});
  Button({.name = "BitBtn1", .page = 5, .pid = 170, .caption = "Burger", .subPage = 12});
  Button({.name = "BitBtn2", .page = 5, .pid = 0, .caption = "Extra cheese", .listPrice = false});
  Button({.name = "BitBtn3", .page = 5, .pid = 5, .caption = "Bacon", .listPrice = false});
  Button({.name = "BitBtn4", .page = 5, .caption = "Drinks", .subPage = 80, .subMenu = true});
  QList<int> built;
  // The hooks in this test hold references to its local variables, so they are valid only while
  // the test runs. This one records which page is to be built, and the null sender shows that the
  // move comes from the code and not from a page button.
  TEntryHooks::StartPage = [&](TCashForm&, int& page, QObject* sender) {
    EXPECT_EQ(sender, nullptr);
    built << page;
    return true;
  };
  int homes = 0;
  TEntryHooks::ButtonEditHome = [&](TCashForm&) { ++homes; };
  QList<std::pair<int, int>> modifiers;
  TEntryHooks::Add_ModifierButton = [&](TCashForm&, int qty, int pid) { modifiers.append({qty, pid}); };
  RecordOrderBox();

  Cash->PageNum = 5;
  Press("BitBtn1", "Burger (R 10.00)", 2);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(built, QList<int>{12});  // the product is added, then its page of modifier buttons shows
  EXPECT_EQ(Cash->PageNum, 12);
  // The page that was left is appended, so the list is the way back: 1 from the start, then 5.
  EXPECT_EQ(Cash->fLastPageNum, (QList<int>{1, 5}));
  EXPECT_TRUE(Cash->gHasSubMenu);

  // The burger moved the screen to page 12, so the page is put back to where the next buttons are.
  Cash->PageNum = 5;
  Press("BitBtn2", "Extra cheese");
  ASSERT_EQ(OrderRows.size(), 2);
  // A note reaches the order box with this prefix and product 0, and adds nothing to the sale.
  EXPECT_EQ(OrderRows[1].Desc, "  # Extra cheese");
  EXPECT_EQ(OrderRows[1].PID, "0");
  EXPECT_EQ(OrderRows[1].pGUID_Group, OrderRows[0].pGUID_Group);  // the note joins the burger's group
  Press("BitBtn3", "Bacon", 3);
  // The modifier hook gets the pressed quantity and the product of the button, here 3 and 5,
  // instead of a sale line being made.
  EXPECT_EQ(modifiers, (QList<std::pair<int, int>>{{3, 5}}));
  EXPECT_EQ(Lines().size(), 1);

  built.clear();
  Press("BitBtn4", "Drinks");
  EXPECT_EQ(built, QList<int>{80});
  EXPECT_EQ(Cash->Menue_Panel->text(), "Drinks");
  EXPECT_EQ(Lines().size(), 1);

  // "<== back" from page 40: page set 1 builds page 1, page set 2 goes back to the categories.
  for (int set : {1, 2}) {
    SCOPED_TRACE(set);
    // Both records and the page state are reset for each page set, so the second pass does not see
    // the move of the first.
    built.clear();
    homes = 0;
    Cash->fLastPageNum = {1};
    Cash->SelectPage = set;
    Cash->PageNum = 40;
    Press("BitBtn65", "<== back");
    // An empty list is checked as empty: comparing two empty lists hands memcmp a null pointer.
    if (set == 1)
      EXPECT_EQ(built, QList<int>{1});
    else
      EXPECT_TRUE(built.isEmpty());
    // Page set 1 builds a page and does not go home; page set 2 goes home and builds none.
    EXPECT_EQ(homes, set == 1 ? 0 : 1);
    // The last remaining entry is kept, so the way back cannot run out however often the button is
    // pressed.
    EXPECT_EQ(Cash->fLastPageNum, QList<int>{1});
  }

  // In the layout editor a press only shows the button.
  QObject* shown = nullptr;
  TEntryHooks::Action4Execute = [&](TCashForm&, QObject* sender) { shown = sender; };
  // With ClickFlag off, a press goes to the layout editor's action. It still clears the quantity
  // multiplier, but the burger is not sold a second time.
  Cash->SaleState.ClickFlag = false;
  Cash->SaleState.qtyMultiply = 3;
  Cash->PageNum = 5;
  Press("BitBtn1", "Burger");
  EXPECT_NE(shown, nullptr);
  EXPECT_EQ(Cash->SaleState.qtyMultiply, 0);
  EXPECT_EQ(Lines().size(), 1);
}

// An ordinary serial product asks for its number, with the product name in the caption. An airtime
// product gets a generated one without a prompt: a UUID of 32 hex digits and 4 hyphens makes 36
// characters, without the braces that QUuid adds by default.
TEST_F(ProductEntryTest, SerialNumbersAndAirtimeVouchers) {
  Product({.id = 180, .name = "Phone", .serialNumber = "yes"});
  Product({.id = 181, .name = "Airtime 10", .serialNumber = "yes", .airtime = 1});
  Dialogs->ExpectInput("Phone: SERIAL NUMBER", QString("SN-1"));
  Scan(180);
  Scan(181);
  Scan(181);
  ASSERT_EQ(Lines().size(), 3);
  EXPECT_EQ(Lines()[0].P_Serial_Num, "SN-1");
  EXPECT_EQ(Lines()[1].P_Serial_Num.size(), 36);
  EXPECT_FALSE(Lines()[1].P_Serial_Num.contains('{'));
  // Numbers must differ between vouchers. For the same reason the second scan makes its own line
  // and does not raise the first one's quantity.
  EXPECT_NE(Lines()[1].P_Serial_Num, Lines()[2].P_Serial_Num);
}

TEST_F(ProductEntryTest, VolumeLimitCountsTheAskedQuantityOnce) {
  // A stock of 100 keeps the stock check out of the way, since this product may not go negative.
  // At 1 litre a piece, quantity and litres are the same number.
  Product({.id = 190, .name = "Spirits", .qty = 100, .soldNegative = "no", .volume = 1});
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (1, 6, 'A')");
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (2, 4, 'A')");
  // Status X takes this row out of the limit. Only the active rows are added up, 6 + 4 = 10;
  // counting the 50 as well would let all the scans through.
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (3, 50, 'X')");
  Scan(190, 4);
  Scan(190, 3);  // 7 litres of 10
  Dialogs->ExpectMessage("Constraint: \nThe sum of the combined items can not exceed 10.00 Liters");
  // 7 + 4 = 11 litres is over the 10, so the whole entry is refused and the line stays at 7; it is
  // not filled up to the limit.
  Scan(190, 4);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].Q_Array, 7);
  // A client exempt from the volume rule passes with the very same entry, which brings the line to
  // 11.
  Cash->gClientDetails.Client_ApplyVolume = false;
  Scan(190, 4);
  EXPECT_EQ(Lines()[0].Q_Array, 11);
}

// Entering a product reads its rows of every kind in one statement; each kind as its own read gives it.
TEST_F(ProductEntryTest, OneReadGivesEveryRowKindOfTheProduct) {
  Product({.id = 300, .name = "Plain"});
  Product({.id = 301, .name = "Unlinked", .supplier = false});
  Product({.id = 302, .name = "Supplier unknown", .supplier = false});
  // The null supplier is inserted first on purpose. The read must take this row and report
  // supplier 0, not skip on to 8 and not report a missing link.
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 302, null)");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 302, 8)");
  Product({.id = 303, .name = "Ordered"});
  // The inactive order of 5 must be passed over, and of the two active ones the first counts, so 2
  // remain. Taking the last would give 0 and make the product look sold out.
  for (const auto& [remain, active] : {std::pair{5.0, false}, {2.0, true}, {0.0, true}})
    ExecSql(Sql(), "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_REMAIN, OR_ACTIVE) values (-1, 303, ?, ?)",
            {remain, active});
  Product({.id = 304, .name = "Discounted"});
  // A row on page 0 is the product's standing discount; any other belongs to the button with that
  // caption on that page. The QVariant parameter allows a null figure to be stored.
  const auto discount = [&](int pid, const char* caption, int page, QVariant disc) {
    ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, CAPTION, PRODUCTID, PAGE, DISC) values (-1, ?, ?, ?, ?)",
            {caption, pid, page, disc});
  };
  discount(304, "Discounted", 2, 30);  // a page discount, no standing one
  discount(304, "Discounted", 0, 5);
  discount(304, "Discounted", 0, 7);
  discount(304, "Tea", 3, 40);
  discount(304, "Tea", 2, 12);
  // For the button "Tea" on page 2 the answer is 12, the earlier of its two rows. The 40 belongs
  // to the same caption on page 3 and the 30 to another caption, so neither may be picked.
  discount(304, "Tea", 2, 15);
  Product({.id = 305, .name = "Blank discount"});
  discount(305, "Discounted", 0, QVariant());
  discount(305, "Tea", 2, QVariant());
  discount(300, "Coffee", 2, 9);  // another button's
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (1, 6, 'A')");
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (2, 4.5, 'A')");
  ExecSql(Sql(), "insert into INVCONSTRAINTS (INVC_ID, INVC_CONSTRAINT, INVC_STATUS) values (3, 50, 'X')");

  const struct {
    int pid;
    // An empty optional means that no row was found, which is not the same as a row holding 0.
    // Products 301 and 302 differ in just that.
    std::optional<int> supplier;
    std::optional<double> remaining, standing, button;
  } cases[] = {
      {300, 3, std::nullopt, std::nullopt, std::nullopt},
      {301, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {302, 0, std::nullopt, std::nullopt, std::nullopt},  // the first row, whose supplier is unknown
      {303, 3, 2, std::nullopt, std::nullopt},             // the first active order
      {304, 3, std::nullopt, 5, 12},                       // the first row of each, by key
      {305, 3, std::nullopt, 0, 0},                        // a row without a figure is 0, not none
  };
  const QSqlDatabase db = Sql();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    const std::optional<entry::RProductEntryRows> rows = entry::ReadProductEntryRows(db, c.pid, "Tea", 2);
    // The optional is tested before the checks below reach into it; a failed read ends the test
    // here instead of crashing it.
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->Product.Price.ProductID, c.pid);
    EXPECT_EQ(rows->Product.ProductName, entry::ReadProductRow(db, c.pid)->ProductName);
    EXPECT_EQ(rows->Product.Price.RetailPrice, 10.0);
    EXPECT_EQ(rows->Supplier, c.supplier);
    // The combined read is held against the table and against the reader for that single kind, so
    // the two ways of reading cannot drift apart unnoticed.
    EXPECT_EQ(rows->Supplier, entry::ReadSupplierLink(db, c.pid));
    EXPECT_EQ(rows->OrdersRemaining, c.remaining);
    EXPECT_EQ(rows->OrdersRemaining, entry::ReadOrdersRemaining(db, c.pid));
    EXPECT_EQ(rows->Discounts.Standing, c.standing);
    EXPECT_EQ(rows->Discounts.Button, c.button);
    const entry::RDiscountRows single = entry::ReadDiscountRows(db, c.pid, "Tea", 2);
    EXPECT_EQ(rows->Discounts.Standing, single.Standing);
    EXPECT_EQ(rows->Discounts.Button, single.Button);
    // The limit does not depend on the product: 6 + 4.5 from the active rows, without the 50.
    EXPECT_DOUBLE_EQ(rows->VolumeLimit, 10.5);
    EXPECT_FALSE(rows->AnySpecialRows);
  }
  // An unknown product gives no result at all, rather than a result with empty parts.
  EXPECT_FALSE(entry::ReadProductEntryRows(db, 399, "Tea", 2));
  ExecSql(db, "delete from INVCONSTRAINTS");
  // With no constraint rows the limit is 0.
  EXPECT_EQ(entry::ReadProductEntryRows(db, 300, "Tea", 2)->VolumeLimit, 0);

  // The special rows are looked for as ReadSpecialRows takes them, one kind at a time.
  Product({.id = 306, .name = "On special", .category = "BAKERY", .specialId = 7});
  Product({.id = 307, .name = "Uncategorised", .category = QString()});
  const struct {
    const char* name;
    // The second half of an insert statement, completed in the loop. The first value is the key
    // and differs on purpose in the last cases: 7 is the special of product 306, and 0 is what a
    // product without a special carries.
    const char* row;  // the columns after PRICESPECIALID 9
    int pid;
    // Says only that a row is there to be examined. The product's own special counts even when
    // inactive, whereas a loyalty offer must be active and a category row must restrict sales.
    bool any;
  } specials[] = {
      {"category restriction", "CATEGORY, ALLOWONLY) values (9, 'FOOD', 'T')", 300, true},
      {"another category's", "CATEGORY, ALLOWONLY) values (9, 'FOOD', 'T')", 306, false},
      {"category without restriction", "CATEGORY, ALLOWONLY) values (9, 'FOOD', 'F')", 300, false},
      {"no category meets no row", "CATEGORY, ALLOWONLY) values (9, null, 'T')", 307, false},
      {"active loyalty offer", "ACTIVE, LOYALTYINV) values (9, true, true)", 306, true},
      {"inactive loyalty offer", "ACTIVE, LOYALTYINV) values (9, false, true)", 306, false},
      {"the product's own special", "ACTIVE) values (7, false)", 306, true},
      {"another product's special", "ACTIVE) values (7, false)", 300, false},
      {"special 0 of a product without one", "ACTIVE) values (0, false)", 300, true},
  };
  for (const auto& c : specials) {
    SCOPED_TRACE(c.name);
    // Each case must see its own row alone, as a leftover one could answer for it.
    ExecSql(db, "delete from SPECIALPRICECAT");
    ExecSql(db, QStringLiteral("insert into SPECIALPRICECAT (PRICESPECIALID, %1").arg(c.row));
    const std::optional<entry::RProductEntryRows> rows = entry::ReadProductEntryRows(db, c.pid, "Tea", 2);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->AnySpecialRows, c.any);
    // The separate read gets the category and special number just read for the product, so both
    // ways search with the same keys.
    const entry::RSpecialRows read = entry::ReadSpecialRows(db, rows->Product.Price.Categorie, rows->Product.Price.SpecialID);
    EXPECT_EQ(read.LoyaltyOffer || read.CategoryRestriction || read.ProductSpecial, c.any);
  }
}

TEST_F(ProductEntryTest, SpecialsReadFromTheStore) {
  Product({.id = 200, .name = "Beer", .category = "LIQUOR"});
  Product({.id = 201, .name = "Cake", .category = "BAKERY", .specialId = 2, .specialPrice = "7.5000",
           .specialCost = "4.0000"});
  // Restricts the whole category: liquor may be sold on Saturdays between 10:00 and 14:00, and any
  // other time is refused rather than sold at the normal price.
  ExecSql(Sql(),
          "insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, CATEGORY, ALLOWONLY, SPECIFICDAYS, SATURDAY, "
          "SAT_START, SAT_END) values (1, true, 'LIQUOR', 'T', true, true, '10:00', '14:00')");
  // Both the cake's own special and an active loyalty offer, running over midnight. The beer is
  // entered only at noon, outside these hours, so the offer does not touch it.
  ExecSql(Sql(),
          "insert into SPECIALPRICECAT (PRICESPECIALID, ACTIVE, PERDAYSPECIAL, STARTTIME, ENDTIME, LOYALTYINV, "
          "LOYALTYINVDISC, LOYALTYDAYSVALID) values (2, true, true, '22:00', '02:00', true, 5, 30)");
  const struct {
    const char* name;
    int pid;
    QDateTime now;
    bool refused;
    double price;
    const char* special;
  } cases[] = {
      {"liquor on a Tuesday", 200, QDateTime(QDate(2024, 3, 5), QTime(12, 0)), true, 0, ""},
      {"liquor on Saturday at noon", 200, QDateTime(QDate(2024, 3, 9), QTime(12, 0)), false, 10, "TRUE"},
      {"cake at 23:30", 201, QDateTime(QDate(2024, 3, 5), QTime(23, 30)), false, 7.5, "TRUE"},
      {"cake at noon", 201, QDateTime(QDate(2024, 3, 5), QTime(12, 0)), false, 10, "FALSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewSale();
    // NewSale() does not clear this discount, so without the reset the cake at noon would still
    // show the 5 from the case before.
    Cash->gLoyatyInvDisc = 0;
    // The entry takes its time from the platform clock, so weekday and hour are fixed before the
    // scan.
    platform::Clock::SetFixed(c.now);
    if (c.refused) Dialogs->ExpectMessage("Promo restriction - Sale not allowed");
    Scan(c.pid);
    if (c.refused) {
      EXPECT_TRUE(Lines().isEmpty());
      continue;
    }
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, c.price);
    EXPECT_EQ(Lines()[0].P_Special, c.special);
    const bool cakeSpecial = c.pid == 201 && QString(c.special) == "TRUE";
    // Inside the window the cake sells at 7.50 with the special cost of 4 and brings the invoice
    // discount of 5. Outside it, price, cost and discount all go back to normal: 10, 6 and 0.
    EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, cakeSpecial ? 4 : 6);
    EXPECT_DOUBLE_EQ(Cash->gLoyatyInvDisc, cakeSpecial ? 5 : 0);
  }
}

TEST_F(ProductEntryTest, WeighedItems) {
  Product({.id = 210, .name = "Apples", .retail = "20.0000", .cost = "8.0000", .selPerKg = "yes", .unit = "kg",
           .perBarcode = true});
  double weight = 0;
  // Plays the weighing dialog, which reports through the form: weight, line total and a cost
  // already multiplied by the weight. It reads the local weight by reference, so changing the
  // variable changes the next answer.
  TEntryHooks::ShowWeighingForm = [&](TCashForm& form) {
    EXPECT_DOUBLE_EQ(form.AmountPerKg, 20);
    form.P_Weight = weight;
    form.P_WTotal = form.AmountPerKg * weight;
    form.P_Cost *= weight;
  };
  weight = 0;  // cancelled: refused without a word
  Scan(210);
  // A weight of 0 is how a cancelled dialog looks to the entry, and it must add no line.
  EXPECT_TRUE(Lines().isEmpty());
  weight = 1.25;
  Scan(210);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WeightArray, 1.25);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WTotalArray, 25);
  // Unlike for unit items, the line carries the cost of the whole weight: 8 x 1.25 = 10, next to a
  // total of 20 x 1.25 = 25.
  EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, 10);
  EXPECT_EQ(Lines()[0].U_Array, "kg");

  // A weight embedded in the barcode needs no weighing.
  TEntryHooks::ShowWeighingForm = [](TCashForm&) { ADD_FAILURE() << "weighed again"; };
  MainForm->Barcode_Price = Currency::FromString(u"0.5");
  // The type decides how the number is read. As a weight, 0.5 means half a kilogram, so the total
  // is 20 x 0.5 = 10; the field name alone would suggest an amount of money. The product must also
  // be marked perBarcode for the value to be used.
  MainForm->Barcode_Type = "weight";
  Scan(210);
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_DOUBLE_EQ(Lines()[1].P_WeightArray, 0.5);
  EXPECT_DOUBLE_EQ(Lines()[1].P_WTotalArray, 10);
}

TEST_F(ProductEntryTest, EmbeddedBarcodePriceGivesACostInProportion) {
  Product({.id = 220, .name = "Cheese", .perBarcode = true});
  MainForm->Barcode_Price = Currency(25);
  MainForm->Barcode_Type = "price";
  Scan(220);
  Scan(220);
  ASSERT_EQ(Lines().size(), 2);  // a barcode price makes a line of its own
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 25);
  // 25 against a unit price of 10 is 2.5 units, so the cost is 6 x 2.5 = 15. Keeping the plain 6
  // would overstate the margin.
  EXPECT_DOUBLE_EQ(Lines()[0].P_CostArray, 15);
}

TEST_F(ProductEntryTest, DrawerShortcutOpensForAHolderOfTheRightOrAGrantedUser) {
  // The slip printer is a serial device: a pty pair, the test reading the printer's end.
  devicetests::PtyPair printer;
  ASSERT_TRUE(printer.Ready());
  Reg.WriteString("CDraw", "OpenVia", "slipkick");
  // Three codes are configured, and the read below waits for as many bytes.
  for (const char* n : {"Esc1", "Esc2", "Esc3"}) Reg.WriteString("CDraw", n, "27");
  Reg.WriteString("Slip", "thermal", printer.DevicePath());
  const struct {
    const char* name;
    int user;
    bool drawFlag, disabled;
    std::optional<QString> code;  // asked for when the user lacks right 23
    bool kicked;
  } cases[] = {
      {"holder of the right", kSam, true, false, {}, true},
      {"supervisor's code", kCasey, true, false, QString("2222"), true},
      {"code prompt given up", kCasey, true, false, std::nullopt, false},
      {"no drawer in use", kSam, false, false, {}, false},
      {"shortcuts switched off", kSam, true, true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags live on the main form and outlast a case, so each case sets them.
    MainForm->DrawFlag = c.drawFlag;
    MainForm->DisableShortcuts = c.disabled;
    SignIn(c.user);
    // Only the user without the right is asked for a code. With no drawer in use or the shortcuts
    // off, kSam must meet no dialog either.
    if (c.user == kCasey) Dialogs->ExpectInput("User Code", c.code);
    QTest::keyClick(Cash->CodeEdit, Qt::Key_O, Qt::ControlModifier);
    // Where a kick is expected, the test waits for the printer's bytes; otherwise it listens for a
    // short while and must receive nothing. A positive answer is thus not missed through slowness,
    // and the negative cases stay quick.
    EXPECT_EQ(!(c.kicked ? printer.Read(3, 2000) : printer.Drain(200)).isEmpty(), c.kicked);
    EXPECT_EQ(MainForm->The_UserID, c.user);
  }
}

TEST_F(ProductEntryTest, ALostConnectionIsAMessageAndNoLine) {
  Product({.id = 230, .name = "Tea"});
  Button({.name = "BitBtn1", .pid = 230, .caption = "Tea"});
  // Commits the product and the button before the connection goes, so that they are not lost with
  // an open transaction. A new transaction is then started, and the connection is closed
  // underneath it.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Db->QueltoDBConnection.Close();
  // Queued once for the button and once for the scan: each way of entering a product must report
  // the failure itself, with a single message, and leave the sale empty.
  Dialogs->ExpectMessage("could not be read");
  Press("BitBtn1", "Tea");
  Dialogs->ExpectMessage("could not be read");
  Scan(230);
  EXPECT_TRUE(Lines().isEmpty());
  // The transaction started above has lost its connection, so it is dropped here before the
  // fixture is taken down.
  Db->MainTransaction.Reset();
}

}  // namespace
