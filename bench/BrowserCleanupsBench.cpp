// The invoice browser's clean-ups of the permanent sale tables, "Delete invoice clones" and "Remove Balance
// Entries", through the loopback server on five years of sales: 250,000 headers with 1,000,000 sold lines,
// a payment each, a few hundred headers with nothing in them and a few hundred balancing lines. Reports
// "vs_count": the two clean-ups against a plain count of those headers and lines, in the same run. The
// sales are written as the cash-up moves them, so the store's triggers keep their clean-up candidates
// (datamanager/CleanupCandidates.h): the clean-ups probe those few headers and balancing products and
// take their rows away, so the figure follows the number of clones and balancing lines, not the history.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "pos/invoices/HeaderCorrections.h"
#include "shared/DBConnectionModU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kHeaders = benchsize::Rows(250000, 2500);  // four lines each
constexpr int kCloneEvery = 1000;                   // a header with nothing in it
constexpr int kBalanceEvery = 500;                  // a balancing line besides the four

// Sales first_id..last_id of the permanent set over five years: four lines and a cash payment each, but the
// clones; a balancing line on every 500th. The store's orphan clean-up queue is left out of the fill; the
// candidates of the invoice clean-ups are not.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
declare k integer;
declare d date;
begin
  rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', '1');
  i = first_id;
  while (i <= last_id) do begin
    d = dateadd(-mod(i, 1826) day to date '2026-03-11');
    insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT,
      DISCOUNTED, TABLENUMBER, CREGNAMEID)
    values (:i, :d, time '10:00', cast(:d as timestamp) + 0.5, 'closed', 1, 40, 5, 0, 'T' || mod(:i, 50), 1);
    if (mod(i, 1000) <> 0) then begin
      k = 0;
      while (k < 4) do begin
        insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE)
          values (4 * :i + :k, 1, 'Croissant', 'Croissant', 10);
        insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE)
          values (4 * :i + :k, :i, 4 * :i + :k, 1, 10, :d);
        k = k + 1;
      end
      insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:i, :i, 'Cash', 40);
      if (mod(i, 500) = 0) then begin
        insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE)
          values (-:i, 0, 'Balance Invoice', 'Balance Invoice', 1);
        insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, INVDATE)
          values (-:i, :i, -:i, 1, 1, :d);
      end
    end
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;
  int clones = 0, balances = 0;

  Store() {
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    server.StartAndFill([this] { Fill(); });
  }
  ~Store() {
    if (db && db->MainTransaction.Active()) db->MainTransaction.Rollback();
    if (db) db->QueltoDBConnection.Close();
  }
  void Fill() {
    MakeInstallationSecrets();
    const QString path = dir.path() + "/store.fdb";
    benchstore::OpenIndexedCopy(path, "bench_cleanups_fill")->QueltoDBConnection.Close();
    db = benchstore::OpenStore(server.Database(path), "bench_cleanups");
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "PAYMENT"},
                         [&] { benchstore::FillInBlocks(*db, kSalesBlock, 1, kHeaders); },
                         benchstore::TFillIndexes::Rebuilt);
    std::fprintf(stderr, "%d sales with %d lines made in %.3f s\n", kHeaders, 4 * kHeaders, timer.elapsed() / 1000.0);
    // What the clean-ups must find, so that a run that finds less fails instead of looking fast.
    clones = kHeaders / kCloneEvery;
    balances = kHeaders / kBalanceEvery - kHeaders / (kCloneEvery);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  // Both clean-ups in one transaction, rolled back so that every run finds the same; seconds.
  double CleanUps() {
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    const int gone = invoices::DeleteInvoiceClones(Sql());
    const int removed = invoices::RemoveBalanceEntries(Sql());
    const double seconds = timer.nsecsElapsed() / 1e9;
    db->MainTransaction.Rollback();
    if (gone != clones || removed != balances) {
      std::fprintf(stderr, "the clean-ups found %d clones and %d balancing lines, not %d and %d\n", gone, removed,
                   clones, balances);
      std::exit(1);
    }
    return seconds;
  }
  // The floor: the headers and lines counted.
  double Count() {
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (const char* table : {"OPENTABEL", "SOLDLINKS"}) {
      QSqlQuery q = ExecSql(Sql(), QString("select count(*) from %1").arg(table));
      if (!q.next() || q.value(0).toInt() <= 0) std::abort();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    db->MainTransaction.Commit();
    return seconds;
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_CleanUpsOnFiveYearsOfSales(benchmark::State& state) {
  Store& s = TheStore();
  // Both read the same pages: warm them first, then take turns.
  s.Count();
  s.CleanUps();
  double cleanups = 0, count = 0;
  for (auto _ : state) {
    cleanups += s.CleanUps();
    count += s.Count();
  }
  const double n = double(state.iterations());
  state.counters["ms"] = cleanups / n * 1000;
  state.counters["count_ms"] = count / n * 1000;
  state.counters["vs_count"] = cleanups / count;
  state.SetLabel("clones and balance entries among 1,000,000 sold lines");
}
BENCHMARK(BM_CleanUpsOnFiveYearsOfSales)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
