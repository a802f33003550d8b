// Staging 1,000 selected products with their two supplier links each for the exchange file among 100,000
// products, against the same staging on a store of only those 1,000 products, measured in the same run
// ("vs_small_store"; the goal is at most 1.5). Each product has a category and a "Bar C" and "Stock C" code.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/purchasing/ExchangeFile.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kBig = benchsize::Rows(100000, 2000);
const int kStaged = 1000;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, CASESIZE, VATINC, COSTPRICE, RETAILPRICE, QUANTITY)
    values (:i, 'Product ' || :i, 'BENCH', 'unit', 1, 'yes', 4, 10, 0);
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i, :i, '6001' || :i, 'Bar C');
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i + 1, :i, 'S' || :i, 'Stock C');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (2 * :i, :i, 1);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (2 * :i + 1, :i, 2);
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const QString& name, int products) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/" + name + ".fdb", "bench_exchange_export_" + name);
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'ACME')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'BETA')");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (-1, 'BENCH')");
    db->MainTransaction.Commit();
    benchstore::FillInBlocks(*db, kProductsBlock, 1, products);
    db->MainTransaction.StartTransaction();
    RaiseGeneratorToHighestKey(Sql(), "PORTITEMS", "PORTID");
    db->MainTransaction.Commit();
    std::fprintf(stderr, "%s: %d products made in %.3f s\n", qPrintable(name), products, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// The 1,000 products spread over the store; staged and rolled back, so every run stages the same rows.
void Stage(Store& store, int products) {
  store.db->MainTransaction.StartTransaction();
  int rows = 0;
  const int step = std::max(1, products / kStaged);
  for (int n = 0; n < kStaged; ++n) {
    purchasing::RPortSource s;
    s.ProductID = 1 + n * step;
    s.SignedInUser = "Bench User";
    rows += purchasing::QueuePortItems(store.Sql(), "Products exported", purchasing::TPortKind::Product, s,
                                       QDateTime::currentDateTime());
  }
  store.db->MainTransaction.Rollback();
  if (rows != 2 * kStaged) {
    std::fprintf(stderr, "staged %d rows\n", rows);
    std::abort();
  }
}

// Freed before the program ends, with their folders.
std::unique_ptr<Store> gBig, gSmall;

void BM_StageProductsAmongManyProducts(benchmark::State& state) {
  if (!gBig) gBig = std::make_unique<Store>("big", kBig);
  if (!gSmall) gSmall = std::make_unique<Store>("small", kStaged);
  benchsize::AgainstFloor(state, "vs_small_store", [&] { Stage(*gBig, kBig); }, [&] { Stage(*gSmall, kStaged); });
  state.SetLabel("1,000 products with two links each staged among 100,000, against a store of only those");
}
BENCHMARK(BM_StageProductsAmongManyProducts)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gBig.reset(), gSmall.reset())
