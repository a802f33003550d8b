/*
 * Works out the discount, profit and markup texts of a stock report. Discounts are read in one
 * query into a hash that DiscLabelPrint looks up by product, while the two percentages come from
 * their arguments alone.
 */
#include "pos/analysis/StockAllU.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

using platform::Currency;

namespace analysis {

QHash<int, QString> StockAllDiscounts(const QSqlDatabase& db) {
  QHash<int, QString> out;
  QSqlQuery q = ExecSql(db, "select PRODUCTID, DISC from DISCOUNT where CAPTION = ? and PAGE = 0 order by DISCOUNTID",
                        {QStringLiteral("Discounted")});
  // The row with the lowest DISCOUNTID wins when a product has several, since later ones are
  // passed over.
  while (q.next())
    if (!out.contains(q.value(0).toInt())) out.insert(q.value(0).toInt(), Currency::FromVariant(q.value(1)).Format(2));
  return out;
}

QString DiscLabelPrint(const QHash<int, QString>& discounts, int productId) {
  return discounts.value(productId, QStringLiteral("0.00"));
}

QString ProfitLabelPrint(Currency retail, Currency cost, const QString& vatInc, Currency exclRetail) {
  // Only a price stored without VAT is taken as it stands.
  const bool inclusive = vatInc != QLatin1String("no");
  const Currency base = inclusive ? exclRetail : retail;
  const Currency profit = base - cost;
  // Retail 115, 100 without VAT, cost 80: a profit of 20 on 100 prints 20.00. A zero base never
  // reaches the division.
  const Currency percent =
      !profit.IsZero() && !retail.IsZero() && !base.IsZero() ? profit / base * Currency(100) : Currency();
  return percent.Format(2);
}

QString MarkupLabelPrint(Currency retail, Currency cost, const QString& vatInc, Currency exclRetail) {
  if (cost.IsZero()) return QStringLiteral("0.00");
  const Currency base = vatInc == QLatin1String("yes") ? exclRetail.Rounded(4) : retail;
  return ((base - cost) / cost * Currency(100)).Format(2);
}

}  // namespace analysis
