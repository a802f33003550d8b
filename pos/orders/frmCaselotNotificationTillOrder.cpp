// Each listed online order made a till order on the local application server, as the poll's reading comes
// to it (pos/orders/OnlineOrderToTill.h). One run per poll: the last order number moves on only over the
// orders it handled, and a lost server or call ends the reading.
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/orders/OnlineOrderToTill.h"
#include "pos/orders/frmCaselotNotificationU.h"

void TfrmCaselotNotification::ProcessOnlineOrder(const QString& pResponse, const QString& pOrderNumber,
                                                 const QString& pType) {
  if (!MainForm) return;
  if (!fRun) fRun = std::make_unique<tillorder::TOrderRun>(tillorder::TillSettings(*MainForm), pResponse, pType);
  if (fRun->Ended()) return;
  const tillorder::ROrderResult r = fRun->Take(pOrderNumber);
  if (!fRun->LastHandled().isEmpty()) MainForm->fCaseLastOrder = fRun->LastHandled();
  for (const QString& line : r.StatusLines) ShowStatusLine(line);
  if (!r.Message.isEmpty()) platform::ShowMessage(r.Message);
  // A lost connection or call ends the reading of the reply, as the window reports it.
  if (r.Outcome == tillorder::TOrderOutcome::Failed) throw platform::Exception(r.Error);
}
