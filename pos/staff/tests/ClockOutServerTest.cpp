// Two tills clocking the same staff out at once through a database server: each shift is closed once and
// has one minutes row, whichever till got there first; a failure between the close and the minutes
// leaves the shift open with no minutes.
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "pos/staff/AutoClockOut.h"
#include "pos/staff/ClockRows.h"
#include "pos/staff/tests/ClockFixture.h"
#include "shared/WriteUnitCore.h"

namespace {

using namespace clocktest;

using ClockOutServerTest = ClockServerTest;

TEST_F(ClockOutServerTest, TwoTillsClockingOutAtOnceCloseEachShiftOnce) {
  // The first till has closed every shift and holds its unit open while the second till starts its own.
  std::atomic<bool> firstClosed{false}, secondStarted{false};
  std::atomic<int> closed[2] = {0, 0};
  std::atomic<int> failures{0};
  const QString path = Server->ServerPath(DbPath);
  const auto till = [&](int n) {
    return QThread::create([&, n] {
      try {
        TFDConnection c("clock_till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
        c.Database = path;
        c.Open();
        TFDTransaction t(c);
        RunWriteUnit(c, t, [&](const QSqlDatabase& db) {
          closed[n] = staff::AutoClockOut(db, "force_autoclockout", kNow.addSecs(60 * n), nullptr);
          if (n == 0) {
            firstClosed = true;
            for (int i = 0; i < 200 && !secondStarted; ++i) QThread::msleep(10);
            QThread::msleep(300);
          } else {
            secondStarted = true;
          }
        });
        c.Close();
      } catch (...) {
        ++failures;
      }
    });
  };
  QThread* first = till(0);
  first->start();
  while (!firstClosed) QThread::msleep(5);
  QThread* second = till(1);
  second->start();
  ASSERT_TRUE(first->wait(60000));
  ASSERT_TRUE(second->wait(60000));
  delete first;
  delete second;
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(closed[0] + closed[1], 3);
  // Whichever till won, each shift has one close and one minutes row that agree with it.
  const QStringList rows = Rows();
  EXPECT_TRUE(rows == QStringList({"21 18:00 540 A", "22 18:00 420 A", "23 18:00 540 A"}) ||
              rows == QStringList({"21 18:01 541 A", "22 18:01 421 A", "23 18:01 541 A"}))
      << rows.join(" | ").toStdString();
}

TEST_F(ClockOutServerTest, AFailureBetweenTheCloseAndTheMinutesLeavesTheShiftOpen) {
  ExecSql(Sql(), "create exception E_NO_MINUTES 'minutes refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_MINUTES for CLOCKINTIME before insert as begin exception E_NO_MINUTES; end");
  Commit();
  const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting("force_autoclockout", kNow);
  EXPECT_NE(r.Error, "");
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23  -"}));
  ExecSql(Sql(), "drop trigger T_NO_MINUTES");
  Commit();
  EXPECT_EQ(staff::RunAutoClockOutWaiting("force_autoclockout", kNow).Closed, 3);
  EXPECT_EQ(Rows(), QStringList({"21 18:00 540 A", "22 18:00 420 A", "23 18:00 540 A"}));
}

}  // namespace
