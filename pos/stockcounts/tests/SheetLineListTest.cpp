// A stock sheet's line list on a real store, without a window: what each line shows for the Main Store and
// for a location, the window of what a completed sheet booked, the variance and colours, and what a row
// typed into becomes when it is posted: the five counts, Move In/Move Out and the single/pack/case cascade.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include "pos/stockcounts/tests/SheetFixture.h"

namespace {

using namespace sheettest;
using stockcounts::TSheetLineList;

class SheetLineListTest : public SheetTest {};

TEST_F(SheetLineListTest, AMainStoreStockTakeShowsEachLineWithItsCodesAndStock) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (1, 1, '600100', 'Bar C')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2, 1, '600199', 'Bar C')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (3, 1, 'COLA-1', 'Stock C')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (4, 1, 'B7', 'Cost C')");
  Header({1, "Shelf count"});
  Line({10, 1, 1, 4, 6.0, 2.0});
  Line({11, 1, 2, 10, QVariant(QMetaType(QMetaType::Double)), 0.0});  // not counted yet: its quantity at stock take
  // Written before the sheet was made: not listed.
  Line({12, 1, 3, 30, 30.0, 0.0, QDateTime(QDate(2026, 2, 28), QTime(9, 0))});
  TfrmStockTake& s = Open(1);
  ASSERT_EQ(Lines().Count(), 2);
  EXPECT_EQ(s.lbItemCount->text(), "Items in list: 2");
  EXPECT_EQ(Shown(10, "BAR_CODE"), "600100");
  EXPECT_EQ(Shown(10, "STOCK_CODE"), "COLA-1");
  EXPECT_EQ(Shown(10, "COST_CODE"), "B7");
  EXPECT_TRUE(Shown(10, "PART_NUMBER").isNull());
  EXPECT_EQ(Shown(10, "PRODUCTNAME"), "Cola");
  EXPECT_DOUBLE_EQ(Shown(10, "QTYST").toDouble(), 4);
  EXPECT_DOUBLE_EQ(Shown(10, "QUANTITYTOTAL").toDouble(), 6);
  EXPECT_DOUBLE_EQ(Shown(10, "CURRENTINSTOCK").toDouble(), 5);
  EXPECT_DOUBLE_EQ(Shown(10, "MOVEIN").toDouble(), 6);
  EXPECT_DOUBLE_EQ(Shown(10, "MOVEOUT").toDouble(), 0);
  EXPECT_DOUBLE_EQ(Shown(11, "QUANTITYTOTAL").toDouble(), 10);
  EXPECT_EQ(Currency::FromVariant(Shown(11, "COSTPRICE")), stocktest::M("4"));
  // Pending, no time lapse: the variance column shows the quantity at stock take.
  EXPECT_FALSE(s.cbTimeLapse->isChecked());
  EXPECT_DOUBLE_EQ(Shown(10, "Variance").toDouble(), 4);
}

TEST_F(SheetLineListTest, ALocationSheetShowsTheLocationsStockOncePerProduct) {
  Location(1, 1, "SHOP", 7);
  Location(2, 2, "BAR", 3);
  Header({1, "Shop count", "qtyStockTake", "Pending", "SHOP"});
  Line({10, 1, 1, 7, 6.0, -1.0});
  Line({11, 1, 1, 7, 1.0, -6.0});  // the same product twice
  Line({12, 1, 2, 0, 2.0, 2.0});   // kept at another location only: not listed here
  Open(1);
  ASSERT_EQ(Lines().Count(), 2);
  EXPECT_DOUBLE_EQ(Shown(10, "CURRENTINSTOCK").toDouble(), 7);
  EXPECT_DOUBLE_EQ(Shown(11, "CURRENTINSTOCK").toDouble(), 7);
  EXPECT_DOUBLE_EQ(Shown(11, "QUANTITYTOTAL").toDouble(), 1);
  EXPECT_EQ(Lines().RowOfLine(12), -1);
  EXPECT_EQ(Screen->cbLocationFrom->currentText(), "SHOP");
}

TEST_F(SheetLineListTest, CompletedSheetsShowWhatPostingLeftAndWhatTheyBookedInTheirWindow) {
  Header({1, "Count", "qtyStockTake", "Complete", "MAIN STORE", "", false, QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
          QDateTime(QDate(2026, 3, 2), QTime(17, 0))});
  Line({10, 1, 1, 10, 7.0, -3.0});
  Header({2, "Breakage", "WriteOff", "Complete", "MAIN STORE", "", false, QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
          QDateTime(QDate(2026, 3, 2), QTime(17, 0))});
  Line({20, 2, 2, 10, 8.0, -2.0});
  Open(1, "Complete");
  // A completed stock take shows what posting set, its booked variance, and (time lapse on: its own lines
  // moved stock) the count against what is in stock now.
  EXPECT_TRUE(Screen->cbTimeLapse->isChecked());
  EXPECT_DOUBLE_EQ(Shown(10, "QUANTITYTOTAL").toDouble(), 7);
  EXPECT_DOUBLE_EQ(Shown(10, "ADJUSTED").toDouble(), -3);
  EXPECT_DOUBLE_EQ(Shown(10, "Variance").toDouble(), 7 - 5);
  // A completed write-off shows its negative variance.
  Open(2, "Complete");
  EXPECT_DOUBLE_EQ(Shown(20, "QUANTITYTOTAL").toDouble(), -2);
  EXPECT_DOUBLE_EQ(Shown(20, "MOVEOUT").toDouble(), 2);
  EXPECT_DOUBLE_EQ(Shown(20, "Variance").toDouble(), -2);
  EXPECT_DOUBLE_EQ(Shown(20, "ADJUSTED").toDouble(), -2);
  const int variance = Lines().ColumnOf("Variance");
  const QModelIndex cell = Lines().index(Lines().RowOfLine(20), variance);
  EXPECT_EQ(Lines().data(cell, Qt::DisplayRole), "-2.0000");
  EXPECT_EQ(Lines().data(cell, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(Lines().data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

TEST_F(SheetLineListTest, TheWindowEndsAtTheProcessingTimeOfACompletedSheetAndNowOfAPendingOne) {
  // A sheet counted on the 1st whose window (its calculate date) is the 5th.
  const auto sheet = [&](int id, const QString& status, const QDateTime& processed) {
    Header({id, "Count " + QString::number(id), "qtyStockTake", status, "MAIN STORE", "", false,
            QDateTime(QDate(2026, 3, 1), QTime(9, 0)), processed});
    ExecSql(Sql(), "update STOCKTAKES set DATE_CALCULATE = '2026-03-05 12:00:00' where STOCKTAKEID = ?", {id});
    Line({id * 10, id, 1, 10, 7.0, -3.0, QDateTime(QDate(2026, 3, 6), QTime(8, 0))});
  };
  sheet(1, "Complete", QDateTime(QDate(2026, 3, 4), QTime(12, 0)));  // processed before its window starts
  sheet(2, "Complete", QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
  Open(1, "Complete");
  EXPECT_DOUBLE_EQ(Shown(10, "ADJUSTED").toDouble(), 0);
  Open(2, "Complete");
  EXPECT_DOUBLE_EQ(Shown(20, "ADJUSTED").toDouble(), -3);
  // A pending sheet's window reaches to now, but it books nothing until it is complete.
  sheet(3, "Pending", {});
  Open(3);
  EXPECT_EQ(Lines().Query().WindowEnd, platform::Clock::Now());
  EXPECT_DOUBLE_EQ(Shown(30, "ADJUSTED").toDouble(), 0);
}

TEST_F(SheetLineListTest, ACorrectionAtALocationShowsItsCount) {
  Location(1, 1, "SHOP", 7);
  Header({1, "Shop correction", "adjStockTake", "Pending", "SHOP"});
  Line({10, 1, 1, 7, 4.0, -3.0});
  Open(1);
  // The count, as saving wrote it, not its variance.
  EXPECT_DOUBLE_EQ(Shown(10, "QUANTITYTOTAL").toDouble(), 4);
  EXPECT_EQ(Screen->cb_Stock_Take->currentIndex(), 13);
}

TEST_F(SheetLineListTest, AnEmptySheet) {
  Header({1, "Nothing yet"});
  TfrmStockTake& s = Open(1);
  EXPECT_EQ(Lines().Count(), 0);
  EXPECT_EQ(s.lbItemCount->text(), "Items in list: 0");
}

TEST_F(SheetLineListTest, OrderedAsTheMenuAsks) {
  Header({1, "Count"});
  Line({10, 1, 2, 1});  // Bread
  Line({11, 1, 3, 1});  // Apple
  Line({12, 1, 1, 1});  // Cola
  TfrmStockTake& s = MakeScreen();
  const std::pair<const char*, QList<int>> orders[] = {{stockcounts::kOrderOpened, {10, 11, 12}},
                                                      {stockcounts::kOrderCaptured, {12, 11, 10}},
                                                      {stockcounts::kOrderProductName, {11, 10, 12}}};
  for (const auto& [order, lines] : orders) {
    SCOPED_TRACE(order);
    s.fOrderBy = order;
    Open(1);
    QList<int> shown;
    for (int row = 0; row < Lines().Count(); ++row) shown << Lines().Value(row, "TRACKQTYID").toInt();
    EXPECT_EQ(shown, lines);
  }
}

// A row typed into and posted: what the counted column becomes, and the counts stored at once.
TEST_F(SheetLineListTest, WhatAPostedRowCounts) {
  // Cola (1) comes in packs of 6 (4) and cases of 4 packs (5); Bread (2) in packs of 6 (6) only.
  Add({4, "Cola 6-pack", 0});
  Add({5, "Cola case", 0});
  Add({6, "Bread 6-pack", 0});
  Link(4, 1, 6);
  Link(5, 4, 4);
  Link(6, 2, 6);
  Header({1, "Count"});
  Line({10, 1, 1, 5, 5.0, 0.0});
  Line({11, 1, 2, 10, 10.0, 0.0});
  struct RCase {
    const char* what;
    int line;
    QList<std::pair<const char*, QVariant>> typed;
    double counted;
  } cases[] = {
      {"counts 2, 3 and 0", 10, {{"QUANTITYTOTAL", 9}, {"COUNT_1", 2}, {"COUNT_2", 3}, {"COUNT_3", 0}}, 5},
      {"all counts 0 keep the typed count", 10, {{"QUANTITYTOTAL", 9}, {"COUNT_1", 0}, {"COUNT_5", 0}}, 9},
      {"move out", 10, {{"MOVEOUT", 4}}, -4},
      {"move out and move in", 10, {{"MOVEOUT", 4}, {"MOVEIN", 3}}, 3},
      {"move in given negative", 10, {{"MOVEIN", -3}}, 3},
      {"1 case, 2 packs, 3 singles", 10, {{"QTY_CASE", 1}, {"QTY_PACK", 2}, {"QTY_SINGLE", 3}}, 39},
      {"the cascade over the counts", 10, {{"COUNT_1", 2}, {"QTY_SINGLE", 3}}, 3},
      {"packs but no cases", 11, {{"QTY_CASE", 1}, {"QTY_PACK", 2}, {"QTY_SINGLE", 3}}, 0},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(1);
    TSheetLineList& list = Lines();
    Screen->fSaveFlag = false;
    const int row = list.RowOfLine(c.line);
    for (const auto& [field, value] : c.typed) ASSERT_TRUE(list.SetValue(row, field, value));
    EXPECT_TRUE(Screen->fSaveFlag);
    EXPECT_TRUE(list.Editing(row));
    ASSERT_TRUE(list.Post(row));
    EXPECT_FALSE(list.Editing(row));
    EXPECT_DOUBLE_EQ(list.Number(row, "QUANTITYTOTAL"), c.counted);
    // The counts are on the line at once; the counted quantity waits for the sheet to be saved.
    QVariantList counts;
    for (int i = 1; i <= 5; ++i) counts << list.Value(row, "COUNT_" + QString::number(i));
    QVariantList stored = Rows("select COUNT_1, COUNT_2, COUNT_3, COUNT_4, COUNT_5 from TRACKQTYUPDATE where "
                               "TRACKQTYID = ?",
                               {c.line})
                              .first();
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(stored[i].toDouble(), counts[i].toDouble()) << "COUNT_" << i + 1;
    EXPECT_DOUBLE_EQ(Scalar("select QTY from TRACKQTYUPDATE where TRACKQTYID = ?", {c.line}).toDouble(),
                     c.line == 10 ? 5 : 10);
    ExecSql(Sql(), "update TRACKQTYUPDATE set COUNT_1 = null, COUNT_2 = null, COUNT_3 = null, COUNT_4 = null, "
                   "COUNT_5 = null, QTY_SINGLE = null, QTY_PACK = null, QTY_CASE = null");
    Commit();
  }
}

TEST_F(SheetLineListTest, EditingStartsMovesFromNothingAndRefusesText) {
  Header({1, "Count"});
  Line({10, 1, 1, 5, 5.0, 0.0});
  Open(1);
  TSheetLineList& list = Lines();
  const int row = list.RowOfLine(10);
  EXPECT_DOUBLE_EQ(list.Number(row, "MOVEIN"), 5);
  list.BeginEdit(row);
  EXPECT_DOUBLE_EQ(list.Number(row, "MOVEIN"), 0);
  EXPECT_DOUBLE_EQ(list.Number(row, "MOVEOUT"), 0);
  EXPECT_FALSE(list.SetValue(row, "COUNT_1", "two"));
  EXPECT_TRUE(list.setData(list.index(row, list.ColumnOf("QUANTITYTOTAL")), "8"));
  EXPECT_FALSE(list.setData(list.index(row, list.ColumnOf("PRODUCTNAME")), "Pepsi"));
  EXPECT_TRUE(list.PostEditing());
  EXPECT_DOUBLE_EQ(list.Number(row, "QUANTITYTOTAL"), 8);
  // A row not in edit mode posts nothing.
  EXPECT_TRUE(list.Post(row));
}

TEST_F(SheetLineListTest, CountsAreNotWrittenIntoAPostedSheet) {
  Header({1, "Done", "qtyStockTake", "Complete"});
  Line({10, 1, 1, 5, 5.0, 0.0});
  Open(1, "Complete");
  const int row = Lines().RowOfLine(10);
  ASSERT_TRUE(Lines().SetValue(row, "COUNT_1", 4));
  ASSERT_TRUE(Lines().Post(row));
  EXPECT_TRUE(Scalar("select COUNT_1 from TRACKQTYUPDATE where TRACKQTYID = 10").isNull());
}

TEST_F(SheetLineListTest, ColoursOfTheCells) {
  Header({1, "Count"});
  Line({10, 1, 1, 5, 6.0, 1.0});
  Line({11, 1, 2, 10, 10.0, 0.0});
  Open(1);
  TSheetLineList& list = Lines();
  const auto colour = [&](int line, const char* field, int role = Qt::BackgroundRole) {
    return list.data(list.index(list.RowOfLine(line), list.ColumnOf(field)), role).value<QColor>();
  };
  for (const char* theme : {"QUANTITYTOTAL", "MOVEIN", "MOVEOUT"}) EXPECT_EQ(colour(10, theme), MainForm->The_CL_Quelto);
  for (const char* lime : {"QTY_CASE", "QTY_PACK", "QTY_SINGLE", "COUNT_1", "COUNT_5"}) EXPECT_EQ(colour(10, lime), QColor(Qt::green));
  EXPECT_EQ(colour(10, "PACK_NOTE"), QColor(0xA6, 0xCA, 0xF0));
  // The name is marked when the count differs from the quantity at stock take.
  EXPECT_EQ(colour(10, "PRODUCTNAME"), QColor(Qt::yellow));
  EXPECT_EQ(colour(10, "PRODUCTNAME", Qt::ForegroundRole), QColor(Qt::black));
  EXPECT_FALSE(colour(11, "PRODUCTNAME").isValid());
  EXPECT_FALSE(colour(11, "UNIT").isValid());
}

TEST_F(SheetLineListTest, LatestMovementOfTheStore) {
  const QDateTime from(QDate(2026, 3, 1), QTime(0, 0)), to(QDate(2026, 3, 31), QTime(0, 0));
  EXPECT_FALSE(stockcounts::LastMovementDate(Sql(), from, to).isValid());
  Header({1, "Count", "WriteOff", "Complete", "MAIN STORE", "", false, QDateTime(QDate(2026, 3, 4), QTime(9, 0)),
          QDateTime(QDate(2026, 3, 6), QTime(11, 0))});
  Line({10, 1, 1, 5, 4.0, -1.0, QDateTime(QDate(2026, 3, 4), QTime(9, 30))});
  EXPECT_EQ(stockcounts::LastMovementDate(Sql(), from, to), QDateTime(QDate(2026, 3, 6), QTime(11, 0)));
}

}  // namespace
