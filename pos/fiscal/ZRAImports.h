#pragma once
// Import declarations of the ZRA: the items the authority holds as imported for the store, fetched for a
// period and kept in ZRA_IMPORTS (every fetch a new set under its own GUID), linked to products by name,
// accepted or rejected, the decisions reported, and the accepted quantities written as a quantity file for
// the stock import. No widgets here: the review screen (ZRAImportsU.h) and the fetch command call these.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "pos/fiscal/ZambiaZRA.h"

namespace zra {

// The newest fetch: the set with the highest ZRI_CREATED.
struct RImportFetch {
  QDateTime Created;
  QString Guid;
};
std::optional<RImportFetch> NewestImportFetch(const QSqlDatabase& pDb);

// "ZRA_Imported_" + ddmmyyyyhhmmss + ".csv": the name of a fetch record and of a quantity file.
QString ImportFileName(const QDateTime& pAt);

// Stores one fetch under `pGuid` and `pAt`, all rows in one write unit: a row the database refuses rolls
// the whole fetch back and throws (platform::Exception). Then writes the fetch record into `pFolder` (its
// header line alone for a fetch without items) and returns its path; a record that cannot be written
// throws, the rows staying stored.
QString StoreImportFetch(const TZRA_ImportedItem& pItems, const QDateTime& pAt, const QString& pGuid,
                         const QString& pFolder);

// The SQL of the review screen's lists on one fetch (parameter: the GUID; the linked items also the task
// code).
extern const char* const kImportListSql;
extern const char* const kImportTasksSql;
extern const char* const kLinkedItemsSql;

// A task of a fetch: "Task: " + code + " " + " Date: " + date.
struct RImportTask {
  QString Display, TaskCd, DclDe;
};
QList<RImportTask> ImportTasks(const QSqlDatabase& pDb, const QString& pGuid);

// A linked row: an imported item whose name matches a product's (letter case aside), once per 'Stock C'
// code of that product.
struct RLinkedItem {
  QString ProductName, Category, Barcode, DclDe, HsCd, ImptItemSttsCd, TaskCd, Accept;
  double Quantity = 0;  // in stock
  double ImpQty = 0;    // ZRI_QTY
  int ItemSeq = 0;
  int ZriId = 0;
};
QList<RLinkedItem> LinkedItems(const QSqlDatabase& pDb, const QString& pGuid, const QString& pTaskCd);

// Sets ZRI_ACCEPT ("yes" or "no") of the rows, in one write unit.
void SetImportDecision(const QList<int>& pZriIds, const QString& pAccept);

// The "updateImportItems" element of a task's linked rows, in their order: "3" for an accepted row,
// "4" for any other. `pItemClass` gives a category's item class.
R_ZambiaZRA_POS ImportDecisionsElement(const RImportTask& pTask, const QList<RLinkedItem>& pLinked,
                                       const std::function<QString(const QString&)>& pItemClass);

// The quantity file for the stock import: the header "PRODUCTNAME,QUANTITY,ITEMCODE,COUNTED" and one
// RFC 4180 line (name, quantity, two empty fields) per accepted imported item, once however many codes
// its product has. Returns the number of lines written after the header; nothing is written for none.
int WriteImportQuantityFile(const QString& pPath, const QList<RLinkedItem>& pLinked);

}  // namespace zra
