// Posting a 5,000-line stock take with the time-lapse option on, 200,000 sale lines having been sold since the
// sheet was made, against posting the same sheet in the same store with no sale since ("vs_no_sale_since"):
// the movement every count is measured against is read once for all products, not once per line, so the
// sales add one grouped read to the posting. The two postings take turns; each starts from the same sheet.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "platform/Clock.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/SheetPosting.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kLines = benchsize::Rows(5000, 200);
const int kSaleLines = benchsize::Rows(200000, 2000);
constexpr int kFirstProduct = 1000;
constexpr int kSheet = 1;
const QDateTime kMade(QDate(2026, 3, 10), QTime(9, 0));
const QDateTime kSold(QDate(2026, 3, 15), QTime(12, 0));

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'BAKERY', 'unit', 100, 0, 4, 10, 'yes');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '700' || lpad(:i, 7, '0'));
    i = i + 1;
  end
end)SQL";

// Closed sales of ten lines each, every product of the sheet sold in turn.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?,
  first_product integer = ?, sold timestamp = ?) as
declare i integer;
declare p integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    if (mod(i, 10) = 1) then
      insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT) values ((:i + 9) / 10, :sold, 'closed');
    p = first_product + mod(i, products);
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
      values (:i, :p, 'Product ' || lpad(:p, 6, '0'), 'BAKERY');
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, COMMENT, INVDATE)
      values (:i, (:i + 9) / 10, :i, 1, 'closed', :sold);
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<stockcounts::RPostingLine> lines;

  Store(const char* name, bool sales) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    QElapsedTimer timer;
    timer.start();
    // The indexes are kept up row by row: the posting's plans stay those of a store filled row by row.
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"PRODUCT", "BARCODE", "STOCKTAKES", "TRACKQTYUPDATE", "OPENTABLETEMP", "PRODUCTSSOLDTEMP",
                          "SOLDLINKSTEMP"},
                         [&] { Fill(sales); });
    std::fprintf(stderr, "%s: %d products, %d sale lines made in %.3f s\n", name, kLines, sales ? kSaleLines : 0,
                 timer.elapsed() / 1000.0);
    ReadLines();
  }
  // The sheet's products, the sheet and its lines, and (if asked) the sales since it was made.
  void Fill(bool sales) {
    benchstore::FillInBlocks(*db, kProductsBlock, kFirstProduct, kFirstProduct + kLines - 1);
    Run("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, "
        "HIDESTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE, LOCKSTOCKTAKE) values (?, 'Count', 'qtyStockTake', "
        "'Pending', 'MAIN STORE', '', false, ?, ?, false)",
        {kSheet, kMade, kMade});
    Run("execute block (n integer = ?, first_product integer = ?, added timestamp = ?) as declare i integer; begin "
        "i = 1; while (i <= n) do begin insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, QTYOLD, "
        "QTYTOLD, QTY, QUANTITY, QTYVAR, ADDDATE, ADDTIME) values (:i, 1, :first_product + :i - 1, 100, 100, 97, 97, "
        "-3, :added, :added); i = i + 1; end end",
        {kLines, kFirstProduct, kMade.addSecs(600)});
    if (sales)
      for (int from = 1; from <= kSaleLines; from += 50000)
        Run(kSalesBlock, {from, std::min(kSaleLines, from + 49999), kLines, kFirstProduct, kSold});
  }
  void ReadLines() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(),
                          "select TRACKQTYID, PRODUCTID, QTY, QTYOLD from TRACKQTYUPDATE where STOCKTAKEID = ? order "
                          "by TRACKQTYID",
                          {kSheet});
    while (q.next()) {
      stockcounts::RPostingLine l;
      l.TrackQtyID = q.value(0).toInt();
      l.ProductID = q.value(1).toInt();
      l.Counted = q.value(2).toDouble();
      l.Quantity = l.QtyST = q.value(3).toDouble();
      lines << l;
    }
    q.finish();
    db->MainTransaction.Commit();
  }
  void Run(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  // Posts the sheet as "Process" does after its checks; the milliseconds it took. The sheet is pending
  // again afterwards, its products as before.
  double PostMs() {
    dmDBConnection = db.get();
    stockcounts::RPostingInput in;
    in.SheetID = kSheet;
    in.FromLocation = "MAIN STORE";
    in.Lines = lines;
    stockcounts::TSheetPosting posting(in);
    const double ms = benchsize::Ms([&] { posting.Post(); });
    Run("update STOCKTAKES set PROCESS_STATUS = 'Pending', PROCESS_TIMESTAMP = null, LOCKSTOCKTAKE = false "
        "where STOCKTAKEID = ?",
        {kSheet});
    Run("update PRODUCT set QUANTITY = 100 where PRODUCTID >= ?", {kFirstProduct});
    return ms;
  }
};

struct Bench {
  std::unique_ptr<Store> quiet, busy;
  TApplicationDataModules modules;
  std::unique_ptr<TMainForm> main;
};
std::unique_ptr<Bench> gBench;

void BM_PostA5000LineCountWith200000SaleLinesSince(benchmark::State& state) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  platform::Dialogs::Install(std::make_unique<BenchDialogs>());
  if (!gBench) {
    gBench = std::make_unique<Bench>();
    gBench->quiet = std::make_unique<Store>("bench_posting_quiet", false);
    gBench->busy = std::make_unique<Store>("bench_posting_busy", true);
    dmDBConnection = gBench->quiet->db.get();
    if (!CreateApplicationDataModules(gBench->modules)) std::abort();
    gBench->main = std::make_unique<TMainForm>();
    MainForm = gBench->main.get();
    MainForm->The_UserID = 1;
    std::fprintf(stderr, "a count of %d lines, %d sale lines since it was made\n", kLines, kSaleLines);
    gBench->quiet->PostMs();
    gBench->busy->PostMs();
  }
  double busyMs = 0, quietMs = 0;
  for (auto _ : state) {
    busyMs += gBench->busy->PostMs();
    state.PauseTiming();
    quietMs += gBench->quiet->PostMs();
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = quietMs / double(state.iterations());
  state.counters["vs_no_sale_since"] = busyMs / quietMs;
}
BENCHMARK(BM_PostA5000LineCountWith200000SaleLinesSince)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((gBench ? (MainForm = nullptr, gBench->main.reset(), gBench->modules.Modules.clear(),
                              dmDBConnection = nullptr, gBench.reset()) : void()))
