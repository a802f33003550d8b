// The automatic sync, the sync screen and the ledger build of the cloud jobs: not part of this version, each
// says so and starts nothing. Deleting a built ledger needs no link.
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

bool TMainForm::DoAutoSync(const QString&) {
  ScreenNotAvailable("Automatic sync");
  return false;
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
