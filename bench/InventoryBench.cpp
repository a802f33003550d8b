// The inventory screen in a store of 100,000 products with 200,000 item codes, 50,000 location rows and
// 1,000 suppliers: opening it on all products until its first page is drawn, as "vs_empty" against the
// same on the store before its products were made; and each total row (the rows listed, the whole stock),
// worked out off the screen's thread, as "vs_aggregate" against one plain aggregate of cost and retail value
// over the same products at their holdings (own quantity and location rows), run on the screen's. Each
// figure also prints its milliseconds ("ms"). Re-running the current search after a change (all products,
// one supplier's, a field search) is timed as "vs_empty" against the same on the store before its bulk
// was made, when it held one page of products.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "bench/BulkFill.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/catalogue/InventoryBulk.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "bench/BenchMain.h"

namespace {

const int kProducts = benchsize::Rows(100000, 5000);
const int kSuppliers = 1000;

const char* kSuppliersBlock = R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1000 + :i, 'Supplier ' || lpad(:i, 4, '0'));
    i = i + 1;
  end
  i = 1;
  while (i <= 50) do begin
    insert into MAKER (MAKERID, PRODUCER) values (:i, 'Make ' || :i);
    i = i + 1;
  end
end)SQL";

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3, MAKERID, CONSIGNMENT, BOM,
      PLINKEDFLAG)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'unit', mod(:i, 20), 0, 6, 10,
      iif(mod(:i, 2) = 0, 'yes', 'no'), 'no', 'no', true, 'standard', 1 + mod(:i, 50), 'no',
      iif(mod(:i, 10) = 0, 'yes', 'no'), false);
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1001 + mod(:i, 1000));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Bar C', '600' || lpad(:i, 7, '0'));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, :i, 'Stock C', lpad(:i, 6, '0'));
    if (mod(:i, 2) = 0) then
      insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, :i, 'Back', 3);
    i = i + 1;
  end
end)SQL";

// The floor: cost and retail value of the same products at their holdings (their own quantities and
// their location rows), summed plainly, without the split by kind and VAT.
const char* kPlainAggregate =
    "select count(*), sum(P.COSTPRICE * P.QUANTITY), sum(P.RETAILPRICE * P.QUANTITY) from PRODUCT P "
    "union all select 0, sum(P.COSTPRICE * L.QUANTITY), sum(P.RETAILPRICE * L.QUANTITY) "
    "from LOCATION L join PRODUCT P on P.PRODUCTID = L.TABLEID";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  std::unique_ptr<TViewPForm> screen;
  double emptyOpen = 0;

  Store() {
    db = benchtill::OpenStoreCopy(dir, "inventory");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kSuppliersBlock, {kSuppliers});
    db->MainTransaction.Commit();
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    benchtill::StartSalesScreen(dir, main, cash);
    platform::Registry().WriteBool("inventory", "viewall", true);

    Open();  // warm up
    emptyOpen = Average([this] { Open(); }, 10);
    // The searches' floor: the store before its bulk, holding one page of products, so that both sides
    // read and draw a page and the figure shows what the store's size adds.
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kProductsBlock, {1, kOnePage});
    // ... and the first supplier a page of them as well.
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) select -1, PRODUCTID, 1001 "
                   "from PRODUCT");
    db->MainTransaction.Commit();
    for (int m = 0; m < kSearchModes; ++m) emptySearch[m] = SearchAfterChange(m, 10);
    // The code-start search and the column sort on the same store of one page.
    emptyCodeStart = CodeStart(10);
    emptyColumnSort = ColumnSort(10);

    QElapsedTimer timer;
    timer.start();
    // The bulk is written without waiting for the disk at every page; what is measured after it runs with
    // the store's own write mode again. The switch reads the mode in a transaction of its own, so the
    // screens' open one is ended first.
    if (db->MainTransaction.Active()) db->MainTransaction.Commit();
    benchstore::WithAsyncWrites(db->QueltoDBConnection, [this] {
      db->MainTransaction.StartTransaction();
      for (int from = kOnePage + 1; from <= kProducts; from += 20000)
        ExecSql(Sql(), kProductsBlock, {from, std::min(kProducts, from + 19999)});
      db->MainTransaction.Commit();
    });
    db->MainTransaction.StartTransaction();
    std::fprintf(stderr, "store of %d products, %d codes, %d locations and %d suppliers made in %.3f s\n", kProducts,
                 2 * kProducts, kProducts / 2, kSuppliers, timer.elapsed() / 1000.0);
    Open();  // the new rows' pages read once
    Close();
  }

  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  void WaitTotals() {
    while (screen && screen->TotalsRunning() > 0) {
      QApplication::processEvents();
      QThread::usleep(200);
    }
  }
  // Opening on all products, until the first page is drawn; the totals that follow off the screen's
  // thread are waited for outside the time taken.
  void Open() {
    screen = std::make_unique<TViewPForm>();
    screen->resize(1024, 740);
    screen->show();
    screen->repaint();
    QApplication::processEvents();
  }
  void Close() {
    WaitTotals();
    screen.reset();
  }
  void GridTotals() {
    screen->ShowGridTotals();
    WaitTotals();
  }
  void StockTotals() {
    screen->ShowStockValueTotals();
    WaitTotals();
  }
  void Plain() {
    QSqlQuery q = ExecSql(Sql(), kPlainAggregate);
    int parts = 0;
    while (q.next()) ++parts;
    if (parts != 2) std::abort();
  }
  // Re-running the search of a mode after a change to a product, until the list is shown again (its
  // totals, off the screen's thread, waited for outside the time): all products, one supplier's, and
  // a field search on all products. The average of `runs`.
  static constexpr int kSearchModes = 3;
  static constexpr int kOnePage = inventory::TInventoryRows::kPageSize;
  double emptySearch[kSearchModes] = {};
  double SearchAfterChange(int mode, int runs) {
    Open();
    WaitTotals();
    switch (mode) {
      case 0: screen->ViewAllProducts(); break;
      case 1:
        screen->Comp_ComboBox->setCurrentIndex(0);  // "Supplier 0001"
        screen->ViewPerSupplier();
        break;
      default:
        screen->ViewAllProducts();
        // Every product's name starts so: a full page on both sides.
        screen->FieldBox->setCurrentText("PRODUCTNAME");
        screen->CompareBox->setCurrentText("=");
        screen->FieldSearchEdit->setText("product");
        screen->FindName();
        break;
    }
    WaitTotals();
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      ExecSql(Sql(), "update PRODUCT set COSTPRICE = COSTPRICE where PRODUCTID = ?", {1 + i});
      main->CommitWork();
      QElapsedTimer timer;
      timer.start();
      screen->sortSearch();
      screen->repaint();
      QApplication::processEvents();
      total += timer.nsecsElapsed() / 1e9;
      WaitTotals();
    }
    Close();
    return total / runs;
  }
  // The code-start search, the phrase search and the column sort, each until the list is drawn (their
  // totals, off the screen's thread, waited for outside the time); the average of `runs`. The code start
  // and the phrase match the same hundred-odd products on every store.
  double emptyCodeStart = 0, emptyColumnSort = 0;
  double Drawn(const std::function<void()>& work, int runs) {
    Open();
    WaitTotals();
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      QElapsedTimer timer;
      timer.start();
      work();
      screen->repaint();
      QApplication::processEvents();
      total += timer.nsecsElapsed() / 1e9;
      WaitTotals();
    }
    Close();
    return total / runs;
  }
  double CodeStart(int runs) {
    return Drawn([this] {
      screen->ItemEdit->setText("60000000");
      screen->FindByItemCode();
    }, runs);
  }
  double PhraseSearch(int runs) {
    return Drawn([this] {
      screen->PhraseEdit->setText("UCT 4242");
      screen->PhraseSearch();
    }, runs);
  }
  double ColumnSort(int runs) {
    return Drawn([this] {
      for (int c = 0; c < screen->DBGrid1->Columns.size(); ++c)
        if (screen->DBGrid1->Columns[c].FieldName == QLatin1String("QUANTITY")) screen->DBGrid1TitleClick(c);
    }, runs);
  }
  // The floor of the phrase search: a bare scan of the names for the same phrase.
  double NameScan(int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      QElapsedTimer timer;
      timer.start();
      QSqlQuery q = ExecSql(Sql(), "select count(*) from PRODUCT where lower(PRODUCTNAME) like ?", {"%uct 4242%"});
      if (!q.next()) std::abort();
      total += timer.nsecsElapsed() / 1e9;
    }
    return total / runs;
  }
  double Average(const std::function<void()>& work, int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
      QElapsedTimer timer;
      timer.start();
      work();
      total += timer.nsecsElapsed() / 1e9;
      Close();
    }
    return total / runs;
  }
};

// Freed before the application ends: its windows need it.
std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

void BM_OpenOnAllProducts(benchmark::State& state) {
  Store& s = TheStore();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    s.Open();
    total += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    s.Close();
    state.ResumeTiming();
  }
  const double each = total / double(state.iterations());
  state.counters["ms"] = each * 1000;
  state.counters["vs_empty"] = each / s.emptyOpen;
}

void RunTotals(benchmark::State& state, void (Store::*work)()) {
  Store& s = TheStore();
  s.Open();
  s.WaitTotals();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    (s.*work)();
    total += timer.nsecsElapsed() / 1e9;
  }
  const double each = total / double(state.iterations());
  double floor = 0;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer timer;
    timer.start();
    s.Plain();
    floor += timer.nsecsElapsed() / 1e9 / 5;
  }
  s.Close();
  state.counters["ms"] = each * 1000;
  state.counters["vs_aggregate"] = each / floor;
}

void BM_TotalsOfTheRowsListed(benchmark::State& state) { RunTotals(state, &Store::GridTotals); }
void BM_TotalsOfAllStock(benchmark::State& state) { RunTotals(state, &Store::StockTotals); }

void SearchAfterChange(benchmark::State& state, int mode) {
  Store& s = TheStore();
  double each = 0;
  // Each iteration opens the screen and runs the search five times; the figure is the runs' own time.
  for (auto _ : state) each = s.SearchAfterChange(mode, 5);
  state.counters["ms"] = each * 1000;
  state.counters["vs_empty"] = each / s.emptySearch[mode];
}
void BM_SortSearchAllProducts(benchmark::State& state) { SearchAfterChange(state, 0); }
void BM_SortSearchPerSupplier(benchmark::State& state) { SearchAfterChange(state, 1); }
void BM_SortSearchFieldSearch(benchmark::State& state) { SearchAfterChange(state, 2); }

// ---- The code-start search and the column sort against the store of one page ("vs_empty"); the phrase
// search against a bare scan of the names for the same phrase ("vs_scan") ----

void BM_CodeStartSearch(benchmark::State& state) {
  Store& s = TheStore();
  double each = 0;
  for (auto _ : state) each = s.CodeStart(5);
  state.counters["ms"] = each * 1000;
  state.counters["vs_empty"] = each / s.emptyCodeStart;
}
void BM_ColumnSort(benchmark::State& state) {
  Store& s = TheStore();
  double each = 0;
  for (auto _ : state) each = s.ColumnSort(5);
  state.counters["ms"] = each * 1000;
  state.counters["vs_empty"] = each / s.emptyColumnSort;
}
void BM_PhraseSearch(benchmark::State& state) {
  Store& s = TheStore();
  double each = 0;
  for (auto _ : state) each = s.PhraseSearch(5);
  state.counters["ms"] = each * 1000;
  state.counters["vs_scan"] = each / s.NameScan(5);
}

BENCHMARK(BM_OpenOnAllProducts)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_SortSearchAllProducts)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_SortSearchPerSupplier)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_SortSearchFieldSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_TotalsOfTheRowsListed)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_TotalsOfAllStock)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_CodeStartSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_PhraseSearch)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);
BENCHMARK(BM_ColumnSort)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

// The grouped item-code export of every product (its reads, the CSV lines and the file written), as
// "vs_plain_select" against reading the same products' codes in one plain select (goal: at most 1.5). Both
// sides run once before the timing, and the figure is the sum over five pairs: a single cold pair decides
// the ratio by the first pass's allocations and by whatever load the machine had for that second.
class SaveToDialogs : public BenchDialogs {
public:
  QString File;
  QString SaveFileName(const QString&, const QString&, const QString&) override { return File; }
};
void BM_ExportItemCodesGrouped(benchmark::State& state) {
  Store& s = TheStore();
  s.Open();
  s.WaitTotals();
  auto dialogs = std::make_unique<SaveToDialogs>();
  dialogs->File = s.dir.filePath("ItemCode_PerColumn_Export.csv");
  std::unique_ptr<platform::Dialogs> previous = platform::Dialogs::Install(std::move(dialogs));
  const auto exportCodes = [&] { s.screen->ExportItemCodes(true); };
  const auto plainSelect = [&] {
    QSqlQuery q = ExecSql(s.Sql(), "select P.PRODUCTNAME, B.\"TYPE\", B.BARCODE, P.GUID from PRODUCT P left join "
                                   "BARCODE B on B.PRODUCTID = P.PRODUCTID");
    QStringList codes;
    while (q.next()) codes << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
    if (codes.size() < kProducts) std::abort();
  };
  exportCodes();
  plainSelect();
  benchsize::AgainstFloor(state, "vs_plain_select", exportCodes, plainSelect);
  platform::Dialogs::Install(std::move(previous));
  s.Close();
}
BENCHMARK(BM_ExportItemCodesGrouped)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(benchsize::Once);

// ---- Upper- and lower-casing every product name: the products and 1,000,000 sold lines, as
// "vs_plain_update" against plain UPDATEs of the same rows and columns of the same four tables ----

const int kSoldLines = benchsize::Rows(1000000, 20000);

const char* kSoldBlock = R"SQL(execute block (n integer = ?, products integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (:i, 1 + mod(:i, :products),
      'Product ' || (1 + mod(:i, :products)));
    i = i + 1;
  end
end)SQL";

// The floor writes the names back in lower case, so that both sides store really changed values: a row
// written back unchanged costs Firebird far less than one whose value changes.
void PlainUpdates() {
  RunWriteUnit([](const QSqlDatabase& db) {
    ExecSql(db, "update PRODUCT set PRODUCTNAME = lower(PRODUCTNAME), INVDESCRIPTION = lower(INVDESCRIPTION), "
                "LOGDATE = ?",
            {QDateTime::currentDateTime()});
    ExecSql(db, "update GOODSRECIEVED set PRODUCTNAME = lower(PRODUCTNAME), DATALASTUPDATED = ?",
            {QDateTime::currentDateTime()});
    ExecSql(db, "update PRODUCTSSOLD set PRODUCTNAME = lower(PRODUCTNAME)");
    ExecSql(db, "update PRODUCTSSOLDTEMP set PRODUCTNAME = lower(PRODUCTNAME)");
  });
}

void BM_UpperCaseAllNames(benchmark::State& state) {
  Store& s = TheStore();
  static bool made = false;
  if (!made) {
    s.main->CommitWork();
    if (s.db->MainTransaction.Active()) s.db->MainTransaction.Commit();
    QElapsedTimer timer;
    timer.start();
    benchstore::WithAsyncWrites(s.db->QueltoDBConnection, [&] {
      s.db->MainTransaction.StartTransaction();
      ExecSql(s.Sql(), kSoldBlock, {kSoldLines, kProducts});
      s.db->MainTransaction.Commit();
    });
    std::fprintf(stderr, "%d sold lines made in %.3f s\n", kSoldLines, timer.elapsed() / 1000.0);
    made = true;
    timer.restart();
    inventory::ChangeProductNameCase(false);  // every row rewritten once before either side is timed
    std::fprintf(stderr, "names rewritten once in %.3f s\n", timer.elapsed() / 1000.0);
  }
  double total = 0, floor = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    inventory::ChangeProductNameCase(true);
    total += timer.nsecsElapsed() / 1e9;
    state.PauseTiming();
    timer.restart();
    PlainUpdates();
    floor += timer.nsecsElapsed() / 1e9;
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["ms"] = total / n * 1000;
  state.counters["vs_plain_update"] = total / floor;
}
BENCHMARK(BM_UpperCaseAllNames)->Unit(benchmark::kMillisecond)->Iterations(benchsize::Runs(3, 1));

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
