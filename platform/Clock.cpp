/*
 * Answers time queries from one process-wide state that selects the system time, a frozen time or
 * the system time plus an offset. The setters switch the mode and Now reads it, each holding the
 * state's mutex.
 */
#include "platform/Clock.h"

#include <QtCore/QtGlobal>
#include <mutex>

namespace platform {

namespace {

enum class Mode { Real, Fixed, Running };

struct State {
  std::mutex mutex;
  Mode mode = Mode::Real;
  QDateTime fixed;     // Mode::Fixed
  qint64 offsetMs = 0;  // Mode::Running: added to the real clock
};

State& TheState() {
  // Both statics are initialised once, under the language's own guard, so the lambda may write the
  // state without the mutex: no caller has the reference yet. A missing or unreadable variable
  // leaves the real clock.
  static State state;
  // A program started by a test may be handed the test's clock: it then runs on from that time.
  static const bool handed = [] {
    const QDateTime from = QDateTime::fromString(qEnvironmentVariable("QUELTO_CLOCK_FROM"), Qt::ISODateWithMs);
    if (!from.isValid()) return false;
    state.mode = Mode::Running;
    state.offsetMs = from.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    return true;
  }();
  (void)handed;
  return state;
}

}  // namespace

QDateTime Clock::Now() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  switch (s.mode) {
    case Mode::Fixed: return s.fixed;
    case Mode::Running:
      return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + s.offsetMs);
    case Mode::Real: break;
  }
  return QDateTime::currentDateTime();
}

// Date and Time each take a new reading; callers needing a matching pair should split one Now(),
// or midnight may fall between the two.
QDate Clock::Date() { return Now().date(); }

QTime Clock::Time() { return Now().time(); }

void Clock::SetFixed(const QDateTime& at) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Fixed;
  // Converted so that a fixed clock reports local time like the other modes.
  s.fixed = at.toLocalTime();
}

void Clock::SetRunningFrom(const QDateTime& at) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Running;
  s.offsetMs = at.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
}

void Clock::Advance(qint64 ms) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  switch (s.mode) {
    case Mode::Fixed: s.fixed = s.fixed.addMSecs(ms); break;
    case Mode::Running: s.offsetMs += ms; break;
    case Mode::Real:  // moving the real clock starts a running one
      s.mode = Mode::Running;
      s.offsetMs = ms;
      break;
  }
}

void Clock::Reset() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.mode = Mode::Real;
  s.offsetMs = 0;
  s.fixed = QDateTime();
}

}  // namespace platform
