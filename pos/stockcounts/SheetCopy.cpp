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

// Products are read a few hundred at a time.
constexpr qsizetype kChunk = 500;

QString Places(qsizetype n) {
  QStringList places;
  for (qsizetype i = 0; i < n; ++i) places << "?";
  return places.join(',');
}

double Real(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

QHash<int, RProductNow> ProductsNow(const QSqlDatabase& pDb, const QList<int>& pProductIDs, const RStockPlace& pPlace) {
  QList<int> ids;
  {
    std::set<int> seen;
    for (int id : pProductIDs)
      if (seen.insert(id).second) ids << id;
  }
  QHash<int, RProductNow> products;
  const QString location = pPlace.Location.trimmed().toUpper();
  for (qsizetype at = 0; at < ids.size(); at += kChunk) {
    const QList<int> chunk = ids.mid(at, kChunk);
    QVariantList params;
    for (int id : chunk) params << id;
    QSqlQuery q = ExecSql(pDb,
                          "select PRODUCTID, PRODUCTNAME, QUANTITY from PRODUCT where PRODUCTID in (" +
                              Places(chunk.size()) + ")",
                          params);
    while (q.next())
      products.insert(q.value(0).toInt(), {q.value(1).toString(), pPlace.MainStore ? Real(q.value(2)) : 0.0});
    q.finish();
    if (pPlace.MainStore) continue;
    QSqlQuery l = ExecSql(pDb,
                          "select TABLEID, cast(coalesce(sum(QUANTITY), 0) as decimal(18, 3)) from LOCATION where "
                          "upper(LOCATION) = ? and TABLEID in (" +
                              Places(chunk.size()) + ") group by TABLEID",
                          QVariantList{location} + params);
    while (l.next())
      if (auto p = products.find(l.value(0).toInt()); p != products.end()) p->Quantity = Real(l.value(1));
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
  const QDateTime now = platform::Clock::Now();
  int written = 0;
  for (const RCopyRow& r : pRows) {
    const auto product = products.constFind(r.ProductID);
    if (product == products.cend() || !onSheet.insert(r.ProductID).second) continue;
    const double h = product->Quantity;
    double qty = 0, qtyT = h, old = h, variance = 0;
    switch (pKind) {
      case TCopyKind::Plain:
        break;
      case TCopyKind::Transfer:
        // The counts travel as the variance, measured from the quantity the list showed.
        qtyT = old = r.QtyAtST;
        variance = r.Counted;
        break;
      case TCopyKind::Undo:
        qty = qtyT = h - r.Variance;
        variance = -r.Variance;
        break;
    }
    const QVariantList values = {pSheet, now, now, pUserID, r.ProductID, product->Name, qty, qtyT, old, old, variance};
    for (int i = 0; i < values.size(); ++i) insert.bindValue(i, values[i]);
    if (!insert.exec()) ThrowStatementFailure(pDb, insert, sql);
    ++written;
  }
  return written;
}

int CopyLinesForAdjustment(const QSqlDatabase& pDb, int pOldSheet, int pNewSheet, int pUserID) {
  const QString generator = DataSetGeneratorName("TRACKQTYUPDATE", pDb);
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
  ExecSql(pDb,
          QString("update TRACKQTYUPDATE set QTY = ?, QTYOLD = ?, QTYTOLD = ?, QTYT = ?") +
              (pZeroVariance ? ", QTYVAR = 0" : "") + " where TRACKQTYID = ?",
          {pQuantity, pQuantity, pQuantity, pQuantity, id});
  return true;
}

int CancelAllPendingCounts(const QSqlDatabase& pDb) {
  QSqlQuery q = ExecSql(pDb,
                        "update STOCKTAKES set PROCESS_STATUS = 'Canceled' where PROCESS_STATUS = 'Pending' and "
                        "STOCKTAKE_TYPE in ('adjStockTake', 'qtyStockTake', 'Wastage', 'WriteOff') and "
                        "coalesce(trim(TEMPLATE_TYPE), '') = ''");
  return q.numRowsAffected();
}

int LastCompletedStockTake(const QSqlDatabase& pDb) {
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 STOCKTAKEID from STOCKTAKES where PROCESS_STATUS = 'Complete' and "
                        "STOCKTAKE_TYPE = 'qtyStockTake' order by PROCESS_TIMESTAMP desc nulls last, STOCKTAKEID desc");
  return q.next() ? q.value(0).toInt() : -1;
}

bool ItemCountFromReference(const QString& pText, int& pCount) {
  pCount = 0;
  const qsizetype first = pText.indexOf('|');
  const qsizetype second = first >= 0 ? pText.indexOf('|', first + 1) : -1;
  if (second < 0) return false;
  QString tag = pText.mid(first + 1, second - first - 1);
  if (const qsizetype colon = tag.indexOf(':'); colon >= 0) tag = tag.left(colon);
  bool ok = false;
  const int count = tag.trimmed().toInt(&ok);
  if (!ok) return false;
  pCount = count;
  return true;
}

}  // namespace stockcounts
