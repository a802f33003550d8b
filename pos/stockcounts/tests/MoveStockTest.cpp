// The move-stock service on a real store database: each transfer or request line written into its
// document, a transfer's stock moved once at the sheet's location with its movement line and its packs, a
// refused line moving nothing and ending the caller's unit, and the direction asked when the sign does not
// give it.
#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;
using stockcounts::RMoveLine;

// Sends transfer and request lines through stockcounts::Add_Product inside write units and reads
// back the document, the stock and the movement lines. Line builds a valid line that a test then
// alters in a few fields, and Move posts it in a unit of its own. The expected figures start from
// SetUp: 10 Colas in the Main Store and 4 at BAR, 5 six-packs and 60 cans. Where a test posts
// several lines without a reset, each result builds on the one before.
class MoveStockTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    // Line sends from WH-HERE, which makes this shop the sender; a line from any other warehouse
    // is one it receives.
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-HERE', COMPANY = 'Corner Shop'");
    Add({1, "Cola", 10, "2.5", "10"});
    Add({2, "Six-pack", 5, "15", "60"});
    Add({3, "Can", 60, "2.5", "10"});
    // One six-pack stands for 6 cans, so moving 2 packs must also move 12 cans.
    Link(2, 3, 6, "units");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'COLA')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 1, 'Bar C', '600100')");
    // TABLEID holds the product's number here. These 4 Colas are counted apart from the 10 in
    // PRODUCT.
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (1, 1, 'BAR', 4)");
    Sheet(5, "To the branch", "stockTransfer", "Pending");
    Sheet(6, "From the bar", "stockTransfer", "Pending");
    ExecSql(Sql(), "update STOCKTAKES set MOVED_FROM = 'MAIN STORE' where STOCKTAKEID = 5");
    // The sheet's MOVED_FROM decides which stock a transfer changes: sheet 5 the product's own
    // quantity, sheet 6 the BAR row in LOCATION.
    ExecSql(Sql(), "update STOCKTAKES set MOVED_FROM = 'BAR' where STOCKTAKEID = 6");
    Commit();
  }
  // A negative quantity goes out and a positive one comes in, as long as pQtyCalc keeps its
  // default. All lines share one document, {DOC-1}, and one run, {RUN-1}, unless a test changes
  // them.
  static RMoveLine Line(double qty, const QString& kind = "stockTransfer", int sheet = 5) {
    RMoveLine l;
    l.pStockTakeType = kind;
    l.pBatch = "{DOC-1}";
    l.pJobGUID = "{RUN-1}";
    l.pBatchDate = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
    l.pRetail = M("10");
    l.pCost = M("2.5");
    l.pVAT = M("0.375");
    l.pUnit = "unit";
    l.pItemCode = "600100";
    l.pProductName = "Cola";
    l.pCategory = "FOOD";
    l.pVATInc = "yes";
    l.pFromWarehouse = "WH-HERE";
    l.pToWarehouse = "WH-BRANCH";
    l.pClientID = 44;
    l.PID = 1;
    l.Qty = qty;
    l.pQty_2 = qty;
    l.pSTID = sheet;
    l.pBatch_SupplierName = "Corner Shop";
    l.pBatch_Ref = "To the branch";
    l.pBatch_Branch_Status = "pending";
    return l;
  }
  // Returns what Add_Product reports: false when the line was not written. Each call is a whole
  // write unit, so two calls are two commits; a test that needs two lines to stand or fall
  // together calls RunWriteUnit itself.
  bool Move(const RMoveLine& l, const QString& location = {}) {
    bool written = false;
    RunWriteUnit([&](const QSqlDatabase& db) { written = stockcounts::Add_Product(db, l, location); });
    return written;
  }
  double AtBar() { return Scalar("select QUANTITY from LOCATION where TABLEID = 1 and LOCATION = 'BAR'").toDouble(); }
  // Gives one string per row, cells joined by a blank and a null as empty text, so a single
  // comparison checks the number of rows, their order and their values.
  QStringList Texts(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : Rows(sql)) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      out << cells.join(' ');
    }
    return out;
  }
};

TEST_F(MoveStockTest, EachLineGoesIntoItsDocumentAndATransferMovesItsStockOnce) {
  struct Case {
    const char* what;
    RMoveLine line;
    QString document;  // kind, origin, line quantity, direction
    double cola, bar;  // stock afterwards
    // COSTNEG and COSTPOS are the change times the cost, COSTPRICE the new quantity times the
    // cost. For 3 out at 2.5: 10 becomes 7, COSTNEG is -7.5 and COSTPRICE 17.5.
    QStringList tracked;  // the movement line: QTY, QTYOLD, QTYVAR, COSTNEG, COSTPOS, COSTPRICE, ITEMCODE
  };
  RMoveLine foreign = Line(5);
  foreign.pFromWarehouse = "WH-OTHER";
  const QList<Case> cases = {
      {"out of the Main Store", Line(-3), "branch transfer pos transfer 3 out", 7, 4,
       {"7 10 -3 -7.5 0 17.5 600100"}},
      {"into the Main Store", Line(2), "branch transfer pos transfer 2 in", 12, 4, {"12 10 2 0 5 30 600100"}},
      {"received from another warehouse: more stock, the line read as the sender sees it", foreign,
       "branch transfer pos transfer 5 out", 15, 4, {"15 10 5 0 12.5 37.5 600100"}},
      {"out of the sheet's location, not through the Main Store", Line(-3, "stockTransfer", 6),
       "branch transfer pos transfer 3 out", 10, 1, {"1 4 -3 -7.5 0 2.5 600100"}},
      {"a request writes only its line", Line(-3, "stockRequest"), "branch request pos request 3 out", 10, 4, {}},
      {"nothing counts as out and moves nothing", Line(0), "branch transfer pos transfer 0 out", 10, 4,
       {"10 10 0 0 0 25 600100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case posts to the same document and run, so lines left from the case before would show
    // up in this one's result. Items go before the documents they belong to.
    for (const char* reset : {"delete from BOOKOUTITEM", "delete from BOOKOUT", "delete from TRACKQTYUPDATE",
                              "update PRODUCT set QUANTITY = 10 where PRODUCTID = 1",
                              "update LOCATION set QUANTITY = 4"})
      ExecSql(Sql(), reset);
    // Committed first, so that the write unit in Move starts from the reset rows.
    Commit();
    EXPECT_TRUE(Move(c.line));
    // The document's line holds the quantity without its sign; MOVED carries the direction.
    // Exactly one row must come back.
    EXPECT_EQ(Texts("select B.BOOKOUT_TYPE, B.ORIGIN, I.QTY, I.MOVED from BOOKOUT B join BOOKOUTITEM I on "
                    "I.BOOKOUTID = B.BOOKOUTID"),
              QStringList{c.document});
    EXPECT_DOUBLE_EQ(Qty(1), c.cola);
    EXPECT_DOUBLE_EQ(AtBar(), c.bar);
    // The casts let money read as short text such as -7.5. Filtering on the line's sheet also
    // proves that the movement was booked under it.
    EXPECT_EQ(Texts("select QTY, QTYOLD, QTYVAR, cast(COSTNEG as double precision), cast(COSTPOS as double "
                    "precision), cast(COSTPRICE as double precision), ITEMCODE from TRACKQTYUPDATE where "
                    "STOCKTAKEID = " + QString::number(c.line.pSTID)),
              c.tracked);
  }
  // The document carries the posting's values.
  EXPECT_EQ(Texts("select B.GUID, B.REFERENCE, B.SUPPLIER, B.FROM_WH, B.TO_WH, B.CLIENTID, B.STOCKTAKEID, B.CREDIT, "
                  "I.UNIQUE_JOB, I.ITEMTYPE, I.QTY_2 from BOOKOUT B join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID"),
            QStringList{"{DOC-1} To the branch Corner Shop WH-HERE WH-BRANCH 44 5 no {RUN-1} STOCK 0"});
}

TEST_F(MoveStockTest, TwoLinesOfOneRunForOneProductAreTwoLinesAndMoveTwice) {
  // The same product, document and run twice: the second line must neither replace the first nor
  // be skipped, and the stock falls by 2 and then 1, from 10 to 7.
  Move(Line(-2));
  Move(Line(-1));
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where UNIQUE_JOB = '{RUN-1}' and PRODUCTNAME = 'Cola'"), 2);
  EXPECT_DOUBLE_EQ(Qty(1), 7);
  // A later run replaces the lines of the first.
  RMoveLine again = Line(-1);
  again.pJobGUID = "{RUN-2}";
  Move(again);
  // Only the line of {RUN-2} is left in {DOC-1}; both lines of {RUN-1} are gone.
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM"), 1);
}

TEST_F(MoveStockTest, ARefusedLineMovesNothingAndEndsTheCallersUnit) {
  RMoveLine refused = Line(-3);
  // A unit name that Add_Product refuses by throwing.
  refused.pUnit = "box";
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      stockcounts::Add_Product(db, Line(-2), {});  // the line before it in the same posting
      stockcounts::Add_Product(db, refused, {});
    });
    // Reached only when nothing was thrown; without it a missing refusal would skip the message
    // check unnoticed.
    ADD_FAILURE() << "the refusal did not stop the unit";
  } catch (const stockcounts::EBookOutRefused& e) {
    EXPECT_EQ(e.Message(), "Error: Unit is not valid -> box");
  }
  // 10 and not 8: the first line was valid, but it shared the unit with the refused one and is
  // undone with it.
  EXPECT_DOUBLE_EQ(Qty(1), 10);
  EXPECT_EQ(Count("select count(*) from BOOKOUT"), 0);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
}

TEST_F(MoveStockTest, PacksFollowAndAMoveWithoutASheetGetsOneOfItsOwn) {
  // A sheet number of -1 stands for no sheet, so the move makes a finished stockMoved sheet to
  // hold its movement line.
  RMoveLine pack = Line(-2, "stockTransfer", -1);
  pack.PID = 2;
  pack.pProductName = "Six-pack";
  EXPECT_TRUE(Move(pack));
  EXPECT_DOUBLE_EQ(Qty(2), 3);
  // 60 cans less 2 packs of 6.
  EXPECT_DOUBLE_EQ(Qty(3), 48);
  EXPECT_EQ(Texts("select STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM from STOCKTAKES where STOCKTAKE starting with "
                  "'Stock moved: Main Store '"),
            QStringList{"stockMoved Complete MAIN STORE"});
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                  "where S.STOCKTAKE_TYPE = 'stockMoved' and T.PRODUCTID = 2"),
            1);
  // A product gone from the store gets its line and nothing else: no location row is made for it.
  RMoveLine gone = Line(-1, "stockTransfer", 6);
  // No product has this number. Sheet 6 moves from BAR, so this takes the path that works on
  // LOCATION rows.
  gone.PID = 99;
  gone.pProductName = "Gone";
  EXPECT_TRUE(Move(gone));
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where PRODUCTNAME = 'Gone'"), 1);
  EXPECT_EQ(Count("select count(*) from LOCATION where TABLEID = 99"), 0);
}

TEST_F(MoveStockTest, WithoutTheSignTheUserIsAskedTheDirection) {
  struct Case {
    int answer;
    bool written;
    double cola;
  };
  const Case cases[] = {{platform::mrYes, true, 13}, {platform::mrOk, true, 10}, {platform::mrCancel, false, 10}};
  RMoveLine asked = Line(3);
  // Turns off taking the direction from the sign, so the positive 3 no longer means in by itself.
  asked.pQtyCalc = false;
  // The stock is not reset between answers: Yes takes 10 to 13, OK brings 13 back to 10, and
  // Cancel writes nothing and leaves 10.
  for (const Case& c : cases) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("YES to move stock into Main Store - IN. \nOK to move stock out of Main Store - OUT",
                           c.answer);
    EXPECT_EQ(Move(asked), c.written);
    EXPECT_DOUBLE_EQ(Qty(1), c.cola) << c.answer;
  }
  // Two lines for three answers, in the order written: the cancelled one left none.
  EXPECT_EQ(Texts("select MOVED from BOOKOUTITEM order by BOOKOUTITEM"), (QStringList{"in", "out"}));
}

}  // namespace
