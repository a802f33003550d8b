// Showing a 50-line formula on the Manufacture screen's formula page (its lines with their current costs,
// the formula's settings and its totals) in a store of 100,000 products and 20,000 formulas of five lines
// each, against the same formula on the demo store holding only its own products ("vs_demo"). The lines are
// read along the formula's index and the total is summed over the formula's own lines, so the page costs
// the same however many formulas the store keeps.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <vector>

#include "pos/core/DBGrid.h"
#include "pos/purchasing/ManufactureRecords.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kFormulas = benchsize::Rows(20000, 200);
const int kLines = 50;
const int kShown = 1;  // the formula the page shows; the others are numbered after it

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Product ' || :s, 'FOOD', 10, 2.5 + mod(:s, 7), 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// Formulas 2 onwards, five lines each over the whole product range, one of them a cost line.
const char* kFormulasBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_USERID) values (:s + 1, 'Formula ' || :s, mod(:s, 1000) + 1, 1);
    l = 0;
    while (l < 5) do begin
      insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, FBOM_DESCRIPTION, FBOM_TYPE)
      values (1000 + 5 * :s + :l, :s + 1, iif(:l = 4, -1, mod(:s * 13 + :l * 997, 100000) + 1), 1 + :l, 2.5,
              'Line ' || :l, iif(:l = 4, 'variable cost', 'fixed cost'));
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_formula_big" : "bench_formula_demo");
    benchstore::FillInBlocks(*db, kProductsBlock, 1, big ? kProducts : kLines);
    if (big) benchstore::FillInBlocks(*db, kFormulasBlock, 1, kFormulas);
    // The shown formula: 45 products and 5 cost lines.
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_USERID, FOR_AUTOMAN_QTY, FOR_TRIGGERQTY) "
                   "values (?, 'Shown', 1, 1, 1, 0)",
            {kShown});
    for (int i = 0; i < kLines; ++i) {
      const bool costLine = i % 10 == 9;
      ExecSql(Sql(),
              "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, FBOM_DESCRIPTION, "
              "FBOM_TYPE) values (?, ?, ?, ?, 1.25, ?, ?)",
              {1 + i, kShown, costLine ? -1 : i + 1, 0.5 + i % 3, QString("Item %1").arg(i),
               costLine ? "variable cost" : "fixed cost"});
    }
    db->MainTransaction.Commit();
  }
  QSqlDatabase Sql() const { return db->QueltoDBConnection.Db(); }
};

// What the page does when the formula is chosen: its lines, its settings, its totals.
QString ShowFormula(Store& store) {
  store.db->MainTransaction.StartTransaction();
  TClientDataSet lines;
  manufacturing::LoadFormulaLines(store.Sql(), kShown, lines);
  const std::optional<manufacturing::RFormula> formula = manufacturing::ReadFormula(store.Sql(), kShown);
  const manufacturing::RFormulaTotals totals = manufacturing::FormulaTotals(lines);
  store.db->MainTransaction.Commit();
  return lines.RecordCount() == kLines && formula ? totals.CostText : QString();
}

void BM_FormulaPage(benchmark::State& state) {
  static Store big(true);
  static Store demo(false);
  if (ShowFormula(big).isEmpty() || ShowFormula(big) != ShowFormula(demo)) {
    state.SkipWithError("the two stores show different formulas");
    return;
  }
  // Each showing against the demo store's right beside it; the middle of the ratios, so that a moment of
  // load on a shared machine touches a run or two, never the middle.
  std::vector<double> vsDemo;
  double demoMs = 0;
  for (auto _ : state) {
    const double ms = benchsize::Ms([&] { benchmark::DoNotOptimize(ShowFormula(big)); });
    state.PauseTiming();
    const double floor = benchsize::Ms([&] { benchmark::DoNotOptimize(ShowFormula(demo)); });
    state.ResumeTiming();
    vsDemo.push_back(ms / floor);
    demoMs += floor;
  }
  std::sort(vsDemo.begin(), vsDemo.end());
  state.counters["demo_ms"] = demoMs / double(vsDemo.size());
  state.counters["vs_demo"] = vsDemo[vsDemo.size() / 2];
}
BENCHMARK(BM_FormulaPage)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
