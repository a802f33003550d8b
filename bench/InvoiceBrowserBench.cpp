// The invoice browser listing one day's sales with each of its filters (none, a state, a staff member, a
// total range, T-numbers, a way of payment, a drawer), through the loopback server as at a back-office PC,
// in a store of 50,000 sales in each set of sale tables (two lines and one or two payments each). Each
// reports "vs_demo": its time against the same listing on the demo store holding only that day, measured
// in the same run before the store was filled.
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
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kSalesPerSet = benchsize::Rows(50000, 500);
const int kDaySales = 60;  // of each set on the day listed
const QDate kDay(2026, 3, 11);

// Sales first_id..last_id of one set, `per_day` a day from `first_day` on: two lines and a cash payment each,
// every fourth paid partly by card; states, users, totals, T-numbers and drawers in turn.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  per_day integer = ?, user1 integer = ?, user2 integer = ?, product1 integer = ?, product2 integer = ?) as
declare i integer;
declare d date;
declare total numeric(15,4);
begin
  i = first_id;
  while (i <= last_id) do begin
    d = first_day + (i - first_id) / per_day;
    total = 10 + mod(i, 90);
    insert into %HEADER (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT,
      DISCOUNTED, TABLENUMBER, CREGNAMEID)
    values (:i, :d, time '08:00' + mod(:i, 36000), cast(:d as timestamp) + (8 * 3600 + mod(:i, 36000)) / 86400.0,
      decode(mod(:i, 10), 0, 'credit', 1, 'open', 2, 'quote', 'closed'), iif(mod(:i, 2) = 0, :user1, :user2),
      :total, :total * 15 / 115, 0, 'T' || mod(:i, 50), 1 + mod(:i, 3));
    insert into %SOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE)
      values (2 * :i, :product1, 'Croissant', 'Croissant', :total / 2);
    insert into %SOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE)
      values (2 * :i + 1, :product2, 'Americano', 'Americano', :total / 2);
    insert into %LINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE)
      values (2 * :i, :i, 2 * :i, 1, :total / 2, :d);
    insert into %LINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE)
      values (2 * :i + 1, :i, 2 * :i + 1, 1, :total / 2, :d);
    if (mod(i, 4) = 0) then begin
      insert into %PAY (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2 * :i, :i, 'Cash', :total - 5);
      insert into %PAY (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2 * :i + 1, :i, 'Credit Card', 5);
    end else
      insert into %PAY (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2 * :i, :i, 'Cash', :total);
    i = i + 1;
  end
end)SQL";

QString SalesBlock(bool permanent) {
  return QString::fromLatin1(kSalesBlock)
      .replace("%HEADER", permanent ? "OPENTABEL" : "OPENTABLETEMP")
      .replace("%SOLD", permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP")
      .replace("%LINKS", permanent ? "SOLDLINKS" : "SOLDLINKSTEMP")
      .replace("%PAY", permanent ? "PAYMENT" : "PAYMENTTEMP");
}

// The browser's filters, as its boxes set them.
struct RFilter {
  const char* Name;
  const char* State;
  std::function<void(invoices::RBrowserInputs&, int user)> Set;
};
const RFilter kFilters[] = {
    {"none", "", {}},
    {"state", "closed", {}},
    {"staff", "",
     [](invoices::RBrowserInputs& in, int user) {
       in.IncludeName = true;
       in.StaffUserID = user;
     }},
    {"total", "",
     [](invoices::RBrowserInputs& in, int) {
       in.IncludeTotal = true;
       in.FromText = "20";
       in.ToText = "60";
     }},
    {"tnumbers", "",
     [](invoices::RBrowserInputs& in, int) {
       in.IncludeNumber = true;
       in.TNumberText = "T1,T2,T3,T4";
     }},
    {"payment", "",
     [](invoices::RBrowserInputs& in, int) {
       in.IncludePayment = true;
       in.Payment = "Cash";
     }},
    {"drawer", "",
     [](invoices::RBrowserInputs& in, int) {
       in.IncludeDrawer = true;
       in.Drawer = 2;
     }},
};
constexpr int kFilterCount = int(std::size(kFilters));

struct Store : benchstore::TDemoServerStore {
  std::unique_ptr<invoices::TBrowserState> browser;
  int user1 = 0, user2 = 0, product1 = 0, product2 = 0;
  double demo[kFilterCount] = {};
  int demoRows[kFilterCount] = {};

  Store() : TDemoServerStore("bench_invoices") { server.StartAndFill([this] { Fill(); }); }
  void Fill() {
    db->MainTransaction.StartTransaction();
    QSqlQuery users = ExecSql(Sql(), "select USERID from USERS order by USERID");
    users.next();
    user1 = users.value(0).toInt();
    user2 = users.next() ? users.value(0).toInt() : user1;
    users.finish();
    product1 = ProductNamed("Croissant");
    product2 = ProductNamed("Americano");
    db->MainTransaction.Commit();

    // The day listed, alone in each set.
    AddSales(false, 2000000, 2000000 + kDaySales - 1, kDay, kDaySales);
    AddSales(true, 3000000, 3000000 + kDaySales - 1, kDay, kDaySales);
    browser = std::make_unique<invoices::TBrowserState>();
    browser->StartDate = invoices::DayStart(kDay);
    browser->EndDate = invoices::DayEnd(kDay);
    for (int f = 0; f < kFilterCount; ++f) List(f);
    for (int f = 0; f < kFilterCount; ++f) {
      demo[f] = Seconds([&] { List(f); }, benchsize::Runs(20, 2));
      demoRows[f] = browser->List.RecordCount();
    }

    // 50,000 sales in each set over the days before, 100 a day.
    QElapsedTimer timer;
    timer.start();
    for (bool permanent : {false, true}) {
      const int base = permanent ? 1 : 1000000;
      const QDate first = kDay.addDays(-(kSalesPerSet / 100) - 1);
      for (int from = base; from < base + kSalesPerSet; from += 10000)
        AddSales(permanent, from, std::min(base + kSalesPerSet - 1, from + 9999), first.addDays((from - base) / 100),
                 100);
    }
    std::fprintf(stderr, "store of %d sales in each set made in %.3f s\n", kSalesPerSet + kDaySales,
                 timer.elapsed() / 1000.0);
    for (int f = 0; f < kFilterCount; ++f) {
      List(f);
      if (browser->List.RecordCount() != demoRows[f]) {
        std::fprintf(stderr, "filter %s lists %d rows instead of %d\n", kFilters[f].Name, browser->List.RecordCount(),
                     demoRows[f]);
        std::exit(1);
      }
    }
  }
  int ProductNamed(const QString& name) {
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name});
    if (!q.next()) std::abort();
    return q.value(0).toInt();
  }
  void AddSales(bool permanent, int first, int last, const QDate& day, int perDay) {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), SalesBlock(permanent), {first, last, day, perDay, user1, user2, product1, product2});
    db->MainTransaction.Commit();
  }
  static double Seconds(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }
  // The day listed with one filter, as its "Sort" runs it.
  void List(int filter) {
    const RFilter& f = kFilters[filter];
    invoices::RBrowserInputs in;
    in.Payment = "All";
    if (f.Set) f.Set(in, user1);
    browser->RadioString = f.State;
    if (!browser->DoSortQuery(in) || browser->List.IsEmpty()) std::abort();
  }
};

// Freed before the application ends.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_ListADayAmong50000SalesInEachSet(benchmark::State& state) {
  Store& s = TheStore();
  const int filter = int(state.range(0));
  state.SetLabel(kFilters[filter].Name);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.List(filter);
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["rows"] = s.demoRows[filter];
  state.counters["demo_ms"] = s.demo[filter] * 1000;
  state.counters["vs_demo"] = each / s.demo[filter];
}
BENCHMARK(BM_ListADayAmong50000SalesInEachSet)
    ->DenseRange(0, kFilterCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (benchsize::Quick()) b->Iterations(1);
      else b->MinTime(1);
    });

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
