// The products-and-links screen opened (the made products with their profit and every link) and its
// integrity test run (the weighed recipes, and the cost-above-retail file over every product) in a store of
// 100,000 products and 20,000 recipes of three components each, through the loopback server as a till
// reaches the store, against a plain read of the same product and link rows in the same run
// ("ratio_to_floor", at most 1.5). Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "datamanager/IndexStep.h"
#include "pos/core/DBGrid.h"
#include "pos/core/SettingsFiles.h"
#include "pos/stockservices/RecipeLinks.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kRecipes = benchsize::Rows(20000, 400);

// Products 1..recipes are made of three of the others; every tenth recipe is weighed.
const char* kStoreBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, recipes integer = ?,
  products integer = ?) as
declare i integer;
declare k integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC,
      SELPERKILOGRAM, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), iif(mod(:i, 10) = 0, 'kg', 'unit'), 1,
      iif(mod(:i, 97) = 0, 30, 4), 10, 'yes', iif(:i <= :recipes and mod(:i, 10) = 0, 'yes', 'no'), :i <= :recipes);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:i, :i, mod(:i, 50) + 1);
    if (:i <= :recipes) then begin
      k = 0;
      while (k < 3) do begin
        insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE, PERKG, UCOSTQTY)
        values (:i * 3 + :k, :i, :recipes + 1 + mod(:i * 7 + :k * 13, :products - :recipes),
          iif(mod(:i, 10) = 0, 0.5 - :k * 0.2, 1 + :k), 'units', 2, iif(mod(:i, 10) = 0, 'yes', 'no'), true);
        k = k + 1;
      end
    end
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
    db = benchstore::OpenStore(database, "bench_recipe_links");
    const QString indexes = ApplyIndexStep(db->QueltoDBConnection, db->MainTransaction);
    if (!indexes.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(indexes));
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (int s = 1; s <= 50; ++s)
      ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, ?)", {s, "Supplier " + QString::number(s)});
    db->MainTransaction.Commit();
    for (int first = 1; first <= kProducts; first += 20000) {
      db->MainTransaction.StartTransaction();
      ExecSql(Sql(), kStoreBlock, {first, std::min(kProducts, first + 19999), kRecipes, kProducts});
      db->MainTransaction.Commit();
    }
    std::fprintf(stderr, "%d products with %d recipes made in %.3f s\n", kProducts, kRecipes, timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// The floor: the product and link rows the screen shows and checks, each table read plainly once.
double PlainReadMs(Store& store) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  const stock::RRows links = stock::ReadRows(
      store.Sql(), "select PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, PERKG, COSTPRICE, LINKID from MAKE");
  const stock::RRows products = stock::ReadRows(
      store.Sql(), "select PRODUCTID, PRODUCTNAME, CATEGORIE, SELPERKILOGRAM, COSTPRICE, RETAILPRICE, VATINC, UNIT "
                   "from PRODUCT");
  store.db->MainTransaction.Commit();
  if (links.Rows.size() != kRecipes * 3 || products.Rows.size() != kProducts) std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

double OpenAndCheckMs(Store& store, const QString& file) {
  QElapsedTimer timer;
  timer.start();
  store.db->MainTransaction.StartTransaction();
  TClientDataSet made, links;
  stock::LoadRows(made, stock::ReadMadeProducts(store.Sql(), 15.0));
  stock::LoadRows(links, stock::ArrangeLinks(stock::ReadRows(store.Sql(), stock::AllLinksSql()), made));
  // The integrity test: every made product's weighed components, then cost against retail over every product.
  const QStringList weighed = stock::WeighedOutOfFormat(store.Sql());
  const int above = settings::WriteCostAboveRetailFile(store.Sql(), 15.0, file);
  store.db->MainTransaction.Commit();
  // The weighed recipes' components add up to 0.5 + 0.3 + 0.1: every one is out of format.
  if (made.RecordCount() != kRecipes || links.RecordCount() != kRecipes * 3 || weighed.size() != kRecipes / 10 ||
      above == 0)
    std::abort();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_OpenListAndIntegrityTestAmong20000Recipes(benchmark::State& state) {
  Store& store = TheStore();
  const QString file = store.dir.path() + "/CostMoreThanRetail.csv";
  OpenAndCheckMs(store, file);
  PlainReadMs(store);
  benchsize::AgainstFloor(
      state, "ratio_to_floor", [&] { OpenAndCheckMs(store, file); }, [&] { PlainReadMs(store); });
  state.SetLabel("products-and-links list, all links and the integrity test, against reading the rows plainly");
}
BENCHMARK(BM_OpenListAndIntegrityTestAmong20000Recipes)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

}  // namespace

// The server stops with its store.
QUELTO_BENCHMARK_MAIN(gStore.reset())
