// Two tills writing a missing integration row at the same moment, through the loopback server: the unique
// key on the upper-cased name lets one insert through, and the other writes that same row instead of a
// second one.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>

#include "pos/fiscal/IntegrationRegistry.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"
#include "testsupport/StoreDb.h"

namespace {

class IntegrationRowServerTest : public testsupport::ProgramFolderTest {};

TEST_F(IntegrationRowServerTest, TwoTillsWritingAMissingRowAtOnceMakeItOnce) {
  constexpr int kRounds = 50;
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  std::barrier meet(2);
  std::atomic<int> racesLost = 0;
  QStringList failures[2];
  const auto till = [&](int n) {
    TFDConnection connection("integration_till_" + QString::number(n) + QUuid::createUuid().toString(QUuid::Id128));
    connection.Database = path;
    connection.Open();
    TFDTransaction transaction(connection);
    for (int round = 0; round < kRounds; ++round) {
      // The two tills name the row in cases of their own: it is one row all the same.
      const QString name = (n == 0 ? QString("LastOrder%1") : QString("LASTORDER%1")).arg(round);
      meet.arrive_and_wait();
      for (int attempt = 1; attempt <= 5; ++attempt) {
        try {
          transaction.StartTransaction();
          integration::WriteRowIn(connection.Db(), name, {{"INT_SETTING3_VALUE", QString("till %1").arg(n)}});
          // The other till's insert meets this one's before it commits.
          QThread::msleep(15);
          transaction.Commit();
          break;
        } catch (const platform::Exception& e) {
          transaction.Rollback();
          // A unit that lost the race runs again whole, as the write unit does.
          if (IsUpdateConflict(e.Message()) && attempt < 5) {
            ++racesLost;
            continue;
          }
          failures[n] << e.Message();
          break;
        }
      }
      meet.arrive_and_wait();
    }
  };
  QThread* a = QThread::create([&] { till(0); });
  QThread* b = QThread::create([&] { till(1); });
  a->start();
  b->start();
  ASSERT_TRUE(a->wait(120000));
  ASSERT_TRUE(b->wait(120000));
  delete a;
  delete b;
  EXPECT_EQ(failures[0], QStringList());
  EXPECT_EQ(failures[1], QStringList());

  TFDConnection check("integration_check");
  check.Database = path;
  check.Open();
  TFDTransaction t(check);
  t.StartTransaction();
  for (int round = 0; round < kRounds; ++round) {
    QSqlQuery q = ExecSql(check.Db(),
                          "select count(*), min(INT_SETTING3_VALUE) from INTEGRATION where upper(INT_NAME) = ?",
                          {QString("LASTORDER%1").arg(round)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << round;
    EXPECT_TRUE(q.value(1).toString().startsWith("till ")) << round;
  }
  t.Commit();
  EXPECT_GT(racesLost.load(), 0) << "the two tills never met on one row";
}

}  // namespace
