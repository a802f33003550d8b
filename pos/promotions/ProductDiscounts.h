#pragma once
// Standing discount percentages of products (DISCOUNT rows): the product-level row the back office sets,
// and the rows of sales-screen buttons, with the price arithmetic of the discount editor. No widgets;
// writers run inside the caller's transaction and throw EDatabaseError.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

namespace discounts {

// CAPTION of a product-level row (PAGE 0).
inline constexpr const char* kProductCaption = "Discounted";

struct RProductPrices {
  int ProductID = 0;
  QString Name;
  platform::Currency Retail, Cost;
  double MaxDiscount = 0;
};
std::optional<RProductPrices> ProductPrices(const QSqlDatabase& db, int productId);

struct RDiscountRow {
  int DiscountID = -1;
  int ProductID = 0;
  QString Caption;
  double Disc = 0;
  int Page = 0;
};
// The product-level row of the product; nullopt when it has none.
std::optional<RDiscountRow> FindProductDiscount(const QSqlDatabase& db, int productId);
// Sets the product-level percentage: updates the one row, or appends it with a new key.
void SetProductDiscount(const QSqlDatabase& db, int productId, double percent);
// Deletes row discountId (a button's row too); what was removed, or nullopt when it was gone.
std::optional<QString> DeleteDiscount(const QSqlDatabase& db, int discountId);

// The stored text of a percentage, four decimals ("12.5000").
QString DiscText(double percent);
// Retail less the percentage, to four decimals.
platform::Currency PriceAfterPercent(platform::Currency retail, double percent);
// The percentage a discounted price gives ("0.0000" text); nullopt when retail is 0.
std::optional<QString> PercentOfPrice(platform::Currency price, platform::Currency retail);
// The price the key pad's digits give: the last two digits are the cents ("1250" is 12.50).
platform::Currency PriceFromDigits(const QString& digits);

// Products that carry the item code (without case), not on hold, by name; at most 200.
QList<int> ProductsWithCode(const QSqlDatabase& db, const QString& code);

// Every discount row with its product, by product name.
extern const char* const kDiscountListSql;

}  // namespace discounts
