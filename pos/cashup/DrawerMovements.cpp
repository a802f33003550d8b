/*
 * Books money moving in or out of a cash drawer and can take such a booking out again.
 * BookDrawerMovement finds or adds the category and supplier, then hands a filled RTransAct to
 * AddEdit_TransAct, which moves the account's monthly balance through SetAcc_NameTotal before it
 * inserts the TRANSACT row. The id that comes back links the PETICASH row written last.
 * RemoveTransAct goes the other way, reversing the balance before it deletes both kinds of row.
 * The functions share no state but the connection passed in, whose transaction the caller ends.
 */
#include "pos/cashup/DrawerMovements.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <vector>

#include "platform/Clock.h"
#include "pos/core/RecipeDeduction.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

void SetAcc_NameTotal(const QSqlDatabase& db, int pAccID, const QString& pAddOrSub, const QString& pRemove,
                      Currency pAmount, const QDateTime& pTranDate) {
  QString direction = pAddOrSub.toLower();
  // Removing is booking the opposite direction. Taking out a credit of 50 turns it into a debit,
  // so the balance gets +50 and the earlier -50 is cancelled.
  if (pRemove.toLower() == QLatin1String("yes"))
    direction = direction == QLatin1String("debit") ? QStringLiteral("credit") : QStringLiteral("debit");
  const Currency delta = direction == QLatin1String("debit") ? pAmount : -pAmount;
  const QString type = pAccID == 1 ? QStringLiteral("pett") : QStringLiteral("bank");
  // Bookings on one account wait for each other on its row first. A read-committed lock that waited takes
  // the row as the other booking left it, where the update of the month below would meet an update conflict
  // once the other commits: with many tills paying out at once, one would fail after its few tries.
  static const QString lock = QStringLiteral("select BANKACCID from BANKACC where BANKACCID = ? with lock");
  QSqlQuery& locked = ExecKept(db, lock, {pAccID});
  // Firebird locks a row for "with lock" as the row is fetched, so this fetch is where a second
  // booking waits. The fetched value itself is not used.
  NextKept(db, locked, lock);
  // The month comes from the transaction's date and not from the clock, so removing an old
  // movement corrects the month it was booked in.
  const int month = pTranDate.date().month(), year = pTranDate.date().year();
  // The server does the addition, so no balance read earlier can be written back over a newer one.
  // A null closing balance counts as 0. MONTH and YEAR are quoted because they are also SQL
  // keywords.
  QSqlQuery u = ExecSql(db,
                        "update BANKRECON set CLOSINGBALANCE = coalesce(CLOSINGBALANCE, 0) + ? where TYPE = ? "
                        "and \"MONTH\" = ? and \"YEAR\" = ? and ACCID = ?",
                        {delta.ToVariant(), type, month, year, pAccID});
  // No affected row means the account has no row for this month yet. The new row opens at 0 and
  // closes at this movement's delta.
  if (u.numRowsAffected() > 0) return;
  // The month's row is missing: added here, while the account's lock above keeps another till from adding it too.
  ExecSql(db,
          "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE, "
          "PLUS_OS_PAY, LESS_OS_DEP, ADJUP, ADJDOWN) values (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
          {int(NextGeneratorValue("BANKRECON", db)), type, month, year, pAccID, delta.ToVariant()});
}

int AddEdit_TransAct(const QSqlDatabase& db, const RTransAct& t) {
  // Payment method 1 goes to account 1 whatever BankAcc says: method 1 with BankAcc 4 still books
  // on account 1. The same number is stored in ACCID, which is how RemoveTransAct later finds the
  // balance to reverse.
  const int account = t.MethodID == 1 ? 1 : t.BankAcc;
  if (t.UpdateBank) {
    // Handlers are tried from top to bottom, so the lost link has to stand before the general
    // exception. Only what falls through both rethrows becomes EAccountNotUpdated, which
    // SetCashFrom_Drawer shows to the cashier and answers with -1.
    try {
      SetAcc_NameTotal(db, account, t.Payment, QStringLiteral("no"), t.Amount, QDateTime(t.Date, QTime(0, 0)));
    } catch (const ELinkLost&) {
      // A lost server is said as such, not as an account that refused the amount.
      throw;
    } catch (const platform::Exception& e) {
      // A lost race with another till is run again by the caller; anything else fails the account.
      if (IsUpdateConflict(e.Message())) throw;
      throw EAccountNotUpdated();
    }
  }
  const int id = int(TdmDBConnection::GetNextGenValue("TRANSACT", db));
  // T_DATE_TS joins the transaction's own date to the present time of day, while TDATESTAMP takes
  // the caller's stamp unchanged.
  const QDateTime dateWithTime(t.Date, platform::Clock::Now().time());
  // ORIGIN is a literal inside the statement, so the 18 columns have only 17 placeholders. A
  // column added here needs its value at the same position in the list.
  ExecSql(db,
          "insert into TRANSACT (TRANSACTID, UNIQUEID, ORIGIN, AMOUNT, VAT, PAYMENT, EXPENSECATID, T_DATE, T_DATE_TS, "
          "TDATESTAMP, USERID, DESCRIPTION, METHODID, ACCID, CASHUP, VIAPOS, CREGNAMEID, TENDERPAYMENT) "
          "values (?, ?, 'pos', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), t.Amount.ToVariant(), t.Vat.ToVariant(),
           t.Payment, t.ExpenseCatID, t.Date, dateWithTime, t.Stamp, t.UserID, t.Description, t.MethodID, account,
           t.CashUp, t.ViaPOS, t.Drawer, t.TenderPayment});
  return id;
}

void RemoveTransAct(const QSqlDatabase& db, int pTAccID) {
  QSqlQuery rows = ExecSql(db, "select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?", {pTAccID});
  struct RRow {
    int AccID;
    QString Payment;
    Currency Amount;
    QDate Date;
  };
  // The rows are read to the end before any balance is changed, so the query is not still being
  // stepped through while other statements run on the same connection. An id that is not found
  // leaves the list empty, and the deletes then match no transaction.
  std::vector<RRow> found;
  while (rows.next())
    found.push_back({rows.value(0).toInt(), rows.value(1).toString(), Currency::FromVariant(rows.value(2)),
                     rows.value(3).toDate()});
  for (const RRow& r : found)
    SetAcc_NameTotal(db, r.AccID, r.Payment, QStringLiteral("yes"), r.Amount, QDateTime(r.Date, QTime(0, 0)));
  ExecSql(db, "delete from TRANSACT where TRANSACTID = ?", {pTAccID});
  ExecSql(db, "delete from PETICASH where TRANSACTID = ?", {pTAccID});
}

int FindOrAddExpenseCategory(const QSqlDatabase& db, const QString& pName) {
  // When several categories share the name, the lowest id wins, so repeated bookings keep using
  // the same one.
  QSqlQuery q = ExecSql(db, "select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = upper(?) "
                            "order by EXPENSECATID",
                        {pName});
  if (q.next()) return q.value(0).toInt();
  // The type is decided only when the category is created: "Voucher Load" becomes CURRENT
  // LIABILITIES, while a name such as "Fuel" becomes EXPENSE. The name itself is stored in the
  // case it was given.
  const QString upper = pName.toUpper();
  const QString type = upper == QLatin1String("FROM CASH DRAWER") ? QStringLiteral("CASH FLOW")
                       : upper == QLatin1String("VOUCHER LOAD")   ? QStringLiteral("CURRENT LIABILITIES")
                                                                  : QStringLiteral("EXPENSE");
  const int id = int(NextGeneratorValue("EXPENSECAT", db));
  ExecSql(db,
          "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXP_ACCID, EXPTYPE) "
          "values (?, ?, 'yes', 'no', -1, ?)",
          {id, pName, type});
  return id;
}

int FindOrAddExpenseSupplier(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db, "select first 1 EXPENSESUPPID from EXPENSESUPP where upper(SUPPLIER) = upper(?) "
                            "order by EXPENSESUPPID",
                        {pName});
  if (q.next()) return q.value(0).toInt();
  const int id = int(NextGeneratorValue("EXPENSESUPP", db));
  ExecSql(db, "insert into EXPENSESUPP (EXPENSESUPPID, SUPPLIER) values (?, ?)", {id, pName});
  return id;
}

RBookedMovement BookDrawerMovement(const QSqlDatabase& db, const RDrawerMovement& m, const QString& pCompanyName,
                                   double pTaxRate) {
  RBookedMovement booked;
  const QString description = m.Description.trimmed();
  // This has to come before the two lookups, as they may insert rows. A zero amount leaves the id
  // at -1 and the description empty.
  if (m.Amount.IsZero()) return booked;
  const int category = FindOrAddExpenseCategory(db, m.Category.isEmpty() ? QStringLiteral("FROM CASH DRAWER")
                                                                          : m.Category);
  const int supplier = FindOrAddExpenseSupplier(db, m.Company.isEmpty() ? pCompanyName : m.Company);
  const bool out = m.CreditDebit.toLower() == QLatin1String("credit");
  const QString drawer = QString::number(m.CashDrawer);
  // Drawer 2 paying out " Taxi " gives "Payout 2: Taxi". The slip prints this same text.
  booked.Description = (out ? "Payout " : "Receive ") + drawer + ": " + description;
  // Drawer 2 with invoice A17 is stored as "OUT 2:A17" when paid out and "IN 2:A17" when received.
  const QString invoice = (out ? "OUT " : "IN ") + drawer + ":" + m.InvoiceNo;
  Currency vat;
  if (m.VAT == QLatin1String("yes") && pTaxRate != 0) {
    const Currency rate = Currency::FromDouble(pTaxRate);
    // The amount already includes the tax, so the tax part is rate / (100 + rate): 115 at 15
    // percent holds 115 * 15 / 115 = 15. Multiplying first avoids rounding the small fraction
    // before it is scaled up.
    vat = m.Amount * rate / (rate + Currency(100));
  }
  // Read once, so the transaction and the petty-cash row carry the same date and stamp even when
  // the booking runs across midnight.
  const QDateTime now = platform::Clock::Now();
  RTransAct t;
  t.Amount = m.Amount;
  t.Vat = vat;
  t.Date = now.date();
  t.Stamp = now;
  t.ExpenseCatID = category;
  t.UserID = m.UserID;
  t.MethodID = m.PaymentType;
  t.Description = booked.Description;
  t.Payment = m.CreditDebit;
  t.CashUp = QStringLiteral("no");
  t.UpdateBank = true;
  t.BankAcc = m.ACCID;
  t.ViaPOS = m.ViaPOS;
  t.Drawer = m.CashDrawer;
  t.TenderPayment = m.TenderPayment;
  booked.TransactID = AddEdit_TransAct(db, t);
  // Comes after AddEdit_TransAct because it needs the new TRANSACTID. MONEYFROMDRAW is "yes" only
  // for payment type 1, and the amount is stored as given, the direction showing in the prefixes
  // of DESCRIPTION and INVNO.
  ExecSql(db,
          "insert into PETICASH (PETIID, SUPPLIERID, DESCRIPTION, FIXEDE, PETTYDATE, PDATESTAMP, AMOUNT, VAT, "
          "MONEYFROMDRAW, INVNO, USERID, TRANSACTID, CREGNAMEID) values (?, ?, ?, 'no', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {int(NextGeneratorValue("PETICASH", db)), supplier, booked.Description, now.date(), now,
           m.Amount.ToVariant(), vat.ToVariant(), m.PaymentType == 1 ? "yes" : "no", invoice, m.UserID,
           booked.TransactID, m.CashDrawer});
  return booked;
}

}  // namespace cashup
