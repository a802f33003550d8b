// Quick Find in a store of 1,000,000 sold lines (180,000 closed sales in the permanent tables, 20,000 in the
// current period, five lines each), against the floor of the same look-up on the empty template store,
// measured in the same run. The counter "vs_empty_floor" is the big store's time over the floor's: a
// look-up that compared the sale numbers as text would read every sale header and grow with the store.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/core/FindRefU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"

namespace {

const int kPermanentSales = benchsize::Rows(180000, 1800);
const int kPeriodSales = benchsize::Rows(20000, 200);

// Sales of five lines each into a header table and its line tables.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
declare line integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL)
    values (:s, dateadd(mod(:s, 700) day to date '2022-01-01'), current_timestamp, 'closed', 1, 50);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE) values (:line, mod(:line, 2000) + 1, 'Product', 10);
      insert into %3 (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT)
      values (:line, :s, :s, :line, 1, 10, 'closed');
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(const char* name, bool filled) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    if (filled) Fill();
    db->MainTransaction.StartTransaction();
  }
  void Fill() {
    QElapsedTimer timer;
    timer.start();
    const auto run = [&](const char* headers, const char* lines, const char* links, int from, int to) {
      const QString block = QString(kSalesBlock).arg(headers, lines, links);
      for (int first = from; first <= to; first += 10000) {
        db->MainTransaction.StartTransaction();
        ExecSql(db->QueltoDBConnection.Db(), block, {first, std::min(to, first + 9999)});
        db->MainTransaction.Commit();
      }
    };
    // Without waiting for the disk; the triggers and indexes stay on, so the rows are those of a sale-by-sale fill.
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
      run("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", 1, kPermanentSales);
      run("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", kPermanentSales + 1, kPermanentSales + kPeriodSales);
    });
    std::fprintf(stderr, "store of %d sold lines made in %.3f s\n", (kPermanentSales + kPeriodSales) * 5,
                 timer.elapsed() / 1000.0);
  }
  // One look-up; the number of rows found.
  int Find(const QString& ref) { return int(FindReference(db->QueltoDBConnection.Db(), ref).size()); }
};

// Invoice numbers spread over both periods (17, 90001, 179999, 180001, 199999), and a text reference.
const QStringList kRefs = {"17",
                           QString::number(kPermanentSales / 2 + 1),
                           QString::number(kPermanentSales - 1),
                           QString::number(kPermanentSales + 1),
                           QString::number(kPermanentSales + kPeriodSales - 1),
                           "GRV-404"};

double FindMs(Store& store, int& found) {
  QElapsedTimer timer;
  timer.start();
  for (const QString& ref : kRefs) found += store.Find(ref);
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_QuickFindMillionLines(benchmark::State& state) {
  static Store empty("bench_quickfind_empty", false);
  static Store big("bench_quickfind_big", true);
  double totalMs = 0, floorMs = 0;
  int found = 0, floorFound = 0;
  for (auto _ : state) {
    totalMs += FindMs(big, found);
    state.PauseTiming();
    floorMs += FindMs(empty, floorFound);
    state.ResumeTiming();
  }
  if (found != int(state.iterations()) * 5) state.SkipWithError("the big store did not find its five invoices");
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_empty_floor"] = totalMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kRefs.size());
}
BENCHMARK(BM_QuickFindMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
