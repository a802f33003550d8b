/*
 * Keeps one process-wide Dialogs behind a mutex, making the Qt one on first use.
 */
#include "platform/Dialogs.h"

#include <mutex>

namespace platform {

namespace {
std::mutex gMutex;
std::unique_ptr<Dialogs> gDialogs;
}  // namespace

Dialogs& Dialogs::Instance() {
  std::lock_guard lock(gMutex);
  if (!gDialogs) gDialogs = MakeQtDialogs();
  return *gDialogs;
}

std::unique_ptr<Dialogs> Dialogs::Install(std::unique_ptr<Dialogs> dialogs) {
  std::lock_guard lock(gMutex);
  // Null comes back when none was made yet.
  std::swap(gDialogs, dialogs);
  return dialogs;
}

}  // namespace platform
