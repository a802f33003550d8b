// The stock-holding snapshot and "Save displayed items only" of a store of 100,000 products (each with its
// barcode, 20,000 of them with stock in a second location), each against the floor of 100,000 plain line
// inserts in one transaction, measured in the same run ("vs_plain_insert"). Both run as the program runs
// them: the snapshot's unit on a worker with its own connection; the listed products copied from the list's
// query and then written on such a worker.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/StockSheetSave.h"
#include "pos/stockservices/StockSnapshot.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kLocated = benchsize::Rows(20000, 400);

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
                         VATINC, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 17) - 2, 0, 4 + mod(:i, 9),
            10 + mod(:i, 13), iif(mod(:i, 3) = 0, 'no', 'yes'), iif(mod(:i, 20) = 5, true, false));
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (:i, :i, '6001' || :i, 'Bar C');
    i = i + 1;
  end
end)SQL";

const char* kLocationsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (:i, :i * 5, 'BACK STORE', mod(:i, 7));
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_stock_snapshot");
    // The workers take the store's connection parameters from the program's connection module.
    dmDBConnection = db.get();
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE", "LOCATION"}, [&] {
      benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
      benchstore::FillInBlocks(*db, kLocationsBlock, 1, kLocated);
    });
    std::fprintf(stderr, "%d products and %d location rows made in %.3f s\n", kProducts, kLocated,
                 timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the program ends, with its folder.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// The floor: as many lines as there are products, each a plain insert of its own, in one transaction.
void PlainInserts(Store& store) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q(store.Sql());
  q.prepare("insert into TRACKQTYUPDATE (TRACKQTYID, NOTES, QTYOLD, QTYTOLD, USER_NOTE, STOCKTAKEID, ADDDATE, ADDTIME, "
            "USERID, PRODUCTID, QTY, QTYT, PRODUCTNAME, CATEGORY, ITEMCODE, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, "
            "QUANTITY, PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE, RETAILTYPE, VATINC, "
            "OTID_LINK, QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET) values (gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, 1), "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const QDateTime now = platform::Clock::Now();
  for (int i = 1; i <= kProducts; ++i) {
    const QVariantList values{QString(), 5.0, 0.0, QString(), -2, now, now, 1, i, 5.0, 0.0,
                              QString("Product %1").arg(i), QString("Category %1").arg(i % 40), QString("6001%1").arg(i),
                              0.0, "20.0000", "0", "0", 5.0, "4.0000", "4.0000", "10.0000", "10.0000", false, QString(),
                              "yes", -1, 0.0, 0.0, 0.0, 0.0};
    for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
    if (!q.exec()) std::abort();
  }
  q.finish();
  store.db->MainTransaction.Commit();
}

void Snapshot(Store&) {
  TRunSnapshot_Thread run(QString(), 1, 15, platform::Clock::Now());
  const QString error = RunWriteUnitOffThreadWaiting([&](TOffThreadUnit& unit) { run.Execute(unit); }, {});
  if (!error.isEmpty() || run.Lines != kProducts) {
    std::fprintf(stderr, "snapshot: %s (%d lines)\n", qPrintable(error), run.Lines);
    std::abort();
  }
}

// "Save displayed items only": the list's query walked into plain rows, then the sheet written off the thread.
void SaveDisplayed(Store& store) {
  TFDQuery grid(&store.db->QueltoDBConnection);
  grid.Transaction = &store.db->MainTransaction;
  grid.SQL = "select PRODUCTID as ProductID, PRODUCTNAME, CATEGORIE, QUANTITY as Quantity, QUANTITYTOTAL as "
             "QuantityTotal, COSTPRICE, RETAILPRICE, -1 as TRACKQTYID from PRODUCT order by PRODUCTNAME";
  grid.Open();
  const QList<stock::RSheetGridRow> rows = stock::CopySheetRows(grid);
  store.db->MainTransaction.Commit();
  stock::RSheetSave save;
  save.Kind = stock::SheetKindOf("snapShotItems", true);
  save.UserID = 1;
  stock::RStockSheet sheet{"snapShotItems", "Complete", TRunSnapshot_Thread::SheetName("Selected Products saved at",
                                                                                        platform::Clock::Now()),
                           "Main Store", {}, {}, {}, false};
  save.MakeSheet = [&](TOffThreadUnit& unit) {
    stock::TStockServices services(unit.Connection, unit.Transaction);
    return services.Get_StockTake_ID(sheet, -1);
  };
  stock::RSheetSaveResult result;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { result = stock::WriteSheetRows(unit, rows, save); }, {});
  if (!error.isEmpty() || result.Lines != kProducts) {
    std::fprintf(stderr, "save displayed: %s (%d lines)\n", qPrintable(error), result.Lines);
    std::abort();
  }
}

void BM_StockHoldingSnapshotOf100000Products(benchmark::State& state) {
  Store& store = TheStore();
  benchsize::AgainstFloor(state, "vs_plain_insert", [&] { Snapshot(store); }, [&] { PlainInserts(store); });
  state.SetLabel("sheet, lines and totals row on a worker, against 100,000 plain line inserts");
}
BENCHMARK(BM_StockHoldingSnapshotOf100000Products)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

void BM_SaveDisplayedItemsOf100000Products(benchmark::State& state) {
  Store& store = TheStore();
  benchsize::AgainstFloor(state, "vs_plain_insert", [&] { SaveDisplayed(store); }, [&] { PlainInserts(store); });
  state.SetLabel("list copied, sheet and lines on a worker, against 100,000 plain line inserts");
}
BENCHMARK(BM_SaveDisplayedItemsOf100000Products)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
