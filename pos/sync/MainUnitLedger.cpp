// The main form's ledger build: the period's GENERALLEDGER rows replaced in one unit off the screen's
// thread, so the till keeps selling; a failed build leaves the rows it found.
#include <QtCore/QThread>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sync/LedgerSource.h"

void TMainForm::Build_Ledger(const QDateTime& pStart, const QDateTime& pEnd, bool pAskDates, bool pShowMessage,
                             bool pSendToCloud) {
  if (f_Build_GL_SyncThread_Running) return;
  QDate start = pStart.date(), end = pEnd.date();
  if (pAskDates) {
    TSelectDateForm picker(this);
    if (pStart.isValid() && pEnd.isValid()) {
      picker.CurrentDate = false;
      picker.StartDate = pStart;
      picker.EndDate = pEnd;
    }
    if (picker.ShowModal() == platform::mrOk) {
      start = picker.StartDate.date();
      end = picker.EndDate.date();
      platform::ShowMessage("This process will run in the background.");
    }
  }
  if (!start.isValid() || !end.isValid() || end < start) {
    if (pShowMessage) platform::ShowMessage("Please select a valid period for the ledger.");
    return;
  }
  f_Build_GL_SyncThread_Running = true;
  fLedgerBuildThread = RunWriteUnitOffThread(
      this,
      [start, end](TOffThreadUnit& unit) {
        ledger::BuildPeriod(unit.Db(), start, end,
                            [&unit](qint64 position, qint64 maximum) { unit.Progress(position, maximum); });
      },
      {},
      [this, start, end, pShowMessage, pSendToCloud](const QString& error) {
        f_Build_GL_SyncThread_Running = false;
        const QString period = start.toString("dd/MM/yyyy") + " to " + end.toString("dd/MM/yyyy");
        if (!error.isEmpty()) {
          LogError("Ledger build " + period + ": " + error, -1, "Build_Ledger");
          if (pShowMessage) platform::ShowMessage("The ledger from " + period + " was not built: " + error);
          return;
        }
        if (pShowMessage) platform::ShowMessage("The ledger from " + period + " has been built.");
        if (pSendToCloud) SendLedgerToCloud(start, end, pShowMessage);
      });
}

void TMainForm::DeleteLedger(const QDate& pStart, const QDate& pEnd) {
  RunWriteUnit([&](const QSqlDatabase& db) { ledger::DeletePeriod(db, pStart, pEnd); });
}
