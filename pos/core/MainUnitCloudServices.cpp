// The cloud catalogue services the inventory and the menus call, and the ledger build of the cloud jobs. The
// cloud sync link is not part of this version: each service says so and starts nothing. Deleting a built
// ledger needs no link.
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

bool TMainForm::Send_Products_Since_Last_Sync(bool, const QString&) {
  ScreenNotAvailable("Send products to the cloud");
  return false;
}

bool TMainForm::Send_ProdEdits_Since_LastSync(bool) {
  ScreenNotAvailable("Send product changes to the cloud");
  return false;
}

bool TMainForm::SendAllProducts(bool, bool) {
  ScreenNotAvailable("Upload all products to the cloud");
  return false;
}

bool TMainForm::DoAutoSync(const QString&) {
  ScreenNotAvailable("Automatic sync");
  return false;
}

void TMainForm::Send_Branch_Transfers(bool, const QDateTime&, const QDateTime&, bool, bool, bool, const QString&) {
  ScreenNotAvailable("Send branch transfers");
}

void TMainForm::Sync1Click() { ScreenNotAvailable("Sync"); }

void TMainForm::Build_Ledger(const QDateTime&, const QDateTime&, bool, bool, bool) {
  ScreenNotAvailable("Build Ledger");
}

void TMainForm::DeleteLedger(const QDate& pStart, const QDate& pEnd) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "delete from GENERALLEDGER where GL_TXDATE >= ? and GL_TXDATE <= ?", {pStart, pEnd});
  });
}
