#pragma once
// Moving nodes of the category tree, giving department-only products a category, re-linking stray
// sub-categories, and the attributes each node carries for other screens (stock account, reporting group,
// cash-off flag, tax-authority class). Products name their node by text, so a move writes no product row.
// Each call here is meant to run inside one write unit; none commits by itself.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/analysis/CategoryTree.h"

namespace cattree {

// What dropping an armed node onto another does.
enum class TDropKind {
  None,                      // the pair moves nothing
  DepartmentIntoDepartment,  // every node of the source moves under the target; the source stays, empty
  CategoryToDepartment,      // the category and its sub-categories move to the target department
  CategoryUnderCategory,     // the category becomes a sub-category of the target (same department)
  SubCategoryToDepartment,   // the sub-category becomes a category of the target department
};

TDropKind DropKind(const RNode& source, const RNode& target);
// "" when the drop may go ahead, else why not: a category that still has sub-categories cannot become a
// sub-category, since the tree has no fourth level.
QString RefuseDrop(const QSqlDatabase& db, const RNode& source, const RNode& target);
// Drops node `sourceId` onto node `targetId`, both read again here; returns what it did. Refuses (nothing
// written) when either has gone or RefuseDrop says no.
TDropKind DropNode(const QSqlDatabase& db, int sourceId, int targetId);

// ---- products that carry only a department's name ----
struct RDepartmentProduct {
  int ProductID = 0;
  QString ProductName;
  QString Categorie;
};
QList<RDepartmentProduct> DepartmentProducts(const QSqlDatabase& db);
// Gives the products the category `target` (cut to the column's width) and the change stamp `now`; a
// product that has gone is skipped. Returns how many were changed.
int RehomeProducts(const QSqlDatabase& db, const QList<int>& productIds, const QString& target, const QDateTime& now);

// ---- sub-categories that hang straight under a department ----
QList<RNode> StraySubCategories(const QSqlDatabase& db);
// Puts sub-category `subId` under category `categoryId`, in that category's department. Refuses when
// either has gone or is no longer of its level.
void LinkSubCategory(const QSqlDatabase& db, int subId, int categoryId);

// ---- attributes of a node; false when the node has gone (nothing written) ----
// -1 (or any value not above 0) stands for the default stock account.
bool SetStockAccount(const QSqlDatabase& db, int id, int account);
// A blank answer keeps the group; any other is stored in upper case as typed. The store refuses a group
// longer than its column.
bool SetGroup(const QSqlDatabase& db, int id, const QString& typed);
bool SetCashOff(const QSqlDatabase& db, int id, bool on);
// The code cut to 15 characters; "" empties it.
bool SetClassification(const QSqlDatabase& db, int id, const QString& code);
constexpr int kClassificationWidth = 15;

// The ledger accounts a stock account may be: every account but the money, control and income ones, by
// type and name, each shown as type + " - " + name.
struct RLedgerAccount {
  int Id = 0;
  QString GroupedCat;
};
QList<RLedgerAccount> StockAccounts(const QSqlDatabase& db);

}  // namespace cattree
