// Receiving a 500-line purchase document (purchasing::ReceiveDocument in one transaction: products found by
// key, by name and by code or made new, their stock and cost posted, price lines, codes, supplier links and
// the goods-received rows) in a store of 100,000 products with a code each and 100,000 older register rows,
// against the same document received on the demo store holding only the document's products. Every look-up
// goes through an index, so "vs_demo_store" (the big store's time over the demo store's) stays near 1.
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "datamanager/DemoStore.h"
#include "pos/purchasing/PurchaseProcessing.h"
#include "pos/stockservices/StockServices.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kLines = benchsize::Rows(500, 20);
const int kFirstLineProduct = 3000000;  // the products the document names, in both stores
const int kDocument = 4000000;

// The store's other products, each with a stock code, and a register row for each.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Product ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, TYPE) values (:s, 'SC-' || :s, :s, 'Stock C');
    insert into GOODSRECIEVED (GOODSID, INVOICENO, PRODUCTID, PRODUCTNAME, QUANTITY, DATERECEIVED, TOTAL, COSTPRICE)
    values (:s, 'OLD-' || (:s / 20), :s, 'Product ' || :s, 1, current_date, 2.5, 2.5);
    s = s + 1;
  end
end)SQL";

// The products of the document's first lines: found by key, then by name.
const char* kLineProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Bench item ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// Points the installation at `home`: its secrets (under which the demo's users keep their access codes) and
// its registry.
void UseHome(const QString& home) {
  qputenv("QUELTO_HOME", home.toUtf8());
  qputenv("QUELTO_REGISTRY", (home + "/CR.ini").toUtf8());
}

// The demo store with the document's products, filled once and closed: both stores start as a copy of its
// file and of its installation's files.
struct DemoSeed {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString File() const { return dir.path() + "/store.fdb"; }
  DemoSeed() {
    UseHome(dir.path());
    MakeInstallationSecrets();
    db = benchstore::OpenIndexedCopy(File(), "bench_processing_seed");
    dmDBConnection = db.get();
    FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
    benchstore::FillInBlocks(*db, kLineProductsBlock, kFirstLineProduct, kFirstLineProduct + kLines - 1);
    dmDBConnection = nullptr;
    db->QueltoDBConnection.Close();
  }
  // The seed's installation files copied into `home`, and its store opened as a copy at `home`/store.fdb.
  std::unique_ptr<TdmDBConnection> CopyTo(const QString& home, const QString& name) {
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString from = files.next(), to = home + from.mid(dir.path().size());
      if (from == File()) continue;
      QDir().mkpath(QFileInfo(to).path());
      if (!QFile::copy(from, to)) throw std::runtime_error("cannot copy " + from.toStdString());
      QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return benchstore::OpenCopyOf(*db, home + "/store.fdb", name);
  }
};

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<stock::TStockServices> services;

  explicit Store(bool big) {
    static DemoSeed seed;
    UseHome(dir.path());
    db = seed.CopyTo(dir.path(), big ? "bench_processing_big" : "bench_processing_demo");
    dmDBConnection = db.get();
    if (big) {
      QElapsedTimer timer;
      timer.start();
      // These tables keep no totals: the fill needs only async writes (forced writes are back for the runs).
      benchstore::WithAsyncWrites(db->QueltoDBConnection,
                                  [&] { benchstore::FillInBlocks(*db, kProductsBlock, 1000000, 1000000 + kProducts - 1); });
      std::fprintf(stderr, "%d products with codes and register rows made in %.3f s\n", kProducts,
                   timer.elapsed() / 1000.0);
    }
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(),
            "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, REFERENCE, BOOKOUT_TYPE, GUID, SUPPLIERID, SUPPLIER, "
            "COST_TOTAL, VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, STATUS, CREDIT) values (?, 1, current_date, "
            "'PO-BENCH', 'purchase order', '{BENCH}', -1, 'Bench Supplier', 0, 0, 'user', current_timestamp, "
            "current_timestamp, 'pending', 'no')",
            {kDocument});
    // Eight lines in ten by key, one by name, one of a product the store does not have yet.
    for (int i = 0; i < kLines; ++i) {
      const int product = kFirstLineProduct + i;
      const bool byName = i % 10 == 8, fresh = i % 10 == 9;
      ExecSql(Sql(),
              "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, PRODUCTNAME, QTY, BONUS, CASESIZE, UNITCOST, "
              "ITEMVAT, UNITRETAIL, VATINC, UNIT, ITEMTYPE, EXPENSECATID, CATEGORY, ITEMCODE) values (?, ?, ?, ?, ?, "
              "1, 6, ?, 0.3, 10, 'yes', 'unit', 'STOCK', -1, 'FOOD', ?)",
              {kDocument * 10 + i, kDocument, byName || fresh ? -1 : product,
               fresh ? QString("New bench item %1").arg(i) : QString("Bench item %1").arg(product), 1 + i % 4,
               QString::number(2 + i % 3), fresh ? QString("NEW-%1").arg(i) : QString("BI-%1").arg(product)});
    }
    db->MainTransaction.Commit();
    services = std::make_unique<stock::TStockServices>(db->QueltoDBConnection, db->MainTransaction);
  }
  ~Store() {
    if (dmDBConnection == db.get()) dmDBConnection = nullptr;
    services.reset();
    if (db->MainTransaction.Active()) db->MainTransaction.Rollback();
    db->QueltoDBConnection.Close();
  }
  QSqlDatabase Sql() const { return db->QueltoDBConnection.Db(); }

  // The document received and rolled back, so that every run receives the same pending document.
  double Receive(int round) {
    // Code keys come from the program's connection, as a client till takes them from its server.
    dmDBConnection = db.get();
    return benchsize::Ms([&] {
      db->MainTransaction.StartTransaction();
      purchasing::RReceiveRun run;
      run.BookOutID = kDocument;
      run.Guid = QString("{RUN-%1}").arg(round);
      run.InvoiceDate = QDate(2026, 3, 19);
      run.UserID = 1;
      run.TaxPercent = 15;
      run.Now = QDateTime(QDate(2026, 3, 19), QTime(10, 0));
      const purchasing::RReceipt r = purchasing::ReceiveDocument(*services, Sql(), run);
      if (r.Lines != kLines) std::fprintf(stderr, "received %d lines of %d\n", r.Lines, kLines);
      db->MainTransaction.Rollback();
    });
  }
};

void BM_PurchaseProcessing(benchmark::State& state) {
  static Store demo(false);
  static Store big(true);
  static int round = 0;
  // Each run on the big store with the demo store's right beside it, and the middle of those ratios: a
  // moment of load on a shared machine touches a run or two, never the middle of five.
  std::vector<double> ratios;
  double demoMs = 0;
  for (auto _ : state) {
    const double ms = big.Receive(++round);
    state.PauseTiming();
    const double small = demo.Receive(round);
    state.ResumeTiming();
    ratios.push_back(ms / small);
    demoMs += small;
  }
  std::sort(ratios.begin(), ratios.end());
  QStringList each;
  for (double r : ratios) each << QString::number(r, 'f', 3);
  std::fprintf(stderr, "runs against the demo store: %s\n", qPrintable(each.join(' ')));
  state.counters["demo_store_ms"] = demoMs / double(ratios.size());
  state.counters["vs_demo_store"] = ratios[ratios.size() / 2];
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PurchaseProcessing)->Iterations(5)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
