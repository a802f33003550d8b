// Adding a line to a purchase order as the order screen does it, without its widgets: the line written in
// one write unit through the one line writer (purchasing::AddOrderLine), then the order read back for the
// lines grid (purchasing::LoadOrderLines). Line 200 of an order in a store of 100,000 products and 50,000
// older documents, against line 1 of an order on the demo store, the two taking turns so that a moment of
// load touches both: "vs_demo_line_1" is the middle of those ratios. Each line finds its product by name,
// its order by GUID and the order's lines by their document, and the order comes back from its own lines,
// so the figure stays near 1 however big the store. (The order lists the screen also reloads hold the
// period's documents, whatever the order or the store.)
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <vector>

#include "datamanager/DemoStore.h"
#include "pos/core/DBGrid.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseOrders.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kDocuments = benchsize::Rows(50000, 500);
const int kLinesBefore = 199;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (100000 + :s, 'Product ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// Five years of documents of every kind, each with two lines, some within the lists' period.
const char* kDocumentsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, BOOKOUT_TYPE, GUID, SUPPLIERID, COST_TOTAL,
                         VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, SUPPLIER, STATUS, CREDIT, REFERENCE)
    values (:s, 1, current_date, current_time, iif(mod(:s, 3) = 0, 'purchase order', iif(mod(:s, 3) = 1,
            'branch transfer', 'moved')), '{OLD-' || :s || '}', -1, 100, 15, 'user',
            dateadd(-mod(:s, 1800) day to current_timestamp), current_timestamp, 'Corner Shop',
            iif(mod(:s, 5) = 0, 'pending', 'processed'), 'no', 'PO' || (10000 + :s));
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT, UNIQUE_JOB)
    values (2 * :s, :s, 100000 + mod(:s, 1000) + 1, 1, 2.5, 10, 'Product ' || (mod(:s, 1000) + 1), 'unit',
            '{OLD-' || :s || '}');
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT, UNIQUE_JOB)
    values (2 * :s + 1, :s, 100000 + mod(:s, 1000) + 2, 2, 2.5, 10, 'Product ' || (mod(:s, 1000) + 2), 'unit',
            '{OLD-' || :s || '}');
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString product;  // a product of the store for the lines of the demo store

  explicit Store(bool big) {
    // The demo's access codes are kept with the key of the program folder's own.
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    MakeInstallationSecrets();
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_po_lines_big" : "bench_po_lines_demo");
    FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
    if (big) {
      benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
      benchstore::FillInBlocks(*db, kDocumentsBlock, 1, kDocuments);
    }
    db->MainTransaction.StartTransaction();
    for (const char* g : {"GEN_BOOKOUT_BOOKOUTID", "GEN_BOOKOUTITEM_BOOKOUTITEM"})
      ExecSql(db->QueltoDBConnection.Db(), QString("alter sequence %1 restart with 1000000").arg(g));
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(), "select first 1 PRODUCTNAME from PRODUCT order by PRODUCTID");
    product = q.next() ? q.value(0).toString() : QStringLiteral("Demo product");
    q.finish();
    db->MainTransaction.Commit();
  }
};

Store& TheStore(bool big) {
  static Store bigStore(true);
  static Store demo(false);
  return big ? bigStore : demo;
}

// Line i of order `round`, a product of its own for each line of the big store.
purchasing::ROrderLineEntry Line(const QString& product, int round, int i) {
  purchasing::ROrderLineEntry e;
  e.Guid = QString("{ORDER-%1}").arg(round);
  e.PONumber = QString("PO9%1").arg(round, 5, 10, QLatin1Char('0'));
  e.Supplier = "DEMO SUPPLIER";
  e.Name = product;
  e.Category = "FOOD";
  e.Unit = "unit";
  e.VatInc = "yes";
  e.ItemType = "STOCK";
  e.Qty = 1 + i % 5;
  e.NetUnitCost = platform::Currency(2 + i % 9);
  e.UnitVat = platform::Currency::FromString(u"0.3");
  e.UnitRetail = platform::Currency(10);
  e.At = QDateTime(QDate(2026, 3, 20), QTime(10, 30));
  return e;
}

// The screen's add: the write unit, then the order read back for the grid.
double AddAndReload(Store& store, const purchasing::ROrderLineEntry& e) {
  dmDBConnection = store.db.get();
  return benchsize::Ms([&] {
    bool accepted = false;
    RunWriteUnit([&](const QSqlDatabase& db) { accepted = purchasing::AddOrderLine(db, e).Accepted; });
    if (!accepted) throw platform::Exception("line refused");
    TClientDataSet lines;
    purchasing::LoadOrderLines(store.db->QueltoDBConnection.Db(), e.PONumber, lines);
  });
}

void BM_PurchaseOrderLines(benchmark::State& state) {
  Store& big = TheStore(true);
  Store& demo = TheStore(false);
  static int round = 0;
  std::vector<double> ratios;
  double demoMs = 0, bigMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    // The big store's order holds 199 lines already.
    dmDBConnection = big.db.get();
    RunWriteUnit([&](const QSqlDatabase& db) {
      for (int i = 0; i < kLinesBefore; ++i)
        purchasing::AddOrderLine(db, Line(QString("Product %1").arg((round * 211 + i * 47) % kProducts + 1), round, i));
    });
    const double first = AddAndReload(demo, Line(demo.product, round, 0));
    state.ResumeTiming();
    const double last =
        AddAndReload(big, Line(QString("Product %1").arg((round * 211 + kLinesBefore * 47) % kProducts + 1), round,
                               kLinesBefore));
    ratios.push_back(last / first);
    demoMs += first;
    bigMs += last;
  }
  dmDBConnection = nullptr;
  std::sort(ratios.begin(), ratios.end());
  state.counters["demo_line_1_ms"] = demoMs / double(ratios.size());
  state.counters["line_200_ms"] = bigMs / double(ratios.size());
  state.counters["vs_demo_line_1"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_PurchaseOrderLines)->Iterations(15)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
