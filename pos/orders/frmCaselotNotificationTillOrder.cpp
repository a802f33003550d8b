// Turning a listed online order into a till order on the local application server: not part of this
// version. The poll's reading calls it for each order; it says so once per run, so that a poll every
// minute does not stack messages on the till.
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/orders/frmCaselotNotificationU.h"

void TfrmCaselotNotification::ProcessOnlineOrder(const QString& /*pResponse*/, const QString& /*pOrderNumber*/,
                                                 const QString& /*pType*/) {
  if (fTillOrderNotAvailableShown) return;
  fTillOrderNotAvailableShown = true;
  platform::ShowMessage(orders::TillOrderNotAvailableText());
}

namespace orders {

QString TillOrderNotAvailableText() {
  return TMainForm::ScreenNotAvailableText(QStringLiteral("Online order to till order"));
}

}  // namespace orders
