// The client picker opening on 100,000 clients, against the floor of reading its first page, and a
// keystroke of its search; and the voucher entitlement of a client with 5,000 sales under 50 rules,
// against the same check of a client with one sale, measured in the same run.
#include "bench/BenchMain.h"
#include "bench/BenchClients.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <vector>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "platform/Clock.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/clients/ClientSearch.h"
#include "shared/FDConnection.h"

namespace {

const int kClients = benchsize::Rows(100000, 1000);
const int kSales = benchsize::Rows(5000, 100);

using benchclients::kFillClients;

const char* kFillSales = R"SQL(execute block (client integer = ?, first_id integer = ?, n integer = ?) as
declare i integer = 0;
begin
  while (i < n) do begin
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL)
    values (:first_id + :i, current_date - mod(:i, 300), current_timestamp - mod(:i, 300),
            iif(mod(:i, 20) = 0, 'credit', 'closed'), 25);
    insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, :client, :first_id + :i, 'debit');
    i = i + 1;
  end
end)SQL";

struct Till {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  Till() {
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    db = benchtill::OpenStoreCopy(dir, "clients");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kFillClients, {kClients});
    ExecSql(Sql(), kFillSales, {1, 1, kSales});
    ExecSql(Sql(), kFillSales, {2, 100000, 1});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    benchtill::StartSalesScreen(dir, main, cash);
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

// Freed before the application ends, with its folder: its windows need it.
std::unique_ptr<Till> gTill;

Till& TheTill() {
  if (!gTill) gTill = std::make_unique<Till>();
  return *gTill;
}

// Pairs of an opening and its floor measured per iteration.
constexpr int kOpenPairs = 15;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

// The sales screen's picker opening: it reads the first page of clients, against the floor of reading that
// page's rows and values alone ("open_vs_first_page", the median of pairs measured side by side). The picker then stays on screen while its search keys come in, read in
// the moments the screen is idle ("keys_ms", the time until the last of them), as while the cashier reaches
// for the keyboard; then one keystroke of the search, a full pass over the 100,000 clients' keys
// ("keystroke_ms"). "keystroke_before_keys_ms" is a keystroke that comes at once: it searches the keys read and
// the next range of client ids in the store, the later ranges following while the screen is idle.
void BM_ClientPickerOn100kClients(benchmark::State& state) {
  Till& till = TheTill();
  clients::TClientLink& picker = *clients::Picker(*till.cash);
  const QString search = QString("Last%1").arg(kClients / 10 - 1);  // 11 clients: Last9999, Last99990-99999
  double keysMs = 0, keyMs = 0, earlyMs = 0;
  std::vector<double> opens, pages, ratios;
  const auto firstPage = [&] {
    QSqlQuery q = ExecSql(till.Sql(), clients::TClientListModel::FirstPageSql());
    const int columns = q.record().count();
    while (q.next())
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c).toString());
  };
  int listed = 0, earlyListed = 0;
  for (auto _ : state) {
    // Opening and its floor side by side, several times: a moment of load on the machine falls on one
    // pair, not on one side of the ratio.
    state.PauseTiming();
    for (int pair = 0; pair < kOpenPairs; ++pair) {
      picker.FindEdit->clear();
      const double open = Ms([&] { picker.DoOnShow(false); });
      const double page = Ms(firstPage);
      opens.push_back(open);
      pages.push_back(page);
      ratios.push_back(open / page);
    }
    state.ResumeTiming();
    picker.FindEdit->clear();
    picker.DoOnShow(false);
    keysMs += Ms([&] {
      while (!picker.Clients.KeysComplete()) QCoreApplication::processEvents();
    });
    picker.SearchBox->setCurrentIndex(0);
    picker.FindEdit->setText(search);
    keyMs += Ms([&] { picker.Find_Clients(); });
    listed = picker.Filter.rowCount();
    state.PauseTiming();
    picker.FindEdit->clear();
    picker.DoOnShow(false);
    picker.SearchBox->setCurrentIndex(0);
    picker.FindEdit->setText(search);
    earlyMs += Ms([&] { picker.Find_Clients(); });
    // The rest of that search, as the screen is idle: the same eleven.
    picker.Clients.FinishSearch();
    earlyListed = picker.Filter.rowCount();
    state.ResumeTiming();
  }
  if (listed != 11) state.SkipWithError("the search did not find the eleven clients");
  if (earlyListed != 11) state.SkipWithError("the search typed before the keys did not find the eleven clients");
  const double n = double(state.iterations());
  state.counters["open_ms"] = Median(opens);
  state.counters["first_page_ms"] = Median(pages);
  state.counters["open_vs_first_page"] = Median(ratios);
  state.counters["keys_ms"] = keysMs / n;
  state.counters["keystroke_ms"] = keyMs / n;
  state.counters["keystroke_before_keys_ms"] = earlyMs / n;
}
BENCHMARK(BM_ClientPickerOn100kClients)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

void BM_VoucherEntitlement5000Sales50Rules(benchmark::State& state) {
  Till& till = TheTill();
  promotions::TComboArray rules;
  for (int i = 0; i < 50; ++i) {
    promotions::RCombos r;
    r.Trigger_Type = i == 49 ? "Disc Voucher" : "Free Item";
    r.Buy_Qty = 500;
    r.Free_Qty = 50;
    rules << r;
  }
  const clients::REntitlementTexts texts{"R", "Bench Store"};
  double bigMs = 0, floorMs = 0;
  double sold = 0;
  for (auto _ : state) {
    clients::RClientFound out;
    bigMs += Ms([&] { clients::SearchForClient(till.Sql(), {.pThisClientID = 1}, rules, texts, out); });
    sold = out.pSold;
    state.PauseTiming();
    clients::RClientFound small;
    floorMs += Ms([&] { clients::SearchForClient(till.Sql(), {.pThisClientID = 2}, rules, texts, small); });
    state.ResumeTiming();
  }
  if (sold <= 0) state.SkipWithError("no spend was found");
  state.counters["check_ms"] = bigMs / double(state.iterations());
  state.counters["vs_one_sale_floor"] = bigMs / floorMs;
}
BENCHMARK(BM_VoucherEntitlement5000Sales50Rules)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
