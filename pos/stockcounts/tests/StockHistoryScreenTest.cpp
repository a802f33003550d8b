// The stock adjustments history as a window on every till display, and the screens that open it: the
// Stock Adjustments screen's "Show" and the inventory's report of one sheet.
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include "pos/catalogue/InventorySetup.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/tests/HistoryFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace historytest;
using namespace stockcounts;

// Sheets of several kinds with losses and gains already stored, and a hidden pending sheet without
// lines that can only matter to the sheet box, not to the listed rows.
class StockHistoryScreenTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    Header({1, "Friday count"});
    Line({10, 1, 1, "Cola", 3, 5, -2, "-5.0000", "0", false, "2.5000"});
    Line({11, 1, 2, "Bread", 12, 10, 2, "0", "8.0000", false, "4.0000"});
    Line({12, 1, 3, "Apple", 30, 30, 0, "0", "0", false, "1.0000"});
    Header({2, "Branch transfer to Main Road", "stockTransfer"});
    Line({20, 2, 1, "Cola", 4, 5, -1, "-2.5000", "0", false, "2.5000"});
    Header({3, "Breakage", "WriteOff"});
    Line({30, 3, 2, "Bread", 9, 10, -1, "-4.0000", "0", false, "4.0000"});
    Header({4, "Hidden count", "qtyStockTake", "Pending"});
    ExecSql(Sql(), "update STOCKTAKES set HIDESTOCKTAKE = true where STOCKTAKEID = 4");
    Commit();
  }
};

TEST_F(StockHistoryScreenTest, TheHistoryFitsEveryTillDisplay) {
  TStockTakeViewF& v = Screen();
  v.ShowStockVariance();
  // Three lines of the count, one of the transfer and one of the write-off; the pending sheet has
  // none to add.
  ASSERT_EQ(Listed().size(), 5);
  EXPECT_EQ(v.windowTitle(), "Stock adjustments");
  // Losses are summed on their own: -5.00, -2.50 and -4.00 make -11.50, and Bread's gain of 8.00
  // is not set against them.
  EXPECT_EQ(v.LossEdit->text(), QLocale().toCurrencyString(-11.5, QLocale().currencySymbol(), 2));
  // Stock takes in the theme colour, transfers in yellow, the others as they are.
  const auto colour = [&](int line) {
    // The colour is read from the view's own row, but the line id from the source row behind it,
    // because sorting makes the two row numbers differ.
    for (int i = 0; i < v.View->rowCount(); ++i)
      if (v.Rows->Value(v.View->mapToSource(v.View->index(i, 0)).row(), "TRACKQTYID").toInt() == line)
        return v.View->index(i, 0).data(Qt::BackgroundRole);
    return QVariant();
  };
  EXPECT_EQ(colour(10).value<QColor>(), Form->The_CL_Quelto);
  EXPECT_EQ(colour(20).value<QColor>(), QColor(Qt::yellow));
  // An invalid value means that the model names no colour, so the view paints its usual
  // background.
  EXPECT_FALSE(colour(30).isValid());
  EXPECT_EQ(v.View->headerData(0, Qt::Horizontal).toString(), "Type");
  EXPECT_EQ(v.View->headerData(THistoryRows::GridColumn("QTYVAR"), Qt::Horizontal).toString(), "Qty VAR");
  testsupport::ShowOnEveryDisplay(v, QSize(1000, 680), "stock-adjustments-history");
}

TEST_F(StockHistoryScreenTest, ShowOnTheStockAdjustmentsScreenOffersASheetShownAgain) {
  TfrmStockTake sheets;
  sheets.RefreshStockTakes(-1, "Pending");
  EXPECT_EQ(sheets.cbStockNameBox->findData(4), -1) << "hidden";
  // The handler stands in for the user while the window is open, so it must be registered before
  // Show1 is triggered. The question is expected inside it, right before the command that asks it.
  Dialogs->ExpectModal("TStockTakeViewF", [this](platform::Form& f) {
    auto& history = dynamic_cast<TStockTakeViewF&>(f);
    // Sheet 4 is pending, so the history is switched to pending sheets before it is chosen.
    history.SetStockTakeQuery("PENDING");
    history.ChooseSheet(4);
    Dialogs->ExpectMessage("Show stock take in stock take screen: Hidden count", platform::mrYes);
    history.SetShowFlag();
    return int(platform::mrOk);
  });
  sheets.Show1->trigger();
  // The test does not refresh the box again: Show1 itself must reload it once the history closes.
  EXPECT_GE(sheets.cbStockNameBox->findData(4), 0);
}

TEST_F(StockHistoryScreenTest, TheInventorysSheetReportShowsTheSheetsLinesWithAVariance) {
  InstallStockHistory();
  Dialogs->ExpectModal("TStockTakeViewF", [](platform::Form& f) {
    auto& history = dynamic_cast<TStockTakeViewF&>(f);
    QStringList lines;
    for (int row : history.ListedRows()) lines << history.Rows->Text(row, "TRACKQTYID");
    EXPECT_EQ(lines, (QStringList{"11", "10"}));
    EXPECT_EQ(history.DateLabel->text(), "Filtered: QTYVAR <> 0");
    return int(platform::mrOk);
  });
  ShowSheetHistory(nullptr, 1, true);
  // The report is opened directly above, so this separately checks that InstallStockHistory filled
  // the inventory's hook.
  EXPECT_TRUE(bool(inventory::TInventoryScreens::ShowStockTakeReport));
  // The hook is static and would stay set for later tests in the same process.
  inventory::TInventoryScreens::ShowStockTakeReport = nullptr;
}

}  // namespace
