// The ZRA import review's linked items: a task of 50 imported items linked by name to their products and
// item codes, read in a store of 100,000 products (each with an item code) against the same read in a
// store that holds only the 50 linked products; "vs_empty_store" is their ratio, at most 1.5 while the
// name match goes through its index.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "pos/fiscal/ZRAImports.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
constexpr int kItems = 50;
constexpr int kReads = 50;

// Products first_id..last_id, each with an item code.
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY) values (:i, 'Product ' || :i, 'CAT' || mod(:i, 40), 3);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Stock C', 'ZM' || :i);
    i = i + 1;
  end
end)SQL";

// One fetch whose task T1 names the first `items` products in capitals (and a task T2 beside it).
const char* kFetchBlock = R"SQL(execute block (items integer = ?) as
declare i integer;
begin
  i = 1;
  while (i <= items) do begin
    insert into ZRA_IMPORTS (ZRI_ID, ZRI_GUID, ZRI_CREATED, ZRI_TASKCD, ZRI_DCLDE, ZRI_ITEMSEQ, ZRI_ITEMNM, ZRI_QTY)
    values (-1, '{BENCH}', current_timestamp, iif(mod(:i, 5) = 0, 'T2', 'T1'), '20261130', :i, upper('Product ' || :i), 4);
    i = i + 1;
  end
end)SQL";

struct RStore {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  RStore(const char* name, int products) : db(benchtill::OpenStoreCopy(dir, name)) {
    Run(kProductBlock, {1, kItems});
    for (int from = kItems + 1; from <= products; from += 50000)
      Run(kProductBlock, {from, std::min(products, from + 49999)});
    Run(kFetchBlock, {kItems});
  }
  void Run(const char* sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  double ReadSeconds() {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kReads; ++i) {
      db->MainTransaction.StartTransaction();
      const QList<zra::RLinkedItem> linked = zra::LinkedItems(db->QueltoDBConnection.Db(), "{BENCH}", "T1");
      db->MainTransaction.Commit();
      if (linked.size() != kItems - kItems / 5) {
        std::fprintf(stderr, "the linked items were not found: %d\n", int(linked.size()));
        std::abort();
      }
    }
    return double(t.nsecsElapsed()) / 1e9 / kReads;
  }
};

void BM_LinkedItemsAmong100000Products(benchmark::State& state) {
  RStore empty("zraimports_empty", kItems);
  RStore full("zraimports_full", kProducts);
  empty.ReadSeconds();  // statements prepared, pages read
  full.ReadSeconds();
  double big = 0, small = 0;
  for (auto _ : state) {
    big += full.ReadSeconds();
    small += empty.ReadSeconds();
  }
  const double runs = double(state.iterations());
  state.counters["ms_per_read"] = big / runs * 1e3;
  state.counters["empty_store_ms"] = small / runs * 1e3;
  state.counters["vs_empty_store"] = big / small;
}
BENCHMARK(BM_LinkedItemsAmong100000Products)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
