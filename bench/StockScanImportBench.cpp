// The scanner-file import: 2,000 records (a barcode and a count each) onto a pending stock take of 2,000
// lines, one per product, against the plain insert of the same 2,000 lines, measured beside it in the same
// run ("vs_plain_insert"). Both run in one transaction that is rolled back, so every run finds the same
// sheet.
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "platform/Clock.h"
#include "pos/stockcounts/StockScan.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kRecords = benchsize::Rows(2000, 100);
constexpr int kFirstProduct = 1000;
constexpr int kSheet = 1;

// The '700' barcode with the id padded to seven digits is the code the scanner text repeats, so
// product 1000 is found as 7000001000. Each sheet line takes its product's id as TRACKQTYID and
// starts with a count of 0 against an old quantity of 100.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'BAKERY', 'unit', 100, 0, 4, 10, 'yes');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '700' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', 'IC' || :i);
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTYOLD, QTYTOLD, QTY, QTYT, QTYVAR)
    values (:i, 1, :i, 'Product ' || lpad(:i, 6, '0'), 100, 100, 0, 0, 0);
    i = i + 1;
  end
end)SQL";

struct Store {
  // Declared before db so that it is destroyed after it: the connection goes first, then the
  // folder holding its database file.
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString file;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_scan_import");
    db->MainTransaction.StartTransaction();
    ExecSql(Db(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, "
            "HIDESTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, LOCKSTOCKTAKE) values (1, 'Count', 'qtyStockTake', "
            "'Pending', 'MAIN STORE', '', false, ?, ?, true)",
            {platform::Clock::Now(), platform::Clock::Now()});
    db->MainTransaction.Commit();
    benchstore::FillInBlocks(*db, kProductsBlock, kFirstProduct, kFirstProduct + kRecords - 1);
    db->MainTransaction.StartTransaction();
    // The filled lines took ids from 1000 up without drawing on the generator, so it is moved well
    // past them; an id drawn from it later cannot meet one of theirs.
    ExecSql(Db(), "set generator GEN_TRACKQTYUPDATE_TRACKQTYID to 100000");
    db->MainTransaction.Commit();
    // One record per product, the counts cycling from 1 to 5: i = 7 gives "7000001007,3".
    for (int i = 0; i < kRecords; ++i)
      file += QString("700%1,%2\r\n").arg(kFirstProduct + i, 7, 10, QChar('0')).arg(1 + i % 5);
  }
  QSqlDatabase Db() { return db->QueltoDBConnection.Db(); }

  // Returns the time of ImportScannerText alone; starting the transaction, filling in the sheet
  // and rolling back stay outside the measurement.
  double ImportMs() {
    db->MainTransaction.StartTransaction();
    stock::TStockServices services(db->QueltoDBConnection, db->MainTransaction);
    services.UserID = 1;
    stockcounts::RScanSheet sheet;
    sheet.SheetID = kSheet;
    sheet.Kind = "qtyStockTake";
    sheet.Location = "MAIN STORE";
    stockcounts::RImportResult result;
    const double ms = benchsize::Ms([&] {
      result = stockcounts::ImportScannerText(Db(), services, sheet, "scanner.txt", file, platform::Clock::Now(), {});
    });
    db->MainTransaction.Rollback();
    // A full run of 2,000 records must log 2,003 lines and no error. Anything else aborts, so a
    // run that turned records away cannot pass as a fast one.
    if (result.Errors != 0 || result.Log.size() != kRecords + 3) {
      std::fprintf(stderr, "%d errors in %d log lines\n", result.Errors, int(result.Log.size()));
      std::abort();
    }
    return ms;
  }
  // The same lines as one plain insert each, through one prepared statement.
  double InsertMs() {
    db->MainTransaction.StartTransaction();
    const double ms = benchsize::Ms([&] {
      // The query lives inside the timed lambda, so preparing it counts towards the floor and it
      // is destroyed before the rollback.
      QSqlQuery q(Db());
      q.prepare("insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTYOLD, QTYTOLD, QTY, "
                "QTYT, QTYVAR) values (?, ?, ?, ?, 100, 100, ?, ?, 0)");
      for (int i = 0; i < kRecords; ++i) {
        // Ids from 200000 lie clear of the filled lines, and the rollback frees them for the next
        // call.
        q.addBindValue(200000 + i);
        q.addBindValue(kSheet);
        q.addBindValue(kFirstProduct + i);
        q.addBindValue(QString("Product %1").arg(kFirstProduct + i, 6, 10, QChar('0')));
        q.addBindValue(1 + i % 5);
        q.addBindValue(1 + i % 5);
        if (!q.exec()) std::abort();
      }
    });
    db->MainTransaction.Rollback();
    return ms;
  }
};

std::unique_ptr<Store> gStore;

void BM_Import2000RecordsOntoA2000LineSheet(benchmark::State& state) {
  // The clock must be fixed before the store is built, because the constructor stamps the sheet
  // with Clock::Now().
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  if (!gStore) {
    gStore = std::make_unique<Store>();
    // One untimed run of each, so that first-use costs stay out of the figures.
    gStore->ImportMs();
    gStore->InsertMs();
  }
  double importMs = 0, insertMs = 0;
  for (auto _ : state) {
    importMs += gStore->ImportMs();
    state.PauseTiming();
    insertMs += gStore->InsertMs();
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = insertMs / double(state.iterations());
  // A ratio of the two sums, which needs no division by the iterations: 300 ms of imports over 100
  // ms of inserts gives 3.
  state.counters["vs_plain_insert"] = importMs / insertMs;
}
BENCHMARK(BM_Import2000RecordsOntoA2000LineSheet)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
