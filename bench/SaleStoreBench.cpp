// Storing a 20-line sale at a save point in a store whose current period already holds 100,000 sold lines,
// embedded and through the loopback server, against the floor of a plain 20-row parameterised insert in
// one transaction on the same connection. The
// counter "vs_insert_floor" is the save point's time over the floor's; a product look-up that walked the
// period's rows would make it grow with the period.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "bench/BenchServer.h"
#include "pos/sales/SaleStore.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

const int kPeriodSales = benchsize::Rows(20000, 100);  // five lines each: 100,000 sold lines
const int kProducts = 2000;

// The current period: sales of five lines over 2,000 products at a few prices each.
const char* kPeriodBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare product integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(s * 10 second to timestamp '2024-06-03 08:00:00');
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, TABLENUMBER, EDITCOUNTER)
    values (:s, cast(:stamp as date), cast(:stamp as time), :stamp, 'closed', 1, 50, 6.5, 'T' || :s, 2);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      product = mod(line * 7919, :kp) + 1;
      insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, RETAILPRICE,
        COSTPRICE, DISCOUNT, DISC, VATINC, VATRATE, SERIALNUMBER, QTYLOCATION, AIRTIME, SUPPID, PROD_GUID, BATCHNO, BATCHID)
      values (:line, :product, 'Product ' || :product, 'Product ' || :product, 'FOOD', 'unit', 10 + mod(:line, 7), 4,
        'no', 0, 'yes', 'standard', '-1', 'MAIN STORE', 0, 3, 'GUID-' || :product, '', -1);
      insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, EXCL, COST, COMMENT)
      values (:line, :s, :s, :line, 1, 0, 10, 8.7, 4, 'closed');
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  QString path;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool useServer) {
    path = dir.path() + "/period.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    QString database = path;
    if (useServer) {
      // Every statement a round trip over loopback, as at a till of a store with a server PC.
      database = server.Database(path);
      if (database.isEmpty()) return;
    }
    db = std::make_unique<TdmDBConnection>(nullptr, useServer ? "bench_sale_store_server" : "bench_sale_store");
    db->QueltoDBConnection.Database = database;
    db->QueltoDBConnection.Open();
    QElapsedTimer timer;
    timer.start();
    const QString block = QString(kPeriodBlock).replace(":kp", QString::number(kProducts));
    for (int from = 1; from <= kPeriodSales; from += 5000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), block, {from, std::min(kPeriodSales, from + 4999)});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    const int lines = kPeriodSales * 5;
    ExecSql(db->QueltoDBConnection.Db(), QString("alter sequence GEN_OPENTABLETEMP_OPENTABLEID restart with %1").arg(kPeriodSales));
    ExecSql(db->QueltoDBConnection.Db(), QString("alter sequence GEN_PRODUCTSSOLDID restart with %1").arg(lines));
    ExecSql(db->QueltoDBConnection.Db(), QString("alter sequence GEN_SOLDLINKSTEMP_PSLINKID restart with %1").arg(lines));
    db->MainTransaction.Commit();
    std::fprintf(stderr, "period of %d sold lines made in %.3f s\n", lines, timer.elapsed() / 1000.0);
  }
  ~Store() {
    if (dmDBConnection == db.get()) dmDBConnection = nullptr;
    db.reset();
  }
};

Store& TheStore(bool server) {
  if (!server) {
    static Store embedded(false);
    return embedded;
  }
  static Store loopback(true);
  return loopback;
}

// The floor: 20 parameterised rows inserted in one transaction.
double InsertFloorMs(Store& store, int runs) {
  QElapsedTimer timer;
  timer.start();
  for (int r = 0; r < runs; ++r) {
    store.db->MainTransaction.StartTransaction();
    QSqlQuery q(store.db->QueltoDBConnection.Db());
    q.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTID, UNIT, RETAILPRICE, COSTPRICE, PRODUCTNAME) values (?, ?, ?, ?, ?)");
    for (int i = 0; i < 20; ++i) {
      q.addBindValue(900000 + i);
      q.addBindValue("each");
      q.addBindValue("12.5000");
      q.addBindValue("7.2500");
      q.addBindValue("Sourdough loaf");
      q.exec();
    }
    q.finish();
    store.db->MainTransaction.Commit();
  }
  return double(timer.nsecsElapsed()) / 1e6 / runs;
}

RProductDetails Line(int i) {
  RProductDetails l;
  l.PID_Array = (i * 97) % kProducts + 1;
  l.P_NameArray = l.P_DescArray = QString("Product %1").arg(l.PID_Array);
  l.Q_Array = 1 + i % 3;
  l.P_RealRetail = 10 + i % 7;
  l.P_CostArray = 4;
  l.P_CatArray = "FOOD";
  l.P_SPKGArray = "no";
  l.P_WTotalArray = l.P_RealRetail;
  l.P_WTotalExclArray = l.P_RealRetail / 1.15;
  l.P_LocationQtyAdjust = "MAIN STORE";
  l.P_SuppIDArray = 3;
  l.P_Prod_GUID = QString("GUID-%1").arg(l.PID_Array);
  l.P_Batch.BatchNo = "";
  return l;
}

void BM_StoreTwentyLineSale(benchmark::State& state) {
  const bool server = state.range(1) == 1;
  Store& store = TheStore(server);
  if (!store.db) return state.SkipWithError("no database");
  dmDBConnection = store.db.get();
  TOpenSale sale;
  sale.VATReg = "yes";
  sale.Settings = RSaleSettings::FromRates(15, 0, 0);
  RSaleState saleState;
  RSaleEnv env;
  env.The_UserID = 1;
  TSaleLifecycle life(sale, saleState, env);
  TSaleStore saleStore(life);

  // Arg 1: the same sale stored again with one line changed, the save point of every later command.
  const bool again = state.range(0) == 1;
  double totalMs = 0;
  double floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sale.setArrayLength(-1);
    sale.opentable_ID_Var = 0;
    sale.NewTableFlag = true;
    for (int i = 0; i < 20; ++i) sale.ProductsSold << Line(i);
    sale.AddAllToList();
    if (again) {
      if (!saleStore.addProduct(true, false)) state.SkipWithError("the first save point failed");
      sale.ProductsSold[7].Q_Array += 1;
      sale.AddAllToList();
    }
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    if (!saleStore.addProduct(true, false)) state.SkipWithError("the save point failed");
    totalMs += double(timer.nsecsElapsed()) / 1e6;
    // The floor is taken between the save points, so that both see the same load on the machine.
    state.PauseTiming();
    floorMs += InsertFloorMs(store, 1);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_insert_floor"] = totalMs / floorMs;
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel(QString("%1, %2").arg(again ? "stored again" : "first save", server ? "loopback server" : "embedded")
                     .toStdString());
  dmDBConnection = nullptr;
}
// Arguments: first save (0) or stored again (1); embedded (0) or through the loopback server (1).
BENCHMARK(BM_StoreTwentyLineSale)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
