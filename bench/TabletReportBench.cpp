// The tablet's sale totals report (its three queries) over 10 days of 2,000 sales a day, in a file holding
// 200,000 sales over 100 days, against the floor of the same 10 days in a file holding only them. The
// counter "ratio" is the full file's time over the floor's (at most 1.5).
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/reportsU.h"

namespace {

const int kSales = benchsize::Rows(200000, 2000);
constexpr int kDays = 100;
// 200,000 sales over 100 days give 2,000 a day. The division is whole, so fewer sales than days
// would give 0 and leave both files without sales.
const int kPerDay = kSales / kDays;
const QDate kFirstDay(2026, 1, 1);
// Day 45 is 15 February 2026, so the ten days end with 24 February and the full file holds 45 days
// of sales on either side of them.
const QDate kFrom = kFirstDay.addDays(45);
constexpr int kPeriodDays = 10;

// Sales of the days [pFromDay, pToDay) of the 100, each with two lines and a payment.
void Fill(warehouse::TDM1& pDM, int pFromDay, int pToDay) {
  QSqlDatabase db = pDM.Db();
  QSqlQuery product(db);
  product.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE) values (?, ?, ?, 10)");
  for (int p = 1; p <= 50; ++p) {
    product.addBindValue(p);
    product.addBindValue(p);
    product.addBindValue(QString("Product %1").arg(p));
    product.exec();
  }
  QSqlQuery header(db), link(db), payment(db);
  header.prepare("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, INVREF, USERID, TABLENUMBER, INVDATESTAMP, TOTAL) "
                 "values (?, ?, 0, 1, 'T1', ?, 20)");
  link.prepare("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
               "values (?, ?, ?, 1, 10, 'closed')");
  payment.prepare("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, ?, 20, '')");
  const QStringList ways{"Cash", "Credit Card", "SnapScan", "Zapper", "Voucher"};
  for (int day = pFromDay; day < pToDay; ++day) {
    for (int i = 0; i < kPerDay; ++i) {
      // The id follows from the day and the place in it, so a sale has the same id in both files:
      // day 45 with i = 0 gives 45 * 2000 + 1 = 90001.
      const int id = day * kPerDay + i + 1;
      header.addBindValue(id);
      // One sale in twenty is open. ReportMs expects these among the invoices too, as it compares
      // with the full number of sales.
      header.addBindValue(i % 20 == 0 ? "open" : "closed");
      // Forty seconds apart, 2,000 sales stay within their day: the last, i = 1999, falls at
      // 22:12:40. More than 2,160 a day would run into the next day and upset the period's count.
      header.addBindValue(warehouse::TabletStamp(kFirstDay.addDays(day).startOfDay().addSecs(i * 40)));
      header.exec();
      for (int l = 0; l < 2; ++l) {
        link.addBindValue(id * 2 + l);
        link.addBindValue(id);
        // The two lines take neighbouring products, wrapping within 1 to 50: id 49 gives product
        // 50, then product 1.
        link.addBindValue((id + l) % 50 + 1);
        link.exec();
      }
      payment.addBindValue(id);
      payment.addBindValue(id);
      payment.addBindValue(ways[id % ways.size()]);
      payment.exec();
    }
  }
  pDM.CommitWork();
}

double ReportMs(warehouse::TDM1& pDM, benchmark::State& state) {
  QElapsedTimer timer;
  timer.start();
  const warehouse::RSaleTotals r =
      warehouse::LoadSaleTotals(pDM, kFrom.startOfDay(), kFrom.addDays(kPeriodDays).startOfDay());
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  // The full file has a sale stamped exactly at the period's end, midnight of 25 February. The
  // count of 20,000 therefore holds only while the report leaves that end out.
  if (r.Invoices.size() != kPerDay * kPeriodDays) state.SkipWithError("the period's sales were not all found");
  return ms;
}

void BM_TabletSaleTotals(benchmark::State& state) {
  QTemporaryDir dir;
  warehouse::TDM1 full, floor;
  full.Make_Connection(dir.path() + "/full.sqlite");
  floor.Make_Connection(dir.path() + "/floor.sqlite");
  Fill(full, 0, kDays);
  const int from = int(kFirstDay.daysTo(kFrom));
  // The floor gets days 45 to 54 only, with the same ids, stamps and amounts as in the full file,
  // so both reports return equal work.
  Fill(floor, from, from + kPeriodDays);
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    workMs += ReportMs(full, state);
    state.PauseTiming();
    floorMs += ReportMs(floor, state);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["ratio"] = workMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kPerDay * kPeriodDays);
}
BENCHMARK(BM_TabletSaleTotals)->Iterations(5)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
