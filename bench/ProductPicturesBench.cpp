// Linking a folder of 2,000 pictures to products by name in a store of 100,000 products, against the same
// folder in a store of just those 2,000 products, measured in the same run ("vs_small_store"; goal: at most
// 1.5). Each run is rolled back, so every iteration links the same rows afresh.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchStore.h"
#include "datamanager/IndexStep.h"
#include "pos/stockservices/ProductPictures.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 4000);
const int kPictures = benchsize::Rows(2000, 200);
const int kStep = kProducts / kPictures;

// Products first_id..last_id whose id is a multiple of `step`, named "Product <id>".
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, step integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    if (mod(:i, :step) = 0) then
      insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC)
      values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 1, 4, 10, 'yes');
    i = i + 1;
  end
end)SQL";

struct Store {
  std::unique_ptr<TdmDBConnection> db;
  Store(const QString& path, int step, const char* name) {
    db = benchstore::OpenIndexedCopy(path, name);
    for (int first = 1; first <= kProducts; first += 20000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kProductBlock, {first, std::min(kProducts, first + 19999), step});
      db->MainTransaction.Commit();
    }
  }
  void Link(const QString& folder) {
    db->MainTransaction.StartTransaction();
    const stock::RBulkPictures run = stock::BulkPictures(db->QueltoDBConnection.Db(), folder, {}, {}, false);
    db->MainTransaction.Rollback();
    if (run.Linked != kPictures) std::abort();
  }
};

struct Stores {
  QTemporaryDir dir;
  QString folder = dir.path() + "/pictures";
  std::unique_ptr<Store> large, small;
  Stores() {
    QElapsedTimer timer;
    timer.start();
    QDir().mkpath(folder);
    for (int i = kStep; i <= kProducts; i += kStep) {
      QFile file(folder + "/Product " + QString::number(i) + ".jpg");
      if (!file.open(QIODevice::WriteOnly)) std::abort();
    }
    large = std::make_unique<Store>(dir.path() + "/large.fdb", 1, "bench_pictures_large");
    small = std::make_unique<Store>(dir.path() + "/small.fdb", kStep, "bench_pictures_small");
    std::fprintf(stderr, "%d pictures, stores of %d and %d products made in %.3f s\n", kPictures, kProducts, kPictures,
                 timer.elapsed() / 1000.0);
  }
};

std::unique_ptr<Stores> gStores;

void BM_LinkAFolderOf2000PicturesAmong100000Products(benchmark::State& state) {
  if (!gStores) gStores = std::make_unique<Stores>();
  Stores& s = *gStores;
  s.large->Link(s.folder);
  s.small->Link(s.folder);
  benchsize::AgainstFloor(state, "vs_small_store", [&] { s.large->Link(s.folder); }, [&] { s.small->Link(s.folder); });
  state.SetLabel("a folder of pictures linked by name, against a store of only those products");
}
BENCHMARK(BM_LinkAFolderOf2000PicturesAmong100000Products)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStores.reset())
