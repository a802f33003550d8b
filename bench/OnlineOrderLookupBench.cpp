// The products of online orders found by name, compared in lower case, as each order's lines are made: 50
// names (typed in another case than stored) looked up in a store of 100,000 products, against the same
// look-ups in a store of only those 50 products, measured beside it in each iteration. "vs_empty" is the
// full store's time over the small one's (goal: at most 1.5): the name's expression index finds the row
// however many products the store holds.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/orders/OnlineOrderToTill.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
constexpr int kLookups = 50;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, CATEGORIE, UNIT, RETAILPRICE, VATINC)
    values (:i, 'Menu Item ' || :i, '{P-' || :i || '}', 'Category ' || mod(:i, 40), 'unit', 10, 'yes');
    i = i + 1;
  end
end)SQL";

// The ordered products: spread over the whole range of the full store.
int Ordered(int n) { return 1 + n * (kProducts / kLookups); }

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool full) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", name);
    if (full) {
      benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
    } else {
      db->MainTransaction.StartTransaction();
      for (int n = 0; n < kLookups; ++n) ExecSql(db->QueltoDBConnection.Db(), kProductsBlock, {Ordered(n), Ordered(n)});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    Lookups();  // read once, as a till that has been working has its pages
  }
  void Lookups() {
    for (int n = 0; n < kLookups; ++n) {
      const int id = Ordered(n);
      const auto found = tillorder::FoundProduct(db->QueltoDBConnection.Db(), "MENU item " + QString::number(id));
      if (found.ProductID != QString::number(id)) std::abort();
    }
  }
};

void BM_OnlineOrderProductsByName(benchmark::State& state) {
  static Store small("bench_online_order_small", false);
  static Store full("bench_online_order_full", true);
  benchsize::AgainstFloor(state, "vs_empty", [&] { full.Lookups(); }, [&] { small.Lookups(); });
  state.SetLabel("50 products found by lower-cased name among 100,000, against a store of those 50");
}
BENCHMARK(BM_OnlineOrderProductsByName)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
