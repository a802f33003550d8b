// A scan on the sales screen's scan tab in a store of 100,000 products with 200,000 item codes: a code
// found and rung up, a price-embedded barcode decoded and rung up, and a code that is not there (three
// look-ups and the notice). Each run reports its time per scan ("ms_per_scan") and "ratio_to_small_store",
// its time against the same scan of a found code measured in the same run on the store before it was
// filled.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Runs(100000, 88000);
// The scanned product is 87654; a quick run fills only the thousand products below the last.
const int kFirstFilled = kProducts - benchsize::Rows(99900, 1000) + 1;

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3, PERBARCODE)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', 100000, 0, 1, 10, 'yes', 'no',
      'no', true, 'standard', true);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 5, '0'));
    i = i + 1;
  end
end)SQL";

struct Till {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  double smallStoreSeconds = 0;

  Till() {
    db = benchtill::OpenStoreCopy(dir, "scan");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "insert into PERBARCODE (PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE) "
                   "values (-1, '21', 5, 5, 'price')");
    ExecSql(Sql(), kProductsBlock, {1, 100});
    db->MainTransaction.Commit();

    platform::Dialogs::Install(std::make_unique<BenchDialogs>("TNotFoundForm"));
    benchtill::StartSalesScreen(dir, main, cash);
    cash->resize(1024, 768);
    cash->show();
    cash->PageControl->setCurrentWidget(cash->TabSheet14);

    Scan("6000000042");  // warm up
    smallStoreSeconds = SecondsPerScan("6000000042", 40, 1);

    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    for (int from = kFirstFilled; from <= kProducts; from += 20000)
      ExecSql(Sql(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products and %d codes made in %.3f s\n", kProducts, 2 * kProducts,
                 timer.elapsed() / 1000.0);
    // The new rows' pages read once, as a till that has been selling has them.
    for (const char* code : {"6000087654", "2187654012349", "2100000012349"}) Scan(code);
  }

  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  void Scan(const QString& code) {
    cash->CodeEdit->setText(code);
    cash->BarcodeEditReturn(false);
  }

  // Seconds of one scan of `code`, which must leave `lines` sale lines on an empty sale.
  double SecondsPerScan(const QString& code, int runs, int lines) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      cash->ProductsSold.clear();
      QElapsedTimer timer;
      timer.start();
      Scan(code);
      total += timer.nsecsElapsed() / 1e9;
      if (cash->ProductsSold.size() != lines) std::abort();
    }
    return total / runs;
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Till> gTill;

Till& TheTill() {
  if (!gTill) gTill = std::make_unique<Till>();
  return *gTill;
}

void Run(benchmark::State& state, const QString& code, int lines) {
  Till& till = TheTill();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    till.cash->ProductsSold.clear();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    till.Scan(code);
    total += timer.nsecsElapsed() / 1e9;
    if (till.cash->ProductsSold.size() != lines) std::abort();
  }
  const double perScan = total / double(state.iterations());
  state.counters["ms_per_scan"] = perScan * 1000;
  state.counters["ratio_to_small_store"] = perScan / till.smallStoreSeconds;
}

void BM_ScanFound(benchmark::State& state) { Run(state, "6000087654", 1); }
void BM_ScanPriceBarcode(benchmark::State& state) { Run(state, "2187654012349", 1); }
// A scale barcode whose code part is on no product: the code, then both code lengths, looked up.
void BM_ScanNotFound(benchmark::State& state) { Run(state, "2100000012349", 0); }
BENCHMARK(BM_ScanFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPriceBarcode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNotFound)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
