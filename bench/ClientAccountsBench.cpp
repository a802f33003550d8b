// The client accounts screen's figures as a store grows: the ageing of a client with 100 sales in a store
// of 10,000 clients and 1,000,000 sales, and loading a statement period and posting a payment for that
// client, each against the same client in a store holding only its own rows (the goal: at most 1.5 times);
// and one keystroke of the client search on 50,000 clients against 500.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/clients/ClientPayment.h"
#include "pos/clients/ClientTotals.h"
#include "pos/clients/ViewClientU.h"
#include "shared/FDConnection.h"

namespace {

// Clients first_id .. first_id + n - 1, each with an account.
const char* kFillClients = R"SQL(execute block (first_id integer = ?, n integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, CELL, PRICECAT)
    values (:first_id + :i, 'First' || :i, 'Last' || :i, iif(mod(:i, 3) = 0, 'Company ' || :i, null),
            '08' || lpad(:i, 8, '0'), 1);
    insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, CREDITLIMIT) values (:first_id + :i, :first_id + :i,
            'Active', 1000);
    i = i + 1;
  end
end)SQL";

// n sales from first_id on, spread over clients from_client .. from_client + clients - 1 and 400 days.
const char* kFillSales = R"SQL(execute block (first_id integer = ?, n integer = ?, from_client integer = ?,
                                              clients integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL)
    values (:first_id + :i, date '2024-03-25' - mod(:i, 400), timestamp '2024-03-25 12:00' - mod(:i, 400),
            iif(mod(:i, 20) = 0, 'credit', 'closed'), 25.005);
    insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS)
    values (:first_id + :i, :from_client + mod(:i, :clients), :first_id + :i, iif(mod(:i, 20) = 0, 'credit', 'debit'));
    i = i + 1;
  end
end)SQL";

const char* kFillPayments = R"SQL(execute block (client integer = ?, n integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, DATERECEIVED,
                               DOWNDATE, CREDITACC)
    values (:i + 1, :client, 0, 0, 10, 0, date '2024-03-25' - mod(:i * 7, 400), date '2024-03-25' - mod(:i * 7, 400),
            'no');
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  TFDConnection db;
  Store(const QString& name, int clients, int otherSales) : db("bench_accounts_" + name) {
    const QString path = dir.path() + "/" + name + ".fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db.Database = path;
    db.Open();
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db, {"CLIENTDETAILS", "CLIENTACCOUNTS", "OPENTABEL", "CLIENTTRANS", "CLIENTPAYMENT"}, [&] {
      TFDTransaction t(db);
      t.StartTransaction();
      ExecSql(db.Db(), kFillClients, {1, clients});
      // Client 1's own 100 sales and 20 payments.
      ExecSql(db.Db(), kFillSales, {1, 100, 1, 1});
      ExecSql(db.Db(), kFillPayments, {1, 20});
      // New payments take keys past the filled ones.
      ExecSql(db.Db(), "select gen_id(GEN_CLIENTPAYMENT_PAYMENTID, 1000) from RDB$DATABASE").next();
      if (otherSales > 0) ExecSql(db.Db(), kFillSales, {1000, otherSales, 2, clients - 1});
      t.Commit();
    });
    std::fprintf(stderr, "%s store of %d clients and %d sales made in %.3f s\n", qPrintable(name), clients,
                 otherSales + 100, timer.elapsed() / 1000.0);
  }
};

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

// The big store and the store of client 1's own rows, made once for the benchmarks that compare them.
Store& Big() {
  static Store big("big", benchsize::Rows(10000, 100), benchsize::Rows(1000000, 2000));
  return big;
}
Store& Own() {
  static Store own("own", 1, 0);
  return own;
}

void BM_AgeingOfAClientIn1MSales(benchmark::State& state) {
  Store &big = Big(), &own = Own();
  double bigMs = 0, ownMs = 0;
  clients::Currency a, b;
  for (auto _ : state) {
    TFDTransaction tb(big.db), to(own.db);
    tb.StartTransaction();
    bigMs += Ms([&] { a = clients::GetTotals(big.db.Db(), 1, QDate(2024, 3, 25), QDate(2023, 1, 1)).DTotal; });
    tb.Commit();
    state.PauseTiming();
    to.StartTransaction();
    ownMs += Ms([&] { b = clients::GetTotals(own.db.Db(), 1, QDate(2024, 3, 25), QDate(2023, 1, 1)).DTotal; });
    to.Commit();
    state.ResumeTiming();
  }
  if (a != b) state.SkipWithError("the two stores disagree on the client's balance");
  state.counters["ageing_ms"] = bigMs / double(state.iterations());
  state.counters["vs_own_rows_store"] = bigMs / ownMs;  // goal: at most 1.5
}
BENCHMARK(BM_AgeingOfAClientIn1MSales)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1); else b->Iterations(20);
});

// The payment form's work for one payment: the current period's invoices and what was paid against it, then
// the posting (cash-book row, monthly balance, payment row, sale link), rolled back so the stores stay.
void LoadPeriodAndPost(const QSqlDatabase& db, clients::Currency& settle) {
  clients::TClientPaymentModel m;
  m.CID = 1;
  m.AddAccDays(db, 0, QDate(2024, 3, 25));
  m.SumInvoices();
  m.ShowSettleTotals();
  settle = m.SettleT;
  clients::RClientPaymentPosting p;
  p.CID = 1;
  p.UserID = 1;
  p.MethodID = 7;
  p.Amount = clients::Currency(100);
  p.SettleT = m.SettleT;
  p.DateReceived = p.DownDate = QDate(2024, 3, 20);
  p.Reference = "BENCH";
  p.Description = "Bank Transfer Payment From: First1";
  p.FromCashDrawer = p.TenderPayment = false;
  p.OTID = 1;
  clients::PostClientPayment(db, p);
}

void BM_PeriodAndPaymentOfAClientIn1MSales(benchmark::State& state) {
  Store &big = Big(), &own = Own();
  double bigMs = 0, ownMs = 0;
  clients::Currency a, b;
  for (auto _ : state) {
    TFDTransaction tb(big.db), to(own.db);
    tb.StartTransaction();
    bigMs += Ms([&] { LoadPeriodAndPost(big.db.Db(), a); });
    tb.Rollback();
    state.PauseTiming();
    to.StartTransaction();
    ownMs += Ms([&] { LoadPeriodAndPost(own.db.Db(), b); });
    to.Rollback();
    state.ResumeTiming();
  }
  if (a != b) state.SkipWithError("the two stores disagree on what the client has to settle");
  state.counters["period_and_payment_ms"] = bigMs / double(state.iterations());
  state.counters["vs_own_rows_store"] = bigMs / ownMs;  // goal: at most 1.5
}
BENCHMARK(BM_PeriodAndPaymentOfAClientIn1MSales)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1); else b->Iterations(20);
});

void BM_SearchKeystrokeOn50kClients(benchmark::State& state) {
  static Store many("many", benchsize::Rows(50000, 1000), 0), few("few", benchsize::Rows(500, 50), 0);
  static clients::TViewClientList manyList, fewList;
  static bool loaded = false;
  if (!loaded) {
    TFDTransaction tm(many.db), tf(few.db);
    tm.StartTransaction();
    manyList.Load(many.db.Db());
    tm.Commit();
    tf.StartTransaction();
    fewList.Load(few.db.Db());
    tf.Commit();
    loaded = true;
  }
  clients::TViewClientFilter manyFilter, fewFilter;
  manyFilter.setSourceModel(&manyList);
  fewFilter.setSourceModel(&fewList);
  // One keystroke on each first, untimed: the first search after the load of 50,000 clients finds the
  // index out of the processor's caches, which 500 clients never leave.
  manyFilter.Search("last49");
  fewFilter.Search("last49");
  manyFilter.Search("x");
  fewFilter.Search("x");
  double manyMs = 0, fewMs = 0;
  int found = 0;
  for (auto _ : state) {
    // rowCount makes the proxy build its rows, as the grid asks at once.
    manyMs += Ms([&] {
      manyFilter.Search("last49");
      found = manyFilter.rowCount();
    });
    state.PauseTiming();
    fewMs += Ms([&] {
      fewFilter.Search("last49");
      (void)fewFilter.rowCount();
    });
    manyFilter.Search("x");
    fewFilter.Search("x");
    (void)manyFilter.rowCount();
    (void)fewFilter.rowCount();
    state.ResumeTiming();
  }
  if (found == 0) state.SkipWithError("the search found nobody");
  state.counters["keystroke_ms"] = manyMs / double(state.iterations());
  state.counters["vs_500_clients"] = manyMs / fewMs;
}
// A keystroke takes about a microsecond: enough of them that one interruption of the loaded machine does
// not make the figure.
BENCHMARK(BM_SearchKeystrokeOn50kClients)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1); else b->Iterations(200);
});

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
