#pragma once
// The books' services the back office and other screens call: the VAT an amount on a ledger account holds,
// the money account a ledger account stands for, the financial year end, the month lock, the bank accounts
// with their "BANK" ledger accounts, the rules for taking a petty-cash entry out of the books and the
// month-end stock totals. The database functions work in the caller's transaction (a write unit) on `db`
// and commit nothing.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"

namespace accounting {

using platform::Currency;

// The right to move the lock date back and open months that were closed for editing.
inline constexpr int kOpenLockedMonths = 89;
// The right to change the books (entries, journals, bank accounts, closing months).
inline constexpr int kEnterPettyCash = 6;

// Runs `pWork`; a failure of the store is shown as pFailed, its reason and "Please try again.", and false
// comes back.
bool TryBooks(const QString& pFailed, const std::function<void()>& pWork);
// The same for `pWork` as one write unit: all of it is written, or nothing.
bool WriteBooks(const QString& pFailed, const std::function<void(const QSqlDatabase& db)>& pWork);

// The discounts (DISCOUNTED) of every sale header of OPENTABEL and OPENTABLETEMP stamped from pStart to
// pEnd, both inclusive, whatever its state; only pUserID's sales when it is above 0. Four decimals.
double GetDiscount(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pUserID);

// ---- ledger accounts ----

// The VAT an amount on ledger account pCatID holds at the company's VAT rate: the amount less the amount
// without VAT, when the account's VAT is "yes", its type is none of "CASH FLOW", "EQUITY" and "LONG TERM
// LIABILITIES" and the company is VAT registered; otherwise 0.
Currency ExpenseCatVAT(const QSqlDatabase& db, int pCatID, Currency pAmount);
// The money account the ledger account stands for (its EXP_ACCID); -1 when it stands for none.
int ExpenseCatBank(const QSqlDatabase& db, int pCatID);
// The month name and year of the financial year end; "February" of next year when none is set.
void FinancialYearEnd(const QSqlDatabase& db, const QDate& pToday, QString& pMonth, QString& pYear);

struct RLedgerAccount {
  int ID = 0;
  QString GroupedCat;  // type " - " name
};
// Every ledger account by type and name, as the account boxes list them.
QList<RLedgerAccount> LedgerAccounts(const QSqlDatabase& db);

// ---- the month lock ----

// Moves the lock date from pSeen to pNew; false, changing nothing, when the company row no longer holds
// pSeen (another till moved it meanwhile) or is missing. A lock date never set reads as the zero date.
bool StoreLockDate(const QSqlDatabase& db, const QDateTime& pSeen, const QDateTime& pNew);
// "Last month locked for editing =>  March 2026".
QString LockLine(const QDateTime& pLockDate);

// ---- bank accounts ----

struct RBankAccount {
  int ID = 0;
  QString Name;
};
// Every bank account but the cash on hand (key 1), by name descending, as the bank boxes list them.
QList<RBankAccount> BankAccNames(const QSqlDatabase& db);
// Adds a bank account (balance 0) and gives every bank account that has none its "BANK" ledger account;
// returns the new account's key.
int AddBankAccount(const QSqlDatabase& db, const QString& pName);
// Makes the ledger account named pName (exactly) stand for money account pAccount, with type pType and,
// unless pVat is blank, VAT pVat; adds it when there is none of that name.
void Link_Bank_Ledger(const QSqlDatabase& db, const QString& pName, const QString& pType, const QString& pVat,
                      int pAccount);
// The longest name a ledger account holds.
inline constexpr int kLedgerNameLength = 40;

// ---- petty-cash entries ----

// The payment a cash-book row belongs to, which keeps it in the books.
enum class TLinkedPayment { None, Client, Staff, Supplier };
TLinkedPayment LinkedPayment(const QSqlDatabase& db, int pTransactID);

struct RPettyEntry {
  int PetiID = -1;
  int TransactID = -1;
  QDate PettyDate;
};
std::optional<RPettyEntry> PettyEntryOfTransaction(const QSqlDatabase& db, int pTransactID);
std::optional<RPettyEntry> PettyEntry(const QSqlDatabase& db, int pPetiID);
// Takes the entry out with its cash-book row, whose amount leaves its money account's monthly balance.
void RemovePettyEntry(const QSqlDatabase& db, const RPettyEntry& pEntry);

// ---- month-end stock totals ----

struct RMonthEnd {
  QDate DMonth;  // the month's first day
  Currency CalcOBalance, GoodsReceived, StockSold, CalcCBalance, Difference, ActOBalance, ActCBalance, ActualDiff;
};
// The month's stock movement at cost: the opening holding, the stock received (credit notes taken off),
// the cost of what was sold and the closing it comes to, against the stock in hand now (pStockAtCost).
RMonthEnd MonthEndTotals(const QSqlDatabase& db, const QDate& pInMonth, Currency pStockAtCost, double pPerVat,
                         bool pVatRegistered);
// Marks the month's earlier rows replaced and writes the new one.
void SaveMonthEnd(const QSqlDatabase& db, const RMonthEnd& pTotals, const QDateTime& pPostDate);

}  // namespace accounting
