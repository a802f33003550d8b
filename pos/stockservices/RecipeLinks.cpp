/*
 * Keeps the recipes, which are rows of MAKE tying a made product (PRODUCTID) to a component
 * (PRODUCTLINK) with its quantity and unit cost, and reads the lists that show them. Changes run
 * in write units, and those that add or remove links or finish a recipe lock the product's row
 * first. PLINKEDFLAG in PRODUCT mirrors whether a product has links, so code that changes links
 * has to bring it up to date. Adding reports a refusal as text, with an empty string for success.
 * For the lists, the Sql functions supply the statement, ReadRows runs it and LoadRows hands the
 * rows to a dataset; ArrangeLinks needs the made-products list loaded beforehand.
 */
#include "pos/stockservices/RecipeLinks.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/TextFile.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

// " 0.5 " gives 0.5, while "", "abc", "0" and "-1" give nothing. Callers may divide by a returned
// value, as it is finite and above zero.
std::optional<double> RecipeQuantity(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // Written as !(v > 0) so that NaN, which fails every comparison, is refused too.
  if (!ok || !(v > 0) || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "" and "0" both give "1", and " 12 " gives "12".
QString PackQtyText(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() || t == QLatin1String("0") ? QStringLiteral("1") : t;
}

// Tells whether the new link would make a product part of itself. If 10 is made of 20 and 20 of
// 30, linking 10 into 30 walks from 10 to 20 to 30, meets the product and returns true.
bool ClosesLinkLoop(const QSqlDatabase& db, int product, int component) {
  if (product == component) return true;
  // Walk down from the component a level at a time; a loop stored earlier ends at what was seen.
  QSet<int> seen{component};
  QList<int> level{component};
  while (!level.isEmpty()) {
    QList<int> next;
    // Asks for at most 500 ids at a time to keep the "in" list within the server's limits: 1200
    // ids take three queries of 500, 500 and 200.
    for (qsizetype from = 0; from < level.size(); from += 500) {
      QStringList places;
      QVariantList ids;
      for (int id : level.mid(from, 500)) {
        places << "?";
        ids << id;
      }
      QSqlQuery q =
          ExecSql(db, "select distinct PRODUCTLINK from MAKE where PRODUCTID in (" + places.join(',') + ")", ids);
      while (q.next()) {
        // A null link would turn into product 0 through toInt.
        if (q.value(0).isNull()) continue;
        const int id = q.value(0).toInt();
        if (id == product) return true;
        if (!seen.contains(id)) {
          seen.insert(id);
          next << id;
        }
      }
    }
    level = next;
  }
  return false;
}

// COSTPRICE in MAKE is per unit, so 2 at 1.50 and 0.5 at 4.00 make 5.00. A sum over no rows is
// null and comes back as zero.
Currency LinkedUnitCost(const QSqlDatabase& db, int product) {
  QSqlQuery q = ExecSql(db, "select sum(COSTPRICE * QUANTITY) from MAKE where PRODUCTID = ?", {product});
  if (!q.next() || q.value(0).isNull()) return Currency();
  return Currency::FromDouble(q.value(0).toDouble());
}

bool HasLinks(const QSqlDatabase& db, int product) {
  QSqlQuery q = ExecSql(db, "select first 1 LINKID from MAKE where PRODUCTID = ?", {product});
  return q.next();
}

// The first link is the one with the lowest LINKID, the same choice MadeProductsSql makes with
// min(LINKID). Without links the text is empty.
QString FirstLinkType(const QSqlDatabase& db, int product) {
  QSqlQuery q = ExecSql(db, "select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", {product});
  return q.next() ? q.value(0).toString() : QString();
}

namespace {

// Locks the product's row for this unit; false when there is no such product.
bool LockProduct(const QSqlDatabase& db, int product) {
  QSqlQuery q = ExecSql(db, "select PRODUCTID from PRODUCT where PRODUCTID = ? with lock", {product});
  // Fetching is part of the locking: Firebird locks a row as it is read, and holds it until the
  // transaction ends.
  return q.next();
}

// `set` becomes part of the statement itself, so callers pass fixed column lists and hand over the
// values as parameters in the same order. The link's id is added last, for the where clause.
bool ChangeRow(const QString& set, const QVariantList& values, int linkId) {
  bool found = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    QVariantList params = values;
    params << linkId;
    QSqlQuery q = ExecSql(db, "update MAKE set " + set + " where LINKID = ? returning LINKID", params);
    // An update that matches nothing may still return a row, filled with nulls, so both the row
    // and its value are tested.
    found = q.next() && !q.value(0).isNull();
  });
  return found;
}

}  // namespace

// Adds the link, or updates the one these two products already have, within the caller's
// transaction. Every refusal is returned before the first write, so a refused call leaves no
// half-made link.
QString AddRecipeComponentOn(const QSqlDatabase& db, const RRecipeComponent& c, const std::function<qint64()>& nextKey) {
  if (c.ProductID == c.ComponentID) return kLinkToSelf;
  const std::optional<double> qty = RecipeQuantity(c.Quantity);
  if (!qty) return kQuantityHint;
  // c.Cost covers the whole quantity: 6.00 for 4 is stored as 1.50 per unit, and LinkedUnitCost
  // multiplies it back.
  const Currency perUnit = Currency::FromDouble(c.Cost.ToDouble() / *qty);
  // Both rows locked first: a till linking the same products meanwhile waits, then runs again and sees it.
  if (!LockProduct(db, c.ProductID) || !LockProduct(db, c.ComponentID)) return QStringLiteral("Product was not found");
  if (ClosesLinkLoop(db, c.ProductID, c.ComponentID)) return kCircularLinking;
  QSqlQuery found = ExecSql(db, "select first 1 LINKID from MAKE where PRODUCTID = ? and PRODUCTLINK = ? order by LINKID",
                            {c.ProductID, c.ComponentID});
  QVariant linkId;
  if (found.next()) linkId = found.value(0);
  found.finish();
  if (!linkId.isValid()) {
    // Only a new link is held to this rule: a product that already has a kCascade link takes no
    // second component, but its existing link can still be updated.
    QSqlQuery cascade = ExecSql(db, "select first 1 LINKID from MAKE where PRODUCTID = ? and MAKETYPE = ?",
                                {c.ProductID, QString::fromLatin1(kCascade)});
    if (cascade.next()) return kLinkedToOneItem;
    cascade.finish();
    linkId = nextKey();
    // Only the keys go in here. The update below fills the other columns, the same way for a new
    // link and an existing one.
    ExecSql(db, "insert into MAKE (LINKID, PRODUCTLINK, PRODUCTID) values (?, ?, ?)", {linkId, c.ComponentID, c.ProductID});
  }
  // The note is cut to ten characters, as in StoreRecipeNote.
  ExecSql(db,
          "update MAKE set QUANTITY = ?, PERKG = ?, UCOSTQTY = true, COSTPRICE = ?, USEPRODUCTOTD = 'no', "
          "ZEROPRICE = false, TOPINGSFLAG = false, DISPLAYFLAG = false, LISTONINV = false, MAKETYPE = ?, "
          "USER_NOTE = ?, PACK = ?, PACKQTY = ? where LINKID = ?",
          {*qty, c.PerKg ? "yes" : "no", perUnit.ToVariant(), c.MakeType, c.Note.left(10), c.Pack,
           PackQtyText(c.PackQty).toDouble(), linkId});
  ExecSql(db, "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {c.ProductID});
  return QString();
}

QString AddRecipeComponent(const RRecipeComponent& c) {
  // These two checks need no database, so bad input is turned away before a write unit is opened.
  if (c.ProductID == c.ComponentID) return kLinkToSelf;
  if (!RecipeQuantity(c.Quantity)) return kQuantityHint;
  QString refusal;
  RunWriteUnit([&](const QSqlDatabase& db) {
    refusal = AddRecipeComponentOn(db, c, [] { return TSaleLifecycle::NextKey("MAKE"); });
  });
  return refusal;
}

// The link must belong to `product`; an id that belongs to another product's recipe gives NotFound
// and deletes nothing.
TRemoveResult RemoveRecipeComponent(int product, int linkId) {
  TRemoveResult result = TRemoveResult::NotFound;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // AddRecipeComponentOn locks the same row, so no link can be added that way between the delete
    // and the HasLinks check that decides the flag.
    LockProduct(db, product);
    QSqlQuery d = ExecSql(db, "delete from MAKE where LINKID = ? and PRODUCTID = ? returning LINKID", {linkId, product});
    const bool deleted = d.next() && !d.value(0).isNull();
    d.finish();
    result = deleted ? TRemoveResult::Removed : TRemoveResult::NotFound;
    // The flag falls with the last link only: of links 7 and 8, removing 7 leaves it set and
    // removing 8 clears it.
    if (deleted && !HasLinks(db, product))
      ExecSql(db, "update PRODUCT set PLINKEDFLAG = false where PRODUCTID = ?", {product});
  });
  return result;
}

bool StoreRecipePack(int linkId, bool pack, const QString& packQty) {
  return ChangeRow("PACK = ?, PACKQTY = ?", {pack, PackQtyText(packQty).toDouble()}, linkId);
}

bool StoreRecipeNote(int linkId, const QString& note) { return ChangeRow("USER_NOTE = ?", {note.left(10)}, linkId); }

bool SetRecipeUpdateCost(int linkId, bool on) { return ChangeRow("UCOSTQTY = ?", {on}, linkId); }

bool ToggleRecipeListOnInvoice(int linkId) {
  // A null flag counts as off, so the first toggle turns it on. A plain "not" would leave null as
  // null.
  return ChangeRow("LISTONINV = not coalesce(LISTONINV, false)", {}, linkId);
}

// Settles the product's cost and link flag after its recipe was edited, then passes the cost to
// `roll`. With links the cost is their sum and is stored; without them the stored cost is read and
// left unchanged.
Currency FinishRecipe(int product, const std::function<void(int, Currency)>& roll) {
  Currency cost;
  RunWriteUnit([&](const QSqlDatabase& db) {
    LockProduct(db, product);
    const bool linked = HasLinks(db, product);
    if (linked) {
      cost = LinkedUnitCost(db, product);
      // Stored before the roll: the links that use this product take its stored cost.
      ExecSql(db, "update PRODUCT set COSTPRICE = ?, PLINKEDFLAG = true where PRODUCTID = ?", {cost.ToVariant(), product});
    } else {
      // Without a recipe the product keeps its own cost, and so do the packs made of it.
      QSqlQuery q = ExecSql(db, "select COSTPRICE from PRODUCT where PRODUCTID = ?", {product});
      if (q.next()) cost = Currency::FromVariant(q.value(0));
      q.finish();
      ExecSql(db, "update PRODUCT set PLINKEDFLAG = false where PRODUCTID = ?", {product});
    }
    // Called inside the unit, after the product's row is written, so its work belongs to the same
    // unit. An empty function is allowed.
    if (roll) roll(product, cost);
  });
  return cost;
}

// Sets the flag to what MAKE holds now and, unlike FinishRecipe, leaves the cost alone.
void MarkLinked(int product) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "update PRODUCT set PLINKEDFLAG = ? where PRODUCTID = ?", {HasLinks(db, product), product});
  });
}

// ---- lists ----

RRows ReadRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
               const std::function<void(int)>& progress) {
  RRows rows;
  QSqlQuery q = ExecSql(db, sql, params);
  const QSqlRecord record = q.record();
  // The names come from the result's description and not from a row, so an empty list still has
  // its columns.
  for (int i = 0; i < record.count(); ++i) rows.Fields << record.fieldName(i);
  const int columns = int(rows.Fields.size());
  while (q.next()) {
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) row << q.value(i);
    rows.Rows << std::move(row);
    // 2500 rows bring two calls, with 1000 and 2000; the remaining 500 are not reported.
    if (progress && rows.Rows.size() % 1000 == 0) progress(int(rows.Rows.size()));
  }
  return rows;
}

void LoadRows(TClientDataSet& data, const RRows& rows) { data.SetData(rows.Fields, rows.Rows); }

namespace {

// The columns of both product lists over X, a derived table of PRODUCTID, FIRSTLINK and PERKGQTY.
QString ProductColumns(const QString& from) {
  // Placeholders inside `from` stand before the one for the VAT percentage, so their values must
  // be bound first. For prices that include VAT the tax is taken out before the profit: 120 at 20
  // percent is 100 net, and a cost of 60 gives PROFIT 40 and GPPER 40. A zero or null retail price
  // gives GPPER 0 instead of a division by zero. MAKETYPE is that of the link named by FIRSTLINK.
  return "select P.PRODUCTID, P.PRODUCTNAME, S.COMPANYNAME, X.SUPPLIERID, P.CATEGORIE, P.SELPERKILOGRAM,\n"
         " P.QUANTITY, P.QUANTITYTOTAL, P.QLOWWARNING, P.QLOWINDICATOR,\n"
         " cast(P.COSTPRICE as decimal(15,3)) as COSTPRICE, cast(P.RETAILPRICE as decimal(15,3)) as RETAILPRICE,\n"
         " T.MAKETYPE, P.VATINC,\n"
         " cast(iif(P.VATINC = 'yes', P.RETAILPRICE - P.RETAILPRICE * V.PCT / (V.PCT + 100), P.RETAILPRICE)\n"
         "  - P.COSTPRICE as decimal(15,2)) as PROFIT,\n"
         " cast(case when coalesce(P.RETAILPRICE, 0) = 0 then 0\n"
         "  when P.VATINC = 'yes' then (P.RETAILPRICE - P.RETAILPRICE * V.PCT / (V.PCT + 100) - P.COSTPRICE)\n"
         "   / (P.RETAILPRICE - P.RETAILPRICE * V.PCT / (V.PCT + 100)) * 100\n"
         "  else (P.RETAILPRICE - P.COSTPRICE) / P.RETAILPRICE * 100 end as decimal(15,2)) as GPPER,\n"
         " X.PERKGQTY\n"
         // The first supplier along the index on (PRODUCTID, RELATEDSUPPPID): one step per product.
         "from (select L.PRODUCTID, L.FIRSTLINK, L.PERKGQTY, (select first 1 R.SUPPLIERID from RELATEDSUPPP R\n"
         "  where R.PRODUCTID = L.PRODUCTID order by R.PRODUCTID, R.RELATEDSUPPPID) as SUPPLIERID from (" +
         from +
         ") L) X\n"
         "cross join (select cast(? as double precision) as PCT from RDB$DATABASE) V\n"
         "join PRODUCT P on P.PRODUCTID = X.PRODUCTID\n"
         "join MAKE T on T.LINKID = X.FIRSTLINK\n"
         "left join SUPPLIER S on S.SUPPLIERID = X.SUPPLIERID\n";
}

}  // namespace

namespace {

// Takes the VAT percentage as its only parameter. PERKGQTY adds up just the links marked per
// kilogram: 0.4 and 0.6 marked and 2 unmarked give 1.0.
QString MadeProductsUnsortedSql() {
  // One pass over MAKE grouped by product; everything else is joined by its key.
  return ProductColumns("select M.PRODUCTID, min(M.LINKID) as FIRSTLINK,\n"
                        "  sum(iif(M.PERKG = 'yes', M.QUANTITY, 0)) as PERKGQTY from MAKE M group by M.PRODUCTID");
}

}  // namespace

QString MadeProductsSql() { return MadeProductsUnsortedSql() + "order by P.PRODUCTNAME, P.PRODUCTID"; }

RRows ReadMadeProducts(const QSqlDatabase& db, double vatPercent) {
  // Sorted here: the server would sort every row with all its columns before sending the first.
  RRows read = ReadRows(db, MadeProductsUnsortedSql(), {vatPercent});
  struct RPlace {
    QString name;
    int id;
    qsizetype at;
  };
  const qsizetype id = read.Fields.indexOf("PRODUCTID"), name = read.Fields.indexOf("PRODUCTNAME");
  // Sorting these small entries avoids shifting whole rows about; `at` remembers where each row
  // was read.
  QList<RPlace> order;
  order.reserve(read.Rows.size());
  for (qsizetype i = 0; i < read.Rows.size(); ++i)
    order.append({read.Rows[i].value(name).toString(), read.Rows[i].value(id).toInt(), i});
  std::sort(order.begin(), order.end(), [](const RPlace& a, const RPlace& b) {
    // Names that differ only in trailing blanks count as equal and the id decides: "Bun " with id
    // 4 comes before "Bun" with id 9.
    const int c = platform::WithoutTrailingBlanks(a.name).compare(platform::WithoutTrailingBlanks(b.name));
    return c != 0 ? c < 0 : a.id < b.id;
  });
  RRows sorted;
  sorted.Fields = std::move(read.Fields);
  sorted.Rows.reserve(order.size());
  // Each index occurs once in `order`, so no row is moved from twice.
  for (const RPlace& p : order) sorted.Rows.append(std::move(read.Rows[p.at]));
  return sorted;
}

// Takes the component's id first and the VAT percentage second. FIRSTLINK is the lowest link to
// that component, so MAKETYPE describes this use and not the recipe's first line. PERKGQTY is a
// constant 0 that only satisfies ProductColumns, and products without a supplier are left out.
QString ProductsUsingSql() {
  return ProductColumns("select M.PRODUCTID, min(M.LINKID) as FIRSTLINK, cast(0 as double precision) as PERKGQTY\n"
                        "  from MAKE M where M.PRODUCTLINK = ? group by M.PRODUCTID") +
         "where X.SUPPLIERID is not null\norder by P.PRODUCTNAME, P.PRODUCTID";
}

// COSTPRICE is the link's own unit cost, not the component's current one, and RQTY is the line's
// cost: 3 at 1.25 shows 3.75. The inner join drops links whose component is no longer in PRODUCT.
QString ComponentsSql() {
  return "select M.PRODUCTLINK, M.QUANTITY, M.MAKETYPE, P.CASESIZE, P.PRODUCTNAME, M.UCOSTQTY, M.PERKG, M.COSTPRICE,\n"
         " M.USEPRODUCTOTD, P.RETAILPRICE, M.LISTONINV, M.LINKID, P.CATEGORIE,\n"
         " cast(M.QUANTITY * M.COSTPRICE as decimal(15,2)) as RQTY, P.BOM, P.PLINKEDFLAG, P.ONHOLD, P.CONSIGNMENT,\n"
         " P.UNIT, P.SELPERKILOGRAM, M.USER_NOTE, M.PACK, M.PACKQTY\n"
         "from MAKE M join PRODUCT P on P.PRODUCTID = M.PRODUCTLINK where M.PRODUCTID = ? order by M.LINKID";
}

// ArrangeLinks reads these columns by position, 0 to 3, so their order must not change without it.
// The left join keeps a link whose component is gone, with a null name.
QString AllLinksSql() {
  // The made product's name comes from the made-products list (ArrangeLinks): no join and no sort here.
  return "select M.PRODUCTID, M.QUANTITY, C.PRODUCTNAME as LINKEDITEM, M.LINKID from MAKE M\n"
         "left join PRODUCT C on C.PRODUCTID = M.PRODUCTLINK";
}

// Orders the links by their made product's place in `made`, then by LINKID, so `made` must already
// be sorted by name. Links 8 and 3 of the first product and 1 of the second come out as 3, 8, 1.
RRows ArrangeLinks(const RRows& links, const TClientDataSet& made) {
  // Each made product's place in the list (by name) and its name.
  struct RPlace {
    int place;
    QString name;
  };
  QHash<int, RPlace> order;
  const int id = made.FieldIndex("PRODUCTID"), name = made.FieldIndex("PRODUCTNAME");
  order.reserve(made.RecordCount());
  for (int i = 0; i < made.RecordCount(); ++i) order.insert(made.Value(i, id).toInt(), {i, made.Value(i, name).toString()});
  // Holds pointers into `links` and `order` instead of copies, so neither may change until `out`
  // is filled.
  struct RLink {
    int place;
    qint64 linkId;
    const QVariantList* row;
    const QString* name;  // the made product's, found once
  };
  QList<RLink> sorted;
  sorted.reserve(links.Rows.size());
  for (const QVariantList& row : links.Rows) {
    const auto found = order.constFind(row.value(0).toInt());
    if (found == order.constEnd()) continue;  // a row of a product made meanwhile: it shows with the next reading
    sorted.append({found->place, row.value(3).toLongLong(), &row, &found->name});
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const RLink& a, const RLink& b) { return a.place != b.place ? a.place < b.place : a.linkId < b.linkId; });
  RRows out;
  // The same order as the values appended below; the two must be changed together.
  out.Fields = {"PRODUCTNAME", "QUANTITY", "LINKEDITEM", "PRODUCTID", "LINKID"};
  out.Rows.reserve(sorted.size());
  for (const RLink& l : sorted) {
    const QVariantList& r = *l.row;
    out.Rows.append({*l.name, r.value(1), r.value(2), r.value(0), r.value(3)});
  }
  return out;
}

// Lists only products sold by the kilogram, with the sum of their per-kilogram quantities.
QString WeighedRecipesSql() {
  return "select P.PRODUCTNAME, L.PERKGQTY from (select M.PRODUCTID, sum(iif(M.PERKG = 'yes', M.QUANTITY, 0)) as "
         "PERKGQTY\n from MAKE M group by M.PRODUCTID) L join PRODUCT P on P.PRODUCTID = L.PRODUCTID\n"
         "where P.SELPERKILOGRAM = 'yes' order by P.PRODUCTNAME, P.PRODUCTID";
}

QStringList WeighedOutOfFormat(const QSqlDatabase& db) {
  QStringList names;
  QSqlQuery q = ExecSql(db, WeighedRecipesSql());
  while (q.next())
    if (!NearlyEqual(q.value(1).toDouble(), 1.0, 1e-6)) names << q.value(0).toString();
  return names;
}

}  // namespace stock
