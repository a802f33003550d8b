// Opening the transactions list on a current period of 50,000 sale headers of the signed-in user, against
// the floor of the same list on a period holding one page of headers, measured in the same run. The
// counter "vs_one_page_floor" is the big period's time over the floor's: a list that read every row at
// every show would grow with the period.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/documents/ReopenSale.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kBigPeriod = benchsize::Rows(50000, 1000);

const char* kHeaders = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLENUMBER)
    values (:s, current_date, current_time, current_timestamp, iif(mod(:s, 10) = 0, 'closed', 'open'), 1, 50, 'T' || :s);
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int headers) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    for (int first = 1; first <= headers; first += 10000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kHeaders, {first, std::min(headers, first + 9999)});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
  }
  // One showing of the own view; the rows it put on the grid.
  int Open() {
    dmDBConnection = db.get();
    reopen::TReopenRows rows;
    rows.Open(reopen::TView::Own, 1);
    return rows.Count();
  }
};

double OpenMs(Store& store, int& rows) {
  QElapsedTimer timer;
  timer.start();
  rows += store.Open();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_OpenListOnFiftyThousandHeaders(benchmark::State& state) {
  static Store floor("bench_reopen_floor", reopen::TReopenRows::kPageSize);
  static Store big("bench_reopen_big", kBigPeriod);
  double totalMs = 0, floorMs = 0;
  int rows = 0, floorRows = 0;
  for (auto _ : state) {
    totalMs += OpenMs(big, rows);
    state.PauseTiming();
    floorMs += OpenMs(floor, floorRows);
    state.ResumeTiming();
  }
  if (rows != int(state.iterations()) * reopen::TReopenRows::kPageSize)
    state.SkipWithError("the list did not show one page of the big period");
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_one_page_floor"] = totalMs / floorMs;
}
BENCHMARK(BM_OpenListOnFiftyThousandHeaders)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
