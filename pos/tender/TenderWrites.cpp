/*
 * Hands out the store's database with its transaction started, and runs tender writes as one unit
 * that ends in true or in a message and false. Work already pending on the main transaction is
 * committed first, so undoing the unit does not take it along. A platform::Exception is logged and
 * shown here instead of reaching the caller.
 */
#include "pos/tender/TenderWrites.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace tender {

QSqlDatabase TenderDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

bool RunTenderUnit(const QString& failureText, const std::function<void(const QSqlDatabase&)>& work) {
  if (!dmDBConnection) {
    platform::ShowMessage(failureText);
    return false;
  }
  TFDTransaction& t = dmDBConnection->MainTransaction;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  // Committed on purpose: earlier work of the main transaction is not part of this unit.
  if (MainForm && (t.Active() || t.Lost())) MainForm->CommitWork();
  try {
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    // Read before the reset, because it also picks the message below.
    const bool lost = c.LinkLost();
    if (lost) t.Reset();
    if (MainForm) MainForm->LogError(failureText + " " + e.Message(), -1, "RunTenderUnit");
    platform::MessageDlg((lost ? QString(kLostLinkMessage) : failureText) + "\nNothing was stored; please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

}  // namespace tender
