// The balance sheet of the twelve months to March 2026 and the profit and loss statement of the financial
// year from March 2025, through the loopback server, in a store with five years of history before them:
// 200,000 closed sales of five lines (1,000,000 sold lines, a tenth of the sales on a client account) and
// 500,000 cash-book rows. Each reports "vs_demo": its time against the same work on the demo store with the
// same year, the two stores taking turns.
#include <QtCore/QElapsedTimer>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BulkFill.h"
#include "bench/DemoAndHistory.h"
#include "pos/accounting/BalanceSheet.h"
#include "pos/accounting/IncomeModel.h"

namespace {

const int kSales = benchsize::Rows(200000, 2000);
const int kCashBook = benchsize::Rows(500000, 5000);

// The year itself, the same in both stores: a sale, an expense and a stock invoice on every day.
const char* kYearBlock = R"SQL(execute block as
declare d integer;
begin
  insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods');
  d = 0;
  while (d < 365) do begin
    insert into OPENTABEL (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID)
    values (900000 + :d, 'closed', dateadd(:d day to timestamp '2025-04-01 12:00'),
      dateadd(:d day to date '2025-04-01'), 230, 30, 1);
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (900000 + :d, dateadd(:d day to date '2025-04-01'), 115, 15, 'credit', 1, 44, 1, 'Cleaning', 1, 'no');
    insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, DATERECEIVED,
      USERID, TOTAL, VAT)
    values (900000 + :d, 'S-' || :d, 601, 0, 'no', 'Beans', dateadd(:d day to timestamp '2025-04-01 10:00'), 1, 100, 15);
    d = d + 1;
  end
end)SQL";

// Five years before the year: sales of five lines, a tenth of them on a client account.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(-1 - mod(:s, 1826) day to timestamp '2025-04-01 12:00:00');
    insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT)
    values (:s, cast(:stamp as date), :stamp, 'closed', 1, 50, 6.52);
    if (mod(:s, 10) = 0) then
      insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (:s, :s, 1, 'debit');
    l = 0;
    while (l < 5) do begin
      line = (s - 1000000) * 5 + l + 1;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE)
      values (:line, mod(:line, 2000) + 1, 'Product', 'FOOD', 10, 4);
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT, USERID)
      values (:line, :s, :s, :line, 1, 10, 'closed', 1);
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

const char* kCashBookBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (:i, dateadd(-1 - mod(:i, 1826) day to date '2025-04-01'), 115, 15, iif(mod(:i, 3) = 0, 'debit', 'credit'),
      1 + mod(:i, 7), decode(mod(:i, 7), 0, 1, 1, 2, 2, 3, 3, 8, 4, 10, 5, 33, 44), 1 + mod(:i, 3), 'History', 1,
      iif(mod(:i, 2) = 0, 'yes', 'no'));
    i = i + 1;
  end
end)SQL";

struct Store : benchstore::TDemoAndHistory {
  Store()
      : TDemoAndHistory("bench_balance_sheet", kYearBlock, [](TdmDBConnection& full) {
          benchstore::BulkFill(full.QueltoDBConnection, {"OPENTABEL", "CLIENTTRANS", "PRODUCTSSOLD", "SOLDLINKS", "TRANSACT"},
                               [&] {
                                 benchstore::FillInBlocks(full, kSalesBlock, 1000000, 999999 + kSales);
                                 benchstore::FillInBlocks(full, kCashBookBlock, 1000000, 999999 + kCashBook);
                               },
                               benchstore::TFillIndexes::Rebuilt);
          return QString("%1 sales of five lines, %2 cash-book rows").arg(kSales).arg(kCashBook);
        }) {}

  // The work in seconds; pSheet: the balance sheet, else the statement.
  static double Run(TdmDBConnection& db, bool pSheet) {
    QElapsedTimer timer;
    timer.start();
    db.MainTransaction.StartTransaction();
    const QSqlDatabase sql = db.QueltoDBConnection.Db();
    const bool filled = pSheet ? !accounting::CalculateBalanceSheet(sql, QDate(2020, 1, 1), 2026, 3).Lines.isEmpty()
                               : !accounting::BuildIncomeStatement(sql, 2025, 4, true).Cells.isEmpty();
    db.MainTransaction.Commit();
    if (!filled) std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Measure(benchmark::State& state, bool pSheet, const char* label) {
  Store& s = TheStore();
  for (int i = 0; i < 2; ++i) {
    Store::Run(*s.demo, pSheet);
    Store::Run(*s.full, pSheet);
  }
  double demo = 0, full = 0;
  for (auto _ : state) {
    demo += Store::Run(*s.demo, pSheet);
    full += Store::Run(*s.full, pSheet);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["demo_store_ms"] = demo / n * 1000;
  state.counters["vs_demo"] = full / demo;
  state.SetLabel(label);
}

void BM_BalanceSheet(benchmark::State& state) {
  Measure(state, true, "the balance sheet to March 2026 over five years of books");
}
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(benchsize::Once);

void BM_ProfitAndLoss(benchmark::State& state) {
  Measure(state, false, "the profit and loss statement from April 2025 over five years of books");
}
BENCHMARK(BM_ProfitAndLoss)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
