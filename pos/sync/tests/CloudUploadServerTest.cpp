// The items-sold upload through the loopback Firebird server while two other tills keep saving sales: each
// sale reaches the cloud in exactly one job, however its transaction overlapped an extraction.
#include <QtCore/QThread>
#include <QtCore/QUuid>

#include <atomic>

#include "pos/sync/tests/UploadFixture.h"
#include "shared/WriteUnitCore.h"

namespace {

using namespace uploadtest;

class CloudUploadServerTest : public UploadTest {};

TEST_F(CloudUploadServerTest, EverySaleOfTwoBusyTillsGoesInExactlyOneJob) {
  auto server = MoveToPrivateServer();
  const QString path = Db->QueltoDBConnection.Database;
  std::atomic_bool stop = false;
  QStringList saved[2];
  QString failures[2];
  QThread* tills[2];
  for (int n = 0; n < 2; ++n) {
    tills[n] = QThread::create([&, n] {
      try {
        TFDConnection connection(QString("busy-till-%1").arg(n));
        connection.Database = path;
        connection.UserName = Db->QueltoDBConnection.UserName;
        connection.Password = Db->QueltoDBConnection.Password;
        connection.Open();
        TFDTransaction transaction(connection);
        for (int i = 0; !stop; ++i) {
          const QString guid = QString("T%1-%2").arg(n).arg(i);
          RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
            // The sale is stamped when its save begins and committed a little later, as a till's save is.
            const QDateTime stamp = QDateTime::currentDateTime();
            ExecSql(db,
                    "insert into OPENTABLETEMP (OPENTABLEID, GUID, TOTAL, COMMENT, LOCATION, INVDATESTAMP, LASTUPDATE) "
                    "values (?, ?, 10, 'closed', 'Main', ?, ?)",
                    {100000 * (n + 1) + i, guid, stamp, stamp});
            QThread::msleep(20 + 17 * n);
          });
          saved[n] << guid;
        }
        connection.Close();
      } catch (const std::exception& e) {
        failures[n] = QString::fromLocal8Bit(e.what());
      }
    });
    tills[n]->start();
  }
  for (int run = 0; run < 6; ++run) {
    SendSinceMark(TUploadKind::ItemsSold);
    QTest::qWait(700);
  }
  stop = true;
  for (QThread* t : tills) {
    t->wait();
    delete t;
  }
  EXPECT_EQ(failures[0], QString());
  EXPECT_EQ(failures[1], QString());
  QTest::qWait(2500);  // past the margin the mark keeps behind the server's clock
  SendSinceMark(TUploadKind::ItemsSold);
  QStringList sent = AcceptedKeys("items sold");
  QStringList all = saved[0] + saved[1];
  ASSERT_GT(all.size(), 20);
  sent.sort();
  all.sort();
  EXPECT_EQ(sent, all) << "every sale once, none lost and none twice";
  EXPECT_GT(Sync->AcceptedJobs().size(), 2);
  for (const auto& r : Log()) EXPECT_EQ(r.Status, "SUCCESS") << r.Guid.toStdString();
}

}  // namespace
