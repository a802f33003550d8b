#pragma once
// Money counts of a drawer (CASHDROP): the count made while cashing up a shift ("cashup", "pending" until
// the shift closes, then "counted"), money taken out of the cash on hand ("moneydrop") and cash put back
// ("addcash", its totals stored negated). Each count stores the amount of each of the fourteen
// denominations, never the number of pieces. Every function works in the caller's transaction on `db`
// and does not commit; database errors reach the caller as EDatabaseError.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <vector>

#include "platform/Currency.h"

namespace cashup {

using platform::Currency;

// One denomination: its caption, its value in cents, the column its amount is stored in, and whether it
// is a coin.
struct RDenomination {
  const char* Name;
  int Cents;
  const char* Column;
  bool Coin;
};
inline constexpr std::array<RDenomination, 14> kDenominations{{
    {"1c", 1, "CHD_1C", true},         {"2c", 2, "CHD_2C", true},         {"5c", 5, "CHD_5C", true},
    {"10c", 10, "CHD_10C", true},      {"20c", 20, "CHD_20C", true},      {"50c", 50, "CHD_50C", true},
    {"1", 100, "CHD_R1", true},        {"2", 200, "CHD_R2", true},        {"5", 500, "CHD_R5", true},
    {"10", 1000, "CHD_R10", false},    {"20", 2000, "CHD_R20", false},    {"50", 5000, "CHD_R50", false},
    {"100", 10000, "CHD_R100", false}, {"200", 20000, "CHD_R200", false},
}};

// One CASHDROP row.
struct RCashDrop {
  int CHD_ID = -1;
  int CHD_FLOATID = -1;
  int CHD_TRANSACTIONID = -1;
  QDateTime CHD_DATECREATED, CHD_LASTUPDATED;
  int CHD_USERID = 0, CHD_SUPERVISOR = 0, CHD_CREGID = 0;
  std::array<Currency, 14> Amounts{};  // CHD_1C .. CHD_R200
  Currency CHD_AMOUNTDUE, CHD_COUNTED, CHD_VARIANCE, CHD_FLOAT;
  QString CHD_TYPE, CHD_STATUS, CHD_NOTES, CHD_REFERENCE1, CHD_REFERENCE2, CHD_LOCATION;
  bool CHD_FLOAT_INCLUDED = false;
  Currency CHD_TURNOVER;
  // CHD_CASHONHAND .. CHD_ROOMCHARGE: always written 0, read back as they stand.
  std::array<Currency, 9> Tenders{};
  Currency CHD_SBALANCE, CHD_RECEIVED, CHD_PAYOUT, CHD_TOTAL, CHD_TBALANCE;
};

// Stores a count (SaveMoneyDrop) and returns its key: a key of 0 or less inserts a row under a new key
// from GEN_CASHDROP_CHD_ID, created and updated now; a key above 0 updates that row, keeping its shift
// link, transaction, creation time, type and status. Updating a key that has no row is an error
// (EDatabaseError), not a silent nothing.
int SaveMoneyDrop(const QSqlDatabase& db, const RCashDrop& row);

// The row with that key; a key without a row gives zeros, empty texts and false (CHD_ID as asked).
RCashDrop LoadMoneyDrop(const QSqlDatabase& db, int pCHD_ID);

// Links a closed shift's records (SaveCashDrop_Float): the drawer's tender detail rows not yet linked get
// the shift, and, with a count key other than -1, that count gets the shift, the status and the float,
// but only while it is still "pending". True when the count row changed.
bool SaveCashDrop_Float(const QSqlDatabase& db, int pCHD_ID, int pFloatID, int pCregNameID, const QString& pStatus,
                        Currency pFloatAmount);

// The count the counter edits for the shift shown: a closed shift (pFloatID above 0) only ever gets its
// own count, or -1; the drawer's unlinked pending count belongs to its open shift and is offered only
// when the open shift is counted (pFloatID -1 with pLastClosed its last closed shift, 0 for none).
int CountForShift(const QSqlDatabase& db, int pFloatID, int pLastClosed, int pCreg);

// The list of counts of a drawer ("Cash on Hand" tab): rows created on a day from pFirst to pLast
// (dates only), newest key first, with the names of the user and the supervisor.
struct RMoneyCountListRow {
  RCashDrop Row;
  QString UserName, SupervisorName;
};
std::vector<RMoneyCountListRow> MoneyCounts(const QSqlDatabase& db, int pCreg, const QDate& pFirst,
                                            const QDate& pLast);

// The running balance of a drawer's cash: each shift that ended on or before pLast as cash in (its
// counted amount, referenced by FLOATID), each drop or added cash created within the dates as cash out
// (CHD_COUNTED, referenced by CHD_ID), in ascending order of reference with the running sum.
struct RBalanceLine {
  QDate Date;
  int Reference = 0;
  bool IsShift = false;
  Currency CashIn, CashOut, Balance;
};
std::vector<RBalanceLine> RunningBalance(const QSqlDatabase& db, int pCreg, const QDate& pFirst, const QDate& pLast);

// Cash on hand of every drawer over all time: the counted amounts of its shifts in, its drops and added
// cash out. Drawers with neither have no row.
struct RDrawerCashOnHand {
  int Drawer = 0;
  QString DrawerName;
  Currency CashIn, CashDrop;
};
std::vector<RDrawerCashOnHand> CashOnHandPerDrawer(const QSqlDatabase& db);

}  // namespace cashup
