/*
 * Lists supplier payments and the invoices linked to them, and corrects or removes a payment. A
 * payment is a GOODSDEBIT header, the TRANSACT row it points to, which holds date, amount and
 * description, and CREDITORDOWNPAY rows linking it to invoice numbers. The loaders share two
 * select texts, each with its own row filler; the corrections start from the header's key and
 * follow it to the TRANSACT row. Nothing here opens or commits a transaction, so the caller has to
 * hold one for the several statements of a correction to stand or fall together.
 */
#include "pos/purchasing/SupplierPayments.h"

#include <QtSql/QSqlQuery>
#include <vector>

#include "pos/cashup/DrawerMovements.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace purchasing {

using platform::Currency;

// In the order of kPaymentSelect's columns. Fill picks the money and date columns by index and
// kPaymentOrder sorts by position, so a column put in the middle shifts all of these.
const QStringList kPaymentFields = {"TransActID", "GoodsDebit", "CompanyName", "SupplierID", "T_Date",
                                    "Description", "Amount",    "PostDate",    "Reference",  "Discount",
                                    "Method",      "ExpenseCat", "UserID",     "Payment"};

namespace {

// Supplier and TRANSACT are inner joins: a header lacking either row is not listed.
const char* const kPaymentSelect =
    "select t.TRANSACTID, d.GOODSDEBIT, s.COMPANYNAME, d.SUPPLIERID, t.T_DATE, t.DESCRIPTION, t.AMOUNT, d.POSTDATE, "
    "d.REFERENCE, d.DISCOUNT, m.METHOD, e.EXPENSECAT, t.USERID, t.PAYMENT "
    "from GOODSDEBIT d join TRANSACT t on t.TRANSACTID = d.TRANSACTID join SUPPLIER s on s.SUPPLIERID = d.SUPPLIERID "
    // A payment whose method row went missing still lists, so that it can be corrected or removed.
    "left join PAYMETHOD m on m.PAYMETHODID = t.METHODID left join EXPENSECAT e on e.EXPENSECATID = t.EXPENSECATID ";
// Positions count from 1: T_DATE, POSTDATE, company, then the header's number, which settles the
// order of payments alike in the rest.
const char* const kPaymentOrder = " order by 5, 8, 3, 2";

void Fill(TClientDataSet& out, QSqlQuery& q) {
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList r;
    for (int i = 0; i < kPaymentFields.size(); ++i) {
      // Indexes count from 0: 6 and 9 are Amount and Discount, where null becomes zero, and 4 and
      // 7 are T_Date and PostDate, which lose their time of day.
      const QVariant v = q.value(i);
      // Money as exact currency; the dates as dates.
      if (i == 6 || i == 9) r << (v.isNull() ? Currency() : Currency::FromVariant(v)).ToVariant();
      else if (i == 4 || i == 7) r << v.toDate();
      else r << v;
    }
    rows << r;
  }
  out.SetData(kPaymentFields, rows);
}

// The upper bound is the midnight after the last day, for a "<" comparison, so a single day given
// as both start and end covers that whole day.
QVariantList DayBounds(const QDate& pStart, const QDate& pEnd) {
  return {QDateTime(pStart, QTime(0, 0)), QDateTime(pEnd.addDays(1), QTime(0, 0))};
}

// The query gives the first eight; TotInc and TranType are worked out in FillHeaders.
const QStringList kHeaderFields = {"CompanyName", "InvoiceNo", "LinkToInvNo", "DateReceived", "SupplierID",
                                   "CreditNote",  "Total",     "VAT",         "TotInc",       "TranType"};

void FillHeaders(TClientDataSet& out, QSqlQuery& q) {
  QList<QVariantList> rows;
  while (q.next()) {
    // Rounded before they are added, so the shown total is the sum of the shown parts: 10.004 and
    // 1.504 give 10.00 + 1.50 = 11.50, where adding first would give 11.51.
    const Currency total = Currency::FromVariant(q.value(6)).Rounded(2);
    const Currency vat = Currency::FromVariant(q.value(7)).Rounded(2);
    // The kind is "credit note" for exactly "yes" after trimming; another value, or none, reads as
    // an invoice.
    const QString credit = q.value(5).toString().trimmed();
    rows << QVariantList{q.value(0),
                         q.value(1),
                         q.value(2).isNull() ? QVariant(QString()) : q.value(2),
                         q.value(3).toDateTime().date(),
                         q.value(4),
                         credit,
                         total.ToVariant(),
                         vat.ToVariant(),
                         (total + vat).ToVariant(),
                         credit == QLatin1String("yes") ? QStringLiteral("credit note") : QStringLiteral("invoice")};
  }
  out.SetData(kHeaderFields, rows);
}

const char* const kHeaderSelect =
    "select s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE, "
    "sum(coalesce(g.TOTAL, 0)), sum(coalesce(g.VAT, 0)) ";
// Lines of one number that differ in date, linked number or credit-note flag come out as separate
// rows. The order is date, number, company.
const char* const kHeaderGroup =
    " group by s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE "
    "order by 4, 2, 1";

}  // namespace

void LoadPayments(const QSqlDatabase& db, TClientDataSet& out, const QDate& pStart, const QDate& pEnd,
                  int pSupplierID) {
  QVariantList params = DayBounds(pStart, pEnd);
  QString sql = QString::fromLatin1(kPaymentSelect) + "where t.T_DATE >= ? and t.T_DATE < ?";
  // A negative supplier means every supplier; 0 still filters as an ordinary key.
  if (pSupplierID >= 0) {
    sql += " and d.SUPPLIERID = ?";
    params << pSupplierID;
  }
  QSqlQuery q = ExecSql(db, sql + kPaymentOrder, params);
  Fill(out, q);
}

// The link is tested with "exists" and not joined, so a payment linked to the number twice is
// listed once.
void LoadPaymentsOfInvoice(const QSqlDatabase& db, TClientDataSet& out, const QString& pCompany,
                           const QString& pInvNo) {
  // Links keep the number upper-cased, so a number typed in any case finds them.
  QSqlQuery q = ExecSql(db,
                        QString::fromLatin1(kPaymentSelect) +
                            "where s.COMPANYNAME = ? and exists (select 1 from CREDITORDOWNPAY c where "
                            "c.GOODSDEBIT = d.GOODSDEBIT and c.INVNO = upper(?))" + kPaymentOrder,
                        {pCompany, pInvNo});
  Fill(out, q);
}

// A repeated link would join each invoice line twice and double the sums, which the inner
// "distinct" prevents. The supplier is part of the join because two suppliers may use the same
// number.
void LoadInvoicesOfPayment(const QSqlDatabase& db, TClientDataSet& out, int pGoodsDebit) {
  // One row per invoice even when a number was linked twice; the line's number in any case.
  QSqlQuery q = ExecSql(db,
                        QString::fromLatin1(kHeaderSelect) +
                            "from (select distinct SUPPLIERID, INVNO from CREDITORDOWNPAY where GOODSDEBIT = ?) c "
                            "join GOODSRECIEVED g on upper(g.INVOICENO) = c.INVNO and g.SUPPLIERID = c.SUPPLIERID "
                            "join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID" + kHeaderGroup,
                        {pGoodsDebit});
  FillHeaders(out, q);
}

// The period applies to POSTDATE, while the date shown in the rows is DATERECEIVED, so a listed
// date may lie outside the period. pCreditNote is compared with the stored flag, such as "yes".
void LoadPostedInvoices(const QSqlDatabase& db, TClientDataSet& out, const QDate& pStart, const QDate& pEnd,
                        const QString& pCreditNote) {
  QVariantList params = DayBounds(pStart, pEnd);
  params << pCreditNote;
  QSqlQuery q = ExecSql(db,
                        QString::fromLatin1(kHeaderSelect) +
                            "from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
                            "where g.POSTDATE >= ? and g.POSTDATE < ? and g.CREDITNOTE = ?" + kHeaderGroup,
                        params);
  FillHeaders(out, q);
}

// Adds the visible rows, so the total follows a filter set on the list. A list without an Amount
// column gives zero.
Currency PaymentsTotal(const TClientDataSet& pList) {
  const int amount = pList.FieldIndex("Amount"), payment = pList.FieldIndex("Payment");
  Currency total;
  if (amount < 0) return total;
  for (int row : pList.VisibleBookmarks()) {
    const QVariant v = pList.Value(row, amount);
    const Currency a = v.isNull() ? Currency() : Currency::FromVariant(v);
    const bool paid = payment >= 0 && pList.Value(row, payment).toString().trimmed() == QLatin1String("credit");
    // A "credit" row counts as minus its size, whichever sign it was stored with; other rows keep
    // their own sign. A credit of 100 and another row of 30 give -70.
    total += paid ? -(a < Currency() ? -a : a) : a;
  }
  return total;
}

// The flag has to match in letter case. When it is unknown pKind keeps its old value, so the
// result must be tested before pKind is used.
bool PayCorrectionFromFlag(const QString& pFlag, TPayCorrection& pKind) {
  static const std::pair<const char*, TPayCorrection> kFlags[] = {{"PostDate", TPayCorrection::PostDate},
                                                                  {"PayDate", TPayCorrection::PayDate},
                                                                  {"Description", TPayCorrection::Description},
                                                                  {"Reference", TPayCorrection::Reference}};
  for (const auto& [name, kind] : kFlags)
    if (pFlag == QLatin1String(name)) {
      pKind = kind;
      return true;
    }
  return false;
}

// False means that the header, or for a description or pay date its TRANSACT row, is gone. A blank
// description or reference leaves the stored text as it is and still returns true.
bool CorrectPayment(const QSqlDatabase& db, int pGoodsDebit, TPayCorrection pKind, const QVariant& pValue) {
  QSqlQuery head = ExecSql(db, "select TRANSACTID from GOODSDEBIT where GOODSDEBIT = ?", {pGoodsDebit});
  if (!head.next()) return false;
  const QVariant transactID = head.value(0);
  switch (pKind) {
    case TPayCorrection::PostDate:
      ExecSql(db, "update GOODSDEBIT set POSTDATE = ? where GOODSDEBIT = ?", {pValue.toDate(), pGoodsDebit});
      return true;
    case TPayCorrection::Reference: {
      const QString text = pValue.toString().trimmed();
      if (!text.isEmpty()) ExecSql(db, "update GOODSDEBIT set REFERENCE = ? where GOODSDEBIT = ?", {text, pGoodsDebit});
      return true;
    }
    case TPayCorrection::Description: {
      const QString text = pValue.toString().trimmed();
      // Asked for first because a blank text runs no update that could show whether the row is
      // there. A null TRANSACTID matches no row and ends here as well.
      QSqlQuery t = ExecSql(db, "select 1 from TRANSACT where TRANSACTID = ?", {transactID});
      if (!t.next()) return false;
      if (!text.isEmpty()) ExecSql(db, "update TRANSACT set DESCRIPTION = ? where TRANSACTID = ?", {text, transactID});
      return true;
    }
    case TPayCorrection::PayDate: {
      const QDate to = pValue.toDate();
      QSqlQuery rows = ExecSql(db, "select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?",
                               {transactID});
      struct RRow {
        int AccID;
        QString Payment;
        Currency Amount;
        QDate Date;
      };
      // The rows are copied before the balances are touched, so no select is still being read
      // while the updates run, and the old date stays at hand.
      std::vector<RRow> found;
      while (rows.next())
        found.push_back({rows.value(0).toInt(), rows.value(1).toString(), Currency::FromVariant(rows.value(2)),
                         rows.value(3).toDate()});
      if (found.empty()) return false;
      // The money account's month balance follows the payment into its new month.
      for (const RRow& r : found) {
        // Balances are kept by month, so a move from 3 to 28 May changes the date alone, while one
        // from May to June changes two months. The year is compared too, as May of another year is
        // another month.
        if (r.Date.year() == to.year() && r.Date.month() == to.month()) continue;
        cashup::SetAcc_NameTotal(db, r.AccID, r.Payment, QStringLiteral("yes"), r.Amount,
                                 QDateTime(r.Date, QTime(0, 0)));
        // This call differs from the one before it in the flag and the date alone, so both months
        // are adjusted by the same amount on the same account.
        cashup::SetAcc_NameTotal(db, r.AccID, r.Payment, QStringLiteral("no"), r.Amount, QDateTime(to, QTime(0, 0)));
      }
      ExecSql(db, "update TRANSACT set T_DATE = ? where TRANSACTID = ?", {to, transactID});
      return true;
    }
  }
  return false;
}

bool RemovePayment(const QSqlDatabase& db, int pGoodsDebit) {
  QSqlQuery head = ExecSql(db, "select TRANSACTID from GOODSDEBIT where GOODSDEBIT = ?", {pGoodsDebit});
  if (!head.next()) return false;
  const QVariant transactID = head.value(0);
  // The other headers of the same cash-book row go too, with their links, so that nothing is left
  // pointing at a payment that is gone.
  QList<int> headers{pGoodsDebit};
  // A header without a TRANSACT row has no fellow headers to find and no cash-book row to remove,
  // so it goes alone with its links.
  if (!transactID.isNull()) {
    QSqlQuery same = ExecSql(db, "select GOODSDEBIT from GOODSDEBIT where TRANSACTID = ? and GOODSDEBIT <> ?",
                             {transactID, pGoodsDebit});
    while (same.next()) headers << same.value(0).toInt();
    cashup::RemoveTransAct(db, transactID.toInt());
  }
  // The links go before their header, so at no step does a link name a header that has been
  // deleted.
  for (int id : headers) {
    ExecSql(db, "delete from CREDITORDOWNPAY where GOODSDEBIT = ?", {id});
    ExecSql(db, "delete from GOODSDEBIT where GOODSDEBIT = ?", {id});
  }
  return true;
}

// Takes the TRANSACT key, not the header's. Headers sharing that row show the new category
// together, since the list reads it from there. No row changed means the payment is gone, and
// gives false.
bool ChangePaymentCategory(const QSqlDatabase& db, int pTransactID, int pExpenseCatID) {
  QSqlQuery q = ExecSql(db, "update TRANSACT set EXPENSECATID = ? where TRANSACTID = ?", {pExpenseCatID, pTransactID});
  return q.numRowsAffected() > 0;
}

}  // namespace purchasing
