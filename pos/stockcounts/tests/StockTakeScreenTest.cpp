// The Stock Adjustments screen as its openers show it: modes, columns and buttons, the location boxes,
// closing, removing items and the category stock take; and its pictures on the till's displays.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "pos/stockcounts/tests/SheetFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace sheettest;

// Gives every test the same sheet 1 with four lines, plus one category with products and one
// without. Screen, Lines() and Dialogs come from the base fixture and are shared by the helpers
// below.
class StockTakeScreenTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    Header({1, "Count"});
    Line({10, 1, 1, 5, 5.0});
    Line({11, 1, 2, 10, 10.0});
    Line({12, 1, 1, 5, 5.0});  // Cola twice
    Line({13, 1, 3, 30, 30.0});
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (901, 'FOOD')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (902, 'EMPTY')");
    Commit();
  }
  // The opening is applied before the screen is shown, and processEvents lets the pending show and
  // layout events run before a test looks at the widgets.
  TfrmStockTake& Shown(const stockcounts::RStockTakeOpening& opening) {
    TfrmStockTake& s = MakeScreen();
    stockcounts::PrepareStockTake(s, opening);
    s.resize(1024, 768);
    s.show();
    QApplication::processEvents();
    return s;
  }
  // Finds the column by caption and takes its place in Columns() as the grid's column number. An
  // unknown caption fails the test as well as returning false, so a misspelt name cannot pass
  // where a hidden column is expected.
  bool ColumnShown(const QString& caption) {
    const auto& columns = Lines().Columns();
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].Caption == caption) return !Screen->DBGrid1->isColumnHidden(i);
    ADD_FAILURE() << "no column " << caption.toStdString();
    return false;
  }
  // Returns the first value of the first row as a number, or -1 when there is no row. The query is
  // finished before the commit, so no open cursor is left behind.
  int Count(const QString& sql) {
    QSqlQuery q = ExecSql(Sql(), sql);
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    Commit();
    return n;
  }
};

TEST_F(StockTakeScreenTest, EachOpenerSetsItsModeColumnsAndButtons) {
  // All three start from the default opening; normal keeps it, the other two set one flag each.
  stockcounts::RStockTakeOpening normal, countOnly, branch;
  countOnly.CountOnly = true;
  branch.BranchTransfer = true;
  struct Case {
    const char* opener;
    stockcounts::RStockTakeOpening opening;
    QString kind;
    int tab;
    bool prices, inStock, moveColumns, transferTab, zeroQty;
  } cases[] = {
      {"home screen Stocktake", normal, "Stock take", 2, true, true, false, false, true},
      {"selection screen Count Stock", countOnly, "Stock take", 2, false, false, false, false, false},
      {"home screen Branch Transfer", branch, "Branch Transfer", 1, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    TfrmStockTake& s = Shown(c.opening);
    // The sheet is chosen before the checks, so the mode set by the opening has to survive a
    // refresh of the sheet list.
    s.RefreshStockTakes(1, "Pending");
    EXPECT_EQ(s.cb_Stock_Take->currentText(), c.kind);
    EXPECT_EQ(s.PageControl1->currentIndex(), c.tab);
    EXPECT_EQ(ColumnShown("Cost Price"), c.prices);
    EXPECT_EQ(ColumnShown("Retail Price"), c.prices);
    EXPECT_EQ(ColumnShown("In Stock"), c.inStock);
    EXPECT_EQ(ColumnShown("Move Out"), c.moveColumns);
    EXPECT_EQ(s.PageControl1->isTabVisible(1), c.transferTab);
    // isHidden asks about the button itself. isVisible would also be false for a button whose
    // parent or tab page is not showing.
    for (QPushButton* b : {s.btnZeroQty, s.btnMovementSummary}) EXPECT_EQ(!b->isHidden(), c.zeroQty);
    EXPECT_EQ(s.Timer4, c.opening.BranchTransfer);
    s.hide();
  }
}

TEST_F(StockTakeScreenTest, EqualLocationsEmptyTheToBoxAndALocationNeedsASheet) {
  TfrmStockTake& s = Shown({});
  // Setting the text and calling LocationChange stands for a user's choice. The first pair is
  // equal, so the second box must be emptied.
  s.cbLocationFrom->setCurrentText("MAIN STORE");
  s.cbLocationTo->setCurrentText("MAIN STORE");
  s.LocationChange();
  EXPECT_EQ(s.cbLocationTo->currentText(), "");
  s.cbLocationTo->setCurrentText("SHOP");
  // No sheet has been chosen in this test, so picking a second location must bring this message.
  // It is queued before the call because the box opens inside it; Pending() at 0 afterwards shows
  // that it came.
  Dialogs->ExpectMessage("Select stock take name or create new one");
  s.LocationChange();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(StockTakeScreenTest, ClosingAsksSavesAndStaysOpenOnNoAndIsRefusedWhileBusy) {
  TfrmStockTake& s = Shown({});
  s.RefreshStockTakes(1, "Pending");
  s.LoadSheetLines();
  // No answer is queued for this close: while the flag is set the screen must refuse on its own
  // and stay visible.
  s.gBusyWithProcess = true;
  EXPECT_FALSE(s.close());
  EXPECT_TRUE(s.isVisible());
  s.gBusyWithProcess = false;
  s.fSaveFlag = true;
  Dialogs->ExpectMessage("Exit your stocktake?", platform::mrNo);
  EXPECT_FALSE(s.close());
  EXPECT_TRUE(s.isVisible());
  EXPECT_FALSE(s.fSaveFlag) << "saved whatever the answer";
  // The refused close has already cleared the flag, so it is set again to give the Yes answer the
  // same starting point.
  s.fSaveFlag = true;
  Dialogs->ExpectMessage("Exit your stocktake?", platform::mrYes);
  EXPECT_TRUE(s.close());
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(StockTakeScreenTest, RemoveItemDeletesExactlyTheSelectedLines) {
  TfrmStockTake& s = Shown({});
  s.RefreshStockTakes(1, "Pending");
  s.LoadSheetLines();
  // Nothing has been selected yet, so the click may only give the hint and must not ask about
  // removal.
  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" button");
  s.RemoveItemClick();
  // The first Cola line, Bread and Apple; the second Cola line stays.
  s.DBGrid1->clearSelection();
  // RowOfLine turns a line id into its present row, so the test does not depend on the grid's sort
  // order. Select adds to the selection, and Rows widens the one cell to its whole row.
  for (int line : {10, 11, 13})
    s.DBGrid1->selectionModel()->select(Lines().index(Lines().RowOfLine(line), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Dialogs->ExpectMessage("Remove selected items from stock sheet list?", platform::mrNo);
  s.RemoveItemClick();
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 4);
  // Selected once more so that the second try does not rely on the selection outliving the No.
  for (int line : {10, 11, 13})
    s.DBGrid1->selectionModel()->select(Lines().index(Lines().RowOfLine(line), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Dialogs->ExpectMessage("Remove selected items from stock sheet list?", platform::mrYes);
  s.RemoveItemClick();
  EXPECT_EQ(Count("select list(TRACKQTYID) from TRACKQTYUPDATE"), 12);
  EXPECT_EQ(Lines().Count(), 1);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(StockTakeScreenTest, ACategoryStockTakeMakesASheetOfItsProductsAndOfNoneForAnEmptyCategory) {
  TfrmStockTake& s = Shown({});
  struct Case {
    const char* category;
    int lines;
  } cases[] = {{"FOOD", 3}, {"EMPTY", 0}};
  // Both categories run on the same screen, the empty one second. Its 0 lines therefore also show
  // that the three lines of the FOOD sheet have left the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    s.CatDBComboBox->setCurrentIndex(s.CatDBComboBox->findText(c.category));
    Dialogs->ExpectMessage("New Stock take?", platform::mrYes);
    s.CatDBComboBoxChange();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    // Only the start of the name is compared, because more text may follow the category.
    EXPECT_EQ(s.cbStockNameBox->currentText().left(int(strlen(c.category))), c.category);
    // dblkcbbStockNameBox holds the id of the sheet now chosen, so the four lines of sheet 1 are
    // not counted.
    EXPECT_EQ(Count(QString("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = %1").arg(s.dblkcbbStockNameBox)),
              c.lines);
    EXPECT_EQ(Lines().Count(), c.lines);
  }
}

TEST_F(StockTakeScreenTest, TheScreenFitsEveryTillDisplay) {
  // A store's own long names in the boxes of the header do not widen the screen past its display.
  Header({2, "FRESH PRODUCE AND VEGETABLES 15/12/2026 18:30 month end count"});
  ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (903, 'FRESH PRODUCE AND VEGETABLES FROM THE FARM')");
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (7, '{NORTH}', 'Northern "
                 "Suburbs Branch of the Corner Shop Holdings', 'WH-NORTH')");
  Commit();
  stockcounts::RStockTakeOpening countOnly;
  countOnly.CountOnly = true;
  const std::pair<const char*, stockcounts::RStockTakeOpening> modes[] = {{"stock-adjustments", {}},
                                                                          {"stock-adjustments-count-only", countOnly}};
  for (const auto& [picture, opening] : modes) {
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString());
      TfrmStockTake& s = MakeScreen();
      stockcounts::PrepareStockTake(s, opening);
      // The display is checked for null before it is used. The window is then moved to it and
      // given its available area, so Fits measures against that display's size.
      QScreen* screen = testsupport::TillScreen(size);
      ASSERT_NE(screen, nullptr);
      s.setScreen(screen);
      s.setGeometry(screen->availableGeometry());
      s.show();
      s.RefreshStockTakes(1, "Pending");
      s.LoadSheetLines();
      // The same tab is shown in both modes, and the events run before measuring so that the
      // layout has settled.
      s.PageControl1->setCurrentIndex(0);
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(s));
      // Every size is measured, but only 1024 by 768 is kept as a picture, one for each mode.
      if (size == QSize(1024, 768)) testsupport::Screenshot(s, picture);
      s.hide();
    }
  }
}

}  // namespace
