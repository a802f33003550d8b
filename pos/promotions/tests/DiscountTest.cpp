// The cashier's discounts: the amount dialog's arithmetic, the line discount and cost-plus price on the
// line chosen in the grid within the limits of the rights, the custom discount, and the discounts-given
// window with its printed list.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "pos/core/MoneyHelpers.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/IndDiscU.h"
#include "pos/sales/TotalDiscountU.h"
#include "testsupport/LayoutCheck.h"

using namespace entrytest;

namespace {

// Checks the cashier's discounts from the bare arithmetic up to the printed list. TDiscountCalc
// and the money helpers are tested with plain numbers first. DiscountTest then scans three
// products, signs in a user, queues the answer to the amount dialog and gives the discount to a
// grid row, reading the result from the sale's lines. DiscountsGivenTest writes finished sales
// straight into the database and compares the window's rows, total and report text with them.
// Answers must be queued before the call that opens the dialog.
TEST(DiscountCalcTest, PercentAndAmountFollowEachOtherByMode) {
  // The same inputs on a base of 50 mean different things by mode. For a line discount the amount
  // is the price left: 10 % gives 45, and 40 means 20 % off. For a discount type it is what comes
  // off: 5, and 40 means 80 %. Cost plus adds to the base, 55, so 40 is -20 %. A service charge is
  // the share itself, 5.
  const struct {
    const char* mode;
    bool cost, service, custom;
    double fromTen;    // the amount of 10 % on a base of 50
    double fromForty;  // the percentage an amount of 40 stands for
  } cases[] = {
      {"line discount", false, false, false, money::DiscountedInclVat(50, 10, 1, 15), 20},
      {"discount type", false, false, true, 50 - money::DiscountedInclVat(50, 10, 1, 15), 80},
      {"cost plus", true, false, false, 55, -20},
      {"service charge", false, true, false, 5, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TDiscountCalc calc;
    calc.CostFlag = c.cost;
    calc.ServiceCharge = c.service;
    calc.CustomDiscount = c.custom;
    calc.TheRetailPrice = 50;
    // ASSERT stops the test before an empty optional is dereferenced on the next line.
    ASSERT_TRUE(calc.AmountOf(10));
    EXPECT_NEAR(*calc.AmountOf(10), c.fromTen, 1e-9);
    ASSERT_TRUE(calc.PercentOf(40));
    EXPECT_NEAR(*calc.PercentOf(40), c.fromForty, 1e-9);
    // Outside 0..100 the amount is left alone; a base of 0 gives no percentage.
    EXPECT_FALSE(calc.AmountOf(101));
    EXPECT_FALSE(calc.AmountOf(-1));
    // The percentage is a share of this base, so zero has to be caught before the division.
    calc.TheRetailPrice = 0;
    EXPECT_FALSE(calc.PercentOf(40));
  }
  EXPECT_DOUBLE_EQ(money::DiscountedInclVat(50, 10, 1, 15), 45);
  EXPECT_DOUBLE_EQ(AddPerP(10.005, 0, 1), 10.005);  // no rounding without a percentage
  // 10 plus 12.345 % is 11.2345, and two of them make 22.469, rounded to 22.47. Rounding each unit
  // first would give 22.46, so the order matters.
  EXPECT_DOUBLE_EQ(AddPerP(10, 12.345, 2), 22.47);
}

// Users: Dana may discount, Max may also pass the product's maximum.
constexpr int kDana = 21, kMax = 22;

class DiscountTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    tillfixture::AddTillUser(Sql(), {kDana, "Dana", "3333", {26}, true});
    tillfixture::AddTillUser(Sql(), {kMax, "Max", "4444", {26, 28}, true});
    // Two products that read alike on the slip, at different prices.
    Product({.id = 1, .name = "Cola", .minAmount = "-1", .maxDiscount = 10});
    Product({.id = 2, .name = "Cola", .retail = "12.0000", .minAmount = "-1", .maxDiscount = 10});
    Product({.id = 3, .name = "Steak", .retail = "100.0000", .cost = "60.0000", .maxDiscount = 50});
    MainForm->CommitWork();
    // The order of the scans fixes the grid rows used by the tests: row 1 is the first cola, row 2
    // the dearer one and row 3 the steak.
    Scan(1);
    Scan(2);
    Scan(3);
    // GiveDiscount() does nothing on another tab, so the scan tab has to be in front.
    Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
    SignIn(kDana);
  }
  // Answers the amount dialog: types into the percent box (or the amount box) and presses OK.
  void Answer(const QString& percent, const QString& amount = {}) {
    // The texts are captured by value, since the lambda runs later, when Answer() has returned and
    // its parameters are gone.
    Dialogs->ExpectModal("TProductDiscount", [percent, amount](platform::Form& f) {
      auto& d = static_cast<TProductDiscount&>(f);
      if (!amount.isEmpty()) {
        // UpdateRetail tells which box leads: true for the amount, false for the percentage. It is
        // set before the text, so a handler that runs on the change already finds it right.
        d.UpdateRetail = true;
        d.DiscEdit->setText(amount);
      } else {
        d.UpdateRetail = false;
        d.PerEdit->setText(percent);
      }
      return int(platform::mrOk);
    });
  }
  void Give(int row, bool costPlus = false) {
    // Grid rows count from 1 for products, so row 1 is index 0 in Lines() and in Discounts().
    Cash->BarcodeGrid->setCurrentCell(row, 1);
    Cash->GiveDiscount(costPlus);
  }
  QList<double> Discounts() const {
    QList<double> out;
    // A percentage counts only while its flag is "yes"; a number left behind on a line flagged
    // "no" reads as 0.
    for (const RProductDetails& l : Lines()) out << (l.P_DiscArray == QLatin1String("yes") ? l.P_Discount : 0);
    return out;
  }
};

TEST_F(DiscountTest, LineDiscountGoesOnTheChosenLineWithinTheRights) {
  // The colas allow 10 % and the steak 50 %, so 5 on a cola passes quietly while 20 brings the
  // warning. On the steak, 25 % leaves 75, above its cost of 60, but 50 % leaves 50 and is refused
  // although it is within the maximum.
  const struct {
    const char* name;
    int user;
    int row;
    QString typed;
    std::function<void(testsupport::ScriptedDialogs&)> more;  // what else is asked
    QList<double> after;
  } cases[] = {
      {"second of two alike lines", kDana, 2, "5", nullptr, {0, 5, 0}},
      {"150 counts as 100", kMax, 1, "150",
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Overriding MAX discount", platform::mrYes); },
       {100, 0, 0}},
      {"above the maximum, warning declined", kMax, 1, "20",
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Overriding MAX discount", platform::mrNo); },
       {0, 0, 0}},
      {"above the maximum without the right to pass it", kDana, 1, "20",
       [](testsupport::ScriptedDialogs& d) {
         // Accepting the warning is not enough for Dana: the user code is asked next, and without
         // one the line stays as it was.
         d.ExpectMessage("Overriding MAX discount", platform::mrYes);
         d.ExpectInput("User Code", std::nullopt);
       },
       {0, 0, 0}},
      {"without the right to discount", kCasey, 1, "5",
       [](testsupport::ScriptedDialogs& d) { d.ExpectInput("User Code", std::nullopt); }, {0, 0, 0}},
      {"not a number", kDana, 1, "5x",
       [](testsupport::ScriptedDialogs& d) {
         // One bad entry brings two messages, and both have to be queued.
         d.ExpectMessage("Only enter real values for discount!");
         d.ExpectMessage("Only enter real values please!");
       },
       {0, 0, 0}},
      {"empty", kDana, 1, " ", nullptr, {0, 0, 0}},
      // The margin check: half off a steak that cost 60 leaves less than its cost.
      {"below cost", kDana, 3, "50",
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("The cost can not be more than the retail price!"); },
       {0, 0, 0}},
      {"steak within its margin", kDana, 3, "25", nullptr, {0, 0, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one sale, so flag and percentage are reset on each line, then the totals and
    // the grid are rebuilt before the next discount.
    for (RProductDetails& l : Cash->ProductsSold) {
      l.P_DiscArray = "no";
      l.P_Discount = 0;
    }
    Cash->AddAllToList();
    Cash->ShowDisplay();
    SignIn(c.user);
    Answer(c.typed);
    if (c.more) c.more(*Dialogs);
    Give(c.row);
    EXPECT_EQ(Discounts(), c.after);
    // Catches a warning that was expected but never came, which the percentages alone might not
    // show.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(DiscountTest, ZeroOrBelowClearsAnEarlierDiscount) {
  for (const QString typed : {"0", "-5"}) {
    SCOPED_TRACE(typed.toStdString());
    // 8 is below the cola's maximum of 10, so no warning gets in the way of the starting state.
    Answer("8");
    Give(1);
    ASSERT_EQ(Discounts(), (QList<double>{8, 0, 0}));
    Answer(typed);
    Give(1);
    EXPECT_EQ(Discounts(), (QList<double>{0, 0, 0}));
    // Checked apart from the percentages, because a flag left at "yes" with 0 % would also read as
    // 0 in Discounts().
    EXPECT_EQ(Lines()[0].P_DiscArray, "no");
  }
}

TEST_F(DiscountTest, CostPlusPriceBecomesADiscountFromTheListPrice) {
  SignIn(kMax);
  // 9.20 on a cola listed at 10: 8 % off.
  Answer({}, "9.20");
  Give(1, true);
  // Compared with a tolerance, since the percentage is worked out from two prices: (10 - 9.20) /
  // 10.
  EXPECT_NEAR(Discounts()[0], 8, 1e-6);
  // Above the list price the percentage would be negative: no discount.
  Answer({}, "12.50");
  Give(1, true);
  // 12.50 on a list price of 10 would be -25 %. The 8 % from the step before has to go as well,
  // not merely stay.
  EXPECT_EQ(Discounts()[0], 0);
}

TEST_F(DiscountTest, DiscountKeysActOnlyOnTheScanTabOfASale) {
  Cash->PageControl->setCurrentWidget(Cash->TabSheet1);
  Give(1);  // no dialog: the scripted dialogs would fail the test
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);
  // Even on the right tab the key is ignored while ClickFlag is false; no dialog is queued for
  // this call either.
  Cash->SaleState.ClickFlag = false;
  Give(1);
  Cash->SaleState.ClickFlag = true;
  Dialogs->ExpectMessage("Product Not Found");
  // The sale has three lines, so row 9 has no product behind it and is answered with a message.
  Give(9);
  EXPECT_EQ(Discounts(), (QList<double>{0, 0, 0}));
}

TEST_F(DiscountTest, CustomDiscountWithinTheSaleOrRefusedAloud) {
  // A store without discount types is told so before any dialog; one that picks no type is told nothing
  // was given.
  Dialogs->ExpectMessage("There are no discount types to give a discount with.");
  Cash->DoCustomDiscount();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  ExecSql(Sql(), "insert into DISCOUNT_TYPES (DT_ID, DT_NAME, DT_FIXEDDISC, DT_FIXEDAMOUNT, DT_ACTIVE) "
                 "values (-1, 'Staff', 10, 0, true)");
  ExecSql(Sql(), "insert into DISCOUNT_TYPES (DT_ID, DT_NAME, DT_FIXEDDISC, DT_FIXEDAMOUNT, DT_ACTIVE) "
                 "values (-1, 'Voucher', 0, 500, true)");
  MainForm->CommitWork();
  Cash->AddAllToList();
  // 10 + 12 + 100. The figures below are worked out from 122, so a different total ends the test
  // here.
  ASSERT_EQ(Cash->TheTotalSales.Format(2), "122.00");
  Dialogs->ExpectModal("TProductDiscount", [](platform::Form&) { return int(platform::mrOk); });
  Dialogs->ExpectMessage("No discount type was chosen. No discount was given.");
  const qsizetype untyped = Lines().size();
  Cash->DoCustomDiscount();
  EXPECT_EQ(Lines().size(), untyped);

  // Staff takes 10 % of 122, so its line reads "Staff -12.20"; the minus comes from the line's
  // negative price. That line stays on the sale for the second case, and Voucher's fixed 500 is
  // above the total with or without it.
  const struct {
    const char* type;
    QString line;  // the discount line added, empty for none
  } cases[] = {{"Staff", "Staff -" + QString::number(122 - money::DiscountedInclVat(122, 10, 1, 15), 'f', 2)},
               {"Voucher", QString()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const qsizetype before = Lines().size();
    // Capturing by reference works here because DoCustomDiscount() runs the lambda within the same
    // turn of the loop.
    Dialogs->ExpectModal("TProductDiscount", [&](platform::Form& f) {
      auto& d = static_cast<TProductDiscount&>(f);
      d.show();
      QApplication::processEvents();
      d.dbCustomDiscounts->setCurrentIndex(d.dbCustomDiscounts->findText(c.type));
      // Choosing the entry in code is followed by the click handler, called by hand.
      d.dbCustomDiscountsClick();
      return int(platform::mrOk);
    });
    if (c.line.isEmpty()) Dialogs->ExpectMessage("is more than the sale's total");
    Cash->DoCustomDiscount();
    if (c.line.isEmpty()) {
      EXPECT_EQ(Lines().size(), before);
      continue;
    }
    ASSERT_EQ(Lines().size(), before + 1);
    const RProductDetails& l = Lines().last();
    EXPECT_EQ(l.P_CatArray, kCatCustomDiscount);
    EXPECT_EQ(l.PID_Array, kCustomDiscountLinePID);
    EXPECT_EQ(l.P_DescArray + " " + QString::number(l.P_RealRetail, 'f', 2), c.line);
  }
  // An amount of 0 adds no line and is reported as false.
  EXPECT_FALSE(Cash->Add_Custom_Discount("Staff", 0));
}

TEST_F(DiscountTest, AmountDialogFitsTheTill) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // The sales window is moved to the display first, because the dialog is created as its child
    // below.
    Cash->setScreen(testsupport::TillScreen(size));
    Cash->setGeometry(Cash->screen()->availableGeometry());
    Cash->show();
    TProductDiscount d(Cash.get());
    d.CustomDiscount = true;
    d.TheRetailPrice = 122;
    d.PerEdit->setText("0");
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(d));
    if (size == QSize(1024, 768)) testsupport::Screenshot(d, "discount-dialog-1024x768");
    d.close();
  }
}

// --- Discounts given ---

class DiscountsGivenTest : public EntryTest {
protected:
  void Sale(const char* table, int id, const char* stamp, const char* comment, const char* total,
            const char* discounted, int giver, QVariant staff, const char* reason) {
    // The table name is put in with arg() because SQL cannot bind a table name; the values are
    // bound as parameters.
    ExecSql(Sql(),
            QString("insert into %1 (OPENTABLEID, TABLENUMBER, INVDATESTAMP, COMMENT, TOTAL, DISCOUNTED, USERID) "
                    "values (?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            {id, QString("T%1").arg(id), QDateTime::fromString(stamp, Qt::ISODate), comment, total, discounted, giver});
    // A giver of 0 stands for a discount without a record. An empty QVariant for staff is stored
    // as NULL and is listed with an empty GivenTo.
    if (giver)
      ExecSql(Sql(),
              "insert into GIVEDISCOUNT (GIVEDISCOUNTID, USERID, OPENTABLEID, REASON, STAFFDISCOUNT) "
              "values (-1, ?, ?, ?, ?)",
              {giver, id, reason, staff});
  }
};

TEST_F(DiscountsGivenTest, PeriodListsWhoGaveWhatAndTotalsClosedSales) {
  Sale("OPENTABEL", 101, "2024-03-05T09:00:00", "closed", "100", "10", kSam, kCasey, "Regular");
  Sale("OPENTABLETEMP", 102, "2024-03-05T12:30:00", "closed", "50", "5", kSam, QVariant(), "Damaged box");
  Sale("OPENTABLETEMP", 103, "2024-03-05T13:00:00", "Void", "40", "4", kSam, QVariant(), "Voided");
  Sale("OPENTABLETEMP", 104, "2024-03-05T14:00:00", "closed", "20", "2", 0, QVariant(), "");  // no record
  Sale("OPENTABEL", 105, "2024-03-06T09:00:00", "closed", "70", "7", kSam, QVariant(), "Next day");
  MainForm->CommitWork();

  Cash->setScreen(testsupport::TillScreen(QSize(1024, 768)));
  Cash->setGeometry(Cash->screen()->availableGeometry());
  Cash->show();
  TTotalDiscountForm form(Cash.get());
  form.StartDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
  form.EndDate = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59));
  form.show();
  QApplication::processEvents();

  // Sales 101 and 102 remain: 103 is void, 104 has no record of a giver and 105 lies a day after
  // the period. The two come from different tables but share one list.
  ASSERT_EQ(form.Rows.size(), 2);
  EXPECT_EQ(form.Rows[0].OpenTableID, 101);
  EXPECT_EQ(form.Rows[0].GivenBy, "Sam L");
  EXPECT_EQ(form.Rows[0].GivenTo, "Casey L");
  EXPECT_EQ(form.Rows[1].Reason, "Damaged box");
  EXPECT_EQ(form.Rows[1].GivenTo, "");
  // Every closed sale's discount counts, with or without its record; the voided one does not.
  EXPECT_EQ(form.Total.Format(2), "17.00");
  EXPECT_TRUE(form.Panel1->text().startsWith("Discounted: "));
  EXPECT_TRUE(form.Panel1->text().endsWith("Date: Tue 5 Mar 24 to Tue 5 Mar 24"));
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "discounts-given-1024x768");

  platform::ReportListDataSource source;
  const QString text = DiscountReport(form.Rows, form.Panel1->text(), source).Prepare().Text();
  for (const char* expected : {"Given By", "Reason", "Sam L", "Casey L", "Damaged box", "10.00", "102"})
    EXPECT_TRUE(text.contains(expected)) << expected;

  // A period without sales: nothing listed, a total of nothing.
  form.StartDate = form.EndDate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
  // Called directly after the dates change, so the rows and the total of the earlier period must
  // both be replaced.
  form.ShowDiscounts();
  EXPECT_TRUE(form.Rows.isEmpty());
  EXPECT_TRUE(form.Total.IsZero());
  form.close();
}

}  // namespace
