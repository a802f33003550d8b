// The price fields of the stock item editor following each other, without a window: retail from the
// markup, the two price-update options, the retail for a GP %, the maximum discount and its check, the
// minimum markup's retail, the VAT button, a negative price and the VAT classes.
#include <gtest/gtest.h>

#include <functional>

#include "pos/stockservices/PanelPrices.h"

namespace {

using platform::Currency;
using stock::RPriceNote;
using stock::TPanelPrices;

// VAT classes are plain indexes into stock::VatClasses(). In these tests only class 0 brings VAT
// into a price; the tests use 1 as the reference for the classes without it, and the last test
// runs the indexes from 2 upward against it.
constexpr int kStandard = 0;
constexpr int kZeroRated = 1;

// The tests fill this by position, as in {10, 24, kStandard}, so the order of the fields is part
// of every call. A new field belongs at the end, because one put in the middle would shift the
// values of the existing cases.
struct RStart {
  double cost = 10, retail = 20;
  int vatClass = kZeroRated;
  bool registered = true;
  bool fixedMarkup = false, fixedCost = true;
  // A negative default leaves the maximum discount to be computed from the minimum markup. Zero
  // does not mean "none": it is a default of its own and shows "0.00".
  double maxDefault = -1;
};

// A panel at the start values, its fields as the editor shows them after a load.
struct RPanel {
  // Must stay declared before m. Members are constructed in declaration order, and m is built on
  // this panel; edits made through m show up here, for example in Update_Save.
  stock::TProductPanel panel;
  TPanelPrices m;
  explicit RPanel(const RStart& s = {}) : m(panel, Settings(s)) {
    // The amounts exist twice, as numbers in the panel and as text in Fields, and both have to be
    // set to agree. Assigning a field runs no calculation, so a test types by setting the text and
    // then calling the matching handler itself.
    panel.Curr1 = s.cost;
    panel.Curr2 = s.retail;
    m.VatClass = s.vatClass;
    m.MAX_Defult_value = s.maxDefault;
    // Four decimals, so an untouched cost of 10 reads "10.0000". A case that expects exactly this
    // text shows that the cost was not rewritten. MarkUp, Profit, ProfitPer and InvoiceRetail are
    // not set here, and an empty markup afterwards means that no calculation ran.
    m.Fields.Cost = QString::number(s.cost, 'f', 4);
    m.Fields.Retail = stock::RetailText(s.retail);
    m.Fields.MinMarkUp = "0";
    m.Fields.Disc = "0";
    m.Fields.MaxDisc = "0";
  }
  // Static because it runs in the constructor's initializer list, while m is still being built,
  // and so depends on nothing but the start values.
  static stock::RPriceSettings Settings(const RStart& s) {
    stock::RPriceSettings r;
    r.Rates = {15, 0, 0};
    r.VatRegistered = s.registered;
    r.FixedMarkup = s.fixedMarkup;
    r.FixedCost = s.fixedCost;
    return r;
  }
  // Only the texts, in the order they were raised. Notes pile up over several calls on one panel,
  // so a test either clears them in between or expects the whole list.
  QStringList Notes() const {
    QStringList n;
    for (const RPriceNote& note : m.Notes) n << note.Text;
    return n;
  }
};

TEST(PanelPricesTest, RetailFromTheMarkupInTheThreeVatCases) {
  const struct {
    const char* what;
    int vatClass;
    bool registered;
    const char* retail, *profit, *gp;
  } cases[] = {
      {"zero-rated: the cost and the markup", kZeroRated, true, "15.00", "5.00", "33.33"},
      {"standard, not registered: VAT on the cost, then the markup", kStandard, false, "17.25", "5.75", "33.33"},
      {"standard, registered: the markup, then VAT", kStandard, true, "17.25", "5.00", "33.33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The retail starts at 0, so the expected price can only come from setretail.
    RPanel p({10, 0, c.vatClass, c.registered});
    p.m.Fields.MarkUp = "50";
    EXPECT_TRUE(p.m.setretail());
    EXPECT_EQ(p.m.Fields.Retail, c.retail);
    EXPECT_EQ(p.m.Fields.InvoiceRetail, c.retail) << "the invoice line follows";
    EXPECT_EQ(p.m.Fields.Profit, c.profit);
    EXPECT_EQ(p.m.Fields.ProfitPer, c.gp);
    EXPECT_EQ(p.m.Fields.MaxDisc, "33.32") << "the largest discount that still sells at the minimum markup 0";
  }
  // An empty markup does nothing; one that is no number says so and changes nothing.
  RPanel p;
  // A blank counts as empty, not as a wrong number: the call succeeds, adds no note, and the
  // retail stays at its start value. The single note expected further down covers both calls.
  p.m.Fields.MarkUp = " ";
  EXPECT_TRUE(p.m.setretail());
  EXPECT_EQ(p.m.Fields.Retail, "20.00");
  p.m.Fields.MarkUp = "5o";
  EXPECT_FALSE(p.m.setretail());
  EXPECT_EQ(p.Notes(), QStringList{"Only enter real values for Markup"});
  EXPECT_EQ(p.m.Fields.Retail, "20.00");
}

// The option that is set protects its own field. With 50 % on a cost of 12 the retail becomes
// 18.00; with the markup free, 15.00 over 12 makes it 25.000. A retail of 20 over a fixed cost of
// 10 gives 100.000, and 24 with the cost free gives 24 / 1.5 = 16.000.
TEST(PanelPricesTest, TheTwoOptionsDecideWhatStaysWhenCostOrRetailChanges) {
  const struct {
    const char* what;
    bool fixedMarkup, fixedCost;
    std::function<void(TPanelPrices&)> type;
    // The expected texts also show who wrote a field: what was typed keeps its form, as "12" or
    // "50", while a computed cost or markup has three decimals.
    const char *cost, *retail, *markup;
    double curr1, curr2;
  } cases[] = {
      {"cost typed, markup fixed: the retail follows", true, true,
       [](TPanelPrices& m) { m.Fields.Cost = "12"; m.CostEdited(); }, "12", "18.00", "50", 12, 18},
      {"cost typed, markup not fixed: the retail stays", false, true,
       [](TPanelPrices& m) { m.Fields.Cost = "12"; m.CostEdited(); }, "12", "15.00", "25.000", 12, 15},
      {"retail typed, cost fixed: the markup follows", false, true,
       [](TPanelPrices& m) { m.Fields.Retail = "20"; m.RetailEdited(); }, "10.0000", "20", "100.000", 10, 20},
      {"retail typed, cost not fixed: the cost follows at the markup", false, false,
       [](TPanelPrices& m) { m.Fields.Retail = "24"; m.RetailEdited(); }, "16.000", "24", "50", 16, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RPanel p({10, 15, kZeroRated, true, c.fixedMarkup, c.fixedCost});
    p.m.Fields.MarkUp = "50";
    c.type(p.m);
    EXPECT_EQ(p.m.Fields.Cost, c.cost);
    EXPECT_EQ(p.m.Fields.Retail, c.retail);
    EXPECT_EQ(p.m.Fields.MarkUp, c.markup);
    EXPECT_DOUBLE_EQ(p.m.Curr1(), c.curr1);
    EXPECT_DOUBLE_EQ(p.m.Curr2(), c.curr2);
    EXPECT_TRUE(p.panel.Update_Save);
    EXPECT_TRUE(p.m.Notes.isEmpty());
  }

  // A cost that is no number stops at once (the editor selects it); an empty one does nothing.
  for (const char* cost : {"1,5", ""}) {
    RPanel p;
    p.m.Fields.Cost = cost;
    EXPECT_EQ(p.m.CostEdited(), QString(cost).isEmpty());
    EXPECT_DOUBLE_EQ(p.m.Curr1(), 10);
    EXPECT_EQ(p.m.Fields.MarkUp, "");
  }
  // With the cost not fixed, a retail typed over a markup that is no number says so and keeps the cost.
  RPanel p({10, 15, kZeroRated, true, false, false});
  p.m.Fields.MarkUp = "x";
  p.m.Fields.Retail = "30";
  p.m.RetailEdited();
  EXPECT_EQ(p.Notes(), QStringList{"Only enter real values for Markup"});
  EXPECT_DOUBLE_EQ(p.m.Curr1(), 10);
  // A retail that is no number reads as 0.
  RPanel q;
  q.m.Fields.Retail = "abc";
  // At retail 0 the markup is set to 0.000 instead of the -100 % that the formula would give, and
  // the profit is a bare "0".
  q.m.RetailEdited();
  EXPECT_DOUBLE_EQ(q.m.Curr2(), 0);
  EXPECT_EQ(q.m.Fields.MarkUp, "0.000");
  EXPECT_EQ(q.m.Fields.Profit, "0");
}

// The price is cost / (1 - GP / 100), taken up to a whole cent and kept strictly above the cost.
// So 10 at 99.99 % is 10 / 0.0001 = 100000.00, and a cost of 0 still gives 0.01. From 100 % on no
// price can reach the target, and the cost comes back.
TEST(PanelPricesTest, RetailForAGrossProfitIsTheFirstWholeCentThatReachesIt) {
  const struct {
    const char *gp, *cost, *retail;
  } cases[] = {
      {"50", "10", "20.00"},         // exactly 50 %, not one step above
      {"33.33", "10", "15.00"},      // 14.99 gives 33.29 %
      {"0", "10", "10.01"},          // the first cent above the cost
      {"-20", "10", "10.01"},        // a loss is never asked of a price above the cost
      {"50", "10.005", "20.01"},     // a cost between cents
      {"99.99", "10", "100000.00"},  // at once, however near 100 %
      {"100", "10", "10.00"},        // 100 % or more: the cost
      {"250", "7.5", "7.50"},
      {"50", "0", "0.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.gp) + " % of " + c.cost);
    const QString retail = stock::GetRetailFromGP(Currency::FromString(QString(c.gp)), Currency::FromString(QString(c.cost)));
    EXPECT_EQ(retail, c.retail);
    // Nothing cheaper in whole cents above the cost reaches the target.
    const Currency r = Currency::FromString(retail), cost = Currency::FromString(QString(c.cost));
    const Currency gp = Currency::FromString(QString(c.gp));
    // One cent less: the raw unit of Currency is a ten-thousandth, so 100 of them make 0.01.
    const Currency cheaper = r - Currency::FromRaw(100);
    // At 100 % or more there is no target to miss, and a price not above the cost is no candidate.
    // For 10.01 over a cost of 10 the cheaper price is the cost itself, so the check is skipped.
    if (gp < Currency(100) && cheaper > cost) {
      // Multiplied out instead of divided, because a rounded percentage would hide the difference.
      // For 99.99 % the two sides are 9998999 and 9998999.0001, one raw unit apart.
      EXPECT_LT((cheaper - cost) * Currency(100), gp * cheaper);
    }
  }
  // The price would be 900000000000 / 0.000001, about 9 x 10^17. The call has to throw here and
  // not return a wrapped amount.
  EXPECT_THROW(stock::GetRetailFromGP(Currency::FromString(u"99.9999"), Currency::FromString(u"900000000000")),
               std::overflow_error);

  // Typed into the current GP %: the retail (with VAT for a standard product of a registered company),
  // the profit and the markup follow; the GP % stays as typed.
  const struct {
    const char* what;
    int vatClass;
    bool registered;
    const char *retail, *markup;
  } typed[] = {
      {"zero-rated", kZeroRated, true, "20.00", "100.000"},
      {"standard, registered: VAT on top", kStandard, true, "23.00", "100.000"},
      {"standard, not registered: as it is", kStandard, false, "20.00", "73.913"},
  };
  // GetRetailFromGP gives 20.00 for all three, and a registered standard product then gets 20 x
  // 1.15 = 23.00. Unregistered, the markup is measured against the cost with VAT: 8.50 on 11.50 is
  // 73.913 %.
  for (const auto& c : typed) {
    SCOPED_TRACE(c.what);
    RPanel p({10, 12, c.vatClass, c.registered});
    p.m.Fields.ProfitPer = "50";
    p.m.ProfitPerEdited();
    EXPECT_EQ(p.m.Fields.Retail, c.retail);
    EXPECT_EQ(p.m.Fields.InvoiceRetail, c.retail);
    EXPECT_EQ(p.m.Fields.ProfitPer, "50");
    EXPECT_EQ(p.m.Fields.MarkUp, c.markup);
    EXPECT_NE(p.m.Fields.Profit, "");
  }
  RPanel p;
  p.m.Fields.ProfitPer = "fifty";
  p.m.ProfitPerEdited();
  EXPECT_EQ(p.Notes(), QStringList{"Only enter real values for Markup"});
  EXPECT_EQ(p.m.Fields.Retail, "20.00");
  // Notes are never dropped by a recalculation, so the earlier message has to go before the next
  // check can expect an empty list.
  p.m.Notes.clear();
  p.m.Fields.ProfitPer = "50";
  p.m.Fields.Cost = "";
  p.m.ProfitPerEdited();
  EXPECT_TRUE(p.m.Notes.isEmpty()) << "without a cost nothing happens";
  EXPECT_EQ(p.m.Fields.Retail, "20.00");
}

// SetMaxD(false) shows the default when there is one and otherwise computes from the minimum
// markup; SetMaxD(true) computes in either case. For cost 10, retail 24 and 20 %, the lowest price
// is 12, which is 50 % off, less 0.01 points: 49.99.
TEST(PanelPricesTest, MaximumDiscountFollowsTheMinimumMarkupOrTheDefault) {
  {
    RPanel p({10, 24});
    p.m.Fields.MinMarkUp = "20";
    p.m.SetMaxD(false);
    EXPECT_EQ(p.m.Fields.MaxDisc, "49.99") << "sells 0.01 points above the minimum markup";
    // An empty minimum markup is written back as "0" and then computed: 10 of 24 leaves 58.33 %,
    // less 0.01 is 58.32. The wrong text that follows must leave both this result and the field
    // alone.
    p.m.Fields.MinMarkUp = "";
    p.m.SetMaxD(false);
    EXPECT_EQ(p.m.Fields.MinMarkUp, "0");
    EXPECT_EQ(p.m.Fields.MaxDisc, "58.32");
    p.m.Fields.MinMarkUp = "lots";
    p.m.SetMaxD(false);
    EXPECT_EQ(p.Notes(), QStringList{"Only enter real values for Min Markup"});
    EXPECT_EQ(p.m.Fields.MaxDisc, "58.32");
    EXPECT_EQ(p.m.Fields.MinMarkUp, "lots");
  }
  {
    // The standard class compares with the cost with VAT: 11.50 + 20 % = 13.80 of 24.
    RPanel p({10, 24, kStandard});
    p.m.Fields.MinMarkUp = "20";
    p.m.SetMaxD(false);
    EXPECT_EQ(p.m.Fields.MaxDisc, "42.49");
  }
  {
    // Without a retail there is nothing to take a percentage of, so the results are fixed texts:
    // "0.00" for the discount, a bare "0" for the profit and its percentage.
    RPanel p({10, 0});
    p.m.Fields.MinMarkUp = "20";
    p.m.SetMaxD(false);
    EXPECT_EQ(p.m.Fields.MaxDisc, "0.00") << "retail 0";
    p.m.RefreshProfit();
    EXPECT_EQ(p.m.Fields.Profit, "0");
    EXPECT_EQ(p.m.Fields.ProfitPer, "0");
  }
  {
    // A default of 10 shows 9.99 however many recalculations run; the button computes from the minimum
    // markup all the same.
    RPanel p({10, 24, kZeroRated, true, true, false, 10});
    p.m.Fields.MinMarkUp = "20";
    p.m.Fields.MarkUp = "100";
    // Repeated because the 0.01 must come off the default once. If it were taken off the stored
    // value, the second round would show 9.98; the check of MAX_Defult_value after the loop covers
    // the same rule.
    for (int i = 0; i < 5; ++i) {
      p.m.Fields.Cost = QString::number(10 + i);
      p.m.CostEdited();
      EXPECT_EQ(p.m.Fields.MaxDisc, "9.99");
      p.m.Fields.Retail = QString::number(30 + i);
      p.m.RetailEdited();
      EXPECT_EQ(p.m.Fields.MaxDisc, "9.99");
      p.m.VatClassChanged();
      p.m.MinMarkUpEdited();
      EXPECT_EQ(p.m.Fields.MaxDisc, "9.99");
    }
    EXPECT_DOUBLE_EQ(p.m.MAX_Defult_value, 10);
    p.m.SetMaxD(true);
    EXPECT_NE(p.m.Fields.MaxDisc, "9.99");
    // A fresh editor's default is 0: every recalculation shows "0.00".
    p.m.MAX_Defult_value = 0;
    p.m.SetMaxD(false);
    EXPECT_EQ(p.m.Fields.MaxDisc, "0.00");
  }
}

// The discounted price may equal the cost but not fall below it: 20 less 50 % is 10.00 and passes,
// less 50.1 % is 9.98 and fails. For the standard class, 20 less 45 % is 11.00, above the bare
// cost but below 11.50. The retail is looked at before the text, so at retail 0 even "ten" passes.
TEST(PanelPricesTest, MaximumDiscountIsCheckedAgainstTheCostBeforeASave) {
  const struct {
    const char* what;
    double cost, retail;
    int vatClass;
    const char* maxDisc;
    bool ok;
    const char* note;
    RPriceNote::TKind kind;
  } cases[] = {
      {"sells at the cost", 10, 20, kZeroRated, "50", true, "", RPriceNote::Plain},
      {"sells below the cost", 10, 20, kZeroRated, "50.1", false, "Max Allowed discount is more than the cost price!",
       RPriceNote::Error},
      {"the standard class compares with the cost with VAT", 10, 20, kStandard, "45", false,
       "Max Allowed discount is more than the cost price!", RPriceNote::Error},
      {"no maximum discount", 10, 20, kZeroRated, "0", true, "", RPriceNote::Plain},
      {"not a number", 10, 20, kZeroRated, "ten", false, "Please enter Max Allowed discount!",
       RPriceNote::Information},
      {"empty", 10, 20, kZeroRated, "", false, "Please enter Max Allowed discount!", RPriceNote::Information},
      {"no retail: nothing to check", 10, 0, kZeroRated, "ten", true, "", RPriceNote::Plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RPanel p({c.cost, c.retail, c.vatClass});
    p.m.Fields.MaxDisc = c.maxDisc;
    EXPECT_EQ(p.m.checkMaxDisc(), c.ok);
    if (c.ok) {
      EXPECT_TRUE(p.m.Notes.isEmpty());
    } else {
      // Has to stop the test, since the next lines index the first note.
      ASSERT_EQ(p.m.Notes.size(), 1);
      EXPECT_EQ(p.m.Notes[0].Text, c.note);
      EXPECT_EQ(p.m.Notes[0].Kind, c.kind);
    }
  }
}

// An empty retail is priced from the minimum markup, 10 x 1.2 = 12.00, and 12 x 1.15 = 13.80 for
// the standard class. An empty markup takes over the minimum. A markup of 40 that is already there
// stays but does not price the retail, which would then be 14.00.
TEST(PanelPricesTest, EnterInTheMinimumMarkupPricesAnEmptyRetailWithVatOnlyForStandardProducts) {
  const struct {
    const char* what;
    int vatClass;
    const char *retailBefore, *markupBefore, *retail, *markup;
  } cases[] = {
      {"standard: the main VAT rate on top", kStandard, "", "", "13.80", "20"},
      {"zero-rated: no VAT", kZeroRated, "", "", "12.00", "20"},
      {"exempted: no VAT", 2, "", "", "12.00", "20"},
      {"a retail already there stays", kStandard, "15.00", "", "15.00", "20"},
      {"a markup already there stays", kZeroRated, "", "40", "12.00", "40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RPanel p({10, 0, c.vatClass});
    // The other rates are not zero on purpose: with zeros, adding one of them by mistake would
    // still give the expected 12.00.
    p.m.Settings.Rates = {15, 2, 1};  // only the main rate counts here
    p.m.Fields.Retail = c.retailBefore;
    p.m.Fields.MarkUp = c.markupBefore;
    p.m.Fields.MinMarkUp = "20";
    EXPECT_TRUE(p.m.MinMarkUpEnter());
    EXPECT_EQ(p.m.Fields.Retail, c.retail);
    EXPECT_EQ(p.m.Fields.MarkUp, c.markup);
  }
  RPanel p;
  p.m.Fields.MinMarkUp = "2x";
  EXPECT_FALSE(p.m.MinMarkUpEnter());
  p.m.MinMarkUpEdited();
  EXPECT_EQ(p.Notes(), (QStringList{"Only enter real values for Min Markup", "Only enter real values for Min Markup"}));
}

TEST(PanelPricesTest, VatButtonNegativeRetailAndTheDiscountChecks) {
  {
    // The button puts VAT on the typed price; markup, profit and the invoice line follow it.
    RPanel p({50, 100, kStandard});
    p.m.Fields.Retail = "100";
    // 100 x 1.15 is written with five decimals. The markup and the profit then take the VAT out
    // again: 115 / 1.15 = 100 against the cost of 50.
    EXPECT_TRUE(p.m.IncVat());
    EXPECT_EQ(p.m.Fields.Retail, "115.00000");
    EXPECT_DOUBLE_EQ(p.m.Curr2(), 115);
    EXPECT_EQ(p.m.Fields.MarkUp, "100.000");
    EXPECT_EQ(p.m.Fields.Profit, "50.00");
    EXPECT_EQ(p.m.Fields.InvoiceRetail, "115.00000");
    EXPECT_TRUE(p.panel.Update_Save);
    p.m.Fields.Retail = "1OO";
    EXPECT_FALSE(p.m.IncVat());
    EXPECT_EQ(p.m.Fields.Retail, "1OO");
    EXPECT_EQ(p.Notes(), QStringList{"'1OO' is not a valid floating point value"});
  }
  {
    // A negative price: "No Zero Rated" and no cost; "-" alone is no price yet.
    RPanel p({10, 20, kStandard});
    p.m.Fields.Retail = "-";
    EXPECT_FALSE(p.m.RetailKeyReleased());
    EXPECT_EQ(p.m.VatClass, kStandard);
    p.m.Fields.Retail = "-5";
    // RetailEdited comes first and stores -5 as the retail. RetailKeyReleased then switches the
    // class, clears the cost and reports this by returning true.
    p.m.RetailEdited();
    EXPECT_TRUE(p.m.RetailKeyReleased());
    EXPECT_EQ(p.m.VatClass, kZeroRated);
    EXPECT_EQ(p.m.Fields.Cost, "0");
    EXPECT_DOUBLE_EQ(p.m.Curr1(), 0);
    EXPECT_DOUBLE_EQ(p.m.Curr2(), -5);
  }
  // An empty discount becomes "0" and passes, but an empty maximum is an error. A refused discount
  // stays in its field as typed.
  const struct {
    const char *disc, *maxDisc;
    bool ok;
    const char *note, *discAfter;
  } discounts[] = {
      {"5", "10", true, "", "5"},
      {"", "10", true, "", "0"},
      {"12", "10", false, "The discount is not alowed to be more than the max discount!", "12"},
      {"x", "10", false, "Only enter real values for discount and Max discount", "x"},
      {"5", "", false, "Only enter real values for discount and Max discount", "5"},
  };
  for (const auto& d : discounts) {
    SCOPED_TRACE(std::string(d.disc) + " of " + d.maxDisc);
    RPanel p;
    p.m.Fields.Disc = d.disc;
    p.m.Fields.MaxDisc = d.maxDisc;
    EXPECT_EQ(p.m.DiscEnter(), d.ok);
    EXPECT_EQ(p.Notes(), d.ok ? QStringList() : QStringList{d.note});
    EXPECT_EQ(p.m.Fields.Disc, d.discAfter);
  }
  RPanel p;
  p.m.Fields.MaxDisc = "";
  EXPECT_TRUE(p.m.MaxDiscEnter());
  EXPECT_EQ(p.m.Fields.MaxDisc, "0");
  p.m.Fields.MaxDisc = "1o";
  EXPECT_FALSE(p.m.MaxDiscEnter());
  EXPECT_EQ(p.Notes(), QStringList{"Only enter real values for max discount"});
}

TEST(PanelPricesTest, EveryClassButTheStandardOneComputesAsZeroRated) {
  // One clerk's sequence of edits; the fields after each step.
  const auto run = [](int vatClass) {
    // The markup is fixed and the cost is not, so a typed cost moves the retail and a typed retail
    // moves the cost. Each step starts from the result of the one before, and a difference between
    // two classes would carry on into later steps.
    RPanel p({10, 20, vatClass, true, true, false});
    p.m.Fields.MinMarkUp = "15";
    QList<stock::RPriceFields> seen;
    const auto step = [&](const std::function<void()>& edit) {
      edit();
      // Stores a copy of the fields, so the index in a failure message names the edit that caused
      // it.
      seen << p.m.Fields;
    };
    step([&] { p.m.VatClassChanged(); });
    step([&] { p.m.Fields.MarkUp = "40"; p.m.setretail(); });
    step([&] { p.m.Fields.Cost = "12.5"; p.m.CostEdited(); });
    step([&] { p.m.Fields.Retail = "25"; p.m.RetailEdited(); });
    step([&] { p.m.Fields.ProfitPer = "30"; p.m.ProfitPerEdited(); });
    step([&] { p.m.SetMaxD(true); });
    // The retail is emptied first because MinMarkUpEnter leaves an existing price alone.
    step([&] { p.m.Fields.Retail = ""; p.m.MinMarkUpEnter(); });
    step([&] { p.m.Fields.Retail = "30"; p.m.IncVat(); });
    return seen;
  };
  const QList<stock::RPriceFields> zeroRated = run(kZeroRated);
  const auto same = [](const stock::RPriceFields& a, const stock::RPriceFields& b) {
    return a.Cost == b.Cost && a.Retail == b.Retail && a.MarkUp == b.MarkUp && a.MaxDisc == b.MaxDisc &&
           a.Profit == b.Profit && a.ProfitPer == b.ProfitPer;
  };
  // Runs to the end of the class table, so a class added there is compared without a change here.
  for (int vatClass = 2; vatClass < int(stock::VatClasses().size()); ++vatClass) {
    SCOPED_TRACE(stock::VatClasses()[vatClass].Caption);
    const QList<stock::RPriceFields> other = run(vatClass);
    ASSERT_EQ(other.size(), zeroRated.size());
    for (int i = 0; i < other.size(); ++i) EXPECT_TRUE(same(other[i], zeroRated[i])) << "step " << i;
  }
  // The standard class does differ.
  const QList<stock::RPriceFields> standard = run(kStandard);
  // Step 1 is the markup of 40: 14.00 zero-rated against 16.10 with VAT. Without this check the
  // comparison above could pass by treating all classes alike.
  EXPECT_FALSE(same(standard[1], zeroRated[1]));
}

}  // namespace
