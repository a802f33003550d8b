// The inventory's bulk field commands on a store of 100,000 products: a flag set on 100,000 selected
// products, and "Clear All Last COUNT" on 100,000 listed ones (the list's statement read on the worker
// first), each run as the screen runs it (one unit on a worker with its own connection), against the floor
// of a plain update of those rows: one prepared update per product in one transaction, measured in the
// same run ("vs_plain_update"); the floor writes the same columns (the value and LOGDATE).
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/ScratchFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <memory>
#include <QtSql/QSqlQuery>

#include "datamanager/IndexStep.h"
#include "platform/Clock.h"
#include "pos/catalogue/InventoryFlags.h"
#include "pos/catalogue/InventoryList.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
                         VATINC, CONSIGNMENT, PLINKEDFLAG, STOCKDATE)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 17) - 2, 0, 4 + mod(:i, 9),
            10 + mod(:i, 13), 'yes', 'no', false, current_timestamp);
    i = i + 1;
  end
end)SQL";

// Leaves the products with no old row versions, so that a timed run does not pay for the garbage the run
// before it left. The first transaction a connection starts after another connection's commit collects none
// of the versions that commit made old (its record statistics show no purges), so an empty transaction comes
// first; the read then meets every row and removes the versions no transaction can see any more.
void CollectOldVersions(TdmDBConnection& db) {
  db.MainTransaction.StartTransaction();
  db.MainTransaction.Commit();
  db.MainTransaction.StartTransaction();
  QSqlQuery sweep = ExecSql(db.QueltoDBConnection.Db(), "select count(*) from PRODUCT where CONSIGNMENT <> 'x'");
  if (!sweep.next()) std::abort();
  sweep.finish();
  db.MainTransaction.Commit();
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<int> ids;

  Store() {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_inventory_flags");
    // The workers take the store's connection parameters from the program's connection module.
    dmDBConnection = db.get();
    QElapsedTimer timer;
    timer.start();
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
      benchstore::WithPlainIndexesOff(db->QueltoDBConnection, "PRODUCT",
                                      [&] { benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts); });
      // A store in use has had its products changed before: the rows' first change after the bulk fill
      // (which moves rows out of the packed pages) and its garbage are paid here, not by whichever run comes
      // first.
      db->MainTransaction.StartTransaction();
      ExecSql(Sql(), "update PRODUCT set CONSIGNMENT = 'yes', LOGDATE = current_timestamp");
      db->MainTransaction.Commit();
      CollectOldVersions(*db);
    });
    for (int i = 1; i <= kProducts; ++i) ids << i;
    std::fprintf(stderr, "%d products made in %.3f s\n", kProducts, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the program ends, so that its folder (the store file) is removed.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// The floor: each product's column and change stamp written by a prepared update of its own, in one
// transaction.
void PlainUpdates(Store& store, const char* sql, const QVariant& value) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q(store.Sql());
  q.prepare(sql);
  const QDateTime now = platform::Clock::Now();
  for (int id : store.ids) {
    q.bindValue(0, value);
    q.bindValue(1, now);
    q.bindValue(2, id);
    if (!q.exec()) std::abort();
  }
  q.finish();
  store.db->MainTransaction.Commit();
}

void RunOffThread(const std::function<void(TOffThreadUnit&)>& work) {
  const QString error = RunWriteUnitOffThreadWaiting(work, {});
  if (!error.isEmpty()) {
    std::fprintf(stderr, "unit failed: %s\n", qPrintable(error));
    std::abort();
  }
}

void BM_FlagOn100000SelectedProducts(benchmark::State& state) {
  Store& store = TheStore();
  bool yes = true;
  benchsize::AgainstFloor(
      state, "vs_plain_update",
      [&] {
        const QString value = yes ? "yes" : "no";
        yes = !yes;
        RunOffThread([&](TOffThreadUnit& unit) {
          const QList<int> missing = inventory::SetProductsField(
              unit.Db(), {inventory::TProductField::Consignment, value, true}, store.ids,
              [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
          if (!missing.isEmpty()) std::abort();
        });
      },
      [&] { PlainUpdates(store, "update PRODUCT set CONSIGNMENT = ?, LOGDATE = ? where PRODUCTID = ?", yes ? "yes" : "no"); });
  state.SetLabel("CONSIGNMENT and LOGDATE on a worker, against 100,000 plain updates of the flag and LOGDATE");
}
BENCHMARK(BM_FlagOn100000SelectedProducts)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

void BM_ClearAllLastCountOf100000Listed(benchmark::State& state) {
  Store& store = TheStore();
  const inventory::RProductList list = inventory::ProductList({}, {});
  // Both sides start clean: the old versions one side leaves are collected, untimed, before the other runs.
  // Without that the floor's transaction (the main connection's first after the worker's commit) passes
  // every old version by, and the next list read removes two generations of them inside the timed run.
  CollectOldVersions(*store.db);
  benchsize::AgainstTimedFloor(
      state, "floor_ms", "vs_plain_update",
      [&] {
        return benchsize::Ms([&] {
          RunOffThread([&](TOffThreadUnit& unit) {
            const QList<int> listed = inventory::ListedProducts(unit.Db(), list);
            if (listed.size() != kProducts) std::abort();
            inventory::SetProductsField(
                unit.Db(), {inventory::TProductField::StockDate, QVariant(QMetaType(QMetaType::QDateTime)), true},
                listed, [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
          });
        });
      },
      [&] {
        CollectOldVersions(*store.db);
        const double ms = benchsize::Ms([&] {
          PlainUpdates(store, "update PRODUCT set STOCKDATE = ?, LOGDATE = ? where PRODUCTID = ?",
                       QVariant(QMetaType(QMetaType::QDateTime)));
        });
        CollectOldVersions(*store.db);
        return ms;
      });
  state.SetLabel("list read and STOCKDATE, LOGDATE cleared on a worker, against 100,000 plain updates of STOCKDATE and LOGDATE");
}
BENCHMARK(BM_ClearAllLastCountOf100000Listed)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
