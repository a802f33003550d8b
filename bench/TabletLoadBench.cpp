// The store's package of 50,000 products loaded into a new tablet file, against the floor of a plain
// insert of the same rows with bound values into an empty file in one transaction. The counter "ratio"
// is the load's time over the floor's (at most 1.5).
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "testsupport/ZipFiles.h"
#include "warehouse/tablet/DMPOS.h"

namespace {

const int kProducts = benchsize::Rows(50000, 500);

// One generated row. Cost and Retail stay text so that the package and the floor's bound values
// are built from the same strings.
struct RProduct {
  int Id;
  QString Name, Category, Unit, Cost, Retail, Guid;
};

QList<RProduct> Products() {
  QList<RProduct> rows;
  for (int i = 1; i <= kProducts; ++i)
    rows.append({i, QString("Product %1").arg(i), "FOOD", "unit", "4.5", "9.99", QString("G-%1").arg(i)});
  return rows;
}

// PRODUCT.txt as the store's export writes it.
QString Package(const QString& folder, const QList<RProduct>& rows) {
  QByteArray text;
  // The first arg call fills %1 with the id, the second fills %2 to %7 in one pass. %2 stands
  // twice, so the name also becomes the description, just as FloorMs binds it twice. Values go in
  // unescaped, which works because the generated names contain no quote.
  for (const RProduct& p : rows)
    text += QString("INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME , INVDESCRIPTION , CATEGORIE , UNIT , QUANTITY , "
                    "COSTPRICE , RETAILPRICE , VATINC , GUID  ) VALUES ( %1 , '%2' , '%2' , '%3' , '%4' , 12 , %5 , %6 , "
                    "'yes' , '%7'  );\r\n")
                .arg(p.Id)
                .arg(p.Name, p.Category, p.Unit, p.Cost, p.Retail, p.Guid)
                .toUtf8();
  const QString file = folder + "/buttons.zip";
  QFile f(file);
  f.open(QIODevice::WriteOnly);
  f.write(testsupport::MakeZip({{"PRODUCT.txt", text}}));
  // The destructor of f closes the file on return, so the zip is written out before the caller
  // hands its path on.
  return file;
}

// The file and its connection are made before the timer starts; the prepare, the inserts and the
// single commit count as the floor's time.
double FloorMs(const QString& folder, const QList<RProduct>& rows) {
  QFile::remove(folder + "/floor.sqlite");
  warehouse::TDM1 dm;
  dm.Make_Connection(folder + "/floor.sqlite");
  QElapsedTimer timer;
  timer.start();
  QSqlQuery q(dm.Db());
  q.prepare("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, COSTPRICE, "
            "RETAILPRICE, VATINC, GUID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const RProduct& p : rows) {
    q.addBindValue(p.Id);
    q.addBindValue(p.Name);
    q.addBindValue(p.Name);
    q.addBindValue(p.Category);
    q.addBindValue(p.Unit);
    // The fixed 12 and the "yes" below repeat the literals in the package's statements, so both
    // sides are given the same rows.
    q.addBindValue(12);
    q.addBindValue(p.Cost);
    q.addBindValue(p.Retail);
    q.addBindValue("yes");
    q.addBindValue(p.Guid);
    q.exec();
  }
  q.finish();
  dm.CommitWork();
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_TabletPackageLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QList<RProduct> rows = Products();
  const QString package = Package(dir.path(), rows);
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration loads into a new file. dm lives inside the loop body, so the previous
    // iteration's object is gone before its file is removed here.
    QFile::remove(dir.path() + "/load.sqlite");
    warehouse::TDM1 dm;
    dm.Make_Connection(dir.path() + "/load.sqlite");
    state.ResumeTiming();
    QString message;
    QElapsedTimer timer;
    timer.start();
    if (!dm.SyncWithServer(message, package)) state.SkipWithError(message.toStdString().c_str());
    workMs += double(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    floorMs += FloorMs(dir.path(), rows);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  // Both sums cover the same iterations, so they divide directly: 600 ms of loads over 450 ms of
  // floors gives 1.33.
  state.counters["ratio"] = workMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_TabletPackageLoad)->Iterations(3)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
