#pragma once
// The shop's product documents (WooCommerce REST API version 3) for the products selected on the
// online-store tab: a simple product or the parent of a variable product, and the batch of its
// variations. Every text is escaped; quantities go as JSON numbers. The tab's settings come in as
// arguments, so the documents need no screen.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Currency.h"

class QSqlDatabase;

// One selected product, as the tab fills it.
struct REcomProduct {
  int pID = 0;
  QString pName;     // the shop name typed on the tab, the same for every product
  QString pImage;    // picture address, empty when none
  QString pPrice;    // retail price with two decimals
  QString pspecial;  // special price the same way when above zero, else empty
  QString pSku;
  QString qty;
  QString pColor;
  QString pBrand;
  QString pModel;
  QString pSize;
  QString pFlavour;
  QString Cat1;  // product group
  QString Cat2;  // category
  QString Cat3;  // sub-category
};

// The tab's check boxes that change the documents.
struct REcomTabSettings {
  bool ReflectStockQty = true;  // "Reflect Stock Qty On Website": "manage_stock"
  bool SendTag = false;         // "Send Brand": the tag goes as "tags"
  bool AsBrandModel = true;     // "As Brand + Model": brand and model replace the name
  bool UpdateImage = true;      // "Update Image": picture addresses are sent
};

struct REcomCategories {
  QString Group;
  QString Category;
  QString SubCategory;
};

// The three levels of a category name by its CATEGORY row's CATTYPE (1 group, 2 category under SUBID,
// 3 sub-category under SUBID in the group CATGROUP); "MAIN" and the name itself when the name has no row
// or another type. Runs in the connection's open transaction; database errors reach the caller.
REcomCategories GetEcomCategories(const QSqlDatabase& db, const QString& pCategory);

// The product document. `pType` "simple" or "variable"; `pAction` is not part of it. The first product of
// `pProducts` gives brand, model and the categories.
QString BuildEcomProductJSON(const QString& pStatus, const QString& pAction, const QString& pType,
                             const QString& pName, const QString& pPrice, const QString& pSalePrice,
                             const QString& pSku, const QString& pImage, const QString& pTag, const QString& pQty,
                             const QList<REcomProduct>& pProducts, const REcomTabSettings& pSettings);

// The variations document: {"create": [...]} or {"update": [...]}, one variation per product in order.
QString BuildEcomVariationsJSON(const QString& pStatus, const QString& pAction, const QList<REcomProduct>& pProducts,
                                const REcomTabSettings& pSettings);

// A quantity text as a JSON number: an empty or unreadable quantity counts 0.
QString EcomJsonQuantity(const QString& pQty);

// A price as the record carries it: two decimals, fixed, with the program's decimal separator.
QString EcomPriceText(const platform::Currency& pAmount, QChar pDecimalSeparator = QLatin1Char('.'));
// The special price the same way when it is above zero, else empty (the shop then has no sale price).
QString EcomSpecialPriceText(const platform::Currency& pAmount, QChar pDecimalSeparator = QLatin1Char('.'));
