#pragma once
// main() of every benchmark program: a Qt core application (the database driver needs one), then the runs.
#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#define QUELTO_BENCHMARK_MAIN()                  \
  int main(int argc, char** argv) {              \
    QCoreApplication app(argc, argv);            \
    benchmark::Initialize(&argc, argv);          \
    benchmark::RunSpecifiedBenchmarks();         \
    benchmark::Shutdown();                       \
    return 0;                                    \
  }
