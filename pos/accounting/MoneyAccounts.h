#pragma once
// The movements of one money account as the back office's "Bank" and "Cash On Hand" tabs list them: a bank
// account's cash-book rows (its own, and those of the ledger accounts that stand for it, seen from the
// bank's side), the cash account's (account 1) with the cash sales of both sale tables, and the monthly
// closing balances of a twelve-month window. No widgets; the functions read in the caller's transaction.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace accounting {

// The cash account's key in BANKACC and TRANSACT.ACCID.
inline constexpr int kCashAccount = 1;

// One listed movement, in the columns of the tabs' grids.
struct RMoneyRow {
  QDate Date;
  int AccID = 0;
  QString Description;
  platform::Currency Amount, Vat;
  QString ExpenseCat, ExpType, Method, Payment;
  bool operator==(const RMoneyRow&) const = default;
};

// The grid's field names, in the order of RMoneyRow's columns as the grids show them.
QStringList MoneyRowFields();

// A bank account's rows of the period (whole days), by date and description:
// - rows of ledger accounts that stand for the bank (EXP_ACCID) written for another account, not journals
//   (pay method 17): seen from the bank, so pay method 12 shows 14's name and any other 12's, and the
//   direction is the other one ("debit" shows "credit", anything else "debit");
// - journals on such ledger accounts, and rows written for the bank itself: as stored.
// Rows whose amount and VAT add up to 0 are left out.
QList<RMoneyRow> BankTransactions(const QSqlDatabase& db, int pAccount, const QDate& pFrom, const QDate& pTo);
// The cash account's rows of the period: cash sales and credit notes of both sale tables not paid on
// "Account" nor on a client account ("Inv" + the sale's key, "CASH SALE", "CASH FLOW", the way of payment,
// "debit" for a sale, "credit" for a credit note), then the cash-book rows as for a bank account.
QList<RMoneyRow> CashTransactions(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);

// Twelve months of balances: from the first day of the month that holds the date 360 days before the
// end, to the last day of the month (pYear, pMonth).
struct RMonthWindow {
  QDate From, To;
};
RMonthWindow TwelveMonthWindow(int pYear, int pMonth);

struct RMonthBalance {
  int Year = 0, Month = 0;
  platform::Currency Closing;
  bool operator==(const RMonthBalance&) const = default;
};
// The closing balances of the BANKRECON rows of pType ("bank" or "pett") in the window's months, each
// month once, by year and month; for one account, or every account of the type with pAccount < 0.
QList<RMonthBalance> MonthlyBalances(const QSqlDatabase& db, const RMonthWindow& pWindow, const QString& pType,
                                     int pAccount);
// The type's combined total over the window: opening plus closing balance of every account's months.
platform::Currency CombinedTotal(const QSqlDatabase& db, const RMonthWindow& pWindow, const QString& pType);

// Gives a bank account its new name as typed (spaces kept).
void RenameBankAccount(const QSqlDatabase& db, int pAccount, const QString& pName);

}  // namespace accounting
