/*
 * Stores and reads the branches of a client. A branch is a BRANCH row tied to clients through
 * BRANCHCLIENTS, so one branch can belong to several clients, and both saving and removing have to
 * handle the two tables together. The functions work on the connection they are given and start no
 * unit themselves; the caller supplies it for writes. Ids come from generators, and a BranchID of
 * 0 marks a branch not yet stored.
 */
#include "pos/clients/ClientBranches.h"

#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// Read takes these by position, so the order here and the indexes there must change together.
// Queries using the list must give BRANCH the alias B.
const char* const kBranchColumns = "B.BRANCHID, B.NAME, B.BUILDING, B.STREET, B.CITY, B.POSTALCODE, B.TEL, B.FAX, B.REPID";

RBranch Read(const QSqlQuery& q) {
  RBranch b;
  b.BranchID = q.value(0).toInt();
  b.Name = q.value(1).toString(), b.Building = q.value(2).toString(), b.Street = q.value(3).toString();
  b.City = q.value(4).toString(), b.PostalCode = q.value(5).toString(), b.Tel = q.value(6).toString();
  b.Fax = q.value(7).toString();
  // A null would convert to 0 and look like a chosen user, so it is mapped to -1, the value
  // CheckBranch refuses.
  b.RepID = q.value(8).isNull() ? -1 : q.value(8).toInt();
  return b;
}

}  // namespace

QList<RBranch> Load_Branches(const QSqlDatabase& db, int clientId) {
  QList<RBranch> list;
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select %1 from BRANCH B join BRANCHCLIENTS C on C.BRANCHID = B.BRANCHID "
                                       "where C.CLIENTSID = ? order by B.NAME, B.BRANCHID")
                            .arg(kBranchColumns),
                        {clientId});
  while (q.next()) list << Read(q);
  return list;
}

std::optional<RBranch> FindBranch(const QSqlDatabase& db, int branchId) {
  QSqlQuery q =
      ExecSql(db, QStringLiteral("select %1 from BRANCH B where B.BRANCHID = ?").arg(kBranchColumns), {branchId});
  if (!q.next()) return std::nullopt;
  return Read(q);
}

// Returns the first refusal only, the name before the representative. A name of spaces counts as
// empty.
std::optional<QString> CheckBranch(const RBranch& b) {
  if (b.Name.trimmed().isEmpty()) return QStringLiteral("Enter branch name");
  if (b.RepID < 0) return QStringLiteral("Please select a sales representative");
  return std::nullopt;
}

// Checks the fields again, so the rules hold for callers that did not. A new branch is first
// inserted with its id alone, then the update shared with edits fills in the rest.
RBranchResult SaveBranch(const QSqlDatabase& db, int clientId, RBranch& b) {
  if (const std::optional<QString> refused = CheckBranch(b)) return {false, *refused};
  const bool isNew = b.BranchID == 0;
  int id = b.BranchID;
  if (isNew) {
    // The name is compared with the branches of all clients, and only on adding.
    if (ExecSql(db, "select first 1 1 from BRANCH where NAME = ?", {b.Name}).next())
      return {false, QStringLiteral("Branch name already in use")};
    id = int(NextGeneratorValue("BRANCH", db));
    ExecSql(db, "insert into BRANCH (BRANCHID) values (?)", {id});
  } else {
    // Only a branch of this client is edited, found by its id (names of two clients' branches may meet).
    if (!ExecSql(db, "select first 1 1 from BRANCHCLIENTS where BRANCHID = ? and CLIENTSID = ?", {id, clientId}).next())
      return {};
  }
  ExecSql(db,
          "update BRANCH set NAME = ?, REPID = ?, BUILDING = ?, STREET = ?, CITY = ?, POSTALCODE = ?, TEL = ?, FAX = ? "
          "where BRANCHID = ?",
          {b.Name, b.RepID, b.Building, b.Street, b.City, b.PostalCode, b.Tel, b.Fax, id});
  // The link is written after the branch row it refers to, and only for a new branch, as an edited
  // one was found through its link.
  if (isNew)
    ExecSql(db, "insert into BRANCHCLIENTS (BCID, BRANCHID, CLIENTSID) values (?, ?, ?)",
            {int(NextGeneratorValue("BRANCHCLIENTS", db)), id, clientId});
  b.BranchID = id;
  return {true, {}};
}

bool BranchInUse(const QSqlDatabase& db, int branchId) {
  return ExecSql(db, "select first 1 1 from CLIENTTRANS where BRANCHID = ?", {branchId}).next();
}

// Does not test for transactions; callers ask BranchInUse first. The client's own link goes first
// so that the count of remaining links is about others: if clients 4 and 9 share a branch,
// removing it for 4 leaves the row for 9.
void RemoveBranch(const QSqlDatabase& db, int clientId, int branchId) {
  ExecSql(db, "delete from BRANCHCLIENTS where BRANCHID = ? and CLIENTSID = ?", {branchId, clientId});
  // The branch row goes only when no other client still links to it.
  if (!ExecSql(db, "select first 1 1 from BRANCHCLIENTS where BRANCHID = ?", {branchId}).next())
    ExecSql(db, "delete from BRANCH where BRANCHID = ?", {branchId});
}

}  // namespace clients
