#pragma once
// What deleting, merging and re-linking products does to the store: a product's supplier links, the
// checks before a product may go, the rows that go with it, the re-pointing of a duplicate product's rows
// to the one that stays, and the listing of products bought from two or more suppliers.
//
// Each function works on the transaction the caller holds (a write unit for those that write) and
// commits nothing. Database errors reach the caller.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

namespace stock {

// The product's name (empty when it has none); nullopt when the product is not there.
std::optional<QString> ProductName(const QSqlDatabase& db, int pPID);
// The supplier of the product's first link (in key order) whose supplier exists; 0 when there is none.
int FirstSupplier(const QSqlDatabase& db, int pPID);
bool SupplierExists(const QSqlDatabase& db, int pSID);
// Empty for a supplier that is not there.
QString CompanyName(const QSqlDatabase& db, int pSID);
// The framing job the product is part of; nullopt when none.
std::optional<int> FramingJob(const QSqlDatabase& db, int pPID);

// Why the product may not be deleted: the first of its use by a modifier option, as a recipe component
// and on a till button, as the warning says it; empty when nothing keeps it.
QString DeleteRefusal(const QSqlDatabase& db, int pPID, const QString& pName);

// Removes every link of that supplier id; the number of links removed.
int RemoveSupplierLinks(const QSqlDatabase& db, int pSID);
// Removes the link of the pair; false when there was none.
bool RemoveLink(const QSqlDatabase& db, int pSID, int pPID);
// The product's first link left (in key order); nullopt when none is.
std::optional<int> FirstLinkedSupplierID(const QSqlDatabase& db, int pPID);

// Deletes the product and what belongs to it alone: its "Discounted" discount, its own recipe and pack
// rows, its texts, locations, item codes and supplier links. False when the product was not there.
bool DeleteProductRows(const QSqlDatabase& db, int pPID);

// Re-points every reference to product pMergID (formulas, combo triggers, airtime, buttons, modifier
// questions and options, recipe and pack rows, item codes) to pIntID, drops a recipe or pack row that
// would link pIntID to itself, and deletes pMergID's own rows (DeleteProductRows). The caller refuses
// pMergID == pIntID and writes the audit row first.
void MergeProductRows(const QSqlDatabase& db, int pMergID, int pIntID);

// One supplier link of a product, as the link screen lists it.
struct RSupplierLink {
  int LinkID = 0;
  int SupplierID = 0;
  QString CompanyName;
};
// The product's links to suppliers that exist, by company name.
QList<RSupplierLink> ProductSuppliers(const QSqlDatabase& db, int pPID);
// Removes link pLinkID of the product while another link of it stays; false when nothing was removed
// (the link is gone, or it is the product's last one).
bool RemoveSupplierLinkKeepingOne(const QSqlDatabase& db, int pPID, int pLinkID);
// Links each product that exists and is not linked to the supplier yet; pNextKey gives each new link's
// key. The number of links added; none when the supplier is not there.
int AddSupplierLinks(const QSqlDatabase& db, int pSID, const QList<int>& pPIDs,
                     const std::function<qint64()>& pNextKey);

// Every product linked to two or more suppliers, by name: its name, one line per supplier with four
// spaces before the company name (by company name), and an empty line. One pass over the links (a second
// one only for products with three or more); pRowsRead (may be empty) hears how many rows were read so
// far, now and then.
QStringList MultiSupplierListing(const QSqlDatabase& db, const std::function<void(int)>& pRowsRead = {});

}  // namespace stock
