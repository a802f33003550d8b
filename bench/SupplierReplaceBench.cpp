// Replacing a supplier in a store of 200,000 goods-received rows and 1,000,000 sold lines, the supplier on
// 20,000 and 100,000 of them: the two replacements (goods received, products sold), each one write unit,
// against plain updates of the same rows by their keys, also one unit each ("vs_plain_update"). The rows go back and forth between two
// suppliers, so every iteration moves as many rows on both sides.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/catalogue/InventorySuppliers.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kReceived = benchsize::Rows(200000, 4000);
const int kSold = benchsize::Rows(1000000, 20000);
// One row in ten is the replaced supplier's: the first tenth of the keys, so that the floor reaches the same
// rows through the key.
const int kReceivedMoved = kReceived / 10;
const int kSoldMoved = kSold / 10;
constexpr int kOld = 1, kNew = 2;

const char* kReceivedBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, moved integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, PRODUCTID, QUANTITY, COSTPRICE, DATERECEIVED)
    values (:i, iif(:i <= :moved, 1, 3 + mod(:i, 50)), 'INV' || (:i / 20), 1 + mod(:i, 5000), 2, 4,
            timestamp '2025-01-01 10:00:00');
    i = i + 1;
  end
end)SQL";

const char* kSoldBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, moved integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, SUPPID, PRODUCTNAME, RETAILPRICE, COSTPRICE)
    values (:i, 1 + mod(:i, 5000), iif(:i <= :moved, 1, 3 + mod(:i, 50)), 'Product', 10, 4);
    i = i + 1;
  end
end)SQL";

void Fill(TdmDBConnection& db, const char* block, int rows, int moved) {
  for (int from = 1; from <= rows; from += 50000) {
    db.MainTransaction.StartTransaction();
    ExecSql(db.QueltoDBConnection.Db(), block, {from, std::min(rows, from + 49999), moved});
    db.MainTransaction.Commit();
  }
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  Store() {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_supplier_replace");
    // The workers take the store's connection parameters from the program's connection module.
    dmDBConnection = db.get();
    QElapsedTimer timer;
    timer.start();
    // A bulk load: the measured replacements then run with forced writes and every trigger on, as before.
    benchstore::BulkFill(db->QueltoDBConnection, {"GOODSRECIEVED", "PRODUCTSSOLD"}, [&] {
      Fill(*db, kReceivedBlock, kReceived, kReceivedMoved);
      Fill(*db, kSoldBlock, kSold, kSoldMoved);
    });
    std::fprintf(stderr, "%d goods-received rows and %d sold lines made in %.3f s\n", kReceived, kSold,
                 timer.elapsed() / 1000.0);
  }
};

// Freed before the program ends, with its folder.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Unit(const std::function<void(const QSqlDatabase&)>& work) { RunWriteUnit(work); }

void Replace(int from, int to) {
  const QDateTime now = QDateTime::currentDateTime();
  Unit([&](const QSqlDatabase& db) {
    inventory::ReplaceSupplier(db, inventory::TSupplierHistory::GoodsReceived, from, to, now);
  });
  Unit([&](const QSqlDatabase& db) {
    inventory::ReplaceSupplier(db, inventory::TSupplierHistory::ProductsSold, from, to, now);
  });
}

void PlainUpdates(int to) {
  const QDateTime now = QDateTime::currentDateTime();
  Unit([&](const QSqlDatabase& db) {
    ExecSql(db, "update GOODSRECIEVED set SUPPLIERID = ?, DATALASTUPDATED = ? where GOODSID between 1 and ?",
            {to, now, kReceivedMoved});
  });
  Unit([&](const QSqlDatabase& db) {
    ExecSql(db, "update PRODUCTSSOLD set SUPPID = ? where PRODUCTSSOLDID between 1 and ?", {to, kSoldMoved});
  });
}

void BM_ReplaceSupplier(benchmark::State& state) {
  TheStore();
  // Every row rewritten once on both sides before either is timed.
  Replace(kOld, kNew);
  PlainUpdates(kOld);
  double measured = 0, floor = 0;
  for (auto _ : state) {
    measured += benchsize::Ms([] { Replace(kOld, kNew); });
    state.PauseTiming();
    floor += benchsize::Ms([] { PlainUpdates(kOld); });
    state.ResumeTiming();
  }
  state.counters["ms"] = measured / double(state.iterations());
  state.counters["floor_ms"] = floor / double(state.iterations());
  state.counters["vs_plain_update"] = measured / floor;
}
// Three iterations of some 20 s each: the figure sits near 1, far under its goal, and steady.
BENCHMARK(BM_ReplaceSupplier)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(3, 1));

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
