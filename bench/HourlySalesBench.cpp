// The items-sold screen's hourly view of one month (the hours, their products and the best sellers per
// hour) in a store of 100,000 products and 1,000,000 sold lines (half in the closed periods' tables, half
// in the current period's), against the same month on a store that holds only that month's sales,
// measured in the same run. The counter "vs_month_only" is the big store's time over the month-only
// store's: the view reads the month's sales through the sale date, so it stays near 1 however many other
// months the store holds (the goal is at most 1.5).
#include "bench/MonthOfSalesStore.h"
#include "bench/BenchMain.h"

#include <cstdio>

#include "pos/analysis/HourlySales.h"

namespace {

// The month of sales with the view this benchmark times.
struct Store : monthsales::Store {
  using monthsales::Store::Store;
  int Hourly() {
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0)), end(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    db->MainTransaction.StartTransaction();
    const analysis::RHourlySales s = analysis::ReadHourlySalesIfAny(db->QueltoDBConnection.Db(), start, end);
    db->MainTransaction.Commit();
    return int(s.Products.size() + s.Hours.size() + s.Top.size());
  }
};

Store& Big() {
  static Store store("bench_hourly_sales_big", true);
  return store;
}
Store& MonthOnly() {
  static Store store("bench_hourly_sales_month", false);
  return store;
}

void BM_HourlySalesMonth(benchmark::State& state) {
  int bigRows = 0, monthRows = 0;
  // The stores are filled before the clock runs: a single timed iteration measures the view alone.
  Big();
  MonthOnly();
  benchsize::AgainstFloor(
      state, "vs_month_only", [&] { bigRows = Big().Hourly(); }, [&] { monthRows = MonthOnly().Hourly(); });
  if (bigRows == 0 || bigRows != monthRows) state.SkipWithError("the two stores listed different months");
  state.counters["rows"] = bigRows;
}
BENCHMARK(BM_HourlySalesMonth)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
