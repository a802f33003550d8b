// Backup and restore through the Firebird service manager: a server path goes to that host's service
// manager with the path on the server, a local path to the embedded engine; the round trip keeps every row.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "shared/FirebirdServices.h"
#include "testsupport/StoreDb.h"

namespace {

TEST(FbServiceTarget, ServerPathsGoToTheirHostLocalOnesToTheEmbeddedEngine) {
  struct Case {
    const char* database;
    const char* service;
    const char* path;
  } cases[] = {
      {"SHOP-PC/3050:C:\\Data\\db\\QUELTOPOS.FDB", "SHOP-PC/3050:service_mgr", "C:\\Data\\db\\QUELTOPOS.FDB"},
      {"192.168.1.20/3050:/srv/quelto/QUELTOPOS.FDB", "192.168.1.20/3050:service_mgr", "/srv/quelto/QUELTOPOS.FDB"},
      {"shop:/srv/QUELTOPOS.FDB", "shop:service_mgr", "/srv/QUELTOPOS.FDB"},
      {"C:\\Data\\db\\QUELTOPOS.FDB", "service_mgr", "C:\\Data\\db\\QUELTOPOS.FDB"},
      {"/home/shop/db/QUELTOPOS.FDB", "service_mgr", "/home/shop/db/QUELTOPOS.FDB"},
  };
  for (const Case& c : cases) {
    // Only the colon after the host separates: "SHOP-PC/3050:C:\Data\db\QUELTOPOS.FDB" gives the
    // service "SHOP-PC/3050:service_mgr" and keeps the drive's colon in the path. A local path
    // stays whole and its service has no host in front.
    const RFbServiceTarget t = FbServiceTarget(c.database);
    EXPECT_EQ(t.Service, c.service) << c.database;
    EXPECT_EQ(t.Path, c.path) << c.database;
  }
}

// Gives each test a filled database at Local and its content in Before, taken ahead of any backup,
// so that a restored file or the untouched original can be compared with it.
class FirebirdServicesTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    QDir().mkpath(Home.Path("db"));
    Local = Home.Path("db/QUELTOPOS.FDB");
    testsupport::CopyTemplateStoreDatabase(Local);
    // Rows of every kind worth losing: text, money, a null, many of them.
    TFDConnection c("fill");
    c.Database = Local;
    c.Open();
    // Created before the transaction begins, because Firebird does not let rows into a table whose
    // creation is still uncommitted.
    ExecSql(c.Db(), "create table ROUNDTRIP (ID integer not null primary key, NAME varchar(40), AMOUNT numeric(15,4))");
    c.Db().transaction();
    // Every seventh name is null: row 7 has none, row 8 has "row 8 ÄÖ" and the amount 8.0125.
    for (int i = 1; i <= 300; ++i)
      ExecSql(c.Db(), "insert into ROUNDTRIP (ID, NAME, AMOUNT) values (?, ?, ?)",
              {i, i % 7 ? QVariant(QString("row %1 ÄÖ").arg(i)) : QVariant(), QString("%1.0125").arg(i)});
    // Snapshot reads through a connection of its own and would not see these rows uncommitted.
    c.Db().commit();
    Before = Snapshot(Local);
  }

  // Row count of every table, and the test table's rows in full.
  static QStringList Snapshot(const QString& database) {
    TFDConnection c("snapshot");
    c.Database = database;
    c.Open();
    QStringList out;
    QStringList tables;
    // System tables and views are left out, and a missing system flag counts as 0. The names are
    // sorted so that two snapshots line up, and trimmed because Firebird pads them with blanks.
    QSqlQuery q = ExecSql(c.Db(),
                          "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                          "and RDB$VIEW_BLR is null order by 1");
    while (q.next()) tables << q.value(0).toString();
    for (const QString& table : tables) {
      // Quoted, so that a name that is a reserved word or has lower-case letters still works.
      QSqlQuery n = ExecSql(c.Db(), "select count(*) from \"" + table + "\"");
      n.next();
      out << table + "=" + n.value(0).toString();
    }
    QSqlQuery rows = ExecSql(c.Db(), "select ID, NAME, AMOUNT from ROUNDTRIP order by ID");
    while (rows.next())
      out << rows.value(0).toString() + "|" + rows.value(1).toString() + "|" + rows.value(2).toString();
    return out;
  }

  QString Local;
  QStringList Before;
};

TEST_F(FirebirdServicesTest, BackupAndRestoreOnTheServerKeepEveryRow) {
  auto& server = testsupport::LoopbackFirebird::Instance();
  const QString backup = Home.Path("db/QUELTOPOS.BAK");
  // The same file under its server name; Snapshot and the file checks go on using the plain local
  // path.
  const QString onServer = server.ServerPath(Local);
  FbBackupDatabase(onServer, backup, StoreDbCredentials(onServer));
  ASSERT_TRUE(QFile::exists(backup));
  EXPECT_GT(QFile(backup).size(), 0);

  const QString restored = Home.Path("db/QUELTOPOS_Restore.FDB");
  FbRestoreDatabase(backup, server.ServerPath(restored), StoreDbCredentials(onServer));
  ASSERT_TRUE(QFile::exists(restored));
  EXPECT_EQ(Snapshot(restored), Before);
  // Before holds 300 row lines plus one line for each table, so this rules out that two nearly
  // empty snapshots were found equal.
  EXPECT_GT(Before.size(), 300);
}

TEST_F(FirebirdServicesTest, LocalDatabaseRoundTripsThroughTheEmbeddedEngine) {
  const QString backup = Home.Path("db/QUELTOPOS.BAK");
  FbBackupDatabase(Local, backup, StoreDbCredentials(Local));
  const QString restored = Home.Path("db/QUELTOPOS_Restore.FDB");
  // The credentials depend on the path given, here that of a file the restore has yet to create.
  FbRestoreDatabase(backup, restored, StoreDbCredentials(restored));
  EXPECT_EQ(Snapshot(restored), Before);
}

TEST_F(FirebirdServicesTest, RestoreNeverOverwritesAnExistingDatabase) {
  auto& server = testsupport::LoopbackFirebird::Instance();
  const QString backup = Home.Path("db/QUELTOPOS.BAK");
  const QString onServer = server.ServerPath(Local);
  // A good backup is made first, so that the existing target is what the restore fails on.
  FbBackupDatabase(onServer, backup, StoreDbCredentials(onServer));
  // The live database itself as the target: the restore must fail and leave it whole.
  EXPECT_THROW(FbRestoreDatabase(backup, onServer, StoreDbCredentials(onServer)), EDatabaseError);
  EXPECT_EQ(Snapshot(Local), Before);
}

TEST_F(FirebirdServicesTest, FailuresCarryTheServiceMessageButNeverThePassword) {
  auto& server = testsupport::LoopbackFirebird::Instance();
  const DbCredentials wrong{"SYSDBA", "not-the-password-42"};
  try {
    // The database exists, which leaves the password as the reason for the refusal.
    FbBackupDatabase(server.ServerPath(Local), Home.Path("db/x.bak"), wrong);
    FAIL() << "a wrong password must be refused";
  } catch (const EDatabaseError& e) {
    EXPECT_FALSE(e.Message().contains("not-the-password-42")) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(Home.Path("db/x.bak")));

  // A database that is not there: the service's own error, no backup file.
  try {
    const QString missing = server.ServerPath(Home.Path("db/missing.fdb"));
    FbBackupDatabase(missing, Home.Path("db/y.bak"), StoreDbCredentials(missing));
    FAIL() << "a missing database must fail";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("missing.fdb")) << e.Message().toStdString();
  }
  // Looser than the check after the wrong password: an empty file may remain here, one with
  // content may not.
  EXPECT_FALSE(QFile::exists(Home.Path("db/y.bak")) && QFile(Home.Path("db/y.bak")).size() > 0);

  // A backup file that does not exist.
  const QString fresh = server.ServerPath(Home.Path("db/new.fdb"));
  // The target is a new name, so an existing database cannot be what stops the restore; afterwards
  // no half-made database may be left under it.
  EXPECT_THROW(FbRestoreDatabase(Home.Path("db/none.bak"), fresh, StoreDbCredentials(fresh)), EDatabaseError);
  EXPECT_FALSE(QFile::exists(Home.Path("db/new.fdb")));
}

}  // namespace
