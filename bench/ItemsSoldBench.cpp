// The items-sold list of one month, per product (filter 0) and per category (filter 1), in a store of
// 100,000 products and 1,000,000 sold lines (half in the closed periods' tables, half in the current
// period's), against the same month on a store that holds only that month's sales, measured in the same
// run. The counter "vs_month_only" is the big store's time over the month-only store's: the list reads the
// month's rows through the sale date, so it stays near 1 however many other months the store holds.
#include "bench/MonthOfSalesStore.h"
#include "bench/BenchMain.h"

#include <cstdio>

#include "pos/analysis/ItemsSoldQuery.h"

namespace {

// The month of sales with the view this benchmark times.
struct Store : monthsales::Store {
  using monthsales::Store::Store;
  int List(int filter) {
    analysis::TItemsSoldState s;
    s.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    s.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    s.DataFilter = filter;
    s.PerVat = 15;
    db->MainTransaction.StartTransaction();
    const int rows = int(analysis::ReadItemsSold(db->QueltoDBConnection.Db(), analysis::BuildItemsSoldQuery(s)).Rows.size());
    db->MainTransaction.Commit();
    return rows;
  }
};

Store& Big() {
  static Store store("bench_items_sold_big", true);
  return store;
}
Store& MonthOnly() {
  static Store store("bench_items_sold_month", false);
  return store;
}

void BM_ItemsSoldMonth(benchmark::State& state) {
  const int filter = int(state.range(0));
  int bigRows = 0, monthRows = 0;
  // The stores are filled before the clock runs: a single timed iteration measures the list alone.
  Big();
  MonthOnly();
  benchsize::AgainstFloor(
      state, "vs_month_only", [&] { bigRows = Big().List(filter); }, [&] { monthRows = MonthOnly().List(filter); });
  if (bigRows == 0 || bigRows != monthRows) state.SkipWithError("the two stores listed different months");
  state.counters["rows"] = bigRows;
}
BENCHMARK(BM_ItemsSoldMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
