// The marketplace code (GetSKU) and the quantity in stock (GetInstock) of every line of a 50-line sale, as
// the tender reads them after each sale while the marketplace is on, in a store of 100,000 products with
// 200,000 item codes. The floor is the same 50 look-ups on a store of only the sale's products, measured
// beside it in each iteration; "ratio_to_empty_store" is the full store's time over it (goal: at most 1.5).
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchTill.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
constexpr int kLines = 50;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 97), 0, 1, 10, 'yes',
      'no', 'no', true, 'standard');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    i = i + 1;
  end
end)SQL";

// The sale's products: spread over the whole range of the full store.
int LineProduct(int line) { return 1 + line * (kProducts / kLines); }

struct Stores {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> empty, full;
  std::unique_ptr<TMainForm> main;

  Stores() {
    empty = benchtill::OpenStoreCopy(dir, "caselot_empty");
    empty->MainTransaction.StartTransaction();
    for (int line = 0; line < kLines; ++line)
      ExecSql(empty->QueltoDBConnection.Db(), kProductsBlock, {LineProduct(line), LineProduct(line)});
    empty->MainTransaction.Commit();
    empty->MainTransaction.StartTransaction();

    full = benchtill::OpenStoreCopy(dir, "caselot_full");
    full->MainTransaction.StartTransaction();
    for (int from = 1; from <= kProducts; from += 20000)
      ExecSql(full->QueltoDBConnection.Db(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    full->MainTransaction.Commit();
    full->MainTransaction.StartTransaction();

    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    // Each store read once, as a till that has been selling has its pages.
    On(*empty);
    On(*full);
  }

  // The 50 look-ups on `store`; aborts when a line's code or stock is wrong.
  void On(TdmDBConnection& store) {
    dmDBConnection = &store;
    for (int line = 0; line < kLines; ++line) {
      const int pid = LineProduct(line);
      if (main->GetSKU(pid) != QString::number(pid).rightJustified(6, '0')) std::abort();
      if (main->GetInstock(pid) != QString::number(pid % 97)) std::abort();
    }
  }
};

std::unique_ptr<Stores> gStores;

void BM_CaselotLookups50Lines(benchmark::State& state) {
  if (!gStores) gStores = std::make_unique<Stores>();
  Stores& s = *gStores;
  benchsize::AgainstFloor(
      state, "ratio_to_empty_store", [&] { s.On(*s.full); }, [&] { s.On(*s.empty); });
}
BENCHMARK(BM_CaselotLookups50Lines)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN({
  if (gStores) {
    dmDBConnection = gStores->full.get();
    gStores->main.reset();
    MainForm = nullptr;
  }
  gStores.reset();
})
