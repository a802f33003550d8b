// The items-sold and modifiers reports of one shift (one drawer, 08:00 to 16:00 of a day), in a store of
// 100,000 products and 1,000,000 sold lines (half in the closed periods' tables, half in the current
// period's) with modifier lines, against the same shift on a store that holds only that shift's sales,
// measured in the same run. The counter "vs_shift_only" is the big store's time over the shift-only
// store's: both reports read the shift's rows through the line and sale dates, so it stays near 1.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/analysis/SharedReportsU.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kOtherSales = benchsize::Rows(199000, 2000);  // five lines each, outside the shift's day
const int kShiftSales = benchsize::Rows(1000, 200);     // five lines each, in the shift
const QDate kShiftDay(2026, 3, 10);

const char* kProductsBlock = R"SQL(execute block (n integer = ?) as
declare p integer = 1;
begin
  while (p <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY)
    values (:p, 'Product ' || :p, 'Product ' || :p, 'CAT ' || mod(:p, 50), 10);
    p = p + 1;
  end
end)SQL";

// Sales of five lines, one in twenty a credit, one in ten with an invoice discount; `days` from `first_day`.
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
    stamp = dateadd(480 + mod(:s, 480) minute to :stamp);
    state = iif(mod(:s, 20) = 0, 'credit', 'closed');
    insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED, CREGNAMEID,
      PATRON)
    values (:s, cast(:stamp as date), :stamp, :state, 1, 50, 6.52, 0, 1, 1);
    if (mod(:s, 5) = 0) then
      insert into ORDERS (ORDERINDEX, INVNUMBER, INS_PID, INS_M_PNAME, INS_M_CATEGORY, INS_QTY)
      values (:s, :s, 1, 'Extra ' || mod(:s, 40), 'EXTRAS', 1);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
      values (:line, mod(:line * 7919, :products) + 1, 'Product ' || mod(:line * 7919, :products), 'Product',
              'CAT ' || mod(:line, 50), 'yes', 'no', 0, 'unit');
      insert into %3 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE)
      values (:line, :s, :line, 1, 10, 8.70, 4, :state, 1, cast(:stamp as date));
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

// The sale tables the big store's fill writes: their kept totals are counted once after it.
const QStringList kSaleTables{"OPENTABEL",    "PRODUCTSSOLD",     "SOLDLINKS",    "OPENTABLETEMP",
                              "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "ORDERS"};

struct Store {
  QTemporaryDir dir;
  QString name;
  std::unique_ptr<TdmDBConnection> db;

  // The shift-only store: the products and the shift's sales.
  explicit Store(const char* pName) : name(pName) {
    QElapsedTimer timer;
    timer.start();
    // The scratch copy writes without forcing each page to disk: the fill is bound by its work, with
    // every index and trigger of the store active.
    db = benchstore::OpenIndexedCopy(Path(), name, true);
    Exec(kProductsBlock, {kProducts});
    // The shift: half its sales already closed off, half in the current period.
    const int half = kShiftSales / 2;
    Sales(true, 1, half, kShiftDay, 1);
    Sales(false, half + 1, kShiftSales, kShiftDay, 1);
    std::fprintf(stderr, "shift-only store made in %.3f s\n", timer.elapsed() / 1000.0);
  }
  // The big store: a copy of the shift-only store (closed for the copy) with the other sales added as a
  // bulk load, the sale tables' plain indexes rebuilt once after it.
  Store(const char* pName, Store& shift) : name(pName) {
    QElapsedTimer timer;
    timer.start();
    db = benchstore::OpenCopyOf(*shift.db, Path(), name);
    const int first = kShiftSales + 1, mid = kShiftSales + kOtherSales / 2, last = kShiftSales + kOtherSales;
    benchstore::BulkFill(db->QueltoDBConnection, kSaleTables, [&] {
      Sales(true, first, mid, QDate(2024, 1, 1), 780);       // before the shift's day
      Sales(false, mid + 1, last, kShiftDay.addDays(1), 60);  // after it, still in the current period
    }, benchstore::TFillIndexes::Rebuilt);
    std::fprintf(stderr, "big store made in %.3f s\n", timer.elapsed() / 1000.0);
  }
  QString Path() const { return dir.path() + "/store.fdb"; }
  void Exec(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  void Sales(bool closed, int from, int to, const QDate& day, int days) {
    const QString block = closed ? QString(kSalesBlock).arg("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS")
                                 : QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP");
    // One statement per 25,000 sales: a pass over the rows with no round trip per row, and no transaction
    // larger than that.
    for (int first = from; first <= to; first += 25000)
      Exec(block, {first, std::min(to, first + 24999), day, days, kProducts});
  }
  int Report(bool modifiers) {
    const QDateTime start(kShiftDay, QTime(8, 0)), end(kShiftDay, QTime(16, 0));
    const analysis::TItemsSoldQuery q =
        modifiers ? analysis::BuildModifiersSoldSQL(start, end, 1) : analysis::BuildItemsSoldSQL(start, end, 1);
    db->MainTransaction.StartTransaction();
    const int rows = int(analysis::ReadItemsSold(db->QueltoDBConnection.Db(), q).Rows.size());
    db->MainTransaction.Commit();
    return rows;
  }
  // Each report once, so that neither store is measured on a cold cache.
  void Warm() {
    Report(false);
    Report(true);
  }
};

Store& ShiftOnly() {
  static Store store("bench_shared_reports_shift");
  return store;
}
Store& Big() {
  static Store store("bench_shared_reports_big", ShiftOnly());
  return store;
}

// Argument 0: items sold; 1: modifiers sold.
void BM_SharedReportsShift(benchmark::State& state) {
  const bool modifiers = state.range(0) == 1;
  // Both stores are filled, then warmed, before anything is timed.
  static const bool warmed = [] {
    Big().Warm();
    ShiftOnly().Warm();
    return true;
  }();
  (void)warmed;
  int bigRows = 0, shiftRows = 0;
  benchsize::AgainstFloor(
      state, "vs_shift_only", [&] { bigRows = Big().Report(modifiers); },
      [&] { shiftRows = ShiftOnly().Report(modifiers); });
  if (bigRows == 0 || bigRows != shiftRows) state.SkipWithError("the two stores reported different shifts");
  state.counters["rows"] = bigRows;
}
BENCHMARK(BM_SharedReportsShift)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
