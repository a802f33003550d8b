// Two figures of the sales screen's button pages, each against a floor measured in the same run:
// - building one product page in a store of 20,000 BUTTONS rows (307 pages), against the same page in a
//   store that has only that page ("vs_one_page_floor");
// - the top-sellers list of the last month in a store of 1,000,000 sold lines (200,000 sales of five lines
//   over 700 days), against the same month's sales in an otherwise empty store ("vs_empty_floor").
// Both read only the rows they return, so the ratios stay near 1 however large the store grows.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "datamanager/IndexStep.h"
#include "pos/entry/ButtonPages.h"
#include "shared/DBConnectionModU.h"

namespace {

// The page built is page 150.
const int kPages = benchsize::Rows(307, 150);  // 65 rows each: 19,955 rows, with the category rows 20,000 and more
const int kSales = benchsize::Rows(200000, 1500);
constexpr int kMonthSales = 1000;
const QDateTime kNow(QDate(2026, 3, 20), QTime(18, 0));

const char* kButtonsBlock = R"SQL(execute block (first_page integer = ?, last_page integer = ?) as
declare p integer;
declare n integer;
begin
  p = first_page;
  while (p <= last_page) do begin
    n = 1;
    while (n <= 65) do begin
      insert into BUTTONS (NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SIZE, BOLD, COLOR, BCOLOR, TOP, "LEFT", WIDTH,
                           HEIGHT, LISTPRICE, SUBMENU)
      values ('BitBtn' || :n, :p, 'Product ' || :n, :n, 'true', 10, 'true', 16711680, -16777201, 1, 2, 120, 60,
              true, false);
      n = n + 1;
    end
    p = p + 1;
  end
  n = 1;
  while (n <= 66) do begin
    insert into BUTTONS (NAME, PAGE, CAPTION, VISIBLE) values ('Select' || (mod(:n - 1, 33) + 1), (:n - 1) / 33 + 1,
                         'Category', 'true');
    n = n + 1;
  end
end)SQL";

// Sales of five lines each; `days` spreads them over that many days before the stamp given.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, last_stamp timestamp = ?,
                                days integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(-mod(:s, days) day to last_stamp);
    insert into %1 (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL)
    values (:s, 1, cast(:stamp as date), :stamp, iif(mod(:s, 20) = 0, 'credit', 'closed'), 1, 50);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (:line, mod(:line, 2000) + 1,
                      'Product ' || (mod(:line, 2000) + 1), 'FOOD');
      insert into %3 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID)
      values (:line, :s, :line, 1, 10, 4, 'closed', 1);
      l = l + 1;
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
  void Buttons(int firstPage, int lastPage) { Run(kButtonsBlock, {firstPage, lastPage}); }
  // Sales ids from..to, in the permanent tables or the current period's.
  void Sales(bool permanent, int from, int to, int days) {
    const QString block = permanent ? QString(kSalesBlock).arg("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS")
                                    : QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP");
    for (int first = from; first <= to; first += 10000) Run(block, {first, std::min(to, first + 9999), kNow, days});
  }
};

double PageMs(Store& store, int page) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  bool added = false;
  const auto rows = entry::LoadPage(store.Sql(), entry::TPageKind::Product, page, {}, added);
  store.db->MainTransaction.Commit();
  if (added || rows.size() != entry::kProductButtons) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ButtonPageIn20000Rows(benchmark::State& state) {
  static Store one("bench_buttons_one");
  static Store big("bench_buttons_big");
  static bool made = false;
  if (!made) {
    one.Buttons(150, 150);
    big.Buttons(1, kPages);
    made = true;
  }
  double bigMs = 0, floorMs = 0;
  for (auto _ : state) {
    bigMs += PageMs(big, 150);
    state.PauseTiming();
    floorMs += PageMs(one, 150);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_one_page_floor"] = bigMs / floorMs;
}
BENCHMARK(BM_ButtonPageIn20000Rows)->Unit(benchmark::kMillisecond);

double TopSellersMs(Store& store, QString& first) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  const auto list = entry::TopSellers(store.Sql(), entry::TopSellersFrom(kNow), kNow, 10);
  store.db->MainTransaction.Commit();
  first = list.isEmpty() ? QString() : list[0].ProductName;
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_TopSellersInMillionLines(benchmark::State& state) {
  static Store empty("bench_top_empty");
  static Store big("bench_top_big");
  static bool made = false;
  if (!made) {
    QElapsedTimer timer;
    timer.start();
    // The month's sales, the same in both stores, in the current period.
    empty.Sales(false, 1, kMonthSales, 28);
    big.Sales(false, 1, kMonthSales, 28);
    // The rest of the million lines: older sales, in the permanent tables.
    big.Sales(true, kMonthSales + 1, kSales, 700);
    big.Run("update OPENTABEL set INVDATESTAMP = dateadd(-40 day to INVDATESTAMP) where INVDATESTAMP > ?",
            {kNow.addDays(-35)});
    std::fprintf(stderr, "store of %d sold lines made in %.3f s\n", kSales * 5, timer.elapsed() / 1000.0);
    made = true;
  }
  double bigMs = 0, floorMs = 0;
  QString bigFirst, floorFirst;
  for (auto _ : state) {
    bigMs += TopSellersMs(big, bigFirst);
    state.PauseTiming();
    floorMs += TopSellersMs(empty, floorFirst);
    state.ResumeTiming();
  }
  if (bigFirst.isEmpty() || bigFirst != floorFirst) state.SkipWithError("the two stores ranked the month differently");
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_empty_floor"] = bigMs / floorMs;
}
BENCHMARK(BM_TopSellersInMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
