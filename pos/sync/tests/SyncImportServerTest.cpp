// A package taken in through the loopback Firebird server whose link is cut halfway: the lines already
// read in are gone with it, the job waits with its file, and the next start takes the package in whole,
// once, without fetching it again.
#include <thread>

#include "pos/sync/tests/SyncImportFixture.h"

namespace {

using namespace synctest;

class SyncImportServerTest : public SyncImportTest {};

TEST_F(SyncImportServerTest, ACutLinkLeavesNoneOfThePackageAndTheNextStartTakesItInOnce) {
  auto server = MoveToPrivateServer();
  // A client the package changes, held by another till so that the take-in waits on its third line.
  Serve(Zip(ClientsCsv({"Cut Held"})));
  ASSERT_TRUE(Form->Import_Updated_Clients(false));
  ASSERT_TRUE(WaitImports());
  ASSERT_EQ(Clients("Cut"), 1);
  Serve(Zip(ClientsCsv({"Cut One", "Cut Two", "Cut Held", "Cut Four"})));
  {
    TFDConnection other("other-till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction held(other);
    held.StartTransaction();
    ExecSql(other.Db(), "update CLIENTDETAILS set FIRSTNAME = 'Held' where GUID = 'G-CUT HELD'");
    ASSERT_TRUE(Form->Import_Updated_Clients(false));
    // Waiting on the held client: two lines are in, not committed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Store("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> "
                       "current_connection and MON$SQL_TEXT containing 'P_CLIENT_IMPORT'")
                     .toInt() > 0;
        },
        30000));
    server->Kill();
    ASSERT_TRUE(WaitImports());
    held.Reset();
  }
  server->Restart();
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Clients("Cut"), 1) << "no line of the cut take-in is kept";
  RJob job = Job("Import : clients updated");
  EXPECT_EQ(job.Status, "pending");
  ASSERT_TRUE(QFile::exists(job.File));

  Form->Import_PendingPackages();
  ASSERT_TRUE(WaitImports());
  EXPECT_EQ(Clients("Cut"), 4);
  EXPECT_EQ(Store("select count(*) from CLIENTDETAILS where GUID = 'G-CUT HELD'").toInt(), 1);
  job = Job("Import : clients updated");
  EXPECT_EQ(job.Status, "SUCCESS");
  EXPECT_EQ(Downloads(), 2) << "the cut package was fetched once";
}

// POS data taken in through the server whose link is cut while the take-in waits on a product another
// till holds: the buttons it had already replaced are back, the products as they were, and the till says so.
TEST_F(SyncImportServerTest, ACutLinkInThePosDataTakeInLeavesTheStoreAsItWas) {
  auto server = MoveToPrivateServer();
  ExecSql(Db->QueltoDBConnection.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (660001, 'Held Pie', 4)");
  ExecSql(Db->QueltoDBConnection.Db(), "insert into BUTTONS (BID, \"NAME\") values (660001, 'Old Button')");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Home.WriteBytes("pos.zip",
                  testsupport::MakeZip(
                      {{"BUTTONS.txt", "INSERT INTO BUTTONS (BID , \"NAME\"  ) VALUES ( 660002 , 'New Button'  );\r\n"},
                       {"PRODUCT.txt", "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME  ) VALUES ( 660002 , 'New Pie'  );\r\n"}}));
  {
    TFDConnection other("other-till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction held(other);
    held.StartTransaction();
    ExecSql(other.Db(), "update PRODUCT set PRODUCTNAME = 'Held Pie' where PRODUCTID = 660001");
    // The take-in blocks the screen's thread: the link is cut from beside it once its delete waits.
    bool waited = false;
    std::thread cutter([&] {
      TFDConnection watcher("watcher");
      watcher.Database = Db->QueltoDBConnection.Database;
      watcher.Open();
      for (int i = 0; i < 600; ++i) {
        TFDTransaction t(watcher);
        t.StartTransaction();
        QSqlQuery q = ExecSql(watcher.Db(), "select count(*) from MON$STATEMENTS where MON$STATE = 1 and "
                                            "MON$ATTACHMENT_ID <> current_connection and "
                                            "MON$SQL_TEXT containing 'delete from PRODUCT'");
        const bool waiting = q.next() && q.value(0).toInt() > 0;
        q.finish();
        t.Commit();
        if ((waited = waiting)) break;
        QThread::msleep(50);
      }
      watcher.Close();
      server->Kill();
    });
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please try again. Error Loading");
    EXPECT_FALSE(Form->ImportPosDataFile(Home.Path("pos.zip"), false));
    cutter.join();
    EXPECT_TRUE(waited) << "the take-in never waited on the held product";
    held.Reset();
  }
  server->Restart();
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Store("select list(\"NAME\") from BUTTONS").toString(), "Old Button");
  EXPECT_EQ(Store("select list(PRODUCTNAME) from PRODUCT where PRODUCTID in (660001, 660002)").toString(), "Held Pie");
  EXPECT_EQ(Store("select QUANTITY from PRODUCT where PRODUCTID = 660001").toDouble(), 4);
}

}  // namespace
