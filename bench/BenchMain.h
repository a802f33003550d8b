#pragma once
// main() of every benchmark program: a Qt core application (the database driver needs one), then the runs.
// Standard output carries only Google Benchmark's report (so that --benchmark_format=json is JSON); every
// other message of a program goes to standard error.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "testsupport/TestEnv.h"

namespace benchsize {

// QUELTO_BENCH_QUICK set (the test of the benchmark programs sets it): each program fills its stores with a
// small part of their rows and runs every benchmark once, only to show that it runs and reports.
inline bool Quick() {
  static const bool quick = qEnvironmentVariableIsSet("QUELTO_BENCH_QUICK");
  return quick;
}
// A store size: `full` in a measuring run, `quick` in a quick one.
inline int Rows(int full, int quick) { return Quick() ? quick : full; }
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

// Every iteration times `measured` (the benchmark's own time) and, paused, `floor` right beside it, so that a
// moment of load on the machine touches both; counters floor_ms and `ratio` (measured over floor).
template <class Measured, class Floor>
void AgainstFloor(benchmark::State& state, const char* ratio, Measured&& measured, Floor&& floor) {
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    measuredMs += Ms(measured);
    state.PauseTiming();
    floorMs += Ms(floor);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters[ratio] = measuredMs / floorMs;
}

}  // namespace benchsize

#define QUELTO_BENCHMARK_MAIN()                  \
  int main(int argc, char** argv) {              \
    QCoreApplication app(argc, argv);            \
    benchmark::Initialize(&argc, argv);          \
    benchmark::RunSpecifiedBenchmarks();         \
    benchmark::Shutdown();                       \
    return 0;                                    \
  }

// main() of a benchmark that drives screens: an off-screen widget application, then the runs, then
// `cleanup` (a statement freeing what the runs kept) while the application still exists.
#define QUELTO_SCREEN_BENCHMARK_MAIN(cleanup)                                                   \
  int main(int argc, char** argv) {                                                             \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                               \
    benchmark::Initialize(&argc, argv);                                                         \
    benchmark::RunSpecifiedBenchmarks();                                                        \
    benchmark::Shutdown();                                                                      \
    cleanup;                                                                                    \
    return 0;                                                                                   \
  }
