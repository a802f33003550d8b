#pragma once
// The price of one product for a sale, as a function of its inputs: the product row, the client's price
// category and discount, the price of the pressed button's location, the sale currency, the special-price
// windows, a value embedded in a scanned barcode and the clock. No database and no dialogs: the sales
// screen's entry (TCashForm::GetButtonAmmount) reads the rows and asks the questions around it; the
// tender and the tablet call it the same way.
//
// Prices and costs of the result are in the sale currency: every stored price is divided by the rate.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <array>
#include <optional>

#include "platform/Currency.h"

namespace entry {

// Client price categories; any other value prices at retail.
enum TPriceCat : int {
  kPriceRetail = 1,
  kPriceWholesale = 2,  // WHOLESALE
  kPriceOther = 3,      // OTHER
  kPriceOther2 = 4,     // OTHER2
  kPriceCostPlus = 5,   // cost plus the client's percentage, VAT added
  kPriceCost = 6,       // cost, VAT added
  kPriceNoCharge = 7,   // price and cost 0
};

// The name every screen and list shows for a client's price category, the same numbers the till prices
// by; "Not Set" for any other value (0, a missing category).
QString PriceCatName(int priceCat);

// The PRODUCT columns a price depends on.
struct RPriceProduct {
  int ProductID = 0;
  QString Categorie;
  double RetailPrice = 0;
  double WholeSale = 0;
  double Other = 0;
  double Other2 = 0;
  double CostPrice = 0;
  int SpecialID = 0;
  double SpecialPrice = 0;
  double SpecialCost = 0;
  bool AllowClientDisc = false;
  double MaxDiscount = 0;
  bool PerBarcode = false;
  QString SelPerKilogram;  // "yes": sold by weight or measure
  bool SoldByWeight() const { return SelPerKilogram.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }
  bool NotSoldByWeight() const { return SelPerKilogram.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0; }
};

// One SPECIALPRICECAT row: a window of dates, daily times or weekdays.
struct RSpecialWindow {
  int PriceSpecialID = 0;
  bool Active = false;
  QString Category;
  bool AllowOnly = false;  // "T": the category may be sold only inside the window
  bool SpecificDays = false;
  std::array<bool, 7> Days{};       // Monday first
  std::array<QTime, 7> DayStart{};  // MON_START .. SUN_START
  std::array<QTime, 7> DayEnd{};
  bool PerDaySpecial = false;
  QTime StartTime, EndTime;
  QDate StartDate, EndDate;
  bool LoyaltyInv = false;
  double LoyaltyInvDisc = 0;
  int LoyaltyDaysValid = 0;
};

// The rows a product's special can come from. A category restriction wins over the product's own
// special, which wins over an active loyalty-invoice offer.
struct RSpecialRows {
  std::optional<RSpecialWindow> LoyaltyOffer;         // first active row with LOYALTYINV
  std::optional<RSpecialWindow> CategoryRestriction;  // first row of the product's category with ALLOWONLY "T"
  std::optional<RSpecialWindow> ProductSpecial;       // the row of PRODUCT.SPECIALID
};

enum class TSpecialOutcome { None, Applied, Refused };

struct RSpecialCheck {
  TSpecialOutcome Outcome = TSpecialOutcome::None;
  std::optional<RSpecialWindow> Row;  // the row that decided
};

// Which row applies now and whether it applies, leaves the price or refuses the sale.
RSpecialCheck CheckSpecialWindow(const RSpecialRows& rows, const QDateTime& now);

// The DISCOUNT rows of the product: its standing discount ("Discounted", page 0) and the pressed
// button's (its caption and page).
struct RDiscountRows {
  std::optional<double> Standing;
  std::optional<double> Button;
};

struct RDiscountChoice {
  double Percent = 0;
  bool Discounted = false;
};

// The client's discount where the product allows it, else the product's DISCOUNT rows.
RDiscountChoice ChooseDiscount(const RPriceProduct& product, int priceCat, double clientDisc,
                               bool clientOverrideMaxDisc, const RDiscountRows& rows);

// A price or weight embedded in the scanned barcode.
struct RBarcodeValue {
  platform::Currency Value;  // a price, or for a weight the kilograms (1.250 kg is 1.2500)
  bool IsWeight = false;     // the scan's kind was "weight"
  bool Present() const { return !Value.IsZero(); }
};

struct RPriceInputs {
  RPriceProduct Product;
  int PriceCat = kPriceRetail;
  double ClientDisc = 0;            // percent
  platform::Currency LocationPrice;  // the button's location price; 0 or less means none
  double Rate = 1;                   // the sale currency's rate
  double TotalTaxRate = 15;          // VAT and both further taxes, percent, for the cost categories
  bool ClientOverrideMaxDisc = true;
  RDiscountRows Discounts;
  RSpecialRows Specials;
  RBarcodeValue Barcode;
  QDateTime Now;
};

struct RPriceResult {
  double Price = 0;  // unit selling price
  double Cost = 0;
  double Wholesale1 = 0, Wholesale2 = 0, Wholesale3 = 0;
  double Discount = 0;     // percent
  bool Discounted = false;
  TSpecialOutcome Special = TSpecialOutcome::None;
  bool LoyaltyOffer = false;  // the applied row carries a loyalty voucher
  double LoyaltyInvDisc = 0;
  int LoyaltyDaysValid = 0;
  bool SoldPerBarcode = false;
  // A product sold by weight: the weight and line total from its barcode; NeedsWeighing when none came.
  double Weight = 0;
  double WTotal = 0;
  bool NeedsWeighing = false;
};

// The price the client's category gives, before discount, special and barcode.
struct RCategoryPrice {
  double Price = 0, Cost = 0, Wholesale1 = 0, Wholesale2 = 0, Wholesale3 = 0;
};
RCategoryPrice CategoryPrice(const RPriceProduct& product, int priceCat, double clientDisc,
                             platform::Currency locationPrice, double rate, double totalTaxRate);

// The whole resolution. A refused special (Special == Refused) means the product may not be sold now.
RPriceResult ResolvePrice(const RPriceInputs& in);

// A rate of 0 or below would divide by nothing; it counts as 1.
inline double SafeRate(double rate) { return rate > 0 ? rate : 1; }

}  // namespace entry
