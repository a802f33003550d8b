// The snapshot and the saved list of 100,000 products through the loopback Firebird server: the till sells
// on its main connection and the screen keeps processing its events meanwhile; a line that fails half way
// leaves nothing behind but the error log's row.
#include <QtCore/QTimer>

#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/tests/StockSheetFixture.h"

namespace {

using namespace stocktest;

constexpr int kProducts = 100000;

class StockSnapshotServerTest : public StockSnapshotTest {
protected:
  void SetUp() override {
    StockSnapshotTest::SetUp();
    // Two products of the fixture and the rest made here, every tenth with stock in a second location.
    ExecSql(Sql(), R"SQL(execute block (n integer = ?) as
declare i integer = 3;
begin
  while (i <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, RETAILPRICE, VATINC)
    values (:i, 'Product ' || :i, 'FOOD', mod(:i, 17), 0, 'unit', 2, 5, 'yes');
    if (mod(:i, 10) = 0) then
      insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (:i, 'BACK STORE', 3);
    i = i + 1;
  end
end)SQL",
            {kProducts});
    Commit();
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    Db->QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // A sale's stock change of one Cola, with its movement line, as one unit on the main connection.
  void SellOneCola() {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update PRODUCT set QUANTITY = QUANTITY - 1 where PRODUCTID = 1");
      Track(1, -1, 4, 5, "sale");
    });
  }
  // Fails the line writer at its pLine-th line from here on.
  void FailAtLine(int pLine) {
    ExecSql(Sql(), "create exception E_TEST_LINE 'line refused'");
    ExecSql(Sql(), "create sequence G_TEST_LINES");
    Commit();
    ExecSql(Sql(), QString("create trigger T_TEST_LINE for TRACKQTYUPDATE before insert as begin "
                           "if (gen_id(G_TEST_LINES, 1) = %1) then exception E_TEST_LINE; end")
                       .arg(pLine));
    Commit();
  }
};

TEST_F(StockSnapshotServerTest, ATillSellsAndTheScreenRunsWhileEveryProductIsSnapshot) {
  int ticks = 0;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  Form->Run_TheSnapshot();
  SellOneCola();
  // The sale is committed while the snapshot has not committed yet: it did not wait for it.
  Commit();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 0);
  WaitForSnapshots();
  EXPECT_GT(ticks, 10);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'snapShotAll'"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID > 0"), kProducts);
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 1);
  EXPECT_DOUBLE_EQ(Qty(1), 4);
  // Product 10 holds 10 of its own and 3 at the back, at 2 each.
  const auto line = Lines("QTY, COSTPRICE", "PRODUCTID = 10 and STOCKTAKEID > 0");
  ASSERT_EQ(line.size(), 1);
  EXPECT_DOUBLE_EQ(line[0][0].toDouble(), 13);
  EXPECT_EQ(Currency::FromVariant(line[0][1]), M("26"));
}

TEST_F(StockSnapshotServerTest, ALineThatFailsHalfWayLeavesNoSheetAndALogRow) {
  FailAtLine(50000);
  Form->Run_TheSnapshot();
  WaitForSnapshots();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 0);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 0);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'TRunSnapshot_Thread' and ERRORLOG like "
                  "'Stock snapshot not saved:%line refused%'"),
            1);
  EXPECT_FALSE(Form->f_Snapshot_Thread_Running);
}

TEST_F(StockSnapshotServerTest, TheSavedListMovesItsProgressBarWhileItIsWritten) {
  auto grid = std::make_unique<TFDQuery>(&Db->QueltoDBConnection);
  grid->Transaction = &Db->MainTransaction;
  grid->SQL = "select PRODUCTID as ProductID, -1 as TRACKQTYID from PRODUCT order by PRODUCTNAME";
  grid->Open();
  QProgressBar bar;
  QList<int> values;
  QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { values << v; });
  int id = -1;
  ASSERT_TRUE(Form->Save_In_Stock(id, *grid, &bar, "Selected Products saved at", "snapShotItems", "Complete", true, -1,
                                  false));
  EXPECT_GT(values.size(), 3) << "the bar moved while the lines were written";
  EXPECT_EQ(values.last(), kProducts);
  EXPECT_EQ(bar.maximum(), kProducts);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {id}), kProducts);
  EXPECT_EQ(Scalar("select STOCKTAKE_TYPE from STOCKTAKES where STOCKTAKEID = ?", {id}).toString(), "snapShotItems");
}

}  // namespace
