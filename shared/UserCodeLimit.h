#pragma once
// The limit on guessing user codes, at the till and in the schema updater: after five wrong codes in a row
// codes are refused for 30 s, each further run of five wrong codes doubles the wait, and a code that passes
// starts it all over. Time comes from platform::Clock, so tests move it instead of waiting.

#include <QtCore/QDateTime>
#include <QtCore/QString>

class TUserCodeLimit {
public:
  static constexpr int kWrongCodesInARow = 5;
  static constexpr int kFirstWaitSeconds = 30;

  // Whole seconds before codes are taken again; 0 while they are taken.
  int SecondsLocked() const;
  // Counts a wrong code; the seconds of the lock-out it starts, else 0.
  int Wrong();
  // A code passed its check.
  void Passed();
  // What a code typed during a lock-out is answered with.
  static QString LockedOutText(int seconds);

private:
  int fWrong = 0;
  int fLockOuts = 0;  // since the last code that passed
  QDateTime fLockedFrom, fLockedUntil;
};
