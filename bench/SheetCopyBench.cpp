// Copying a 5,000-line stock take into a new branch-transfer sheet (the lines a "Create Branch Transfer"
// writes, each product's stock read by one prepared statement), against the plain insert of the same 5,000
// sheet lines with their values given, by the same statement ("vs_plain_insert", at most 2). Each run writes
// onto the same sheet, emptied again afterwards.
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "pos/stockcounts/SheetCopy.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kLines = benchsize::Rows(5000, 200);
constexpr int kFirstProduct = 1000;
constexpr int kSheet = 1, kCopy = 2;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'BAKERY', 'unit', 100, 0, 4, 10, 'yes');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<stockcounts::RCopyRow> rows;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_sheet_copy");
    benchstore::FillInBlocks(*db, kProductsBlock, kFirstProduct, kFirstProduct + kLines - 1);
    for (int id : {kSheet, kCopy})
      Run("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, "
          "HIDESTOCKTAKE, DATE_STOCKTAKE, LOCKSTOCKTAKE) values (?, ?, 'qtyStockTake', 'Pending', 'MAIN STORE', "
          "false, current_timestamp, false)",
          {id, "Sheet " + QString::number(id)});
    for (int i = 0; i < kLines; ++i) rows << stockcounts::RCopyRow{kFirstProduct + i, 7, 100, -3};
  }
  void Run(const QString& sql, const QVariantList& params = {}) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  // The milliseconds of one unit of work on the copy sheet, which is emptied again afterwards.
  template <class F>
  double UnitMs(F work) {
    db->MainTransaction.StartTransaction();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    const double ms = benchsize::Ms([&] {
      work(sql);
      db->MainTransaction.Commit();
    });
    Run("delete from TRACKQTYUPDATE where STOCKTAKEID = ?", {kCopy});
    return ms;
  }
  double CopyMs() {
    return UnitMs([&](const QSqlDatabase& sql) {
      if (stockcounts::CopyLinesToSheet(sql, kCopy, rows, stockcounts::TCopyKind::Transfer, {true, {}}, 1) != kLines)
        std::abort();
    });
  }
  // The same 5,000 lines, with the same statement and keys from the same generator, their values given.
  double PlainMs() {
    return UnitMs([&](const QSqlDatabase& sql) {
      QSqlQuery insert(sql);
      insert.prepare("insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, ADDDATE, ADDTIME, USERID, PRODUCTID, "
                     "PRODUCTNAME, QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR) values (gen_id(GEN_TRACKQTYUPDATE_TRACKQTYID, "
                     "1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
      const QDateTime now = QDateTime::currentDateTime();
      for (int i = 0; i < kLines; ++i) {
        const QVariantList values = {kCopy, now, now, 1, kFirstProduct + i,
                                     QString("Product %1").arg(kFirstProduct + i, 6, 10, QChar('0')), 0.0, 100.0,
                                     100.0, 100.0, 7.0};
        for (int v = 0; v < values.size(); ++v) insert.bindValue(v, values[v]);
        if (!insert.exec()) std::abort();
      }
    });
  }
};

std::unique_ptr<Store> gStore;

void BM_CopyA5000LineSheet(benchmark::State& state) {
  if (!gStore) {
    gStore = std::make_unique<Store>();
    std::fprintf(stderr, "a sheet of %d lines\n", kLines);
    gStore->CopyMs();
    gStore->PlainMs();
  }
  benchsize::AgainstTimedFloor(
      state, "floor_ms", "vs_plain_insert", [] { return gStore->CopyMs(); }, [] { return gStore->PlainMs(); });
}
BENCHMARK(BM_CopyA5000LineSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
