// Picking the next Nigerian bill to send again (the oldest "offline" row of its type without a queued
// bill) among 100,000 fiscal records, against the same pick in a store that holds only the row to find,
// measured in the same run. The counter "vs_empty_floor" is the big store's time over the small one's:
// the pick reads one row through its index, so it stays near 1 (the goal is at most 1.5).
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/fiscal/FIRSBill.h"
#include "shared/DBConnectionModU.h"

namespace {

// Complete and refused Nigerian rows, and Zambian rows of which a tenth wait offline.
const char* kFill = R"SQL(execute block (first_row integer = ?, last_row integer = ?) as
declare i integer;
begin
  i = first_row;
  while (i <= last_row) do begin
    insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_1, TRS_TOTAL, TRS_TRAN_DATE)
    values (:i + 10, :i + 10, iif(mod(:i, 3) = 0, 'ZAR_ZAMBIA', 'FIRS_NIGERIA'),
            iif(mod(:i, 30) = 0, 'offline', iif(mod(:i, 17) = 0, 'fail', 'complete')),
            'code' || :i, 20, '2024-03-05T09:07:03');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int rows) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    QElapsedTimer timer;
    timer.start();
    benchstore::FillInBlocks(*db, kFill, 0, rows - 1);
    // The one bill waiting, newest of all.
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(),
            "insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_1, TRS_TOTAL, TRS_TRAN_DATE) "
            "values (?, 1, 'FIRS_NIGERIA', 'offline', 'waiting', 20, '2024-03-05T09:07:03')",
            {rows + 100});
    db->MainTransaction.Commit();
    std::fprintf(stderr, "store of %d fiscal records made in %.3f s\n", rows, timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
  }
  // A hundred picks; how many found the waiting bill.
  int Picks() {
    int found = 0;
    for (int i = 0; i < 100; ++i) {
      const std::optional<RFIRSOfflineRow> row = NextFIRSOfflineRow(db->QueltoDBConnection.Db());
      found += row && row->SecurityCode == QLatin1String("waiting") ? 1 : 0;
    }
    return found;
  }
};

void BM_FIRSResendPickAmong100kRecords(benchmark::State& state) {
  static Store empty("bench_firs_pick_empty", 0);
  static Store big("bench_firs_pick_big", benchsize::Rows(100000, 2000));
  int bigFound = 0, emptyFound = 0;
  benchsize::AgainstFloor(
      state, "vs_empty_floor", [&] { bigFound = big.Picks(); }, [&] { emptyFound = empty.Picks(); });
  if (bigFound != 100 || emptyFound != 100) state.SkipWithError("the waiting bill was not picked");
}
BENCHMARK(BM_FIRSResendPickAmong100kRecords)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
