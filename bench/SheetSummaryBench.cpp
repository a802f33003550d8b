// The Stock Adjustments screen's Summary tab: one day's sheets and their closing cost and cost variance,
// read in a store of 5,000 sheets and 1,000,000 lines, against the same day read in a store holding that
// day's sheets only. The sheets are found through the index on their creation time and their lines through
// the line index by sheet, so "vs_day_only" stays near 1 however many sheets and lines the store holds.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include "pos/stockcounts/StockSheetReport.h"
#include "shared/FDConnection.h"

namespace {

const int kSheets = benchsize::Rows(5000, 100);
const int kLinesPerSheet = benchsize::Rows(200, 20);
const int kDaySheets = 20;  // the last sheets, made on the day read
const QDate kDay(2026, 3, 20);

// Sheets first_id..last_id: the last kDaySheets of the big store on the day, the others a day each before.
const char* kSheetsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, total integer = ?,
  day_sheets integer = ?, per_sheet integer = ?) as
declare s integer;
declare l integer;
declare made timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    made = iif(s > total - day_sheets, timestamp '2026-03-20 09:00:00',
               dateadd(-(total - day_sheets - s + 1) day to timestamp '2026-03-19 09:00:00'));
    insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, HIDESTOCKTAKE,
                            LOCKSTOCKTAKE, DATE_STOCKTAKE, DATE_CALCULATE)
    values (:s, 'Count ' || :s, 'qtyStockTake', 'Complete', 'MAIN STORE', false, true, :made, :made);
    l = 0;
    while (l < per_sheet) do begin
      insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QUANTITY, QTYOLD, QTYVAR,
                                  PRODCOSTNEW, ADDDATE)
      values (:s * 1000 + :l, :s, :l + 1, 'Product ' || (:l + 1), 5, 5, 4, 1, 2.5, :made);
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_summary_big" : "bench_summary_day", true);
    const int first = big ? 1 : kSheets - kDaySheets + 1;
    for (int from = first; from <= kSheets; from += 250) {
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), kSheetsBlock,
              {from, std::min(kSheets, from + 249), kSheets, kDaySheets, kLinesPerSheet});
      db->MainTransaction.Commit();
    }
  }
  int Summary() {
    db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(), stockcounts::SheetSummarySql(),
                          {QDateTime(kDay, QTime(0, 0)), QDateTime(kDay.addDays(1), QTime(0, 0))});
    int rows = 0;
    while (q.next()) ++rows;
    q.finish();
    db->MainTransaction.Commit();
    return rows;
  }
};

void BM_SheetSummary(benchmark::State& state) {
  static Store big(true);
  static Store day(false);
  if (big.Summary() != kDaySheets || day.Summary() != kDaySheets) state.SkipWithError("the day's sheets are not listed");
  benchsize::AgainstFloor(
      state, "vs_day_only", [] { big.Summary(); }, [] { day.Summary(); });
  state.SetItemsProcessed(state.iterations() * kDaySheets);
}
BENCHMARK(BM_SheetSummary)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
