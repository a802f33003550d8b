// The builder of non-stock sale lines and its "Miscellaneous" window: the line kinds, the amount checks,
// VAT and cost, and the ids drawn from the store database's generator.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <cmath>

#include "pos/sales/KeyPadU.h"
#include "pos/sales/MiscU.h"
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;
using saletest::Line;

namespace {

// Builds non-stock sale lines from an amount, a description and mode flags, and checks the line
// that lands in the fixture's Sale. A builder is first prepared from the company's VAT
// registration, then given its flags and values, and Add either appends one line or reports why it
// did not. Table-driven tests empty the sale before each case, so the new line is found at index
// 0. The last two tests drive the window, which carries the same fields and adds to the same sale.
class MiscItemTest : public saletest::SaleDbTest {
protected:
  // A builder prepared as every caller prepares it, with an amount and a description.
  TMiscItem Prepared(const QString& amount, const QString& description = "Misc") {
    // DoOnShow comes first because it clears modes and amounts, so anything set before it would be
    // lost. The amount goes in twice: the text serves the empty and length checks, and Curr1 is
    // the value that is sold. A test sets its flags on the returned builder.
    TMiscItem m;
    m.DoOnShow(Sale.VATReg);
    m.AmountText = amount;
    m.Curr1 = TMiscItem::ReadAmount(amount);
    m.Description = description;
    return m;
  }
  // The second argument is the location, which ends up in the line's P_LocationQtyAdjust.
  TMiscAddResult AddTo(TMiscItem& m) { return m.Add(Sale, "MAIN STORE"); }
};

struct KindCase {
  const char* name;
  const char* description;
  // Applied after Prepared, so it can override the defaults that preparation sets.
  std::function<void(TMiscItem&)> flags;
  int pid;  // 0: from the generator (negative, per line)
  const char* lineName;
  int qty;
  const char* category;
};

TEST_F(MiscItemTest, EachModeMakesItsKindOfLine) {
  // A rounding line is recognised by its description in any case, not by doRounding: "ROUNDING"
  // and "Rounding" both get id -2. Its quantity is -1 unless gRoundDown is turned off. Service and
  // fuel charges share the id -15 and differ in category.
  const KindCase cases[] = {
      {"miscellaneous", "Gift wrap", [](TMiscItem&) {}, 0, "MISCELLANEOUS", 1, "MISCELLANEOUS"},
      {"rounding in capitals", "ROUNDING", [](TMiscItem&) {}, -2, "ROUNDING", -1, "MISCELLANEOUS"},
      {"rounding up", "rounding", [](TMiscItem& m) { m.gRoundDown = false; }, -2, "rounding", 1, "MISCELLANEOUS"},
      {"promotion", "Two for one",
       [](TMiscItem& m) {
         m.doRounding = true;
         m.doPromotion = true;
         // Replaces the prepared promotion id of -4, which the combined promotion and loyalty card
         // case below keeps.
         m.fPromoID = -41;
       },
       -41, "Two for one", 1, "PROMOTION"},
      {"loyalty card", "Gift Card 991 Load", [](TMiscItem& m) { m.doLoyaltyCard = true; }, 0, "Gift Card 991 Load", 1,
       "LOYALTY CARD"},
      {"service charge", "service charge", [](TMiscItem& m) { m.doServiceCharge = true; }, -15, "service charge", 1,
       "SERVICE CHARGE"},
      {"fuel charge", "Pump 3", [](TMiscItem& m) { m.doFuelCharge = true; }, -15, "Pump 3", 1, "FUEL CHARGE"},
      {"custom discount", "Staff",
       [](TMiscItem& m) {
         m.doRounding = true;
         m.doCustDiscount = true;
       },
       -30, "Staff", 1, "CUSTOM DISCOUNT"},
      // A rounding line keeps its id, name and quantity and takes the flag's category.
      {"rounding as a custom discount", "Rounding",
       [](TMiscItem& m) {
         m.doRounding = true;
         m.doCustDiscount = true;
       },
       -2, "Rounding", -1, "CUSTOM DISCOUNT"},
      // Flags are tested in order: promotion before loyalty card.
      {"promotion and loyalty card", "Both",
       [](TMiscItem& m) {
         m.doPromotion = true;
         m.doLoyaltyCard = true;
       },
       -4, "Both", 1, "PROMOTION"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The argument is the highest index to keep, so -1 empties the sale.
    Sale.setArrayLength(-1);
    TMiscItem m = Prepared("5.00", c.description);
    c.flags(m);
    ASSERT_EQ(AddTo(m), TMiscAddResult::Added);
    ASSERT_EQ(Sale.ProductsSold.size(), 1);
    const RProductDetails& l = Sale.ProductsSold[0];
    // Generated ids are negated, so the first possible one, 1000000, appears as -1000000 and later
    // ones lie below it.
    if (c.pid == 0) EXPECT_LE(l.PID_Array, -1000000);  // the generator starts at 1000000
    else EXPECT_EQ(l.PID_Array, c.pid);
    EXPECT_EQ(l.P_NameArray, c.lineName);
    EXPECT_EQ(l.Q_Array, c.qty);
    EXPECT_EQ(l.P_CatArray, c.category);
    EXPECT_EQ(l.P_DescArray, c.description);
    // Whatever the quantity's sign, the line counts its amount once.
    EXPECT_EQ(Sale.TheTotalSales, Currency(5));
  }
}

// Both lines have the same description, yet they are neither merged nor given the same id.
TEST_F(MiscItemTest, TwoMiscellaneousLinesGetTwoDifferentNegativeIds) {
  TMiscItem a = Prepared("1.00", "Bag");
  TMiscItem b = Prepared("2.00", "Bag");
  ASSERT_EQ(AddTo(a), TMiscAddResult::Added);
  ASSERT_EQ(AddTo(b), TMiscAddResult::Added);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_LT(Sale.ProductsSold[0].PID_Array, 0);
  EXPECT_LT(Sale.ProductsSold[1].PID_Array, 0);
  EXPECT_NE(Sale.ProductsSold[0].PID_Array, Sale.ProductsSold[1].PID_Array);
}

// One amount with its scripted dialog: answer is the button the dialog returns, and it is used
// only when expectMessage is set.
struct LimitCase {
  const char* name;
  const char* amount;
  const char* description;
  bool rounding;
  const char* expectMessage;  // nullptr: no dialog
  int answer;
  TMiscAddResult result;
};

TEST_F(MiscItemTest, AmountChecksAndTheirLimits) {
  using R = TMiscAddResult;
  // Two limits apply. The text may have at most 11 characters: "123456789.00" has 12 and is
  // refused whatever is answered, before the question about its size is reached. The value may be
  // up to 1000.00 without a question, so 1000.01 is the first to ask. Rounding mode lifts the
  // refusal of negatives. An empty text has a result of its own, while "abc" is read as 0 and
  // still adds a line.
  const LimitCase cases[] = {
      {"zero adds a line of 0", "0", "Misc", false, nullptr, 0, R::Added},
      {"1000.00 without a question", "1000.00", "Misc", false, nullptr, 0, R::Added},
      {"1000.01 asks, Yes adds", "1000.01", "Misc", false, "Continue?", platform::mrYes, R::Added},
      {"1000.01 asks, No refuses", "1000.01", "Misc", false, "Continue?", platform::mrNo, R::Refused},
      {"a negative amount is refused silently", "-5", "Misc", false, nullptr, 0, R::Refused},
      {"an empty amount box closes without a line", "", "Misc", false, nullptr, 0, R::EmptyAmount},
      {"an empty description adds nothing", "5", "", false, nullptr, 0, R::Refused},
      {"twelve characters is a large amount", "123456789.00", "Misc", false, "Large amount", platform::mrOk,
       R::Refused},
      {"eleven characters passes to the question", "12345678.00", "Misc", false, "Continue?", platform::mrYes,
       R::Added},
      {"rounding mode admits negatives without a question", "-1500.00", "Misc", true, nullptr, 0, R::Added},
      {"text that is no number counts as 0", "abc", "Misc", false, nullptr, 0, R::Added},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sale.setArrayLength(-1);
    // A new script for each case keeps an unused answer from reaching the next one.
    testsupport::ScopedDialogs dialogs;
    if (c.expectMessage) dialogs->ExpectMessage(c.expectMessage, c.answer);
    TMiscItem m = Prepared(c.amount, c.description);
    m.doRounding = c.rounding;
    EXPECT_EQ(AddTo(m), c.result);
    // A refusal or an empty amount must leave the sale without a line.
    EXPECT_EQ(Sale.ProductsSold.size(), c.result == R::Added ? 1 : 0);
    if (c.result == R::Added) {
      // The line holds its price as a double, so it is turned back into Currency to compare exact
      // amounts.
      EXPECT_EQ(Currency::FromDouble(Sale.ProductsSold[0].P_RealRetail), TMiscItem::ReadAmount(c.amount));
      EXPECT_TRUE(Sale.UpdateTableFlag);
    }
  }
}

// One registration and choice with the expected VAT fields; excl is the amount without VAT
// expected for a price of 100.00.
struct VatCase {
  const char* name;
  const char* vatReg;
  const char* choice;  // nullptr: as prepared
  const char* soldWithVat;
  const char* rate;
  double excl;
};

TEST_F(MiscItemTest, VatFollowsTheCompanyRegistrationAndTheChoice) {
  // VAT is 15% and included in the price, so 100.00 sold with VAT is 100 / 1.15, about 86.96,
  // without it. Choosing no VAT keeps the full 100 but leaves the rate "standard"; only a company
  // that is not registered gets "zero-rated", and there a chosen "yes" is turned into "no".
  const VatCase cases[] = {
      {"registered, prepared choice", "yes", nullptr, "yes", "standard", 100 / 1.15},
      {"registered, no VAT chosen", "yes", "no", "no", "standard", 100},
      {"not registered", "no", nullptr, "no", "zero-rated", 100},
      {"not registered overrides a yes", "no", "yes", "no", "zero-rated", 100},
  };
  for (const VatCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sale.setArrayLength(-1);
    // Must be set before Prepared, which passes it to DoOnShow to preset the VAT choice.
    Sale.VATReg = c.vatReg;
    TMiscItem m = Prepared("100.00", "Delivery");
    EXPECT_EQ(m.VatChoice, QString(c.vatReg) == "yes" ? "yes" : "no");
    // Set after preparation, as a user would change the preset choice in the window.
    if (c.choice) m.VatChoice = c.choice;
    ASSERT_EQ(AddTo(m), TMiscAddResult::Added);
    const RProductDetails& l = Sale.ProductsSold[0];
    EXPECT_EQ(l.P_SoldWith_VAT_Array, c.soldWithVat);
    EXPECT_EQ(l.P_VAT_Rate, c.rate);
    EXPECT_NEAR(l.P_WTotalExclArray, c.excl, 1e-9);
    // No cost given: the line carries no margin.
    EXPECT_NEAR(l.P_CostArray, c.excl, 1e-9);
  }
}

TEST_F(MiscItemTest, CostComesFromTheCallerOnlyWhereTheModeKeepsIt) {
  // In the last case the given cost of -3 is dropped and the amount without VAT takes its place:
  // -11.50 / 1.15 = -10. A promotion in the same rounding mode keeps its -3.
  struct {
    const char* name;
    std::function<void(TMiscItem&)> flags;
    int cost;
    double expected;
  } cases[] = {
      {"miscellaneous with a cost", [](TMiscItem&) {}, 3, 3},
      {"promotion keeps its negated cost", [](TMiscItem& m) { m.doRounding = m.doPromotion = true; }, -3, -3},
      {"a discount in rounding mode drops the cost",
       [](TMiscItem& m) { m.doRounding = m.doCustDiscount = true; }, -3, -11.5 / 1.15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sale.setArrayLength(-1);
    // The amount takes the sign of the cost. The negative cases also set doRounding, without which
    // a negative amount would be refused.
    TMiscItem m = Prepared(c.cost < 0 ? "-11.50" : "11.50", "Item");
    c.flags(m);
    // Curr2 is the cost, beside Curr1 for the selling amount.
    m.Curr2 = Currency(c.cost);
    ASSERT_EQ(AddTo(m), TMiscAddResult::Added);
    EXPECT_NEAR(Sale.ProductsSold[0].P_CostArray, c.expected, 1e-9);
  }
}

TEST_F(MiscItemTest, LineCarriesTheFixedFieldsOfANonStockLine) {
  TMiscItem m = Prepared("7.50", "Gift Card 42 Load");
  m.doLoyaltyCard = true;
  m.fSerialNumber = "42";
  m.fCardType = "Gift Card";
  ASSERT_EQ(m.Add(Sale, "BAR"), TMiscAddResult::Added);
  // This reference is read only up to the second Add, which may move the lines when the list
  // grows.
  const RProductDetails& l = Sale.ProductsSold[0];
  EXPECT_EQ(l.P_Serial_Num, "42");
  EXPECT_EQ(l.P_Batch.BatchNo, "Gift Card");
  EXPECT_EQ(l.P_LocationQtyAdjust, "BAR");
  EXPECT_EQ(l.U_Array, "unit");
  EXPECT_EQ(l.P_SuppIDArray, -1);
  EXPECT_EQ(l.P_AirTimeArray, -1);
  EXPECT_EQ(l.P_SPKGArray, "no");
  EXPECT_EQ(l.P_DiscArray, "no");
  EXPECT_EQ(l.P_WTotalArray, 7.5);
  ASSERT_EQ(l.P_InstructArray.size(), 1);
  // The line carries one instruction entry that belongs to no product, marked by the owner -1.
  EXPECT_EQ(l.P_InstructArray[0].PID_Owner, -1);
  EXPECT_TRUE(l.P_InstructArray[0].QtyAdj);

  // A promotion name replaces the description; other kinds carry no serial.
  TMiscItem p = Prepared("-2.00", "ignored");
  p.doRounding = p.doPromotion = true;
  p.fPromoName = "Buy 2 get 1";
  p.fPromoWeight = 3;
  ASSERT_EQ(AddTo(p), TMiscAddResult::Added);
  EXPECT_EQ(Sale.ProductsSold[1].P_DescArray, "Buy 2 get 1");
  EXPECT_EQ(Sale.ProductsSold[1].P_VoucherWeight, 3);
  EXPECT_TRUE(Sale.ProductsSold[1].P_Serial_Num.isEmpty());
  // The promotion's negative amount lowers the total: 7.50 - 2.00 = 5.50.
  EXPECT_EQ(Sale.TheTotalSales, Currency::FromString(u"5.50"));
}

TEST_F(MiscItemTest, AddsToASaleThatAlreadyHasLinesAndStoresWithIt) {
  AddLines({Line(11, "Apple", 2, 10)});
  TMiscItem m = Prepared("4.25", "Gift wrap");
  ASSERT_EQ(AddTo(m), TMiscAddResult::Added);
  // Two apples at 10 and the 4.25 wrap make 24.25. The same total must then be found in the stored
  // row, so the non-stock line is counted on screen and in the database alike.
  EXPECT_EQ(Sale.Display.ToTalEdit, "24.25");
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {Sale.opentable_ID_Var})),
            Currency::FromString(u"24.25"));
}

// The window: typing the amount and pressing Enter adds the line and closes it with OK.
TEST_F(MiscItemTest, FormAddsTheTypedAmountOnEnter) {
  // The form works on the fixture's Sale through this pointer, so the added line can be checked
  // there directly.
  TMiscForm form(nullptr, &Sale);
  form.show();
  QApplication::processEvents();
  // Showing the form also aims the floating key pad at the amount box.
  EXPECT_EQ(KeyPad_CompName, "Edit1");
  EXPECT_EQ(form.Edit2->text(), "Misc");
  EXPECT_EQ(form.VatComboBox->currentText(), "yes");
  form.Edit2->setText("Corkage");
  QTest::keyClicks(form.Edit1, "12.40");
  // The value follows the typing, before Enter or any button is pressed.
  EXPECT_EQ(form.Curr1, Currency::FromString(u"12.40"));
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  EXPECT_EQ(form.ModalResult(), platform::mrOk);
  ASSERT_EQ(Sale.ProductsSold.size(), 1);
  EXPECT_EQ(Sale.ProductsSold[0].P_DescArray, "Corkage");
  EXPECT_EQ(Sale.Display.ToTalEdit, "12.40");
  form.close();
}

TEST_F(MiscItemTest, DrivenFormWithoutShowing) {
  Sale.VATReg = "no";
  TMiscForm form(nullptr, &Sale);
  // Does by hand what showing would do; the VAT registration has to be set before it.
  form.DoOnShow();
  EXPECT_EQ(form.VatComboBox->currentText(), "no");
  form.doServiceCharge = true;
  form.Edit1->setText("20.00");
  // The value is set beside the text, as Prepared does for a bare builder.
  form.Curr1 = Currency(20);
  form.Edit2->setText("service charge");
  // The click handler returns the outcome of the add, so no modal loop is needed to learn it.
  EXPECT_EQ(form.OkButtonClick(), TMiscAddResult::Added);
  ASSERT_EQ(Sale.ProductsSold.size(), 1);
  EXPECT_EQ(Sale.ProductsSold[0].PID_Array, kChargeLinePID);
  EXPECT_EQ(Sale.ProductsSold[0].P_VAT_Rate, "zero-rated");

  // Preparing again clears every mode and amount.
  form.DoOnShow();
  EXPECT_FALSE(form.doServiceCharge);
  EXPECT_TRUE(form.Curr1.IsZero());
  EXPECT_EQ(form.fPromoID, -4);
  // The description box is not reset: its text outlives the second preparation, while the modes
  // and amounts do not.
  EXPECT_EQ(form.Edit2->text(), "service charge");
}

}  // namespace
