// Movement lines, linked stock, location quantities and stock sheets through the main form's services,
// on a real store database.
#include <QtCore/QRegularExpression>

#include <QtWidgets/QLabel>

#include "pos/core/DBLookupBox.h"
#include "pos/stockcounts/QtyFormU.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

// Adds no members of its own. It gives the cases their suite name and is the base of
// GridToSheetTest, whose SetUp runs through it into the store fixture.
class StockPostingsTest : public StockServicesTest {};

// Each case writes one line with quantity 12, then a second call with 15, and counts what the
// sheet holds. Only the flag together with a line id of 0 or the existing id changes the line in
// place; an id that matches nothing falls back to adding.
TEST_F(StockPostingsTest, UpdateFlagDecidesWhetherALineIsAddedOrTheSheetsLineChanges) {
  struct Case {
    const char* name;
    bool update;
    int lineId;  // 0: none given; -1: the existing line's own id; else that id
    bool listOnlyOne;
    int linesAfter;
    // NOTES of the oldest line reads "first" in all cases, even after an update, while USER_NOTE
    // of the newest line reads "second". After an update both checks look at the same row, so they
    // show that a change writes the user's note and keeps the notes the line was created with.
    const char* notesOfFirst;
    const char* userNoteOfLast;
  };
  const Case cases[] = {
      {"without the flag a second line is added", false, 0, false, 2, "first", "second"},
      {"list-only-one changes nothing", false, 0, true, 2, "first", "second"},
      {"with the flag and no line id the line is updated", true, 0, false, 1, "first", "second"},
      {"with the flag and the line's id the line is updated", true, -1, false, 1, "first", "second"},
      {"with the flag and an id that matches nothing a line is added", true, 987654, false, 2, "first", "second"},
  };
  Add({1, "Cola", 10});
  int sheet = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sheet per case, from 101 upward, because the lines of earlier cases stay in the
    // table and would otherwise enter the count.
    ++sheet;
    Sheet(sheet, QString("Sheet %1").arg(sheet), "qtyUpdate", "Complete");
    ASSERT_TRUE(Track(1, sheet, 12, 10, "first"));
    // Read while the sheet still holds a single line, so the query can only give the line that the
    // second call may or may not change.
    const int first = Scalar("select TRACKQTYID from TRACKQTYUPDATE where STOCKTAKEID = ?", {sheet}).toInt();
    const int id = c.lineId == -1 ? first : c.lineId;
    ASSERT_TRUE(Track(1, sheet, 15, 12, "second", c.update, id, c.listOnlyOne));
    const auto lines = Lines("TRACKQTYID, NOTES, USER_NOTE, QTY, QTYOLD, USERID", "STOCKTAKEID = ?", {sheet});
    ASSERT_EQ(lines.size(), c.linesAfter);
    EXPECT_EQ(lines.first()[0].toInt(), first);
    EXPECT_EQ(lines.first()[1].toString(), c.notesOfFirst);
    EXPECT_EQ(lines.last()[2].toString(), c.userNoteOfLast);
    EXPECT_DOUBLE_EQ(lines.last()[3].toDouble(), 15);
    EXPECT_DOUBLE_EQ(lines.last()[4].toDouble(), 12);
    EXPECT_EQ(lines.last()[5].toInt(), backoffice::kHolder);
    if (c.linesAfter == 2) {
      // The id that was asked for and not found, 987654, must not become the key of the added
      // line.
      EXPECT_NE(lines.last()[0].toInt(), c.lineId);
    }
  }
}

TEST_F(StockPostingsTest, ALineWithALongCategoryIsWrittenCut) {
  Add({1, "Cola", 10});
  Sheet(5, "Moves", "qtyUpdate", "Complete");
  // The phrase has 31 characters, so three copies make 93. The stored category is the first 40:
  // one whole phrase and the first 9 characters of the next. The call must cut the text and still
  // return true instead of failing on the column's length.
  const QString category = QString("Soft drinks and mixers, chilled").repeated(3);
  EXPECT_TRUE(Form->TrackQTYUpdate(12, 12, 10, 10, 2, 1, 5, -1, "Cola", category, "600100", "RetailPrice", M("2.5"),
                                   M("0"), M("0"), M("2.5"), M("2.5"), M("10"), M("10"), false, false, "yes", -1, 0, 0, 0,
                                   0, "move", false));
  EXPECT_EQ(Scalar("select CATEGORY from TRACKQTYUPDATE").toString(), category.left(40));
}

// The change travels down the links level by level, each level multiplying by its own factor. A
// link of kind "formula" stops it at once: no component changes and no movement line is written.
TEST_F(StockPostingsTest, LinkedProductsFollowAChangeExceptThroughAFormula) {
  struct Case {
    const char* kind;
    double a, b;  // the component and its own component afterwards
  };
  // The made product holds 0.5 of A; A holds 3 of B.
  for (const Case& c : {Case{"units", 9, 17}, Case{"formula", 10, 20}}) {
    SCOPED_TRACE(c.kind);
    // Both cases reuse product ids 1 to 3 and the same links, and the line checks read the whole
    // table, so all three tables are emptied first.
    ExecSql(Sql(), "delete from MAKE");
    ExecSql(Sql(), "delete from PRODUCT");
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    Add({1, "Platter", 5});
    Add({2, "Component A", 10});
    Add({3, "Component B", 20});
    Link(1, 2, 0.5, c.kind);
    Link(2, 3, 3, c.kind);
    // A change of -2 on the made product gives -2 * 0.5 = -1 for A, from 10 to 9, and then -1 * 3
    // = -3 for B, from 20 to 17. For the formula kind they stay at 10 and 20.
    Form->Make_Update_Product_Qty(-1, 1, -2, "Main Store", 7, -1, "sold");
    EXPECT_DOUBLE_EQ(Qty(1), 5);  // the made product is its caller's to change
    EXPECT_DOUBLE_EQ(Qty(2), c.a);
    EXPECT_DOUBLE_EQ(Qty(3), c.b);
    const auto lines = Lines("PRODUCTID, QTYVAR, NOTES, USERID, STOCKTAKEID");
    // An unchanged A marks the formula case, which must leave no lines; the checks on the two
    // written lines are skipped for it.
    if (c.a == 10) {
      EXPECT_TRUE(lines.isEmpty());
      continue;
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][0].toInt(), 2);
    EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), -1);
    EXPECT_EQ(lines[1][0].toInt(), 3);
    EXPECT_DOUBLE_EQ(lines[1][1].toDouble(), -3);
    // The lines carry the name of the service as their note and the sheet number 7 handed to the
    // call, so a movement can be traced to what caused it.
    for (const auto& line : lines) {
      EXPECT_EQ(line[2].toString(), "Make_Update_Product_Qty");
      EXPECT_EQ(line[3].toInt(), backoffice::kHolder);
      EXPECT_EQ(line[4].toInt(), 7);
    }
  }
}

// "Main store" in any case reads the product's own quantity; another name adds up the product's
// LOCATION rows. An unknown product or location gives 0, not an error.
TEST_F(StockPostingsTest, LocationQuantityReadsTheProductOrItsRowsOfThatName) {
  Add({1, "Cola", 12.5});
  // TABLEID holds the product here. The two rows of product 1 differ only in the case of the name
  // and both count, 3.25 + 1 = 4.25; the 50 belongs to product 2 and must stay out of the sum.
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'BACK ROOM', 3.25)");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 1, 'Back Room', 1)");
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 2, 'BACK ROOM', 50)");
  const struct {
    const char* location;
    int product;
    double expected;
  } cases[] = {{"main store", 1, 12.5}, {"MAIN STORE", 1, 12.5}, {"Back Room", 1, 4.25},
               {"Cellar", 1, 0},        {"main store", 99, 0},   {"Back room", 99, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 of %2").arg(c.location).arg(c.product).toStdString());
    EXPECT_DOUBLE_EQ(Form->GetStockLocQty(c.location, c.product), c.expected);
  }
}

TEST_F(StockPostingsTest, QuantityHistoryOpensOnTheProduct) {
  Add({1, "Cola", 10});
  Commit();
  testsupport::ScopedDialogs dialogs;
  // The expectation has to be set before the service is called, because the form opens and closes
  // inside that call. The cast to a reference throws if another kind of form appears, so the
  // checks never run on the wrong one.
  dialogs->ExpectModal("TQtyForm", [](platform::Form& f) {
    auto& form = dynamic_cast<TQtyForm&>(f);
    EXPECT_EQ(form.ProductBox->KeyInt(), 1);
    EXPECT_EQ(form.CurrentLabel->text(), "Qoh = 10");
    return int(platform::mrOk);
  });
  Form->Get_Prod_Quantities(1);
}

// ---- stock sheets ----

TEST_F(StockPostingsTest, ASheetNameAskedTwiceIsOneSheet) {
  // The name and description lose their outer spaces, and the locations are also put in capitals.
  // Without the trimming the next call, which gives the name without spaces, would open a second
  // sheet.
  const int id = Form->Get_StockTake_ID("priceUpdate", "Complete", "  Price updates 20/03/2026 ", " back room ", "shop",
                                        "", "  from the editor ", false, 0);
  EXPECT_GT(id, 0);
  // The second call passes blank locations and description. The row read below still has BACK
  // ROOM, SHOP and the description, so finding a sheet by name does not overwrite it.
  EXPECT_EQ(Form->Get_StockTake_ID("priceUpdate", "Complete", "Price updates 20/03/2026", "", "", "", "", false, 0), id);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 1);
  const auto row = Rows("select STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, PROCESS_TIMESTAMP, DATE_STOCKTAKE, "
                        "DATE_CALCULATE, HIDESTOCKTAKE, LOCKSTOCKTAKE, MOVED_FROM, MOVED_TO, MOVED_OUT, DESCRIPTION, "
                        "TEMPLATE_TYPE, GUID from STOCKTAKES")
                       .first();
  // The stored times are compared for equality, which needs a clock that gives the same moment
  // when the sheet is written and here.
  const QDateTime now = platform::Clock::Now();
  EXPECT_EQ(row[0].toString(), "Price updates 20/03/2026");
  EXPECT_EQ(row[1].toString(), "priceUpdate");
  EXPECT_EQ(row[2].toString(), "Complete");
  EXPECT_EQ(row[3].toDateTime(), now);
  EXPECT_EQ(row[4].toDateTime(), now);
  EXPECT_EQ(row[5].toDateTime(), now);
  EXPECT_FALSE(row[6].toBool());
  EXPECT_FALSE(row[7].toBool());
  EXPECT_EQ(row[8].toString(), "BACK ROOM");
  EXPECT_EQ(row[9].toString(), "SHOP");
  EXPECT_EQ(row[10].toString(), "");
  EXPECT_EQ(row[11].toString(), "from the editor");
  EXPECT_EQ(row[12].toString(), "");
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F-]{36}\\}$").match(row[13].toString()).hasMatch()) << row[13].toString().toStdString();

  // A pending sheet has no processing time yet, unlike the complete one above, which got it on
  // creation. The flag passed as true is what stores "template"; with false the field stayed
  // blank.
  const int count = Form->Get_StockTake_ID("qtyStockTake", "Pending", "Shelf count", "", "", "", "", true, 0);
  EXPECT_NE(count, id);
  EXPECT_TRUE(Scalar("select PROCESS_TIMESTAMP from STOCKTAKES where STOCKTAKEID = ?", {count}).isNull());
  EXPECT_EQ(Scalar("select TEMPLATE_TYPE from STOCKTAKES where STOCKTAKEID = ?", {count}).toString(), "template");
}

TEST_F(StockPostingsTest, ANewSheetLocksTheOpenStockTakesAndLeavesLockedSheetsAlone) {
  Sheet(1, "Shelf count", "qtyStockTake", "Pending");
  Sheet(2, "Old moves", "qtyUpdate", "Complete", true);
  // Makes sure sheet 1 is open before the new sheet is created; if it were locked already, the
  // later check that it is locked would prove nothing.
  ASSERT_TRUE(Form->CanEdit_StockTake(1, {}, "", "", "", false, "", ""));
  EXPECT_FALSE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 1").toBool());
  Commit();
  // Firebird's RDB$RECORD_VERSION gives the number of the transaction that wrote the row. The
  // commit before it matters: a rewrite in the same transaction would keep the number and go
  // unnoticed.
  const QVariant lockedVersion = Scalar("select RDB$RECORD_VERSION from STOCKTAKES where STOCKTAKEID = 2");

  const int id = Form->Get_StockTake_ID("priceUpdate", "Complete", "Price updates 20/03/2026", "", "", "", "", false, 0);
  EXPECT_TRUE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 1").toBool());
  EXPECT_FALSE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {id}).toBool());
  // The sheet that was locked already is not written again.
  EXPECT_EQ(Scalar("select RDB$RECORD_VERSION from STOCKTAKES where STOCKTAKEID = 2"), lockedVersion);
}

TEST_F(StockPostingsTest, OnlyPendingSheetsThatAreNoSnapshotsMayBeEdited) {
  const struct {
    const char* type;
    const char* status;
    bool editable;
    // Only the snapshot types start out locked. Complete, canceled and replaced sheets start
    // unlocked and still refuse edits, so the lock field alone does not tell whether a sheet may
    // be edited.
    bool createdLocked;
  } cases[] = {{"qtyStockTake", "Pending", true, false},  {"snapShotAll", "Pending", false, true},
               {"snapShotItems", "Pending", false, true}, {"priceUpdate", "Complete", false, false},
               {"qtyStockTake", "Canceled", false, false}, {"qtyStockTake", "Replaced", false, false}};
  Add({1, "Cola", 4});
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.type, c.status).toStdString());
    const int id = Form->Get_StockTake_ID(c.type, c.status, QString("%1 %2").arg(c.type, c.status), "", "", "", "",
                                          false, 0);
    // Checked before anything else touches the sheet, since a successful edit check clears the
    // lock and the next case's new sheet locks open stock takes again.
    EXPECT_EQ(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {id}).toBool(), c.createdLocked);
    EXPECT_EQ(Form->CanEdit_StockTake(id, {}, "a", "b", "c", true, "", ""), c.editable);
    // Adding a product obeys the same rule as the edit check: on a refused sheet it returns false,
    // writes no line and leaves the lock as it was.
    EXPECT_EQ(Form->Add_PID_To_StockTake(1, "Cola", 2, id, {}, "", false, false, false, false), c.editable);
    EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {id}), c.editable ? 1 : 0);
    EXPECT_EQ(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {id}).toBool(),
              c.editable ? false : c.createdLocked);
  }
}

TEST_F(StockPostingsTest, EditingASheetWithLocationsSetsThemAndKeepsBlankTypeAndDescription) {
  Sheet(1, "Move to bar", "qtyStockTake", "Pending", true);
  ExecSql(Sql(), "update STOCKTAKES set DESCRIPTION = 'weekly' where STOCKTAKEID = 1");
  // Locations are trimmed and put in capitals, and a blank one is stored as blank. Type and
  // description work differently: blank or only spaces means keep, so qtyStockTake and "weekly"
  // survive until the second call gives real values.
  ASSERT_TRUE(Form->CanEdit_StockTake(1, {}, " main store", "bar ", "", true, " ", ""));
  auto row = Rows("select LOCKSTOCKTAKE, MOVED_FROM, MOVED_TO, MOVED_OUT, STOCKTAKE_TYPE, DESCRIPTION from STOCKTAKES").first();
  EXPECT_FALSE(row[0].toBool());
  EXPECT_EQ(row[1].toString(), "MAIN STORE");
  EXPECT_EQ(row[2].toString(), "BAR");
  EXPECT_EQ(row[3].toString(), "");
  EXPECT_EQ(row[4].toString(), "qtyStockTake");
  EXPECT_EQ(row[5].toString(), "weekly");
  ASSERT_TRUE(Form->CanEdit_StockTake(1, {}, "Bar", "Kitchen", "", true, "stockMoved", "Friday"));
  row = Rows("select LOCKSTOCKTAKE, MOVED_FROM, MOVED_TO, MOVED_OUT, STOCKTAKE_TYPE, DESCRIPTION from STOCKTAKES").first();
  EXPECT_EQ(row[1].toString(), "BAR");
  EXPECT_EQ(row[4].toString(), "stockMoved");
  EXPECT_EQ(row[5].toString(), "Friday");
}

TEST_F(StockPostingsTest, AddingAProductToASheetCountsOnItsLine) {
  // One call's arguments, with the flags in the order the service takes them.
  struct Step {
    double quantity;
    bool getQty, forceNew, userSet, addQty;
  };
  // The quantities are those after the second call. Adding makes 3 + 2 = 5, and it wins over
  // forceNew, which opens a second line only when addQty is off. QTYOLD is the quantity passed in,
  // 2, unless getQty reads the stock, 12.5. QTYVAR is not QTY less QTYOLD: in the last case that
  // would be -7.5, yet it is 2, the quantity of the call with userSet on. With userSet off it is
  // 0.
  const struct {
    const char* name;
    Step first, second;
    int lines;
    double qty, qtyOld, qtyVar;  // of the last line
  } cases[] = {
      {"adding 2 to a count of 3 gives 5", {3, false, false, false, true}, {2, false, false, false, true}, 1, 5, 2, 0},
      {"without adding the count is replaced", {3, false, false, false, false}, {2, false, false, true, false}, 1, 2, 2, 2},
      {"forced new without adding makes a second line", {3, false, false, false, false}, {2, false, true, false, false},
       2, 2, 2, 0},
      {"forced new while adding adds to the line", {3, false, false, false, true}, {2, false, true, false, true}, 1, 5,
       2, 0},
      {"the old quantity is the stock at the location", {3, true, false, false, false}, {2, true, false, true, true}, 1,
       5, 12.5, 2},
  };
  Add({1, "Cola", 12.5});
  int sheet = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++sheet;
    // The sheet starts locked so that the last check of the loop shows that adding a product
    // unlocks it.
    Sheet(sheet, QString("Count %1").arg(sheet), "qtyStockTake", "Pending", true);
    for (const Step& s : {c.first, c.second})
      ASSERT_TRUE(Form->Add_PID_To_StockTake(1, "Cola", s.quantity, sheet, {}, "", s.getQty, s.forceNew, s.userSet,
                                             s.addQty));
    const auto lines = Lines("QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, PRODUCTNAME, USERID, ADDDATE", "STOCKTAKEID = ?", {sheet});
    ASSERT_EQ(lines.size(), c.lines);
    const auto& last = lines.last();
    EXPECT_DOUBLE_EQ(last[0].toDouble(), c.qty);
    EXPECT_DOUBLE_EQ(last[1].toDouble(), c.qty);
    EXPECT_DOUBLE_EQ(last[2].toDouble(), c.qtyOld);
    EXPECT_DOUBLE_EQ(last[3].toDouble(), c.qtyOld);
    EXPECT_DOUBLE_EQ(last[4].toDouble(), c.qtyVar);
    EXPECT_EQ(last[5].toString(), "Cola");
    EXPECT_EQ(last[6].toInt(), backoffice::kHolder);
    EXPECT_EQ(last[7].toDateTime(), platform::Clock::Now());
    EXPECT_FALSE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toBool());
  }
}

TEST_F(StockPostingsTest, ReplacingSheetTenOpensAPendingCopyAndRetiresTheOld) {
  Sheet(10, "March count", "qtyStockTake", "Complete");
  ExecSql(Sql(), "update STOCKTAKES set MOVED_FROM = 'BAR', DESCRIPTION = 'month end', DATE_CALCULATE = "
                 "'2026-03-02 18:00:00', HIDESTOCKTAKE = false, GUID = '{OLD}' where STOCKTAKEID = 10");
  Sheet(11, "Other count", "qtyStockTake", "Pending");
  // A sheet number as the last argument switches from finding by name to replacing. The "ignored"
  // texts must not show up anywhere: the name comes from sheet 10, the type becomes adjStockTake
  // and the old type moves to ST_ADJ_TYPE.
  const int id = Form->Get_StockTake_ID("ignored", "ignored", "ignored", "", "", "", "", false, 10);
  EXPECT_NE(id, 10);
  const auto copy = Rows("select STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, ST_ADJ_STID, ST_ADJ_TYPE, "
                         "ST_ADJ_PROCESSED, DATE_STOCKTAKE, PROCESS_TIMESTAMP, MOVED_FROM, DESCRIPTION, DATE_CALCULATE, "
                         "GUID, LASTUPDATED from STOCKTAKES where STOCKTAKEID = ?",
                         {id})
                        .first();
  EXPECT_EQ(copy[0].toString(), "March count");
  EXPECT_EQ(copy[1].toString(), "adjStockTake");
  EXPECT_EQ(copy[2].toString(), "Pending");
  EXPECT_FALSE(copy[3].toBool());
  EXPECT_EQ(copy[4].toInt(), 10);
  EXPECT_EQ(copy[5].toString(), "qtyStockTake");
  EXPECT_EQ(copy[6].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(17, 45)));
  EXPECT_EQ(copy[7].toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
  // The copy has a processing time although it is pending, equal to ST_ADJ_PROCESSED; a pending
  // sheet opened by name has none.
  EXPECT_EQ(copy[8].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(17, 45)));
  EXPECT_EQ(copy[9].toString(), "BAR");
  EXPECT_EQ(copy[10].toString(), "month end");
  EXPECT_EQ(copy[11].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(18, 0)));
  EXPECT_NE(copy[12].toString(), "{OLD}");
  EXPECT_FALSE(copy[13].isNull());
  const auto old = Rows("select STOCKTAKE, PROCESS_STATUS, LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 10").first();
  // The copy takes over the plain name and the old sheet gets a prefix, so the two do not share
  // one name.
  EXPECT_EQ(old[0].toString(), "Adjusted March count");
  EXPECT_EQ(old[1].toString(), "Replaced");
  EXPECT_TRUE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 11").toBool());
  // A number without a sheet throws; it does not fall back to creating one.
  EXPECT_THROW(Form->Get_StockTake_ID("", "", "", "", "", "", "", false, 4040), platform::Exception);
}

// ---- products from a grid ----

class GridToSheetTest : public StockPostingsTest {
protected:
  // Bread has a formula of two ingredients whose descriptions differ from the product names,
  // "Flour, white" against "Flour", so a case can tell which of the two was written to the sheet.
  // The base runs first because the inserts need its store.
  void SetUp() override {
    StockPostingsTest::SetUp();
    Add({1, "Cola", 12});
    Add({2, "Fanta", 7});
    Add({3, "Bread", 0});
    Add({4, "Flour", 30});
    Add({5, "Yeast", 2});
    ExecSql(Sql(), "insert into FORMULA (FOR_ID, FOR_PRODUCTID, FOR_NAME) values (1, 3, 'Loaf')");
    ExecSql(Sql(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_DESCRIPTION) values "
                   "(1, 1, 4, 'Flour, white')");
    ExecSql(Sql(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_DESCRIPTION) values "
                   "(2, 1, 5, 'Yeast, dry')");
    Sheet(1, "Shelf count", "qtyStockTake", "Pending", true);
    Grid.SetDataSet(&Data);
  }
  // The selected numbers are row positions from 0, not product ids. The old selection is cleared
  // so that no bookmark of earlier rows remains.
  void Fill(const QStringList& fields, const QList<QVariantList>& rows, const QList<int>& selected) {
    Data.SetData(fields, rows);
    Grid.ClearSelection();
    for (int i : selected) Grid.SelectBookmark(i);
  }
  bool AddGrid(bool getQty, const QString& notes = "stock take", const QString& location = "") {
    return Form->Add_DbGridToStockTake(true, &Grid, 1, {}, location, getQty, notes, false);
  }

  // Declared before the grid that points to it, so the grid is destroyed first and never holds a
  // dataset that is gone.
  TClientDataSet Data;
  TDBGrid Grid;
};

TEST_F(GridToSheetTest, SelectedProductsGoOnTheSheetOnceAndMissingOnesAreNamed) {
  Form->Add_PID_To_StockTake(2, "Fanta", 9, 1, {}, "", false, false, true, false);
  // The rows are selected out of order and include Fanta, already counted at 9, and product 77,
  // which does not exist. One missing product gives a message but does not stop the others or turn
  // the result to false.
  Fill({"ProductID", "ProductName", "Quantity", "TheCase", "ThePack"},
       {{1, "Cola", 11.0, "1x24", "1x6"}, {2, "Fanta", 3.0, "", ""}, {77, "Gone", 1.0, "", ""}}, {2, 0, 1});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Add selected item(s) to your stock sheet?", platform::mrYes).ExpectMessage("Product not found!");
  EXPECT_TRUE(AddGrid(false));
  const auto lines = Lines("PRODUCTID, QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, NOTES, CASE_NOTE, PACK_NOTE, SINGLE_NOTE",
                           "STOCKTAKEID = 1");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0][0].toInt(), 2);  // already counted: left as it was
  EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), 9);
  EXPECT_DOUBLE_EQ(lines[0][5].toDouble(), 9);
  EXPECT_EQ(lines[1][0].toInt(), 1);
  EXPECT_DOUBLE_EQ(lines[1][1].toDouble(), 0);
  // QTYT, QTYOLD and QTYTOLD take the grid's 11, not the product's stock of 12, because getQty is
  // off. QTY stays 0, as nothing has been counted yet.
  for (int i : {2, 3, 4}) EXPECT_DOUBLE_EQ(lines[1][i].toDouble(), 11);
  EXPECT_DOUBLE_EQ(lines[1][5].toDouble(), 0);
  EXPECT_EQ(lines[1][6].toString(), "stock take");
  EXPECT_EQ(lines[1][7].toString(), "1x24");
  EXPECT_EQ(lines[1][8].toString(), "1x6");
  EXPECT_EQ(lines[1][9].toString(), "");
  // Going through the selection must leave the dataset on its first row with its controls enabled,
  // or the bound grid would stop following it.
  EXPECT_EQ(Data.Bookmark(), 0);
  EXPECT_FALSE(Data.ControlsDisabled());
}

TEST_F(GridToSheetTest, AManufactureRunBringsTheFormulaIngredientsAndLocationStock) {
  ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, 3, 'BAKERY', 4)");
  Fill({"ProductID", "ProductName", "Quantity"}, {{3, "Bread", 99.0}}, {0});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Add selected item(s)", platform::mrYes);
  // The note "Manufacture" brings in the ingredients. With getQty on, Bread takes the 4 held at
  // BAKERY, not the 99 in the grid, and the location matches in any case.
  EXPECT_TRUE(AddGrid(true, "Manufacture", "Bakery"));
  const auto lines = Lines("PRODUCTID, PRODUCTNAME, QTYT, QTYOLD, NOTES, CASE_NOTE", "STOCKTAKEID = 1");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0][0].toInt(), 3);
  EXPECT_DOUBLE_EQ(lines[0][2].toDouble(), 4);
  EXPECT_TRUE(lines[0][5].isNull());  // the grid has no case and pack fields
  EXPECT_EQ(lines[1][1].toString(), "Flour, white");
  EXPECT_EQ(lines[2][1].toString(), "Yeast, dry");
  for (const auto& line : lines.mid(1)) {
    // The ingredients have no row at BAKERY and show 0, although the products themselves hold 30
    // and 2.
    EXPECT_DOUBLE_EQ(line[2].toDouble(), 0);
    EXPECT_EQ(line[4].toString(), "Manufacture");
  }
}

// Only an empty selection returns false. Answering no, or a sheet that may not be edited, returns
// true with nothing added, so the result does not tell whether lines were written.
TEST_F(GridToSheetTest, NothingSelectedNoAnswerOrAClosedSheetAddsNothing) {
  Fill({"ProductID", "ProductName", "Quantity"}, {{1, "Cola", 1.0}}, {});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.");
    EXPECT_FALSE(AddGrid(false));
  }
  Grid.SelectBookmark(0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Add selected item(s)", platform::mrNo);
    EXPECT_TRUE(AddGrid(false));
  }
  ExecSql(Sql(), "update STOCKTAKES set PROCESS_STATUS = 'Complete'");
  EXPECT_TRUE(AddGrid(false));  // no question for a sheet that may not be edited
  // Counted once at the end, so it covers all three attempts.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
}

}  // namespace
