// The recipe file import and the recipe cost recalculation, through the loopback server as a till reaches
// the store. The import of a 5,000-line file (1,250 recipes of four ingredients each) into a store of
// 100,000 products, against the same file into a store of only the products it names ("vs_small_store");
// the recalculation of 20,000 listed recipes of three links each, against one aggregate that costs every
// recipe from its links at its components' current costs, each link joined to its component product by
// key and summed per recipe ("vs_aggregate"); each at most 1.5. The recalculation must read those current
// costs (a link's stored cost may be stale), so a floor over the links' stored costs alone would not be the
// same work. Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "datamanager/IndexStep.h"
#include "pos/catalogue/RecipeFiles.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 4000);
const int kRecipes = benchsize::Rows(20000, 800);
const int kFileRecipes = benchsize::Rows(1250, 100);
const int kFileIngredients = 750;  // products kRecipes + 1 .. kRecipes + 750
const int kPerRecipe = 4;

// Products first_id..last_id; those up to `recipes` are made of three of the products after them.
const char* kStoreBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, recipes integer = ?,
  products integer = ?, only_file integer = ?, file_recipes integer = ?, file_ingredients integer = ?) as
declare i integer;
declare k integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    if (only_file = 0 or i <= file_recipes or (i > recipes and i <= recipes + file_ingredients)) then begin
      insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC,
        SELPERKILOGRAM, PLINKEDFLAG)
      values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 1, iif(:i <= :recipes, 9, 2),
        iif(mod(:i, 50) = 0, 5, 40), 'yes', 'no', :i <= :recipes);
      if (only_file = 0 and i <= recipes) then begin
        k = 0;
        while (k < 3) do begin
          insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE, PERKG, UCOSTQTY)
          values (:i * 3 + :k, :i, :recipes + 1 + mod(:i * 7 + :k * 13, :products - :recipes), 1 + :k, 'units', 2,
            'no', true);
          k = k + 1;
        end
      end
    end
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool pOnlyFileProducts) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    const QString database = server.Database(path);
    if (database.isEmpty()) std::exit(1);  // the server said why on standard error
    db = benchstore::OpenStore(database, pOnlyFileProducts ? "bench_recipes_small" : "bench_recipes");
    const QString indexes = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!indexes.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(indexes));
    QElapsedTimer timer;
    timer.start();
    // Without waiting for the disk at every page; the runs measured after it write as a store does.
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [&] {
      for (int first = 1; first <= kProducts; first += 20000) {
        db->MainTransaction.StartTransaction();
        ExecSql(Sql(), kStoreBlock,
                {first, std::min(kProducts, first + 19999), kRecipes, kProducts, pOnlyFileProducts ? 1 : 0,
                 kFileRecipes, kFileIngredients});
        db->MainTransaction.Commit();
      }
    });
    // Keys the import takes come after the fill's own.
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), QString("set generator GEN_MAKE_LINKID to %1").arg(kRecipes * 3 + 10));
    ExecSql(Sql(), QString("set generator GEN_PRODUCT_PRODUCTID to %1").arg(kProducts + 10));
    db->MainTransaction.Commit();
    std::fprintf(stderr, "store%s made in %.3f s\n", pOnlyFileProducts ? " of the file's products" : "",
                 timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

std::unique_ptr<Store> gStore, gSmall;
Store& Big() {
  if (!gStore) gStore = std::make_unique<Store>(false);
  return *gStore;
}
Store& Small() {
  if (!gSmall) gSmall = std::make_unique<Store>(true);
  return *gSmall;
}

// The recipe file: each of the first recipes with four of the file's ingredients, names in another case
// and with blanks, as a spreadsheet leaves them.
recipes::RRecipeFile RecipeFile(const QString& folder) {
  QStringList lines{"ProductName,LinkType,UNIT,Category,RETAILPRICE,COSTPRICE,AvgCostMargin,BASEGP,NetProfit,"
                    "LinkedItemCat,LinkedItemName,Supplier,LinkedItemCost,ItemUnit,LinkedUnit,QUANTITY,PERKG,"
                    "recipeCost"};
  for (int r = 1; r <= kFileRecipes; ++r)
    for (int k = 0; k < kPerRecipe; ++k) {
      const int ingredient = kRecipes + 1 + (r * 11 + k * 17) % kFileIngredients;
      lines << QString("PRODUCT %1 ,units,unit,FOOD,40,9,0,0,0,FOOD, product %2,,2,0,each,%3,no,%4")
                   .arg(r)
                   .arg(ingredient)
                   .arg(k + 1)
                   .arg(2 * (k + 1));
    }
  const QString path = folder + "/menu.csv";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write((lines.join("\r\n") + "\r\n").toUtf8());
  f.close();
  recipes::RRecipeFile file = recipes::ReadRecipeFile(path);
  if (!file.Importable() || file.Records.size() != kFileRecipes * kPerRecipe) std::abort();
  return file;
}

void Import(Store& store, const recipes::RRecipeFile& file) {
  store.db->MainTransaction.StartTransaction();
  const recipes::RRecipeRun run = recipes::ImportRecipeRecords(store.Sql(), file.Records);
  store.db->MainTransaction.Commit();
  if (run.NotImported != 0 || !run.Stopped.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(run.Log.join('\n').left(2000)));
    std::abort();
  }
}

void BM_ImportRecipeFileAmong100000Products(benchmark::State& state) {
  QTemporaryDir folder;
  const recipes::RRecipeFile file = RecipeFile(folder.path());
  Store& big = Big();
  Store& small = Small();
  Import(big, file);
  Import(small, file);
  benchsize::AgainstFloor(state, "vs_small_store", [&] { Import(big, file); }, [&] { Import(small, file); });
  state.SetLabel("5,000 recipe lines among 100,000 products, against the same lines in a store of only their products");
}
// Two measured imports on each store after the warm-up: each takes some 20 s, and the two stores take turns,
// so that a moment of load on the machine touches both.
BENCHMARK(BM_ImportRecipeFileAmong100000Products)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(benchsize::Once);

void Recalculate(Store& store) {
  store.db->MainTransaction.StartTransaction();
  stock::TStockServices services(store.db->QueltoDBConnection, store.db->MainTransaction);
  const recipes::RRecalcResult result =
      recipes::RecalculateRecipes(store.Sql(), services, {"select P.PRODUCTID from PRODUCT P", {}}, 15.0);
  store.db->MainTransaction.Commit();
  // Every fiftieth recipe sells at 5 against a cost above it.
  if (result.Issues.size() < kRecipes / 50) std::abort();
}

void Aggregate(Store& store) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(store.Sql(),
                        "select M.PRODUCTID, count(*), sum(M.QUANTITY * C.COSTPRICE) from MAKE M left join PRODUCT C "
                        "on C.PRODUCTID = M.PRODUCTLINK group by M.PRODUCTID");
  int rows = 0;
  double total = 0;
  while (q.next()) {
    ++rows;
    total += q.value(2).toDouble();
  }
  q.finish();
  store.db->MainTransaction.Commit();
  if (rows < kRecipes || total <= 0) std::abort();
}

void BM_RecalculateListedRecipes(benchmark::State& state) {
  Store& big = Big();
  // The first run moves every cost; the measured runs find them as a second run does.
  static bool costsMoved = false;
  if (!costsMoved)
    std::fprintf(stderr, "first recalculation, every cost moving: %.0f ms\n", benchsize::Ms([&] { Recalculate(big); }));
  costsMoved = true;
  Aggregate(big);
  benchsize::AgainstFloor(state, "vs_aggregate", [&] { Recalculate(big); }, [&] { Aggregate(big); });
  state.SetLabel("20,000 listed recipes costed from their links, against one aggregate of the links at their components' costs");
}
BENCHMARK(BM_RecalculateListedRecipes)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

}  // namespace

// The servers stop with their stores.
QUELTO_BENCHMARK_MAIN(gStore.reset(), gSmall.reset())
