// A save point of a 20-line tablet order (the first save of a new order, then a save after every line was
// raised) in a tablet file holding 50,000 products and 200,000 sold links, against the same saves in a file
// holding only the order's 20 products. The counter "ratio" is the full file's time over the empty one's
// (at most 1.5).
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "warehouse/tablet/TabletOrder.h"

namespace {

const int kProducts = benchsize::Rows(50000, 500);
const int kLinks = benchsize::Rows(200000, 2000);
const int kLines = 20;
const int kOrders = benchsize::Runs(20, 2);

void Exec(QSqlQuery& q, const QVariantList& values) {
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw std::runtime_error(q.lastQuery().toStdString());
}

// `products` products; `links` sold links over earlier orders of ten lines each, every product sold.
void Fill(warehouse::TDM1& dm, int products, int links) {
  QSqlDatabase db = dm.Db();
  QSqlQuery p(db), ps(db), sl(db), ot(db);
  p.prepare("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, COSTPRICE, RETAILPRICE, "
            "VATINC, SELPERKILOGRAM, GUID, ONHOLD) values (?, ?, ?, 'FOOD', 'unit', 4.5, 9.99, 'yes', 'no', ?, 'no')");
  for (int i = 1; i <= products; ++i) {
    const QString name = QString("Product %1").arg(i);
    Exec(p, {i, name, name, QString("G-%1").arg(i)});
  }
  ps.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, UNIT, CATEGORIE, "
             "RETAILPRICE, COSTPRICE, DISCOUNT, DISC, VATINC, PROD_GUID) values (?, ?, ?, ?, 'unit', 'FOOD', ?, 4.5, "
             "'no', 0, 'yes', ?)");
  ot.prepare("insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TABLENUMBER, INVREF) values (?, 'closed', 'T', 0)");
  sl.prepare("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, "
             "COMMENT) values (?, ?, ?, 1, 9.99, 9.99, 4.5, 'closed')");
  // Sold products at older prices, so a new line's look-up meets rows of its product it must pass over.
  const int soldProducts = products ? std::min(links, products * 2) : 0;
  for (int i = 1; i <= soldProducts; ++i) {
    const int pid = (i - 1) % products + 1;
    const QString name = QString("Product %1").arg(pid);
    Exec(ps, {i, pid, name, name, i <= products ? "8.99" : "7.99", QString("G-%1").arg(pid)});
  }
  for (int i = 1; i <= links; ++i) {
    if (i % 10 == 1) Exec(ot, {i / 10 + 1});
    Exec(sl, {i, i / 10 + 1, (i - 1) % soldProducts + 1});
  }
  dm.CommitWork();
}

// Time in ms of kOrders orders of kLines lines from products 1..kLines: the first save and one after raising
// every line.
double SaveMs(warehouse::TDM1& dm) {
  warehouse::TTabletOrder order(dm);
  order.SetVatVars();
  double ms = 0;
  for (int o = 0; o < kOrders; ++o) {
    order.NewT(false);
    order.ServerTableNum = "T1";
    for (int pid = 1; pid <= kLines; ++pid) order.Add_Product_To_Sale(pid, 1, -1, "", "Item", pid);
    QElapsedTimer timer;
    timer.start();
    if (!order.SaveButton(false)) throw std::runtime_error("the save did not store the order");
    for (int pid = 1; pid <= kLines; ++pid) order.Add_Product_To_Sale(pid, 1, -1, "", "Item", pid);
    if (!order.SaveButton(false)) throw std::runtime_error("the second save did not store the order");
    ms += double(timer.nsecsElapsed()) / 1e6;
  }
  return ms;
}

void BM_TabletSavePoint(benchmark::State& state) {
  QTemporaryDir dir;
  warehouse::TDM1 full, empty;
  full.Make_Connection(dir.path() + "/full.sqlite");
  empty.Make_Connection(dir.path() + "/empty.sqlite");
  Fill(full, kProducts, kLinks);
  Fill(empty, kLines, 0);
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    try {
      workMs += SaveMs(full);
      state.PauseTiming();
      floorMs += SaveMs(empty);
      state.ResumeTiming();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.counters["floor_ms"] = floorMs / double(std::max<int64_t>(1, state.iterations()));
  state.counters["ratio"] = floorMs > 0 ? workMs / floorMs : 0;
  state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}
BENCHMARK(BM_TabletSavePoint)->Iterations(3)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
