// A new cost rolled through the product links, modifier option costs, and the audit rows of products and
// supplier-invoice lines.
#include <QtSql/QSqlQuery>
#include <set>

#include "platform/Clock.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/ItemCode.h"

namespace stock {

using platform::Currency;

namespace {

bool IsKind(const QVariant& pType, const char* pKind) {
  return pType.toString().trimmed().compare(QLatin1String(pKind), Qt::CaseInsensitive) == 0;
}

struct RLink {
  int LinkID = 0;
  int Product = 0;  // the component walking down, the parent walking up
  double Quantity = 0;
};

QList<RLink> Links(const QSqlDatabase& db, const char* sql, int pProduct) {
  QList<RLink> links;
  QSqlQuery q = ExecSql(db, sql, {pProduct});
  while (q.next())
    links.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).isNull() ? 0.0 : q.value(2).toDouble()});
  return links;
}

// The kind of the product's first link that `sql` selects, in key order; invalid when it has none.
QVariant FirstKind(const QSqlDatabase& db, TPreparedStatements* statements, const char* sql, int pProduct) {
  QSqlQuery own;
  QSqlQuery& q = statements ? statements->Exec(sql, {pProduct}) : (own = ExecSql(db, sql, {pProduct}));
  if (!q.next()) return {};
  const QVariant kind = q.value(0);
  q.finish();
  return kind.isNull() ? QVariant(QString()) : kind;
}

QVariant Text(const QVariant& v, int width) { return v.isNull() ? v : QVariant(v.toString().left(width)); }

// A float column copied into a text column, as the number reads.
QVariant NumberText(const QVariant& v) {
  return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::number(v.toDouble(), 'g', 15));
}

}  // namespace

struct TStockServices::RCostRoll {
  Currency NewCost;
  QStringList Warnings;
};

QStringList TStockServices::Make_Update_Product_Cost(int pProductIDBeingUpdated, Currency pNewCostPrice) {
  const QSqlDatabase db = Db();
  RCostRoll roll{pNewCostPrice, {}};
  const int p = pProductIDBeingUpdated;
  // The first link in key order decides what kind of product this is.
  const QVariant down =
      FirstKind(db, Statements, "select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", p);
  if (down.isValid()) {
    if (IsKind(down, "formula")) return roll.Warnings;
    if (!IsKind(down, "consists")) {
      Update_Link_Cost(p, 1);
      return roll.Warnings;
    }
    WalkComponents(roll, p, 1.0, 1);
  }
  const QVariant up =
      FirstKind(db, Statements, "select first 1 MAKETYPE from MAKE where PRODUCTLINK = ? order by LINKID", p);
  if (!up.isValid() || IsKind(up, "formula")) return roll.Warnings;
  if (!IsKind(up, "consists")) {
    Update_Link_Cost(p, 1);
    return roll.Warnings;
  }
  WalkParents(roll, p, 1.0, 1);
  return roll.Warnings;
}

// A pack's cost down to what it is made of, four levels deep: each link costs the pack's cost divided by
// the quantities on its path.
void TStockServices::WalkComponents(RCostRoll& roll, int pProduct, double pFactor, int pLevel) {
  const QList<RLink> links =
      Links(Db(), "select LINKID, PRODUCTLINK, QUANTITY from MAKE where PRODUCTID = ? order by LINKID", pProduct);
  for (const RLink& link : links) {
    const double factor = pFactor * link.Quantity;
    // A link of quantity 0 gives no cost to divide; it is left as it is.
    if (factor == 0) continue;
    Update_Component_Cost(roll, link.Product, link.LinkID, factor);
    if (pLevel < 4) WalkComponents(roll, link.Product, factor, pLevel + 1);
  }
}

// A single's cost up to the packs made of it, four levels high: each link costs the single's cost times
// the quantities below it.
void TStockServices::WalkParents(RCostRoll& roll, int pComponent, double pFactor, int pLevel) {
  const QList<RLink> links =
      Links(Db(), "select LINKID, PRODUCTID, QUANTITY from MAKE where PRODUCTLINK = ? order by LINKID", pComponent);
  for (const RLink& link : links) {
    Update_Parent_Cost(roll, link.Product, link.LinkID, pFactor);
    if (pLevel < 4) WalkParents(roll, link.Product, pFactor * link.Quantity, pLevel + 1);
  }
}

void TStockServices::Update_Component_Cost(RCostRoll& roll, int pComponent, int pLinkID, double pFactor) {
  const QSqlDatabase db = Db();
  QSqlQuery link = ExecSql(db,
                           "update MAKE set COSTPRICE = round(cast(? as numeric(18, 4)) / cast(? as double precision), "
                           "4) where LINKID = ? returning COSTPRICE, LINKID",
                           {roll.NewCost.ToVariant(), pFactor, pLinkID});
  if (!link.next() || link.value(1).isNull()) return;
  const Currency cost = Currency::FromVariant(link.value(0));
  link.finish();
  QSqlQuery product = ExecSql(db,
                              "update PRODUCT set COSTPRICE = ?, SPECIALCOST = ? where PRODUCTID = ? returning "
                              "PRODUCTNAME, RETAILPRICE, PRODUCTID",
                              {cost.ToVariant(), cost.ToVariant(), pComponent});
  const bool found = product.next() && !product.value(2).isNull();
  const QVariant name = found ? product.value(0) : QVariant();
  const QVariant retail = found ? product.value(1) : QVariant();
  product.finish();
  Update_Mod_Cost(pComponent, cost);
  if (found) RetailCheck(roll, name, cost, retail);
}

void TStockServices::Update_Parent_Cost(RCostRoll& roll, int pParent, int pLinkID, double pFactor) {
  const QSqlDatabase db = Db();
  ExecSql(db,
          "update MAKE set COSTPRICE = round(cast(? as numeric(18, 4)) * cast(? as double precision), 4) where LINKID = ?",
          {roll.NewCost.ToVariant(), pFactor, pLinkID});
  const Currency cost = Get_Linked_Unit_Cost(pParent);
  QSqlQuery product = ExecSql(db,
                              "update PRODUCT set COSTPRICE = ?, SPECIALCOST = ? where PRODUCTID = ? returning "
                              "PRODUCTNAME, RETAILPRICE, PRODUCTID",
                              {cost.ToVariant(), cost.ToVariant(), pParent});
  const bool found = product.next() && !product.value(2).isNull();
  const QVariant name = found ? product.value(0) : QVariant();
  const QVariant retail = found ? product.value(1) : QVariant();
  product.finish();
  Update_Mod_Cost(pParent, cost);
  if (found) RetailCheck(roll, name, cost, retail);
}

void TStockServices::RetailCheck(RCostRoll& roll, const QVariant& pName, Currency pCost, const QVariant& pRetail) {
  const double cost = pCost.ToDouble();
  const double retail = pRetail.isNull() ? 0.0 : Currency::FromVariant(pRetail).ToDouble();
  if (cost + cost * VatPercent / 100 > retail)
    roll.Warnings << "Cost Price is more than the retail price for " + pName.toString();
}

Currency TStockServices::Get_Linked_Unit_Cost(int pProductID) {
  QSqlQuery q = ExecSql(Db(),
                        "select cast(sum(COSTPRICE * QUANTITY) as numeric(18, 4)) from MAKE where PRODUCTID = ?",
                        {pProductID});
  return q.next() ? Currency::FromVariant(q.value(0)) : Currency();
}

// The product's own cost into every link that uses it, and the recipes made with it costed again (only
// those, not theirs in turn). Reads the product's own links, never the whole table.
void TStockServices::Update_Link_Cost(int pProductID, int pFlag) {
  const QSqlDatabase db = Db();
  Currency cost;
  {
    QSqlQuery q = ExecSql(db, "select COSTPRICE from PRODUCT where PRODUCTID = ?", {pProductID});
    if (q.next()) cost = Currency::FromVariant(q.value(0));
  }
  ExecSql(db, "update MAKE set COSTPRICE = ? where PRODUCTLINK = ?", {cost.ToVariant(), pProductID});
  if (!pFlag) return;
  // Each recipe once, in the order of its first link to the product. Grouped in the database, the plan
  // walks the whole PRODUCTID index of MAKE; the product's own links in key order read only its rows.
  QList<int> parents;
  {
    QSqlQuery q = ExecSql(db,
                          "select PRODUCTID from MAKE where PRODUCTLINK = ? and lower(trim(coalesce(MAKETYPE, ''))) <> "
                          "'formula' order by LINKID",
                          {pProductID});
    std::set<int> seen;
    while (q.next())
      if (const int parent = q.value(0).toInt(); seen.insert(parent).second) parents << parent;
  }
  TStatements sql(db);
  const QDateTime now = platform::Clock::Now();
  for (int parent : parents) {
    QSqlQuery& sum = sql.Run("select cast(sum(COSTPRICE * QUANTITY) as numeric(18, 4)) from MAKE where PRODUCTID = ?",
                             {parent});
    const Currency parentCost = sum.next() ? Currency::FromVariant(sum.value(0)) : Currency();
    sum.finish();
    sql.Run("update PRODUCT set COSTPRICE = ?, LOGDATE = ? where PRODUCTID = ?", {parentCost.ToVariant(), now, parent});
  }
}

void TStockServices::Update_Mod_Cost(int pProdID, Currency pCost) {
  const QSqlDatabase db = Db();
  const QString sql = QStringLiteral("update QOPTION set COST = QTY * cast(? as numeric(18, 4)) where PID = ?");
  if (Statements) Statements->Exec(sql, {pCost.ToVariant(), pProdID});
  else ExecSql(db, sql, {pCost.ToVariant(), pProdID});
}

// ---- audit rows ----

void TStockServices::Track_Product(int PID, int SID, const QString& pTranType, const QString& pNewName) {
  const QSqlDatabase db = Db();
  // The product the id names, whatever row a screen's grid stands on.
  QSqlQuery p = ExecSql(db,
                        "select PRODUCTNAME, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, "
                        "QLOWINDICATOR, QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, "
                        "MINMARKUP, MAXDISCOUNT, coalesce(" + ItemCodeSql("P.PRODUCTID") +
                            ", '') from PRODUCT P where PRODUCTID = ?",
                        {PID});
  if (!p.next()) return;
  QVariantList row;
  for (int i = 0; i < 17; ++i) row << p.value(i);
  p.finish();
  // Texts are cut to the audit columns, so that a long name never stops a deletion or a rename.
  const QVariant current = Text(row[0], 60);
  const QVariant name = pNewName.isEmpty() ? current : QVariant(pNewName.left(60));
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          "insert into TRACKPRODUCT (PTRACKID, TTYPE, DDATE, DTIME, TRANTIMESTAMP, DUSERID, PRODUCTID, SUPPID, "
          "PRODUCTNAME, PRODUCTNAMEOLD, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, QLOWINDICATOR, "
          "QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, MINMARKUP, MAXDISCOUNT, ITEMCODE) "
          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {NextKey("TRACKPRODUCT", false), pTranType.left(10), now.date(), now, now, UserID, PID, SID, name, current,
           row[1], row[2], row[3], row[4], row[5], Text(row[6], 4), row[7], row[8], row[9], row[10], Text(row[11], 40),
           row[12], row[13], row[14], row[15], Text(row[16], 20)});
}

void TStockServices::TrackInvoice(int GID, bool Replace) {
  const QSqlDatabase db = Db();
  // The line the id names, whatever row a screen's grid stands on.
  QSqlQuery g = ExecSql(db,
                        "select PRODUCTNAME, SUPPLIERID, PRODUCTID, FWTM, CREDITFLAG, CREDITNOTE, INVOICENO, "
                        "LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, POSTDATE, COSTPRICE, TOTAL, VAT, "
                        "EXPENSECATID, QUANTITY, BONUS, CREDITQTY from GOODSRECIEVED where GOODSID = ?",
                        {GID});
  if (!g.next()) return;
  QVariantList row;
  for (int i = 0; i < 19; ++i) row << g.value(i);
  g.finish();
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          "insert into TRACKINVOICE (GTRACKID, DDATE, DTIME, DUSERID, GOODSID, PRODUCTNAME, SUPPLIERID, PRODUCTID, FWTM, "
          "CREDITFLAG, CREDITNOTE, INVOICENO, LINKTOINVNO, USERID, SELPERKILOGRAM, DATERECEIVED, POSTDATE, COSTPRICE, "
          "TOTAL, VAT, EXPENSECATID, QUANTITY, BONUS, CREDITQTY, REPLACEQTY) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {NextKey("TRACKINVOICE", false), now.date(), now, UserID, GID, Text(row[0], 60), row[1], row[2], row[3],
           row[4], row[5], row[6], row[7], row[8], row[9], row[10], row[11], row[12], row[13], row[14], row[15],
           NumberText(row[16]), NumberText(row[17]), NumberText(row[18]), Replace});
}

}  // namespace stock
