// Production runs through a database server of the test's own: another till changing a component while a
// run is produced keeps both changes, and a server that goes away stops the run with the lost link's
// message and nothing written, until it answers again.
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QUuid>

#include "pos/core/RecipeDeduction.h"
#include "pos/stockservices/Manufacturing.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/tests/ManufactureFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace manufacturetest;
using testsupport::ScopedDialogs;

// Moves the prepared store behind a private Firebird server so that several connections can work
// on it at once and the server can be killed and restarted. Races are staged with a second thread
// that has its own connection: one side holds its changes uncommitted while the other runs into
// them, then commits. RTill bundles a connection with its run services, and TwoTillsAtOnce uses
// two of them to do the same work. Results are read through a new connection for each query, so
// the tests see only what was really committed.
class ManufactureServerTest : public ManufactureTest {
protected:
  void SetUp() override {
    ManufactureTest::SetUp();
    Product(1, "Cake", 10);
    Product(2, "Flour", 100);
    Product(3, "Eggs", 100);
    Run("MAN10001", 1, {{2, 2}, {3, 1}});
    Commit();
    // Ends any transaction still open before the connection closes; the rows above are already
    // committed and stay.
    Db->MainTransaction.Rollback();
    // The store is filled over the fixture's first connection, which must be closed before the
    // same database is opened again through the server.
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Path = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Database = Path;
    // Set before opening. With read committed, a transaction can see what another till commits
    // after it began, which the run needs to build on a component's changed quantity.
    Db->QueltoDBConnection.ReadCommitted = true;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  // The order matters: the transaction ends before its connection closes, and the server goes last
  // because the connection runs through it.
  void TearDown() override {
    if (Db->MainTransaction.Active()) Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
    ManufactureTest::TearDown();
    Server.reset();
  }
  // What another till reads now.
  QVariant Committed(const QString& sql) {
    // Qt keeps database connections by name, and a second one with the same name would replace the
    // first, so each reader gets a name of its own.
    TFDConnection c("reader_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    c.Database = Path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    QSqlQuery q = ExecSql(c.Db(), sql);
    // No row gives a null value, which reads as 0 or an empty text in the checks.
    const QVariant v = q.next() ? q.value(0) : QVariant();
    // The query is released before its transaction ends.
    q.finish();
    t.Commit();
    c.Close();
    return v;
  }
  // Against the pending run of 2 flour and 1 egg a cake, three cakes take 6 flour and 3 eggs.
  RRunArgs ThreeCakes() {
    RRunArgs a;
    a.q = 3;
    return a;
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

// One till of its own on the server, with the run services on its connection.
struct RTill {
  explicit RTill(const QString& path) : Connection("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    Connection.Database = path;
    Connection.ReadCommitted = true;
    Connection.Open();
  }
  // A transaction left open by a failed test is undone before the connection closes.
  ~RTill() {
    if (Transaction.Active()) Transaction.Rollback();
    Connection.Close();
  }
  // As a write unit: run again after another till's conflicting change.
  void Unit(const std::function<void(stock::TManufacturing&)>& work) {
    // At most three attempts. `work` runs from the start each time, so it must not keep results of
    // an attempt that was rolled back.
    for (int attempt = 1;; ++attempt) {
      Transaction.StartTransaction();
      try {
        work(Runs);
        Transaction.Commit();
        return;
      } catch (const platform::Exception& e) {
        Transaction.Rollback();
        // Only an update conflict is worth another attempt; other errors, and a conflict on the
        // third attempt, go to the caller.
        if (attempt >= 3 || !IsUpdateConflict(e.Message())) throw;
      }
    }
  }
  // The order of these members matters: each is built from the ones above it, and they are
  // destroyed in reverse.
  TFDConnection Connection;
  TFDTransaction Transaction{Connection};
  stock::TStockServices Services{Connection, Transaction};
  stock::TManufacturing Runs{Services, Connection, Transaction};
};

// Till A does `work` and holds its transaction open while till B does the same in a unit of its own; A
// commits once B has had time to reach A's rows.
std::string TwoTillsAtOnce(const QString& path, const std::function<void(stock::TManufacturing&)>& work) {
  RTill a(path);
  a.Transaction.StartTransaction();
  work(a.Runs);
  std::string failure;
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      // Till B is built inside the thread because a Qt database connection may only be used by the
      // thread that created it.
      RTill b(path);
      b.Unit(work);
    } catch (const std::exception& e) {
      // An exception must not leave the thread function, so its text is kept and returned. It is
      // read only after the wait below, when the thread has ended.
      failure = e.what();
    }
  }));
  other->start();
  QThread::msleep(400);
  // Till B can get past rows held by A only after this commit, so it has to come before the wait;
  // the other way round, both would wait for each other.
  a.Transaction.Commit();
  other->wait();
  return failure;
}

TEST_F(ManufactureServerTest, TwoTillsWritingOneNewRunAtOnceMakeOneRun) {
  const stock::RFormulaLine flour{"Flour", 2, 2, Currency::FromString(u"1"), "item"};
  stock::RRunHeader run;
  run.ManNumber = "MAN10077";
  run.ProductID = 1;
  run.Quantity = 1;
  // An empty result means that till B ended without an error, having found A's run or repeated its
  // unit after a conflict.
  EXPECT_EQ(TwoTillsAtOnce(Path, [&](stock::TManufacturing& m) { m.UpdateManufactureTables({flour}, run); }), "");
  EXPECT_EQ(Committed("select count(*) from MANUFACTURE where MAN_REFERENCE = 'MAN10077'").toInt(), 1);
  // The line is counted too, since one run with the flour written twice would pass the check
  // above.
  EXPECT_EQ(Committed("select count(*) from MANUFACTURE_BOM B join MANUFACTURE M on M.MAN_ID = B.MBOM_MAN_ID "
                      "where M.MAN_REFERENCE = 'MAN10077'")
                .toInt(),
            1);
}

TEST_F(ManufactureServerTest, TwoTillsLinkingOnePurchaseOrderAtOnceMakeOneLink) {
  ExecSql(Db->QueltoDBConnection.Db(),
          "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUT_TYPE) values (1, 'PO-1', 'purchase order')");
  // Both tills use connections of their own and see the purchase order only once it is committed.
  Commit();
  EXPECT_EQ(TwoTillsAtOnce(Path, [](stock::TManufacturing& m) { m.AddPOLink("PO-1", "MAN10001"); }), "");
  EXPECT_EQ(Committed("select count(*) from PO_LINK").toInt(), 1);
}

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
      // Tells the main thread that the flour row is changed but not committed, so the run starts
      // while the row is held.
      holding.release();
      QThread::msleep(500);  // the run reaches the flour meanwhile and waits for it
      t.Commit();
      c.Close();
    } catch (const std::exception& e) {
      failure = e.what();
      // Released on failure as well; otherwise the main thread would wait for ever at acquire.
      holding.release();
    }
  }));
  other->start();
  holding.acquire();
  EXPECT_TRUE(Produce(ThreeCakes()));
  other->wait();
  EXPECT_EQ(failure, "");
  // 100 - 5 from the other till - 6 from the run = 89. A run that wrote back a quantity read
  // before the other till's commit would lose the 5.
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 100 - 5 - 6);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 3").toDouble(), 97);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 13);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt(), 1);
  // One line each for the cake, flour and eggs: waiting for the flour, or repeating the run, must
  // not book anything twice.
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 3);
}

TEST_F(ManufactureServerTest, ALostServerStopsTheRunWithNothingWrittenAndTheNextRunWorks) {
  Server->Kill();
  {
    ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    // Called directly and without lines, because Produce would first have to read the run's lines
    // from the server that is down.
    EXPECT_FALSE(Form->ManufactureItem("Cake", 100, 0, 1, nullptr, 3, false, false, "MAN10001", "", "", false, 0, 0,
                                       0, 0, false));
  }
  Server->Restart();
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE").toString(), "pending");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 10);
  EXPECT_EQ(Committed("select count(*) from STOCKTAKES").toInt(), 0);
  // The form's connection is not reopened by the test, so the run itself has to get over the lost
  // link.
  EXPECT_TRUE(Produce(ThreeCakes()));
  EXPECT_EQ(Committed("select MAN_STATUS from MANUFACTURE").toString(), "produced");
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 94);
}

}  // namespace
