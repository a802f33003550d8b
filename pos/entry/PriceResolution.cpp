/*
 * Works out the price, cost and discount of one sale line from its inputs alone, with no state
 * kept between calls. ResolvePrice takes the category price, picks a discount, lets a special
 * replace the price or refuse the sale, and then handles barcodes and weighing. That order counts,
 * because a barcode is worked out on the price a special may have changed. The discount is only
 * reported in the result, not taken off the price.
 */
#include "pos/entry/PriceResolution.h"

#include <cmath>

#include "pos/core/MoneyHelpers.h"
#include "pos/stockservices/TimeWindows.h"

namespace entry {

namespace {

// A category price of 0 or less falls back to retail.
double Positive(double v, double fallback) { return v > 0 ? v : fallback; }

bool InWindow(const QTime& start, const QTime& end, const QDateTime& now) {
  return stock::Check_Time_InWindow(start, now.time(), end);
}

TSpecialOutcome WindowOutcome(bool inside, bool restricted) {
  if (inside) return TSpecialOutcome::Applied;
  return restricted ? TSpecialOutcome::Refused : TSpecialOutcome::None;
}

}  // namespace

RCategoryPrice CategoryPrice(const RPriceProduct& p, int priceCat, double clientDisc, platform::Currency locationPrice,
                             double rate, double totalTaxRate) {
  rate = SafeRate(rate);
  RCategoryPrice r;
  const double retail = p.RetailPrice / rate;
  r.Price = retail;
  r.Wholesale1 = p.WholeSale / rate;
  r.Wholesale2 = p.Other / rate;
  r.Wholesale3 = p.Other2 / rate;
  r.Cost = p.CostPrice / rate;
  // The location price replaces retail for every category; the categories 2 to 7 then win over it.
  if (locationPrice > platform::Currency()) r.Price = locationPrice.ToDouble() / rate;
  // The fallback for a missing wholesale price is retail, not the location price: wholesale 0,
  // retail 10 and rate 2 give 5.
  switch (priceCat) {
    case kPriceWholesale: r.Price = Positive(p.WholeSale, p.RetailPrice) / rate; break;
    case kPriceOther: r.Price = Positive(p.Other, p.RetailPrice) / rate; break;
    case kPriceOther2: r.Price = Positive(p.Other2, p.RetailPrice) / rate; break;
    case kPriceCostPlus: {
      // The client's percentage acts as a markup here: a cost of 8 with 25 percent gives 10 before
      // InclVat.
      const double price = money::InclVat(r.Cost * (1 + clientDisc / 100), 1, totalTaxRate);
      r.Price = price > 0 ? price : retail;
      break;
    }
    case kPriceCost: {
      // Converted like every other price of the sale.
      const double price = money::InclVat(r.Cost, 1, totalTaxRate);
      r.Price = price > 0 ? price : retail;
      break;
    }
    case kPriceNoCharge:
      r.Price = 0;
      r.Cost = 0;
      break;
    default: break;
  }
  return r;
}

RDiscountChoice ChooseDiscount(const RPriceProduct& product, int priceCat, double clientDisc,
                               bool clientOverrideMaxDisc, const RDiscountRows& rows) {
  RDiscountChoice d;
  if (clientDisc != 0 && product.AllowClientDisc && priceCat != kPriceCostPlus) {
    // A client discount above MaxDiscount is dropped, not capped, unless the client may override
    // the limit: 15 against a limit of 10 gives none, and the standing and button rows are not
    // tried either. Cost plus skips this block, as the percentage is already in its price.
    if (clientOverrideMaxDisc || product.MaxDiscount >= clientDisc) {
      d.Percent = clientDisc;
      d.Discounted = true;
    }
    return d;
  }
  if (rows.Standing) {
    d.Percent = *rows.Standing;
    d.Discounted = true;
  } else if (rows.Button) {
    d.Percent = *rows.Button;
    d.Discounted = true;
  }
  return d;
}

RSpecialCheck CheckSpecialWindow(const RSpecialRows& rows, const QDateTime& now) {
  RSpecialCheck check;
  const RSpecialWindow* row = nullptr;
  bool restricted = false;
  // Later assignments win: a category restriction beats a product special, which beats a loyalty
  // offer. If the winner is inactive the check ends without trying the next.
  if (rows.LoyaltyOffer) row = &*rows.LoyaltyOffer;
  if (rows.CategoryRestriction) {
    row = &*rows.CategoryRestriction;
    restricted = true;
  } else if (rows.ProductSpecial) {
    row = &*rows.ProductSpecial;
  }
  if (!row || !row->Active) return check;
  check.Row = *row;

  if (row->SpecificDays) {
    const int today = now.date().dayOfWeek();  // Monday 1 .. Sunday 7
    for (int day = 1; day <= 7; ++day) {
      // Index 0 of the day arrays is Monday. Finding today clears `restricted`, which leaves the
      // decision to that day's hours and AllowOnly.
      if (!row->Days[day - 1] || day != today) continue;
      restricted = false;
      check.Outcome = WindowOutcome(InWindow(row->DayStart[day - 1], row->DayEnd[day - 1], now), row->AllowOnly);
    }
    // A restricted category is not sold on a day the row does not name.
    if (restricted) check.Outcome = TSpecialOutcome::Refused;
    return check;
  }
  if (row->PerDaySpecial) {
    check.Outcome = WindowOutcome(InWindow(row->StartTime, row->EndTime, now), row->AllowOnly);
    return check;
  }
  const bool inside = stock::Check_Date_In_Window(row->StartDate, row->EndDate, now.date(), row->StartTime,
                                                  row->EndTime, now.time());
  check.Outcome = WindowOutcome(inside, row->AllowOnly);
  return check;
}

// A new category needs a case here and in CategoryPrice; without them it shows as "Not Set" and is
// priced like retail.
QString PriceCatName(int priceCat) {
  switch (priceCat) {
    case kPriceRetail: return QStringLiteral("Retail");
    case kPriceWholesale: return QStringLiteral("Wholesale 1");
    case kPriceOther: return QStringLiteral("Wholesale 2");
    case kPriceOther2: return QStringLiteral("Wholesale 3");
    case kPriceCostPlus: return QStringLiteral("Cost Plus %");
    case kPriceCost: return QStringLiteral("Cost");
    case kPriceNoCharge: return QStringLiteral("No Charge");
    default: return QStringLiteral("Not Set");
  }
}

RPriceResult ResolvePrice(const RPriceInputs& in) {
  const double rate = SafeRate(in.Rate);
  const RPriceProduct& p = in.Product;
  RPriceResult r;
  const RCategoryPrice c = CategoryPrice(p, in.PriceCat, in.ClientDisc, in.LocationPrice, rate, in.TotalTaxRate);
  r.Price = c.Price;
  r.Cost = c.Cost;
  r.Wholesale1 = c.Wholesale1;
  r.Wholesale2 = c.Wholesale2;
  r.Wholesale3 = c.Wholesale3;

  const RDiscountChoice d = ChooseDiscount(p, in.PriceCat, in.ClientDisc, in.ClientOverrideMaxDisc, in.Discounts);
  r.Discount = d.Percent;
  r.Discounted = d.Discounted;

  const RSpecialCheck special = CheckSpecialWindow(in.Specials, in.Now);
  r.Special = special.Outcome;
  // A refused sale returns with prices and discount filled, but barcode, weight and line total are
  // not worked out.
  if (special.Outcome == TSpecialOutcome::Refused) return r;
  if (special.Outcome == TSpecialOutcome::Applied) {
    // Zero means the special sets no price or cost of its own, so the category's value stays.
    if (p.SpecialPrice != 0) r.Price = p.SpecialPrice / rate;
    if (p.SpecialCost != 0) r.Cost = p.SpecialCost / rate;
    if (special.Row->LoyaltyInv) {
      r.LoyaltyOffer = true;
      r.LoyaltyInvDisc = special.Row->LoyaltyInvDisc;
      r.LoyaltyDaysValid = special.Row->LoyaltyDaysValid;
    }
  }

  // V: the embedded value in ten-thousandths. A price is in the till's own currency and is converted
  // like every other price; a weight is not money.
  const bool barcode = in.Barcode.Present() && p.PerBarcode;
  // A raw 12500 stands for 1.25; at rate 2 a price becomes 6250, while a weight stays 12500.
  const double v = in.Barcode.IsWeight ? double(in.Barcode.Value.Raw()) : double(in.Barcode.Value.Raw()) / rate;
  if (barcode && p.NotSoldByWeight()) {
    if (!in.Barcode.IsWeight) {
      // `ratio` is the quantity in ten-thousandths: 5.00 embedded at a unit price of 2.00 gives
      // 25000, that is 2.5 units, and a unit cost of 1.20 becomes 3.00. Price then holds the whole
      // embedded amount.
      const double ratio = r.Price == 0 ? 0 : std::round(v / r.Price);
      r.Cost = std::round(ratio * r.Cost) / 10000;
      r.Price = v / 10000;
    } else {
      r.Cost = std::round(v * r.Cost) / 10000;
      r.Price = v * r.Price / 10000;
    }
    r.SoldPerBarcode = true;
  }

  if (!p.SoldByWeight()) {
    r.WTotal = r.Price;
    return r;
  }
  if (!barcode) {
    r.NeedsWeighing = true;
    return r;
  }
  if (!in.Barcode.IsWeight) {
    r.WTotal = v / 10000;
    // Price remains the unit price here and the weight is derived from it: 5.00 at 2.00 gives 2.5.
    // The test avoids dividing by a zero price.
    if (r.Price != 0) {
      r.Weight = r.WTotal / r.Price;
      r.Cost *= r.Weight;
    }
  } else {
    r.WTotal = v * r.Price / 10000;
    if (r.Price != 0) {
      r.Cost = r.Cost * v / 10000;
      r.Weight = v / 10000;
    }
  }
  r.SoldPerBarcode = true;
  return r;
}

}  // namespace entry
