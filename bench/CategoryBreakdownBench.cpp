// The items-sold screen's purchase break-down per category and product ("detail_grv") and its stock audit
// of one month, in a store of 100,000 products, 1,000,000 sold lines (half in the closed periods' tables,
// half in the current period's), 200,000 goods-received lines and two years of stock sheets and modifier
// lines, against the same month on a store that holds only that month's transactions, measured in the
// same run. The counter "vs_month_only" is the big store's time over the month-only store's: each part of
// the statements reads its month through the index on its own date, so it stays near 1 (at most 1.5)
// however many other months the store holds.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/analysis/CategoryBreakdown.h"
#include "pos/analysis/SoldMovement.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kOtherSales = benchsize::Rows(192000, 2000);  // five lines each, outside the month
const int kMonthSales = benchsize::Rows(8000, 400);     // five lines each, in March 2026
const int kOtherGoods = benchsize::Rows(192000, 2000);
const int kMonthGoods = benchsize::Rows(8000, 400);
constexpr int kStock = 9001;

const char* kProductsBlock = R"SQL(execute block (n integer = ?) as
declare p integer = 1;
begin
  while (p <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY, COSTPRICE)
    values (:p, 'Product ' || :p, 'Product ' || :p, 'CAT ' || mod(:p, 50), 10, 4);
    p = p + 1;
  end
end)SQL";

// Sales of five lines, one in twenty a credit, each with a modifier option; `days` from `first_day`.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  days integer = ?, products integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
declare state varchar(10);
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(mod(:s, :days) day to cast(:first_day as timestamp));
    stamp = dateadd(mod(:s, 600) minute to :stamp);
    state = iif(mod(:s, 20) = 0, 'credit', 'closed');
    insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
    values (:s, cast(:stamp as date), :stamp, :state, 1, 50, 6.52, 0);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
      values (:line, mod(:line * 7919, :products) + 1, 'Product ' || (mod(:line * 7919, :products) + 1),
              'Product', 'CAT ' || mod(:line, 50), 'yes', 'no', 0, 'unit');
      insert into %3 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE,
                      WEIGHT)
      values (:line, :s, :line, 1, 10, 8.70, 4, :state, 1, cast(:stamp as date), 0);
      l = l + 1;
    end
    insert into ORDERS (ORDERINDEX, INVNUMBER, PID, QTY, INS_PID, INS_QTY, INS_M_PNAME, INS_M_CATEGORY,
                        INS_M_LINKEDPROD, INS_M_COST)
    values (:s, :s, 1, '', 2 + mod(:s, 50), 1, 'Extra ' || mod(:s, 50), 'EXTRAS', 'Product 1', 0.5);
    s = s + 1;
  end
end)SQL";

// Goods received of stock, one in ten a credit note; `days` from `first_day`.
const char* kGoodsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  days integer = ?, products integer = ?, stock integer = ?) as
declare g integer;
declare p integer;
begin
  g = first_id;
  while (g <= last_id) do begin
    p = mod(:g * 104729, :products) + 1;
    insert into GOODSRECIEVED (GOODSID, DATERECEIVED, EXPENSECATID, INVOICENO, PRODUCTID, PRODUCTNAME, QUANTITY,
                               COSTPRICE, VAT, TOTAL, CREDITNOTE)
    values (:g, dateadd(mod(:g, :days) day to cast(:first_day as timestamp)), :stock, 'INV ' || (:g / 20), :p,
            'Product ' || :p, 6, 4, 3.60, 27.60, iif(mod(:g, 10) = 0, 'yes', 'no'));
    g = g + 1;
  end
end)SQL";

// One completed sheet a day with 20 lines; `days` from `first_day`.
const char* kSheetsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  products integer = ?) as
declare d integer;
declare l integer;
begin
  d = first_id;
  while (d <= last_id) do begin
    insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, DATE_CALCULATE)
    values (:d, 'Sheet ' || :d, iif(mod(:d, 2) = 0, 'WriteOff', 'stockMoved'), 'Complete',
            dateadd(:d - :first_id day to cast(:first_day as timestamp)),
            dateadd(:d - :first_id day to cast(:first_day as timestamp)));
    l = 0;
    while (l < 20) do begin
      insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYT, COSTPRICE)
      values (:d * 20 + :l, :d, mod((:d * 20 + :l) * 7919, :products) + 1, 'Product', -1, -1, 4);
      l = l + 1;
    end
    d = d + 1;
  end
end)SQL";

const QDateTime kMonthStart(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kMonthEnd(QDate(2026, 3, 31), QTime(23, 59, 59, 999));

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool others) {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, name, true);
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"PRODUCT", "OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "OPENTABLETEMP", "PRODUCTSSOLDTEMP",
                          "SOLDLINKSTEMP", "ORDERS", "GOODSRECIEVED", "STOCKTAKES", "TRACKQTYUPDATE"},
                         [&] {
      Exec(kProductsBlock, {kProducts});
      Exec("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (?, 'STOCK PURCHASES', 'STOCK')",
           {kStock});
      // The month: half its sales already closed off, half in the current period.
      const int half = kMonthSales / 2;
      Sales(true, 1, half, QDate(2026, 3, 1), 31);
      Sales(false, half + 1, kMonthSales, QDate(2026, 3, 1), 31);
      Goods(1, kMonthGoods, QDate(2026, 3, 1), 31);
      Exec(kSheetsBlock, {1000 + 425, 1000 + 455, QDate(2026, 3, 1), kProducts});
      if (others) {
        const int first = kMonthSales + 1, mid = kMonthSales + kOtherSales / 2, last = kMonthSales + kOtherSales;
        Sales(true, first, mid, QDate(2024, 1, 1), 780);     // before the month
        Sales(false, mid + 1, last, QDate(2026, 4, 1), 60);  // after it, still in the current period
        Goods(kMonthGoods + 1, kMonthGoods + kOtherGoods / 2, QDate(2024, 1, 1), 780);
        Goods(kMonthGoods + kOtherGoods / 2 + 1, kMonthGoods + kOtherGoods, QDate(2026, 4, 1), 60);
        Exec(kSheetsBlock, {1000, 1000 + 423, QDate(2025, 1, 1), kProducts});  // to 28 February
        Exec(kSheetsBlock, {1000 + 456, 1000 + 515, QDate(2026, 4, 1), kProducts});
      }
    });
    std::fprintf(stderr, "%s store made in %.3f s\n", others ? "the whole" : "the month's", timer.elapsed() / 1000.0);
  }
  void Exec(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  void Sales(bool closed, int from, int to, const QDate& day, int days) {
    const QString block = closed ? QString(kSalesBlock).arg("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS")
                                 : QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP");
    for (int first = from; first <= to; first += 5000)
      Exec(block, {first, std::min(to, first + 4999), day, days, kProducts});
  }
  void Goods(int from, int to, const QDate& day, int days) {
    for (int first = from; first <= to; first += 20000)
      Exec(kGoodsBlock, {first, std::min(to, first + 19999), day, days, kProducts, kStock});
  }
  int Read(const analysis::TItemsSoldQuery& q) {
    db->MainTransaction.StartTransaction();
    const int rows = int(analysis::ReadItemsSold(db->QueltoDBConnection.Db(), q).Rows.size());
    db->MainTransaction.Commit();
    return rows;
  }
};

Store& Big() {
  static Store store("bench_category_breakdown_big", true);
  return store;
}
Store& MonthOnly() {
  static Store store("bench_category_breakdown_month", false);
  return store;
}

analysis::TItemsSoldQuery Statement(int which) {
  return which == 0 ? analysis::BuildBreakdownQuery("detail_grv", kMonthStart, kMonthEnd)
                    : analysis::BuildStockAuditQuery(kMonthStart, kMonthEnd);
}

void BM_CategoryBreakdownMonth(benchmark::State& state) {
  const analysis::TItemsSoldQuery q = Statement(int(state.range(0)));
  // The stores are filled and each statement read once before the clock runs.
  int bigRows = Big().Read(q), monthRows = MonthOnly().Read(q);
  benchsize::AgainstFloor(
      state, "vs_month_only", [&] { bigRows = Big().Read(q); }, [&] { monthRows = MonthOnly().Read(q); });
  if (bigRows == 0 || bigRows != monthRows) state.SkipWithError("the two stores listed different months");
  state.counters["rows"] = bigRows;
  state.SetLabel(state.range(0) == 0 ? "detail_grv" : "stock audit");
}
BENCHMARK(BM_CategoryBreakdownMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
