#pragma once
// A supplier's account: statement periods and the six ageing bands counted back from a statement date,
// the invoices and credit notes of one band with the payments made in it, the settlement discount, and
// saving one payment with its account transaction and its allocation rows as one unit. No widgets: the
// supplier payment window and the pay-out window call these.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/Currency.h"

namespace cashup {

using platform::Currency;

// The statement period that ends on pStDate (GetStatmentDates): on the last day of a month or the 1st it
// starts one month length (of that month) earlier, plus a day; otherwise the previous month's length
// counts, and a day number equal to it starts exactly that many days back.
void GetStatmentDates(const QDate& pStDate, QDate& pSDate, QDate& pEDate);

// The period of ageing band pBand (0 "Current" .. 5 "150 Days & over"), the ageing period of pBand x 30
// days (stock::AgeingPeriod): band 0 ends on pStDate, each next one on the day before the previous one
// starts. Band 5 reaches back to pOldest.
struct RPeriod {
  QDate First, Last;
};
RPeriod BandPeriod(const QDate& pStDate, int pBand, const QDate& pOldest);
// The band names, band 0 first.
extern const std::array<const char*, 6> kBandNames;

// The supplier's ageing (Get_P_Totals): per band the invoices, plus money received back, less money paid
// (each with its discount), less the credit notes; each sum rounded to two decimals. Bands[0] is current.
struct RAgeing {
  std::array<Currency, 6> Bands;
  Currency Total;
};
RAgeing SupplierAgeing(const QSqlDatabase& db, int pSupplierID, const QDate& pStDate, const QDate& pSystemStart);
// The same for many suppliers at once, each at its own statement date (pStDates: supplier -> date), from
// grouped reads of the invoice lines (the stretch older than every supplier's fifth band per supplier, the
// rest per day) and one of the payments: the settlement list of every supplier costs about one pass over
// the store instead of a query per band and supplier.
std::map<int, RAgeing> SupplierAgeingAll(const QSqlDatabase& db, const std::map<int, QDate>& pStDates,
                                         const QDate& pSystemStart);

// One document of a band: "INV" or "CRN", its number, its total with VAT and the date received.
struct RStatementDoc {
  QString Type, InvNo;
  Currency Total;
  QDate Date;
};
// A band's documents (invoices first, then credit notes, each by date received) and its payments.
struct RStatementBand {
  RPeriod Period;
  std::vector<RStatementDoc> Docs;
  Currency DownTotal;      // paid less received, each with its discount, rounded to two decimals
  Currency DiscountGiven;  // discount on payments less discount on money received
};
RStatementBand LoadStatementPeriod(const QSqlDatabase& db, int pSupplierID, const QDate& pStDate, int pBand);

// The invoices less the credit notes, rounded to two decimals (SumToSettle).
Currency SumToSettle(const std::vector<RStatementDoc>& pDocs);

// The discount for pPercent off pSettle, through the price-discount arithmetic with the till's tax rate:
// nullopt when the percentage lies outside 0..100; 0 for exactly 100 and for nothing to settle.
std::optional<Currency> DiscountForPercent(Currency pSettle, double pPercent, double pTaxRate);
// "Disc %" for a discount amount, as "0.000".
QString PercentForDiscount(Currency pSettle, Currency pDiscount);

// One payment to (or from) a supplier, as the payment window saves it.
struct RSupplierPayment {
  int SupplierID = 0;
  QString SupplierName;
  Currency Amount;
  Currency Discount;        // rounded to two decimals
  QString Reference;
  QString PaymentType = QStringLiteral("credit");  // "credit" paid to the supplier, "debit" received
  int MethodID = 1;
  QString MethodName;
  bool FromDrawer = true;   // "From Cash Drawer"
  bool TenderPayment = true;
  int CashDrawer = 1;
  int UserID = 0;
  QDate DownDate;           // posting date: the start of the chosen band
  QDate DatePaid;
  QString Description;      // the account transaction's text when the money does not go through the drawer
  QStringList InvoiceNos;   // the listed documents it settles
  int SuppliersCatID = -1;  // "SUPPLIERS" of type "CONTROL SUPPLIERS", -1 when missing
  int BankAcc = 1;          // the money account when the money does not go through the drawer
  Currency Vat;             // its VAT then
};

// Whether the money goes through the drawer: the box ticked, a cash method, or a tender payment.
bool ThroughDrawer(const RSupplierPayment& p);

// What a saved payment wrote.
struct RSavedPayment {
  int TransactID = -1;
  int GoodsDebitID = -1;
  bool DrawerMovement = false;
  QString MovementDescription;  // the drawer movement's prefixed text, as on its slip
};

// Writes the account transaction (a drawer movement or a plain TRANSACT row), the GOODSDEBIT row and one
// CREDITORDOWNPAY row per document, in the caller's transaction on `db`; throws on the first failure and
// commits nothing. pCompany and pTaxRate as for a drawer movement.
RSavedPayment WriteSupplierPayment(const QSqlDatabase& db, const RSupplierPayment& p, const QString& pCompany,
                                   double pTaxRate);

// Saves one payment on the till's store connection as one unit, with pExtraRows (rows that belong to this
// payment alone, such as a captured invoice) inside it, then prints the drawer movement's slip. A lost race
// with another till runs the unit again. Nothing is left behind when it fails: the reason is shown and the
// result is empty, so the caller keeps its input for another try.
std::optional<RSavedPayment> SaveSupplierPayment(const RSupplierPayment& p,
                                                 const std::function<void(const QSqlDatabase&)>& pExtraRows = {});

// A supplier's period (the creditors' period totals) on the ageing's sums: invoices less credit notes
// received in it, and payments with their discount, paid less received, by their posting date.
struct RSupplierPeriodTotal {
  Currency Total, Payment;
  Currency Outstanding() const { return Total - Payment; }
};
RSupplierPeriodTotal SupplierPeriodTotal(const QSqlDatabase& db, int pSupplierID, const QDate& pFirst,
                                         const QDate& pLast);

}  // namespace cashup
