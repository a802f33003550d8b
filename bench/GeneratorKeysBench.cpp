// Keys per second from the generator look-up, embedded and through the loopback server, against plain
// GEN_ID selects; and a 20-row parameterised insert in one transaction, the floor for storing a sale.
#include "bench/BenchMain.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"

namespace {

struct Store {
  QTemporaryDir dir;
  QString path;
  QString serverDir;
  int port = 0;

  Store() {
    path = dir.path() + "/bench.fdb";
    QFile::copy(QUELTO_TEMPLATE_DB, path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  ~Store() {
    if (port) QProcess::execute(QUELTO_FBSERVER_SCRIPT, {"stop", serverDir});
  }
  QString ServerPath() {
    if (!port) {
      serverDir = dir.path() + "/fb";
      if (QProcess::execute(QUELTO_FBSERVER_SCRIPT, {"start", serverDir}) != 0) return {};
      QFile f(serverDir + "/port");
      f.open(QIODevice::ReadOnly);
      port = f.readAll().trimmed().toInt();
    }
    return QString("127.0.0.1/%1:%2").arg(port).arg(path);
  }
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
  for (auto _ : state) {
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(), "SELECT NEXT VALUE FOR GEN_PAYMENT_PAYMENTID FROM RDB$DATABASE");
    q.next();
    benchmark::DoNotOptimize(q.value(0).toLongLong());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "loopback server" : "embedded");
}
BENCHMARK(BM_PlainGenIdSelect)->Arg(0)->Arg(1);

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
