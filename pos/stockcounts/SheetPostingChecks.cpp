// Posting a stock sheet: the checks and questions before the first write.
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/clients/AddClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/SheetPosting.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// Calls StartTransaction before handing out the connection, so take the handle once, ahead of the
// first read of a check, and use it for the reads that follow.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Ignores case and outer blanks. Two blank ids count as the same warehouse, which is why the
// document check at the end of CheckForPosting tests for a blank own id before it compares.
bool SameWarehouse(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// A client linked to a branch by that warehouse id: its GUID; nullopt when none is.
std::optional<QString> BranchClientOf(const QSqlDatabase& db, const QString& pWarehouse) {
  // A blank id has to stop here: the query would otherwise look for clients whose WH_GUID is an
  // empty text and could return one that is linked to no branch.
  if (pWarehouse.trimmed().isEmpty()) return std::nullopt;
  // When several clients carry the same warehouse id, the one with the lowest CLIENTID wins, so
  // repeated checks give the same answer.
  QSqlQuery q = ExecSql(db, "select first 1 GUID from CLIENTDETAILS where WH_GUID = ? order by CLIENTID",
                        {pWarehouse.trimmed()});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

const char* const kNotForThisBranch =
    "It seems this transfer is not meant for this branch. Check your setup for receiving branch";

}  // namespace

QString PostingConfirmationText() {
  return QStringLiteral(
      "ALL quantities will be update as indicated in the Orange Column.\r\n\r\nEven Zero Counted Items Indicates "
      "Zero stock holding and will result in an adjustment.\r\n\r\nWould you like to adjust ALL the displayed item "
      "quantities?");
}

bool TSheetPosting::CheckSheet() {
  if (fInput.SheetID <= 0) {
    platform::ShowMessage("Please select a stock sheet name to process");
    return false;
  }
  if (!MainForm) return false;
  // Leaves without a message of its own, and ahead of the questions, so the user isn't asked to
  // confirm a sheet that can't be posted.
  if (!MainForm->StockServices().StockTakeEditable(fInput.SheetID)) return false;
  if (fInput.Lines.isEmpty()) {
    platform::ShowMessage("There is no data to process");
    return false;
  }
  if (!MainForm->CheckAccess(54, MainForm->The_UserID, true)) return false;
  return platform::MessageDlg(PostingConfirmationText(), platform::MsgType::Confirmation, platform::mbYesNo) !=
         platform::mrNo;
}

bool TSheetPosting::CheckForPosting() {
  // Reset on each call, so that BranchEdited() speaks for the latest check and not for an earlier
  // one that opened the editor.
  fBranchEdited = false;
  if (!MainForm) return false;
  const QSqlDatabase db = Store();
  RHeader header;
  if (!ReadHeader(db, header)) return false;
  // The kind comes from the stored header, not from the kind box. It is kept even when a later
  // check refuses, so Kind() alone doesn't prove that the sheet passed.
  fKind = header.Type;
  if (!header.Template.trimmed().isEmpty()) {
    platform::ShowMessage("A template can not be processed");
    return false;
  }
  if (!IsBranchKind(fKind)) return true;

  // The receiving branch.
  if (fInput.BranchClientID < 0) {
    platform::ShowMessage(ReceivingBranchMissingText(fInput.KindCaption));
    return false;
  }
  QString clientGUID, clientWarehouse;
  {
    // A client row that no longer exists leaves both texts blank and raises nothing here; the
    // "Client is not set" check below is what catches it.
    QSqlQuery c = ExecSql(db, "select GUID, WH_GUID from CLIENTDETAILS where CLIENTID = ?", {fInput.BranchClientID});
    if (c.next()) {
      clientGUID = c.value(0).toString().trimmed();
      clientWarehouse = c.value(1).toString().trimmed();
    }
  }
  const QString here = MainForm->Get_CompInfo(QStringLiteral("WAREHOUSE_SYNC_ID")).trimmed();
  bool hasDocument = false;
  QString toWarehouse, fromWarehouse;
  {
    QSqlQuery d = ExecSql(db, "select first 1 TO_WH, FROM_WH from BOOKOUT where STOCKTAKEID = ? order by BOOKOUTID",
                          {fInput.SheetID});
    if (d.next()) {
      hasDocument = true;
      toWarehouse = d.value(0).toString();
      fromWarehouse = d.value(1).toString();
    }
  }
  // With a document whose TO_WH leads to a client, the chosen branch must be that client: if it
  // leads to GUID G1, a choice with GUID G2 is refused. With no document, or a TO_WH no client is
  // linked to, the choice is only held against this store's own id.
  if (ShowsReceivingBranch(fInput.KindIndex)) {
    const std::optional<QString> addressed = hasDocument ? BranchClientOf(db, toWarehouse) : std::nullopt;
    if (addressed) {
      if (addressed->trimmed() != clientGUID) {
        platform::ShowMessage("Receiving branch is not correct");
        return false;
      }
    } else if (SameWarehouse(clientWarehouse, here)) {
      platform::ShowMessage("Receiving branch can not be same as From branch");
      return false;
    }
  }
  if (clientGUID.isEmpty()) {
    platform::ShowMessage("Client is not set");
    return false;
  }
  // Yes ends the check with false even after a successful edit, because clientWarehouse was read
  // before it; the posting has to be started again. No carries on with a blank warehouse, which
  // the document check below refuses if the sheet has a document.
  if (clientWarehouse.isEmpty()) {
    if (platform::MessageDlg("The Selected Client is not linked to one of your branches. Would you like to create a "
                             "link now?",
                             platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
      if (MainForm->CheckAccess(32, MainForm->The_UserID, true)) {
        clients::EditClient(fInput.BranchClientID);
        fBranchEdited = true;
      }
      return false;
    }
  }
  // A document another branch sent: it must be addressed to this store, by a branch this store is linked
  // to, and taken in under this store's own link.
  if (hasDocument && (here.isEmpty() || !SameWarehouse(clientWarehouse, here) || !SameWarehouse(toWarehouse, here) ||
                      SameWarehouse(fromWarehouse, here) || !BranchClientOf(db, fromWarehouse))) {
    platform::MessageDlg(kNotForThisBranch, platform::MsgType::Error, platform::mbOK);
    return false;
  }
  return true;
}

}  // namespace stockcounts
