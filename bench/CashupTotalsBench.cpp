// The totals of one drawer's shift (20 sales of five lines, with payments, voids and pay-outs) in a store of
// 1,000,000 sold lines (180,000 closed sales in the permanent tables, 20,000 in the current period, five
// lines each, spread over 700 days and five drawers), against the floor of the same shift on the empty
// template store, measured in the same run. The counter "vs_empty_floor" is the big store's time over the
// floor's: the totals read only the shift's rows, so it stays near 1 however large the store grows.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/cashup/CashupTotals.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kPermanentSales = benchsize::Rows(180000, 1000);
const int kPeriodSales = benchsize::Rows(20000, 1000);

// Sales of five lines each, each with a payment, one sale in ten with a void, dated over 700 days before
// the shift's day and spread over five drawers; with a pay-out each and every fifty sales.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(mod(:s, 700) + 1 day to timestamp '2024-01-01 10:00:00');
    insert into %1 (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
    values (:s, mod(:s, 5) + 1, cast(:stamp as date), :stamp, 'closed', 1, 50, 6.52, 0);
    insert into %4 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (:s, :s, 'Cash', 50, 0);
    if (mod(:s, 10) = 0) then
      insert into VOIDTABLE (OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF, RETAIL) values (:s, 0, 'Void', 1, 0, 10);
    if (mod(:s, 50) = 0) then
      insert into TRANSACT (T_DATE, T_DATE_TS, TDATESTAMP, AMOUNT, PAYMENT, METHODID, VIAPOS, TENDERPAYMENT, CREGNAMEID)
      values (cast(:stamp as date), :stamp, :stamp, 5, 'credit', 1, true, true, mod(:s, 5) + 1);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE) values (:line, mod(:line, 2000) + 1, 'Product', 'FOOD', 10, 4);
      insert into %3 (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT, USERID)
      values (:line, :s, :s, :line, 1, 10, 'closed', 1);
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool filled) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    if (filled) Fill();
    // The shift itself: 20 sales of drawer 1 on 2026-03-10 in both stores.
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(),
            QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "PAYMENTTEMP"),
            {1000001, 1000020});
    ExecSql(db->QueltoDBConnection.Db(),
            "update OPENTABLETEMP set CREGNAMEID = 1, INVDATESTAMP = timestamp '2026-03-10 12:00:00' "
            "where OPENTABLEID > 1000000");
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
  }
  void Fill() {
    QElapsedTimer timer;
    timer.start();
    const auto run = [&](const char* headers, const char* lines, const char* links, const char* payments, int from,
                         int to) {
      const QString block = QString(kSalesBlock).arg(headers, lines, links, payments);
      for (int first = from; first <= to; first += 10000) {
        db->MainTransaction.StartTransaction();
        ExecSql(db->QueltoDBConnection.Db(), block, {first, std::min(to, first + 9999)});
        db->MainTransaction.Commit();
      }
    };
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "PAYMENT", "OPENTABLETEMP", "PRODUCTSSOLDTEMP",
                          "SOLDLINKSTEMP", "PAYMENTTEMP", "VOIDTABLE", "TRANSACT"},
                         [&] {
                           run("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "PAYMENT", 1, kPermanentSales);
                           run("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "PAYMENTTEMP",
                               kPermanentSales + 1, kPermanentSales + kPeriodSales);
                         });
    std::fprintf(stderr, "store of %d sold lines made in %.3f s\n", (kPermanentSales + kPeriodSales) * 5,
                 timer.elapsed() / 1000.0);
  }
  // One complete computation of drawer 1's shift; its sales total.
  platform::Currency Totals() {
    cashup::RCashupSelection sel;
    sel.StartDate = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    sel.EndDate = QDateTime(QDate(2026, 3, 10), QTime(20, 0));
    sel.Time_Flag = true;
    sel.Drawer = 1;
    sel.DrawerName = "CDrawer01";
    cashup::RCashupFigures f;
    cashup::TCashupTotals(db->QueltoDBConnection.Db(), {}).updateTotals(sel, f);
    return f.SalesTotal;
  }
};

double TotalsMs(Store& store, platform::Currency& total) {
  QElapsedTimer timer;
  timer.start();
  total = store.Totals();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_CashupTotalsMillionLines(benchmark::State& state) {
  static Store empty("bench_cashup_empty", false);
  static Store big("bench_cashup_big", true);
  double totalMs = 0, floorMs = 0;
  platform::Currency bigTotal, floorTotal;
  for (auto _ : state) {
    totalMs += TotalsMs(big, bigTotal);
    state.PauseTiming();
    floorMs += TotalsMs(empty, floorTotal);
    state.ResumeTiming();
  }
  if (bigTotal != platform::Currency(1000) || floorTotal != platform::Currency(1000))
    state.SkipWithError("the shift's 20 sales of 50.00 were not found");
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_empty_floor"] = totalMs / floorMs;
}
BENCHMARK(BM_CashupTotalsMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
