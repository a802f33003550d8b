// The vending product import: a bundle list of 2,000 new entries imported into a store of 100,000 products,
// against a list of 100 entries into the same store ("vs_100_entries", per entry: flat, at most 1; and
// "vs_100_entries_net" the same less the connection and commit every import has).
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BenchMain.h"
#include "bench/BenchTill.h"
#include "pos/orders/GloCellAPI.h"
#include "pos/orders/GloCellWorker.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kEntries = benchsize::Rows(2000, 100);
const int kFewEntries = benchsize::Rows(100, 5);

// Products first_id..last_id, each with a stock code, in 40 categories.
const char* kProductBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, RETAILPRICE, COSTPRICE)
    values (:i, 'Product ' || :i, 'CAT' || mod(:i, 40), 3, 12.5, 7);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Stock C', 'SC' || :i);
    i = i + 1;
  end
end)SQL";

// A bundle list of `count` entries no earlier run listed, from 20 vendors.
QString BundleList(int count, int& serial) {
  QJsonArray list;
  for (int i = 0; i < count; ++i, ++serial)
    list.append(QJsonObject{{"id", QString("BND-%1").arg(serial)},
                            {"name", QString("Bundle %1").arg(serial)},
                            {"vendorId", QString("vendor%1").arg(serial % 20)},
                            {"amount", 1000 + serial % 5000}});
  return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void BM_ImportBundlesInto100000Products(benchmark::State& state) {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db = benchtill::OpenStoreCopy(dir, "glocell");
  for (int from = 1; from <= kProducts; from += 50000) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), kProductBlock, {from, std::min(kProducts, from + 49999)});
    db->MainTransaction.Commit();
  }
  // The filled keys are taken: the generators go past them, as a store's own would be.
  for (const char* g : {"GEN_PRODUCT_PRODUCTID", "GEN_BARCODE_BARCODEID"}) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), QString("ALTER SEQUENCE %1 RESTART WITH %2").arg(g).arg(kProducts));
    db->MainTransaction.Commit();
  }
  RSystemVars vars;
  vars.DB_Whouse = db->QueltoDBConnection.Database;
  int serial = 0;
  const auto import = [&](const QString& list) {
    const QString failed = TGloCellAPI_Worker(QString(), QString()).Process_Products("bundle", list, vars);
    if (!failed.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(failed));
      std::abort();
    }
  };
  import(BundleList(kFewEntries, serial));  // suppliers and categories made, pages warm
  double manyMs = 0, fewMs = 0, emptyMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString many = BundleList(kEntries, serial), few = BundleList(kFewEntries, serial);
    state.ResumeTiming();
    manyMs += benchsize::Ms([&] { import(many); });
    state.PauseTiming();
    fewMs += benchsize::Ms([&] { import(few); });
    // What every import costs whatever its length: its own connection and commit.
    emptyMs += benchsize::Ms([&] { import("[]"); });
    state.ResumeTiming();
  }
  const double runs = double(state.iterations());
  state.counters["ms_per_entry"] = manyMs / runs / kEntries;
  state.counters["ms_per_entry_100"] = fewMs / runs / kFewEntries;
  state.counters["vs_100_entries"] = (manyMs / kEntries) / (fewMs / kFewEntries);
  // The same without the connection and commit of each import.
  state.counters["list_overhead_ms"] = emptyMs / runs;
  state.counters["vs_100_entries_net"] = ((manyMs - emptyMs) / kEntries) / ((fewMs - emptyMs) / kFewEntries);
}
// A 100-entry import is short beside its commit: five of each per run even out a moment of load.
BENCHMARK(BM_ImportBundlesInto100000Products)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(dmDBConnection = nullptr)
