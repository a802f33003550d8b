#pragma once
// SIGTERM and SIGINT (a service stop, a shut-down, Ctrl+C in a terminal) reach the program as a call on
// its UI thread, so that it ends through its normal close instead of dying halfway through a write.

#include <functional>

namespace platform {

// Installs the handlers of both signals; `onSignal` then runs from the event loop of the thread that
// called this, once for every signal received. Needs the application object; a later call replaces the
// function.
void OnTerminationSignal(std::function<void()> onSignal);

}  // namespace platform
