// The rules of stock sheets without a store: the kind and layout the kind box and location boxes give,
// the questions asked of the boxes, the kind box a stored sheet shows, and the variance as it is shown.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/stockcounts/SheetLineList.h"
#include "pos/stockcounts/StockSheets.h"

namespace {

using namespace stockcounts;

// One expected outcome per kind box entry: index is its place in the box and caption its text. The
// other fields are what SheetKindFromScreen and LayoutOf must give for it while the location boxes
// name no move. An empty page means that OptionsPage is expected to be empty.
struct RKindRow {
  int index;
  const char* caption;
  const char* kind;
  const char* direction;
  const char* counted;
  int width;
  bool transfer;
  const char* page;
};

// Every entry of the kind box with empty, equal and different locations.
TEST(StockSheetKinds, EveryKindBoxEntryWithEmptyEqualAndDifferentLocations) {
  // The separators at 1, 3, 6 and 12 are expected to give the kind, direction and layout of entry
  // 0, so a sheet started while the box stands on a line is a plain stock take.
  const RKindRow rows[] = {
      {0, "Stock take", "qtyStockTake", kAdjIn, "Counted", 70, false, ""},
      {1, "----------------", "qtyStockTake", kAdjIn, "Counted", 70, false, ""},
      {2, "Move Stock", "stockMoved", kAdjOut, "Qty To Move", 140, false, ""},
      {3, "----------------", "qtyStockTake", kAdjIn, "Counted", 70, false, ""},
      {4, "Branch Transfer", "stockTransfer", kAdjOut, "Counted", 70, true, "Branch Transfer"},
      {5, "Request Stock", "stockRequest", kAdjOut, "Counted", 70, true, "Branch Transfer"},
      {6, "----------------", "qtyStockTake", kAdjIn, "Counted", 70, false, ""},
      {7, "Consumption", "Consumption", kAdjOut, "Remove: Adj Out", 140, false, "Adjust"},
      {8, "Write-off", "WriteOff", kAdjOut, "Remove: Adj Out", 140, false, "Adjust"},
      {9, "Damage", "Damage", kAdjOut, "Remove: Adj Out", 140, false, "Adjust"},
      {10, "Wastage", "Wastage", kAdjOut, "Remove: Adj Out", 140, false, "Adjust"},
      {11, "Leftover", "Leftover", kAdjOut, "Remove: Adj Out", 140, false, "Adjust"},
      {12, "----------------", "qtyStockTake", kAdjIn, "Counted", 70, false, ""},
      {13, "Stock take correction", "adjStockTake", kAdjIn, "Counted", 70, false, ""},
  };
  // Asserted before the loop because the rows index the caption list up to 13; a shorter list
  // would be read past its end.
  ASSERT_EQ(KindBoxCaptions().size(), 14);
  // None of these pairs is a move: one side is empty, or both names are the same once case and
  // outer blanks are ignored, as with "SHOP" and " shop ". The entry in the kind box then decides
  // alone.
  const std::pair<const char*, const char*> sameOrNone[] = {
      {"MAIN STORE", ""}, {"MAIN STORE", "Main Store"}, {"SHOP", " shop "}, {"", "SHOP"}, {"", ""}};
  // Two different named locations override the entry, whatever it is. Entry 8, Write-off, from
  // MAIN STORE to SHOP must give stockMoved and not WriteOff.
  const std::pair<const char*, const char*> different[] = {{"MAIN STORE", "SHOP"}, {"SHOP", "BACK ROOM"}};
  for (const RKindRow& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(KindBoxCaptions()[r.index], r.caption);
    EXPECT_EQ(IsSeparator(r.caption), QString(r.caption).startsWith('-'));
    for (const auto& [from, to] : sameOrNone) {
      SCOPED_TRACE(std::string(from) + " / " + to);
      // The layout value goes through LayoutOf before it is compared, so the row checks the
      // caption, width and page the screen would use, not just an enum value.
      const RSheetKind k = SheetKindFromScreen(r.index, from, to);
      EXPECT_EQ(k.Kind, r.kind);
      EXPECT_EQ(k.Direction, r.direction);
      const RSheetLayout l = LayoutOf(k.Layout);
      EXPECT_EQ(l.CountedCaption, r.counted);
      EXPECT_EQ(l.CountedWidth, r.width);
      EXPECT_EQ(l.TransferControls, r.transfer);
      EXPECT_EQ(l.OptionsPage, r.page);
    }
    for (const auto& [from, to] : different) {
      SCOPED_TRACE(std::string(from) + " -> " + to);
      const RSheetKind k = SheetKindFromScreen(r.index, from, to);
      EXPECT_EQ(k.Kind, "stockMoved");
      EXPECT_EQ(k.Direction, kAdjOut);
      EXPECT_EQ(k.Layout, TSheetLayout::DoMoveStock);
      EXPECT_EQ(LayoutOf(k.Layout).CountedCaption, "Qty To Move");
      EXPECT_EQ(LayoutOf(k.Layout).CountedWidth, 140);
    }
  }
}

TEST(StockSheetKinds, QuestionsAskedOfTheBoxes) {
  // The first box alone answers FromIsMainStore, while either box is enough for TouchesMainStore:
  // SHOP to MAIN STORE gives false and true. Case is ignored, and a box with only a blank counts
  // as empty, so " " to SHOP is no move.
  struct {
    const char *from, *to;
    bool move, fromMain, touchesMain;
  } rows[] = {
      {"MAIN STORE", "", false, true, true},     {"main store", "SHOP", true, true, true},
      {"SHOP", "MAIN STORE", true, false, true}, {"SHOP", "BAR", true, false, false},
      {"SHOP", "shop", false, false, false},     {" ", "SHOP", false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
    EXPECT_EQ(IsLocationMove(r.from, r.to), r.move);
    EXPECT_EQ(FromIsMainStore(r.from), r.fromMain);
    EXPECT_EQ(TouchesMainStore(r.from, r.to), r.touchesMain);
  }
  // Runs over the 14 box entries by index. Transfer and request both show the receiving branch,
  // but the out location "transfer" belongs to the branch transfer alone; a request gives an empty
  // text.
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(IsBranchTransfer(i), i == kBranchTransfer);
    EXPECT_EQ(ShowsReceivingBranch(i), i == kBranchTransfer || i == kRequestStock);
    EXPECT_EQ(OutLocation(i), i == kBranchTransfer ? "transfer" : "");
  }
  EXPECT_EQ(ReceivingBranchMissingText("Request Stock"), "Please set receiving branch - Request Stock");
}

TEST(StockSheetKinds, KindBoxOfAStoredSheet) {
  // The way back from a stored type and its locations to the box entry. Different locations win
  // over the type, so qtyStockTake from MAIN STORE to SHOP shows entry 2, while WriteOff from SHOP
  // to SHOP stays at 8. A type without an entry gives -1, which must not be used to index the
  // captions.
  struct {
    const char *type, *from, *to;
    int index;
  } rows[] = {
      {"qtyStockTake", "MAIN STORE", "", 0},   {"qtyStockTake", "MAIN STORE", "SHOP", 2},
      {"stockMoved", "MAIN STORE", "SHOP", 2}, {"stockTransfer", "MAIN STORE", "", 4},
      {"stockRequest", "MAIN STORE", "", 5},   {"Consumption", "", "", 7},
      {"WriteOff", "SHOP", "SHOP", 8},         {"Damage", "", "", 9},
      {"Wastage", "", "", 10},                 {"Leftover", "", "", 11},
      {"adjStockTake", "", "", 13},            {"Manufacture", "MAIN STORE", "", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(KindBoxIndexOf(r.type, r.from, r.to), r.index);
  }
}

TEST(StockSheetNames, ATemplateKeepsItsNameOtherSheetsTakeTheTime) {
  // The moment is passed in and fixed, so the whole name can be compared, down to the zero in
  // front of the day and the seconds.
  const QDateTime at(QDate(2026, 3, 5), QTime(18, 15, 7));
  EXPECT_EQ(ProposedSheetName("Write-off", false, at), "Write-off 05 Mar 2026 18:15:07");
  EXPECT_EQ(ProposedSheetName("Template", true, at), "Template");
  EXPECT_EQ(SheetListStatus("Default"), "Pending");
  EXPECT_EQ(SheetListStatus("Canceled"), "Canceled");
}

TEST(SheetVariance, ShownWithFourDecimalsKeepingEveryWholeDigit) {
  // The value is rounded to four significant digits, though whole digits are never dropped, and
  // then written with four decimals. 1.23456 becomes 1.235 and shows as 1.2350; 12345 has five
  // whole digits and keeps them; 9999.6 rounds up to 10000.
  const std::pair<double, const char*> rows[] = {
      {123.456, "123.5000"}, {12345, "12345.0000"}, {0.25, "0.2500"},  {-3, "-3.0000"},
      {0, "0.0000"},         {1.23456, "1.2350"},   {-0.0001, "-0.0001"}, {9999.6, "10000.0000"}};
  for (const auto& [value, text] : rows) {
    SCOPED_TRACE(value);
    EXPECT_EQ(VarianceText(value), text);
  }
}

TEST(SheetVariance, RulesByKindMoveAndTimeLapse) {
  // The captured quantity -2, the stock 7 and the third value 10 all differ, so the result shows
  // which rule was used: -2, -2 - 7 = -9, 0 or 10. The stockMoved row expects 10 because the first
  // flag, not the kind, marks a move between locations.
  struct {
    RVarianceContext context;
    double expected;
  } rows[] = {
      // Between two locations, and every captured kind: the captured quantity.
      {{true, "qtyStockTake", false, false}, -2},
      {{false, "WriteOff", true, true}, -2},
      {{false, "Manufacture", false, false}, -2},
      {{false, "stockRequest", false, false}, -2},
      // Stock takes with the time lapse: against what is in stock once complete, 0 before.
      {{false, "qtyStockTake", true, true}, -2 - 7},
      {{false, "adjStockTake", true, false}, 0},
      // Without it: the quantity at stock take.
      {{false, "qtyStockTake", false, true}, 10},
      {{false, "stockMoved", false, false}, 10},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.context.Kind.toStdString());
    EXPECT_DOUBLE_EQ(Variance(r.context, -2, 7, 10), r.expected);
  }
}

TEST(SheetLineStatement, OnlyTheListsOwnOrdersAreAccepted) {
  // The order is put at the end of the statement unchanged, as part of its text. That is why other
  // texts must throw instead of coming back inside a statement.
  for (const char* order : {kOrderOpened, kOrderCaptured, kOrderProductName, kOrderCategory})
    for (bool main : {true, false}) EXPECT_TRUE(SheetLinesSql(main, order).endsWith(order));
  EXPECT_THROW(SheetLinesSql(true, "order by 1; delete from PRODUCT"), platform::Exception);
}

}  // namespace
