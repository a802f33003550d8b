// The general ledger of one month built through the loopback server, in a store holding three years of sales
// (with their payments), supplier-invoice lines and cash-book rows before it. Reports "vs_month": its time
// against the same build on the store holding that month only, the two stores taking turns. The sources read
// the period's rows by their date indexes, so the figure stays near 1 however long the history grows.
#include <QtCore/QElapsedTimer>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BulkFill.h"
#include "bench/DemoAndHistory.h"
#include "pos/sync/LedgerSource.h"

namespace {

const int kSales = benchsize::Rows(1000000, 5000);
const int kOthers = benchsize::Rows(200000, 2000);
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// The month: 40 sales a day (cash, card and a credit note), a supplier invoice and an expense a day.
const char* kMonthBlock = R"SQL(execute block as
declare d integer;
declare n integer;
begin
  insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods');
  d = 0;
  while (d < 31) do begin
    n = 0;
    while (n < 40) do begin
      insert into OPENTABEL (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID)
      values (900000 + :d * 100 + :n, iif(mod(:n, 10) = 0, 'credit', 'closed'),
        dateadd(:d day to timestamp '2026-03-01 12:00'), dateadd(:d day to date '2026-03-01'), 115, 15, 1);
      insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL)
      values (-1, 900000 + :d * 100 + :n, iif(mod(:n, 2) = 0, 'Cash', 'Credit Card'), 115);
      n = n + 1;
    end
    insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, DATERECEIVED,
      USERID, TOTAL, VAT)
    values (300 + :d, 'S-' || :d, 601, 0, 'no', 'Stock', dateadd(:d day to timestamp '2026-03-01 10:00'), 1, 100, 15);
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (200 + :d, dateadd(:d day to date '2026-03-01'), 115, 15, 'credit', 1, 33, 1, 'Fees', 1, 'no');
    d = d + 1;
  end
end)SQL";

// Three years of sales before the month, each paid, in both sale sets.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    if (mod(i, 2) = 0) then begin
      insert into OPENTABEL (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID)
      values (:i, 'closed', dateadd(-1 - mod(:i, 1095) day to timestamp '2026-03-01 12:00'),
        dateadd(-1 - mod(:i, 1095) day to date '2026-03-01'), 115, 15, 1);
      insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, :i, 'Cash', 115);
    end else begin
      insert into OPENTABLETEMP (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID)
      values (:i, 'closed', dateadd(-1 - mod(:i, 1095) day to timestamp '2026-03-01 12:00'),
        dateadd(-1 - mod(:i, 1095) day to date '2026-03-01'), 115, 15, 1);
      insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, :i, 'Credit Card', 115);
    end
    i = i + 1;
  end
end)SQL";
const char* kOthersBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, PRODUCTNAME, DATERECEIVED,
      USERID, TOTAL, VAT)
    values (:i, 'H-' || :i, 601, 0, 'no', 'History', dateadd(-1 - mod(:i, 1095) day to timestamp '2026-03-01 10:00'),
      1, 100, 15);
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, DESCRIPTION,
      USERID, CASHUP)
    values (:i, dateadd(-1 - mod(:i, 1095) day to date '2026-03-01'), 115, 15, 'credit', 1, 33, 1, 'History', 1, 'no');
    i = i + 1;
  end
end)SQL";

struct Store : benchstore::TDemoAndHistory {
  Store()
      : TDemoAndHistory("bench_ledger", kMonthBlock, [](TdmDBConnection& full) {
          benchstore::BulkFill(full.QueltoDBConnection,
                               {"OPENTABEL", "PAYMENT", "OPENTABLETEMP", "PAYMENTTEMP", "GOODSRECIEVED", "TRANSACT"}, [&] {
                                 benchstore::FillInBlocks(full, kSalesBlock, 2000000, 1999999 + kSales);
                                 benchstore::FillInBlocks(full, kOthersBlock, 2000000, 1999999 + kOthers);
                               },
                               benchstore::TFillIndexes::Rebuilt);
          return QString("%1 sales, %2 invoice lines and cash-book rows").arg(kSales).arg(kOthers);
        }) {}

  // The month's build, rolled back so that every run starts from the same store; its time in seconds.
  static double Build(TdmDBConnection& db) {
    QElapsedTimer timer;
    timer.start();
    db.MainTransaction.StartTransaction();
    const int rows = ledger::BuildPeriod(db.QueltoDBConnection.Db(), kFrom, kTo);
    db.MainTransaction.Rollback();
    if (rows == 0) std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

void BM_LedgerBuildOfAMonth(benchmark::State& state) {
  if (!gStore) gStore = std::make_unique<Store>();
  Store* store = gStore.get();
  for (int i = 0; i < 2; ++i) {
    Store::Build(*store->demo);
    Store::Build(*store->full);
  }
  double month = 0, full = 0;
  for (auto _ : state) {
    month += Store::Build(*store->demo);
    full += Store::Build(*store->full);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["month_store_ms"] = month / n * 1000;
  state.counters["vs_month"] = full / month;
  state.SetLabel("one month's ledger among three years of sales");
}
BENCHMARK(BM_LedgerBuildOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
