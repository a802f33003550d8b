#pragma once
// Carrying a closed shift's takings into the store's cash book: each tender total goes onto the petty-cash
// balance of the shift's month under a cash-flow category named after the tender, after the client and
// supplier payments taken at the till during the shift have been added to the cash and card figures.
// Works in the caller's transaction on `db` and does not commit.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <vector>

#include "platform/Currency.h"
#include "pos/cashup/CashupTotals.h"

namespace cashup {

// The tender figures a closed shift posts (the screen's T_ numbers).
struct RCashBookFigures {
  double T_Cash = 0;  // the counted cash on entry
  double T_CC = 0;    // card sales on entry
  double T_RCS = 0;
  double T_CH = 0, T_Voucher = 0, T_bank = 0, T_SnapScan = 0, T_Zapper = 0, T_RoomCharge = 0;
  std::vector<RUserTenders> arUserTenders;
};

// One posting: the category and the amount added to the petty-cash balance.
struct RCashBookPosting {
  QString Category;
  platform::Currency Amount;
};

// Adds the till receipts of pStart..pEnd to T_Cash (cash, METHODID 1) and T_CC (card receipts only), then
// gives the postings in their order: cash, card, each user tender, SnapScan, Zapper, room charge, cheque,
// bank transfer, voucher; every tender, also with 0.
std::vector<RCashBookPosting> CashBookPostings(const QSqlDatabase& db, RCashBookFigures& f, const QDateTime& pStart,
                                              const QDateTime& pEnd);

// The cash-flow category of that name (any case), made when missing; its EXPENSECATID.
int SetCashflowCat(const QSqlDatabase& db, const QString& pCatName);

// Posts every posting under account 1 in the month of pTranDate.
void PostToCashBook(const QSqlDatabase& db, const std::vector<RCashBookPosting>& postings, const QDateTime& pTranDate);

}  // namespace cashup
