// "Add product to Button", "Discount Button" and "Your Top 40 Items" on a store database.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Clock.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/QuestionU.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/DiscountU.h"
#include "pos/sales/ProductUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/UpsellU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace entrytest;

// Drives the product link dialog, the modifier questions, the discount dialog and the top forty
// window against a store database, then checks the rows they leave in BUTTONS and DISCOUNT.
// Editing() puts the edited button's name, page and caption into the shared Cash form, and the
// product form works from those fields. Expected messages and modal forms are scripted on Dialogs
// before the call that raises them, together with the answer to give. Tests call the click
// handlers directly and read the result back with ButtonRow() and Discounts().
class ButtonLinkTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    InstallButtonPages();
    // Fixes "now" at 20 March 2026, 15:00, so that anything reading this clock gets the same date
    // on each run.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(15, 0)));
  }
  void TearDown() override {
    platform::Clock::Reset();
    // These hooks are static and SelectLinks is shared, so a value left here would outlive the
    // fixture and reach the next test.
    TCashFormHooks::MoveButtonPage = nullptr;
    TCashFormHooks::SaveButtonPositions = nullptr;
    SelectLinks.ShowUpsell = nullptr;
    EntryTest::TearDown();
  }
  // The button being edited: (name, page) with its caption as the sales screen holds it.
  void Editing(const QString& name, int page, const QString& caption) {
    Cash->ButtonName = name;
    Cash->PageNum = page;
    Cash->ButtonCaption = caption;
  }
  // Returns the first column in display order, so comparing it with a list checks the sorting as
  // well as the matches.
  QStringList GridNames(const TProductForm& form) {
    QStringList names;
    for (int r = 0; r < form.ProductGrid->rowCount(); ++r) names << form.ProductGrid->item(r, 0)->text();
    return names;
  }
  // Gives -1 for a name that is not listed; setCurrentCell would then leave no current cell.
  int RowOf(const TProductForm& form, const QString& name) { return int(GridNames(form).indexOf(name)); }
  // Yields caption, product id and VISIBLE as text, or an empty list when the page has no such
  // button. A null PRODUCTID reads as 0, the same as an unlinked button.
  QVariantList ButtonRow(const QString& name, int page) {
    QSqlQuery q = ExecSql(Sql(), "select CAPTION, PRODUCTID, VISIBLE from BUTTONS where NAME = ? and PAGE = ?",
                          {name, page});
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toInt(), q.value(2).toString()};
  }
  // A count query returns one row even when nothing matches, so the result of next() needs no
  // check.
  int Discounts(const QString& caption, int page) {
    QSqlQuery q = ExecSql(Sql(), "select count(*) from DISCOUNT where CAPTION = ? and PAGE = ?", {caption, page});
    q.next();
    return q.value(0).toInt();
  }
};

// The names hold characters with a special meaning in SQL patterns or literals. As a wildcard "%"
// would list all six products, and "a_b" would find "AXB" beside "A_B".
TEST_F(ButtonLinkTest, TheProductSearchTakesTheTypedTextLiterally) {
  int id = 400;
  for (const char* name : {"50% off", "5 for 4", "A_B", "AXB", "O'Brien", "Back\\slash"})
    Product({.id = ++id, .name = name});
  TProductForm form(Cash.get());
  const struct {
    // Besides the special characters, the cases show that case is ignored ("o'b" finds "O'Brien")
    // and that outer blanks are trimmed: "  5 " finds both names containing a 5, with "5 for 4"
    // sorted before "50% off".
    const char* typed;
    QStringList names;
  } cases[] = {
      {"%", {"50% off"}},
      {"_", {"A_B"}},
      {"a_b", {"A_B"}},
      {"o'b", {"O'Brien"}},
      {"\\", {"Back\\slash"}},
      {"  5 ", {"5 for 4", "50% off"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Setting the text is enough to refresh the grid; no search handler is called.
    form.edtSearch->setText(c.typed);
    EXPECT_EQ(GridNames(form), c.names);
  }
  // The last search left two rows, so six rows show that this drops the search condition.
  form.ShowAllClick();
  EXPECT_EQ(form.ProductGrid->rowCount(), 6);
}

// Yes takes the product's name, No keeps the caption, and both store the link and remove the
// discount. Cancel leaves the button and its discount untouched. A blank caption is asked about as
// "No Name", and that text is stored even when the answer is No.
TEST_F(ButtonLinkTest, LinkingAProductAsksBeforeRenamingAndDropsTheOldDiscount) {
  Product({.id = 500, .name = "Tea"});
  const struct {
    const char* what;
    const char* caption;  // the button's caption before
    int answer;
    const char* question;
    const char* after;  // caption after; null: nothing written
  } cases[] = {
      {"rename", "Old", platform::mrYes, "Change name \"Old\" to \"Tea\"?", "Tea"},
      {"keep the name", "Old", platform::mrNo, "Change name \"Old\" to \"Tea\"?", "Old"},
      {"cancel", "Old", platform::mrCancel, "Change name \"Old\" to \"Tea\"?", nullptr},
      {"blank caption", "", platform::mrNo, "Change name \"No Name\" to \"Tea\"?", "No Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from one unlinked button with one discount; rows left by the case before
    // would spoil the counts.
    ExecSql(Sql(), "delete from BUTTONS");
    ExecSql(Sql(), "delete from DISCOUNT");
    Button({.name = "BitBtn3", .page = 4, .pid = 0, .caption = c.caption});
    ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (-1, 0, 10, ?, 4)",
            {QString(c.caption)});
    Editing("BitBtn3", 4, c.caption);
    TProductForm form(Cash.get());
    ASSERT_TRUE(form.Prepare(*Cash));
    EXPECT_EQ(form.edtButtonName->text(), c.caption);
    form.ProductGrid->setCurrentCell(RowOf(form, "Tea"), 0);
    EXPECT_EQ(form.StatusLine->text(), QString("Add Tea,  Price =   R10.00 To \"%1\" Button")
                                           .arg(QString(c.caption).isEmpty() ? "No Name" : c.caption));
    Dialogs->ExpectMessage(c.question, c.answer);
    form.OKButtonClick();
    if (!c.after) {
      // After Cancel the product id is still 0 and the discount row still exists, so nothing was
      // written before the question was answered.
      EXPECT_EQ(ButtonRow("BitBtn3", 4), (QVariantList{c.caption, 0, "true"}));
      EXPECT_EQ(Discounts(c.caption, 4), 1);
      continue;
    }
    EXPECT_EQ(ButtonRow("BitBtn3", 4), (QVariantList{c.after, 500, "true"}));
    EXPECT_EQ(Discounts(c.caption, 4), 0);  // a newly linked product starts without a button discount
    EXPECT_EQ(form.lblProductName->text(), "Tea");
  }
}

// "Define For Product" opens the modifier questions of the product chosen in the list, "Define Global"
// those of every product; both may place the options as buttons of the page.
TEST_F(ButtonLinkTest, TheModifierButtonsOpenTheQuestionsOfTheProductOrOfAll) {
  Product({.id = 500, .name = "Tea"});
  Button({.name = "BitBtn3", .page = 4, .pid = 0, .caption = "Old"});
  Editing("BitBtn3", 4, "Old");
  TProductForm form(Cash.get());
  ASSERT_TRUE(form.Prepare(*Cash));
  form.ProductGrid->setCurrentCell(RowOf(form, "Tea"), 0);
  // The product stays selected in the grid for both buttons, yet the global one must open with
  // product id -1 instead of 500.
  for (const auto& [button, pid, label] : {std::tuple{form.btnDefineProduct, 500, "Tea"},
                                           std::tuple{form.btnDefineGlobal, -1, "Global View"}}) {
    SCOPED_TRACE(label);
    // The lambda runs inside click(), while the modal form is open. The init-captures copy the
    // structured bindings into ordinary variables of the lambda.
    Dialogs->ExpectModal("TQuestionForm", [pid = pid, label = label](platform::Form& f) {
      auto& q = static_cast<TQuestionForm&>(f);
      EXPECT_EQ(q.PID, pid);
      EXPECT_EQ(q.NameLabel->text(), label);
      // isHidden() tells whether the button itself was hidden. isVisible() would also be false
      // merely because the form has not been shown.
      EXPECT_FALSE(q.CreateButtonsButton->isHidden());
      EXPECT_FALSE(q.SelectAllButton->isHidden());
      return int(platform::mrOk);
    });
    button->click();
    // Zero pending expectations proves that the form was opened; without this the checks in the
    // lambda could be skipped unnoticed.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(ButtonLinkTest, AProductAlreadyOnThePageIsLinkedAgainOnlyAfterTheWarning) {
  Product({.id = 500, .name = "Tea"});
  Button({.name = "BitBtn1", .page = 4, .pid = 500, .caption = "Tea"});
  Button({.name = "BitBtn2", .page = 4, .pid = 0, .caption = "Tea too"});
  // No has to come first: it leaves BitBtn2 unlinked, so the Yes pass starts from the same state.
  // The other way round the product id would already be 500.
  for (int answer : {platform::mrNo, platform::mrYes}) {
    Editing("BitBtn2", 4, "Tea too");
    TProductForm form(Cash.get());
    ASSERT_TRUE(form.Prepare(*Cash));
    form.ProductGrid->setCurrentCell(RowOf(form, "Tea"), 0);
    Dialogs->ExpectMessage("The Product Tea is already assigned to the Tea button! Do you want to continue?", answer);
    // The rename question follows only once the warning is accepted. Answering No to it keeps "Tea
    // too" while the link is still stored.
    if (answer == platform::mrYes) Dialogs->ExpectMessage("Change name", platform::mrNo);
    form.OKButtonClick();
    EXPECT_EQ(ButtonRow("BitBtn2", 4), (QVariantList{"Tea too", answer == platform::mrYes ? 500 : 0, "true"}));
  }
}

// Each setting is stored by its own handler without OKButtonClick, and Prepare() returns false for
// a button that opens a sub page.
TEST_F(ButtonLinkTest, ButtonSettingsAreWrittenOneByOneAndASubMenuIsNotEdited) {
  Product({.id = 500, .name = "Tea"});
  Button({.name = "BitBtn1", .page = 4, .pid = 500, .caption = "Tea"});
  Button({.name = "BitBtn2", .page = 4, .caption = "Drinks", .subPage = 80, .subMenu = true});
  Editing("BitBtn2", 4, "Drinks");
  {
    // The block destroys this form before Cash is pointed at the next button.
    TProductForm form(Cash.get());
    Dialogs->ExpectMessage("Button is linked to a submenu");
    EXPECT_FALSE(form.Prepare(*Cash));
  }
  Editing("BitBtn1", 4, "Tea");
  TProductForm form(Cash.get());
  ASSERT_TRUE(form.Prepare(*Cash));
  EXPECT_EQ(form.lblPrice->text(), "R10.00");
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "add-product-to-button");
  form.cbPrintLocation->setCurrentText("Bar 2");
  form.SetPrintLocation(false);
  // "yes" for modifier is stored inverted: LISTPRICE becomes false, as checked below.
  form.cbModifier->setCurrentText("yes");
  form.SetModifierClick();
  form.cbShowPrice->setChecked(true);
  form.ShowPriceClick();
  EXPECT_TRUE(form.updateView);
  QSqlQuery q = ExecSql(Sql(), "select PRINTLOCATION, LISTPRICE, PRICEONBUTTON from BUTTONS where NAME = 'BitBtn1'");
  ASSERT_TRUE(q.next());
  // The location is stored in a short form: "Bar 2" on screen is "bar2" in the table.
  EXPECT_EQ(q.value(0).toString(), "bar2");
  EXPECT_FALSE(q.value(1).toBool());
  EXPECT_TRUE(q.value(2).toBool());
  Dialogs->ExpectMessage("Button print location was cleared");
  form.SetPrintLocation(true);
  // A button that has gone meanwhile.
  Editing("BitBtn9", 4, "Gone");
  // Only Cash was changed, not the open form, so the handler must look up the button named there
  // at the moment of the click, not the one from Prepare().
  Dialogs->ExpectMessage("Button was not found");
  form.SetModifierClick();
}

// Retail price is 20.00 and cost price 8.00. Price and percent describe the same discount, so
// typing a price recalculates the percent, and the three dialogs below share the one DISCOUNT row
// of button "Tea" on page 4.
TEST_F(ButtonLinkTest, TheDiscountDialogReadsCentsFromThePadAndKeepsOneRowPerButton) {
  RDiscountButton button{"Tea", 4, 500, "Tea", platform::Currency::FromString(u"20"),
                         platform::Currency::FromString(u"8"), "R"};
  TDiscountForm form(nullptr, button);
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "discount-button");
  EXPECT_EQ(form.edtPercent->text(), "0");
  EXPECT_EQ(form.Curr1.Format(2), "20.00");
  form.AddButtonClick();  // no discount: nothing to ask or store
  // A price typed on the pad: its last two digits are cents.
  const struct {
    QList<int> keys;
    const char* price;
    const char* percent;
  } pads[] = {
      {{Qt::Key_5}, "0.05", "99.7500"},
      {{Qt::Key_1, Qt::Key_8, Qt::Key_0, Qt::Key_0}, "18.00", "10.0000"},
  };
  for (const auto& p : pads) {
    // One Backspace empties the whole price instead of removing a digit, so each case starts from
    // nothing.
    form.PriceKey(Qt::Key_Backspace);
    EXPECT_TRUE(form.edtPrice->text().isEmpty());
    for (int key : p.keys) form.PriceKey(key);
    EXPECT_EQ(form.Curr1.Format(2), p.price);
    EXPECT_EQ(form.edtPercent->text(), p.percent);
  }

  Dialogs->ExpectMessage("Add 10.0000% discount to \"Tea\" Button! Continue?", platform::mrYes);
  form.AddButtonClick();
  QSqlQuery q = ExecSql(Sql(), "select DISC, PRODUCTID from DISCOUNT where CAPTION = 'Tea' and PAGE = 4");
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10.0);
  EXPECT_EQ(q.value(1).toInt(), 500);

  // Again: the row is replaced, never doubled.
  TDiscountForm again(nullptr, button);
  again.show();
  // A new dialog for the same button loads the stored discount when shown.
  EXPECT_EQ(again.edtPercent->text(), "10.0000");
  again.edtPercent->setText("25");
  again.PercentChanged();
  // The question quotes the percent field as typed, "25%" here but "10.0000%" when it was
  // calculated from a price. The warning about the existing row comes second.
  Dialogs->ExpectMessage("Add 25% discount", platform::mrYes);
  Dialogs->ExpectMessage("There is already a 10.00% discount setup for this button! Do you want to continue?",
                         platform::mrYes);
  again.AddButtonClick();
  QSqlQuery n = ExecSql(Sql(), "select count(*), max(DISC) from DISCOUNT where CAPTION = 'Tea' and PAGE = 4");
  ASSERT_TRUE(n.next());
  // Checking count and maximum together shows that 25 took the place of 10 and was not added
  // beside it.
  EXPECT_EQ(n.value(0).toInt(), 1);
  EXPECT_DOUBLE_EQ(n.value(1).toDouble(), 25.0);

  // Prices the dialog refuses or asks about.
  TDiscountForm checks(nullptr, button);
  checks.show();
  checks.PriceKey(Qt::Key_Backspace);
  // 2500 on the pad is 25.00, above the retail price of 20.00, which is refused outright.
  for (int key : {Qt::Key_2, Qt::Key_5, Qt::Key_0, Qt::Key_0}) checks.PriceKey(key);
  Dialogs->ExpectMessage("The Discount is more than the Retail price of the product!");
  checks.AddButtonClick();
  checks.PriceKey(Qt::Key_Backspace);
  // 500 is 5.00, below the cost of 8.00; this is a question, and No ends the action.
  for (int key : {Qt::Key_5, Qt::Key_0, Qt::Key_0}) checks.PriceKey(key);
  Dialogs->ExpectMessage("The Discount is less than the cost price of the product! Continue?", platform::mrNo);
  checks.AddButtonClick();
  checks.edtPercent->setText("ten");
  Dialogs->ExpectMessage("Discount not in the right format!");
  checks.AddButtonClick();
  Dialogs->ExpectMessage("Clear the discount for Tea?", platform::mrYes);
  checks.ClearButtonClick();
  // The row removed here is the 25% one stored by the second dialog.
  EXPECT_EQ(Discounts("Tea", 4), 0);
}

TEST_F(ButtonLinkTest, TheTopFortyWindowListsChartsAndMakesButtons) {
  for (int id : {1, 2}) Product({.id = id, .name = QString("Product %1").arg(id)});
  // Sales on the 5th of February and of March fall into one bar of the day chart.
  const struct {
    // The same id serves as header, sold line and link, so each sale is one header with one
    // product.
    int id;
    int pid;
    QDateTime at;
    const char* comment;
    double qty;
    const char* total;
  } sales[] = {
      {1, 1, {{2026, 2, 25}, {9, 0}}, "closed", 2, "20"},
      {2, 1, {{2026, 3, 5}, {9, 30}}, "closed", 1, "10"},
      {3, 2, {{2026, 3, 5}, {14, 0}}, "credit", 1, "7"},
      {4, 2, {{2026, 2, 5}, {14, 0}}, "closed", 5, "35"},
  };
  for (const auto& s : sales) {
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) values (?, ?, ?, ?)",
            {s.id, s.at, s.comment, s.total});
    ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, ?, ?, 'FOOD')",
            {s.id, s.pid, QString("Product %1").arg(s.pid)});
    ExecSql(Sql(), "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST) "
                   "values (?, ?, ?, ?, ?, 0)",
            {s.id, s.id, s.id, s.qty, s.total});
  }
  // Committing makes the sales visible to readers outside this transaction.
  Db->MainTransaction.Commit();
  const QDate from(2026, 2, 20), to(2026, 3, 20);
  auto bars = [](const QList<upsell::RBar>& list) {
    QStringList out;
    for (const upsell::RBar& b : list) out << QString("%1:%2").arg(b.Key).arg(b.Total.Format(2));
    return out;
  };
  // Bars are keyed by day of the month. From 20 February, day 5 holds sales 2 and 3: 10 - 7 = 3,
  // as a credit is subtracted. Sale 4 lies before the range.
  EXPECT_EQ(bars(upsell::SoldPerDay(Sql(), from, to, 0)), (QStringList{"5:3.00", "25:20.00"}));
  // Starting on 1 February brings in sale 4, so day 5 becomes 3 + 35 = 38.
  EXPECT_EQ(bars(upsell::SoldPerDay(Sql(), QDate(2026, 2, 1), to, 0)), (QStringList{"5:38.00", "25:20.00"}));
  // The last argument is a product id, with 0 for all products. Product 2 has only its credit in
  // this range.
  EXPECT_EQ(bars(upsell::SoldPerDay(Sql(), from, to, 2)), (QStringList{"5:-7.00"}));
  // Store-wide per hour the headers count as stored; per product the credit counts negative.
  EXPECT_EQ(bars(upsell::SoldPerHour(Sql(), from, to, 0)), (QStringList{"9:30.00", "14:7.00"}));
  EXPECT_EQ(bars(upsell::SoldPerHour(Sql(), from, to, 2)), (QStringList{"14:-7.00"}));

  // The window on a sales screen that shows product page 6.
  Cash->show();
  Cash->PageNum = 6;
  TfrmUpsell window(Cash.get());
  bool loaded = false;
  // Set before show(), since loading finishes later through the event loop. The flag turns true
  // only if Loading() is already false when the callback runs.
  window.OnLoaded = [&] { loaded = !window.Loading(); };
  window.AdvGlowButton2->setVisible(true);
  window.show();
  // Keeps processing events while it waits, for up to ten seconds, so the load can complete.
  QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
  ASSERT_EQ(window.ListGrid->rowCount(), 2);
  EXPECT_EQ(window.ListGrid->item(0, 1)->text(), "Product 1");
  EXPECT_EQ(window.ListGrid->item(1, 1)->text(), "Product 2");
  EXPECT_EQ(window.lblPeriod->text().left(5), "From ");
  EXPECT_TRUE(testsupport::Fits(window));
  testsupport::Screenshot(window, "top-40-items");

  Dialogs->ExpectMessage("All the displayed buttons will be replaced", platform::mrYes);
  Dialogs->ExpectMessage("Button(s) added");
  // No rows are selected by the test, yet both listed products get a button. They go to page 6,
  // taken from Cash, in the order of the grid.
  window.AdvGlowButton2Click();
  // The first button is kept for the way back, so products start at BitBtn2.
  const QVariantList expected[] = {{"<== back", 0, "true"}, {"Product 1", 1, "true"}, {"Product 2", 2, "true"}};
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(ButtonRow(QString("BitBtn%1").arg(n), 6), expected[n - 1]);
  // The next button is hidden. If its row were absent, value(2) would give an invalid variant and
  // the check would fail without crashing.
  EXPECT_EQ(ButtonRow("BitBtn4", 6).value(2), "false");
}

// An empty result still reports that loading has finished, and the button then stops at the
// request to select products.
TEST_F(ButtonLinkTest, TheTopFortyWindowWithoutSalesMakesNoButtons) {
  TfrmUpsell window(Cash.get());
  bool loaded = false;
  window.OnLoaded = [&] { loaded = !window.Loading(); };
  window.show();
  QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
  EXPECT_EQ(window.ListGrid->rowCount(), 0);
  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" or \"Shift\" button");
  window.AdvGlowButton2Click();
}

}  // namespace
