// Reporting a sale to the ZRA while its link is down: the record built from the sale, its document written,
// and the document queued in the store (one insert and one commit), for a sale of 50 and 500 lines, each
// run beside a 1-line and a 50-line sale on the same store. "marginal_us_per_line" is what a line adds:
// (time of the sale - time of the 1-line sale) / (lines - 1); "vs_50_lines" that against the same figure
// of the 50-line sale, about 1 while the time per line stays flat.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/ZRASale.h"

namespace {

RZRASaleSource Sale(int lines) {
  RZRASaleSource s;
  s.OpenTableId = 1;
  s.InvDate = QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7));
  s.Currency.TheCode = "ZMW";
  s.PaymentKind = "C";
  s.DiscountTotal = platform::Currency::FromDouble(5);
  for (int i = 0; i < lines; ++i) {
    RProductDetails l;
    l.P_SCode = QString::number(6001000000000LL + i);
    l.P_NameArray = l.P_DescArray = QStringLiteral("Product %1").arg(i);
    l.P_RealRetail = l.P_WTotalArray = 10 + i % 7;
    l.Q_Array = 1 + i % 3;
    l.P_VAT_Rate = i % 2 ? "standard" : "zero-rated";
    s.Lines.append(l);
    s.TheTotalSales += platform::Currency::FromDouble(l.P_RealRetail * l.Q_Array);
  }
  return s;
}

struct RStore {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db = benchtill::OpenStoreCopy(dir, "zrasale");
};

double QueueSeconds(RStore& store, const RZRASaleSource& sale) {
  QElapsedTimer t;
  t.start();
  QString refusal, error;
  const std::optional<TPosLinesZRA> lines = BuildZRASale(sale, refusal);
  const std::optional<QString> text = zra::SaleDocument(R_ZambiaZRA_Auth(), *lines, error);
  store.db->MainTransaction.StartTransaction();
  TFiscalQueue::Add(store.db->QueltoDBConnection.Db(), "ZRA", "SubmitSale", sale.OpenTableId, *text, "offline");
  store.db->MainTransaction.Commit();
  return double(t.nsecsElapsed()) / 1e9;
}

void BM_QueueAnOfflineSale(benchmark::State& state) {
  const int n = int(state.range(0));
  RStore store;
  const RZRASaleSource sale = Sale(n), one = Sale(1), fifty = Sale(50);
  // Each case once before it is timed (the statement prepared, the pages read, the buffers of its size
  // grown): a cold reference would make the difference between them a negative time.
  for (const RZRASaleSource* warm : {&one, &fifty, &sale}) QueueSeconds(store, *warm);
  double total = 0, floor = 0, mid = 0;
  for (auto _ : state) {
    total += QueueSeconds(store, sale);
    floor += QueueSeconds(store, one);
    mid += QueueSeconds(store, fifty);
  }
  const double runs = double(state.iterations());
  const double marginal = (total - floor) / runs / (n - 1);
  state.counters["marginal_us_per_line"] = marginal * 1e6;
  state.counters["vs_50_lines"] = marginal / ((mid - floor) / runs / 49);
}
BENCHMARK(BM_QueueAnOfflineSale)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
