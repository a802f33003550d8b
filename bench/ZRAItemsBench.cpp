// The ZRA item classes and item register: loading 20,000 class codes from a file against the plain
// 20,000-row insert of the same rows ("vs_plain_insert"), and writing the download file of 10,000 items in a
// store of 100,000 products against 1,000 items in the same store ("vs_1000_items", per item: flat near 1).
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "pos/fiscal/ZRAClassCodes.h"
#include "pos/fiscal/ZRAItemRegister.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace {

// Each size has a full and a much smaller figure. Both pairs keep ten products per item in kItems
// and a hundred per item in kFewItems, so Items spreads its ids the same way at either size.
const int kClasses = benchsize::Rows(20000, 500);
const int kProducts = benchsize::Rows(100000, 2000);
const int kItems = benchsize::Rows(10000, 200);
const int kFewItems = benchsize::Rows(1000, 20);

// Opens and commits a transaction of its own, so it is only for filling the store, outside the
// transactions that the measured code opens.
void Run(TdmDBConnection& db, const char* sql, const QVariantList& params = {}) {
  db.MainTransaction.StartTransaction();
  ExecSql(db.QueltoDBConnection.Db(), sql, params);
  db.MainTransaction.Commit();
}

void BM_LoadClassCodes(benchmark::State& state) {
  // Declared before db, so the connection is destroyed first and its folder is removed after it.
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db = benchtill::OpenStoreCopy(dir, "zraclasses");
  const QString file = dir.path() + "/codes.csv";
  {
    // The inner scope closes the file, which flushes its last buffered rows before the load reads
    // them.
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("code,name,class\r\n");
    // The name is quoted because it holds a comma itself; one arg fills both %1, so i = 5 gives
    // 10000005,"Class 10000005, level 4",4.
    for (int i = 0; i < kClasses; ++i)
      f.write(QString("%1,\"Class %1, level 4\",4\r\n").arg(10000000 + i).toUtf8());
  }
  benchsize::AgainstFloor(
      state, "vs_plain_insert",
      [&] {
        const zra::RClassLoadResult r = zra::LoadClassCodes(file);
        // A short load would look fast, so a wrong count ends the program rather than giving a
        // figure.
        if (r.Loaded != kClasses) {
          std::fprintf(stderr, "the class codes were not loaded: %d\n", r.Loaded);
          std::abort();
        }
      },
      [&] {
        db->MainTransaction.StartTransaction();
        {
          TPreparedStatements s(db->QueltoDBConnection.Db());
          // Emptying the table first gives each pass the same kClasses rows to insert, with the
          // delete counted in the floor's time.
          ExecSql(db->QueltoDBConnection.Db(), "delete from ZRACLSLIST");
          for (int i = 0; i < kClasses; ++i)
            s.Exec("insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE) values (-1, ?, ?, ?)",
                   {QString::number(10000000 + i), QString("Class %1, level 4").arg(10000000 + i), "4"});
        }
        db->MainTransaction.Commit();
      });
  state.counters["classes"] = kClasses;
}
BENCHMARK(BM_LoadClassCodes)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

// Products first_id..last_id, each with an item code, in 40 categories.
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, RETAILPRICE, COSTPRICE)
    values (:i, 'Product ' || :i, 'CAT' || mod(:i, 40), 3, 12.5, 7);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Stock C', 'ZM' || :i);
    i = i + 1;
  end
end)SQL";

// Items spread over the store, every other one a product the store does not have.
TInventoryItemsZRA Items(int count) {
  TInventoryItemsZRA items;
  // With 100,000 products, 10,000 items get stride 10 (ids 1, 11, ... 99991) and 1,000 get stride
  // 100 (ids 1, 101, ... 99901). The minimum of 1 keeps ids distinct if count exceeds the
  // products; count must not be 0.
  const int stride = std::max(1, kProducts / count);
  for (int i = 0; i < count; ++i) {
    R_ZRA_InventoryItem item;
    const int id = 1 + i * stride;
    // Even positions carry a stored product's name, odd ones a name no product has.
    item.itemNm = i % 2 ? QString("New item %1").arg(id) : QString("Product %1").arg(id);
    item.itemCd = QString("ZM%1").arg(id);
    // Cycles through the same 40 codes, 50000000 to 50000039, that the benchmark puts in
    // ZRACLSLIST.
    item.itemClsCd = QString::number(50000000 + i % 40);
    item.itemTyCd = "2";
    item.pkgUnitCd = "EA";
    item.vatCatCd = "A";
    item.dftPrc = "10";
    items << item;
  }
  return items;
}

void BM_DownloadItemsAmong100000Products(benchmark::State& state) {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db = benchtill::OpenStoreCopy(dir, "zraitems");
  auto form = std::make_unique<TMainForm>();
  // MainForm is a plain pointer to a form this function owns; the category callback in write goes
  // through it.
  MainForm = form.get();
  form->theApplocation = dir.path() + "/";
  // Filled in blocks of at most 50,000 rows, each committed separately: 1 to 50000, then 50001 to
  // 100000.
  for (int from = 1; from <= kProducts; from += 50000)
    Run(*db, kProductBlock, {from, std::min(kProducts, from + 49999)});
  Run(*db, "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (-1, 'MAIN', 1, 0, 0)");
  for (int c = 0; c < 40; ++c) {
    Run(*db, "insert into ZRACLSLIST (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE) values (-1, ?, ?, '4')",
        {QString::number(50000000 + c), QString("Class %1").arg(c)});
  }
  const TInventoryItemsZRA many = Items(kItems), few = Items(kFewItems);
  auto write = [&](const TInventoryItemsZRA& items) {
    db->MainTransaction.StartTransaction();
    zra::WriteItemImportFile(db->QueltoDBConnection.Db(), items, dir.path() + "/temp", QDateTime::currentDateTime(),
                             [](const QString& c, const QString& v) { return MainForm->GetSetCategory(c, v); });
    db->MainTransaction.Commit();
  };
  write(few);  // categories made, statements and pages warm
  double manyMs = 0, fewMs = 0;
  for (auto _ : state) {
    manyMs += benchsize::Ms([&] { write(many); });
    // The short list is timed by Ms alone; pausing keeps it out of the benchmark's own reported
    // time.
    state.PauseTiming();
    fewMs += benchsize::Ms([&] { write(few); });
    state.ResumeTiming();
  }
  const double runs = double(state.iterations());
  state.counters["ms_per_item"] = manyMs / runs / kItems;
  state.counters["ms_per_item_1000"] = fewMs / runs / kFewItems;
  // Both sums cover the same iterations, so their number cancels out: 500 ms for 10,000 items
  // against 50 ms for 1,000 gives 1.
  state.counters["vs_1000_items"] = (manyMs / kItems) / (fewMs / kFewItems);
  // Cleared before form is destroyed on return, so the global never points to a dead form.
  MainForm = nullptr;
}
BENCHMARK(BM_DownloadItemsAmong100000Products)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(dmDBConnection = nullptr)
