// A package taken in through the loopback Firebird server whose link is cut halfway: the lines already
// read in are gone with it, the job waits with its file, and the next start takes the package in whole,
// once, without fetching it again.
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
          return Store("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$SQL_TEXT containing "
                       "'P_CLIENT_IMPORT'")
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

}  // namespace
