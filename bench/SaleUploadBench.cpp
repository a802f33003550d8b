// The stand-alone cash-up moving one 5-line sale into the permanent tables of a store that already holds
// 1,000,000 permanent lines and 100,000 pending sales, against the same move in an empty store measured in
// the same run: the counter "vs_empty". Every statement of the move reads its own sale's rows by key or
// index, so the ratio stays near 1 however large the store grows.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "cashup/SaleUpload.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kPermanentLines = benchsize::Rows(1000000, 10000);
const int kPendingSales = benchsize::Rows(100000, 1000);
// Keys of the rows made here lie far above what the tables' generators hand out.
const int kBulkKeys = 50000000;

// Permanent sales of 5 lines each, each line with its product row, and one payment.
const char* kPermanentBlock = R"SQL(execute block (first_sale integer = ?, last_sale integer = ?) as
declare s integer;
declare l integer;
begin
  s = first_sale;
  while (s <= last_sale) do begin
    insert into OPENTABEL (OPENTABLEID, INVREF, TOTAL, TABLEVAT, COMMENT, INVDATESTAMP) values (:s, :s, 50, 6.52, 'closed', current_timestamp);
    l = 0;
    while (l < 5) do begin
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, VATINC) values (:s * 5 + :l, :l, 'Item', 'yes');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL) values (:s * 5 + :l, :s, :s, :s * 5 + :l, 1, 10, 8.6957);
      l = l + 1;
    end
    insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s, :s, 'Cash', 50);
    s = s + 1;
  end
end)SQL";

// Pending sales of 2 lines each, with their product rows and a payment.
const char* kPendingBlock = R"SQL(execute block (first_sale integer = ?, last_sale integer = ?) as
declare s integer;
declare l integer;
begin
  s = first_sale;
  while (s <= last_sale) do begin
    insert into OPENTABLETEMP (OPENTABLEID, TOTAL, TABLEVAT, COMMENT, INVDATESTAMP) values (:s, 20, 2.61, 'closed', current_timestamp);
    l = 0;
    while (l < 2) do begin
      insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, VATINC) values (:s * 2 + :l, :l, 'Item', 'yes');
      insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:s * 2 + :l, :s, :s, :s * 2 + :l, 1, 10);
      l = l + 1;
    end
    insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s, :s, 'Cash', 20);
    s = s + 1;
  end
end)SQL";

// The sale each round moves: 5 lines, 2 payments, numbered by the round.
const char* kSaleBlock = R"SQL(execute block (s integer = ?) as
declare l integer;
begin
  insert into OPENTABLETEMP (OPENTABLEID, TOTAL, TABLEVAT, DISCOUNTED, COMMENT, INVDATESTAMP) values (:s, 57.5, 0, 0, 'closed', current_timestamp);
  l = 0;
  while (l < 5) do begin
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, VATINC) values (:s * 10 + :l, :l, 'Item', 'yes');
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:s * 10 + :l, :s, :s, :s * 10 + :l, 1, 11.5);
    l = l + 1;
  end
  insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s * 10, :s, 'Cash', 50);
  insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s * 10 + 1, :s, 'Card', 7.5);
end)SQL";

struct Store {
  std::unique_ptr<TdmDBConnection> db;
  cashuptool::TSaleUpload upload;
  int next = 30000000;  // numbers of the moved sales: their keys (x10) stay apart from every bulk key

  Store(const QString& path, const QString& name, bool whole) {
    db = std::make_unique<TdmDBConnection>(nullptr, name);
    db->QueltoDBConnection.Database = path;
    db->QueltoDBConnection.Open();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    ExecSql(sql, "update YOURINFO set VAT = 15 where YOURKEY = 1");
    db->MainTransaction.Commit();
    // Without waiting for the disk; the triggers and indexes stay on, so the rows are those of a sale-by-sale fill.
    if (whole)
      benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
        const int sales = kPermanentLines / 5;
        for (int from = 0; from < sales; from += 20000) {
          db->MainTransaction.StartTransaction();
          ExecSql(sql, kPermanentBlock, {kBulkKeys + from, kBulkKeys + std::min(sales, from + 20000) - 1});
          db->MainTransaction.Commit();
        }
        for (int from = 0; from < kPendingSales; from += 20000) {
          db->MainTransaction.StartTransaction();
          ExecSql(sql, kPendingBlock, {kBulkKeys + from, kBulkKeys + std::min(kPendingSales, from + 20000) - 1});
          db->MainTransaction.Commit();
        }
      });
    db->MainTransaction.StartTransaction();
    QSqlQuery count = ExecSql(sql, "select (select count(*) from SOLDLINKS), (select count(*) from OPENTABLETEMP) from RDB$DATABASE");
    count.next();
    std::fprintf(stderr, "%s: %d permanent lines, %d pending sales made in %.3f s\n", qPrintable(name),
                 count.value(0).toInt(), count.value(1).toInt(), timer.elapsed() / 1000.0);
    count.finish();
  }

  // Writes the next sale (not timed by the caller) and returns its number.
  int Prepare() {
    const int sale = ++next;
    ExecSql(db->QueltoDBConnection.Db(), kSaleBlock, {sale});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    return sale;
  }
  void Move(int sale) {
    dmDBConnection = db.get();
    if (!upload.Upload_Tables(sale, sale)) {
      std::fprintf(stderr, "the move failed: %s\n", qPrintable(upload.Memo.join("\n")));
      std::exit(1);
    }
  }
};

struct Stores {
  QTemporaryDir dir;
  std::unique_ptr<Store> empty, whole;
  Stores() {
    const auto copy = [&](const QString& name) {
      const QString path = dir.path() + "/" + name + ".fdb";
      testsupport::CopyTemplateStoreDatabase(path);
      return path;
    };
    empty = std::make_unique<Store>(copy("empty"), "bench_upload_empty", false);
    whole = std::make_unique<Store>(copy("whole"), "bench_upload_whole", true);
  }
};

Stores& TheStores() {
  static Stores stores;
  return stores;
}

double SecondsPerMove(Store& store, int runs) {
  double total = 0;
  for (int i = 0; i < runs; ++i) {
    const int sale = store.Prepare();
    QElapsedTimer timer;
    timer.start();
    store.Move(sale);
    total += timer.nsecsElapsed() / 1e9;
  }
  return total / runs;
}

void BM_MoveASaleInAnEmptyStore(benchmark::State& state) {
  Store& store = *TheStores().empty;
  for (auto _ : state) {
    state.PauseTiming();
    const int sale = store.Prepare();
    state.ResumeTiming();
    store.Move(sale);
  }
  state.SetLabel("5 lines, 2 payments, nothing else in the store");
}
BENCHMARK(BM_MoveASaleInAnEmptyStore)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

void BM_MoveASaleInAFullStore(benchmark::State& state) {
  Store& empty = *TheStores().empty;
  Store& whole = *TheStores().whole;
  SecondsPerMove(empty, benchsize::Runs(10, 1));
  SecondsPerMove(whole, benchsize::Runs(10, 1));
  double wholeSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int sale = whole.Prepare();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    whole.Move(sale);
    wholeSeconds += timer.nsecsElapsed() / 1e9;
  }
  const double floor = SecondsPerMove(empty, benchsize::Runs(100, 2));
  state.counters["empty_ms"] = floor * 1000;
  state.counters["vs_empty"] = wholeSeconds / double(state.iterations()) / floor;
  state.SetLabel("among 1,000,000 permanent lines and 100,000 pending sales");
}
BENCHMARK(BM_MoveASaleInAFullStore)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

}  // namespace

QUELTO_BENCHMARK_MAIN()
