// The local server's sale import. "SaleImport": a device's sale of 200 lines, each naming its product by
// GUID, imported (again, forced) into a store of 50,000 products, against the same sale on the demo store
// ("vs_demo_store"): every look-up goes through an index, so the catalogue's size must not count.
// "StockTakeImport": a scanner's count of 5,000 products, found by name in any case, the same way.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cstdio>

#include "datamanager/DemoStore.h"
#include "localserver/ServerMethodsUnit.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "shared/TransactionCsv.h"

namespace {

namespace TC = TransactionCsv;

// Times two imports of TServerMethods1, a sale and a stock count, on a large store and on a small
// one. The stores are built once, on first use, and kept in a global. Each timed call writes its
// CSV file into the import folder, imports it, checks the reply and removes the file with its log,
// so both sides carry the same file work. The files and the products are made separately and meet
// only through the GUIDs and names they have in common.
const int kProducts = benchsize::Rows(50000, 1000);
// SaleFile names products 1 to kLines, so both stores need at least that many.
const int kLines = 200;
const int kCounted = benchsize::Rows(5000, 200);

// Two fields are keys for the files: SaleFile looks for the GUID '{P-7}' and CountFile for the
// name 'Product 7', written in capitals. Their format must stay the same in all three places.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, COSTPRICE, RETAILPRICE, QUANTITY, GUID, UNIT, VATINC)
    values (:i + 100000, 'Product ' || :i, 'Cat ' || mod(:i, 50), 10.5, 19.99, 100, '{P-' || :i || '}', 'unit', 'yes');
    i = i + 1;
  end
end)SQL";

// The sale's file: 200 sold lines of the products 1 to 200, one payment.
QByteArray SaleFile() {
  QStringList lines{TC::HeaderLine()};
  // Lays down the values shared by the sale's lines first and then the given ones over them, so
  // the payment line can replace the purpose "pos" with "payment". Fields are joined with bare
  // commas and no quoting, so no value may contain a comma.
  auto line = [](const std::map<int, QString>& f) {
    QStringList t;
    // Creates the full number of columns first, because the assignments by index below need the
    // entries to exist.
    for (int i = 0; i < TC::kColumnCount; ++i) t << QString();
    t[TC::GUID] = "{BENCH-SALE}";
    t[TC::TABLENUMBER] = "T1";
    t[TC::STATUS] = "open";
    t[TC::PURPOSE] = "pos";
    // The same GUID is imported again on each iteration, and this is what has the repeat carried
    // out.
    t[TC::ForceSync] = "yes";
    t[TC::EDITCOUNTER] = "1";
    for (const auto& [c, v] : f) t[c] = v;
    return t.join(u',');
  };
  for (int i = 1; i <= kLines; ++i)
    lines << line({{TC::PRODUCT_NAME, "Product"}, {TC::QUANTITY, "1"}, {TC::RETAIL_PRICE, "19.99"},
                   {TC::Prod_GUID, "{P-" + QString::number(i) + "}"}, {TC::Cost_Price, "10.5"}});
  // Pays the sale exactly: 200 lines of 1 at 19.99 come to 3998.
  lines << line({{TC::PURPOSE, "payment"}, {TC::PRODUCT_NAME, "Cash"}, {TC::RETAIL_PRICE, "3998"}});
  return (lines.join("\r\n") + "\r\n").toUtf8();
}

std::unique_ptr<localserver::TServerMethods1> Methods(const QString& path) {
  auto methods = std::make_unique<localserver::TServerMethods1>(localserver::TLogSink());
  methods->QueltoDBConnection.Database = path;
  methods->QueltoDBConnection.Open();
  methods->MainTransaction.StartTransaction();
  return methods;
}

struct Stores {
  // First member, so destroyed last, after both connections to the files inside it.
  QTemporaryDir dir;
  std::unique_ptr<localserver::TServerMethods1> demo, full;
  // Stays 1 if USERS is empty. Otherwise it ends as the lowest user id of the full store, the last
  // one read, and serves the imports into both.
  int user = 1;

  Stores() {
    MakeInstallationSecrets();
    QElapsedTimer timer;
    timer.start();
    for (const char* name : {"demo", "full"}) {
      auto db = benchstore::OpenIndexedCopy(dir.path() + "/" + name + ".fdb", QString("bench_lsi_") + name, true);
      FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
      // The small store gets only what the files ask for: max(200, 5000) = 5,000 products at full
      // size. With fewer, some lines would find no product there and the two sides would do
      // different work.
      benchstore::FillInBlocks(*db, kProductsBlock, 1, QByteArray(name) == "full" ? kProducts : std::max(kLines, kCounted));
      db->MainTransaction.StartTransaction();
      QSqlQuery u = ExecSql(db->QueltoDBConnection.Db(), "select first 1 USERID from USERS order by USERID");
      if (u.next()) user = u.value(0).toInt();
      db->MainTransaction.Commit();
      db->QueltoDBConnection.Close();
    }
    std::fprintf(stderr, "%d products made in %.3f s\n", kProducts, timer.elapsed() / 1000.0);
    demo = Methods(dir.path() + "/demo.fdb");
    full = Methods(dir.path() + "/full.fdb");
    // Import and Count create their files here, and opening a QFile for writing does not create a
    // missing folder.
    QDir().mkpath(localserver::TServerMethods1::ImportFolder());
  }
};

// Freed before the program ends, with their folder.
std::unique_ptr<Stores> gStores;

Stores& TheStores() {
  if (!gStores) gStores = std::make_unique<Stores>();
  return *gStores;
}

void Import(Stores& stores, localserver::TServerMethods1& methods) {
  const QString file = QDir(localserver::TServerMethods1::ImportFolder()).filePath("bench_sale.csv");
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  f.write(SaleFile());
  f.close();
  QString ref;
  // Takes the bare file name, while Import_StockTake_File below is given the full path. An empty
  // reply means success; other text is printed as the reason for stopping.
  const QString reply = methods.Import_POS_File("bench_sale.csv", "", stores.user, ref);
  if (!reply.isEmpty()) {
    std::fprintf(stderr, "the sale was not imported: %s\n", qPrintable(reply));
    std::abort();
  }
  QFile::remove(file);
  // The log is named after the imported file, with LogFile_ in front. Removing a file that is not
  // there merely returns false.
  QFile::remove(QDir(localserver::TServerMethods1::ImportFolder()).filePath("LogFile_bench_sale.csv"));
}

void BM_SaleImport(benchmark::State& state) {
  Stores& stores = TheStores();
  benchsize::AgainstFloor(state, "vs_demo_store", [&] { Import(stores, *stores.full); },
                          [&] { Import(stores, *stores.demo); });
  state.SetLabel("a sale of 200 lines among 50,000 products, against the same sale on the demo store");
}
BENCHMARK(BM_SaleImport)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 10);

// The count: products 1 to 5,000 by their names in capitals, one stock take.
QByteArray CountFile() {
  QStringList lines{TC::HeaderLine()};
  for (int i = 1; i <= kCounted; ++i) {
    QStringList t;
    for (int c = 0; c < TC::kColumnCount; ++c) t << QString();
    // One GUID on each line makes the lines a single stock take.
    t[TC::GUID] = "{bench-count}";
    t[TC::PRODUCT_NAME] = "PRODUCT " + QString::number(i);
    // Gives 90 to 96: product 7 is counted as 90, product 13 as 96. Each count is below the 100
    // that kProductsBlock puts in stock.
    t[TC::QUANTITY] = QString::number(i % 7 + 90);
    t[TC::PURPOSE] = "stocktake";
    lines << t.join(u',');
  }
  return (lines.join("\r\n") + "\r\n").toUtf8();
}

void Count(Stores& stores, localserver::TServerMethods1& methods) {
  const QString file = QDir(localserver::TServerMethods1::ImportFolder()).filePath("bench_count.csv");
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  f.write(CountFile());
  f.close();
  const QString reply = methods.Import_StockTake_File(file, "bench", stores.user);
  // Success is read from the end of the reply. The space before the 0 matters: a reply ending in
  // "imported 10" does not match, so a single line left out is enough to stop the run.
  if (!reply.endsWith(" Number of lines not imported 0")) {
    std::fprintf(stderr, "the count was not imported whole: %s\n", qPrintable(reply));
    std::abort();
  }
  QFile::remove(file);
  QFile::remove(QDir(localserver::TServerMethods1::ImportFolder()).filePath("LogFile_bench_count.csv"));
}

void BM_StockTakeImport(benchmark::State& state) {
  Stores& stores = TheStores();
  benchsize::AgainstFloor(state, "vs_demo_store", [&] { Count(stores, *stores.full); },
                          [&] { Count(stores, *stores.demo); });
  state.SetLabel("a count of 5,000 lines among 50,000 products, against the same count on the demo store");
}
BENCHMARK(BM_StockTakeImport)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

// Closes both connections and removes the folder before the program ends; if neither benchmark
// ran, the pointer is empty and nothing happens.
QUELTO_BENCHMARK_MAIN(gStores.reset())
