// A bank statement of 10,000 lines read into the batch through the "Standard Bank" layout and posted to a
// bank account, each line one unit (within a savepoint of its own, many to a commit) with its bank balance
// and its key, its posting mark beside the batch file, then the batch saved whole. Reported against the
// floor of the same 10,000 TRANSACT rows inserted plainly, each committed on its own: the counter
// "vs_insert".
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "platform/Clock.h"
#include "pos/accounting/BankBatch.h"
#include "pos/accounting/frmImport.h"

namespace {

const int kLines = benchsize::Rows(10000, 200);

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString statement, batch;
  int nextFloorID = 5000000;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/batch.fdb", "bench_batch");
    dmDBConnection = db.get();
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'Cheque', 0)");
    db->MainTransaction.Commit();
    statement = dir.path() + "/statement.csv";
    batch = dir.path() + "/BankBatch.json";
    QFile file(statement);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < kLines; ++i)
      file.write(QString("HIST,202301%1,x,%2%3.50,CARD PURCHASE %4,REF%4\r\n")
                     .arg(1 + i % 28, 2, 10, QChar('0'))
                     .arg(i % 3 == 0 ? "" : "-")
                     .arg(10 + i % 90)
                     .arg(i)
                     .toUtf8());
  }

  void ImportAndPost() {
    const accounting::RImportTemplate layout{"Standard Bank", accounting::ReadyMadeLayout(accounting::kStandardBank)};
    QList<accounting::RBatchRow> rows;
    accounting::ImportStatementFile(statement, layout, rows, QLocale::c(), platform::Clock::Now());
    if (rows.size() != kLines) { std::fprintf(stderr, "rows %d\n", int(rows.size())); std::abort(); }
    accounting::SaveBatch(batch, rows);
    const int posted = accounting::PostBatch(
        rows, {2, 1}, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); std::abort(); },
        [this](const QList<accounting::RBatchRow>& r, int i) {
          accounting::MarkBatchLinePosted(batch, i, r[i].PaymentPosted);
        });
    accounting::SaveBatch(batch, rows);
    if (db->MainTransaction.Active()) db->MainTransaction.Commit();
    if (posted != kLines) { std::fprintf(stderr, "posted %d\n", posted); std::abort(); }
  }

  void PlainInserts() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    for (int i = 0; i < kLines; ++i) {
      db->MainTransaction.StartTransaction();
      ExecSql(sql,
              "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
              "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, 0, 'credit', 14, 33, 2, ?, 1, 'no')",
              {++nextFloorID, QDate(2023, 1, 1 + i % 28), QString::number(10 + i % 90) + ".50",
               QString("CARD PURCHASE %1").arg(i)});
      db->MainTransaction.Commit();
    }
  }
};

void BM_StatementImportAndPost(benchmark::State& state) {
  static Store store;
  benchsize::AgainstFloor(state, "vs_insert", [] { store.ImportAndPost(); }, [] { store.PlainInserts(); });
  state.counters["lines"] = kLines;
}
// One round: its floor alone takes a minute, and the ratio lies far under its limit of 2.
BENCHMARK(BM_StatementImportAndPost)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

QUELTO_BENCHMARK_MAIN()
