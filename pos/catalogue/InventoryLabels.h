#pragma once
// The inventory's label list entries: the codes a product's entry carries, read per product, and the
// selected products put on the list in one write unit off the screen's thread.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

class TOffThreadUnit;

namespace inventory {

// The first code of each type; empty when the product has none of that type.
struct RLabelCodes {
  QString PartNo, StockCode, BarCode, CostCode;
};
RLabelCodes ReadLabelCodes(const QSqlDatabase& db, int pProductID);

// What the grid gives of a product for its entry; prices with 2 decimals.
struct RLabelProduct {
  int ProductID = 0;
  QString Name, Category, Retail, Wholesale, Other;
};
// Puts every product on the label list (an entry of the same name, ignoring case and outer blanks, is
// replaced); its "Part N" code goes to ITEMCODE. Database errors reach the caller.
void PutProductsOnLabelList(const QSqlDatabase& db, const QList<RLabelProduct>& pProducts, const QDateTime& pNow,
                            const std::function<void(qint64 position, qint64 maximum)>& pProgress = {});
void PutProductsOnLabelList(TOffThreadUnit& unit, const QList<RLabelProduct>& pProducts, const QDateTime& pNow);

}  // namespace inventory
