// Loading a 5,000-line stock sheet on the Stock Adjustments screen (its header into the boxes, the store's
// latest movement, every line with its codes, stock and booked variance) in a store of 100,000 products and
// 1,000,000 sheet lines (the sheet and 199 older completed sheets), against loading it in a store holding
// only that sheet and its products, measured in the same run beside it ("vs_only_that_sheet").
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "platform/Clock.h"
#include "pos/stockcounts/StockTakeU.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kSheetLines = benchsize::Rows(5000, 300);
const int kProducts = benchsize::Rows(100000, 3000);
const int kOtherSheets = benchsize::Rows(199, 5);
constexpr int kFirstProduct = 1000;
constexpr int kSheet = 1;

// Products first_id..last_id, each with a barcode and an item code.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'BAKERY', 'unit', 100, 0, 4, 10, 'yes');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '700' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', 'IC' || :i);
    i = i + 1;
  end
end)SQL";

// Lines first_id..last_id of a sheet; line n counts product first_product + mod(n * 7919, products).
const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, sheet integer = ?,
  first_product integer = ?, products integer = ?, added timestamp = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, QTYOLD, QTYTOLD, QTY, QUANTITY, QTYVAR, ADDDATE,
      ADDTIME) values (:i, :sheet, :first_product + mod(:i * 7919, :products), 100, 100, 97, 97, -3, :added, :added);
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TfrmStockTake> screen;

  Store(const char* name, int products, int otherSheets) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    QElapsedTimer timer;
    timer.start();
    // A bulk load, its plain indexes rebuilt once after the rows; both stores get it, so the sheet loads on
    // each by the statistics of its own rows.
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE", "STOCKTAKES", "TRACKQTYUPDATE"}, [&] {
      benchstore::FillInBlocks(*db, kProductsBlock, kFirstProduct, kFirstProduct + products - 1);
      Sheet(kSheet, "Pending", QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
      // The sheet's products are the first of the store's, whatever else it holds.
      Lines(kSheet, 1, kSheetLines, kSheetLines, QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
      int line = kSheetLines;
      for (int s = 0; s < otherSheets; ++s) {
        const QDateTime made(QDate(2026, 1, 1).addDays(s % 60), QTime(8, 0));
        Sheet(kSheet + 1 + s, "Complete", made);
        Lines(kSheet + 1 + s, line + 1, line + kSheetLines, products, made.addSecs(600));
        line += kSheetLines;
      }
    }, benchstore::TFillIndexes::Rebuilt);
    std::fprintf(stderr, "%s store of %d products and %d sheet lines made in %.3f s\n", name, products,
                 kSheetLines * (otherSheets + 1), timer.elapsed() / 1000.0);
    dmDBConnection = db.get();
    screen = std::make_unique<TfrmStockTake>();
    screen->RefreshStockTakes(kSheet, "Pending");
    db->MainTransaction.Commit();
  }
  ~Store() {
    dmDBConnection = db.get();
    screen.reset();
    dmDBConnection = nullptr;
  }
  void Run(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  void Sheet(int id, const QString& status, const QDateTime& made) {
    Run("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, "
        "HIDESTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP, LOCKSTOCKTAKE) values (?, ?, "
        "'qtyStockTake', ?, 'MAIN STORE', '', false, ?, ?, ?, true)",
        {id, "Count " + QString::number(id), status, made, made, made.addSecs(3600)});
  }
  void Lines(int sheet, int first, int last, int products, const QDateTime& added) {
    for (int from = first; from <= last; from += 50000)
      Run(kLinesBlock, {from, std::min(last, from + 49999), sheet, kFirstProduct, products, added});
  }
  // The screen loads the sheet, as a click on its name does; the milliseconds it took.
  double LoadMs() {
    dmDBConnection = db.get();
    const double ms = benchsize::Ms([&] {
      screen->LoadSheetLines();
      db->MainTransaction.Commit();
    });
    if (screen->FDQuery1->Count() != kSheetLines) {
      std::fprintf(stderr, "%d lines listed, %d expected\n", screen->FDQuery1->Count(), kSheetLines);
      std::abort();
    }
    return ms;
  }
};

// Freed while the application still exists: the screens are widgets.
std::unique_ptr<Store> gOnly, gBig;

void BM_LoadA5000LineSheetAmongAMillionLines(benchmark::State& state) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  platform::Dialogs::Install(std::make_unique<BenchDialogs>());
  if (!gOnly) {
    gOnly = std::make_unique<Store>("bench_sheet_only", kSheetLines, 0);
    gBig = std::make_unique<Store>("bench_sheet_big", kProducts, kOtherSheets);
    std::fprintf(stderr, "store of %d products and %d sheet lines\n", kProducts, kSheetLines * (kOtherSheets + 1));
    gOnly->LoadMs();
    gBig->LoadMs();
  }
  Store& only = *gOnly;
  Store& big = *gBig;
  double bigMs = 0, floorMs = 0;
  for (auto _ : state) {
    bigMs += big.LoadMs();
    state.PauseTiming();
    floorMs += only.LoadMs();
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_only_that_sheet"] = bigMs / floorMs;
}
BENCHMARK(BM_LoadA5000LineSheetAmongAMillionLines)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((gBig.reset(), gOnly.reset()))
