// Answers to modifier questions without a window: the count check against a question's fixed number of
// picks, when a question is answered, and how the picks of several questions become one modifier per
// option product.
#include <gtest/gtest.h>

#include "pos/entry/ModifierPicks.h"

using modifiers::RAnswerRow;
using modifiers::ROption;
using modifiers::RQuestion;
using modifiers::TModifierPicks;
using platform::Currency;
using TPick = TModifierPicks::TPick;

namespace {

// Prices are read from text so that they are exact Currency values, while the stock quantity per
// pick is a double.
ROption Option(const QString& name, int pid, const char* retail, const char* cost, double qty) {
  ROption o;
  o.Options = name;
  o.PID = pid;
  o.Retail = Currency::FromString(QString::fromLatin1(retail));
  o.Cost = Currency::FromString(QString::fromLatin1(cost));
  o.Qty = qty;
  return o;
}

// Leaves the picks at the first of the questions, which have ids from 100 up and share one pick
// count. The rows are filled by hand after Start, with nothing selected, in place of options from
// a database.
TModifierPicks Asking(int selectionCount, QList<ROption> options, int qty = 1, int questions = 1) {
  TModifierPicks p;
  p.PID = 50;
  p.Qty_Sold = qty;
  p.gGUID_Group = "G-1";
  p.ProductName = "Burger";
  QList<RQuestion> list;
  for (int i = 0; i < questions; ++i) list << RQuestion{100 + i, 50, QString("Q%1").arg(i), selectionCount};
  p.Start(list);
  for (const ROption& o : options) p.Rows << RAnswerRow{o, 0};
  return p;
}

// A pick is judged by the sum it would lead to. With a count of 3, 2 of A waits, and 2 of B would
// make 4, so it is refused and B stays at 0. In the case where a count is set, A goes from 2 to 1
// and still waits; if counts were added, 2 + 1 would already have answered.
TEST(ModifierPicksTest, CountCheckAgainstTheQuestionsPickCount) {
  const QList<ROption> options{Option("Tomato", 0, "0", "0", 1), Option("Chilli", 0, "0", "0", 1)};
  struct Step {
    int row, count;
    TPick expected;
  };
  const struct {
    const char* name;
    int pickCount;
    QList<Step> steps;
    QList<int> selected;  // afterwards
  } cases[] = {
      {"2 of A then 2 of B passes 3", 3, {{0, 2, TPick::Waiting}, {1, 2, TPick::Refused}}, {2, 0}},
      {"2 of A then 1 of B answers 3", 3, {{0, 2, TPick::Waiting}, {1, 1, TPick::Answered}}, {2, 1}},
      {"no pick count: one tap answers", 0, {{1, 1, TPick::Answered}}, {0, 1}},
      {"a count is set, not added", 3, {{0, 2, TPick::Waiting}, {0, 1, TPick::Waiting}, {1, 2, TPick::Answered}}, {1, 2}},
      {"one option alone above the count", 2, {{0, 1, TPick::Waiting}, {0, 3, TPick::Refused}}, {1, 0}},
      {"the whole count at once", 3, {{1, 3, TPick::Answered}}, {0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from new picks, since a count left from the case before would change the
    // sums.
    TModifierPicks p = Asking(c.pickCount, options);
    for (const Step& s : c.steps) EXPECT_EQ(p.Pick(s.row, s.count), s.expected) << s.row << " x" << s.count;
    QList<int> selected;
    for (const RAnswerRow& r : p.Rows) selected << r.Selected;
    EXPECT_EQ(selected, c.selected);
  }
}

TEST(ModifierPicksTest, NumberLabelShowsThePickCountThePositionOrTheRunningSum) {
  TModifierPicks counted = Asking(3, {Option("A", 0, "0", "0", 1)}, 1, 2);
  EXPECT_EQ(counted.NumberText(), "Pick: 3");
  // Once something is picked, the sum so far takes the place of the required count.
  counted.Pick(0, 2);
  EXPECT_EQ(counted.NumberText(), "2");
  TModifierPicks free = Asking(0, {Option("A", 0, "0", "0", 1)}, 1, 2);
  EXPECT_EQ(free.NumberText(), "1 of 2");
  ASSERT_TRUE(free.Advance());
  EXPECT_EQ(free.NumberText(), "2 of 2");
  // Advance returns false when no question is left, which tells the caller that the questions are
  // done.
  EXPECT_FALSE(free.Advance());
}

// The same option product in two questions becomes one modifier with the sums; instructions (no
// product) each stay a modifier of their own.
TEST(ModifierPicksTest, PicksOfEveryQuestionMergeByOptionProduct) {
  TModifierPicks p = Asking(0, {Option("Cheese", 70, "5.50", "2", 0.5), Option("No onions", 0, "0", "0", 1)}, 2, 2);
  // The answering pick is also collected at once, so f_Option already holds one Cheese when the
  // second question starts.
  EXPECT_EQ(p.Pick(0, 1), TPick::Answered);
  ASSERT_TRUE(p.Advance());
  p.Rows = {RAnswerRow{Option("Extra cheese", 70, "5.50", "2", 0.5), 0}, RAnswerRow{Option("No onions", 0, "0", "0", 1), 0},
            RAnswerRow{Option("Well done", 0, "1", "0", 1), 0}};
  // Selected is written directly because this question has no pick count, and the first call of
  // Pick would answer it before the other rows were set. For the same reason Collect is called by
  // hand.
  p.Rows[0].Selected = 2;
  p.Rows[1].Selected = 1;
  p.Rows[2].Selected = 1;
  p.Collect();

  // Cheese from both questions is one entry: 3 picks give 3 x 5.50 = 16.50 retail, 3 x 2 = 6 cost,
  // 3 x 0.5 x 2 = 3 from stock and 3 x 2 = 6 sold. The name and QtyMultiply come from the later
  // question, the latter being 2 picks x 2 = 4 and not the total of 6.
  ASSERT_EQ(p.f_Option.size(), 3);
  const struct {
    QString name;
    int pid;
    const char* retail;
    const char* cost;
    double insQty, soldQty;
    int qtySold, qtyMultiply;
  } expected[] = {
      // 1 pick and 2 picks of a product with QTY 0.5 on a main quantity of 2
      {"Extra cheese", 70, "16.50", "6", 3.0, 6, 6, 4},
      {"No onions", 0, "0", "0", 2, 2, 2, 2},
      {"Well done", 0, "1", "0", 2, 2, 2, 2},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RModifier& m = p.f_Option[i];
    EXPECT_EQ(m.Name, expected[i].name);
    EXPECT_EQ(m.PID, expected[i].pid);
    EXPECT_EQ(m.Retail, Currency::FromString(QString::fromLatin1(expected[i].retail)));
    EXPECT_EQ(m.Cost, Currency::FromString(QString::fromLatin1(expected[i].cost)));
    EXPECT_DOUBLE_EQ(m.INS_Qty, expected[i].insQty);
    EXPECT_DOUBLE_EQ(m.Sold_QTY, expected[i].soldQty);
    EXPECT_EQ(m.Qty_Sold, expected[i].qtySold);
    EXPECT_EQ(m.QtyMultiply, expected[i].qtyMultiply);
    EXPECT_EQ(m.PID_Owner, 50);
    EXPECT_EQ(m.Group, "G-1");
    EXPECT_EQ(m.ProductName, "Burger");
    EXPECT_TRUE(m.QtyAdj);
    EXPECT_FALSE(m.OrderSent);
  }
}

// With 2 burgers and one pick of 0.5, stock falls by 0.5 x 2 = 1.0 and 2 are sold, but the retail
// stays 9 because it belongs to the price of one burger.
TEST(ModifierPicksTest, MainQuantityMultipliesStockNotPrice) {
  TModifierPicks p = Asking(0, {Option("Bacon", 71, "9", "3", 0.5)}, 2);
  ASSERT_EQ(p.Pick(0, 1), TPick::Answered);
  ASSERT_EQ(p.f_Option.size(), 1);
  EXPECT_DOUBLE_EQ(p.f_Option[0].INS_Qty, 1.0);
  EXPECT_DOUBLE_EQ(p.f_Option[0].Sold_QTY, 2);
  EXPECT_EQ(p.f_Option[0].Retail, Currency(9));  // added once to the unit price
}

}  // namespace
