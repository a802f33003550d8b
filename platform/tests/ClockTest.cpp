/*
 * Takes the static clock through its three states: standing still at a set time, running on from a
 * set time, and following the system. Each test picks the state with SetFixed, SetRunningFrom or
 * Reset and then shifts it with Advance, which works in milliseconds in all three. The state is
 * shared by the whole process, so what one test sets would still hold in the next if it were not
 * put back.
 */
#include "platform/Clock.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "testsupport/TestEnv.h"

using platform::Clock;

namespace {

// The fixture puts the real clock back after each test.
using ClockTest = testsupport::ProgramFolderTest;

const QDateTime kEvening(QDate(2024, 2, 28), QTime(23, 30, 0));

TEST_F(ClockTest, FixedClockStandsStillAndAdvancesOverMidnight) {
  Clock::SetFixed(kEvening);
  // A clock that still ran would have moved by now and fail the exact comparisons below.
  QThread::msleep(20);
  EXPECT_EQ(Clock::Now(), kEvening);
  EXPECT_EQ(Clock::Date(), QDate(2024, 2, 28));
  EXPECT_EQ(Clock::Time(), QTime(23, 30, 0));

  // 23:30 plus 45 minutes is 00:15 on 29 February, as 2024 is a leap year; going back 15 minutes
  // lands on midnight itself, which belongs to the new day.
  Clock::Advance(45 * 60 * 1000);
  EXPECT_EQ(Clock::Now(), QDateTime(QDate(2024, 2, 29), QTime(0, 15, 0)));
  EXPECT_EQ(Clock::Date(), QDate(2024, 2, 29));
  Clock::Advance(-15 * 60 * 1000);
  EXPECT_EQ(Clock::Now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0)));
}

TEST_F(ClockTest, RunningClockMovesOnFromItsStart) {
  Clock::SetRunningFrom(kEvening);
  const QDateTime first = Clock::Now();
  EXPECT_GE(first, kEvening);
  EXPECT_LT(first, kEvening.addSecs(5));
  QThread::msleep(30);
  EXPECT_GE(first.msecsTo(Clock::Now()), 30);

  // Advance must add to the time already run, not replace it: one hour on top of at least 30 ms.
  Clock::Advance(3600 * 1000);
  const qint64 moved = kEvening.msecsTo(Clock::Now());
  EXPECT_GE(moved, 3600 * 1000 + 30);
  EXPECT_LT(moved, 3600 * 1000 + 5000);
  EXPECT_EQ(Clock::Date(), QDate(2024, 2, 29));
}

TEST_F(ClockTest, ResetAndAdvanceOfTheRealClock) {
  Clock::SetFixed(kEvening);
  Clock::Reset();
  EXPECT_LT(qAbs(Clock::Now().msecsTo(QDateTime::currentDateTime())), 5000);

  Clock::Advance(24LL * 3600 * 1000);
  EXPECT_LT(qAbs(Clock::Now().msecsTo(QDateTime::currentDateTime().addDays(1))), 5000);
}

}  // namespace
