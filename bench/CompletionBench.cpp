// Completing a paid 20-line sale on the sales screen: the final save with its stock, the closing state,
// the payment rows, the trace and the stored slip; embedded and through the loopback server. Two floors,
// measured between the runs on the same connection, each in one transaction and one commit:
// - "vs_insert_floor": the completion's time over the plain writing of the rows it changes. The floor
//   writes the same rows of the same tables back by prepared statements, one per kind of row: the 20
//   stock rows, 20 recipe traces, the sale's links and header, its payment row and as many log rows as the
//   completion wrote. What is left over the floor is the completion's own cost: its statements, its reads,
//   its work off the database.
// - "vs_line_insert": the completion's time over a plain 20-row insert into PRODUCTSSOLDTEMP. Its commit
//   writes a third of the pages the completion's must (one table and its indexes against seven), so on a
//   disk that syncs every page this figure is bound by the pages, not by the program.
#include <QtCore/QDateTime>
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
#include "shared/ConnectionMemory.h"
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

  // Log rows written so far: a completion's trace is counted to be written again by the floor.
  int LogRows() {
    QSqlQuery q = ExecSql(db->QueltoDBConnection.Db(), "select count(*) from E_REPORT");
    return q.next() ? q.value(0).toInt() : 0;
  }

  // The rows the completion of `sale` changed, written back by plain prepared statements: the stock comes
  // back, a recipe trace per line, the links and the header open again, the payment row goes and `logRows`
  // log rows come. The same tables and indexes as the completion's one unit, and the store as it was.
  double WriteBackFloorMs(int sale, int logRows) {
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    db->MainTransaction.Commit();
    QElapsedTimer timer;
    timer.start();
    db->MainTransaction.StartTransaction();
    const QDateTime now = QDateTime::currentDateTime();
    QSqlQuery stock(sql);
    stock.prepare("update PRODUCT set DATESOLD = ?, QUANTITY = QUANTITY + 1 where PRODUCTID = ?");
    QSqlQuery trace(sql);
    trace.prepare("insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) "
                  "values (next value for " + DataSetGeneratorName("TRACK_RECIPE", sql) + ", ?, ?, ?, 1)");
    for (int pid = 1; pid <= 20; ++pid) {
      stock.addBindValue(now);
      stock.addBindValue(pid);
      stock.exec();
      trace.addBindValue(sale);
      trace.addBindValue(now);
      trace.addBindValue(pid);
      trace.exec();
    }
    stock.finish();
    trace.finish();
    ExecSql(sql, "update SOLDLINKSTEMP set INVDATE = ?, SELLTIME = ?, COMMENT = 'open' where OPENTABLEID = ?",
            {now.date(), now, sale});
    ExecSql(sql, "update OPENTABLETEMP set COMMENT = 'open', LASTUPDATE = ?, EDITCOUNTER = EDITCOUNTER + 1 "
                 "where OPENTABLEID = ?",
            {now, sale});
    ExecSql(sql, "delete from PAYMENTTEMP where OPENTABLEID = ?", {sale});
    QSqlQuery log(sql);
    log.prepare("insert into E_REPORT (ERP_ID, ERRORTIME, ERRORLOG, ERP_USERID, ERP_METHOD, ERP_NEWVALUE) values "
                "(next value for " + DataSetGeneratorName("E_REPORT", sql) + ", ?, 'Journey', -1, 'floor', ?)");
    for (int i = 0; i < logRows; ++i) {
      log.addBindValue(now);
      log.addBindValue(QString::number(sale));
      log.exec();
    }
    log.finish();
    db->MainTransaction.Commit();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    db->MainTransaction.StartTransaction();
    return ms;
  }

  // A plain 20-row insert into the sale lines' table.
  double LineInsertMs() {
    db->MainTransaction.Commit();
    QElapsedTimer timer;
    timer.start();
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
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    db->MainTransaction.StartTransaction();
    return ms;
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
  double totalMs = 0, floorMs = 0, lineMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<tender::TTenderModel> m = till.Sale();
    const int sale = till.cash->opentable_ID_Var;
    const int logRows = till.LogRows();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    tender::TTenderServices::Completion->Do_Done(*m);
    totalMs += double(timer.nsecsElapsed()) / 1e6;
    state.PauseTiming();
    if (!m->OK_Done) state.SkipWithError("the completion failed");
    floorMs += till.WriteBackFloorMs(sale, till.LogRows() - logRows);
    lineMs += till.LineInsertMs();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["floor_ms"] = floorMs / n;
  state.counters["vs_insert_floor"] = totalMs / floorMs;
  state.counters["line_insert_ms"] = lineMs / n;
  state.counters["vs_line_insert"] = totalMs / lineMs;
  state.SetLabel(server ? "loopback server" : "embedded");
}
// Argument: embedded (0) or through the loopback server (1).
BENCHMARK(BM_CompleteTwentyLineSale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gTill.reset())
