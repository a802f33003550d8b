// Keys per second from the generator look-up, embedded and through the loopback server, against plain
// generator selects (and as a ratio to them, measured in turns); and a 20-row parameterised insert in one
// transaction, the floor for storing a sale.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "bench/BenchServer.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

struct Store {
  QTemporaryDir dir;
  QString path;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};

  Store() {
    path = dir.path() + "/bench.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
  }
  QString ServerPath() { return server.Database(path); }
};

Store& TheStore() {
  static Store store;
  return store;
}

std::unique_ptr<TdmDBConnection> Open(bool server, const QString& name) {
  auto db = std::make_unique<TdmDBConnection>(nullptr, name);
  db->QueltoDBConnection.Database = server ? TheStore().ServerPath() : TheStore().path;
  db->QueltoDBConnection.Open();
  return db;
}

qint64 PlainGenIdSelect(TdmDBConnection& db) {
  QSqlQuery q = ExecSql(db.QueltoDBConnection.Db(), "SELECT NEXT VALUE FOR GEN_PAYMENT_PAYMENTID FROM RDB$DATABASE");
  q.next();
  return q.value(0).toLongLong();
}

void BM_GetNextGenValue(benchmark::State& state) {
  auto db = Open(state.range(0) == 1, "keys");
  TFDTable table("PAYMENT", &db->QueltoDBConnection);
  for (auto _ : state) benchmark::DoNotOptimize(db->GetNextGenValue(&table, false));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "loopback server" : "embedded");
}
BENCHMARK(BM_GetNextGenValue)->Arg(0)->Arg(1);

void BM_PlainGenIdSelect(benchmark::State& state) {
  auto db = Open(state.range(0) == 1, "genid");
  for (auto _ : state) benchmark::DoNotOptimize(PlainGenIdSelect(*db));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "loopback server" : "embedded");
}
BENCHMARK(BM_PlainGenIdSelect)->Arg(0)->Arg(1);

// The key look-up against its floor, the plain generator select, in turns of 50 on one connection, so that
// both see the same load on the machine. "vs_plain_select" is the look-up's time over the floor's. Both run
// in the main transaction, as the till takes its keys, so that no commit's disk flush hides their cost.
void BM_GetNextGenValueVsPlainSelect(benchmark::State& state) {
  auto db = Open(state.range(0) == 1, "keys_vs_plain");
  TFDTable table("PAYMENT", &db->QueltoDBConnection);
  db->MainTransaction.StartTransaction();
  db->GetNextGenValue(&table, false);  // the first look-up of a connection reads the catalogue
  double keysNs = 0;
  double plainNs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(db->GetNextGenValue(&table, false));
    keysNs += double(timer.nsecsElapsed());
    timer.restart();
    for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(PlainGenIdSelect(*db));
    plainNs += double(timer.nsecsElapsed());
  }
  db->MainTransaction.Commit();
  state.counters["key_us"] = keysNs / 1e3 / (50.0 * double(state.iterations()));
  state.counters["plain_us"] = plainNs / 1e3 / (50.0 * double(state.iterations()));
  state.counters["vs_plain_select"] = keysNs / plainNs;
  state.SetLabel(state.range(0) == 1 ? "loopback server" : "embedded");
}
BENCHMARK(BM_GetNextGenValueVsPlainSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Insert20RowsOneTransaction(benchmark::State& state) {
  auto db = Open(state.range(0) == 1, "insert");
  for (auto _ : state) {
    db->MainTransaction.StartTransaction();
    QSqlQuery q(db->QueltoDBConnection.Db());
    q.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTID, UNIT, RETAILPRICE, COSTPRICE, PRODUCTNAME) values (?, ?, ?, ?, ?)");
    for (int i = 0; i < 20; ++i) {
      q.addBindValue(i);
      q.addBindValue("each");
      q.addBindValue("12.5000");
      q.addBindValue("7.2500");
      q.addBindValue("Sourdough loaf");
      if (!q.exec()) state.SkipWithError(q.lastError().text().toStdString().c_str());
    }
    q.finish();
    db->MainTransaction.Commit();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetLabel(state.range(0) == 1 ? "loopback server" : "embedded");
}
BENCHMARK(BM_Insert20RowsOneTransaction)->Arg(0)->Arg(1);

}  // namespace

QUELTO_BENCHMARK_MAIN()
