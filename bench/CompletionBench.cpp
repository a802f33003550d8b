// Completing a paid 20-line sale on the sales screen: the final save with its stock, the closing state,
// the client transaction, the payment rows and the stored slip, against the floor of a plain 20-row
// parameterised insert in one transaction on the same connection, measured between the runs; embedded and
// through the loopback server. The counter "vs_insert_floor" is the completion's time over the floor's.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchServer.h"
#include "bench/BenchTill.h"
#include "platform/Registry.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "bench/BenchMain.h"

namespace {

const char* kProductsBlock = R"SQL(execute block as
declare i integer = 1;
begin
  while (i <= 20) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, QUANTITYTOTAL, COSTPRICE,
      RETAILPRICE, VATINC, SELPERKILOGRAM, SOLDNEGATIVE, ALLOWCLIENTDISC, ATT_3)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'FOOD', 'unit', 1000000, 0, 5, 10, 'yes', 'no', 'yes', true, 'standard');
    insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, :i, 1);
    i = i + 1;
  end
end)SQL";

struct Till {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TCashForm> cash;
  bool ready = false;

  explicit Till(bool useServer) {
    db = benchtill::OpenStoreCopy(dir, "completion");
    if (useServer) {
      // Every statement a round trip over loopback, as at a till of a store with a server PC.
      const QString path = db->QueltoDBConnection.Database;
      db->QueltoDBConnection.Close();
      db->QueltoDBConnection.Database = server.Database(path);
      if (db->QueltoDBConnection.Database.isEmpty()) return;
      db->QueltoDBConnection.Open();
    }
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), kProductsBlock);
    db->MainTransaction.Commit();
    platform::Registry reg;
    reg.WriteInteger("General", "CregID", 1);
    reg.WriteBool("CReg", "PromptDisplay", false);
    reg.WriteBool("CReg", "NewSlip", false);
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
    benchtill::StartSalesScreen(dir, main, cash);
    main->InstalledPrinters = [] { return QStringList{"Office"}; };
    QDir().mkpath(dir.path() + "/files");
    ready = true;
  }

  // A stored sale of 20 lines and its tender, paid in cash.
  std::unique_ptr<tender::TTenderModel> Sale() {
    cash->setArrayLength(-1);
    cash->opentable_ID_Var = 0;
    cash->NewTableFlag = true;
    for (int pid = 1; pid <= 20; ++pid)
      cash->AddNew(pid, 1, platform::Currency(), QString(), QString(), cash->Get_POSLocation(), QString(), -1, false,
                   QString());
    if (!cash->addProduct(false, false)) std::abort();
    auto m = std::make_unique<tender::TTenderModel>(*cash);
    m->FormCreate();
    m->FormShow();
    m->SetFieldText(tender::tCash, "500");
    return m;
  }

  double FloorMs() {
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    QSqlQuery q(db->QueltoDBConnection.Db());
    q.prepare("insert into PRODUCTSSOLDTEMP (PRODUCTID, UNIT, RETAILPRICE, COSTPRICE, PRODUCTNAME) values (?, ?, ?, ?, ?)");
    for (int i = 0; i < 20; ++i) {
      q.addBindValue(900000 + i);
      q.addBindValue("each");
      q.addBindValue("12.5000");
      q.addBindValue("7.2500");
      q.addBindValue("Sourdough loaf");
      q.exec();
    }
    q.finish();
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    return double(timer.nsecsElapsed()) / 1e6;
  }
};

std::unique_ptr<Till> gTill;
bool gTillOnServer = false;

void BM_CompleteTwentyLineSale(benchmark::State& state) {
  const bool server = state.range(0) == 1;
  if (!gTill || gTillOnServer != server) {
    gTill.reset();
    gTill = std::make_unique<Till>(server);
    gTillOnServer = server;
  }
  Till& till = *gTill;
  if (!till.ready) return state.SkipWithError("the loopback server did not start");
  double totalMs = 0;
  double floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<tender::TTenderModel> m = till.Sale();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    tender::TTenderServices::Completion->Do_Done(*m);
    totalMs += double(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    if (!m->OK_Done) state.SkipWithError("the completion failed");
    floorMs += till.FloorMs();
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_insert_floor"] = totalMs / floorMs;
  state.SetLabel(server ? "loopback server" : "embedded");
}
// Argument: embedded (0) or through the loopback server (1).
BENCHMARK(BM_CompleteTwentyLineSale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
