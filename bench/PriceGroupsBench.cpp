// The inventory's price groups and special groups on a store of 100,000 products. The price-group view (the
// list's first page and its item count, as the screen reads them) of a group of 200 products, against the
// same group on the demo store that holds only those products ("vs_empty"); and 100,000 selected products
// put into a special group as the screen does it (one unit on a worker with its own connection), against a
// plain update of those rows writing the same columns, one prepared update per product in one transaction
// ("vs_plain_update"). Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/ScratchFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "platform/Clock.h"
#include "pos/catalogue/InventoryList.h"
#include "pos/catalogue/InventoryPriceGroups.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kGroupSize = 200;
const int kPriceGroup = 7;
const int kSpecialA = 8, kSpecialB = 9;

// Every 500th product is in the price group; the rest in none.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, every integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
                         SPECIALPRICE, SPECIALCOST, VATINC, CONSIGNMENT, PLINKEDFLAG, PERBARCODE, PRICEID, SPECIALID,
                         LOGDATE)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 17) - 2, 0, 4 + mod(:i, 9),
            10 + mod(:i, 13), 0, 0, 'yes', 'no', false, false, iif(mod(:i, :every) = 0, 7, -1), 0, current_timestamp);
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<int> ids;

  // `products` products, every `every`-th in the price group.
  Store(const QString& name, int products, int every) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    QElapsedTimer timer;
    timer.start();
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
      benchstore::WithPlainIndexesOff(db->QueltoDBConnection, "PRODUCT", [&] {
        for (int from = 1; from <= products; from += 50000) {
          db->MainTransaction.StartTransaction();
          ExecSql(Sql(), kProductsBlock, {from, std::min(products, from + 49999), every});
          db->MainTransaction.Commit();
        }
      });
      db->MainTransaction.StartTransaction();
      for (int g : {kPriceGroup, kSpecialA, kSpecialB})
        ExecSql(Sql(), "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, PRICEFLAG, SPECIALFLAG) values (?, ?, ?, ?)",
                {g, "Group " + QString::number(g), g == kPriceGroup, g != kPriceGroup});
      // A store in use has had its products changed before: the first change after the bulk fill is paid here.
      ExecSql(Sql(), "update PRODUCT set CONSIGNMENT = 'yes', LOGDATE = current_timestamp");
      db->MainTransaction.Commit();
      db->MainTransaction.StartTransaction();
      ExecSql(Sql(), "select count(*) from PRODUCT where CONSIGNMENT <> 'x'");
      db->MainTransaction.Commit();
    });
    for (int i = 1; i <= products; ++i) ids << i;
    std::fprintf(stderr, "%s: %d products made in %.3f s\n", qPrintable(name), products, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  // The price-group view as the screen reads it: the list's first page and its count.
  double ViewSeconds(int reads) {
    QList<TColumn> columns = inventory::DefaultColumns();
    inventory::TInventoryRows rows(&columns);
    inventory::RListArgs args;
    args.PriceID = QString::number(kPriceGroup);
    // The list reads its pages through the program's connection module.
    TdmDBConnection* before = dmDBConnection;
    dmDBConnection = db.get();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reads; ++i) {
      db->MainTransaction.StartTransaction();
      const inventory::RProductList list = inventory::ProductList(args, {});
      rows.Open(list);
      const inventory::RStatement count = list.Count();
      QSqlQuery q = ExecSql(Sql(), count.Sql, count.Params);
      if (!q.next() || q.value(0).toInt() != kGroupSize || rows.Count() == 0) {
        std::fprintf(stderr, "the group's products were not listed\n");
        std::abort();
      }
      q.finish();
      db->MainTransaction.Commit();
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9 / reads;
    dmDBConnection = before;
    return seconds;
  }
};

// The stores, freed (and their folders removed) before the program ends.
std::unique_ptr<Store> gEmpty, gFull, gJoin;
void Cleanup() {
  dmDBConnection = nullptr;
  gJoin.reset();
  gFull.reset();
  gEmpty.reset();
}

void BM_PriceGroupViewAmong100000Products(benchmark::State& state) {
  // Made once for every repetition.
  if (!gEmpty) gEmpty = std::make_unique<Store>("bench_price_groups_demo", kGroupSize, 1);
  if (!gFull) gFull = std::make_unique<Store>("bench_price_groups_full", kProducts, kProducts / kGroupSize);
  Store& empty = *gEmpty;
  Store& full = *gFull;
  const int reads = benchsize::Quick() ? 1 : 20;
  empty.ViewSeconds(1);  // statements prepared, pages read
  full.ViewSeconds(1);
  double big = 0, small = 0;
  for (auto _ : state) {
    big += full.ViewSeconds(reads);
    small += empty.ViewSeconds(reads);
  }
  const double runs = double(state.iterations());
  state.counters["ms"] = big / runs * 1e3;
  state.counters["demo_store_ms"] = small / runs * 1e3;
  state.counters["vs_empty"] = big / small;
  state.SetLabel("a price group of 200 among 100,000 products, against the same group on the demo store");
}
BENCHMARK(BM_PriceGroupViewAmong100000Products)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

Store& TheStore() {
  if (!gJoin) {
    gJoin = std::make_unique<Store>("bench_price_groups", kProducts, kProducts / kGroupSize);
    // The workers take the store's connection parameters from the program's connection module.
    dmDBConnection = gJoin->db.get();
  }
  return *gJoin;
}

// Reads every product once, outside the timings: the old versions the last run left are cleaned up here,
// so that each timed run starts from the same store and neither pays for the other's garbage.
void Sweep(Store& store) {
  store.db->MainTransaction.StartTransaction();
  ExecSql(store.Sql(), "select count(*) from PRODUCT where SPECIALID <> -5");
  store.db->MainTransaction.Commit();
}

void BM_100000SelectedIntoASpecialGroup(benchmark::State& state) {
  Store& store = TheStore();
  int group = kSpecialA;
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Sweep(store);
    group = group == kSpecialA ? kSpecialB : kSpecialA;
    state.ResumeTiming();
    measuredMs += benchsize::Ms([&] {
      const QDateTime now = platform::Clock::Now();
      const QString error = RunWriteUnitOffThreadWaiting(
          [&](TOffThreadUnit& unit) {
            const inventory::RMembership r = inventory::JoinSpecialGroup(
                unit.Db(), group, store.ids, now, [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
            if (r.Changed != kProducts) std::abort();
          },
          {});
      if (!error.isEmpty()) {
        std::fprintf(stderr, "unit failed: %s\n", qPrintable(error));
        std::abort();
      }
    });
    state.PauseTiming();
    Sweep(store);
    group = group == kSpecialA ? kSpecialB : kSpecialA;
    // The floor: the same columns, each product by a prepared update of its own, in one transaction.
    floorMs += benchsize::Ms([&] {
      store.db->MainTransaction.StartTransaction();
      QSqlQuery q(store.Sql());
      q.prepare("update PRODUCT set SPECIALID = ?, SPECIALPRICE = RETAILPRICE, SPECIALCOST = COSTPRICE, LOGDATE = ? "
                "where PRODUCTID = ?");
      const QDateTime now = platform::Clock::Now();
      for (int id : store.ids) {
        q.bindValue(0, group);
        q.bindValue(1, now);
        q.bindValue(2, id);
        if (!q.exec()) std::abort();
      }
      q.finish();
      store.db->MainTransaction.Commit();
    });
    state.ResumeTiming();
  }
  state.counters["ms"] = measuredMs / double(state.iterations());
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_plain_update"] = measuredMs / floorMs;
  state.SetLabel("SPECIALID, special price and cost, LOGDATE on a worker, against 100,000 plain updates of them");
}
BENCHMARK(BM_100000SelectedIntoASpecialGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(Cleanup())
