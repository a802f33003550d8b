#pragma once
// A received purchase as the ZRA's "savePurchase" takes it: the document's lines with products, their item
// classes and tax classes, and the document's real amounts.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/fiscal/ZambiaZRA.h"

namespace purchasing {

// The item class of a category: its CLASSIFICATION when not blank, else the name itself.
QString GetCategoryClassification(const QSqlDatabase& db, const QString& pCategory);
// The tax class of a line: "A" for a VAT-inclusive line, else by the product's VAT type.
QString PurchaseVatCategory(const QString& pVatInc, const QString& pVatType);

enum class TZraUploadCheck { Ready, NoLines, NoTpin };
struct RZraPurchaseUpload {
  TZraUploadCheck Check = TZraUploadCheck::NoLines;
  QString SupplierName;
  TPosLinesZRA Lines;  // one element holding the purchase
};
// The purchase of document pBookOutID as it goes out, with the user who registers it.
RZraPurchaseUpload BuildPurchaseUpload(const QSqlDatabase& db, int pBookOutID, const R_ZambiaZRA_Auth& pAuth,
                                       int pUserID);

}  // namespace purchasing
