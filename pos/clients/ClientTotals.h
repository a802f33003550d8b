#pragma once
// A client account's money: the balance due and net movement of the six age periods of a statement date,
// the payments of a period, the all-time totals, the next statement date and the status line of the
// accounts screen. Every partial sum is rounded to two decimals, halves away from zero, before it is
// combined. No widgets; reads only.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "platform/Currency.h"

namespace clients {

using platform::Currency;

// The age periods of a statement date: 0 is current, 5 the open-ended oldest one. `AgeDays` 0, 30 ... 150
// name them on the screen; anything else counts as the nearest lower one.
int AgeIndex(int pAgeDays);
struct RAgeRange {
  QDate First, Last;  // First is invalid when the range has no lower bound
};
// The range the period view lists: the oldest one has no lower bound.
RAgeRange AgePeriod(const QDate& pStDate, int pAgeDays);

// The ageing of one client at a statement date (GetTotals).
struct RClientAgeing {
  Currency DTotal, CurTotal, Day30, Day60, Day90, Day120, Day150;
  Currency Day30_T, Day60_T, Day90_T, Day120_T, Day150_T;
  // What was owed at the start of the current period, payments counted when received.
  Currency BroughtForward() const { return Day30_T + Day60_T + Day90_T + Day120_T + Day150_T; }
};
// pSystemStart starts the oldest period; an invalid date reaches back to the beginning.
RClientAgeing GetTotals(const QSqlDatabase& db, int CID, const QDate& StDate, const QDate& pSystemStart);

// Every client's ageing in one grouped pass, equal client by client to GetTotals; clients without any
// sale or payment are not in the map (their ageing is zero).
std::map<int, RClientAgeing> GetTotalsAll(const QSqlDatabase& db, const QDate& StDate, const QDate& pSystemStart);

// A client's period: closed sales less credit notes dated in it (rounded, credit notes as their absolute
// amount), and net payments and discounts of "no" credit-account payments by their cash-book day.
struct RClientPeriodTotal {
  Currency Total, Payments, Discounts;
  Currency Payment() const { return Payments - Discounts; }  // shown under "Payment"
  Currency Outstanding() const { return Total - Payments - Discounts; }
};
std::map<int, RClientPeriodTotal> ClientPeriodTotals(const QSqlDatabase& db, const QDate& pFirst, const QDate& pLast);

// A client's all-time status: money held on the account, closed sales and credit notes (absolute), money
// received less money paid out (a payment from the account balance counted), and discounts.
struct RClientStatus {
  Currency AccBalance, Charged, Credits, Payments, Disc;
  Currency Transactions() const { return Charged - Credits; }
  Currency TotalDue() const { return Charged - Credits - Payments - Disc; }
};
std::map<int, RClientStatus> ClientStatusTotals(const QSqlDatabase& db);

// Net payments of the client allocated (DOWNDATE) from pFirst to pLast, and their net discount.
Currency Get_DownTotal(const QSqlDatabase& db, Currency& DiscPrice, int cid, const QDate& pFirst,
                       const QDate& pLast);

// All-time totals of a client.
Currency GetTTotal(const QSqlDatabase& db, int pClientID);          // "closed" sales charged
Currency GetCreditTotal(const QSqlDatabase& db, int pClientID);     // credit notes
Currency DownPayMentTotal(const QSqlDatabase& db, int pClientID);   // money received less money paid out
Currency DiscPayMentTotal(const QSqlDatabase& db, int pClientID);   // settlement discounts

// The next client statement date for the statement day setting ("Clients" of "Statement", "25" by
// default): the 25th of this month or of the next when today is past it; otherwise this month's last day.
QDate GetStatementDate(const QDate& pToday, const QString& pStatementDay);
QDate GetStatementDate();

// The accounts screen's status line of a client.
struct RAccountLine {
  QString Status;  // "Settle Account", "Credit Limit reached", "Closed" or "Account Open"
  bool Red = false;
  QString Terms;  // "30 Days"
};
RAccountLine AccountLine(int pDayAccount, Currency pCreditLimit, const QString& pStatus, const RClientAgeing& a);

}  // namespace clients
