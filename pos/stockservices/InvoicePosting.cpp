// Supplier-invoice lines stored and posted once; the document's GUID, total, number check, completion and
// details. The number is compared through UPPER(INVOICENO), which the index step indexes.
#include "pos/stockservices/InvoicePosting.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "pos/accounting/AvgCost.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

namespace {

// Quantities are kept with two decimals on the line.
double Two(double v) { return std::round(v * 100) / 100; }

QVariant Money(Currency c) { return c.ToVariant(); }

}  // namespace

// Storing and searching both go through this key, so " inv-7 " typed later still finds "INV-7". A
// change here would cut off the lines already stored under the old form.
QString InvoiceNumberKey(const QString& pTyped) { return pTyped.trimmed().toUpper(); }

qint64 InsertGoodsLine(const QSqlDatabase& db, const RGoodsLine& l) {
  // The key is drawn before the insert, so it can be returned without reading the row back.
  const qint64 id = NextGeneratorValue("GOODSRECIEVED", db);
  const QDateTime now = platform::Clock::Now();
  // Retail 10 bought and 2 free gives 12 received. In restaurant capture Bonus is a pack size, and
  // adding it would book units that never arrived.
  const double received = l.Restaurant ? l.Qty : l.Qty + l.Bonus;
  // The values are bound by position: UPLOAD, FWTM, CREDITFLAG and CATEGORYID are literals in the
  // SQL and take no value, so a new column needs its place in all three lists. For restaurant
  // lines BONUS and CREDITQTY are stored as 0, since those fields held pack size and pack price.
  ExecSql(db,
          "insert into GOODSRECIEVED (GOODSID, PORTSTATUS, PORTGROUP, GUID, PRODUCTNAME, SUPPLIERID, PRODUCTID, UPLOAD, "
          "FWTM, CREDITFLAG, CREDITNOTE, INVOICENO, LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, POSTDATE, "
          "POSTTIME, STATUS, TOTAL, VAT, COSTPRICE, EXPENSECATID, CATEGORYID, QUANTITY, BONUS, CREDITQTY, DATECREATED, "
          "DATALASTUPDATED) values (?, ?, ?, ?, ?, ?, ?, false, 'sav', 'no', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, -1, ?, ?, ?, ?, ?)",
          {id, l.PortStatus, l.PortGroup.value_or(l.NumberTyped), l.Guid, l.ProductName.trimmed(), l.SupplierID, l.ProductID,
           l.CreditNote ? "yes" : "no", InvoiceNumberKey(l.NumberTyped), l.Reference.toUpper(), l.UserID,
           l.SelPerKilogram, l.DateReceived, now.date(), now, l.Status, Money(l.Total), Money(l.Vat),
           Money(l.CostPrice), l.ExpenseCatID, Two(l.Quantity.value_or(received)), l.Restaurant ? 0.0 : Two(l.Bonus), l.Restaurant ? 0.0 : Two(l.CreditsOwed),
           now, now});
  return id;
}

// Works in a fixed order: claim the line, move the stock, log the state before, settle the cost,
// log the state after, then carry quantity and cost to the linked products. An early return gives
// Posted false but does not undo the claim; that is up to the caller's transaction.
RInvoicePosting Update_Product_FromInv(TStockServices& s, const QSqlDatabase& db, qint64 pGoodsID, Currency pCost,
                                       bool pRestaurant, const RPostingOptions& pOptions) {
  RInvoicePosting r;
  QSqlQuery own;
  // Without prepared statements each call reuses the one query `own`, so a returned reference
  // shows the newest result. Values must therefore be copied out before the next run.
  const auto run = [&](const QString& sql, const QVariantList& params) -> QSqlQuery& {
    if (pOptions.Statements) return pOptions.Statements->Exec(sql, params);
    own = ExecSql(db, sql, params);
    return own;
  };
  // The claim: of two postings of one line only one finds it unposted, the other waits for it and then
  // finds nothing to do.
  QSqlQuery& claim = run("update GOODSRECIEVED set UPLOAD = true where GOODSID = ? and coalesce(UPLOAD, false) = "
                         "false returning GOODSID, PRODUCTID, CREDITNOTE, QUANTITY, BONUS, CREDITQTY, DATERECEIVED",
                         {pGoodsID});
  // No row and a row of nulls both mean that nothing was claimed.
  if (!claim.next() || claim.value(0).isNull()) return r;
  const int product = claim.value(1).toInt();
  const bool credit = claim.value(2).toString() == QLatin1String("yes");
  // A given StockQuantity replaces the row's QUANTITY as the amount booked.
  const double received = pOptions.StockQuantity.value_or(claim.value(3).toDouble());
  // The quantity without the bonus, for the "Before" movement line: 12 stored with a bonus of 2
  // gives 10. When StockQuantity is given, the row's QUANTITY holds no bonus, so nothing is taken
  // off.
  const double counted = claim.value(3).toDouble() - (pOptions.StockQuantity ? 0 : claim.value(4).toDouble());
  const double owed = pRestaurant ? 0 : claim.value(5).toDouble();
  const QDateTime invoiceDate = claim.value(6).toDateTime();
  claim.finish();
  // A line that names no product stays claimed, so later runs pass it by, and no stock moves.
  if (product == 0) return r;

  const double delta = credit ? -received : received;
  // A credit note lowers the quantity owed and stops at zero: 3 owed and 5 returned gives 0. A
  // restaurant line sets it to the bound 0, with a cast to give the bare parameter a type. A
  // retail invoice adds what is still owed.
  const QString creditQty = credit        ? QStringLiteral("maxvalue(coalesce(CREDITQTY, 0) - ?, 0)")
                            : pRestaurant ? QStringLiteral("cast(? as double precision)")
                                          : QStringLiteral("coalesce(CREDITQTY, 0) + ?");
  QVariantList values{delta, delta};
  // Bound just when the CREDITQTY clause is in the SQL below; otherwise the dates and the product
  // key would shift to the wrong parameters.
  if (!pOptions.KeepCreditQty) values << (credit ? received : pRestaurant ? 0.0 : owed);
  const QDateTime now = platform::Clock::Now();
  values << now << invoiceDate << product;
  // The database adds to the current stock itself, so another till's change is not overwritten by
  // a stale figure. The same statement returns old and new quantity: 20 in stock plus 12 received
  // gives q0 = 20 and q1 = 32.
  QSqlQuery& q = run("update PRODUCT set QUANTITY = coalesce(QUANTITY, 0) + ?, QUANTITYTOTAL = ?" +
                         (pOptions.KeepCreditQty ? QString() : ", CREDITQTY = " + creditQty) +
                         ", LOGDATE = ?, INVDATE = ? where PRODUCTID = ? returning PRODUCTID, old.QUANTITY, "
                         "QUANTITY, CREDITQTY, PRODUCTNAME, CATEGORIE, COSTPRICE, RETAILPRICE, VATINC",
                     values);
  if (!q.next() || q.value(0).isNull()) return r;
  const double q0 = q.value(1).toDouble(), q1 = q.value(2).toDouble();
  const QString name = q.value(4).toString(), category = q.value(5).toString(), vat = q.value(8).toString();
  const Currency oldCost = Currency::FromVariant(q.value(6)), retail = Currency::FromVariant(q.value(7));
  r.Quantity = q1;
  r.CreditQty = q.value(3).toDouble();
  q.finish();

  RStockChange before;
  // The stock fields all carry the quantity from before the movement, and old and new prices are
  // equal because the cost has not been touched yet.
  before.QTY = before.QTYT = before.QTYold = before.QTYTold = q0;
  before.QtyVAR = counted;
  before.ProductID = product;
  before.ProductName = name;
  before.Category = category;
  before.ProdCostOld = before.ProdCostNew = oldCost;
  before.ProdRetailOld = before.ProdRetailNew = retail;
  before.VatInc = vat;
  before.Note = QStringLiteral("Before Update_Product_FromInv");
  s.TrackQTYUpdate(before);

  Currency cost = pCost;
  // One of three ways sets the cost: pCost as it is, the average cost, or the last cost. The first
  // skips the check for average costing, and a credit note is treated there like an invoice.
  if (pOptions.LastCost) {
    // A cost the product holds already is not written again.
    if (cost != oldCost) run("update PRODUCT set COSTPRICE = ? where PRODUCTID = ?", {Money(cost), product});
    s.Update_Mod_Cost(product, cost);
  } else if (accounting::Use_AvgCost(db)) {
    if (credit) {
      // Returned goods leave the average as it stands.
      cost = oldCost;
    } else {
      // Needs the stock before and after the movement, so it has to follow the product update
      // above. The cost replaced here is kept in LAST_AVGCOST.
      cost = Currency::FromDouble(accounting::CalculateAvgCost(q0, oldCost, received, pCost, q1));
      run("update PRODUCT set LAST_AVGCOST = ?, COSTPRICE = ? where PRODUCTID = ?",
          {Money(oldCost), Money(cost), product});
      s.Update_Mod_Cost(product, cost);
    }
  } else {
    // Without average costing the price passed in becomes the cost, and the one it replaces is
    // kept in LAST_COST.
    run("update PRODUCT set LAST_COST = ?, COSTPRICE = ? where PRODUCTID = ?", {Money(oldCost), Money(cost), product});
    s.Update_Mod_Cost(product, cost);
  }
  r.Cost = cost;

  RStockChange after = before;
  // Here QtyVAR carries the new stock level, unlike the "Before" line, where it is the quantity
  // counted in. Name, category, retail price and VAT are taken over from that line.
  after.QTY = after.QTYT = after.QTYold = after.QTYTold = after.QtyVAR = q1;
  after.ProdCostOld = after.ProdCostNew = cost;
  after.Note = QStringLiteral("After Update_Product_FromInv");
  s.TrackQTYUpdate(after);

  // The signed delta is passed on, so a credit note is handed over as a negative quantity.
  s.Make_Update_Product_Qty(-1, product, delta, QStringLiteral("Main Store"), -1, -1, QString());
  // An unchanged cost is not rolled through, which covers a credit note under average costing,
  // where cost was set back to oldCost.
  if (cost != oldCost) r.Warnings = s.Make_Update_Product_Cost(product, cost);
  r.Posted = true;
  return r;
}

QList<RInvoicePosting> Update_Product_FromInv(TStockServices& s, const QSqlDatabase& db, const QString& pGuid,
                                              bool pRestaurant) {
  // The lines are gathered and the query closed before the first posting, because posting sets the
  // very UPLOAD flag this select filters on.
  QList<QPair<qint64, Currency>> lines;
  QSqlQuery q = ExecSql(db,
                        "select GOODSID, COSTPRICE from GOODSRECIEVED where GUID = ? and coalesce(UPLOAD, false) = "
                        "false order by GOODSID + 0",
                        {pGuid});
  while (q.next()) lines.append({q.value(0).toLongLong(), Currency::FromVariant(q.value(1))});
  q.finish();
  QList<RInvoicePosting> done;
  // Gives one result per line read. A line that another till claimed in the meantime comes back
  // with Posted false.
  for (const auto& [id, cost] : lines) done << Update_Product_FromInv(s, db, id, cost, pRestaurant);
  return done;
}

// "order by GOODSID + 0" in the reads of one document: its few rows are sorted, where an order on the key
// itself would walk the whole key index of every document ever received. "SUPPLIERID + 0" likewise: the
// document's number finds its few rows, where the supplier's index would add every line ever received
// from that supplier.
QString InvoiceGuid(const QSqlDatabase& db, const QString& pNumber, int pSupplierID) {
  // Lines without a GUID are passed over; if the lines differ, the one with the lowest GOODSID
  // decides.
  QSqlQuery q = ExecSql(db,
                        "select first 1 GUID from GOODSRECIEVED where upper(INVOICENO) = ? and SUPPLIERID + 0 = ? and "
                        "GUID is not null and GUID <> '' order by GOODSID + 0",
                        {InvoiceNumberKey(pNumber), pSupplierID});
  return q.next() ? q.value(0).toString() : QString();
}

Currency InvoiceTotal(const QSqlDatabase& db, const QString& pNumber, int pSupplierID) {
  // An invoice line of 100 with 15 VAT and a credit line of 20 with 3 VAT give 115 - 23 = 92. A
  // line whose CREDITNOTE is neither "yes" nor "no" counts as 0.
  QSqlQuery q = ExecSql(db,
                        "select sum(case CREDITNOTE when 'no' then 1 when 'yes' then -1 else 0 end * "
                        "(coalesce(TOTAL, 0) + coalesce(VAT, 0))) from GOODSRECIEVED where upper(INVOICENO) = ? and "
                        "SUPPLIERID + 0 = ?",
                        {InvoiceNumberKey(pNumber), pSupplierID});
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

std::optional<QDateTime> InvoiceNumberUsed(const QSqlDatabase& db, const QString& pNumber) {
  // The key is compared twice: the upper() test can use the index, and the plain test then demands
  // that the stored text is itself in key form, so a number stored in lower case does not count as
  // used.
  QSqlQuery q = ExecSql(db, "select first 1 DATERECEIVED from GOODSRECIEVED where upper(INVOICENO) = ? and "
                            "INVOICENO = ? order by GOODSID + 0",
                        {InvoiceNumberKey(pNumber), InvoiceNumberKey(pNumber)});
  if (!q.next()) return std::nullopt;
  return q.value(0).toDateTime();
}

int CompleteInvoice(const QSqlDatabase& db, const QString& pNumber, int pSupplierID) {
  QSqlQuery q = ExecSql(db,
                        "update GOODSRECIEVED set STATUS = 'complete' where upper(INVOICENO) = ? and SUPPLIERID + 0 = ?",
                        {InvoiceNumberKey(pNumber), pSupplierID});
  // Counts the lines matched, including those that were complete before. Whether a line has been
  // posted is not asked.
  return q.numRowsAffected();
}

QList<RInvoiceDetail> InvoiceDetails(const QSqlDatabase& db, const QString& pNumber) {
  // The supplier is joined strictly, so a line without a supplier row is left out, while the left
  // join keeps lines whose product is missing. The columns are read by position below, so the
  // select list and the indexes must change together.
  QSqlQuery q = ExecSql(
      db,
      "select g.GOODSID, g.STATUS, g.DATERECEIVED, p.INVDESCRIPTION, g.PRODUCTNAME, g.QUANTITY, g.BONUS, g.COSTPRICE, "
      "g.TOTAL, g.VAT, g.CREDITQTY, p.RETAILPRICE, s.COMPANYNAME, s.TYPEOFACC, g.POSTDATE, g.INVOICENO, g.LINKTOINVNO, "
      "g.POSTTIME, g.SELPERKILOGRAM, g.FWTM, g.CREDITNOTE, g.CREDITFLAG, g.DATECREATED from GOODSRECIEVED g join "
      "SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID + 0 left join PRODUCT p on p.PRODUCTID = g.PRODUCTID where "
      "upper(g.INVOICENO) = ? order by g.GOODSID + 0",
      {InvoiceNumberKey(pNumber)});
  QList<RInvoiceDetail> rows;
  Currency balance;
  while (q.next()) {
    RInvoiceDetail d;
    d.GoodsID = q.value(0).toLongLong();
    d.Status = q.value(1).toString();
    d.DateReceived = q.value(2).toDateTime();
    d.InvDescription = q.value(3).toString();
    d.ProductName = q.value(4).toString();
    d.Qty = q.value(5).toDouble();
    d.Bonus = q.value(6).toDouble();
    d.CostPrice = Currency::FromVariant(q.value(7));
    d.Total = Currency::FromVariant(q.value(8));
    d.Vat = Currency::FromVariant(q.value(9));
    d.CreditQty = q.value(10).toDouble();
    d.RetailPrice = Currency::FromVariant(q.value(11));
    d.CompanyName = q.value(12).toString();
    d.TypeOfAcc = q.value(13).toString();
    d.PostDate = q.value(14).toDateTime();
    d.InvoiceNo = q.value(15).toString();
    d.LinkToInvNo = q.value(16).toString();
    d.PostTime = q.value(17).toDateTime();
    d.SelPerKilogram = q.value(18).toString();
    d.Fwtm = q.value(19).toString();
    d.CreditNote = q.value(20).toString();
    d.CreditFlag = q.value(21).toString();
    d.DateCreated = q.value(22).toDateTime();
    d.TotalIncl = d.Total + d.Vat;
    // Lines of 115 and 23 show balances of 115 and 138, so the figures depend on the order of the
    // rows.
    balance = balance + d.TotalIncl;
    d.Balance = balance;
    rows << d;
  }
  return rows;
}

int GetStockCategory(const QSqlDatabase& db, int pExpCatID, const QString& pCatName) {
  if (pExpCatID != -1) return pExpCatID;
  // The given name is tried before "STOCK", and a blank name is skipped. Case is ignored, and
  // among categories of the same name the lowest key wins.
  for (const QString& name : {pCatName, QStringLiteral("STOCK")}) {
    if (name.trimmed().isEmpty()) continue;
    QSqlQuery q = ExecSql(db,
                          "select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = upper(?) order by "
                          "EXPENSECATID",
                          {name.trimmed()});
    if (q.next()) return q.value(0).toInt();
  }
  return -1;
}

}  // namespace stock
