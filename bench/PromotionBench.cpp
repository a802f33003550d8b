// The promotion pass over a sale of 200 lines against 2,000 rules, and loading 2,000 rules from the store.
// The pass must stay under 50 ms ("ms_per_pass", "under_50ms"); it also reports "ratio_to_one_rule", its
// time against the same sale with one rule. Loading reports "ratio_to_plain_select", its time against a
// plain select of the same COMBOS rows: a query per rule would put it in the hundreds.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include <QtCore/QCoreApplication>
#include "pos/promotions/PromotionPass.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/TestEnv.h"
#include "shared/FDConnection.h"

using namespace promotions;

namespace {

const int kLines = 200;
const int kRules = 2000;
const int kCategories = 40;

QString ProductName(int i) { return QString("Product %1").arg(i); }
QString CategoryName(int i) { return QString("Category %1").arg(i % kCategories); }

// A sale of 200 products in 40 categories, prices 1 to 200.
TOpenSale MakeSale() {
  TOpenSale sale;
  sale.Settings = RSaleSettings::FromRates(15, 0, 0);
  sale.VATReg = "yes";
  for (int i = 1; i <= kLines; ++i) {
    RProductDetails l;
    l.PID_Array = i;
    l.P_NameArray = l.P_DescArray = ProductName(i);
    l.P_CatArray = CategoryName(i);
    l.Q_Array = 1 + i % 3;
    l.P_RealRetail = l.P_WTotalArray = i;
    l.P_CostArray = i * 0.6;
    l.P_Wholesale1 = i * 0.8;
    sale.ProductsSold.append(l);
  }
  return sale;
}

// 2,000 rules of every kind over 5,000 products: most name products that are not on the sale, as in a
// store with many offers.
TComboArray MakeRules(int count) {
  RRuleNames names;
  for (int c = 0; c < kCategories; ++c) names.CategoryFamily[c + 1] = {CategoryName(c), CategoryName(c) + " sub"};
  for (int g = 0; g < 50; ++g)
    for (int m = 0; m < 4; ++m) names.GroupMembers[QString("Group %1").arg(g)].append(ProductName(g * 97 + m * 13));
  const char* types[] = {kFreeItem, kPriceDisc, kFixedPrice, kPriceGroup};
  TComboArray rules;
  for (int i = 0; i < count; ++i) {
    RComboRow r;
    r.TrigerType = types[i % 4];
    r.BuyQty = 2 + i % 3;
    r.BuyToQty = 6;
    r.GetQty = 1;
    r.GetDisc = 10;
    r.FixedPrice = 5;
    r.PriceCat = "Wholesale 1";
    r.Sliding = i % 2;
    switch (i % 5) {
      case 0:
        r.TriggerCatID = r.FreeCatID = 1 + i % kCategories;
        break;
      case 1:
      case 2:
      case 3:
        r.TriggerProdID = r.FreeProdID = 1 + (i * 7) % 5000;
        r.TriggerProdName = r.FreeProdName = ProductName(r.TriggerProdID);
        break;
      default:
        r.GroupName = QString("Group %1").arg(i % 50);
        r.TriggerProdID = r.FreeProdID = 1;
        break;
    }
    rules.append(MakeRule(r, names));
  }
  return rules;
}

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

// The whole pass on the open sale: the lines it gives are added, the sale rebuilt after each.
void BM_ApplyPromotionsToTheSale(benchmark::State& state) {
  const TOpenSale start = MakeSale();
  const TComboArray rules = MakeRules(kRules);
  TSchedules schedules;
  const QDateTime now(QDate(2024, 3, 5), QTime(15, 0));
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TOpenSale sale = start;
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    ApplyPromotions(sale, rules, schedules, now, "MAIN");
    total += timer.nsecsElapsed() / 1e9;
  }
  state.counters["ms_per_pass"] = total / double(state.iterations()) * 1000;
}
BENCHMARK(BM_ApplyPromotionsToTheSale)->Unit(benchmark::kMillisecond);

// A store with 2,000 rules of every kind.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    const QString path = dir.path() + "/promotions.fdb";
    QFile::copy(testsupport::TemplateStoreDatabase(), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db = std::make_unique<TdmDBConnection>(nullptr, "bench_promotions");
    dmDBConnection = db.get();
    db->QueltoDBConnection.Database = path;
    db->QueltoDBConnection.Open();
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gStore.reset();
  return 0;
}
