// The write unit off the screen's thread on a real store database: all of its work commits or none of it,
// whatever it throws; a unit that lost a race with another till runs again and keeps both changes; its
// progress and its end reach the screen's thread, and nothing reaches a screen that has gone.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/Currency.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;

class WriteUnitOffThreadTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (1, 'Cola', 10)");
    Commit();
  }
  int Suppliers(const QString& name) {
    Commit();
    return Scalar("select count(*) from SUPPLIER where COMPANYNAME = ?", {name}).toInt();
  }
  static void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_F(WriteUnitOffThreadTest, AnyFailureUndoesTheWholeUnitAndIsTold) {
  const struct {
    const char* kind;
    std::function<void()> fail;
    const char* told;
  } cases[] = {
      {"nothing fails", [] {}, ""},
      {"the program's own", [] { throw EDatabaseError("refused by the store"); }, "refused by the store"},
      {"a library's std::runtime_error", [] { throw std::runtime_error("label printer jammed"); }, "label printer jammed"},
      {"something else", [] { throw 42; }, "an unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString name = QString::fromLatin1(c.kind);
    const QString error = RunWriteUnitOffThreadWaiting(
        [&](TOffThreadUnit& unit) {
          // Two writes: both stay or both go.
          ExecSql(unit.Db(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, ?)", {name});
          ExecSql(unit.Db(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, ?)", {name});
          c.fail();
        },
        {});
    EXPECT_EQ(error.isEmpty(), *c.told == 0);
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.told))) << error.toStdString();
    EXPECT_EQ(Suppliers(name), *c.told == 0 ? 2 : 0);
  }
}

TEST_F(WriteUnitOffThreadTest, AUnitThatLostARaceRunsAgainAndKeepsTheOtherTillsChange) {
  // Another till has sold 2 Colas and not committed yet: the unit's change of the same row waits for it,
  // then loses the race when it commits.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = QUANTITY - 2 where PRODUCTID = 1");
  std::atomic<int> attempts = 0;
  bool ended = false;
  QString error = "not ended";
  QObject screen;
  RunWriteUnitOffThread(
      &screen,
      [&](TOffThreadUnit& unit) {
        attempts = unit.Attempt();
        ExecSql(unit.Db(), "update PRODUCT set QUANTITY = QUANTITY + 5 where PRODUCTID = 1");
      },
      {},
      [&](const QString& e) {
        error = e;
        ended = true;
      });
  WaitUntil([&] { return attempts.load() > 0; });
  QThread::msleep(200);
  Commit();
  WaitUntil([&] { return ended; });
  EXPECT_EQ(error, "");
  EXPECT_EQ(attempts.load(), 2);
  Commit();
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 13);
}

TEST_F(WriteUnitOffThreadTest, ProgressAndTheEndReachTheScreensThreadInOrder) {
  QList<qint64> positions;
  bool progressOnScreen = true;
  const QString error = RunWriteUnitOffThreadWaiting(
      [](TOffThreadUnit& unit) {
        for (int i = 1; i <= 2000; ++i) {
          unit.Progress(i, 2000);
          if (i % 100 == 0) QThread::msleep(10);
        }
      },
      [&](qint64 position, qint64 maximum) {
        progressOnScreen = progressOnScreen && QThread::currentThread() == qApp->thread();
        EXPECT_EQ(maximum, 2000);
        positions << position;
      });
  EXPECT_EQ(error, "");
  EXPECT_TRUE(progressOnScreen);
  ASSERT_GT(positions.size(), 2);
  EXPECT_EQ(positions.last(), 2000);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(WriteUnitOffThreadTest, AScreenThatHasGoneHearsNothingButTheUnitStillCommits) {
  std::atomic<bool> release = false;
  bool called = false;
  QThread* thread = nullptr;
  {
    QObject screen;
    thread = RunWriteUnitOffThread(
        &screen,
        [&](TOffThreadUnit& unit) {
          while (!release) QThread::msleep(5);
          unit.Progress(1, 1);
          ExecSql(unit.Db(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, 'Late')");
        },
        [&](qint64, qint64) { called = true; }, [&](const QString&) { called = true; });
  }
  QPointer<QThread> watched = thread;
  release = true;
  WaitUntil([&] { return watched.isNull(); });
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
  EXPECT_EQ(Suppliers("Late"), 1);
}

}  // namespace
