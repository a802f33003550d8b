// The stock movement summary of a year in a store of 20,000 products and 1,000,000 sold lines, against the
// same summary in a store of 200 of those products with their own lines only, per product ("vs_200_products",
// at most 1.5); and the re-calculation of 1,000 counts of one product that disagree with its running
// balance, against the plain update of those 1,000 lines ("vs_plain_update", at most 2). The re-calculation
// and the update are rolled back, so every run finds the same mismatches.
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "platform/Clock.h"
#include "pos/stockcounts/StockRecon.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(20000, 400);
const int kLines = benchsize::Rows(1000000, 20000);
const int kSmallProducts = benchsize::Rows(200, 20);
const int kMismatches = benchsize::Rows(1000, 50);
constexpr int kLinesPerSale = 5;
constexpr int kOpening = 1, kClosing = 2, kFirstRecount = 10;
constexpr int kRecalcProduct = 1;
const QDateTime kYearStart(QDate(2025, 1, 1), QTime(6, 0));
const QDateTime kYearEnd(QDate(2025, 12, 31), QTime(22, 0));

// Products :first to :last with an opening and a closing count line and one supplier invoice line each.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE,
      VATINC) values (:i, 'Product ' || lpad(:i, 6, '0'), 'C' || mod(:i, 40), 'unit', 100, 0, 4, 10, 'yes');
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, ADDDATE)
      values (:i * 2, 1, :i, 'Product ' || lpad(:i, 6, '0'), 100, 100, 0, '2025-01-01 06:00:00');
    insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, ADDDATE)
      values (:i * 2 + 1, 2, :i, 'Product ' || lpad(:i, 6, '0'), 90, 95, -5, '2025-12-31 22:00:00');
    insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, CREDITNOTE, QUANTITY, DATECREATED)
      values (:i, :i, 'Product ' || lpad(:i, 6, '0'), 'GRV-' || :i, 'no', 20, '2025-06-01 10:00:00');
    i = i + 1;
  end
end)SQL";

// Sales :first to :last of five lines each, spread over the year, each line one of the store's products.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, products integer = ?,
  sales integer = ?) as
declare i integer;
declare j integer;
declare p integer;
declare ts timestamp;
begin
  i = first_id;
  while (i <= last_id) do begin
    ts = dateadd(cast(:i as bigint) * 31500000 / sales second to timestamp '2025-01-01 07:00:00');
    insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT) values (:i, :ts, cast(:ts as date),
      'closed');
    j = 0;
    while (j < 5) do begin
      p = mod(:i * 5 + j, products) + 1;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (:i * 5 + :j, :p,
        'Product ' || lpad(:p, 6, '0'), 'FOOD');
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, INVDATE, COMMENT) values
        (:i * 5 + :j, :i, :i * 5 + :j, 1, 0, cast(:ts as date), 'closed');
      j = j + 1;
    end
    i = i + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  int products;

  Store(const QString& name, int pProducts, int pLines, bool pRecounts) : products(pProducts) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/" + name + ".fdb", "bench_recon_" + name);
    db->MainTransaction.StartTransaction();
    for (const auto& [id, sheetName, at] : {std::tuple{kOpening, "Opening", kYearStart}, {kClosing, "Closing", kYearEnd}})
      ExecSql(Db(),
              "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, "
              "DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP) values (?, ?, 'qtyStockTake', 'Complete', "
              "'MAIN STORE', ?, ?, ?)",
              {id, sheetName, at, at, at});
    db->MainTransaction.Commit();
    const int sales = pLines / kLinesPerSale;
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"PRODUCT", "TRACKQTYUPDATE", "GOODSRECIEVED", "OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS"}, [&] {
                           benchstore::FillInBlocks(*db, kProductsBlock, 1, products);
                           for (int from = 1; from <= sales; from += 10000) {
                             db->MainTransaction.StartTransaction();
                             ExecSql(Db(), kSalesBlock, {from, std::min(sales, from + 9999), products, sales});
                             db->MainTransaction.Commit();
                           }
                         });
    if (pRecounts) {
      // Recounts of one product through the year, each read as 50 where the balance before it differs.
      db->MainTransaction.StartTransaction();
      for (int k = 0; k < kMismatches; ++k) {
        const QDateTime at = kYearStart.addSecs(3600 + qint64(k) * 31000000 / kMismatches);
        ExecSql(Db(),
                "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, "
                "DATE_STOCKTAKE, DATE_CALCULATE, PROCESS_TIMESTAMP) values (?, ?, 'qtyStockTake', 'Complete', "
                "'MAIN STORE', ?, ?, ?)",
                {kFirstRecount + k, QString("Recount %1").arg(k), at, at, at});
        ExecSql(Db(),
                "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYOLD, QTYVAR, "
                "COSTPRICE, ADDDATE) values (?, ?, ?, 'Product 000001', 50, 1000, -950, 200, ?)",
                {5000000 + k, kFirstRecount + k, kRecalcProduct, at});
      }
      db->MainTransaction.Commit();
    }
  }
  QSqlDatabase Db() { return db->QueltoDBConnection.Db(); }

  // The year's summary, per product.
  double SummaryMsPerProduct() {
    db->MainTransaction.StartTransaction();
    stockcounts::RRows rows;
    const double ms = benchsize::Ms([&] {
      rows = stockcounts::RunMovementSummary(Db(), stockcounts::ReconPeriod(Db(), kOpening, kClosing, QDate(2026, 1, 5)));
    });
    db->MainTransaction.Commit();
    if (rows.Rows.size() != products) {
      std::fprintf(stderr, "%d summary rows of %d products\n", int(rows.Rows.size()), products);
      std::abort();
    }
    return ms / products;
  }
  // The product's detail, read once: the re-calculation works from it.
  stockcounts::RRows detail;
  template <class Work>
  double InUnitMs(Work&& work) {
    db->MainTransaction.StartTransaction();
    const double ms = benchsize::Ms([&] { work(detail); });
    db->MainTransaction.Rollback();
    return ms;
  }
  double RecalcMs() {
    int rewritten = 0;
    const double ms =
        InUnitMs([&](const stockcounts::RRows& detail) { rewritten = stockcounts::RecalculateMovement(Db(), detail); });
    if (rewritten < kMismatches) {
      std::fprintf(stderr, "%d of %d counts rewritten\n", rewritten, kMismatches);
      std::abort();
    }
    return ms;
  }
  // The same lines' count columns set by key through one prepared statement.
  double UpdateMs() {
    return InUnitMs([&](const stockcounts::RRows&) {
      QSqlQuery q(Db());
      q.prepare("update TRACKQTYUPDATE set QTYOLD = ?, QTYTOLD = ?, QTYVAR = ?, COSTNEG = 0, COSTPOS = ? where "
                "TRACKQTYID = ?");
      for (int k = 0; k < kMismatches; ++k) {
        q.addBindValue(k);
        q.addBindValue(k);
        q.addBindValue(50 - k);
        q.addBindValue(QStringLiteral("4.0000"));
        q.addBindValue(5000000 + k);
        if (!q.exec()) std::abort();
      }
    });
  }
};

std::unique_ptr<Store> gLarge, gSmall;

void Fill() {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
  if (gLarge) return;
  gLarge = std::make_unique<Store>("large", kProducts, kLines, true);
  gLarge->db->MainTransaction.StartTransaction();
  gLarge->detail =
      stockcounts::RunMovementDetail(gLarge->Db(), QDate(2025, 1, 1), QDate(2025, 12, 31), "Product 000001");
  gLarge->db->MainTransaction.Commit();
  // The small store: its products sell as often as the large store's do.
  gSmall = std::make_unique<Store>("small", kSmallProducts, int(qint64(kLines) * kSmallProducts / kProducts), false);
}

void BM_SummaryOfAYear(benchmark::State& state) {
  Fill();
  gLarge->SummaryMsPerProduct();
  gSmall->SummaryMsPerProduct();
  benchsize::AgainstTimedFloor(
      state, "floor_ms_per_product", "vs_200_products", [] { return gLarge->SummaryMsPerProduct(); },
      [] { return gSmall->SummaryMsPerProduct(); });
}
BENCHMARK(BM_SummaryOfAYear)->Name("Summary")->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

void BM_Recalc(benchmark::State& state) {
  Fill();
  gLarge->RecalcMs();
  gLarge->UpdateMs();
  benchsize::AgainstTimedFloor(
      state, "floor_ms", "vs_plain_update", [] { return gLarge->RecalcMs(); }, [] { return gLarge->UpdateMs(); });
}
BENCHMARK(BM_Recalc)->Name("Recalc")->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gLarge.reset(); gSmall.reset())
