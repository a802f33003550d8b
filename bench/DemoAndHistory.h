#pragma once
// Two copies of one demo store on one loopback server, for the benchmarks that set a store with years of
// history against the demo store: both hold the same rows of the period measured, the full copy also the
// history before it. Closed and unset as a whole when it goes.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "datamanager/DemoStore.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace benchstore {

struct TDemoAndHistory {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> demo, full;

  // pPeriodBlock: the period's rows, written into the demo store before it is copied; pHistory fills the full
  // copy and names what it made.
  TDemoAndHistory(const QString& pName, const char* pPeriodBlock, std::function<QString(TdmDBConnection&)> pHistory) {
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    server.StartAndFill([&] { Fill(pName, pPeriodBlock, pHistory); });
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
  }
  ~TDemoAndHistory() {
    for (TdmDBConnection* db : {demo.get(), full.get()}) {
      if (!db) continue;
      if (db->MainTransaction.Active()) db->MainTransaction.Rollback();
      db->QueltoDBConnection.Close();
    }
    dmDBConnection = nullptr;
  }

private:
  void Fill(const QString& pName, const char* pPeriodBlock, const std::function<QString(TdmDBConnection&)>& pHistory) {
    MakeInstallationSecrets();
    const QString demoPath = dir.path() + "/demo.fdb", fullPath = dir.path() + "/full.fdb";
    {
      auto db = OpenIndexedCopy(demoPath, pName + "_fill");
      dmDBConnection = db.get();
      FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
      db->MainTransaction.StartTransaction();
      ExecSql(db->QueltoDBConnection.Db(), pPeriodBlock);
      db->MainTransaction.Commit();
      db->QueltoDBConnection.Close();
      dmDBConnection = nullptr;
    }
    QFile::copy(demoPath, fullPath);
    QFile::setPermissions(fullPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    demo = OpenStore(server.Database(demoPath), pName + "_demo");
    full = OpenStore(server.Database(fullPath), pName + "_full");
    QElapsedTimer timer;
    timer.start();
    const QString made = pHistory(*full);
    std::fprintf(stderr, "%s made in %.3f s\n", qPrintable(made), timer.elapsed() / 1000.0);
  }
};

}  // namespace benchstore
