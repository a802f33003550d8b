// The client picker and the customer-loyalty screen reaching each other, and the screens of other
// subsystems that put a client on the sale through them.
#include "pos/clients/ClientScreensLinks.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/clients/ClientSearch.h"
#include "pos/clients/ClientTill.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/CreditNote.h"
#include "pos/tender/TenderLoyaltyPostings.h"
#include "pos/tender/TenderServices.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/TenderModel.h"

namespace clients {

namespace {

// The customer-loyalty screen on a search text, modal, freed on return.
void ShowLoyaltyScreen(QWidget* owner, const QString& key, bool quelto) {
  TfrmCustomerLoyalty form(owner);
  form.Do_Quelto_LoyaltyChecks = quelto;
  form.Do_EL_LoyaltyChecks = form.Do_Vetro_LoyaltyChecks = form.Do_InfinityLoyaltyChecks = true;
  form.fSearchDetail = key;
  form.ShowModal();
}

// The tender form's "Loyalty": the screen with the outside services' checks on; and the postings at PAY.
class TLoyaltyScreenAtTender : public tender::TTenderLoyaltyPostings {
public:
  void CustomerLoyalty(tender::TTenderModel& m) override {
    ShowLoyaltyScreen(&m.Cash, tender::LoyaltySearchText(m.Cash.gClientDetails.ClientID), false);
  }
};

}  // namespace

void InstallClientScreenLinks() {
  TClientTillHooks::ShowCustomerLoyalty = [](TCashForm& cash, const QString& key, bool checksOn) {
    if (checksOn) {
      ShowLoyaltyScreen(&cash, key, true);
      return;
    }
    // "Reward": the earned vouchers through the sales screen's hidden window, never shown.
    TfrmCustomerLoyalty* form = nullptr;
    for (platform::Form* f : cash.SatelliteForms)
      if ((form = qobject_cast<TfrmCustomerLoyalty*>(f))) break;
    if (!form) {
      form = new TfrmCustomerLoyalty(&cash);
      form->hide();
      cash.SatelliteForms << form;
    }
    QPointer<TfrmCustomerLoyalty> self(form);
    while (self && (self->fManageCon_VoucherSearch || self->fManageCon_ItemSearch))
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!self) return;
    form->Do_Quelto_LoyaltyChecks = form->Do_EL_LoyaltyChecks = form->Do_Vetro_LoyaltyChecks =
        form->Do_InfinityLoyaltyChecks = false;
    form->fSearchDetail = key;
    if (form->Do_OnShow() && self && form->DoAppySale() && self) form->ApplyTheVoucher(true, false);
  };
  tender::TTenderServices::Loyalty = std::make_unique<TLoyaltyScreenAtTender>();

  TLoyaltyHooks::PutClientOnSale = [](TCashForm& cash, const RClientDetails& client, bool save) {
    SetClientDefaults(cash.gClientDetails, true);
    cash.gClientDetails = client;
    if (cash.TnumPanel) {
      const QString name = client.Client_Name.trimmed();
      cash.TnumPanel->setText(MainForm && MainForm->ValidCellNumber(name) ? QStringLiteral("Customer Sale")
                                                                          : QStringLiteral("Customer: ") + name);
    }
    cash.pClientInfo = client.Client_PayInfo;
    TClientLink* p = Picker(cash);
    p->DoOnShow(false);
    p->hide();
    p->OrderEdit->clear();
    p->LocateClient(client.ClientID);
    if (save) cash.SaveAndReload();
    else cash.AddAllToList();
    return true;
  };

  // A refund on account confirms the invoice's client on the picker.
  TCreditNoteHooks::ShowClientLink = [](TCashForm& cash, int branch, int rep) {
    if (!TReopenHooks::ShowClientPicker) return int(platform::mrCancel);
    RClientPickRequest r;
    r.SaleID = cash.opentable_ID_Var;
    r.ClientID = cash.gClientDetails.ClientID;
    r.BranchID = branch;
    r.RepID = rep;
    return TReopenHooks::ShowClientPicker(cash, r);
  };
}

}  // namespace clients
