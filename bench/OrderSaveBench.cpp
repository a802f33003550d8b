// Saving a 30-line order box (its unsent lines deleted and written again) in a store of 1,000,000 ORDERS rows
// (100,000 sales of ten sent lines, the saved sale among them), against the same save in an otherwise empty
// store, measured in the same run. The counter "vs_empty_floor" is the big store's time over the empty
// one's: the delete finds the sale's rows through its index, so it stays near 1.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/orders/OrderStore.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

constexpr int kSale = 777;

const char* kFill = R"SQL(execute block (first_row integer = ?, last_row integer = ?) as
declare i integer;
begin
  i = first_row;
  while (i <= last_row) do begin
    insert into ORDERS (ORDERINDEX, QTY, DESCRIPTION, PID, TABLENUMBER, INVNUMBER, ORDERSENT, PRINTLOCATION, BID,
                        INS_GROUP, INS_OWNER_PID)
    values (next value for GEN_ORDERS_ORDERINDEX, '1', 'Line ' || :i, mod(:i, 500) + 1, '1', :i / 10 + 1, 'true',
            'kitchen', -1, 'G' || (:i / 10), mod(:i, 500) + 1);
    i = i + 1;
  end
end)SQL";

orders::TOrderBox Box() {
  orders::TOrderBox box;
  box.Rows.clear();
  for (int r = 0; r < 30; ++r) {
    QStringList row(orders::kOrderColumns);
    row[orders::cQty] = "1";
    row[orders::cDescription] = r % 3 ? QString("  # option %1").arg(r) : QString("Dish %1").arg(r);
    row[orders::cTimeOrdered] = "12:00:00";
    row[orders::cPID] = r % 3 ? "0" : QString::number(r + 1);
    row[orders::cPrintLocation] = "kitchen";
    row[orders::cBID] = "-1";
    row[orders::cInsPID] = "-1";
    row[orders::cInsQty] = "1";
    row[orders::cInsGroup] = QString("{G%1}").arg(r / 3);
    row[orders::cInsOwnerPID] = QString::number(r / 3 + 1);
    box.Rows << row;
  }
  box.Rows << QStringList(orders::kOrderColumns);
  return box;
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int rows) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"ORDERS"}, [&] { benchstore::FillInBlocks(*db, kFill, 0, rows - 1); });
    std::fprintf(stderr, "store of %d order rows made in %.3f s\n", rows, timer.elapsed() / 1000.0);
  }
  // One save, committed; the sale's unsent rows after it.
  int Save(const orders::TOrderBox& box) {
    db->MainTransaction.StartTransaction();
    orders::WriteOrderBox(db->QueltoDBConnection.Db(), box, {kSale, "1"}, false, QDateTime::currentDateTime());
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(),
                          "select count(*) from ORDERS where INVNUMBER = ? and TABLENUMBER = '1' and ORDERSENT = false",
                          {kSale});
    const int n = q.next() ? q.value(0).toInt() : -1;
    db->MainTransaction.Commit();
    return n;
  }
};

void BM_OrderBoxSaveMillionOrderRows(benchmark::State& state) {
  static Store empty("bench_order_save_empty", 0);
  static Store big("bench_order_save_big", benchsize::Rows(1000000, 5000));
  const orders::TOrderBox box = Box();
  int bigRows = 0, emptyRows = 0;
  const auto tenSaves = [&box](Store& store, int& rows) {
    for (int i = 0; i < 10; ++i) rows = store.Save(box);
  };
  benchsize::AgainstFloor(
      state, "vs_empty_floor", [&] { tenSaves(big, bigRows); }, [&] { tenSaves(empty, emptyRows); });
  if (bigRows != 30 || emptyRows != 30) state.SkipWithError("the saved box did not leave its 30 unsent lines");
}
BENCHMARK(BM_OrderBoxSaveMillionOrderRows)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
