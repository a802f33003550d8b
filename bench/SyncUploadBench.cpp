// The items-sold extraction of one day since the mark (1,000 sales of two lines each) in a store holding
// 1,000,000 sold lines, against the same day in a store holding only that day's sales, measured in the same
// run. The counter "vs_small" is the big store's time over the small one's: the extraction reads the day's
// sales by their change stamp's index only, so it stays near 1 however many sales the store holds.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/sync/SyncUploads.h"

namespace {

const int kSales = benchsize::Rows(500000, 5000);  // two lines each
const int kDaySales = 1000;

// Sales `first` to `last` into the closed sale set, each with one sold product and two lines; the last
// kDaySales (from %2 on) changed on the day of the upload, the others in the year before. Only those
// meeting %1.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = iif(:s >= %2, dateadd(mod(:s, 600) minute to timestamp '2025-03-05 08:00:00'),
                dateadd(-mod(:s, 365) - 1 day to timestamp '2025-03-04 10:00:00'));
    if (%1) then begin
      insert into OPENTABEL (OPENTABLEID, GUID, COMMENT, TOTAL, TABLEVAT, LOCATION, INVDATESTAMP, LASTUPDATE)
      values (:s, 'S' || :s, 'closed', 23, 3, 'Main', :stamp, :stamp);
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, PROD_GUID)
      values (:s, 1, 'Tea', 'DRINKS', 'box', 'P1');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT)
      values (2 * :s, :s, :s, 1, 11.5, 10, 4, 'closed');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT)
      values (2 * :s + 1, :s, :s, 1, 11.5, 10, 4, 'closed');
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool everything) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    const int dayFrom = kSales - kDaySales + 1;
    const QString block =
        QString(kSalesBlock).arg(everything ? QString("1 = 1") : QString(":s >= %1").arg(dayFrom)).arg(dayFrom);
    QElapsedTimer timer;
    timer.start();
    // A bulk load that keeps the indexes up row by row: with the statistics of rebuilt indexes the day's
    // extraction on the big store scattered up to past its goal, so it runs on the row-by-row fill's plans.
    benchstore::BulkFill(db->QueltoDBConnection, {"OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS"},
                         [&] { benchstore::FillInBlocks(*db, block.toUtf8().constData(), 1, kSales); });
    std::fprintf(stderr, "%s store of %d sales made in %.3f s\n", name, everything ? kSales : kDaySales,
                 timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
  }
  QStringList Day() {
    cloudsync::RUploadRange range{QDateTime(QDate(2025, 3, 5), QTime(0, 0)), QDateTime(QDate(2025, 3, 6), QTime(0, 0)),
                                  false, false, {}};
    return cloudsync::ExtractLines(db->QueltoDBConnection.Db(), cloudsync::TUploadKind::ItemsSold, range, "WH-1");
  }
};

double DayMs(Store& store, QStringList& lines) {
  QElapsedTimer timer;
  timer.start();
  lines = store.Day();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_SyncUploadOneDay(benchmark::State& state) {
  static Store small("bench_sync_upload_day", false);
  static Store big("bench_sync_upload_all", true);
  double bigMs = 0, smallMs = 0;
  QStringList bigLines, smallLines;
  for (auto _ : state) {
    bigMs += DayMs(big, bigLines);
    state.PauseTiming();
    smallMs += DayMs(small, smallLines);
    state.ResumeTiming();
  }
  if (bigLines != smallLines || bigLines.size() != 2 * kDaySales + 1)
    state.SkipWithError("the two stores gave different lines for the day");
  state.counters["small_store_ms"] = smallMs / double(state.iterations());
  state.counters["vs_small"] = bigMs / smallMs;
}
BENCHMARK(BM_SyncUploadOneDay)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
