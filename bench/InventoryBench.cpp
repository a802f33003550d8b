// The inventory screen in a store of 100,000 products with 200,000 item codes, 50,000 location rows and
// 1,000 suppliers: opening it on all products until its first page is drawn, as "vs_empty" against the
// same on the store before its products were made; and each total row (the rows listed, the whole stock),
// worked out off the screen's thread, as "vs_aggregate" against one plain aggregate of cost and retail value
// over the same products at their holdings (own quantity and location rows), run on the screen's. Each
// figure also prints its milliseconds ("ms").
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Rows(100000, 5000);
const int kSuppliers = 1000;

const char* kSuppliersBlock = R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1000 + :i, 'Supplier ' || lpad(:i, 4, '0'));
    i = i + 1;
  end
  i = 1;
  while (i <= 50) do begin
    insert into MAKER (MAKERID, PRODUCER) values (:i, 'Make ' || :i);
    i = i + 1;
  end
end)SQL";

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3, MAKERID, CONSIGNMENT, BOM,
      PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 20), 0, 6, 10,
      iif(mod(:i, 2) = 0, 'yes', 'no'), 'no', 'no', true, 'standard', 1 + mod(:i, 50), 'no',
      iif(mod(:i, 10) = 0, 'yes', 'no'), false);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1001 + mod(:i, 1000));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    if (mod(:i, 2) = 0) then
      insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, :i, 'Back', 3);
    i = i + 1;
  end
end)SQL";

// The floor: cost and retail value of the same products at their holdings (their own quantities and
// their location rows), summed plainly, without the split by kind and VAT.
const char* kPlainAggregate =
    "select count(*), sum(P.COSTPRICE * P.QUANTITY), sum(P.RETAILPRICE * P.QUANTITY) from PRODUCT P "
    "union all select 0, sum(P.COSTPRICE * L.QUANTITY), sum(P.RETAILPRICE * L.QUANTITY) "
    "from LOCATION L join PRODUCT P on P.PRODUCTID = L.TABLEID";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  std::unique_ptr<TViewPForm> screen;
  double emptyOpen = 0;

  Store() {
    db = benchtill::OpenStoreCopy(dir, "inventory");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kSuppliersBlock, {kSuppliers});
    db->MainTransaction.Commit();
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    benchtill::StartSalesScreen(dir, main, cash);
    platform::Registry().WriteBool("inventory", "viewall", true);

    Open();  // warm up
    emptyOpen = Average([this] { Open(); }, 10);

    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(Sql(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products, %d codes, %d locations and %d suppliers made in %.1f s\n", kProducts,
                 2 * kProducts, kProducts / 2, kSuppliers, timer.elapsed() / 1000.0);
    Open();  // the new rows' pages read once
    Close();
  }

  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  void WaitTotals() {
    while (screen && screen->TotalsRunning() > 0) {
      QApplication::processEvents();
      QThread::usleep(200);
    }
  }
  // Opening on all products, until the first page is drawn; the totals that follow off the screen's
  // thread are waited for outside the time taken.
  void Open() {
    screen = std::make_unique<TViewPForm>();
    screen->resize(1024, 740);
    screen->show();
    screen->repaint();
    QApplication::processEvents();
  }
  void Close() {
    WaitTotals();
    screen.reset();
  }
  void GridTotals() {
    screen->ShowGridTotals();
    WaitTotals();
  }
  void StockTotals() {
    screen->ShowStockValueTotals();
    WaitTotals();
  }
  void Plain() {
    QSqlQuery q = ExecSql(Sql(), kPlainAggregate);
    int parts = 0;
    while (q.next()) ++parts;
    if (parts != 2) std::abort();
  }
  double Average(const std::function<void()>& work, int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      QElapsedTimer timer;
      timer.start();
      work();
      total += timer.nsecsElapsed() / 1e9;
      Close();
    }
    return total / runs;
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_OpenOnAllProducts(benchmark::State& state) {
  Store& s = TheStore();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.Open();
    total += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    s.Close();
    state.ResumeTiming();
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["vs_empty"] = each / s.emptyOpen;
}

void RunTotals(benchmark::State& state, void (Store::*work)()) {
  Store& s = TheStore();
  s.Open();
  s.WaitTotals();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    (s.*work)();
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  double floor = 0;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer timer;
    timer.start();
    s.Plain();
    floor += timer.nsecsElapsed() / 1e9 / 5;
  }
  s.Close();
  state.counters["ms"] = each * 1000;
  state.counters["vs_aggregate"] = each / floor;
}

void BM_TotalsOfTheRowsListed(benchmark::State& state) { RunTotals(state, &Store::GridTotals); }
void BM_TotalsOfAllStock(benchmark::State& state) { RunTotals(state, &Store::StockTotals); }

BENCHMARK(BM_OpenOnAllProducts)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_TotalsOfTheRowsListed)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_TotalsOfAllStock)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
