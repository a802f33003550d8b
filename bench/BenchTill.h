#pragma once
// The till of the benchmarks that ring up sales: a copy of the template store in its own folder, and the
// main form with the sales screen on it, made the way the program makes them.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <memory>

#include "bench/BenchStore.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/TestEnv.h"

namespace benchtill {

// Opens a copy of the template store named pName in pDir; the program's home and settings live there too.
inline std::unique_ptr<TdmDBConnection> OpenStoreCopy(const QTemporaryDir& pDir, const QString& pName) {
  qputenv("QUELTO_HOME", pDir.path().toUtf8());
  qputenv("QUELTO_REGISTRY", (pDir.path() + "/CR.ini").toUtf8());
  const QString path = pDir.path() + "/" + pName + ".fdb";
  testsupport::CopyTemplateStoreDatabase(path);
  // A new store comes with its installation's secrets.
  MakeInstallationSecrets();
  auto db = std::make_unique<TdmDBConnection>(nullptr, "bench_" + pName);
  dmDBConnection = db.get();
  db->QueltoDBConnection.Database = path;
  db->QueltoDBConnection.Open();
  return db;
}

// The main form and the sales screen made ready to sell, prices shown in rand.
inline void StartSalesScreen(const QTemporaryDir& pDir, std::unique_ptr<TMainForm>& pMain,
                             std::unique_ptr<TCashForm>& pCash) {
  pMain = std::make_unique<TMainForm>();
  MainForm = pMain.get();
  MainForm->theApplocation = pDir.path() + "/";
  pCash = std::make_unique<TCashForm>();
  pCash->FreeOnClose = false;
  pCash->FormCreate();
  CashForm = pCash.get();
  pCash->SaleState.ClickFlag = true;
  pCash->VATReg = "yes";
  pCash->gCurrency.TheSymbol = "R";
}

}  // namespace benchtill
