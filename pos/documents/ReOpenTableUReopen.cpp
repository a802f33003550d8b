// The Open action of the transactions list: finding the sale by its number, the checks before it is
// taken up, putting a stored sale back to work, and loading it into the sales screen. Nothing on the
// sales screen or in the store changes until every check and question has passed (the client picker
// included), so a refused or cancelled reopen leaves the sale on the screen and the stored sale as they
// were. A stored sale's state, its client payments and its stock then go back in one unit.
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/entry/EntryHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MessageDlg;
using platform::MsgType;

namespace {

constexpr const char* kNotFoundForUser = "Invoice was not found for logged in user. Use F2 to view all invoices";
constexpr const char* kMonthClosed = "Transaction can not be reopened. The month has been closed off!";

QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

bool MonthOpen(const QDate& date) {
  if (!MainForm || MainForm->Is_Date_OK(QDateTime(date, QTime(0, 0)))) return true;
  MessageDlg(kMonthClosed, MsgType::Information, platform::mbOK);
  return false;
}

// The credited invoice of a credit note, asked with the register's link preset; false when cancelled or
// refused (the refusal has been shown).
bool AskCreditInvoice(int id, int& link) {
  const std::optional<int> stored = reopen::CreditRegisterLink(Db(), id);
  QString answer = stored ? QString::number(*stored) : QString();
  if (!platform::Dialogs::Instance().InputQuery("Link this credit note to...", "Invoice No", answer)) return false;
  answer = answer.trimmed();
  if (answer.isEmpty()) {
    link = 0;
    return true;
  }
  bool ok = false;
  const int number = answer.toInt(&ok);
  if (ok && number == id && number != 0) {
    platform::ShowMessage("Inv No reserved for this credit note");
    return false;
  }
  if (!ok) {
    platform::ShowMessage("Only enter integer values for the Invoice No");
    return false;
  }
  link = number;
  return true;
}

}  // namespace

bool TPickATableForm::Allowed(int right) {
  return MainForm && MainForm->CheckAccess(right, MainForm->The_UserID, true);
}

void TPickATableForm::OpenByNumber() {
  try {
    QString text = NumEdit->text().trimmed();
    if (text.isEmpty()) return;
    if (CashForm && CashForm->GetTnumState()) {
      const int row = fShown ? fShown->FindTableNumber(text) : -1;
      if (row >= 0) {
        SelectRow(row);
        fPendingCreditLink.reset();
        ReopenSelected();
        return;
      }
      if (MessageDlg("Transaction is closed.\nReopen document number: " + text, MsgType::Confirmation,
                     platform::mbOK | platform::mbNo) != platform::mrOk) {
        // Nothing is reopened: the box shows the selected row again and the sale on screen keeps its patrons.
        if (const reopen::RRow* r = CurrentRow()) NumEdit->setText(r->TableNumber);
        return;
      }
    }
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok) {
      platform::ShowMessage(kNotFoundForUser);
      return;
    }
    OpenById(id);
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::ShowMessage("The transaction could not be read. Nothing was changed; please try again.\n" + e.Message());
  }
}

void TPickATableForm::OpenById(int id) {
  fPendingCreditLink.reset();
  const int row = fShown ? fShown->FindId(id) : -1;
  if (row >= 0) {
    SelectRow(row);
    const reopen::RRow r = fShown->Row(row);
    if (!MonthOpen(r.OpenTableDate)) return;
    const QString state = reopen::FreshState(Db(), id);
    if (state == QLatin1String("closed") || state.isEmpty()) {
      fShown->Open(fShown->View(), fShown->UserID());
      return;
    }
    AskCreditLink(id);
    return;
  }
  if (const std::optional<reopen::RHeader> header = reopen::ReadHeader(Db(), id)) {
    if (!MonthOpen(header->OpenTableDate)) return;
    ReopenStoredSale(*header);
    return;
  }
  const QString state = reopen::PermanentDocumentState(Db(), id);
  if (state.isEmpty()) {
    platform::ShowMessage("Document number was not found");
    return;
  }
  if (MessageDlg("Would like to reopen " + state + " " + QString::number(id) + "?", MsgType::Confirmation,
                 platform::mbYesNo) != platform::mrYes)
    return;
  if (!TReopenHooks::Clone_OpenTable || !CashForm) {
    TMainForm::ScreenNotAvailable("Reopen " + state);
    return;
  }
  if (TReopenHooks::Clone_OpenTable(*CashForm, id)) Reload();
}

void TPickATableForm::AskCreditLink(int id) {
  if (!reopen::IsCreditNote(Db(), id)) {
    ReopenSelected();
    return;
  }
  int link = 0;
  if (!AskCreditInvoice(id, link)) return;
  fPendingCreditLink = link;
  ReopenSelected();
}

void TPickATableForm::ReopenStoredSale(const reopen::RHeader& header) {
  const int id = header.OpenTableID;
  const bool credit = reopen::CreditRegisterLink(Db(), id).has_value();
  const QString question =
      credit ? "Reopen Credit note? Inv No " + QString::number(id) : "Reopen document " + QString::number(id) + "?";
  if (MessageDlg(question, MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) return;
  const int right = credit ? 31 : 10;
  if (MainForm && MainForm->FlagForTilMode) {
    MainForm->YesFlag = false;
    TPassword_Form prompt(this);
    prompt.PassNum = right;
    prompt.ShowModal();
    if (!MainForm->YesFlag) return;
  } else if (!Allowed(right)) {
    return;
  }
  int link = 0;
  if (credit && !AskCreditInvoice(id, link)) return;
  // Another user's sale needs its right before anything is written, so a refusal changes nothing.
  if (MainForm && header.UserID != MainForm->The_UserID) {
    if (!Allowed(50)) return;
    fOwnerGranted = id;
  }
  // Nothing is written yet: the client picker may still be cancelled.
  reopen::RRow row;
  row.OpenTableID = id;
  row.UserID = header.UserID;
  row.Comment = header.Comment;
  row.OpenTableDate = header.OpenTableDate;
  row.Patron = header.Patron;
  row.GUID = header.GUID;
  row.TableNumber = header.TableNumber;
  row.Total = header.Total;
  fStoredReopen = RStoredReopen{id, header.Comment, credit};
  fUpdateProductDB = !reopen::IsWorkingState(header.Comment);
  fPendingCreditLink.reset();
  if (credit) fPendingCreditLink = link;
  ReopenRow(row);
  fStoredReopen.reset();
}

void TPickATableForm::ReopenSelected() {
  const reopen::RRow* current = CurrentRow();
  if (!current) return;
  // A row the list shows is in a working state: its stock is on the sale, not to be put back.
  fStoredReopen.reset();
  fUpdateProductDB = false;
  ReopenRow(*current);
}

void TPickATableForm::ReopenRow(const reopen::RRow& r) {
  if (!MainForm) return;
  const std::optional<int> creditLink = fPendingCreditLink;
  fPendingCreditLink.reset();
  const std::optional<RStoredReopen> stored = fStoredReopen;
  const QSqlDatabase db = Db();

  if (!MonthOpen(r.OpenTableDate)) return;
  const QString state = reopen::FreshState(db, r.OpenTableID);
  if (stored ? state != stored->State : (state == QLatin1String("closed") || state.isEmpty())) {
    if (stored) platform::ShowMessage(reopen::kChangedElsewhere);
    if (fShown) fShown->Open(fShown->View(), fShown->UserID());
    return;
  }
  // Another user's sale: right 50. A supervisor's code grants this one reopen; the cashier signed in
  // stays signed in and takes the sale over.
  if (r.UserID != MainForm->The_UserID && fOwnerGranted != r.OpenTableID && !Allowed(50)) return;
  fOwnerGranted = 0;
  const int taker = MainForm->The_UserID;
  const QString takerName = reopen::UserFirstName(db, taker);

  // Puts the stored sale back to work, its stock with it; false (told) when it could not be stored.
  const auto putBackToWork = [&]() -> bool {
    if (!stored) return true;
    try {
      std::function<void()> stockBack;
      if (fUpdateProductDB && CashForm) stockBack = CashForm->Store.StockBackOf(stored->Id);
      reopen::ReopenStoredSale(stored->Id, stored->State, stored->Credit, stockBack);
    } catch (const reopen::EReopenWrite& e) {
      platform::ShowMessage(e.Message());
      Reload();
      return false;
    } catch (const platform::Exception& e) {
      // The stored lines could not be read: nothing was written.
      TFDConnection& c = dmDBConnection->QueltoDBConnection;
      const bool lost = c.DropIfLost() || c.LinkLost();
      platform::ShowMessage(lost ? QString::fromLatin1(kLostLinkMessage) + " Nothing was changed; please try again."
                                 : "The transaction could not be read. Nothing was changed; please try again.\n" +
                                       e.Message());
      return false;
    }
    return true;
  };

  if (!OpenTFlag) {
    if (!putBackToWork()) return;
    if (CashForm && !takerName.isEmpty()) CashForm->ServerName = takerName;
    MainForm->The_User_GrantAccess = taker;
    PickedTNumber = r.TableNumber;
    PickedTID = r.OpenTableID;
    if (CashForm) {
      const std::optional<reopen::RClientLink> client = reopen::ClientLink(db, r.OpenTableID);
      CashForm->SaleState.RentCID = client ? client->ClientID : 0;
    }
    freopen = true;
    close();
    return;
  }
  if (!CashForm) return;
  TCashForm& cash = *CashForm;

  // The client: confirmed in the picker before anything of the sale on screen or in the store changes.
  const std::optional<reopen::RClientLink> link = reopen::ClientLink(db, r.OpenTableID);
  const bool pendingLink = !link && gLinkAClient && gLinkClientOTID == r.OpenTableID;
  std::optional<RClientDetails> chosen;
  if (link || pendingLink) {
    RClientPickRequest request;
    request.SaleID = r.OpenTableID;
    if (link) {
      request.ClientID = link->ClientID;
      request.OrderNumber = link->OrderNumber;
      request.BranchID = link->BranchID;
      request.RepID = link->RepID;
    }
    if (!TReopenHooks::ShowClientPicker) {
      TMainForm::ScreenNotAvailable("Select Client");
      return;
    }
    const RClientDetails before = cash.gClientDetails;
    const int result = TReopenHooks::ShowClientPicker(cash, request);
    chosen = cash.gClientDetails;
    cash.gClientDetails = before;
    if (result != platform::mrOk) return;
  }
  const int creditTo = creditLink.value_or(0);
  if (chosen && chosen->ClientID != 0 && creditTo != 0 &&
      !ExecSql(db, "select first 1 1 from CLIENTTRANS where OPENTABLEID = ?", {creditTo}).next()) {
    platform::ShowMessage("There is no such invoice for this client. F2 to view all");
    return;
  }
  if (!putBackToWork()) return;

  // Every check passed: the sale comes onto the screen.
  if (!takerName.isEmpty()) {
    cash.ServerName = takerName;
    if (cash.UserLabel) cash.UserLabel->setText(takerName);
  }
  MainForm->The_User_GrantAccess = taker;
  cash.ReopenT(true);
  cash.opentable_ID_Var = r.OpenTableID;
  cash.opentable_ID_GUID = r.GUID;
  cash.SaleState.gPatronNumber = r.Patron;
  cash.ServerTableNum = r.TableNumber;
  cash.TnumPanel->setText("TBL " + cash.ServerTableNum);
  cash.SetTnumLabel(false);
  cash.gClientDetails = RClientDetails();
  cash.gClientDetails.Client_Name = "CLIENT SALE";
  cash.Re_open = true;
  if (TEntryHooks::Display_order) TEntryHooks::Display_order(cash);
  if (chosen) {
    cash.gClientDetails = *chosen;
    if (TReopenHooks::VetroLoyalty_GetMember && MainForm->fVetroLoyaltyActive)
      TReopenHooks::VetroLoyalty_GetMember(cash.gClientDetails.ClientCell);
  }
  if (cash.gClientDetails.ClientID != 0) {
    cash.TnumPanel->setText(cash.gClientDetails.Client_Name + " " + cash.TnumPanel->text());
    cash.pClientInfo = cash.gClientDetails.Client_PayInfo;
    cash.Tipe_Label->setText("CLIENT: " + cash.gClientDetails.Client_Name);
  } else {
    cash.Tipe_Label->setText("CASH SALE");
  }
  if (checkForSelect && HomeMenu && HomeMenu->isVisible()) HomeMenu->closeFlag = true;

  // The stock of a reopened stored sale came back with its new state. Loading rebuilds and shows the sale
  // once, after its last line.
  const double storedTotal = cash.addArrayItemsToList(false);
  if (creditLink) {
    MainForm->SetCreditDate(*creditLink);
    cash.gCreditDetails.CreditFlag = true;
    cash.SplitButton->setEnabled(false);
    cash.TransferButton->setEnabled(false);
  }
  if (cash.opentable_ID_Var != 0 && storedTotal == 0) {
    try {
      reopen::RepairZeroTotal(db, cash.opentable_ID_Var, (cash.TheTotalSales - cash.DiscountTotal).Rounded(2));
    } catch (const platform::Exception&) {
      // The next save point writes the header's total.
      dmDBConnection->QueltoDBConnection.DropIfLost();
    }
  }
  cash.DisplayPoleTotal();
  cash.SaleState.RentCID = link ? link->ClientID : 0;
  freopen = true;
  close();
}
