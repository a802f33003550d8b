#pragma once
// The demo store on a loopback server with the application's data modules and main form, as at a
// back-office PC that reaches a server; the screen benchmarks add their own rows to it. Freed in the order
// the application frees them.
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <cstdlib>
#include <memory>

#include "bench/BenchDialogs.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "datamanager/DemoStore.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/InstallationSecrets.h"

namespace benchstore {

struct TDemoServerStore {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;
  TApplicationDataModules modules;
  std::unique_ptr<TMainForm> main;

  // pName names the store's connection.
  explicit TDemoServerStore(const QString& pName) {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    server.StartAndFill([&] { Open(pName); });
  }
  ~TDemoServerStore() {
    main.reset();
    MainForm = nullptr;
    modules.Modules.clear();
    db.reset();
  }
  TDemoServerStore(const TDemoServerStore&) = delete;
  TDemoServerStore& operator=(const TDemoServerStore&) = delete;

  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

private:
  void Open(const QString& pName) {
    MakeInstallationSecrets();
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = OpenStore(server.Database(path), pName);
    dmDBConnection = db.get();
    FillDemoStore(db->QueltoDBConnection, StoredAccessCode);
    if (!CreateApplicationDataModules(modules)) std::exit(1);
    main = std::make_unique<TMainForm>();
    MainForm = main.get();
    MainForm->theApplocation = dir.path() + "/";
    platform::Dialogs::Install(std::make_unique<BenchDialogs>());
  }
};

}  // namespace benchstore
