// Reversing a run through a database server of the test's own: two tills reversing one run at the same
// moment put its stock back once, and a server lost half-way leaves the run produced and nothing booked.
#include <QtCore/QThread>
#include <atomic>

#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/RunReversal.h"
#include "pos/purchasing/tests/ManufactureFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using namespace manufacturescreen;

class RunReversalServerTest : public ManufactureScreenTest {
protected:
  void SetUp() override {
    ManufactureScreenTest::SetUp();
    RunID = Run("MAN10001", kCake, {{kEggs, "Eggs", 2, "5.0000"}, {kFlour, "Flour", 0.5, "12.0000"}}, "produced",
                false, 4);
    ExecSql(Sql(), "update PRODUCT set QUANTITY = 4 where PRODUCTID = ?", {kCake});
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql); }
  double CommittedQty(int pid) {
    return Committed(QString("select QUANTITY from PRODUCT where PRODUCTID = %1").arg(pid)).toDouble();
  }
  manufacturing::RReverseRequest Request() const { return {RunID, platform::Clock::Now(), backoffice::kHolder}; }

  int RunID = 0;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(RunReversalServerTest, TwoTillsReversingOneRunPutItsStockBackOnce) {
  std::atomic<bool> held{false};
  std::string error;
  manufacturing::RReverseResult other;
  // The other till reverses the run and keeps its transaction open a moment.
  std::unique_ptr<QThread> till(QThread::create([&] {
    try {
      auto conn = testsupport::OpenTill(Path);
      stock::TStockServices services(conn->QueltoDBConnection, conn->MainTransaction);
      conn->MainTransaction.StartTransaction();
      other = manufacturing::ReverseRun(services, conn->QueltoDBConnection, conn->MainTransaction, Request());
      held = true;
      QThread::msleep(500);
      conn->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = e.what();
      held = true;
    }
  }));
  till->start();
  while (!held) QThread::msleep(10);
  manufacturing::RReverseResult mine;
  RunWriteUnit([&](const QSqlDatabase&) {
    mine = manufacturing::ReverseRun(Form->StockServices(), dmDBConnection->QueltoDBConnection,
                                     dmDBConnection->MainTransaction, Request());
  });
  till->wait(60000);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(other.Reversed);
  EXPECT_FALSE(mine.Reversed) << "this till waited for the other and found the run reversed";
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = 'MAN10001'").toString(), "reversed");
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 108);
  EXPECT_DOUBLE_EQ(CommittedQty(kFlour), 102);
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 0);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt(), 1);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 3);
}

TEST_F(RunReversalServerTest, AServerLostHalfWayLeavesTheRunProducedAndNothingBooked) {
  // Another till holds the flour, so this one waits inside its unit when the server goes.
  stocktest::TOtherTill holder(
      Path, QString("update PRODUCT set LOGDATE = current_timestamp where PRODUCTID = %1").arg(kFlour), 3000);
  holder.Start();
  std::unique_ptr<QThread> cable(QThread::create([this] {
    QThread::msleep(700);
    Server->Kill();
  }));
  cable->start();
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase&) {
                 manufacturing::ReverseRun(Form->StockServices(), dmDBConnection->QueltoDBConnection,
                                           dmDBConnection->MainTransaction, Request());
               }),
               platform::Exception);
  cable->wait(60000);
  holder.Finish();
  Server->Restart();
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = 'MAN10001'").toString(), "produced");
  EXPECT_DOUBLE_EQ(CommittedQty(kEggs), 100);
  EXPECT_DOUBLE_EQ(CommittedQty(kCake), 4);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt(), 0);
}

}  // namespace
