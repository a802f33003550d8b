// This PC's terminal row through the loopback server: two tills (two program folders, each with its
// machine id of its own) make a row each, and one PC started twice, both claiming its row at the same
// moment, makes it once.
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include <barrier>

#include "pos/sync/TerminalCheckIn.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/StoreDb.h"

namespace {

class TerminalServerTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    const QString local = Home.Path("server.fdb");
    testsupport::CopyTemplateStoreDatabase(local);
    Path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  }
  // One till's claim on a connection of its own, as the write unit runs it; `pause` ms between the claim
  // and its commit.
  static int Claim(TFDConnection& connection, TFDTransaction& transaction, const cloudsync::RTerminal& terminal,
                   int pause = 0) {
    return cloudsync::ClaimTerminalRow(
        [&](const std::function<void(const QSqlDatabase&)>& work) {
          RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
            work(db);
            if (pause) QThread::msleep(pause);
          });
        },
        terminal);
  }
  QVariant Read(const QString& sql, const QVariantList& params = {}) {
    TFDConnection check("terminal-check" + QUuid::createUuid().toString(QUuid::Id128));
    check.Database = Path;
    check.Open();
    TFDTransaction t(check);
    t.StartTransaction();
    QSqlQuery q = ExecSql(check.Db(), sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    t.Commit();
    return v;
  }
  QString Path;
};

TEST_F(TerminalServerTest, TwoTillsMakeARowEach) {
  TFDConnection connection("terminal-tills");
  connection.Database = Path;
  connection.Open();
  TFDTransaction transaction(connection);
  QString ids[2];
  int rows[2];
  for (int n = 0; n < 2; ++n) {
    // Each till runs from a program folder of its own, on a PC without /etc/machine-id.
    const QString folder = Home.Path(QString("till%1/").arg(n));
    QDir().mkpath(folder + "files");
    {
      const ScopedEnv in("QUELTO_HOME", folder.toUtf8());
      ids[n] = cloudsync::ThisMachineId(folder + "no-machine-id");
    }
    rows[n] = Claim(connection, transaction, {ids[n], QString("TILL-%1").arg(n), "10.0.0.1", QDateTime::currentDateTime()});
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_EQ(Read("select count(*) from YTERMINALS").toInt(), 2);
  EXPECT_EQ(Read("select YT_PCNAME from YTERMINALS where YT_MACHINEID = ?", {ids[1]}).toString(), "TILL-1");
}

TEST_F(TerminalServerTest, OnePCStartedTwiceAtOnceMakesItsRowOnce) {
  constexpr int kRounds = 20;
  std::barrier meet(2);
  QStringList failures[2];
  int rows[2][kRounds] = {};
  const auto start = [&](int n) {
    TFDConnection connection("terminal_start_" + QString::number(n) + QUuid::createUuid().toString(QUuid::Id128));
    connection.Database = Path;
    connection.Open();
    TFDTransaction transaction(connection);
    for (int round = 0; round < kRounds; ++round) {
      meet.arrive_and_wait();
      try {
        // The other start's claim meets this one's before it commits.
        rows[n][round] = Claim(connection, transaction,
                               {QString("PC-%1").arg(round), QString("start %1").arg(n), "10.0.0.2",
                                QDateTime::currentDateTime()},
                               15);
      } catch (const std::exception& e) {
        failures[n] << QString::fromLocal8Bit(e.what());
      }
      meet.arrive_and_wait();
    }
  };
  QThread* a = QThread::create([&] { start(0); });
  QThread* b = QThread::create([&] { start(1); });
  a->start();
  b->start();
  ASSERT_TRUE(a->wait(120000));
  ASSERT_TRUE(b->wait(120000));
  delete a;
  delete b;
  EXPECT_EQ(failures[0], QStringList());
  EXPECT_EQ(failures[1], QStringList());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Read("select count(*) from YTERMINALS where YT_MACHINEID = ?", {QString("PC-%1").arg(round)}).toInt(), 1);
    EXPECT_EQ(rows[0][round], rows[1][round]) << "both starts took the one row";
  }
}

}  // namespace
