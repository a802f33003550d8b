// The store connection over the real embedded Firebird: paths, opening, transactions, bound parameters
// and exact money values.
#include <QtCore/QDirIterator>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

// The colon alone does not decide: "C:\Sundrel 2.1\db\QUELTOPOS.FDB" has one after its drive
// letter and is local, while "server:/data/QUELTOPOS.FDB" has one after a host name and is not.
// With "shop-pc/3051:C:\db\QUELTOPOS.FDB" both kinds stand in one path and the host wins. An empty
// path counts as local.
TEST(IsServerPath, TellsServerFromLocalPaths) {
  const struct {
    const char* path;
    bool server;
  } cases[] = {
      {"/var/lib/quelto/QUELTOPOS.FDB", false},
      {"db/QUELTOPOS.FDB", false},
      {"C:\\Sundrel 2.1\\db\\QUELTOPOS.FDB", false},
      {"127.0.0.1/3050:/data/QUELTOPOS.FDB", true},
      {"server:/data/QUELTOPOS.FDB", true},
      {"shop-pc/3051:C:\\db\\QUELTOPOS.FDB", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsServerPath(c.path), c.server) << c.path;
}

class ConnectionTest : public testsupport::StoreDbTest {};

TEST_F(ConnectionTest, FailedOpenNamesThePathButNeverThePassword) {
  TFDConnection connection("bad");
  connection.Database = Home.Path("db/missing.fdb");
  connection.Password = "s3cret-word";
  try {
    connection.Open();
    // FAIL returns from the test, so the check after the handler runs only when Open threw.
    FAIL() << "opened a missing database";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("missing.fdb")) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains("s3cret-word"));
  }
  EXPECT_FALSE(connection.Connected());
}

TEST_F(ConnectionTest, CommitIsSeenByAnotherConnectionAndRollbackIsNot) {
  TFDConnection other("other");
  other.Database = DbPath;
  other.Open();
  // Each call reads in a transaction of its own, so it sees what is committed by then; one kept
  // open across calls could go on showing an older snapshot.
  auto count = [&] {
    TFDTransaction t(other);
    t.StartTransaction();
    QSqlQuery q = ExecSql(other.Db(), "select count(*) from CATEGORY");
    q.next();
    const int n = q.value(0).toInt();
    // The select is closed before the commit ends its transaction, which is why the number is
    // copied into n first.
    q.finish();
    t.Commit();
    return n;
  };

  // The rolled-back row comes first: a count of 0 shows both that it is gone and that the table
  // started empty, so the final 1 can only be Dairy.
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORY) values (?)", {"Bakery"});
  Db->MainTransaction.Rollback();
  EXPECT_EQ(count(), 0);

  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORY) values (?)", {"Dairy"});
  EXPECT_EQ(count(), 0) << "uncommitted work must not show";
  Db->MainTransaction.Commit();
  EXPECT_FALSE(Db->MainTransaction.Active());
  EXPECT_EQ(count(), 1);
}

// The shared embedded engine gives every connection a cache of its own; at the engine's default for that
// mode (256 pages) a sale's save in a big store wrote its changed pages out twice, synchronously.
TEST_F(ConnectionTest, EachEmbeddedConnectionHasTheServersPageCache) {
  TFDConnection other("other");
  other.Database = DbPath;
  other.Open();
  // The cache belongs to a connection, not to the file, so the store's own connection and a second
  // one on the same file are both asked. The limit is a minimum: 256 pages fail, 2048 or more
  // pass.
  for (TFDConnection* c : {&Db->QueltoDBConnection, &other}) {
    TFDTransaction t(*c);
    t.StartTransaction();
    QSqlQuery q = ExecSql(c->Db(), "select MON$PAGE_BUFFERS from MON$DATABASE");
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 2048);
    q.finish();
    t.Commit();
  }
}

TEST_F(ConnectionTest, ParametersAreBoundNotPasted) {
  Db->MainTransaction.StartTransaction();
  // Pasted into the statement, this text would end the literal after the x and start a second
  // statement. Bound, it comes back character for character as one value.
  const QString hostile = "x'); delete from CATEGORY; --";
  ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORY) values (:NAME)", {hostile});
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select CATEGORY from CATEGORY");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), hostile);
}

TEST_F(ConnectionTest, MoneyAndTextSurviveTheRoundTripExactly) {
  Db->MainTransaction.StartTransaction();
  // The values cover the smallest step of four decimals, a negative amount with fifteen digits, an
  // ordinary price and zero.
  const QList<Currency> amounts = {Currency::FromString(u"0.0001"), Currency::FromString(u"-12345678901.9999"),
                                   Currency::FromString(u"19.99"), Currency(0)};
  for (const Currency& amount : amounts)
    ExecSql(Db->QueltoDBConnection.Db(), "insert into TRANSACT (AMOUNT, DESCRIPTION) values (?, ?)",
            {amount.ToVariant(), QString::fromUtf8("Crème brûlée ₦")});
  // Rows are matched to amounts by position, so the order must be that of the inserts; TRANSACTID,
  // which the inserts leave to the database, has to rise with each row.
  QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select AMOUNT, DESCRIPTION from TRANSACT order by TRANSACTID");
  for (const Currency& amount : amounts) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Currency::FromVariant(q.value(0)), amount) << q.value(0).toString().toStdString();
    EXPECT_EQ(q.value(1).toString(), QString::fromUtf8("Crème brûlée ₦"));
  }
}

// The driver's reason reaches whoever is shown the failure; the statement is kept apart for the log, so
// that no SQL text reaches a user.
TEST_F(ConnectionTest, AStatementErrorGivesTheReasonAndKeepsTheStatementApart) {
  try {
    ExecSql(Db->QueltoDBConnection.Db(), "select NOSUCHCOLUMN from CATEGORY where CATEGORYID = ?", {1});
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("NOSUCHCOLUMN")) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains("from CATEGORY", Qt::CaseInsensitive)) << e.Message().toStdString();
    // Checked apart from Message(), since a caller may show what() instead.
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains("from CATEGORY", Qt::CaseInsensitive));
    // The statement keeps its placeholder: the bound 1 does not appear in it.
    EXPECT_EQ(e.Statement(), "select NOSUCHCOLUMN from CATEGORY where CATEGORYID = ?");
  }
}

// The files below the program folder, by their relative names.
QStringList ProgramFolderFiles(const testsupport::TempProgramFolder& home) {
  // The list is sorted because a directory walk promises no order, and two lists are compared as a
  // whole. Hidden files are included so that a stray dot file shows up too.
  QStringList files;
  QDirIterator it(home.Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(home.Folder().size());
  files.sort();
  return files;
}

// A database server has no built-in administrator password; an embedded file needs none.
TEST_F(ConnectionTest, AServerNeedsTheInstallationsAccountAnEmbeddedFileDoesNot) {
  // The server works on a file of its own: the embedded engine and the server never share one.
  const QString serverDb = Home.Path("db/SERVER.FDB");
  testsupport::CopyTemplateStoreDatabase(serverDb);
  const QString onServer = QString("127.0.0.1/%1:%2").arg(testsupport::LoopbackFirebird::Instance().Port()).arg(serverDb);
  const struct {
    const char* name;
    QString path;
    bool withFile;
    bool opens;
  } cases[] = {
      {"embedded, no firebird.ini", DbPath, false, true},
      {"server, no firebird.ini", onServer, false, false},
      {"embedded, firebird.ini", DbPath, true, true},
      {"server, firebird.ini", onServer, true, true},
  };
  // The fixture's connection is released and the global pointer cleared before the loop, so that
  // the cases open the store file on their own and nothing reaches a released object.
  Db.reset();
  dmDBConnection = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the file, whatever the case before it left; the result is ignored
    // because there may be none to remove.
    QFile::remove(Home.Path("files/firebird.ini"));
    if (c.withFile) testsupport::WriteServerAccount();
    // Listed after the account is written, so that firebird.ini itself does not count as a change.
    const QStringList before = ProgramFolderFiles(Home);
    TFDConnection connection("account");
    connection.Database = c.path;
    try {
      connection.Open();
      // The expectation is checked on both ways out: an open that should have failed is caught
      // here, a failure that should not have happened in the handler.
      EXPECT_TRUE(c.opens);
      EXPECT_EQ(ExecSql(connection.Db(), "select count(*) from RDB$DATABASE").next(), true);
    } catch (const EDatabaseError& e) {
      EXPECT_FALSE(c.opens) << e.Message().toStdString();
      EXPECT_EQ(e.Message(), kNoServerPasswordMessage);
      EXPECT_TRUE(e.Message().contains("files/firebird.ini"));
      EXPECT_FALSE(connection.Connected());
    }
    connection.Close();
    EXPECT_EQ(ProgramFolderFiles(Home), before) << "nothing is written to the program folder";
  }

  // A firebird.ini without a password is no account for a server either.
  Home.WriteFile("files/firebird.ini", "[Firebird]\nUser=SYSDBA\n");
  // The credentials are asked for directly, without a connection: the same incomplete file is an
  // error for the server path and no obstacle for the local one.
  EXPECT_THROW(StoreDbCredentials(onServer), EDatabaseError);
  EXPECT_EQ(StoreDbCredentials(DbPath).User, "SYSDBA");
}
