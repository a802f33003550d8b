#include "pos/stockservices/StockValuation.h"

#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/entry/ProductRows.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

namespace {

// Kinds of stock, as the valuation splits them.
enum TKind { kOwn = 0, kConsignment = 1, kBillOfMaterials = 2 };

// The stock total in one statement, summed in the server by the products' yes/no flags: their own
// quantities, then their location quantities. A product's value is linear in its quantity, so the two
// parts add up to its value at its whole quantity; it is counted when that quantity is not 0. Only
// products without links count. Sums are in double precision, as quantities are floating point.
const char* kStockTotal = R"SQL(select P.CONSIGNMENT, P.BOM, P.VATINC, count(nullif(P.QUANTITY, 0)),
 sum(P.COSTPRICE * P.QUANTITY), sum(P.%1 * P.QUANTITY)
from PRODUCT P where P.PLINKEDFLAG is not true
group by 1, 2, 3
union all
select P.CONSIGNMENT, P.BOM, P.VATINC,
 sum(iif(coalesce(P.QUANTITY, 0) + L.QTY <> 0, 1, 0) - iif(P.QUANTITY <> 0, 1, 0)),
 sum(P.COSTPRICE * L.QTY), sum(P.%1 * L.QTY)
from (select TABLEID, sum(QUANTITY) from LOCATION group by TABLEID) L (TABLEID, QTY)
join PRODUCT P on P.PRODUCTID = L.TABLEID
where P.PLINKEDFLAG is not true
group by 1, 2, 3)SQL";

// Consignment: "CONSIGNMENT" yes and "BOM" no; bill of materials: the other way round; anything else is
// the shop's own stock.
TKind Kind(const QVariant& pConsignment, const QVariant& pBom) {
  const QString consignment = pConsignment.toString(), bom = pBom.toString();
  if (entry::IsYes(consignment) && entry::IsNo(bom)) return kConsignment;
  if (entry::IsNo(consignment) && entry::IsYes(bom)) return kBillOfMaterials;
  return kOwn;
}

double Num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

double Percent(double part, double whole) { return whole != 0 ? part / whole * 100 : 0.0; }

// Raw material is costed into the products made of it, not into the stock's gross profit.
double GrossProfit(double totExcl, double totCost, double bomCost) {
  return totExcl != 0 ? totExcl - (totCost - bomCost) : 0.0;
}

// A flag that is not a plain "yes" or "no" (another case, white space round it) is matched by pattern: only
// such rows reach it, so a store's plain flags cost one comparison each.
const char* kOddYes = "lower(%1) similar to '[[:WHITESPACE:]]*yes[[:WHITESPACE:]]*'";
const char* kOddNo = "lower(%1) similar to '[[:WHITESPACE:]]*no[[:WHITESPACE:]]*'";

// The screen's total of all stock in one pass over the products and one over the location rows, as the
// stock total values them (products without links), without the grouping its item count needs.
const char* kShownStockTotal = R"SQL(select 0, %1 from PRODUCT P where P.PLINKEDFLAG is not true
union all
select 0, %2 from LOCATION LQ join PRODUCT P on P.PRODUCTID = LQ.TABLEID where P.PLINKEDFLAG is not true)SQL";

}  // namespace

QString ShownTotalColumns(const QString& pCost, const QString& pSell, const QString& pQuantity) {
  const QString cost = pCost + " * " + pQuantity, sell = pSell + " * " + pQuantity;
  const QString oddYes = QString::fromLatin1(kOddYes), oddNo = QString::fromLatin1(kOddNo);
  // Conditional sums side by side rather than a GROUP BY on the flags, which sorts every row.
  return QString("sum(%1), sum(%2), "
                 "sum(case P.VATINC when 'yes' then %2 when 'no' then 0 else iif(%3, %2, 0) end), "
                 "sum(case P.BOM when 'no' then 0 else "
                 "iif((P.BOM = 'yes' or %4) and (P.CONSIGNMENT = 'no' or %5), %1, 0) end)")
      .arg(cost, sell, oddYes.arg("P.VATINC"), oddYes.arg("P.BOM"), oddNo.arg("P.CONSIGNMENT"));
}

RStockValue ShownTotalsOfRows(QSqlQuery& q, double pTaxRate) {
  double cost = 0, sell = 0, sellVatInc = 0, bomCost = 0;
  RStockValue v;
  v.pQryCalculate = true;
  while (q.next()) {
    v.Tot_ItemCount += q.value(0).toInt();
    cost += Num(q.value(1));
    sell += Num(q.value(2));
    sellVatInc += Num(q.value(3));
    bomCost += Num(q.value(4));
  }
  // A VAT-inclusive price counts without its VAT towards the exclusive value.
  const double excl = sell - sellVatInc + money::ExclVat(sellVatInc, 1, pTaxRate);
  const double gp = GrossProfit(excl, cost, bomCost);
  v.Tot_Cost = Currency::FromDouble(cost);
  v.TotSell = Currency::FromDouble(sell);
  v.Tot_SelExcl = Currency::FromDouble(excl);
  v.TotGP = Currency::FromDouble(gp);
  v.Tot_GP = Percent(gp, excl);
  v.Tot_BOM_Cost = Currency::FromDouble(bomCost);
  return v;
}

RStockValue ShownStockTotals(const QSqlDatabase& db, const QString& pSellingPrice, double pTaxRate) {
  const QString column = pSellingPrice.trimmed().toUpper();
  if (!IsSellingPriceColumn(column))
    throw platform::Exception("Stock cannot be valued at \"" + pSellingPrice + "\".");
  const QString sell = "P." + column;
  QSqlQuery q = ExecSql(db, QString::fromLatin1(kShownStockTotal)
                                .arg(ShownTotalColumns("P.COSTPRICE", sell, "P.QUANTITY"),
                                     ShownTotalColumns("P.COSTPRICE", sell, "LQ.QUANTITY")));
  return ShownTotalsOfRows(q, pTaxRate);
}

bool IsSellingPriceColumn(const QString& pColumn) {
  return pColumn == QLatin1String("RETAILPRICE") || pColumn == QLatin1String("WHOLESALE") ||
         pColumn == QLatin1String("OTHER");
}

RStockValue CostSellingInStock(const QSqlDatabase& db, const QString& pSellingPrice, double pTaxRate) {
  const QString column = pSellingPrice.trimmed().toUpper();
  // The column goes into the statement's text: only the known price columns may.
  if (!IsSellingPriceColumn(column))
    throw platform::Exception("Stock cannot be valued at \"" + pSellingPrice + "\".");
  QSqlQuery q = ExecSql(db, QString::fromLatin1(kStockTotal).arg(column));
  return StockValueOfRows(q, pTaxRate);
}

RStockValue StockValueOfRows(QSqlQuery& q, double pTaxRate) {
  double cost[3] = {0, 0, 0}, sell[3] = {0, 0, 0}, excl[3] = {0, 0, 0};
  RStockValue v;
  v.pQryCalculate = true;
  while (q.next()) {
    const TKind kind = Kind(q.value(0), q.value(1));
    const bool vatInc = entry::IsYes(q.value(2).toString());
    const double c = Num(q.value(4)), s = Num(q.value(5));
    v.Tot_ItemCount += q.value(3).toInt();
    cost[kind] += c;
    sell[kind] += s;
    // A VAT-inclusive price counts without its VAT towards the exclusive value.
    excl[kind] += vatInc ? money::ExclVat(s, 1, pTaxRate) : s;
  }
  const double totCost = cost[0] + cost[1] + cost[2];
  const double totExcl = excl[0] + excl[1] + excl[2];
  const double gp = GrossProfit(totExcl, totCost, cost[kBillOfMaterials]);
  const double gpBom = excl[kBillOfMaterials] != 0 ? excl[kBillOfMaterials] - cost[kBillOfMaterials] : 0.0;
  const double gpCon = excl[kConsignment] != 0 ? excl[kConsignment] - cost[kConsignment] : 0.0;

  v.Tot_Cost = Currency::FromDouble(totCost);
  v.TotSell = Currency::FromDouble(sell[0] + sell[1] + sell[2]);
  v.Tot_SelExcl = Currency::FromDouble(totExcl);
  v.TotGP = Currency::FromDouble(gp);
  v.Tot_GP = Percent(gp, totExcl);
  v.Tot_Con_Cost = Currency::FromDouble(cost[kConsignment]);
  v.Tot_Con_Sell = Currency::FromDouble(sell[kConsignment]);
  v.Tot_Con_SelExcl = Currency::FromDouble(excl[kConsignment]);
  v.GP_CON = Currency::FromDouble(gpCon);
  v.GP_CON_PER = Percent(gpCon, excl[kConsignment]);
  v.Tot_BOM_Cost = Currency::FromDouble(cost[kBillOfMaterials]);
  v.Tot_BOM_Sell = Currency::FromDouble(sell[kBillOfMaterials]);
  v.Tot_BOM_SelExcl = Currency::FromDouble(excl[kBillOfMaterials]);
  v.GP_BOM = Currency::FromDouble(gpBom);
  v.GP_BOM_PER = Percent(gpBom, excl[kBillOfMaterials]);
  return v;
}

RValueBlocks StockValueBlocks(const RStockValue& v) {
  RValueBlocks b;
  b.TotalInventory = {v.Tot_Cost, v.Tot_Cost + v.TotGP, v.TotSell, v.Tot_GP};
  b.OnConsignment = {v.Tot_Con_Cost, v.Tot_Con_Cost + v.GP_CON, v.Tot_Con_Sell, v.GP_CON_PER};
  b.RawMaterial = {v.Tot_BOM_Cost, v.Tot_BOM_Cost + v.GP_BOM, v.Tot_BOM_Sell, v.GP_BOM_PER};
  RValueBlock& own = b.StockHolding;
  own.CostExcl = v.Tot_Cost - v.Tot_Con_Cost - v.Tot_BOM_Cost;
  own.SellingExcl = v.Tot_SelExcl - v.Tot_Con_SelExcl - v.Tot_BOM_SelExcl;
  own.SellingIncl = v.TotSell - v.Tot_Con_Sell - v.Tot_BOM_Sell;
  own.GP = Percent((own.SellingExcl - own.CostExcl).ToDouble(), own.SellingExcl.ToDouble());
  return b;
}

qint64 InsertStockHolding(const QSqlDatabase& db, const RStockValue& pValue, const QDateTime& pWhen) {
  const qint64 key = NextGeneratorValue("STOCKHOLDING", db);
  ExecSql(db,
          "insert into STOCKHOLDING (STHID, TOTALCOST, TOTALRETAIL, TOTALVALUE, GPPER, DATECAPTURED) "
          "values (?, ?, ?, ?, ?, ?)",
          {key, pValue.Tot_Cost.ToVariant(), (pValue.TotGP + pValue.Tot_Cost).ToVariant(), pValue.TotGP.ToVariant(),
           Currency::FromDouble(pValue.Tot_GP).ToVariant(), pWhen});
  return key;
}

QList<RStockHolding> StockHoldingHistory(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  QSqlQuery q = ExecSql(db,
                        "select STHID, TOTALCOST, GPPER, DATECAPTURED from STOCKHOLDING where DATECAPTURED >= ? "
                        "and DATECAPTURED < ? order by DATECAPTURED desc, STHID desc",
                        {QDateTime(pFrom, QTime(0, 0)), QDateTime(pTo.addDays(1), QTime(0, 0))});
  QList<RStockHolding> rows;
  while (q.next())
    rows << RStockHolding{q.value(0).toLongLong(), Currency::FromVariant(q.value(1)), Num(q.value(2)),
                          q.value(3).toDateTime()};
  return rows;
}

QString SoldIncModRecipeSql() {
  // Each source over the current period's sale tables and the permanent ones. Every part starts from an
  // index on its date, so that a month costs the same however many months the store holds; the "+ 0" on
  // a join keeps the optimizer, whatever its statistics, from starting at the table without a date.
  const auto sold = [](const char* links, const char* products) {
    return QString(" select PS.PRODUCTID, PS.PRODUCTNAME, PS.CATEGORIE, cast('Sold' as varchar(20)), SL.COMMENT,\n"
                   "  iif(SL.COMMENT = 'credit', -SL.QUANTITY, SL.QUANTITY)\n"
                   " from %1 SL join %2 PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID + 0\n"
                   " where SL.INVDATE >= cast(:SDate as date) and SL.INVDATE <= cast(:EDate as date)\n"
                   "  and SL.COMMENT in ('closed', 'credit')\n")
        .arg(links, products);
  };
  // Timestamps compare with whole days, as the sold lines' dates do. A sale's state is compared as a
  // text of its own: the sales are found by their date alone, not by every closed sale the store holds.
  const QString day = "cast(:SDate as date)";
  const QString afterDay = "dateadd(1 day to cast(:EDate as date))";
  const auto modifier = [&](const char* sales) {
    return QString(" select M.INS_PID, M.INS_M_PNAME, M.INS_M_CATEGORY, cast('Modifier' as varchar(20)), O.COMMENT,\n"
                   "  iif(O.COMMENT = 'credit', -1, 1) * cast(M.INS_QTY as decimal(18, 2))\n"
                   " from %1 O join ORDERS M on M.INVNUMBER = O.OPENTABLEID + 0\n"
                   " where O.INVDATESTAMP >= %2 and O.INVDATESTAMP < %3\n"
                   "  and O.COMMENT || '' in ('closed', 'credit') and M.INS_PID > 0\n")
        .arg(sales, day, afterDay);
  };
  const auto recipe = [&](const char* sales) {
    return QString(" select T.PRODUCTID, T.PRODUCTNAME, T.CATEGORY,\n"
                   "  iif(T.STOCKTAKEID >= 1, cast('Recipe Write Off' as varchar(20)), cast('Recipe' as varchar(20))),\n"
                   "  O.COMMENT, -T.QTY\n"
                   " from TRACK_RECIPE R join %1 O on O.OPENTABLEID = R.TRP_OPENTABLEID\n"
                   "  join TRACKQTYUPDATE T on T.OTID_LINK = R.TRP_ID + 0\n"
                   " where R.TRP_DATE >= %2 and R.TRP_DATE < %3 and O.INVDATESTAMP >= %2 and O.INVDATESTAMP < %3\n"
                   "  and O.COMMENT || '' in ('closed', 'credit')\n")
        .arg(sales, day, afterDay);
  };
  return "select X.CATEGORY, X.ORIGIN, X.PRODUCTNAME, cast(sum(X.QTY) as decimal(18, 4)) as QUANTITYSOLD,\n"
         " P.COSTPRICE, cast(P.COSTPRICE * cast(sum(X.QTY) as decimal(18, 4)) as decimal(18, 4)) as TOTAL,\n"
         " P.QUANTITY as INSTOCK\n"
         "from (\n" +
         sold("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all\n" + sold("SOLDLINKS", "PRODUCTSSOLD") +
         " union all\n" + modifier("OPENTABLETEMP") + " union all\n" + modifier("OPENTABEL") + " union all\n" +
         recipe("OPENTABLETEMP") + " union all\n" + recipe("OPENTABEL") +
         ") X (PRODUCTID, PRODUCTNAME, CATEGORY, ORIGIN, STATE, QTY)\n"
         "left join PRODUCT P on P.PRODUCTID = X.PRODUCTID\n"
         "group by X.PRODUCTNAME, X.CATEGORY, X.ORIGIN, X.STATE, X.PRODUCTID, P.COSTPRICE, P.QUANTITY\n"
         "order by 1, 4 desc, 3";
}

}  // namespace stock
