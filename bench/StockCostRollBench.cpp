// A new cost of a component rolled through the 20 recipes that use it, in a store of 100,000 products and
// 300,000 recipe links, through the loopback server (every statement a round trip, as at a till of a
// store with a server PC). Reported against the floor of the same roll in a store holding only those 20
// recipes and their links, measured in the same run: the counter "ratio_to_floor". The roll reads only
// the component's own links, so the ratio stays near 1 however large the store grows.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchServer.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kLinks = benchsize::Rows(300000, 6000);
const int kComponent = 1;  // used by the recipes 2..21
const int kRecipes = 20;

// The 20 recipes: each holds a quarter of the component and one of two other ingredients each.
const char* kRecipesBlock = R"SQL(execute block as
declare r integer;
begin
  r = 2;
  while (r <= 21) do begin
    insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE) values (:r * 3, :r, 1, 0.25, 4, 'units');
    insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE) values (:r * 3 + 1, :r, 100 + :r, 1, 2, 'units');
    insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE) values (:r * 3 + 2, :r, 200 + :r, 2, 1, 'units');
    r = r + 1;
  end
end)SQL";

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, SPECIALCOST, RETAILPRICE, VATINC)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 100, 0, 4, 4, 1000, 'yes');
    i = i + 1;
  end
end)SQL";

// The rest of the store's links: recipes 1001.. of three or four ingredients among 300..899, never the
// component.
const char* kOtherLinksBlock = R"SQL(execute block (first_link integer = ?, last_link integer = ?) as
declare l integer;
begin
  l = first_link;
  while (l <= last_link) do begin
    insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE)
    values (:l, 1001 + mod(:l, 99000), 300 + mod(:l * 7, 600), 0.5, 3, 'units');
    l = l + 1;
  end
end)SQL";

struct Store {
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<stock::TStockServices> services;
  bool costHigh = false;

  Store(const QString& database, const QString& name, bool whole) {
    db = std::make_unique<TdmDBConnection>(nullptr, name);
    db->QueltoDBConnection.Database = database;
    db->QueltoDBConnection.ReadCommitted = true;
    db->QueltoDBConnection.Open();
    services = std::make_unique<stock::TStockServices>(db->QueltoDBConnection, db->MainTransaction);
    QElapsedTimer timer;
    timer.start();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    if (whole) {
      for (int from = 1; from <= kProducts; from += 20000) {
        db->MainTransaction.StartTransaction();
        ExecSql(sql, kProductsBlock, {from, std::min(kProducts, from + 19999)});
        db->MainTransaction.Commit();
      }
      const int others = kLinks - 3 * kRecipes;
      for (int from = 1001; from < 1001 + others; from += 50000) {
        db->MainTransaction.StartTransaction();
        ExecSql(sql, kOtherLinksBlock, {from, std::min(1000 + others, from + 49999)});
        db->MainTransaction.Commit();
      }
    } else {
      db->MainTransaction.StartTransaction();
      ExecSql(sql, kProductsBlock, {kComponent, kComponent});
      ExecSql(sql, kProductsBlock, {2, 1 + kRecipes});
      ExecSql(sql, kProductsBlock, {102, 101 + kRecipes});
      ExecSql(sql, kProductsBlock, {202, 201 + kRecipes});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    ExecSql(sql, kRecipesBlock);
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    QSqlQuery count = ExecSql(sql, "select (select count(*) from PRODUCT), (select count(*) from MAKE) from RDB$DATABASE");
    count.next();
    std::fprintf(stderr, "%s: %d products, %d links made in %.3f s\n", qPrintable(name), count.value(0).toInt(),
                 count.value(1).toInt(), timer.elapsed() / 1000.0);
    count.finish();
    db->MainTransaction.Commit();
  }

  // What a supplier invoice line does: stores the component's new cost, rolls it, commits.
  void RollOnce() {
    costHigh = !costHigh;
    const platform::Currency cost = platform::Currency::FromString(costHigh ? u"4.4000" : u"4.0000");
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), "update PRODUCT set COSTPRICE = ? where PRODUCTID = ?",
            {cost.ToVariant(), kComponent});
    services->Make_Update_Product_Cost(kComponent, cost);
    db->MainTransaction.Commit();
  }
};

struct Stores {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<Store> floor, whole;

  Stores() {
    const auto copy = [&](const QString& name) {
      const QString path = dir.path() + "/" + name + ".fdb";
      testsupport::CopyTemplateStoreDatabase(path);
      return server.Database(path);
    };
    const QString floorPath = copy("floor"), wholePath = copy("whole");
    if (floorPath.isEmpty()) std::exit(1);  // the server said why on standard error
    floor = std::make_unique<Store>(floorPath, "bench_cost_floor", false);
    whole = std::make_unique<Store>(wholePath, "bench_cost_whole", true);
  }
  ~Stores() {
    floor.reset();
    whole.reset();
  }
};

Stores& TheStores() {
  static Stores stores;
  return stores;
}

double FloorSeconds() {
  static const double seconds = [] {
    Store& store = *TheStores().floor;
    for (int i = 0; i < benchsize::Runs(10, 1); ++i) store.RollOnce();
    const int runs = benchsize::Runs(100, 2);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) store.RollOnce();
    return timer.nsecsElapsed() / 1e9 / runs;
  }();
  return seconds;
}

void BM_CostRollOnlyThoseLinks(benchmark::State& state) {
  Store& store = *TheStores().floor;
  for (auto _ : state) store.RollOnce();
  state.SetLabel("the component and its 20 recipes alone");
}
BENCHMARK(BM_CostRollOnlyThoseLinks)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

void BM_CostRollInAFullStore(benchmark::State& state) {
  const double floor = FloorSeconds();
  Store& store = *TheStores().whole;
  for (int i = 0; i < benchsize::Runs(10, 1); ++i) store.RollOnce();
  QElapsedTimer timer;
  timer.start();
  for (auto _ : state) store.RollOnce();
  const double perRoll = timer.nsecsElapsed() / 1e9 / double(state.iterations());
  state.counters["floor_ms"] = floor * 1000;
  state.counters["ratio_to_floor"] = perRoll / floor;
  state.SetLabel("20 recipes among 100,000 products and 300,000 links");
}
BENCHMARK(BM_CostRollInAFullStore)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

}  // namespace

QUELTO_BENCHMARK_MAIN()
