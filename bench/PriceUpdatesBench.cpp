// "Increase Price With %" on the 100,000 selected products of a store of 100,000 (each with its barcode), as
// the inventory runs it: one unit on a worker with its own connection, every product's price and its line
// on the day's price-update sheet. Against the floor of plain updates of the same prices with 100,000 plain
// line inserts in one transaction, measured in the same run ("vs_plain_update").
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <memory>

#include "datamanager/IndexStep.h"
#include "platform/Clock.h"
#include "pos/catalogue/PriceUpdates.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
                         VATINC, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 1, 0, 4 + mod(:i, 9),
            10 + mod(:i, 13), iif(mod(:i, 3) = 0, 'no', 'yes'), false);
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (:i, :i, '6001' || :i, 'Bar C');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<int> ids;

  Store() {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_price_updates");
    // The worker takes the store's connection parameters from the program's connection module.
    dmDBConnection = db.get();
    QElapsedTimer timer;
    timer.start();
    // Written without waiting for the disk at every page; the price runs are measured with the store's own
    // write mode again.
    benchstore::WithAsyncWrites(db->QueltoDBConnection,
                                [&] { benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts); });
    std::fprintf(stderr, "%d products made in %.3f s\n", kProducts, timer.elapsed() / 1000.0);
    for (int i = 1; i <= kProducts; ++i) ids << i;
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the program ends, so that its folder (the store file) is removed.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Increase(Store& store) {
  prices::RPriceRule rule;
  rule.Command = prices::TPriceCommand::IncreaseByPercent;
  rule.Column = "RetailPrice";
  rule.Value = 1;
  const QDateTime now = platform::Clock::Now();
  prices::RPriceRun run;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        run = prices::UpdatePrices(unit, rule, store.ids, 1, now, "Price updates " + now.toString("dd/MM/yyyy"));
      },
      {});
  if (!error.isEmpty() || run.Changed != kProducts) {
    std::fprintf(stderr, "increase: %s (%d changed)\n", qPrintable(error), run.Changed);
    std::abort();
  }
}

// The floor: each product's price and stamp written by a plain update, and a plain line insert each, in one
// transaction.
void PlainUpdates(Store& store) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery u(store.Sql());
  u.prepare("update PRODUCT set RETAILPRICE = ?, STOCKDATE = ? where PRODUCTID = ?");
  QSqlQuery q(store.Sql());
  q.prepare("insert into TRACKQTYUPDATE (TRACKQTYID, NOTES, QTYOLD, QTYTOLD, USER_NOTE, STOCKTAKEID, ADDDATE, ADDTIME, "
            "USERID, PRODUCTID, QTY, QTYT, PRODUCTNAME, CATEGORY, ITEMCODE, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, "
            "QUANTITY, PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE, RETAILTYPE, VATINC, "
            "OTID_LINK, QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET) values (gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, 1), "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const QDateTime now = platform::Clock::Now();
  for (int i = 1; i <= kProducts; ++i) {
    const QString price = QString::number(10 + i % 13) + ".1000";
    u.bindValue(0, price);
    u.bindValue(1, now);
    u.bindValue(2, i);
    if (!u.exec()) std::abort();
    const QVariantList values{QString(), 0.0, 0.0, QString(), -2, now, now, 1, i, 0.0, 0.0,
                              QString("Product %1").arg(i), QString("Category %1").arg(i % 40), QString("6001%1").arg(i),
                              0.0, "0", "0", "0", 0.0, "4.0000", "4.0000", "10.0000", price, true,
                              QString("RetailPrice"), "yes", -1, 0.0, 0.0, 0.0, 0.0};
    for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
    if (!q.exec()) std::abort();
  }
  u.finish();
  q.finish();
  store.db->MainTransaction.Commit();
}

void BM_IncreasePriceOf100000SelectedProducts(benchmark::State& state) {
  Store& store = TheStore();
  benchsize::AgainstFloor(state, "vs_plain_update", [&] { Increase(store); }, [&] { PlainUpdates(store); });
  state.SetLabel("prices and price-update lines on a worker, against 100,000 plain updates and line inserts");
}
BENCHMARK(BM_IncreasePriceOf100000SelectedProducts)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
