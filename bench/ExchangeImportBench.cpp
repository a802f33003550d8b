// An exchange file of 10,000 goods rows over 1,000 products imported into a store that has those products:
// the rows' keys looked up, then each row its product updated with its codes, its register line stored and
// posted once, its stock sheet line and its key, each row within a savepoint of its own, many to a commit.
// Each run is a new pass of the same file. Reported against the floor of the same 10,000 register lines
// inserted plainly, each committed on its own: the counter "vs_insert".
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "platform/Clock.h"
#include "pos/purchasing/ExchangeImport.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/StockServices.h"

namespace {

const int kRows = benchsize::Rows(10000, 200);
const int kProducts = benchsize::Rows(1000, 20);

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QList<purchasing::RPortItem> rows;
  int run = 0;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/exchange.fdb", "bench_exchange");
    dmDBConnection = db.get();
    db->MainTransaction.StartTransaction();
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    ExecSql(sql, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'ACME FOODS')");
    for (int p = 1; p <= kProducts; ++p)
      ExecSql(sql,
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, VATINC) "
              "values (?, ?, 'FOOD', 'unit', 0, 4, 10, 'yes')",
              {p, QString("Product %1").arg(p, 5, 10, QChar('0'))});
    db->MainTransaction.Commit();
    for (int i = 0; i < kRows; ++i) {
      purchasing::RPortItem r;
      r.PortGroup = "WEEK 12";
      r.ProductName = QString("Product %1").arg(1 + i % kProducts, 5, 10, QChar('0'));
      r.Supplier = "ACME FOODS";
      r.InvoiceNo = r.LinkToInvNo = QString("INV%1").arg(i / 10);
      r.CreditFlag = r.CreditNote = "no";
      r.ProductUnit = "unit";
      r.SelPerKilogram = "no";
      r.GoodsID = 100 + i;
      r.CostPrice = platform::Currency::FromString(u"4.5");
      r.RetailPrice = platform::Currency::FromString(u"10");
      r.Total = platform::Currency::FromString(u"45");
      r.Quantity = 10;
      r.Category = "FOOD";
      r.CaseSize = 1;
      r.ProdVAT = "yes";
      r.Barcode = QString("600%1").arg(1 + i % kProducts, 6, 10, QChar('0'));
      rows << r;
    }
  }

  void Import() {
    stock::TStockServices services(db->QueltoDBConnection, db->MainTransaction);
    purchasing::RImportOptions o;
    o.UserID = 1;
    o.Now = platform::Clock::Now().addSecs(++run);
    db->MainTransaction.StartTransaction();
    const purchasing::RImportPlan plan = purchasing::PlanImport(db->QueltoDBConnection.Db(), rows);
    const purchasing::RImportOutcome out =
        purchasing::ImportPortItems(db->QueltoDBConnection, db->MainTransaction, services, rows, plan, "INV0", o);
    if (!out.Error.isEmpty() || out.Imported != kRows) {
      std::fprintf(stderr, "import: %s (%d)\n", qPrintable(out.Error), out.Imported);
      std::abort();
    }
  }

  void PlainInserts() {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    for (const purchasing::RPortItem& r : rows) {
      db->MainTransaction.StartTransaction();
      stock::RGoodsLine l;
      l.NumberTyped = r.InvoiceNo;
      l.ProductName = r.ProductName;
      l.SupplierID = 1;
      l.CostPrice = r.CostPrice;
      l.Total = r.Total;
      l.Qty = r.Quantity;
      l.DateReceived = platform::Clock::Now();
      stock::InsertGoodsLine(sql, l);
      db->MainTransaction.Commit();
    }
  }
};

void BM_ExchangeImport(benchmark::State& state) {
  static Store store;
  benchsize::AgainstFloor(state, "vs_insert", [] { store.Import(); }, [] { store.PlainInserts(); });
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_ExchangeImport)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(2, 1));

}  // namespace

QUELTO_BENCHMARK_MAIN()
