#pragma once
// The goods exchange file (".mzi") that passes supplier-invoice lines, sale lines and products from one
// store to another: rows are queued in the port table PORTITEMS, then written as a zip holding one entry,
// "PortItems.db", an SQLite file with the table PortItems. The receiving store reads the file back here;
// a file from elsewhere is checked entry by entry and opened read-only before anything is shown.
//
// The database functions write on the caller's transaction and commit nothing.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace purchasing {

// One port-table row, by the columns of the file.
struct RPortItem {
  qint64 PortID = 0;
  QString PortGroup, PortStatus, ProductName, Supplier, InvoiceNo, LinkToInvNo, CreditFlag, CreditNote, Upload,
      FWTM, UserName, ProductUnit, SelPerKilogram;
  QDateTime DateReceived, PostDate, PostTime, ExportDate;
  qint64 GoodsID = 0;
  platform::Currency Total, Vat, CostPrice, RetailPrice;
  double Quantity = 0, Bonus = 0, CreditQTY = 0;
  QString Category;
  int CaseSize = 0;
  QString ProdVAT, Barcode, CostCode, ItemCode, PartNumber;
};

// The columns of PortItems, in file order.
const QStringList& PortColumns();

// What is queued: supplier-invoice lines marked for export, the lines of one sale, or one product.
enum class TPortKind { Goods, Invoice, Product };
// "goods", "invoice", "product"; throws platform::Exception for any other text.
TPortKind PortKindFromText(const QString& pKind);

struct RPortSource {
  QList<qint64> GoodsIDs;  // goods: the lines, in list order
  int SaleID = 0;          // invoice
  bool CreditSale = false;
  int ProductID = 0;  // product
  QString SignedInUser;  // product: first and last name of the signed-in user
  QString CompanyName;   // invoice: the sending store
};

// The rows a queue would write, as the file will carry them (nothing is written).
QList<RPortItem> PortRowsFor(const QSqlDatabase& db, TPortKind pKind, const QString& pGroup,
                             const RPortSource& pSource, const QDateTime& pExportStart);

// Queues the rows in PORTITEMS; a goods line queued is marked "DONE" with the group upper-cased.
// Returns the rows queued.
int QueuePortItems(const QSqlDatabase& db, const QString& pGroup, TPortKind pKind, const RPortSource& pSource,
                   const QDateTime& pExportStart);

// The queued rows ordered by InvoiceNo and GoodsID.
QList<RPortItem> ReadPortTable(const QSqlDatabase& db);
int PortTableCount(const QSqlDatabase& db);
bool PortGroupQueued(const QSqlDatabase& db, const QString& pGroup);
void ClearPortTable(const QSqlDatabase& db);
void RemovePortItem(const QSqlDatabase& db, qint64 pPortID);

// Writes `rows` as an exchange file at `pPath`: the archive is made beside it and renamed over it only
// once it is whole. Throws platform::Exception with the reason.
void WriteExchangeFile(const QList<RPortItem>& rows, const QString& pPath);

// A file that is no exchange file; Message() is what the user is shown.
class EExchangeFile : public platform::Exception {
public:
  using platform::Exception::Exception;
};

struct RExchangeContents {
  QString Extracted;  // the "PortItems.db" written into the folder
  QList<RPortItem> Rows;  // ordered by InvoiceNo
};

// The largest "PortItems.db" a file may unpack to.
inline constexpr qint64 kMaxPortFileBytes = 256LL * 1024 * 1024;

// Reads an exchange file: only its entry "PortItems.db" is unpacked, into `pFolder`, at most `pLimit`
// bytes; an archive without entries, with a name that has a separator or "..", without that entry, or
// whose entry is no SQLite file with the table PortItems throws EExchangeFile.
RExchangeContents ReadExchangeFile(const QString& pPath, const QString& pFolder, qint64 pLimit = kMaxPortFileBytes);

}  // namespace purchasing
