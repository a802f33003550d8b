// The stock step of the tender's final save: a 20-line sale of recipe products (each made of 5 components,
// each of those of 5 more, three levels: 155 components a line) in a store of 100,000 products, taken out
// and committed. Reported against the floor of storing a sale, 20 plain inserts in one transaction
// (as in GeneratorKeysBench), measured on the same store: the counter "ratio_to_floor" per sale, and
// "per_row_vs_insert_floor", the cost of one changed stock row (with its log row) against one row of the
// floor. The store keeps forced writes on, as a till's does; ASYNC=1 in the environment turns them off to
// show the CPU cost alone.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/sales/StockDeduction.h"
#include "shared/DBConnectionModU.h"

namespace {

// Components are products 1001 to 4100.
const int kProducts = benchsize::Rows(100000, 5000);
const int kLines = 20;
const int kFanOut = 5;
const int kDepth = 3;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE, VATINC)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 100000, 0, 5, 10, 'yes');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TStockChangeLog> log;
  TOpenSale sale;
  int changedRows = 0;  // stock rows one sale changes: its products and their components

  Store() {
    path = dir.path() + "/stock.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    if (qEnvironmentVariableIsSet("ASYNC")) benchserver::RunTool("gfix", {"-user", "SYSDBA", "-write", "async", path});
    db = benchstore::OpenStore(path, "bench_stock");
    log = std::make_unique<TStockChangeLog>(db->QueltoDBConnection);
    Fill();
  }

  void Fill() {
    QElapsedTimer timer;
    timer.start();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    db->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(sql, kProductsBlock, {from, std::min(kProducts, from + 19999)});
    // Each sold product (1..20) heads its own tree of components, numbered from 1001 on.
    QSqlQuery link(sql);
    link.prepare("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, PACK) values (?, ?, ?, ?, 'units', false)");
    int next = 1000;
    int linkId = 0;
    for (int top = 1; top <= kLines; ++top) {
      QList<int> level{top};
      for (int depth = 0; depth < kDepth; ++depth) {
        QList<int> children;
        for (int parent : level)
          for (int k = 0; k < kFanOut; ++k) {
            const int child = ++next;
            link.addBindValue(++linkId);
            link.addBindValue(parent);
            link.addBindValue(child);
            link.addBindValue(0.5);
            if (!link.exec()) throw std::runtime_error(link.lastError().text().toStdString());
            children << child;
          }
        level = children;
      }
    }
    link.finish();
    db->MainTransaction.Commit();
    for (int top = 1; top <= kLines; ++top) {
      RProductDetails line;
      line.PID_Array = top;
      line.Q_Array = 1;
      line.P_NameArray = "Product";
      sale.ProductsSold << line;
    }
    sale.opentable_ID_Var = 1;
    changedRows = kLines + linkId;
    std::fprintf(stderr, "store of %d products, %d recipe links made in %.3f s\n", kProducts, linkId,
                 timer.elapsed() / 1000.0);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// One sale's worth of plain inserts in one transaction, committed.
void InsertFloorOnce(Store& store) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q(store.db->QueltoDBConnection.Db());
  q.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTID, UNIT, RETAILPRICE, COSTPRICE, PRODUCTNAME) values (?, ?, ?, ?, ?)");
  for (int i = 0; i < kLines; ++i) {
    q.addBindValue(i);
    q.addBindValue("each");
    q.addBindValue("12.5000");
    q.addBindValue("7.2500");
    q.addBindValue("Sourdough loaf");
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
  }
  q.finish();
  store.db->MainTransaction.Commit();
}

double FloorSeconds() {
  static const double seconds = [] {
    Store& store = TheStore();
    for (int i = 0; i < 5; ++i) InsertFloorOnce(store);
    const int runs = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) InsertFloorOnce(store);
    return timer.nsecsElapsed() / 1e9 / runs;
  }();
  return seconds;
}

void BM_InsertFloor(benchmark::State& state) {
  Store& store = TheStore();
  for (auto _ : state) InsertFloorOnce(store);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_InsertFloor)->Unit(benchmark::kMillisecond);

void BM_FinalSaveStockDeduction(benchmark::State& state) {
  Store& store = TheStore();
  FloorSeconds();  // warms the floor's table up
  TStockDeduction deduction(store.db->QueltoDBConnection, store.db->MainTransaction, *store.log);
  deduction.QtyAdjuFromLocation = false;
  deduction.gBatchTracking = false;
  double total = 0, floorTotal = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    store.db->MainTransaction.StartTransaction();
    deduction.DeductSale(store.sale, -1);
    store.db->MainTransaction.Commit();
    total += timer.nsecsElapsed() / 1e9;
    // The floor between the sales, so that both see the same load on the machine.
    state.PauseTiming();
    timer.restart();
    InsertFloorOnce(store);
    floorTotal += timer.nsecsElapsed() / 1e9;
    state.ResumeTiming();
  }
  const double perSale = total / double(state.iterations());
  const double floor = floorTotal / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["floor_ms"] = floor * 1000;
  state.counters["ratio_to_floor"] = perSale / floor;
  state.counters["per_row_vs_insert_floor"] = (perSale / store.changedRows) / (floor / kLines);
  state.SetLabel("20 lines x 155 recipe components, 100,000 products");
}
BENCHMARK(BM_FinalSaveStockDeduction)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(5);
});

}  // namespace

QUELTO_BENCHMARK_MAIN()
