// Rebuilding the grid, customer-invoice list and totals of a 200-line sale: it runs after every key press
// on the sales screen, so it must stay far below what a cashier notices.
#include "bench/BenchMain.h"

#include "pos/sales/OpenSale.h"

namespace {

TOpenSale MakeSale(int lines) {
  TOpenSale sale;
  sale.Settings = RSaleSettings::FromRates(15, 2, 10);
  sale.Settings.gBatchTracking = true;
  sale.Settings.gShowCase = true;
  sale.gCurrency.TheSymbol = "R";
  sale.VATReg = "yes";
  sale.fVatTag = "#";
  sale.TableDate = QDate(2024, 3, 5);
  sale.TableTime = QTime(14, 7, 9);
  for (int i = 0; i < lines; ++i) {
    // A mix of kinds: discounted, VAT-exempt and weighed lines among plain ones.
    sale.P_Real_Price = 5 + i % 37;
    sale.P_WTotal = sale.P_Real_Price;
    sale.P_Cost = 3;
    sale.P_Disc = i % 5 == 0 ? "yes" : "no";
    sale.P_P_Discount = i % 5 == 0 ? 10 : 0;
    sale.P_SWVAT = i % 7 == 0 ? "no" : "yes";
    sale.P_soldPKG = i % 11 == 0 ? "yes" : "no";
    sale.P_Weight = i % 11 == 0 ? 0.35 : 0;
    if (i % 11 == 0) sale.P_WTotal = sale.P_Real_Price * 0.35;
    sale.P_Unit = i % 11 == 0 ? "kg" : "unit";
    sale.P_Serial = "-1";
    sale.P_CaseSize = 6;
    const QString name = QString("Product %1 with a longer description").arg(i);
    sale.SetPDetails(1000 + i, 1 + i % 3, name, name, {}, QString::number(600100 + i), {}, RBatch{-1, {}, {}, 0},
                     false, {});
  }
  sale.DiscountTotal = platform::Currency(25);
  return sale;
}

void BM_AddAllToList(benchmark::State& state) {
  TOpenSale sale = MakeSale(int(state.range(0)));
  for (auto _ : state) {
    sale.AddAllToList();
    benchmark::DoNotOptimize(sale.TheTotalSales);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddAllToList)->Arg(20)->Arg(200);

// Entering one more item into a 200-line sale: the merge search runs over every line.
void BM_SetPDetailsInto200Lines(benchmark::State& state) {
  TOpenSale base = MakeSale(200);
  for (auto _ : state) {
    state.PauseTiming();
    TOpenSale sale = base;
    state.ResumeTiming();
    sale.P_Real_Price = sale.P_WTotal = 4;
    sale.SetPDetails(99999, 1, "New", "New", {}, "1", {}, RBatch{-1, {}, {}, 0}, false, {});
    benchmark::DoNotOptimize(sale.ProductsSold.size());
  }
}
BENCHMARK(BM_SetPDetailsInto200Lines);

}  // namespace

QUELTO_BENCHMARK_MAIN()
