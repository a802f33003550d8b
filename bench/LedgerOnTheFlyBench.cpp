// The back office's ledger on the fly: 100,000 ledger rows put into the memory ledger and its three VAT views
// opened (the summary reads the rows twice), against the plain insert of the same rows into an in-memory
// SQLite table ("vs_insert", at most 2). The views scan the memory table; their cost must stay near the fill.
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include "bench/BenchMain.h"
#include "pos/accounting/GeneralLedger.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace {

// Builds one list of ledger rows and gives it to two rivals: FillAndOpen loads it into a fresh
// memory ledger and opens three views on it, PlainInsert writes it to a bare SQLite table.
// BM_LedgerOnTheFly runs both once and then hands them to AgainstFloor, the ledger as the work and
// the insert as its floor. The two share nothing but the list, and a failed insert or an
// unexpected view result aborts the run.
const int kRows = benchsize::Rows(100000, 2000);

// The cycles decide what the views find. Under i % 3, row 0 is a debit with VAT Input, row 1 a
// credit with VAT Output and row 2 a credit with an empty VATMain. As 40 and 3 share no factor,
// 120 consecutive rows pair each account with each of the three.
QList<ledger::RLedgerRow> Rows() {
  QList<ledger::RLedgerRow> rows;
  rows.reserve(kRows);
  const char* const mains[] = {"VAT Input", "VAT Output", ""};
  for (int i = 0; i < kRows; ++i) {
    ledger::RLedgerRow r;
    r.Account = QString("Account %1").arg(i % 40);
    r.GLType = "VAT";
    // Offsets 0 to 30 keep the dates within 1 to 31 March, the range FillAndOpen asks for; row 31
    // is back on 1 March.
    r.TXDate = QDate(2026, 3, 1).addDays(i % 31);
    r.Reference = QString("INV-%1").arg(i);
    r.Description = "Bench entry";
    r.Amount = platform::Currency(100 + i % 7);
    const bool debit = i % 3 == 0;
    r.Debit = debit ? r.Amount : platform::Currency();
    r.Credit = debit ? platform::Currency() : r.Amount;
    r.EntryType = "SALE";
    r.DC = debit ? "D" : "C";
    r.VATRate = platform::Currency(15);
    r.VATAmount = platform::Currency::FromRaw(150000 + i % 13);
    r.VATMain = mains[i % 3];
    r.Debtor = "Walk-in";
    r.Creditor = "Alpha Foods";
    r.TableKey = QString("OPENTABEL:%1").arg(i);
    r.ReportType = "BS";
    rows << r;
  }
  return rows;
}

void PlainInsert(const QList<ledger::RLedgerRow>& rows) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_plain");
  {
    db.setDatabaseName(":memory:");
    db.open();
    ExecSql(db, "create table T (A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R)");
    db.transaction();
    QSqlQuery q(db);
    q.prepare("insert into T values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ledger::RLedgerRow& r : rows) {
      const QVariant values[] = {r.Account, r.GLType, r.TXDate.toString(Qt::ISODate), r.Reference, r.Description,
                                 qlonglong(r.Amount.Raw()), qlonglong(r.Debit.Raw()), qlonglong(r.Credit.Raw()),
                                 r.EntryType, r.DC, qlonglong(r.VATRate.Raw()), qlonglong(r.VATAmount.Raw()),
                                 r.VATMain, r.Debtor, r.Creditor, r.TableKey, r.ReportType,
                                 qlonglong(r.Balance.Raw())};
      // 18 is the number of columns in T, of placeholders and of entries in values; they change
      // together.
      for (int i = 0; i < 18; ++i) q.bindValue(i, values[i]);
      if (!q.exec()) std::abort();
    }
    db.commit();
    q.finish();
    db.close();
  }
  // Qt wants no query or handle left on a connection when it is removed: q ended with the block
  // above, and the empty handle lets go of db. The name is then free for the next call.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase("bench_plain");
}

void FillAndOpen(const QList<ledger::RLedgerRow>& rows) {
  accounting::TMemoryLedger ledger;
  ledger.Create();
  ledger.AddRows(rows);
  const QDate from(2026, 3, 1), to(2026, 3, 31);
  TClientDataSet input, output, summary;
  accounting::OpenLedgerView(input, ledger.Db(), accounting::TLedgerSource::Memory, accounting::VatInputSql(),
                             accounting::kVatInputFields, from, to);
  accounting::OpenLedgerView(output, ledger.Db(), accounting::TLedgerSource::Memory, accounting::VatOutputSql(),
                             accounting::kVatOutputFields, from, to);
  accounting::OpenLedgerView(summary, ledger.Db(), accounting::TLedgerSource::Memory, accounting::VatSummarySql(),
                             accounting::kVatSummaryFields, from, to, 2);
  // 40 accounts times the two non-empty VATMain values of Rows() make the 80 summary rows.
  if (input.IsEmpty() || output.IsEmpty() || summary.RecordCount() != 80) std::abort();
}

void BM_LedgerOnTheFly(benchmark::State& state) {
  const QList<ledger::RLedgerRow> rows = Rows();
  FillAndOpen(rows);
  PlainInsert(rows);
  benchsize::AgainstFloor(
      state, "vs_insert", [&] { FillAndOpen(rows); }, [&] { PlainInsert(rows); });
  state.SetLabel(QString("%1 ledger rows into memory and the VAT views opened").arg(kRows).toStdString());
}
BENCHMARK(BM_LedgerOnTheFly)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
