// The promotion pass over a sale of 200 lines against 2,000 rules, alone and applied to the sale with the
// 318 lines it gives added, and loading 2,000 rules from the store. Both passes must stay under 50 ms
// ("ms_per_pass", "under_50ms"); the pass alone also reports "ratio_to_one_rule", its time against the
// same sale with one rule. Loading reports "ratio_to_plain_select", its time against a
// plain select of the same COMBOS rows: a query per rule would put it in the hundreds.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include <QtCore/QCoreApplication>
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "pos/promotions/PromotionPass.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/TestEnv.h"
#include "shared/FDConnection.h"
#include "testsupport/PromotionSale.h"

using namespace promotions;

namespace {

const int kRules = 2000;

TOpenSale MakeSale() { return testsupport::PromotionSale(); }
TComboArray MakeRules(int count) { return testsupport::PromotionSaleRules(count); }

double PassSeconds(const TOpenSale& sale, const TComboArray& rules, int runs, int* added = nullptr) {
  TSchedules schedules;
  const RPassContext context = SaleContext(sale, QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) {
    TProductsSold lines = sale.ProductsSold;
    const QList<RPromoLine> out = PromotionPass(lines, rules, schedules, context);
    benchmark::DoNotOptimize(out);
    if (added) *added = int(out.size());
  }
  return timer.nsecsElapsed() / 1e9 / runs;
}

void BM_PromotionPass(benchmark::State& state) {
  const TOpenSale sale = MakeSale();
  const TComboArray rules = MakeRules(kRules);
  const TComboArray one = MakeRules(1);
  const double floor = PassSeconds(sale, one, 50);
  double total = 0;
  int added = 0;
  for (auto _ : state) total += PassSeconds(sale, rules, 1, &added);
  const double seconds = total / double(state.iterations());
  state.counters["ms_per_pass"] = seconds * 1000;
  state.counters["under_50ms"] = seconds < 0.050 ? 1 : 0;
  state.counters["ratio_to_one_rule"] = seconds / floor;
  state.counters["promotion_lines"] = added;
}
BENCHMARK(BM_PromotionPass)->Unit(benchmark::kMillisecond);

// The whole pass on the open sale, the lines it gives added: the sale is rebuilt once, after the last. It
// must stay under 50 ms too ("ms_per_pass").
void BM_ApplyPromotionsToTheSale(benchmark::State& state) {
  const TOpenSale start = MakeSale();
  const TComboArray rules = MakeRules(kRules);
  TSchedules schedules;
  const QDateTime now(QDate(2024, 3, 5), QTime(15, 0));
  double total = 0;
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TOpenSale sale = start;
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    added = ApplyPromotions(sale, rules, schedules, now, "MAIN");
    total += timer.nsecsElapsed() / 1e9;
  }
  state.counters["ms_per_pass"] = total / double(state.iterations()) * 1000;
  state.counters["under_50ms"] = total / double(state.iterations()) < 0.050 ? 1 : 0;
  state.counters["promotion_lines"] = added;
}
BENCHMARK(BM_ApplyPromotionsToTheSale)->Unit(benchmark::kMillisecond);

// A store with 2,000 rules of every kind.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    const QString path = dir.path() + "/promotions.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, "bench_promotions");
    dmDBConnection = db.get();
    db->MainTransaction.StartTransaction();
    ExecSql(Db(), R"SQL(execute block as
declare i integer;
begin
  i = 1;
  while (i <= 5000) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE) values (:i, 'Product ' || :i, 'C', 10);
    i = i + 1;
  end
  i = 1;
  while (i <= 40) do begin
    insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (:i, 'Category ' || :i, 0);
    insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (100 + :i, 'Sub ' || :i, :i);
    i = i + 1;
  end
  i = 0;
  while (i < 2000) do begin
    insert into COMBOS (COM_ID, COM_TYPE, COM_TRIGERTYPE, COM_BUYQTY, COM_GETQTY, COM_TRIGGERCATID, COM_FREECATID,
      COM_TRIGGERPRODID, COM_FREEPRODID, COM_GROUPNAME, COM_SPECIAL_ID)
    values (-1, 'combo', 'Free Item', 1 + mod(:i, 4), 1,
      iif(mod(:i, 5) = 0, 1 + mod(:i, 40), -1), iif(mod(:i, 5) = 0, 1 + mod(:i, 40), -1),
      iif(mod(:i, 5) = 0, -1, 1 + mod(:i * 7, 5000)), iif(mod(:i, 5) = 0, -1, 1 + mod(:i * 7, 5000)),
      iif(mod(:i, 5) = 4, 'Group ' || mod(:i, 50), null), -1);
    i = i + 1;
  end
end)SQL");
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Db() { return db->QueltoDBConnection.Db(); }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

double PlainSelectSeconds(Store& store, int runs) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) {
    QSqlQuery q = ExecSql(store.Db(), "select * from COMBOS where COM_TYPE = 'combo'");
    int rows = 0;
    while (q.next()) ++rows;
    if (rows != kRules) std::abort();
  }
  return timer.nsecsElapsed() / 1e9 / runs;
}

void BM_LoadRules(benchmark::State& state) {
  Store& store = TheStore();
  PlainSelectSeconds(store, 3);  // warm up
  const double floor = PlainSelectSeconds(store, 10);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const TComboArray rules = LoadRules(store.Db(), kComboType);
    total += timer.nsecsElapsed() / 1e9;
    if (rules.size() != kRules) std::abort();
  }
  const double seconds = total / double(state.iterations());
  state.counters["ms_per_load"] = seconds * 1000;
  state.counters["ratio_to_plain_select"] = seconds / floor;
}
BENCHMARK(BM_LoadRules)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
