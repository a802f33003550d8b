// The back-office book of one month through the loopback server, in a store of 500,000 cash-book rows (a fifth
// of them with a petty-cash entry) and 200,000 supplier-invoice lines of the five years before it: the
// expense accounts per account, the ledger accounts with the period's sales and stock totals, and one expense
// account's rows. Each reports "vs_demo": its time against the same view of the same month on the demo store,
// the two stores taking turns. The views read the month's rows by their date indexes, so the figure stays
// near 1 however large the store's history grows.
#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlQuery>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BulkFill.h"
#include "bench/DemoAndHistory.h"
#include "pos/accounting/BookViews.h"

namespace {

const int kCashBook = benchsize::Rows(500000, 5000);
const int kInvoiceLines = benchsize::Rows(200000, 2000);
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// The month itself, the same in both stores: a week of cash-ups, expenses with their entries, supplier
// invoices, stock and sales.
const char* kMonthBlock = R"SQL(execute block as
declare d integer;
begin
  insert into EXPENSESUPP (EXPENSESUPPID, SUPPLIER) values (501, 'Corner Shop');
  insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods');
  d = 0;
  while (d < 31) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (100 + :d, dateadd(:d day to date '2026-03-01'), 1150, 150, 'debit', 1, 2, 1, 'Cashup', 1, 'yes');
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (200 + :d, dateadd(:d day to date '2026-03-01'), 115, 15, 'credit', 1, 44, 1, 'Cleaning', 1, 'no');
    insert into PETICASH (PETIID, TRANSACTID, PETTYDATE, SUPPLIERID, INVNO, DESCRIPTION, AMOUNT, VAT, MONEYFROMDRAW,
      FIXEDE, USERID)
    values (200 + :d, 200 + :d, dateadd(:d day to date '2026-03-01'), 501, 'INV-' || :d, 'Cleaning', 115, 15, 'no',
      'no', 1);
    insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, DATERECEIVED,
      USERID, TOTAL, VAT)
    values (300 + :d, 'S-' || :d, 601, iif(mod(:d, 2) = 0, 44, 0), 'no', 'Stationery',
      dateadd(:d day to timestamp '2026-03-01 10:00'), 1, 100, 15);
    insert into OPENTABEL (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID)
    values (900000 + :d, 'closed', dateadd(:d day to timestamp '2026-03-01 12:00'),
      dateadd(:d day to date '2026-03-01'), 230, 30, 1);
    d = d + 1;
  end
end)SQL";

// The store's history before the month: cash-book rows of every kind of ledger account on every day of five
// years, a fifth of them with a petty-cash entry, and supplier-invoice lines for expenses and stock.
const char* kCashBookBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (:i, dateadd(-1 - mod(:i, 1826) day to date '2026-03-01'), 115, 15, iif(mod(:i, 3) = 0, 'debit', 'credit'),
      1 + mod(:i, 7), decode(mod(:i, 7), 0, 1, 1, 2, 2, 3, 3, 8, 4, 10, 5, 33, 44), 1 + mod(:i, 3), 'History', 1,
      iif(mod(:i, 2) = 0, 'yes', 'no'));
    if (mod(:i, 5) = 0) then
      insert into PETICASH (PETIID, TRANSACTID, PETTYDATE, SUPPLIERID, INVNO, DESCRIPTION, AMOUNT, VAT, MONEYFROMDRAW,
        FIXEDE, USERID)
      values (:i, :i, dateadd(-1 - mod(:i, 1826) day to date '2026-03-01'), 501, 'H-' || :i, 'History', 115, 15, 'no',
        'no', 1);
    i = i + 1;
  end
end)SQL";
const char* kInvoiceLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, DATERECEIVED,
      USERID, TOTAL, VAT)
    values (:i, 'H-' || (:i / 10), 601, iif(mod(:i, 4) = 0, 44, 0), iif(mod(:i, 9) = 0, 'yes', 'no'), 'History',
      dateadd(-1 - mod(:i, 1826) day to timestamp '2026-03-01 10:00'), 1, 100, 15);
    i = i + 1;
  end
end)SQL";

// Two copies of one demo store with the month, on one server: as it is, and with its history.
struct Store : benchstore::TDemoAndHistory {
  Store()
      : TDemoAndHistory("bench_book", kMonthBlock, [](TdmDBConnection& full) {
          benchstore::BulkFill(full.QueltoDBConnection, {"TRANSACT", "PETICASH", "GOODSRECIEVED"}, [&] {
            benchstore::FillInBlocks(full, kCashBookBlock, 1000000, 999999 + kCashBook);
            benchstore::FillInBlocks(full, kInvoiceLinesBlock, 1000000, 999999 + kInvoiceLines);
          });
          return QString("%1 cash-book rows, %2 invoice lines").arg(kCashBook).arg(kInvoiceLines);
        }) {}

  // One view of the month, as the screen builds it after the period was chosen; its time in seconds.
  static double View(TdmDBConnection& db, int sortInt, bool withTotals) {
    dmDBConnection = &db;
    accounting::BookViews book;
    book.StartDate = QDateTime(kFrom, QTime(0, 0));
    book.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
    book.CatID = 44;
    book.CatText = QStringLiteral("EXPENSE - GENERAL EXPENSES");
    QElapsedTimer timer;
    timer.start();
    db.MainTransaction.StartTransaction();
    if (withTotals) book.Load_PL_AsPer();
    book.SortInt = sortInt;
    book.update_Grid();
    book.SetTotal_Edits(true);
    db.MainTransaction.Commit();
    if (book.CDataSet.IsEmpty()) std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Measure(benchmark::State& state, int sortInt, bool withTotals, const char* label) {
  Store& s = TheStore();
  for (int i = 0; i < 2; ++i) {
    Store::View(*s.demo, sortInt, withTotals);
    Store::View(*s.full, sortInt, withTotals);
  }
  double demo = 0, full = 0;
  for (auto _ : state) {
    demo += Store::View(*s.demo, sortInt, withTotals);
    full += Store::View(*s.full, sortInt, withTotals);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["demo_store_ms"] = demo / n * 1000;
  state.counters["vs_demo"] = full / demo;
  state.SetLabel(label);
}

void BM_ExpenseAccountsOfAMonth(benchmark::State& state) {
  Measure(state, 29, false, "expenses per account, one month among 500,000 cash-book rows and 200,000 lines");
}
BENCHMARK(BM_ExpenseAccountsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(benchsize::Once);

void BM_LedgerAccountsOfAMonth(benchmark::State& state) {
  Measure(state, 2, true, "every ledger account with sales and stock, one month");
}
BENCHMARK(BM_LedgerAccountsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(benchsize::Once);

void BM_OneExpenseAccountsRows(benchmark::State& state) {
  Measure(state, 3, false, "one expense account's rows of a month");
}
BENCHMARK(BM_OneExpenseAccountsRows)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
