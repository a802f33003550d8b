// The stock item editor in a store of 100,000 products and 200,000 item codes, through the loopback server
// (every statement a round trip, as at a back-office PC of a store with a server PC): opening it for an
// invoice, loading a product of a supplier who holds all of them, a search by item code, and saving a
// product's new cost (its row, codes, discount, link and price line in one unit). Each reports
// "ratio_to_demo_store": its time against the same work on the demo store, measured in the same run before
// the store was filled. "Get next value" of a kind of code reports "ratio_to_plain_read": its time against
// reading that kind's codes.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "bench/DemoServerStore.h"
#include "bench/BenchDialogs.h"
#include "bench/BenchMain.h"
#include "datamanager/DemoStore.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"

namespace {

const int kProducts = benchsize::Runs(100000, 55000);  // the code search looks for product 54321

// Products of the demo supplier, each with a barcode and a numeric item code.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, supplier integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, ATT_3, PERBARCODE, BOM, CONSIGNMENT, SERIALNUMBER, QLOWWARNING)
    values (:i, 'Product ' || lpad(:i, 6, '0'), 'Product ' || :i, 'BAKERY', 'unit', 100, 0, 4, 10, 'yes', 'no',
      'standard', false, 'no', 'no', 'no', 'no');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, :supplier);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '700' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    i = i + 1;
  end
end)SQL";

struct Store : benchstore::TDemoServerStore {
  std::unique_ptr<TUpProdDBForm> editor;  // for the loads and searches
  int supplier = 0;
  double openDemo = 0, loadDemo = 0, searchDemo = 0, saveDemo = 0;
  int saves = 0;

  Store() : TDemoServerStore("bench_editor") { server.StartAndFill([this] { Fill(); }); }
  void Fill() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select SUPPLIERID from SUPPLIER where COMPANYNAME = 'DEMO SUPPLIER'");
    q.next();
    supplier = q.value(0).toInt();
    q.finish();
    editor = NewEditor();

    const int croissant = ProductNamed("Croissant");
    for (int i = 0; i < 3; ++i) OpenOnce();
    openDemo = Seconds([&] { OpenOnce(); }, 10);
    loadDemo = Seconds([&] { Load(croissant); }, 40);
    searchDemo = Seconds([&] { Search("6001000000035", croissant); }, 40);
    Load(croissant);
    saveDemo = Seconds([&] { SaveNewCost(); }, benchsize::Runs(40, 5));

    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.Commit();
    for (int from = 1000; from < 1000 + kProducts; from += 20000) {
      db->MainTransaction.StartTransaction();
      ExecSql(Sql(), kProductsBlock, {from, std::min(999 + kProducts, from + 19999), supplier});
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products and %d codes made in %.3f s\n", kProducts + 30, 2 * kProducts + 30,
                 timer.elapsed() / 1000.0);
    // The new rows' pages read once, as a store that has been working has them.
    editor = NewEditor();
    OpenOnce();
    Load(54321);
    Search("7000054321", 54321);
    Load(54321);
    SaveNewCost();
  }
  int ProductNamed(const QString& name) {
    QSqlQuery q = ExecSql(Sql(), "select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name});
    if (!q.next()) std::abort();
    return q.value(0).toInt();
  }
  std::unique_ptr<TUpProdDBForm> NewEditor() {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    return f;
  }
  static double Seconds(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) work();
    return timer.nsecsElapsed() / 1e9 / runs;
  }

  // The editor opened for an invoice, shown and closed again, as "Capture Invoice" does.
  void OpenOnce() {
    TUpProdDBForm f;
    stock::PrepareStockItemEditor(f, {stock::TEditorCaller::CaptureInvoice});
    f.show();
    f.close();
  }
  // The supplier and the product chosen in the two boxes.
  void Load(int product) {
    editor->CompNameBox->SetKeyValue(supplier);
    editor->CompNameBoxClick();
    editor->ProductBox->SetKeyValue(product);
    editor->ProductBoxClick();
    if (editor->ProductBox->KeyInt() != product || editor->New_Prod) std::abort();
  }
  // The loaded product saved with its cost a cent up or down, as from the invoice capture (no question).
  void SaveNewCost() {
    const double cost = editor->gProdCost + (++saves % 2 ? 0.01 : -0.01);
    editor->KostPriceEdit->setText(QString::number(cost, 'f', 4));
    editor->Curr1 = cost;
    if (!editor->Save_P(false)) std::abort();
  }
  void Search(const QString& code, int product) {
    editor->ToolButton8Click();
    if (!editor->GetProduct(code) || editor->ProductBox->KeyInt() != product) std::abort();
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void Run(benchmark::State& state, const std::function<void()>& work, double demo) {
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    work();
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["demo_store_ms"] = demo * 1000;
  state.counters["ratio_to_demo_store"] = each / demo;
}

void BM_OpenEditorForAnInvoice(benchmark::State& state) {
  Store& s = TheStore();
  Run(state, [&] { s.OpenOnce(); }, s.openDemo);
}
void BM_LoadAProductOfTheSupplierOf100000(benchmark::State& state) {
  Store& s = TheStore();
  Run(state, [&] { s.Load(54321); }, s.loadDemo);
}
void BM_ItemCodeSearchAmong200000Codes(benchmark::State& state) {
  Store& s = TheStore();
  Run(state, [&] { s.Search("7000054321", 54321); }, s.searchDemo);
}
void BM_SaveAProductAmong100000(benchmark::State& state) {
  Store& s = TheStore();
  s.Load(54321);
  Run(state, [&] { s.SaveNewCost(); }, s.saveDemo);
}
BENCHMARK(BM_SaveAProductAmong100000)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(2);
});
BENCHMARK(BM_OpenEditorForAnInvoice)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(2);
});
BENCHMARK(BM_LoadAProductOfTheSupplierOf100000)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(2);
});
BENCHMARK(BM_ItemCodeSearchAmong200000Codes)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(2);
});

// "Get next value" of the item codes against reading those 100,000 codes.
void BM_GetNextValueOf100000ItemCodes(benchmark::State& state) {
  Store& s = TheStore();
  static const double plain = [&] {
    return Store::Seconds(
        [&] {
          QSqlQuery q = ExecSql(s.Sql(), "select BARCODE from BARCODE where TYPE = 'Stock C'");
          int n = 0;
          while (q.next()) ++n;
          if (n < kProducts) std::abort();
        },
        5);
  }();
  double total = 0;
  for (auto _ : state) {
    s.editor->SCSCEdit->clear();
    QElapsedTimer timer;
    timer.start();
    s.editor->FillNextItemCode("Stock C");
    total += timer.nsecsElapsed() / 1e9;
    if (s.editor->SCSCEdit->text() != QString::number(999 + kProducts + 1)) std::abort();
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["plain_read_ms"] = plain * 1000;
  state.counters["ratio_to_plain_read"] = each / plain;
}
BENCHMARK(BM_GetNextValueOf100000ItemCodes)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(2);
});

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
