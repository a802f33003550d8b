#pragma once
// What a benchmark program must undo when it is ended by a signal before its own clean-up runs: the
// loopback servers it started. Each registers an undo while it runs and withdraws it when it stops.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace benchstop {

struct TUndoList {
  std::mutex Lock;
  std::map<const void*, std::function<void()>> Undo;
};
// Never destroyed: a server held by a static store withdraws its undo while the program exits.
inline TUndoList& Undos() {
  static TUndoList* list = new TUndoList;
  return *list;
}
inline void Register(const void* owner, std::function<void()> undo) {
  std::lock_guard<std::mutex> hold(Undos().Lock);
  Undos().Undo[owner] = std::move(undo);
}
inline void Withdraw(const void* owner) {
  std::lock_guard<std::mutex> hold(Undos().Lock);
  Undos().Undo.erase(owner);
}
// The signal that is ending the program (0 while none is): set from the signal handler.
inline std::atomic<int> gStopSignal{0};
// A run whose peers the ending signal took away fails; it waits here for the signal's watcher to end the
// program instead of aborting over the report.
[[noreturn]] inline void WaitForTheEnd() {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
// Runs and forgets every registered undo.
inline void RunAll() {
  std::map<const void*, std::function<void()>> undo;
  {
    std::lock_guard<std::mutex> hold(Undos().Lock);
    undo.swap(Undos().Undo);
  }
  for (auto& [owner, work] : undo) work();
}

}  // namespace benchstop
