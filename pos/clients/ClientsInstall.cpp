// The client picker and the loyalty vouchers behind the screens that reach them.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/clients/ClientSearch.h"
#include "pos/clients/ClientScreensLinks.h"
#include "pos/clients/ClientTill.h"
#include "pos/clients/TenderAccountPayment.h"
#include "pos/clients/ViewClientU.h"
#include "pos/clients/LoyaltyVouchers.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/Fingerprint.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleCommands.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/TenderModel.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// Reuses the sales screen's picker if it has one, otherwise creates and registers it. Settings
// from the last use therefore survive, and each caller has to set Tender and OnTenderPress anew.
TClientLink* Picker(TCashForm& cash) {
  for (platform::Form* f : cash.SatelliteForms)
    if (auto* p = qobject_cast<TClientLink*>(f)) return p;
  auto* p = new TClientLink(&cash);
  cash.SatelliteForms << p;
  return p;
}

namespace {

// Starts the main transaction before handing out the connection. The voucher hooks that run within
// a sale's save take the connection directly instead.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// findData gives -1 for an unknown key, which becomes the first entry, so a stale key never leaves
// the box without a selection.
void SelectKey(QComboBox* box, int key) { box->setCurrentIndex(std::max(0, box->findData(key))); }

}  // namespace

// Only stores callbacks; their bodies run later, when a screen calls them. That is why they look
// up CashForm and MainForm at call time and allow for either being null.
void InstallClients() {
  InstallClientScreenLinks();
  InstallClientEditor();
  InstallClientReport();
  TClientLinkHooks::ReceivePayment = [](int clientId) { ShowClientPayment(clientId, true); };
  // "Access": the client whose enrolled finger is on the reader.
  TClientLinkHooks::VerifyClientFinger = []() -> std::optional<int> {
    try {
      // Called for the transaction it starts; the connection itself is not needed here.
      Db();
      // The leading colons pick the global function, not the hook of the same name being assigned.
      return ::VerifyClientFinger();
    } catch (const platform::Exception& e) {
      // The user sees the failure here, and the caller gets the same empty answer as when no
      // client is found.
      ShowStoreReadFailure(e);
      return std::nullopt;
    }
  };
  // The account message after an account sale: what the client owes now.
  tender::TCompletionHooks::ClientBalance = [](int clientId) { return SpendAndBalance(Db(), clientId).second; };
  // Besides creating the form, this adds the buttons and the voucher callbacks to the owner. The
  // callback that keeps the owner's pointer is stored in the owner itself, so the two go together.
  TCashFormHooks::CreateClientLinkForm = [](TCashForm* owner) -> platform::Form* {
    BuildClientButtons(*owner);
    // The voucher the sale holds is claimed again at every save point.
    owner->Env.Link_Loyalty_Voucher = [](int otid, const QString& ref) {
      return Link_Loyalty_Voucher(dmDBConnection->QueltoDBConnection.Db(), ref, otid);
    };
    owner->Env.Get_Redeemed_Voucher = [owner](int otid) {
      Get_Redeemed_Voucher(dmDBConnection->QueltoDBConnection.Db(), otid, owner->gLoyatyInvDisc,
                           owner->gLoyatyDaysValid, owner->gLoyatyInvRef);
    };
    return new TClientLink(owner);
  };
  TCashFormHooks::ClientLookupClick = [](TCashForm& cash) { ClientLookupClick(cash); };
  TCashFormHooks::btnLoyaltyDiscClick = [](TCashForm& cash) { btnLoyaltyDiscClick(cash); };

  // The transactions list: pick-only, on the sale's stored client.
  TReopenHooks::ShowClientPicker = [](TCashForm& cash, const RClientPickRequest& r) {
    TClientLink* p = Picker(cash);
    p->Tender = true;
    p->OrderEdit->setText(r.OrderNumber);
    // Drops any tender callback from an earlier use, as a pick from this list must not press the
    // tender.
    p->OnTenderPress = nullptr;
    const auto preset = [p, r] {
      if (r.ClientID > 0) {
        // The filter is emptied first, since one left from an earlier search could hide the client
        // being looked for.
        p->Filter.Clear();
        p->LocateClient(r.ClientID);
        // Branches must be loaded before SelectKey, which can only find keys already in the box.
        p->Load_Branches();
      }
      SelectKey(p->BranchBox, r.BranchID);
      SelectKey(p->RepBox, r.RepID);
      p->OrderEdit->setText(r.OrderNumber);
    };
    // Set just for this one DoOnShow call. Left in place on the reused picker, it would put this
    // request's client and order number into a later sale.
    p->AfterPrepare = preset;
    p->DoOnShow(false);
    p->AfterPrepare = nullptr;
    // Marks the form as already set up while it is shown, and is reset afterwards so that the next
    // opening starts afresh.
    p->Prepared = true;
    const int result = p->ShowModal();
    p->Prepared = false;
    return result;
  };
  // "Client 6" of the till home menu: the payment's client is chosen on the picker first.
  SelectLinks.PickClientForPayment = [] {
    // Without a sales screen there is nowhere to keep the chosen client.
    if (!CashForm) return false;
    // An OK alone is not enough: the sale must also hold a client number, so confirming with none
    // chosen counts as cancelled.
    return TReopenHooks::ShowClientPicker(*CashForm, RClientPickRequest{}) == platform::mrOk &&
           CashForm->gClientDetails.ClientID != 0;
  };
  // "Client Details" on the sales screen: the client accounts screen, behind the same right as elsewhere.
  TSaleCommandHooks::ShowClientList = [](TCashForm&) {
    if (!MainForm || !MainForm->CheckAccess(32, MainForm->The_UserID, true)) return;
    ShowViewClients();
  };

  // The tender: the client sale goes through the picker, unseen when the sale's client is listed.
  tender::TTenderHooks::ClientLink = [](tender::TTenderModel& m, bool) {
    TClientLink* p = Picker(m.Cash);
    // An empty account tender clears the account sale flag; a filled one leaves it as it was.
    if (m.Fields[tender::tAccount].Text.trimmed().isEmpty()) p->gAccSale = false;
    p->Tender = false;
    // Holds the tender model by reference, so it must be cleared before this call returns; the
    // picker lives on and could otherwise call into a model that is gone.
    p->OnTenderPress = [&m] { m.Tender_Press(); };
    p->DoOnShow(false);
    // DoOnShow fills the picker even though it stays hidden, because the steps below work on its
    // loaded client list.
    p->hide();
    p->OrderEdit->setText(m.Cash.gClientDetails.Oreder_Num);
    p->Filter.Clear();
    bool ok = false;
    // A sale without a client, or with one the list does not hold, falls through to the visible
    // picker.
    if (m.Cash.gClientDetails.ClientID != 0 && p->LocateClient(m.Cash.gClientDetails.ClientID)) {
      if (TMainForm::ClientBioAccSale()) {
        // The picker may still carry an OK from its last use; without the reset, a finger check
        // that sets no result would pass on it.
        p->SetModalResult(0);
        p->btFingerAccessClick();
        ok = p->ModalResult() == platform::mrOk;
      } else {
        ok = p->Inv_ButtonClick();
      }
    } else {
      p->close();
      p->Prepared = true;
      ok = p->ShowModal() == platform::mrOk;
      p->Prepared = false;
    }
    p->OnTenderPress = nullptr;
    return ok;
  };
  // Keeps a check that has been installed before this point.
  if (!tender::TTenderHooks::Acc_StatusOk)
    tender::TTenderHooks::Acc_StatusOk = [](int clientId, int) -> std::optional<QString> {
      // Takes the total from the sales screen's text, or zero when there is no such screen. The
      // second number handed in is not used.
      const platform::Currency total =
          CashForm && CashForm->ToTalEdit ? platform::Currency::FromString(CashForm->ToTalEdit->text().trimmed())
                                          : platform::Currency();
      const RAccountStatus s = AccountStatus(Db(), clientId, total, false);
      // An empty answer means the account may be charged; a text is the reason for refusing.
      if (s.Ok) return std::nullopt;
      return s.Message;
    };

  tender::TCompletionHooks::AccountLimit = [](const QSqlDatabase& db, int clientId, int saleId,
                                              platform::Currency total) -> std::optional<QString> {
    // Works on the connection, sale and total given by the completion, not on the screen's text as
    // Acc_StatusOk does.
    const RAccountStatus s = LockedAccountStatus(db, clientId, saleId, total);
    if (s.Ok) return std::nullopt;
    return s.Message;
  };

  // The completion: the held voucher is marked inside the sale's final save; an earned one is issued after.
  tender::TCompletionHooks::Mark_Loyalty_Voucher = [](const QString& ref, int otid) {
    return Mark_Loyalty_Voucher(dmDBConnection->QueltoDBConnection.Db(), ref, otid, platform::Clock::Now());
  };
  tender::TCompletionHooks::Add_Loyalty_Voucher = [](int otid, platform::Currency total, double percent,
                                                     QDate& expiry) {
    QDateTime until;
    // Falls back to one day of validity without a sales screen, and to user 0 below without a main
    // form.
    const int days = CashForm ? CashForm->gLoyatyDaysValid : 1;
    const int user = MainForm ? MainForm->The_UserID : 0;
    QString ref;
    // The sale's save is over by now, so the new voucher gets a write unit of its own. Both ref
    // and until are filled inside it and read only after it returns.
    RunWriteUnit([&](const QSqlDatabase& db) { ref = Add_Loyalty_Voucher(db, otid, total, percent, days, user, until); });
    expiry = until.date();
    return ref;
  };
  // The tendered money booked on the client's account: inside the sale's final save at the completion,
  // in a unit of its own for a payment on account at the till.
  tender::TCompletionHooks::AccountCardPayment = [](tender::TTenderModel& m) { return AccountCardPayment(m); };
  tender::TCompletionHooks::DoAccountPayment = [](tender::TTenderModel& m, bool debit,
                                                  QList<std::function<void()>>& afterCommit) {
    QString summary;
    // The summary is required by the call but dropped here. Follow-up work goes into the caller's
    // afterCommit list, since the surrounding save has yet to commit.
    BookAccountPayment(m, QString(), debit, summary, true, false, afterCommit);
  };
  tender::TTenderHooks::ReceiveClientPayment = [](tender::TTenderModel& m, const QString& reference, bool debit,
                                                  QString& summary) {
    return DoAccountPayment(m, reference, debit, summary, true, true);
  };

  tender::TCompletionHooks::ClientVoucherCheck = [](tender::TTenderModel& m) {
    // The rules are read anew for each sale, so a changed voucher rule applies from the next one.
    promotions::TComboArray rules = promotions::LoadRules(Db(), "voucher");
    REntitlementTexts texts;
    texts.Symbol = m.Cash.gCurrency.TheSymbol;
    texts.Company = MainForm ? MainForm->Get_CompInfo("company") : QString();
    const RVoucherCheck check = DoClientVoucherCheck(Db(), m.Cash.gClientDetails.ClientCell,
                                                     m.Cash.gClientDetails.Client_Email, QString(), rules, texts);
    // Ends quietly when no message is due or its text is blank, which also keeps the notice below
    // from appearing without cause.
    if (!check.pSendSMS || check.Sms.trimmed().isEmpty()) return;
    if (tender::TCompletionHooks::Send_SMSNotify)
      tender::TCompletionHooks::Send_SMSNotify(m.Cash.gClientDetails.ClientCell, m.Cash.gClientDetails.Client_Name,
                                               QString::number(m.Cash.gClientDetails.ClientID), check.Sms);
    else tender::ServiceNotAvailable(QStringLiteral("Loyalty voucher text message"));
  };
}

}  // namespace clients
