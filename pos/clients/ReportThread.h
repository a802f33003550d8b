#pragma once
// Long report work on a thread of its own, over a store connection of its own, while the screen's thread
// keeps painting and moves the wait form's bar.

#include <QtSql/QSqlDatabase>
#include <atomic>
#include <functional>

class TWait_Form;

namespace clients {

// What the work tells the screen and what the screen tells the work.
struct RWorkState {
  std::atomic<int> Done{0};       // rows done; the bar shows them in steps of the wait form's Step
  std::atomic<bool> Stop{false};  // the screen gave up (its own step failed): end early
};

// Runs `work` on a worker over its own connection to the store (this till's posted work committed first,
// so the worker reads it) and waits for it, keeping the screen painted. `onTick`, when given, runs on the
// calling thread between looks at the worker and once more after it ended, so results can be used as
// they come. Whatever the work or onTick throws is thrown here, after the worker ended.
void OffThread(TWait_Form& wait, const std::function<void(const QSqlDatabase&, RWorkState&)>& work,
               const std::function<void()>& onTick = {});

}  // namespace clients
