// Clocking staff out: the automatic and the forced clock-out on the worker, one run at a time, and the
// manual clock-out; every close leaves its minutes, and a failure of the minutes leaves the shift open.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/staff/AutoClockOut.h"
#include "pos/staff/ClockRows.h"
#include "pos/staff/StaffReports.h"
#include "pos/staff/tests/ClockFixture.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace clocktest;

class ClockOutTest : public ClockTest {};

TEST_F(ClockOutTest, AutomaticModesCloseAtTheEndOfTheAllowedHoursOrNow) {
  const struct {
    const char* mode;
    int closed;
    QStringList rows;
  } steps[] = {
      // 9 h in with 8 allowed: out at 17:00 (in 09:00 + 8 h) with 480 minutes; 7 h in and no automatic
      // clock-out stay in.
      {"autoclockout", 1, {"21 17:00 480 A", "22  -", "23  -"}},
      // Nothing is due any more.
      {"autoclockout", 0, {"21 17:00 480 A", "22  -", "23  -"}},
      // Forced: every open shift closes now with its minutes; the closed one stays as it was.
      {"force_autoclockout", 2, {"21 17:00 480 A", "22 18:00 420 A", "23 18:00 540 A"}},
      {"not a mode", 0, {"21 17:00 480 A", "22 18:00 420 A", "23 18:00 540 A"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.mode);
    const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting(s.mode, kNow);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Closed, s.closed);
    EXPECT_EQ(Rows(), s.rows);
  }
}

TEST_F(ClockOutTest, ASecondWorkerWhileOneRunsStartsNothing) {
  int done = 0;
  QObject context;
  ASSERT_TRUE(staff::StartAutoClockOut(&context, "force_autoclockout", kNow,
                                       [&](const staff::RAutoClockOutResult& r) { done += r.Closed; }));
  EXPECT_TRUE(staff::AutoClockOutRunning());
  EXPECT_FALSE(staff::StartAutoClockOut(&context, "force_autoclockout", kNow, [&](const auto&) { done += 100; }));
  EXPECT_EQ(staff::RunAutoClockOutWaiting("force_autoclockout", kNow).Closed, -1);
  ASSERT_TRUE(testsupport::WaitFor([] { return !staff::AutoClockOutRunning(); }));
  EXPECT_EQ(done, 3);
  EXPECT_EQ(Rows(), QStringList({"21 18:00 540 A", "22 18:00 420 A", "23 18:00 540 A"}));
}

TEST_F(ClockOutTest, OpenSalesStopTheManualClockOutButNotTheAutomaticOne) {
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT) values (901, ?, 'open')", {kLong});
  Commit();
  QString message;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("You still have open tables! Close these tables before clocking OUT!");
    EXPECT_FALSE(staff::ClockUserOut(kNow, kLong, message, true));
  }
  EXPECT_TRUE(staff::ClockUserOut(kNow.addSecs(-1800), kManual, message, false));
  EXPECT_EQ(message, "Clocked out");
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23 17:30 510"}));
  const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting("autoclockout", kNow);
  EXPECT_EQ(r.Closed, 1);
  EXPECT_EQ(r.OpenSales, QStringList({"W21 Worker"}));
  EXPECT_EQ(Rows(), QStringList({"21 17:00 480 A", "22  -", "23 17:30 510"}));
}

TEST_F(ClockOutTest, AFailedMinutesRowLeavesTheShiftOpen) {
  ExecSql(Sql(), "create exception E_NO_MINUTES 'minutes refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_MINUTES for CLOCKINTIME before insert as begin exception E_NO_MINUTES; end");
  Commit();
  const staff::RAutoClockOutResult r = staff::RunAutoClockOutWaiting("force_autoclockout", kNow);
  EXPECT_NE(r.Error, "");
  EXPECT_EQ(r.Closed, 0);
  QString message;
  EXPECT_FALSE(staff::ClockUserOut(kNow, kManual, message, false));
  EXPECT_TRUE(message.startsWith("The clock-out could not be saved")) << message.toStdString();
  EXPECT_EQ(Rows(), QStringList({"21  -", "22  -", "23  -"}));
}

}  // namespace
