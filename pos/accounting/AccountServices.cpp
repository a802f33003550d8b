/*
 * Reads and writes the books: category VAT, ledger and bank accounts, the month lock, petty-cash
 * entries and month-end stock totals. The functions that take a database handle neither commit nor
 * catch, so a caller can group several of them on one handle and sees their exceptions. WriteBooks
 * gets such a handle from RunWriteUnit and runs the work inside TryBooks, which turns a
 * platform::Exception into a log entry, a message and a false result.
 */
#include "pos/accounting/AccountServices.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Dialogs.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/ManagementSummary.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace accounting {

// Returns true only when pWork ran to its end. An exception of a type other than
// platform::Exception passes through to the caller.
bool TryBooks(const QString& pFailed, const std::function<void()>& pWork) {
  try {
    // The main connection has its transaction open, and a link lost before is tried again here.
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    pWork();
    return true;
  } catch (const platform::Exception& e) {
    // The log entry is cut to 150 characters, while the dialog shows the whole message.
    if (MainForm) MainForm->LogError((pFailed + " " + e.Message()).left(150), MainForm->The_UserID, "TryBooks");
    platform::MessageDlg(pFailed + "\n" + e.Message() + "\nPlease try again.", platform::MsgType::Error,
                         platform::mbOK);
    return false;
  }
}

bool WriteBooks(const QString& pFailed, const std::function<void(const QSqlDatabase& db)>& pWork) {
  return TryBooks(pFailed, [&] { RunWriteUnit(pWork); });
}

// Adds up both tables, with both ends of the time range included. A pUserID of zero or less leaves
// out the user filter.
double GetDiscount(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, int pUserID) {
  double total = 0;
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    QString sql = QString("select sum(DISCOUNTED) from %1 where INVDATESTAMP between ? and ?").arg(table);
    QVariantList params{pStart, pEnd};
    if (pUserID > 0) {
      sql += " and USERID = ?";
      params << pUserID;
    }
    QSqlQuery q = ExecSql(db, sql, params);
    if (q.next()) total += q.value(0).toDouble();
  }
  // Rounds to four decimals: 12.345678 becomes 123456.78, then 123457, then 12.3457.
  return std::round(total * 10000) / 10000;
}

// ---- ledger accounts ----

Currency ExpenseCatVAT(const QSqlDatabase& db, int pCatID, Currency pAmount) {
  // pAmount includes the VAT, and the result is the tax part of it. The result is zero for an
  // unknown category, one not marked "yes", one of the three excluded types, or a company that is
  // not registered.
  QSqlQuery cat = ExecSql(db, "select VAT, EXPTYPE from EXPENSECAT where EXPENSECATID = ?", {pCatID});
  if (!cat.next()) return Currency();
  const QString type = cat.value(1).toString().trimmed().toUpper();
  if (cat.value(0).toString().trimmed().toLower() != QLatin1String("yes") || type == QLatin1String("CASH FLOW") ||
      type == QLatin1String("EQUITY") || type == QLatin1String("LONG TERM LIABILITIES"))
    return Currency();
  QSqlQuery company = ExecSql(db, "select VAT, VATREG from YOURINFO where YOURKEY = 1");
  if (!company.next() || company.value(1).toString().trimmed().toLower() != QLatin1String("yes")) return Currency();
  const Currency rate = Currency::FromVariant(company.value(0));
  // At a rate of 15, an amount of 115 gives 115 - 11500 / 115 = 15. A rate of 0 gives 0.
  return pAmount - pAmount * Currency(100) / (Currency(100) + rate);
}

int ExpenseCatBank(const QSqlDatabase& db, int pCatID) {
  QSqlQuery q = ExecSql(db, "select EXP_ACCID from EXPENSECAT where EXPENSECATID = ?", {pCatID});
  const int account = q.next() ? q.value(0).toInt() : 0;
  // A missing category, a null account and a stored 0 all come back as -1, so callers have one
  // value to test for "no account".
  return account == 0 ? -1 : account;
}

void FinancialYearEnd(const QSqlDatabase& db, const QDate& pToday, QString& pMonth, QString& pYear) {
  QSqlQuery q = ExecSql(db, "select FINMONTHEND, FINYEAREND from YOURINFO where YOURKEY = 1");
  pMonth.clear();
  pYear.clear();
  if (q.next()) {
    pMonth = q.value(0).toString().trimmed();
    // A null year leaves pYear empty when a month is stored.
    if (!q.value(1).isNull()) pYear = Currency::FromVariant(q.value(1)).ToString();
  }
  // Without a month the stored year is ignored too: any day in 2024 gives February 2025.
  if (pMonth.isEmpty()) {
    pMonth = QStringLiteral("February");
    pYear = QString::number(pToday.year() + 1);
  }
}

QList<RLedgerAccount> LedgerAccounts(const QSqlDatabase& db) {
  QList<RLedgerAccount> accounts;
  // The coalesce calls matter because joining a null with || makes the whole label null.
  QSqlQuery q = ExecSql(db, "select EXPENSECATID, coalesce(EXPTYPE, '') || ' - ' || coalesce(EXPENSECAT, '') "
                            "from EXPENSECAT order by EXPTYPE, EXPENSECAT");
  while (q.next()) accounts << RLedgerAccount{q.value(0).toInt(), q.value(1).toString()};
  return accounts;
}

// ---- the month lock ----

bool StoreLockDate(const QSqlDatabase& db, const QDateTime& pSeen, const QDateTime& pNew) {
  // Stores the new date only if the lock is still the one the caller saw, so a change made in
  // between is not overwritten and the result is false. A null lock compares as 1899-12-30 00:00,
  // which pSeen must hold when no lock is set.
  QSqlQuery u = ExecSql(db,
                        "update YOURINFO set LOCKDATE = ? where YOURKEY = 1 and "
                        "coalesce(LOCKDATE, cast('1899-12-30 00:00:00' as timestamp)) = ?",
                        {pNew, pSeen});
  return u.numRowsAffected() > 0;
}

QString LockLine(const QDateTime& pLockDate) {
  // A lock date of 2024-03-31 ends the line with "March 2024"; the day is not shown.
  const QDate lock = pLockDate.date();
  return "Last month locked for editing =>  " + QLocale::c().monthName(lock.month()) + " " +
         QString::number(lock.year());
}

// ---- bank accounts ----

QList<RBankAccount> BankAccNames(const QSqlDatabase& db) {
  QList<RBankAccount> accounts;
  QSqlQuery q = ExecSql(db, "select BANKACCID, ACCNAME from BANKACC where BANKACCID <> 1 order by ACCNAME desc");
  while (q.next()) accounts << RBankAccount{q.value(0).toInt(), q.value(1).toString()};
  return accounts;
}

int AddBankAccount(const QSqlDatabase& db, const QString& pName) {
  const int id = int(TdmDBConnection::GetNextGenValue("BANKACC", db));
  ExecSql(db, "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (?, ?, 0)", {id, pName});
  // Picks up every account without a ledger category, not just the new one, so older unlinked
  // accounts are linked as well. Account 1 is left out.
  QSqlQuery unlinked = ExecSql(db,
                               "select BANKACCID, ACCNAME from BANKACC where BANKACCID <> 1 and not exists "
                               "(select EXP_ACCID from EXPENSECAT where EXP_ACCID = BANKACCID) order by BANKACCID");
  // The result is read in full first, because linking changes EXPENSECAT, which the query itself
  // looks at.
  QList<RBankAccount> accounts;
  while (unlinked.next()) accounts << RBankAccount{unlinked.value(0).toInt(), unlinked.value(1).toString()};
  for (const RBankAccount& a : accounts) Link_Bank_Ledger(db, a.Name, QStringLiteral("BANK"), QStringLiteral("no"), a.ID);
  return id;
}

void Link_Bank_Ledger(const QSqlDatabase& db, const QString& pName, const QString& pType, const QString& pVat,
                      int pAccount) {
  // Categories are matched by exact name. If several share it, the one with the lowest id is used.
  QSqlQuery found = ExecSql(db, "select first 1 EXPENSECATID from EXPENSECAT where EXPENSECAT = ? order by EXPENSECATID",
                            {pName});
  if (found.next()) {
    const int id = found.value(0).toInt();
    found.finish();
    // A blank pVat keeps the VAT setting of an existing category; the insert further down stores
    // it as given.
    if (!pVat.trimmed().isEmpty()) ExecSql(db, "update EXPENSECAT set VAT = ? where EXPENSECATID = ?", {pVat, id});
    ExecSql(db, "update EXPENSECAT set EXP_ACCID = ?, EXPENSECAT = ?, FIXED = 'no', EXPTYPE = ? where EXPENSECATID = ?",
            {pAccount, pName, pType, id});
    return;
  }
  ExecSql(db,
          "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXP_ACCID, EXPTYPE) values (?, ?, ?, 'no', ?, ?)",
          {int(TdmDBConnection::GetNextGenValue("EXPENSECAT", db)), pName, pVat, pAccount, pType});
}

// ---- petty-cash entries ----

TLinkedPayment LinkedPayment(const QSqlDatabase& db, int pTransactID) {
  const auto has = [&](const char* sql) { return ExecSql(db, sql, {pTransactID}).next(); };
  // The first match decides, in the order client, staff, supplier.
  if (has("select first 1 1 from CLIENTPAYMENT where TRANSACTID = ?")) return TLinkedPayment::Client;
  // Staff payments are linked by their cash-book row only where the store's table keeps one.
  if (ExecSql(db, "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'PAYED' and "
                  "RDB$FIELD_NAME = 'TRANSACTID'")
          .next() &&
      has("select first 1 1 from PAYED where TRANSACTID = ?"))
    return TLinkedPayment::Staff;
  if (has("select first 1 1 from GOODSDEBIT where TRANSACTID = ?")) return TLinkedPayment::Supplier;
  return TLinkedPayment::None;
}

namespace {

// Expects the columns in the order id, transaction, date; both callers below select them that way.
std::optional<RPettyEntry> FirstEntry(QSqlQuery q) {
  if (!q.next()) return std::nullopt;
  return RPettyEntry{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDate()};
}

}  // namespace

std::optional<RPettyEntry> PettyEntryOfTransaction(const QSqlDatabase& db, int pTransactID) {
  // Should several entries share a transaction, the lowest PETIID wins.
  return FirstEntry(ExecSql(db,
                            "select first 1 PETIID, TRANSACTID, PETTYDATE from PETICASH where TRANSACTID = ? "
                            "order by PETIID",
                            {pTransactID}));
}

std::optional<RPettyEntry> PettyEntry(const QSqlDatabase& db, int pPetiID) {
  return FirstEntry(ExecSql(db, "select PETIID, TRANSACTID, PETTYDATE from PETICASH where PETIID = ?", {pPetiID}));
}

void RemovePettyEntry(const QSqlDatabase& db, const RPettyEntry& pEntry) {
  // Uses the transaction id carried in pEntry, so the entry has to be looked up before it is
  // removed.
  cashup::RemoveTransAct(db, pEntry.TransactID);
  ExecSql(db, "delete from PETICASH where PETIID = ?", {pEntry.PetiID});
}

// ---- month-end stock totals ----

RMonthEnd MonthEndTotals(const QSqlDatabase& db, const QDate& pInMonth, Currency pStockAtCost, double pPerVat,
                         bool pVatRegistered) {
  RMonthEnd t;
  // Any day of the month will do: 2024-02-10 gives 2024-02-01 here and 2024-02-29 as the last day,
  // leap years included.
  t.DMonth = QDate(pInMonth.year(), pInMonth.month(), 1);
  const QDate last = t.DMonth.addMonths(1).addDays(-1);
  const cashup::RManagementSummary s =
      cashup::ComputeManagementSummary(db, QDateTime(t.DMonth, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59, 999)),
                                       {pPerVat, pVatRegistered});
  t.CalcOBalance = s.OpeningStock;
  t.GoodsReceived = s.Purchases;
  t.StockSold = s.Cost;
  t.CalcCBalance = s.CalculatedClosing;
  t.ActOBalance = s.StockHoldingBefore;
  // The closing stock comes from the caller, unlike the other balances, which the summary
  // supplies.
  t.ActCBalance = pStockAtCost;
  // Negative when less stock is held than calculated: 950 against 1000 gives -50. ActualDiff
  // instead compares the closing stock with the holding before the month.
  t.Difference = t.ActCBalance - t.CalcCBalance;
  t.ActualDiff = t.ActCBalance - t.ActOBalance;
  return t;
}

void SaveMonthEnd(const QSqlDatabase& db, const RMonthEnd& pTotals, const QDateTime& pPostDate) {
  // Marks the month's earlier rows as replaced and keeps them. This has to run before the insert,
  // or the new row would be marked too. The match is on the exact date, so DMonth must be the
  // first of the month, as MonthEndTotals sets it.
  ExecSql(db, "update MONTHLYBALANCE set UPDATED = true where DMONTH = ? and coalesce(UPDATED, false) = false",
          {pTotals.DMonth});
  ExecSql(db,
          "insert into MONTHLYBALANCE (OPSID, POSTDATE, DMONTH, UPDATED, CALCOBALANCE, GOODSRECEIVED, STOCKSOLD, "
          "CALCCBALANCE, DIFFERENCE, ACTOBALANCE, ACTCBALANCE, ACTUALDIFF) values (?, ?, ?, false, ?, ?, ?, ?, ?, ?, ?, ?)",
          {int(TdmDBConnection::GetNextGenValue("MONTHLYBALANCE", db)), pPostDate, pTotals.DMonth,
           pTotals.CalcOBalance.ToVariant(), pTotals.GoodsReceived.ToVariant(), pTotals.StockSold.ToVariant(),
           pTotals.CalcCBalance.ToVariant(), pTotals.Difference.ToVariant(), pTotals.ActOBalance.ToVariant(),
           pTotals.ActCBalance.ToVariant(), pTotals.ActualDiff.ToVariant()});
}

}  // namespace accounting
