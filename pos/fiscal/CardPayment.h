#pragma once
// Card payment at the till: one card transaction on the store's terminal, its receipt row in INT_RECEIPT
// and the printed card receipt (TMainForm::DoEFTPayment and PrintEFTReceipt, MainUnitEFT.cpp).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <memory>

#include "platform/Currency.h"
#include "pos/payments/Innervation.h"

namespace platform {
class PreparedReport;
}

namespace fiscal {

// What a card transaction is made with.
struct RCardRequest {
  QString IntType, PaymentOption, StaffKey;
  platform::Currency Amount, POSCashBack;
  QString InvoiceNumber, Merchant, Terminal, Type, Host, Port;
  int TimeOut = 0;
  QString POS, Store, Chain;
  bool Log = false;
};

// One card transaction as DoEFTPayment drives it. The store's terminal (TInnervation_Class) stands behind
// it in the program; tests script it.
class TCardTransaction {
public:
  virtual ~TCardTransaction() = default;
  virtual void ProcessPayment() = 0;
  virtual bool IsSuccess() const = 0;
  virtual platform::Currency Get_EFTAmount() const = 0;
  virtual QString GetRequestType() const = 0;
  virtual QString GetMessage() const = 0;
  virtual RInnerReceipt GetReceipt() const = 0;
  virtual void DoReversalCheck() = 0;
};

struct TCardPaymentHooks {
  // Makes the transaction; unset: the store's card terminal.
  static std::function<std::unique_ptr<TCardTransaction>(const RCardRequest&)> MakeTransaction;
  // Where a printed card receipt goes; unset: the printer of the role "slip_p".
  static std::function<void(const platform::PreparedReport&, const QString& printer)> Print;
  // The preview of a card receipt; unset: the report viewer.
  static std::function<void(const platform::PreparedReport&)> Preview;
  static void Reset();
};

// The store's terminal behind the interface.
std::unique_ptr<TCardTransaction> MakeTerminalTransaction(const RCardRequest& pRequest);

// A card number as it may be stored and printed: at most its first 6 and last 4 digits shown, the rest "*".
QString MaskCardNumber(const QString& pNumber);

// The card receipt layout on one INT_RECEIPT row (none: heading and foot only).
struct RCardReceiptRow {
  bool Found = false;
  QString TranType, TerminalID, MerchantID, MerchantRef, CardNumber, CardName, AuthRef, EMV_App, EMV_AID,
      EMV_TVR, EMV_TSI, EMV_TC, UUID, ResponseDesc, ResponseCode;
  QDateTime InvDate;
  platform::Currency Amount;
};
platform::PreparedReport CardReceiptReport(const QString& pCompanyBlock, const QString& pCopyTitle,
                                           const RCardReceiptRow& pRow);

}  // namespace fiscal
