#pragma once
// Branch transfers and requests as the Stock Adjustments screen sees them, without widgets: the list of
// transfer and request sheets with their branch documents, and the link of a client to another store of the
// business (its warehouse id on the cloud service in WH_GUID). Writers commit nothing.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

namespace stockcounts {

// One row of the Branch Transfers list: a transfer or request sheet and one of its branch documents (the
// document columns empty for a sheet without one).
struct RBranchRow {
  QDateTime DATE_STOCKTAKE, PROCESS_TIMESTAMP;
  QString SUPPLIER, STATUS, CLIENT, STATUS_BRANCH, DESCRIPTION, REFERENCE, STOCKTAKE;
  double TRANSFERTOTAL = 0;
  QString STOCKTAKE_TYPE, REFERENCE_OTHER, PROCESS_STATUS;
  int STOCKTAKEID = -1;
  QDateTime BOOKOUTDATE, DATECREATED;
  int BOOKOUTID = -1;  // -1: no document
};
// The transfer and request sheets made from pStart's day to pEnd's that are not hidden (a null flag counts
// as hidden), newest first.
QList<RBranchRow> ReadBranchList(const QSqlDatabase& pDb, const QDateTime& pStart, const QDateTime& pEnd);
// The grid's columns in order: field, caption, width.
struct RBranchColumn {
  const char* Field;
  const char* Caption;
  int Width;
};
const QList<RBranchColumn>& BranchColumns();
QVariant BranchValue(const RBranchRow& pRow, const QString& pField);

// The link of a client to another store.
enum class TBranchLink {
  AlreadyLinked,   // a client carries that warehouse id already: nothing written
  LinkedExisting,  // the client named like the store now carries it
  Created,         // a new client for the store
};
// A client already linked to the warehouse id.
bool BranchLinked(const QSqlDatabase& pDb, const QString& pBranchID);
// Links the store named pWarehouseName with id pBranchID: the client of that company name when there is
// one, else a new client.
TBranchLink LinkBranch(const QSqlDatabase& pDb, const QString& pWarehouseName, const QString& pBranchID, int pUserID);

}  // namespace stockcounts
