/*
 * Carries SIGTERM and SIGINT out of the signal handler through a pipe: the handler writes a byte,
 * a socket notifier wakes the event loop, and the stored function runs there once per byte read.
 */
#include "platform/TerminationSignals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A signal handler may do almost nothing: it writes one byte, and the event loop reads it.
int gPipe[2] = {-1, -1};
// The application owns the notifier; QPointer turns null when it is deleted, so a later call makes
// a new one.
QPointer<QSocketNotifier> gNotifier;
std::function<void()> gOnSignal;

void Handler(int) {
  // The interrupted code may be about to read errno, so write must not change it.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void OnTerminationSignal(std::function<void()> onSignal) {
  gOnSignal = std::move(onSignal);
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gPipe[0] = gPipe[1] = -1;
    return;
  }
  if (!gNotifier) {
    gNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(gNotifier, &QSocketNotifier::activated, [] {
      char bytes[16];
      ssize_t n = 0;
      // The pipe is non-blocking: read returns -1 once it is empty, which ends the loop.
      while ((n = ::read(gPipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
          if (gOnSignal) gOnSignal();
    });
  }
  struct sigaction action {};
  action.sa_handler = Handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform
