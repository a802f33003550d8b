#pragma once
// The completion of a paid sale: the last step of PAY. Every row it writes (the sale's closing state and
// dates, its sold links, the client transaction, the credit-note link, the payment rows) goes into the
// sale's final save together with the stock leaving the shelves: one unit that commits whole or not at
// all, and is retried whole when another till wins a race. Questions come before it; printing, e-mail,
// the stored slip and the outside services after it.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/orders/CaselotU.h"
#include "pos/tender/TenderServices.h"

namespace tender {

class TTenderModel;

// Services of other units the completion calls; empty ones are skipped, or said to be not available when
// their integration is switched on.
struct TCompletionHooks {
  // Loyalty vouchers: marks the one the sale holds redeemed, inside the sale's final save (false: another
  // sale has it, and the sale is not completed); issues an invoice voucher (its reference).
  static std::function<bool(const QString& reference, int openTableId)> Mark_Loyalty_Voucher;
  static std::function<QString(int openTableId, platform::Currency total, double percent, QDate& expiry)>
      Add_Loyalty_Voucher;
  // The branch delivery address for the A4 invoice.
  static std::function<void(QString& deliveryMemo, int branchId, int repId)> LoadBranchDeliveryAddress;
  // The online-order marketplace: order state, stock levels.
  static std::function<void(const QString& order, const QString& state, const QString& delivered)> ProcessOrderUpdate;
  static std::function<void(const TProductArray& skuAndStock)> ProcessStockUpdates;
  // Prepaid vending.
  static std::function<void(const QString& type, int openTableId, int till)> Process_Airtime;
  // The exchange-file export of an invoice.
  static std::function<void(int openTableId, bool credit)> ExportInvoice;
  // The client-account posting of the sale's tenders, inside the sale's final save: a failure throws and
  // the sale is not completed. What must wait for the commit goes into `afterCommit`.
  static std::function<void(TTenderModel&, bool debit, QList<std::function<void()>>& afterCommit)> DoAccountPayment;
  // The card amount of a client sale taken at the terminal before that save; false stops the completion.
  static std::function<bool(TTenderModel&)> AccountCardPayment;
  // The credit limit of an account sale, checked inside the sale's final save with the client's account
  // row locked, so that two tills charging one account at once are counted one after the other. The
  // refusal text, or nothing when the account takes `total` (the sale `saleId` itself not yet counted).
  static std::function<std::optional<QString>(const QSqlDatabase& db, int clientId, int saleId,
                                              platform::Currency total)>
      AccountLimit;
  // Text messages to the client.
  static std::function<void(const QString& cell, const QString& name, const QString& clientId, const QString& text)>
      Send_SMSNotify;
  // The client's account balance for the account message.
  static std::function<platform::Currency(int clientId)> ClientBalance;
  // The spend-voucher check of the sale's client and its text message.
  static std::function<void(TTenderModel&)> ClientVoucherCheck;
  // The delivery-note forms after the sale.
  static std::function<void(TTenderModel&, int openTableId)> ShowDeliveryAfterSale;
  static void Reset();
};

class TSaleCompletion : public TTenderCompletion {
public:
  void ReceiptChoice(TTenderModel& model) override;
  void SlipTexts(TTenderModel& model, bool afterSave) override;
  void Do_Done(TTenderModel& model) override;
};

// The state word of a completed sale: "credit" for a credit note, else "closed".
QString CompletionState(bool creditNote);

// A completion refused because the sale has no number or no lines: nothing of it is written.
inline constexpr const char* kNothingToComplete =
    "This sale has no number or no items, so it cannot be completed. Nothing was stored.";

}  // namespace tender
