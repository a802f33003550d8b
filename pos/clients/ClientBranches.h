#pragma once
// A client's delivery branches: listed, created, edited by their id and removed while no client
// transaction names them. Free of widgets; the editor's "Branch" page calls these.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

namespace clients {

struct RBranch {
  int BranchID = 0;  // 0: not stored yet
  QString Name, Building, Street, City, PostalCode, Tel, Fax;
  int RepID = -1;  // -1: no sales representative chosen
};

// The client's branches, ordered by name.
QList<RBranch> Load_Branches(const QSqlDatabase& db, int clientId);
std::optional<RBranch> FindBranch(const QSqlDatabase& db, int branchId);

// A save or removal: the message to show when it was refused, empty when it went through.
struct RBranchResult {
  bool Done = false;
  QString Message;
};

// The checks of a save before any question: "Enter branch name", "Please select a sales representative".
std::optional<QString> CheckBranch(const RBranch& b);
// Writes a new branch and its link to the client (b.BranchID 0), or the branch b.BranchID of this client,
// inside the caller's unit. A new branch named exactly like another is refused; an edit of a branch that
// is gone or not this client's writes nothing.
RBranchResult SaveBranch(const QSqlDatabase& db, int clientId, RBranch& b);
// Whether a client transaction names the branch.
bool BranchInUse(const QSqlDatabase& db, int branchId);
// Deletes the branch and this client's link to it, inside the caller's unit.
void RemoveBranch(const QSqlDatabase& db, int clientId, int branchId);

}  // namespace clients
