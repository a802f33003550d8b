// The outstanding debtors report over 10,000 clients and 1,000,000 sales (every listed client aged and the
// report laid out), against one plain read of the same clients' sales and payments in the same store
// (the goal: at most 3 times).
#include "bench/BenchMain.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "platform/Clock.h"
#include "pos/clients/ClientTotals.h"
#include "pos/clients/DeterReportU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// The whole loop runs inside one statement on the server, so n is the only value bound. Account
// ids equal client ids, and COMPANY is filled for every third client: client 3 gets 'Company 3',
// clients 1 and 2 get null.
const char* kFillClients = R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, PRICECAT)
    values (:i, 'First' || :i, 'Last' || :i, iif(mod(:i, 3) = 0, 'Company ' || :i, null), 1);
    insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, CREDITLIMIT, DAYACCOUNT) values (:i, :i, 'Active', 1000, 30);
    i = i + 1;
  end
end)SQL";

// n sales spread over the clients, each client's over its own days (up to 400); every twentieth a credit note.
const char* kFillSales = R"SQL(execute block (n integer = ?, clients integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL)
    values (:i + 1, date '2024-03-25' - mod(:i / :clients, 400), timestamp '2024-03-25 12:00' - mod(:i / :clients, 400),
            iif(mod(:i, 20) = 0, 'credit', 'closed'), 25.005);
    insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS)
    values (:i + 1, 1 + mod(:i, :clients), :i + 1, iif(mod(:i, 20) = 0, 'credit', 'debit'));
    i = i + 1;
  end
end)SQL";

// n payments from the account balance, spread over the clients.
const char* kFillPayments = R"SQL(execute block (n integer = ?, clients integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, DATERECEIVED,
                               DOWNDATE, CREDITACC)
    values (:i + 1, 1 + mod(:i * 7, :clients), 0, 0, 10, 0, date '2024-03-25' - mod(:i * 7, 400),
            date '2024-03-25' - mod(:i * 7, 400), 'no');
    i = i + 1;
  end
end)SQL";

// dir is declared before db, so on destruction the connection goes first and the folder holding
// its database file last.
struct Store {
  QTemporaryDir dir;
  TFDConnection db;
  int clients;
  Store(int pClients, int pSales) : db("bench_debtors"), clients(pClients) {
    const QString path = dir.path() + "/debtors.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db.Database = path;
    db.Open();
    QElapsedTimer timer;
    timer.start();
    // The callback opens and commits its own transaction, so the rows are committed by the time it
    // returns to BulkFill. A table newly filled here belongs in the list as well.
    benchstore::BulkFill(db, {"CLIENTDETAILS", "CLIENTACCOUNTS", "OPENTABEL", "CLIENTTRANS", "CLIENTPAYMENT"}, [&] {
      TFDTransaction t(db);
      t.StartTransaction();
      ExecSql(db.Db(), kFillClients, {pClients});
      // At full size 1,000,000 sales over 10,000 clients give each client 100, dated 0 to 99 days
      // before 25 March 2024.
      ExecSql(db.Db(), kFillSales, {pSales, pClients});
      // One payment for every ten sales: 100,000 at full size, which is ten for each client.
      ExecSql(db.Db(), kFillPayments, {pSales / 10, pClients});
      t.Commit();
    });
    std::fprintf(stderr, "store of %d clients and %d sales made in %.3f s\n", pClients, pSales,
                 timer.elapsed() / 1000.0);
  }
};

// Runs the work once and gives its wall time. Reading nanoseconds keeps the fraction: 1,500,000 ns
// comes back as 1.5.
double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_OutstandingReportOf10kClients(benchmark::State& state) {
  // Static, so the fill happens once, before the timed loop, and stays out of the measured times.
  static Store store(benchsize::Rows(10000, 200), benchsize::Rows(1000000, 5000));
  std::vector<clients::RListed> list;
  // Ids run from 1 without gaps, matching the numbering of kFillClients.
  for (int i = 1; i <= store.clients; ++i) list.push_back({i, "Client " + QString::number(i), "30"});
  double reportMs = 0, readMs = 0;
  size_t printed = 0;
  for (auto _ : state) {
    TFDTransaction t(store.db);
    t.StartTransaction();
    // The report object is built inside the measured work, so its construction counts too. Run
    // must come before the row count is taken, as it fills the rows.
    reportMs += Ms([&] {
      clients::TDeterReport r;
      r.fStatementDate = QDate(2024, 3, 25);
      r.SystemStart = QDate(2023, 1, 1);
      r.QRLabel1 = "Clients report";
      r.Run(store.db.Db(), list);
      printed = r.Rows.size();
      (void)r.Prepare(QDateTime(QDate(2024, 3, 25), QTime(12, 0)));
    });
    // The benchmark's own clock stops here so that its time covers the report alone; the floor is
    // timed separately by Ms.
    state.PauseTiming();
    // The floor: every sale and payment of the clients read once, as they are stored.
    readMs += Ms([&] {
      platform::Currency sum;
      for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
        QSqlQuery q = ExecSql(store.db.Db(), QString("select T.CLIENTID, O.INVDATESTAMP, O.COMMENT, O.TOTAL from "
                                                     "CLIENTTRANS T join %1 O on O.OPENTABLEID = T.OPENTABLEID")
                                                 .arg(table));
        while (q.next()) sum += platform::Currency::FromVariant(q.value(3));
      }
      // The payments were filled with AMOUNT 0 and FROMACCBALANCE 10, hence column 4 is the one
      // summed.
      QSqlQuery p = ExecSql(store.db.Db(), "select CLIENTID, DOWNDATE, DATERECEIVED, AMOUNT, FROMACCBALANCE, DISCOUNT "
                                           "from CLIENTPAYMENT");
      while (p.next()) sum += platform::Currency::FromVariant(p.value(4));
      benchmark::DoNotOptimize(sum);
    });
    // Committed while the clock is still paused, so ending the transaction isn't charged to the
    // report.
    t.Commit();
    state.ResumeTiming();
  }
  // An empty report would make the ratio look good for no work, so it is flagged as an error.
  if (printed == 0) state.SkipWithError("the report printed no client");
  state.counters["report_ms"] = reportMs / double(state.iterations());
  // Both sums cover the same iterations, so their count cancels out: 900 ms over 300 ms gives 3.
  state.counters["vs_plain_read"] = reportMs / readMs;  // goal: at most 3
}
BENCHMARK(BM_OutstandingReportOf10kClients)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
