// A transfer line and its stock effect through a Firebird server of the test's own: a server that goes away
// before the unit commits leaves neither the line nor the stock change, and the posting run again books
// both once; a till selling the product meanwhile keeps its sale; the move history and the stock sheet
// options say so when the server is gone and print once it is back.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QListWidget>

#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/BookOutOpenU.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/StockOU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

class MoveStockServerTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-HERE'");
    Add({1, "Cola", 10, "2.5", "10"});
    Sheet(5, "To the branch", "stockTransfer", "Pending");
    Commit();
    Server = MoveToPrivateServer();
  }
  static stockcounts::RMoveLine Line(double qty) {
    stockcounts::RMoveLine l;
    l.pStockTakeType = "stockTransfer";
    l.pBatch = "{DOC-1}";
    l.pJobGUID = "{RUN-1}";
    l.pBatchDate = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
    l.pCost = M("2.5");
    l.pUnit = "unit";
    l.pProductName = "Cola";
    l.pFromWarehouse = "WH-HERE";
    l.PID = 1;
    l.Qty = qty;
    l.pSTID = 5;
    l.pBatch_Ref = "To the branch";
    l.pBatch_Branch_Status = "pending";
    return l;
  }
  // What another till reads once the unit is over.
  QVariant Committed(const QString& sql) {
    return CommittedOn(Server->ServerPath(DbPath), sql);
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(MoveStockServerTest, AServerGoneBeforeTheCommitLeavesNeitherTheLineNorTheStock) {
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) {
                 stockcounts::Add_Product(db, Line(-3));
                 Server->Kill();
               }),
               platform::Exception);
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM").toInt(), 0);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 10);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 0);
  // The posting run again: the line and its stock once.
  RunWriteUnit([&](const QSqlDatabase& db) { stockcounts::Add_Product(db, Line(-3)); });
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM").toInt(), 1);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 7);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 1);
}

TEST_F(MoveStockServerTest, ATillSellingTheProductMeanwhileKeepsItsSale) {
  // The other till sells one and keeps its transaction open a moment.
  TOtherTill till(Server->ServerPath(DbPath), "update PRODUCT set QUANTITY = QUANTITY - 1 where PRODUCTID = 1");
  till.Start();
  RunWriteUnit([&](const QSqlDatabase& db) { stockcounts::Add_Product(db, Line(-3)); });
  EXPECT_EQ(till.Finish(), "");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 6);
  EXPECT_EQ(Committed("select cast(QTYOLD as integer) || ' ' || cast(QTY as integer) from TRACKQTYUPDATE").toString(), "9 6");
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM").toInt(), 1);
}

TEST_F(MoveStockServerTest, TheHistoryAndTheSheetOptionsSayWhenTheServerIsGoneAndPrintOnceItIsBack) {
  testsupport::ScopedDialogs dialogs;
  TStockOForm options;
  QStringList printed;
  options.Output = [&](const platform::PreparedReport& r, bool) { printed << r.Text(); };
  options.ProdBox->addItem("Cola");
  TBookoutOpenForm history;
  Server->Kill();
  dialogs->ExpectMessage("The stock sheet could not be read.");
  options.PreviewClick();
  EXPECT_TRUE(printed.isEmpty());
  dialogs->ExpectMessage("");
  history.LoadMoves();
  EXPECT_EQ(dialogs->Pending(), 0u);
  Server->Restart();
  options.PreviewClick();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(printed[0].contains("Cola"));
}

}  // namespace
