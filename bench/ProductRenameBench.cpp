// Renaming a product with both histories in a store of 1,000,000 sold lines (50,000 of them the product's,
// 5,000 of those in the current period) and 200,000 supplier-invoice lines (5,000 of the product's name),
// as one write unit with its audit row and options, against the plain UPDATEs of the same rows by key, one
// prepared statement per row in one transaction ("vs_plain_update"). The floor also puts the old names back
// for the next run. Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cstdio>
#include <memory>

#include "pos/analysis/NameChangeU.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

namespace {

// The line blocks hand out product ids 1 to 999 (1, or 2 + mod(i, 998)), so a smaller count here
// would leave sold and invoice lines naming products that were never made.
const int kProducts = 1000;
const int kClosedLines = benchsize::Rows(900000, 9000);
const int kCurrentLines = benchsize::Rows(100000, 1000);
const int kGoodsLines = benchsize::Rows(200000, 2000);
// Every 20th sold line and every 40th invoice line is the product's.
constexpr int kSoldEvery = 20, kGoodsEvery = 40;

// Each product also gets one QOPTION row whose OID is the product's id and whose OPTIONS is its
// name; PlainUpdates relies on that when it restores the option by OID = 1.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
                         RETAILPRICE, VATINC)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'FOOD', 'unit', 5, 0, 4, 10, 'yes');
    insert into QOPTION (OID, QID, OPTIONS) values (:i, :i, 'Product ' || :i);
    i = i + 1;
  end
end)SQL";

QString SoldBlock(const char* table) {
  return QString(R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
declare p integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    p = case when mod(i, %2) = 0 then 1 else 2 + mod(i, 998) end;
    insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION) values (:i, :p, 'Product ' || :p, 'x');
    i = i + 1;
  end
end)SQL")
      .arg(table)
      .arg(kSoldEvery);
}

const QString kGoodsBlock = QString(R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
declare p integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    p = case when mod(i, %1) = 0 then 1 else 2 + mod(i, 998) end;
    insert into GOODSRECIEVED (GOODSID, SUPPLIERID, PRODUCTID, PRODUCTNAME, QUANTITY)
    values (:i, 1, :p, 'Product ' || :p, 1);
    i = i + 1;
  end
end)SQL").arg(kGoodsEvery);

// Members are destroyed in reverse order: the services go before the connection and transaction
// they were built on, and the folder holding the database file goes last.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<stock::TStockServices> services;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_product_rename", true);
    // RunWriteUnit in Rename is passed no connection, so the global one has to point at this store
    // before the first rename.
    dmDBConnection = db.get();
    services = std::make_unique<stock::TStockServices>(db->QueltoDBConnection, db->MainTransaction);
    QElapsedTimer timer;
    timer.start();
    benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "GOODSRECIEVED"}, [&] {
      benchstore::FillInBlocks(*db, qPrintable(SoldBlock("PRODUCTSSOLD")), 1, kClosedLines);
      // This period's keys follow the closed ones, as a day-end leaves them.
      benchstore::FillInBlocks(*db, qPrintable(SoldBlock("PRODUCTSSOLDTEMP")), kClosedLines + 1,
                               kClosedLines + kCurrentLines);
      benchstore::FillInBlocks(*db, qPrintable(kGoodsBlock), 1, kGoodsLines);
    });
    std::fprintf(stderr, "%d sold lines and %d invoice lines made in %.1f s\n", kClosedLines + kCurrentLines,
                 kGoodsLines, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// Renames product 1, the one the fill blocks gave the regular lines. OldName has to equal the name
// that the fill and PlainUpdates write. The tracking callback runs inside the write unit, so its
// work is part of the measured time.
void Rename(Store& store) {
  analysis::RProductRename r;
  r.ProductID = 1;
  r.OldName = "Product 1";
  r.NewName = "Product One";
  r.InvDescription = "Product One";
  r.SalesHistory = r.SupplierHistory = true;
  RunWriteUnit([&](const QSqlDatabase& db) {
    analysis::RenameProduct(db, r, [&](int pid, const QString& name) {
      store.services->Track_Product(pid, -1, "rename", name);
    });
  });
}

// Aborts unless exactly the expected number of lines carries the name, so a rename or a restore
// that missed rows can't pass as a fast one. Both sold tables are added together; RDB$DATABASE
// serves as a one-row source for the subqueries.
void Check(Store& store, const char* name, int soldRows, int goodsRows) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(store.Sql(),
                        "select (select count(*) from PRODUCTSSOLD where PRODUCTNAME = ?) + (select count(*) from "
                        "PRODUCTSSOLDTEMP where PRODUCTNAME = ?), (select count(*) from GOODSRECIEVED where "
                        "PRODUCTNAME = ?) from RDB$DATABASE",
                        {name, name, name});
  q.next();
  const int sold = q.value(0).toInt(), goods = q.value(1).toInt();
  // The cursor is closed before its transaction is committed.
  q.finish();
  store.db->MainTransaction.Commit();
  if (sold != soldRows || goods != goodsRows) {
    std::fprintf(stderr, "%s: %d sold and %d invoice lines, not %d and %d\n", name, sold, goods, soldRows, goodsRows);
    std::abort();
  }
}

// The floor: the same rows by key, the old name put back.
void PlainUpdates(Store& store) {
  store.db->MainTransaction.StartTransaction();
  const QSqlDatabase db = store.Sql();
  const auto run = [&](const QString& sql, int first, int last, int every) {
    QSqlQuery q(db);
    q.prepare(sql);
    // Starts at the first multiple of `every` not below `first`: for 900001 and 20 the remainder
    // is 1, so 19 is added, giving 900020. The outer modulo adds nothing when `first` is already a
    // multiple; with `every` = 1 each id is visited.
    for (int id = first + (every - first % every) % every; id <= last; id += every) {
      q.bindValue(0, "Product 1");
      q.bindValue(1, id);
      if (!q.exec()) {
        std::fprintf(stderr, "plain update: %s\n", qPrintable(q.lastError().text()));
        std::abort();
      }
    }
  };
  run("update PRODUCT set PRODUCTNAME = ?, STOCKDATE = current_timestamp where PRODUCTID = ?", 1, 1, 1);
  run("update QOPTION set OPTIONS = ? where OID = ?", 1, 1, 1);
  run("update PRODUCTSSOLD set PRODUCTNAME = ?, INVDESCRIPTION = 'Product 1' where PRODUCTSSOLDID = ?", 1, kClosedLines,
      kSoldEvery);
  // Current lines continue the closed lines' numbering, so the range starts just after
  // kClosedLines.
  run("update PRODUCTSSOLDTEMP set PRODUCTNAME = ?, INVDESCRIPTION = 'Product 1' where PRODUCTSSOLDID = ?",
      kClosedLines + 1, kClosedLines + kCurrentLines, kSoldEvery);
  run("update GOODSRECIEVED set PRODUCTNAME = ? where GOODSID = ?", 1, kGoodsLines, kGoodsEvery);
  store.db->MainTransaction.Commit();
}

// Order matters within an iteration: the rename needs the old name in place, and the floor puts it
// back for the next one. Both checks and the floor run while the benchmark's clock is paused.
void BM_RenameWithBothHistories(benchmark::State& state) {
  Store& store = TheStore();
  // Ids run from 1 without gaps, so dividing counts the multiples exactly: 1,000,000 / 20 = 50,000
  // sold lines and 200,000 / 40 = 5,000 invoice lines.
  const int sold = (kClosedLines + kCurrentLines) / kSoldEvery, goods = kGoodsLines / kGoodsEvery;
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    measuredMs += benchsize::Ms([&] { Rename(store); });
    state.PauseTiming();
    Check(store, "Product One", sold, goods);
    floorMs += benchsize::Ms([&] { PlainUpdates(store); });
    Check(store, "Product 1", sold, goods);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  // Both totals cover the same number of iterations, so their quotient is also the ratio of the
  // averages.
  state.counters["vs_plain_update"] = measuredMs / floorMs;
  state.SetLabel("a rename with both histories in one unit, against the plain updates of the same rows by key");
}
// The iteration count is fixed, because each one rewrites the product's whole history twice.
BENCHMARK(BM_RenameWithBothHistories)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
