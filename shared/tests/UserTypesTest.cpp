// Modifier choices of one sale line: repeated choices of one option merge into one element, options
// without a product stay apart.
#include <gtest/gtest.h>

#include "shared/UserTypes.h"

namespace {

using platform::Currency;

// Checks how AddModifierChoice folds choices into the list of a line. Choice builds one modifier
// whose quantities follow from count, and the tests add several to a list and read the elements
// that result. PID decides: an equal non-zero PID merges into the element already there, while PID
// 0 is appended each time.
RModifier Choice(int pid, const QString& name, const char* retail, const char* cost, int count, double perChoice) {
  RModifier m;
  m.Name = name;
  m.Retail = Currency::FromString(QString(retail));
  m.Cost = Currency::FromString(QString(cost));
  m.INS_Qty = perChoice * count;
  m.Sold_QTY = count;
  m.PID = pid;
  m.PID_Owner = 100;
  m.QtyAdj = true;
  m.Group = "round-1";
  m.QtyMultiply = count;
  m.Qty_Sold = count;
  m.ProductName = "Burger";
  return m;
}

TEST(ModifierChoiceTest, SameProductMergesSumsAndTakesTheNewerFields) {
  QList<RModifier> line;
  EXPECT_EQ(AddModifierChoice(line, Choice(7, "Extra cheese", "5.50", "1.2", 1, 0.05)), 0);
  EXPECT_EQ(AddModifierChoice(line, Choice(8, "Bacon", "9", "3", 1, 1)), 1);
  RModifier again = Choice(7, "Extra cheese x2", "11", "2.4", 2, 0.05);
  again.Group = "round-2";
  again.OrderSent = true;
  again.QtyAdj = false;
  again.PID_Owner = 101;
  // The result is the element's index: 0 again, as PID 7 is already first, although name and group
  // differ.
  EXPECT_EQ(AddModifierChoice(line, again), 0);

  ASSERT_EQ(line.size(), 2);
  const RModifier& m = line[0];
  EXPECT_EQ(m.Retail, Currency::FromString(u"16.50"));
  EXPECT_EQ(m.Cost, Currency::FromString(u"3.6"));
  // 0.05 + 0.1 is not exactly 0.15 in binary, so this comparison allows for rounding.
  EXPECT_DOUBLE_EQ(m.INS_Qty, 0.15);
  EXPECT_DOUBLE_EQ(m.Sold_QTY, 3);
  EXPECT_EQ(m.Qty_Sold, 3);
  // Overwritten by the newer choice.
  EXPECT_EQ(m.Name, "Extra cheese x2");
  // Replaced by the newer 2, while Qty_Sold above is summed to 1 + 2 = 3.
  EXPECT_EQ(m.QtyMultiply, 2);
  EXPECT_EQ(m.Group, "round-2");
  EXPECT_TRUE(m.OrderSent);
  EXPECT_FALSE(m.QtyAdj);
  EXPECT_EQ(m.PID_Owner, 101);
  EXPECT_EQ(line[1].Name, "Bacon");
  EXPECT_EQ(line[1].Retail, Currency(9));
}

TEST(ModifierChoiceTest, OptionsWithoutAProductStayApart) {
  QList<RModifier> line;
  AddModifierChoice(line, Choice(0, "No onions", "0", "0", 1, 0));
  AddModifierChoice(line, Choice(0, "No onions", "0", "0", 1, 0));
  AddModifierChoice(line, Choice(0, "Well done", "0", "0", 1, 0));
  // The first two are alike in every field and still stay two elements.
  ASSERT_EQ(line.size(), 3);
  EXPECT_DOUBLE_EQ(line[0].Sold_QTY, 1);
  EXPECT_DOUBLE_EQ(line[1].Sold_QTY, 1);
}

}  // namespace
