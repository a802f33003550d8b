// A month's hours and wages for 50 staff through the loopback server, in a store holding three years of
// their clock rows before it: the hours of the month per person and day ("Staff...") and each person's
// payslip of the month ("Pay Staff"). It reports "vs_month": its time against the same work on a store that
// holds that month only, the two stores taking turns. The clock rows are read by their date and person
// indexes, so the figure stays near 1 however many years the store has kept.
#include <QtCore/QElapsedTimer>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/DemoAndHistory.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/staff/PayWaiterU.h"

namespace {

const int kStaff = 50;
const int kHistoryRows = benchsize::Rows(kStaff * 3 * 365, 2000);
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// The month itself, the same in both stores: 50 staff paid by the hour, each with a shift on every day of
// the month and paid up to the day before it.
const char* kMonthBlock = R"SQL(execute block as
declare u integer;
declare d integer;
begin
  u = 0;
  while (u < 50) do begin
    insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE, HOURLYWAGE) values (5000 + :u, 'Staff', :u, true, 50);
    insert into LASTCLOCKED (USERID, CLOCKINDATE) values (5000 + :u, timestamp '2026-02-28 23:59:59');
    d = 0;
    while (d < 31) do begin
      insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME)
      values (5000 + :u, dateadd(:d day to timestamp '2026-03-01 08:00'), 450 + mod(:u, 30));
      d = d + 1;
    end
    u = u + 1;
  end
end)SQL";

// The three years before the month: a shift for every person on every day.
const char* kHistoryBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME)
    values (5000 + mod(:i, 50), dateadd(-1 - (:i / 50) day to timestamp '2026-03-01 08:00'), 480);
    i = i + 1;
  end
end)SQL";

struct Store : benchstore::TDemoAndHistory {
  Store()
      : TDemoAndHistory("bench_staff_hours", kMonthBlock, [](TdmDBConnection& full) {
          benchstore::FillInBlocks(full, kHistoryBlock, 0, kHistoryRows - 1);
          return QString("%1 clock rows before the month").arg(kHistoryRows);
        }) {}

  // The month's hours per person and day, and every person's payslip of the month; its time in seconds.
  static double Month(TdmDBConnection& db) {
    dmDBConnection = &db;
    QElapsedTimer timer;
    timer.start();
    db.MainTransaction.StartTransaction();
    const QSqlDatabase sql = db.QueltoDBConnection.Db();
    const QList<staff::RPersonHours> people = staff::HoursPerPerson(sql, kFrom, kTo);
    const QList<staff::RWorkedDay> days = staff::WorkedDays(sql, kFrom, kTo);
    platform::Currency wages;
    for (const staff::RPersonHours& p : people) wages += staff::WorkOutPayslip(sql, p.UserID, kTo).Earned;
    db.MainTransaction.Commit();
    if (people.size() < kStaff || days.size() < kStaff * 31 || wages == platform::Currency()) std::abort();
    return timer.nsecsElapsed() / 1e9;
  }
};

std::unique_ptr<Store> gStore;

void BM_MonthOfHoursAndWages(benchmark::State& state) {
  if (!gStore) gStore = std::make_unique<Store>();
  Store& s = *gStore;
  for (int i = 0; i < 2; ++i) {
    Store::Month(*s.demo);
    Store::Month(*s.full);
  }
  double month = 0, full = 0;
  for (auto _ : state) {
    month += Store::Month(*s.demo);
    full += Store::Month(*s.full);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = full / n * 1000;
  state.counters["month_only_ms"] = month / n * 1000;
  state.counters["vs_month"] = full / month;
  state.SetLabel("a month's hours and payslips of 50 staff among three years of clock rows");
}
BENCHMARK(BM_MonthOfHoursAndWages)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
