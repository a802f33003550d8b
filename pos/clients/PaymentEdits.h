#pragma once
// Changes to a client's ledger after the fact: allocating a payment to an invoice's period, re-dating,
// splitting and removing payments, linking a sale to a client and correcting references, descriptions and
// order numbers. Each function works in the caller's transaction and does not commit; the caller runs it as
// one unit, so a payment is never left half split or half removed. No widgets.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>
#include <vector>

#include "platform/Currency.h"

namespace clients {

using platform::Currency;

// A sale in either sale table.
struct RSaleHead {
  QDateTime InvDateStamp;
  Currency Total;
  QString Comment;
};
std::optional<RSaleHead> FindSale(const QSqlDatabase& db, int pOpenTableID);
// The sale number typed into an input box: the trimmed text as an integer.
std::optional<int> SaleNumber(const QString& pText);

// The payment's allocation date becomes the sale's date; false when the payment is not there.
bool AllocateToInvoice(const QSqlDatabase& db, int pPaymentID, const QDateTime& pInvDateStamp);

// pAllocation: the allocation date (DOWNDATE); otherwise the receive date, with the cash-book row's date and
// its monthly balance moved along. False when the payment is not there.
bool PostToDate(const QSqlDatabase& db, int pPaymentID, const QDateTime& pDate, bool pAllocation);

// The split amount typed for a payment of pAmount: the amount, or the message that refuses it.
struct RSplitAmount {
  Currency X;
  QString Message;  // empty: accepted
};
RSplitAmount CheckSplitAmount(Currency pAmount, const QString& pText);
// Takes X off the payment and books it as a new part with its own allocation date; the parts keep the
// payment's cash-book row. False (nothing written) when the payment is not there or no longer exceeds X.
bool SplitPayment(const QSqlDatabase& db, int pPaymentID, Currency X, const QDate& pDownDate, int pUserID);

// What a removal took out, for the log.
struct RRemovedPayment {
  bool Found = false;
  int ClientID = 0;
  Currency Amount;
  QDate DateReceived;
  std::vector<std::pair<int, int>> Links;  // payment, client of each sale link deleted
};
// The payment before it goes: what the confirmation and the log name.
std::optional<RRemovedPayment> PaymentToRemove(const QSqlDatabase& db, int pPaymentID);
// Removes the payment whole: its cash-book rows with their monthly balances and petty-cash rows, every part
// of its split, their sale links, the account balance it took, and the way of payment "Account" of the sale
// its "INV" reference names.
RRemovedPayment RemovePayment(const QSqlDatabase& db, int pPaymentID);
// The sale a payment reference names: "INV" and the sale number.
std::optional<int> InvoiceOfReference(const QString& pReference);

// The CLIENTTRANS status a sale gets when it is linked to a client: "credit" for a credit note.
QString LinkStatus(const QString& pComment);
// Moves the sale to the client: its old client links go and one new one is written.
void LinkInvoiceToClient(const QSqlDatabase& db, int pOpenTableID, int pClientID, const QString& pStatus);

// False when the payment is not there.
bool EditReference(const QSqlDatabase& db, int pPaymentID, const QString& pReference);
bool EditDescription(const QSqlDatabase& db, int pPaymentID, const QString& pDescription);
// The message that refuses it, or nullopt when the order number was changed.
std::optional<QString> ChangeOrderNumber(const QSqlDatabase& db, int pTransactionID, int pClientID,
                                         const QString& pOrderNumber);

}  // namespace clients
