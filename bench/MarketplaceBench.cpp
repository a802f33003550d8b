// The day's changes the inventory sends to the marketplace when it closes: the products changed today (by
// LOGDATE or STOCKDATE) read in one statement, and their stock and price records with each product's
// marketplace code. The full store holds 100,000 products with a year of change dates, 1,000 of them
// changed today; the floor is the same on a store of only those 1,000, measured beside it in each
// iteration. "vs_small_store" is the full store's time over it (goal: at most 1.5).
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "datamanager/IndexStep.h"
#include "pos/catalogue/MarketplaceUpdates.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
constexpr int kEvery = 100;  // one product in a hundred changed today
const QDate kToday(2026, 12, 28);

// Products first_id, first_id + step, ... up to last_id. Those whose id is a multiple of 100 changed today:
// by a price update, a group change or both; the others on one of the 300 days before.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, step integer = ?,
  today timestamp = ?) as
declare i integer;
declare changed timestamp;
begin
  i = first_id;
  while (i <= last_id) do begin
    changed = dateadd(-1 - mod(i, 300) day to today);
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC, LOGDATE, STOCKDATE)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 97), 0, 1, 10 + mod(:i, 7), 'yes',
      iif(mod(:i, 100) = 0 and mod(:i, 300) <> 100, dateadd(9 hour to :today), :changed),
      iif(mod(:i, 100) = 0 and mod(:i, 300) <> 0, dateadd(11 hour to :today), :changed));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    i = i + step;
  end
end)SQL";

struct Stores {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> small, full;
  std::unique_ptr<TMainForm> main;

  Stores() {
    small = Indexed(benchtill::OpenStoreCopy(dir, "marketplace_small"));
    Fill(*small, kEvery, kProducts, kEvery);
    full = Indexed(benchtill::OpenStoreCopy(dir, "marketplace_full"));
    for (int from = 1; from <= kProducts; from += 20000) Fill(*full, from, std::min(kProducts, from + 19999), 1);
    for (auto* s : {small.get(), full.get()}) s->MainTransaction.StartTransaction();
    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    // Each store read once, as a till that has been open a while has its pages.
    On(*small);
    On(*full);
  }
  // The updater's indexes, as a store in use has them.
  static std::unique_ptr<TdmDBConnection> Indexed(std::unique_ptr<TdmDBConnection> db) {
    const QString failed = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!failed.isEmpty()) std::fprintf(stderr, "index step: %s\n", qPrintable(failed));
    return db;
  }
  static void Fill(TdmDBConnection& db, int first, int last, int step) {
    db.MainTransaction.StartTransaction();
    ExecSql(db.QueltoDBConnection.Db(), kProductsBlock, {first, last, step, QDateTime(kToday, QTime(0, 0))});
    db.MainTransaction.Commit();
  }

  // The day's changes on `store` and both batches; aborts when a batch is not the day's products.
  void On(TdmDBConnection& store) {
    dmDBConnection = &store;
    const QList<inventory::RMarketplaceProduct> changed =
        inventory::ProductsChangedOn(store.QueltoDBConnection.Db(), kToday);
    const auto sku = [this](int pid) { return main->GetSKU(pid); };
    const TProductArray stock = inventory::MarketplaceRecords("qty", changed, sku);
    const TProductArray price = inventory::MarketplaceRecords("price", changed, sku);
    if (stock.size() != kProducts / kEvery || price.size() != stock.size() || stock[0].SKU != "000100") {
      std::fprintf(stderr, "%lld records of the day\n", static_cast<long long>(stock.size()));
      std::abort();
    }
  }
};

std::unique_ptr<Stores> gStores;

void BM_MarketplaceDaysChanges(benchmark::State& state) {
  if (!gStores) gStores = std::make_unique<Stores>();
  Stores& s = *gStores;
  benchsize::AgainstFloor(
      state, "vs_small_store", [&] { s.On(*s.full); }, [&] { s.On(*s.small); });
}
BENCHMARK(BM_MarketplaceDaysChanges)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN({
  if (gStores) {
    dmDBConnection = gStores->full.get();
    gStores->main.reset();
    MainForm = nullptr;
  }
  gStores.reset();
})
