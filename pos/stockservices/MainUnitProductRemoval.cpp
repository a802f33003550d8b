// The main form's product deletion, merge, first-supplier look-up and the opener of the supplier-link
// dialog. Every question comes before the first write; each command's writes are one write unit.
#include "platform/Dialogs.h"
#include "pos/analysis/TransferU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductRemoval.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Starts the main transaction before handing out the database, so that the reads which follow run
// inside it.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

void ShowNothingChanged(const QString& pWhat, const QString& pMethod, const platform::Exception& e) {
  // Either test is enough to call the link lost. The general message is then shown and nothing is
  // logged.
  const bool lost = dmDBConnection && (dmDBConnection->QueltoDBConnection.DropIfLost() ||
                                       dmDBConnection->QueltoDBConnection.LinkLost());
  if (!lost && MainForm) MainForm->LogError((pWhat + " " + e.Message()).left(150), -1, pMethod);
  platform::MessageDlg(pWhat + "\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                           "\nNothing was changed. Please try again.",
                       platform::MsgType::Error, platform::mbOK);
}

void Warn(const QString& pText) { platform::MessageDlg(pText, platform::MsgType::Warning, platform::mbOK); }

}  // namespace

// Takes the product from one supplier, and deletes it only when no other link is left. With links
// to suppliers 3 and 7, a call for 3 removes that link and returns true, yet the product stays; a
// second call for 7 deletes it. Without Promp_del the delete question is skipped, but refusals are
// still shown.
bool TMainForm::del_prod(int P_ID, int FromS_ID, bool Promp_del) {
  enum class EOutcome { Refused, NoLink, LinkRemoved, Deleted, Vanished };
  try {
    RefreshAllTables();
    const QSqlDatabase db = StoreDb();
    if (Frames.compare("yes", Qt::CaseInsensitive) == 0) {
      if (const std::optional<int> job = stock::FramingJob(db, P_ID)) {
        // The No button matters: the dialogs RemoveProduct installs answer No only where it is
        // offered, and would answer a lone OK button with OK.
        if (platform::MessageDlg("Product is linked to frame construction No: " + QString::number(*job) + " Continue?",
                                 platform::MsgType::Warning, platform::mbOK | platform::mbNo) != platform::mrOk)
          return false;
      }
    }
    const std::optional<QString> found = stock::ProductName(db, P_ID);
    if (!found) {
      if (Promp_del) platform::ShowMessage("Product was not found!");
      return false;
    }
    const QString name = *found;
    // A product without a name is a broken row: it goes whole, whatever its links.
    const bool nameless = name.isEmpty();
    // A FromS_ID of 0 means that the caller names no supplier, and the product's first one is
    // taken.
    const int supplier = FromS_ID != 0 ? FromS_ID : stock::FirstSupplier(db, P_ID);
    // Links to a supplier that does not exist are cleared away, but the deletion stops there: the
    // product stays until it is linked to a company.
    if (!nameless && !stock::SupplierExists(db, supplier)) {
      RunWriteUnit([&](const QSqlDatabase& unit) { stock::RemoveSupplierLinks(unit, supplier); });
      platform::ShowMessage("Please link the product to a company first!");
      return false;
    }
    // Checked before the question, so that the user is not asked to confirm a deletion that would
    // be refused anyway.
    if (const QString refusal = stock::DeleteRefusal(db, P_ID, name); !refusal.isEmpty()) {
      Warn(refusal);
      return false;
    }
    if (Promp_del &&
        platform::MessageDlg("WARNING! Delete \"" + name + "\" from \"" + stock::CompanyName(db, supplier) + "\"",
                             platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
      return false;

    EOutcome outcome = EOutcome::NoLink;
    QString refusal, stillLinkedTo;
    bool stillLinked = false;
    RunWriteUnit([&](const QSqlDatabase& unit) {
      // Results of an earlier pass are cleared, so that running this work again would start
      // afresh.
      refusal.clear();
      stillLinked = false;
      // Another till may have put the product on a button or in a recipe since the question.
      refusal = stock::DeleteRefusal(unit, P_ID, name);
      if (!refusal.isEmpty()) {
        outcome = EOutcome::Refused;
        return;
      }
      stock::TStockServices& services = StockServices();
      if (!nameless) {
        // If there was no link to remove, nothing more is done and the product stays.
        if (!stock::RemoveLink(unit, supplier, P_ID)) {
          outcome = EOutcome::NoLink;
          return;
        }
        // Another link keeps the product, so only the removed link is tracked here.
        if (const std::optional<int> other = stock::FirstLinkedSupplierID(unit, P_ID)) {
          services.Track_Product(P_ID, supplier, "delete", QString());
          // A remaining link to a supplier that does not exist is cleared as well. The product
          // still stays for this call, and the user is not told of another company.
          if (!stock::SupplierExists(unit, *other)) stock::RemoveSupplierLinks(unit, *other);
          else {
            stillLinked = true;
            stillLinkedTo = stock::CompanyName(unit, *other);
          }
          outcome = EOutcome::LinkRemoved;
          return;
        }
      }
      // Tracked before the rows go and in the same unit, so that both are written or neither is.
      services.Track_Product(P_ID, supplier, "delete", QString());
      outcome = stock::DeleteProductRows(unit, P_ID) ? EOutcome::Deleted : EOutcome::Vanished;
    });
    // The messages wait until the write unit is over, so that an open box does not hold it up.
    switch (outcome) {
      case EOutcome::Refused:
        Warn(refusal);
        return false;
      case EOutcome::NoLink:
        platform::ShowMessage("Product was not removed");
        return false;
      case EOutcome::LinkRemoved:
        if (Promp_del && stillLinked) platform::ShowMessage(name + " is still linked to " + stillLinkedTo);
        return true;
      // The rows were already gone when the delete ran. What the caller wanted is reached, so this
      // counts as success.
      case EOutcome::Vanished:
        if (Promp_del) platform::ShowMessage("Product was not found!");
        return true;
      case EOutcome::Deleted:
        return true;
    }
  } catch (const platform::Exception& e) {
    ShowNothingChanged("The product could not be deleted.", "del_prod", e);
  }
  return false;
}

// Moves what belongs to pMergID over to pIntID; pMergID is the product that disappears.
void TMainForm::MergeProduct(int pMergID, int pIntID) {
  // Merging a product into itself would only delete it.
  if (pMergID == pIntID) {
    Warn("A product cannot be merged into itself.");
    return;
  }
  try {
    bool keptMissing = false;
    RunWriteUnit([&](const QSqlDatabase& unit) {
      // Rows pointed at a product that is not there would be lost with the merged one.
      keptMissing = !stock::ProductName(unit, pIntID);
      // Leaves the unit before anything is written; the message follows once it has ended.
      if (keptMissing) return;
      // The merged product is tracked as deleted, under its first supplier, which has to be read
      // before its rows are merged away.
      StockServices().Track_Product(pMergID, stock::FirstSupplier(unit, pMergID), "delete", QString());
      stock::MergeProductRows(unit, pMergID, pIntID);
    });
    if (keptMissing) platform::ShowMessage("Product was not found!");
  } catch (const platform::Exception& e) {
    ShowNothingChanged("The products could not be merged.", "MergeProduct", e);
  }
}

// Catches nothing: without a store connection StoreDb throws, and the caller has to deal with it.
int TMainForm::getsupplier(int PID) { return stock::FirstSupplier(StoreDb(), PID); }

void TMainForm::Trans_prod(int PID) {
  try {
    // If the refresh fails, the form is not opened on old data.
    RefreshAllTables();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  ShowTransferForm(PID, 0);
}

// The ids have to be set before ShowModal, which runs the form until it is closed; the form is
// destroyed on return.
void TMainForm::ShowTransferForm(int pTPID, int pTSID) {
  TTransferForm form;
  form.TPID = pTPID;
  form.TSID = pTSID;
  form.ShowModal();
}
