// Nigerian bills sent again: on the fiscal queue's timer and from "Send FIRS". Bills the tender could not
// report wait in the queue as first built; "offline" rows without a queued bill (written before the queue
// came) are rebuilt from the row, oldest first, one at a time. Each run sends at most one bill and shows
// nothing; what went wrong is logged.
#include "pos/fiscal/FIRSResend.h"

#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/fiscal/FiscalQueue.h"
#include "shared/DBConnectionModU.h"

TFIRSResend& TFIRSResend::Instance() {
  // Lives as long as the program, like the queue it rides on.
  static TFIRSResend* resend = new TFIRSResend;
  return *resend;
}

void TFIRSResend::SendFIRS() {
  if (!MainForm || !MainForm->FIRS_Active || fRunning || !dmDBConnection) return;
  TFiscalQueue& queue = TFiscalQueue::Instance();
  if (queue.Busy()) return;
  if (queue.SendNext()) return;
  // A row marked as no longer matching makes way for the next one in the same run.
  for (;;) {
    std::optional<RFIRSOfflineRow> row;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { row = NextFIRSOfflineRow(db); });
    } catch (const std::exception& e) {
      MainForm->LogError(QStringLiteral("FIRS resend: ") + QString::fromUtf8(e.what()), -1, "SendFIRS");
      return;
    }
    if (!row || SendFIRSBill(*row)) break;
  }
  // A read-only refresh: each row's change committed in its unit.
  MainForm->CommitWork();
}

bool TFIRSResend::SendFIRSBill(const RFIRSOfflineRow& pRow) {
  TMainForm& f = *MainForm;
  if (!f.FIRS_Active) return true;
  const TPosLines bill = BuildFIRSBill(f.FIRS_Auth, {f.Per_Vat, f.Per_Tax, f.Per_Tax2}, pRow.OpenTableId,
                                       pRow.TranDate, pRow.PaymentType, pRow.Amounts);
  // A bill that no longer gives the code printed on its slip (the settings changed since the sale) would
  // report another bill than the customer holds: it is marked, and the rows behind it go on.
  if (!pRow.SecurityCode.isEmpty() && firs::SecurityCode(bill.first().TranHeader) != pRow.SecurityCode) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { MarkFIRSMismatch(db, pRow.Key); });
    } catch (const std::exception& e) {
      f.LogError(QStringLiteral("FIRS resend: ") + QString::fromUtf8(e.what()), -1, "SendFIRSBill");
      return true;
    }
    return false;
  }
  fRunning = true;
  const int key = pRow.Key;
  T_FIRS_Thread::Start(QStringLiteral("send"), f.FIRS_Token, f.FIRS_Auth.Token, bill,
                       f.theApplocation + QStringLiteral("temp/"), f.FIRS_Auth.DevMode,
                       [this, key](T_FIRS_Thread& t) { SendFIRSDone(t, key); });
  return true;
}

void TFIRSResend::SendFIRSDone(T_FIRS_Thread& t, int pRowKey) {
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      RecordFIRSResend(db, pRowKey, t.gSuccess, t.qStatusCode, t.gUID, t.qMessage);
    });
  } catch (const std::exception& e) {
    if (MainForm)
      MainForm->LogError(QStringLiteral("FIRS resend not recorded: ") + QString::fromUtf8(e.what()), -1, "SendFIRSDone");
  }
  StoreFIRSNewToken(t);
  // A read-only refresh: the resend was recorded in its unit.
  if (MainForm) MainForm->CommitWork();
  fRunning = false;
}
