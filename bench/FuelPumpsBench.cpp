// The fuel pumps screen's poll among 100,000 INT_FUEL rows: the duplicate check of the ten transactions
// the controller reports and the open list, against the same poll on a table holding only those ten open
// rows, measured in the same run. The big table's other rows are settled transactions, half on sales and
// half settled from the screen. The counter "vs_small_floor" is the big table's time over the floor's;
// the goal is at most 1.5.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/entry/FuelTransactions.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kSettled = benchsize::Rows(100000, 2000);
constexpr int kOpen = 10;

const char* kSettledBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare r integer;
begin
  r = first_id;
  while (r <= last_id) do begin
    insert into INT_FUEL (ILF_ID, ILF_GUID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_DATECREATED, ILF_LASTUPDATED,
      ILF_USERID, ILF_TBL_STATUS, ILF_NUMBER, ILF_TIME, ILF_DATE, ILF_PUMPNUMBER, ILF_AMOUNT, ILF_DESCRIPTION,
      ILF_PRODUCTCODE, ILF_QUANTITY, ILF_UNITPRICE, ILF_ATTENDANT, ILF_TRANSACTIONID, ILF_STATUS, ILF_RESPONSE)
    values (-1, 'G', 'fuel_ulvvar', iif(mod(:r, 2) = 0, :r, -1), timestamp '2025-01-01 10:00:00',
      timestamp '2025-01-01 10:00:00', -1, 'complete', :r, '10:00', '2025/01/01', mod(:r, 24) + 1, 860,
      'UNLEADED 95', 'U95', 40, 21.5, 'Thabo', 'TX-' || :r, 'complete', 'Transaction settled');
    r = r + 1;
  end
end)SQL";

R_TransAction Reported(int i) {
  R_TransAction t;
  t.trNumber = QString::number(i);
  t.trPumpNumber = QString::number(i % 24 + 1);
  t.trAmount = "860.00";
  t.trQuantity = "40";
  t.trUnitPrice = "21.5";
  t.trDescription = "UNLEADED 95";
  t.trTransactionID = QString("OPEN-%1").arg(i);
  return t;
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int settled) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    QElapsedTimer timer;
    timer.start();
    if (settled > 0) benchstore::FillInBlocks(*db, kSettledBlock, 1, settled);
    db->MainTransaction.StartTransaction();
    for (int i = 0; i < kOpen; ++i) fuel::StoreFuelTransaction(db->QueltoDBConnection.Db(), Reported(i));
    db->MainTransaction.Commit();
    std::fprintf(stderr, "fuel table of %d rows made in %.3f s\n", settled + kOpen, timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
  }
  // One poll: the reported transactions, each stored already, and the open list read whole; the rows listed.
  int Poll() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    int stored = 0;
    for (int i = 0; i < kOpen; ++i)
      if (fuel::StoreFuelTransaction(sql, Reported(i))) ++stored;
    QSqlQuery q = ExecSql(sql, fuel::kOpenSql);
    int listed = 0;
    while (q.next()) ++listed;
    return stored == 0 ? listed : -1;
  }
};

void BM_FuelPollAmong100kRows(benchmark::State& state) {
  static Store small("bench_fuel_small", 0);
  static Store big("bench_fuel_big", kSettled);
  double bigNs = 0, floorNs = 0;
  bool right = true;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    right = right && big.Poll() == kOpen;
    bigNs += double(t.nsecsElapsed());
    state.PauseTiming();
    t.restart();
    right = right && small.Poll() == kOpen;
    floorNs += double(t.nsecsElapsed());
    state.ResumeTiming();
  }
  if (!right) state.SkipWithError("a poll stored a reported transaction again or listed other rows");
  state.counters["floor_ms"] = floorNs / 1e6 / double(state.iterations());
  state.counters["vs_small_floor"] = bigNs / floorNs;
}
BENCHMARK(BM_FuelPollAmong100kRows)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
