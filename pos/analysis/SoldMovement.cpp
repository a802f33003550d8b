#include "pos/analysis/SoldMovement.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include "pos/stockservices/StockValuation.h"

namespace analysis {

namespace {

// The two sets of sale headers, each with a tag of its own: the parent count is taken per set.
struct RSaleSet {
  const char* Tag;
  const char* Header;
  const char* Lines;
  const char* Products;
};
const RSaleSet kSets[] = {{"C", "OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"},
                          {"T", "OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}};

// The sales of the period, found by their stamp's index; their state is compared as a text of its own so
// that the state indexes over every sale the store holds stay out of it.
QString SalesOfPeriod(const RSaleSet& s) {
  return QString("%1 O where O.INVDATESTAMP >= ? and O.INVDATESTAMP <= ? and O.COMMENT || '' in ('closed', 'credit')")
      .arg(s.Header);
}

// A modifier line's quantity text as a number: empty, or anything that is not a number, counts 0.
const char* const kQtyNumber =
    "iif(trim(coalesce(L.QTY, '')) similar to '[-]?[0-9]+(.[0-9]*)?', cast(trim(L.QTY) as double "
    "precision), 0)";

QString ModifiersOnlySql() {
  QStringList sales;
  for (const RSaleSet& s : kSets)
    sales << QString("select cast('%1' as varchar(1)), O.OPENTABLEID, iif(O.COMMENT = 'credit', -1, 1) from %2")
                 .arg(s.Tag, SalesOfPeriod(s));
  // The parent count is one pass over the period's lines, summed per set and parent, not a sum looked up
  // per line (a join to a grouped table would sum again for every line). A line without a parent's name
  // has no count, as no line matches it.
  return "with S (TS, OPENTABLEID, SGN) as (" + sales.join(" union all ") +
         "), L as (select S.TS, S.SGN, M.INVNUMBER, M.PID, M.QTY, M.INS_PID, M.INS_QTY, M.INS_M_PNAME, "
         "M.INS_M_CATEGORY, M.INS_M_LINKEDPROD from S join ORDERS M on M.INVNUMBER = S.OPENTABLEID + 0), "
         "W as (select L.TS, L.INVNUMBER, L.INS_PID, L.INS_QTY, L.INS_M_PNAME, L.INS_M_CATEGORY, L.INS_M_LINKEDPROD, "
         "iif(L.INS_M_LINKEDPROD is null, null, sum(iif(L.PID > 0, L.SGN * " +
         QString(kQtyNumber) +
         ", null)) over (partition by L.TS, L.INS_M_LINKEDPROD)) ITEMCOUNT from L), "
         // The parent of a consumed line: the first line of its sale that carries the same modifiers.
         "U as (select W.ITEMCOUNT, W.INS_M_LINKEDPROD, W.INS_M_CATEGORY, W.INS_M_PNAME, W.INS_PID, W.INS_QTY, "
         "(select first 1 P.PID from ORDERS P where P.INVNUMBER = W.INVNUMBER and P.INS_PID = -1 and "
         "P.INS_M_LINKEDPROD = W.INS_M_LINKEDPROD order by P.ORDERINDEX + 0) ITEMID from W where W.INS_PID > 0) "
         "select cast(U.ITEMCOUNT as decimal(18, 2)) ITEMCOUNT, U.INS_M_LINKEDPROD, U.INS_M_CATEGORY, U.INS_M_PNAME, "
         "U.INS_PID, U.ITEMID, cast(sum(abs(coalesce(U.INS_QTY, 0))) as decimal(18, 4)) QTYCONSUMED from U "
         "group by U.ITEMCOUNT, U.INS_M_LINKEDPROD, U.INS_M_CATEGORY, U.INS_M_PNAME, U.INS_PID, U.ITEMID "
         "order by 1 desc, 2, 3, 7 desc";
}

// A text column of the audit: each literal cast on its own, so that none comes back padded.
QString Text(const QString& e) { return "cast(" + e + " as varchar(200))"; }

}  // namespace

TItemsSoldQuery BuildMovementQuery(const QString& pKind, const QDateTime& pStart, const QDateTime& pEnd) {
  TItemsSoldQuery out;
  out.Title = "Qty Sold: " + pKind;
  out.View = 12;
  if (pKind == QLatin1String("Incl Modifiers")) {
    // The main form's text of what sales used. Its period is named at every part; each name becomes a
    // value of its own, since values bound by position reach only the first place of a name.
    out.Text = stock::SoldIncModRecipeSql();
    static const QRegularExpression name(":(SDate|EDate)\\b");
    for (QRegularExpressionMatch m = name.match(out.Text); m.hasMatch(); m = name.match(out.Text)) {
      out.Params << (m.captured(1) == QLatin1String("SDate") ? pStart : pEnd);
      out.Text.replace(m.capturedStart(), m.capturedLength(), "?");
    }
  } else if (pKind == QLatin1String("Only Via Modifiers")) {
    out.Text = ModifiersOnlySql();
    for (int i = 0; i < 2; ++i) out.Params << pStart << pEnd;
  }
  return out;
}

TItemsSoldQuery BuildStockAuditQuery(const QDateTime& pStart, const QDateTime& pEnd) {
  TItemsSoldQuery out;
  out.Title = "Qty Sold: product audit";
  out.View = 13;
  // Every member: product id, its own name (the last resort for the item), type, reference, date,
  // quantity, amount. Each one starts from the index on its own date.
  QStringList members;
  members << "select G.PRODUCTID, G.PRODUCTNAME, " +
                 Text("iif(G.CREDITNOTE = 'yes', cast('S-CR' as varchar(10)), cast('S-INV' as varchar(10)))") + ", " +
                 Text("G.INVOICENO") +
                 ", G.DATERECEIVED, iif(G.CREDITNOTE = 'yes', -abs(G.QUANTITY), G.QUANTITY), G.TOTAL "
                 "from GOODSRECIEVED G where G.DATERECEIVED >= ? and G.DATERECEIVED <= ?";
  out.Params << pStart << pEnd;
  members << "select T.PRODUCTID, T.PRODUCTNAME, " +
                 Text("iif(S.STOCKTAKE_TYPE = 'stockMoved', cast('Moved' as varchar(10)), cast('Adjust' as "
                      "varchar(10)))") +
                 ", " + Text("S.STOCKTAKE") +
                 ", S.DATE_CALCULATE, T.QTYT, T.COSTPRICE "
                 "from STOCKTAKES S join TRACKQTYUPDATE T on T.STOCKTAKEID = S.STOCKTAKEID + 0 "
                 "where S.DATE_CALCULATE >= ? and S.DATE_CALCULATE <= ? and S.PROCESS_STATUS = 'Complete' and "
                 "S.STOCKTAKE_TYPE in ('stockMoved', 'stockTransfer', 'WriteOff', 'qtyUpdate', 'snapShotAll', "
                 "'qtyStockTake')";
  out.Params << pStart << pEnd;
  const QString credit = "O.COMMENT = 'credit'";
  for (const RSaleSet& s : kSets) {
    members << "select M.INS_PID, M.INS_M_PNAME, " + Text("'Modifier'") + ", " + Text("'INV-' || O.OPENTABLEID") +
                   ", O.INVDATESTAMP, iif(" + credit + ", -abs(M.INS_QTY), M.INS_QTY), M.INS_M_COST from " +
                   SalesOfPeriod(s).replace(" O where ", " O join ORDERS M on M.INVNUMBER = O.OPENTABLEID + 0 where ") +
                   " and M.INS_PID <> -1";
    out.Params << pStart << pEnd;
  }
  for (const RSaleSet& s : kSets) {
    // A weighed line moves its quantity times its weight.
    const QString qty = "iif(coalesce(SL.WEIGHT, 0) <> 0, SL.QUANTITY * SL.WEIGHT, SL.QUANTITY)";
    members << "select PS.PRODUCTID, PS.PRODUCTNAME, " +
                   Text("iif(" + credit + ", cast('CR' as varchar(10)), cast('INV' as varchar(10)))") + ", " +
                   Text("'INV-' || O.OPENTABLEID") + ", O.INVDATESTAMP, iif(" + credit + ", -abs(" + qty + "), " +
                   qty + "), SL.COST from " +
                   SalesOfPeriod(s).replace(" O where ",
                                            QString(" O join %1 SL on SL.OPENTABLEID = O.OPENTABLEID + 0 join %2 PS on "
                                                    "PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID + 0 where ")
                                                .arg(s.Lines, s.Products));
    out.Params << pStart << pEnd;
  }
  // The item's name from the product file, else from what was sold of it, else the transaction's own.
  out.Text =
      "select cast(coalesce(P.PRODUCTNAME, (select first 1 A1.PRODUCTNAME from PRODUCTSSOLD A1 where A1.PRODUCTID = "
      "A.PRODUCTID), (select first 1 A2.PRODUCTNAME from PRODUCTSSOLDTEMP A2 where A2.PRODUCTID = A.PRODUCTID), "
      "A.OWNNAME) as varchar(150)) as PRODUCTNAME, A.TRANTYPE, A.REFERENCE, cast(A.TRANDATE as date) as TRANDATE, "
      "cast(A.QUANTITY as decimal(18, 4)) as QUANTITY, cast(A.AMOUNT as decimal(18, 2)) as AMOUNT, A.PRODUCTID from (" +
      members.join(" union all ") +
      ") A (PRODUCTID, OWNNAME, TRANTYPE, REFERENCE, TRANDATE, QUANTITY, AMOUNT) "
      "left join PRODUCT P on P.PRODUCTID = A.PRODUCTID order by 4, 1, 2";
  return out;
}

}  // namespace analysis
