/*
 * Reads and edits the tree of departments, categories and sub-categories kept in the CATEGORY
 * table. SUBID links a row to its parent and CATGROUP to its department; a department has SUBID 0
 * and its own id as CATGROUP. Products and sold lines refer to a category by its text, not its id,
 * so a rename is carried into their tables and a delete looks there first. The checks return the
 * reason for a refusal, or empty text when there is none, and the edits throw that reason as
 * ECategoryRefused. Edits run several statements and start no transaction themselves, so keeping
 * them together is up to the caller.
 */
#include "pos/analysis/CategoryTree.h"

#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cattree {

namespace {

// The group column is narrower than the names.
constexpr int kGroupWidth = 20;
// Where the repair parks the children of the rows it removes until the new MAIN exists.
constexpr int kParkedGroup = 99999;

// ReadNode picks these columns by position, so a change of order here must be made there too.
const char* const kNodeColumns = "select CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, GROUPEDBY from CATEGORY ";

// A null number is read as 0 and a null text as an empty string.
RNode ReadNode(const QSqlQuery& q) {
  return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
          q.value(3).toInt(), q.value(4).toInt(),    q.value(5).toString()};
}

QList<RNode> ReadNodes(const QSqlDatabase& db, const QString& where, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, kNodeColumns + where, params);
  QList<RNode> nodes;
  while (q.next()) nodes << ReadNode(q);
  return nodes;
}

// The lowest id wins when several rows match. The order and row limit are appended here, so the
// condition passed in must not bring its own.
std::optional<RNode> FirstNode(const QSqlDatabase& db, const QString& where, const QVariantList& params) {
  const QList<RNode> nodes = ReadNodes(db, where + " order by CATEGORYID rows 1", params);
  if (nodes.isEmpty()) return std::nullopt;
  return nodes.first();
}

bool Any(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  return q.next();
}

// Upper-cased before the cut, because upper-casing can lengthen a text (ß becomes SS) and the
// result must still fit the width.
QString Stored(const QString& name) { return name.toUpper().left(kNameWidth); }

}  // namespace

QList<RNode> Departments(const QSqlDatabase& db) {
  return ReadNodes(db, "where CATTYPE = 1 order by CATEGORY, CATEGORYID", {});
}

// The type test keeps departments out: they carry SUBID 0 and would otherwise be listed for parent
// 0.
QList<RNode> Children(const QSqlDatabase& db, int parentId) {
  return ReadNodes(db, "where SUBID = ? and CATTYPE > 1 order by CATEGORY, CATEGORYID", {parentId});
}

std::optional<RNode> NodeById(const QSqlDatabase& db, int id) {
  return FirstNode(db, "where CATEGORYID = ?", {id});
}

// Ignores letter case. The cast gives the parameter a type of its own inside upper(), wide enough
// for long input.
std::optional<RNode> NodeByName(const QSqlDatabase& db, const QString& name) {
  return FirstNode(db, "where upper(CATEGORY) = upper(cast(? as varchar(400)))", {name});
}

QStringList AllNames(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select CATEGORY from CATEGORY where CATEGORY is not null order by CATEGORY");
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

void SetDepartmentsOwnGroup(const QSqlDatabase& db) {
  ExecSql(db, "update CATEGORY set SUBID = 0, CATGROUP = CATEGORYID where CATTYPE = 1");
}

// Replaces the MAIN department with a new one when there are several or the only one has no
// children. With MAIN rows 3 and 8, both are deleted, rows in group 3 or 8 are parked, and under a
// new id 40 the categories get SUBID 40 and CATGROUP 40, the sub-categories only CATGROUP 40.
void RepairMainDepartment(const QSqlDatabase& db) {
  ExecSql(db, "update CATEGORY set CATGROUP = CATEGORYID where CATGROUP = 0");
  QList<int> mains;
  {
    // The ids are collected first and the query closed with this block, so no cursor is open on
    // CATEGORY while its rows are deleted.
    QSqlQuery q = ExecSql(db, "select CATEGORYID from CATEGORY where CATEGORY in ('MAIN', 'Main') order by CATEGORYID");
    while (q.next()) mains << q.value(0).toInt();
  }
  // Without a MAIN nothing is created.
  if (mains.isEmpty()) return;
  if (mains.size() == 1 && Any(db, "select 1 from CATEGORY where SUBID = ? rows 1", {mains.first()})) return;
  for (int id : mains) {
    ExecSql(db, "delete from CATEGORY where CATEGORYID = ?", {id});
    ExecSql(db, "update CATEGORY set CATGROUP = ? where CATGROUP = ?", {kParkedGroup, id});
  }
  const int main = int(TdmDBConnection::GetNextGenValue("CATEGORY", db));
  ExecSql(db,
          "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) "
          "values (?, 'MAIN', false, 1, 0, ?)",
          {main, main});
  ExecSql(db, "update CATEGORY set SUBID = ?, CATGROUP = ? where CATTYPE = 2 and CATGROUP = ?",
          {main, main, kParkedGroup});
  // Their sub-categories keep their category as parent and take the new department as group.
  ExecSql(db, "update CATEGORY set CATGROUP = ? where CATTYPE = 3 and CATGROUP = ?", {main, kParkedGroup});
}

QString NewName(const QString& answer) { return answer.trimmed().toUpper(); }

QString TooLongMessage() { return "Only " + QString::number(kCatSize) + " Characters are allowed"; }

QString RefuseNewName(const QString& name) {
  if (name.compare(QLatin1String(kReservedName), Qt::CaseInsensitive) == 0) return "Name is reserved";
  if (name.size() > kCatSize) return TooLongMessage();
  return {};
}

// The excepted id lets a node keep its own name without counting as the holder.
std::optional<RNode> NameHolder(const QSqlDatabase& db, const QString& name, int exceptId) {
  return FirstNode(db, "where upper(CATEGORY) = upper(cast(? as varchar(400))) and CATEGORYID <> ?", {name, exceptId});
}

// Tries _0 to _10 and returns empty text when all eleven are taken. The candidate is looked up as
// it would be stored.
QString FreeSuffixName(const QSqlDatabase& db, const QString& name) {
  for (int i = 0; i <= 10; ++i) {
    const QString candidate = Stored(name + "_" + QString::number(i));
    if (!NodeByName(db, candidate)) return candidate;
  }
  return {};
}

// Moves another holder of the name aside and returns the holder's new name, or empty text if the
// name was free. If row 12 holds BREAD and BREAD_0 is in use, row 12 becomes BREAD_1.
QString FreeCategoryName(const QSqlDatabase& db, const QString& name, int exceptId) {
  const std::optional<RNode> holder = NameHolder(db, name, exceptId);
  if (!holder) return {};
  const QString aside = FreeSuffixName(db, name);
  if (aside.isEmpty())
    throw ECategoryRefused(name.toUpper() + " and " + name.toUpper() + "_0 to " + name.toUpper() +
                           "_10 are all in use. Give it another name.");
  ExecSql(db, "update CATEGORY set CATEGORY = ? where CATEGORYID = ?", {aside, holder->Id});
  return aside;
}

int AddNode(const QSqlDatabase& db, TCatType type, const QString& name, const QString& groupedBy, int parentId) {
  const QString refused = RefuseNewName(name);
  if (!refused.isEmpty()) throw ECategoryRefused(refused);
  int subId = 0, group = 0;
  if (type != ctDepartment) {
    const std::optional<RNode> parent = NodeById(db, parentId);
    const int wanted = type == ctCategory ? ctDepartment : ctCategory;
    if (!parent || parent->Type != wanted)
      throw ECategoryRefused(type == ctCategory ? "Select a department first" : "Select a category first");
    subId = parent->Id;
    // A category's group is its parent department; a sub-category takes its parent's SUBID, which
    // is that department. Under department 40, category 41 gets group 40, and so does sub-category
    // 42 below 41.
    group = type == ctCategory ? parent->Id : parent->SubID;
  }
  // Comes after the checks on name and parent, so a refused add renames no other row.
  FreeCategoryName(db, name);
  const int id = int(TdmDBConnection::GetNextGenValue("CATEGORY", db));
  if (type == ctDepartment) group = id;
  ExecSql(db,
          "insert into CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, GROUPEDBY, CATGROUP) "
          "values (?, ?, false, ?, ?, ?, ?)",
          {id, Stored(name), int(type), subId, groupedBy.toUpper().left(kGroupWidth), group});
  return id;
}

// The name the user saw must still match the stored one exactly, letter case included; otherwise
// nothing is written.
void RenameNode(const QSqlDatabase& db, int id, const QString& seenName, const QString& typed, const QDateTime& now) {
  const std::optional<RNode> node = NodeById(db, id);
  if (!node) throw ECategoryRefused("Category Not found");
  if (node->Name != seenName)
    throw ECategoryRefused(seenName + " was changed on another till to " + node->Name +
                           ". Nothing was renamed; look again and try once more.");
  const QString old = node->Name;
  const QString renamed = Stored(typed);
  // A change of letter case only keeps the node itself under the name.
  FreeCategoryName(db, typed, id);
  ExecSql(db, "update CATEGORY set CATEGORY = ? where CATEGORYID = ?", {renamed, id});
  if (old == typed) return;
  ExecSql(db,
          "update PRODUCT set CATEGORIE = ?, LOGDATE = ? where upper(CATEGORIE) = upper(cast(? as varchar(400)))",
          {renamed, now, old});
  // The first row found gives the spelling, and only rows spelled exactly so are updated. They
  // take the text as typed, cut to their own width but not upper-cased.
  QSqlQuery beans = ExecSql(
      db, "select first 1 CATEGORY from BEANSSOLD where upper(CATEGORY) = upper(cast(? as varchar(400)))", {old});
  if (beans.next()) {
    const QString held = beans.value(0).toString();
    // Ends the read before the same table is updated.
    beans.finish();
    ExecSql(db,
            "update BEANSSOLD set CATEGORY = ? where upper(CATEGORY) = upper(cast(? as varchar(400))) and CATEGORY = ?",
            {typed.left(kBeansWidth), held, held});
  }
  // Sold lines follow only where they hold the node's name exactly; the upper-case test finds them by index.
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
    ExecSql(db,
            QString("update %1 set CATEGORIE = ? where upper(CATEGORIE) = upper(cast(? as varchar(400))) and "
                    "CATEGORIE = ?")
                .arg(QLatin1String(table)),
            {renamed, old, old});
}

QString CanDeleteCategory(const QSqlDatabase& db, int id) {
  const std::optional<RNode> node = NodeById(db, id);
  if (!node) return "Category Not found";
  // The second condition keeps a row that is its own parent from blocking its delete.
  if (Any(db, "select 1 from CATEGORY where SUBID = ? and CATEGORYID <> ? rows 1", {id, id}))
    return "Please remove sub categories";
  const QVariantList name{node->Name};
  for (const char* sql : {"select 1 from PRODUCTSSOLD where upper(CATEGORIE) = upper(cast(? as varchar(400))) rows 1",
                          "select 1 from PRODUCTSSOLDTEMP where upper(CATEGORIE) = upper(cast(? as varchar(400))) rows 1",
                          "select 1 from BEANSSOLD where upper(CATEGORY) = upper(cast(? as varchar(400))) rows 1"})
    if (Any(db, sql, name)) return "Category linked to products sold";
  if (Any(db, "select 1 from PRODUCT where upper(CATEGORIE) = upper(cast(? as varchar(400))) rows 1", name))
    return "Category linked to products listed. Transfer these products first.";
  return {};
}

// Repeats the check itself, so callers need not have asked CanDeleteCategory first.
void DeleteNode(const QSqlDatabase& db, int id) {
  const QString refused = CanDeleteCategory(db, id);
  if (!refused.isEmpty()) throw ECategoryRefused(refused);
  ExecSql(db, "delete from CATEGORY where CATEGORYID = ?", {id});
}

// Nodes and sold lines must change together, because RenameNode updates only the sold lines that
// spell the name exactly as the node does. BEANSSOLD is left as it is; the lookups above find its
// rows in any letter case.
void ChangeCaseOfAll(const QSqlDatabase& db, bool upper, const QDateTime& now) {
  const QString f = upper ? "upper" : "lower";
  ExecSql(db, QString("update CATEGORY set CATEGORY = %1(CATEGORY), GROUPEDBY = %1(GROUPEDBY)").arg(f));
  ExecSql(db, QString("update PRODUCT set CATEGORIE = %1(CATEGORIE), LOGDATE = ?").arg(f), {now});
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
    ExecSql(db, QString("update %1 set CATEGORIE = %2(CATEGORIE)").arg(QLatin1String(table), f));
}

}  // namespace cattree
