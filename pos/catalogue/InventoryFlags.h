#pragma once
// The inventory screen's flag, count and date fields without widgets: one product column set on many
// products, the order limit, the listed quantity total, the invoice constraint's volume, the scan that
// marks a product counted and the products a removal by count offers and removes. Each function works on
// the transaction of the connection it is given and commits nothing: the screen runs it as one write unit
// (off its thread for the walks), so that a failure anywhere changes nothing.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "pos/catalogue/InventoryList.h"

class TOffThreadUnit;

namespace inventory {

// The product columns the bulk commands write. Only these: a column is never taken as text.
enum class TProductField {
  Consignment,      // CONSIGNMENT "yes"/"no"
  Bom,              // BOM "yes"/"no"
  SoldNegative,     // SOLDNEGATIVE "yes"/"no"
  ExchangeItem,     // EXCHANGEITEM "yes"/"no"
  Status,           // ATT_2: "discontinued", empty or a custom text
  MinAmount,        // MIN_AMOUNT: "-1" cost may exceed retail, "0" it may not
  DisallowReturn,   // DISALLOWRETURN "yes"/"no"
  RetailPrice,      // RETAILPRICE
  VatInc,           // VATINC "yes"/"no"
  AllowClientDisc,  // ALLOWCLIENTDISC, Boolean
  StockDate,        // STOCKDATE, the last count (null: never counted)
  InvDate,          // INVDATE, the last supplier invoice
  QLowWarning,      // QLOWWARNING "yes"/"no"
  QLowIndicator,    // QLOWINDICATOR, the low-stock level
};

// The name the menus pass and the confirmation shows ("CONSIGNMENT", "SoldNegative", "ATT_2", ...).
QString FieldName(TProductField pField);
// The field of a name, without regard to case; nullopt for any other name.
std::optional<TProductField> FieldNamed(const QString& pName);
// The value as the column stores it: a flag or the status as text (the status its first 100 characters,
// trimmed), a number, a Boolean, or null for an empty date. nullopt when the text does not suit it.
std::optional<QVariant> FieldValue(TProductField pField, const QString& pText);

struct RFieldChange {
  TProductField Field;
  QVariant Value;           // as FieldValue gives it
  bool StampLogDate = true; // LOGDATE := now as well
};

// Sets the field on each product, a hundred products to a statement. pStep hears (done, total) as it goes.
// The products not found, in the order given.
QList<int> SetProductsField(const QSqlDatabase& db, const RFieldChange& pChange, const QList<int>& pProducts,
                            const std::function<void(qint64, qint64)>& pStep = {});

// Every product of the list's statement once, in no particular order (a code list repeats products).
QList<int> ListedProducts(const QSqlDatabase& db, const RProductList& pList);

// "Unit count": the quantities above 0 of the listed rows, added up, and the text that shows it.
double ListedQuantityTotal(const QSqlDatabase& db, const RProductList& pList);
QString UnitCountText(double pTotal);

// The order limit of a product: its rows made inactive, then one active row of the limit set.
void SetOrderLimit(const QSqlDatabase& db, int pProductID, int pLimit);
void DisableOrderLimit(const QSqlDatabase& db, int pProductID);

// The total of the active invoice constraints as "0.00", and the caption of the entry that shows it.
QString ConstraintVolume(const QSqlDatabase& db);
QString ConstraintCaption(const QString& pVolume);

// The product a scanned code names (any kind of code, without regard to case, not on hold), through the
// shared item-code query; nullopt when none. Its STOCKDATE is then set to now on db.
struct RScanned {
  int ProductID = 0;
  QString Name;
};
std::optional<RScanned> ProductOfCode(const QString& pCode);
bool MarkCounted(const QSqlDatabase& db, int pProductID);

// The removals by count.
enum class TRemoval {
  ZeroQuantity,   // quantity exactly 0
  NotCounted,     // never counted
  CountedBefore,  // last counted before a day (never counted too)
};
bool RemovalMatches(TRemoval pKind, const QVariant& pQuantity, const QVariant& pStockDate, const QDate& pDay);
struct RRemovalCandidate {
  int ProductID = 0;
  QString Name;
  int Position = 0;  // its row in the list, from 1
};
// The listed products a removal offers, in the list's order, each once.
QList<RRemovalCandidate> RemovalCandidates(const QSqlDatabase& db, const RProductList& pList, TRemoval pKind,
                                           const QDate& pDay);

// Removes the products as the grid's delete removes its current row: in a supplier view (pSupplier not 0)
// only that supplier's link while the product has another, else the product with its rows; a product a
// button, modifier or recipe uses, or one linked to no supplier, stays with the reason. One unit.
struct RRemovalResult {
  QList<int> Removed;
  QList<std::pair<int, QString>> Kept;  // product and why
};
RRemovalResult RemoveProducts(TOffThreadUnit& pUnit, const QList<RRemovalCandidate>& pProducts, int pSupplier,
                              int pUserID, const std::function<void(qint64, qint64)>& pStep = {});

}  // namespace inventory
