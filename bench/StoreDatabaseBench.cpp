// The time to make a new store database: the first-release baseline and every release script.
#include "bench/BenchMain.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "datamanager/StoreDatabase.h"

namespace {

void BM_CreateStoreDatabase(benchmark::State& state) {
  QTemporaryDir dir;
  int n = 0;
  for (auto _ : state) {
    const QString path = QString("%1/store%2.fdb").arg(dir.path()).arg(n++);
    CreateStoreDatabase(path);
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateStoreDatabase)->Iterations(2)->Apply(benchsize::Once)->Unit(benchmark::kSecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
