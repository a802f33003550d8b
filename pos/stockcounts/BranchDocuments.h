#pragma once
// The branch transfers and requests this store hands to the cloud jobs for upload: its processed branch
// documents with their lines, and the package of them, one text line per document line in the transfer
// layout the receiving store's package import reads. The cloud jobs carry the package; nothing here talks to
// the cloud.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace stockcounts {

struct RBranchDocLine {
  QString ProductGUID, ItemCode, ProductName, Category, Unit, VatInc, Location;
  double Qty = 0, Qty2 = 0;
  platform::Currency UnitCost, ItemVat, UnitRetail;
  QString Moved;  // "in" or "out", as the sending store sees it
};
struct RBranchDocument {
  QString GUID, Type, Origin;  // "branch transfer", "pos transfer", ...
  QString Reference, ReferenceOther, Supplier;
  QString FromWH, ToWH, ClientGUID, UserGUID;
  QString Status, StatusBranch;
  platform::Currency Total, Vat;
  QDateTime Date;
  QList<RBranchDocLine> Lines;
};

// The processed branch documents (kinds "vosk transfer", "branch transfer", "branch request", and their
// origins) last changed at or after pFrom and before pTo, or only the one of pGUID, with their lines,
// oldest change first.
QList<RBranchDocument> BranchDocumentsToSend(const QSqlDatabase& pDb, const QDateTime& pFrom, const QDateTime& pTo,
                                             const QString& pGUID = {});

// The package of the documents: a header line, then one line per document line.
QByteArray BranchTransferPackage(const QList<RBranchDocument>& pDocuments);

}  // namespace stockcounts
