/*
 * Checks the port table, puts up to two questions to the user and then queues the rows of the
 * given sources. The reads come first and leave their answers in local values, so no question
 * waits inside the write unit. A no to either one ends the call before that unit starts.
 */
#include "pos/purchasing/ExchangeStage.h"

#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace purchasing {

bool StagePortItems(const QString& pPortGroup, TPortKind pKind, const QList<RPortSource>& pSources,
                    const QDateTime& pExportStart, int* pStaged, const std::function<void(int)>& pProgress) {
  if (pStaged) *pStaged = 0;
  if (!dmDBConnection) throw platform::Exception("No store database connection");
  const QString group = pPortGroup.trimmed().toUpper();
  bool queued = false;
  int count = 0;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    queued = PortGroupQueued(db, group);
    count = PortTableCount(db);
  } catch (const std::exception&) {
    // A dropped link is the caller's lost-connection message, not a missing table.
    TFDConnection& link = dmDBConnection->QueltoDBConnection;
    if (link.LinkLost() || link.DropIfLost()) throw;
    platform::ShowMessage("Port table does not exist");
    return false;
  }
  if (pPortGroup != QLatin1String("Products exported")) {
    if (queued && platform::MessageDlg(pPortGroup.trimmed() + " already exist in export, continue?",
                                       platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    if (count > 0 && platform::MessageDlg("There are currently entries in the port table, continue?",
                                          platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
  }
  int staged = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Counting restarts with the work itself, so running this block again would not add to an
    // earlier count.
    staged = 0;
    for (int i = 0; i < pSources.size(); ++i) {
      staged += QueuePortItems(db, pPortGroup, pKind, pSources.at(i), pExportStart);
      // Called inside the write unit: three sources report 1, 2 and 3, and the 3 still comes
      // before the unit has ended.
      if (pProgress) pProgress(i + 1);
    }
  });
  // An exception from the unit skips this line, so the caller's count stays at the 0 set on entry.
  if (pStaged) *pStaged = staged;
  return true;
}

}  // namespace purchasing
