// "Add all" products on the stock sheet with locations and item codes, in a store of 100,000 products (each
// with a location row and an item code, every tenth one a pack of another), through the sheet's statement
// and row reading, against the plain read of the same rows (product, location and code joined, every
// column, no quantity sum or notes): "vs_plain_read" is the sheet's time over the plain read's.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/stockcounts/StockSheetQuery.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Product ' || :s, 'CAT ' || mod(:s, 40), 10, 2.5, 10, 'yes', 'unit');
    insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (:s, :s, 'Shelf ' || mod(:s, 20), 3);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:s, :s, 'Stock C', 'S' || :s);
    if (mod(:s, 10) = 0) then
      insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, USER_NOTE) values (:s, :s, :s - 1, 6,
                        'units', 'pack');
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_sheet_options");
    benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
  }
  QSqlDatabase Sql() const { return db->QueltoDBConnection.Db(); }
};

void BM_SheetOptionsAddAll(benchmark::State& state) {
  static Store store;
  stockcounts::RSheetOptions o;
  o.Location = true;
  o.ItemCodes = true;
  o.Code = stockcounts::kCodeStock;
  o.Order = stockcounts::kSortLocation;
  const stockcounts::RSheetQuery sheet = stockcounts::ListSheetQuery(o, {stockcounts::kAddAll});
  const stockcounts::RSheetQuery plain{
      "select Product.*, Location.*, Barcode.* from PRODUCT Product left join LOCATION Location on Product.PRODUCTID "
      "= Location.TABLEID left join BARCODE Barcode on Barcode.PRODUCTID = Product.PRODUCTID where Barcode.TYPE = ? "
      "order by Location.LOCATION, Product.CATEGORIE, Product.PRODUCTNAME",
      {"Stock C"}};
  size_t rows = 0;
  store.db->MainTransaction.StartTransaction();
  benchsize::AgainstFloor(
      state, "vs_plain_read", [&] { rows = stockcounts::ReadSheetRows(store.Sql(), sheet).size(); },
      [&] { stockcounts::ReadSheetRows(store.Sql(), plain); });
  store.db->MainTransaction.Commit();
  if (rows != size_t(kProducts)) state.SkipWithError("the sheet lost rows");
  state.SetItemsProcessed(state.iterations() * int64_t(rows));
}
BENCHMARK(BM_SheetOptionsAddAll)->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
