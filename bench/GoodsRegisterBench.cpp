// The supplier-invoice register's "All" view and one supplier's view of a month, in a store of 200,000
// invoice lines of 1,000 suppliers over six years, against the same views on the demo store holding only
// that month's lines ("vs_demo"). The period is read along the invoice-date index, so a view costs what
// its month holds, however long the store has run.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "pos/core/DBGrid.h"
#include "pos/purchasing/GoodsRecievedViews.h"
#include "shared/FDConnection.h"

namespace {

const int kLines = benchsize::Rows(200000, 2000);
const int kSuppliers = benchsize::Rows(1000, 100);
const int kMonthLines = benchsize::Rows(3000, 300);
constexpr int kShownSupplier = 7;

const char* kSuppliersBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (:s, 'Supplier ' || :s, 'yes', 'yes');
    s = s + 1;
  end
end)SQL";

// Lines up to the month's count fall in March 2026; the others in the six years before it. Five lines to
// an invoice; every fifth invoice is a credit note.
const char* kLinesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, month_lines integer = ?,
    suppliers integer = ?) as
declare s integer;
declare d timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    if (s <= month_lines) then d = dateadd(mod(:s, 31) day to timestamp '2026-03-01 08:00:00');
    else d = dateadd(-(mod(:s, 2190) + 1) day to timestamp '2026-03-01 08:00:00');
    insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, LINKTOINVNO, DATERECEIVED, PRODUCTID, PRODUCTNAME,
      QUANTITY, BONUS, CREDITQTY, COSTPRICE, TOTAL, VAT, CREDITNOTE, CREDITFLAG, FWTM, CATEGORYID, USERID, PORTSTATUS)
    values (:s, mod(:s / 5, :suppliers) + 1, 'INV-' || (:s / 5), '', :d, 0, 'Item ' || mod(:s, 500), 2, 0, 0, 3.5, 7,
      1.05, iif(mod(:s / 5, 5) = 0, 'yes', 'no'), 'no', 'sav', 0, 1, 'NONE');
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_goods_big" : "bench_goods_demo");
    benchstore::FillInBlocks(*db, kSuppliersBlock, 1, kSuppliers);
    const int last = big ? kLines : kMonthLines;
    for (int from = 1; from <= last; from += 50000) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kLinesBlock, {from, std::min(last, from + 49999), kMonthLines, kSuppliers});
      db->MainTransaction.Commit();
    }
  }

  // The view's rows and total, as the screen shows them.
  QString View(int pPlace) {
    db->MainTransaction.StartTransaction();
    purchasing::RGoodsRegisterState s;
    s.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    s.EndDate = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    s.SupplierID = kShownSupplier;
    s.place = pPlace;
    TClientDataSet out;
    purchasing::RegisterViews(db->QueltoDBConnection.Db()).Run(s, out);
    const purchasing::RRegisterTotals t = purchasing::RegisterViews::update_Totals(out, s);
    db->MainTransaction.Commit();
    return QString::number(out.RecordCount()) + " " + t.TotalIncl.Format(2);
  }
};

Store& Big() {
  static Store s(true);
  return s;
}
Store& Demo() {
  static Store s(false);
  return s;
}

void BM_GoodsRegisterMonth(benchmark::State& state) {
  const int place = int(state.range(0));
  if (Big().View(place) != Demo().View(place)) {
    state.SkipWithError("the two stores show different views");
    return;
  }
  benchsize::AgainstFloor(
      state, "vs_demo", [&] { benchmark::DoNotOptimize(Big().View(place)); },
      [&] { benchmark::DoNotOptimize(Demo().View(place)); });
}
// 2: every supplier's invoices of the month; 1: one supplier's.
BENCHMARK(BM_GoodsRegisterMonth)->Arg(2)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
