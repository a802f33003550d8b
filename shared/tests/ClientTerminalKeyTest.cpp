// A client terminal takes the keys of shared tables from the server PC's database, reached through the
// loopback Firebird server.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/DMServerConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// Adds to the till's database from StoreDbTest a second one, copied from the store template, that
// plays the server PC. Tests open it directly to set generators and rows, then check what the code
// under test took from it.
class ClientTerminalKeyTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ServerDb = Home.Path("db/SERVER.FDB");
    testsupport::CopyTemplateStoreDatabase(ServerDb);
    ServerPath = testsupport::LoopbackFirebird::Instance().ServerPath(ServerDb);
    // Both paths go into one setup.ini: the till's under StartUp, the server's under
    // ClientTerminal, where a key request looks it up.
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n[ClientTerminal]\nServer=" + ServerPath + "\n");
  }
  // A step of 0 reads the generator without advancing it, so checking a value does not use up a
  // key.
  qint64 Current(TFDConnection& c, const QString& generator) {
    QSqlQuery q = ExecSql(c.Db(), "select gen_id(" + generator + ", 0) from rdb$database");
    q.next();
    return q.value(0).toLongLong();
  }
  // ServerDb is the file on disk; ServerPath names the same database as reached through the
  // loopback server.
  QString ServerDb, ServerPath;
};

TEST_F(ClientTerminalKeyTest, SharedTableKeysComeFromTheServer) {
  TFDConnection server("server-check");
  server.Database = ServerPath;
  server.Open();
  ExecSql(server.Db(), "alter sequence GEN_PAYMENTTEMP_PAYMENTID restart with 700");

  // The table hangs on the till's connection throughout; fClient_Terminal and the second argument
  // decide which database's generator is asked.
  TFDTable payments("PAYMENTTEMP", &Db->QueltoDBConnection);
  Db->fClient_Terminal = true;
  EXPECT_EQ(Db->GetNextGenValue(&payments, true), 701);
  EXPECT_EQ(Db->GetNextGenValue(&payments, true), 702);
  EXPECT_EQ(Current(server, "GEN_PAYMENTTEMP_PAYMENTID"), 702);
  // The till's generator is still 0 after two server keys, which is why the next local key is 1
  // and the one after it 2.
  EXPECT_EQ(Current(Db->QueltoDBConnection, "GEN_PAYMENTTEMP_PAYMENTID"), 0);

  // Not shared, or not a client terminal: the local generator.
  EXPECT_EQ(Db->GetNextGenValue(&payments, false), 1);
  Db->fClient_Terminal = false;
  EXPECT_EQ(Db->GetNextGenValue(&payments, true), 2);
  EXPECT_EQ(DMServer, nullptr) << "the server module is freed after each key";
}

TEST_F(ClientTerminalKeyTest, ServerKeyBeyondTheColumnIsAnErrorNamingTheGenerator) {
  TFDConnection server("server-check");
  server.Database = ServerPath;
  server.Open();
  // 2147483647 is the largest signed 32-bit value. The generator itself counts in 64 bits, so the
  // server hands out 2147483648 and the key has to be refused after it is drawn.
  ExecSql(server.Db(), "alter sequence GEN_PAYMENTTEMP_PAYMENTID restart with 2147483647");
  TFDTable payments("PAYMENTTEMP", &Db->QueltoDBConnection);
  Db->fClient_Terminal = true;
  try {
    Db->GetNextGenValue(&payments, true);
    FAIL() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().contains("GEN_PAYMENTTEMP_PAYMENTID gave 2147483648")) << e.Message().toStdString();
  }
  EXPECT_EQ(DMServer, nullptr);
}

TEST_F(ClientTerminalKeyTest, UnreachableServerFailsTheKey) {
  // Replaces the file written by SetUp with a server path at which the test created no database.
  Home.WriteFile("files/setup.ini", "[ClientTerminal]\nServer=" + testsupport::LoopbackFirebird::Instance().ServerPath(Home.Path("db/none.fdb")) + "\n");
  TFDTable payments("PAYMENTTEMP", &Db->QueltoDBConnection);
  Db->fClient_Terminal = true;
  EXPECT_THROW(Db->GetNextGenValue(&payments, true), EDatabaseError);
  EXPECT_EQ(DMServer, nullptr);
}

TEST_F(ClientTerminalKeyTest, ServerConnectionChecksAndMessages) {
  TDMServer module;
  QString message;
  EXPECT_FALSE(module.MakeTheConnection(message, true));
  EXPECT_EQ(message, "Server path is not set");

  module.fServerPath = ServerPath;
  EXPECT_TRUE(module.MakeTheConnection(message, true));
  EXPECT_EQ(message, "3.4.84.0");
  // With false the message comes back empty, so the version text of the call before does not
  // linger.
  EXPECT_TRUE(module.MakeTheConnection(message, false));
  EXPECT_EQ(message, "");
  module.CloseTheConnection();

  // A wrong password is refused by the server; the message never shows it.
  Home.WriteFile("files/firebird.ini", "[Firebird]\nPassword=not-the-password\n");
  TDMServer wrong;
  wrong.fServerPath = ServerPath;
  EXPECT_FALSE(wrong.MakeTheConnection(message, false));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_FALSE(message.contains("not-the-password"));

  // A database without its company row.
  testsupport::WriteServerAccount();
  TFDConnection server("server-edit");
  server.Database = ServerPath;
  server.Open();
  ExecSql(server.Db(), "delete from YOURINFO");
  server.Close();
  TDMServer empty;
  empty.fServerPath = ServerPath;
  EXPECT_FALSE(empty.MakeTheConnection(message, true));
  EXPECT_EQ(message, "Server information was not found");
}

TEST_F(ClientTerminalKeyTest, MasterDataCopyThroughTheServersFirebirdRollsBackWhole) {
  TFDConnection server("server-data");
  server.Database = ServerPath;
  server.Open();
  ExecSql(server.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (41, 'From the server')");
  ExecSql(server.Db(), "insert into USERS (USERID, FIRSTNAME) values (12, 'Server user')");
  // This till's own product, and work its main transaction holds when the copy starts.
  ExecSql(Db->QueltoDBConnection.Db(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (3, 'Till product')");
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (66, 'Till work')");
  // Reads over a new connection each time, so it sees committed rows only and nothing that the
  // main transaction still holds.
  const auto local = [&](const QString& sql) {
    TFDConnection reader("local-reader");
    reader.Database = DbPath;
    reader.Open();
    QStringList values;
    QSqlQuery q = ExecSql(reader.Db(), sql);
    while (q.next()) values << q.value(0).toString();
    return values;
  };

  // The server's USERS cannot be taken here: nothing of the copy stays, the till's work does.
  ExecSql(server.Db(), "alter table USERS add SERVER_ONLY integer");
  TDMServer failing;
  failing.fServerPath = ServerPath;
  QString message;
  EXPECT_THROW(failing.SyncWithServer(message), EDatabaseError);
  EXPECT_EQ(local("select PRODUCTNAME from PRODUCT"), QStringList{"Till product"});
  // Category 66 was uncommitted when the copy began. Seeing it from another connection shows that
  // the till's work was committed although the copy failed, and Active shows a transaction open
  // for the till afterwards.
  EXPECT_EQ(local("select CATEGORY from CATEGORY where CATEGORYID = 66"), QStringList{"Till work"});
  EXPECT_TRUE(Db->MainTransaction.Active());

  ExecSql(server.Db(), "alter table USERS drop SERVER_ONLY");
  TDMServer copy;
  copy.fServerPath = ServerPath;
  ASSERT_TRUE(copy.SyncWithServer(message)) << message.toStdString();
  EXPECT_EQ(message, "Sync completed successfully");
  // The whole list is one row: the till's product 3 is gone, so the copy replaces the table's rows
  // instead of merging into them.
  EXPECT_EQ(local("select PRODUCTNAME from PRODUCT"), QStringList{"From the server"});
  EXPECT_EQ(local("select FIRSTNAME from USERS where USERID = 12"), QStringList{"Server user"});
}

}  // namespace
