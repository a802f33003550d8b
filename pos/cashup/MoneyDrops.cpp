/*
 * Stores a drawer's money counts in CASHDROP, ties them to their shift, and derives lists and cash
 * balances from them and from the shift rows of FLOATINTILL. One column list drives the insert,
 * the update and both full-row selects; the writer binds by its positions and the reader picks by
 * them, so list, Values and Read have to change together. A pending count can be found again for
 * its shift, loaded, changed and saved under the same key. Linking it to a closing shift gives it
 * a new status, after which a second link leaves it alone.
 */
#include "pos/cashup/MoneyDrops.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/cashup/CashupRecords.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

namespace {

// Every column in the order of the insert.
const QStringList& Columns() {
  // Built on the first call and shared afterwards. There are 48 names: 8 keys, dates and people at
  // 0 to 7, the denominations at 8 to 21, and the rest at 22 to 47.
  static const QStringList columns = [] {
    QStringList c{"CHD_ID", "CHD_FLOATID", "CHD_TRANSACTIONID", "CHD_DATECREATED", "CHD_LASTUPDATED", "CHD_USERID",
                  "CHD_SUPERVISOR", "CHD_CREGID"};
    for (const RDenomination& d : kDenominations) c << d.Column;
    c << "CHD_AMOUNTDUE" << "CHD_COUNTED" << "CHD_VARIANCE" << "CHD_FLOAT" << "CHD_TYPE" << "CHD_STATUS"
      << "CHD_NOTES" << "CHD_REFERENCE1" << "CHD_REFERENCE2" << "CHD_LOCATION" << "CHD_FLOAT_INCLUDED"
      << "CHD_TURNOVER" << "CHD_CASHONHAND" << "CHD_DEBITCARD" << "CHD_CHEQUE" << "CHD_VOUCHER" << "CHD_ACCOUNT"
      << "CHD_BANKTRANSFER" << "CHD_SNAPSCAN" << "CHD_ZAPPER" << "CHD_ROOMCHARGE" << "CHD_SBALANCE"
      << "CHD_RECEIVED" << "CHD_PAYOUT" << "CHD_TOTAL" << "CHD_TBALANCE";
    return c;
  }();
  return columns;
}

// Binds by position, not by name: a value added or moved here without the same change in Columns
// would land in a neighbouring column.
QVariantList Values(const RCashDrop& r) {
  QVariantList v{r.CHD_ID,         r.CHD_FLOATID,    r.CHD_TRANSACTIONID, r.CHD_DATECREATED,
                 r.CHD_LASTUPDATED, r.CHD_USERID,    r.CHD_SUPERVISOR,    r.CHD_CREGID};
  for (const Currency& a : r.Amounts) v << a.ToVariant();
  v << r.CHD_AMOUNTDUE.ToVariant() << r.CHD_COUNTED.ToVariant() << r.CHD_VARIANCE.ToVariant()
    << r.CHD_FLOAT.ToVariant() << r.CHD_TYPE << r.CHD_STATUS << r.CHD_NOTES << r.CHD_REFERENCE1
    << r.CHD_REFERENCE2 << r.CHD_LOCATION << r.CHD_FLOAT_INCLUDED << r.CHD_TURNOVER.ToVariant();
  for (const Currency& t : r.Tenders) v << t.ToVariant();
  v << r.CHD_SBALANCE.ToVariant() << r.CHD_RECEIVED.ToVariant() << r.CHD_PAYOUT.ToVariant()
    << r.CHD_TOTAL.ToVariant() << r.CHD_TBALANCE.ToVariant();
  return v;
}

// Indexes are positions in Columns plus offset, which lets a row start after other selected
// columns. For example, the 1c amount is at 8, the R200 amount at 8 + 13 = 21, and the amount due
// follows at 22.
RCashDrop Read(const QSqlQuery& q, int offset = 0) {
  const auto m = [&](int i) { return Currency::FromVariant(q.value(offset + i)); };
  RCashDrop r;
  r.CHD_ID = q.value(offset + 0).toInt();
  r.CHD_FLOATID = q.value(offset + 1).toInt();
  r.CHD_TRANSACTIONID = q.value(offset + 2).toInt();
  r.CHD_DATECREATED = q.value(offset + 3).toDateTime();
  r.CHD_LASTUPDATED = q.value(offset + 4).toDateTime();
  r.CHD_USERID = q.value(offset + 5).toInt();
  r.CHD_SUPERVISOR = q.value(offset + 6).toInt();
  r.CHD_CREGID = q.value(offset + 7).toInt();
  for (int i = 0; i < 14; ++i) r.Amounts[size_t(i)] = m(8 + i);
  r.CHD_AMOUNTDUE = m(22);
  r.CHD_COUNTED = m(23);
  r.CHD_VARIANCE = m(24);
  r.CHD_FLOAT = m(25);
  r.CHD_TYPE = q.value(offset + 26).toString();
  r.CHD_STATUS = q.value(offset + 27).toString();
  r.CHD_NOTES = q.value(offset + 28).toString();
  r.CHD_REFERENCE1 = q.value(offset + 29).toString();
  r.CHD_REFERENCE2 = q.value(offset + 30).toString();
  r.CHD_LOCATION = q.value(offset + 31).toString();
  r.CHD_FLOAT_INCLUDED = q.value(offset + 32).toBool();
  r.CHD_TURNOVER = m(33);
  // The nine tenders take 34 to 42, from CHD_CASHONHAND to CHD_ROOMCHARGE, so CHD_SBALANCE comes
  // next at 43.
  for (int i = 0; i < 9; ++i) r.Tenders[size_t(i)] = m(34 + i);
  r.CHD_SBALANCE = m(43);
  r.CHD_RECEIVED = m(44);
  r.CHD_PAYOUT = m(45);
  r.CHD_TOTAL = m(46);
  r.CHD_TBALANCE = m(47);
  return r;
}

}  // namespace

int SaveMoneyDrop(const QSqlDatabase& db, const RCashDrop& row) {
  const QDateTime now = platform::Clock::Now();
  // Works on a copy, so the caller's row keeps its old key and dates; a new key is known only from
  // the return value.
  RCashDrop r = row;
  r.CHD_LASTUPDATED = now;
  const QStringList& columns = Columns();
  if (r.CHD_ID <= 0) {
    r.CHD_ID = int(NextGeneratorValue("CASHDROP", db));
    r.CHD_DATECREATED = now;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    ExecSql(db, "insert into CASHDROP (" + columns.join(", ") + ") values (" + marks.join(", ") + ")", Values(r));
    return r.CHD_ID;
  }
  // The shift link, the transaction, the creation time, the type and the status stay as first stored.
  static const QStringList kept{"CHD_ID", "CHD_FLOATID", "CHD_TRANSACTIONID", "CHD_DATECREATED", "CHD_TYPE",
                                "CHD_STATUS"};
  const QVariantList all = Values(r);
  QStringList sets;
  QVariantList params;
  // Columns and values share the index, so skipping a kept name drops its value too and the
  // remaining marks still match. With 6 of 48 kept, 42 columns are set.
  for (int i = 0; i < columns.size(); ++i) {
    if (kept.contains(columns[i])) continue;
    sets << columns[i] + " = ?";
    params << all[i];
  }
  // The key goes last because its mark stands in the where clause, after all the set marks.
  params << r.CHD_ID;
  QSqlQuery q = ExecSql(db, "update CASHDROP set " + sets.join(", ") + " where CHD_ID = ?", params);
  if (q.numRowsAffected() == 0)
    throw EDatabaseError("The money count " + QString::number(r.CHD_ID) + " is no longer in the database.");
  return r.CHD_ID;
}

RCashDrop LoadMoneyDrop(const QSqlDatabase& db, int pCHD_ID) {
  QSqlQuery q = ExecSql(db, "select " + Columns().join(", ") + " from CASHDROP where CHD_ID = ?", {pCHD_ID});
  if (q.next()) return Read(q);
  RCashDrop none;
  none.CHD_ID = pCHD_ID;
  // A fresh RCashDrop has -1 in both links; a missing row has to read as 0 there.
  none.CHD_FLOATID = 0;
  none.CHD_TRANSACTIONID = 0;
  return none;
}

bool SaveCashDrop_Float(const QSqlDatabase& db, int pCHD_ID, int pFloatID, int pCregNameID, const QString& pStatus,
                        Currency pFloatAmount) {
  const QDateTime now = platform::Clock::Now();
  // Runs before the check of the count key, so the tender details are linked even when the shift
  // has no count. A false result therefore says nothing about them.
  ExecSql(db,
          "update CASHUPDETAILS set CDT_FLOATIDID = ?, CDT_LASTUPDATED = ? where CDT_FLOATIDID = -1 "
          "and CDT_CREGNAMEID = ?",
          {pFloatID, now, pCregNameID});
  if (pCHD_ID == -1) return false;
  // The pending condition makes the link one-time: a repeated call matches no row, returns false
  // and keeps the first shift, status and float. The status is cut to 10 characters.
  QSqlQuery q = ExecSql(db,
                        "update CASHDROP set CHD_FLOATID = ?, CHD_LASTUPDATED = ?, CHD_STATUS = ?, CHD_FLOAT = ? "
                        "where CHD_ID = ? and CHD_STATUS = 'pending'",
                        {pFloatID, now, pStatus.left(10), pFloatAmount.ToVariant(), pCHD_ID});
  return q.numRowsAffected() > 0;
}

int CountForShift(const QSqlDatabase& db, int pFloatID, int pLastClosed, int pCreg) {
  // A closed shift is matched on its own link alone, taking the lowest key if several counts are
  // pending; one that is no longer pending gives -1.
  if (pFloatID > 0) {
    QSqlQuery q = ExecSql(db,
                          "select first 1 CHD_ID from CASHDROP where CHD_FLOATID = ? and CHD_STATUS = 'pending' "
                          "order by CHD_ID",
                          {pFloatID});
    return q.next() ? q.value(0).toInt() : -1;
  }
  return GetCashDrop_Float(db, pLastClosed, pCreg, false);
}

std::vector<RMoneyCountListRow> MoneyCounts(const QSqlDatabase& db, int pCreg, const QDate& pFirst,
                                            const QDate& pLast) {
  QStringList columns;
  // The prefix ties each name to CASHDROP, as USERS is joined twice, for the user and for the
  // supervisor. Left joins keep counts whose people have no USERS row; their names come out empty.
  for (const QString& c : Columns()) columns << "d." + c;
  // The upper bound is midnight after pLast and is excluded, so the whole last day counts: 3 to 5
  // March runs from the 3rd at 00:00 up to, not including, the 6th at 00:00.
  QSqlQuery q = ExecSql(db,
                        "select " + columns.join(", ") +
                            ", trim(coalesce(u.FIRSTNAME, '') || ' ' || coalesce(u.LASTNAME, '')), "
                            "trim(coalesce(s.FIRSTNAME, '') || ' ' || coalesce(s.LASTNAME, '')) from CASHDROP d "
                            "left join USERS u on u.USERID = d.CHD_USERID left join USERS s on s.USERID = "
                            "d.CHD_SUPERVISOR where d.CHD_CREGID = ? and d.CHD_DATECREATED >= ? "
                            "and d.CHD_DATECREATED < ? order by d.CHD_ID desc",
                        {pCreg, QDateTime(pFirst, QTime(0, 0)), QDateTime(pLast.addDays(1), QTime(0, 0))});
  std::vector<RMoneyCountListRow> rows;
  // The two names follow the 48 columns of the row, at 48 and 49.
  const int names = int(Columns().size());
  while (q.next()) rows.push_back({Read(q), q.value(names).toString(), q.value(names + 1).toString()});
  return rows;
}

std::vector<RBalanceLine> RunningBalance(const QSqlDatabase& db, int pCreg, const QDate& pFirst, const QDate& pLast) {
  std::vector<RBalanceLine> lines;
  {
    // A shift without an end time fails the comparison and stays out. pFirst does not limit
    // shifts, only the drops below.
    QSqlQuery q = ExecSql(db,
                          "select FLOATID, ENDSHIFT, ACTUALAMOUNT from FLOATINTILL where CREGNAMEID = ? "
                          "and ENDSHIFT < ?",
                          {pCreg, QDateTime(pLast.addDays(1), QTime(0, 0))});
    while (q.next()) {
      RBalanceLine l;
      l.Reference = q.value(0).toInt();
      l.Date = q.value(1).toDate();
      l.IsShift = true;
      l.CashIn = Currency::FromVariant(q.value(2));
      lines.push_back(l);
    }
  }
  {
    QSqlQuery q = ExecSql(db,
                          "select CHD_ID, CHD_DATECREATED, CHD_COUNTED from CASHDROP where CHD_CREGID = ? "
                          "and CHD_TYPE in ('moneydrop', 'addcash') and CHD_DATECREATED >= ? and CHD_DATECREATED < ?",
                          {pCreg, QDateTime(pFirst, QTime(0, 0)), QDateTime(pLast.addDays(1), QTime(0, 0))});
    while (q.next()) {
      RBalanceLine l;
      l.Reference = q.value(0).toInt();
      l.Date = q.value(1).toDate();
      l.CashOut = Currency::FromVariant(q.value(2));
      lines.push_back(l);
    }
  }
  // Shifts were added first and the sort is stable, so a shift precedes a drop with the same
  // number.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const RBalanceLine& a, const RBalanceLine& b) { return a.Reference < b.Reference; });
  Currency balance;
  for (RBalanceLine& l : lines) {
    // Added cash is stored negative, so subtracting it raises the balance: a shift of 500, a drop
    // of 200 and added cash of -50 give 500, 300 and 350.
    balance += l.CashIn - l.CashOut;
    l.Balance = balance;
  }
  return lines;
}

std::vector<RDrawerCashOnHand> CashOnHandPerDrawer(const QSqlDatabase& db) {
  // Separate subqueries keep the sums apart; joining shifts and drops in one query would count
  // each shift once per drop.
  QSqlQuery q = ExecSql(db,
                        "select c.CREGNAMEID, c.NAME, "
                        "(select sum(f.ACTUALAMOUNT) from FLOATINTILL f where f.CREGNAMEID = c.CREGNAMEID), "
                        "(select sum(d.CHD_COUNTED) from CASHDROP d where d.CHD_CREGID = c.CREGNAMEID "
                        "and d.CHD_TYPE in ('moneydrop', 'addcash')) from CREGNAME c order by c.CREGNAMEID");
  std::vector<RDrawerCashOnHand> rows;
  while (q.next()) {
    // A sum over no rows is null, not 0, which tells a drawer without records from one whose
    // amounts cancel out.
    if (q.value(2).isNull() && q.value(3).isNull()) continue;
    rows.push_back({q.value(0).toInt(), q.value(1).toString(), Currency::FromVariant(q.value(2)),
                    Currency::FromVariant(q.value(3))});
  }
  return rows;
}

}  // namespace cashup
