#pragma once
// main() of every benchmark program: a Qt core application (the database driver needs one), then the runs.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "testsupport/TestEnv.h"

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
