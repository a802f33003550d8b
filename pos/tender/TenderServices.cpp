// The services of later work as this version has them: each says so and refuses.
#include "pos/tender/TenderServices.h"

#include "pos/core/MainUnit.h"
#include "pos/fiscal/FiscalSale.h"
#include "pos/tender/LoyaltyTenderU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/TenderModel.h"

using platform::Currency;

namespace tender {

void ServiceNotAvailable(const QString& service) { TMainForm::ScreenNotAvailable(service); }

void TTenderLoyalty::CustomerLoyalty(TTenderModel&) { ServiceNotAvailable(QStringLiteral("Loyalty")); }

void TTenderLoyalty::VoucherRedeem(TTenderModel& model) { ShowLoyaltyRedeem(model); }

// Answers the ticket once on each path: true when loyalty is off or TVH is zero, otherwise the
// message and then false, which stops the press.
void TTenderLoyalty::RedeemAtTender(TTenderModel& model, const TPressTicket& ticket) {
  // Without the loyalty service there is no loyalty voucher to redeem.
  if (!MainForm || !MainForm->fLoyaltyActive || model.TVH.IsZero()) return ticket.Resume(true);
  ServiceNotAvailable(QStringLiteral("Loyalty voucher redemption"));
  ticket.Resume(false);
}

void TTenderLoyalty::LoadGiftCards(TTenderModel& model, bool, const TPressTicket& ticket) {
  if (model.Cash.SaleState.Process_GiftCard_Payment > 0) ServiceNotAvailable(QStringLiteral("Gift card load"));
  ticket.Resume(true);
}

// Refuses whatever the sale holds, so a press that reaches it does not go on to the completion.
void TTenderLoyalty::PostBeforeCompletion(TTenderModel&, const TPressTicket& ticket) {
  ServiceNotAvailable(QStringLiteral("Loyalty postings"));
  ticket.Resume(false);
}

void TTenderFiscal::SendSale(TTenderModel&, const QString& authority, const TPressTicket& ticket) {
  // Any authority other than "ZRA" is reported as the FIRS e-receipt.
  ServiceNotAvailable(authority == QLatin1String("ZRA") ? QStringLiteral("ZRA smart invoice")
                                                        : QStringLiteral("FIRS e-receipt"));
  ticket.Resume(false);
}

// Empty rather than refusing: with the base completion a press simply gets no receipt choice.
void TTenderCompletion::ReceiptChoice(TTenderModel&) {}

void TTenderCompletion::SlipTexts(TTenderModel&, bool) {}

void TTenderCompletion::Do_Done(TTenderModel& model) {
  // Set before closing, so whatever runs on the close already sees a finished sale. Without a
  // CloseForm callback the wish to close is kept in CloseRequested.
  model.OK_Done = true;
  if (model.CloseForm) model.CloseForm();
  else model.CloseRequested = true;
}

// These initial services and those in Reset must stay the same, or a reset would leave other
// defaults than a fresh start. Fiscal and Completion start as derived classes, the others as the
// base classes.
std::unique_ptr<TTenderCardTerminal> TTenderServices::CardTerminal = std::make_unique<TTenderCardTerminal>();
std::unique_ptr<TTenderCashRecycler> TTenderServices::CashRecycler = std::make_unique<TTenderCashRecycler>();
std::unique_ptr<TTenderLoyalty> TTenderServices::Loyalty = std::make_unique<TTenderLoyalty>();
std::unique_ptr<TTenderFiscal> TTenderServices::Fiscal = std::make_unique<TFiscalSale>();
std::unique_ptr<TTenderOnlinePayments> TTenderServices::OnlinePayments = std::make_unique<TTenderOnlinePayments>();
std::unique_ptr<TTenderRoomCharge> TTenderServices::RoomCharge = std::make_unique<TTenderRoomCharge>();
std::unique_ptr<TTenderCompletion> TTenderServices::Completion = std::make_unique<TSaleCompletion>();

// Each assignment destroys the service installed before, so a reference held to one is dead after
// this.
void TTenderServices::Reset() {
  CardTerminal = std::make_unique<TTenderCardTerminal>();
  CashRecycler = std::make_unique<TTenderCashRecycler>();
  Loyalty = std::make_unique<TTenderLoyalty>();
  Fiscal = std::make_unique<TFiscalSale>();
  OnlinePayments = std::make_unique<TTenderOnlinePayments>();
  RoomCharge = std::make_unique<TTenderRoomCharge>();
  Completion = std::make_unique<TSaleCompletion>();
  // The hooks are kept apart from the services, so replacing the services alone would leave an
  // installed hook in place.
  TCompletionHooks::Reset();
  TSaleDocumentHooks::Reset();
}

}  // namespace tender
