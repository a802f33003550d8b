// Listing a month of production runs on the Manufacture screen's history page (the runs of the period,
// newest first, and the lines of the first with their running cost) in a store of 100,000 runs and
// 1,000,000 run lines, against the same month in a store holding only that month's runs ("vs_month"). The
// runs are read along the creation-time index and the lines along the run's, so the page costs the same
// however many runs the store keeps.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/core/DBGrid.h"
#include "pos/purchasing/ManufactureReports.h"
#include "shared/FDConnection.h"

namespace {

const int kRuns = benchsize::Rows(100000, 1000);
const int kSpacing = 2592 * (100000 / kRuns);  // seconds between two runs: eight years and a bit in all
const QDateTime kStart(QDate(2018, 1, 1), QTime(0, 0));
const QDateTime kFrom(QDate(2025, 1, 1), QTime(0, 0));
const QDateTime kTo(QDate(2025, 1, 31), QTime(23, 59, 59));

// Runs first_id..last_id, ten lines each (every third a cost line).
const char* kRunsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, spacing integer = ?) as
declare s integer;
declare l integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_PRODUCTID, MAN_STATUS, MAN_CLIENTID, MAN_YIELD, MAN_QTY,
      MAN_VALUE, MAN_FOR_ID, MAN_FOR_NAME, MAN_DESCRIPTION, MAN_CREATED, MAN_GP, MAN_MARKUP, MAN_RETAIL)
    values (:s, 'MAN' || :s, mod(:s, 50) + 1, 'produced', -1, false, 4, 40, 1, 'Formula', 'Run ' || :s,
      dateadd(:s * :spacing second to timestamp '2018-01-01 00:00:00'), 25, 33, 60);
    l = 0;
    while (l < 10) do begin
      insert into MANUFACTURE_BOM (MBOM_ID, MBOM_MAN_ID, MBOM_PID, MBOM_PNAME, MBOM_QTY, MBOM_ACTUAL, MBOM_QTYVAR,
        MBOM_COST, MBOM_TYPE)
      values (10 * :s + :l, :s, iif(mod(:l, 3) = 2, -1, mod(:s + :l, 50) + 1), 'Item ' || :l, 0.5, 0.5, 0, 2.5,
        iif(mod(:l, 3) = 2, 'variable cost', 'fixed cost'));
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Product ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// The runs of a range, a block at a time.
void FillRuns(TdmDBConnection& db, int first, int last) {
  for (int from = first; from <= last; from += 2000) {
    db.MainTransaction.StartTransaction();
    ExecSql(db.QueltoDBConnection.Db(), kRunsBlock, {from, std::min(last, from + 1999), kSpacing});
    db.MainTransaction.Commit();
  }
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_run_history_big" : "bench_run_history_month");
    benchstore::FillInBlocks(*db, kProductsBlock, 1, 50);
    if (big) {
      FillRuns(*db, 1, kRuns);
    } else {
      // Only the runs the month holds.
      FillRuns(*db, int((kStart.secsTo(kFrom) + kSpacing - 1) / kSpacing), int(kStart.secsTo(kTo) / kSpacing));
    }
  }
  QSqlDatabase Sql() const { return db->QueltoDBConnection.Db(); }
};

// What the page does: the month's runs, then the lines of the run in front.
int ListMonth(Store& store) {
  store.db->MainTransaction.StartTransaction();
  TClientDataSet runs, lines;
  manufacturing::LoadHistory(store.Sql(), kFrom, kTo, runs);
  if (!runs.IsEmpty()) manufacturing::LoadHistoryLines(store.Sql(), runs.Value(0, runs.FieldIndex("MAN_ID")).toInt(), lines);
  store.db->MainTransaction.Commit();
  return lines.RecordCount() == 10 ? runs.RecordCount() : -1;
}

void BM_RunHistory(benchmark::State& state) {
  static Store big(true);
  static Store month(false);
  const int listed = ListMonth(big);
  if (listed <= 0 || listed != ListMonth(month)) {
    state.SkipWithError("the two stores list different months");
    return;
  }
  state.counters["runs"] = listed;
  benchsize::AgainstFloor(state, "vs_month", [&] { benchmark::DoNotOptimize(ListMonth(big)); },
                          [&] { benchmark::DoNotOptimize(ListMonth(month)); });
}
BENCHMARK(BM_RunHistory)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
