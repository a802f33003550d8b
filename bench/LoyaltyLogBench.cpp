// The ElectroLine retry pick and the loyalty rows of one sale among 1,000,000 INT_LOYALTY rows, against
// the same two reads among 1,000 rows, measured in the same run. Both stores hold the same three queued
// earnings; the rest are finished rows of 200,000 sales (five each). The counter "vs_small_floor" is the
// big store's time over the small one's: both reads use their indexes, so it stays near 1.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/payments/LoyaltyLog.h"
#include "shared/DBConnectionModU.h"

namespace {

const char* kRowsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare r integer;
begin
  r = first_id;
  while (r <= last_id) do begin
    insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_DATECREATED, ILO_CARDTYPE,
      ILO_CARDNUMBER, ILO_CARD_GUID, ILO_POINTS, ILO_AVAILABLEBALANCE, ILO_REF_1, ILO_REF_2, ILO_REF_3)
    values (-1, iif(mod(:r, 2) = 0, 'LoyaltyGetBalance', 'EL_EarnPoints'),
      iif(mod(:r, 3) = 0, 'pending', iif(mod(:r, 3) = 1, 'complete', 'cancel')), :r / 5 + 1,
      timestamp '2025-01-01 10:00:00', 'electronicline', '0821234567', 'G', 1, 2, 'Earn Points', 'Earn Points',
      iif(mod(:r, 3) = 1, 'retry - complete', iif(mod(:r, 3) = 2, 'retry - cancel', '')));
    r = r + 1;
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
    benchstore::BulkFill(db->QueltoDBConnection, {"INT_LOYALTY"},
                         [&] { benchstore::FillInBlocks(*db, kRowsBlock, 1, rows); });
    db->MainTransaction.StartTransaction();
    for (int i = 0; i < 3; ++i)
      ExecSql(db->QueltoDBConnection.Db(),
              "insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_CARDNUMBER, ILO_REF_1, "
              "ILO_REF_3) values (-1, 'EL_EarnPoints', 'pending', 7, '0821234567', 'Earn Points', 'fail - retry')");
    db->MainTransaction.Commit();
    const QString failed = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!failed.isEmpty()) std::fprintf(stderr, "index step: %s\n", qPrintable(failed));
    std::fprintf(stderr, "store of %d loyalty rows made in %.3f s\n", rows, timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
  }
  // One retry run's pick and one sale's rows; the rows found.
  int Reads() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    int found = loyaltylog::PickQueuedRetry(sql) ? 1 : 0;
    QSqlQuery q = ExecSql(sql, "select ILO_ID, ILO_CARD_GUID from INT_LOYALTY where ILO_OPENTABLEID = ?", {100});
    while (q.next()) ++found;
    return found;
  }
};

void BM_LoyaltyLogMillionRows(benchmark::State& state) {
  static Store small("bench_loyalty_small", 1000);
  static Store big("bench_loyalty_big", benchsize::Rows(1000000, 2000));
  int bigFound = 0, smallFound = 0;
  benchsize::AgainstFloor(
      state, "vs_small_floor", [&] { bigFound = big.Reads(); }, [&] { smallFound = small.Reads(); });
  if (bigFound != 6 || smallFound != 6) state.SkipWithError("the pick or the sale's five rows were not found");
}
BENCHMARK(BM_LoyaltyLogMillionRows)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
