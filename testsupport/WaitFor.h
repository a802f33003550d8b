#pragma once
// Waits, processing the program's events (replies, queued end handlers, timers), until `done` holds or `ms`
// have passed; whether it holds.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace testsupport {

template <typename F>
bool WaitFor(F done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace testsupport
