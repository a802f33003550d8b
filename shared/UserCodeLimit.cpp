#include "shared/UserCodeLimit.h"

#include <algorithm>

#include "platform/Clock.h"

namespace {
// The doubling stops at about eight and a half hours.
constexpr int kMaxDoublings = 10;
}  // namespace

int TUserCodeLimit::SecondsLocked() const {
  if (!fLockedUntil.isValid()) return 0;
  const QDateTime now = platform::Clock::Now();
  if (now >= fLockedUntil) return 0;
  // A clock set back does not lengthen the wait.
  const qint64 ms = std::min(now.msecsTo(fLockedUntil), fLockedFrom.msecsTo(fLockedUntil));
  return int((ms + 999) / 1000);
}

int TUserCodeLimit::Wrong() {
  if (++fWrong < kWrongCodesInARow) return 0;
  fWrong = 0;
  const int seconds = kFirstWaitSeconds << std::min(fLockOuts, kMaxDoublings);
  ++fLockOuts;
  fLockedFrom = platform::Clock::Now();
  fLockedUntil = fLockedFrom.addSecs(seconds);
  return seconds;
}

void TUserCodeLimit::Passed() {
  fWrong = 0;
  fLockOuts = 0;
  fLockedFrom = fLockedUntil = QDateTime();
}

QString TUserCodeLimit::LockedOutText(int seconds) {
  return QString("Too many wrong codes. Try again in %1 %2.").arg(seconds).arg(seconds == 1 ? "second" : "seconds");
}
