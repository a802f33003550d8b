// ZRA stock reports on a store copy. BM_ReportStockSheet: a stock sheet's movement read from the store,
// built and written as its two documents, for a sheet of 10,000 lines beside one of 100 lines on the same
// store; "vs_100_lines" is its time per line against the small sheet's, about 1 while the time per line
// stays flat. BM_RegisterAmong100000: registering a document in ZRA_COUNTER once it holds 100,000 rows;
// "vs_empty_table" is its time against the same registrations in the empty table earlier in the run.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/FDConnection.h"

namespace {

const int kBigSheet = benchsize::Rows(10000, 500);
constexpr int kSmallSheet = 100;
const int kCounterRows = benchsize::Rows(100000, 2000);
constexpr int kRegistrations = 200;

// A sheet of `lines` products, each counted with a difference; one product in fifty has no item code.
const char* kSheetBlock = R"SQL(execute block (sheet integer = ?, first_id integer = ?, lines integer = ?) as
declare i integer;
begin
  insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, DATE_STOCKTAKE)
  values (:sheet, 'Sheet ' || :sheet, 'qtyStockTake', timestamp '2026-12-02 18:00:00');
  i = 0;
  while (i < lines) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, UNIT, VATINC)
    values (:first_id + :i, 'Product ' || (:first_id + :i), 'CAT' || mod(:i, 40), mod(:i, 17) + 0.5, 'unit', 'yes');
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, ITEMCODE, CATEGORY, PRODUCTNAME, QTYVAR)
    values (:first_id + :i, :sheet, :first_id + :i, iif(mod(:i, 50) = 0, '', 'ZM' || (:first_id + :i)),
      'CAT' || mod(:i, 40), 'Product ' || (:first_id + :i), mod(:i, 7) - 3);
    i = i + 1;
  end
end)SQL";

const char* kCounterBlock = R"SQL(execute block (rows_ integer = ?) as
declare i integer;
begin
  i = 0;
  while (i < rows_) do begin
    insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE, ZAC_DATECREATED)
    values (-1, 1000000 + :i, iif(mod(:i, 3) = 0, 'sale', iif(mod(:i, 3) = 1, 'po', 'stocktake')), current_timestamp);
    i = i + 1;
  end
end)SQL";

struct RStore {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db = benchtill::OpenStoreCopy(dir, "zrastock");
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  void Run(const char* sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), sql, params);
    db->MainTransaction.Commit();
  }
};

R_ZambiaZRA_Auth Auth() {
  R_ZambiaZRA_Auth a;
  a.TPIN = "1002623668";
  a.Branch = "000";
  return zra::ReportSettings(a);
}

// One report of sheet `pID` as the main form prepares it: its counter row, its lines, its documents.
double ReportSeconds(RStore& store, int pID) {
  QElapsedTimer t;
  t.start();
  store.db->MainTransaction.StartTransaction();
  zra::TZRAStockReport report(store.Sql());
  const std::optional<int> sarNo = report.MovementNumber(zra::kCounterStockTake, pID);
  const zra::RStockMovementSource source = report.StockSheet(pID, QStringLiteral("06"));
  const R_ZambiaZRA_POS element = report.Element(Auth(), sarNo.value_or(0), source);
  store.db->MainTransaction.Commit();
  QString error;
  const std::optional<QString> movement = zra::Document(TZRADocument::StockItems, Auth(), {element}, 0, error);
  const std::optional<QString> master =
      zra::Document(TZRADocument::StockMasterAfterItems, Auth(), {element}, 0, error);
  if (!movement || !master || source.Lines.isEmpty()) {
    std::fprintf(stderr, "the report of sheet %d was not built: %s\n", pID, qPrintable(error));
    std::abort();
  }
  return double(t.nsecsElapsed()) / 1e9;
}

void BM_ReportStockSheet(benchmark::State& state) {
  RStore store;
  store.Run(kSheetBlock, {1, 100000, kSmallSheet});
  store.Run(kSheetBlock, {2, 200000, kBigSheet});
  zra::RegisterMovement(zra::kCounterStockTake, 1);
  zra::RegisterMovement(zra::kCounterStockTake, 2);
  ReportSeconds(store, 1);  // statements prepared, pages read
  ReportSeconds(store, 2);
  double big = 0, small = 0;
  for (auto _ : state) {
    big += ReportSeconds(store, 2);
    small += ReportSeconds(store, 1);
  }
  const double runs = double(state.iterations());
  const double perBig = big / runs / kBigSheet, perSmall = small / runs / kSmallSheet;
  state.counters["us_per_line"] = perBig * 1e6;
  state.counters["small_sheet_us_per_line"] = perSmall * 1e6;
  state.counters["vs_100_lines"] = perBig / perSmall;
}
BENCHMARK(BM_ReportStockSheet)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

double RegisterSeconds(int pFirst) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kRegistrations; ++i) zra::RegisterMovement(zra::kCounterSale, pFirst + i);
  return double(t.nsecsElapsed()) / 1e9 / kRegistrations;
}

void BM_RegisterAmong100000(benchmark::State& state) {
  RStore store;
  RegisterSeconds(1);  // statements prepared
  const double empty = RegisterSeconds(10000);
  store.Run(kCounterBlock, {kCounterRows});
  int next = 20000;
  double full = 0;
  for (auto _ : state) {
    full += RegisterSeconds(next);
    next += kRegistrations;
  }
  const double each = full / double(state.iterations());
  state.counters["us_per_registration"] = each * 1e6;
  state.counters["empty_table_us"] = empty * 1e6;
  state.counters["vs_empty_table"] = each / empty;
}
BENCHMARK(BM_RegisterAmong100000)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
