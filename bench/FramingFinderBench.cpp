// Loading the framing job finder's month (the jobs of the period with their client and type) in a store of
// 100,000 jobs against the same month in a store holding only that month's jobs ("vs_one_month"). The jobs
// are read along the job-date index, so the month costs the same however many jobs the store keeps.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/core/DBGrid.h"
#include "pos/framing/QuickFindU.h"
#include "shared/FDConnection.h"

namespace {

const int kJobs = benchsize::Rows(100000, 1000);
const int kSpacing = 2592 * (100000 / kJobs);  // seconds between two jobs: eight years and a bit in all
const QDateTime kStart(QDate(2018, 1, 1), QTime(0, 0));
const QDateTime kFrom(QDate(2025, 1, 1), QTime(0, 0));
const QDateTime kTo(QDate(2025, 1, 31), QTime(23, 59, 59));

const char* kJobsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, spacing integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into FDETAIL (ORDERNUMID, USERID, CLIENTID, TYPEID, FDATE, DESCRIPTION, TOTAL, SHOPPRINT, QTY)
    values (:s, 1, mod(:s, 500) + 1, mod(:s, 3) + 1,
      dateadd(:s * :spacing second to timestamp '2018-01-01 00:00:00'), 'Artwork ' || :s, 180, 0, '1');
    s = s + 1;
  end
end)SQL";

const char* kClientsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY) values (:s, 'First' || :s, 'Last' || :s,
      'Company ' || :s);
    s = s + 1;
  end
end)SQL";

void FillJobs(TdmDBConnection& db, int first, int last) {
  for (int from = first; from <= last; from += 5000) {
    db.MainTransaction.StartTransaction();
    ExecSql(db.QueltoDBConnection.Db(), kJobsBlock, {from, std::min(last, from + 4999), kSpacing});
    db.MainTransaction.Commit();
  }
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_framing_big" : "bench_framing_month");
    benchstore::FillInBlocks(*db, kClientsBlock, 1, 500);
    db->MainTransaction.StartTransaction();
    for (int t = 1; t <= 3; ++t)
      ExecSql(db->QueltoDBConnection.Db(), "insert into FTYPE (TYPEID, DESCRIPTION) values (?, ?)",
              {t, "Type " + QString::number(t)});
    db->MainTransaction.Commit();
    if (big)
      FillJobs(*db, 1, kJobs);
    else
      FillJobs(*db, int((kStart.secsTo(kFrom) + kSpacing - 1) / kSpacing), int(kStart.secsTo(kTo) / kSpacing));
  }
};

int LoadMonth(Store& store) {
  store.db->MainTransaction.StartTransaction();
  TClientDataSet jobs;
  framing::LoadJobs(store.db->QueltoDBConnection.Db(), kFrom, kTo, jobs);
  store.db->MainTransaction.Commit();
  return jobs.RecordCount();
}

void BM_FramingFinderMonth(benchmark::State& state) {
  static Store big(true);
  static Store month(false);
  const int listed = LoadMonth(big);
  if (listed <= 0 || listed != LoadMonth(month)) {
    state.SkipWithError("the two stores list different months");
    return;
  }
  state.counters["jobs"] = listed;
  benchsize::AgainstFloor(state, "vs_one_month", [&] { benchmark::DoNotOptimize(LoadMonth(big)); },
                          [&] { benchmark::DoNotOptimize(LoadMonth(month)); });
}
BENCHMARK(BM_FramingFinderMonth)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
