/*
 * Builds the movement lists as one SQL union and reads them through ReadRows, which relies on
 * every part giving the same nine columns in the same order. Placeholders are positional, so the
 * SQL text and its parameter list have to change together: CashBookParts with CashBookParams,
 * kInWindow with WindowParams. The balances take a separate path, in which TwelveMonthWindow gives
 * the months and MonthlyBalances and CombinedTotal sum the BANKRECON rows inside them. Nothing is
 * kept between calls.
 */
#include "pos/accounting/MoneyAccounts.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

using platform::Currency;

namespace accounting {

namespace {

// Every part of a list gives the same typed columns, so the union reads as one.
constexpr const char* kColumns =
    "cast(T.T_DATE as date), T.ACCID, cast(T.DESCRIPTION as varchar(250)), cast(T.AMOUNT as numeric(15,4)), "
    "cast(T.VAT as numeric(15,4)), cast(E.EXPENSECAT as varchar(60)), cast(E.EXPTYPE as varchar(60)), "
    "cast(M.METHOD as varchar(60)), ";
constexpr const char* kMoves = " and T.T_DATE between ? and ? and coalesce(T.AMOUNT, 0) + coalesce(T.VAT, 0) <> 0";

// The three cash-book parts of one money account. A row written for the account itself is listed once, as
// stored, even when its ledger account also stands for the account.
QString CashBookParts() {
  // The parts exclude one another. The first two need ACCID to differ from the account and split
  // on method 17, the third needs ACCID to equal it, so union all cannot list a row twice. The
  // coalesce calls keep rows with a null ACCID or METHODID, which a bare <> would drop. Example: a
  // 'debit' written for account 1 on a ledger account standing for bank 5 shows as 'credit' in
  // bank 5.
  const QString columns = kColumns;
  return "select " + columns +
         "case when T.PAYMENT = 'debit' then cast('credit' as varchar(20)) else cast('debit' as varchar(20)) end "
         "from EXPENSECAT E join TRANSACT T on T.EXPENSECATID = E.EXPENSECATID "
         "left join PAYMETHOD M on M.PAYMETHODID = case when T.METHODID = 12 then 14 else 12 end "
         "where E.EXP_ACCID = ? and coalesce(T.ACCID, -1) <> ? and coalesce(T.METHODID, 0) <> 17" +
         kMoves +
         " union all select " + columns +
         "cast(T.PAYMENT as varchar(20)) from EXPENSECAT E join TRANSACT T on T.EXPENSECATID = E.EXPENSECATID "
         "left join PAYMETHOD M on M.PAYMETHODID = T.METHODID "
         "where E.EXP_ACCID = ? and coalesce(T.ACCID, -1) <> ? and T.METHODID = 17" +
         kMoves +
         " union all select " + columns +
         "cast(T.PAYMENT as varchar(20)) from TRANSACT T left join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID "
         "left join PAYMETHOD M on M.PAYMETHODID = T.METHODID where T.ACCID = ?" +
         kMoves;
}

// Eleven values in placeholder order: account twice and the period for each of the first two
// parts, then account once and the period for the third.
QVariantList CashBookParams(int pAccount, const QDate& pFrom, const QDate& pTo) {
  return {pAccount, pAccount, pFrom, pTo, pAccount, pAccount, pFrom, pTo, pAccount, pFrom, pTo};
}

// Cash sales and credit notes of one sale table set.
QString SalePart(const char* pHeaders, const char* pPayments) {
  // One row comes out per payment, so a sale paid in two ways is listed twice, each with its own
  // amount. The fixed 1 fills the ACCID column with the cash account's key. A payment with a null
  // way of payment is kept, since coalesce turns it into an empty text that differs from
  // 'Account'. The table names go into the SQL as text and must stay literals.
  return QString("select cast(O.INVDATESTAMP as date), 1, cast('Inv' || O.OPENTABLEID as varchar(250)), "
                 "cast(P.TOTAL as numeric(15,4)), cast(0 as numeric(15,4)), cast('CASH SALE' as varchar(60)), "
                 "cast('CASH FLOW' as varchar(60)), cast(P.WAYOFPAYMENT as varchar(60)), "
                 "case when O.COMMENT = 'closed' then cast('debit' as varchar(20)) else cast('credit' as varchar(20)) end "
                 "from %1 O join %2 P on P.OPENTABLEID = O.OPENTABLEID "
                 "where O.INVDATESTAMP >= ? and O.INVDATESTAMP < ? and O.COMMENT in ('closed', 'credit') "
                 "and coalesce(P.WAYOFPAYMENT, '') <> 'Account' "
                 "and not exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID)")
      .arg(pHeaders, pPayments);
}

// Sorts by position, date then description, because the parts of a union need not share column
// names. The indexes below follow kColumns, with the direction last as column 8.
QList<RMoneyRow> ReadRows(const QSqlDatabase& db, const QString& pSql, const QVariantList& pParams) {
  QList<RMoneyRow> rows;
  QSqlQuery q = ExecSql(db, pSql + " order by 1, 3", pParams);
  while (q.next()) {
    RMoneyRow r;
    r.Date = q.value(0).toDate();
    // A null account key reads as 0.
    r.AccID = q.value(1).toInt();
    r.Description = q.value(2).toString();
    r.Amount = Currency::FromVariant(q.value(3));
    r.Vat = Currency::FromVariant(q.value(4));
    r.ExpenseCat = q.value(5).toString();
    r.ExpType = q.value(6).toString();
    r.Method = q.value(7).toString();
    r.Payment = q.value(8).toString();
    rows << r;
  }
  return rows;
}

}  // namespace

// AccID has no name in this list.
QStringList MoneyRowFields() {
  return {"T_DATE", "EXPENSECAT", "METHOD", "AMOUNT", "PAYMENT", "DESCRIPTION", "VAT", "EXPTYPE"};
}

QList<RMoneyRow> BankTransactions(const QSqlDatabase& db, int pAccount, const QDate& pFrom, const QDate& pTo) {
  return ReadRows(db, CashBookParts(), CashBookParams(pAccount, pFrom, pTo));
}

QList<RMoneyRow> CashTransactions(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  // The sales carry a time of day, so the period is half open: for a pTo of 31 March, after is 1
  // April 00:00 and a sale at 23:59 on the 31st still counts.
  const QDateTime from(pFrom, QTime(0, 0)), after(pTo.addDays(1), QTime(0, 0));
  QVariantList params{from, after, from, after};
  // The sale parts stand first in the union, so their four values come before those of the cash
  // book.
  params << CashBookParams(kCashAccount, pFrom, pTo);
  return ReadRows(db,
                  SalePart("OPENTABEL", "PAYMENT") + " union all " + SalePart("OPENTABLETEMP", "PAYMENTTEMP") +
                      " union all " + CashBookParts(),
                  params);
}

// pMonth must be 1 to 12. For December 2023 the end is 31 December, 360 days back is 5 January
// 2023, and the window starts on 1 January. Twelve whole months span 365 or 366 days, so the step
// lands on the fifth or sixth day of the first month, whatever the leap year.
RMonthWindow TwelveMonthWindow(int pYear, int pMonth) {
  const QDate first(pYear, pMonth, 1);
  const QDate end = first.addDays(first.daysInMonth() - 1);
  const QDate back = end.addDays(-360);
  return {QDate(back.year(), back.month(), 1), end};
}

namespace {

QVariantList WindowParams(const RMonthWindow& pWindow, const QString& pType) {
  return {pWindow.From.year() * 12 + pWindow.From.month(), pWindow.To.year() * 12 + pWindow.To.month(), pType};
}

// Counting months as year * 12 + month makes the range run on across a year end: December 2023 is
// 24288 and January 2024 is 24289.
constexpr const char* kInWindow = "\"YEAR\" * 12 + \"MONTH\" between ? and ? and TYPE = ?";

}  // namespace

// A month without a matching row is absent from the result, not returned as zero, so callers must
// go by Year and Month and not by position.
QList<RMonthBalance> MonthlyBalances(const QSqlDatabase& db, const RMonthWindow& pWindow, const QString& pType,
                                     int pAccount) {
  QVariantList params = WindowParams(pWindow, pType);
  QString sql = QString("select \"YEAR\", \"MONTH\", sum(coalesce(CLOSINGBALANCE, 0)) from BANKRECON where ") + kInWindow;
  // The account's placeholder and value are both added last, which keeps them in step. Key 0
  // counts as an account; only negative values mean all.
  if (pAccount >= 0) {
    sql += " and ACCID = ?";
    params << pAccount;
  }
  QSqlQuery q = ExecSql(db, sql + " group by \"YEAR\", \"MONTH\" order by \"YEAR\", \"MONTH\"", params);
  QList<RMonthBalance> months;
  while (q.next()) months << RMonthBalance{q.value(0).toInt(), q.value(1).toInt(), Currency::FromVariant(q.value(2))};
  return months;
}

// The inner distinct counts rows alike in all five columns once. An account that opens at 100 and
// closes at 150 in one month adds 250.
Currency CombinedTotal(const QSqlDatabase& db, const RMonthWindow& pWindow, const QString& pType) {
  QSqlQuery q = ExecSql(db,
                        QString("select sum(coalesce(OPENBALANCE, 0) + coalesce(CLOSINGBALANCE, 0)) from (select distinct "
                                "ACCID, \"YEAR\", \"MONTH\", OPENBALANCE, CLOSINGBALANCE from BANKRECON where ") +
                            kInWindow + ")",
                        WindowParams(pWindow, pType));
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

// An unknown key updates no row and is not reported here.
void RenameBankAccount(const QSqlDatabase& db, int pAccount, const QString& pName) {
  ExecSql(db, "update BANKACC set ACCNAME = ? where BANKACCID = ?", {pName, pAccount});
}

}  // namespace accounting
