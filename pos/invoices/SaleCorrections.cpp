/*
 * Changes stored sales by running the same SQL over two parallel sets of tables, with Sql putting
 * a set's table names into each statement. RewritePayment works in the one set where FindSale
 * finds the header. Corrections of a single line go through OnLine, which looks the line up in
 * both sets and changes it where it is found. The tip, category and VAT functions run their
 * updates on both sets without looking first and add up the rows affected. The functions share
 * only the constant table names and the connection passed in.
 */
#include "pos/invoices/SaleCorrections.h"

#include <QtSql/QSqlQuery>
#include <set>

#include "pos/cashup/DrawerMovements.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace invoices {

namespace {

// The names are pasted into SQL text, since a table name cannot be bound as a parameter, so they
// must stay constants. Both sets need the same column names, because one statement text serves
// them both.
struct RTables {
  const char* Header;
  const char* Payment;
  const char* Links;
  const char* Sold;
};
const RTables kCurrentPeriod{"OPENTABLETEMP", "PAYMENTTEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"};
const RTables kPermanent{"OPENTABEL", "PAYMENT", "SOLDLINKS", "PRODUCTSSOLD"};
const RTables* const kBothSets[] = {&kPermanent, &kCurrentPeriod};

// None would also give the current-period tables, so a caller has to rule it out first, as
// RewritePayment does.
const RTables& TablesOf(TSaleSet set) { return set == TSaleSet::Permanent ? kPermanent : kCurrentPeriod; }

// Blanks around the word and its case do not matter: " cash " counts as cash.
bool IsCash(const QString& way) { return way.trimmed().compare(QLatin1String("Cash"), Qt::CaseInsensitive) == 0; }

// With the current-period set, "update %P set TIP = 0" becomes "update PAYMENTTEMP set TIP = 0".
// Every occurrence is replaced, so a statement must not hold these marks for another purpose, such
// as in a "like" pattern. Values are bound separately.
QString Sql(const char* text, const RTables& t) {
  return QString::fromLatin1(text)
      .replace("%H", t.Header)
      .replace("%P", t.Payment)
      .replace("%L", t.Links)
      .replace("%S", t.Sold);
}

// A sold line of the sale in one set: its quantity and product row.
struct RLinkRow {
  double Quantity = 0;
  qint64 ProductsSoldID = 0;
};
std::optional<RLinkRow> FindLink(const QSqlDatabase& db, const RTables& t, const RSoldLine& line) {
  QSqlQuery q = ExecSql(db, Sql("select QUANTITY, PRODUCTSSOLDID from %L where PSLINKID = ? and OPENTABLEID = ?", t),
                        {line.PSLinkID, line.OpenTableID});
  if (!q.next()) return std::nullopt;
  return RLinkRow{q.value(0).toDouble(), q.value(1).toLongLong()};
}

// Runs `change` on the line in each set that holds it; false when none does.
template <class Change>
bool OnLine(const QSqlDatabase& db, const RSoldLine& line, Change&& change) {
  // The link is read anew for each set, so `change` works with that set's own quantity and product
  // row, as they were before the change.
  bool found = false;
  for (const RTables* t : kBothSets) {
    const std::optional<RLinkRow> link = FindLink(db, *t, line);
    if (!link) continue;
    change(*t, *link);
    found = true;
  }
  return found;
}

}  // namespace

RSaleHeader FindSale(const QSqlDatabase& db, int pOpenTableID) {
  for (const auto& [set, t] : {std::pair{TSaleSet::CurrentPeriod, &kCurrentPeriod}, {TSaleSet::Permanent, &kPermanent}}) {
    QSqlQuery q = ExecSql(db, Sql("select TOTAL, COMMENT, INVDATESTAMP from %H where OPENTABLEID = ?", *t), {pOpenTableID});
    if (!q.next()) continue;
    return {set, Currency::FromVariant(q.value(0)), q.value(1).toString(), q.value(2).toDateTime()};
  }
  // Set stays None here, which is how a caller tells a missing sale from one with a total of 0.
  return {};
}

RPaymentRewritten RewritePayment(const QSqlDatabase& db, const RPaymentRewrite& r) {
  RPaymentRewritten done;
  const RSaleHeader sale = FindSale(db, r.OpenTableID);
  if (sale.Set == TSaleSet::None) return done;
  const RTables& t = TablesOf(sale.Set);
  done.Set = sale.Set;
  // The header first: a second till rewriting the same sale waits here and runs again after this commit.
  ExecSql(db, Sql("update %H set LASTUPDATE = ? where OPENTABLEID = ?", t), {r.Now, r.OpenTableID});
  // Only a missing amount falls back to the total; a given amount of 0 is kept.
  done.Amount = r.Amount.value_or(sale.Total);

  const bool permanent = sale.Set == TSaleSet::Permanent;
  // A closed sale's cash came into the drawer; a credit note's or a lay-by's went out of it.
  const QString side = sale.Comment == QLatin1String("closed") ? QStringLiteral("debit") : QStringLiteral("credit");
  QSqlQuery old = ExecSql(db, Sql("select WAYOFPAYMENT, TOTAL from %P where OPENTABLEID = ? order by PAYMENTID + 0", t),
                          {r.OpenTableID});
  // The old rows are noted and their cash taken back before the delete, after which they could not
  // be read. For a permanent closed sale paid 40.00 in cash and 10.00 by card, only the 40.00 is
  // taken back; rewritten as 50.00 cash, 50.00 then goes in, a net change of 10.00.
  while (old.next()) {
    const QString way = old.value(0).toString();
    const Currency total = Currency::FromVariant(old.value(1));
    done.OldRows << (way + " " + total.Format(2));
    if (permanent && IsCash(way)) {
      cashup::SetAcc_NameTotal(db, 1, side, QStringLiteral("yes"), total, sale.InvDateStamp);
    }
  }
  old.finish();
  ExecSql(db, Sql("delete from %P where OPENTABLEID = ?", t), {r.OpenTableID});
  // A blank reference is stored as null; any other is stored as given, with its outer blanks.
  const QVariant reference = r.Reference.trimmed().isEmpty() ? QVariant() : QVariant(r.Reference);
  // The key comes from the generator named for this set's payment table. Tips on the replaced rows
  // are not carried over.
  ExecSql(db, Sql("insert into %P (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE, TIP) values (?, ?, ?, ?, ?, 0)", t),
          {TdmDBConnection::GetNextGenValue(t.Payment, db), r.OpenTableID, done.Amount.ToVariant(),
           NotNullText(r.WayOfPayment), reference});
  if (permanent && IsCash(r.WayOfPayment))
    cashup::SetAcc_NameTotal(db, 1, side, QStringLiteral("no"), done.Amount, sale.InvDateStamp);
  ExecSql(db, "update PRODUCTCREDIT set MFDRAW = ? where OPENTABLEID = ?",
          {r.WayOfPayment == QLatin1String("Cash") ? QStringLiteral("yes") : QStringLiteral("no"), r.OpenTableID});
  return done;
}

bool ZeroTip(const QSqlDatabase& db, int pOpenTableID, qint64 pPaymentID) {
  int changed = 0;
  for (const RTables* t : kBothSets)
    changed += ExecSql(db, Sql("update %P set TIP = 0 where PAYMENTID = ? and OPENTABLEID = ?", *t), {pPaymentID, pOpenTableID})
                   .numRowsAffected();
  return changed > 0;
}

int ResetCashTips(const QSqlDatabase& db, const QList<int>& pOpenTableIDs) {
  // A sale listed twice (two payment rows of the filtered way) is cleared once. The "+ 0" keeps the lowest
  // key read through the sale's own rows rather than by walking the key index.
  const std::set<int> sales(pOpenTableIDs.begin(), pOpenTableIDs.end());
  int changed = 0;
  // The sale is bound twice, for the row and for the lowest key among its own rows. A sale without
  // payments in a set gives a null minimum, which matches nothing.
  for (const RTables* t : kBothSets) {
    const QString clear = Sql("update %P set TIP = 0 where OPENTABLEID = ? and PAYMENTID = (select min(F.PAYMENTID + 0) "
                              "from %P F where F.OPENTABLEID = ?)",
                              *t);
    for (const int sale : sales) changed += ExecSql(db, clear, {sale, sale}).numRowsAffected();
  }
  return changed;
}

// A line cost of 30.00 for a quantity of 4 gives 7.50. The test is made on the converted quantity
// because that is the divisor: one too small for Currency to hold would otherwise divide by zero.
Currency DefaultUnitCost(Currency pLineCost, double pQuantity) {
  const Currency quantity = Currency::FromDouble(pQuantity);
  if (quantity.IsZero()) return Currency();
  return pLineCost / quantity;
}

bool SetItemCost(const QSqlDatabase& db, const RSoldLine& pLine, Currency pUnitCost) {
  return OnLine(db, pLine, [&](const RTables& t, const RLinkRow& link) {
    // A unit cost of 2.3456 and a quantity of 3 store 7.0368 on the line and 2.3456 on its product
    // row. That row is reached by the key read from the line in the same set.
    const Currency cost = (pUnitCost * Currency::FromDouble(link.Quantity)).Rounded(4);
    ExecSql(db, Sql("update %L set COST = ? where PSLINKID = ? and OPENTABLEID = ?", t),
            {cost.ToVariant(), pLine.PSLinkID, pLine.OpenTableID});
    ExecSql(db, Sql("update %S set COSTPRICE = ? where PRODUCTSSOLDID = ?", t),
            {pUnitCost.ToVariant(), link.ProductsSoldID});
  });
}

// The quantity is left as it was, so the line still shows what was sold and SetItemCost can give
// it a cost again.
bool ResetItemToZero(const QSqlDatabase& db, const RSoldLine& pLine) {
  return OnLine(db, pLine, [&](const RTables& t, const RLinkRow& link) {
    ExecSql(db, Sql("update %L set EXCL = 0, COST = 0, TOTAL = 0, WEIGHT = 0 where PSLINKID = ? and OPENTABLEID = ?", t),
            {pLine.PSLinkID, pLine.OpenTableID});
    ExecSql(db, Sql("update %S set RETAILPRICE = 0, COSTPRICE = 0, DISC = 0 where PRODUCTSSOLDID = ?", t),
            {link.ProductsSoldID});
  });
}

bool DetachLine(const QSqlDatabase& db, const RSoldLine& pLine) {
  return OnLine(db, pLine, [&](const RTables& t, const RLinkRow&) {
    // Sale 1234 becomes -1234, and a number that is already negative stays so. Afterwards the line
    // is no longer found under 1234, so a second call with the same pLine returns false.
    ExecSql(db, Sql("update %L set OPENTABLEID = -abs(OPENTABLEID) where PSLINKID = ? and OPENTABLEID = ?", t),
            {pLine.PSLinkID, pLine.OpenTableID});
  });
}

int SetCategory(const QSqlDatabase& db, int pOpenTableID, qint64 pProductsSoldID, const QString& pCategory,
                const QDateTime& pNow) {
  int changed = 0;
  for (const RTables* t : kBothSets) {
    // The "exists" test ties the product row to this sale within the same set, as the same key may
    // name another sale's row in the other set. The stamp below is made even when no category
    // changes, and is not counted.
    if (pProductsSoldID != 0)
      changed += ExecSql(db,
                         Sql("update %S S set CATEGORIE = ? where S.PRODUCTSSOLDID = ? and exists (select 1 from %L L "
                             "where L.PRODUCTSSOLDID = S.PRODUCTSSOLDID and L.OPENTABLEID = ?)",
                             *t),
                         {NotNullText(pCategory), pProductsSoldID, pOpenTableID})
                     .numRowsAffected();
    ExecSql(db, Sql("update %H set LASTUPDATE = ? where OPENTABLEID = ?", *t), {pNow, pOpenTableID});
  }
  return changed;
}

int SetItemsSoldVAT(const QSqlDatabase& db, const QList<int>& pOpenTableIDs) {
  // Without the set, a sale listed twice would have its product rows counted twice.
  const std::set<int> sales(pOpenTableIDs.begin(), pOpenTableIDs.end());
  int changed = 0;
  for (const RTables* t : kBothSets) {
    // Through the sale's own lines, so that only its product rows are read.
    const QString set = Sql(
        "merge into %S S using (select distinct L.PRODUCTSSOLDID from %L L where L.OPENTABLEID = ?) X "
        "on S.PRODUCTSSOLDID = X.PRODUCTSSOLDID when matched and S.PRODUCTID > 0 then update set VATINC = "
        "iif(exists (select 1 from PRODUCT P where P.PRODUCTID = S.PRODUCTID), "
        "(select first 1 P.VATINC from PRODUCT P where P.PRODUCTID = S.PRODUCTID), 'yes')",
        *t);
    for (const int sale : sales) changed += ExecSql(db, set, {sale}).numRowsAffected();
  }
  return changed;
}

}  // namespace invoices
