#pragma once
// Money that leaves or enters a cash drawer outside a sale: one account transaction (TRANSACT) and one
// petty-cash row (PETICASH) linked by TRANSACTID, booked under an expense category and a petty-cash
// supplier, with the money account's monthly balance (BANKRECON) moved by the amount. The cash-up finds a
// drawer's movements by T_DATE_TS, CREGNAMEID, TENDERPAYMENT, VIAPOS and METHODID exactly as written here.
// Every function works in the caller's transaction on `db` and does not commit; the caller commits the
// booking as one unit, so no movement is ever left without one of its rows.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <stdexcept>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/Report.h"

namespace cashup {

using platform::Currency;

// The money account could not be updated: the booking writes nothing.
class EAccountNotUpdated : public platform::Exception {
public:
  EAccountNotUpdated() : platform::Exception("Account could not be updated") {}
};

// Moves the monthly balance of a money account (SetAcc_NameTotal): the BANKRECON row of type "pett"
// (account 1) or "bank" for the month of pTranDate, added when missing; "debit" adds, anything else takes
// off, and pRemove "yes" swaps the two. The balance changes in one statement.
void SetAcc_NameTotal(const QSqlDatabase& db, int pAccID, const QString& pAddOrSub, const QString& pRemove,
                      Currency pAmount, const QDateTime& pTranDate);

// One new account transaction (AddEdit_TransAct for a new row outside the cash-up entries).
struct RTransAct {
  Currency Amount, Vat;
  QDate Date;
  QDateTime Stamp;
  int ExpenseCatID = 0, UserID = 0, MethodID = 1;
  QString Description, Payment, CashUp = QStringLiteral("no");
  bool UpdateBank = true;
  int BankAcc = 1;
  bool ViaPOS = false;
  int Drawer = -1;
  bool TenderPayment = false;
};
// Writes the row and returns its TRANSACTID. With UpdateBank the account balance moves first;
// EAccountNotUpdated when it cannot.
int AddEdit_TransAct(const QSqlDatabase& db, const RTransAct& t);

// Takes out every account transaction with that TRANSACTID (RemoveTransAct): each row's amount leaves its
// account's monthly balance first, and the petty-cash rows booked with it go too.
void RemoveTransAct(const QSqlDatabase& db, int pTAccID);

// The expense category of that name (any case), added when missing with the type its name calls for.
int FindOrAddExpenseCategory(const QSqlDatabase& db, const QString& pName);
// The petty-cash supplier of that name (any case), added when missing.
int FindOrAddExpenseSupplier(const QSqlDatabase& db, const QString& pName);

// One booking request (the arguments of SetCashFrom_Drawer).
struct RDrawerMovement {
  Currency Amount;               // positive; the direction is in CreditDebit
  QString VAT = QStringLiteral("no");  // "yes": the amount includes VAT
  QString Description;
  int CashDrawer = 0;
  int UserID = 0;
  bool PrintReceipt = false;
  QString CreditDebit = QStringLiteral("credit");  // "credit" paid out, "debit" received
  QString Category;              // empty: "FROM CASH DRAWER"
  QString Company;               // empty: the company name
  QString InvoiceNo;
  bool TenderPayment = true;
  bool ViaPOS = true;
  int PaymentType = 1;           // PAYMETHOD key; 1 is cash
  int ACCID = 1;
  int Copies = 1;
};

// What a booking wrote.
struct RBookedMovement {
  int TransactID = -1;  // -1: nothing booked (a zero amount)
  QString Description;  // the prefixed description, as on the slip
};

// Books one drawer movement: category and supplier rows, the account transaction and the petty-cash row.
// pCompanyName stands in for an empty Company; pTaxRate is the total tax percentage for the VAT part.
RBookedMovement BookDrawerMovement(const QSqlDatabase& db, const RDrawerMovement& m, const QString& pCompanyName,
                                   double pTaxRate);

// Books one movement on the till's store connection as one unit and then prints its pay-out slip when
// asked (SetCashFrom_Drawer). Returns the TRANSACTID, or -1 when nothing was booked: a zero amount, or a
// money account that could not be updated ("Account could not be updated" is shown). Other database
// errors reach the caller, with nothing written; a lost race with another till is run again.
int SetCashFrom_Drawer(const RDrawerMovement& pMovement);
// The pay-out slip on the slip printer when "PrintClientPayout" of "Slip" is on and a slip printer is set;
// a printer that fails is shown. With `pOfferPdf` (a client's receipt) a till without any printer offers it
// as a PDF file instead.
void PrintPayOutSlip(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                     const QString& pDescription, const QString& pDescription2, const QString& pCreditDebit,
                     int pCopies, Currency pAccBal, bool pOfferPdf = false);
// The pay-out slip's layout filled for one movement: title and drawer by its kind, the balance line only
// when a balance is given, and neither amount nor balance on a voucher.
platform::Report PayOutSlipReport(const QDateTime& pDateAndTime, int pDrawer, int pUserID, Currency pAmount,
                                  const QString& pDescription, const QString& pDescription2,
                                  const QString& pCreditDebit, Currency pAccBal);

}  // namespace cashup
