#pragma once
// What a benchmark program must undo when it is ended by a signal before its own clean-up runs: the
// loopback servers it started. Each registers an undo while it runs and withdraws it when it stops.
#include <functional>
#include <map>
#include <mutex>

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
