// The items-sold screen's supplier relinking and its sales per location.
// AutoLink: "Auto link suppliers" over 1,000,000 sold products of the closed periods, every one sold
// under a supplier its product is not linked to, against one plain update of the same rows by key; each
// puts the rows back for the other. The counter "vs_plain_update" is auto-link's time over the plain
// update's: the links are found through their index, so it stays near 1 (the goal is at most 2).
// Location: the per-location view of one month in a store of 100,000 products and 1,000,000 sold lines,
// against the same month on a store that holds only it; "vs_month_only" stays near 1 as the view reads
// the month through the line date (the goal is at most 1.5).
#include "bench/MonthOfSalesStore.h"
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/analysis/SupplierSales.h"

namespace {

const int kLinkProducts = benchsize::Rows(100000, 2000);
const int kSoldRows = benchsize::Rows(1000000, 20000);
constexpr int kUnlinked = 999999;  // a supplier no product is linked to

// Every product linked to one of 100 suppliers; every sold row under the unlinked supplier, with its
// line on a day of 2026.
const char* const kLinksBlock = R"SQL(execute block (n integer = ?) as
declare p integer = 1;
begin
  while (p <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY)
    values (:p, 'Product ' || :p, 'Product ' || :p, 'CAT', 10);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:p, :p, mod(:p, 100) + 1);
    p = p + 1;
  end
end)SQL";

const char* const kSoldBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?,
  unlinked integer = ?) as
declare r integer;
begin
  r = first_id;
  while (r <= last_id) do begin
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, SUPPID)
    values (:r, mod(:r * 7919, :products) + 1, 'Product', 'Product', 'CAT', :unlinked);
    insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE)
    values (:r, :r / 5 + 1, :r, 1, 10, 8.70, 4, 'closed', 1, dateadd(mod(:r, 300) day to date '2026-01-01'));
    r = r + 1;
  end
end)SQL";

struct LinkStore {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  LinkStore() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/links.fdb", "bench_supplier_links", true);
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "RELATEDSUPPP", "PRODUCTSSOLD", "SOLDLINKS"}, [&] {
      Exec(kLinksBlock, {kLinkProducts});
      for (int first = 1; first <= kSoldRows; first += 50000)
        Exec(kSoldBlock, {first, std::min(kSoldRows, first + 49999), kLinkProducts, kUnlinked});
    });
    std::fprintf(stderr, "%d linked products and %d sold lines made in %.3f s\n", kLinkProducts, kSoldRows,
                 timer.elapsed() / 1000.0);
  }
  void Exec(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  int AutoLink() {
    db->MainTransaction.StartTransaction();
    const analysis::RCorrection done = analysis::AutoLinkSuppliers(db->QueltoDBConnection.Db(), QDate(2025, 12, 31));
    db->MainTransaction.Commit();
    return done.Changed;
  }
  // The floor, which also unlinks the rows again for the next run.
  int PlainUpdate() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(),
                          "update PRODUCTSSOLD set SUPPID = ? where PRODUCTSSOLDID between ? and ?",
                          {kUnlinked, 1, kSoldRows});
    const int rows = q.numRowsAffected();
    q.finish();
    db->MainTransaction.Commit();
    return rows;
  }
};

LinkStore& Links() {
  static LinkStore store;
  return store;
}

void BM_AutoLink(benchmark::State& state) {
  Links();
  int changed = 0, plain = 0;
  benchsize::AgainstFloor(
      state, "vs_plain_update", [&] { changed = Links().AutoLink(); }, [&] { plain = Links().PlainUpdate(); });
  if (changed != kSoldRows || plain != kSoldRows) state.SkipWithError("not every sold row was relinked");
  state.counters["rows"] = changed;
}
BENCHMARK(BM_AutoLink)->Name("AutoLink")->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

struct MonthStore : monthsales::Store {
  using monthsales::Store::Store;
  int Locations() {
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0)), end(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    db->MainTransaction.StartTransaction();
    const int rows = int(analysis::ReadItemsSold(db->QueltoDBConnection.Db(),
                                                 analysis::BuildLocationSummarySQL(start, end, true, -1))
                             .Rows.size());
    db->MainTransaction.Commit();
    return rows;
  }
};

MonthStore& Big() {
  static MonthStore store("bench_supplier_views_big", true);
  return store;
}
MonthStore& MonthOnly() {
  static MonthStore store("bench_supplier_views_month", false);
  return store;
}

void BM_Location(benchmark::State& state) {
  Big();
  MonthOnly();
  int bigRows = 0, monthRows = 0;
  benchsize::AgainstFloor(
      state, "vs_month_only", [&] { bigRows = Big().Locations(); }, [&] { monthRows = MonthOnly().Locations(); });
  if (bigRows == 0 || bigRows != monthRows) state.SkipWithError("the two stores listed different months");
  state.counters["rows"] = bigRows;
}
BENCHMARK(BM_Location)->Name("Location")->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
