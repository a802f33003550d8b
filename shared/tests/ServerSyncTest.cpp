// A client terminal replaces its master data with the server's. Both store databases are embedded files
// here; the server path may name a local file as well as a server.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include "shared/DBConnectionModU.h"
#include "shared/DMServerConnection.h"
#include "testsupport/StoreDb.h"

namespace {

class ServerSyncTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ServerDb = Home.Path("db/SERVER.FDB");
    testsupport::CopyTemplateStoreDatabase(ServerDb);
    Server.Database = ServerDb;
    Server.Open();
    Reader.Database = DbPath;
    Reader.Open();
    // This terminal: a product of its own and its own marker in the company row, committed.
    Db->MainTransaction.StartTransaction();
    ExecSql(Main(), "insert into PRODUCT (PRODUCTID, RETAILPRICE) values (3, 1)");
    ExecSql(Main(), "update YOURINFO set BUILDING2 = 'local-b2', COMPANY = 'Till Shop'");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    Server.Close();
    Reader.Close();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // What another program sees of this terminal's database: only committed rows.
  QStringList Committed(const QString& sql) {
    QStringList values;
    QSqlQuery q = ExecSql(Reader.Db(), sql);
    while (q.next()) values << q.value(0).toString();
    return values;
  }
  bool Sync(const QString& path, QString& message) {
    TDMServer module;
    module.fServerPath = path;
    return module.SyncWithServer(message);
  }

  QString ServerDb;
  TFDConnection Server{"server-edit"};
  TFDConnection Reader{"local-reader"};
};

TEST_F(ServerSyncTest, CopiesTheMasterTablesAndRealignsTheKeys) {
  ExecSql(Server.Db(), "insert into PRODUCT (PRODUCTID, RETAILPRICE) values (500, 12.3456)");
  ExecSql(Server.Db(), "insert into PRODUCT (PRODUCTID, RETAILPRICE) values (501, 0.0001)");
  ExecSql(Server.Db(), "insert into CATEGORY (CATEGORYID, CATEGORY, STOCK_ACC) values (40, 'Drinks', 7)");
  ExecSql(Server.Db(), "insert into USERS (USERID, FIRSTNAME, UACTIVE) values (9, 'SUP', true)");
  ExecSql(Server.Db(), "update YOURINFO set BUILDING2 = 'srv-b2', COMPANY = 'Server Shop'");

  QString message;
  ASSERT_TRUE(Sync(ServerDb, message)) << message.toStdString();
  EXPECT_EQ(message, "Sync completed successfully");

  EXPECT_EQ(Committed("select PRODUCTID || ':' || RETAILPRICE from PRODUCT order by PRODUCTID"),
            QStringList({"500:12.3456", "501:0.0001"}));
  EXPECT_EQ(Committed("select CATEGORY || STOCK_ACC from CATEGORY"), QStringList{"Drinks7"});
  EXPECT_EQ(Committed("select USERID from USERS order by USERID"), QStringList({"1", "9"}));
  // The company row comes last, after the same-database probe put the local marker back.
  EXPECT_EQ(Committed("select COMPANY || '/' || BUILDING2 from YOURINFO"), QStringList{"Server Shop/srv-b2"});

  // New keys follow the copied ones.
  EXPECT_EQ(NextGeneratorValue("PRODUCT", Main()), 501 + 1);
  EXPECT_EQ(NextGeneratorValue("CATEGORY", Main()), 41);
  EXPECT_EQ(NextGeneratorValue("USERS", Main()), 10);
  EXPECT_TRUE(Db->MainTransaction.Active());
  EXPECT_FALSE(DMServer);
}

TEST_F(ServerSyncTest, RefusedChecksLeaveTheLocalDataAsItWas) {
  struct Case {
    const char* name;
    std::function<QString()> prepare;  // gives the server path
    QString message;
  };
  const std::vector<Case> cases{
      {"no path", [] { return QString(); }, "Server path is not set"},
      {"another release",
       [&] {
         ExecSql(Server.Db(), "update YOURINFO set DBVERSION = '3.4.85.0'");
         return ServerDb;
       },
       "Client DB 3.4.84.0 and Server DB 3.4.85.0 versions do not match."},
      {"this very database", [&] { return DbPath; }, "Database must differ - server can not point to itself"},
      {"missing database", [&] { return Home.Path("db/NONE.FDB"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Server.Db(), "insert into PRODUCT (PRODUCTID) values (800)");
    QString message;
    EXPECT_FALSE(Sync(c.prepare(), message));
    if (!c.message.isEmpty()) EXPECT_EQ(message, c.message);
    else EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(Committed("select PRODUCTID from PRODUCT"), QStringList{"3"});
    EXPECT_EQ(Committed("select COMPANY || '/' || BUILDING2 from YOURINFO"), QStringList{"Till Shop/local-b2"});
    ExecSql(Server.Db(), "delete from PRODUCT");
    ExecSql(Server.Db(), "update YOURINFO set DBVERSION = '3.4.84.0'");
  }
}

TEST_F(ServerSyncTest, ATableThatFailsRollsTheWholeCopyBackAndKeepsTheMainWork) {
  ExecSql(Server.Db(), "insert into PRODUCT (PRODUCTID) values (500)");
  // A table the local database cannot take, after PRODUCT was already replaced.
  ExecSql(Server.Db(), "alter table QPRODUCT add SERVER_ONLY integer");
  // Work of the till that the main transaction holds when the copy starts.
  ExecSql(Main(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (77, 'Till work')");
  const qint64 productKeyBefore = Committed("select gen_id(GEN_PRODUCT_PRODUCTID, 0) from rdb$database").value(0).toLongLong();

  QString message;
  EXPECT_THROW(Sync(ServerDb, message), EDatabaseError);
  EXPECT_TRUE(Db->MainTransaction.Active());
  // Nothing of the copy is left, and the till's own work was committed, not rolled back with it.
  EXPECT_EQ(Committed("select PRODUCTID from PRODUCT"), QStringList{"3"});
  EXPECT_EQ(Committed("select CATEGORY from CATEGORY where CATEGORYID = 77"), QStringList{"Till work"});
  EXPECT_EQ(Committed("select COMPANY || '/' || BUILDING2 from YOURINFO"), QStringList{"Till Shop/local-b2"});
  EXPECT_EQ(Committed("select gen_id(GEN_PRODUCT_PRODUCTID, 0) from rdb$database").value(0).toLongLong(),
            productKeyBefore);
}

// The 50,000-product store is bench_master_data's; this one shows the copy whole or not at all.
TEST_F(ServerSyncTest, CopiesAStoreWholeOrNotAtAll) {
  constexpr int kProducts = 2000;
  ExecSql(Server.Db(), QString("execute block as declare i integer = 1; begin "
                               "while (i <= %1) do begin "
                               "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE) values (:i, 'Product ' || :i, :i / 100.0); "
                               "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE) values (:i, :i, '600' || :i); "
                               "i = i + 1; end end")
                           .arg(kProducts));
  // First the company row, the last table copied, cannot be taken: all the products go again.
  ExecSql(Server.Db(), "alter table YOURINFO add SERVER_ONLY integer");
  QString message;
  QStringList progress;
  TDMServer module;
  module.fServerPath = ServerDb;
  module.Progress = [&](const QString& table, int, int) { progress << table; };
  EXPECT_THROW(module.SyncWithServer(message), EDatabaseError);
  EXPECT_EQ(progress.last(), "YOURINFO");
  EXPECT_EQ(Committed("select count(*) from PRODUCT"), QStringList{"1"});
  EXPECT_EQ(Committed("select count(*) from BARCODE"), QStringList{"0"});

  ExecSql(Server.Db(), "alter table YOURINFO drop SERVER_ONLY");
  progress.clear();
  ASSERT_TRUE(module.SyncWithServer(message)) << message.toStdString();
  EXPECT_EQ(progress.size(), TDMServer::SyncTables().size() + 1);
  const QString products = "select count(*) || '/' || max(PRODUCTID) || '/' || sum(RETAILPRICE) || '/' || "
                           "sum(char_length(PRODUCTNAME)) from PRODUCT";
  QSqlQuery server = ExecSql(Server.Db(), products);
  ASSERT_TRUE(server.next());
  EXPECT_EQ(Committed(products), QStringList{server.value(0).toString()});
  EXPECT_EQ(Committed("select count(*) from BARCODE"), QStringList{"2000"});
  EXPECT_EQ(NextGeneratorValue("PRODUCT", Main()), kProducts + 1);
}

// A copy over an earlier one puts each server row over the local row of its key: the result must be the
// server's rows exactly (changed, moved, removed and new ones, the till's own gone), with the item codes
// the barcode trigger keeps, whether the server is a file or a database server. 40 products cross the
// blocks the rows are written in.
TEST_F(ServerSyncTest, ACopyOverAnEarlierCopyLeavesExactlyTheServersRows) {
  const auto all = [](const QSqlDatabase& db, const QString& table, const QString& key) {
    QStringList rows;
    QSqlQuery q = ExecSql(db, "select * from " + table + " order by " + key);
    const int columns = q.record().count();
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < columns; ++i) values << (q.isNull(i) ? "<null>" : q.value(i).toString());
      rows << values.join('|');
    }
    return rows;
  };
  struct Case {
    const char* name;
    bool loopback;
  };
  for (const Case& c : {Case{"server file", false}, Case{"database server", true}}) {
    SCOPED_TRACE(c.name);
    const QString file = Home.Path(QString("db/SERVER-%1.FDB").arg(c.loopback));
    testsupport::CopyTemplateStoreDatabase(file);
    const QString path = c.loopback ? testsupport::LoopbackFirebird::Instance().ServerPath(file) : file;
    TFDConnection server("server-copy");
    server.Database = path;
    server.Open();
    const QSqlDatabase s = server.Db();
    ExecSql(s, "execute block as declare i integer = 1; begin while (i <= 40) do begin "
               "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, PRODUCTDATE) "
               "values (:i, 'Product ' || :i, :i / 100.0, '2026-03-05'); "
               "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Bar C', '600' || :i); "
               "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:i, :i, 1); "
               "i = i + 1; end end");
    QString message;
    ASSERT_TRUE(Sync(path, message)) << message.toStdString();

    // The server changes, and the till adds rows of its own.
    ExecSql(s, "update PRODUCT set PRODUCTNAME = 'Renamed ' || PRODUCTID, RETAILPRICE = 7.5, PRODUCTDATE = null "
               "where PRODUCTID between 5 and 9");
    ExecSql(s, "delete from PRODUCT where PRODUCTID in (2, 20, 33)");
    ExecSql(s, "delete from RELATEDSUPPP where PRODUCTID in (2, 20, 33)");
    ExecSql(s, "delete from BARCODE where BARCODEID in (2, 20, 33, 12)");
    ExecSql(s, "update BARCODE set TYPE = 'Part N', BARCODE = 'P-' || BARCODEID where BARCODEID = 13");
    ExecSql(s, "update BARCODE set PRODUCTID = 15 where BARCODEID = 14");
    ExecSql(s, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (41, 'New')");
    ExecSql(s, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (41, 41, 'Stock C', 'S-41')");
    ExecSql(Main(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (900, 'Till only')");
    ExecSql(Main(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (900, 900, 'Bar C', '900')");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    ASSERT_TRUE(Sync(path, message)) << message.toStdString();

    for (const auto& [table, key] : {std::pair{"PRODUCT", "PRODUCTID"}, std::pair{"BARCODE", "BARCODEID"},
                                     std::pair{"RELATEDSUPPP", "RELATEDSUPPPID"}, std::pair{"PRODUCTCODES", "PC_PRODUCTID"}}) {
      SCOPED_TRACE(table);
      const QStringList onServer = all(s, table, key);
      EXPECT_FALSE(onServer.isEmpty());
      EXPECT_EQ(all(Reader.Db(), table, key), onServer);
    }
    EXPECT_EQ(Committed("select count(*) from PRODUCT where PRODUCTID in (2, 900)"), QStringList{"0"});
    EXPECT_EQ(Committed("select PC_PRODUCTID from PRODUCTCODES where PC_PRODUCTID in (12, 14, 15) order by 1"),
              QStringList{"15"});
    server.Close();
  }
}

}  // namespace
