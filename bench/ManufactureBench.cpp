// A production run of 50 components (the made product in, every component out, each with its line on the
// run's own sheet) through the loopback server, in a store of 100,000 products and 1,000,000 sheet lines.
// Reported as "vs_empty": its time against the same run on the demo store, the two runs taking turns. Each run finds its reference, its product and its lines by key or
// by index, so the figure stays near 1 however large the store grows.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "datamanager/DemoStore.h"
#include "platform/Clock.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kSheetLines = benchsize::Rows(1000000, 20000);
const int kSheets = benchsize::Rows(1000, 20);
const int kComponents = 50;
const int kMade = 900001;  // the components follow it
const int kFirst = 1000;   // the store's other products, above the demo's

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC, BOM)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 1000000, 0, 1, 100, 'no', 'no');
    i = i + 1;
  end
end)SQL";

// The store's history: old sheets, locked, with lines of every product, the run's components among them.
const char* kSheetsBlock = R"SQL(execute block (sheets integer = ?) as
declare s integer;
begin
  s = 1;
  while (s <= sheets) do begin
    insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, DATE_STOCKTAKE)
    values (1000000 + :s, 'Old sheet ' || :s, 'qtyUpdate', 'Complete', true, dateadd(-:s day to current_timestamp));
    s = s + 1;
  end
end)SQL";

const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?,
  sheets integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYT, QTYOLD, QTYVAR, ADDDATE)
    values (:i, 1000001 + mod(:i, :sheets), iif(mod(:i, 10) = 0, 900001 + mod(:i, 51), 1000 + mod(:i, :products)),
      'Product', 10, 10, 9, 1, current_timestamp);
    i = i + 1;
  end
end)SQL";

// Two copies of one demo store with the run, on one server: the demo store as it is, and the full one.
// Runs alternate between them, so that a busy machine slows both alike.
struct Store {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> demo, full;
  TApplicationDataModules modules;
  std::unique_ptr<TMainForm> main;

  // A failure while filling leaves through the constructor, which stops the server on its way out.
  Store() {
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    const QString demoPath = dir.path() + "/demo.fdb", fullPath = dir.path() + "/full.fdb";
    testsupport::CopyTemplateStoreDatabase(demoPath);
    if (server.Database(demoPath).isEmpty()) throw platform::Exception("no server");  // it said why
    MakeInstallationSecrets();
    {
      TdmDBConnection db(nullptr, "bench_manufacture_fill");
      dmDBConnection = &db;
      db.QueltoDBConnection.Database = server.Database(demoPath);
      db.QueltoDBConnection.Open();
      FillDemoStore(db.QueltoDBConnection, StoredAccessCode);
      // The made product, its 50 components and the pending run.
      db.MainTransaction.StartTransaction();
      const QSqlDatabase sql = db.QueltoDBConnection.Db();
      ExecSql(sql, kProductsBlock, {kMade, kMade + kComponents});
      ExecSql(sql, "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_PRODUCTID, MAN_STATUS) values "
                   "(-1, 'MAN10001', ?, 'pending')",
              {kMade});
      for (int i = 1; i <= kComponents; ++i)
        ExecSql(sql, "insert into MANUFACTURE_BOM (MBOM_ID, MBOM_MAN_ID, MBOM_PID, MBOM_PNAME, MBOM_QTY, MBOM_ACTUAL) "
                     "select -1, MAN_ID, ?, ?, 0.5, 0.5 from MANUFACTURE where MAN_REFERENCE = 'MAN10001'",
                {kMade + i, QString("Product %1").arg(kMade + i)});
      db.MainTransaction.Commit();
      db.QueltoDBConnection.Close();
      dmDBConnection = nullptr;
    }
    QFile::copy(demoPath, fullPath);
    QFile::setPermissions(fullPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    demo = Open(demoPath, "bench_manufacture_demo");
    full = Open(fullPath, "bench_manufacture_full");
    Fill(*full);
    dmDBConnection = demo.get();
    if (!CreateApplicationDataModules(modules)) throw platform::Exception("the data modules were not made");
    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    MainForm->theApplocation = dir.path() + "/";
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
    for (int i = 0; i < 3; ++i) {
      RunOnce(*demo);
      RunOnce(*full);
    }
  }
  ~Store() {
    main.reset();
    MainForm = nullptr;
    modules.Modules.clear();
    for (TdmDBConnection* db : {demo.get(), full.get()}) {
      if (db->MainTransaction.Active()) db->MainTransaction.Rollback();
      db->QueltoDBConnection.Close();
    }
    dmDBConnection = nullptr;
    platform::Clock::Reset();
  }
  std::unique_ptr<TdmDBConnection> Open(const QString& path, const QString& name) {
    auto db = std::make_unique<TdmDBConnection>(nullptr, name);
    db->QueltoDBConnection.Database = server.Database(path);
    db->QueltoDBConnection.ReadCommitted = true;
    db->QueltoDBConnection.Open();
    return db;
  }
  void Fill(TdmDBConnection& db) {
    QElapsedTimer timer;
    timer.start();
    const QSqlDatabase sql = db.QueltoDBConnection.Db();
    benchstore::BulkFill(db.QueltoDBConnection, {"PRODUCT", "STOCKTAKES", "TRACKQTYUPDATE"}, [&] {
      for (int from = kFirst; from < kFirst + kProducts; from += 20000) {
        db.MainTransaction.StartTransaction();
        ExecSql(sql, kProductsBlock, {from, std::min(kFirst + kProducts - 1, from + 19999)});
        db.MainTransaction.Commit();
      }
      db.MainTransaction.StartTransaction();
      ExecSql(sql, kSheetsBlock, {kSheets});
      db.MainTransaction.Commit();
      for (int from = 5000000; from < 5000000 + kSheetLines; from += 100000) {
        db.MainTransaction.StartTransaction();
        ExecSql(sql, kLinesBlock, {from, std::min(4999999 + kSheetLines, from + 99999), kProducts, kSheets});
        db.MainTransaction.Commit();
      }
    });
    db.MainTransaction.StartTransaction();
    QSqlQuery count = ExecSql(sql, "select (select count(*) from PRODUCT), (select count(*) from TRACKQTYUPDATE) "
                                   "from RDB$DATABASE");
    count.next();
    std::fprintf(stderr, "%d products, %d sheet lines made in %.3f s\n", count.value(0).toInt(),
                 count.value(1).toInt(), timer.elapsed() / 1000.0);
    count.finish();
    db.MainTransaction.Commit();
  }

  // One run as the manufacturing screen's produce button makes it, a second after the last: its own
  // sheet. Its time in seconds.
  double RunOnce(TdmDBConnection& db) {
    dmDBConnection = &db;
    platform::Clock::Advance(1000);
    db.MainTransaction.StartTransaction();
    // The same run each time: pending again, as a produced run is produced no more.
    ExecSql(db.QueltoDBConnection.Db(), "update MANUFACTURE set MAN_STATUS = 'pending' where MAN_REFERENCE = 'MAN10001'");
    QElapsedTimer timer;
    timer.start();
    TFDQuery lines(&db.QueltoDBConnection);
    lines.Transaction = &db.MainTransaction;
    lines.SQL = "select B.MBOM_PID as PRODUCTID, B.MBOM_QTY from MANUFACTURE M join MANUFACTURE_BOM B on "
                "B.MBOM_MAN_ID = M.MAN_ID where M.MAN_REFERENCE = :Ref order by B.MBOM_ID";
    lines.SetParam("Ref", QStringLiteral("MAN10001"));
    lines.Open();
    if (!MainForm->ManufactureItem("Product 900001", 100, 25, kMade, &lines, 2, false, false, "MAN10001", "", "",
                                   true, 25, 0, 0, 0, false))
      std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) {
    try {
      gStore = std::make_unique<Store>();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      std::exit(1);
    }
  }
  return *gStore;
}

void BM_RunOf50ComponentsInAFullStore(benchmark::State& state) {
  Store& s = TheStore();
  double demo = 0, full = 0;
  for (auto _ : state) {
    demo += s.RunOnce(*s.demo);
    full += s.RunOnce(*s.full);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["demo_store_ms"] = demo / n * 1000;
  state.counters["vs_empty"] = full / demo;
  state.SetLabel("50 components among 100,000 products and 1,000,000 sheet lines");
}
BENCHMARK(BM_RunOf50ComponentsInAFullStore)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
