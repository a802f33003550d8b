// The product finder in a store of 100,000 products with 200,000 item codes and 1,000 suppliers: showing
// it, a name-start search, an item-code search and a supplier's list, each reported as "vs_empty", its time
// against the same work measured in the same run on the store before its products were made (the same
// 1,000 suppliers); and a phrase search as "vs_scan", against a bare scan of the product names that the
// phrase needs anyway. Each figure also prints its milliseconds ("ms").
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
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

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  std::unique_ptr<TPriceListForm> finder;
  double emptyShow = 0, emptyName = 0, emptyCode = 0, emptySupplier = 0;

  Store() {
    db = benchtill::OpenStoreCopy(dir, "finder");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kSuppliersBlock, {kSuppliers});
    db->MainTransaction.Commit();
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    benchtill::StartSalesScreen(dir, main, cash);

    Measure();  // warm up
    emptyShow = Average([this] { Show(); }, 20);
    OpenFinder();
    emptyName = Average([this] { NameStart(); }, 40);
    emptyCode = Average([this] { ItemCode(); }, 40);
    emptySupplier = Average([this] { Supplier(); }, 40);
    finder.reset();

    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(Sql(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products, %d codes and %d suppliers made in %.1f s\n", kProducts,
                 2 * kProducts, kSuppliers, timer.elapsed() / 1000.0);
    Measure();  // the new rows' pages read once
  }

  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  void OpenFinder() {
    finder = std::make_unique<TPriceListForm>();
    finder->resize(1000, 700);
    finder->show();
    QApplication::processEvents();
  }
  void Show() {
    OpenFinder();
    finder.reset();
  }
  void NameStart() {
    finder->FindEdit->setText("Product 5");
    finder->NameStartSearch();
    QApplication::processEvents();
  }
  void ItemCode() {
    finder->BarcodeEdit->setText("6000087654");
    finder->ItemCodeSearch();
    QApplication::processEvents();
  }
  void Supplier() {
    finder->SupplierLookup->setCurrentIndex(finder->SupplierLookup->findText("Supplier 0007"));
    finder->SupplierList();
    QApplication::processEvents();
  }
  void Phrase() {
    finder->PhraseEdit->setText("duct 5000");
    finder->PhraseSearch();
    QApplication::processEvents();
  }
  // The names the phrase search must look at: every product's, once.
  void Scan() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, PRODUCTNAME from PRODUCT where lower(PRODUCTNAME) like ?",
                          {"%duct 5000%"});
    int rows = 0;
    while (q.next()) ++rows;
    if (rows == 0) std::abort();
  }
  void Measure() {
    Show();
    OpenFinder();
    NameStart();
    ItemCode();
    Supplier();
    finder.reset();
  }
  static double Average(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Run(benchmark::State& state, const std::function<void(Store&)>& work, const std::function<double(Store&)>& floor,
         const char* counter, bool openFinder = true) {
  Store& store = TheStore();
  if (openFinder) store.OpenFinder();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    work(store);
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters[counter] = each / floor(store);
  store.finder.reset();
}

void BM_ShowFinder(benchmark::State& state) {
  Run(state, [](Store& s) { s.Show(); }, [](Store& s) { return s.emptyShow; }, "vs_empty", false);
}
void BM_NameStartSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.NameStart(); }, [](Store& s) { return s.emptyName; }, "vs_empty");
}
void BM_ItemCodeSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.ItemCode(); }, [](Store& s) { return s.emptyCode; }, "vs_empty");
}
void BM_SupplierList(benchmark::State& state) {
  Run(state, [](Store& s) { s.Supplier(); }, [](Store& s) { return s.emptySupplier; }, "vs_empty");
}
void BM_PhraseSearch(benchmark::State& state) {
  Run(state, [](Store& s) { s.Phrase(); },
      [](Store& s) { return Store::Average([&s] { s.Scan(); }, 10); }, "vs_scan");
}
BENCHMARK(BM_ShowFinder)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_NameStartSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_ItemCodeSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_SupplierList)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_PhraseSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
