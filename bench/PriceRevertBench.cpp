// The stock adjustments history's revert of 1,000 products to their highest recorded selling prices (two
// steps each, a price line for each step) in a store of 10,000 products and 1,000,000 TRACKQTYUPDATE lines,
// against the same revert in a store holding only those products and their own higher-priced lines,
// measured in the same run beside it ("vs_only_their_lines"). The walk reads only the lines priced above
// their product's price, by the product's price indexes; it does look at every product once, some
// microseconds each.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockHistoryCommands.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kReverted = benchsize::Rows(1000, 50);
const int kProducts = benchsize::Rows(10000, 500);
const int kLines = benchsize::Rows(1000000, 5000);
constexpr int kFirstProduct = 1000;

// Products first_id..last_id at 10.00.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'BAKERY', 'unit', 100, 0, 4, 10, 'yes');
    i = i + 1;
  end
end)SQL";

// Two lines of each product first_id..last_id on sheet 1: once at 12.00 (then 11.00), and once raised from 9.00 to 15.00.
const char* kHigherBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, PRICEUPDATE,
      PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, ADDDATE)
      values (2 * :i, 1, :i, 'Product ' || lpad(:i, 6, '0'), 0, 0, 0, true, 4, 4, 12, 11, '2026-01-10 10:00:00');
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, PRICEUPDATE,
      PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, ADDDATE)
      values (2 * :i + 1, 1, :i, 'Product ' || lpad(:i, 6, '0'), 3, 3, 0, false, 4, 4, 9, 15, '2026-02-10 10:00:00');
    i = i + 1;
  end
end)SQL";

// Lines first_id..last_id of sheet 2, of every product of the store, all at prices below the
// products' own: line n is of product first_product + mod(n * 7919, products).
const char* kOtherBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_product integer = ?,
  products integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, PRICEUPDATE,
      PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, ADDDATE)
      values (:i, 2, :first_product + mod(:i * 7919, :products), 'Line', 5, 6, -1, false, 4, 4, 8, 9,
      '2026-01-05 10:00:00');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int products, int otherLines) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    benchstore::FillInBlocks(*db, kProductsBlock, kFirstProduct, kFirstProduct + products - 1);
    Run("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
        "PROCESS_TIMESTAMP) values (1, 'Price updates 10/01/2026', 'priceUpdate', 'Complete', '2026-01-10 10:00:00', "
        "'2026-01-10 10:00:00')",
        {});
    Run("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
        "PROCESS_TIMESTAMP) values (2, 'Counts', 'qtyStockTake', 'Complete', '2026-01-05 10:00:00', "
        "'2026-01-05 10:00:00')",
        {});
    benchstore::FillInBlocks(*db, kHigherBlock, kFirstProduct, kFirstProduct + kReverted - 1);
    // The other lines take keys above the reverted products' own. Written without waiting for the disk at
    // every page: the revert is then measured with the store's own write mode again.
    const int first = 2 * (kFirstProduct + kReverted) + 10;
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
      for (int from = first; from < first + otherLines; from += 50000)
        Run(kOtherBlock, {from, std::min(first + otherLines - 1, from + 49999), kFirstProduct, products});
    });
    Run("execute block as declare i bigint; begin i = gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, " +
            QString::number(first + otherLines + 10) + "); i = gen_id(GEN_STOCKTAKES_STOCKTAKEID, 10); end",
        {});
    Run("set statistics index I_TRACKQTYUPDATE_PID_RETAILNEW", {});
    Run("set statistics index I_TRACKQTYUPDATE_PID_RETAILOLD", {});
  }
  ~Store() { dmDBConnection = nullptr; }
  void Run(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  // Back to the prices and lines before the revert.
  void Reset() {
    Run("update PRODUCT set RETAILPRICE = 10 where PRODUCTID between ? and ? and RETAILPRICE <> 10",
        {kFirstProduct, kFirstProduct + kReverted - 1});
    Run("delete from TRACKQTYUPDATE where STOCKTAKEID in (select STOCKTAKEID from STOCKTAKES where STOCKTAKE = ?)",
        {stock::PriceSheetName(platform::Clock::Date())});
  }
  // The revert as the screen runs it; the milliseconds it took.
  double RevertMs() {
    dmDBConnection = db.get();
    stockcounts::RPriceRun run;
    const double ms = benchsize::Ms([&] {
      RunWriteUnit([&](const QSqlDatabase& sql) {
        stock::TStockServices services(db->QueltoDBConnection, db->MainTransaction);
        run = stockcounts::RevertToHighestPrices(services, sql, platform::Clock::Now());
      });
    });
    if (run.Changed != 2 * kReverted) {
      std::fprintf(stderr, "%d price lines written, %d expected\n", run.Changed, 2 * kReverted);
      std::abort();
    }
    return ms;
  }
};

std::unique_ptr<Store> gOnly, gBig;

void BM_RevertAThousandProductsAmongAMillionLines(benchmark::State& state) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  if (!gOnly) {
    QElapsedTimer timer;
    timer.start();
    gOnly = std::make_unique<Store>("bench_revert_only", kReverted, 0);
    gBig = std::make_unique<Store>("bench_revert_big", kProducts, kLines - 2 * kReverted);
    std::fprintf(stderr, "store of %d products and %d lines, %d products reverted, made in %.3f s\n", kProducts,
                 kLines, kReverted, timer.elapsed() / 1000.0);
    // A first run of each warms its caches.
    for (Store* s : {gOnly.get(), gBig.get()}) {
      s->RevertMs();
      s->Reset();
    }
  }
  double bigMs = 0, floorMs = 0;
  for (auto _ : state) {
    bigMs += gBig->RevertMs();
    state.PauseTiming();
    gBig->Reset();
    floorMs += gOnly->RevertMs();
    gOnly->Reset();
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_only_their_lines"] = bigMs / floorMs;
}
BENCHMARK(BM_RevertAThousandProductsAmongAMillionLines)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN(gBig.reset(), gOnly.reset())
