// The client editor opening on 100,000 clients and one keystroke of its filter search, against the floor
// of a plain read of the same rows, measured in the same run.
#include "bench/BenchMain.h"
#include "bench/BenchClients.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "bench/BenchDialogs.h"
#include "bench/BenchTill.h"
#include "pos/clients/AddClientU.h"
#include "shared/FDConnection.h"

namespace {

const int kClients = benchsize::Rows(100000, 10000);
// Clients whose last name starts with "Last9999".
const int kListed = kClients >= 100000 ? 11 : 1;

using benchclients::kFillClients;

struct Till {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  Till() {
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    db = benchtill::OpenStoreCopy(dir, "clienteditor");
    db->MainTransaction.StartTransaction();
    ExecSql(Sql(), kFillClients, {kClients});
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    benchtill::StartSalesScreen(dir, main, cash);
    // The editor opens for a signed-in user of the store.
    QSqlQuery u = ExecSql(Sql(), "select first 1 USERID from USERS order by USERID");
    if (u.next()) main->The_UserID = u.value(0).toInt();
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }
};

double Ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

// Freed before the application ends, with its folder: its windows need it.
std::unique_ptr<Till> gTill;

void BM_ClientEditorOn100kClients(benchmark::State& state) {
  if (!gTill) gTill = std::make_unique<Till>();
  Till* till = gTill.get();
  double openMs = 0, keyMs = 0, floorMs = 0;
  int listed = 0;
  for (auto _ : state) {
    std::unique_ptr<clients::TAddClientF> editor;
    openMs += Ms([&] {
      editor = std::make_unique<clients::TAddClientF>();
      editor->show();
    });
    editor->SearchField->setCurrentText("Last Name");
    editor->FindEdit->setText("Last9999");
    keyMs += Ms([&] { editor->SearchClick(); });
    listed = editor->Filter.rowCount();
    state.PauseTiming();
    editor.reset();
    floorMs += Ms([&] {
      QSqlQuery q = ExecSql(till->Sql(), clients::ClientListSql());
      while (q.next()) {
      }
    });
    state.ResumeTiming();
  }
  if (listed != kListed) state.SkipWithError("the search did not find the clients named Last9999...");
  const double n = double(state.iterations());
  state.counters["open_ms"] = openMs / n;
  state.counters["keystroke_ms"] = keyMs / n;
  state.counters["open_vs_plain_read"] = openMs / floorMs;
  state.counters["keystroke_vs_plain_read"] = keyMs / floorMs;
}
BENCHMARK(BM_ClientEditorOn100kClients)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(benchsize::Once);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
