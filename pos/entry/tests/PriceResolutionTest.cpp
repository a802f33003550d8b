// The price of a product as a function of its inputs: the client's category against the location price
// and the sale currency, client and button discounts, special windows (across midnight, bounds, weekday
// restrictions, loyalty offers) and values embedded in a barcode.
#include <gtest/gtest.h>

#include "pos/entry/PriceResolution.h"

using namespace entry;
using platform::Currency;

namespace {

// Retail 10.00, wholesale 8.50, other 0, other 2 7.00, cost 6.00; VAT 15 %.
RPriceInputs Inputs() {
  // Returned by value, so a test can alter its copy without touching the next case. The figures
  // are chosen to tell the sources apart: 10, 8.5, 7 and 6 each point to one price field, and
  // Other stays 0 because the category 3 case needs an unset price to fall back from.
  RPriceInputs in;
  in.Product.ProductID = 1;
  in.Product.Categorie = "DRINKS";
  in.Product.RetailPrice = 10;
  in.Product.WholeSale = 8.5;
  in.Product.Other = 0;
  in.Product.Other2 = 7;
  in.Product.CostPrice = 6;
  in.Product.SelPerKilogram = "no";
  in.Product.AllowClientDisc = true;
  in.Product.MaxDiscount = 10;
  in.TotalTaxRate = 15;
  // Noon lies inside the 00:00-23:59 windows of the applied-special test below, which keeps this
  // time. Moving it outside them would turn those cases from Applied to None.
  in.Now = QDateTime(QDate(2024, 3, 5), QTime(12, 0));  // a Tuesday
  return in;
}

// Location price and rate act in a fixed order: the category picks the price, then the rate
// divides it. Category 1 with location 9.00 at rate 2 gives 9 / 2 = 4.50, while category 2 keeps
// wholesale 8.50 whatever the location says. Category 5 builds on cost: 6 x 1.10 x 1.15 = 7.59, or
// 3.795 at rate 2. Category 7 zeroes both price and cost.
TEST(PriceResolutionTest, CategoryAgainstLocationPriceAndRate) {
  const struct {
    int cat;
    double clientDisc;
    const char* location;
    double rate;
    double price, cost;
  } cases[] = {
      {1, 0, "0", 1, 10, 6},         {1, 0, "9.00", 1, 9, 6},       {1, 0, "9.00", 2, 4.5, 3},
      {0, 0, "9.00", 1, 9, 6},       {8, 0, "0", 2, 5, 3},          // any other category prices at retail
      {2, 0, "0", 1, 8.5, 6},        {2, 0, "9.00", 1, 8.5, 6},     {2, 0, "9.00", 2, 4.25, 3},
      {3, 0, "9.00", 1, 10, 6},      // OTHER 0 falls back to retail, not to the location price
      {4, 0, "9.00", 2, 3.5, 3},     {5, 10, "0", 1, 7.59, 6},      // 6.00 + 10 %, VAT added
      {5, 10, "9.00", 2, 3.795, 3},
      {6, 0, "9.00", 1, 6.9, 6},     {6, 0, "0", 2, 3.45, 3},       // cost with VAT, converted like the rest
      {7, 0, "9.00", 1, 0, 0},       {7, 0, "0", 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.cat << ", location " << c.location << ", rate " << c.rate);
    const RCategoryPrice r =
        CategoryPrice(Inputs().Product, c.cat, c.clientDisc, Currency::FromString(QString(c.location)), c.rate, 15);
    // Compared with a tolerance because products such as 6 x 1.10 x 1.15 have no exact binary
    // value.
    EXPECT_NEAR(r.Price, c.price, 1e-9);
    EXPECT_NEAR(r.Cost, c.cost, 1e-9);
    // The two wholesale figures come back converted for each category in the table, also where the
    // category itself prices at something else or at 0.
    EXPECT_NEAR(r.Wholesale1, 8.5 / c.rate, 1e-9);
    EXPECT_NEAR(r.Wholesale3, 7 / c.rate, 1e-9);
  }
}

// A cost of 0 gives cost-based categories nothing to work from, so retail is used as it stands. At
// rate 2 that is 10 / 2 = 5. The 20 % of the cost-plus client is not put on top of it, nor is VAT:
// the answer is 10, not 12 or 11.50.
TEST(PriceResolutionTest, CostCategoryWithoutCostFallsBackToRetail) {
  RPriceProduct p = Inputs().Product;
  p.CostPrice = 0;
  EXPECT_DOUBLE_EQ(CategoryPrice(p, kPriceCost, 0, Currency(), 2, 15).Price, 5);
  EXPECT_DOUBLE_EQ(CategoryPrice(p, kPriceCostPlus, 20, Currency(), 1, 15).Price, 10);
}

// The client's percentage is tried first and the product's rows only when it does not take part,
// that is when the product disallows it or the client is cost-plus. Being over the maximum is a
// different case: with the override off, 15 against a maximum of 10 yields no discount at all,
// even though a standing row of 20 exists.
TEST(PriceResolutionTest, ClientDiscountOrTheProductsDiscountRows) {
  const struct {
    const char* name;
    int cat;
    double clientDisc;
    bool allow, overrideMax;
    // nullopt means there is no such row. When both are present the standing row is taken before
    // the button's, as the case with 5 and 8 shows; the button's 8 is used once the standing one
    // is absent.
    std::optional<double> standing, button;
    double percent;
    bool discounted;
  } cases[] = {
      {"client 15 % over a maximum of 10, override off", 1, 15, true, false, 20, std::nullopt, 0, false},
      {"client 15 % over a maximum of 10, override on", 1, 15, true, true, std::nullopt, std::nullopt, 15, true},
      {"client 10 % within the maximum", 1, 10, true, false, std::nullopt, std::nullopt, 10, true},
      {"product without client discount: standing row", 1, 15, false, true, 5, 8, 5, true},
      {"cost-plus client: the button's row", 5, 15, true, true, std::nullopt, 8, 8, true},
      {"no client discount, no rows", 1, 0, true, true, std::nullopt, std::nullopt, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RPriceProduct p = Inputs().Product;
    p.AllowClientDisc = c.allow;
    const RDiscountChoice d = ChooseDiscount(p, c.cat, c.clientDisc, c.overrideMax, {c.standing, c.button});
    EXPECT_DOUBLE_EQ(d.Percent, c.percent);
    EXPECT_EQ(d.Discounted, c.discounted);
  }
}

// Cost follows the embedded value in proportion. A price of 25 on a unit price of 10 is 2.5 units,
// so cost is 6 x 2.5 = 15. For a weighed product the price stays the price per kilogram and the
// 2.5 becomes the weight, with 25 as the line total. At rate 2 the embedded 25 is halved along
// with the unit price, so the proportion of 2.5 is unchanged.
TEST(PriceResolutionTest, EmbeddedBarcodeValues) {
  const struct {
    const char* name;
    const char* sold;  // SelPerKilogram
    bool perBarcode;
    const char* value;
    bool weight;
    double rate;
    double price, cost, weightOut, total;
    bool perBarcodeLine, needsWeighing;
  } cases[] = {
      {"price 25.00 for unit price 10.00", "no", true, "25.00", false, 1, 25, 15, 0, 25, true, false},
      {"weight 1.250 for unit price 10.00", "no", true, "1.25", true, 1, 12.5, 7.5, 0, 12.5, true, false},
      // The embedded price is in the till's own currency, like the stored prices.
      {"price 25.00 in a currency of rate 2", "no", true, "25.00", false, 2, 12.5, 7.5, 0, 12.5, true, false},
      {"product not sold per barcode", "no", false, "25.00", false, 1, 10, 6, 0, 10, false, false},
      {"flag neither yes nor no", "", true, "25.00", false, 1, 10, 6, 0, 10, false, false},
      {"weighed, price 25.00 at 10.00 a kg", "yes", true, "25.00", false, 1, 10, 15, 2.5, 25, true, false},
      {"weighed, weight 1.250", "yes", true, "1.25", true, 1, 10, 7.5, 1.25, 12.5, true, false},
      {"weighed without a barcode value", "yes", true, "0", false, 1, 10, 6, 0, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RPriceInputs in = Inputs();
    in.Product.SelPerKilogram = c.sold;
    in.Product.PerBarcode = c.perBarcode;
    // An amount of 0 counts as no barcode value, which is what sends the last weighed case to the
    // scale with a total of 0 and the cost still at its unit figure.
    in.Barcode = {Currency::FromString(QString(c.value)), c.weight};
    in.Rate = c.rate;
    const RPriceResult r = ResolvePrice(in);
    EXPECT_NEAR(r.Price, c.price, 1e-9);
    EXPECT_NEAR(r.Cost, c.cost, 1e-9);
    EXPECT_NEAR(r.Weight, c.weightOut, 1e-9);
    EXPECT_NEAR(r.WTotal, c.total, 1e-9);
    EXPECT_EQ(r.SoldPerBarcode, c.perBarcodeLine);
    EXPECT_EQ(r.NeedsWeighing, c.needsWeighing);
  }
}

// An end earlier than the start describes a window that runs over midnight, such as 22:00 to
// 02:00. With allowOnly set, being outside the window refuses the sale; without it the product
// just keeps its normal price.
RSpecialWindow Daily(QTime start, QTime end, bool allowOnly = false) {
  RSpecialWindow w;
  w.PriceSpecialID = 4;
  w.Active = true;
  w.PerDaySpecial = true;
  w.StartTime = start;
  w.EndTime = end;
  w.AllowOnly = allowOnly;
  return w;
}

RSpecialWindow SaturdayOnly(const QString& category) {
  RSpecialWindow w;
  w.PriceSpecialID = 9;
  w.Active = true;
  w.Category = category;
  w.AllowOnly = true;
  w.SpecificDays = true;
  // Day index 5 is Saturday, one less than Qt's dayOfWeek() number 6. The flag and both times must
  // use the same index.
  w.Days[5] = true;
  w.DayStart[5] = QTime(10, 0);
  w.DayEnd[5] = QTime(14, 0);
  return w;
}

TEST(PriceResolutionTest, SpecialWindows) {
  const QDate tuesday(2024, 3, 5), saturday(2024, 3, 9);
  // RSpecialRows is filled by position in the table below: loyalty offer first, category
  // restriction second, the product's own special third. A window put in the wrong slot would be
  // judged by another rule.
  RSpecialWindow loyalty = Daily(QTime(0, 0), QTime(23, 59));
  loyalty.PriceSpecialID = 2;
  loyalty.LoyaltyInv = true;
  loyalty.LoyaltyInvDisc = 5;
  loyalty.LoyaltyDaysValid = 30;
  // Without PerDaySpecial, date and time join into one continuous span, from 1 March 09:00 to 5
  // March 09:00. That is why 4 March at 08:00 is inside it although 08:00 is earlier than the
  // start time.
  RSpecialWindow dated;
  dated.Active = true;
  dated.StartDate = QDate(2024, 3, 1);
  dated.StartTime = QTime(9, 0);
  dated.EndDate = QDate(2024, 3, 5);
  dated.EndTime = QTime(9, 0);
  RSpecialWindow inactive = Daily(QTime(0, 0), QTime(23, 59));
  inactive.Active = false;

  const struct {
    const char* name;
    RSpecialRows rows;
    QDateTime now;
    TSpecialOutcome outcome;
  } cases[] = {
      {"22:00-02:00 at 23:30", {{}, {}, Daily({22, 0}, {2, 0})}, QDateTime(tuesday, {23, 30}), TSpecialOutcome::Applied},
      {"22:00-02:00 at 01:00", {{}, {}, Daily({22, 0}, {2, 0})}, QDateTime(tuesday, {1, 0}), TSpecialOutcome::Applied},
      {"22:00-02:00 at 12:00", {{}, {}, Daily({22, 0}, {2, 0})}, QDateTime(tuesday, {12, 0}), TSpecialOutcome::None},
      {"22:00-02:00 at 22:00 sharp", {{}, {}, Daily({22, 0}, {2, 0})}, QDateTime(tuesday, {22, 0}),
       TSpecialOutcome::None},
      {"22:00-02:00 at 02:00 sharp", {{}, {}, Daily({22, 0}, {2, 0})}, QDateTime(tuesday, {2, 0}),
       TSpecialOutcome::None},
      {"08:00-17:00 at 08:00 sharp", {{}, {}, Daily({8, 0}, {17, 0})}, QDateTime(tuesday, {8, 0}),
       TSpecialOutcome::None},
      {"08:00-17:00 at 17:00 sharp", {{}, {}, Daily({8, 0}, {17, 0})}, QDateTime(tuesday, {17, 0}),
       TSpecialOutcome::None},
      {"08:00-17:00 at 08:00:01", {{}, {}, Daily({8, 0}, {17, 0})}, QDateTime(tuesday, {8, 0, 1}),
       TSpecialOutcome::Applied},
      {"restricted window closed", {{}, {}, Daily({8, 0}, {17, 0}, true)}, QDateTime(tuesday, {18, 0}),
       TSpecialOutcome::Refused},
      {"Saturday-only category on a Tuesday", {{}, SaturdayOnly("DRINKS"), {}}, QDateTime(tuesday, {12, 0}),
       TSpecialOutcome::Refused},
      {"Saturday-only category on Saturday outside its times", {{}, SaturdayOnly("DRINKS"), {}},
       QDateTime(saturday, {15, 0}), TSpecialOutcome::Refused},
      {"Saturday-only category on Saturday inside its times", {{}, SaturdayOnly("DRINKS"), {}},
       QDateTime(saturday, {12, 0}), TSpecialOutcome::Applied},
      {"the category row wins over the product's own special", {{}, SaturdayOnly("DRINKS"), Daily({0, 0}, {23, 59})},
       QDateTime(tuesday, {12, 0}), TSpecialOutcome::Refused},
      {"inactive special keeps the price", {{}, {}, inactive}, QDateTime(tuesday, {12, 0}), TSpecialOutcome::None},
      {"loyalty offer alone", {loyalty, {}, {}}, QDateTime(tuesday, {12, 0}), TSpecialOutcome::Applied},
      {"date window open", {{}, {}, dated}, QDateTime(QDate(2024, 3, 4), {8, 0}), TSpecialOutcome::Applied},
      {"date window closed at its end", {{}, {}, dated}, QDateTime(tuesday, {9, 0}), TSpecialOutcome::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both bounds are exclusive: 08:00:00 and 17:00:00 give None, 08:00:01 gives Applied. A
    // category restriction is decided before the product's own special, so a closed Saturday
    // window refuses the sale even where an all-day special would have applied.
    EXPECT_EQ(CheckSpecialWindow(c.rows, c.now).Outcome, c.outcome);
  }
}

// Applied does not mean that the price changed. A special price or cost of 0 leaves the normal
// figure in place, and the two are judged separately, so a cost of 4.00 alone gives price 10 and
// cost 4. At rate 2 both are halved: 7.50 to 3.75 and 4.00 to 2.
TEST(PriceResolutionTest, AppliedSpecialSetsPriceCostAndLoyaltyOffer) {
  RSpecialWindow loyalty = Daily(QTime(0, 0), QTime(23, 59));
  loyalty.LoyaltyInv = true;
  loyalty.LoyaltyInvDisc = 5;
  loyalty.LoyaltyDaysValid = 30;
  const struct {
    const char* name;
    const char* specialPrice;
    const char* specialCost;
    double rate;
    RSpecialRows rows;
    double price, cost;
    bool loyalty;
  } cases[] = {
      {"loyalty offer, no special price", "0", "0", 1, {loyalty, {}, {}}, 10, 6, true},
      {"loyalty offer with a special price", "7.5", "0", 1, {loyalty, {}, {}}, 7.5, 6, true},
      {"special cost only", "0", "4.00", 1, {{}, {}, Daily({0, 0}, {23, 59})}, 10, 4, false},
      // The special cost is converted like the special price.
      {"special price and cost at rate 2", "7.5", "4.00", 2, {{}, {}, Daily({0, 0}, {23, 59})}, 3.75, 2, false},
      {"the product's own special wins over the loyalty offer", "7.5", "0", 1,
       {loyalty, {}, Daily({0, 0}, {23, 59})}, 7.5, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RPriceInputs in = Inputs();
    in.Product.SpecialPrice = Currency::FromString(QString(c.specialPrice)).ToDouble();
    in.Product.SpecialCost = Currency::FromString(QString(c.specialCost)).ToDouble();
    in.Rate = c.rate;
    in.Specials = c.rows;
    const RPriceResult r = ResolvePrice(in);
    EXPECT_EQ(r.Special, TSpecialOutcome::Applied);
    EXPECT_NEAR(r.Price, c.price, 1e-9);
    EXPECT_NEAR(r.Cost, c.cost, 1e-9);
    EXPECT_EQ(r.LoyaltyOffer, c.loyalty);
    // The invoice discount is handed back only with the loyalty offer. In the last case the
    // product's own special is the one applied, so the 5 of the loyalty row must not leak through.
    EXPECT_DOUBLE_EQ(r.LoyaltyInvDisc, c.loyalty ? 5 : 0);
  }
}

}  // namespace
