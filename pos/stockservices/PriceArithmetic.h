#pragma once
// Price, markup and profit arithmetic of the screens where prices are typed (the stock item editor, the
// invoice line, purchase orders, product discounts, the recipe editor): markup of a price over a cost, the
// cost for a wanted markup, profit and gross profit, and a discount or surcharge on an amount. Pure functions of their arguments; the main form's services
// (MainUnitStockPrices.cpp) pass its tax rates and the company's VAT registration.
//
// A retail price may include VAT. A VAT-registered company compares the retail price without VAT with
// the cost; a company that is not registered compares the retail price as it is with the cost plus VAT.
// Numbers are written with "." and no thousands separator.

#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"

namespace stock {

// The store's tax percentages: VAT and the two further taxes that go with it.
struct RTaxRates {
  double Vat = 15;
  double Tax = 0;
  double Tax2 = 0;
  double Total() const { return Vat + Tax + Tax2; }
  // The amount with all three added, and without them.
  double Incl(double amount) const;
  double Excl(double amount) const;
};

// The line cost after `Disc` percent off: cost x |Qty| untouched for no discount, else the cost rounded
// to six places times |Qty|, less the discount, rounded to six places (halves away from zero).
double GetDiscountP_excl(double cost, double Disc, double Qty);
// `Qty` x the amount with `Per` percent added, rounded to two places; no percentage: the plain product.
double AddPerP(platform::Currency Retail, double Per, int Qty);

// The markup of the price over the cost in percent, "0.000"; "0.000" for a price or a cost of 0. Only
// "yes" is a price with VAT.
QString Get_Markup(double Retail_P, double Cost_P, const QString& Has_VAT, const RTaxRates& rates, bool vatRegistered);
// The cost that gives the price that markup, "0.000": the price (without VAT for "yes") over
// 1 + markup / 100, in four-decimal steps; "0.000" for a price of 0.
QString Get_Cost(platform::Currency Retail_P, platform::Currency Mark_up, const QString& Has_VAT,
                 const RTaxRates& rates);

// The profit amount and the gross profit in percent of the selling amount, two decimals each ("0" and
// "0" for a price of 0). Everything but "no" is a price with VAT here. `Disc_S` blank: no discount; a
// text that is no number throws platform::Exception.
struct RProfit {
  QString ProfAns;
  QString ProfPerAns;
};
RProfit SetProfitEdit(const QString& Has_Vat, const QString& Disc_S, double Retail_P, double Cost_P,
                      const RTaxRates& rates, bool vatRegistered);

// Typed text read as a number ("." as the decimal point, blanks around allowed); nullopt for anything else.
std::optional<double> TextToFloat(const QString& text);
// The same, or platform::Exception "'text' is not a valid floating point value".
double StrToFloat(const QString& text);

// `value` rounded to `decimals` places (halves away from zero) and written with exactly that many; never
// "-0.00".
QString FormatFixed(double value, int decimals);

}  // namespace stock
