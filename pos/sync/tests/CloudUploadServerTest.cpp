// The uploads through the loopback Firebird server while other tills keep saving: each sale, product and
// transfer reaches the cloud in exactly one job, however its transaction overlapped an extraction or a line
// was lost.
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

// Products and branch transfers saved by another till while their uploads run through the server, one run's
// line lost before the cloud took it: each arrives once.
TEST_F(CloudUploadServerTest, EachProductAndTransferOfABusyTillArrivesOnceThroughALostLine) {
  auto server = MoveToPrivateServer();
  const QString path = Db->QueltoDBConnection.Database;
  const struct {
    TUploadKind kind;
    const char* name;
    QStringList statements;
  } kinds[] = {
      {TUploadKind::Products, "products",
       {"insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, UNIT, RETAILPRICE, LOGDATE) values (?, ?, ?, 'unit', "
        "10, ?)"}},
      {TUploadKind::BranchTransfer, "branch transfer",
       {"insert into BOOKOUT (BOOKOUTID, GUID, REFERENCE, BOOKOUT_TYPE, ORIGIN, STATUS, LASTUPDATED) values (?, ?, "
        "?, 'branch transfer', 'pos transfer', 'processed', ?)",
        "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTNAME, QTY) values (?, ?, 'Tea', 1)"}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    std::atomic_bool stop = false;
    QStringList saved;
    QString failure;
    QThread* till = QThread::create([&] {
      try {
        TFDConnection connection(QString("busy-till-%1").arg(int(k.kind)));
        connection.Database = path;
        connection.UserName = Db->QueltoDBConnection.UserName;
        connection.Password = Db->QueltoDBConnection.Password;
        connection.Open();
        TFDTransaction transaction(connection);
        for (int i = 1; !stop; ++i) {
          const int key = 50000 + 1000 * int(k.kind) + i;
          const QString name = QString("%1-%2").arg(k.name).arg(i);
          RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
            const QDateTime stamp = QDateTime::currentDateTime();
            ExecSql(db, k.statements[0], {key, name, name, stamp});
            if (k.statements.size() > 1) ExecSql(db, k.statements[1], {key, key});
            QThread::msleep(30);
          });
          saved << name;
        }
        connection.Close();
      } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
      }
    });
    till->start();
    for (int run = 0; run < 5; ++run) {
      if (run == 2) Sync->DropUploads(1, 0);
      SendSinceMark(k.kind);
      QTest::qWait(600);
    }
    stop = true;
    till->wait();
    delete till;
    EXPECT_EQ(failure, QString());
    QTest::qWait(2500);  // past the margin the mark keeps behind the server's clock
    SendSinceMark(k.kind);
    SendSinceMark(k.kind);
    // The product layout's first cell is the name, the transfer's the GUID.
    QStringList sent = AcceptedKeys(k.name);
    sent.removeAll("header");
    ASSERT_GT(saved.size(), 10);
    sent.sort();
    saved.sort();
    EXPECT_EQ(sent, saved) << "each once, none lost and none twice";
    for (const auto& r : Log()) {
      if (r.Name.contains(QString(k.name).toUpper())) {
        EXPECT_EQ(r.Status, "SUCCESS") << r.Guid.toStdString();
      }
    }
  }
}

}  // namespace
