// A busy store on one server: 1, 2, 4, 8 and 16 tills, each a process of its own (this program started again
// with "--till"), ringing up and completing the same mix of sales at once in a store of 100,000 products
// through the loopback Firebird server. Each run prints its sales per second, the median and 99th
// percentile of a completion, the update conflicts that were run again and the sales per till, and where a
// sale's time went (the tills' and the server's processor time per sale, the scanning, the idle cores of the
// machine, which the tills share with the server here as a store's tills do not); then checks every sale,
// every product's stock and every drawer's totals and closes the drawers' shifts.
// "lost" and "stock_mismatch" other than 0 fail the run with the list of what differs. The 8-till run
// reports "scale_8_vs_1" (its sales per second over the single till's, at least 3), the 16-till run
// "scale_16_vs_1" (at least 6), each with "p99_vs_p50" (at most 3).
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "bench/BenchServer.h"
#include "bench/StoreDay.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"
#include "bench/BenchMain.h"

namespace {

// The processor time, user and system, of process `pid` so far in milliseconds; 0 when it cannot be read.
double ProcessCpuMs(const QString& pid) {
  QFile f("/proc/" + pid + "/stat");
  if (pid.isEmpty() || !f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  // The fields after the command name, which is in parentheses and may hold spaces.
  const QList<QByteArray> w = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (w.size() < 13) return 0;
  return double(w[11].toLongLong() + w[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
// The machine's idle processor time so far (all cores) in milliseconds.
double MachineIdleMs() {
  QFile f("/proc/stat");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> w = f.readLine().simplified().split(' ');
  if (w.size() < 5) return 0;
  return double(w[4].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

const int kProducts = benchsize::Rows(100000, 2000);
const int kSalesPerTill = benchsize::Rows(100, 3);

// The store filled once; each run works on a copy of it.
struct TStore {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  QString master = dir.path() + "/master.fdb";
  bool ready = false;

  TStore() {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    QFile::copy(testsupport::TemplateStoreDatabase(), master);
    QFile::setPermissions(master, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!server.Start()) return;
    MakeInstallationSecrets();
    TFDConnection c("store_day_fill");
    c.Database = master;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    storeday::FillProducts(c.Db(), kProducts);
    t.Commit();
    c.Close();
    ready = true;
  }
  QString Copy(int tills) {
    const QString path = dir.path() + QStringLiteral("/day%1.fdb").arg(tills);
    QFile::remove(path);
    QFile::copy(master, path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return server.Database(path);
  }
};

std::unique_ptr<TStore> gStore;
QMap<int, double> gSalesPerSecond;

void BM_StoreDay(benchmark::State& state) {
  const int tills = int(state.range(0));
  if (!gStore) gStore = std::make_unique<TStore>();
  if (!gStore->ready) return state.SkipWithError("the loopback server did not start or the store was not filled");
  storeday::RDayResult day;
  storeday::RDayCheck check;
  double serverCpuMs = 0, idleMs = 0;
  for (auto _ : state) {
    const QString connection = gStore->Copy(tills);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    QFile pidFile(gStore->dir.path() + "/fb/pid");
    const QString serverPid = pidFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(pidFile.readAll().trimmed()) : QString();
    const double serverCpu = ProcessCpuMs(serverPid), idle = MachineIdleMs();
    day = storeday::RunDay(QCoreApplication::applicationFilePath(), connection,
                           gStore->dir.path() + QStringLiteral("/tills%1").arg(tills), tills, kSalesPerTill, kProducts);
    // Counted from the word "go" less the tills' start, so a little wider than the selling itself.
    serverCpuMs = ProcessCpuMs(serverPid) - serverCpu;
    idleMs = MachineIdleMs() - idle;
    state.SetIterationTime(day.WallMs / 1000);
    state.PauseTiming();
    TFDConnection c("store_day_check");
    c.Database = connection;
    c.Open();
    {
      TFDTransaction t(c);
      t.StartTransaction();
      check = storeday::CheckDay(c.Db(), day, kProducts);
      t.Commit();
    }
    storeday::CloseAndCheckDrawers(c, day, start, check);
    c.Close();
    QFile::remove(gStore->dir.path() + QStringLiteral("/day%1.fdb").arg(tills));
    state.ResumeTiming();
  }
  const double perSecond = day.SalesPerSecond();
  gSalesPerSecond[tills] = perSecond;
  const double p50 = day.CompletionPercentile(0.5), p99 = day.CompletionPercentile(0.99);
  state.counters["tills"] = tills;
  state.counters["sales"] = day.SalesCount();
  state.counters["sales_per_second"] = perSecond;
  state.counters["sales_per_till"] = tills ? double(day.SalesCount()) / tills : 0;
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["p99_vs_p50"] = p50 > 0 ? p99 / p50 : 0;
  state.counters["conflicts_retried"] = day.Retries();
  // Where a sale's time goes: the till's own processor, the server's, and the scanning against the tender.
  const double sales = std::max(1, day.SalesCount());
  state.counters["till_cpu_ms_per_sale"] = day.TillCpuMs() / sales;
  state.counters["server_cpu_ms_per_sale"] = serverCpuMs / sales;
  state.counters["scan_ms_per_sale"] = day.ScanMs() / sales;
  state.counters["completion_ms_per_sale"] = day.CompletionMs() / sales;
  state.counters["idle_cores"] = day.WallMs > 0 ? idleMs / day.WallMs : 0;
  state.counters["lost"] = double(check.Lost.size());
  state.counters["stock_mismatch"] = double(check.StockMismatch.size());
  state.counters["drawer_mismatch"] = double(check.Drawers.size());
  if (tills > 1 && gSalesPerSecond.value(1) > 0) state.counters[QStringLiteral("scale_%1_vs_1").arg(tills).toStdString()] = perSecond / gSalesPerSecond.value(1);
  QString perTill;
  for (const storeday::RTillReport& t : day.Tills) perTill += QStringLiteral(" %1").arg(t.Sales.size());
  const QString line = QStringLiteral("%1 tills: %2 sales/s, completion p50 %3 ms p99 %4 ms, %5 conflicts retried, "
                                      "per sale: till cpu %7 ms, server cpu %8 ms, scan %9 ms; sales per till:%6")
                           .arg(tills)
                           .arg(perSecond, 0, 'f', 1)
                           .arg(p50, 0, 'f', 0)
                           .arg(p99, 0, 'f', 0)
                           .arg(day.Retries())
                           .arg(perTill)
                           .arg(day.TillCpuMs() / sales, 0, 'f', 1)
                           .arg(serverCpuMs / sales, 0, 'f', 1)
                           .arg(day.ScanMs() / sales, 0, 'f', 1);
  std::fprintf(stderr, "%s\n", qPrintable(line));
  state.SetLabel(line.toStdString());
  if (!day.Failures.isEmpty() || !check.Ok()) {
    QStringList all = day.Failures.mid(0, 10);
    all << check.Summary();
    std::fprintf(stderr, "store day with %d tills differs: %s\n", tills, qPrintable(all.join("; ")));
    state.SkipWithError(qPrintable("differs: " + all.join("; ")));
  }
}
BENCHMARK(BM_StoreDay)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseManualTime()->Iterations(1)->Apply(benchsize::Once)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && qstrcmp(argv[1], "--till") == 0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return storeday::RunTill(app.arguments().mid(2));
  }
  benchstop::MakeRunFolder();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchsize::RunBenchmarks();
  benchmark::Shutdown();
  gStore.reset();
  return 0;
}
