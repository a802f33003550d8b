/*
 * Moves, re-links and annotates rows of CATEGORY by key, and finds or rewrites the products whose
 * text names a department. A move reads both nodes afresh, derives the kind of drop from their
 * types and parents, and throws ECategoryRefused before its first write when the tree cannot take
 * it. The attribute setters report a vanished node with false instead. SUBID holds a node's parent
 * and CATGROUP its department, so a move that changes one often has to change the other. Some
 * moves take several statements, and the caller's write unit is what keeps half a move from
 * staying.
 */
#include "pos/analysis/CategoryTreeTransfer.h"

#include <QtSql/QSqlQuery>

#include "pos/core/DMod7U.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cattree {

namespace {

// Turns a missing node into an exception, so that DropNode and LinkSubCategory stop before they
// write anything.
RNode MustExist(const QSqlDatabase& db, int id) {
  const std::optional<RNode> node = NodeById(db, id);
  if (!node) throw ECategoryRefused("Category Not found");
  return *node;
}

// `set` becomes part of the statement's text, so it must be a column name fixed in the code; the
// value and the key are bound.
bool Update(const QSqlDatabase& db, int id, const QString& set, const QVariant& value) {
  if (!NodeById(db, id)) return false;
  ExecSql(db, "update CATEGORY set " + set + " = ? where CATEGORYID = ?", {value, id});
  return true;
}

}  // namespace

// Pairs without a rule fall through to None. With category 12 under department 3, a drop on
// department 3 gives None, on department 5 CategoryToDepartment, and on another category under 3
// CategoryUnderCategory. A sub-category has no such test of its parent, so one hanging straight
// under department 3 can be dropped on 3 to become a category there.
TDropKind DropKind(const RNode& source, const RNode& target) {
  if (source.Id == target.Id) return TDropKind::None;
  if (source.Type == ctDepartment && target.Type == ctDepartment) return TDropKind::DepartmentIntoDepartment;
  if (source.Type == ctCategory && target.Type == ctDepartment && target.Id != source.SubID)
    return TDropKind::CategoryToDepartment;
  if (source.Type == ctCategory && target.Type == ctCategory && target.SubID == source.SubID)
    return TDropKind::CategoryUnderCategory;
  if (source.Type == ctSubCategory && target.Type == ctDepartment) return TDropKind::SubCategoryToDepartment;
  return TDropKind::None;
}

QString RefuseDrop(const QSqlDatabase& db, const RNode& source, const RNode& target) {
  if (DropKind(source, target) != TDropKind::CategoryUnderCategory) return {};
  // The key is excluded so that a row naming itself as parent does not count as its own child.
  QSqlQuery q = ExecSql(db, "select 1 from CATEGORY where SUBID = ? and CATEGORYID <> ? rows 1", {source.Id, source.Id});
  if (!q.next()) return {};
  return source.Name + " has sub categories of its own and cannot become a sub category. Move its sub categories first.";
}

TDropKind DropNode(const QSqlDatabase& db, int sourceId, int targetId) {
  const RNode source = MustExist(db, sourceId);
  const RNode target = MustExist(db, targetId);
  const QString refused = RefuseDrop(db, source, target);
  if (!refused.isEmpty()) throw ECategoryRefused(refused);
  const TDropKind kind = DropKind(source, target);
  const int s = source.Id, t = target.Id;
  switch (kind) {
    case TDropKind::DepartmentIntoDepartment:
      // Moving department 3 into 5 gives every row of group 3 the group 5, department 3 included;
      // the next statement re-parents its direct children. Sub-categories keep their SUBID, since
      // their parent category moves along with them.
      ExecSql(db, "update CATEGORY set CATGROUP = ? where CATGROUP = ?", {t, s});
      ExecSql(db, "update CATEGORY set SUBID = ? where SUBID = ?", {t, s});
      // Undoes the first statement for the source itself, which must stay its own group to remain
      // a department.
      ExecSql(db, "update CATEGORY set CATGROUP = ? where CATEGORYID = ?", {s, s});
      break;
    case TDropKind::CategoryToDepartment:
      ExecSql(db, "update CATEGORY set CATGROUP = ?, SUBID = ? where CATEGORYID = ?", {t, t, s});
      // Its sub-categories go with it, so that the department filter and the tree's look-up agree.
      ExecSql(db, "update CATEGORY set CATGROUP = ? where SUBID = ? and CATTYPE = 3", {t, s});
      break;
    case TDropKind::CategoryUnderCategory:
      // CATGROUP can stay as it is, because DropKind allows this only between categories with the
      // same parent.
      ExecSql(db, "update CATEGORY set CATTYPE = 3, SUBID = ? where CATEGORYID = ?", {t, s});
      break;
    case TDropKind::SubCategoryToDepartment:
      ExecSql(db, "update CATEGORY set CATTYPE = 2, CATGROUP = ?, SUBID = ? where CATEGORYID = ?", {t, t, s});
      break;
    case TDropKind::None:
      break;
  }
  return kind;
}

QList<RDepartmentProduct> DepartmentProducts(const QSqlDatabase& db) {
  // The test is an `exists` and not a join, so a product is listed once even when two departments
  // share its category's name.
  QSqlQuery q = ExecSql(db,
                        "select P.PRODUCTID, P.PRODUCTNAME, P.CATEGORIE from PRODUCT P where exists (select 1 from "
                        "CATEGORY C where C.CATTYPE = 1 and upper(C.CATEGORY) = upper(P.CATEGORIE)) "
                        "order by P.CATEGORIE, P.PRODUCTNAME, P.PRODUCTID");
  QList<RDepartmentProduct> products;
  while (q.next()) products << RDepartmentProduct{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
  return products;
}

int RehomeProducts(const QSqlDatabase& db, const QList<int>& productIds, const QString& target, const QDateTime& now) {
  int changed = 0;
  for (int id : productIds) {
    QSqlQuery there = ExecSql(db, "select 1 from PRODUCT where PRODUCTID = ?", {id});
    if (!there.next()) continue;
    // Ends the look-up's cursor before the same row is updated.
    there.finish();
    ExecSql(db, "update PRODUCT set CATEGORIE = ?, LOGDATE = ? where PRODUCTID = ?", {target.left(kNameWidth), now, id});
    ++changed;
  }
  return changed;
}

QList<RNode> StraySubCategories(const QSqlDatabase& db) {
  QList<RNode> nodes;
  // The columns are selected in the order of RNode's fields, because the node is filled by
  // position below.
  QSqlQuery q = ExecSql(db,
                        "select C.CATEGORYID, C.CATEGORY, C.CATTYPE, C.SUBID, C.CATGROUP, C.GROUPEDBY from CATEGORY C "
                        "where C.CATTYPE = 3 and exists (select * from CATEGORY B where B.CATEGORYID = C.SUBID and "
                        "B.CATTYPE = 1) order by C.CATEGORY, C.CATEGORYID");
  while (q.next())
    nodes << RNode{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                   q.value(3).toInt(), q.value(4).toInt(),    q.value(5).toString()};
  return nodes;
}

// Both nodes are read again, as the levels may have changed since the list was shown. A category's
// SubID is its department: linking sub-category 20 to category 12 under department 3 writes SUBID
// 12 and CATGROUP 3.
void LinkSubCategory(const QSqlDatabase& db, int subId, int categoryId) {
  const RNode sub = MustExist(db, subId);
  const RNode category = MustExist(db, categoryId);
  if (sub.Type != ctSubCategory || category.Type != ctCategory)
    throw ECategoryRefused("The tree was changed on another till. Nothing was linked; look again and try once more.");
  // The sub-category takes its new category's department too.
  ExecSql(db, "update CATEGORY set SUBID = ?, CATGROUP = ? where CATEGORYID = ?", {category.Id, category.SubID, sub.Id});
}

bool SetStockAccount(const QSqlDatabase& db, int id, int account) { return Update(db, id, "STOCK_ACC", account); }

bool SetGroup(const QSqlDatabase& db, int id, const QString& typed) {
  if (!NodeById(db, id)) return false;
  // A blank answer still returns true, since false is kept for a node that has gone. The trim
  // serves this test alone; spaces around other text are stored.
  if (typed.trimmed().isEmpty()) return true;
  ExecSql(db, "update CATEGORY set GROUPEDBY = ? where CATEGORYID = ?", {typed.toUpper(), id});
  return true;
}

bool SetCashOff(const QSqlDatabase& db, int id, bool on) {
  if (!NodeById(db, id)) return false;
  ExecSql(db, on ? "update CATEGORY set CASHOFFCAT = true where CATEGORYID = ?"
                 : "update CATEGORY set CASHOFFCAT = false where CATEGORYID = ?",
          {id});
  return true;
}

bool SetClassification(const QSqlDatabase& db, int id, const QString& code) {
  return Update(db, id, "CLASSIFICATION", code.left(kClassificationWidth));
}

// The fields are read by name, so the shared statement must go on returning EXPENSECATID and
// GROUPEDCAT.
QList<RLedgerAccount> StockAccounts(const QSqlDatabase& db) {
  // The data module's ledger-account list, the one the ledger screen shows.
  QSqlQuery q = ExecSql(db, TDMod7::Exp_CatSortSQL());
  QList<RLedgerAccount> accounts;
  while (q.next()) accounts << RLedgerAccount{q.value("EXPENSECATID").toInt(), q.value("GROUPEDCAT").toString()};
  return accounts;
}

}  // namespace cattree
