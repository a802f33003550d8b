#include "pos/analysis/CategoryBreakdown.h"

#include <QtCore/QStringList>

namespace analysis {

namespace {

enum class TGroup { Category, Group };

struct RKind {
  const char* Name;
  bool Purchases;  // purchases only
  bool Product;    // one row per product as well
  TGroup Group;
};

const RKind kKinds[] = {
    {"categories", false, false, TGroup::Category},  {"categories_grv", true, false, TGroup::Category},
    {"categories_Grouped", false, false, TGroup::Group}, {"detail", false, true, TGroup::Category},
    {"detail_grv", true, true, TGroup::Category},    {"detail_Grouped", false, true, TGroup::Group},
};

const RKind* Kind(const QString& pType) {
  for (const RKind& k : kKinds)
    if (pType == QLatin1String(k.Name)) return &k;
  return nullptr;
}

// The columns every source row carries, in this order.
const char* const kSourceColumns = "CATEGORIE, PNAME, GRVQTY, GRVTOTAL, QTY, WEIGHT, TOTAL, EXCL, COST";

// The sold lines of one set of sale tables, credit lines negated (the stored total too: a refund lowers
// retail). The lines are found by their day; "+ 0" keeps the optimizer from starting at the sold products.
QString SoldMember(const char* pLines, const char* pProducts) {
  const QString sign = "iif(SL.COMMENT = 'credit', -1, 1)";
  return QString("select PS.CATEGORIE, upper(PS.PRODUCTNAME), cast(0 as double precision), cast(0 as decimal(18, 4)), "
                 "%3 * coalesce(SL.QUANTITY, 0), %3 * coalesce(SL.WEIGHT, 0), %3 * coalesce(SL.TOTAL, 0), "
                 "%3 * coalesce(SL.EXCL, 0), %3 * coalesce(SL.COST, 0) "
                 "from %1 SL join %2 PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID + 0 "
                 "where SL.INVDATE >= ? and SL.INVDATE <= ? and SL.COMMENT || '' in ('closed', 'credit')")
      .arg(pLines, pProducts, sign);
}

// Stock goods received in the period, a credit note negative; a product no longer on file under "NA".
QString PurchaseMember(bool pNonZeroOnly) {
  const QString credit = "G.CREDITNOTE = 'yes'";
  const QString qty = "coalesce(G.QUANTITY, 0)";
  const QString value = "(" + qty + " * coalesce(G.COSTPRICE, 0) + coalesce(G.VAT, 0))";
  QString s = QString("select iif(P.PRODUCTID is null, cast('NA' as varchar(100)), P.CATEGORIE), "
                      "upper(iif(P.PRODUCTID is null, G.PRODUCTNAME, P.PRODUCTNAME)), "
                      "iif(%1, -abs(%2), %2), iif(%1, -abs(%3), %3), 0, 0, 0, 0, 0 "
                      "from GOODSRECIEVED G join EXPENSECAT E on E.EXPENSECATID = G.EXPENSECATID + 0 "
                      "left join PRODUCT P on P.PRODUCTID = G.PRODUCTID "
                      "where G.DATERECEIVED >= ? and G.DATERECEIVED <= ? and E.EXPTYPE = 'STOCK'")
                  .arg(credit, qty, value);
  if (pNonZeroOnly) s += " and " + qty + " <> 0";
  return s;
}

// The figures of a group from the sums of its rows. Ratios are worked out in double precision: a money sum
// divided by another in fixed point would overflow its scale on a large store.
QString Figures(const QString& x) {
  const auto sum = [&x](const char* c) { return QString("sum(%1.%2)").arg(x, c); };
  const auto money = [](const QString& e, const char* name) {
    return QString("cast(coalesce(%1, 0) as decimal(18, 2)) as %2").arg(e, name);
  };
  const QString excl = sum("EXCL"), cost = sum("COST"), total = sum("TOTAL"), qty = sum("QTY");
  QStringList f;
  f << money(sum("GRVQTY"), "GRVQTY") << money(qty, "QUANTITYSOLD") << money(sum("WEIGHT"), "SOLDWEIGHT")
    << money(sum("GRVQTY") + " - " + qty, "QTYDIFF") << money(sum("GRVTOTAL"), "GRVTOTAL")
    << money(total, "SOLDTOTAL") << money(total + " - " + sum("GRVTOTAL"), "SOLDDIFF")
    << money(QString("cast(%1 as double precision) / nullif(abs(%2), 0)").arg(total, qty), "AVGSELLING")
    << money(total, "SELPRICE") << money(excl, "SOLDEXCLPRICE") << money(cost, "COSTPRICE")
    << money(excl + " - " + cost, "GP")
    << QString("cast(cast(%1 - %2 as double precision) / nullif(%1, 0) * 100 as decimal(18, 2)) as GP_P")
           .arg(excl, cost);
  return f.join(", ");
}

}  // namespace

bool IsBreakdownKind(const QString& pType) { return Kind(pType) != nullptr; }

int BreakdownView(const QString& pType) { return pType == "detail" || pType == "detail_grv" ? 16 : 5; }

bool BreakdownHasProduct(const QString& pType) {
  const RKind* k = Kind(pType);
  return k && k->Product;
}

TItemsSoldQuery BuildBreakdownQuery(const QString& pType, const QDateTime& pStart, const QDateTime& pEnd) {
  TItemsSoldQuery out;
  out.Title = "Grouped: " + pType;
  out.View = BreakdownView(pType);
  const RKind* k = Kind(pType);
  if (!k) return out;
  QStringList members;
  if (!k->Purchases) {
    members << SoldMember("SOLDLINKS", "PRODUCTSSOLD") << SoldMember("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP");
    out.Params << pStart.date() << pEnd.date() << pStart.date() << pEnd.date();
  }
  members << PurchaseMember(k->Purchases);
  out.Params << pStart << pEnd;
  const QString source = "(" + members.join(" union all ") + ") X (" + kSourceColumns + ")";
  const auto product = [k](const char* x) {
    return k->Product ? QString(", %1.PNAME as PRODUCTNAME, %1.PNAME as INVDESCRIPTION").arg(x) : QString();
  };
  const auto groupBy = [k](const char* x) {
    return QString(" group by %1.CATEGORIE").arg(x) + (k->Product ? QString(", %1.PNAME").arg(x) : QString());
  };
  const QString order = k->Product ? " order by 1, 2, QUANTITYSOLD desc" : " order by 1";
  if (k->Group == TGroup::Category) {
    out.Text = "select X.CATEGORIE as CATEGORIE" + product("X") + ", " + Figures("X") + " from " + source +
               groupBy("X") + order;
    return out;
  }
  // Reporting groups: the rows are first summed per category, then each category finds its master row by
  // its upper-cased name (the index step's expression index); a category without one is left out.
  const QString keys = k->Product ? "X.CATEGORIE, X.PNAME" : "X.CATEGORIE";
  const QString perCategory =
      "select " + (k->Product ? keys : keys + ", cast(null as varchar(150))") +
      ", sum(X.GRVQTY), sum(X.GRVTOTAL), sum(X.QTY), sum(X.WEIGHT), sum(X.TOTAL), sum(X.EXCL), sum(X.COST) from " +
      source + " group by " + keys;
  const QString master = "from CATEGORY C where upper(C.CATEGORY) = upper(Y.CATEGORIE)";
  const QString grouped =
      "select (select first 1 C.GROUPEDBY " + master + " order by C.CATEGORYID + 0) as CATEGORIE, " +
      "Y.PNAME, Y.GRVQTY, Y.GRVTOTAL, Y.QTY, Y.WEIGHT, Y.TOTAL, Y.EXCL, Y.COST from (" + perCategory + ") Y (" +
      kSourceColumns + ") where exists (select 1 " + master + ")";
  out.Text = "select Z.CATEGORIE" + product("Z") + ", " + Figures("Z") + " from (" + grouped + ") Z" + groupBy("Z") +
             order;
  return out;
}

RBreakdownTotals BreakdownTotals(const RItemsSold& pRows) {
  RBreakdownTotals t;
  const int category = int(pRows.Fields.indexOf("CATEGORIE")), qty = int(pRows.Fields.indexOf("QUANTITYSOLD")),
            total = int(pRows.Fields.indexOf("SOLDTOTAL")), excl = int(pRows.Fields.indexOf("SOLDEXCLPRICE")),
            cost = int(pRows.Fields.indexOf("COSTPRICE")), gp = int(pRows.Fields.indexOf("GP"));
  const auto at = [](const QVariantList& row, int i) { return i >= 0 && i < row.size() ? row[i].toDouble() : 0.0; };
  for (const QVariantList& row : pRows.Rows) {
    t.SoldIncl += at(row, total);
    t.SoldExcl += at(row, excl);
    t.Cost += at(row, cost);
    t.Profit += at(row, gp);
    // A promotion adds its amounts but is not an item.
    if (category < 0 || row.value(category).toString().toLower() != QLatin1String("promotion")) t.Items += at(row, qty);
  }
  return t;
}

}  // namespace analysis
