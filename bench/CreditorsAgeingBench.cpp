// The aged settlement list of 1,000 suppliers over 200,000 invoice lines (40,000 invoices over three years,
// a payment for every second invoice), every supplier at its own statement day and the report laid out,
// against the plain sum of the same lines and payments by supplier in the same store ("vs_sum"; the goal:
// at most 2 times).
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "pos/clients/DeterReportU.h"
#include "pos/stockservices/StatementDates.h"
#include "shared/FDConnection.h"

namespace {

const int kLines = benchsize::Rows(200000, 2000);
const int kSuppliers = benchsize::Rows(1000, 100);

// Statement days 1 to 31 in turn.
const char* kSuppliersBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME, STDATE) values (:s, 'Supplier ' || :s, mod(:s, 31) + 1);
    s = s + 1;
  end
end)SQL";

// Five lines to an invoice, one day each over three years; every tenth invoice a credit note.
const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, suppliers integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, PRODUCTNAME, QUANTITY,
      TOTAL, VAT, CREDITNOTE, CREDITFLAG, PORTSTATUS)
    values (:s, mod(:s / 5, :suppliers) + 1, 'INV-' || (:s / 5),
      dateadd(-mod(:s / 5, 1095) day to timestamp '2026-03-20 08:00:00'), 0, 'Item', 1, 7.005, 1.05,
      iif(mod(:s / 5, 10) = 0, 'yes', 'no'), 'no', 'NONE');
    s = s + 1;
  end
end)SQL";

// A payment for every second invoice, its booking first.
const char* kPaymentsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, suppliers integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, DESCRIPTION)
      values (:s, dateadd(-mod(:s * 2, 1095) day to date '2026-03-20'), 30, 0, iif(mod(:s, 25) = 0, 'debit', 'credit'), 'pay');
    insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE, DISCOUNT)
      values (:s, mod(:s * 2, :suppliers) + 1, :s, dateadd(-mod(:s * 2, 1095) day to date '2026-03-20'), 'P' || :s, 0.5);
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::vector<clients::RListed> list;
  QHash<int, QDate> dates;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_creditors");
    benchstore::FillInBlocks(*db, kSuppliersBlock, 1, kSuppliers);
    for (int from = 1; from <= kLines; from += 50000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kLinesBlock, {from, std::min(kLines, from + 49999), kSuppliers});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), kPaymentsBlock, {1, kLines / 10, kSuppliers});
    db->MainTransaction.Commit();
  }

  // The settlement list as the register runs it: the suppliers with their statement days, aged, laid out.
  size_t Report() {
    db->MainTransaction.StartTransaction();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    list.clear();
    dates.clear();
    QSqlQuery q = ExecSql(sql, "select SUPPLIERID, COMPANYNAME, STDATE from SUPPLIER order by COMPANYNAME");
    while (q.next()) {
      list.push_back({q.value(0).toInt(), q.value(1).toString(), QString()});
      dates.insert(q.value(0).toInt(), stock::NextStatementDate(QDate(2026, 3, 20), q.value(2).toString().toInt()));
    }
    clients::TDeterReport r;
    r.DebtorFlag = false;
    r.GoodsStr = "out_st";
    r.SystemStart = QDate(2023, 1, 1);
    r.QRLabel1 = "Suppliers to be settled";
    r.get_stDate_supplier = [this](int id) { return dates.value(id); };
    r.Run(sql, list);
    benchmark::DoNotOptimize(r.Prepare(QDateTime(QDate(2026, 3, 20), QTime(12, 0))));
    db->MainTransaction.Commit();
    return r.Rows.size();
  }

  // The floor: the same lines and payments summed by supplier.
  void PlainSum() {
    db->MainTransaction.StartTransaction();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    platform::Currency sum;
    QSqlQuery lines = ExecSql(sql, "select SUPPLIERID, sum(coalesce(TOTAL, 0) + coalesce(VAT, 0)) from GOODSRECIEVED "
                                   "group by SUPPLIERID");
    while (lines.next()) sum += platform::Currency::FromVariant(lines.value(1));
    QSqlQuery pays = ExecSql(sql, "select g.SUPPLIERID, sum(t.AMOUNT), sum(g.DISCOUNT) from GOODSDEBIT g join TRANSACT t "
                                  "on t.TRANSACTID = g.TRANSACTID group by g.SUPPLIERID");
    while (pays.next()) sum += platform::Currency::FromVariant(pays.value(1));
    benchmark::DoNotOptimize(sum);
    db->MainTransaction.Commit();
  }
};

void BM_SettlementListOf1000Suppliers(benchmark::State& state) {
  static Store store;
  if (store.Report() == 0) {
    state.SkipWithError("the report listed no supplier");
    return;
  }
  benchsize::AgainstFloor(
      state, "vs_sum", [&] { benchmark::DoNotOptimize(store.Report()); }, [&] { store.PlainSum(); });
}
BENCHMARK(BM_SettlementListOf1000Suppliers)->Iterations(5)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN((void)0)
