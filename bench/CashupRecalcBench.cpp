// Recalculating 31 days of saved day totals through the cash-up screen (unseen, as the cloud job runs it)
// in a month of 6,200 sales, against the floor of the same 31 computations and row writes done straight on
// the totals service in the same run. The counter "vs_floor" is the screen's time over the floor's: the
// recalculation adds nothing per day but the boxes it fills.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "platform/Clock.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/CashupTotals.h"
#include "shared/DBConnectionModU.h"
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

namespace {

// 200 sales a day in March 2026 over five drawers, each with two lines and a payment.
const char* kMonthBlock = R"SQL(execute block as
declare s integer = 1;
declare stamp timestamp;
begin
  while (s <= 6200) do begin
    stamp = dateadd(mod(:s, 31) day to timestamp '2026-03-01 08:00:00');
    stamp = dateadd(mod(:s, 600) minute to stamp);
    insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
    values (:s, mod(:s, 5) + 1, cast(:stamp as date), :stamp, 'closed', 1, 20, 2.61, 0);
    insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (:s, :s, iif(mod(:s, 3) = 0, 'Credit Card', 'Cash'), 20, 0);
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE) values (:s * 2, 1, 'Bread', 'FOOD', 10, 4);
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE) values (:s * 2 + 1, 2, 'Milk', 'FOOD', 10, 4);
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT, USERID) values (:s * 2, :s, :s, :s * 2, 1, 10, 'closed', 1);
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT, USERID) values (:s * 2 + 1, :s, :s, :s * 2 + 1, 1, 10, 'closed', 1);
    s = s + 1;
  end
end)SQL";

const QDateTime kFirst(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kLast(QDate(2026, 3, 31), QTime(23, 59, 59));

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  Store() {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, "bench_recalc");
    dmDBConnection = db.get();
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), kMonthBlock);
    db->MainTransaction.Commit();
  }
  QSqlDatabase Sql() {
    db->MainTransaction.StartTransaction();
    return db->QueltoDBConnection.Db();
  }
};

// The floor: each day computed and written straight on the service.
void Floor(Store& store) {
  cashup::TCashupTotals totals(store.Sql(), {});
  for (int d = 0; d < 31; ++d) {
    cashup::RCashupSelection sel;
    sel.StartDate = kFirst.addDays(d);
    sel.EndDate = QDateTime(sel.StartDate.date(), QTime(23, 59, 59, 999));
    sel.DrawerName = "CDrawer01";
    sel.Drawer = 1;
    cashup::RCashupFigures f;
    totals.updateTotals(sel, f);
    cashup::SaveCashupTotals(store.Sql(), "DayTotals", "MAIN", 0, -1, cashup::TotalsRowFromFigures(f, {}), sel.StartDate,
                             sel.StartDate, sel.EndDate, platform::Clock::Now(), false);
    store.db->MainTransaction.Commit();
  }
}

double Ms(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_Recalculate31Days(benchmark::State& state) {
  static Store store;
  TCashOffForm form;
  form.gSilent = true;
  form.CRNameBox->setCurrentIndex(form.CRNameBox->findData(1));
  double runMs = 0, floorMs = 0;
  for (auto _ : state) {
    runMs += Ms([&] { form.RecalcTotals(kFirst, kLast, "DayTotals"); });
    state.PauseTiming();
    floorMs += Ms([&] { Floor(store); });
    state.ResumeTiming();
  }
  store.Sql();
  QSqlQuery q = ExecSql(store.db->QueltoDBConnection.Db(), "select count(*) from CASHUPTOTALS where CUT_TYPE = 'DayTotals'");
  if (!q.next() || q.value(0).toInt() != 31) state.SkipWithError("the run did not leave one row per day");
  q.finish();
  store.db->MainTransaction.Commit();
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_floor"] = runMs / floorMs;
}
BENCHMARK(BM_Recalculate31Days)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
