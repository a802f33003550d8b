#pragma once
// The one source of the current date and time. Tests fix it or move it; the program never calls
// QDateTime::currentDateTime() directly. A program started with QUELTO_CLOCK_FROM (an ISO date and time) runs
// on from that time, so a test's child programs keep the test's clock.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

namespace platform {

class Clock {
public:
  static QDateTime Now();  // local time
  static QDate Date();
  static QTime Time();

  // Freezes the clock at `at` until Reset or another Set.
  static void SetFixed(const QDateTime& at);
  // Lets the clock run on from `at` (an offset to the real clock).
  static void SetRunningFrom(const QDateTime& at);
  // Moves a fixed or running clock by `ms`.
  static void Advance(qint64 ms);
  // Back to the real clock.
  static void Reset();
};

}  // namespace platform
