// The catalogue's cloud maintenance on a large store. "Sync Vosk With POS" audits 100,000 products on a
// worker, against 100,000 plain audit-row inserts in one transaction ("vs_plain_insert"). The orphan clean-up
// with its invoice repair among 1,000,000 sold lines of 200,000 balanced, paid sales, against deleting the
// orphans' lines and sold products by key ("vs_by_key"). The store is filled as one made before the
// clean-up queue, which the upkeep step then makes and seeds; each run then gets 1,000 orphan lines as a
// store does: half from sales whose header and payment were deleted, half written without a header.
// Set-up messages go to stderr; stdout carries Google Benchmark's output only.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <QtSql/QSqlError>
#include <cstdio>

#include "datamanager/CleanupQueue.h"
#include "datamanager/IndexStep.h"
#include "platform/Clock.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/catalogue/CloudCatalogue.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 2000);
const int kSales = benchsize::Rows(200000, 2000);  // five lines each
const int kOrphans = benchsize::Rows(1000, 50);
constexpr int kOrphanBase = 50000000;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
                         VATINC, PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 17), 0, 4, 10, 'yes', false);
    insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (:i, :i, '6001' || :i, 'Bar C');
    i = i + 1;
  end
end)SQL";

// Sale i: five lines of 2.00, total 10.00, paid by card.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
declare j integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into OPENTABEL (OPENTABLEID, COMMENT, TOTAL, DISCOUNTED, INVDATESTAMP, OPENTABLEDATE, USERID)
    values (:i, 'closed', 10, 0, '2026-03-19 12:00:00', '2026-03-19', 1);
    insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (:i, :i, 10, 'Card');
    j = 0;
    while (j < 5) do begin
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (:i * 5 + :j, 1, 'Product 1');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL)
      values (:i * 5 + :j, :i, :i * 5 + :j, 1, 2);
      j = j + 1;
    end
    i = i + 1;
  end
end)SQL";

// Orphans first_id to last_id: the first half sold, with header and payment, in one transaction; their
// headers and payments deleted in the next, as an invoice deletion does; the second half written without
// a header.
const char* kOrphanSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into OPENTABEL (OPENTABLEID, COMMENT, TOTAL, DISCOUNTED, INVDATESTAMP, OPENTABLEDATE, USERID)
    values (:i, 'closed', 2, 0, '2026-03-19 12:00:00', '2026-03-19', 1);
    insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (:i, :i, 2, 'Card');
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (:i, 1, 'Product 1');
    insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:i, :i, :i, 1, 2);
    i = i + 1;
  end
end)SQL";

const char* kDeleteHeadersBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
begin
  delete from PAYMENT where OPENTABLEID between :first_id and :last_id;
  delete from OPENTABEL where OPENTABLEID between :first_id and :last_id;
end)SQL";

const char* kOrphansBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (:i, 1, 'Product 1');
    insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:i, -:i, :i, 1, 2);
    i = i + 1;
  end
end)SQL";

// The clean-up queue's objects, dropped so that the store is filled as one made before it.
const char* const kQueueObjects[] = {"drop trigger CLEANUPQUEUE_OPENTABEL", "drop trigger CLEANUPQUEUE_SOLDLINKS",
                                     "drop trigger CLEANUPQUEUE_PRODUCTSSOLD", "drop trigger CLEANUPQUEUE_PAYMENT",
                                     "drop procedure CLEANUPQUEUE_CHECK", "drop table CLEANUPRUNS", "drop table CLEANUPQUEUE",
                                     "drop sequence GEN_CLEANUPQUEUE_CQ_ID"};

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store() {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_catalogue_maintenance");
    dmDBConnection = db.get();
    QElapsedTimer timer;
    timer.start();
    for (const char* drop : kQueueObjects) {
      db->MainTransaction.StartTransaction();
      ExecSql(Sql(), drop);
      db->MainTransaction.Commit();
    }
    benchstore::BulkFill(db->QueltoDBConnection, {"PRODUCT", "BARCODE", "OPENTABEL", "PAYMENT", "PRODUCTSSOLD", "SOLDLINKS"},
                         [&] {
                           benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
                           for (int from = 1; from <= kSales; from += 10000)
                             benchstore::FillInBlocks(*db, kSalesBlock, from, std::min(kSales, from + 9999));
                         });
    std::fprintf(stderr, "%d products, %d sales and %d sold lines made in %.3f s\n", kProducts, kSales, kSales * 5,
                 timer.elapsed() / 1000.0);
    timer.restart();
    if (!EnsureCleanupQueue(db->QueltoDBConnection, db->MainTransaction)) std::abort();
    std::fprintf(stderr, "clean-up queue made and seeded in %.1f s\n", timer.elapsed() / 1000.0);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
  void Orphans() {
    const int half = kOrphanBase + kOrphans / 2;
    benchstore::FillInBlocks(*db, kOrphanSalesBlock, kOrphanBase, half - 1);
    benchstore::FillInBlocks(*db, kDeleteHeadersBlock, kOrphanBase, half - 1);
    benchstore::FillInBlocks(*db, kOrphansBlock, half, kOrphanBase + kOrphans - 1);
  }
  void ClearAudit() {
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "delete from TRACKPRODUCT");
    db->MainTransaction.Commit();
  }
};

// Freed before the program ends, so that its folder is removed with it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// The floor: one plain audit-row insert per product, in one transaction.
void PlainInserts(Store& store) {
  store.db->MainTransaction.StartTransaction();
  QSqlQuery q(store.Sql());
  q.prepare("insert into TRACKPRODUCT (PTRACKID, TTYPE, DDATE, DTIME, TRANTIMESTAMP, DUSERID, PRODUCTID, SUPPID, "
            "PRODUCTNAME, PRODUCTNAMEOLD, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, QLOWINDICATOR, "
            "QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, MINMARKUP, MAXDISCOUNT, ITEMCODE) "
            "values (gen_id(GEN_TRACKPRODUCT_PTRACKID, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)");
  const QDateTime now = platform::Clock::Now();
  for (int i = 1; i <= kProducts; ++i) {
    const QString name = QString("Product %1").arg(i);
    const QVariantList values{"vosk sync", now.date(), now, now, 1, i, -1, name, name, QVariant(), "4.0000",
                              "10.0000", double(i % 17), 0.0, "unit", QVariant(), QVariant(), QVariant(), QVariant(),
                              QString("Category %1").arg(i % 40), "yes", QVariant(), QVariant(), QVariant(),
                              QString("6001%1").arg(i)};
    for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
    if (!q.exec()) {
      std::fprintf(stderr, "plain insert: %s\n", qPrintable(q.lastError().text()));
      std::abort();
    }
  }
  q.finish();
  store.db->MainTransaction.Commit();
}

void SyncVoskWithPOS(Store&) {
  int rows = 0;
  const QString error =
      RunWriteUnitOffThreadWaiting([&](TOffThreadUnit& unit) { rows = inventory::TrackEveryProduct(unit, 1); }, {});
  if (!error.isEmpty() || rows != kProducts) {
    std::fprintf(stderr, "sync: %s (%d rows)\n", qPrintable(error), rows);
    std::abort();
  }
}

void BM_SyncVoskWithPOSOf100000Products(benchmark::State& state) {
  Store& store = TheStore();
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.ClearAudit();
    state.ResumeTiming();
    measuredMs += benchsize::Ms([&] { SyncVoskWithPOS(store); });
    state.PauseTiming();
    store.ClearAudit();
    floorMs += benchsize::Ms([&] { PlainInserts(store); });
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_plain_insert"] = measuredMs / floorMs;
  state.SetLabel("a vosk sync audit row per product on a worker, against 100,000 plain audit-row inserts");
}
BENCHMARK(BM_SyncVoskWithPOSOf100000Products)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

// The clean-up as the cloud job runs it; `orphans` lines and as many sold products must go.
void Cleanup(int orphans) {
  accounting::RCleanup done;
  RunWriteUnit([&](const QSqlDatabase& db) { done = accounting::CleanUpQueued(db, 1.15, 1); });
  if (done.Gone != 2 * orphans || !done.Repairs.isEmpty()) {
    std::fprintf(stderr, "clean-up: %d rows gone, %d sales repaired\n", done.Gone, int(done.Repairs.size()));
    std::abort();
  }
}

// The floor: the plain deletion by key, with the clean-up queue's triggers as quiet as the clean-up keeps
// them (what the floor deletes is not queued), so that it costs what it cost before the queue.
void ByKey(Store& store) {
  store.db->MainTransaction.StartTransaction();
  ExecSql(store.Sql(), "select rdb$set_context('USER_TRANSACTION', 'QUELTO_CLEANUP', '1') from RDB$DATABASE").next();
  ExecSql(store.Sql(), "delete from SOLDLINKS where PSLINKID between ? and ?", {kOrphanBase, kOrphanBase + kOrphans - 1});
  ExecSql(store.Sql(), "delete from PRODUCTSSOLD where PRODUCTSSOLDID between ? and ?",
          {kOrphanBase, kOrphanBase + kOrphans - 1});
  store.db->MainTransaction.Commit();
}

void BM_OrphanCleanupAmong1000000SoldLines(benchmark::State& state) {
  Store& store = TheStore();
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.Orphans();
    state.ResumeTiming();
    measuredMs += benchsize::Ms([&] { Cleanup(kOrphans); });
    state.PauseTiming();
    store.Orphans();
    floorMs += benchsize::Ms([&] { ByKey(store); });
    // What the floor's orphans queued is checked now, so that the next run starts as after a clean-up.
    Cleanup(0);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_by_key"] = measuredMs / floorMs;
  state.SetLabel("orphans and invoice repair in one unit, against deleting the orphans by key");
}
BENCHMARK(BM_OrphanCleanupAmong1000000SoldLines)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Quick() ? 1 : 3);

}  // namespace

QUELTO_BENCHMARK_MAIN(gStore.reset())
