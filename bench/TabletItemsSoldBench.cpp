// The items-sold extraction of the last 10 days: 2,000 sales among 200,000 in the tablet file, against the
// floor of the same 2,000 sales alone in a file of their own. The counter "ratio" is the extraction's time
// over the floor's (at most 1.5): the query reads only the sales it returns.
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/ItemsSoldUpload.h"

namespace {

const int kSales = benchsize::Rows(200000, 2000);
const int kRecent = benchsize::Rows(2000, 200);
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0, 0));

// A tablet file holding the newest `pCount` of the sales; the last kRecent of them lie in the last 10 days.
void Fill(warehouse::TDM1& dm, const QString& file, int pCount) {
  QFile::remove(file);
  dm.Make_Connection(file);
  QSqlDatabase db = dm.Db();
  for (int p = 1; p <= 100; ++p) {
    dm.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE) values (?, ?, 9.99)", {p, QString("P %1").arg(p)});
    dm.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, 'Bar C', ?)",
            {p, p, QString("600%1").arg(p)});
  }
  QSqlQuery sale(db), product(db), link(db), pay(db);
  sale.prepare("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, TOTAL, TABLEVAT, DISCOUNTED, "
               "INVDATESTAMP, LASTUPDATE, LOCATION) values (?, ?, 'closed', ?, 19.98, 2.6, 0, ?, ?, '')");
  product.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, UNIT, CATEGORIE, PROD_GUID) "
                  "values (?, ?, 'P', 'unit', 'FOOD', 'PG')");
  link.prepare("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT) "
               "values (?, ?, ?, 2, 19.98, 17.38, 10, 'closed')");
  pay.prepare("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, 'Cash', 19.98, '')");
  const int older = kSales - kRecent;
  for (int i = kSales - pCount; i < kSales; ++i) {
    // Older sales a minute apart before the 10 days, the recent ones spread over them.
    const QDateTime at = i < older ? kNow.addDays(-11).addSecs(-60LL * (older - i))
                                   : kNow.addSecs(-qint64(10 * 86400) * (kSales - i) / (kRecent + 1));
    const QString stamp = warehouse::TabletStamp(at);
    for (const auto& [q, values] : std::initializer_list<std::pair<QSqlQuery*, QVariantList>>{
             {&sale, {i, QString("G-%1").arg(i), i, stamp, stamp}},
             {&product, {i, i % 100 + 1}},
             {&link, {i, i, i}},
             {&pay, {i, i}}}) {
      for (const QVariant& v : values) q->addBindValue(v);
      if (!q->exec()) throw platform::Exception("fill failed");
    }
  }
  warehouse::EnsureItemsSoldIndexes(db);
  dm.CommitWork();
}

double ExtractMs(warehouse::TDM1& dm, int& lines) {
  QElapsedTimer timer;
  timer.start();
  const QStringList out = warehouse::ItemsSoldLines(dm.Db(), warehouse::ItemsSoldQuery(),
                                                    {warehouse::TabletStamp(kNow.addDays(-10))});
  lines = int(out.size()) - 1;
  return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ItemsSoldExtract(benchmark::State& state) {
  QTemporaryDir dir;
  warehouse::TDM1 big, alone;
  Fill(big, dir.path() + "/big.sqlite", kSales);
  Fill(alone, dir.path() + "/alone.sqlite", kRecent);
  double workMs = 0, floorMs = 0;
  for (auto _ : state) {
    int bigLines = 0, aloneLines = 0;
    workMs += ExtractMs(big, bigLines);
    state.PauseTiming();
    floorMs += ExtractMs(alone, aloneLines);
    if (bigLines != kRecent || aloneLines != kRecent) state.SkipWithError("the 10 days were not extracted whole");
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["ratio"] = workMs / floorMs;
  state.SetItemsProcessed(state.iterations() * kRecent);
}
BENCHMARK(BM_ItemsSoldExtract)->Iterations(5)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
