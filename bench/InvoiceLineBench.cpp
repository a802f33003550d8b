// A supplier-invoice line added and its document totalled in a store of 100,000 products and 200,000
// goods-received lines, through the loopback server (every statement a round trip, as at a back-office PC
// of a store with a server PC): the line stored and posted to its product in one unit, then the document's
// GUID, total and details read as the editor does after "Add Item". Reports "ratio_to_demo_store": its time
// against the same work on the demo store, measured in the same run before the store was filled.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/DemoServerStore.h"
#include "datamanager/DemoStore.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace {

// Both sizes come from benchsize::Rows, so the fill loops, the measured product and the progress
// message are all derived from these constants and stay in step when a smaller run is chosen.
const int kProducts = benchsize::Rows(100000, 5000);
const int kLines = benchsize::Rows(200000, 10000);

// Inserts a whole range of products, both ends included, in one statement, so the fill costs one
// round trip a block instead of one a row. The name is padded to six digits, as 'Product 001000',
// and kLinesBlock builds the same text for its product names.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM) values (:i, 'Product ' || lpad(:i, 6, '0'), 'Product ' || :i, 'BAKERY',
      'unit', 100, 0, 4, 10, 'yes', 'no');
    i = i + 1;
  end
end)SQL";

// Ten lines an invoice, each invoice of one of the demo's suppliers, the products taken in turn.
const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?,
  supplier integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into GOODSRECIEVED (GOODSID, PORTSTATUS, PORTGROUP, GUID, PRODUCTNAME, SUPPLIERID, PRODUCTID, UPLOAD, FWTM,
      CREDITFLAG, CREDITNOTE, INVOICENO, LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, POSTDATE, POSTTIME, STATUS,
      TOTAL, VAT, COSTPRICE, EXPENSECATID, CATEGORYID, QUANTITY, BONUS, CREDITQTY)
    values (gen_id(GEN_GOODSRECIEVED_GOODSID, 1), 'EXPORT', 'INV' || (:i / 10), '{' || (:i / 10) || '}',
      'Product ' || lpad(1000 + mod(:i, :products), 6, '0'), :supplier, 1000 + mod(:i, :products), true, 'sav', 'no',
      'no', 'INV' || (:i / 10), '', 1, 'no', '2025-06-01', '2025-06-01', '2025-06-01 10:00:00', 'complete', 40, 6, 4,
      -1, -1, 10, 0, 0);
    i = i + 1;
  end
end)SQL";

// Serves as both stores of the comparison: addDemo is taken while it still has its demo contents,
// and the benchmark then runs on the same database after the bulk fill.
struct Store : benchstore::TDemoServerStore {
  int supplier = 0;
  int demoProduct = 0;
  int next = 0;
  double addDemo = 0;

  // The base class and the member initialisers are complete before this body runs, so Fill finds
  // server ready and next at 0.
  Store() : TDemoServerStore("bench_invoice_line") { server.StartAndFill([this] { Fill(); }); }
  // The order here carries the result: the demo timing has to come before BulkFill, because
  // afterwards there is no small store left to time.
  void Fill() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select SUPPLIERID from SUPPLIER where COMPANYNAME = 'DEMO SUPPLIER'");
    q.next();
    supplier = q.value(0).toInt();
    q = ExecSql(Sql(), "select PRODUCTID from PRODUCT where PRODUCTNAME = 'Croissant'");
    q.next();
    demoProduct = q.value(0).toInt();
    // Releases the result set while q is still in scope, so it does not stay open through the
    // timed rounds and the commit below.
    q.finish();

    // Three untimed rounds keep first-use costs out of addDemo, which would otherwise be too high
    // and make the ratio look better than it is.
    for (int i = 0; i < 3; ++i) AddAndTotal(demoProduct);
    addDemo = Seconds([&] { AddAndTotal(demoProduct); }, benchsize::Runs(40, 5));

    QElapsedTimer timer;
    timer.start();
    // Ends the transaction opened at the top of Fill, since the blocks below start and commit
    // their own on the same MainTransaction.
    db->MainTransaction.Commit();
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "GOODSRECIEVED"}, [&] {
      // Ids start at 1000, the base kLinesBlock adds to its product number. With 100,000 products
      // the blocks start at 1000, 21000, 41000, 61000 and 81000, and the last ends at 100999; with
      // 5,000 a single block is cut to 1000..5999.
      for (int from = 1000; from < 1000 + kProducts; from += 20000) {
        db->MainTransaction.StartTransaction();
        ExecSql(Sql(), kProductsBlock, {from, std::min(999 + kProducts, from + 19999)});
        db->MainTransaction.Commit();
      }
      for (int from = 0; from < kLines; from += 20000) {
        db->MainTransaction.StartTransaction();
        ExecSql(Sql(), kLinesBlock, {from, std::min(kLines - 1, from + 19999), kProducts, supplier});
        db->MainTransaction.Commit();
      }
    });
    // Left open on return, because AddAndTotal reads through Sql() without starting a transaction
    // itself.
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products and %d goods-received lines made in %.3f s\n", kProducts + 30, kLines,
                 timer.elapsed() / 1000.0);
    // One untimed round on the product the benchmark uses, so the first access after the fill is
    // not measured.
    AddAndTotal(1000 + kProducts / 2);
  }
  // Mean wall time of one call in seconds; runs is the divisor and must be at least 1.
  static double Seconds(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }

  // One line of a new document of the demo supplier, stored and posted, then the document read back.
  void AddAndTotal(int product) {
    stock::RGoodsLine line;
    // The counter runs on through the demo, warm-up and measured rounds, so no number repeats. The
    // checks below depend on that: a reused number would give two detail lines and a doubled
    // total.
    line.NumberTyped = QString("BENCH-%1").arg(++next);
    line.Guid = MainForm->Get_System_Guid();
    line.ProductName = "Product";
    line.SupplierID = supplier;
    line.ProductID = product;
    line.UserID = 1;
    line.DateReceived = QDateTime(QDate(2026, 3, 18), QTime(0, 0));
    line.CostPrice = platform::Currency::FromString(QStringLiteral("4"));
    line.Total = platform::Currency::FromString(QStringLiteral("40"));
    line.Vat = platform::Currency::FromString(QStringLiteral("6"));
    line.Qty = 10;
    // The insert and the posting share the unit's connection, and the posting needs the id the
    // insert returns. A refused posting aborts the run, so no time is reported for work left
    // undone.
    RunWriteUnit([&](const QSqlDatabase& unit) {
      const qint64 id = stock::InsertGoodsLine(unit, line);
      if (!stock::Update_Product_FromInv(MainForm->StockServices(), unit, id, line.CostPrice, false).Posted)
        std::abort();
    });
    const QSqlDatabase read = Sql();
    if (stock::InvoiceGuid(read, line.NumberTyped, supplier) != line.Guid) std::abort();
    // The expected 46 is the line's total of 40 plus its VAT of 6.
    if (stock::InvoiceTotal(read, line.NumberTyped, supplier) != platform::Currency::FromString(QStringLiteral("46")))
      std::abort();
    if (!stock::InvoiceNumberUsed(read, line.NumberTyped)) std::abort();
    if (stock::InvoiceDetails(read, line.NumberTyped).size() != 1) std::abort();
  }
};

std::unique_ptr<Store> gStore;

// Builds the store on first use and keeps it, so the fill is paid for once however often the
// benchmark function is called.
Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_AddAnInvoiceLineAndTotalItsDocumentAmong200000Lines(benchmark::State& state) {
  // Fetched before the loop, which keeps the fill out of the measured time.
  Store& s = TheStore();
  const int product = 1000 + kProducts / 2;
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.AddAndTotal(product);
    total += timer.nsecsElapsed() / 1e9;
  }
  // Both times are seconds per round: 0.006 here against 0.005 on the demo store gives a ratio of
  // 1.2.
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["demo_store_ms"] = s.addDemo * 1000;
  state.counters["ratio_to_demo_store"] = each / s.addDemo;
}
BENCHMARK(BM_AddAnInvoiceLineAndTotalItsDocumentAmong200000Lines)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (benchsize::Quick()) b->Iterations(1);
      else b->MinTime(2);
    });

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
