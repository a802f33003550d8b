#pragma once
// The price arithmetic of a purchase-order line as the buyer types it, without a window: a pack price
// turned into a unit cost, an item order total turned back into one, the line discount, the VAT of one
// unit at the store's rates, the entry's own recalculation (CalcCostAndVAT) and the totals of the lines
// grid and of the processing page. Money is Currency throughout; the entry's texts are read with "." as
// the decimal point.

#include <QtCore/QList>
#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"

namespace purchasing {

using platform::Currency;

// The unit cost after pDiscPercent off: the cost itself for no discount, else the cost rounded to six
// places less the discount, rounded to six places again (to four, as Currency holds it).
Currency NetUnitCost(Currency pUnitCost, double pDiscPercent);

// The VAT on one net unit of a line of pQty units at pTaxPercent (the store's VAT and both further taxes
// together): the VAT of net x quantity, divided by the quantity, four decimals. A quantity of 0 counts 1.
Currency UnitVat(Currency pNet, double pQty, double pTaxPercent);

// A pack price over its pack size; nullopt (the unit cost stays as it is) when either is blank, not a
// number or 0.
std::optional<Currency> PackUnitCost(const QString& pPackPrice, const QString& pPackSize);
// An item order total typed for pQty units; nullopt when either is blank, not a number or 0.
std::optional<Currency> TotalUnitCost(const QString& pTotal, const QString& pQty);

// The entry's price fields as typed ("Unit Cost", "Disc%", "Quantity", "Pack Size", "VAT",
// "Item Order Total").
struct REntryPrices {
  QString UnitCost, Disc, Qty, PackSize, UnitVat, OrderTotal;
};

enum class TCalcOutcome {
  Done,
  BlankCost,    // "Unit Cost" was blank: it became "0" and nothing else changed
  BadDiscount,  // "Disc%" is not a number: "Discount value is not correct", VAT and total unchanged
};

// The entry's recalculation: empty "VAT" and "Disc%" become "0", a blank or non-numeric unit cost "0", a
// blank or non-numeric quantity "1". The unit VAT is that of the discounted unit cost unless pVATInc is
// "no" ("0" then); the item order total is quantity x pack size x the unit cost as typed (before the
// discount), unless the buyer is typing the total itself (pOrderTotalTyped). A pack size that is blank, 0
// or not a number counts 1, as does a quantity of 0.
TCalcOutcome CalcCostAndVAT(REntryPrices& pEntry, const QString& pVATInc, bool pOrderTotalTyped, double pTaxPercent);

// The typed number, or nullopt for blank and non-numeric text.
std::optional<double> EntryNumber(const QString& pText);
// A number of the line writer: trimmed with inner blanks removed, blank as 0; nullopt when it is not a number.
std::optional<double> LineNumber(const QString& pText);

// --- The lines grid of the create page ---
// A line's "Order Total": quantity x pack (an empty or zero pack counts 1) x unit cost.
Currency LineOrderTotal(double pQty, std::optional<double> pCaseSize, Currency pUnitCost);
// "% Diff": how far the ordered unit cost lies from the product's current cost, in percent of it, two
// decimals; 0 when the product has no cost.
Currency CostDifferencePercent(Currency pUnitCost, Currency pCurrentCost);

// --- The processing page ---
struct RProcessLine {
  double Qty = 0;
  double CaseSize = 0;  // 0 or less counts 1
  Currency UnitCost;
  Currency ItemVat;
};
struct RProcessTotals {
  Currency CostExcl;  // "Cost excl VAT"
  Currency Vat;       // "VAT"
  Currency Total;     // "Total incl VAT"
};
// The lines' cost and VAT, and one expense less a discount ("Value excl", "Discount excl": blank or not a
// number counts 0) with the VAT of that difference at pTaxPercent.
RProcessTotals ProcessTotals(const QList<RProcessLine>& pLines, const QString& pExpense, const QString& pDiscount,
                             double pTaxPercent);

}  // namespace purchasing
