#pragma once
// What a benchmark program must undo when it is ended by a signal before its own clean-up runs: the
// loopback servers it started (each registers an undo while it runs and withdraws it when it stops), and the
// scratch folders of its stores (all below the one folder of the program's run).
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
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

// The folder of the program's run ($TMPDIR/bench-XXXXXX): made the program's TMPDIR, so that every scratch
// folder of its stores (QTemporaryDir) and of the tools it starts lies below it. Its name is short: the
// server's service that sets a store's write mode takes a database path of no more than about 85 bytes.
// Empty when none was made.
inline std::string& RunFolder() {
  static std::string* folder = new std::string;
  return *folder;
}
// The run's own runtime folder (XDG_RUNTIME_DIR: the program's locks), in the run's folder.
inline const char* kRuntime = "runtime";
// Removes the run's folder with all it holds; the servers are stopped first, since their folders lie in it.
inline void RemoveRunFolder() {
  RunAll();
  if (RunFolder().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(RunFolder(), ignored);
  RunFolder().clear();
}
// At the end of a program that ended normally every store has freed its folder already; what is left names a
// store that never frees its own (held by a static that is never destroyed, a folder kept on purpose) and is
// reported, then removed, so that a benchmark never leaves the disk fuller.
inline void EndRunFolder() {
  if (RunFolder().empty()) return;
  RunAll();
  std::string left;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(RunFolder(), ignored))
    if (entry.path().filename() != kRuntime) left += " " + entry.path().filename().string();
  if (!left.empty()) std::fprintf(stderr, "left in the run's scratch folder at the end:%s (removed)\n", left.c_str());
  RemoveRunFolder();
}
// Makes the run's folder, removed at the program's end (EndRunFolder, also after exit()) and by the signal's
// watcher. What every program of the machine shares (the loopback servers' port reservations) stays in the
// machine's temporary folder.
inline void MakeRunFolder() {
  const char* tmp = ::getenv("TMPDIR");
  const std::string base = tmp && *tmp ? tmp : "/tmp";
  const char* shared = ::getenv("QUELTO_SHARED_TMP");
  if (!shared || !*shared) ::setenv("QUELTO_SHARED_TMP", base.c_str(), 1);
  std::string folder = base + "/bench-XXXXXX";
  if (!::mkdtemp(folder.data())) return;
  RunFolder() = folder;
  ::setenv("TMPDIR", folder.c_str(), 1);
  const std::string runtime = folder + "/" + kRuntime;
  std::error_code ignored;
  std::filesystem::create_directory(runtime, ignored);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ignored);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::atexit(EndRunFolder);
}

}  // namespace benchstop
