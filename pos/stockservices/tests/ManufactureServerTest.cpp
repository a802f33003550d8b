// Production runs through a database server of the test's own: another till changing a component while a
// run is produced keeps both changes, and a server that goes away stops the run with the lost link's
// message and nothing written, until it answers again.
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QUuid>

#include "pos/stockservices/tests/ManufactureFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace manufacturetest;
using testsupport::ScopedDialogs;

class ManufactureServerTest : public ManufactureTest {
protected:
  void SetUp() override {
    ManufactureTest::SetUp();
    Product(1, "Cake", 10);
    Product(2, "Flour", 100);
    Product(3, "Eggs", 100);
    Run("MAN10001", 1, {{2, 2}, {3, 1}});
    Commit();
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Path = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Database = Path;
    Db->QueltoDBConnection.ReadCommitted = true;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    if (Db->MainTransaction.Active()) Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    ManufactureTest::TearDown();
    Server.reset();
  }
  // What another till reads now.
  QVariant Committed(const QString& sql) {
    TFDConnection c("reader_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    c.Database = Path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    QSqlQuery q = ExecSql(c.Db(), sql);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    t.Commit();
    c.Close();
    return v;
  }
  RRunArgs ThreeCakes() {
    RRunArgs a;
    a.q = 3;
    return a;
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(ManufactureServerTest, AnotherTillsChangeOfAComponentDuringTheRunIsKept) {
  QSemaphore holding;
  std::string failure;
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      TFDConnection c("till_b");
      c.Database = Path;
      c.ReadCommitted = true;
      c.Open();
      TFDTransaction t(c);
      t.StartTransaction();
      ExecSql(c.Db(), "update PRODUCT set QUANTITY = QUANTITY - 5 where PRODUCTID = 2");
      holding.release();
      QThread::msleep(500);  // the run reaches the flour meanwhile and waits for it
      t.Commit();
      c.Close();
    } catch (const std::exception& e) {
      failure = e.what();
      holding.release();
    }
  }));
  other->start();
  holding.acquire();
  EXPECT_TRUE(Produce(ThreeCakes()));
  other->wait();
  EXPECT_EQ(failure, "");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 100 - 5 - 6);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 3").toDouble(), 97);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 13);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt(), 1);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 3);
}

TEST_F(ManufactureServerTest, ALostServerStopsTheRunWithNothingWrittenAndTheNextRunWorks) {
  Server->Kill();
  {
    ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_FALSE(Form->ManufactureItem("Cake", 100, 0, 1, nullptr, 3, false, false, "MAN10001", "", "", false, 0, 0,
                                       0, 0, false));
  }
  Server->Restart();
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE").toString(), "pending");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 10);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES").toInt(), 0);
  EXPECT_TRUE(Produce(ThreeCakes()));
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE").toString(), "produced");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 94);
}

}  // namespace
