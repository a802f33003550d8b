#pragma once
// The three computed columns of the "Product Report": a product's discount, its profit on the retail
// price and its markup on cost, each as the report prints it.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace analysis {

// Disc% of every product's "Discounted" row of page 0, by product; a product without one prints "0.00".
QHash<int, QString> StockAllDiscounts(const QSqlDatabase& db);
QString DiscLabelPrint(const QHash<int, QString>& discounts, int productId);
// Profit% and Markup%; `exclRetail` is the retail price without VAT and taxes, used unless the price is
// stored without VAT.
QString ProfitLabelPrint(platform::Currency retail, platform::Currency cost, const QString& vatInc,
                         platform::Currency exclRetail);
QString MarkupLabelPrint(platform::Currency retail, platform::Currency cost, const QString& vatInc,
                         platform::Currency exclRetail);

}  // namespace analysis
