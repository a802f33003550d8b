#pragma once
// The store rows product entry reads: the product, its supplier link, its remaining orders, specials,
// discounts, links, location prices and quantities, its item code, the pressed button. Each read takes
// only the rows it returns, by key or index, on the connection it is given; failures throw
// EDatabaseError.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "pos/entry/PriceResolution.h"

namespace entry {

// Yes/no columns hold "yes" and "no"; case and blanks do not matter.
bool IsYes(const QString& flag);
bool IsNo(const QString& flag);

// The PRODUCT row as product entry reads it.
struct RProductRow {
  RPriceProduct Price;
  QString ProductName;
  QString InvDescription;
  int AirTime = 0;
  double VolumeConstraint = 0;
  double CaseSize = 0;
  bool ModifierCost = false;
  QString Guid;
  QString OnHold;
  QString ExchangeItem;
  QString DisallowReturn;
  QString SoldNegative;
  double Quantity = 0;
  bool PLinkedFlag = false;
  QString SerialNumber;
  QString VatRate;  // ATT_3
  QString VATInc;
  QString Unit;
  QString Flavour;
  QString Size;
  double MinAmount = 0;  // -1 switches the margin test off; null counts as 0
  double Rrp1 = 0, Rrp2 = 0;
};
std::optional<RProductRow> ReadProductRow(const QSqlDatabase& db, int productId);

// What entering a product reads of the store, in one statement: the product row, its supplier link, its
// remaining orders, its standing and button discounts and the volume limit, each as the reads below give it.
struct RProductEntryRows {
  RProductRow Product;
  std::optional<int> Supplier;
  std::optional<double> OrdersRemaining;
  RDiscountRows Discounts;
  double VolumeLimit = 0;
  // ReadSpecialRows would find a row for the product.
  bool AnySpecialRows = false;
};
std::optional<RProductEntryRows> ReadProductEntryRows(const QSqlDatabase& db, int productId,
                                                      const QString& buttonCaption, int page);

// SUPPLIERID of the product's first RELATEDSUPPP row.
std::optional<int> ReadSupplierLink(const QSqlDatabase& db, int productId);
// OR_REMAIN of the product's active ORDERSREMAIN row.
std::optional<double> ReadOrdersRemaining(const QSqlDatabase& db, int productId);
// The special-price rows the product can be sold under (see RSpecialRows).
RSpecialRows ReadSpecialRows(const QSqlDatabase& db, const QString& category, int specialId);
// The product's standing discount and the pressed button's.
RDiscountRows ReadDiscountRows(const QSqlDatabase& db, int productId, const QString& buttonCaption, int page);
// The discount of a button's DISCOUNT row, any product.
std::optional<double> ReadCaptionDiscount(const QSqlDatabase& db, const QString& caption, int page);
// The volume limit of the active INVCONSTRAINTS rows, 0 when there are none.
double ReadVolumeLimit(const QSqlDatabase& db);
// MAKETYPE of the product's first MAKE row; empty when it has none.
QString ReadFirstMakeType(const QSqlDatabase& db, int productId);

// A MAKE link listed on the invoice: the linked product and its own quantity.
struct RMakeLink {
  int ProductLink = 0;
  int Quantity = 0;
};
QList<RMakeLink> ReadListedLinks(const QSqlDatabase& db, int productId);

// The location's retail price of the product (the product's own when the location's is 0 or less), for a
// location that uses its own price; -1.00 when there is none.
platform::Currency ReadLocationPrice(const QSqlDatabase& db, const QString& location, int productId);
// The product's quantity at the location; 0 without a row.
double ReadLocationQty(const QSqlDatabase& db, const QString& location, int productId);
// True when any LOCATION row carries the name (any letter case).
bool LocationExists(const QSqlDatabase& db, const QString& location);
// The product's item code: "Stock C", else "Part N", "Bar C", "Cost C"; empty when none.
QString ReadStockCode(const QSqlDatabase& db, int productId);

// A BUTTONS row as the press reads it.
struct RButtonRow {
  int BID = 0;
  QString Name;
  int Page = 0;
  QString Caption;
  int ProductID = 0;
  bool SubMenu = false;
  int SubPageNum = 0;
  bool ListPrice = false;
  QString PriceLocation;
  QString QtyLocation;
  QString Hint;
  bool UserAccess = false;
};
// The row of the button name on the page (exact, case-sensitive), and the sub-menu row of the same.
std::optional<RButtonRow> ReadButton(const QSqlDatabase& db, const QString& name, int page);
std::optional<RButtonRow> ReadSubMenuButton(const QSqlDatabase& db, const QString& name, int page);
std::optional<RButtonRow> ReadButtonByBID(const QSqlDatabase& db, int bid);

// The price levels of a product for re-pricing a sale.
struct RPriceLevels {
  double RetailPrice = 0, Wholesale1 = 0, Wholesale2 = 0, Wholesale3 = 0, Rrp1 = 0, Rrp2 = 0, CostPrice = 0;
  QString Unit;
  bool PerBarcode = false;
  QString SelPerKilogram;
};
std::optional<RPriceLevels> ReadPriceLevels(const QSqlDatabase& db, int productId);

// Every SPECIALPRICECAT row, in key order.
QList<RSpecialWindow> ReadAllSpecialRows(const QSqlDatabase& db);

}  // namespace entry
