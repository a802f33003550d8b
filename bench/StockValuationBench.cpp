// Two figures of the stock valuation, each against a floor measured in the same run:
// - valuing the stock of 100,000 products (20,000 location rows besides, some products linked, some on
//   consignment or raw material) and storing the stock-holding snapshot, against a plain read of the
//   products' quantities ("ratio_to_floor");
// - the stock reports' quantities-used query (sold lines, modifier options and recipe consumption) of the
//   last month in a store of 1,000,000 sold lines (200,000 sales of five lines over 700 days, half in the
//   current period's tables, in the order they were rung up), against the same month's sales in an
//   otherwise empty store
//   ("vs_month_alone_floor").
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kLocated = benchsize::Rows(20000, 400);
const int kSales = benchsize::Rows(200000, 4000);
constexpr int kDays = 700;
constexpr int kMonthDays = 30;
const QDateTime kNow(QDate(2026, 3, 20), QTime(18, 0));

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, WHOLESALE, OTHER,
                         VATINC, CONSIGNMENT, BOM, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 17) - 2, 4 + mod(:i, 9),
            10 + mod(:i, 13), 8 + mod(:i, 11), 0, iif(mod(:i, 3) = 0, 'no', 'yes'),
            iif(mod(:i, 10) = 1, 'yes', 'no'), iif(mod(:i, 20) = 2, 'yes', 'no'), iif(mod(:i, 20) = 5, true, false));
    i = i + 1;
  end
end)SQL";

const char* kLocationsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (:i, :i * 5, 'BACK STORE', mod(:i, 7));
    i = i + 1;
  end
end)SQL";

// Sales of five lines each, in the order they were rung up: the first `days` before the stamp, the last on
// its day; only those within `kept_days` of it are written. Each sale has a modifier option; every fifth one uses a recipe, one line in five of them on a
// write-off sheet. Even sales go to the permanent tables, odd ones to the current period's.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, all_sales integer = ?,
                                last_stamp timestamp = ?, days integer = ?, kept_days integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
declare state varchar(20);
declare days_back integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    days_back = ((all_sales - s) * days) / all_sales;
    if (days_back < kept_days) then begin
      stamp = dateadd(-days_back day to last_stamp);
      state = iif(mod(:s, 20) = 0, 'credit', 'closed');
      if (mod(:s, 2) = 0) then
        insert into OPENTABEL (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL)
        values (:s, 1, cast(:stamp as date), :stamp, :state, 1, 50);
      else
        insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL)
        values (:s, 1, cast(:stamp as date), :stamp, :state, 1, 50);
      l = 0;
      while (l < 5) do begin
        line = (s - 1) * 5 + l + 1;
        if (mod(:s, 2) = 0) then begin
          insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
          values (:line, mod(:line, 2000) + 1, 'Product ' || (mod(:line, 2000) + 1), 'FOOD');
          insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID, INVDATE)
          values (:line, :s, :line, 1, 10, 4, :state, 1, cast(:stamp as date));
        end else begin
          insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
          values (:line, mod(:line, 2000) + 1, 'Product ' || (mod(:line, 2000) + 1), 'FOOD');
          insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID, INVDATE)
          values (:line, :s, :line, 1, 10, 4, :state, 1, cast(:stamp as date));
        end
        l = l + 1;
      end
      insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY, INS_M_PNAME, INS_M_CATEGORY)
      values (:s, :s, 1, 2001 + mod(:s, 50), 1, 'Extra ' || mod(:s, 50), 'EXTRAS');
      if (mod(:s, 5) = 0) then begin
        insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY)
        values (:s, :s, :stamp, 1, 1);
        insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, QTY, OTID_LINK)
        values (:s, iif(mod(:s, 25) = 0, 3, 0), 2100 + mod(:s, 30), 'Ingredient ' || mod(:s, 30), 'KITCHEN', -0.25, :s);
      end
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(const char* name) {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, name);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  void Run(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), sql, params);
    db->MainTransaction.Commit();
  }
  void Fill(const char* block, int count, int chunk) {
    for (int first = 1; first <= count; first += chunk) Run(block, {first, std::min(count, first + chunk - 1)});
  }
  // Bulk loaded: the sales tables' kept totals are counted once from the rows, their indexes kept up.
  void Sales(int keptDays) {
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"OPENTABEL", "OPENTABLETEMP", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "SOLDLINKS", "SOLDLINKSTEMP",
                          "ORDERS", "TRACK_RECIPE", "TRACKQTYUPDATE"},
                         [&] {
                           for (int first = 1; first <= kSales; first += 10000)
                             Run(kSalesBlock, {first, std::min(kSales, first + 9999), kSales, kNow, kDays, keptDays});
                         });
  }
};

// Freed before the program ends, with its folder.
std::unique_ptr<Store> gProductStore;

Store& ProductStore() {
  if (!gProductStore) {
    auto s = std::make_unique<Store>("bench_valuation_products");
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(s->db->QueltoDBConnection, {"PRODUCT", "LOCATION"}, [&] {
      s->Fill(kProductsBlock, kProducts, 20000);
      s->Fill(kLocationsBlock, kLocated, 20000);
    });
    std::fprintf(stderr, "%d products and %d location rows made in %.3f s\n", kProducts, kLocated,
                 timer.elapsed() / 1000.0);
    gProductStore = std::move(s);
  }
  return *gProductStore;
}

// The floor: every product's quantity read by the program, in one statement.
double ReadQuantitiesMs(Store& store) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(store.Sql(), "select PRODUCTID, QUANTITY from PRODUCT");
  double sum = 0;
  int rows = 0;
  while (q.next()) {
    sum += q.value(1).toDouble();
    ++rows;
  }
  q.finish();
  store.db->MainTransaction.Commit();
  if (rows != kProducts || sum == 0) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

double SnapshotMs(Store& store) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  const stock::RStockValue v = stock::CostSellingInStock(store.Sql(), "RETAILPRICE", 15);
  stock::InsertStockHolding(store.Sql(), v, kNow);
  store.db->MainTransaction.Commit();
  if (v.Tot_ItemCount == 0) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_StockHoldingSnapshotOf100000Products(benchmark::State& state) {
  Store& store = ProductStore();
  SnapshotMs(store);
  ReadQuantitiesMs(store);
  double snapshotMs = 0, floorMs = 0;
  for (auto _ : state) {
    snapshotMs += SnapshotMs(store);
    state.PauseTiming();
    floorMs += ReadQuantitiesMs(store);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["ratio_to_floor"] = snapshotMs / floorMs;
  state.SetLabel("valued and stored, against reading 100,000 quantities");
}
BENCHMARK(BM_StockHoldingSnapshotOf100000Products)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

struct SalesStores {
  Store whole{"bench_valuation_sales_whole"};
  Store month{"bench_valuation_sales_month"};
  SalesStores() {
    QElapsedTimer timer;
    timer.start();
    whole.Sales(kDays);
    month.Sales(kMonthDays);
    whole.db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(whole.Sql(),
                          "select (select count(*) from SOLDLINKS) + (select count(*) from SOLDLINKSTEMP) from "
                          "RDB$DATABASE");
    q.next();
    std::fprintf(stderr, "%d sold lines and the month's store made in %.3f s\n", q.value(0).toInt(),
                 timer.elapsed() / 1000.0);
    q.finish();
    whole.db->MainTransaction.Commit();
  }
};

double MonthMs(Store& store, int& rows) {
  QElapsedTimer timer;
  timer.start();
  TFDQuery q(&store.db->QueltoDBConnection);
  q.Transaction = &store.db->MainTransaction;
  q.SQL = stock::SoldIncModRecipeSql();
  q.SetParam("SDate", QDateTime(kNow.date().addDays(-(kMonthDays - 1)), QTime(0, 0)));
  q.SetParam("EDate", QDateTime(kNow.date(), QTime(23, 59, 59)));
  q.Open();
  rows = 0;
  for (; !q.Eof(); q.Next()) ++rows;
  q.Close();
  store.db->MainTransaction.Commit();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_SoldIncludingRecipesOfAMonthIn1000000Lines(benchmark::State& state) {
  static SalesStores stores;
  int wholeRows = 0, monthRows = 0;
  MonthMs(stores.whole, wholeRows);
  MonthMs(stores.month, monthRows);
  if (wholeRows != monthRows || wholeRows == 0) {
    std::fprintf(stderr, "the month lists %d rows in the whole store and %d alone\n", wholeRows, monthRows);
    std::abort();
  }
  double wholeMs = 0, floorMs = 0;
  for (auto _ : state) {
    wholeMs += MonthMs(stores.whole, wholeRows);
    state.PauseTiming();
    floorMs += MonthMs(stores.month, monthRows);
    state.ResumeTiming();
  }
  state.counters["rows"] = wholeRows;
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_month_alone_floor"] = wholeMs / floorMs;
  state.SetLabel("the last month among 1,000,000 sold lines, against that month alone");
}
BENCHMARK(BM_SoldIncludingRecipesOfAMonthIn1000000Lines)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

}  // namespace

QUELTO_BENCHMARK_MAIN(gProductStore.reset())
