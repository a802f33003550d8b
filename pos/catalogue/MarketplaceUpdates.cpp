/*
 * Turns products into marketplace update records and finds the products changed on a given day. An
 * update kind chooses both the request name and the record field that is filled, so the same kind
 * must go to both functions. The changed products come back in the form the record builder takes.
 */
#include "pos/catalogue/MarketplaceUpdates.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

// As the sale's stock update gives a quantity: a FLOAT holds seven digits.
QString QuantityText(const QVariant& pValue) { return QString::number(pValue.toDouble(), 'g', 7); }

QString PriceText(const QVariant& pValue) { return platform::Currency::FromVariant(pValue).ToString(); }

}  // namespace

QString MarketplaceRequest(const QString& pKind) {
  if (pKind == QLatin1String("qty")) return QStringLiteral("Update_Product_Stock");
  if (pKind == QLatin1String("price")) return QStringLiteral("Update_Product_Price");
  // Both status kinds share one request; the record's Status of "1" or "0" tells them apart.
  if (pKind == QLatin1String("active") || pKind == QLatin1String("notactive"))
    return QStringLiteral("Update_Product_Variantstatus");
  return {};
}

TProductArray MarketplaceRecords(const QString& pKind, const QList<RMarketplaceProduct>& pProducts,
                                 const std::function<QString(int)>& pSkuOf) {
  TProductArray records;
  for (const RMarketplaceProduct& p : pProducts) {
    const QString sku = pSkuOf(p.ProductID);
    // Checked before a record is made, so the result can be shorter than the input and positions
    // need not match.
    if (sku.isEmpty()) continue;
    RProductRecord r;
    // An unknown kind still gives records, holding the SKU alone, while its request name is empty.
    if (pKind == QLatin1String("qty"))
      r.QTY = QuantityText(p.Quantity);
    else if (pKind == QLatin1String("price"))
      r.Price = PriceText(p.RetailPrice);
    else if (pKind == QLatin1String("active"))
      r.Status = QStringLiteral("1");
    else if (pKind == QLatin1String("notactive"))
      r.Status = QStringLiteral("0");
    r.SKU = sku;
    records.append(r);
  }
  return records;
}

QList<RMarketplaceProduct> ProductsChangedOn(const QSqlDatabase& pDb, const QDate& pDay) {
  // The range includes the day's midnight and excludes the next: 5 March runs from 5 March 00:00
  // up to but not including 6 March 00:00, so its last fraction of a second counts. The pair is
  // bound twice, once for each date column.
  const QDateTime from(pDay, QTime(0, 0)), to(pDay.addDays(1), QTime(0, 0));
  // The union drops the second row of a product changed both ways that day.
  QSqlQuery q = ExecSql(pDb,
                        "select PRODUCTID, QUANTITY, RETAILPRICE from PRODUCT where LOGDATE >= ? and LOGDATE < ? "
                        "union select PRODUCTID, QUANTITY, RETAILPRICE from PRODUCT "
                        "where STOCKDATE >= ? and STOCKDATE < ? order by 1",
                        {from, to, from, to});
  QList<RMarketplaceProduct> products;
  while (q.next()) products.append({q.value(0).toInt(), q.value(1), q.value(2)});
  return products;
}

}  // namespace inventory
