/*
 * Turns a closed shift's tender totals into cash-book postings. CashBookPostings nets the till's
 * receipts into the figures it is given and lists one amount per tender; PostToCashBook then
 * ensures a category for each and adds the amount to the account. The figures are changed in
 * place, so a second pass over the same struct would count the receipts twice.
 */
#include "pos/cashup/CashBook.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/cashup/DrawerMovements.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

using platform::Currency;

namespace {

// Case and outer spaces do not matter; any other text, empty included, counts as money coming in.
bool IsDebit(const QString& payment) { return payment.trimmed().toLower() == QLatin1String("debit"); }

// Receipts taken at the till, each row once (a client payment, a supplier payment and the rest are the
// same TRANSACT rows seen three ways).
struct RReceipt {
  double Amount = 0;
  QString Payment;
  QString Method;
};

// Cash rows are picked by TDATESTAMP, the others by T_DATE_TS, both ends included. The left join
// keeps a receipt without a PAYMETHOD row; its Method is then empty, so the name checks in
// CashBookPostings drop it.
std::vector<RReceipt> Receipts(const QSqlDatabase& db, bool pCash, const QDateTime& pStart, const QDateTime& pEnd) {
  std::vector<RReceipt> rows;
  QSqlQuery q = ExecSql(db,
                        QString("select T.AMOUNT, T.PAYMENT, M.METHOD from TRANSACT T "
                                "left join PAYMETHOD M on M.PAYMETHODID = T.METHODID where T.VIAPOS = true and %1 "
                                "order by T.TDATESTAMP, T.TRANSACTID")
                            .arg(pCash ? "T.METHODID = 1 and T.TDATESTAMP >= ? and T.TDATESTAMP <= ?"
                                       : "T.METHODID <> 1 and T.T_DATE_TS >= ? and T.T_DATE_TS <= ?"),
                        {pStart, pEnd});
  while (q.next())
    rows.push_back({Currency::FromVariant(q.value(0)).ToDouble(), q.value(1).toString(), q.value(2).toString()});
  return rows;
}

}  // namespace

std::vector<RCashBookPosting> CashBookPostings(const QSqlDatabase& db, RCashBookFigures& f, const QDateTime& pStart,
                                              const QDateTime& pEnd) {
  for (const RReceipt& r : Receipts(db, true, pStart, pEnd)) {
    if (r.Method.trimmed().toLower() != QLatin1String("cash")) continue;
    // The sign comes from the payment kind alone: a debit of 50 takes 50 off, whether it is stored
    // as 50 or -50.
    f.T_Cash += IsDebit(r.Payment) ? -std::fabs(r.Amount) : std::fabs(r.Amount);
  }
  // Only card receipts change the card takings; a bank transfer or another tender taken at the till is
  // no card sale.
  for (const RReceipt& r : Receipts(db, false, pStart, pEnd)) {
    if (r.Method.trimmed().toUpper() != QLatin1String("CREDIT CARD")) continue;
    f.T_CC += IsDebit(r.Payment) ? -std::fabs(r.Amount) : std::fabs(r.Amount);
  }
  const auto money = [](double v) { return Currency::FromDouble(v); };
  // T_RCS has no category of its own and is posted with the card sales.
  std::vector<RCashBookPosting> postings{{"CASH SALES", money(f.T_Cash)}, {"CREDIT CARD SALES", money(f.T_CC + f.T_RCS)}};
  for (const RUserTenders& u : f.arUserTenders) postings.push_back({u.TheName, u.TheTotal});
  postings.push_back({"SNAPSCAN SALES", money(f.T_SnapScan)});
  postings.push_back({"ZAPPER SALES", money(f.T_Zapper)});
  postings.push_back({"ROOM CHARGE", money(f.T_RoomCharge)});
  postings.push_back({"CHEQUE SALES", money(f.T_CH)});
  postings.push_back({"BANK TRANSFER SALES", money(f.T_bank)});
  postings.push_back({"VOUCHER SALES", money(f.T_Voucher)});
  return postings;
}

int SetCashflowCat(const QSqlDatabase& db, const QString& pCatName) {
  // The name is cut to 60 characters in both the search and the insert, so a longer name finds the
  // row it made before.
  QSqlQuery q = ExecSql(db, "select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = upper(?) "
                            "order by EXPENSECATID",
                        {pCatName.left(60)});
  if (q.next()) return q.value(0).toInt();
  const int id = int(NextGeneratorValue("EXPENSECAT", db));
  ExecSql(db,
          "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID) "
          "values (?, ?, 'no', 'no', 'CASH FLOW', -1)",
          {id, pCatName.left(60)});
  return id;
}

void PostToCashBook(const QSqlDatabase& db, const std::vector<RCashBookPosting>& postings, const QDateTime& pTranDate) {
  for (const RCashBookPosting& p : postings) {
    // Called so that the category exists; its id is not needed, as the posting below names only
    // account 1.
    SetCashflowCat(db, p.Category);
    SetAcc_NameTotal(db, 1, "debit", "no", p.Amount.Rounded(4), pTranDate);
  }
}

}  // namespace cashup
