// The offline import of a product package (request type 40) of 5,000 and of 20,000 lines into fresh store
// copies. Each line is one procedure call and one commit, so the time per line must not grow with the
// package: the counter "vs_small" is the larger package's time per line over the smaller one's.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/Csv.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/InstallationSecrets.h"

namespace {

// A program folder of its own with the installation's secrets, as a till has them.
struct Folder {
  QTemporaryDir dir;
  Folder() {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    QDir().mkpath(dir.path() + "/files");
    MakeInstallationSecrets();
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

QString Package(const QString& path, int lines) {
  QByteArray bytes = "name,desc,unit\r\n";
  for (int i = 1; i <= lines; ++i) {
    QStringList f(45);
    f[0] = QString("Product %1").arg(i);
    f[2] = "unit";
    f[5] = "YES";
    f[6] = "4.50";
    f[7] = "9.99";
    f[17] = QString("600%1").arg(i);
    bytes += platform::CsvLine(f).toUtf8() + "\r\n";
  }
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return path;
}

// Milliseconds of one import of `lines` lines into a fresh copy of the store.
double ImportMs(benchmark::State& state, int lines) {
  const QString folder = TheFolder().dir.path();
  const QString db = folder + QString("/files/store%1.fdb").arg(lines);
  QFile::remove(db);
  testsupport::CopyTemplateStoreDatabase(db);
  const QString csv = Package(folder + QString("/products%1.csv").arg(lines), lines);
  TManageConnection session("10004", "3.4.84.0");
  session.fThreadType.RQType = tc_Ofline;
  session.fThreadType.SyncInfo.syncType = "products full";
  session.fThreadType.SyncInfo.file_Name = csv;
  session.fThreadType.Database.Path = db;
  session.fThreadType.Database.Insert_Proc = "P_INSERTPRODUCT";
  QString reply;
  bool done = false;
  QPointer<TLoadThread> thread;
  QElapsedTimer timer;
  timer.start();
  session.makeServerConnection(thread, &session, [&](TLoadThread* t) {
    reply = t->fServerResponse;
    done = true;
  });
  // Waits without spinning: the thread frees itself once the callback has run.
  QEventLoop loop;
  if (thread) {
    QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  const QString expected = QString("Number of records processed %1\r\n Number of lines not imported 0").arg(lines);
  if (!done || reply != expected) state.SkipWithError(reply.toStdString().c_str());
  QFile::remove(db);
  return ms;
}

void BM_SyncImport(benchmark::State& state) {
  const int kSmall = benchsize::Rows(5000, 50), kLarge = benchsize::Rows(20000, 200);
  double smallMs = 0, largeMs = 0;
  for (auto _ : state) {
    smallMs += ImportMs(state, kSmall);
    largeMs += ImportMs(state, kLarge);
  }
  const double n = double(state.iterations());
  state.counters["small_us_per_line"] = smallMs * 1000 / kSmall / n;
  state.counters["large_us_per_line"] = largeMs * 1000 / kLarge / n;
  state.counters["vs_small"] = (largeMs / kLarge) / (smallMs / kSmall);
  state.SetItemsProcessed(state.iterations() * (kSmall + kLarge));
}
BENCHMARK(BM_SyncImport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
