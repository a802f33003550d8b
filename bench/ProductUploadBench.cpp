// The products changed today extracted for the cloud (1,000 of them, each with two codes) in a store of
// 100,000 products, against a store of only those 1,000, measured in the same run. The counter "vs_small"
// is the big store's time over the small one's: the extraction reads today's products by the index on
// their change stamp, so it stays near 1 however many products the store holds.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include "pos/sync/SyncUploads.h"

namespace {

const int kProducts = benchsize::Rows(100000, 5000);
const int kChanged = 1000;

// Products `first` to `last`, each with a barcode and a stock code; the last kChanged (from %2 on) changed
// today, the others in the year before. Only those meeting %1.
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare p integer;
declare stamp timestamp;
begin
  p = first_id;
  while (p <= last_id) do begin
    stamp = iif(:p >= %2, dateadd(mod(:p, 600) minute to timestamp '2025-03-05 08:00:00'),
                dateadd(-mod(:p, 365) - 1 day to timestamp '2025-03-04 10:00:00'));
    if (%1) then begin
      insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, VATINC, COSTPRICE,
        RETAILPRICE, QUANTITY, LOGDATE)
      values (:p, 'P' || :p, 'Product ' || :p, 'Product ' || :p, 'DRINKS', 'unit', 'yes', 4, 11.5, 3, :stamp);
      insert into BARCODE (BARCODEID, PRODUCTID, "TYPE", BARCODE) values (2 * :p, :p, 'Bar C', '600' || :p);
      insert into BARCODE (BARCODEID, PRODUCTID, "TYPE", BARCODE) values (2 * :p + 1, :p, 'Stock C', 'S' || :p);
    end
    p = p + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool everything) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    const int changedFrom = kProducts - kChanged + 1;
    const QString block = QString(kProductBlock)
                              .arg(everything ? QString("1 = 1") : QString(":p >= %1").arg(changedFrom))
                              .arg(changedFrom);
    benchstore::FillInBlocks(*db, block.toUtf8().constData(), 1, kProducts);
    db->MainTransaction.StartTransaction();
  }
  QStringList Today() {
    cloudsync::RUploadRange range{QDateTime(QDate(2025, 3, 5), QTime(0, 0)), QDateTime(QDate(2025, 3, 6), QTime(0, 0)),
                                  false, false, {}};
    return cloudsync::ExtractLines(db->QueltoDBConnection.Db(), cloudsync::TUploadKind::Products, range, "WH-1");
  }
};

double TodayMs(Store& store, QStringList& lines) {
  QElapsedTimer timer;
  timer.start();
  lines = store.Today();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ProductUploadToday(benchmark::State& state) {
  static Store small("bench_product_upload_today", false);
  static Store big("bench_product_upload_all", true);
  double bigMs = 0, smallMs = 0;
  QStringList bigLines, smallLines;
  for (auto _ : state) {
    bigMs += TodayMs(big, bigLines);
    state.PauseTiming();
    smallMs += TodayMs(small, smallLines);
    state.ResumeTiming();
  }
  if (bigLines != smallLines || bigLines.size() != kChanged + 1)
    state.SkipWithError("the two stores gave different lines for the day");
  state.counters["small_store_ms"] = smallMs / double(state.iterations());
  state.counters["vs_small"] = bigMs / smallMs;
}
BENCHMARK(BM_ProductUploadToday)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
