// A new store database: made from the whole schema history, what it carries, and that an existing file
// is never overwritten.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/StoreDatabase.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace {

// Makes store databases as files in the test's own folder and checks their format, their version,
// the refusal of a path that cannot be used, and the installation's secrets that come with the
// first store. TemplateDatabaseTest, by contrast, uses the store of StoreDbTest and looks at its
// key triggers. The secrets are shared by the stores of an installation, so their tests depend on
// starting without that file.
class StoreDatabaseTest : public testsupport::ProgramFolderTest {};

TEST_F(StoreDatabaseTest, NewDatabaseIsUtf8Dialect3AtTheCurrentVersion) {
  const QString path = Home.Path("new.fdb");
  // Starting at -1 lets a first report of 0 pass the check that progress never goes back; the same
  // number may be reported twice.
  int lastDone = -1, total = 0;
  CreateStoreDatabase(path, [&](int done, int all, const QString&) {
    EXPECT_GE(done, lastDone);
    lastDone = done;
    total = all;
  });
  EXPECT_EQ(lastDone, total) << "progress reaches the end";

  // Reads through a second connection, so the checks see what the new file really holds.
  TFDConnection c("check");
  c.Database = path;
  c.Open();
  // Both system tables have a single row, so the cross join gives one row with all three settings.
  QSqlQuery q = ExecSql(c.Db(),
                        "select d.rdb$character_set_name, m.mon$sql_dialect, m.mon$page_size "
                        "from rdb$database d cross join mon$database m");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString().trimmed(), "UTF8");
  EXPECT_EQ(q.value(1).toInt(), 3);
  EXPECT_EQ(q.value(2).toInt(), 16384);
  q = ExecSql(c.Db(), "select DBVERSION from YOURINFO where YOURKEY = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), StoreDatabaseVersion());
  // A second row with this key would mean that the history had inserted the company twice.
  EXPECT_FALSE(q.next()) << "one company row";
}

class TemplateDatabaseTest : public testsupport::StoreDbTest {};

TEST_F(TemplateDatabaseTest, KeyTriggersFillEmptyAndMinusOneKeys) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // The first insert leaves the key out and the second passes -1; both get the next number. The
  // third brings its own key, 40, and keeps it.
  ExecSql(db, "insert into VOIDTABLE (PRODUCTSSOLDID) values (1)");
  ExecSql(db, "insert into VOIDTABLE (VOIDID, PRODUCTSSOLDID) values (-1, 2)");
  ExecSql(db, "insert into VOIDTABLE (VOIDID, PRODUCTSSOLDID) values (40, 3)");
  // Sorted by the product number, which follows the order of the inserts, so the keys line up with
  // the three cases.
  QSqlQuery q = ExecSql(db, "select VOIDID from VOIDTABLE order by PRODUCTSSOLDID");
  QList<int> keys;
  while (q.next()) keys << q.value(0).toInt();
  EXPECT_EQ(keys, QList<int>({1, 2, 40}));
}

TEST_F(StoreDatabaseTest, ExistingFileIsRefusedAndKept) {
  Home.WriteFile("taken.fdb", "not a database");
  // The file is not even a database, yet it must be refused, and its content must stay as it was.
  EXPECT_THROW(CreateStoreDatabase(Home.Path("taken.fdb")), EDatabaseError);
  EXPECT_EQ(Home.ReadFile("taken.fdb"), "not a database");
  EXPECT_THROW(CreateStoreDatabase(Home.Path("no/such/folder/x.fdb")), EDatabaseError);
  EXPECT_FALSE(QFile::exists(InstallationSecretsFile())) << "no store made, no secrets made";
}

// The key of the access codes comes with a new store, once; a second store of the installation keeps it.
TEST_F(StoreDatabaseTest, ANewStoreMakesTheInstallationsSecrets) {
  ASSERT_FALSE(QFile::exists(InstallationSecretsFile()));
  // Asking for the secrets must fail and must not make the file as a side effect.
  EXPECT_THROW(InstallationSecrets(), platform::Exception) << "none before a store is made";
  EXPECT_FALSE(QFile::exists(InstallationSecretsFile()));
  CreateEmptyDatabase(Home.Path("first.fdb"));
  ASSERT_TRUE(QFile::exists(InstallationSecretsFile()));
  // Neither the group nor other users may read the file.
  EXPECT_EQ(QFile::permissions(InstallationSecretsFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  // Key and stored code are both taken before the second store is made. If that store replaced the
  // key, codes stored earlier would no longer match.
  const QString key = QString::fromLatin1(InstallationSecrets().AccessCodeSecret.toBase64());
  const QString code = StoredAccessCode("1234");
  CreateEmptyDatabase(Home.Path("second.fdb"));
  EXPECT_EQ(QString::fromLatin1(InstallationSecrets().AccessCodeSecret.toBase64()), key);
  EXPECT_EQ(StoredAccessCode("1234"), code);
}

}  // namespace
