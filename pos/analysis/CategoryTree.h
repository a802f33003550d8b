#pragma once
// The category tree: departments, categories and sub-categories in the one table CATEGORY. Products and
// sold lines name their node by text, not by key, so every edit of a name carries it to the rows that hold
// it. Each edit here is meant to run inside one write unit; none commits by itself.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Exception.h"

namespace cattree {

enum TCatType { ctDepartment = 1, ctCategory = 2, ctSubCategory = 3 };

// The longest name an add takes, the widths of the name columns, and the name kept for the till's own use.
constexpr int kCatSize = 40;
constexpr int kNameWidth = 100;
constexpr int kBeansWidth = 40;
inline constexpr const char* kReservedName = "PROMOTION";

struct RNode {
  int Id = 0;
  QString Name;
  int Type = 0;
  int SubID = 0;
  int Group = 0;
  QString GroupedBy;
};

// An edit the tree refuses (a name in use, a node with children or sales); nothing was written.
class ECategoryRefused : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// ---- reading ----
QList<RNode> Departments(const QSqlDatabase& db);
// The nodes whose parent is `parentId`, by name.
QList<RNode> Children(const QSqlDatabase& db, int parentId);
std::optional<RNode> NodeById(const QSqlDatabase& db, int id);
// The node of that name without regard to case (the oldest when there are several), or none.
std::optional<RNode> NodeByName(const QSqlDatabase& db, const QString& name);
// Every node's name, sorted, for the look-up box.
QStringList AllNames(const QSqlDatabase& db);

// ---- repairs made as the tree opens ----
// Every department has parent 0 and is its own group.
void SetDepartmentsOwnGroup(const QSqlDatabase& db);
// Merges the rows named "MAIN" or "Main" into one new department MAIN that keeps their categories and
// sub-categories; one MAIN that has categories stays as it is.
void RepairMainDepartment(const QSqlDatabase& db);

// ---- the name an add takes ----
// The prompt's answer trimmed and in upper case.
QString NewName(const QString& answer);
// "" when an add may take `name` (as NewName gives it), else the message that refuses it.
QString RefuseNewName(const QString& name);
QString TooLongMessage();

// ---- freeing a name ----
// The node other than `exceptId` that holds `name` without regard to case, or none.
std::optional<RNode> NameHolder(const QSqlDatabase& db, const QString& name, int exceptId = 0);
// The first of name_0 to name_10 no node holds (without regard to case), in upper case; "" when all are.
QString FreeSuffixName(const QSqlDatabase& db, const QString& name);
// Moves the node (other than `exceptId`) holding `name` to the first free name_i, so that the name can be
// given to another node; its products and sold lines keep the name. Refuses when all eleven are taken,
// so that two nodes never share a name. Returns the name the holder got ("" when none held it).
QString FreeCategoryName(const QSqlDatabase& db, const QString& name, int exceptId = 0);

// ---- edits ----
// Adds a node of `type` named `name` (as NewName gives it) under `parentId` (0 for a department), with
// the group `groupedBy`; a node that held the name is moved aside first. Returns the new key.
int AddNode(const QSqlDatabase& db, TCatType type, const QString& name, const QString& groupedBy, int parentId);
// Renames node `id`, whose name the user saw as `seenName`, to `typed`, carrying the name to the
// products, sold lines and weighed lines that hold it. Refuses when the node is gone or was renamed
// meanwhile.
void RenameNode(const QSqlDatabase& db, int id, const QString& seenName, const QString& typed, const QDateTime& now);
// "" when node `id` may be deleted, else why not.
QString CanDeleteCategory(const QSqlDatabase& db, int id);
// Deletes node `id` after checking again that nothing names it.
void DeleteNode(const QSqlDatabase& db, int id);
// Every node's name and group, every product's and sold line's category in upper (or lower) case; every
// product gets the change stamp `now`.
void ChangeCaseOfAll(const QSqlDatabase& db, bool upper, const QDateTime& now);

}  // namespace cattree
