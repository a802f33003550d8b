// The back office's Bank tab for one account and one year through the loopback server, in a store of
// 500,000 cash-book rows of the five years before that year: the account's list (its own rows and those of
// the ledger accounts that stand for it) and its twelve-month grid with the combined bank total. It reports
// "vs_demo": its time against the same year on the demo store, the two stores taking turns. The year's rows
// are read by their date index, so the figure stays near 1 however large the history grows.
#include <QtCore/QElapsedTimer>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BulkFill.h"
#include "bench/DemoAndHistory.h"
#include "pos/accounting/MoneyAccounts.h"

namespace {

const int kCashBook = benchsize::Rows(500000, 5000);
const QDate kFrom(2025, 3, 1), kTo(2026, 2, 28);

// The year itself, the same in both stores: the cheque account (2) with its own ledger account, a cash-up
// card deposit every day, a bank fee and a transfer from the savings account (3) every week, a journal every
// month and the twelve monthly balances of both accounts.
const char* kYearBlock = R"SQL(execute block as
declare d integer;
begin
  update or insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'Cheque', 0) matching (BANKACCID);
  update or insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (3, 'Savings', 0) matching (BANKACCID);
  insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID)
    values (901, 'Cheque', 'no', 'no', 'BANK', 2);
  d = 0;
  while (d < 365) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (100 + :d, dateadd(:d day to date '2025-03-01'), 1150, 150, 'debit', 2, 3, 2, 'Cashup card', 1, 'yes');
    if (mod(:d, 7) = 0) then begin
      insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
        USERID, CASHUP)
      values (1000 + :d, dateadd(:d day to date '2025-03-01'), 23, 3, 'credit', 13, 33, 2, 'Bank fee', 1, 'no');
      insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
        USERID, CASHUP)
      values (2000 + :d, dateadd(:d day to date '2025-03-01'), 500, 0, 'credit', 12, 901, 3, 'Transfer', 1, 'no');
    end
    if (mod(:d, 30) = 0) then
      insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
        USERID, CASHUP)
      values (3000 + :d, dateadd(:d day to date '2025-03-01'), 40, 0, 'debit', 17, 901, 3, 'Journal', 1, 'no');
    d = d + 1;
  end
  d = 0;
  while (d < 12) do begin
    insert into BANKRECON (BANKRECON, TYPE, "MONTH", "YEAR", ACCID, OPENBALANCE, CLOSINGBALANCE)
    values (100 + :d, 'bank', extract(month from dateadd(:d month to date '2025-03-01')),
      extract(year from dateadd(:d month to date '2025-03-01')), 2, 0, 1000);
    insert into BANKRECON (BANKRECON, TYPE, "MONTH", "YEAR", ACCID, OPENBALANCE, CLOSINGBALANCE)
    values (200 + :d, 'bank', extract(month from dateadd(:d month to date '2025-03-01')),
      extract(year from dateadd(:d month to date '2025-03-01')), 3, 0, 500);
    d = d + 1;
  end
end)SQL";

// The history before the year: cash-book rows of every money account and kind of ledger account, the cheque
// account's ledger account among them, on every day of five years, with their monthly balances.
const char* kCashBookBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (:i, dateadd(-1 - mod(:i, 1826) day to date '2025-03-01'), 115, 15, iif(mod(:i, 3) = 0, 'debit', 'credit'),
      decode(mod(:i, 5), 0, 17, 1, 12, 2, 14, 1 + mod(:i, 7)), decode(mod(:i, 7), 0, 901, 1, 2, 2, 3, 3, 8, 4, 10, 5, 33, 44),
      1 + mod(:i, 3), 'History', 1, iif(mod(:i, 2) = 0, 'yes', 'no'));
    i = i + 1;
  end
end)SQL";
const char* kHistoryBalances = R"SQL(execute block as
declare m integer;
begin
  m = 1;
  while (m <= 60) do begin
    insert into BANKRECON (BANKRECON, TYPE, "MONTH", "YEAR", ACCID, OPENBALANCE, CLOSINGBALANCE)
    values (1000 + :m, 'bank', extract(month from dateadd(-:m month to date '2025-03-01')),
      extract(year from dateadd(-:m month to date '2025-03-01')), 2, 0, 900);
    m = m + 1;
  end
end)SQL";

struct Store : benchstore::TDemoAndHistory {
  Store()
      : TDemoAndHistory("bench_bank", kYearBlock, [](TdmDBConnection& full) {
          benchstore::BulkFill(full.QueltoDBConnection, {"TRANSACT"},
                               [&] { benchstore::FillInBlocks(full, kCashBookBlock, 1000000, 999999 + kCashBook); });
          full.MainTransaction.StartTransaction();
          ExecSql(full.QueltoDBConnection.Db(), kHistoryBalances);
          full.MainTransaction.Commit();
          return QString("%1 cash-book rows").arg(kCashBook);
        }) {}

  // The tab's reads after an account was chosen: the list, the combined total and the monthly grid.
  static double Tab(TdmDBConnection& db) {
    dmDBConnection = &db;
    const QSqlDatabase sql = db.QueltoDBConnection.Db();
    QElapsedTimer timer;
    timer.start();
    db.MainTransaction.StartTransaction();
    const accounting::RMonthWindow window = accounting::TwelveMonthWindow(2026, 2);
    const QList<accounting::RMoneyRow> rows = accounting::BankTransactions(sql, 2, kFrom, kTo);
    const platform::Currency total = accounting::CombinedTotal(sql, window, "bank");
    const QList<accounting::RMonthBalance> months = accounting::MonthlyBalances(sql, window, "bank", 2);
    db.MainTransaction.Commit();
    // At least the year's own rows: the daily deposits, the weekly fees and transfers, the monthly journals.
    if (rows.size() < 365 + 53 + 53 + 13 || months.size() != 12 || total == platform::Currency()) std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

void BM_BankTabOfAYear(benchmark::State& state) {
  if (!gStore) gStore = std::make_unique<Store>();
  Store& s = *gStore;
  for (int i = 0; i < 2; ++i) {
    Store::Tab(*s.demo);
    Store::Tab(*s.full);
  }
  double demo = 0, full = 0;
  for (auto _ : state) {
    demo += Store::Tab(*s.demo);
    full += Store::Tab(*s.full);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["demo_store_ms"] = demo / n * 1000;
  state.counters["vs_demo"] = full / demo;
  state.SetLabel("one bank account's list and monthly grid of a year among 500,000 cash-book rows");
}
BENCHMARK(BM_BankTabOfAYear)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
