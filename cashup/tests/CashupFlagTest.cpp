// The store-wide cash-up flag through the loopback server: it names its holder and the time the holder last
// renewed it; a flag nobody renews any more (a run killed, a power cut) is taken over by the next run,
// which says so, while a run that is working keeps every other run out.
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <csignal>

#include "cashup/CashupRun.h"
#include "cashup/tests/CashupFixture.h"
#include "platform/Clock.h"

namespace {

using namespace cashuptest;
using cashuptool::TCashupRun;
using cashuptool::TRunEnd;

class CashupFlagTest : public CashupTest {
protected:
  void SetUp() override { MakeStore(true); }
  void TearDown() override {
    platform::Clock::Reset();
    CashupTest::TearDown();
  }

  // `shifts` closed shifts of drawers 1 and 2 in turn, each with `sales` sales, written on one connection.
  QList<int> Shifts(int shifts, int sales) {
    QList<int> ids;
    for (int s = 0; s < shifts; ++s) ids << Shift(1 + s % 2, At(6 + s, 0), At(6 + s, 59));
    TFDConnection c("cashup-sales");
    c.Database = Path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    int id = 1000;
    for (int s = 0; s < shifts; ++s)
      for (int n = 0; n < sales; ++n, ++id) {
        salerows::Header(c.Db(), id, "115.00", "15", "0");
        ExecSql(c.Db(), "update OPENTABLETEMP set CREGNAMEID = ?, INVDATESTAMP = ? where OPENTABLEID = ?",
                {1 + s % 2, At(6 + s, n % 59), id});
        salerows::Product(c.Db(), id * 10, "Milk", true);
        salerows::Line(c.Db(), id * 10, id, id * 10, "115.00");
        salerows::Payment(c.Db(), id * 10, id, "Cash", "115.00");
      }
    t.Commit();
    return ids;
  }

  // A run in a process of its own, its clock running from `clock`.
  std::unique_ptr<QProcess> StartRun(const QDateTime& clock) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUELTO_HOME", Home.Folder());
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(testsupport::BinFolder() + "/cashup_run_helper", {Path, clock.toString(Qt::ISODate)});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }

  // A run in this process on the program's connection module.
  bool RunHere(QStringList& log, TRunEnd* end = nullptr, std::function<void()> eachShift = {}) {
    if (!Conn) {
      MakeConnection();
      Conn->QueltoDBConnection.Database = Path;
      Conn->QueltoDBConnection.Open();
    }
    TCashupRun run;
    run.AddLine = [&log](const QString& line) { log << line; };
    if (eachShift) run.ProcessMessages = eachShift;
    return run.RunCashup(end);
  }

  void ExpectEverySaleMovedOnce(const QList<int>& shifts, int sales) {
    EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID >= 1000"), 0);
    EXPECT_EQ(Count("select count(*) from OPENTABEL where INVREF >= 1000"), sales);
    EXPECT_EQ(Count("select count(distinct INVREF) from OPENTABEL where INVREF >= 1000"), sales);
    EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID >= 1000"), sales);
    for (int shift : shifts) EXPECT_TRUE(CashedOff(shift)) << shift;
  }
};

// Killed at random moments 30 times: each next run finds the flag of the killed one unrenewed, takes it
// over and goes on, and the last moves what is left; nothing is moved twice, no one clears a flag.
TEST_F(CashupFlagTest, ThirtyRunsKilledAtRandomLeaveTheNextRunsToFinishWithoutClearingTheFlag) {
  Terminals(3);
  const QList<int> shifts = Shifts(6, 40);
  const QDateTime start(QDate(2026, 3, 11), QTime(6, 0));
  int takeovers = 0;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE(kill);
    // Each run a quarter of an hour after the last: longer than a holder that stopped renewing keeps its flag.
    auto run = StartRun(start.addSecs(kill * 15 * 60));
    QThread::msleep(100 + QRandomGenerator::global()->bounded(700));
    ::kill(pid_t(run->processId()), SIGKILL);
    run->waitForFinished(10000);
    takeovers += QString::fromUtf8(run->readAll()).count("this run takes it over");
  }
  auto last = StartRun(start.addSecs(30 * 15 * 60));
  ASSERT_TRUE(last->waitForFinished(60000));
  const QString log = QString::fromUtf8(last->readAll());
  EXPECT_EQ(last->exitCode(), 0) << log.toStdString();
  EXPECT_FALSE(log.contains("Cashup running on other terminal")) << log.toStdString();
  ExpectEverySaleMovedOnce(shifts, 240);
  EXPECT_EQ(Flagged(), 0);
  EXPECT_GT(takeovers + int(log.contains("this run takes it over")), 0) << "no run was killed holding the flag";
}

// Two runs at once: the one that holds the flag works, the other says the cash-up is running and moves
// nothing; once the first is done, a run finds nothing left.
TEST_F(CashupFlagTest, TwoRunsAtOnceOneWorksTheOtherSaysTheCashupIsRunning) {
  Terminals(2);
  const QList<int> shifts = Shifts(2, 3);
  const QDateTime now(QDate(2026, 3, 11), QTime(6, 0));
  platform::Clock::SetRunningFrom(now);
  QString other;
  int otherEnd = -1;
  QStringList log;
  const bool worked = RunHere(log, nullptr, [&] {
    if (otherEnd >= 0) return;
    auto second = StartRun(now);
    EXPECT_TRUE(second->waitForFinished(30000));
    other = QString::fromUtf8(second->readAll());
    otherEnd = second->exitCode();
  });
  EXPECT_TRUE(worked);
  EXPECT_EQ(otherEnd, 3) << other.toStdString();
  EXPECT_TRUE(other.contains("Cashup running on other terminal")) << other.toStdString();
  EXPECT_FALSE(other.contains("Start Cash Up of Drawer")) << other.toStdString();
  ExpectEverySaleMovedOnce(shifts, 6);
  EXPECT_EQ(Flagged(), 0);
}

// The flag's age decides: one renewed within the last minutes keeps a run out, an older one is taken over
// with a line naming its holder, and one an earlier version set without a time ages from when it is seen.
TEST_F(CashupFlagTest, AFlagIsTakenOverOnlyOnceItsHolderStoppedRenewingIt) {
  Terminals(2);
  const QList<int> shifts = Shifts(1, 2);
  const QDateTime now(QDate(2026, 3, 11), QTime(6, 0));
  struct RCase {
    const char* name;
    QVariant holder, renewed;  // of the flag found set
    int laterSecs;             // when the second run starts, after the first
    bool takenAtFirst, takenLater;
  };
  const RCase cases[] = {
      {"renewed a minute ago", "till-2 (process 7, 1f)", now.addSecs(-60), TCashupRun::kFlagStaleSecs, false, true},
      {"renewed just within the limit", "till-2 (process 7, 1f)", now.addSecs(-TCashupRun::kFlagStaleSecs + 5), 0,
       false, false},
      {"renewed an hour ago", "till-2 (process 7, 1f)", now.addSecs(-3600), 0, true, true},
      {"set by an earlier version, without a time", QVariant(), QVariant(), TCashupRun::kFlagStaleSecs + 1, false,
       true},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("update FLOATINTILL set CASHEDOFF = false where FLOATID = ?", {shifts.first()});
    Exec("update YTERMINALS set YT_CASHUP_RUNNING = true, YT_CASHUP_HOLDER = ?, YT_CASHUP_RENEWED = ?",
         {c.holder, c.renewed});
    for (const auto& [later, taken] : {std::pair{0, c.takenAtFirst}, std::pair{c.laterSecs, c.takenLater}}) {
      platform::Clock::SetFixed(now.addSecs(later));
      QStringList log;
      TRunEnd end = TRunEnd::Done;
      RunHere(log, &end);
      const QString text = log.join("\n");
      EXPECT_EQ(end == TRunEnd::Done, taken) << later << "\n" << text.toStdString();
      if (taken) {
        const QString who = c.holder.isNull() ? "another terminal" : c.holder.toString();
        EXPECT_TRUE(text.contains("The cashup flag of " + who + " was not renewed since ")) << text.toStdString();
        EXPECT_TRUE(CashedOff(shifts.first()));
        EXPECT_EQ(Flagged(), 0);
        break;
      }
      EXPECT_TRUE(text.contains("Cashup running on other terminal")) << text.toStdString();
      EXPECT_EQ(Flagged(), 2) << "the other holder's flag stays";
    }
  }
}

}  // namespace
