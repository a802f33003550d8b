// 10,000 supplier invoices imported from an accounting package's CSV file into a register of 200,000 lines of
// 200 suppliers, each line one unit (its supplier found without regard to case, its expense category, an
// earlier import of that number looked for). Reported against the floor of the same 10,000 GOODSRECIEVED
// rows inserted plainly, each committed on its own as every imported line is: the counter "vs_insert".
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "platform/Clock.h"
#include "pos/purchasing/SupplierInvoiceCsv.h"

namespace {

const int kLines = benchsize::Rows(10000, 200);
const int kRegister = benchsize::Rows(200000, 2000);
// The register's SQL spells this number out as 200 in its mod(), so the two change together;
// otherwise lines name suppliers that were never inserted.
constexpr int kSuppliers = 200;

const char* kSuppliersBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (:s, 'Supplier ' || :s, 'yes', 'no');
    s = s + 1;
  end
end)SQL";

// Five consecutive numbers share an invoice and a supplier: s = 1003 gives INV-200 under supplier
// mod(200, 200) + 1 = 1. The dates spread over the 2,190 days up to 1 March 2026, and every
// seventh line carries the IMPORT mark. GOODSID comes from the generator, not from s.
const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, PRODUCTNAME, QUANTITY, BONUS,
      CREDITQTY, COSTPRICE, TOTAL, VAT, CREDITNOTE, CREDITFLAG, FWTM, CATEGORYID, USERID, PORTSTATUS)
    values (gen_id(GEN_GOODSRECIEVED_GOODSID, 1), mod(:s / 5, 200) + 1, 'INV-' || (:s / 5),
      dateadd(-mod(:s, 2190) day to timestamp '2026-03-01 08:00:00'), 0, 'Item ' || mod(:s, 500), 2, 0, 0, 3.5, 7, 1.05,
      'no', 'no', 'sav', 0, 1, iif(mod(:s, 7) = 0, 'IMPORT', 'NONE'));
    s = s + 1;
  end
end)SQL";

struct Store {
  // Declared before the connection, so it is destroyed after it: the folder goes once the database
  // in it has been let go.
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString file;
  // Far above the generator's values for the register, and never reset, so a repeated floor run
  // does not meet its own earlier keys.
  int nextFloorID = 50000000;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/csv.fdb", "bench_supplier_csv", true);
    // The import call is handed no connection, so this has to be set before it runs.
    dmDBConnection = db.get();
    benchstore::FillInBlocks(*db, kSuppliersBlock, 1, kSuppliers);
    // Numbers start at 0 and both bounds are inclusive: 200,000 lines go in as 0 to 49999 up to
    // 150000 to 199999, one commit each.
    for (int from = 0; from < kRegister; from += 50000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kLinesBlock, {from, std::min(kRegister - 1, from + 49999)});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT) values (901, 'Purchases')");
    db->MainTransaction.Commit();
    file = dir.path() + "/invoices.csv";
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("AccNo,Supplier,Date,InvoiceNo,Ref,Description,Tax,Kind,Category,Blank,Amount\r\n");
    for (int i = 0; i < kLines; ++i)
      f.write(QString(",%1,%2/03/2026,CSV-%3,,,,%4,Purchases,,%5.50\r\n")
                  .arg(i % 2 ? QString("SUPPLIER %1").arg(1 + i % kSuppliers) : QString("Supplier %1").arg(1 + i % kSuppliers))
                  .arg(1 + i % 28)
                  .arg(i)
                  .arg(i % 10 == 0 ? "CR" : i % 2 ? "1" : "0")
                  .arg(10 + i % 90)
                  .toUtf8());
  }

  void Import() {
    purchasing::RCsvImportContext context;
    context.UserID = 1;
    context.Now = platform::Clock::Now();
    // Takes 15% VAT out of an inclusive amount: 115 becomes 100.
    context.ExclVat = [](double a) { return a - a * 15 / 115; };
    const purchasing::RCsvImportOutcome out = purchasing::ImportSupplierInvoiceFile(file, dir.path(), context);
    // A partly refused import would be timed for less work, so it ends the program. A repeated run
    // reads the same file and must also refuse nothing.
    if (out.Refused != 0 || out.Records != kLines) {
      std::fprintf(stderr, "refused %d of %d\n", out.Refused, out.Records);
      std::abort();
    }
  }

  // Uses the suppliers, days and amounts of the CSV lines, with its own F- numbers. The rows stay,
  // so the register grows with each run.
  void PlainInserts() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    const QDateTime now = platform::Clock::Now();
    for (int i = 0; i < kLines; ++i) {
      db->MainTransaction.StartTransaction();
      ExecSql(sql,
              "insert into GOODSRECIEVED (GOODSID, STATUS, PORTSTATUS, PORTGROUP, INVOICENO, PRODUCTNAME, SUPPLIERID, "
              "PRODUCTID, CATEGORYID, UPLOAD, FWTM, CREDITNOTE, CREDITFLAG, LINKTOINVNO, USERID, SELPERKILOGRAM, "
              "DATERECEIVED, POSTDATE, POSTTIME, DATALASTUPDATED, TOTAL, VAT, COSTPRICE, EXPENSECATID, QUANTITY, BONUS, "
              "CREDITQTY) values (?, 'complete', 'FLOOR', ?, ?, 'Floor', ?, 0, -1, true, 'sav', 'no', 'no', '', 1, 'no', "
              "?, ?, ?, ?, ?, 0, ?, 901, 1, 0, 0)",
              {++nextFloorID, QString("F-%1").arg(i), QString("F-%1").arg(i), 1 + i % kSuppliers,
               QDateTime(QDate(2026, 3, 1 + i % 28), QTime(13, 13, 13)), QDateTime(QDate(2026, 3, 1 + i % 28), QTime(13, 13, 13)),
               QDateTime(QDate(2026, 3, 1 + i % 28), QTime(13, 13, 13)), now, QString::number(10 + i % 90) + ".50",
               QString::number(10 + i % 90) + ".50"});
      db->MainTransaction.Commit();
    }
  }
};

void BM_SupplierCsvImport(benchmark::State& state) {
  // Built on the first call, before the comparison starts, and static, which lets the lambdas use
  // it without a capture.
  static Store store;
  benchsize::AgainstFloor(state, "vs_insert", [] { store.Import(); }, [] { store.PlainInserts(); });
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_SupplierCsvImport)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(2, 1));

}  // namespace

QUELTO_BENCHMARK_MAIN()
