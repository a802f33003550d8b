// "View all now" of the products-linked screen in a store of 100,000 products, 1,000 suppliers and
// 150,000 supplier links (every second product bought from two suppliers), through the loopback server as
// a till reaches the store, against a plain read of the links in the same run ("ratio_to_floor").
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "datamanager/IndexStep.h"
#include "pos/stockservices/ProductRemoval.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kSuppliers = benchsize::Rows(1000, 50);

const char* kStoreBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, suppliers integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 1, 4, 10, 'yes');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:i * 2, :i, mod(:i, :suppliers) + 1);
    if (mod(:i, 2) = 0) then
      insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID)
      values (:i * 2 + 1, :i, mod(:i + 7, :suppliers) + 1);
    i = i + 1;
  end
end)SQL";

const char* kSuppliersBlock = R"SQL(execute block (suppliers integer = ?) as
declare i integer;
begin
  i = 1;
  while (i <= suppliers) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (:i, 'Supplier ' || :i);
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    const QString database = server.Database(path);
    if (database.isEmpty()) std::exit(1);  // the server said why on standard error
    db = benchstore::OpenStore(database, "bench_products_linked");
    const QString indexes = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!indexes.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(indexes));
    QElapsedTimer timer;
    timer.start();
    Run(kSuppliersBlock, {kSuppliers});
    for (int first = 1; first <= kProducts; first += 20000)
      Run(kStoreBlock, {first, std::min(kProducts, first + 19999), kSuppliers});
    std::fprintf(stderr, "%d products with %d links made in %.3f s\n", kProducts, kProducts + kProducts / 2,
                 timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  void Run(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), sql, params);
    db->MainTransaction.Commit();
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// The floor: every supplier link read by the program, in one statement.
double ReadLinksMs(Store& store) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(store.Sql(), "select RELATEDSUPPPID, PRODUCTID, SUPPLIERID from RELATEDSUPPP");
  q.setForwardOnly(true);
  qint64 sum = 0;
  int rows = 0;
  while (q.next()) {
    sum += q.value(1).toLongLong() + q.value(2).toLongLong();
    ++rows;
  }
  q.finish();
  store.db->MainTransaction.Commit();
  if (rows != kProducts + kProducts / 2 || sum == 0) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

double ListingMs(Store& store) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  const QStringList lines = stock::MultiSupplierListing(store.Sql());
  store.db->MainTransaction.Commit();
  // Each shared product: its name, two suppliers and an empty line.
  if (lines.size() != kProducts / 2 * 4) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ViewAllNowOver150000Links(benchmark::State& state) {
  Store& store = TheStore();

  ListingMs(store);
  ReadLinksMs(store);
  benchsize::AgainstFloor(state, "ratio_to_floor", [&] { ListingMs(store); }, [&] { ReadLinksMs(store); });
  state.SetLabel("products with two or more suppliers, against reading 150,000 links");
}
BENCHMARK(BM_ViewAllNowOver150000Links)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

}  // namespace

// The server stops with its store.
QUELTO_BENCHMARK_MAIN(gStore.reset())
