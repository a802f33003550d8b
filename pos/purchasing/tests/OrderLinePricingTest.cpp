// The price arithmetic of a purchase-order line without a window: the entry's recalculation as the buyer
// types, the costs derived from a pack price and from an item order total, and the processing totals.
#include <gtest/gtest.h>

#include "pos/purchasing/OrderLinePricing.h"

namespace {

using namespace purchasing;

// Feeds fixed figures to the pricing functions and compares the results exactly. The entry's
// figures are text in an REntryPrices that CalcCostAndVAT rewrites in place, so the first test
// compares strings and "0" differs from "0.0000". The other tests check values derived from text
// or amounts, where an empty optional means no usable figure. M builds expected amounts from
// decimal text, which keeps binary rounding out of them.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST(OrderLinePricingTest, TheEntryRecalculatesItsVatAndOrderTotalAsTyped) {
  struct Case {
    const char* name;
    REntryPrices in;
    // "no" sets the VAT to 0, while an empty flag is charged just as "yes" is.
    const char* vatInc;
    bool typingTotal;
    REntryPrices out;
    // BlankCost sets cost and VAT to "0" but keeps the total, and BadDiscount leaves the whole
    // entry as it was.
    TCalcOutcome outcome;
  };
  // Fields: unit cost, disc, qty, pack size, unit VAT, item order total. VAT at 15 %.
  const Case cases[] = {
      {"discount, VAT on the net unit, total before the discount", {"100", "10", "3", "1", "", ""}, "yes", false,
       {"100", "10", "3", "1", "13.5000", "300.0000"}, TCalcOutcome::Done},
      {"the pack multiplies the total, not the VAT", {"100", "", "3", "2", "0", ""}, "", false,
       {"100", "0", "3", "2", "15.0000", "600.0000"}, TCalcOutcome::Done},
      {"a pack of 0 or letters counts one", {"10", "0", "2", "x", "0", ""}, "yes", false,
       {"10", "0", "2", "x", "1.5000", "20.0000"}, TCalcOutcome::Done},
      {"a line without VAT", {"100", "0", "3", "1", "9", ""}, "no", false, {"100", "0", "3", "1", "0", "300.0000"},
       TCalcOutcome::Done},
      {"a quantity of letters becomes 1, of 0 counts 1", {"8", "0", "abc", "", "", ""}, "yes", false,
       {"8", "0", "1", "", "1.2000", "8.0000"}, TCalcOutcome::Done},
      {"quantity 0 counts 1 but stays", {"8", "0", "0", "1", "", ""}, "yes", false,
       {"8", "0", "0", "1", "1.2000", "8.0000"}, TCalcOutcome::Done},
      {"a cost of letters becomes 0", {"ten", "0", "2", "1", "", ""}, "yes", false,
       {"0", "0", "2", "1", "0.0000", "0.0000"}, TCalcOutcome::Done},
      {"the buyer typing the total keeps it", {"100", "0", "3", "1", "", "299.99"}, "yes", true,
       {"100", "0", "3", "1", "15.0000", "299.99"}, TCalcOutcome::Done},
      {"a blank cost becomes 0 and nothing else", {" ", "5", "3", "1", "", "12"}, "yes", false,
       {"0", "5", "3", "1", "0", "12"}, TCalcOutcome::BlankCost},
      {"a discount that is no number", {"100", "10%", "3", "1", "7", "1"}, "yes", false,
       {"100", "10%", "3", "1", "7", "1"}, TCalcOutcome::BadDiscount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The calculation writes into its argument, so it gets a copy and the row's input stays
    // intact.
    REntryPrices e = c.in;
    EXPECT_EQ(CalcCostAndVAT(e, QString::fromLatin1(c.vatInc), c.typingTotal, 15), c.outcome);
    EXPECT_EQ(e.UnitCost, c.out.UnitCost);
    EXPECT_EQ(e.Disc, c.out.Disc);
    EXPECT_EQ(e.Qty, c.out.Qty);
    EXPECT_EQ(e.PackSize, c.out.PackSize);
    EXPECT_EQ(e.UnitVat, c.out.UnitVat);
    EXPECT_EQ(e.OrderTotal, c.out.OrderTotal);
  }
}

TEST(OrderLinePricingTest, DerivedUnitCostsAndTheDiscount) {
  EXPECT_EQ(PackUnitCost("120", "12"), M("10"));
  EXPECT_EQ(PackUnitCost("100", "3")->Format(4), "33.3333");
  // A zero, blank or non-numeric price or size gives no cost at all, not a cost of 0. The first
  // pair must name its type because the braced ones take theirs from it.
  for (const auto& [price, size] : {std::pair{"120", "0"}, {"0", "12"}, {"", "12"}, {"120", ""}, {"1x", "12"}})
    EXPECT_FALSE(PackUnitCost(price, size)) << price << " / " << size;
  EXPECT_EQ(TotalUnitCost("300", "3"), M("100"));
  // A quantity below one is allowed: 10 / 0.5 = 20.
  EXPECT_EQ(TotalUnitCost("10", "0.5"), M("20"));
  EXPECT_FALSE(TotalUnitCost("300", "0"));
  EXPECT_FALSE(TotalUnitCost("0", "3"));

  EXPECT_EQ(NetUnitCost(M("100"), 10), M("90"));
  EXPECT_EQ(NetUnitCost(M("12.3456"), 0), M("12.3456"));
  EXPECT_EQ(NetUnitCost(M("9.99"), 33.3333), M("6.66"));
  // The middle argument does not scale the result: 90 at 15 % is 13.5 with 3, and 10 gives 1.5
  // even with 0.
  EXPECT_EQ(UnitVat(M("90"), 3, 15), M("13.5"));
  EXPECT_EQ(UnitVat(M("10"), 0, 15), M("1.5"));
  EXPECT_EQ(UnitVat(M("10"), 4, 0), M("0"));
  // VAT, the first further tax and the service charge together.
  EXPECT_EQ(UnitVat(M("100"), 1, 15 + 2 + 1), M("18"));
}

TEST(OrderLinePricingTest, LineNumbersAndTheLinesGridFigures) {
  // Spaces around and inside a number are dropped. Blank text reads as 0 here, whereas EntryNumber
  // gives no value for it.
  EXPECT_EQ(LineNumber(" 1 000 "), 1000.0);
  EXPECT_EQ(LineNumber(""), 0.0);
  EXPECT_FALSE(LineNumber("3 units"));
  EXPECT_FALSE(EntryNumber(" "));

  // A missing or zero pack size counts as one, so 3 x 2.5 = 7.5; a pack of 12 gives 3 x 12 x 2.5 =
  // 90.
  EXPECT_EQ(LineOrderTotal(3, std::nullopt, M("2.5")), M("7.5"));
  EXPECT_EQ(LineOrderTotal(3, 0.0, M("2.5")), M("7.5"));
  EXPECT_EQ(LineOrderTotal(3, 12.0, M("2.5")), M("90"));
  EXPECT_EQ(CostDifferencePercent(M("11"), M("10")), M("10"));
  // The difference has no sign and is measured against the second cost: 9 against 10 is 10 %, like
  // 11 against 10. It is rounded to two decimals, and a second cost of 0 gives 0 instead of a
  // division by zero.
  EXPECT_EQ(CostDifferencePercent(M("9"), M("10")), M("10"));
  EXPECT_EQ(CostDifferencePercent(M("1"), M("3")), M("66.67"));
  EXPECT_EQ(CostDifferencePercent(M("5"), M("0")), M("0"));
}

TEST(OrderLinePricingTest, ProcessingTotalsAddOneExpenseLessTheDiscountWithItsVat) {
  // Pack sizes 0 and -1 both count as one, and the empty VAT of the last line adds nothing.
  const QList<RProcessLine> lines{{2, 0, M("10"), M("1.5")}, {3, 12, M("1"), M("0.15")}, {1, -1, M("0.3333"), {}}};
  const RProcessTotals plain = ProcessTotals(lines, "", "", 15);
  // 2 x 10 + 36 x 1 + 0.3333; VAT 2 x 1.5 + 36 x 0.15.
  EXPECT_EQ(plain.CostExcl, M("56.3333"));
  EXPECT_EQ(plain.Vat, M("8.4"));
  EXPECT_EQ(plain.Total, M("64.7333"));
  const RProcessTotals withExpense = ProcessTotals(lines, "100", "20", 15);
  EXPECT_EQ(withExpense.CostExcl, plain.CostExcl);
  // The expense less its discount is 100 - 20 = 80; VAT on it is 12, so the total grows by 92
  // while CostExcl stays with the lines.
  EXPECT_EQ(withExpense.Vat - plain.Vat, M("12"));
  EXPECT_EQ(withExpense.Total - plain.Total, M("92"));
  // Letters count nothing.
  EXPECT_EQ(ProcessTotals(lines, "a lot", "x", 15).Total, plain.Total);
}

}  // namespace
