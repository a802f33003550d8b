// The stock adjustments history's lists on a real store: a sheet's lines under the quantity or the price
// mark, the date list of a period, the list modes, the typed filters, the totals and the sort.
#include "pos/stockcounts/tests/HistoryFixture.h"

namespace {

using namespace historytest;
using namespace stockcounts;

class StockHistoryTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    // Today's count: a loss, a gain and a line counted as it stood that still carries a gain.
    Header({1, "Friday count"});
    Line({10, 1, 1, "Cola", 3, 5, -2, "-5.0000", "0", false, "2.5000"});
    Line({11, 1, 2, "Bread", 12, 10, 2, "0", "8.0000", QVariant(), "4.0000"});
    Line({12, 1, 3, "Apple", 30, 30, 0, "0", "9.0000", false, "1.0000"});
    // A write-off of today, and yesterday's count.
    Header({2, "Breakage", "WriteOff"});
    Line({20, 2, 1, "Cola", 4, 5, -1, "-2.5000", "0", false, "2.5000"});
    Header({3, "Thursday count", "qtyStockTake", "Complete", kToday.addDays(-1)});
    Line({30, 3, 2, "Bread", 9, 10, -1, "-4.0000", "0", false, "4.0000"});
    // Today's price updates: two price lines and a quantity line that never shows under the price mark.
    Header({4, "Price updates 20/03/2026", "priceUpdate"});
    Line({40, 4, 1, "Cola", 0, 0, 0, "0", "0", true, "2.5000", "8.0000", "10.0000"});
    Line({41, 4, 3, "Apple", 0, 0, 0, "0", "0", true, "1.0000", "0", "2.0000"});
    Line({42, 4, 2, "Bread", 1, 1, 0, "0", "0", QVariant()});
    Commit();
  }
};

TEST_F(StockHistoryTest, ASheetListsItsQuantityLinesOrItsPriceLinesByItsName) {
  struct Case {
    int sheet;
    bool priceMark;
    QStringList lines;  // by product name, then newest first
    QString label;
  };
  const Case cases[] = {
      // The line whose flag is null is a quantity line here, and left out under the price mark.
      {1, false, {"12", "11", "10"}, "Filtered by stock take name: Friday count"},
      {4, true, {"41", "40"}, "Filtered by: Price updates 20/03/2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    TStockTakeViewF& v = Pick(c.sheet);
    EXPECT_EQ(v.PriceMark(), c.priceMark);
    EXPECT_NE(v.QtyCheck->isChecked(), v.PriceCheck->isChecked());
    EXPECT_EQ(Listed(), c.lines);
    EXPECT_EQ(v.DateLabel->text(), c.label);
    EXPECT_EQ(v.gSortInt, 1);
  }
  // The price lines' percentages: an old price of 0 is 0 %, not an error.
  Pick(4);
  EXPECT_EQ(Listed("Per_Retail_Var"), (QStringList{"0", "25"}));
  EXPECT_DOUBLE_EQ(PercentChange(M("3"), M("4")), 33.33);
  EXPECT_DOUBLE_EQ(PercentChange(M("0"), M("4")), 0);
  EXPECT_DOUBLE_EQ(PercentChange(M("8"), M("6")), -25);

  // A chooser without a sheet says so and keeps what is listed.
  TStockTakeViewF& v = Screen();
  v.ChooseSheet(-1);
  Dialogs->ExpectMessage("Please select a stock take group");
  v.LoadSheetList();
  EXPECT_EQ(Listed(), (QStringList{"41", "40"}));
}

TEST_F(StockHistoryTest, AFilterKeepsTheSheetTotalsButChangesTheDateTotals) {
  TStockTakeViewF& v = Pick(1);
  EXPECT_EQ(v.Totals().Losses, M("-5"));
  EXPECT_EQ(v.Totals().Gains, M("17"));
  EXPECT_EQ(v.Totals().Nett(), M("12"));
  // Cost of products: PRODCOSTNEW x QTY over the whole sheet.
  EXPECT_EQ(v.Totals().CostInStock, M("85.5"));
  // The boxes as the screen opens: QTYVAR <> 0.
  EXPECT_EQ(v.FieldBox->currentText(), "QTYVAR");
  EXPECT_EQ(v.OperatorBox->currentText(), "<>");
  EXPECT_EQ(v.SearchBox->currentText(), "0");
  v.FilterClick();
  EXPECT_EQ(Listed(), (QStringList{"11", "10"}));
  EXPECT_EQ(v.DateLabel->text(), "Filtered: QTYVAR <> 0");
  EXPECT_EQ(v.gSortInt, 3);
  EXPECT_EQ(v.Totals().Losses, M("-5"));
  EXPECT_EQ(v.Totals().Gains, M("17")) << "the whole sheet's";
  v.SearchBox->setCurrentText("-1");
  v.OperatorBox->setCurrentText(">");
  v.FilterClick();
  EXPECT_EQ(Listed(), (QStringList{"12", "11"}));
  EXPECT_EQ(v.DateLabel->text(), "Filtered: QTYVAR > -1");

  // Today's date list: the count and the write-off, not yesterday's count nor the price sheet.
  NextPeriodToday();
  v.PeriodList(kHistoryDetails);
  EXPECT_EQ(v.gSortInt, 2);
  EXPECT_TRUE(v.DateLabel->text().startsWith("Filtered QTY update by date: "));
  // The filter stays on the new list: by sheet date and name, then product name downwards.
  EXPECT_EQ(Listed(), (QStringList{"11", "12"}));
  v.UndoFilter();
  EXPECT_EQ(Listed(), (QStringList{"20", "10", "11", "12"}));
  EXPECT_EQ(v.Totals().Losses, M("-7.5"));
  EXPECT_EQ(v.Totals().Gains, M("17"));
  v.OperatorBox->setCurrentText("<>");
  v.SearchBox->setCurrentText("0");
  v.FilterClick();
  EXPECT_EQ(Listed(), (QStringList{"20", "10", "11"}));
  EXPECT_EQ(v.Totals().Losses, M("-7.5"));
  EXPECT_EQ(v.Totals().Gains, M("8")) << "the listed rows'";
  v.FieldBox->setCurrentText("ProductName");
  v.OperatorBox->setCurrentText("=");
  v.SearchBox->setCurrentText("co");
  v.FilterClick();
  EXPECT_EQ(Listed(), (QStringList{"20", "10"}));
  EXPECT_EQ(v.DateLabel->text(), "Filtered: Product name = co");
  EXPECT_EQ(v.Totals().Losses, M("-7.5"));
  EXPECT_EQ(v.Totals().Gains, M("0"));
  EXPECT_EQ(v.Totals().Nett(), M("-7.5"));
  // A value that is no number is said; the list keeps its filter.
  v.FieldBox->setCurrentText("QTY");
  v.SearchBox->setCurrentText("ten");
  Dialogs->ExpectMessage("Enter a number to filter QTY on");
  v.FilterClick();
  EXPECT_EQ(Listed(), (QStringList{"20", "10"}));
}

TEST_F(StockHistoryTest, TheDateListReadsCompletedSheetsOfItsKindsAndEveryModeListsTheSameRows) {
  // Stored as "COMPLETE": offered by the chooser, never in the date list; pending and unprocessed neither.
  Header({5, "Shelf count", "qtyStockTake", "COMPLETE"});
  Line({50, 5, 1, "Cola", 1, 1});
  Header({6, "Open count", "qtyStockTake", "Pending"});
  Line({60, 6, 1, "Cola", 1, 1});
  Header({7, "Unprocessed", "qtyStockTake", "Complete", QVariant()});
  Line({70, 7, 1, "Cola", 1, 1});
  Header({8, "Moved", "stockMoved"});
  Line({80, 8, 1, "Cola", 1, 1});
  TStockTakeViewF& v = Screen();
  EXPECT_GE(v.StockTakeBox->findData(5), 0);
  EXPECT_LT(v.StockTakeBox->findData(6), 0);
  QStringList first;
  for (int mode : {kHistoryDetails, kHistoryByProduct, kHistoryByCategory}) {
    SCOPED_TRACE(mode);
    NextPeriodToday();
    v.PeriodList(mode);
    EXPECT_EQ(v.gCombinedStoT, mode);
    EXPECT_TRUE(v.gStockTakeByDate);
    EXPECT_EQ(v.ChosenSheet(), -1);
    if (first.isEmpty()) first = Listed();
    EXPECT_EQ(Listed(), first);
  }
  EXPECT_EQ(first, (QStringList{"20", "10", "11", "12"}));
  // Under the price mark the date list holds no price-update sheet: its kind is not among the eight.
  v.SetPriceMark(true);
  v.DateQuery();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(v.DateLabel->text().startsWith("Filtered price updates by date: "));
  // "Show Pending" offers the pending sheet.
  v.SetStockTakeQuery("PENDING");
  EXPECT_GE(v.StockTakeBox->findData(6), 0);
  EXPECT_LT(v.StockTakeBox->findData(1), 0);
  // A cancelled period changes nothing.
  NextPeriod({}, {});
  v.ByDateClick();
  EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(StockHistoryTest, ModeFourLimitsOnlyTheNextSheetList) {
  TStockTakeViewF& v = Screen();
  v.StartDate = kToday.addDays(-3);
  v.Enddate = kToday.addDays(-1);
  v.gCombinedStoT = kHistorySheetInPeriod;
  v.ChooseSheet(1);
  v.LoadSheetList();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_EQ(v.gCombinedStoT, 0);
  v.LoadSheetList();
  EXPECT_EQ(Listed().size(), 3);
  // The period's end day counts whole: a sheet processed at nine is within a period ending at midnight.
  v.StartDate = QDateTime(kToday.date(), QTime(0, 0));
  v.Enddate = QDateTime(kToday.date(), QTime(0, 0));
  v.gCombinedStoT = kHistorySheetInPeriod;
  v.LoadSheetList();
  EXPECT_EQ(Listed().size(), 3);
}

TEST_F(StockHistoryTest, ItemCodeAndProductSearchFilterTheListAsTyped) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 2, 'Bar C', '600200')");
  ExecSql(Sql(), "update TRACKQTYUPDATE set PRODUCTNAME = 'Jack''s Bread' where TRACKQTYID = 11");
  TStockTakeViewF& v = Pick(1);
  v.ItemCodeEdit->setText("600200");
  v.ItemCodeClick();
  EXPECT_EQ(Listed(), (QStringList{"11"}));
  EXPECT_EQ(v.DateLabel->text(), "Filtered: Item code = 600200");
  EXPECT_EQ(v.gSortInt, 4);
  EXPECT_EQ(v.Totals().Gains, M("17")) << "the sheet's totals";
  v.ItemCodeEdit->setText("60020");
  Dialogs->ExpectMessage("Item was not found");
  v.ItemCodeClick();
  EXPECT_EQ(Listed(), (QStringList{"11"}));

  // The product search: the start of the name, without case, an apostrophe included; the totals follow it.
  v.ProductEdit->setText("jack's");
  v.ProductSearchClick();
  EXPECT_EQ(Listed(), (QStringList{"11"}));
  v.ProductEdit->setText("c");
  v.ProductSearchClick();
  EXPECT_EQ(Listed(), (QStringList{"10"}));
  EXPECT_EQ(v.Totals().Losses, M("-5"));
  EXPECT_EQ(v.Totals().Gains, M("0"));
  v.ProductEdit->setText("");
  v.ProductSearchClick();
  EXPECT_EQ(Listed().size(), 3);
  // A click on a cell puts its product into the search box.
  emit v.DBGrid1->clicked(v.View->index(0, 0));
  EXPECT_EQ(v.ProductEdit->text(), "Apple");
}

TEST_F(StockHistoryTest, AColumnTitleSortsUpThenDownThenUp) {
  TStockTakeViewF& v = Pick(1);
  const int qtyVar = THistoryRows::GridColumn("QTYVAR");
  const QStringList up = {"10", "12", "11"}, down = {"11", "12", "10"};
  for (const QStringList& expected : {up, down, up}) {
    v.SortByColumn(qtyVar);
    EXPECT_EQ(Listed(), expected);
  }
  EXPECT_EQ(v.gSortedBY, "Sorted by: Qty VAR");
  // Another column starts upwards; money sorts as money, texts without case.
  v.SortByColumn(THistoryRows::GridColumn("COSTNEG"));
  EXPECT_EQ(Listed(), (QStringList{"10", "12", "11"}));
  EXPECT_FALSE(v.View->Descending());
  v.SortByColumn(THistoryRows::GridColumn("PRODUCTNAME"));
  EXPECT_EQ(Listed("PRODUCTNAME"), (QStringList{"Apple", "Bread", "Cola"}));
  // A reload drops the order.
  v.LoadSheetList();
  EXPECT_EQ(Listed(), (QStringList{"12", "11", "10"}));
}

TEST_F(StockHistoryTest, TheStockAndPriceVarianceOpeningsListToday) {
  {
    TStockTakeViewF& v = Screen();
    v.ShowVarianceDateRange = true;
    v.ShowOpening();
    EXPECT_EQ(Listed(), (QStringList{"20", "10", "11", "12"}));
    EXPECT_FALSE(v.PriceMark());
  }
  View.reset();
  {
    TStockTakeViewF& v = Screen();
    v.ShowPriceVarianceDateRange = true;
    v.ShowOpening();
    EXPECT_EQ(Listed(), (QStringList{"41", "40"}));
    EXPECT_EQ(v.gCombinedStoT, 0);
    EXPECT_EQ(v.ChosenSheet(), 4);
  }
  View.reset();
  {
    TStockTakeViewF& v = Screen();
    v.lShow_STID = 3;
    v.ShowOpening();
    EXPECT_EQ(Listed(), (QStringList{"30"}));
  }
  // A day without a price-update sheet: an empty list and no box (the hidden daily e-mail waits for none).
  View.reset();
  platform::Clock::SetFixed(kToday.addDays(1));
  TStockTakeViewF& v = Screen();
  v.ShowPriceVarianceDateRange = true;
  v.ShowOpening();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(v.PriceMark());
  EXPECT_EQ(v.DateLabel->text(), "There are currently no price changes");
}

TEST(HistoryFilters, TypedFiltersNeverReadTheirValueAsAFilter) {
  struct Case {
    QString field, op, value;
    bool made;
    QString description;
  };
  const Case cases[] = {
      {"QTYVAR", "<>", "0", true, "Filtered: QTYVAR <> 0"},
      {"QTY", ">= ", "2.5", true, "Filtered: QTY >= 2.5"},
      {"Category", "=", "fo", true, "Filtered: Category name = fo"},
      {"RetailType", "<>", "Retail", true, "Filtered: On retail type <> Retail"},
      {"ProductName", "=", "x' or 1=1 or 'y", true, "Filtered: Product name = x' or 1=1 or 'y"},
      {"QTY", "=", "1 or 1=1", false, {}},
      {"PRODUCTID", "=", "1", false, {}},
      {"QTY", "like", "1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    const RFieldFilter f = FieldFilter(c.field, c.op, c.value);
    EXPECT_EQ(bool(f.Accept), c.made);
    EXPECT_EQ(f.Description, c.description);
    EXPECT_EQ(f.Error.isEmpty(), c.made);
  }
}

}  // namespace
