// Shelf labels: putting 10,000 selected products of a store of 100,000 on the label list (each entry's codes
// read per product, then the entry replaced or added) against 10,000 plain inserts of the same entries
// ("vs_plain_insert"); and the label data of 1,000 selected rows (sell-by days, supplier, note and code read
// per product) in that store against the same rows in a store of only those products ("vs_empty"). Goal of
// both: at most 1.5. Every run is rolled back, so each iteration writes the same rows afresh.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "bench/BenchStore.h"
#include "datamanager/IndexStep.h"
#include "pos/catalogue/InventoryLabels.h"
#include "pos/stockservices/ProductLabels.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"

namespace {

// Both smaller sizes divide kProducts exactly, giving steps of 10 and 100 at full size, or 10 and
// 40 at the reduced one. Keep that when changing a size: the steps decide which products are
// selected and which the small store holds.
const int kProducts = benchsize::Rows(100000, 4000);
const int kSelected = benchsize::Rows(10000, 400);
const int kJsonRows = benchsize::Rows(1000, 100);

// Products first_id..last_id whose id is a multiple of `step`, each with a barcode, a part number, a supplier
// link and a description note.
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, step integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    if (mod(:i, :step) = 0) then begin
      insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE,
        SPECIALPRICE, WHOLESALE, OTHER, VATINC, SELLBY_DAYS, USEBY_DAYS)
      values (:i, 'Product ' || :i, 'Item ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 7), 4, 10, 9, 8, 7,
        'yes', 3, 5);
      insert into BARCODE (BARCODEID, PRODUCTID, "TYPE", BARCODE) values (-1, :i, 'Bar C', '600' || :i);
      insert into BARCODE (BARCODEID, PRODUCTID, "TYPE", BARCODE) values (-1, :i, 'Part N', 'P-' || :i);
      insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1);
      insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, :i, 'Note of product ' || :i);
    end
    i = i + 1;
  end
end)SQL";

struct Store {
  std::unique_ptr<TdmDBConnection> db;
  // A step of 1 fills in every id, a larger one only its multiples. The supplier goes in first
  // because each product's RELATEDSUPPP row points to supplier 1.
  Store(const QString& path, int step, const char* name) {
    db = benchstore::OpenIndexedCopy(path, name);
    db->MainTransaction.StartTransaction();
    ExecSql(Db(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'Fresh Farms')");
    db->MainTransaction.Commit();
    // Each block of 10,000 ids is its own transaction, and the last is cut at kProducts. The ids
    // run from 1, so at full size the final block is 90001..100000.
    for (int first = 1; first <= kProducts; first += 10000) {
      db->MainTransaction.StartTransaction();
      ExecSql(Db(), kProductBlock, {first, std::min(kProducts, first + 9999), step});
      db->MainTransaction.Commit();
    }
  }
  QSqlDatabase Db() const { return db->QueltoDBConnection.Db(); }
  // Starts its own transaction, so none may be open on MainTransaction when it is called. The
  // return value of work is dropped; callers carry results out through captured references.
  template <class Work>
  void RolledBack(Work&& work) {
    db->MainTransaction.StartTransaction();
    work();
    db->MainTransaction.Rollback();
  }
};

// Takes evenly spaced products instead of the first ones: at full size ids 10, 20 and so on to
// 100000, which makes exactly 10,000.
QList<inventory::RLabelProduct> Selection() {
  QList<inventory::RLabelProduct> products;
  const int step = kProducts / kSelected;
  for (int id = step; id <= kProducts && products.size() < kSelected; id += step)
    products << inventory::RLabelProduct{id, "Product " + QString::number(id), "Category", "10.00", "8.00", "7.00"};
  return products;
}

// Uses the same step as the small store's fill, so each id listed here exists in both stores. The
// quantity repeats the fill's formula: product 100 has 100 mod 7, which is 2.
QList<stock::RLabelRow> JsonRows() {
  QList<stock::RLabelRow> rows;
  const int step = kProducts / kJsonRows;
  for (int id = step; id <= kProducts && rows.size() < kJsonRows; id += step) {
    stock::RLabelRow r;
    r.ProductID = id;
    r.ProductName = "Product " + QString::number(id);
    r.InvDescription = "Item " + QString::number(id);
    r.RetailPrice = 10;
    r.SpecialPrice = 9;
    r.Quantity = QString::number(id % 7);
    rows << r;
  }
  return rows;
}

// dir is declared first and so destroyed last, after both stores have let go of their database
// files inside it.
struct Stores {
  QTemporaryDir dir;
  std::unique_ptr<Store> large, small;
  Stores() {
    QElapsedTimer timer;
    timer.start();
    large = std::make_unique<Store>(dir.path() + "/large.fdb", 1, "bench_labels_large");
    // With a step of 100 this store gets ids 100, 200 and so on to 100000: the 1,000 products
    // JsonRows asks for and no others.
    small = std::make_unique<Store>(dir.path() + "/small.fdb", kProducts / kJsonRows, "bench_labels_small");
    std::fprintf(stderr, "stores of %d and %d products made in %.3f s\n", kProducts, kJsonRows,
                 timer.elapsed() / 1000.0);
  }
};

// Shared by both benchmarks, and whichever runs first creates it. They can share it because their
// work is rolled back and leaves the stores unchanged.
std::unique_ptr<Stores> gStores;

void BM_AddSelectedProductsToTheLabelList(benchmark::State& state) {
  if (!gStores) gStores = std::make_unique<Stores>();
  Store& s = *gStores->large;
  const QList<inventory::RLabelProduct> products = Selection();
  const QDateTime now(QDate(2026, 12, 28), QTime(9, 0));
  const auto add = [&] {
    s.RolledBack([&] { inventory::PutProductsOnLabelList(s.Db(), products, now); });
  };
  // The floor writes as many rows to the same table, but with fixed codes, so it leaves out the
  // reading of codes and the search for an existing entry. The statements object lives inside the
  // inner lambda and is gone before the rollback.
  const auto plain = [&] {
    s.RolledBack([&] {
      TPreparedStatements statements(s.Db());
      for (const inventory::RLabelProduct& p : products)
        statements.Exec("insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, "
                        "RETAILPRICE, WHOLESALE, OTHER, DATEADDED, TIMEADDED) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {p.Name, p.Category, "P-1", "", "6001", "", p.Retail, p.Wholesale, p.Other, now.date(),
                         now.time()});
    });
  };
  // One untimed round of each side, so that neither bears first-use costs in the comparison.
  add();
  plain();
  benchsize::AgainstFloor(state, "vs_plain_insert", add, plain);
  state.SetLabel("selected products put on the label list, against plain inserts of the same entries");
}
BENCHMARK(BM_AddSelectedProductsToTheLabelList)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

void BM_LabelDataOf1000SelectedRows(benchmark::State& state) {
  if (!gStores) gStores = std::make_unique<Stores>();
  const QList<stock::RLabelRow> rows = JsonRows();
  qsizetype bigSize = 0, smallSize = 0;
  // Reads the lines one product at a time, then turns them into a single text. Returning its size
  // gives the two stores something to compare.
  const auto json = [&rows](Store& s) {
    QList<stock::RLabelLine> lines;
    for (const stock::RLabelRow& r : rows) lines << stock::ReadLabelLine(s.Db(), r, QString(), r.Quantity);
    return stock::LabelJson(lines, false, "R").size();
  };
  // An untimed round on each store that also checks the comparison: both hold the same values for
  // these ids, so texts of different length mean the work differs, and the run stops.
  gStores->large->RolledBack([&] { bigSize = json(*gStores->large); });
  gStores->small->RolledBack([&] { smallSize = json(*gStores->small); });
  if (bigSize != smallSize) std::abort();
  benchsize::AgainstFloor(
      state, "vs_empty", [&] { gStores->large->RolledBack([&] { bigSize = json(*gStores->large); }); },
      [&] { gStores->small->RolledBack([&] { smallSize = json(*gStores->small); }); });
  state.SetLabel("label data of selected rows in a store of 100,000 products, against a store of only those");
}
BENCHMARK(BM_LabelDataOf1000SelectedRows)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(benchsize::Once);

}  // namespace

// Resetting the pointer closes both stores and then removes their temporary directory.
QUELTO_BENCHMARK_MAIN(gStores.reset())
