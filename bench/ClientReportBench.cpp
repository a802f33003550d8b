// The client report's sales summary over 5,000 clients and 1,000,000 sold lines (200,000 invoices, one
// line in a hundred a loyalty voucher), against one grouped read of those lines per client in the same
// store (the goal: at most 2 times).
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "bench/BenchClients.h"
#include "bench/BulkFill.h"
#include "platform/Currency.h"
#include "pos/clients/ClientHistory.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// n lines, five to an invoice; each invoice belongs to a client in turn; every twentieth invoice a credit.
const char* kFillSales = R"SQL(execute block (n integer = ?, clients integer = ?) as
declare i integer = 0;
declare inv integer;
begin
  while (i < n) do begin
    inv = :i / 5 + 1;
    if (mod(:i, 5) = 0) then begin
      insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL)
      values (:inv, date '2024-03-25' - mod(:inv, 400), timestamp '2024-03-25 12:00' - mod(:inv, 400),
              iif(mod(:inv, 20) = 0, 'credit', 'closed'), 50);
      insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS)
      values (:inv, 1 + mod(:inv, :clients), :inv, iif(mod(:inv, 20) = 0, 'credit', 'debit'));
    end
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTNAME, RETAILPRICE, INVDESCRIPTION)
    values (:i + 1, 'Product ' || mod(:i, 500), 10, iif(mod(:i, 100) = 7, 'Loyalty Voucher', 'Product'));
    insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:i + 1, :inv, :i + 1, 1, 10);
    i = i + 1;
  end
end)SQL";

// Owns the database and the folder its file lies in. Members are destroyed in reverse order, so
// the connection goes before QTemporaryDir deletes the folder under it.
struct Store {
  QTemporaryDir dir;
  TFDConnection db;
  // The template has to be copied to the path before Open, which then finds a complete store file
  // there.
  Store(int pClients, int pLines) : db("bench_client_report") {
    const QString path = dir.path() + "/report.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db.Database = path;
    db.Open();
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db, {"CLIENTDETAILS", "OPENTABEL", "CLIENTTRANS", "PRODUCTSSOLD", "SOLDLINKS"}, [&] {
      TFDTransaction t(db);
      t.StartTransaction();
      ExecSql(db.Db(), benchclients::kFillClients, {pClients});
      // The fill dates invoices at most 399 days before 25 March 2024, so the oldest is of 20
      // February 2023. This start date puts every client before all of its sales.
      ExecSql(db.Db(), "update CLIENTDETAILS set STARTDATE = date '2022-01-01'");
      // The block binds lines first and clients second, the reverse of this constructor's
      // parameters. With 1,000,000 lines and 5,000 clients, invoices 1, 5001, 10001 and so on go
      // to client 2, giving each client 40 invoices.
      ExecSql(db.Db(), kFillSales, {pLines, pClients});
      t.Commit();
    });
    std::fprintf(stderr, "store of %d clients and %d sold lines made in %.3f s\n", pClients, pLines,
                 timer.elapsed() / 1000.0);
  }
};

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_SalesSummaryOf5kClients(benchmark::State& state) {
  // Static, so the store is filled once, before the timed loop starts, and is reused if the
  // function is called again.
  static Store store(benchsize::Rows(5000, 100), benchsize::Rows(1000000, 5000));
  double summaryMs = 0, readMs = 0;
  size_t listed = 0;
  for (auto _ : state) {
    TFDTransaction t(store.db);
    t.StartTransaction();
    summaryMs += Ms([&] {
      // Invoice dates step back mod(inv, 400) days from 25 March, so offsets 0 to 24 fall in this
      // window: 12,500 of the 200,000 invoices. The end time of 23:59:59 keeps the whole last day
      // inside.
      listed = clients::LoadSalesSummary(store.db.Db(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                         QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), "Loyalty Voucher",
                                         QDate(2024, 3, 25))
                   .size();
    });
    // Pausing stops only the library's clock. Ms has its own timer, so the floor is still measured
    // but stays out of the reported iteration time.
    state.PauseTiming();
    // The floor: every sold line read once, summed per client.
    readMs += Ms([&] {
      platform::Currency sum;
      QSqlQuery q = ExecSql(store.db.Db(), "select T.CLIENTID, sum(L.TOTAL) from CLIENTTRANS T join SOLDLINKS L on "
                                           "L.OPENTABLEID = T.OPENTABLEID group by T.CLIENTID");
      while (q.next()) sum += platform::Currency::FromVariant(q.value(1));
      // The sum is used nowhere else. This keeps the compiler from dropping the additions that
      // belong to the floor.
      benchmark::DoNotOptimize(sum);
    });
    t.Commit();
    state.ResumeTiming();
  }
  // An empty summary could be fast and give a flattering ratio, so it counts as an error.
  if (listed == 0) state.SkipWithError("the summary listed no client");
  state.counters["summary_ms"] = summaryMs / double(state.iterations());
  // Both values are totals over the same iterations, so the count cancels out: 600 ms against 400
  // ms gives 1.5.
  state.counters["vs_grouped_read"] = summaryMs / readMs;  // goal: at most 2
}
BENCHMARK(BM_SalesSummaryOf5kClients)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
