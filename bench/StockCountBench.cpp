// A product's count in a store of 100,000 products (each with two batches) and 1,000,000 sold lines, through
// the loopback server: the stock adjustment dialog opened with batch tracking on, the sheet chosen and the
// count booked with its sheet line, linked stock and batch quantities. It reports "ratio_to_demo_store": its
// time against the same count on the demo store, measured in the same run before the store was filled.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "datamanager/DemoStore.h"
#include "datamanager/IndexStep.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace {

// Product ids run from kFirstProduct to kFirstProduct + kProducts - 1, so 100,000 products take
// the ids 1000 to 100999.
const int kProducts = benchsize::Rows(100000, 2000);
const int kSales = benchsize::Rows(200000, 2000);  // five lines each
// The same 1000 stands as a literal in kSalesBlock, so the two must change together or the sold
// lines point at the wrong products.
constexpr int kFirstProduct = 1000;

// The two batches of 40 and 60 add up to the product's QUANTITY of 100, so stock and batches agree
// before the first count. Expiry dates spread over 300 days: product 1000 has mod 100, so batch A
// expires 100 days after 1 January 2026 and batch B 30 days later.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, ATT_3, PERBARCODE, BOM, CONSIGNMENT, SERIALNUMBER, QLOWWARNING)
    values (:i, 'Product ' || lpad(:i, 6, '0'), 'Product ' || :i, 'BAKERY', 'unit', 100, 0, 4, 10, 'yes', 'no',
      'standard', false, 'no', 'no', 'no', 'no');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '700' || lpad(:i, 7, '0'));
    insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH)
    values (-1, :i, 'A' || :i, 40, dateadd(mod(:i, 300) day to date '2026-01-01'), true);
    insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH)
    values (-1, :i, 'B' || :i, 60, dateadd(mod(:i, 300) + 30 day to date '2026-01-01'), true);
    i = i + 1;
  end
end)SQL";

const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?) as
declare s integer;
declare l integer;
declare line integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into OPENTABEL (OPENTABLEID, CREGNAMEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL)
    values (:s, 1, date '2026-03-01', timestamp '2026-03-01 12:00:00', 'closed', 1, 50);
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE)
      values (:line, 1000 + mod(:line, :products), 'Product ' || (1000 + mod(:line, :products)), 'BAKERY');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COST, COMMENT, USERID, INVDATE)
      values (:line, :s, :line, 1, 10, 4, 'closed', 1, date '2026-03-01');
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

// The clerk in the dialog: the sheet chosen and the count typed, then "Update Item Count".
class CountingDialogs : public BenchDialogs {
public:
  int Sheet = -1;
  QString Typed;
  // Fills in the form and returns mrOk at once instead of waiting for a user. Sheet and Typed must
  // therefore be set before the call that opens the dialog. Any form other than the quantity
  // dialog goes to BenchDialogs.
  int ShowModal(platform::Form& form) override {
    auto* f = qobject_cast<TQtyAdjustF*>(&form);
    if (!f) return BenchDialogs::ShowModal(form);
    f->show();
    f->SetKeyValue(Sheet);
    f->edtQTYEdit->setText(Typed);
    f->hide();
    return platform::mrOk;
  }
};

struct Store {
  // Declared first because the server's path is built from it, and so destroyed last, after the
  // server and the connection are gone.
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;
  TApplicationDataModules modules;
  std::unique_ptr<TMainForm> main;
  // Not owned: Fill hands the object to platform::Dialogs and keeps this pointer to set the sheet
  // and the typed figure.
  CountingDialogs* dialogs = nullptr;
  int sheet = -1;
  int counts = 0;
  // Average seconds of one count on the demo store, the divisor of the reported ratio.
  double demo = 0;

  Store() {
    // Both variables are set before the server starts and Fill runs, so whatever reads them from
    // then on is pointed at the temporary directory.
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    server.StartAndFill([this] { Fill(); });
  }
  void Fill() {
    MakeInstallationSecrets();
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(server.Database(path), "bench_count");
    dmDBConnection = db.get();
    FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
    // A message from the index step is printed but does not stop the run.
    const QString indexes = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!indexes.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(indexes));
    if (!CreateApplicationDataModules(modules)) std::exit(1);
    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    MainForm->theApplocation = dir.path() + "/";
    MainForm->gBatchTracking = true;
    auto owned = std::make_unique<CountingDialogs>();
    dialogs = owned.get();
    platform::Dialogs::Install(std::move(owned));
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select USERID from USERS where FIRSTNAME = 'Sam'");
    if (!q.next()) std::abort();
    MainForm->The_UserID = q.value(0).toInt();
    q.finish();
    sheet = MainForm->Get_StockTake_ID("qtyUpdate", "Complete", "Counts", "Main Store", {}, {}, "Adjustment", false, -1);
    db->MainTransaction.Commit();
    dialogs->Sheet = sheet;

    // The demo store has to be timed here, before the bulk fill enlarges the same database. Three
    // untimed counts come first, then 20 are averaged.
    const int croissant = ProductNamed("Croissant");
    for (int i = 0; i < 3; ++i) Count(croissant);
    demo = Seconds([&] { Count(croissant); }, 20);

    QElapsedTimer timer;
    timer.start();
    // The demo counts leave the main transaction open; the fill's own transactions need the connection.
    if (db->MainTransaction.Active()) db->MainTransaction.Commit();
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE", "PRODUCTBATCH", "OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS"},
                         [&] {
                           // Each block of up to 20,000 products has its own transaction, and
                           // std::min cuts the last one short: the full run ends with 81000 to
                           // 100999.
                           for (int from = kFirstProduct; from < kFirstProduct + kProducts; from += 20000) {
                             db->MainTransaction.StartTransaction();
                             ExecSql(Sql(), kProductsBlock, {from, std::min(kFirstProduct - 1 + kProducts, from + 19999)});
                             db->MainTransaction.Commit();
                           }
                           for (int from = 1; from <= kSales; from += 10000) {
                             db->MainTransaction.StartTransaction();
                             ExecSql(Sql(), kSalesBlock, {from, std::min(kSales, from + 9999), kProducts});
                             db->MainTransaction.Commit();
                           }
                         });
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products and %d sold lines made in %.3f s\n", kProducts + 30, kSales * 5,
                 timer.elapsed() / 1000.0);
    // An untimed first count of the target. It is the 24th count, so it types 9 against a stock of
    // 100, and the first timed one then types 7.
    Count(Target());
  }
  // Takes things down in the reverse of the order Fill made them: the form, then the data modules,
  // then the connection.
  ~Store() {
    main.reset();
    MainForm = nullptr;
    modules.Modules.clear();
    db.reset();
  }

  // A product from the middle of the generated range, 51000 in the full run, which is sold on ten
  // of the million lines.
  static int Target() { return kFirstProduct + kProducts / 2; }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  int ProductNamed(const QString& name) {
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name});
    if (!q.next()) std::abort();
    return q.value(0).toInt();
  }
  static double Seconds(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }
  // One count, alternating between two figures so that each books a difference.
  void Count(int product) {
    // Odd counts type 7 and even ones 9. The counter is shared by all products, so counts of one
    // product in a row always differ from the figure before.
    dialogs->Typed = (++counts % 2) ? QStringLiteral("7") : QStringLiteral("9");
    // A refused count aborts the run, so it can never pass for a fast one.
    if (!MainForm->SetQTYInStock(product, -1, false)) std::abort();
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  // Built on first use and then kept, so a repeated call of the benchmark reuses the filled store
  // and its running count.
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_CountAProductAmong100000(benchmark::State& state) {
  // Fetched before the loop, which keeps the building of the store out of the timings.
  Store& s = TheStore();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.Count(Store::Target());
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["demo_store_ms"] = s.demo * 1000;
  // Both figures are seconds per count: 12 ms here against 10 ms on the demo store gives 1.2.
  state.counters["ratio_to_demo_store"] = each / s.demo;
}
BENCHMARK(BM_CountAProductAmong100000)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

// Resetting the pointer here runs ~Store explicitly instead of leaving the form and the connection
// to static destruction.
QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
