// The transaction report of the invoice browser with product and payment bands over 1,000 listed sales of
// a day (two lines and one or two payments each), through the loopback server as at a back-office PC.
// "vs_read": its time against reading those sales' lines and payments once, measured in turns with it;
// "rows_vs_read": the part spent reading the bands' rows against the same floor.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/DemoServerStore.h"
#include "datamanager/DemoStore.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/invoices/BrowserState.h"
#include "pos/invoices/TablePrintU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kSales = benchsize::Rows(1000, 50);
const QDate kDay(2026, 3, 11);

const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, d date = ?) as
declare i integer;
declare total numeric(15,4);
begin
  i = first_id;
  while (i <= last_id) do begin
    total = 10 + mod(i, 90);
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT,
      DISCOUNTED, TABLENUMBER, CREGNAMEID)
    values (:i, :d, time '08:00', cast(:d as timestamp) + mod(:i, 36000) / 86400.0, 'closed', :total,
      :total * 15 / 115, 0, 'T' || mod(:i, 50), 1);
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, DISC, VATINC)
      values (2 * :i, 'Croissant', 'Croissant', :total / 2, 0, 'yes');
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, DISC, VATINC)
      values (2 * :i + 1, 'Americano', 'Americano', :total / 2, 0, 'yes');
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (2 * :i, :i, 2 * :i, 1, :total / 2);
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL)
      values (2 * :i + 1, :i, 2 * :i + 1, 1, :total / 2);
    insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2 * :i, :i, 'Cash', :total - 5);
    if (mod(i, 4) = 0) then
      insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2 * :i + 1, :i, 'Credit Card', 5);
    i = i + 1;
  end
end)SQL";

struct Store : benchstore::TDemoServerStore {
  std::unique_ptr<invoices::TBrowserState> browser;

  Store() : TDemoServerStore("bench_transaction_report") { server.StartAndFill([this] { Fill(); }); }
  void Fill() {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kSalesBlock, {5000000, 5000000 + kSales - 1, kDay});
    db->MainTransaction.Commit();
    browser = std::make_unique<invoices::TBrowserState>();
    browser->StartDate = invoices::DayStart(kDay);
    browser->EndDate = invoices::DayEnd(kDay);
    browser->RadioString = "closed";
    invoices::RBrowserInputs in;
    in.Payment = "All";
    if (!browser->DoSortQuery(in) || browser->List.RecordCount() < kSales) std::abort();
    Read();
  }
  static double Seconds(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }
  // The floor: the listed sales' lines and payments, each read once.
  void Read() {
    db->MainTransaction.StartTransaction();
    int rows = 0;
    QSqlQuery lines = ExecSql(Sql(), "select L.OPENTABLEID, S.PRODUCTNAME, S.CATEGORIE, L.QUANTITY, S.VATINC, S.DISC, "
                                     "S.RETAILPRICE from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP S on S.PRODUCTSSOLDID = "
                                     "L.PRODUCTSSOLDID where L.OPENTABLEID between ? and ?",
                              {5000000, 5000000 + kSales - 1});
    while (lines.next()) ++rows;
    QSqlQuery pays = ExecSql(Sql(), "select OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE, SECTION, TID, BANK from "
                                    "PAYMENTTEMP where OPENTABLEID between ? and ?",
                             {5000000, 5000000 + kSales - 1});
    while (pays.next()) ++rows;
    db->MainTransaction.Commit();
    benchmark::DoNotOptimize(rows);
  }
  // The report made; `reading` gets the part spent reading its bands' rows (before the layout).
  void Report(double& reading) {
    invoices::RTableReportOptions o;
    o.Company = "Bench";
    QElapsedTimer timer;
    timer.start();
    invoices::TTableReport report(invoices::TBrowserState::Db(), browser->List, o);
    reading += timer.nsecsElapsed() / 1e9;
    const platform::PreparedReport pages = report.Prepare();
    if (pages.PageCount() == 0) std::abort();
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_TransactionReportWithBothBands(benchmark::State& state) {
  Store& s = TheStore();
  // The report and its floor take turns, so that a change of the machine's load weighs on both alike.
  double total = 0, reading = 0, floor = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.Report(reading);
    total += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    floor += Store::Seconds([&s] { s.Read(); }, 1);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  const double each = total / n, read = floor / n;
  state.counters["ms"] = each * 1000;
  state.counters["sales"] = kSales;
  state.counters["read_ms"] = read * 1000;
  state.counters["vs_read"] = each / read;
  // The bands' rows alone against the same floor: what the report adds to the reading itself.
  state.counters["rows_vs_read"] = reading / n / read;
}
BENCHMARK(BM_TransactionReportWithBothBands)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(1);
});

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
