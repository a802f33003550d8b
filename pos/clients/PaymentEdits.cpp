/*
 * Changes client payments after they were taken and keeps the records that hang on them in step.
 * TRANSACTID ties a CLIENTPAYMENT row to its cash-book row in TRANSACT: parts of a split share it,
 * and 0 marks a payment from the account balance. Moving, describing or removing a payment
 * therefore follows that number, while allocating and editing the reference touch CLIENTPAYMENT
 * alone. The functions run their statements one after another without beginning or committing a
 * transaction here, so grouping them is up to the caller.
 */
#include "pos/clients/PaymentEdits.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/cashup/DrawerMovements.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// OPENTABLETEMP is asked first and wins if both tables have the sale. The table name is put into
// the text because a placeholder can stand only for a value.
std::optional<RSaleHead> FindSale(const QSqlDatabase& db, int pOpenTableID) {
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL"}) {
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select INVDATESTAMP, TOTAL, COMMENT from %1 where OPENTABLEID = ?")
                              .arg(QLatin1String(table)),
                          {pOpenTableID});
    if (q.next())
      return RSaleHead{q.value(0).toDateTime(), Currency::FromVariant(q.value(1)), q.value(2).toString()};
  }
  return std::nullopt;
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty text give
// nothing.
std::optional<int> SaleNumber(const QString& pText) {
  bool ok = false;
  const int n = pText.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// Allocation is by date: the payment takes the day of the invoice as its DOWNDATE. False means
// that no payment has this id.
bool AllocateToInvoice(const QSqlDatabase& db, int pPaymentID, const QDateTime& pInvDateStamp) {
  QSqlQuery u = ExecSql(db, "update CLIENTPAYMENT set DOWNDATE = ? where PAYMENTID = ?",
                        {pInvDateStamp.date(), pPaymentID});
  return u.numRowsAffected() > 0;
}

// An allocation moves only DOWNDATE and leaves the cash book alone; otherwise the received date
// and the cash-book row move together. False means only that the payment was not found; one
// without a cash-book row still returns true.
bool PostToDate(const QSqlDatabase& db, int pPaymentID, const QDateTime& pDate, bool pAllocation) {
  QSqlQuery p = ExecSql(db, "select TRANSACTID from CLIENTPAYMENT where PAYMENTID = ?", {pPaymentID});
  if (!p.next()) return false;
  if (pAllocation) {
    ExecSql(db, "update CLIENTPAYMENT set DOWNDATE = ? where PAYMENTID = ?", {pDate.date(), pPaymentID});
    return true;
  }
  ExecSql(db, "update CLIENTPAYMENT set DATERECEIVED = ? where PAYMENTID = ?", {pDate.date(), pPaymentID});
  const int transact = p.value(0).toInt();
  // A null TRANSACTID also reads as 0 and ends here.
  if (transact == 0) return true;
  QSqlQuery t = ExecSql(db, "select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?", {transact});
  if (!t.next()) return true;
  const int acc = t.value(0).toInt();
  const QString payment = t.value(1).toString();
  const Currency amount = Currency::FromVariant(t.value(2));
  // The old date must be read before the last update overwrites it, since it decides which month's
  // balance is corrected. Moving from 28 March to 2 April adjusts both months; moving from 3 to 28
  // March changes only the row. The year is compared as well, so March to March of the next year
  // counts as a move.
  const QDate old = t.value(3).toDate();
  // The money moves to the new month's balance with its cash-book row.
  if (old.isValid() && (old.year() != pDate.date().year() || old.month() != pDate.date().month())) {
    cashup::SetAcc_NameTotal(db, acc, payment, QStringLiteral("yes"), amount, QDateTime(old, QTime(0, 0)));
    cashup::SetAcc_NameTotal(db, acc, payment, QStringLiteral("no"), amount, QDateTime(pDate.date(), QTime(0, 0)));
  }
  // T_DATE takes the day alone, T_DATE_TS the day with its time.
  ExecSql(db, "update TRANSACT set T_DATE = ?, T_DATE_TS = ? where TRANSACTID = ?", {pDate.date(), pDate, transact});
  return true;
}

// Accepts only amounts strictly between zero and the payment, so that both parts keep something.
// For a payment of 100, 99.99 passes while 100, 0 and -5 are refused. X is set only on success;
// each refusal sets Message.
RSplitAmount CheckSplitAmount(Currency pAmount, const QString& pText) {
  RSplitAmount r;
  const std::optional<Currency> x = Currency::Parse(pText.trimmed());
  if (!x) {
    r.Message = QStringLiteral("Amount is not allowed");
    return r;
  }
  if (*x >= pAmount) {
    r.Message = QStringLiteral("Allocation amount is to big");
    return r;
  }
  if (*x <= Currency()) {
    r.Message = QStringLiteral("Allocation amount can not be allocated");
    return r;
  }
  r.X = *x;
  return r;
}

// Splitting 30 off a payment of 100 leaves 70 on the old row and puts 30 on a new one. The limit
// is tested again against the stored amount, which may have changed since CheckSplitAmount ran.
bool SplitPayment(const QSqlDatabase& db, int pPaymentID, Currency X, const QDate& pDownDate, int pUserID) {
  // Taken off in one statement, so the parts always add up to the payment.
  QSqlQuery u = ExecSql(db, "update CLIENTPAYMENT set AMOUNT = AMOUNT - ? where PAYMENTID = ? and AMOUNT - ? > 0",
                        {X.ToVariant(), pPaymentID, X.ToVariant()});
  // Either the payment is gone or nothing would remain of it; the new part must not be written
  // then.
  if (u.numRowsAffected() != 1) return false;
  // The new part is copied from the old row and keeps its TRANSACTID, by which RemovePayment later
  // finds all the parts. Discounts and balance figures are written as 0, so they stay on the old
  // row and are not counted twice.
  ExecSql(db,
          "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, DATERECEIVED, TOSETTLE, REFERENCE, REASON, "
          "CREDITACC, DOWNDATE, USERID, ACCBALANCE, FROMACCBALANCE, DISC, DISCOUNT, AMOUNT, PAYMENTPOSTED, UNIQUEID, "
          "ORIGIN) select ?, CLIENTID, TRANSACTID, DATERECEIVED, TOSETTLE, REFERENCE, REASON, CREDITACC, ?, ?, 0, 0, "
          "0, 0, ?, ?, ?, 'pos' from CLIENTPAYMENT where PAYMENTID = ?",
          {int(NextGeneratorValue("CLIENTPAYMENT", db)), pDownDate, pUserID, X.ToVariant(), platform::Clock::Now(),
           QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), pPaymentID});
  return true;
}

// "INV123" and "inv 123" both give 123; "INV12A" gives nothing.
std::optional<int> InvoiceOfReference(const QString& pReference) {
  const QString ref = pReference.trimmed();
  // Only a till's reference names a sale; "REF123" is not sale 123.
  if (!ref.startsWith(QLatin1String("INV"), Qt::CaseInsensitive)) return std::nullopt;
  return SaleNumber(ref.mid(3, 50));
}

// Shows what RemovePayment would report for this row without changing anything; Links stays empty.
std::optional<RRemovedPayment> PaymentToRemove(const QSqlDatabase& db, int pPaymentID) {
  QSqlQuery p = ExecSql(db, "select CLIENTID, AMOUNT, DATERECEIVED from CLIENTPAYMENT where PAYMENTID = ?",
                        {pPaymentID});
  if (!p.next()) return std::nullopt;
  RRemovedPayment r;
  r.Found = true;
  r.ClientID = p.value(0).toInt();
  r.Amount = Currency::FromVariant(p.value(1));
  r.DateReceived = p.value(2).toDate();
  return r;
}

// Undoes a payment in steps: the cash-book row or the account balance first, then the sale's way
// of payment, and last the links and the payment rows. What the later steps need is read before
// anything is deleted.
RRemovedPayment RemovePayment(const QSqlDatabase& db, int pPaymentID) {
  RRemovedPayment r;
  QSqlQuery p = ExecSql(db,
                        "select CLIENTID, AMOUNT, DATERECEIVED, TRANSACTID, FROMACCBALANCE, REFERENCE from "
                        "CLIENTPAYMENT where PAYMENTID = ?",
                        {pPaymentID});
  if (!p.next()) return r;
  // These describe the row that was asked for. With a payment split into 70 and 30, Amount is that
  // one part, though both are removed.
  r.Found = true;
  r.ClientID = p.value(0).toInt();
  r.Amount = Currency::FromVariant(p.value(1));
  r.DateReceived = p.value(2).toDate();
  const int transact = p.value(3).toInt();
  const Currency fromBalance = Currency::FromVariant(p.value(4));
  QString reference = p.value(5).toString();

  // The payment's rows: every part of its split shares its cash-book row; a payment from the balance has
  // none, and shares the value 0 with every other such payment, so it stands alone.
  std::vector<int> parts;
  if (transact != 0) {
    QSqlQuery all = ExecSql(db, "select PAYMENTID, REFERENCE from CLIENTPAYMENT where TRANSACTID = ? order by PAYMENTID",
                            {transact});
    bool first = true;
    while (all.next()) {
      parts.push_back(all.value(0).toInt());
      // The part with the lowest PAYMENTID gives the reference, whichever part was chosen, because
      // EditReference can change each part on its own.
      if (first) reference = all.value(1).toString();
      first = false;
    }
    // Called after the parts are collected, so their list does not depend on what happens to the
    // cash-book row.
    cashup::RemoveTransAct(db, transact);
  } else {
    parts.push_back(pPaymentID);
    // What was taken from the balance goes back to the client's account with the lowest ACCOUNTID.
    // A null balance counts as 0, so returning 50 leaves 50.
    if (!fromBalance.IsZero())
      ExecSql(db,
              "update CLIENTACCOUNTS set ACCOUNTBALANCE = coalesce(ACCOUNTBALANCE, 0) + ? where ACCOUNTID = (select "
              "first 1 ACCOUNTID from CLIENTACCOUNTS where CLIENTID = ? order by ACCOUNTID)",
              {fromBalance.ToVariant(), r.ClientID});
  }

  // The sale goes back to being on account: its first payment row is changed in whichever of the
  // two tables holds it. A reference that names no sale skips this.
  if (const std::optional<int> sale = InvoiceOfReference(reference)) {
    for (const char* table : {"PAYMENTTEMP", "PAYMENT"})
      ExecSql(db,
              QStringLiteral("update %1 set WAYOFPAYMENT = 'Account' where PAYMENTID = (select min(PAYMENTID) from "
                             "%1 where OPENTABLEID = ?)")
                  .arg(QLatin1String(table)),
              {*sale});
  }

  for (const int part : parts) {
    // Each link leaves an entry in r.Links before it is deleted, so a part with two links appears
    // twice. The links go before the payment they point to.
    QSqlQuery links = ExecSql(db, "select DOWNID from CLIENTDOWNPAYMENT where PAYMENTID = ?", {part});
    while (links.next()) r.Links.push_back({part, r.ClientID});
    ExecSql(db, "delete from CLIENTDOWNPAYMENT where PAYMENTID = ?", {part});
    ExecSql(db, "delete from CLIENTPAYMENT where PAYMENTID = ?", {part});
  }
  return r;
}

// Only the exact lower-case "credit" counts as credit; everything else, an empty comment included,
// is a debit.
QString LinkStatus(const QString& pComment) {
  return pComment == QLatin1String("credit") ? QStringLiteral("credit") : QStringLiteral("debit");
}

// Deleting first leaves the sale with one client. The new row has a new TRANSACTIONID and an empty
// order number, so an earlier order number has to be entered again.
void LinkInvoiceToClient(const QSqlDatabase& db, int pOpenTableID, int pClientID, const QString& pStatus) {
  ExecSql(db, "delete from CLIENTTRANS where OPENTABLEID = ?", {pOpenTableID});
  ExecSql(db,
          "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, ORDERNUMBER, STATUS, BRANCHID, REPID) "
          "values (?, ?, ?, '', ?, 0, 0)",
          {int(NextGeneratorValue("CLIENTTRANS", db)), pClientID, pOpenTableID, pStatus});
}

// Stored in upper case, and only on this row; other parts of a split keep their own reference.
bool EditReference(const QSqlDatabase& db, int pPaymentID, const QString& pReference) {
  return ExecSql(db, "update CLIENTPAYMENT set REFERENCE = ? where PAYMENTID = ?", {pReference.toUpper(), pPaymentID})
             .numRowsAffected() > 0;
}

// The payment is read first for its TRANSACTID, since the cash-book row has to show the same
// description. Other parts of a split keep their own REASON.
bool EditDescription(const QSqlDatabase& db, int pPaymentID, const QString& pDescription) {
  QSqlQuery p = ExecSql(db, "select TRANSACTID from CLIENTPAYMENT where PAYMENTID = ?", {pPaymentID});
  if (!p.next()) return false;
  ExecSql(db, "update CLIENTPAYMENT set REASON = ? where PAYMENTID = ?", {pDescription, pPaymentID});
  // A payment from the account balance has no cash-book row (TRANSACTID 0).
  if (const int transact = p.value(0).toInt(); transact != 0)
    ExecSql(db, "update TRANSACT set DESCRIPTION = ? where TRANSACTID = ?", {pDescription, transact});
  return true;
}

// An empty result means success; otherwise it holds the message to show. The client must have at
// least one account before anything is written.
std::optional<QString> ChangeOrderNumber(const QSqlDatabase& db, int pTransactionID, int pClientID,
                                         const QString& pOrderNumber) {
  if (!ExecSql(db, "select first 1 1 from CLIENTACCOUNTS where CLIENTID = ?", {pClientID}).next())
    return QStringLiteral("Acc No not Found");
  if (ExecSql(db, "update CLIENTTRANS set ORDERNUMBER = ? where TRANSACTIONID = ?", {pOrderNumber, pTransactionID})
          .numRowsAffected() == 0)
    return QStringLiteral("Transaction Not Found");
  return std::nullopt;
}

}  // namespace clients
