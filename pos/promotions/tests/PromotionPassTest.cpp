// The promotion pass as a function of the sale's lines, the rules and the clock: each kind of rule, the
// customer restriction, groups, schedules, and a sale changed step by step that must always carry exactly
// the discounts in force.
#include <gtest/gtest.h>

#include "pos/core/MoneyHelpers.h"
#include "pos/promotions/PromotionPass.h"
#include "testsupport/PromotionSale.h"

using namespace promotions;

namespace {

// Products of the tests: id, name, category, price, cost, wholesale 1.
struct RItem {
  int pid;
  const char* name;
  const char* category;
  double price;
  double cost;
  double wholesale1;
};
const RItem kCola{1, "Cola", "DRINKS", 10, 6, 8};
const RItem kChips{2, "Chips", "SNACKS", 5, 3, 4};
const RItem kBun{3, "Bun", "BAKERY", 20, 12, 0};
const RItem kPie{4, "Pie", "BAKERY", 15, 9, 0};
const RItem kCake{5, "Cake", "BAKERY", 30, 18, 0};

constexpr int kDrinks = 10, kSoda = 11, kBakery = 12;

// Category families and groups as the loader would give them.
RRuleNames Names() {
  RRuleNames n;
  // Names the sub-category "SODA" under DRINKS, which lets a rule on the parent category be
  // triggered by an item of the child.
  n.CategoryFamily[kDrinks] = {"DRINKS", "SODA"};
  n.CategoryFamily[kBakery] = {"BAKERY"};
  n.GroupMembers["Bakery trio"] = {"Bun", "Pie", "Cake"};
  n.GroupMembers["Snack pair"] = {"Cola", "Chips"};
  return n;
}

// A rule row naming product `prod` on both sides.
RComboRow OnProduct(const RItem& prod, const char* type, double buy) {
  RComboRow r;
  // Trigger and benefit are the same product here; a test that needs them apart fills in its own
  // row.
  r.TriggerProdID = r.FreeProdID = prod.pid;
  r.TriggerProdName = r.FreeProdName = prod.name;
  r.TrigerType = type;
  r.BuyQty = buy;
  return r;
}

// The rows of a group: one per member, each carrying the group's row count.
TComboArray Group(const char* name, const char* type, const QList<RItem>& members, double fixedPrice = 0) {
  TComboArray rules;
  for (const RItem& m : members) {
    // A group asks for as many lines as it has members: "Bakery trio" gives three rows, each with
    // BuyQty and BuyToQty 3. The fixed price is repeated on each row but is the price of the whole
    // group, not of one member.
    RComboRow r = OnProduct(m, type, double(members.size()));
    r.BuyToQty = double(members.size());
    r.GroupName = name;
    r.FixedPrice = fixedPrice;
    rules.append(MakeRule(r, Names()));
  }
  return rules;
}

// Holds one sale with its rules, schedules and clock, and runs the pass on them. The members are
// public because the tests hand lambdas a PromotionPassTest&, and a derived test may not reach
// protected members through a reference to its base.
class PromotionPassTest : public ::testing::Test {
public:
  void SetUp() override {
    Sale.Settings = RSaleSettings::FromRates(15, 0, 0);
    Sale.VATReg = "yes";
    Sale.gCurrency.TheSymbol = "R";
    // Connects the sale to the pass, so that ringing up an item runs it. The argument is ignored
    // because Pass() works on the fixture's own sale.
    Sale.ApplyPromotions = [this](TProductsSold&) { Pass(); };
  }
  // Product entry's path: the line is added or merged, then the pass runs.
  void Ring(const RItem& item, int qty) {
    // Price, cost, wholesale price and category reach the line through these fields of the sale,
    // not as arguments, so they have to be set before SetPDetails().
    Sale.P_Real_Price = item.price;
    Sale.P_Cost = item.cost;
    Sale.P_Wholesale1 = item.wholesale1;
    Sale.P_Cat = item.category;
    Sale.P_soldPKG = "no";
    Sale.P_Serial = "-1";
    Sale.P_WTotal = item.price;
    Sale.SetPDetails(item.pid, qty, item.name, item.name, platform::Currency(), QString(), "MAIN", RBatch{-1, {}, {}, 0},
                     false, QString());
  }
  // Takes the time from Now and not from the system clock, so a schedule can be tested at any
  // hour.
  void Pass() { ApplyPromotions(Sale, Rules, Schedules, Now, "MAIN"); }
  // The promotion lines in force: name and amount to the cent.
  QStringList Benefits() const {
    QStringList out;
    // A cancelled promotion line stays in the list at quantity 0, so the quantity is checked along
    // with the category.
    for (const RProductDetails& l : Sale.ProductsSold)
      if (l.P_CatArray == QLatin1String(kCatPromotion) && l.Q_Array != 0)
        out << l.P_DescArray + " " + QString::number(l.P_RealRetail * l.Q_Array, 'f', 2);
    return out;
  }
  int LineOf(const RItem& item) const {
    // Gives the first line of the product that still has a positive quantity, so voided lines are
    // passed over. The answer is -1 when none is left, which must not be used as an index.
    for (int i = 0; i < Sale.ProductsSold.size(); ++i)
      if (Sale.ProductsSold[i].PID_Array == item.pid && Sale.ProductsSold[i].Q_Array > 0) return i;
    return -1;
  }

  TOpenSale Sale;
  TComboArray Rules;
  TSchedules Schedules;
  QDateTime Now{QDate(2024, 3, 5), QTime(15, 0)};  // a Tuesday
};

// --- Each kind of rule ---

struct RRuleCase {
  const char* name;
  TComboArray rules;
  QList<QPair<RItem, int>> lines;
  QStringList benefits;
};

RCombos Rule(RComboRow r) { return MakeRule(r, Names()); }

template <typename F>
RCombos Rule(RComboRow r, F change) {
  // The row is changed before MakeRule() turns it into a rule, so the rule is built from the final
  // terms. The row is a copy, and the caller's stays as it was.
  change(r);
  return MakeRule(r, Names());
}

QString OneUnitOff(double price, double percent) {
  // Uses the same money function as the other expected figures, so the rounding agrees. For 10.00
  // at 10 % the text is "-1.00".
  return QString::number(-(price - money::DiscountedInclVat(price, percent, 1, 15)), 'f', 2);
}

TEST_F(PromotionPassTest, EachKindOfRuleGivesItsBenefit) {
  // Sets are counted by the quantity to buy alone: 6 units at buy 2 make three sets, and three
  // free units at 10 come to 30. The free unit is not an extra one on top of the set.
  const auto freeItem = [](double buy, double get) {
    return Rule(OnProduct(kCola, kFreeItem, buy), [&](RComboRow& r) { r.GetQty = get; });
  };
  // Without Sliding the discount starts late: at buy 3, neither 3 nor 6 units give anything and 9
  // units give one. With Sliding, 4 units at buy 2 already give two.
  const auto priceDisc = [](double buy, bool sliding) {
    return Rule(OnProduct(kCola, kPriceDisc, buy), [&](RComboRow& r) {
      r.GetDisc = 10;
      r.Sliding = sliding;
    });
  };
  // Sliding changes what the price means. Without it, 15 is the price of the set: 20 - 15 takes
  // off 5. With it, 7 is the price of one unit: four units cost 28 instead of 40, which takes off
  // 12.
  const auto fixed = [](double buy, double price, bool sliding) {
    return Rule(OnProduct(kCola, kFixedPrice, buy), [&](RComboRow& r) {
      r.FixedPrice = price;
      r.Sliding = sliding;
    });
  };
  // The wholesale price is 2 below the normal one and applies from the 2nd unit to the 5th. With 3
  // units, units 2 and 3 get it, so 4 comes off; with 6 units the band stops at the 5th and four
  // units make 8. With Sliding, a quantity above the band gets nothing at all.
  const auto wholesale = [](bool sliding) {
    RComboRow r;
    r.TriggerCatID = r.FreeCatID = kDrinks;
    r.TrigerType = kPriceGroup;
    r.PriceCat = "Wholesale 1";
    r.BuyQty = 2;
    r.BuyToQty = 5;
    r.Sliding = sliding;
    return Rule(r);
  };
  // For the groups, the trio costs 20 + 15 + 30 = 65, so a price of 50 takes off 15. The snack
  // pair gives away the chips at 5, not the cola at 10. Five colas on one line are still one line
  // of the two that the pair needs.
  const RRuleCase cases[] = {
      {"buy 2 get 1, one line of 6: three sets", {freeItem(2, 1)}, {{kCola, 6}}, {"Disc Cola -30.00"}},
      {"buy 2 get 1, one unit: not enough", {freeItem(2, 1)}, {{kCola, 1}}, {}},
      {"price disc buy 3, 3 units: count -1", {priceDisc(3, false)}, {{kCola, 3}}, {}},
      {"price disc buy 3, 6 units: count 0", {priceDisc(3, false)}, {{kCola, 6}}, {}},
      {"price disc buy 3, 9 units: one unit", {priceDisc(3, false)}, {{kCola, 9}},
       {"Disc Cola " + OneUnitOff(10, 10)}},
      {"price disc sliding buy 2, 4 units: two units", {priceDisc(2, true)}, {{kCola, 4}},
       {"Disc Cola " + QString::number(-(20 - money::DiscountedInclVat(10, 10, 2, 15)), 'f', 2)}},
      {"fixed price 2 for 15", {fixed(2, 15, false)}, {{kCola, 2}}, {"Disc Cola -5.00"}},
      {"fixed price sliding, 7 each, 4 units", {fixed(2, 7, true)}, {{kCola, 4}}, {"Disc Cola -12.00"}},
      {"fixed price group of three at 50", Group("Bakery trio", kFixedPrice, {kBun, kPie, kCake}, 50),
       {{kBun, 1}, {kPie, 1}, {kCake, 1}}, {"PROMOTION -15.00"}},
      {"wholesale within the band", {wholesale(false)}, {{kCola, 3}}, {"Cola -4.00"}},
      {"wholesale above the band", {wholesale(false)}, {{kCola, 6}}, {"Cola -8.00"}},
      {"wholesale sliding above the band", {wholesale(true)}, {{kCola, 6}}, {}},
      {"group free item: the cheapest once", Group("Snack pair", kFreeItem, {kCola, kChips}),
       {{kCola, 1}, {kChips, 1}}, {"Disc Chips -5.00"}},
      {"group trigger counts lines, not units", Group("Snack pair", kFreeItem, {kCola, kChips}), {{kCola, 5}}, {}},
      {"a rule naming nothing never fires", {Rule(RComboRow{}, [](RComboRow& r) { r.TrigerType = kFreeItem; }),
                                             freeItem(2, 1)},
       {{kCola, 2}}, {"Disc Cola -10.00"}},
      {"sub-category of the trigger, any case",
       {Rule(RComboRow{}, [](RComboRow& r) {
         // The trigger is a category and the benefit a product. One item of category "soda" meets
         // DRINKS through its family, and the lower-case spellings "soda" and "chips" must still
         // match.
         r.TriggerCatID = kDrinks;
         r.FreeProdID = kChips.pid;
         r.FreeProdName = "chips";
         r.TrigerType = kFreeItem;
         r.BuyQty = 1;
       })},
       {{RItem{7, "Lemonade", "soda", 12, 7, 0}, 1}, {kChips, 1}}, {"Disc Chips -5.00"}},
      {"unknown trigger type", {Rule(OnProduct(kCola, "free item", 1))}, {{kCola, 3}}, {}},
  };
  for (const RRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the sale, so no line of the case before counts in this one.
    Sale.setArrayLength(-1);
    Rules = c.rules;
    // Unhooks the pass while the lines are rung up, so the first pass sees the complete sale and
    // no promotion line from a half-entered one.
    Sale.ApplyPromotions = nullptr;
    for (const auto& [item, qty] : c.lines) Ring(item, qty);
    const TComboArray before = Rules;
    Pass();
    EXPECT_EQ(Benefits(), c.benefits);
    // A second pass gives the same: nothing stale, nothing twice.
    Pass();
    EXPECT_EQ(Benefits(), c.benefits);
    // A search never changes a rule's terms.
    EXPECT_TRUE(Rules == before);
  }
}

TEST_F(PromotionPassTest, CustomerRestrictionDecidesWhoGetsTheRule) {
  // By the table, 0 is open to everyone, 1 asks for a client, 2 asks for a sale without one and 3
  // fires for neither. A ClientID of 0 means that no client is on the sale.
  const struct {
    int access;
    int client;
    bool fires;
  } cases[] = {{0, 0, true}, {0, 5, true}, {1, 0, false}, {1, 5, true},
               {2, 0, true}, {2, 5, false}, {3, 0, false}, {3, 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "access " << c.access << " client " << c.client);
    Sale.setArrayLength(-1);
    // Set before the cola is rung up, because the pass runs inside Ring() and reads the client
    // then.
    Sale.gClientDetails.ClientID = c.client;
    Rules = {Rule(OnProduct(kCola, kFreeItem, 1), [&](RComboRow& r) { r.AccessID = c.access; })};
    Ring(kCola, 2);
    EXPECT_EQ(Benefits().size(), c.fires ? 1 : 0);
  }
}

// --- Earlier promotion lines ---

TEST_F(PromotionPassTest, EveryPassLeavesOnlyTheDiscountsInForce) {
  // A schedule that holds on Tuesdays from 14:00 to 16:00.
  entry::RSpecialWindow tuesday;
  // The same number 7 has to stand here, as the key in Rows and as the rule's SpecialID, or the
  // rule would not find its window.
  tuesday.PriceSpecialID = 7;
  tuesday.Active = true;
  tuesday.SpecificDays = true;
  // The weekday arrays count from Monday at 0, so 1 is Tuesday.
  tuesday.Days[1] = true;
  tuesday.DayStart[1] = QTime(14, 0);
  tuesday.DayEnd[1] = QTime(16, 0);
  Schedules.Rows.insert(7, tuesday);
  const RCombos rule = Rule(OnProduct(kCola, kFreeItem, 1), [](RComboRow& r) { r.SpecialID = 7; });

  const struct {
    const char* name;
    // Each change happens after the benefit is in place, and a new pass must then withdraw it. Two
    // hours after 15:00 is 17:00, past the window's end at 16:00.
    std::function<void(PromotionPassTest&)> change;
  } cases[] = {
      {"the rule's window has closed", [](PromotionPassTest& t) { t.Now = t.Now.addSecs(2 * 3600); }},
      {"the rule list is empty", [](PromotionPassTest& t) { t.Rules.clear(); }},
      {"the sale became a credit note", [](PromotionPassTest& t) { t.Sale.gCreditDetails.CreditFlag = true; }},
      {"the client takes no promotions",
       [](PromotionPassTest& t) { t.Sale.gClientDetails.Client_ApplyLoyalty = false; }},
      {"the trigger item was voided",
       [](PromotionPassTest& t) {
         const int i = t.LineOf(kCola);
         t.Sale.CreditProduct(i, kCola.pid, -1, -2, "-1", "MAIN", platform::Currency(10), true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sale has no settings and no hook to the pass, so SetUp() is called again to restore
    // them. Clock and rules are put back too, because some cases change them; the schedule is left
    // in place.
    Sale = TOpenSale();
    SetUp();
    Now = QDateTime(QDate(2024, 3, 5), QTime(15, 0));
    Rules = {rule};
    Ring(kCola, 2);
    // Buy 1 with two colas makes two sets, so both are free. Without this check, the empty result
    // below could pass for a rule that never fired.
    ASSERT_EQ(Benefits(), QStringList{"Disc Cola -20.00"});
    c.change(*this);
    Pass();
    EXPECT_EQ(Benefits(), QStringList{});
  }
}

TEST_F(PromotionPassTest, LoyaltyVoucherLineIsNeverCancelledNorGiven) {
  // The rule gives away the cheapest item of the category, which is what makes the decoy tempting.
  Rules = {Rule(RComboRow{}, [](RComboRow& r) {
    r.TriggerCatID = r.FreeCatID = kDrinks;
    r.TrigerType = kFreeItem;
    r.BuyQty = 1;
  })};
  // A redeemed voucher of category "PROMOTION", and a cheaper line named like it in the free category.
  AddPromoDiscount(Sale, "MAIN", 25, 0, kNameLoyaltyVoucher, -9, QString(), 1, false, QString(), QString());
  // A copy of the voucher line, moved to the free category at a price of 1. Going by price it
  // would be chosen before the cola at 10, so its name alone has to keep it out.
  RProductDetails decoy = Sale.ProductsSold.last();
  decoy.P_CatArray = "DRINKS";
  decoy.P_RealRetail = 1;
  decoy.PID_Array = 99;
  Sale.ProductsSold.append(decoy);
  Ring(kCola, 1);
  // The voucher shares its category with the lines that a pass cancels, yet it must remain. It was
  // added with a positive 25 and stands on the sale as -25.00.
  EXPECT_EQ(Benefits(), (QStringList{"Loyalty Voucher -25.00", "Disc Cola -10.00"}));
}

// --- A sale changed step by step ---

TEST_F(PromotionPassTest, SaleCarriesExactlyTheDiscountsInForceAfterEachChange) {
  // The order of the rules decides the order of the promotion lines, and the expected lists below
  // depend on it: cola first, then chips.
  Rules = {Rule(OnProduct(kCola, kFreeItem, 2), [](RComboRow& r) { r.GetQty = 1; }),
           Rule(OnProduct(kChips, kPriceDisc, 1), [](RComboRow& r) {
             r.GetDisc = 50;
             r.Sliding = true;
           })};
  const QString chipsOff = QString::number(-(5 - money::DiscountedInclVat(5, 50, 1, 15)), 'f', 2);
  // The steps build on one another, so they cannot be reordered. The trace lasts as long as this
  // lambda runs and names the step that failed.
  const auto step = [&](const char* what, const std::function<void()>& change, const QStringList& expected) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(Benefits(), expected);
  };
  step("add one cola", [&] { Ring(kCola, 1); }, {});
  step("a second cola joins its line", [&] { Ring(kCola, 1); }, {"Disc Cola -10.00"});
  step("add chips", [&] { Ring(kChips, 1); }, {"Disc Cola -10.00", "Disc Chips " + chipsOff});
  // Four colas at buy 2 are two sets, so two units are free. The old line of 10.00 must be
  // replaced, not joined by a second one.
  step("raise the cola to four", [&] { Ring(kCola, 2); }, {"Disc Cola -20.00", "Disc Chips " + chipsOff});
  step("remove the chips",
       [&] {
         // The pass is run by hand after the credit, so the chips' discount is taken off along
         // with the chips.
         Sale.CreditProduct(LineOf(kChips), kChips.pid, -1, -1, "-1", "MAIN", platform::Currency(5), false);
         Pass();
       },
       {"Disc Cola -20.00"});
  step("void three colas",
       [&] {
         // One cola is left, below the two that the rule asks for, so its discount goes as well.
         Sale.CreditProduct(LineOf(kCola), kCola.pid, -1, -3, "-1", "MAIN", platform::Currency(10), true);
         Pass();
       },
       {});
  // The cancelled lines stay in place at quantity 0 and count for nothing.
  Sale.AddAllToList();
  EXPECT_EQ(Sale.TheTotalSales.Format(2), "10.00");
}

// --- Many lines at once ---

// The benchmark's sale (200 lines, 2,000 rules, 318 promotion lines): the pass adds its lines and rebuilds
// the sale once, after the last. The sale must come out as when every line is added with a rebuild of its
// own, to the cent, whatever becomes of a sale discount on the way.
TEST(PromotionLinesTest, AddedTogetherTheyLeaveTheSaleAsAddingThemOneByOne) {
  const TComboArray rules = testsupport::PromotionSaleRules(2000);
  const TSchedules schedules;
  const QDateTime now(QDate(2024, 3, 5), QTime(15, 0));
  const auto oneByOne = [&](TOpenSale& sale) {
    // The list is worked out in full before the first line is added, because each addition changes
    // the lines that the pass would look at.
    const QList<RPromoLine> lines = PromotionPass(sale.ProductsSold, rules, schedules, SaleContext(sale, now));
    for (const RPromoLine& p : lines)
      AddPromoDiscount(sale, "MAIN", p.Retail, p.Cost, p.Name, p.PromoID, p.Type, 1, false, QString(), QString());
    return int(lines.size());
  };
  TOpenSale plain = testsupport::PromotionSale();
  plain.AddAllToList();
  const platform::Currency before = plain.TheTotalSales;
  // Guards the test itself: with few promotion lines, the two ways of adding them would hardly be
  // told apart.
  ASSERT_GT(oneByOne(plain), 300);
  const platform::Currency after = plain.TheTotalSales;
  // The third case below uses the midpoint of the two totals, which lies above the later total
  // only if the promotions did lower it.
  ASSERT_LT(after, before);

  struct RCase {
    const char* name;
    platform::Currency saleDiscount;
  };
  for (const RCase& c : {RCase{"no sale discount", platform::Currency()},
                         RCase{"a sale discount below the total", platform::Currency(25)},
                         // Above the total once the promotions are in: dropped, one way or the other.
                         RCase{"a sale discount the promotions bring above the total",
                               platform::Currency::FromDouble((before.ToDouble() + after.ToDouble()) / 2)}}) {
    SCOPED_TRACE(c.name);
    TOpenSale byLine = testsupport::PromotionSale();
    byLine.DiscountTotal = c.saleDiscount;
    // Copied after the sale discount is set and before any promotion line is added, so both sales
    // start out equal.
    TOpenSale together = byLine;
    const int lines = oneByOne(byLine);
    EXPECT_EQ(ApplyPromotions(together, rules, schedules, now, "MAIN"), lines);
    // Ends the test on a difference in length, since the loop below uses one index for both lists.
    ASSERT_EQ(together.ProductsSold.size(), byLine.ProductsSold.size());
    for (int i = 0; i < byLine.ProductsSold.size(); ++i) {
      EXPECT_EQ(together.ProductsSold[i].P_DescArray, byLine.ProductsSold[i].P_DescArray) << "line " << i;
      EXPECT_EQ(together.ProductsSold[i].P_RealRetail, byLine.ProductsSold[i].P_RealRetail) << "line " << i;
    }
    EXPECT_EQ(together.TheTotalSales, byLine.TheTotalSales);
    EXPECT_EQ(together.DiscountTotal, byLine.DiscountTotal);
    EXPECT_EQ(together.TheTotalCost, byLine.TheTotalCost);
    EXPECT_EQ(together.Table_Vat, byLine.Table_Vat);
    EXPECT_EQ(together.Table_Vat_Amount, byLine.Table_Vat_Amount);
    // The display is compared too, because the rebuild also fills the texts and the grid that the
    // cashier sees.
    EXPECT_EQ(together.Display.ToTalEdit, byLine.Display.ToTalEdit);
    EXPECT_EQ(together.Display.CountLabel, byLine.Display.CountLabel);
    EXPECT_EQ(together.Display.DiscLabelVisible, byLine.Display.DiscLabelVisible);
    EXPECT_EQ(together.Display.ListBox1, byLine.Display.ListBox1);
    EXPECT_EQ(together.Display.BarcodeGrid.Cells, byLine.Display.BarcodeGrid.Cells);
  }
}

// --- Schedules ---

TEST(PromotionScheduleTest, ScheduleDecidesWhetherTheRuleIsInForce) {
  TSchedules s;
  entry::RSpecialWindow off;
  off.PriceSpecialID = 1;
  // An inactive schedule puts no limit on its rule: at 12:00, outside 9 to 10, the rule is still
  // in force.
  off.Active = false;
  off.PerDaySpecial = true;
  off.StartTime = QTime(9, 0);
  off.EndTime = QTime(10, 0);
  s.Rows.insert(1, off);
  entry::RSpecialWindow monday;
  monday.PriceSpecialID = 2;
  monday.Active = true;
  monday.SpecificDays = true;
  monday.Days[0] = true;
  monday.DayStart[0] = QTime(0, 0);
  monday.DayEnd[0] = QTime(23, 59, 59);
  monday.PerDaySpecial = true;  // left over from before: the weekdays decide
  s.Rows.insert(2, monday);
  entry::RSpecialWindow friday;
  friday.PriceSpecialID = 3;
  friday.Active = true;
  friday.SpecificDays = true;
  friday.Days[4] = true;
  // The start is later than the end, so the window wraps round, but within Friday itself: Friday
  // 01:00 and 23:30 are inside, while Saturday 01:00 is not.
  friday.DayStart[4] = QTime(22, 0);
  friday.DayEnd[4] = QTime(2, 0);
  s.Rows.insert(3, friday);
  entry::RSpecialWindow daily;
  daily.PriceSpecialID = 4;
  daily.Active = true;
  daily.PerDaySpecial = true;
  daily.StartTime = QTime(14, 0);
  // The bounds themselves are outside: 15:00 is in force and exactly 16:00 is not.
  daily.EndTime = QTime(16, 0);
  s.Rows.insert(4, daily);
  entry::RSpecialWindow period;
  period.PriceSpecialID = 5;
  period.Active = true;
  period.StartDate = QDate(2024, 3, 1);
  // The times limit the first and the last day of the period, not each day: 15 March at 03:00 is
  // inside although it is before 08:00.
  period.StartTime = QTime(8, 0);
  period.EndDate = QDate(2024, 3, 31);
  period.EndTime = QTime(18, 0);
  s.Rows.insert(5, period);

  const QDate friDay(2024, 3, 8), satDay(2024, 3, 9), monDay(2024, 3, 4), tueDay(2024, 3, 5);
  const struct {
    const char* name;
    int id;
    QDateTime at;
    bool inForce;
  } cases[] = {
      {"no schedule", -1, QDateTime(tueDay, QTime(3, 0)), true},
      {"a deleted schedule", 42, QDateTime(tueDay, QTime(3, 0)), true},
      {"inactive schedule outside its window", 1, QDateTime(tueDay, QTime(12, 0)), true},
      {"only Monday, on Monday", 2, QDateTime(monDay, QTime(12, 0)), true},
      {"only Monday, all Tuesday", 2, QDateTime(tueDay, QTime(12, 0)), false},
      {"Friday 22-02 at 23:30", 3, QDateTime(friDay, QTime(23, 30)), true},
      {"Friday 22-02 at Friday 01:00", 3, QDateTime(friDay, QTime(1, 0)), true},
      {"Friday 22-02 at exactly 22:00", 3, QDateTime(friDay, QTime(22, 0)), false},
      {"Friday 22-02 at Saturday 01:00", 3, QDateTime(satDay, QTime(1, 0)), false},
      {"daily 14-16 at 15:00", 4, QDateTime(tueDay, QTime(15, 0)), true},
      {"daily 14-16 at 16:00", 4, QDateTime(tueDay, QTime(16, 0)), false},
      {"period inside", 5, QDateTime(QDate(2024, 3, 15), QTime(3, 0)), true},
      {"period at its exact start", 5, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), false},
      {"period at its exact end", 5, QDateTime(QDate(2024, 3, 31), QTime(18, 0)), false},
      {"period after its end time on the last day", 5, QDateTime(QDate(2024, 3, 31), QTime(18, 1)), false},
  };
  // The case's name is added to the message, since one loop checks them all without a trace.
  for (const auto& c : cases) EXPECT_EQ(s.IsSpecialActive(c.id, c.at), c.inForce) << c.name;
}

}  // namespace
