// Copies, undo sheets and resets of stock sheets, and the item-count tag of branch documents.
#include "pos/stockcounts/SheetCopy.h"

#include <QtSql/QSqlQuery>
#include <set>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// A null quantity counts as 0.
double Real(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

// Reads name and quantity product by product. Outside the Main Store the quantity is the sum of
// the location's rows, so a product without such rows is still returned, with 0; just a missing
// PRODUCT row leaves it out of the result.
QHash<int, RProductNow> ProductsNow(const QSqlDatabase& pDb, const QList<int>& pProductIDs, const RStockPlace& pPlace) {
  // One prepared statement run per product: quicker on the store than long lists of keys.
  const QString sql =
      pPlace.MainStore
          ? QStringLiteral("select PRODUCTNAME, QUANTITY from PRODUCT where PRODUCTID = ?")
          : QStringLiteral("select P.PRODUCTNAME, (select cast(coalesce(sum(L.QUANTITY), 0) as decimal(18, 3)) from "
                           "LOCATION L where upper(L.LOCATION) = ? and L.TABLEID = P.PRODUCTID) from PRODUCT P where "
                           "P.PRODUCTID = ?");
  QSqlQuery q(pDb);
  if (!q.prepare(sql)) ThrowStatementFailure(pDb, q, sql);
  const QString location = pPlace.Location.trimmed().toUpper();
  QHash<int, RProductNow> products;
  for (int id : pProductIDs) {
    // A product listed twice is read once.
    if (products.contains(id)) continue;
    int at = 0;
    // The location's marker stands in the select list, ahead of the product's, so it is bound
    // first.
    if (!pPlace.MainStore) q.bindValue(at++, location);
    q.bindValue(at, id);
    if (!q.exec()) ThrowStatementFailure(pDb, q, sql);
    if (q.next()) products.insert(id, {q.value(0).toString(), Real(q.value(1))});
    // Releases the result so that the statement can be run again for the next product.
    q.finish();
  }
  return products;
}

int CopyLinesToSheet(const QSqlDatabase& pDb, int pSheet, const QList<RCopyRow>& pRows, TCopyKind pKind,
                     const RStockPlace& pPlace, int pUserID) {
  // A sheet found by its name may hold lines already: those products are not copied again.
  std::set<int> onSheet;
  {
    QSqlQuery q = ExecSql(pDb, "select distinct PRODUCTID from TRACKQTYUPDATE where STOCKTAKEID = ?", {pSheet});
    while (q.next()) onSheet.insert(q.value(0).toInt());
  }
  QList<int> ids;
  for (const RCopyRow& r : pRows) ids << r.ProductID;
  const QHash<int, RProductNow> products = ProductsNow(pDb, ids, pPlace);

  // Each key from the line table's generator in the statement itself: one round trip per line.
  const QString sql = "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, ADDDATE, ADDTIME, USERID, PRODUCTID, "
                      "PRODUCTNAME, QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR) values (gen_id(" +
                      DataSetGeneratorName("TRACKQTYUPDATE", pDb) + ", 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  QSqlQuery insert(pDb);
  if (!insert.prepare(sql)) ThrowStatementFailure(pDb, insert, sql);
  // Read once, so all lines of one copy carry the same date and time.
  const QDateTime now = platform::Clock::Now();
  int written = 0;
  for (const RCopyRow& r : pRows) {
    const auto product = products.constFind(r.ProductID);
    // The product test comes first, so a vanished product is not noted as being on the sheet.
    // Inserting into the set both tests and records: with product 7 on the sheet and rows 7, 9, 9,
    // a single line is written, for the first 9.
    if (product == products.cend() || !onSheet.insert(r.ProductID).second) continue;
    const double h = product->Quantity;
    // These starting values are the Plain line: nothing counted, no variance, the present quantity
    // as the one before.
    double qty = 0, qtyT = h, old = h, variance = 0;
    switch (pKind) {
      case TCopyKind::Plain:
        break;
      case TCopyKind::Transfer:
        // The counts travel as the variance, measured from the quantity the list showed.
        qtyT = old = r.QtyAtST;
        // A row with 5 counted and 20 at stock take gives QTY 0, both old quantities 20 and
        // variance 5.
        variance = r.Counted;
        break;
      case TCopyKind::Undo:
        // Works from the present stock, so movements since the original sheet are kept: with 17 on
        // hand and a recorded variance of -3, the count becomes 20, the old quantity stays 17 and
        // the new variance is 3.
        qty = qtyT = h - r.Variance;
        variance = -r.Variance;
        break;
    }
    // Must follow the column list of the insert; now fills ADDDATE and ADDTIME, and old fills
    // QTYOLD and QTYTOLD.
    const QVariantList values = {pSheet, now, now, pUserID, r.ProductID, product->Name, qty, qtyT, old, old, variance};
    for (int i = 0; i < values.size(); ++i) insert.bindValue(i, values[i]);
    // A failure ends the copy midway; lines written before it stay in the caller's transaction for
    // the caller to roll back.
    if (!insert.exec()) ThrowStatementFailure(pDb, insert, sql);
    ++written;
  }
  return written;
}

int CopyLinesForAdjustment(const QSqlDatabase& pDb, int pOldSheet, int pNewSheet, int pUserID) {
  const QString generator = DataSetGeneratorName("TRACKQTYUPDATE", pDb);
  // Used on both sides of the statement, so source and target columns stay aligned. ADDDATE and
  // ADDTIME are among them: the new lines keep the old lines' times, while the user is the one
  // passed in.
  const QString copied =
      "ADDDATE, ADDTIME, PRODUCTID, QTY, QTYT, PRODUCTNAME, ITEMCODE, COSTPRICE, CATEGORY, PRODCOSTOLD, "
      "PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, PRICEUPDATE, RETAILTYPE, VATINC, NOTES, OTID_LINK, USER_NOTE, "
      "QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET, SINGLE_NOTE, PACK_NOTE, CASE_NOTE, PALLE_NOTE";
  // The generator's name is the store's own; it is no outside text.
  QSqlQuery q = ExecSql(pDb,
                        "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, USERID, QTYOLD, QTYTOLD, QTYVAR, COSTNEG, "
                        "COSTPOS, QUANTITY, " +
                            copied + ") select gen_id(" + generator +
                            ", 1), ?, ?, QTY, QTY, QTY, 0, 0, 0, " + copied +
                            " from TRACKQTYUPDATE where STOCKTAKEID = ? order by TRACKQTYID",
                        {pNewSheet, pUserID, pOldSheet});
  return q.numRowsAffected();
}

bool ResetQtyAtStockTake(const QSqlDatabase& pDb, int pSheet, int pProductID, double pQuantity, bool pZeroVariance) {
  QSqlQuery line = ExecSql(pDb,
                           "select first 1 TRACKQTYID from TRACKQTYUPDATE where STOCKTAKEID = ? and PRODUCTID = ? "
                           "order by TRACKQTYID",
                           {pSheet, pProductID});
  if (!line.next()) return false;
  const int id = line.value(0).toInt();
  line.finish();
  // Updates by line key, so further lines of the same product on the sheet keep their values. With
  // pQuantity 12 and a variance of 3, all four quantities become 12 and the variance becomes 0 or
  // stays 3.
  ExecSql(pDb,
          QString("update TRACKQTYUPDATE set QTY = ?, QTYOLD = ?, QTYTOLD = ?, QTYT = ?") +
              (pZeroVariance ? ", QTYVAR = 0" : "") + " where TRACKQTYID = ?",
          {pQuantity, pQuantity, pQuantity, pQuantity, id});
  return true;
}

int CancelAllPendingCounts(const QSqlDatabase& pDb) {
  // A null or blank TEMPLATE_TYPE both count as no template.
  QSqlQuery q = ExecSql(pDb,
                        "update STOCKTAKES set PROCESS_STATUS = 'Canceled' where PROCESS_STATUS = 'Pending' and "
                        "STOCKTAKE_TYPE in ('adjStockTake', 'qtyStockTake', 'Wastage', 'WriteOff') and "
                        "coalesce(trim(TEMPLATE_TYPE), '') = ''");
  return q.numRowsAffected();
}

int LastCompletedStockTake(const QSqlDatabase& pDb) {
  // Sheets without a posting time sort last, and equal times are settled by the higher
  // STOCKTAKEID.
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 STOCKTAKEID from STOCKTAKES where PROCESS_STATUS = 'Complete' and "
                        "STOCKTAKE_TYPE = 'qtyStockTake' order by PROCESS_TIMESTAMP desc nulls last, STOCKTAKEID desc");
  return q.next() ? q.value(0).toInt() : -1;
}

bool ItemCountFromReference(const QString& pText, int& pCount) {
  // Cleared first, so each early return leaves 0 behind.
  pCount = 0;
  const qsizetype first = pText.indexOf('|');
  // "REF|12:A|x" has its bars at 3 and 8, giving the tag "12:A" and the count 12; "REF|12" lacks
  // the second bar and gives false.
  const qsizetype second = first >= 0 ? pText.indexOf('|', first + 1) : -1;
  if (second < 0) return false;
  QString tag = pText.mid(first + 1, second - first - 1);
  if (const qsizetype colon = tag.indexOf(':'); colon >= 0) tag = tag.left(colon);
  bool ok = false;
  // Accepts whole numbers, with spaces around them allowed; an empty tag, "12.5" or a number too
  // large for int gives false.
  const int count = tag.trimmed().toInt(&ok);
  if (!ok) return false;
  pCount = count;
  return true;
}

}  // namespace stockcounts
