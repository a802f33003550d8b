// The scan tab: codes typed or scanned into the code edit, price- and weight-embedded barcodes, command
// digits and the keys of the code edit, and the item-code services of the main form.
#include <QtGui/QShortcut>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "pos/core/DMUnit.h"
#include "pos/core/DataModuleBase.h"
#include "pos/entry/ScanHooks.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/CashRounding.h"
#include "pos/sales/IndDiscU.h"
#include "pos/sales/NotFoundU.h"
#include "pos/stockservices/ItemCodes.h"

using namespace entrytest;
using platform::Currency;

namespace {

// Checks how a code becomes a sale line: first the barcode decoder alone, then the scan tab, where
// tests set the text of CodeEdit and send it real key events. Outcomes are read from the sale
// lines, the labels and the form's state; prompts and notices are queued in `Dialogs` before the
// key press that raises them. Table-driven tests empty the sale with setArrayLength(-1) between
// cases. Hooks stand in for other screens and outlive a single form, so the fixture or the test
// has to clear them. The last test calls the main form's item-code services directly.
TEST(BarcodeDecoder, SplitsCodeAndValueAfterTheLayout) {
  // A layout gives its key, flag, code length, value length and type. "2112345012349" thus splits
  // into flag 21, code 12345, value 01234 and a last character that belongs to neither.
  const QList<stock::RBarcodeLayout> price{{1, "21", 5, 5, "price"}};
  // The type sets the decimals: 01234 is 12.34 as a price and 1.234 as a weight.
  const QList<stock::RBarcodeLayout> weight{{1, "21", 5, 5, "weight"}};
  // Flag 22 has a code length of 4. In "2212345012349" the code is then 1234, yet the value is
  // still 01234: it is found from the end of the barcode, and the 5 between them is skipped.
  const QList<stock::RBarcodeLayout> four{{1, "22", 4, 5, "price"}, {2, "21", 5, 5, "weight"}};
  const struct {
    const char* name;
    QList<stock::RBarcodeLayout> layouts;
    QString barcode;
    // Asks for the other code length, 5 where the layout says 4 and 4 where it says 5. The value
    // does not move with it.
    bool secondTry;
    // When nothing can be split off, the code is empty and the type reads "price".
    QString code, type;
    std::optional<QString> value;
    // Set only when a code was split off but its value is no number. A short barcode or an unknown
    // flag is not bad, just not an embedded one.
    bool bad;
  } cases[] = {
      {"price", price, "2112345012349", false, "12345", "price", QString("12.34"), false},
      {"weight", weight, "2112345012349", false, "12345", "weight", QString("1.234"), false},
      {"weight with a leading zero", weight, "2112345015009", false, "12345", "weight", QString("1.5"), false},
      {"layout found by its flag", four, "2212345012349", false, "1234", "price", QString("12.34"), false},
      {"alternate length: 4 read as 5", four, "2212345012349", true, "12345", "price", QString("12.34"), false},
      {"alternate length: 5 read as 4", weight, "2112345012349", true, "1234", "weight", QString("1.234"), false},
      {"12 characters", price, "211234501234", false, "", "price", std::nullopt, false},
      {"blank 13th character", price, "211234501234 ", false, "", "price", std::nullopt, false},
      {"no layout for the flag", price, "2012345012349", false, "", "price", std::nullopt, false},
      {"flag compares with case", {{1, "ab", 5, 5, "price"}}, "AB12345012349", false, "", "price", std::nullopt, false},
      {"value no number", price, "21123450A2349", false, "12345", "price", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::RDecodedBarcode d = stock::DecodeBarcode(c.layouts, c.barcode, c.secondTry);
    EXPECT_EQ(d.Code, c.code);
    EXPECT_EQ(d.Type, c.type);
    EXPECT_EQ(d.BadValue, c.bad);
    // Asserted because the value is dereferenced below; a mismatch must end the test first.
    ASSERT_EQ(d.Value.has_value(), c.value.has_value());
    if (c.value) {
      // Compared as Currency, so 12.34 is matched exactly and not within a floating-point
      // tolerance.
      EXPECT_EQ(*d.Value, Currency::FromString(*c.value));
    }
  }
}

class ScanTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    // Brings the scan tab to the front, since what the keys do depends on the page showing.
    Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  }
  // The hooks set by tests capture local variables by reference, so they must not outlast the
  // test. Clearing them here also covers a test that ended early at a failed ASSERT.
  void TearDown() override {
    TScanHooks::ProductFinder = nullptr;
    TCashFormHooks::ShowTenderForm = nullptr;
    EntryTest::TearDown();
  }
  // Types `text` into the code edit and presses Enter (with `mods`).
  void Enter(const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Replaces whatever the last scan left in the edit, then sends the key to the widget, so the
    // form's own key handling is tested and not only the lookup.
    Cash->CodeEdit->setText(text);
    QTest::keyClick(Cash->CodeEdit, Qt::Key_Return, mods);
  }
  // Adds an embedded-barcode layout: which flag it answers to, how many digits the code and the
  // value have, and whether the value is a price or a weight.
  void Layout(const QString& flag, int codeSize, int priceSize, const QString& type) {
    ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) values (-1, ?, ?, ?, ?)",
            {flag, codeSize, priceSize, type});
  }
  // Writes the code exactly as given, past the trimming and upper-casing of Store_BarCode, so a
  // test can store one in lower case.
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {pid, type, code});
  }
  void ExpectNotice(const QString& text) {
    // The text is captured by value because the handler runs later, when the notice opens and the
    // caller's string may be gone.
    Dialogs->ExpectModal("TNotFoundForm", [text](platform::Form& f) {
      EXPECT_EQ(static_cast<TNotFoundForm&>(f).Text(), text);
      return int(platform::mrClose);
    });
  }
  // An absent answer cancels the keyboard; otherwise the text is entered as it stands, valid
  // number or not.
  void ExpectKeyboard(std::optional<QString> answer) {
    Dialogs->ExpectModal("TfrmKeyboard", [answer](platform::Form& f) {
      auto& keyboard = static_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(keyboard.windowTitle(), "Quantity?");
      if (!answer) return int(platform::mrCancel);
      keyboard.Edit1->setText(*answer);
      return int(platform::mrOk);
    });
  }
};

// Lookup ignores case on both sides and covers bar codes, stock codes and part numbers, but
// neither cost codes nor products on hold.
TEST_F(ScanTest, CodesFindTheirProduct) {
  Product({.id = 500, .name = "Milk", .retail = "15.5000", .barCode = "6001"});
  Product({.id = 501, .name = "Bread", .stockCode = "BRD"});
  Product({.id = 502, .name = "Nails"});
  Code(502, "Part N", "n-100");  // stored in lower case by an import
  // Exactly 20 characters, the length that is looked up; the case below adds XYZ and must still
  // find the product.
  const QString longCode = "ABCDEFGHIJKLMNOPQRST";
  Product({.id = 503, .name = "Long", .barCode = longCode});
  Product({.id = 504, .name = "Held", .onHold = "yes", .barCode = "HELD1"});
  Product({.id = 505, .name = "Costed"});
  Code(505, "Cost C", "CC1");
  // The same code stored twice for one product must count as one match, or the scan would go to
  // the product finder.
  Product({.id = 506, .name = "Twice", .stockCode = "TW1", .barCode = "TW1"});
  // "00" and "1" resemble the command digits, of which "0" is one, but must be treated as codes.
  Product({.id = 507, .name = "Zero", .barCode = "00"});
  Product({.id = 508, .name = "One", .barCode = "1"});
  const struct {
    const char* name;
    QString typed;
    int pid;  // 0: not found
  } cases[] = {
      {"bar code", "6001", 500},
      {"stock code in lower case", "brd", 501},
      {"part number stored in lower case", "N-100", 502},
      {"only the first 20 characters are looked up", longCode + "XYZ", 503},
      {"bar and stock code alike count once", "tw1", 506},
      {"\"00\" is a code", "00", 507},
      {"\"1\" is a code", "1", 508},
      {"product on hold", "HELD1", 0},
      {"cost codes are no item codes", "CC1", 0},
      {"unknown code", "999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty sale, so that a line found afterwards comes from this scan.
    Cash->setArrayLength(-1);
    if (c.pid == 0) ExpectNotice("Item code not found");
    Enter(c.typed);
    if (c.pid == 0) {
      EXPECT_TRUE(Lines().isEmpty());
      EXPECT_EQ(Cash->PInfoLabel->text(), "Item was not found!");
      EXPECT_EQ(Cash->QTYLabel->text(), "QTY");
      continue;
    }
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0].PID_Array, c.pid);
    EXPECT_EQ(Lines()[0].Q_Array, 1);
    // The next scan replaces the code.
    EXPECT_EQ(Cash->CodeEdit->selectedText(), c.typed);
  }
  Cash->setArrayLength(-1);
  Enter("6001");
  EXPECT_EQ(Cash->PInfoLabel->text(), "Milk R15.50");
  EXPECT_EQ(Cash->QTYLabel->text(), "50");
  EXPECT_EQ(Cash->ButtonNameLabel->text(), "Milk");
}

// Blanks alone count as no code: the cashier is asked to scan, and the "not found" notice does not
// appear.
TEST_F(ScanTest, EmptyEnterAsksForAScan) {
  ExpectNotice("Scan an item");
  Enter("   ");
  EXPECT_EQ(Cash->PInfoLabel->text(), "Scan an item!");
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(ScanTest, EmbeddedPriceAndWeightBarcodes) {
  Layout("21", 5, 5, "price");
  Layout("22", 5, 5, "weight");
  // The layout says 4 digits while the product is stored under 12345. The first reading, 1234,
  // finds nothing, so the code is read again with 5.
  Layout("23", 4, 5, "price");
  // The retail price of 80 differs from the embedded 12.34, so the line total shows which of the
  // two was used.
  Product({.id = 510, .name = "Cheese", .retail = "80.0000", .cost = "1.0000", .perBarcode = true,
           .barCode = "12345"});
  // Sold by weight and found through its stock code. In "2254321012509" the value 01250 is 1.25
  // kg, and at 40.00 per kg the line comes to 50.00.
  Product({.id = 511, .name = "Mince", .retail = "40.0000", .cost = "1.0000", .selPerKg = "yes", .unit = "kg",
           .perBarcode = true, .stockCode = "54321"});
  const struct {
    const char* name;
    QString barcode;
    int pid;
    double total;
    double weight;
  } cases[] = {
      {"price", "2112345012349", 510, 12.34, 0},
      {"weight at the product's price per kg", "2254321012509", 511, 50.0, 1.25},
      {"layout says 4, product stored under 5", "2312345012349", 510, 12.34, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->setArrayLength(-1);
    Enter(c.barcode);
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0].PID_Array, c.pid);
    EXPECT_NEAR(Lines()[0].P_WTotalArray, c.total, 1e-9);
    EXPECT_NEAR(Lines()[0].P_WeightArray, c.weight, 1e-9);
  }
  // A value that is no number: said so, the code part still looked up, no price taken from it.
  Cash->setArrayLength(-1);
  // The code part is still used, so the line is added at the product's own price of 80.
  Dialogs->ExpectMessage("Barcode price not valid");
  Enter("21123450A2349");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WTotalArray, 80.0);
  // No price may remain from the unreadable value.
  EXPECT_TRUE(MainForm->Barcode_Price.IsZero());
}

TEST_F(ScanTest, SeveralMatchesGoToTheFinder) {
  // One product has 5000 as bar code and another has it as stock code. These are two products, so
  // neither is chosen for the cashier and no line is added.
  Product({.id = 520, .name = "Cola can", .barCode = "5000"});
  Product({.id = 521, .name = "Cola bottle", .stockCode = "5000"});
  // Without the finder the cashier is told so.
  Dialogs->ExpectMessage(TMainForm::ScreenNotAvailableText("Find..."));
  Enter("5000");
  EXPECT_TRUE(Lines().isEmpty());

  QString searched;
  // Receives the scanned code as the search text, so the cashier sees the matches at once.
  TScanHooks::ProductFinder = [&](TCashForm&, bool exchange, const QString& preSearch) {
    EXPECT_FALSE(exchange);
    searched = preSearch;
  };
  Enter("5000");
  EXPECT_EQ(searched, "5000");
  // "4" opens it without a search.
  searched = "none";
  Enter("4");
  EXPECT_EQ(searched, "");
}

// The quantity comes from one of three places: a pending one set beforehand, the prompt of
// Ctrl+Enter, or the prompt that the sticky setting shows at each scan. Bad or cancelled answers
// stop a Ctrl+Enter scan, but a sticky one goes on with the pending quantity or with 1.
TEST_F(ScanTest, QuantityOfAScan) {
  Product({.id = 530, .name = "Egg", .barCode = "EGG"});
  const struct {
    const char* name;
    bool ctrl, sticky;
    // Put into SaleState.qtyMultiply before the scan; 0 means that nothing is pending.
    int pending;
    std::optional<QString> typed;  // answer at the prompt; absent: no prompt expected
    // Needed beside the answer, because an absent answer can mean either a cancelled prompt or
    // none at all.
    bool prompt;
    int qty;  // 0: nothing added
    const char* message;
  } cases[] = {
      {"plain", false, false, 0, {}, false, 1, nullptr},
      {"pending quantity", false, false, 4, {}, false, 4, nullptr},
      {"ctrl+enter", true, false, 4, QString("6"), true, 6, nullptr},
      {"ctrl+enter cancelled", true, false, 0, std::nullopt, true, 0, nullptr},
      {"ctrl+enter not a number", true, false, 0, QString("x"), true, 0, "Quantity \"x\" not allowed!"},
      {"sticky", false, true, 0, QString("3"), true, 3, nullptr},
      {"sticky, not a number", false, true, 0, QString("x"), true, 1, nullptr},
      {"sticky cancelled keeps the pending quantity", false, true, 2, std::nullopt, true, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->setArrayLength(-1);
    // Both settings are written for every case, since the scan before may have used up the
    // quantity.
    Cash->gScanQtySticky = c.sticky;
    Cash->SaleState.qtyMultiply = c.pending;
    if (c.prompt) ExpectKeyboard(c.typed);
    if (c.message) Dialogs->ExpectMessage(c.message);
    Enter("EGG", c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
    // Without a line there is no quantity to compare, so the remaining checks are skipped.
    if (c.qty == 0) {
      EXPECT_TRUE(Lines().isEmpty());
      continue;
    }
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Lines()[0].Q_Array, c.qty);
    // A plain Enter uses up the pending quantity; Ctrl+Enter leaves it.
    EXPECT_EQ(Cash->SaleState.qtyMultiply, c.ctrl ? c.pending : 0);
  }
  Cash->setArrayLength(-1);
  Cash->gScanQtySticky = false;
  // Repeats the cancelled Ctrl+Enter to check what the panel tells the cashier.
  ExpectKeyboard(std::nullopt);
  Enter("EGG", Qt::ControlModifier);
  EXPECT_EQ(Cash->Menue_Panel->text(), "QTY Clear");
}

TEST_F(ScanTest, CommandDigitsAndShortcutKeys) {
  Product({.id = 540, .name = "Tea", .barCode = "TEA"});
  // A product with the code "0" makes the digit ambiguous: with the shortcuts on it is the
  // command, with them off it is this product.
  Product({.id = 541, .name = "Zero", .barCode = "0"});
  TApplicationDataModules modules;
  ASSERT_TRUE(CreateApplicationDataModules(modules));
  DataModule1->UserTable.Open();
  // Grants every right, so the outcomes below depend on the key and the settings and not on the
  // user.
  Cash->Env.CheckAccess = [](int) { return true; };
  int tenders = 0;
  TCashFormHooks::ShowTenderForm = [&](TCashForm&, RTenderHandOff&) { ++tenders; };
  Enter("TEA");
  ASSERT_EQ(Lines().size(), 1);
  // Set before "0" is entered, as the command is expected to open the tender form.
  Cash->ShowTender = true;
  Enter("0");
  EXPECT_EQ(tenders, 1);
  // The command must not also be looked up as a code, so the tea stays the only line.
  EXPECT_EQ(Lines().size(), 1);
  // With the shortcuts off "0" is a code like any other.
  MainForm->DisableShortcuts = true;
  Enter("0");
  EXPECT_EQ(tenders, 1);
  // Asserted before the second line is read.
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[1].PID_Array, 541);

  const auto notAvailable = [](const char* screen) { return TMainForm::ScreenNotAvailableText(screen); };
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // Stands for ShowScanBarcode: F5 pays out only when the scan buttons are shown.
    bool disabled, showScan;
    QString message;  // empty: nothing shown
    int tenders;
  } keys[] = {
      {"F9 splits", Qt::Key_F9, Qt::NoModifier, false, true, notAvailable("Split"), 0},
      {"Insert splits", Qt::Key_Insert, Qt::NoModifier, false, true, notAvailable("Split"), 0},
      {"F9 with the shortcuts off", Qt::Key_F9, Qt::NoModifier, true, true, {}, 0},
      {"F5 pays out on the scan tab", Qt::Key_F5, Qt::NoModifier, false, true, notAvailable("Pay out"), 0},
      {"F5 without the scan buttons", Qt::Key_F5, Qt::NoModifier, false, false, {}, 0},
      {"F11 line discount", Qt::Key_F11, Qt::NoModifier, false, true, notAvailable("Discount"), 0},
      {"F12 pays", Qt::Key_F12, Qt::NoModifier, false, true, {}, 1},
      {"numeric-pad + pays", Qt::Key_Plus, Qt::KeypadModifier, false, true, {}, 1},
      {"numeric-pad + with the shortcuts off types", Qt::Key_Plus, Qt::KeypadModifier, true, true, {}, 0},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    // The hook counts into this variable, so it starts from 0 for every key.
    tenders = 0;
    MainForm->DisableShortcuts = k.disabled;
    MainForm->ShowScanBarcode = k.showScan;
    if (!k.message.isEmpty()) Dialogs->ExpectMessage(k.message);
    // Emptied so that text left by an earlier key cannot be taken for this one's.
    Cash->CodeEdit->clear();
    QTest::keyClick(Cash->CodeEdit, k.key, k.mods);
    EXPECT_EQ(tenders, k.tenders);
  }
  // Checks the last case of the table: with the shortcuts off the plus sign is typed. That case
  // has to stay last, because the edit is cleared before each key.
  EXPECT_EQ(Cash->CodeEdit->text(), "+");
}

TEST_F(ScanTest, EscWithAnUnsavedSaleNeedsRight42) {
  Product({.id = 550, .name = "Jam", .barCode = "JAM"});
  Enter("JAM");
  // The flag marks a sale that has not been saved; Esc asks for the right because of it.
  ASSERT_TRUE(Cash->UpdateTableFlag);
  // Casey lacks the right; the prompt given up leaves the sale open.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("Please close the sale");
  QTest::keyClick(Cash->CodeEdit, Qt::Key_Escape);
  EXPECT_TRUE(Cash->UpdateTableFlag);
  EXPECT_EQ(Lines().size(), 1);

  // A user who holds it; with "EscCancel" the unsaved mark goes and the menu page opens.
  tillfixture::AddTillUser(Sql(), {13, "Lee", "3333", {42}, true});
  SignIn(13);
  Reg.WriteBool("CReg", "EscCancel", true);
  // Makes the page available that Esc is to switch to.
  Cash->PageControl->setTabVisible(0, true);
  QTest::keyClick(Cash->CodeEdit, Qt::Key_Escape);
  EXPECT_FALSE(Cash->UpdateTableFlag);
  EXPECT_EQ(Cash->PageControl->currentWidget(), Cash->TabSheet2);
}

TEST_F(ScanTest, EscLeavesForTheTillHomeMenuWhenTheButtonPagesAreHidden) {
  // The store has category buttons, which the category command shows even on a till that hides the pages;
  // Esc still leaves the sale for the till home menu.
  AddButton(Sql(), {.name = "Select1", .page = 1, .caption = "BAKERY"});
  QTabWidget* pages = Cash->PageControl;
  // Hides both button pages, as on a till that works from the home menu.
  pages->setTabVisible(pages->indexOf(Cash->TabSheet2), false);
  pages->setTabVisible(pages->indexOf(Cash->TabSheet1), false);
  // Needed for the Done button to be enabled, which is asserted next.
  Cash->DoneFlag = true;
  ASSERT_TRUE(Cash->DoneButton->isEnabled());
  int menus = 0;
  // Counts how often the home menu is opened; exactly one Esc must open it exactly once.
  TCashFormHooks::ShowSelectForm = [&menus](TCashForm&) { ++menus; };
  // The category command as the program installs it.
  TScanHooks::SelectButtonClick = [](TCashForm& form) { form.SelectButtonClick(); };
  QTest::keyClick(Cash->CodeEdit, Qt::Key_Escape);
  TScanHooks::SelectButtonClick = nullptr;
  TCashFormHooks::ShowSelectForm = nullptr;
  EXPECT_EQ(menus, 1);
  // The category command shows this page when it runs, so it being still hidden means that Esc did
  // not take that way.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Cash->TabSheet2)));
  EXPECT_EQ(pages->currentWidget(), Cash->TabSheet14);
}

// F10 and F11 in the code edit, as the program installs them: the price worked out from the cost, and the
// line discount off the price up to the product's limit.
TEST_F(ScanTest, F10GivesTheCostBasedPriceAndF11TheLineDiscount) {
  InstallDiscountDialogs();
  // Cost 10 becomes 11.50 with VAT. The retail price of 20 is the base from which both discounts
  // below are taken.
  Product({.id = 560, .name = "Cake", .retail = "20.0000", .cost = "10.0000", .minAmount = "-1", .maxDiscount = 50,
           .barCode = "CAKE"});
  // A user with right 26 signs in, so the dialogs open without a prompt for a code.
  tillfixture::AddTillUser(Sql(), {13, "Lee", "3333", {26}, true});
  SignIn(13);
  Enter("CAKE");
  ASSERT_EQ(Lines().size(), 1);
  Cash->BarcodeGrid->setCurrentCell(1, 1);  // the first line, below the heading row
  Dialogs->ExpectModal("TProductDiscount", [](platform::Form& f) {
    auto& d = static_cast<TProductDiscount&>(f);
    // CostFlag tells the two keys apart, as F10 and F11 open the same dialog.
    EXPECT_TRUE(d.CostFlag);
    EXPECT_DOUBLE_EQ(d.TheRetailPrice, 11.5) << "the cost with VAT";
    d.DiscEdit->setText("15");
    return int(platform::mrOk);
  });
  QTest::keyClick(Cash->CodeEdit, Qt::Key_F10);
  // Nothing pending means that the dialog was opened; without this the checks inside the handler
  // might not have run.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_DOUBLE_EQ(Lines()[0].P_Discount, 25) << "15.00 is 25 % off the retail price of 20.00";
  Dialogs->ExpectModal("TProductDiscount", [](platform::Form& f) {
    auto& d = static_cast<TProductDiscount&>(f);
    EXPECT_FALSE(d.CostFlag);
    EXPECT_EQ(d.windowTitle(), "Cake Max Disc 50%");
    d.PerEdit->setText("10");
    return int(platform::mrOk);
  });
  QTest::keyClick(Cash->CodeEdit, Qt::Key_F11);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The 10 % replaces the 25 % given before and is not added to it.
  EXPECT_DOUBLE_EQ(Lines()[0].P_Discount, 10);
  // TearDown of this fixture does not clear these two hooks, so the test does.
  TScanHooks::GiveDiscount = nullptr;
  TNonStockHooks::AskServiceCharge = nullptr;
}

// On such a till the text is an amount and not a code: 12.50 becomes a line of that price without
// any product. Text that is no number and a zero amount add nothing, and no message is queued for
// them.
TEST_F(ScanTest, MiscOnlyTillTakesAmounts) {
  Cash->MiscOnly = true;
  Enter("12.50");
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_DOUBLE_EQ(Lines()[0].P_WTotalArray, 12.5);
  for (const char* bad : {"abc", "0.00"}) {
    SCOPED_TRACE(bad);
    Enter(bad);
    EXPECT_EQ(Lines().size(), 1);
  }
}

TEST_F(ScanTest, PriceAdjustNeedsRight88) {
  Product({.id = 560, .name = "Rice", .retail = "20.0000", .wholesale = "15.0000", .barCode = "RICE"});
  Enter("RICE");
  // Index 1 stands for the wholesale price, here 15 against a retail price of 20.
  Cash->cbPriceUpdate->setCurrentIndex(1);
  Dialogs->ExpectInput("User Code", std::nullopt);
  Cash->cbPriceUpdateChange();
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 20.0);
  SignIn(kSam);
  // The same choice applied again, now by a user who has the right; only then does the line
  // change.
  Cash->cbPriceUpdateChange();
  EXPECT_DOUBLE_EQ(Lines()[0].P_RealRetail, 15.0);
}

TEST_F(ScanTest, ArrowHotKeysAreReleasedOnTheScanTabAndAroundTheFinder) {
  // Counts the Up and Down shortcuts that exist under the form at the moment of the call. While
  // they exist they would take the arrow keys away from the control that has the focus.
  const auto arrowKeys = [this] {
    int n = 0;
    for (QShortcut* s : Cash->findChildren<QShortcut*>())
      if (s->key() == QKeySequence(Qt::Key_Up) || s->key() == QKeySequence(Qt::Key_Down)) ++n;
    return n;
  };
  EXPECT_EQ(arrowKeys(), 0);  // the scan tab is showing
  Cash->PageControl->setCurrentWidget(Cash->TabSheet2);
  EXPECT_EQ(arrowKeys(), 2);
  // Starts at -1 so that a finder that was not opened cannot pass for one with 0 shortcuts.
  int duringFinder = -1;
  // Counts from inside the hook, the only moment at which the finder is open.
  TScanHooks::ProductFinder = [&](TCashForm&, bool, const QString&) { duringFinder = arrowKeys(); };
  Cash->OpenProductFinder(false, true);
  EXPECT_EQ(duringFinder, 0);
  EXPECT_EQ(arrowKeys(), 2);  // taken again off the scan tab
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  EXPECT_EQ(arrowKeys(), 0);
  EXPECT_EQ(Cash->Menue_Panel->text(), "Scan item");
}

TEST_F(ScanTest, ItemCodesAreStoredOnceTrimmedAndInUpperCase) {
  Product({.id = 570, .name = "Soap"});
  Product({.id = 571, .name = "Sponge", .barCode = "SP1"});
  // The products are committed and a new transaction begun before the item-code services are
  // called.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Lists a product's codes with their kind, in the order of their keys, so an added code appears
  // last.
  const auto codes = [this](int pid) {
    QStringList list;
    QSqlQuery q = ExecSql(Sql(), "select TYPE || ':' || BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID",
                          {pid});
    while (q.next()) list << q.value(0).toString();
    return list;
  };
  // The first argument is the code to be replaced, empty for a new one. The blanks and lower case
  // here must be stored as ABC-1.
  MainForm->Store_BarCode("", "  abc-1 ", "Bar C", 570);
  MainForm->Store_BarCode("", "ABC-1", "Bar C", 570);  // already there
  // "sp1" clashes with SP1 of product 571 although the case differs and the kind is another one:
  // the comparison covers both.
  MainForm->Store_BarCode("", "sp1", "Stock C", 570);   // another product's code: refused silently
  MainForm->Store_BarCode("", "CC", "Cost C", 570);
  MainForm->Store_BarCode("", "CC", "Cost C", 571);     // cost codes repeat freely
  MainForm->Store_BarCode("OLD", "P-2", "Part N", 570);  // no old row: a new one
  EXPECT_EQ(codes(570), (QStringList{"Bar C:ABC-1", "Cost C:CC", "Part N:P-2"}));
  EXPECT_EQ(codes(571), (QStringList{"Bar C:SP1", "Cost C:CC"}));
  // The old code is matched without regard to case and its row replaced: P-3 takes the place of
  // P-2 and the list does not grow.
  MainForm->Store_BarCode("p-2", "p-3", "Part N", 570);
  EXPECT_EQ(codes(570), (QStringList{"Bar C:ABC-1", "Cost C:CC", "Part N:P-3"}));

  // With duplicates allowed the user decides.
  Reg.WriteBool("General", "DuplicateItemCodes", true);
  Dialogs->ExpectMessage("The item code \"SP1\" is already used! Would you like to use the item code again?",
                         platform::mrNo);
  MainForm->Store_BarCode("", "SP1", "Stock C", 570);
  Dialogs->ExpectMessage("already used", platform::mrYes);
  MainForm->Store_BarCode("", "SP1", "Stock C", 570);
  EXPECT_TRUE(codes(570).contains("Stock C:SP1"));

  // Removal asks and names the stored code; a missing code falls back to the first of its kind.
  Dialogs->ExpectMessage("Delete Part Number P-3 from product?", platform::mrNo);
  // "nothing" is not stored, so the product's first part number, P-3, is offered instead.
  // Answering No keeps it and returns false.
  EXPECT_FALSE(MainForm->Remove_BarCode("Part N", 570, "nothing"));
  Dialogs->ExpectMessage("Delete Part Number P-3 from product?", platform::mrYes);
  EXPECT_TRUE(MainForm->Remove_BarCode("Part N", 570, "P-3"));
  // No part number is left to fall back on, so the call returns false without asking.
  EXPECT_FALSE(MainForm->Remove_BarCode("Part N", 570, "P-3"));
  // The stock code added after the user agreed to the duplicate is the one returned.
  EXPECT_EQ(MainForm->getStockCode(570), "SP1");
}

}  // namespace
