/*
 * Reads and writes purchase orders in BOOKOUT and BOOKOUTITEM for the order lists, the create page
 * and the processing page. The loaders run one select, or one per document, add calculated columns
 * row by row and hand the result to a client data set. Adding or deleting a line first reads the
 * stored status again, because what a till has loaded may be out of date, and throws
 * EOrderNotEditable when the order has moved on. The small setters change single columns and leave
 * that check to their callers. Transactions are not opened or committed here, so steps that belong
 * together depend on the caller's.
 */
#include "pos/purchasing/PurchaseOrders.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <algorithm>
#include <functional>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DM4.h"
#include "pos/core/DataModuleBase.h"
#include "pos/purchasing/OrderLinePricing.h"
#include "shared/FDConnection.h"

namespace purchasing {

namespace {

// The same four kinds as in kListedKindNames: LoadProcessLines filters by this text and the lists
// by the array. A kind added to just one of them would show in a list but not open for processing,
// or the reverse.
const char* const kListedKinds = "('branch invoice', 'purchase order', 'vosk grv', 'zra order')";

// The list columns both lists share; the supplier's own name unless the document has no supplier key.
const char* const kListColumns =
    "case when B.SUPPLIERID = -1 then B.SUPPLIER else S.COMPANYNAME end as SUPPLIER, B.REFERENCE, "
    "B.REFERENCE_OTHER, %1 as STATUS, cast(B.COST_TOTAL as numeric(15,2)) as TOTALINC, "
    "cast(B.VAT_TOTAL as numeric(15,2)) as VAT, B.CREDIT, B.BOOKOUTDATE, B.DATECREATED, B.ORIGIN, B.BOOKOUT_TYPE, "
    "B.SUPPLIERID, B.BOOKOUTID, B.GUID, B.CLIENT_GUID, B.FROM_WH, B.TO_WH";

// The array sets both the number of conditions in ListFrom and the number of value pairs in
// ListParams, which keeps placeholders and values in step.
const char* const kListedKindNames[] = {"branch invoice", "purchase order", "vosk grv", "zra order"};

// The period of each listed kind, spelt out kind by kind so that each reads one range of the (kind,
// created) index rather than every document of the period; its values in order.
QString ListFrom(const QString& pStatus) {
  QStringList kinds;
  for (const char* kind : kListedKindNames)
    kinds << QStringLiteral("(B.BOOKOUT_TYPE = '%1' and B.DATECREATED between ? and ?)").arg(kind);
  // The kinds need their brackets: AND binds tighter than OR, so without them the status condition
  // would apply to the last kind alone.
  return " from BOOKOUT B left join SUPPLIER S on S.SUPPLIERID = B.SUPPLIERID where (" + kinds.join(" or ") +
         ") and " + pStatus + " order by B.DATECREATED desc";
}
// Gives from, to, from, to and so on: four kinds make eight values, all bound by position.
QVariantList ListParams(const QDateTime& pFrom, const QDateTime& pTo) {
  QVariantList params;
  for (int i = 0; i < int(std::size(kListedKindNames)); ++i) params << pFrom << pTo;
  return params;
}

// A row's columns as the data set names them.
QStringList FieldNames(const QSqlRecord& r) {
  QStringList names;
  // Names are put in capitals so that the look-ups by name in the loaders match whatever case the
  // driver reports.
  for (int i = 0; i < r.count(); ++i) names << r.fieldName(i).trimmed().toUpper();
  return names;
}

// Every row of the statement, with columns worked out from each row added behind its own.
void LoadRows(QSqlQuery& q, const QStringList& pAdded, const std::function<void(QVariantList&)>& pAdd,
              TClientDataSet& pRows) {
  // The added names follow the statement's own, so pAdd must append exactly that many values in
  // the same order; otherwise values and names no longer line up.
  const QStringList fields = FieldNames(q.record()) + pAdded;
  QList<QVariantList> rows;
  const int own = q.record().count();
  while (q.next()) {
    QVariantList row;
    row.reserve(fields.size());
    for (int i = 0; i < own; ++i) row << q.value(i);
    // The order lists pass an empty function and get their rows unchanged.
    if (pAdd) pAdd(row);
    rows << row;
  }
  q.finish();
  pRows.SetData(fields, rows);
}

std::optional<double> Optional(const QVariant& v) {
  return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// The stored document's status and origin; nullopt when it is gone.
struct RStored {
  QString Status, Origin;
};
// The statement must select the status first and the origin second, and take a single key.
std::optional<RStored> StoredState(const QSqlDatabase& db, const QString& sql, const QVariant& key) {
  QSqlQuery q = ExecSql(db, sql, {key});
  if (!q.next()) return std::nullopt;
  return RStored{q.value(0).toString(), q.value(1).toString()};
}

}  // namespace

// An imported order is closed to editing even while it is pending. The status is compared exactly,
// in lower case as stored.
bool OrderEditable(const QString& pStatus, const QString& pOrigin) {
  return pOrigin != QLatin1String("import") && pStatus == QLatin1String("pending");
}

// ---- the order lists ----

void LoadPendingOrders(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRows) {
  QSqlQuery q = ExecSql(db,
                        "select " + QString::fromLatin1(kListColumns).arg("B.STATUS") + ListFrom("B.STATUS = 'pending'"),
                        ListParams(pFrom, pTo));
  LoadRows(q, {}, {}, pRows);
}

// The fill rate is received against ordered, in percent: a line with 8 of 10 and a line of 10
// without an ordered quantity give 100 * 18 / 20 = 90. The inner iif avoids a division by zero
// when the ordered quantities add up to nothing.
void LoadOtherOrders(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRows) {
  // The fill rate counts a line without an ordered quantity by its quantity; a document without lines has
  // none at all.
  const QString fill =
      "(select iif(count(*) = 0, null, iif(sum(coalesce(I.QTY_ORDERED, I.QTY)) = 0, 0, "
      "cast(100 * sum(I.QTY) / sum(coalesce(I.QTY_ORDERED, I.QTY)) as numeric(15,2)))) from BOOKOUTITEM I "
      "where I.BOOKOUTID = B.BOOKOUTID) as FILLRATE";
  // An invoice may have been received in several goods entries, so the latest date is taken;
  // without a match the column is null.
  const QString invDate =
      "(select max(G.DATERECEIVED) from GOODSRECIEVED G where upper(G.INVOICENO) = upper(trim(B.REFERENCE_OTHER))) as INVDATE";
  // The status is put in capitals for display only; the filter still compares the stored text. A
  // document with a null status appears in neither list, since a comparison with null is not true.
  QSqlQuery q = ExecSql(db,
                        "select " + QString::fromLatin1(kListColumns).arg("upper(B.STATUS)") + ", " + fill + ", " +
                            invDate + ListFrom("B.STATUS <> 'pending'"),
                        ListParams(pFrom, pTo));
  LoadRows(q, {}, {}, pRows);
}

// ---- the order of the create page ----

namespace {

// Every row of a statement, in the order it gives them.
QList<QVariantList> ReadRows(QSqlQuery& q) {
  QList<QVariantList> rows;
  const int columns = q.record().count();
  while (q.next()) {
    QVariantList row;
    row.reserve(columns + 5);
    for (int i = 0; i < columns; ++i) row << q.value(i);
    rows << row;
  }
  return rows;
}

}  // namespace

// The order's documents first, then the lines of each by its key: a plan that set out from the lines would
// read every line of the store whenever the index statistics are old. Sorted afterwards ("+ 0") rather
// than read along the line key. The kind is kept out of the index choice ("|| ''"): every purchase order
// of the store shares it.
std::optional<ROrderHeader> LoadOrderLines(const QSqlDatabase& db, const QString& pReference, TClientDataSet& pLines) {
  // The reference is cut to 15 characters and trimmed exactly as OrderLine does when it stores
  // one, so a longer text still finds its order.
  QSqlQuery documents = ExecSql(db,
                                "select BOOKOUTID from BOOKOUT where REFERENCE = ? and BOOKOUT_TYPE || '' = "
                                "'purchase order' order by BOOKOUTID",
                                {pReference.left(15).trimmed()});
  // The keys are collected first because several documents may carry the same reference.
  QList<int> ids;
  while (documents.next()) ids << documents.value(0).toInt();
  documents.finish();
  QStringList fields;
  QList<QVariantList> rows;
  for (int id : ids) {
    QSqlQuery q = ExecSql(
        db,
        "select I.BOOKOUTITEM, I.BOOKOUTID, I.PRODUCTID, I.PRODUCTNAME, P.UNIT as PUNIT, I.QTY, I.UNITCOST, "
        "P.COSTPRICE, I.CASESIZE, I.VATINC, I.BONUS, I.ITEMCODE, "
        "(select first 1 X.BARCODE from BARCODE X where X.PRODUCTID = I.PRODUCTID and X.TYPE = 'Stock C' "
        "order by X.BARCODEID) as STOCK_CODE, E.EXPENSECAT, P.QUANTITY, P.RETAILPRICE, I.POSTNOTE, I.ITEMVAT, "
        "I.ITEMTYPE, I.MAN_REF, I.EXPENSECATID, I.CATEGORY, I.UNIT, I.UNITRETAIL, I.QTY_ORDERED, B.GUID, "
        "B.COST_TOTAL, B.VAT_TOTAL, B.STATUS, B.ORIGIN, B.SUPPLIER, B.SUPPLIERID, B.REFERENCE_OTHER, P.ATT_4, "
        "P.CATEGORIE, P.BOM, P.PLINKEDFLAG, P.CONSIGNMENT, P.ONHOLD, "
        "(select first 1 M.MAKETYPE from MAKE M where M.PRODUCTID = I.PRODUCTID order by M.LINKID) as MAKETYPE "
        "from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
        "left join PRODUCT P on P.PRODUCTID = I.PRODUCTID left join EXPENSECAT E on E.EXPENSECATID = I.EXPENSECATID "
        "where I.BOOKOUTID = ? order by I.BOOKOUTITEM + 0",
        {id});
    // The select is the same on each pass, so the names from the last one hold for all the rows.
    fields = FieldNames(q.record());
    rows << ReadRows(q);
    q.finish();
  }
  // One document's rows already come in line order; only rows from several documents need merging.
  // Column 0 is BOOKOUTITEM.
  if (ids.size() > 1)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QVariantList& a, const QVariantList& b) { return a[0].toInt() < b[0].toInt(); });
  // Reached both when no document has the reference and when those found have no lines. The data
  // set is emptied so that the previous order does not stay on screen.
  if (rows.isEmpty()) {
    pLines.SetData({}, {});
    return std::nullopt;
  }
  const int qty = int(fields.indexOf("QTY")), cost = int(fields.indexOf("UNITCOST")),
            current = int(fields.indexOf("COSTPRICE")), cases = int(fields.indexOf("CASESIZE"));
  Currency balance;
  for (QVariantList& row : rows) {
    const Currency unitCost = Currency::FromVariant(row[cost]);
    // Each total is rounded before it is added, so the running balance agrees with the line totals
    // shown: lines of 100.00 and 50.00 give balances of 100.00 and 150.00.
    const Currency total = LineOrderTotal(row[qty].toDouble(), Optional(row[cases]), unitCost).Rounded(2);
    balance += total;
    // These three values must stay in the order of the names passed to SetData below.
    row << total.ToVariant() << CostDifferencePercent(unitCost, Currency::FromVariant(row[current])).ToVariant()
        << balance.ToVariant();
  }
  pLines.SetData(fields + QStringList{"ORDERTOTAL", "PERDIFF", "BALANCE"}, rows);
  // The header is read from the first line. If documents share the reference, it therefore
  // describes the one that owns the lowest line key.
  pLines.First();
  ROrderHeader h;
  h.BookOutID = pLines.FieldValue("BOOKOUTID").toInt();
  h.Guid = pLines.FieldText("GUID");
  h.SupplierName = pLines.FieldText("SUPPLIER");
  // A missing supplier key becomes -1, the value the list columns also treat as a document without
  // a supplier.
  h.SupplierID = pLines.FieldValue("SUPPLIERID").isNull() ? -1 : pLines.FieldValue("SUPPLIERID").toInt();
  h.CostTotal = Currency::FromVariant(pLines.FieldValue("COST_TOTAL"));
  h.VatTotal = Currency::FromVariant(pLines.FieldValue("VAT_TOTAL"));
  h.Status = pLines.FieldText("STATUS");
  h.Origin = pLines.FieldText("ORIGIN");
  h.ReferenceOther = pLines.FieldText("REFERENCE_OTHER");
  return h;
}

// Turns the entry into the line that AddBookOutLine takes. Texts are trimmed here, and references
// are cut to 15 characters before trimming, so "ABCDEFGHIJKLMN OP" becomes "ABCDEFGHIJKLMN"
// without the space left at the cut.
RBookOutLine OrderLine(const ROrderLineEntry& e) {
  RBookOutLine l;
  // Both identifiers carry the order's GUID, the value by which AddOrderLine looks up the stored
  // document.
  l.UniqueIdentifier = e.Guid;
  l.UniqueJob = e.Guid;
  l.InvRef = e.PONumber.left(15).trimmed();
  const Currency qty = Currency::FromDouble(e.Qty);
  // The total includes VAT: 3 at 100.00 net plus 16.00 VAT give 348.00, of which 48.00 is VAT.
  l.Total = e.NetUnitCost * qty + e.UnitVat * qty;
  l.Vat = e.UnitVat * qty;
  l.Quantity = e.Qty;
  // At entry the ordered quantity equals the quantity, so nothing is on back order yet.
  l.QtyOrdered = e.Qty;
  l.QtyBackOrder = 0;
  l.Bonus = e.Bonus;
  l.ItemCode = e.ItemCode.trimmed();
  l.ProductName = e.Name.trimmed();
  l.PostNote = e.Note.trimmed();
  l.CaseSize = e.PackSize;
  l.Category = e.Category.trimmed();
  l.VatInc = e.VatInc;
  l.CostPrice = e.NetUnitCost;
  l.RetailPrice = e.UnitRetail;
  l.Unit = e.Unit;
  l.ItemVat = e.UnitVat;
  l.InvDate = InvDateText(e.At);
  l.Supplier = e.Supplier.trimmed();
  l.SupplierID = e.SupplierID;
  l.ExpCatID = e.AccountID;
  l.ItemType = e.ItemType;
  l.ReferenceOther = e.SupplierRef.left(15).trimmed();
  l.ManRef = e.ManRef.left(15).trimmed();
  l.Credit = e.Credit ? QStringLiteral("true") : QStringLiteral("false");
  l.Origin = QStringLiteral("user");
  l.OrderType = QStringLiteral("purchase order");
  l.UserID = e.UserID;
  return l;
}

RBookOutAnswer AddOrderLine(const QSqlDatabase& db, const ROrderLineEntry& e) {
  // Another till may have received, cancelled or replaced the order since this one loaded it.
  const std::optional<RStored> s = StoredState(
      db, "select first 1 STATUS, ORIGIN from BOOKOUT where GUID = ? and BOOKOUT_TYPE || '' = 'purchase order'", e.Guid);
  // No stored document means that this is the order's first line, which is allowed. The check
  // comes before the insert, so a refused line writes nothing.
  if (s && !OrderEditable(s->Status, s->Origin)) throw EOrderNotEditable();
  const RBookOutAnswer answer = AddBookOutLine(db, OrderLine(e));
  // The procedure dates a new header by the database server's clock; the order belongs to the till's day,
  // which its lists' periods are read in.
  if (!s && answer.Accepted)
    ExecSql(db, "update BOOKOUT set DATECREATED = ? where GUID = ? and BOOKOUT_TYPE || '' = 'purchase order'",
            {e.At, e.Guid});
  // The caller has to look at Accepted: a refused line comes back as an answer, not as an
  // exception.
  return answer;
}

// Deletes the line, then either removes the emptied document or brings its totals up to date.
void DeleteOrderLine(const QSqlDatabase& db, int pBookOutID, int pLineID) {
  // The lock holds the header row until the transaction ends, so another till cannot change the
  // status between this check and the deletes. It needs a transaction that spans the whole
  // function.
  const std::optional<RStored> s =
      StoredState(db, "select STATUS, ORIGIN from BOOKOUT where BOOKOUTID = ? with lock", pBookOutID);
  if (!s) return;  // gone with its last line on another till
  if (s->Status != QLatin1String("pending")) throw EOrderNotEditable();
  // Both keys are required, so a line key that belongs to another document deletes nothing.
  ExecSql(db, "delete from BOOKOUTITEM where BOOKOUTITEM = ? and BOOKOUTID = ?", {pLineID, pBookOutID});
  // An order does not outlive its last line; returning here also skips totals for a document that
  // is gone.
  if (!ExecSql(db, "select first 1 1 from BOOKOUTITEM where BOOKOUTID = ?", {pBookOutID}).next()) {
    ExecSql(db, "delete from BOOKOUT where BOOKOUTID = ?", {pBookOutID});
    return;
  }
  // Must follow the delete, so that the totals are taken from the lines that remain.
  const RDocumentTotals t = StoredDocumentTotals(db, pBookOutID);
  ExecSql(db, "update BOOKOUT set COST_TOTAL = ?, VAT_TOTAL = ?, LASTUPDATED = current_timestamp where BOOKOUTID = ?",
          {t.CostTotal.ToVariant(), t.VatTotal.ToVariant(), pBookOutID});
}

// Name and key are written together because the lists show the stored name only for key -1 and
// otherwise take the supplier's own.
void SetOrderSupplier(const QSqlDatabase& db, int pBookOutID, const QString& pName, int pSupplierID) {
  ExecSql(db, "update BOOKOUT set SUPPLIER = ?, SUPPLIERID = ?, LASTUPDATED = current_timestamp where BOOKOUTID = ?",
          {pName, pSupplierID, pBookOutID});
}

int EditReferenceOther(const QSqlDatabase& db, int pBookOutID, const QString& pOld, const QString& pNew) {
  // The update goes through only if the stored reference is still the one the user started from.
  // "is not distinct from" also matches null with null, which "=" would not; a null pOld is
  // therefore bound as a real null, while an empty text stays an empty text.
  QSqlQuery q = ExecSql(db,
                        "update BOOKOUT set REFERENCE_OTHER = ?, LASTUPDATED = current_timestamp where BOOKOUTID = ? "
                        "and BOOKOUT_TYPE = 'purchase order' and REFERENCE_OTHER is not distinct from ?",
                        {pNew, pBookOutID, pOld.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pOld)});
  // Zero tells the caller that nothing was written: the reference has changed meanwhile, or the
  // document is gone or is not a purchase order.
  return q.numRowsAffected();
}

// Changing the flag also clears the line's VAT amount, so a new amount has to be set with
// SetLineItemVat afterwards; set before, it would be lost.
void SetLineVatFlag(const QSqlDatabase& db, int pLineID, bool pVat) {
  ExecSql(db, "update BOOKOUTITEM set VATINC = ?, ITEMVAT = 0 where BOOKOUTITEM = ?",
          {pVat ? QStringLiteral("yes") : QStringLiteral("no"), pLineID});
}

// The amount is per unit. Only the line is written; the document's stored totals are not
// recalculated here.
void SetLineItemVat(const QSqlDatabase& db, int pLineID, Currency pItemVat) {
  ExecSql(db, "update BOOKOUTITEM set ITEMVAT = ? where BOOKOUTITEM = ?", {pItemVat.ToVariant(), pLineID});
}

// Changes the category on this order line alone, not in the product record.
void SetLineCategory(const QSqlDatabase& db, int pLineID, const QString& pCategory) {
  ExecSql(db, "update BOOKOUTITEM set CATEGORY = ? where BOOKOUTITEM = ?", {pCategory, pLineID});
}

// Likewise the line's own copy of the name, which is also what the processing page shows.
void SetLineName(const QSqlDatabase& db, int pLineID, const QString& pName) {
  ExecSql(db, "update BOOKOUTITEM set PRODUCTNAME = ? where BOOKOUTITEM = ?", {pName, pLineID});
}

// ---- the processing page ----

void LoadProcessLines(const QSqlDatabase& db, const QString& pReference, int pBookOutID, const QDate& pToday,
                      TClientDataSet& pLines) {
  // Products and accounts are left-joined, so lines without them stay in the result. CURRENTCOST
  // falls back on the line's cost for display, while PRODUCTCOST keeps the product's bare value
  // for the variance. Key and reference must both match, or no lines are loaded.
  QSqlQuery q = ExecSql(
      db,
      "select trim(coalesce(I.PRODUCTNAME, '') || ' ' || coalesce(I.POSTNOTE, '')) as INVDESCRIPTION, I.CATEGORY, "
      "I.ITEMCODE, coalesce(P.QUANTITY, 0) as INSTOCK, coalesce(P.UNIT, I.UNIT) as UNIT, I.CASESIZE, I.QTY_ORDERED, "
      "I.QTY, I.BONUS, I.QTY_BACKORDER, coalesce(P.COSTPRICE, I.UNITCOST) as CURRENTCOST, P.COSTPRICE as PRODUCTCOST, "
      "I.UNITCOST, I.UNITRETAIL as RETAILPRICE, coalesce(P.RETAILPRICE, 0) as CURRENTPRICE, "
      "coalesce(nullif(I.VATINC, ''), P.VATINC) as VATINC, I.ITEMVAT, coalesce(P.BOM, 'no') as BOM, E.EXPENSECAT, "
      "I.MAN_REF, B.REFERENCE, B.BOOKOUTID, B.SUPPLIER, B.SUPPLIERID, B.CREDIT, B.ORIGIN, B.STATUS, "
      "B.REFERENCE_OTHER, B.BOOKOUTDATE, I.PRODUCTID, I.ITEMTYPE, I.EXPENSECATID, I.BOOKOUTITEM, "
      "coalesce(nullif(I.INVDESCRIPTION, ''), I.PRODUCTNAME) as INV_DESC, I.BAR_CODE, I.STOCK_CODE, I.PART_NUMBER, "
      "I.COST_CODE from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
      "left join PRODUCT P on P.PRODUCTID = I.PRODUCTID left join EXPENSECAT E on E.EXPENSECATID = I.EXPENSECATID "
      "where I.BOOKOUTID = ? and B.REFERENCE = ? and B.BOOKOUT_TYPE in " + QString::fromLatin1(kListedKinds) +
          " order by I.BOOKOUTITEM + 0",
      {pBookOutID, pReference});
  const QSqlRecord r = q.record();
  const int qty = r.indexOf("QTY"), cases = r.indexOf("CASESIZE"), cost = r.indexOf("UNITCOST"),
            vat = r.indexOf("ITEMVAT"), product = r.indexOf("PRODUCTCOST"), date = r.indexOf("BOOKOUTDATE");
  // Lives outside the row function, which captures it by reference, so it runs on from line to
  // line.
  Currency balance;
  LoadRows(q, {"PER_COST_VAR", "ITEMCOSTTOTAL", "ITEMVATTOTAL", "ITEMTOTAL", "BALANCE"},
           [&](QVariantList& row) {
             // A missing document date is filled in for the screen only; nothing is written back.
             if (row[date].isNull()) row[date] = pToday;
             const Currency unitCost = Currency::FromVariant(row[cost]), itemVat = Currency::FromVariant(row[vat]);
             const Currency productCost = Currency::FromVariant(row[product]);
             // How far the line's cost lies from the product's, in percent: 100 against 80 gives
             // 20 / 80 * 100 = 25. A product cost of zero gives 0 instead of a division by zero.
             const Currency variance =
                 productCost.IsZero() ? Currency() : ((unitCost - productCost) / productCost * Currency(100)).Rounded(2);
             // A null case size counts as one unit per case.
             const double pack = row[cases].isNull() ? 1 : row[cases].toDouble();
             const Currency units = Currency::FromDouble(row[qty].toDouble()) * Currency::FromDouble(pack);
             // For 2 cases of 12 at 10.00 plus 1.60 VAT, units is 24 and the total 278.40, made up
             // of 240.00 cost and 38.40 VAT.
             const Currency total = units * (unitCost + itemVat);
             balance += total;
             // Five values, in the order of the five names given to LoadRows.
             row << variance.ToVariant() << (units * unitCost).Rounded(2).ToVariant() << (units * itemVat).ToVariant()
                 << total.ToVariant() << balance.ToVariant();
           },
           pLines);
}

// ---- look-ups of the entry ----

QList<RCodeProduct> ProductsOfCode(const QString& pCode) {
  // The query lives in a shared data module, so without one there is nothing to search with.
  if (!DMod4) throw platform::Exception("The store database is not connected.");
  TFDQuery* q = DMod4->Query("LocateBcodeQ");
  // Closed before the parameter changes, so that Open runs the search again for the new code.
  q->Close();
  q->SetParam("BCode", pCode);
  q->Open();
  QList<RCodeProduct> found;
  // One code may belong to several products; the caller gets them all, or an empty list.
  for (; !q->Eof(); q->Next())
    found << RCodeProduct{q->FieldValue("PRODUCTID").toInt(),       q->FieldValue("PRODUCTNAME").toString(),
                          q->FieldValue("UNIT").toString(),         q->FieldValue("CATEGORIE").toString(),
                          q->FieldValue("VATINC").toString(),       Currency::FromVariant(q->FieldValue("COSTPRICE")),
                          Currency::FromVariant(q->FieldValue("RETAILPRICE"))};
  q->Close();
  return found;
}

QStringList ProductItemCodes(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db, "select TYPE, BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {pProductID});
  // Holds the first code of each type; the rows come by BARCODEID, so the oldest key wins over
  // later ones.
  QHash<QString, QString> first;
  while (q.next())
    if (!first.contains(q.value(0).toString())) first.insert(q.value(0).toString(), q.value(1).toString());
  QStringList codes;
  // This loop, not the table, fixes the order: a product with a "Bar C" and a "Cost C" code gives
  // the "Cost C" one first. Missing types are skipped, so a position in the result does not tell
  // the type.
  for (const char* kind : {"Cost C", "Bar C", "Stock C", "Part N"})
    if (first.contains(kind)) codes << first.value(kind);
  return codes;
}

// An unknown supplier and one without a number both give an empty text.
QString SupplierVatReg(const QSqlDatabase& db, int pSupplierID) {
  QSqlQuery q = ExecSql(db, "select coalesce(VATREG, '') from SUPPLIER where SUPPLIERID = ?", {pSupplierID});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Accounts without a type are kept: coalesce turns the null into an empty text, because a null
// tested with "not in" would drop the row.
QList<RAccount> LineAccounts(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select EXPENSECATID, EXPENSECAT, EXPTYPE from EXPENSECAT where coalesce(EXPTYPE, '') not in "
                        "('CASH FLOW', 'CASH ON HAND', 'BANK', 'CONTROL CLIENTS', 'CONTROL SUPPLIERS', 'INCOME') "
                        "order by EXPTYPE, EXPENSECAT");
  QList<RAccount> accounts;
  while (q.next()) accounts << RAccount{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
  return accounts;
}

// Names that differ only in case, such as "Food" and "FOOD", come back as one, in capitals.
QStringList CategoryNames(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select distinct upper(CATEGORY) from CATEGORY where CATEGORY is not null order by 1");
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

// ---- files/ProductGR.ini ----

QString ProductGRFile() { return platform::ProgramFile(QStringLiteral("files/ProductGR.ini")); }

// A missing file or key reads as false, so the fixed markup is off until it has been switched on.
bool ReadFixedMarkup(const QString& pFile) {
  return platform::IniFile(pFile).ReadBool(QStringLiteral("Product"), QStringLiteral("Fixedmarkup"), false);
}

// Uses the same section and key as ReadFixedMarkup; the two have to change together.
void WriteFixedMarkup(const QString& pFile, bool pOn) {
  platform::IniFile(pFile).WriteBool(QStringLiteral("Product"), QStringLiteral("Fixedmarkup"), pOn);
}

}  // namespace purchasing
