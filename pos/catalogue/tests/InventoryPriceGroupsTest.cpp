// The inventory's price groups and special groups on a real store database: making and deleting groups of
// one name, members joining and leaving, special prices and their round-off with its price-update lines,
// the group views and their re-run, "Find On Special", the specials editor's openers; a failure inside a
// unit and a server gone away change nothing.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/catalogue/InventoryPriceGroups.h"
#include "pos/catalogue/PriceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using platform::Currency;

// The stamp products start with. Stamped() compares with the same moment written out in its SQL
// text, so a change here needs one there.
const QDateTime kOld(QDate(2020, 1, 1), QTime(8, 0));
// The clock is held at this moment. The day's sheet is named after it, as "Price updates
// 09/03/2026".
const QDateTime kNow(QDate(2026, 3, 9), QTime(10, 30));
const char* const kSelect = "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// ---- without a store ----

TEST(PriceGroupRules, RoundDigitsAndCents) {
  // Length and number are judged separately: "5." has two characters but only one digit, while
  // "ab" and the empty text count as no number. "00" and "-5" are numbers that leave nothing to
  // round to.
  const struct {
    const char* text;
    inventory::TRoundDigits check;
    int cents;
  } digits[] = {
      {"99", inventory::TRoundDigits::Ok, 99},           {"05", inventory::TRoundDigits::Ok, 5},
      {"5", inventory::TRoundDigits::NotTwoDigits, 0},   {"995", inventory::TRoundDigits::NotTwoDigits, 0},
      {"5.", inventory::TRoundDigits::NotTwoDigits, 0},  {"ab", inventory::TRoundDigits::NotANumber, 0},
      {"00", inventory::TRoundDigits::Nothing, 0},       {"-5", inventory::TRoundDigits::Nothing, 0},
      {"", inventory::TRoundDigits::NotANumber, 0},
  };
  for (const auto& d : digits) {
    SCOPED_TRACE(d.text);
    // Starting at -1 shows that the function sets cents even when it refuses the text: the
    // expected value is then 0, not the -1 left over.
    int cents = -1;
    EXPECT_EQ(inventory::CheckRoundDigits(d.text, cents), d.check);
    EXPECT_EQ(cents, d.cents);
  }
  // The cents are replaced, not rounded to the nearest: 12.99 with 50 goes down to 12.50. The
  // price is first brought to two decimals, so 12.999 becomes 13.00 and then 13.05. A negative
  // price keeps its sign, and -1.50 with 95 gives -1.95.
  const struct {
    const char* price;
    int cents;
    const char* rounded;
  } prices[] = {{"12.34", 99, "12.99"}, {"12.99", 50, "12.50"}, {"7", 95, "7.95"},
                {"12.999", 5, "13.05"}, {"0.4", 99, "0.99"},   {"-1.5", 95, "-1.95"}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.price);
    EXPECT_EQ(prices::WithCents(Currency::FromString(QString(p.price)), p.cents).Format(2), p.rounded);
  }
}

// ---- on a store ----

class InventoryPriceGroupsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The move comes before the first insert, so that the rights, groups and products below are
    // written to the private server. ThroughServer() is virtual and called from SetUp, not a
    // constructor, so the derived fixture's answer counts.
    if (ThroughServer()) Server = MoveToPrivateServer();
    platform::Clock::SetFixed(kNow);
    Form->The_UserID = kHolder;
    // Right 40 is the one asked for when groups are made or deleted; a test that needs the prompt
    // removes it.
    for (int right : {40, 70}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    // Two price groups and two special groups of one name each, and one more of each.
    Group(100, "Fruit", true);
    // Same name, other key. A command that looked its group up by name could hit 100 instead of
    // 101, and the tests choose the second one to catch that.
    Group(101, "Fruit", true);
    Group(102, "Veg", true);
    Group(200, "Weekend", false);
    Group(201, "Weekend", false);
    Group(202, "Happy hour", false);
    // Apple no special, Banana on special, Cherry sold per barcode, Date 12.99, Elder 7.00.
    Product(1, "Apple", "10", "5", "0", "0", false);
    // The amounts are retail 20, cost 12, special price 12.34 and special cost 8.
    Product(2, "Banana", "20", "12", "12.34", "8", false);
    Product(3, "Cherry", "30", "10", "0", "0", true);
    Product(4, "Date", "15", "6", "12.99", "6.5", false);
    Product(5, "Elder", "9", "4", "7", "4", false);
    // Only Banana gets a barcode. It comes back as the item code 6002 in the price-update lines,
    // while the other products' lines have an empty one.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Bar C', '6002')");
    Commit();
  }
  void TearDown() override {
    if (Inventory) {
      // Waits for the totals to finish before the form is destroyed.
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    // The fixed time belongs to the clock and not to this fixture, so it is taken back for the
    // tests that follow.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // Both kinds of group share one table. The flag sets PRICEFLAG and its opposite SPECIALFLAG, so
  // a group made here is always exactly one of the two.
  void Group(int id, const QString& name, bool price) {
    ExecSql(Sql(), "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, PRICEFLAG, SPECIALFLAG) values (?, ?, ?, ?)",
            {id, name, price, !price});
  }
  // The product starts in no group, which is -1 for PRICEID but 0 for SPECIALID, and with the old
  // stamp. The caller commits.
  void Product(int id, const QString& name, const char* retail, const char* cost, const char* special,
               const char* specialCost, bool perBarcode) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, SPECIALPRICE, SPECIALCOST, "
            "PERBARCODE, PRICEID, SPECIALID, VATINC, QUANTITY, QUANTITYTOTAL, UNIT, PLINKEDFLAG, LOGDATE) "
            "values (?, ?, 'FRUIT', ?, ?, ?, ?, ?, -1, 0, 'no', 1, 1, 'unit', false, ?)",
            {id, name, retail, cost, special, specialCost, perBarcode, kOld});
  }
  // Opens the form on screen with the full product list. The totals are waited for after showing
  // and again after the listing, so a test starts with none running.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 768);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    Inventory->ViewAllProducts();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // Loads the box afresh, so groups written by SQL are in it, and picks by key because two groups
  // share a name. ASSERT_GE leaves only this helper: after a failure the calling test still goes
  // on.
  void Choose(QComboBox* box, int id) {
    if (box == Inventory->PriceGroupBox)
      Inventory->LoadPriceGroups();
    else
      Inventory->LoadSpecialGroups();
    box->setCurrentIndex(box->findData(id));
    ASSERT_GE(box->currentIndex(), 0);
  }
  // A column of products 1 to 5 as text, read after a commit; money with two decimals.
  QStringList Values(const QString& column, bool money = false) {
    Form->CommitWork();
    QStringList out;
    // The column can be an SQL expression, such as SPECIALID joined to the special price. Rows
    // come in key order, so product n stands at index n - 1 while none before it is deleted.
    QSqlQuery q = ExecSql(Sql(), "select " + column + " from PRODUCT order by PRODUCTID");
    while (q.next())
      out << (q.value(0).isNull() ? QStringLiteral("<null>")
              : money          ? Currency::FromVariant(q.value(0)).Format(2)
                               : q.value(0).toString().trimmed());
    Commit();
    return out;
  }
  // Turns the stamps into "old" for a product left alone and "now" for one whose LOGDATE was
  // written.
  QStringList Stamped() { return Values("iif(LOGDATE = '2020-01-01 08:00:00', 'old', 'now')"); }
  QStringList Groups() {
    Form->CommitWork();
    QStringList out;
    // The brackets keep blanks at the ends of a name visible; an entry reads "100[Fruit]".
    QSqlQuery q = ExecSql(Sql(), "select PRICESPECIALID, '[' || DESCRIPTION || ']' from SPECIALPRICECAT order by 1");
    while (q.next()) out << q.value(0).toString() + q.value(1).toString();
    Commit();
    return out;
  }
  QStringList Names() {
    QStringList out;
    for (int r = 0; r < Inventory->Rows().Count(); ++r) out << Inventory->Rows().Value(r, "PRODUCTNAME").toString();
    return out;
  }
  // Puts the old stamp back on the whole table and applies the given assignments in the same
  // update. A caller with nothing else to set passes a column set to itself.
  void Reset(const QString& set) {
    ExecSql(Sql(), "update PRODUCT set LOGDATE = ?, " + set, {kOld});
    Commit();
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
};

TEST_F(InventoryPriceGroupsTest, MakingAndDeletingGroupsByTheirKey) {
  TViewPForm& f = Shown();
  const QStringList before = Groups();
  // A blank name makes nothing; leading blanks are kept.
  f.PGroupEdit->setText("   ");
  f.Button4->click();
  EXPECT_EQ(Groups(), before);
  f.PGroupEdit->setText("  Citrus");
  f.Button4Click();
  f.PriceGroupBox->hidePopup();
  EXPECT_EQ(Groups().size(), before.size() + 1);
  EXPECT_EQ(f.PriceGroupBox->currentText(), "  Citrus");
  // Counts by exact name and both flags, so the leading blanks must have reached the table and the
  // group must be a price group only.
  EXPECT_EQ(Scalar("select count(*) from SPECIALPRICECAT where DESCRIPTION = '  Citrus' and PRICEFLAG and not SPECIALFLAG")
                .toInt(),
            1);

  // The two kinds differ on purpose: members of a deleted price group go to -1 and keep their
  // stamps, those of a special group go to 0 and are stamped.
  const struct {
    const char* name;
    bool price;
    int chosen;          // the second of two groups of one name
    const char* setup;   // members: 1 and 2 in the chosen group, 4 in its namesake
    const char* question;
    const char* column;
    QStringList links, stamps;
    int gone;
  } cases[] = {
      {"price group: its products get -1, their stamps stay", true, 101,
       "update PRODUCT set PRICEID = iif(PRODUCTID in (1, 2), 101, iif(PRODUCTID = 4, 100, -1))",
       "Delete price group Fruit?", "PRICEID", {"-1", "-1", "-1", "100", "-1"}, QStringList(5, "old"), 101},
      {"special group: its products get 0 and are stamped, special prices stay", false, 201,
       "update PRODUCT set SPECIALID = iif(PRODUCTID in (1, 2), 201, iif(PRODUCTID = 4, 200, 0))",
       "Delete special group Weekend?", "SPECIALID", {"0", "0", "0", "200", "0"}, {"now", "now", "old", "old", "old"},
       201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears memberships and stamps first; the setup then fills the chosen group without touching
    // the stamps, so a "now" can only come from the command.
    Reset("PRICEID = -1, SPECIALID = 0");
    ExecSql(Sql(), c.setup);
    Commit();
    Choose(c.price ? f.PriceGroupBox : f.SpecialGroupBox, c.chosen);
    // Declined first: nothing changes.
    Dialogs->ExpectMessage(c.question, platform::mrNo);
    // Button3 deletes the chosen price group, Button6 the chosen special group.
    c.price ? f.Button3Click() : f.Button6Click();
    EXPECT_TRUE(Groups().contains(QString::number(c.gone) + (c.price ? "[Fruit]" : "[Weekend]")));
    Dialogs->ExpectMessage(c.question, platform::mrYes);
    c.price ? f.Button3Click() : f.Button6Click();
    // No queued dialog may be left over, so both questions were really asked.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    // For the price group the setup gives 101, 101, -1, 100, -1 and the command must leave -1, -1,
    // -1, 100, -1. Product 4 in the namesake is the one that shows the key was used.
    EXPECT_EQ(Values(c.column), c.links);
    EXPECT_EQ(Stamped(), c.stamps);
    const QStringList left = Groups();
    EXPECT_FALSE(left.contains(QString::number(c.gone) + (c.price ? "[Fruit]" : "[Weekend]")));
    EXPECT_TRUE(left.contains(c.price ? "100[Fruit]" : "200[Weekend]"));
    EXPECT_EQ(Values("SPECIALPRICE", true), (QStringList{"0.00", "12.34", "0.00", "12.99", "7.00"}));
    // The view of the deleted group lists nothing.
    EXPECT_EQ(f.SearchInt, c.price ? 8 : 9);
    EXPECT_EQ(f.Rows().Count(), 0);
  }
  // Nothing chosen: asked for, on the group's tab.
  f.PriceGroupBox->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Please select a price group");
  f.Button3Click();
  // The message also leads to the tab where the group is chosen.
  EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
}

TEST_F(InventoryPriceGroupsTest, CreatingAndDeletingAskRight40) {
  // Takes right 40 from the user, so both commands below must ask for somebody who has it. The
  // cancelled prompts stand for a refusal.
  ExecSql(Sql(), "delete from ACCESS where USERID = ? and ACCESSNUMBER = 40", {kHolder});
  Commit();
  TViewPForm& f = Shown();
  f.PGroupEdit->setText("Citrus");
  Dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  f.Button4Click();
  Choose(f.PriceGroupBox, 100);
  Dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  f.Button3Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Six is the number of groups from SetUp: Citrus was not made and Fruit was not deleted.
  EXPECT_EQ(Groups().size(), 6);
}

TEST_F(InventoryPriceGroupsTest, MembersJoinAndLeaveTheChosenGroup) {
  TViewPForm& f = Shown();
  // The cases build on one another, so their order matters. Products 1 and 3 join group 101, then
  // 5 does, and then 1 and 5 leave, which keeps 101 on product 3 alone. The special-group cases
  // follow the same way.
  const struct {
    const char* name;
    std::function<void(TViewPForm&)> run;
    QList<int> selected;
    QStringList dialogs;
    const char* column;
    bool money;
    QStringList expected, stamps;
  } cases[] = {
      {"into the second Fruit price group",
       [](TViewPForm& v) { v.Addall1Click(); },
       {1, 3},
       {"Add selected products to price group Fruit?"},
       "PRICEID", false, {"101", "-1", "101", "-1", "-1"}, {"now", "old", "now", "old", "old"}},
      {"the product under the cursor into the price group",
       [](TViewPForm& v) {
         // Moves the cursor without selecting anything; Add1Click takes the product under it,
         // while Addall1Click takes the selection.
         v.LocateProduct(5);
         v.Add1Click();
       },
       {},
       {"Add Elder to price group Fruit?"},
       "PRICEID", false, {"101", "-1", "101", "-1", "101"}, {"old", "old", "old", "old", "now"}},
      {"out of the price group",
       [](TViewPForm& v) { v.Removefromgroup1Click(); },
       {1, 5},
       {},
       "PRICEID", false, {"-1", "-1", "101", "-1", "-1"}, {"now", "old", "old", "old", "now"}},
      {"into the special group: a special price of 0 takes retail and cost, a per-barcode product stays out",
       [](TViewPForm& v) { v.Addalltospecilagroup1Click(); },
       {1, 2, 3},
       {"Add the selected products to the specials group Weekend?",
        "This product is sold per barcode and can not have a special price"},
       "SPECIALID || ':' || SPECIALPRICE || ':' || SPECIALCOST", false,
       {"201:10.0000:5.0000", "201:12.3400:8.0000", "0:0.0000:0.0000", "0:12.9900:6.5000", "0:7.0000:4.0000"},
       {"now", "now", "old", "old", "old"}},
      {"out of the special group: special price and cost stay",
       [](TViewPForm& v) { v.Removefromgroup2Click(); },
       {1, 2},
       {"Done"},
       "SPECIALID || ':' || SPECIALPRICE || ':' || SPECIALCOST", false,
       {"0:10.0000:5.0000", "0:12.3400:8.0000", "0:0.0000:0.0000", "0:12.9900:6.5000", "0:7.0000:4.0000"},
       {"now", "now", "old", "old", "old"}},
  };
  // Both groups are chosen once, and the cases rely on the boxes keeping that choice.
  Choose(f.PriceGroupBox, 101);
  Choose(f.SpecialGroupBox, 201);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the stamps go back to old. Memberships stay, since the next case starts from them.
    Reset("PRODUCTNAME = PRODUCTNAME");
    f.ViewAllProducts();
    if (!c.selected.isEmpty()) Select(c.selected);
    // Notices are queued in the same way as questions, with Yes as the answer for both.
    for (const QString& d : c.dialogs) Dialogs->ExpectMessage(d, platform::mrYes);
    c.run(f);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Values(c.column, c.money), c.expected);
    EXPECT_EQ(Stamped(), c.stamps);
  }
  // No selection, no group: told, nothing written.
  f.ViewAllProducts();
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage(kSelect);
  f.Addalltospecilagroup1Click();
  // With a product selected, the missing group is what stops the command now.
  Select({4});
  f.SpecialGroupBox->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Please select a special group");
  f.Addalltospecilagroup1Click();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet4);
  // A product another till removed meanwhile.
  Choose(f.SpecialGroupBox, 200);
  Select({4, 5});
  // The product goes after it was selected, so the command still holds its key and finds no row
  // for it.
  ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 5");
  Commit();
  Dialogs->ExpectMessage("Add the selected products to the specials group Weekend?", platform::mrYes);
  Dialogs->ExpectMessage("Product not found!");
  f.Addalltospecilagroup1Click();
  // Index 3 is product 4. It joins group 200 although its neighbour in the selection was gone: a
  // missing product is reported and does not undo the others.
  EXPECT_EQ(Values("SPECIALID").value(3), "200");
}

TEST_F(InventoryPriceGroupsTest, SetPriceOfTheProductUnderTheCursor) {
  TViewPForm& f = Shown();
  Choose(f.SpecialGroupBox, 202);
  // The warning goes by the product's own cost price: 11 lies above the cost of 9.5 just entered
  // but below Banana's 12. It does not stop the storing. The refused and cancelled entries leave
  // product 5 at 7 and 4, even when the price of 6 was good and only the cost was not.
  const struct {
    const char* name;
    int product;
    QStringList inputs;    // price, then cost; "<cancel>" cancels
    QStringList messages;  // in order, after the inputs
    QString stored;        // SPECIALID:SPECIALPRICE:SPECIALCOST of the product afterwards
  } cases[] = {
      {"below cost: warned and stored", 2, {"11", "9.5"},
       {"Please note. The selling price can not be less than the cost price."}, "202:11.0000:9.5000"},
      {"an empty cost is 0", 4, {"13.49", ""}, {}, "202:13.4900:0.0000"},
      {"a price that is no amount", 5, {"cheap"}, {"Only enter currency values"}, "0:7.0000:4.0000"},
      {"a cost that is no amount", 5, {"6", "x"}, {"Only enter currency values"}, "0:7.0000:4.0000"},
      {"cancelled", 5, {"<cancel>"}, {}, "0:7.0000:4.0000"},
      {"sold per barcode", 3, {}, {"This product is sold per barcode and can not have a special price"},
       "0:0.0000:0.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.ViewAllProducts();
    ASSERT_TRUE(f.LocateProduct(c.product));
    // "Enter the" fits both prompts, so the inputs answer them in turn, price first and cost
    // second. A cancelled price is followed by no cost prompt.
    for (const QString& in : c.inputs)
      Dialogs->ExpectInput("Enter the", in == "<cancel>" ? std::nullopt : std::optional<QString>(in));
    for (const QString& m : c.messages) Dialogs->ExpectMessage(m);
    f.Button13->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    // Group, price and cost are read together, so a price stored without its group would show.
    EXPECT_EQ(Values("SPECIALID || ':' || SPECIALPRICE || ':' || SPECIALCOST").value(c.product - 1), c.stored);
  }
  // The price box offers the product's special price, the cost box its cost price; Enter in the grid with
  // "Set Price On Enter" runs the same command.
  f.ViewAllProducts();
  ASSERT_TRUE(f.LocateProduct(5));
  f.cbSpecialPrice->setChecked(true);
  // The check box and the menu entry stand for one setting, and ticking the box must tick the
  // entry.
  EXPECT_TRUE(f.SetPriceOnEnter1->isChecked());
  Dialogs->ExpectInput("Enter the special price - Retail", QString("8"));
  Dialogs->ExpectInput("Enter the adjusted cost price", QString("4"));
  QTest::keyClick(f.DBGrid1, Qt::Key_Return);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The record of shown dialogs keeps the value each one offered. The last two are the price and
  // the cost prompt, in that order.
  const auto& shown = Dialogs->ShownDialogs();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(Currency::FromString(shown[shown.size() - 2].value).Format(2), "7.00");
  EXPECT_EQ(Currency::FromString(shown.back().value).Format(2), "4.00");
  // The 8 typed over the offered 7.00 is what gets stored.
  EXPECT_EQ(Values("SPECIALPRICE", true).value(4), "8.00");
}

TEST_F(InventoryPriceGroupsTest, RoundingSpecialPricesWritesTheDaysLines) {
  TViewPForm& f = Shown();
  // The rounds run on the prices the round before left. Date goes from 12.99 to 12.99 with 99, to
  // 12.50 with 50 and to 12.95 with 95. Apple is selected throughout, but its special price of 0
  // means it has none, so it stays 0.
  const struct {
    const char* name;
    const char* digits;
    const char* message;  // nullptr: none
    QStringList prices;   // SPECIALPRICE of products 1 to 5 afterwards
  } cases[] = {
      {"one digit", "5", "Enter two digits for rounding - example 95", {"0.00", "12.34", "0.00", "12.99", "7.00"}},
      {"no number", "ab", "Only enter real values", {"0.00", "12.34", "0.00", "12.99", "7.00"}},
      {"00 does nothing", "00", nullptr, {"0.00", "12.34", "0.00", "12.99", "7.00"}},
      {"99: 12.34 gives 12.99, 0 stays 0", "99", nullptr, {"0.00", "12.99", "0.00", "12.99", "7.00"}},
      {"50: 12.99 gives 12.50; 95: 7.00 gives 7.95", "50", nullptr, {"0.00", "12.50", "0.00", "12.50", "7.00"}},
      {"95", "95", nullptr, {"0.00", "12.95", "0.00", "12.95", "7.95"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.ViewAllProducts();
    // Elder is selected only in the last round, which is why its 7.00 stands until 95 makes it
    // 7.95.
    Select(QString(c.digits) == QLatin1String("95") ? QList<int>{1, 2, 4, 5} : QList<int>{1, 2, 4});
    f.edtSpecialRound->setText(c.digits);
    if (c.message) Dialogs->ExpectMessage(c.message);
    f.Button23->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Values("SPECIALPRICE", true), c.prices);
  }
  // Each change has its line on the day's sheet; the product without a special price has none.
  Form->CommitWork();
  // The lines are found through the sheet they hang on, by the name built from the fixed date.
  // Ordering by TRACKQTYID gives them in the order of their keys.
  QSqlQuery q = ExecSql(Sql(),
                        "select T.PRODUCTID, T.RETAILTYPE, T.PRODRETAILOLD, T.PRODRETAILNEW, T.PRODCOSTOLD, T.PRODCOSTNEW, "
                        "T.USER_NOTE, T.ITEMCODE, S.STOCKTAKE_TYPE, S.PROCESS_STATUS from TRACKQTYUPDATE T "
                        "join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                        "where S.STOCKTAKE = 'Price updates 09/03/2026' and T.PRICEUPDATE order by T.TRACKQTYID");
  QStringList lines;
  while (q.next()) {
    QStringList l{q.value(0).toString(), q.value(1).toString()};
    // Columns 2 to 5 are the old and new price and the old and new cost. They are written with two
    // decimals so that the expected text does not depend on the stored scale.
    for (int i = 2; i <= 5; ++i) l << Currency::FromVariant(q.value(i)).Format(2);
    l << q.value(6).toString() << q.value(7).toString() << q.value(8).toString() << q.value(9).toString();
    lines << l.join('|');
  }
  Commit();
  const QString tail = "|Set Special Price";
  // Two lines come from 99, two from 50 and three from 95; the refused digits and 00 leave none.
  // Date has a line for 12.99 to 12.99 too, so a line is written even when the price comes out the
  // same. Old and new cost are equal because only the price is rounded.
  EXPECT_EQ(lines, (QStringList{"2|SPECIALPRICE|12.34|12.99|8.00|8.00" + tail + "|6002|priceUpdate|Complete",
                                "4|SPECIALPRICE|12.99|12.99|6.50|6.50" + tail + "||priceUpdate|Complete",
                                "2|SPECIALPRICE|12.99|12.50|8.00|8.00" + tail + "|6002|priceUpdate|Complete",
                                "4|SPECIALPRICE|12.99|12.50|6.50|6.50" + tail + "||priceUpdate|Complete",
                                "2|SPECIALPRICE|12.50|12.95|8.00|8.00" + tail + "|6002|priceUpdate|Complete",
                                "4|SPECIALPRICE|12.50|12.95|6.50|6.50" + tail + "||priceUpdate|Complete",
                                "5|SPECIALPRICE|7.00|7.95|4.00|4.00" + tail + "||priceUpdate|Complete"}));
  // Without a selection: told.
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage(kSelect);
  f.Button23Click();
}

TEST_F(InventoryPriceGroupsTest, GroupViewsTheirReRunAndFindOnSpecial) {
  ExecSql(Sql(), "update PRODUCT set PRICEID = 100, SPECIALID = 202 where PRODUCTID in (2, 4)");
  // Elder goes into the other Fruit group, so a view that went by name would list it with Banana
  // and Date.
  ExecSql(Sql(), "update PRODUCT set PRICEID = 101 where PRODUCTID = 5");
  Commit();
  TViewPForm& f = Shown();
  // Nothing chosen.
  Dialogs->ExpectMessage("Please select a price group");
  // No group has been chosen yet, so both view buttons must ask for one and turn to the tab with
  // its box.
  f.Button5->click();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);
  Dialogs->ExpectMessage("Please select a special group");
  f.Button8->click();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet4);

  Choose(f.PriceGroupBox, 100);
  f.Button5->click();
  EXPECT_EQ(Names(), (QStringList{"Banana", "Date"}));
  EXPECT_EQ(f.SearchInt, 8);
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by price group");
  WaitTotals();
  EXPECT_EQ(f.ItemCountLabel->text().toLower(), "item count 2");
  // A re-run shows the group again, with a change another till made.
  ExecSql(Sql(), "update PRODUCT set PRICEID = 100 where PRODUCTID = 1");
  Commit();
  // Runs the current view again from the store, so Apple, put into the group behind the form's
  // back, appears without the group being chosen anew.
  f.sortSearch();
  EXPECT_EQ(Names(), (QStringList{"Apple", "Banana", "Date"}));
  EXPECT_EQ(f.SearchInt, 8);

  Choose(f.SpecialGroupBox, 202);
  f.Button8->click();
  EXPECT_EQ(Names(), (QStringList{"Banana", "Date"}));
  EXPECT_EQ(f.SearchInt, 9);
  EXPECT_EQ(f.laSortOrder->text(), "Sorted by special group");
  // The same holds for special groups: SearchInt 9 must bring back the group view and not the full
  // list.
  f.sortSearch();
  EXPECT_EQ(Names(), (QStringList{"Banana", "Date"}));

  // Products whose special price is not 0.
  f.CountedQueryString = "something";
  f.Button24->click();
  WaitTotals();
  // Elder is listed although it is in no special group: the price decides, not the membership.
  EXPECT_EQ(Names(), (QStringList{"Banana", "Date", "Elder"}));
  // The member was given a text beforehand, so finding it empty shows that the command cleared it.
  EXPECT_TRUE(f.CountedQueryString.isEmpty());
  EXPECT_EQ(f.PageControl1->currentIndex(), 0);
  // The command leaves its condition in the search fields, where it reads SPECIALPRICE <> 0.
  EXPECT_EQ(f.FieldBox->currentText(), "SPECIALPRICE");
  EXPECT_EQ(f.CompareBox->currentText(), "<>");
  EXPECT_EQ(f.FieldSearchEdit->text(), "0");
}

TEST_F(InventoryPriceGroupsTest, TheSpecialsEditorOpensForTheChosenGroup) {
  TViewPForm& f = Shown();
  f.SpecialGroupBox->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Please select a special group to edit");
  f.Button9->click();
  // The second of two groups of one name is the one edited.
  Choose(f.SpecialGroupBox, 201);
  Dialogs->ExpectModal("TSpecialSettingsForm", [](platform::Form& form) {
    // The cast relies on the class name given to ExpectModal. The checks run while the editor is
    // open, after the opener has filled in its fields.
    auto& e = static_cast<TSpecialSettingsForm&>(form);
    EXPECT_EQ(e.SpecialID, 201);
    EXPECT_TRUE(e.Edit_Flag);
    return platform::mrOk;
  });
  f.Button9->click();
  // A group another till deleted meanwhile.
  ExecSql(Sql(), "delete from SPECIALPRICECAT where PRICESPECIALID = 201");
  Commit();
  Dialogs->ExpectMessage("Special group was not found");
  // The box still shows group 201, but its row is gone, so the command must look it up again and
  // report it instead of opening the editor.
  f.Button9->click();
  // "New" and "Promotions": a new special; the list is read again afterwards.
  int added = 300;
  for (QPushButton* b : {f.Button7, f.Button12}) {
    // Adding a group inside the modal plays the part of an editor that saved one. The keys run 301
    // and 302, and both groups are called Added.
    Dialogs->ExpectModal("TSpecialSettingsForm", [this, &added](platform::Form& form) {
      auto& e = static_cast<TSpecialSettingsForm&>(form);
      EXPECT_FALSE(e.Edit_Flag);
      EXPECT_FALSE(e.ShowCombo);
      Group(++added, "Added", false);
      return platform::mrOk;
    });
    b->click();
  }
  EXPECT_EQ(Dialogs->Pending(), 0u);
  QStringList names;
  for (int i = 0; i < f.SpecialGroupBox->count(); ++i) names << f.SpecialGroupBox->itemText(i);
  // The box lists special groups only, by name. Weekend appears once because 201 was deleted, and
  // the two Added groups show that the list was read again after the editor closed.
  EXPECT_EQ(names, (QStringList{"Added", "Added", "Happy hour", "Weekend"}));
}

TEST_F(InventoryPriceGroupsTest, AFailureInsideTheUnitChangesNothing) {
  ExecSql(Sql(), "create exception E_SPECIAL_REFUSED 'special refused'");
  Commit();
  // Refuses only an update that changes the SpecialID of product 4, so other writes to that
  // product still go through. The exception it names was committed first.
  ExecSql(Sql(), "create trigger T_REFUSE_SPECIAL for PRODUCT before update as begin "
                 "if (new.PRODUCTID = 4 and new.SPECIALID <> old.SPECIALID) then exception E_SPECIAL_REFUSED; end");
  Commit();
  TViewPForm& f = Shown();
  Choose(f.SpecialGroupBox, 200);
  // Products stand on both sides of the one that is refused, so a unit that kept its earlier part
  // would show in the checks below.
  Select({1, 2, 4, 5});
  Dialogs->ExpectMessage("Add the selected products to the specials group Weekend?", platform::mrYes);
  Dialogs->ExpectMessage("special refused");
  f.Addalltospecilagroup1Click();
  EXPECT_EQ(Values("SPECIALID"), QStringList(5, "0"));
  // Joining would have copied Apple's retail price of 10 into its empty special price; 0.00 shows
  // that this was taken back as well.
  EXPECT_EQ(Values("SPECIALPRICE", true), (QStringList{"0.00", "12.34", "0.00", "12.99", "7.00"}));
  EXPECT_EQ(Stamped(), QStringList(5, "old"));
  // Deleting a group whose product refuses: the group stays as well.
  ExecSql(Sql(), "update PRODUCT set SPECIALID = 200 where PRODUCTID = 1");
  // Switches the trigger off and commits, so that product 4 can be put into the group, and then
  // switches it on again for the delete.
  ExecSql(Sql(), "alter trigger T_REFUSE_SPECIAL inactive");
  Commit();
  ExecSql(Sql(), "update PRODUCT set SPECIALID = 200 where PRODUCTID = 4");
  ExecSql(Sql(), "alter trigger T_REFUSE_SPECIAL active");
  Commit();
  Dialogs->ExpectMessage("Delete special group Weekend?", platform::mrYes);
  Dialogs->ExpectMessage("special refused");
  f.Button6Click();
  EXPECT_TRUE(Groups().contains("200[Weekend]"));
  // Both members still point to 200: the group and its links go together or not at all.
  EXPECT_EQ(Values("SPECIALID"), (QStringList{"200", "0", "0", "200", "0"}));
}

TEST_F(InventoryPriceGroupsTest, Screenshots) {
  ExecSql(Sql(), "update PRODUCT set PRICEID = 100, SPECIALID = 202 where PRODUCTID in (2, 4)");
  Commit();
  TViewPForm& f = Shown();
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 768), "inventory-price-groups");
  // The form is set back to 1024 by 768, the size at which the two pictures are taken.
  f.resize(1024, 768);
  f.show();
  Choose(f.PriceGroupBox, 100);
  f.PGroupEdit->setText("Citrus");
  f.Button5Click();
  f.PageControl1->setCurrentWidget(f.TabSheet3);
  // Totals and pending events are dealt with first, so that the picture shows the finished screen.
  WaitTotals();
  QApplication::processEvents();
  testsupport::Screenshot(f, "inventory-price-groups");
  Choose(f.SpecialGroupBox, 202);
  f.Button8Click();
  f.PageControl1->setCurrentWidget(f.TabSheet4);
  WaitTotals();
  QApplication::processEvents();
  testsupport::Screenshot(f, "inventory-specials");
}

// ---- through the server ----

class InventoryPriceGroupsServerTest : public InventoryPriceGroupsTest {
protected:
  // Sends SetUp to the private server. The tests of the base fixture are not run again for this
  // class; only those declared with its own name use it.
  bool ThroughServer() const override { return true; }
};

TEST_F(InventoryPriceGroupsServerTest, JoiningThroughTheServerAndWithTheServerGone) {
  TViewPForm& f = Shown();
  Choose(f.SpecialGroupBox, 200);
  Select({1, 2});
  Dialogs->ExpectMessage("Add the selected products to the specials group Weekend?", platform::mrYes);
  f.Addalltospecilagroup1Click();
  EXPECT_EQ(Values("SPECIALID"), (QStringList{"200", "200", "0", "0", "0"}));
  Select({4});
  // The server goes away after the selection is made, so the command itself meets the lost
  // connection. Only the message about it is queued: the command gets no further than that, not
  // even to the usual question.
  Server->Kill();
  Dialogs->ExpectMessage("The connection to the database server was lost.");
  EXPECT_NO_THROW(f.Addalltospecilagroup1Click());
  Server->Restart();
  // Read after the restart: product 4 is still in no group, and the two that joined earlier kept
  // their membership.
  EXPECT_EQ(Values("SPECIALID"), (QStringList{"200", "200", "0", "0", "0"}));
  // Lists the products afresh from the restarted server before selecting again, and then the same
  // command must work in the same form.
  f.sortSearch();
  Select({4});
  Dialogs->ExpectMessage("Add the selected products to the specials group Weekend?", platform::mrYes);
  f.Addalltospecilagroup1Click();
  EXPECT_EQ(Values("SPECIALID"), (QStringList{"200", "200", "0", "200", "0"}));
}

}  // namespace
