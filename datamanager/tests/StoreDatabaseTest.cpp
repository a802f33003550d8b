// A new store database: how it is made, what it carries, and that an existing file is never overwritten.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/StoreDatabase.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/TestEnv.h"

namespace {

class StoreDatabaseTest : public testsupport::ProgramFolderTest {};

TEST_F(StoreDatabaseTest, NewDatabaseIsUtf8Dialect3WithItsVersionRow) {
  const QString path = Home.Path("new.fdb");
  int lastDone = 0, total = 0;
  CreateStoreDatabase(path, [&](int done, int all, const QString&) {
    EXPECT_EQ(done, lastDone + 1);
    lastDone = done;
    total = all;
  });
  EXPECT_EQ(lastDone, total);

  TFDConnection c("check");
  c.Database = path;
  c.Open();
  QSqlQuery q = ExecSql(c.Db(),
                        "select d.rdb$character_set_name, m.mon$sql_dialect, m.mon$page_size "
                        "from rdb$database d cross join mon$database m");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString().trimmed(), "UTF8");
  EXPECT_EQ(q.value(1).toInt(), 3);
  EXPECT_EQ(q.value(2).toInt(), 16384);
  q = ExecSql(c.Db(), "select DBVERSION, YOURKEY from YOURINFO");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), StoreDatabaseVersion());
  EXPECT_EQ(q.value(1).toInt(), 1);
  EXPECT_FALSE(q.next()) << "one company row";
}

TEST_F(StoreDatabaseTest, KeyTriggersFillEmptyAndMinusOneKeys) {
  const QString path = Home.Path("keys.fdb");
  CreateStoreDatabase(path);
  TFDConnection c("keys");
  c.Database = path;
  c.Open();
  ExecSql(c.Db(), "insert into PAYMENT (AMOUNT) values (1)");
  ExecSql(c.Db(), "insert into PAYMENT (PAYMENTID, AMOUNT) values (-1, 2)");
  ExecSql(c.Db(), "insert into PAYMENT (PAYMENTID, AMOUNT) values (40, 3)");
  QSqlQuery q = ExecSql(c.Db(), "select PAYMENTID from PAYMENT order by AMOUNT");
  QList<int> keys;
  while (q.next()) keys << q.value(0).toInt();
  EXPECT_EQ(keys, QList<int>({1, 2, 40}));
}

TEST_F(StoreDatabaseTest, ExistingFileIsRefusedAndKept) {
  Home.WriteFile("taken.fdb", "not a database");
  EXPECT_THROW(CreateStoreDatabase(Home.Path("taken.fdb")), EDatabaseError);
  EXPECT_EQ(Home.ReadFile("taken.fdb"), "not a database");
  EXPECT_THROW(CreateStoreDatabase(Home.Path("no/such/folder/x.fdb")), EDatabaseError);
}

}  // namespace
