#pragma once
// Services the tender reaches: the card terminal, the cash recycler's payments, loyalty, the tax-authority
// records, online payments, room charge, and the completion of a paid sale. Each is one interface. The card
// terminal, the cash recycler and "Send Payment..." are built here (TenderDevices.cpp), the confirmation of
// an online payment in TenderOnlinePayment.cpp and room charge in TenderRoomCharge.cpp; the default of a
// service of later work says plainly that it is not available in this version and refuses, so a press
// never goes on as if the service had answered. The unit that builds one installs it in TTenderServices.

#include <QtCore/QString>
#include <memory>
#include <optional>

#include "platform/Currency.h"

namespace tender {

class TTenderModel;
class TPressTicket;

// The integrated card terminal.
class TTenderCardTerminal {
public:
  virtual ~TTenderCardTerminal() = default;
  // The terminal's settings make the card the default tender.
  virtual bool TenderDefault() const { return false; }
  // The terminal's settings print the receipt without asking.
  virtual bool OverrideRPrompt() const { return false; }
  // An amount typed into the card field while the terminal is on: charges it; false stops the press.
  virtual bool CardTyped(TTenderModel& model);
  // Asks the terminal for `amount`; the approved amount, or nullopt when it was not paid.
  virtual std::optional<platform::Currency> GetCardPayment(TTenderModel& model, platform::Currency amount);
};

// The cash recycler's part in a payment.
class TTenderCashRecycler {
public:
  virtual ~TTenderCashRecycler() = default;
  // When the form opens for a sale (not a credit note): the cash presented so far into the cash field.
  virtual void AtShow(TTenderModel& model);
  // Start and end of the PAY press; false stops the press.
  virtual bool StartOfPress(TTenderModel& model);
  virtual bool Pay(TTenderModel& model);
  // "Cash Guard Return": gives the inserted cash back.
  virtual void ReturnInsertedCash(TTenderModel& model);
};

// Loyalty services, vouchers and gift cards at the tender.
class TTenderLoyalty {
public:
  virtual ~TTenderLoyalty() = default;
  // "Loyalty" and "Voucher Redeem".
  virtual void CustomerLoyalty(TTenderModel& model);
  virtual void VoucherRedeem(TTenderModel& model);
  // A loyalty voucher used as tender; answers through the ticket, now or once the cloud has answered: go on,
  // or stop the press. Nothing to redeem goes on.
  virtual void RedeemAtTender(TTenderModel& model, const TPressTicket& ticket);
  // Gift cards sold in the sale, one after the other; goes on through the ticket once they are done
  // (nothing to load goes on at once).
  virtual void LoadGiftCards(TTenderModel& model, bool atTender, const TPressTicket& ticket);
  // The postings of the active loyalty services before the completion; answers through the ticket
  // (go on to the completion or stop), now or later.
  virtual void PostBeforeCompletion(TTenderModel& model, const TPressTicket& ticket);
};

// The tax authority's record of a sale ("ZRA" or "FIRS").
class TTenderFiscal {
public:
  virtual ~TTenderFiscal() = default;
  // Builds and sends the record with the fiscal payment letter; answers through the ticket, now or later.
  virtual void SendSale(TTenderModel& model, const QString& authority, const TPressTicket& ticket);
};

// Remote card payments announced on the network and confirmed through the cloud service.
class TTenderOnlinePayments {
public:
  virtual ~TTenderOnlinePayments() = default;
  // "Send Payment...": wakes the remote card device with the sale total and remembers the request in the
  // sale's UID_1.
  virtual void SendPayment(TTenderModel& model);
  // "Confirm Offline Card Payment": asks the cloud service for the sale's payment; a usable one becomes the
  // card (or bank-transfer) tender and the sale is completed (TenderOnlinePayment.cpp).
  virtual void ConfirmOfflinePayment(TTenderModel& model);
};

// Charge to a hotel room.
class TTenderRoomCharge {
public:
  virtual ~TTenderRoomCharge() = default;
  virtual void ChargeToRoom(TTenderModel& model);  // "Room Charge"
};

// What follows a PAY press that passed every check and saved the sale: the receipt choice, the slip and
// invoice texts and the completion (payment rows, stored slip, documents). Do_Done is the one exit of a
// press into the completion; a completion that finished sets OK_Done and closes the form.
class TTenderCompletion {
public:
  virtual ~TTenderCompletion() = default;
  virtual void ReceiptChoice(TTenderModel& model);
  // The slip and invoice texts before the save and after it.
  virtual void SlipTexts(TTenderModel& model, bool afterSave);
  virtual void Do_Done(TTenderModel& model);
};

// The installed services. Tests and the units that build a service replace them; Reset puts the defaults
// back.
struct TTenderServices {
  static std::unique_ptr<TTenderCardTerminal> CardTerminal;
  static std::unique_ptr<TTenderCashRecycler> CashRecycler;
  static std::unique_ptr<TTenderLoyalty> Loyalty;
  static std::unique_ptr<TTenderFiscal> Fiscal;
  static std::unique_ptr<TTenderOnlinePayments> OnlinePayments;
  static std::unique_ptr<TTenderRoomCharge> RoomCharge;
  static std::unique_ptr<TTenderCompletion> Completion;
  static void Reset();
};

// The message of a service that is not part of this version.
void ServiceNotAvailable(const QString& service);

}  // namespace tender
