#include "pos/stockservices/StockMovement.h"

#include <QtCore/QStringList>

namespace stock {

namespace {

enum class TMoveMode { Detail, Qty, Last };

// A period condition. The movement list compares calendar days; written as a range of the bound days so
// that the column's index serves it (the same rows as cutting both sides to their date).
QString InPeriod(const QString& pColumn, TMoveMode pMode) {
  if (pMode == TMoveMode::Detail)
    return pColumn + " >= cast(:SDate as date) and " + pColumn + " < dateadd(1 day to cast(:EDate as date))";
  return pColumn + " >= :SDate and " + pColumn + " <= :EDate";
}

// "in" or "out" as a plain text (a literal would come back padded to the longer one).
QString Adjust(const QString& pOutWhen) {
  return "case when " + pOutWhen + " then cast('out' as varchar(3)) else cast('in' as varchar(3)) end";
}

// The product filter is checked on the rows the period finds ("|| ''" keeps the optimiser from looking the
// name up again for every row).
QString ByName(const QString& pColumn, bool pByName) {
  return pByName ? " and lower(" + pColumn + " || '') = lower(cast(:ProductName as varchar(150)))" : QString();
}

QString Columns(TMoveMode pMode, const QString& pName, const QString& pDate, const QString& pRef,
                const QString& pProductID, const QString& pStocktakeID, const QString& pAdjust,
                const QString& pQuantity, const QString& pOrigin) {
  QString s = "select " + pName + " productname, cast(" + pDate + " as timestamp) trandate, cast(" + pRef +
              " as varchar(120)) refnumber, " + pProductID + " productid, ";
  if (pMode == TMoveMode::Detail) s += pStocktakeID + " StocktakeID, ";
  return s + pAdjust + " adjust, cast(" + pQuantity + " as double precision) quantity, cast(" + pOrigin +
         " as varchar(15)) origin";
}

QString Members(TMoveMode pMode, bool pByName) {
  const bool detail = pMode == TMoveMode::Detail;
  QStringList members;
  // 1: posted stock sheets. A line entered after the period still counts when its sheet lies inside.
  members << Columns(pMode, "p.PRODUCTNAME", "coalesce(s.PROCESS_TIMESTAMP, t.ADDDATE)", "s.STOCKTAKE",
                     "p.PRODUCTID", "s.STOCKTAKEID", Adjust("t.QTYVAR < 0"), "t.QTYVAR", "s.STOCKTAKE_TYPE") +
                 " from STOCKTAKES s left join TRACKQTYUPDATE t on t.STOCKTAKEID = s.STOCKTAKEID"
                 " left join PRODUCT p on p.PRODUCTID = t.PRODUCTID"
                 // The sheets of the period lead; their lines follow by sheet ("+ 0": not by these indexes).
                 " where p.PRODUCTID is not null and t.STOCKTAKEID + 0 > 0 and s.PROCESS_STATUS = 'Complete' and s.STOCKTAKE_TYPE in (" +
                 QString(kMovingSheetTypes) + ") and " + InPeriod("s.DATE_STOCKTAKE", pMode) +
                 " and t.ADDDATE + 0 >= " + (detail ? "cast(:SDate as date)" : ":SDate") +
                 ByName("p.PRODUCTNAME", pByName);
  // 2: goods received; a credit note goes out.
  members << Columns(pMode, "g.PRODUCTNAME", "g.DATECREATED", "g.INVOICENO", "p.PRODUCTID", "0",
                     Adjust("g.CREDITNOTE = 'yes'"),
                     "case when g.CREDITNOTE = 'yes' then -abs(g.QUANTITY) else g.QUANTITY end", "'Supplier'") +
                 " from GOODSRECIEVED g left join PRODUCT p on p.PRODUCTID = g.PRODUCTID where p.PRODUCTID is not null and " +
                 InPeriod("g.DATECREATED", pMode) + ByName("p.PRODUCTNAME", pByName);
  // Sales of both periods: the current one and the one the cash-up moved.
  const struct {
    const char *Header, *Links, *Sold;
  } periods[] = {{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}, {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}};
  const QString credit = "o.COMMENT = 'credit'";
  const QString saleRef = pMode == TMoveMode::Detail ? "iif(o.COMMENT = 'credit', 'CRN', 'INV') || o.OPENTABLEID"
                                                     : "'INV' || o.OPENTABLEID";
  // The state is checked on the period's sales, not looked up in the state indexes over every sale.
  const QString state = "o.COMMENT || '' in ('closed', 'credit') and " + InPeriod("o.INVDATESTAMP", pMode);
  for (const auto& p : periods) {
    // 3, 4: sold lines; a weighed line counts its quantity times its weight.
    const QString q = "iif(coalesce(l.WEIGHT, 0) <> 0, l.QUANTITY * l.WEIGHT, l.QUANTITY)";
    if (pMode == TMoveMode::Last) {
      // The latest date reads the line's own state and day.
      members << Columns(pMode, "ps.PRODUCTNAME", "l.INVDATE", "'INV' || l.OPENTABLEID", "ps.PRODUCTID", "0",
                         Adjust("l.COMMENT <> 'credit'"), q, "'Sold'") +
                     " from " + p.Links + " l left join " + p.Sold + " ps on ps.PRODUCTSSOLDID = l.PRODUCTSSOLDID" +
                     " where ps.PRODUCTSSOLDID is not null and l.COMMENT || '' in ('closed', 'credit') and " +
                     InPeriod("l.INVDATE", pMode);
    } else {
      members << Columns(pMode, "ps.PRODUCTNAME", "l.INVDATE", saleRef, "ps.PRODUCTID", "0",
                         Adjust("o.COMMENT <> 'credit'"),
                         detail ? "iif(" + credit + ", " + q + ", -(" + q + "))"
                                : "iif(" + credit + ", -(" + q + "), " + q + ")",
                         "'Sold'") +
                     " from " + p.Header + " o left join " + p.Links + " l on l.OPENTABLEID = o.OPENTABLEID left join " +
                     p.Sold + " ps on ps.PRODUCTSSOLDID = l.PRODUCTSSOLDID where ps.PRODUCTSSOLDID is not null and " +
                     state +
                     " and ps.CATEGORIE is distinct from 'PROMOTION'" + ByName("ps.PRODUCTNAME", pByName);
    }
  }
  for (const auto& p : periods) {
    // 5, 6: modifiers sold with an order.
    const QString qty = detail ? "cast(r.INS_QTY as decimal(15, 3))" : "cast(r.INS_QTY as decimal(15, 2))";
    members << Columns(pMode, "r.INS_M_PNAME", "o.INVDATESTAMP", saleRef, "r.INS_PID", "0",
                       Adjust("o.COMMENT <> 'credit'"),
                       detail ? "iif(" + credit + ", " + qty + ", -abs(" + qty + "))"
                              : "iif(" + credit + ", -abs(" + qty + "), " + qty + ")",
                       "'Modifier'") +
                   " from " + p.Header + " o left join ORDERS r on r.INVNUMBER = o.OPENTABLEID where r.INS_PID > 0 and " +
                   state + ByName("r.INS_M_PNAME", pByName);
  }
  for (const auto& p : periods) {
    // 7, 8: recipe components booked for sold lines, found through their sale (not by their own day).
    members << Columns(pMode, "t.PRODUCTNAME", "o.INVDATESTAMP", saleRef, "t.PRODUCTID", "0",
                       Adjust("o.COMMENT <> 'credit'"), detail ? "t.QTY" : "-t.QTY", "'Recipe'") +
                   " from " + p.Header + " o left join TRACK_RECIPE rc on rc.TRP_OPENTABLEID = o.OPENTABLEID" +
                   " left join TRACKQTYUPDATE t on t.OTID_LINK = rc.TRP_ID where t.STOCKTAKEID + 0 < 1 and " + state +
                   " and " + InPeriod("(rc.TRP_DATE + 0)", pMode) + ByName("t.PRODUCTNAME", pByName);
  }
  // Each member is written as left joins in the order it is best read (the period's sheets, goods or sales
  // first, by their day's index), whatever the sizes of the tables; its conditions still want every row
  // joined, so it yields what inner joins would. Every row counts: two equal lines of one sale are two
  // movements.
  return members.join(" union all ");
}

}  // namespace

QString StockMoveDetailSql(bool pByName) {
  return "select productname, trandate, refnumber, productid, StocktakeID, adjust, "
         "cast(quantity as decimal(15, 3)) quantity, origin, "
         "cast(sum(quantity) over (order by trandate) as decimal(15, 3)) Balance from (" +
         Members(TMoveMode::Detail, pByName) + ") m";
}

QString StockMoveQtySql() {
  return "select cast(sum(iif(adjust = 'in', abs(quantity), 0)) - sum(iif(adjust = 'in', 0, abs(quantity))) "
         "as decimal(15, 2)) quantity from (" +
         Members(TMoveMode::Qty, true) + ") m";
}

QString StockMoveQtyByNameSql() {
  return "select lower(productname) productname, cast(sum(iif(adjust = 'in', abs(quantity), 0)) - "
         "sum(iif(adjust = 'in', 0, abs(quantity))) as decimal(15, 2)) quantity from (" +
         Members(TMoveMode::Qty, false) + ") m group by 1";
}

QString LastStockMoveDateSql() {
  return "select first 1 trandate from (" + Members(TMoveMode::Last, false) + ") m order by trandate desc";
}

}  // namespace stock
