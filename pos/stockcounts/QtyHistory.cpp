/*
 * Explains a product's quantity on hand with read-only queries. ProductQtyHistory loads the
 * quantity updates, lets the last one, or else the product's logged quantity, fix the starting
 * quantity and the period, and then has QtySums fill in the movements. UpdatePeriod derives a
 * period from an already loaded list without touching the database, in the form QtySums takes. The
 * sums share one period condition and one helper that binds and reads, so the order of markers in
 * their statements matters.
 */
#include "pos/stockcounts/QtyHistory.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

// The period as separate conditions on the day and on the time of day.
QString InPeriod(const QString& pDay, const QString& pTime) {
  // Day and time are tested apart, so the time window applies to each day by itself: with 3 to 5
  // March and 14:00 to 23:59:59, a movement on 4 March at 15:00 counts and one at 09:00 does not.
  return "cast(" + pDay + " as date) between :SD and :ED and cast(" + pTime + " as time) between :ST and :ET";
}

// The values go in by position: product, pMore, both days, both times. A further marker therefore
// has to stand between the product and the period, as the COMMENT and CREDITNOTE tests do.
double Sum(const QSqlDatabase& pDb, const QString& pSql, int pPID, const RQtyPeriod& p, const QVariantList& pMore = {}) {
  QVariantList params{pPID};
  params << pMore;
  params << p.StartDate << p.EndDate << p.From << p.To;
  QSqlQuery q = ExecSql(pDb, pSql, params);
  // A sum over no rows still gives one row, holding null; it is read as 0.
  return q.next() && !q.value(0).isNull() ? q.value(0).toDouble() : 0.0;
}

}  // namespace

QList<RQtyUpdate> QtyUpdates(const QSqlDatabase& pDb, int pPID) {
  // The order matters to the callers: ProductQtyHistory takes the last entry as the latest update
  // and UpdatePeriod takes the following entry as the end. The left join keeps updates whose user
  // is gone.
  QSqlQuery q = ExecSql(pDb,
                        "select t.TRACKQTYID, t.QTYOLD, t.QTY, t.ADDDATE, t.ADDTIME, u.FIRSTNAME, u.LASTNAME from "
                        "TRACKQTYUPDATE t left join USERS u on u.USERID = t.USERID where t.PRODUCTID = ? "
                        "order by t.ADDDATE, t.ADDTIME, t.TRACKQTYID",
                        {pPID});
  QList<RQtyUpdate> updates;
  while (q.next())
    updates << RQtyUpdate{q.value(0),
                          q.value(1).toDouble(),
                          q.value(2).toDouble(),
                          q.value(3).toDateTime(),
                          q.value(4).toDateTime(),
                          q.value(5).toString(),
                          q.value(6).toString()};
  return updates;
}

void QtySums(const QSqlDatabase& pDb, int pPID, const RQtyPeriod& p, RQtyFigures& f) {
  f.Removed = Sum(pDb,
                  "select sum(v.QUANTITY) from PRODUCTSSOLD ps join VOIDTABLE v on v.PRODUCTSSOLDID = "
                  "ps.PRODUCTSSOLDID join OPENTABEL o on o.OPENTABLEID = v.OPENTABLEID where ps.PRODUCTID = ? and "
                  "o.COMMENT = 'closed' and " + InPeriod("o.OPENTABLEDATE", "o.OPENTABLETIME"),
                  pPID, p);
  // One timestamp column serves as both day and time here, unlike the removed quantities above.
  // COMMENT is a marker so that the same text sums closed and credited invoices.
  const QString sold =
      "select sum(l.QUANTITY) from PRODUCTSSOLD ps join SOLDLINKS l on l.PRODUCTSSOLDID = ps.PRODUCTSSOLDID join "
      "OPENTABEL o on o.OPENTABLEID = l.OPENTABLEID where ps.PRODUCTID = ? and o.COMMENT = ? and " +
      InPeriod("o.INVDATESTAMP", "o.INVDATESTAMP");
  f.Sold = Sum(pDb, sold, pPID, p, {"closed"});
  f.Credits = Sum(pDb, sold, pPID, p, {"credit"});
  const QString goods = "select sum(g.QUANTITY) from GOODSRECIEVED g where g.PRODUCTID = ? and g.CREDITNOTE = ? and " +
                        InPeriod("g.DATERECEIVED", "g.POSTTIME");
  f.Received = Sum(pDb, goods, pPID, p, {"no"});
  f.Returned = Sum(pDb, goods, pPID, p, {"yes"});
  // The deleted line keeps its quantity as text.
  const QString deleted =
      "select sum(cast(d.QUANTITY as double precision)) from TRACKINVOICE d where d.PRODUCTID = ? and "
      "d.CREDITNOTE = ? and " + InPeriod("d.DDATE", "d.DTIME");
  f.DelInv = Sum(pDb, deleted, pPID, p, {"no"});
  f.DelCre = Sum(pDb, deleted, pPID, p, {"yes"});
}

RQtyProduct QtyProduct(const QSqlDatabase& pDb, int pPID) {
  QSqlQuery q = ExecSql(pDb, "select LOGDATE, LOGQTY, QUANTITY from PRODUCT where PRODUCTID = ?", {pPID});
  if (!q.next()) return {};
  return {true, q.value(0).toDateTime(), q.value(1).toDouble(), q.value(2).toDouble()};
}

RQtyHistory ProductQtyHistory(const QSqlDatabase& pDb, int pPID, const QDate& pToday, const QDate& pSystemStart) {
  RQtyHistory h;
  h.Updates = QtyUpdates(pDb, pPID);
  h.Period.EndDate = pToday;
  h.Period.To = QTime(23, 59, 59);
  const bool fromUpdate = !h.Updates.isEmpty();
  // An update of 12 made on 3 May at 14:30 gives Start 12 and a period from that day and time.
  // With 10 received, 2 returned, 4 sold and 1 credited, Calculated gives 12 - 2 + 1 + 10 - 4 =
  // 17.
  if (fromUpdate) {
    const RQtyUpdate& last = h.Updates.last();
    h.Period.StartDate = last.AddDate.date();
    h.Period.From = last.AddTime.time();
    h.Figures.Start = last.Qty;
  } else {
    h.Period.From = QTime(0, 0);
    // This start remains just for a product that is not found; otherwise the log date replaces it
    // below.
    h.Period.StartDate = pSystemStart;
  }
  h.Product = QtyProduct(pDb, pPID);
  if (h.Product.Found && !fromUpdate) {
    h.Period.StartDate = h.Product.LogDate.date();
    h.Figures.Start = h.Product.LogQty;
  }
  // Has to come last, since it reads the period settled above; it leaves Figures.Start alone.
  QtySums(pDb, pPID, h.Period, h.Figures);
  return h;
}

RQtyPeriod UpdatePeriod(const QList<RQtyUpdate>& pUpdates, int pRow, const QDate& pToday) {
  RQtyPeriod p;
  p.EndDate = pToday;
  // A row outside the list gives a period with a null StartDate.
  if (pRow < 0 || pRow >= pUpdates.size()) return p;
  p.StartDate = pUpdates[pRow].AddDate.date();
  p.From = pUpdates[pRow].AddTime.time();
  // Of three updates, row 1 ends at the date and time of row 2, while row 2 keeps today and the
  // default 23:59:59.
  if (pUpdates.size() > 1 && pRow + 1 < pUpdates.size()) {
    p.EndDate = pUpdates[pRow + 1].AddDate.date();
    p.To = pUpdates[pRow + 1].AddTime.time();
  }
  return p;
}

RRows DeletedInvoiceLines(const QSqlDatabase& pDb, int pPID) {
  QSqlQuery q = ExecSql(pDb,
                        "select d.REPLACEQTY, d.QUANTITY, d.CREDITNOTE, d.DDATE, d.DTIME, d.POSTDATE, d.DATERECEIVED, "
                        "d.INVOICENO, d.LINKTOINVNO, d.COSTPRICE, d.VAT, d.TOTAL, d.BONUS, d.CREDITQTY, u.FIRSTNAME, "
                        "u.LASTNAME, d.PRODUCTNAME from TRACKINVOICE d left join USERS u on u.USERID = d.DUSERID "
                        "where d.PRODUCTID = ? order by d.DDATE, d.DTIME",
                        {pPID});
  return ReadRows(q);
}

RRows DeletedProducts(const QSqlDatabase& pDb) {
  // No product is asked for: the list covers the whole store.
  QSqlQuery q = ExecSql(pDb,
                        "select d.DDATE, d.DTIME, d.PRODUCTNAME, d.CATEGORIE, d.RETAILPRICE, d.COSTPRICE, d.QUANTITY, "
                        "d.VATINC, d.MAXDISCOUNT, d.MINMARKUP, d.UNIT, d.CONSIGNMENT, u.FIRSTNAME, u.LASTNAME from "
                        "TRACKPRODUCT d left join USERS u on u.USERID = d.DUSERID order by d.DDATE, d.DTIME");
  return ReadRows(q);
}

}  // namespace stockcounts
