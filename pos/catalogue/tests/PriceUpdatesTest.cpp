// The inventory's mass price and markup updates on a real store database: the new values, the rows they
// change, the day's price-update sheet and its lines, the questions that stop a command, a failure that
// leaves everything as it was, the screen painting on while a large catalogue changes; the price column
// resets and the list of products below their base GP%. The increase also through the loopback server.
#include <QtCore/QEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/catalogue/PriceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/Info2U.h"
#include "pos/stockservices/RetailU.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"
#include "pos/stockcounts/StockTakeViewU.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;
using platform::Currency;
using prices::TPriceCommand;

// Amounts are built from decimal text, so no binary rounding of a double literal gets into the
// inputs of the price rules.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// ---- the new values ----

struct RPriceCase {
  const char* name;
  TPriceCommand command;
  double value;
  const char* column;  // the chosen column's value
  const char* retail;
  const char* cost;
  const char* vatInc;
  // Compared as text, so the formatting counts too: trailing zeros are dropped, "18" and not
  // "18.0000".
  const char* expected;
  // False when the rule declines to change the price; the new price is then the column's old
  // value.
  bool changed;
};

// Runs the rules without a screen or a database. 0.0003 raised by 50 % is 0.00045, exactly between
// two four-decimal values, and goes to the even 0.0004 where rounding up would give 0.0005. A
// price of 15 on a cost of 10 is a markup of 50: ten points more give 60 and 16, ten fewer give 40
// and 14. Taking off all 50 leaves nothing, and that already counts as no change, not as a price
// equal to the cost.
TEST(PriceArithmetic, NewValues) {
  const RPriceCase cases[] = {
      {"ten percent on 9.99 keeps four decimals", TPriceCommand::IncreaseByPercent, 10, "9.99", "9.99", "5", "no",
       "10.989", true},
      {"halves go to even", TPriceCommand::IncreaseByPercent, 50, "0.0003", "1", "0", "no", "0.0004", true},
      {"subtract from the column", TPriceCommand::SubtractFromColumn, 10, "20", "50", "5", "no", "18", true},
      {"discount on retail whatever the column held", TPriceCommand::SubtractFromRetail, 20, "33", "50", "5", "no",
       "40", true},
      {"special price discount", TPriceCommand::SetDiscount, 20, "0", "50", "5", "yes", "40", true},
      {"markup on cost", TPriceCommand::SetMarkup, 50, "0", "99", "10", "no", "15", true},
      {"markup on cost with VAT", TPriceCommand::SetMarkup, 50, "0", "99", "10", "yes", "17.25", true},
      {"markup on no cost", TPriceCommand::SetMarkup, 50, "7", "99", "0", "no", "0", true},
      {"add to a markup of 50", TPriceCommand::AddToMarkup, 10, "15", "99", "10", "no", "16", true},
      {"add to markup on no cost", TPriceCommand::AddToMarkup, 10, "7", "99", "0", "no", "0", true},
      {"subtract from a markup of 50", TPriceCommand::SubtractFromMarkup, 10, "15", "99", "10", "no", "14", true},
      {"subtract exactly the markup", TPriceCommand::SubtractFromMarkup, 50, "15", "99", "10", "no", "15", false},
      {"subtract on no cost counts the markup 0", TPriceCommand::SubtractFromMarkup, 5, "7", "99", "0", "no", "7",
       false},
  };
  for (const RPriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    prices::RPriceRule rule;
    rule.Command = c.command;
    rule.Value = c.value;
    // The first rate is the 15 % that a price with VAT gets here: 10 * 1.5 * 1.15 = 17.25.
    rule.Rates = {15, 0, 0};
    prices::RPriceProduct p;
    p.Column = C(c.column);
    p.Retail = C(c.retail);
    p.Cost = C(c.cost);
    p.VatInc = c.vatInc;
    const prices::RNewPrice r = prices::NewPrice(rule, p);
    EXPECT_EQ(r.New.ToString(), QString::fromLatin1(c.expected));
    // The old value is the chosen column's even when the new one is worked out from another: the
    // discount on retail turns 50 into 40 but reports the column's 33 as old.
    EXPECT_EQ(r.Old, p.Column);
    EXPECT_EQ(r.Changed, c.changed);
  }
}

// A VAT-registered company's markup of a price with VAT is on the price without VAT: 115 over a cost of 50
// is 100 %, and 10 more points make 110 % on the cost with VAT.
TEST(PriceArithmetic, MarkupOfAPriceWithVatOfARegisteredCompany) {
  prices::RPriceRule rule;
  rule.Command = TPriceCommand::AddToMarkup;
  rule.Value = 10;
  rule.Rates = {15, 0, 0};
  // This flag makes the rule take VAT off the old price before it reads the markup. With VAT left
  // in, 115 over 50 would be 130 %, and ten points more would give 50 * 2.4 * 1.15 = 138 instead
  // of 50 * 2.1 * 1.15 = 120.75.
  rule.VatRegistered = true;
  prices::RPriceProduct p;
  p.Column = C("115");
  p.Cost = C("50");
  p.VatInc = "yes";
  EXPECT_EQ(prices::NewPrice(rule, p).New.ToString(), "120.75");
}

// Names match whatever their case and come back in upper case. The whole text has to be a known
// price column: COSTPRICE gives an empty result, and so does a text that merely begins with
// RETAILPRICE.
TEST(PriceArithmetic, ColumnNames) {
  EXPECT_EQ(prices::ColumnOf("RetailPrice"), "RETAILPRICE");
  EXPECT_EQ(prices::ColumnOf("WholeSale"), "WHOLESALE");
  EXPECT_EQ(prices::ColumnOf("other"), "OTHER");
  EXPECT_EQ(prices::ColumnOf("OTHER2"), "OTHER2");
  EXPECT_EQ(prices::ColumnOf("SPECIALPRICE"), "SPECIALPRICE");
  EXPECT_EQ(prices::ColumnOf("COSTPRICE"), "");
  EXPECT_EQ(prices::ColumnOf("RETAILPRICE = 0, COSTPRICE"), "");
}

// ---- the commands on the inventory screen ----

struct RProduct {
  int id;
  // Written to both PRODUCTNAME and INVDESCRIPTION.
  const char* name;
  const char* retail;
  const char* cost;
  // The fields from here on have defaults, so a test names only the leading values it cares about.
  const char* vatInc = "no";
  const char* special = "0";
  const char* specialCost = "0";
  const char* baseGP = "0";
};

// Each test follows one order: insert and commit the products, open the screen with Shown, select
// rows, queue the expected dialogs, then call the command. The dialogs have to be queued first
// because the command opens them, and gets its answers, before it returns. Prices and sheet lines
// are read back from the database, not from the grid.
class PriceUpdateTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Comes before the inserts below, so that they and each test's products go into the database
    // the server works on. The virtual call reaches the derived class because SetUp runs on the
    // finished object, not in a constructor.
    if (ThroughServer()) Server = MoveToPrivateServer();
    // The sheet's name contains the day, and the stamps are compared with Clock::Now() for
    // equality; both need a clock that stands still.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    Form->The_UserID = kHolder;
    Form->Per_Vat = 15;
    // Price commands ask for right 40. The holder has it and sees no code prompt; a test that
    // switches to kNobody does.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {kHolder});
    // Other transactions see the right only once it is committed.
    Commit();
  }
  void TearDown() override {
    // Null in a test that never opened the screen or has already closed it.
    if (Inventory) {
      // The totals run on after a listing, so the form is destroyed only when none is left. The
      // macro keeps handling events while it waits, up to 20 seconds.
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    // The fixed clock is shared state and would otherwise carry over into the tests that follow.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Read once, in SetUp; a derived fixture overrides it to run the same helpers through the
  // server.
  virtual bool ThroughServer() const { return false; }

  // Columns a test doesn't set get values that differ from each other: wholesale 3, OTHER 4,
  // OTHER2 5, last cost 1, average cost 2. A command that writes the wrong column therefore shows.
  // STOCKDATE and LOGDATE are left out, so a value found there later was set by the command under
  // test.
  void Products(std::initializer_list<RProduct> products) {
    for (const RProduct& p : products) {
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, COSTPRICE, "
              "VATINC, SPECIALPRICE, SPECIALCOST, WHOLESALE, OTHER, OTHER2, BASEGP, LAST_COST, LAST_AVGCOST, "
              "QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, 'FRUIT', ?, "
              "?, ?, ?, ?, 3, 4, 5, ?, 1, 2, 1, 1, 'no', 'no', 'no', 'unit', false)",
              {p.id, p.name, p.name, "G" + QString::number(p.id), p.retail, p.cost, p.vatInc, p.special, p.specialCost,
               p.baseGP});
    }
    Commit();
  }
  // Opens the screen and lists all products, so the products must be committed before the call.
  // Totals are awaited twice, once for the opening and once for the full listing, so that no count
  // is still running when the test starts its command. The fixture owns the form; the reference
  // ends with Inventory.reset() or the next call.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    Inventory->ViewAllProducts();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  // An empty list leaves no row selected.
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // The picker answered with entry pIndex (or cancelled), checking the entry it offered first.
  void Picker(int pIndex, int pPreset = 0, int pResult = platform::mrOk) {
    // The lambda captures by value because it runs later, when the command opens the picker and
    // this function has long returned. As the tests show, entry 0 is the retail price, 1
    // wholesale, 3 OTHER2 and 4 the special price.
    Dialogs->ExpectModal("TRetailForm", [=](platform::Form& f) {
      auto& picker = static_cast<TRetailForm&>(f);
      // Checked before the next line overwrites it: the entry offered is part of the command's
      // behaviour, such as 4 for the discount on retail.
      EXPECT_EQ(picker.ComboBox1->currentIndex(), pPreset);
      picker.ComboBox1->setCurrentIndex(pIndex);
      return pResult;
    });
  }
  QVariant Db(const QString& sql, const QVariantList& params = {}) {
    // Ends the open transaction before reading; a snapshot begun before the command would go on
    // showing the old rows.
    Form->CommitWork();
    return Scalar(sql, params);
  }
  QString Money(const QString& sql, const QVariantList& params = {}) {
    const QVariant v = Db(sql, params);
    // A null is kept apart from a zero amount, so a column that was never written can't pass for
    // one reset to 0.
    return v.isNull() ? QStringLiteral("null") : Currency::FromVariant(v).ToString();
  }
  QString Price(int pid, const char* column = "RETAILPRICE") {
    // A column name can't be a bound parameter, so it is put into the SQL text; the id is bound.
    return Money(QString("select %1 from PRODUCT where PRODUCTID = ?").arg(column), {pid});
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Db(sql, params).toInt(); }
  // The lines of the day's sheet: product, column, old and new price, old and new cost, note, item code.
  QStringList Lines() {
    Form->CommitWork();
    QStringList out;
    // The join keeps only lines on the sheet of the fixed day, so a line on a sheet of another
    // name would be absent. TRACKQTYID gives the lines a stable order.
    QSqlQuery q = ExecSql(Sql(),
                          "select T.PRODUCTID, T.RETAILTYPE, T.PRODRETAILOLD, T.PRODRETAILNEW, T.PRODCOSTOLD, "
                          "T.PRODCOSTNEW, T.USER_NOTE, T.ITEMCODE, T.PRICEUPDATE, T.QTY, T.QTYVAR, T.VATINC "
                          "from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                          "where S.STOCKTAKE = 'Price updates 09/03/2026' order by T.TRACKQTYID");
    while (q.next()) {
      QStringList f{q.value(0).toString(), q.value(1).toString()};
      // The four amounts pass through Currency so that they read like the values in the tests, 5
      // and not 5.0000.
      for (int i = 2; i <= 5; ++i) f << Currency::FromVariant(q.value(i)).ToString();
      // An empty note or item code leaves nothing between its bars.
      // "1|RetailPrice|9.99|10.989|5|5||6001|price|0|0|no" is a line without a note, with item
      // code 6001.
      f << q.value(6).toString() << q.value(7).toString() << (q.value(8).toBool() ? "price" : "qty")
        << q.value(9).toString() << q.value(10).toString() << q.value(11).toString();
      out << f.join('|');
    }
    Commit();
    return out;
  }

  testsupport::ScopedDialogs Dialogs;
  // Stays null unless ThroughServer() is true.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  // Declared last and so destroyed first: a form still open goes before the server it talks to.
  std::unique_ptr<TViewPForm> Inventory;
};

// The question speaks of all displayed products, yet only the selected rows 1 and 2 may change.
// Banana's price includes VAT and still rises by the plain 10 %: the percentage works on the price
// as it is stored.
TEST_F(PriceUpdateTest, IncreaseChangesOnlyTheSelectedRowsAndLogsEach) {
  Products({{1, "Apple", "9.99", "5"}, {2, "Banana", "9.99", "6", "yes"}, {3, "Cherry", "9.99", "5"}});
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Stock C', 'S-1')");
  // Apple has two codes and its line shows this one, not the stock code inserted before it. Banana
  // has just a part number, and that is what its line shows.
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', '6001')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Part N', 'P-2')");
  Commit();
  TViewPForm& f = Shown();
  Select({1, 2});
  Picker(0);
  Dialogs->ExpectMessage("Make a backup of your data base", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("10"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products will be updated! Continue?", platform::mrYes);
  f.Updateretailprice1Click();
  EXPECT_EQ(Price(1), "10.989");
  EXPECT_EQ(Price(2), "10.989");
  EXPECT_EQ(Price(3), "9.99");
  // Equality with the fixed clock counts exactly the two changed rows; Cherry stays without a
  // stamp.
  EXPECT_EQ(Count("select count(*) from PRODUCT where STOCKDATE = ?", {platform::Clock::Now()}), 2);
  EXPECT_EQ(Lines(), (QStringList{"1|RetailPrice|9.99|10.989|5|5||6001|price|0|0|no",
                                  "2|RetailPrice|9.99|10.989|6|6||P-2|price|0|0|yes"}));
  // The sheet is the day's, "Complete" although the increase came first.
  Form->CommitWork();
  QSqlQuery s = ExecSql(Sql(), "select STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM from STOCKTAKES where STOCKTAKE = "
                               "'Price updates 09/03/2026'");
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s.value(0).toString(), "priceUpdate");
  EXPECT_EQ(s.value(1).toString(), "Complete");
  EXPECT_EQ(s.value(2).toString().toUpper(), "MAIN STORE");
}

TEST_F(PriceUpdateTest, DiscountOnRetailWritesTheChosenColumnAndTwoCommandsShareTheSheet) {
  // Apple's special cost of 18 differs from its cost of 20, so the logged line tells which of the
  // two was used.
  Products({{1, "Apple", "50", "20", "no", "33", "18"}, {2, "Banana", "80", "30"}});
  TViewPForm& f = Shown();
  Select({1});
  Picker(4, 4);
  Dialogs->ExpectMessage("We suggest you export your products as a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("20"));
  Dialogs->ExpectMessage("ALL the selected products will be updated! Continue?", platform::mrYes);
  f.DecreasePriceWith1Click();
  // Twenty percent off the retail price of 50, not off the 33 the column held, which would give
  // 26.4.
  EXPECT_EQ(Price(1, "SPECIALPRICE"), "40");
  EXPECT_EQ(Price(1), "50");
  // "Set Discount%" from the Specials tab: the special price again, its line with the special cost.
  Select({2});
  // This route has no picker and no backup question, just the input: 80 less 25 % is 60.
  Dialogs->ExpectInput("Price Discount", QString("25"));
  f.Button20->click();
  EXPECT_EQ(Price(2, "SPECIALPRICE"), "60");
  // Then a wholesale column lowered by a percentage of itself.
  Select({2});
  Picker(1);
  Dialogs->ExpectMessage("We suggest you export", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("50"));
  Dialogs->ExpectMessage("ALL the selected products", platform::mrYes);
  f.Subtractretailprice1Click();
  EXPECT_EQ(Price(2, "WHOLESALE"), "1.5");
  // The first line carries the ordinary cost 20 although the special price was written; the
  // second, from the button, carries Banana's special cost 0. The column is logged under the name
  // the command used, hence both SPECIALPRICE and WholeSale.
  EXPECT_EQ(Lines(), (QStringList{"1|SPECIALPRICE|33|40|20|20|Set Special Price||price|0|0|no",
                                  "2|SPECIALPRICE|0|60|0|0|Set Special Price||price|0|0|no",
                                  "2|WholeSale|3|1.5|30|30|Set Special Price||price|0|0|no"}));
  // Later commands of the same day find the existing sheet and add to it.
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Price updates'"), 1);
}

TEST_F(PriceUpdateTest, MarkupCommandsChangeEveryDisplayedProduct) {
  Products({{1, "Apple", "99", "10"}, {2, "Banana", "99", "10", "yes"}, {3, "Cherry", "99", "0"}});
  TViewPForm& f = Shown();
  // One product is selected on purpose: the markup commands go by what is displayed, and all three
  // prices change.
  Select({1});
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("50"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products", platform::mrYes);
  f.Setmarkup1Click();
  EXPECT_EQ(Price(1), "15");
  EXPECT_EQ(Price(2), "17.25");
  EXPECT_EQ(Price(3), "0");
  // No stamp from the markup commands.
  EXPECT_EQ(Count("select count(*) from PRODUCT where STOCKDATE is not null"), 0);
  // Ten points more on the markup of 50: 60 on the cost (with VAT for a price with VAT).
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter amount", QString("10"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products", platform::mrYes);
  f.Updatemarkup1Click();
  EXPECT_EQ(Price(1), "16");
  // The old markup is read without VAT: 17.25 / 1.15 = 15 over a cost of 10 is 50. Ten points more
  // give 10 * 1.6 * 1.15 = 18.4.
  EXPECT_EQ(Price(2), "18.4");
  EXPECT_EQ(Price(3), "0");
  // Twenty points off: the product without a cost stays, is listed and logged unchanged.
  QString memo;
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter amount", QString("20"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products", platform::mrYes);
  // The memo's text is copied while the form is up, since the form exists only during the command.
  // Capturing by reference works because the command runs before memo goes out of scope.
  Dialogs->ExpectModal("TInfo2Form", [&](platform::Form& shown) {
    memo = static_cast<TInfo2Form&>(shown).Memo1->toPlainText();
    return platform::mrOk;
  });
  f.Subtractfrommarkup1Click();
  EXPECT_EQ(Price(1), "14");
  // 60 less 20 is a markup of 40: 10 * 1.4 * 1.15 = 16.1.
  EXPECT_EQ(Price(2), "16.1");
  // Without a cost the markup counts as 0, so taking off 20 would go below 0 and the price stays.
  EXPECT_EQ(Price(3), "0");
  EXPECT_EQ(memo, "Cherry  was NOT changed, less than 0");
  const QStringList lines = Lines();
  // Three commands with three products each; the product that was refused has its line as well.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "1|RetailPrice|99|15|10|10|||price|0|0|no");
  EXPECT_EQ(lines[8], "3|RetailPrice|0|0|0|0|||price|0|0|no");
}

// The entered value: a cancel, 0 and below end the command silently; a text that is no number is said.
TEST_F(PriceUpdateTest, EnteredValuesThatChangeNothing) {
  Products({{1, "Apple", "10", "5"}});
  TViewPForm& f = Shown();
  const struct {
    std::optional<QString> typed;
    const char* said;
  } cases[] = {{QString("0"), nullptr}, {QString("-5"), nullptr}, {QString("abc"), "Only enter real values"},
               {std::nullopt, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("cancel").toStdString());
    // Made anew for each case, so that no case depends on the selection the last one left.
    Select({1});
    Picker(0);
    Dialogs->ExpectMessage("Make a backup", platform::mrYes);
    Dialogs->ExpectInput("Enter percentage %", c.typed);
    if (c.said) Dialogs->ExpectMessage(c.said);
    f.IncreasePricesByPercent();
    // Every queued dialog came up. The final warning is never queued, because the command ends at
    // the entered value, before that question.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // And the questions answered No, the picker cancelled.
  Select({1});
  // With the picker cancelled not even the backup question follows, so none is queued.
  Picker(0, 0, platform::mrCancel);
  f.IncreasePricesByPercent();
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrNo);
  f.SetMarkupOnCost();
  EXPECT_EQ(Price(1), "10");
  // The commands that stopped early haven't created an empty sheet for the day either.
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Price updates'"), 0);
}

TEST_F(PriceUpdateTest, NothingSelectedAndRightRefused) {
  Products({{1, "Apple", "10", "5"}});
  TViewPForm& f = Shown();
  Select({});
  // The increase opens its picker before it notices the empty selection; the special discount
  // below has no picker and complains at once.
  Picker(0);
  Dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button");
  f.IncreasePricesByPercent();
  Dialogs->ExpectMessage("Select one or more products.");
  f.SetSpecialPriceDiscount();
  // The markup commands ask right 40 too; the code prompt cancelled ends them.
  Form->The_UserID = kNobody;
  // For the markup the picker comes before the right is asked. The catalogue reset below asks the
  // right first, so its own question isn't queued.
  Picker(0);
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f.AddToMarkup();
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f.SetWholesaleandothertoretailprice1Click();
  EXPECT_EQ(Price(1), "10");
  EXPECT_EQ(Price(1, "WHOLESALE"), "3");
}

// A product that fails half-way leaves every price and the sheet as they were, and says so.
TEST_F(PriceUpdateTest, AFailureAtThe500thProductChangesNothing) {
  // The numbers are padded to four digits so that order by name equals order by id. Product 500 is
  // the 500th either way, with many products before it and some after.
  ExecSql(Sql(), R"(execute block as
declare i integer = 1;
begin
  while (i <= 600) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, UNIT, PLINKEDFLAG)
    values (:i, 'Product ' || lpad(:i, 4, '0'), 'FRUIT', 20, 10, 'no', 'unit', false);
    i = i + 1;
  end
end)");
  Commit();
  ExecSql(Sql(), "create exception E_PRICE_TEST 'no price change for this product'");
  // Firebird completes metadata changes at commit, so the exception is committed before the
  // trigger that names it.
  Commit();
  // Fires just for product 500 and only when its retail price really changes. A markup of 50 on
  // the cost of 10 asks for 15 where 20 is stored, so this command sets it off.
  ExecSql(Sql(), "create trigger T_PRICE_TEST for PRODUCT before update as begin "
                 "if (new.PRODUCTID = 500 and new.RETAILPRICE <> old.RETAILPRICE) then exception E_PRICE_TEST; end");
  Commit();
  TViewPForm& f = Shown();
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("50"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products", platform::mrYes);
  Dialogs->ExpectMessage("The prices were not changed");
  f.SetMarkupOnCost();
  // The message passes on the database's own text, so the user learns the cause and not merely
  // that it failed.
  EXPECT_TRUE(Dialogs->Messages().last().contains("no price change for this product")) << Dialogs->Messages().last().toStdString();
  // Products handled before the 500th must be back at 20 too: prices, sheet and lines stand or
  // fall together.
  EXPECT_EQ(Count("select count(*) from PRODUCT where RETAILPRICE <> 20"), 0);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Price updates'"), 0);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  // The failure path has to restore the screen as a success does, with the bar hidden and the menu
  // usable again.
  EXPECT_FALSE(f.ProgressBar1->isVisible());
  EXPECT_TRUE(f.MainMenu->isEnabled());
}

// The screen paints on, and the bar moves, while a large catalogue changes on the worker.
TEST_F(PriceUpdateTest, TheScreenKeepsPaintingWhile100000ProductsChange) {
  // Costs run from 4 to 12, so the check at the end compares each price with its own product's
  // cost instead of one constant.
  ExecSql(Sql(), R"(execute block as
declare i integer = 1;
begin
  while (i <= 100000) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, UNIT, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'FRUIT', 20, 4 + mod(:i, 9), 'no', 'unit', false);
    i = i + 1;
  end
end)");
  Commit();
  TViewPForm& f = Shown();
  struct RPaints : QObject {
    int paints = 0;
    QList<int> values;
    QProgressBar* bar = nullptr;
    // Returning false lets the event go on to the bar, so watching doesn't stop the painting.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) {
        ++paints;
        // A value is noted only when it differs from the last one; repeated paints at one position
        // count once.
        if (values.isEmpty() || values.last() != bar->value()) values << bar->value();
      }
      return false;
    }
  } paints;
  paints.bar = f.ProgressBar1;
  f.ProgressBar1->installEventFilter(&paints);
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("100"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed products", platform::mrYes);
  f.SetMarkupOnCost();
  // The filter is a local of this test, while the form lives on until TearDown.
  f.ProgressBar1->removeEventFilter(&paints);
  EXPECT_EQ(Count("select count(*) from PRODUCT where RETAILPRICE = 2 * COSTPRICE"), 100000);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where PRICEUPDATE = true"), 100000);
  // Three different positions show that events were handled during the command, not just before
  // and after it.
  EXPECT_GE(paints.values.size(), 3) << "the bar was painted at " << paints.values.size() << " positions";
  // The default 0 makes the check fail when there is no second position, instead of reading past
  // the end of the list.
  EXPECT_GT(paints.values.value(1, 0), 0);
}

// A selected product deleted meanwhile by another till is said; the others still change, with their lines.
TEST_F(PriceUpdateTest, AProductGoneMeanwhileIsSaid) {
  Products({{1, "Apple", "10", "5"}, {2, "Banana", "20", "5"}});
  TViewPForm& f = Shown();
  Select({1, 2});
  // Deleted after the selection was made, so the screen still holds the row and the command first
  // learns of the loss in the database.
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 1");
  Commit();
  Picker(0);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("10"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed", platform::mrYes);
  Dialogs->ExpectMessage("Product not found!");
  f.IncreasePricesByPercent();
  EXPECT_EQ(Price(2), "22");
  // The one line is Banana's; the missing product leaves none.
  EXPECT_EQ(Lines().size(), 1);
  // The same for a column reset.
  Select({2});
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 2");
  Commit();
  Dialogs->ExpectMessage("Reset special price?", platform::mrYes);
  Dialogs->ExpectMessage("Product not found!");
  f.ResetToRetail1Click();
}

// Enter in the grid with "Set Disc On Enter" ticked asks for the discount of the selected products.
TEST_F(PriceUpdateTest, EnterInTheGridSetsTheDiscount) {
  Products({{1, "Apple", "50", "20"}});
  TViewPForm& f = Shown();
  Select({1});
  f.SetDiscOnEnter1->setChecked(true);
  // Queued before the key is sent, because keyClick returns only after the grid has handled it.
  Dialogs->ExpectInput("Price Discount", QString("10"));
  QTest::keyClick(f.DBGrid1, Qt::Key_Return);
  EXPECT_EQ(Price(1, "SPECIALPRICE"), "45");
}

// "Price Updates" opens the history on today's price variance; the price-file imports take up a file and
// leave the screen's commands on again.
TEST_F(PriceUpdateTest, PriceHistoryOpensAndThePriceFileImportsTakeUpTheirFile) {
  Products({{1, "Apple", "50", "20"}});
  TViewPForm& f = Shown();
  Dialogs->ExpectModal("TStockTakeViewF", [&f](platform::Form& form) {
    // A cast to a reference throws if the form is of another class, so the checks below can't run
    // on the wrong one.
    auto& history = dynamic_cast<TStockTakeViewF&>(form);
    EXPECT_TRUE(history.ShowPriceVarianceDateRange);
    EXPECT_FALSE(history.ShowVarianceDateRange);
    EXPECT_EQ(history.Inventory, &f) << "the screen a restore refreshes";
    return int(platform::mrOk);
  });
  f.AdvGlowButton12->click();
  const QString file = Home.Folder() + "prices.csv";
  const struct {
    void (TViewPForm::*command)();
    const char* price;
    const char* column;
  } cases[] = {{&TViewPForm::UpdateRetailPrice2Click, "55", "RETAILPRICE"},
               {&TViewPForm::UpdateSpecailPrice1Click, "44", "SPECIALPRICE"},
               {&TViewPForm::UpdateRetailandWholesale1Click, "66", "RETAILPRICE"}};
  for (const auto& c : cases) {
    // The file is rewritten for each command with its own price in the second field. The code is
    // left empty, so the name is what identifies the product.
    platform::WriteCsvFile(file, {"Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2",
                                  QString("Apple,%1,,,1,2,3,4,5").arg(c.price)});
    Dialogs->ExpectOpenFile(file);
    (f.*c.command)();
    EXPECT_EQ(Price(1, c.column), c.price);
    EXPECT_TRUE(f.MainMenu->isEnabled());
    // An empty file name stands for a file dialog that was cancelled; the command must simply
    // return.
    Dialogs->ExpectOpenFile("");
    (f.*c.command)();
  }
  // Taken from the file by the last import; Products had set it to 3.
  EXPECT_EQ(Price(1, "WHOLESALE"), "1");
}

// ---- the price column resets ----

TEST_F(PriceUpdateTest, ColumnResetsOfTheSelectedProducts) {
  // Each row runs one command on Apple, with Banana as the unselected neighbour. Apple has no
  // special price, so "Wholesale 3 to Special" turns its 5 into 0. The average cost goes from 2 to
  // the cost of 5, and it is the one reset here that stamps LOGDATE instead of STOCKDATE.
  const struct {
    const char* name;
    void (TViewPForm::*command)();
    const char* question;
    const char* column;  // of the changed product
    const char* expected;
    const char* stamp;
  } cases[] = {
      {"wholesale 3 from no special", &TViewPForm::SetWholesale1Click, "Set Wholesale 3 to Special price?", "OTHER2",
       "0", "STOCKDATE"},
      {"wholesale 3 cleared", &TViewPForm::Clearwholesale3ecomspecial1Click, "Clear Wholesale 3?", "OTHER2", "0",
       "STOCKDATE"},
      {"special reset", &TViewPForm::ResetToRetail1Click, "Reset special price?", "SPECIALCOST", "0", "STOCKDATE"},
      {"average cost reset", &TViewPForm::ResetAvgCost1Click, "Reset Avg Cost To Cost?", "LAST_AVGCOST", "5",
       "LOGDATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same ids are inserted again for each case, so the previous rows have to go first.
    ExecSql(Sql(), "delete from PRODUCT");
    Products({{1, "Apple", "10", "5", "no", "0"}, {2, "Banana", "10", "5", "no", "8", "6"}});
    TViewPForm& f = Shown();
    Select({1});
    Dialogs->ExpectMessage(c.question, platform::mrYes);
    (f.*c.command)();
    EXPECT_EQ(Price(1, c.column), c.expected);
    EXPECT_EQ(Count(QString("select count(*) from PRODUCT where %1 = ?").arg(c.stamp), {platform::Clock::Now()}), 1);
    // Banana's stamp is still null, which shows that the reset kept to the selected row.
    EXPECT_EQ(Count(QString("select count(*) from PRODUCT where PRODUCTID = 2 and %1 is null").arg(c.stamp)), 1);
    // Closes this case's screen before the next round deletes the products under it.
    Inventory.reset();
  }
  // The special reset zeroes both special columns; the average-cost reset copies the cost into both costs.
  ExecSql(Sql(), "delete from PRODUCT");
  Products({{2, "Banana", "10", "5", "no", "8", "6"}, {3, "Cherry", "10", "7"}});
  TViewPForm& f = Shown();
  Select({2, 3});
  Dialogs->ExpectMessage("Reset special price?", platform::mrYes);
  f.ResetToRetail1Click();
  EXPECT_EQ(Price(2, "SPECIALPRICE") + "/" + Price(2, "SPECIALCOST"), "0/0");
  Select({2, 3});
  Dialogs->ExpectMessage("Reset Avg Cost To Cost?", platform::mrYes);
  f.ResetAvgCost1Click();
  // Cherry's two costs started apart, at 1 and 2, and both must now be the cost of 7.
  EXPECT_EQ(Price(3, "LAST_COST") + "/" + Price(3, "LAST_AVGCOST"), "7/7");
  // Answered No: nothing.
  Select({3});
  Dialogs->ExpectMessage("Clear Wholesale 3?", platform::mrNo);
  f.Clearwholesale3ecomspecial1Click();
  EXPECT_EQ(Price(3, "OTHER2"), "5");
  // Unlike the price commands, the resets write no lines to a sheet.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
}

TEST_F(PriceUpdateTest, WholeCatalogueResetsReachProductsNotListed) {
  Products({{1, "Apple", "10", "5"}, {2, "Banana", "12", "5"}});
  TViewPForm& f = Shown();
  f.Comp_ComboBox->setCurrentIndex(-1);
  f.OpenProductList("-1");  // a supplier with no products: nothing listed
  // Stops the test if anything is listed, since changes to listed products would prove nothing
  // about the rest of the catalogue.
  ASSERT_EQ(f.Rows().Count(), 0);
  Dialogs->ExpectMessage("Set the whole sale and other price same as retail price. Continue?", platform::mrYes);
  f.SetWholesaleandothertoretailprice1Click();
  // Only the wholesale price takes the retail price; OTHER and OTHER2 keep the 4 and 5 they were
  // inserted with.
  EXPECT_EQ(Price(1, "WHOLESALE") + "/" + Price(1, "OTHER") + "/" + Price(1, "OTHER2"), "10/4/5");
  EXPECT_EQ(Price(2, "WHOLESALE"), "12");
  // The reset of the whole catalogue sets neither stamp, unlike the resets of selected products.
  EXPECT_EQ(Count("select count(*) from PRODUCT where STOCKDATE is not null or LOGDATE is not null"), 0);
  Dialogs->ExpectMessage("Clear the whole sale and other price?", platform::mrYes);
  f.Clearwholesaleandother1Click();
  EXPECT_EQ(Count("select count(*) from PRODUCT where WHOLESALE = 0 and OTHER = 0 and OTHER2 = 0"), 2);
}

// GP% is the profit as a share of the price without VAT. 115 / 1.15 = 100 over a cost of 80 is 20
// %, below a base of 25 but not below one of 20, so an equal value isn't listed. 20 over 10 is 50
// %, above its base of 40. A product without a retail price is listed, although no percentage can
// be worked out for it.
TEST_F(PriceUpdateTest, ItemsBelowBaseGP) {
  Products({{1, "No retail", "0", "3", "no", "0", "0", "5"},
            {2, "VAT 115 on 80", "115", "80", "yes", "0", "0", "25"},
            {3, "GP 50 over 40", "20", "10", "no", "0", "0", "40"},
            {4, "GP 20 at 20", "115", "80", "yes", "0", "0", "20"}});
  TViewPForm& f = Shown();
  f.ItemsBelowBaseGP1Click();
  EXPECT_EQ(f.SearchInt, 15);
  QStringList listed;
  for (int r = 0; r < f.Rows().Count(); ++r) listed << f.Rows().Value(r, "PRODUCTNAME").toString();
  // Sorted here, so the check is about which products are listed and not about their order.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"No retail", "VAT 115 on 80"}));
  WaitTotals();
}

// ---- through the loopback server ----

class PriceUpdateServerTest : public PriceUpdateTest {
protected:
  // Makes SetUp move the store to a private server; everything else is inherited unchanged.
  bool ThroughServer() const override { return true; }
};

TEST_F(PriceUpdateServerTest, IncreaseThroughTheServer) {
  Products({{1, "Apple", "9.99", "5"}, {2, "Banana", "9.99", "6"}});
  TViewPForm& f = Shown();
  Select({2});
  Picker(3);
  Dialogs->ExpectMessage("Make a backup", platform::mrYes);
  Dialogs->ExpectInput("Enter percentage %", QString("10"));
  Dialogs->ExpectMessage("WARNING! ALL the displayed", platform::mrYes);
  f.IncreasePricesByPercent();
  // Ten percent on the 5 that Products puts into OTHER2; Apple, not selected, keeps its 5.
  EXPECT_EQ(Price(2, "OTHER2"), "5.5");
  EXPECT_EQ(Price(1, "OTHER2"), "5");
  EXPECT_EQ(Lines(), QStringList{"2|OTHER2|5|5.5|6|6|||price|0|0|no"});
}

}  // namespace
