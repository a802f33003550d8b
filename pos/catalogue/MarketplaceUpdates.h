#pragma once
// The marketplace's product updates from the inventory: the records of the chosen products for each kind
// of update, and the products changed on a day, which the screen hands to the main form's marketplace
// senders. Nothing here touches a widget or the main connection.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

#include "pos/orders/CaselotU.h"

class QSqlDatabase;

namespace inventory {

// A product as the marketplace records are made from it: its key and its values as the list holds them.
struct RMarketplaceProduct {
  int ProductID = 0;
  QVariant Quantity;
  QVariant RetailPrice;
};

// The request of an update kind: "qty", "price", "active" or "notactive"; empty for any other.
QString MarketplaceRequest(const QString& pKind);

// One record per product that has a marketplace code (`pSkuOf`, empty for none), in the products' order;
// a product without a code is left out. The kind fills its one field, the others stay empty.
TProductArray MarketplaceRecords(const QString& pKind, const QList<RMarketplaceProduct>& pProducts,
                                 const std::function<QString(int pProductID)>& pSkuOf);

// The products whose LOGDATE or STOCKDATE falls on `pDay`, each once, by product: one statement over the
// two date indexes, so it reads only the day's rows however large the store is.
QList<RMarketplaceProduct> ProductsChangedOn(const QSqlDatabase& pDb, const QDate& pDay);

}  // namespace inventory
