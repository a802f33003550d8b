// The master data of a store of 50,000 products (with a barcode each): exported into the ".PBF" archive,
// and copied from the server database into a client terminal's. Each is set against the floor of a plain
// parameterised insert of the same 50,000 product rows in one transaction on the same machine; the
// counter "vs_insert_floor" is the work's time over the floor's.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "shared/DMGlobal.h"
#include "shared/DBConnectionModU.h"
#include "shared/DMServerConnection.h"

namespace {

const int kProducts = benchsize::Rows(50000, 500);

QString CopyTemplate(const QTemporaryDir& dir, const QString& name) {
  const QString path = dir.path() + "/" + name;
  testsupport::CopyTemplateStoreDatabase(path);
  return path;
}

// Only the server database is filled. The terminal's starts as a bare template copy, and the
// global dmDBConnection points at it for as long as the Store lives.
struct Store {
  QTemporaryDir dir;
  QString server, local;
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    server = CopyTemplate(dir, "server.fdb");
    local = CopyTemplate(dir, "local.fdb");
    TFDConnection c("bench_master_fill");
    c.Database = server;
    c.Open();
    // One block makes every row on the server side, with the product's id reused as its barcode's:
    // product 7 gets barcode '6007'.
    ExecSql(c.Db(), QString("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, "
                            "COSTPRICE, RETAILPRICE, VATINC, PRODUCTDATE) values (:i, 'Product ' || :i, 'Product ' || :i, "
                            "'FOOD', 'unit', 12, 4.5, 9.99, 'yes', '2026-03-05'); "
                            "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'EAN', '600' || :i); "
                            "i = i + 1; end end")
                        .arg(kProducts));
    db = std::make_unique<TdmDBConnection>(nullptr, "bench_master_local");
    dmDBConnection = db.get();
    db->QueltoDBConnection.Database = local;
    db->QueltoDBConnection.Open();
  }
  // The body runs before the members are destroyed, so the global never points at a deleted
  // object. Members then go in reverse order: db before dir, which holds its database file.
  ~Store() { dmDBConnection = nullptr; }
};

// Built on the first call, before the caller's timed loop, and shared by both benchmarks. Nothing
// resets the terminal's database between iterations, so a second copy meets what the first left
// there.
Store& TheStore() {
  static Store store;
  return store;
}

// The floor: the same number of product rows inserted one by one with bound values, in one transaction.
double InsertFloorMs() {
  // A new directory and template copy for each call, so ids 1 to kProducts cannot clash with rows
  // of an earlier floor.
  QTemporaryDir dir;
  TFDConnection c("bench_master_floor");
  c.Database = CopyTemplate(dir, "floor.fdb");
  c.Open();
  TFDTransaction t(c);
  QElapsedTimer timer;
  // Started after the copy and the open: the floor covers the prepare, the inserts and the commit.
  timer.start();
  t.StartTransaction();
  QSqlQuery q(c.Db());
  q.prepare("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, COSTPRICE, "
            "RETAILPRICE, VATINC) values (?, ?, ?, 'FOOD', 'unit', 12, ?, ?, 'yes')");
  for (int i = 1; i <= kProducts; ++i) {
    const QString name = QString("Product %1").arg(i);
    // Values bind by position, and each exec starts the count again at the first placeholder, so
    // the order here must follow the column list.
    q.addBindValue(i);
    q.addBindValue(name);
    q.addBindValue(name);
    q.addBindValue("4.5000");
    q.addBindValue("9.9900");
    q.exec();
  }
  q.finish();
  t.Commit();
  return double(timer.nsecsElapsed()) / 1e6;
}

// Both times are sums over all iterations, so their ratio needs no division: 3000 ms of work and
// 1500 ms of floor in two iterations give floor_ms 750 and vs_insert_floor 2.
void Report(benchmark::State& state, double workMs, double floorMs) {
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_insert_floor"] = workMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kProducts);
}

void BM_ExportMasterData(benchmark::State& state) {
  Store& store = TheStore();
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    TDM_Global module;
    module.QueltoDBConnection.Database = store.server;
    module.QueltoDBConnection.Open();
    QString message;
    QElapsedTimer timer;
    // Opening the module's connection stays out of workMs, though the benchmark's own reported
    // time includes it.
    timer.start();
    const QString file = module.ExportMasterData(store.dir.path() + "/export/", message);
    workMs += double(timer.nsecsElapsed()) / 1e6;
    if (!QFile::exists(file)) state.SkipWithError("no archive");
    state.PauseTiming();
    // Removed while paused, so the next iteration's check cannot be met by this archive.
    QFile::remove(file);
    floorMs += InsertFloorMs();
    state.ResumeTiming();
  }
  Report(state, workMs, floorMs);
}
BENCHMARK(BM_ExportMasterData)->Iterations(2)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

void BM_CopyMasterDataFromServer(benchmark::State& state) {
  Store& store = TheStore();
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    TDMServer module;
    module.fServerPath = store.server;
    QString message;
    QElapsedTimer timer;
    timer.start();
    if (!module.SyncWithServer(message)) state.SkipWithError(message.toStdString().c_str());
    workMs += double(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    // The floor is measured beside each copy but with the benchmark's clock paused, so it enters
    // the counters only.
    floorMs += InsertFloorMs();
    state.ResumeTiming();
  }
  Report(state, workMs, floorMs);
}
BENCHMARK(BM_CopyMasterDataFromServer)->Iterations(2)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
