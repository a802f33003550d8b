// The shop documents (the variable parent and its variations) of 500 selected products against the same
// of 50, timed side by side in each iteration: the counter "vs_50" is the time per product of the larger
// publish over the smaller one's, and stays near 1 while building grows with the products alone.
#include "bench/BenchMain.h"

#include "pos/orders/EcomProducts.h"

namespace {

// Products of many colours, sizes and flavours, with repeats in other letter cases: the parent's option
// lists then have to tell many values apart.
QList<REcomProduct> Products(int count) {
  QList<REcomProduct> products;
  for (int i = 0; i < count; ++i) {
    REcomProduct p;
    p.pID = i + 1;
    p.pName = "Reef \"Tee\" caf\u00e9";
    p.pSku = QString("TEE-%1").arg(i);
    p.pPrice = "129.90";
    p.pspecial = i % 3 ? QString() : QString("99.00");
    p.qty = QString::number(i % 17);
    p.pColor = i % 2 ? QString("Colour %1").arg(i / 2) : QString("COLOUR %1").arg(i / 2);
    p.pSize = QString("Size %1").arg(i % 40);
    p.pFlavour = QString("Flavour %1").arg(i);
    p.pImage = QString("https://img.test/tee/%1.png").arg(i);
    p.pBrand = "Acme";
    p.pModel = "Reef";
    p.Cat1 = "Clothing";
    p.Cat2 = "Shirts";
    p.Cat3 = "Tees";
    products << p;
  }
  return products;
}

qsizetype Documents(const QList<REcomProduct>& products) {
  REcomTabSettings settings;
  settings.SendTag = true;
  const REcomProduct& first = products.first();
  const QString product = BuildEcomProductJSON("publish", "update", "variable", first.pName, first.pPrice,
                                               first.pspecial, first.pSku, first.pImage, "Saltwater", first.qty,
                                               products, settings);
  const QString variations = BuildEcomVariationsJSON("publish", "update", products, settings);
  return product.size() + variations.size();
}

void BM_EcomDocuments(benchmark::State& state) {
  const int kSmall = 50, kLarge = 500;
  const QList<REcomProduct> small = Products(kSmall), large = Products(kLarge);
  double smallMs = 0, largeMs = 0;
  for (auto _ : state) {
    smallMs += benchsize::Ms([&] { benchmark::DoNotOptimize(Documents(small)); });
    largeMs += benchsize::Ms([&] { benchmark::DoNotOptimize(Documents(large)); });
  }
  const double n = double(state.iterations());
  state.counters["us_per_product_50"] = smallMs * 1000 / kSmall / n;
  state.counters["us_per_product_500"] = largeMs * 1000 / kLarge / n;
  state.counters["vs_50"] = (largeMs / kLarge) / (smallMs / kSmall);
  state.SetItemsProcessed(state.iterations() * (kSmall + kLarge));
}
BENCHMARK(BM_EcomDocuments)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
