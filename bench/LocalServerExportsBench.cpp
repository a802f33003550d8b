// The local server's exports. "Extract": one sale as the transaction file from a store of 1,000,000
// permanent sales, against the same sale on the demo store ("vs_demo_store"): the sale is found through
// its GUID, so the history must not count. "ProductExport": the product list of 50,000 products, each with
// two item codes, a category, a supplier and a location, against a plain select of the same product rows
// ("vs_plain_select").
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "datamanager/DemoStore.h"
#include "localserver/ServerMethodsUnit.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

// Measures two exports of TServerMethods1, each against a cheaper run of the same kind. The stores
// are built on first use: a template copy is filled through one connection, that connection is
// closed, and Methods() reopens the file the way the exports use it. The built stores then stay in
// globals, so their set-up is done before AgainstFloor is called, and the main macro at the end
// frees them. Each export checks its own result and aborts if it falls short, so that a broken
// export cannot pass as a fast one.
const int kHistory = benchsize::Rows(1000000, 5000);
const int kProducts = benchsize::Rows(50000, 1000);

// Permanent sales of two lines each, a minute apart going back from now.
const char* kHistoryBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer; declare k integer; declare l integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT, USERID, TOTAL, GUID)
    values (:i + 100000, dateadd(-:i minute to current_timestamp), current_date, 'closed', 1, 23, 'H' || :i);
    k = 0;
    while (k < 2) do begin
      l = 2 * :i + k + 100000;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, PROD_GUID) values (:l, 1, 'Product', '{P}');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:l, :i + 100000, :l, 1, 11.5);
      k = k + 1;
    end
    i = i + 1;
  end
end)SQL";

// The sale looked for, the same in both stores: two lines, one voided, two order lines, two payments.
const char* kTargetSale = R"SQL(execute block as
begin
  insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT, USERID, TOTAL, GUID)
  values (9000001, dateadd(-1 hour to current_timestamp), current_date, 'closed', 1, 40, '{TARGET}');
  insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, PROD_GUID) values (9000001, 1, 'Bread, white', '{P1}');
  insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, PROD_GUID) values (9000002, 2, 'Milk', '{P2}');
  insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (9000001, 9000001, 9000001, 2, 25);
  insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (9000002, 9000001, 9000002, 1, 15);
  insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY) values (9000001, 9000001, 9000001, 'Dropped', 1);
  insert into ORDERS (ORDERINDEX, INVNUMBER, DESCRIPTION, QTY, INS_PID) values (9000001, 9000001, 'Bread', '2', 1);
  insert into ORDERS (ORDERINDEX, INVNUMBER, DESCRIPTION, QTY, INS_PID) values (9000002, 9000001, 'Milk', '1', 424242);
  insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (9000001, 9000001, 'Cash', 20);
  insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (9000002, 9000001, 'Cash', 20);
end)SQL";

// The references fit the rows of kCatalogueBlock: product 37 gets 'Cat 37', maker 1 + 17 = 18 and
// supplier 1001 + 7 = 1008. The two item codes take the ids 2i + 100000 and 2i + 100001, so
// product 1 has 100002 and 100003 and product 2 goes on at 100004. The comma in the name and the
// line feed in the description are there on purpose: both have a meaning of their own in a CSV
// file.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, COSTPRICE, RETAILPRICE, QUANTITY, GUID,
                         MAKERID, BRAND)
    values (:i + 100000, 'Product, ' || :i, 'Line one' || ascii_char(10) || 'line two', 'Cat ' || mod(:i, 50), 10.5,
            19.99, mod(:i, 9), '{P-' || :i || '}', 1 + mod(:i, 20), 'Brand');
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i + 100000, :i + 100000, '6001' || :i, 'Bar C');
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i + 100001, :i + 100000, 'S' || :i, 'Stock C');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:i + 100000, :i + 100000, 1001 + mod(:i, 10));
    insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (:i + 100000, :i + 100000, 'Shelf', 1);
    i = i + 1;
  end
end)SQL";

// Makes exactly the keys that kProductsBlock refers to: categories 'Cat 0' to 'Cat 49', makers 1
// to 20 and suppliers 1001 to 1010. Changing a range here means changing the matching mod() there.
const char* kCatalogueBlock = R"SQL(execute block as
declare i integer = 0;
begin
  while (i < 50) do begin
    insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE) values (:i + 1000, 'Cat ' || :i, 1 + mod(:i, 3));
    i = i + 1;
  end
  i = 1;
  while (i <= 20) do begin
    insert into MAKER (MAKERID, PRODUCER) values (:i, 'Maker ' || :i);
    i = i + 1;
  end
  i = 1;
  while (i <= 10) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (:i + 1000, 'Supplier ' || :i);
    i = i + 1;
  end
end)SQL";

// A server-method instance on one store, as a client connection has it.
std::unique_ptr<localserver::TServerMethods1> Methods(const QString& path) {
  auto methods = std::make_unique<localserver::TServerMethods1>(localserver::TLogSink());
  methods->QueltoDBConnection.Database = path;
  methods->QueltoDBConnection.Open();
  // The transaction is still open when the object is handed over; the benchmark functions start
  // none themselves.
  methods->MainTransaction.StartTransaction();
  return methods;
}

// Runs one statement in a transaction of its own and commits it, so the rows are there for the
// second connection that Methods() opens later.
void Exec(TdmDBConnection& db, const char* sql) {
  db.MainTransaction.StartTransaction();
  ExecSql(db.QueltoDBConnection.Db(), sql);
  db.MainTransaction.Commit();
}

struct SaleStores {
  // Declared before the connections and therefore destroyed after them: the database files are let
  // go before the folder holding them is removed.
  QTemporaryDir dir;
  std::unique_ptr<localserver::TServerMethods1> demo, full;

  SaleStores() {
    MakeInstallationSecrets();
    QElapsedTimer timer;
    timer.start();
    for (const char* name : {"demo", "full"}) {
      auto db = benchstore::OpenIndexedCopy(dir.path() + "/" + name + ".fdb", QString("bench_ls_") + name, true);
      FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
      // The QByteArray makes this a comparison of text; two plain char pointers would be compared
      // by address.
      if (QByteArray(name) == "full")
        benchstore::BulkFill(db->QueltoDBConnection, {"OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS"},
                             [&] { benchstore::FillInBlocks(*db, kHistoryBlock, 1, kHistory); });
      Exec(*db, kTargetSale);
      // Closed before Methods() opens the same file on another connection below.
      db->QueltoDBConnection.Close();
    }
    std::fprintf(stderr, "%d permanent sales made in %.3f s\n", kHistory, timer.elapsed() / 1000.0);
    demo = Methods(dir.path() + "/demo.fdb");
    full = Methods(dir.path() + "/full.fdb");
  }
};

// Freed before the program ends, with their folder.
std::unique_ptr<SaleStores> gSaleStores;

// Builds the stores at the first call only, so a run filtered to the product export does not pay
// for the sales history.
SaleStores& TheSaleStores() {
  if (!gSaleStores) gSaleStores = std::make_unique<SaleStores>();
  return *gSaleStores;
}

void Extract(localserver::TServerMethods1& methods, const QString& file) {
  // The row count is checked as well as the result, since an extract that lost some rows could
  // still report success. Six belongs to kTargetSale as it stands; a change to that sale means
  // checking this number again.
  if (!methods.Extract_POS_Transaction(file, "{TARGET}") || methods.mtStockTake.RowCount() != 6) {
    std::fprintf(stderr, "the sale was not extracted whole\n");
    std::abort();
  }
  // Both sides write to the same path in turn, so each run clears its file and the next starts
  // without one. The removal is part of the timed work on both sides alike.
  QFile::remove(file);
}

void BM_Extract(benchmark::State& state) {
  SaleStores& stores = TheSaleStores();
  const QString file = stores.dir.path() + "/sale.csv";
  benchsize::AgainstFloor(state, "vs_demo_store", [&] { Extract(*stores.full, file); },
                          [&] { Extract(*stores.demo, file); });
  state.SetLabel("one sale among 1,000,000 permanent sales, against the same sale on the demo store");
}
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 20);

struct ProductStore {
  QTemporaryDir dir;
  // Destroyed before dir, as in SaleStores, so the connection is gone when the folder is removed.
  std::unique_ptr<localserver::TServerMethods1> methods;

  ProductStore() {
    QElapsedTimer timer;
    timer.start();
    // Unlike the sale stores, this one gets no demo data: PlainSelect insists on exactly kProducts
    // rows in PRODUCT.
    auto db = benchstore::OpenIndexedCopy(dir.path() + "/products.fdb", "bench_ls_products", true);
    // The catalogue goes in first, so that the products refer to rows already there.
    Exec(*db, kCatalogueBlock);
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE", "RELATEDSUPPP", "LOCATION"},
                         [&] { benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts); });
    db->QueltoDBConnection.Close();
    std::fprintf(stderr, "%d products made in %.3f s\n", kProducts, timer.elapsed() / 1000.0);
    methods = Methods(dir.path() + "/products.fdb");
  }
};

std::unique_ptr<ProductStore> gProductStore;

ProductStore& TheProductStore() {
  if (!gProductStore) gProductStore = std::make_unique<ProductStore>();
  return *gProductStore;
}

// The floor: the product rows of the export read plainly, every value touched.
void PlainSelect(ProductStore& store) {
  QSqlQuery q(store.methods->QueltoDBConnection.Db());
  // Has to be set before exec(). Qt then need not keep rows already passed, and the floor stays a
  // plain read.
  q.setForwardOnly(true);
  q.prepare("select PRODUCTID, PRODUCTNAME, INVDESCRIPTION, UNIT, SELPERKILOGRAM, CONSIGNMENT, VATINC, COSTPRICE, "
            "RETAILPRICE, WHOLESALE, OTHER, QUANTITY, QLOWWARNING, QLOWINDICATOR, MAXDISCOUNT, MINMARKUP, CATEGORIE, "
            "MAKERID, BOM, PERBARCODE, GUID, OTHER2, CASESIZE, MIN_QTY, MAX_QTY, ORDER_QTY, MIN_AMOUNT, MAX_AMOUNT, "
            "SELLBY_DAYS, USEBY_DAYS, BRAND, MODEL, COLOUR, \"SIZE\", FLAVOUR, ATT_1, ATT_2, ATT_3, ATT_4 from PRODUCT");
  if (!q.exec()) std::abort();
  int rows = 0;
  while (q.next()) {
    // 39 is the number of columns in the select above and must follow it. Turning each value into
    // text gives the floor the conversion a text export needs too, and DoNotOptimize keeps the
    // compiler from dropping the unused results.
    for (int c = 0; c < 39; ++c) benchmark::DoNotOptimize(q.value(c).toString());
    ++rows;
  }
  if (rows != kProducts) std::abort();
}

void ProductExport(ProductStore& store) {
  const QString file = store.dir.path() + "/products.csv";
  // The size is looked at only if the export reported success. At 100 bytes a product, 50,000
  // products must give at least 5,000,000 bytes, which catches a file that was cut short or holds
  // little more than a heading.
  if (!store.methods->ExportProducts(file) || QFileInfo(file).size() < qint64(kProducts) * 100) std::abort();
  QFile::remove(file);
}

void BM_ProductExport(benchmark::State& state) {
  ProductStore& store = TheProductStore();
  benchsize::AgainstFloor(state, "vs_plain_select", [&] { ProductExport(store); }, [&] { PlainSelect(store); });
  state.SetLabel("50,000 products to the product list, against a plain select of those rows");
}
BENCHMARK(BM_ProductExport)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

// The arguments free the stores while the program is still running normally. Resetting a pointer
// whose benchmark was filtered out does nothing.
QUELTO_BENCHMARK_MAIN(gSaleStores.reset(), gProductStore.reset())
