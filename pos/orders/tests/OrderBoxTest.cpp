// The kitchen order box without a screen: how lines enter it (merging, "#"-lines under their product,
// gaps), the print location of a line from the buttons, the settings and the prompt, the stock location
// of a print location, and the corrections (reconciling with the sale, removing a modifier, notes).
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/orders/OrderBox.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/entry/tests/EntryFixture.h"
#include "testsupport/StoreDb.h"

using namespace orders;
using platform::Currency;

namespace {

// A line as product entry passes it: a product line, or a "#"-line when the text starts with "#".
ROrderBoxRow Line(const QString& text, int pid, int bid = 7, int qty = 1) {
  // Builds a row the way the tests need both kinds. Line("# Cheese", 5) gets the text "  # Cheese"
  // with two leading spaces, PID "0" and button -1, while pMainProdID stays 5, so the row still
  // names the product it belongs to. pParrent keeps the text without the indent.
  ROrderBoxRow r;
  const bool hash = text.startsWith(QLatin1Char('#'));
  r.Desc = hash ? "  " + text : text;
  r.DTime = "12:00:00";
  r.PID = hash ? QStringLiteral("0") : QString::number(pid);
  r.pButtonID = hash ? -1 : bid;
  r.pQty = qty;
  r.pMainProdID = pid;
  r.pParrent = text;
  return r;
}

// What a test reads of a row: quantity, description, print location and group.
struct RShown {
  QString qty, desc, location, group;
  // Defaulted equality compares all four texts, so one EXPECT_EQ on a vector checks the content,
  // the order and the number of rows together.
  bool operator==(const RShown&) const = default;
};
// GoogleTest picks this operator up to print rows in a failure message; without it a mismatch
// would show raw bytes instead of quantities and texts.
std::ostream& operator<<(std::ostream& os, const RShown& r) {
  return os << "{" << r.qty.toStdString() << ", '" << r.desc.toStdString() << "', " << r.location.toStdString()
            << ", " << r.group.toStdString() << "}";
}

std::vector<RShown> Shown(const TOrderBox& box) {
  std::vector<RShown> rows;
  // Empty rows are copied as well. The gaps and the empty rows at the end are therefore part of
  // what each test expects, and a change in how the box grows shows up as a failure.
  for (int r = 0; r < box.RowCount(); ++r)
    rows.push_back({box.Cell(r, cQty), box.Cell(r, cDescription), box.Cell(r, cPrintLocation), box.Cell(r, cInsGroup)});
  return rows;
}

// Equals a row whose four shown cells are blank. The other columns are not looked at here, so a
// leftover in one of them would pass unnoticed by this comparison.
const RShown kEmpty{};

// ---- lines entering the box ----

TEST(OrderBoxAdd, LinesMergeOnlyWithoutModifiersUnderThem) {
  struct RCase {
    const char* name;
    std::function<void(TOrderBox&)> fill;
    std::vector<RShown> rows;
  };
  // The count of empty rows is checked too: a single product leaves one empty row after it, while
  // each "#"-line put under it adds two rows to the box. Burger with two "# Cheese" lines
  // therefore ends as three lines and three empty rows.
  const RCase cases[] = {
      {"the same product from the same button merges",
       [](TOrderBox& b) {
         b.AddLine(Line("Burger", 5, 7, 1), "G1", "kitchen", {});
         // Quantities 1 and 2 add up to 3 in the first row, which keeps its own group G1; the G2
         // passed with the second press is dropped.
         b.AddLine(Line("Burger", 5, 7, 2), "G2", "kitchen", {});
       },
       {{"3", "Burger", "kitchen", "G1"}, kEmpty}},
      {"a modifier answer under the first row keeps the second press apart",
       [](TOrderBox& b) {
         b.AddLine(Line("Burger", 5), "G1", "kitchen", {});
         // The location is passed blank on purpose: the row must take "kitchen" from the Burger
         // above it, so that a modifier prints where its product prints.
         b.AddLine(Line("# Cheese", 5), "G1", "", {});
         b.AddLine(Line("Burger", 5), "G2", "kitchen", {});
       },
       {{"1", "Burger", "kitchen", "G1"}, {"1", "  # Cheese", "kitchen", "G1"}, {"1", "Burger", "kitchen", "G2"},
        kEmpty, kEmpty}},
      {"another button of the same product is a line of its own",
       [](TOrderBox& b) {
         b.AddLine(Line("Burger", 5, 7), "G1", "kitchen", {});
         // Product 5 again, but button 8 instead of 7. The button counts in the merge because two
         // buttons of one product can print in different places, here kitchen and bar.
         b.AddLine(Line("Burger", 5, 8), "G2", "bar", {});
       },
       {{"1", "Burger", "kitchen", "G1"}, {"1", "Burger", "bar", "G2"}, kEmpty}},
      {"\"#\"-lines never merge",
       [](TOrderBox& b) {
         b.AddLine(Line("Burger", 5), "G1", "kitchen", {});
         b.AddLine(Line("# Cheese", 5), "G1", "", {});
         b.AddLine(Line("# Cheese", 5), "G1", "", {});
       },
       {{"1", "Burger", "kitchen", "G1"}, {"1", "  # Cheese", "kitchen", "G1"}, {"1", "  # Cheese", "kitchen", "G1"},
        kEmpty, kEmpty, kEmpty}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOrderBox box;
    c.fill(box);
    EXPECT_EQ(Shown(box), c.rows);
    EXPECT_TRUE(box.SaveOrders);
  }
}

TEST(OrderBoxAdd, AnInstructionGoesDirectlyUnderTheSelectedLine) {
  TOrderBox box;
  box.AddLine(Line("Burger", 5), "G1", "bar", {});
  box.AddLine(Line("Chips", 6, 9), "G2", "kitchen", {});
  box.Selected = 0;
  // The instruction brings its own location and group, "kitchen2" and G3, and both must give way
  // to those of the selected Burger. AddLine returns the row where the line landed, 1, and the
  // selection moves along to it, while Chips shifts from row 1 to row 2.
  const int row = box.AddLine(Line("# No salt", 0, -1), "G3", "kitchen2", {});
  EXPECT_EQ(row, 1);
  EXPECT_EQ(box.Selected, 1);
  EXPECT_EQ(Shown(box), (std::vector<RShown>{{"1", "Burger", "bar", "G1"},
                                             {"1", "  # No salt", "bar", "G1"},
                                             {"1", "Chips", "kitchen", "G2"},
                                             kEmpty,
                                             kEmpty}));
}

TEST(OrderBoxAdd, AnInstructionForTheSelectedLineStaysWithItWhenAGapIsLeftHigherUp) {
  TOrderBox box;
  box.AddLine(Line("Soup", 4, 3), "G0", "kitchen", {});
  box.AddLine(Line("Burger", 5), "G1", "bar", {});
  // ClearRow blanks the cells and keeps the row, so row 0 becomes the first free place in the box.
  // An instruction that simply took the first gap would stand above Burger, cut off from the line
  // it belongs to; the selection has to win over the gap.
  box.ClearRow(0);  // a gap left by a removal
  box.Selected = 1;
  box.AddLine(Line("# No salt", 0, -1), "G3", "kitchen2", {});
  EXPECT_EQ(Shown(box), (std::vector<RShown>{kEmpty, {"1", "Burger", "bar", "G1"}, {"1", "  # No salt", "bar", "G1"},
                                             kEmpty, kEmpty}));
}

TEST(OrderBoxAdd, GapsAndTheSelectedEmptyRowAreFilledFirst) {
  struct RCase {
    const char* name;
    int selected;  // -1: no row selected
    ROrderBoxRow line;
    std::vector<RShown> rows;
  };
  // Burger (bar, G1), a gap, Chips (kitchen, G2), the empty last row.
  const RCase cases[] = {
      {"a \"#\"-line into the first gap takes the row above's location and group", -1, Line("# Extra hot", 0, -1),
       {{"1", "Burger", "bar", "G1"}, {"1", "  # Extra hot", "bar", "G1"}, {"1", "Chips", "kitchen", "G2"}, kEmpty,
        kEmpty}},
      {"a product line into the first gap keeps its own", -1, Line("Cola", 8, 11),
       {{"1", "Burger", "bar", "G1"}, {"1", "Cola", "do not print", "G9"}, {"1", "Chips", "kitchen", "G2"}, kEmpty,
        kEmpty}},
      {"a \"#\"-line into the selected empty row keeps its own", 1, Line("# Extra hot", 0, -1),
       {{"1", "Burger", "bar", "G1"}, {"1", "  # Extra hot", "do not print", "G9"}, {"1", "Chips", "kitchen", "G2"},
        kEmpty, kEmpty}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOrderBox box;
    box.AddLine(Line("Burger", 5), "G1", "bar", {});
    box.AddLine(Line("Soup", 4, 3), "G5", "kitchen", {});
    box.AddLine(Line("Chips", 6, 9), "G2", "kitchen", {});
    // Soup served only to make this gap between Burger and Chips. Each case then passes the same
    // "G9" and "do not print", so the expected row shows whether the line kept its own values or
    // took those of Burger above. With row 1 itself selected, the "#"-line lands in the same place
    // as with no selection, yet keeps what was passed.
    box.ClearRow(1);
    box.Selected = c.selected;
    box.AddLine(c.line, "G9", "do not print", {});
    EXPECT_EQ(Shown(box), c.rows);
  }
}

TEST(OrderBoxAdd, AModifierAnswerCarriesItsProductsDetails) {
  TOrderBox box;
  ROrderBoxRow answer = Line("# Cheese", 5);
  answer.pIns_PID = 201;
  answer.pIns_QTY = 0.5;
  answer.pIns_Adj_Cost = Currency::FromString(u"2.5");
  answer.pIns_Adj_Retail = Currency::FromString(u"5");
  // The four details are name, cost, unit and category of the answer's product. In the row they
  // are not side by side: the parent text "# Cheese" stands between the cost and the unit.
  box.AddLine(answer, "G1", "kitchen", {"Cheddar", "3.25", "kg", "DAIRY"});
  const QStringList row = box.Rows[0];
  // Reads nine neighbouring columns from cInsPID on, so this check depends on their order as well
  // as their values. Moving or inserting a column in that range breaks it.
  EXPECT_EQ(row.mid(cInsPID, 9),
            (QStringList{"201", "0.5", "2.5", "5", "Cheddar", "3.25", "# Cheese", "kg", "DAIRY"}));
  // The row itself carries product "0" and button "-1"; the product it was asked for, 5, is found
  // only in the owner column.
  EXPECT_EQ(row[cInsOwnerPID], "5");
  EXPECT_EQ(row[cBID], "-1");
  EXPECT_EQ(row[cPID], "0");
}

// ---- corrections ----

RProductDetails SaleLine(int pid, int qty, double price = 50, QList<RModifier> modifiers = {}) {
  RProductDetails l;
  l.PID_Array = pid;
  l.Q_Array = qty;
  // The same price goes into P_RealRetail and P_WTotalArray, because removing a modifier has to
  // lower both; the tests on modifiers compare the two against one expected value.
  l.P_RealRetail = price;
  l.P_WTotalArray = price;
  l.P_InstructArray = modifiers;
  return l;
}

RModifier Modifier(const QString& name, const char* retail, const QString& group) {
  RModifier m;
  m.Name = name;
  // The price is passed as text and parsed, so the fixture holds an exact currency amount. Product
  // 201 and a sold quantity of 1 are the same for every modifier built here.
  m.Retail = Currency::FromString(QString::fromLatin1(retail));
  m.Group = group;
  m.PID = 201;
  m.Sold_QTY = 1;
  return m;
}

// Burger x3 (G1) with "# Cheese" under it when `withModifier`, then Chips x1 (G2).
TOrderBox Ordered(bool withModifier, int burgers = 3) {
  TOrderBox box;
  box.AddLine(Line("Burger", 5, 7, burgers), "G1", "kitchen", {});
  if (withModifier) {
    ROrderBoxRow cheese = Line("# Cheese", 5);
    // The modifier has the quantity of its product, as product entry stores it: three burgers have
    // three cheeses under them.
    cheese.pQty = burgers;
    box.AddLine(cheese, "G1", "", {});
  }
  box.AddLine(Line("Chips", 6, 9), "G2", "kitchen", {});
  // Adding lines marks the box for saving. Clearing the mark here lets a test prove that the
  // correction itself set it again, or that a refused correction did not.
  box.SaveOrders = false;
  return box;
}

TEST(OrderBoxReconcile, TheBoxFollowsTheSaleAfterAVoid) {
  // What should remain in the box is the quantity in the sale minus what was already sent, which
  // `confirmed` holds. With three burgers ordered, two left in the sale and nothing sent, 2
  // remain. The modifier rows of the group follow the product's quantity, and a remainder of 0
  // clears them together with it.
  struct RCase {
    const char* name;
    TOrderBox box;
    TOrderBox confirmed;
    TProductsSold sale;
    QString group;
    bool keep;
    std::vector<RShown> rows;
  };
  TOrderBox sentTwo;
  // The sent box holds its burgers under G0, not the G1 being corrected, so the sent quantity must
  // be found by product. With 2 in the sale and 2 sent, nothing is left to order and the Burger
  // row goes.
  sentTwo.AddLine(Line("Burger", 5, 7, 2), "G0", "kitchen", {});
  const RCase cases[] = {
      {"a void of one of three leaves two", Ordered(false), {}, {SaleLine(5, 2), SaleLine(6, 1)}, "G1", false,
       {{"2", "Burger", "kitchen", "G1"}, {"1", "Chips", "kitchen", "G2"}, kEmpty}},
      {"a void of two of three leaves one with its modifier", Ordered(true),
       {},
       {SaleLine(5, 1, 50, {Modifier("Cheese", "5", "G1")}), SaleLine(6, 1)},
       "G1",
       false,
       {{"1", "Burger", "kitchen", "G1"}, {"1", "  # Cheese", "kitchen", "G1"}, {"1", "Chips", "kitchen", "G2"}, kEmpty,
        kEmpty}},
      {"a void of all three clears the line and its modifier", Ordered(true),
       {},
       {SaleLine(5, 0, 50, {Modifier("Cheese", "5", "G1")}), SaleLine(6, 1)},
       "G1",
       false,
       {{"1", "Chips", "kitchen", "G2"}, kEmpty, kEmpty}},
      {"lines sent already count as ordered", Ordered(false, 1), sentTwo, {SaleLine(5, 2), SaleLine(6, 1)}, "G1",
       false, {{"1", "Chips", "kitchen", "G2"}, kEmpty}},
      {"keeping the lines clears only the modifiers", Ordered(true), {},
       {SaleLine(5, 3, 50, {Modifier("Cheese", "5", "G1")}), SaleLine(6, 1)}, "G1", true,
       {{"3", "Burger", "kitchen", "G1"}, kEmpty, {"1", "Chips", "kitchen", "G2"}, kEmpty, kEmpty}},
      {"a group the sale does not know leaves the box as it was", Ordered(false), {}, {SaleLine(6, 1)}, "G1", false,
       {{"3", "Burger", "kitchen", "G1"}, {"1", "Chips", "kitchen", "G2"}, kEmpty}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const and the correction changes the box in place, so each one works on a
    // copy.
    TOrderBox box = c.box;
    // An empty text means the correction was done; a refusal comes back as a message. The expected
    // rows also show that empty rows at the top are dropped: after voiding all three burgers Chips
    // moves from row 2 to row 0, while a cleared modifier between two lines leaves its gap.
    EXPECT_EQ(RemoveFromOrderBox(box, c.confirmed, c.sale, c.group, c.keep), "");
    EXPECT_EQ(Shown(box), c.rows);
  }
}

TEST(OrderBoxReconcile, RemoveAllEmptiesEveryRowAndKeepsTheirCount) {
  TOrderBox box = Ordered(true);
  const int rows = box.RowCount();
  EXPECT_EQ(RemoveFromOrderBox(box, {}, {}, kRemoveAll, false), "");
  EXPECT_EQ(box.RowCount(), rows);
  // Joins every column of the row, not only the four that Shown reads, so no hidden cell such as a
  // group or product id may survive.
  for (int r = 0; r < rows; ++r) EXPECT_TRUE(box.Rows[r].join("").isEmpty()) << r;
  EXPECT_TRUE(box.SaveOrders);
}

// Three lines with the last one selected, "remove all", one product: it stands in the first row, not in
// the row that was selected.
TEST(OrderBoxReconcile, AfterRemoveAllTheNextLineStandsInTheFirstRow) {
  TOrderBox box;
  for (const auto& [name, pid] : {std::pair{"Burger", 5}, std::pair{"Chips", 6}, std::pair{"Salad", 9}})
    box.AddLine(Line(name, pid), "G" + QString::number(pid), "kitchen", {});
  box.Selected = 2;
  ASSERT_EQ(box.Cell(2, cDescription), "Salad");
  // Clearing the rows is not enough here. A selected empty row is filled before any other, so if
  // row 2 stayed selected, Cola would enter the box there with two empty rows above it.
  ASSERT_EQ(RemoveFromOrderBox(box, {}, {}, kRemoveAll, false), "");
  box.AddLine(Line("Cola", 8, 11), "G7", "bar", {});
  EXPECT_EQ(box.Cell(0, cDescription), "Cola");
  for (int r = 1; r < box.RowCount(); ++r) EXPECT_TRUE(box.IsEmptyRow(r)) << r;
}

TEST(OrderBoxReconcile, AQuantityThatIsNoWholeNumberChangesNothingAndSaysSo) {
  TOrderBox box = Ordered(false);
  box.SetCell(0, cQty, "1.5");
  const TOrderBox before = box;
  // The sale has one burger left, so without the check on "1.5" the row would be rewritten. The
  // refusal has to come before any change: the rows are compared whole with the copy, and the save
  // mark must still be off.
  const QString refusal = RemoveFromOrderBox(box, {}, {SaleLine(5, 1), SaleLine(6, 1)}, "G1", false);
  EXPECT_TRUE(refusal.contains("\"1.5\" is not a whole number")) << refusal.toStdString();
  EXPECT_EQ(box.Rows, before.Rows);
  EXPECT_FALSE(box.SaveOrders);

  // An empty quantity (a line loaded with none) counts as nothing ordered: the group is cleared.
  box.SetCell(0, cQty, "");
  EXPECT_EQ(RemoveFromOrderBox(box, {}, {SaleLine(5, 1), SaleLine(6, 1)}, "G1", false), "");
  // The cleared Burger row stood at the top, so it is dropped and Chips moves up from row 1.
  EXPECT_EQ(box.Cell(0, cDescription), "Chips");
}

TEST(OrderBoxCorrections, RemovingAModifierRowTakesItOffTheFirstLineThatHasIt) {
  struct RCase {
    const char* name;
    TProductsSold sale;
    double price0, price1;  // P_RealRetail of the two lines after
    bool emptied0, emptied1;
  };
  // The add-on is taken off only when the price can bear it: 55 - 5 gives 50, but a price of 4
  // stays 4 instead of going below zero. The modifier is emptied in both cases. The last case also
  // shows that "CHEESE #" matches the row "# Cheese", so neither case nor hashes count in the
  // name.
  const RCase cases[] = {
      {"the add-on leaves the price", {SaleLine(5, 3, 55, {Modifier("Cheese", "5", "G1")}), SaleLine(6, 1, 20)}, 50,
       20, true, false},
      {"an add-on dearer than the price leaves the price as it is",
       {SaleLine(5, 3, 4, {Modifier("Cheese", "5", "G1")}), SaleLine(6, 1, 20)}, 4, 20, true, false},
      {"of two lines with the same modifier only the first loses it",
       {SaleLine(5, 3, 55, {Modifier("CHEESE #", "5", "G1")}), SaleLine(5, 1, 55, {Modifier("Cheese", "5", "G3")})},
       50, 55, true, false},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOrderBox box = Ordered(true);
    TProductsSold sale = c.sale;
    // Row 1 is the "# Cheese" row. It is taken out entirely, not blanked: the box goes from five
    // rows to four, and Chips follows Burger without a gap.
    RemoveModifierRow(box, 1, sale);
    EXPECT_EQ(Shown(box), (std::vector<RShown>{{"3", "Burger", "kitchen", "G1"}, {"1", "Chips", "kitchen", "G2"},
                                               kEmpty, kEmpty}));
    EXPECT_TRUE(box.SaveOrders);
    EXPECT_DOUBLE_EQ(sale[0].P_RealRetail, c.price0);
    EXPECT_DOUBLE_EQ(sale[0].P_WTotalArray, c.price0);
    EXPECT_DOUBLE_EQ(sale[1].P_RealRetail, c.price1);
    // The modifier stays in the list as an empty entry.
    ASSERT_EQ(sale[0].P_InstructArray.size(), 1);
    EXPECT_EQ(sale[0].P_InstructArray[0].Name.isEmpty(), c.emptied0);
    EXPECT_TRUE(sale[0].P_InstructArray[0].Retail.IsZero() == c.emptied0);
    // A line built without modifiers has an empty list, so there is no first entry to read. Only
    // the last case gives the second line a modifier, which must keep its name.
    if (!sale[1].P_InstructArray.isEmpty()) {
      EXPECT_EQ(sale[1].P_InstructArray[0].Name.isEmpty(), c.emptied1);
    }
  }
}

TEST(OrderBoxCorrections, ModifierReasksTheLastLineOfTheProduct) {
  const TProductsSold sale = {SaleLine(5, 1), SaleLine(6, 1), SaleLine(5, 2)};
  EXPECT_EQ(LineToReask(sale, " 5 "), 2);
  EXPECT_EQ(LineToReask(sale, "6"), 1);
  EXPECT_EQ(LineToReask(sale, "9"), std::nullopt);
  EXPECT_EQ(LineToReask(sale, "5a"), std::nullopt);
}

TEST(OrderBoxCorrections, NotesLoseTheirHashesAndRefuseCommasAndExclamationMarks) {
  // No value means the note is refused; an empty text is an accepted note with nothing left in it,
  // as for "#". Taking out a hash leaves the spaces around it, so "no # onion" keeps two.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"  no salt  ", QString("no salt")},
      {"no # onion", QString("no  onion")},
      {"#", QString("")},
      {"hot, please", std::nullopt},
      {"now!", std::nullopt},
  };
  for (const auto& [typed, note] : cases) EXPECT_EQ(CleanNote(typed), note) << typed;
}

TEST(OrderBoxCorrections, CompactingRemovesEmptyRowsAtTheTopOnly) {
  TOrderBox box = Ordered(false);
  box.Rows.insert(0, QStringList(kOrderColumns, QString()));
  box.Rows.insert(0, QStringList(kOrderColumns, QString()));
  // InsertOrderRow adds the empty row below the given one. Burger is at row 2 after the two
  // inserts at the top, so the box now reads empty, empty, Burger, gap, Chips, empty.
  box.InsertOrderRow(2);  // a gap between the two lines
  box.Selected = 4;
  box.CompactOrderBox();
  EXPECT_EQ(Shown(box),
            (std::vector<RShown>{{"3", "Burger", "kitchen", "G1"}, kEmpty, {"1", "Chips", "kitchen", "G2"}, kEmpty}));
  // The selection stays on Chips: its row number drops from 4 to 2 with the two rows removed above
  // it.
  EXPECT_EQ(box.Selected, 2);
}

// ---- the print location of a line ----

class KitchenLocationTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The base set-up comes first because it provides the store used here; the buttons are then
    // inserted inside a running transaction.
    Db->MainTransaction.StartTransaction();
    Burger = Button(100, "Burger", "bar");
    Chips = Button(101, "Chips", "");
    // Misc and Note cover the two special product ids. Product -1 must match by caption as well,
    // since the id says nothing about which product is meant, and product 0 is the one "#"-lines
    // carry.
    Misc = Button(-1, "Misc", "kitchen3");
    Note = Button(0, "No salt", "bar2");
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  int Button(int pid, const QString& caption, const QString& location) {
    QSqlQuery q = ExecSql(Sql(),
                          "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, PRINTLOCATION) "
                          "values (-1, 'BitBtn1', 1, ?, ?, 'true', ?) returning BID",
                          {caption, pid, location});
    // The id is read back from the insert itself, so the tests use the button the store really
    // holds. -1 means the insert returned no row.
    return q.next() ? q.value(0).toInt() : -1;
  }
  int Burger = 0, Chips = 0, Misc = 0, Note = 0;
  platform::Registry Reg;
};

TEST_F(KitchenLocationTest, TheButtonTheSettingsOrThePromptGiveTheLocation) {
  struct RCase {
    const char* name;
    RKitchenSettings settings;
    int bid;  // -2: the Burger button
    QString pid, caption;
    QString expected;
    int prompts;
  };
  // The three flags are, in order, the kitchen default, the prompt, and the prompt being forced.
  // The cases show the order of choice: a forced prompt comes before the button, the button before
  // a plain prompt, and the default applies when none of them gives a location. Forcing alone does
  // nothing while the prompt is off.
  const RKitchenSettings off{}, kitchenDefault{true, false, false}, prompt{false, true, false},
      forced{false, true, true}, forceOnly{false, false, true};
  const RCase cases[] = {
      {"no button and no setting: do not print", off, -1, "999", "Pizza", "do not print", 0},
      {"no button with the default on: kitchen", kitchenDefault, -1, "999", "Pizza", "kitchen", 0},
      {"product and caption without regard to case", off, -1, "100", "BURGER", "bar", 0},
      {"the product alone", off, -1, "100", "Big burger", "bar", 0},
      {"a blank location prints in the kitchen", off, -1, "101", "Chips", "kitchen", 0},
      {"product -1 matches with its caption", off, -1, "-1", "misc", "kitchen3", 0},
      {"product -1 never matches by id alone", off, -1, "-1", "Other", "do not print", 0},
      {"a \"#\"-line resolves as product 0", off, -1, "0", "  # Extra", "bar2", 0},
      {"the pressed button", off, -2, "100", "Burger", "bar", 0},
      {"a button that is gone keeps the default", off, 99999, "100", "Burger", "do not print", 0},
      {"no button: the prompt answers", prompt, -1, "999", "Pizza", "bar3", 1},
      {"the button's own location asks nothing", prompt, -2, "100", "Burger", "bar", 0},
      {"forced: the prompt replaces the button's location", forced, -2, "100", "Burger", "bar3", 1},
      {"forced without the prompt has no effect", forceOnly, -2, "100", "Burger", "bar", 0},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    int prompts = 0;
    QString stock;
    const QString location =
        GetButtonKitchenLocation(Sql(), Reg, c.settings, [&] { return ++prompts, QStringLiteral("bar3"); },
                                 c.bid == -2 ? Burger : c.bid, c.pid, c.caption, stock);
    EXPECT_EQ(location, c.expected);
    // Counts the calls as well as comparing the answer, because a prompt that appears and is then
    // ignored would still hold up the cashier.
    EXPECT_EQ(prompts, c.prompts);
  }

  // A prompt left without an answer keeps the default.
  QString stock;
  EXPECT_EQ(GetButtonKitchenLocation(Sql(), Reg, prompt, [] { return QString(); }, -1, "999", "Pizza", stock),
            "do not print");
}

TEST_F(KitchenLocationTest, AStockLocationForThePrintLocationMovesTheQuantities) {
  const int products[] = {300, 301};
  struct RCase {
    const char* name;
    QString setting;  // "Slip" "qty_loc_bar"
    int rows;         // LOCATION rows named "Upstairs"
    QString callerLocation;
    QString expected;
  };
  // The setting is looked up by print location, here "bar" from the Burger button. The caller's
  // stock location changes only if it was not blank, a setting exists and the store has at least
  // one row of that name. It then becomes "UPSTAIRS" however the setting is written.
  const RCase cases[] = {
      {"a location the store holds once", "Upstairs", 1, "MAIN STORE", "UPSTAIRS"},
      {"a location the store holds twice", "upstairs", 2, "MAIN STORE", "UPSTAIRS"},
      {"a location the store does not hold", "Upstairs", 0, "MAIN STORE", "MAIN STORE"},
      {"no stock location for the print location", "", 2, "MAIN STORE", "MAIN STORE"},
      {"a caller without a stock location", "Upstairs", 2, "", ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one store, so the rows of the previous case go first; otherwise the case
    // that expects no such location would find two.
    ExecSql(Sql(), "delete from LOCATION where upper(LOCATION) = 'UPSTAIRS'");
    for (int i = 0; i < c.rows; ++i)
      ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (?, ?, 'UPSTAIRS', 0)",
              {9000 + i, products[i]});
    Reg.WriteString("Slip", "qty_loc_bar", c.setting);
    QString stock = c.callerLocation;
    EXPECT_EQ(GetButtonKitchenLocation(Sql(), Reg, {}, {}, Burger, "100", "Burger", stock), "bar");
    EXPECT_EQ(stock, c.expected);
  }
}

TEST_F(KitchenLocationTest, AModifierAnswerWhoseProductIsGoneHasNoDetails) {
  entrytest::AddProduct(Sql(), {.id = 201, .name = "Cheddar", .cost = "3.2500", .category = "DAIRY", .unit = "kg"});
  // The stored cost "3.2500" comes back without its trailing zeros, the form in which it goes into
  // the order row.
  const RInsProduct cheddar = ReadInsProduct(Sql(), 201);
  EXPECT_EQ(QStringList({cheddar.Name, cheddar.Cost, cheddar.Unit, cheddar.Category}),
            QStringList({"Cheddar", "3.25", "kg", "DAIRY"}));
  // Product 202 was never added. The read gives blank texts and a cost of "0", so an answer whose
  // product is gone can still enter the box.
  const RInsProduct gone = ReadInsProduct(Sql(), 202);
  EXPECT_EQ(QStringList({gone.Name, gone.Cost, gone.Unit, gone.Category}), QStringList({"", "0", "", ""}));
}

}  // namespace
