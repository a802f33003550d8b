#pragma once
// main() of every benchmark program: a Qt core application (the database driver needs one), then the runs.
// Standard output carries only Google Benchmark's report (so that --benchmark_format=json is JSON); every
// other message of a program goes to standard error.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "bench/BenchStop.h"
#include "testsupport/TestEnv.h"

namespace benchsize {

// QUELTO_BENCH_QUICK set (the test of the benchmark programs sets it): each program fills its stores with a
// small part of their rows and runs every benchmark once, only to show that it runs and reports.
inline bool Quick() {
  static const bool quick = qEnvironmentVariableIsSet("QUELTO_BENCH_QUICK");
  return quick;
}
// QUELTO_BENCH_QUICK=N (N above 1): the quick sizes N times over, never above the full ones, so that a test
// can see how a fill grows with its rows.
inline int QuickScale() {
  static const int scale = std::max(1, qEnvironmentVariableIntValue("QUELTO_BENCH_QUICK"));
  return scale;
}
// A store size: `full` in a measuring run, `quick` (times the quick scale) in a quick one.
inline int Rows(int full, int quick) { return Quick() ? std::min(full, quick * QuickScale()) : full; }
// A count that is no store size (repeats, iterations, a key the benchmark looks for): `full` or `quick`.
inline int Runs(int full, int quick) { return Quick() ? quick : full; }
// For ->Apply(): one iteration of the benchmark in a quick run, whatever its own time or count.
inline void Once(benchmark::internal::Benchmark* b) {
  if (Quick()) b->Iterations(1);
}

// The milliseconds `work` takes.
template <class Work>
double Ms(Work&& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e6;
}

// Every iteration runs `measured` and, paused, `floor` right beside it, so that a moment of load on the
// machine touches both; each returns the milliseconds it took. Counters `floorName` (the floor's mean) and
// `ratio` (measured over floor).
template <class Measured, class Floor>
void AgainstTimedFloor(benchmark::State& state, const char* floorName, const char* ratio, Measured&& measured,
                       Floor&& floor) {
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    measuredMs += measured();
    state.PauseTiming();
    floorMs += floor();
    state.ResumeTiming();
  }
  state.counters[floorName] = floorMs / double(state.iterations());
  state.counters[ratio] = measuredMs / floorMs;
}

// As above for work timed here: counters floor_ms and `ratio`.
template <class Measured, class Floor>
void AgainstFloor(benchmark::State& state, const char* ratio, Measured&& measured, Floor&& floor) {
  AgainstTimedFloor(
      state, "floor_ms", ratio, [&] { return Ms(measured); }, [&] { return Ms(floor); });
}

// The report of the benchmarks run, kept whole when the program is ended by a signal: the runs finished so
// far are reported and the report closed (JSON stays JSON), the loopback servers are stopped, the run's
// scratch folder is removed, and the program ends with 128 + the signal. The handler is in place before the
// first connection, so the database library leaves the signal to it instead of shutting the connections down
// under the running benchmark.
class TStoppableReporter : public benchmark::BenchmarkReporter {
public:
  explicit TStoppableReporter(benchmark::BenchmarkReporter* inner) : fInner(inner) {}
  bool ReportContext(const Context& context) override {
    std::lock_guard<std::mutex> hold(fLock);
    fInner->SetOutputStream(&GetOutputStream());
    fInner->SetErrorStream(&GetErrorStream());
    fBegun = true;
    return fInner->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fClosed) fInner->ReportRuns(runs);
  }
  void Finalize() override {
    std::lock_guard<std::mutex> hold(fLock);
    Close();
  }
  // From the signal's watcher: the report closed for good, whatever the runs do next.
  void CloseNow() {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fBegun && dynamic_cast<benchmark::JSONReporter*>(fInner.get()))
      GetOutputStream() << "{\"context\": {}, \"benchmarks\": []}\n";
    else
      Close();
    fClosed = true;
    GetOutputStream().flush();
  }

private:
  void Close() {
    if (fClosed || !fBegun) return;
    fInner->Finalize();
    fClosed = true;
  }
  std::mutex fLock;
  std::unique_ptr<benchmark::BenchmarkReporter> fInner;
  bool fBegun = false, fClosed = false;
};

inline int gStopPipe[2] = {-1, -1};
using benchstop::gStopSignal;

inline void OnStopSignal(int signal) {
  gStopSignal.store(signal);
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gStopPipe[1], &byte, 1);
}

// Runs the benchmarks named on the command line through a report that a signal closes cleanly.
inline void RunBenchmarks() {
  static TStoppableReporter reporter(benchmark::CreateDefaultDisplayReporter());
  if (::pipe2(gStopPipe, O_CLOEXEC) == 0) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    std::thread([] {
      char byte;
      while (::read(gStopPipe[0], &byte, 1) < 0) {
      }
      const int signal = gStopSignal.load();
      // From here the runs lose their peers; a run that faults over it is parked until the program ends,
      // so the ending stays the signal's.
      struct sigaction park {};
      park.sa_handler = [](int) {
        for (;;) ::pause();
      };
      sigemptyset(&park.sa_mask);
      for (int fault : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) sigaction(fault, &park, nullptr);
      std::fprintf(stderr, "ended by signal %d: the report holds the runs finished so far\n", signal);
      reporter.CloseNow();
      std::cout.flush();
      benchstop::RemoveRunFolder();
      std::fflush(nullptr);
      std::_Exit(128 + signal);
    }).detach();
    // A run that fails because the signal ended its peers (its server in the same process group) waits for
    // the watcher's ending instead of aborting over the report.
    static const std::terminate_handler previous = std::set_terminate([] {
      if (gStopSignal.load()) benchstop::WaitForTheEnd();
      previous();
    });
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace benchsize

// main() of a benchmark: a scratch folder of the run (benchstop::MakeRunFolder), the runs, then what is given
// (statements freeing what the runs kept, such as their stores and servers) while the application still exists.
#define QUELTO_BENCHMARK_MAIN(...)               \
  int main(int argc, char** argv) {              \
    benchstop::MakeRunFolder();                  \
    QCoreApplication app(argc, argv);            \
    benchmark::Initialize(&argc, argv);          \
    benchsize::RunBenchmarks();                  \
    benchmark::Shutdown();                       \
    __VA_ARGS__;                                 \
    return 0;                                    \
  }

// main() of a benchmark that drives screens: an off-screen widget application, then the runs, then
// `cleanup` (a statement freeing what the runs kept) while the application still exists.
#define QUELTO_SCREEN_BENCHMARK_MAIN(cleanup)                                                   \
  int main(int argc, char** argv) {                                                             \
    benchstop::MakeRunFolder();                                                                 \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                               \
    benchmark::Initialize(&argc, argv);                                                         \
    benchsize::RunBenchmarks();                                                                 \
    benchmark::Shutdown();                                                                      \
    cleanup;                                                                                    \
    return 0;                                                                                   \
  }
