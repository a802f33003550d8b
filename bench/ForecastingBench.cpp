// The per-day and per-hour forecasts of one category (500 of 100,000 products) over a year, in a store of
// 1,000,000 sold lines of every category over that year (half in the closed periods' tables, half in the
// current period's), against a store holding the same products and only that category's sales, measured
// in the same run. The counter "vs_category_only" is the big store's time over the other's. The sales are
// written as the tills write them, so the store's triggers keep their sold quantities as they go; the
// forecasts read the category's products with each one's kept history, which is as compact in the big
// store as in the other, and fold the rows the fill added into those histories at their first read.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/analysis/Forecasting.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kCategories = 200;  // 500 products each at full size
const int kSales = benchsize::Rows(200000, 2000);  // five lines each, over the year
const int kCategory = 7;
const QDate kFirstDay(2025, 4, 16), kLastDay(2026, 4, 15);

const char* kProductsBlock = R"SQL(execute block (n integer = ?, categories integer = ?) as
declare p integer = 1;
begin
  while (p <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY, QLOWWARNING, QLOWINDICATOR)
    values (:p, 'Product ' || :p, 'Product ' || :p, 'CAT ' || mod(:p, :categories), mod(:p, 90), 'no', 0);
    p = p + 1;
  end
end)SQL";

// Sales of five lines over `days` days from `first_day`, one in twenty a credit. With `only_cat` 0 or more
// only the lines of that category are stored, and a sale only when it has one.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  days integer = ?, products integer = ?, categories integer = ?, only_cat integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare product integer;
declare stored integer;
declare stamp timestamp;
declare state varchar(10);
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(mod(:s, :days) day to cast(:first_day as timestamp));
    stamp = dateadd(420 + mod(:s * 37, 840) minute to :stamp);
    state = iif(mod(:s, 20) = 0, 'credit', 'closed');
    stored = 0;
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      product = mod(:line * 7919, :products) + 1;
      if (only_cat < 0 or mod(product, categories) = only_cat) then begin
        if (stored = 0) then
          insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
          values (:s, cast(:stamp as date), :stamp, :state, 1, 50, 6.52, 0);
        stored = 1;
        insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
        values (:line, :product, 'Product ' || :product, 'Product', 'CAT ' || mod(:product, :categories), 'yes', 'no',
                0, 'unit');
        insert into %3 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE)
        values (:line, :s, :line, 1 + mod(:line, 3), 10, 8.70, 4, :state, 1, cast(:stamp as date));
      end
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int onlyCategory) {
    const QString path = dir.path() + "/store.fdb";
    // The server's own page cache, as a store has it: a cache the size of the big store would hide the
    // pages its category's lines are spread over.
    db = benchstore::OpenIndexedCopy(path, name, true);
    Exec(kProductsBlock, {kProducts, kCategories});
    const int half = kSales / 2, days = int(kFirstDay.daysTo(kLastDay)) + 1;
    // The older half of the year closed off, the newer half in the current period.
    Sales(true, 1, half, kFirstDay, days / 2, onlyCategory);
    Sales(false, half + 1, kSales, kFirstDay.addDays(days / 2), days - days / 2, onlyCategory);
    // Each forecast once, so that neither store is measured on its first read of the file nor on the first
    // fold of the fill's rows.
    Forecast(false);
    Forecast(true);
  }
  void Exec(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  void Sales(bool closed, int from, int to, const QDate& day, int days, int onlyCategory) {
    const QString block = closed ? QString(kSalesBlock).arg("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS")
                                 : QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP");
    for (int first = from; first <= to; first += 25000)
      Exec(block, {first, std::min(to, first + 24999), day, days, kProducts, kCategories, onlyCategory});
  }
  // The sold figures of the category (per day: one row a product; per hour: a row per product and hour).
  double Forecast(bool perHour) {
    const QString category = QString("CAT %1").arg(kCategory);
    db->MainTransaction.StartTransaction();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    analysis::RPerDayFilter all;
    all.SoldOnly = false;
    const analysis::RForecastRows rows = perHour ? analysis::ReadPerHour(sql, category, kFirstDay, kLastDay, "")
                                                 : analysis::ReadPerDay(sql, category, kFirstDay, kLastDay, all);
    db->MainTransaction.Commit();
    const int sold = rows.Fields.indexOf("SOLD");
    double total = 0;
    for (const QVariantList& r : rows.Rows) total += r.at(sold).toDouble();
    return total;
  }
};

Store& Big() {
  static Store store("bench_forecasting_big", -1);
  return store;
}
Store& CategoryOnly() {
  static Store store("bench_forecasting_category", kCategory);
  return store;
}

// Argument 0: per day; 1: per hour.
void BM_ForecastCategoryYear(benchmark::State& state) {
  const bool perHour = state.range(0) == 1;
  // Both stores are filled before anything is timed.
  Big();
  CategoryOnly();
  double big = 0, alone = 0;
  benchsize::AgainstFloor(
      state, "vs_category_only", [&] { big = Big().Forecast(perHour); }, [&] { alone = CategoryOnly().Forecast(perHour); });
  if (big == 0 || big != alone) state.SkipWithError("the two stores forecast different sales");
  state.counters["sold"] = big;
}
BENCHMARK(BM_ForecastCategoryYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
