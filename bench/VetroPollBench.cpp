// The Vetro confirmation poll's pick among 1,000,000 INT_LOYALTY rows of which a third are pending rows of
// other kinds (cloud balance look-ups, queued ElectroLine earnings), against the same pick among 1,000 rows,
// measured in the same run. Both stores hold the same three pending Vetro transactions. The counter
// "vs_small_floor" is the big store's time over the small one's: the pick reads only the pending Vetro rows,
// so it stays near 1.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/payments/VetroLog.h"
#include "shared/DBConnectionModU.h"

namespace {

const char* kRowsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare r integer;
begin
  r = first_id;
  while (r <= last_id) do begin
    insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_DATECREATED, ILO_CARDTYPE,
      ILO_CARDNUMBER, ILO_CARD_GUID, ILO_POINTS, ILO_AVAILABLEBALANCE, ILO_REF_1, ILO_REF_2, ILO_REF_3)
    values (-1, iif(mod(:r, 2) = 0, 'LoyaltyGetBalance', iif(mod(:r, 5) = 0, 'vetro_earn_loyalty', 'EL_EarnPoints')),
      iif(mod(:r, 2) = 1 and mod(:r, 5) = 0, iif(mod(:r, 3) = 0, 'success', 'fail'),
        iif(mod(:r, 3) = 0, 'pending', 'complete')), :r / 5 + 1,
      timestamp '2025-01-01 10:00:00', 'electronicline', '0821234567', 'G', 1, 2, 'Earn Points', 'Earn Points',
      iif(mod(:r, 3) = 0 and mod(:r, 2) = 1, 'fail - retry', ''));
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
    benchstore::FillInBlocks(*db, kRowsBlock, 1, rows);
    // The Vetro rows above are confirmed already; these three wait.
    db->MainTransaction.StartTransaction();
    for (const char* guid : {"t-1", "t-2", "t-3"})
      ExecSql(db->QueltoDBConnection.Db(),
              "insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_CARDTYPE, "
              "ILO_CARD_GUID) values (-1, 'vetro_earn_loyalty', 'pending', 7, 'vetroLoyalty', ?)",
              {QString::fromLatin1(guid)});
    db->MainTransaction.Commit();
    const QString failed = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!failed.isEmpty()) std::fprintf(stderr, "index step: %s\n", qPrintable(failed));
    std::fprintf(stderr, "store of %d loyalty rows made in %.3f s\n", rows, timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
    Pick();  // the first read after the fill is not the poll's cost
  }
  // One poll's pick; true when it found the oldest pending transaction.
  bool Pick() {
    const auto first = vetrolog::FirstPending(db->QueltoDBConnection.Db());
    return first && first->ILO_CARD_GUID == QLatin1String("t-1");
  }
};

void BM_VetroPollMillionRows(benchmark::State& state) {
  static Store small("bench_vetro_small", 1000);
  static Store big("bench_vetro_big", benchsize::Rows(1000000, 2000));
  bool bigFound = false, smallFound = false;
  benchsize::AgainstFloor(
      state, "vs_small_floor", [&] { bigFound = big.Pick(); }, [&] { smallFound = small.Pick(); });
  if (!bigFound || !smallFound) state.SkipWithError("the oldest pending transaction was not picked");
}
BENCHMARK(BM_VetroPollMillionRows)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
