// Two tills paying the same person at once through a database server: the hours are paid once, with one
// cash-book row and one paid-up day; the other till is refused or told to try again, and writes nothing.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "pos/staff/PayWaiterU.h"
#include "pos/staff/tests/ClockFixture.h"
#include "shared/WriteUnitCore.h"

namespace {

using namespace clocktest;

class PayWaiterServerTest : public ClockServerTest {
protected:
  void Arrange() override {
    ExecSql(Sql(), "update USERS set HOURLYWAGE = 50 where USERID = ?", {kLong});
    for (int day = 1; day <= 3; ++day)
      ExecSql(Sql(), "insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME) values (?, ?, 480)",
              {kLong, kNow.addDays(-day)});
  }
};

TEST_F(PayWaiterServerTest, TwoTillsPayingThePersonAtOncePayOnce) {
  // The first till has written its payment and holds its unit open while the second till starts its own.
  std::atomic<bool> firstPaid{false}, secondStarted{false};
  std::atomic<int> paid{0};
  QString refusal;
  const QString path = Server->ServerPath(DbPath);
  const auto till = [&](int n) {
    return QThread::create([&, n] {
      try {
        TFDConnection c("pay_till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
        c.Database = path;
        c.Open();
        TFDTransaction t(c);
        RunWriteUnit(c, t, [&](const QSqlDatabase& db) {
          if (n == 1) secondStarted = true;
          int transact = 0;
          staff::PayPayslip(db, kLong, kNow.date().addDays(-1), {}, {}, kShort, kNow, transact);
          if (n == 0) {
            firstPaid = true;
            for (int i = 0; i < 200 && !secondStarted; ++i) QThread::msleep(10);
            QThread::msleep(300);
          }
        });
        c.Close();
        ++paid;
      } catch (const platform::Exception& e) {
        refusal = e.Message();
      }
    });
  };
  QThread* first = till(0);
  first->start();
  while (!firstPaid) QThread::msleep(5);
  QThread* second = till(1);
  second->start();
  ASSERT_TRUE(first->wait(60000));
  ASSERT_TRUE(second->wait(60000));
  delete first;
  delete second;
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(refusal.isEmpty());
  Commit();
  QSqlQuery q = ExecSql(Sql(),
                        "select (select count(*) from PAYED), (select sum(AMOUNT) from PAYED), "
                        "(select count(*) from TRANSACT), (select count(*) from LASTCLOCKED) from RDB$DATABASE");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(platform::Currency::FromVariant(q.value(1)), platform::Currency::FromString(u"1200.00"));
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(3).toInt(), 1);
}

}  // namespace
