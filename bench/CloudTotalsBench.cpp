// One month's "sales total period" for the cloud (March 2024, both sale periods in one sum) in a store
// holding a year of 200,000 sale headers (180,000 in the permanent table, 20,000 in the current period),
// against the same month in a store holding only that month's headers, measured in the same run. The
// counter "vs_empty" is the big store's time over the small one's: the totals read the month's rows by the
// date index only, so it stays near 1 however many months the store holds.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include "shared/ConnectionThreadU.h"

namespace {

const int kYearHeaders = benchsize::Rows(200000, 2000);
const int kPermanent = kYearHeaders * 9 / 10;

// Headers `first` to `last` into %1, one a day-slot through 2024 (366 days), one in ten a credit note; only
// those whose stamp meets the condition %2.
const char* kHeaders = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(mod(:s, 366) day to timestamp '2024-01-01 10:00:00');
    if (%2) then
    insert into %1 (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT)
    values (:s, 1, cast(:stamp as date), :stamp, iif(mod(:s, 10) = 0, 'credit', 'closed'), 1, 50, 6.52);
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool wholeYear) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    // The month store gets the same March headers, with the same numbers, as the year store.
    const char* keep = wholeYear ? "1 = 1" : "extract(month from stamp) = 3";
    benchstore::FillInBlocks(*db, QString(kHeaders).arg("OPENTABEL", keep).toUtf8().constData(), 1, kPermanent);
    benchstore::FillInBlocks(*db, QString(kHeaders).arg("OPENTABLETEMP", keep).toUtf8().constData(),
                             kPermanent + 1, kYearHeaders);
    db->MainTransaction.StartTransaction();
  }
  TLoadThread::RPeriodTotals Month() {
    return TLoadThread::PeriodTotals(db->QueltoDBConnection.Db(), QStringLiteral("sales total period"),
                                     QDate(2024, 3, 1), QDate(2024, 3, 31));
  }
};

double MonthMs(Store& store, TLoadThread::RPeriodTotals& totals) {
  QElapsedTimer timer;
  timer.start();
  totals = store.Month();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_CloudSalesTotalOneMonth(benchmark::State& state) {
  static Store month("bench_cloud_totals_month", false);
  static Store year("bench_cloud_totals_year", true);
  double yearMs = 0, monthMs = 0;
  TLoadThread::RPeriodTotals yearTotals, monthTotals;
  for (auto _ : state) {
    yearMs += MonthMs(year, yearTotals);
    state.PauseTiming();
    monthMs += MonthMs(month, monthTotals);
    state.ResumeTiming();
  }
  if (yearTotals.Amount != monthTotals.Amount || yearTotals.Amount == platform::Currency(0))
    state.SkipWithError("the two stores gave different totals for March");
  state.counters["month_store_ms"] = monthMs / double(state.iterations());
  state.counters["vs_empty"] = yearMs / monthMs;
}
BENCHMARK(BM_CloudSalesTotalOneMonth)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
