// 10,000 item-code lines and 10,000 price lines imported among 100,000 products, each line its own unit (the
// product found by name or code, the code moved, the price line on the run's stock sheet), undone alone when it
// fails, within transactions that commit every 200 ms. Reported against the floor of the same rows written
// plainly, each committed on its own: 10,000 BARCODE inserts, and 10,000 price updates with their
// TRACKQTYUPDATE lines (the counter "vs_plain_write", goal at most 2).
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "platform/Clock.h"
#include "pos/analysis/CodeImports.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kLines = benchsize::Rows(10000, 200);

// Product 42 gets the bar code 6000000042, its number padded to seven digits after 600. WriteFiles
// builds the same text for its price lines, so the two formats must change together.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, ALLOWCLIENTDISC, GUID)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 97), 0, 1, 10, 'yes',
      'no', true, '{P-' || :i || '}');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    i = i + 1;
  end
end)SQL";

// The lines' products, spread over the whole store.
int LineProduct(int line) { return 1 + int((qint64(line) * kProducts) / kLines); }

// Keeps the store, the main form and the two import files for the whole run. The globals
// dmDBConnection and MainForm merely borrow what this object owns.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  QString codes, prices;
  // Raised by WriteFiles before each import and used by the floor too, so codes and prices differ
  // from run to run.
  int round = 0;
  int floorSheet = 0;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/codes.fdb", "bench_code_imports", true);
    dmDBConnection = db.get();
    benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    main->theApplocation = dir.path() + "/";
    codes = dir.path() + "/codes.csv";
    prices = dir.path() + "/prices.csv";
    db->MainTransaction.StartTransaction();
    // The stock sheet that the floor's TRACKQTYUPDATE rows refer to. It is inserted with -1 as its
    // number, so the number actually stored is read back through returning.
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(),
                          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE) values (-1, 'Floor', "
                          "'qtyUpdate') returning STOCKTAKEID");
    floorSheet = q.next() ? q.value(0).toInt() : 0;
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
  }

  void WriteFiles() {
    ++round;
    QFile c(codes), p(prices);
    c.open(QIODevice::WriteOnly);
    p.open(QIODevice::WriteOnly);
    c.write("Name,Code,Type,Guid\r\n");
    p.write("Name,Price,Code,x,Wholesale,Other,Other2,RRP1,RRP2\r\n");
    for (int i = 0; i < kLines; ++i) {
      const int pid = LineProduct(i);
      c.write(QString("Product %1,SC-%2-%1,Stock C,\r\n").arg(pid).arg(round).toUtf8());
      // Even lines leave the code empty and odd lines carry it, so the file holds both kinds of
      // price line.
      p.write(QString("Product %1,%2.50,%3,,,,,,\r\n")
                  .arg(pid)
                  .arg(10 + round)
                  .arg(i % 2 ? QString("600%1").arg(pid, 7, 10, QChar('0')) : QString())
                  .toUtf8());
    }
  }

  void Import() {
    const analysis::TLineImportResult c = analysis::ImportProductItemCodes(codes, false, QString());
    const analysis::TPriceImportResult p = analysis::ImportProductRetail(prices, false, false);
    // A failed or skipped line would make the import cheaper than the floor it is compared with,
    // so anything short of kLines clean lines in either file ends the program.
    if (c.Errors != 0 || p.Errors != 0 || c.RecordCount != kLines || p.RecordCount != kLines) {
      std::fprintf(stderr, "code errors %d, price errors %d\n", c.Errors, p.Errors);
      std::abort();
    }
  }

  // Makes two commits per line number, 20,000 at full size. The first loop commits one insert each
  // time, the second a trace row together with its price update.
  void PlainWrites() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    const QDateTime now = platform::Clock::Now();
    for (int i = 0; i < kLines; ++i) {
      db->MainTransaction.StartTransaction();
      // The FL- prefix keeps these codes apart from the imported SC- ones, and the round and line
      // number keep them apart from each other, as in FL-1-0 and FL-2-0.
      ExecSql(sql, "insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (-1, ?, ?, 'Cost C')",
              {QString("FL-%1-%2").arg(round).arg(i), LineProduct(i)});
      db->MainTransaction.Commit();
    }
    for (int i = 0; i < kLines; ++i) {
      const int pid = LineProduct(i);
      db->MainTransaction.StartTransaction();
      // The old price is a fixed 10 instead of being read from PRODUCT, so the floor contains
      // writes alone.
      ExecSql(sql,
              "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, USERID, ADDTIME, PRODUCTNAME, "
              "PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE) values (-1, ?, ?, 1, ?, ?, 10, ?, true)",
              {floorSheet, pid, now, QString("Product %1").arg(pid), 10 + round});
      // Round 1 sets 11 here where the import file has 11.50, and round 2 imports 12.50, so each
      // price write changes the stored value.
      ExecSql(sql, "update PRODUCT set RETAILPRICE = ?, STOCKDATE = ? where PRODUCTID = ?", {10 + round, now, pid});
      db->MainTransaction.Commit();
    }
  }
};

// Global, not static inside the benchmark, so that the statement at the end of the file can free
// it.
std::unique_ptr<Store> gStore;

void BM_CodeAndPriceImports(benchmark::State& state) {
  if (!gStore) gStore = std::make_unique<Store>();
  Store& s = *gStore;
  benchsize::AgainstFloor(
      state, "vs_plain_write",
      [&] {
        // New files are needed before each import: reading the previous ones again would bring
        // codes and prices that were already imported.
        s.WriteFiles();
        s.Import();
      },
      [&] { s.PlainWrites(); });
  state.counters["lines"] = 2 * kLines;
}
BENCHMARK(BM_CodeAndPriceImports)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(2, 1));

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN({
  if (gStore) {
    // The form goes while its connection is still open, and MainForm is cleared before the rest of
    // the store is destroyed, so it never points at a freed form during that step. The check on
    // gStore covers a run in which this benchmark was filtered out.
    gStore->main.reset();
    MainForm = nullptr;
  }
  gStore.reset();
})
