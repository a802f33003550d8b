// Two figures of the stock reports, each against a floor measured in the same run:
// - one product's movement list of the last month in a store of 100,000 products and 1,000,000 sold lines
//   (200,000 sales of five lines over 700 days, half in the current period's tables, each with a modifier,
//   every fifth with a recipe line, every tenth with goods received and every hundredth with a posted stock
//   sheet line), against the same month in a store of only that month ("vs_month_only");
// - the negative-stock list of 100,000 products (one in fifty below zero, each with an item code), against a
//   plain read of the negative rows with their item codes ("vs_plain_read").
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/stockservices/StockMovement.h"
#include "pos/stockservices/StockReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kSales = benchsize::Rows(200000, 4000);
constexpr int kDays = 700;
constexpr int kMonthDays = 30;
const QDateTime kNow(QDate(2026, 3, 20), QTime(18, 0));

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC,
                         CONSIGNMENT, BOM, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 50) - 1, 4, 10, 'yes', 'no', 'no',
            false);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Bar C', '600' || :i);
    i = i + 1;
  end
end)SQL";

// Sales in the order they were rung up: the first `days` before the stamp, the last on its day; only those
// within `kept_days` of it are written.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, all_sales integer = ?,
                                last_stamp timestamp = ?, days integer = ?, kept_days integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare pid integer;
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
        pid = mod(:line, 2000) + 1;
        if (mod(:s, 2) = 0) then begin
          insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
          values (:line, :pid, 'Product ' || :pid, 'FOOD');
          insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID, INVDATE)
          values (:line, :s, :line, 1, 10, 4, :state, 1, cast(:stamp as date));
        end else begin
          insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
          values (:line, :pid, 'Product ' || :pid, 'FOOD');
          insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID, INVDATE)
          values (:line, :s, :line, 1, 10, 4, :state, 1, cast(:stamp as date));
        end
        l = l + 1;
      end
      pid = mod(:s, 2000) + 1;
      insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY, INS_M_PNAME, INS_M_CATEGORY)
      values (:s, :s, 1, :pid, 1, 'Product ' || :pid, 'EXTRAS');
      if (mod(:s, 5) = 0) then begin
        insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY)
        values (:s, :s, :stamp, 1, 1);
        insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, QTY, OTID_LINK)
        values (:s, 0, :pid, 'Product ' || :pid, 'KITCHEN', -0.25, :s);
      end
      if (mod(:s, 10) = 0) then
        insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, CREDITNOTE, QUANTITY, DATECREATED)
        values (:s, :pid, 'Product ' || :pid, 'GRV' || :s, iif(mod(:s, 30) = 0, 'yes', 'no'), 6, :stamp);
      if (mod(:s, 100) = 0) then begin
        insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, PROCESS_TIMESTAMP)
        values (:s, 'Count ' || :s, 'qtyStockTake', 'Complete', :stamp, :stamp);
        insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTYVAR, ADDDATE)
        values (:s + 1000000, :s, :pid, 'Product ' || :pid, 2, :stamp);
      end
    end
    s = s + 1;
  end
end)SQL";

const QStringList kSaleTables{"OPENTABEL",     "OPENTABLETEMP",  "PRODUCTSSOLD", "SOLDLINKS",
                               "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "ORDERS",       "TRACK_RECIPE",
                               "TRACKQTYUPDATE", "GOODSRECIEVED",  "STOCKTAKES"};

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  // A store of the products only.
  explicit Store(const char* name) {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, name);
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE"},
                         [&] { benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts); });
  }
  // A copy of `products`' store file (closed while it is copied): the same products without filling them again.
  Store(const char* name, Store& products) { db = benchstore::OpenCopyOf(*products.db, dir.path() + "/store.fdb", name); }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  void Sales(int keptDays) {
    benchstore::BulkFill(db->QueltoDBConnection, kSaleTables, [&] {
      for (int first = 1; first <= kSales; first += 10000) {
        db->MainTransaction.StartTransaction();
        ExecSql(Sql(), kSalesBlock, {first, std::min(kSales, first + 9999), kSales, kNow, kDays, keptDays});
        db->MainTransaction.Commit();
      }
    });
  }
};

// The negative-stock list's store, and the one the sales stores are copied from.
Store& TheProducts() {
  static Store store("bench_stock_reports_products");
  return store;
}

struct Stores {
  QElapsedTimer timer;
  Store whole, month;
  Stores() : timer(Started()), whole("bench_stock_reports_whole", TheProducts()), month("bench_stock_reports_month", TheProducts()) {
    whole.Sales(kDays);
    month.Sales(kMonthDays);
    std::fprintf(stderr, "%d products, %d sales and the month's store made in %.3f s\n", kProducts, kSales,
                 timer.elapsed() / 1000.0);
  }
  static QElapsedTimer Started() {
    QElapsedTimer t;
    t.start();
    return t;
  }
};

Stores& TheStores() {
  static Stores stores;
  return stores;
}

// The movement list of one product over the last month, read to its end.
int MonthMoves(Store& store) {
  TFDQuery q(&store.db->QueltoDBConnection);
  q.Transaction = &store.db->MainTransaction;
  q.SQL = stock::StockMoveDetailSql(true);
  q.SetParam("SDate", QDateTime(kNow.date().addDays(-(kMonthDays - 1)), QTime(0, 0)));
  q.SetParam("EDate", kNow);
  q.SetParam("ProductName", "PRODUCT 1");  // sold in the last sale, typed in another case
  q.Open();
  int rows = 0;
  for (; !q.Eof(); q.Next()) ++rows;
  q.Close();
  store.db->MainTransaction.Commit();
  return rows;
}

void BM_MovementListOfOneProductForAMonth(benchmark::State& state) {
  Stores& stores = TheStores();
  const int wholeRows = MonthMoves(stores.whole), monthRows = MonthMoves(stores.month);
  if (wholeRows != monthRows || wholeRows == 0) {
    std::fprintf(stderr, "the month lists %d rows in the whole store and %d alone\n", wholeRows, monthRows);
    std::abort();
  }
  benchsize::AgainstFloor(state, "vs_month_only", [&] { MonthMoves(stores.whole); },
                          [&] { MonthMoves(stores.month); });
  state.counters["rows"] = wholeRows;
  state.SetLabel("one product's month among 1,000,000 sold lines, against that month alone");
}
BENCHMARK(BM_MovementListOfOneProductForAMonth)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

int ReadAll(Store& store, const QString& sql) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(store.Sql(), sql);
  int rows = 0;
  while (q.next()) rows += q.value(0).isNull() ? 0 : 1;
  q.finish();
  store.db->MainTransaction.Commit();
  return rows;
}

// The negative-stock list as the e-mailed report reads it.
int NegativeList(Store& store) {
  store.db->MainTransaction.StartTransaction();
  const int rows = int(stock::NegativeStock(store.Sql()).Rows.size());
  store.db->MainTransaction.Commit();
  return rows;
}

void BM_NegativeStockListOf100000Products(benchmark::State& state) {
  Store& store = TheProducts();
  const QString plain = "select p.PRODUCTNAME, p.QUANTITY, p.CATEGORIE, b.BARCODE from PRODUCT p "
                        "left join BARCODE b on b.PRODUCTID = p.PRODUCTID where p.QUANTITY < 0";
  const int listed = NegativeList(store), negative = ReadAll(store, plain);
  if (listed != negative || listed == 0) {
    std::fprintf(stderr, "the list has %d rows, the plain read %d\n", listed, negative);
    std::abort();
  }
  benchsize::AgainstFloor(state, "vs_plain_read", [&] { NegativeList(store); },
                          [&] { ReadAll(store, plain); });
  state.counters["rows"] = listed;
  state.SetLabel("the negative list of 100,000 products, against a plain read of the negative rows");
}
BENCHMARK(BM_NegativeStockListOf100000Products)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(3);
});

}  // namespace

QUELTO_BENCHMARK_MAIN()
