// The product finder in a store of 100,000 products with 200,000 item codes and 1,000 suppliers: showing
// it, a name-start search, an item-code search and a supplier's list, each reported as "vs_empty", its time
// against the same work on a second store that holds the same 1,000 suppliers and no products, timed right
// beside it in every iteration (so that a moment of load on the machine touches both); and a phrase search
// as "vs_scan", against a bare scan of the product names that the phrase needs anyway, timed the same way.
// Each figure also prints its milliseconds ("ms") and its floor's ("floor_ms").
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "platform/Dialogs.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Rows(100000, 6000);  // the phrase search looks for product 5000
const int kSuppliers = 1000;

const char* kSuppliersBlock = R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1000 + :i, 'Supplier ' || lpad(:i, 4, '0'));
    i = i + 1;
  end
end)SQL";

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3, MAX_QTY)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 20), 0, 1, 10, 'yes',
      'no', 'no', true, 'standard', 10);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1001 + mod(:i, 1000));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    i = i + 1;
  end
end)SQL";

// One store with its finder window. The finder reads through the global connection, so each store is made
// the current one before its finder works.
struct Side {
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TPriceListForm> finder;

  void Use() { dmDBConnection = db.get(); }
  // The window's work done: a grid laid out again on its timer asks for one more repaint, which one pass
  // of the event loop leaves for the next, that is for the other store's time.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  void OpenFinder() {
    Use();
    finder = std::make_unique<TPriceListForm>();
    finder->resize(1000, 700);
    finder->show();
    Settle();
  }
  void Show() {
    OpenFinder();
    finder.reset();
  }
  void NameStart() {
    Use();
    finder->FindEdit->setText("Product 5");
    finder->NameStartSearch();
    Settle();
  }
  void ItemCode() {
    Use();
    finder->BarcodeEdit->setText("6000087654");
    finder->ItemCodeSearch();
    Settle();
  }
  void Supplier() {
    Use();
    finder->SupplierLookup->setCurrentIndex(finder->SupplierLookup->findText("Supplier 0007"));
    finder->SupplierList();
    Settle();
  }
  void Phrase() {
    Use();
    finder->PhraseEdit->setText("duct 5000");
    finder->PhraseSearch();
    Settle();
  }
  // The names the phrase search must look at: every product's, once.
  void Scan() {
    Use();
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, PRODUCTNAME from PRODUCT where lower(PRODUCTNAME) like ?",
                          {"%duct 5000%"});
    int rows = 0;
    while (q.next()) ++rows;
    if (rows == 0) std::abort();
  }
  // Each search once, so that the statements' pages have been read before timing.
  void Measure() {
    Show();
    OpenFinder();
    NameStart();
    ItemCode();
    Supplier();
    finder.reset();
  }
};

struct Store {
  QTemporaryDir dir;
  Side full, empty;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;

  Store() {
    for (Side* side : {&empty, &full}) {
      side->db = benchtill::OpenStoreCopy(dir, side == &full ? "finder" : "finder_empty");
      side->db->MainTransaction.StartTransaction();
      ExecSql(side->Sql(), kSuppliersBlock, {kSuppliers});
      side->db->MainTransaction.Commit();
    }
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    full.Use();
    benchtill::StartSalesScreen(dir, main, cash);

    QElapsedTimer timer;
    timer.start();
    full.db->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(full.Sql(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    full.db->MainTransaction.Commit();
    full.db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products, %d codes and %d suppliers made in %.3f s\n", kProducts,
                 2 * kProducts, kSuppliers, timer.elapsed() / 1000.0);
    empty.Measure();
    full.Measure();  // the new rows' pages read once
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// Times `work` on the full store and, paused, `floor` right beside it in the same iteration.
void Run(benchmark::State& state, const std::function<void(Store&)>& work, const std::function<void(Store&)>& floor,
         const char* counter, bool openFinder = true) {
  Store& store = TheStore();
  if (openFinder) {
    store.empty.OpenFinder();
    store.full.OpenFinder();
  }
  double ms = 0, floorMs = 0;
  for (auto _ : state) {
    ms += benchsize::Ms([&] { work(store); });
    state.PauseTiming();
    floorMs += benchsize::Ms([&] { floor(store); });
    state.ResumeTiming();
  }
  state.counters["ms"] = ms / double(state.iterations());
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters[counter] = ms / floorMs;
  store.full.finder.reset();
  store.empty.finder.reset();
  store.full.Use();
}

void BM_ShowFinder(benchmark::State& state) {
  Run(state, [](Store& s) { s.full.Show(); }, [](Store& s) { s.empty.Show(); }, "vs_empty", false);
}
void BM_NameStartSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.full.NameStart(); }, [](Store& s) { s.empty.NameStart(); }, "vs_empty");
}
void BM_ItemCodeSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.full.ItemCode(); }, [](Store& s) { s.empty.ItemCode(); }, "vs_empty");
}
void BM_SupplierList(benchmark::State& state) {
  Run(state, [](Store& s) { s.full.Supplier(); }, [](Store& s) { s.empty.Supplier(); }, "vs_empty");
}
void BM_PhraseSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.full.Phrase(); }, [](Store& s) { s.full.Scan(); }, "vs_scan");
}
BENCHMARK(BM_ShowFinder)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_NameStartSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_ItemCodeSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_SupplierList)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_PhraseSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
