#pragma once
// What a client has earned under the store's voucher rules: the client's purchases since the last loyalty
// discount of a kind, read in one grouped pass, measured against each rule. Plain store work, no window.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/promotions/PromotionRules.h"

struct RVoucher;

namespace loyalty {

// One product's quantities sold to the client since a date, less what earlier discount lines rewarded.
struct RVoucherRow {
  int ProductID = 0;
  QString ProductName;
  double Qty = 0;
  double Weight = 0;
};

// The client's spend-bucket figures of the client search.
struct RBucketFigures {
  double gSold = 0, gBucket = 0, gBucketVoucher = 0, g_BucketDiff = 0;
};

// The newest sale of the client that carried a line described `kind`; invalid when none.
QDateTime LastLoyaltyDate(const QSqlDatabase& db, int clientId, const QString& kind);
// The client's quantities per product sold after `since` (invalid: the whole history).
QList<RVoucherRow> VoucherTransactions(const QSqlDatabase& db, int clientId, const QString& kind,
                                       const QDateTime& since);
// The same quantities of kind "Loyalty Discount", read from the totals the store keeps per client as sales
// are written; nothing when they do not hold for `since` (another kind, a store without them).
std::optional<QList<RVoucherRow>> KeptVoucherTransactions(const QSqlDatabase& db, int clientId, const QString& kind,
                                                          const QDateTime& since);
// The product is of `category` (upper case), or was sold after `date` with a modifier of that category.
bool ProductInCategory(const QSqlDatabase& db, int productId, const QDateTime& date, const QString& category);
struct RProductPrices {
  platform::Currency Retail, Cost;
};
RProductPrices GetProductPrices(const QSqlDatabase& db, int productId);

// What the rule evaluation needs from outside: the group prices, the discounted amount of n units.
struct RVoucherEnv {
  std::function<void(int pid, double& w1, double& w2, double& w3)> GetWholesalePrice;
  std::function<double(double retail, double disc, double qty)> GetDiscountP;
};

// The entries the client has earned of `kind`; `lastDate` gets the last-discount date. Appends to (or, for
// a paying "Free Item" rule, replaces) `vouchers`. False when there are no rules (nothing read).
bool LoadVoucherDetail(const QSqlDatabase& db, const promotions::TComboArray& rules, int clientId,
                       const QString& kind, const RBucketFigures& bucket, const RVoucherEnv& env,
                       QList<RVoucher>& vouchers, QDateTime& lastDate);

}  // namespace loyalty
