// Brenmoor's sales file of a month of 50,000 sales and 200,000 sold lines (2,000 products, each with a
// "Bar C" and a "Stock C" code), against the floor of a plain read of the same sale and line rows of the
// month, measured in the same run ("vs_plain_read"). Half the month lies in the current-period tables, half
// in the permanent ones, as after a cash-up in the middle of the month.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/fiscal/BrenmoorExport.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const int kSales = benchsize::Rows(50000, 1000);
const int kProducts = 2000;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (:i, 'Product ' || :i, mod(:i, 7));
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i, :i, '6001' || :i, 'Bar C');
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2 * :i + 1, :i, 'S' || :i, 'Stock C');
    i = i + 1;
  end
end)SQL";

// Sales of the month, 50 s apart from its first second, four lines each; every fifth line discounted.
const char* SalesBlock(bool permanent) {
  return permanent ? R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer; declare k integer; declare l integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, USERID, TOTAL, DISCOUNTED, GUID)
    values (:i, dateadd(:i * 50 second to timestamp '2026-12-01 00:00:00'), 'closed', 1 + mod(:i, 5), 46, 0, 'G' || :i);
    k = 0;
    while (k < 4) do begin
      l = 4 * :i + k;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, DISC)
      values (:l, 1 + mod(:l, 2000), 'Product', iif(mod(:l, 5) = 0, 1.5, 0));
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL)
      values (:l, :i, :l, 1 + mod(:l, 3), 11.5, 10);
      k = k + 1;
    end
    i = i + 1;
  end
end)SQL"
                   : R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer; declare k integer; declare l integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, COMMENT, USERID, TOTAL, DISCOUNTED, GUID)
    values (:i, dateadd(:i * 50 second to timestamp '2026-12-01 00:00:00'), 'closed', 1 + mod(:i, 5), 46, 0, 'G' || :i);
    k = 0;
    while (k < 4) do begin
      l = 4 * :i + k;
      insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, DISC)
      values (:l, 1 + mod(:l, 2000), 'Product', iif(mod(:l, 5) = 0, 1.5, 0));
      insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL)
      values (:l, :i, :l, 1 + mod(:l, 3), 11.5, 10);
      k = k + 1;
    end
    i = i + 1;
  end
end)SQL";
}

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  brenmoor::RExportSettings settings;

  Store() {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", "bench_brenmoor_export");
    QElapsedTimer timer;
    timer.start();
    benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
    benchstore::FillInBlocks(*db, SalesBlock(true), 1, kSales / 2);
    benchstore::FillInBlocks(*db, SalesBlock(false), kSales / 2 + 1, kSales);
    std::fprintf(stderr, "%d sales with %d lines made in %.3f s\n", kSales, 4 * kSales, timer.elapsed() / 1000.0);
    settings.Folder = dir.path() + "/export/";
    settings.BranchCode = "BR07";
    settings.BranchNumber = "0042";
    settings.VatRate = "15";
    settings.Day = QDate(2026, 12, 31);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the program ends, with its folder.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

const QDateTime kStart(QDate(2026, 12, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 12, 31), QTime(23, 59, 59));

// The floor: the sale and line rows of the month read plainly, every value touched.
void PlainRead(Store& store) {
  store.db->MainTransaction.StartTransaction();
  qint64 rows = 0;
  for (const char* tables : {"OPENTABLETEMP o join SOLDLINKSTEMP l on l.OPENTABLEID = o.OPENTABLEID join "
                             "PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID",
                             "OPENTABEL o join SOLDLINKS l on l.OPENTABLEID = o.OPENTABLEID join "
                             "PRODUCTSSOLD p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID"}) {
    QSqlQuery q(store.Sql());
    q.setForwardOnly(true);
    q.prepare(QString("select o.GUID, o.INVDATESTAMP, o.OPENTABLEID, o.TOTAL, o.DISCOUNTED, o.USERID, o.COMMENT, "
                      "l.QUANTITY, l.TOTAL, l.EXCL, p.DISC, p.PRODUCTID from %1 where o.INVDATESTAMP between ? and ?")
                  .arg(tables));
    q.addBindValue(kStart);
    q.addBindValue(kEnd);
    if (!q.exec()) std::abort();
    while (q.next()) {
      for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(q.value(c));
      ++rows;
    }
  }
  store.db->MainTransaction.Commit();
  if (rows != 4 * kSales) {
    std::fprintf(stderr, "plain read: %lld rows\n", static_cast<long long>(rows));
    std::abort();
  }
}

void SalesFile(Store& store) {
  store.db->MainTransaction.StartTransaction();
  const QString file = brenmoor::WriteSalesFile(store.Sql(), store.settings, kStart, kEnd);
  store.db->MainTransaction.Commit();
  if (file.isEmpty() || QFileInfo(file).size() < 4 * kSales * 40) {
    std::fprintf(stderr, "sales file: %s\n", qPrintable(file));
    std::abort();
  }
  QFile::remove(file);
}

void BM_BrenmoorSalesFileOfAMonth(benchmark::State& state) {
  Store& store = TheStore();
  benchsize::AgainstFloor(state, "vs_plain_read", [&] { SalesFile(store); }, [&] { PlainRead(store); });
  state.SetLabel("50,000 sales and 200,000 lines to the file, against a plain read of those rows");
}
BENCHMARK(BM_BrenmoorSalesFileOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
