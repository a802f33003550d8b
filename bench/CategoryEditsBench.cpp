// Renaming a category named by 10,000 of 50,000 products and by 100,000 of 1,000,000 sold lines (90,000 of
// the closed period's 900,000, 10,000 of the current period's 100,000), against the floor of plain updates
// of the same rows by key, measured in the same run ("vs_plain_update"). The rename finds its rows through
// the upper-case indexes; one that walked every sold line would grow with the store, not with the rows.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/analysis/CategoryTree.h"
#include "shared/WriteUnitCore.h"

namespace {

const int kProducts = benchsize::Rows(50000, 500);
const int kClosedLines = benchsize::Rows(900000, 9000);
const int kPeriodLines = benchsize::Rows(100000, 1000);
// Every fifth product and every tenth sold line names the category.
constexpr int kProductStep = 5;
constexpr int kLineStep = 10;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, LOGDATE)
    values (:i, 'Product ' || :i, iif(mod(:i, 5) = 0, 'SNACKS', 'OTHER ' || mod(:i, 40)), '2026-01-01');
    i = i + 1;
  end
end)SQL";

const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
    values (:i, mod(:i, 2000) + 1, 'Product', iif(mod(:i, 10) = 0, 'SNACKS', 'OTHER ' || mod(:i, 40)));
    i = i + 1;
  end
end)SQL";

// The plain floor: the same rows updated one by one by their keys, to `name`.
const char* kPlainBlock = R"SQL(execute block (name varchar(100) = ?, products integer = ?, closed integer = ?,
  lines integer = ?) as
declare i integer;
begin
  i = 5;
  while (i <= products) do begin
    update PRODUCT set CATEGORIE = :name, LOGDATE = current_timestamp where PRODUCTID = :i;
    i = i + 5;
  end
  i = 10;
  while (i <= closed) do begin
    update PRODUCTSSOLD set CATEGORIE = :name where PRODUCTSSOLDID = :i;
    i = i + 10;
  end
  while (i <= lines) do begin
    update PRODUCTSSOLDTEMP set CATEGORIE = :name where PRODUCTSSOLDID = :i;
    i = i + 10;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  int node = 0;
  QString name = "SNACKS";

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_category_edits", true);
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP"}, [&] {
      benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
      benchstore::FillInBlocks(*db, QString(kLinesBlock).arg("PRODUCTSSOLD").toUtf8().constData(), 1, kClosedLines);
      benchstore::FillInBlocks(*db, QString(kLinesBlock).arg("PRODUCTSSOLDTEMP").toUtf8().constData(),
                               kClosedLines + 1, kClosedLines + kPeriodLines);
    });
    db->MainTransaction.StartTransaction();
    node = int(TdmDBConnection::GetNextGenValue("CATEGORY", Db()));
    ExecSql(Db(), "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (?, 'SNACKS', 2, 0, 0)",
            {node});
    db->MainTransaction.Commit();
    std::fprintf(stderr, "store of %d products and %d sold lines made in %.3f s\n", kProducts,
                 kClosedLines + kPeriodLines, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Db() { return db->QueltoDBConnection.Db(); }
  // The screen's rename, one write unit, to the other of the two names.
  void Rename() {
    const QString to = name == "SNACKS" ? "CHIPS" : "SNACKS";
    RunWriteUnit(db->QueltoDBConnection, db->MainTransaction, [&](const QSqlDatabase& d) {
      cattree::RenameNode(d, node, name, to, QDateTime::currentDateTime());
    });
    name = to;
  }
  // The same rows back to the other name by key, and the node with them, in one transaction.
  void PlainUpdate() {
    const QString to = name == "SNACKS" ? "CHIPS" : "SNACKS";
    db->MainTransaction.StartTransaction();
    ExecSql(Db(), "update CATEGORY set CATEGORY = ? where CATEGORYID = ?", {to, node});
    ExecSql(Db(), kPlainBlock, {to, kProducts, kClosedLines, kClosedLines + kPeriodLines});
    db->MainTransaction.Commit();
    name = to;
  }
  int Named() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Db(), "select count(*) from PRODUCTSSOLD where CATEGORIE = ?", {name});
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    db->MainTransaction.Commit();
    return n;
  }
};

void BM_RenameCategory(benchmark::State& state) {
  static Store store;
  benchsize::AgainstFloor(state, "vs_plain_update", [&] { store.Rename(); }, [&] { store.PlainUpdate(); });
  if (store.Named() != kClosedLines / kLineStep) state.SkipWithError("the sold lines did not follow the name");
  state.counters["rows"] = double(kProducts / kProductStep + (kClosedLines + kPeriodLines) / kLineStep);
}
BENCHMARK(BM_RenameCategory)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(6, 1));

}  // namespace

QUELTO_BENCHMARK_MAIN()
