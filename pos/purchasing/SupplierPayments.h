#pragma once
// Supplier payments as the register lists and corrects them: a payment is a GOODSDEBIT row, its cash-book
// row in TRANSACT and one CREDITORDOWNPAY link per invoice number it settles. The lists only read; each
// correction and the removal write in the caller's transaction (the screen runs them as one write unit).
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

class TClientDataSet;

namespace purchasing {

// The payments list's fields, in the data set's order.
extern const QStringList kPaymentFields;

// Payments with T_DATE in the period, of one supplier (pSupplierID >= 0) or of all (-1).
void LoadPayments(const QSqlDatabase& db, TClientDataSet& out, const QDate& pStart, const QDate& pEnd,
                  int pSupplierID);
// Payments linked to invoice number pInvNo of the supplier named pCompany, any date.
void LoadPaymentsOfInvoice(const QSqlDatabase& db, TClientDataSet& out, const QString& pCompany,
                           const QString& pInvNo);
// The invoice headers one payment is linked to (header fields of the register's header views).
void LoadInvoicesOfPayment(const QSqlDatabase& db, TClientDataSet& out, int pGoodsDebit);
// Invoice headers of the lines whose POSTDATE lies in the period, with that credit-note flag.
void LoadPostedInvoices(const QSqlDatabase& db, TClientDataSet& out, const QDate& pStart, const QDate& pEnd,
                        const QString& pCreditNote);

// The list's total: money received ("debit") adds, money paid ("credit") subtracts.
platform::Currency PaymentsTotal(const TClientDataSet& pList);

enum class TPayCorrection { PostDate, PayDate, Description, Reference };
// The flag names the screen's handlers pass ("PostDate", "PayDate", "Description", "Reference").
bool PayCorrectionFromFlag(const QString& pFlag, TPayCorrection& pKind);

// Writes one correction of payment pGoodsDebit: a date for the two dates, a text for the other two. A
// text that is blank once trimmed writes nothing. A new payment date moves the payment's monthly balance
// out of the old month and into the new one. False when the row is not found (nothing written).
bool CorrectPayment(const QSqlDatabase& db, int pGoodsDebit, TPayCorrection pKind, const QVariant& pValue);

// Removes payment pGoodsDebit with everything it booked: its cash-book row (the balance reversed), and
// every GOODSDEBIT row sharing its TRANSACTID with their links. False when the payment is not found.
bool RemovePayment(const QSqlDatabase& db, int pGoodsDebit);

// Books the payment's cash-book row under another category; false when that row is missing.
bool ChangePaymentCategory(const QSqlDatabase& db, int pTransactID, int pExpenseCatID);

}  // namespace purchasing
