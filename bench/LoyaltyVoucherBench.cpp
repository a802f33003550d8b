// The customer loyalty screen's voucher-rule check (what the client earned since the last loyalty discount)
// for a client with 5,000 sales under 50 rules, against the same check of a client with one sale, measured
// in the same run. The sales are written as a till writes them, so the store's triggers keep the client's
// totals that the check reads.
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/loyalty/LoyaltyVouchers.h"
#include "shared/FDConnection.h"

namespace {

const int kSales = benchsize::Rows(5000, 100);
constexpr int kProducts = 5;

// Sales of one line each, of the bench products in turn, for one client.
const char* kFillSales = R"SQL(execute block (client integer = ?, first_id integer = ?, n integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL)
    values (:first_id + :i, current_date, dateadd(-mod(:i, 300) day to current_timestamp), 'closed', 25);
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, VOUCHERWEIGTH)
    values (:first_id + :i, 900001 + mod(:i, 5), 'Bench ' || (1 + mod(:i, 5)), 'Bench ' || (1 + mod(:i, 5)), 1);
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE)
    values (:first_id + :i, :first_id + :i, :first_id + :i, 1, 25, current_date);
    insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, :client, :first_id + :i, 'debit');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  Store() {
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    db = benchtill::OpenStoreCopy(dir, "loyaltyvouchers");
    db->MainTransaction.StartTransaction();
    for (int p = 0; p < kProducts; ++p)
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, RETAILPRICE, COSTPRICE) "
              "values (?, ?, ?, 'BENCH', 10, 6)",
              {900001 + p, QString("Bench %1").arg(p + 1), QString("Bench %1").arg(p + 1)});
    ExecSql(Sql(), kFillSales, {1, 1, kSales});
    ExecSql(Sql(), kFillSales, {2, 1000000, 1});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the program ends, so that its folder is removed with it.
std::unique_ptr<Store> gStore;

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_LoadVoucherDetail5000Sales50Rules(benchmark::State& state) {
  if (!gStore) gStore = std::make_unique<Store>();
  Store* store = gStore.get();
  promotions::TComboArray rules;
  for (int i = 0; i < 50; ++i) {
    promotions::RCombos r;
    r.Trigger_Type = i % 2 ? "Fixed Price" : "Price Disc";
    r.Trigger_Index = r.Free_Index = i % 3 ? promotions::kKindProduct : promotions::kKindCategory;
    r.Trigger_Prod = r.Free_Prod = QString("Bench %1").arg(1 + i % kProducts);
    r.Trigger_Cat = r.Free_Cat = QStringList{"BENCH"};
    r.Buy_Qty = 1;
    r.Buy_To = 100000;
    r.FixedPricep = 7;
    r.Price_Disc = 10;
    rules << r;
  }
  const loyalty::RVoucherEnv env{[](int, double& a, double& b, double& c) { a = b = c = 0; },
                                 [](double retail, double disc, double qty) { return retail * qty * (1 - disc / 100); }};
  double bigMs = 0, floorMs = 0;
  qsizetype earned = 0;
  for (auto _ : state) {
    QList<RVoucher> out;
    QDateTime last;
    bigMs += Ms([&] { loyalty::LoadVoucherDetail(store->Sql(), rules, 1, "Loyalty Discount", {}, env, out, last); });
    earned = out.size();
    state.PauseTiming();
    QList<RVoucher> small;
    floorMs += Ms([&] { loyalty::LoadVoucherDetail(store->Sql(), rules, 2, "Loyalty Discount", {}, env, small, last); });
    state.ResumeTiming();
  }
  if (earned == 0) state.SkipWithError("nothing was earned");
  state.counters["check_ms"] = bigMs / double(state.iterations());
  state.counters["vs_one_sale_floor"] = bigMs / floorMs;
}
BENCHMARK(BM_LoadVoucherDetail5000Sales50Rules)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
