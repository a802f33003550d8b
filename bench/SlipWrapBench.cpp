// Laying out the built-in till slip with one sale line whose product name is 100, 1,000 or 10,000 letters
// without a blank, so that the word wrap must cut it into lines. "ms_per_slip" is the time of one layout,
// "ratio_to_a_tenth" its time against the same slip with a name a tenth as long (about 10 when the cost
// grows with the length; the 10,000-letter slip must stay at 20 or less and "under_50ms").
#include <QtCore/QElapsedTimer>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "platform/Report.h"
#include "pos/documents/SlipTemplate.h"

namespace {

struct RSlip {
  platform::Report Layout = TSlipTemplate::BuiltInLayout();
  platform::ReportListDataSource Rows;
  explicit RSlip(int letters)
      : Rows({{{"Qty", "1"}, {"Item", QString(letters, QLatin1Char('W'))}, {"Total", "10.00"}}}) {
    Layout.SetDataSource(QStringLiteral("frxSlipUserDataSet"), &Rows);
  }
};

double SlipSeconds(int letters, int runs) {
  RSlip slip(letters);
  slip.Layout.Prepare();  // fonts loaded
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < runs; ++i) benchmark::DoNotOptimize(slip.Layout.Prepare());
  return double(t.nsecsElapsed()) / 1e9 / runs;
}

void BM_SlipLineWithoutABlank(benchmark::State& state) {
  const int letters = int(state.range(0));
  RSlip slip(letters);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(slip.Layout.Prepare());
    total += double(t.nsecsElapsed()) / 1e9;
  }
  const double seconds = total / double(state.iterations());
  state.counters["ms_per_slip"] = seconds * 1000;
  state.counters["under_50ms"] = seconds < 0.050 ? 1 : 0;
  state.counters["ratio_to_a_tenth"] = seconds / SlipSeconds(letters / 10, 20);
}
BENCHMARK(BM_SlipLineWithoutABlank)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
