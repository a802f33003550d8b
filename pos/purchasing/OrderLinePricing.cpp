/*
 * Turns the typed texts and stored figures of an order line into unit costs, unit VAT and document
 * totals. PackUnitCost, TotalUnitCost, CalcCostAndVAT and ProcessTotals read their texts through
 * EntryNumber, whose empty result lets each pick its own fallback: no answer, a default or an
 * outcome code. CalcCostAndVAT chains NetUnitCost and UnitVat and rewrites the caller's entry in
 * place. Nothing is kept between calls.
 */
#include "pos/purchasing/OrderLinePricing.h"

#include "platform/Numbers.h"
#include "pos/stockservices/PriceArithmetic.h"

namespace purchasing {

namespace {

// The VAT the store's rates add to an amount.
Currency VatOf(Currency pAmount, double pTaxPercent) {
  return pAmount * Currency::FromDouble(pTaxPercent) / Currency(100);
}

Currency Units(double pQty) { return Currency::FromDouble(pQty); }

}  // namespace

std::optional<double> EntryNumber(const QString& pText) {
  if (pText.trimmed().isEmpty()) return std::nullopt;
  return platform::Number(pText);
}

std::optional<double> LineNumber(const QString& pText) {
  QString t = pText;
  // Only the plain space is removed, wherever it stands, so "1 250" is read as "1250".
  t.remove(QLatin1Char(' '));
  if (t.isEmpty()) return 0.0;
  return platform::Number(t);
}

Currency NetUnitCost(Currency pUnitCost, double pDiscPercent) {
  return Currency::FromDouble(stock::GetDiscountP_excl(pUnitCost.ToDouble(), pDiscPercent, 1));
}

Currency UnitVat(Currency pNet, double pQty, double pTaxPercent) {
  const Currency qty = Units(pQty == 0 ? 1 : pQty);
  // A tiny quantity such as 0.00001 is not 0 as a double but can be zero as Currency; this test
  // keeps the division below from meeting it.
  if (qty.IsZero()) return Currency();
  // A net cost of 10 for 3 units at 16 percent gives 30, then 4.8 VAT, then 1.6 per unit.
  return (VatOf(pNet * qty, pTaxPercent) / qty).Rounded(4);
}

std::optional<Currency> PackUnitCost(const QString& pPackPrice, const QString& pPackSize) {
  const std::optional<double> price = EntryNumber(pPackPrice), size = EntryNumber(pPackSize);
  if (!price || !size || *price == 0 || *size == 0) return std::nullopt;
  return (Currency::FromDouble(*price) / Units(*size)).Rounded(4);
}

std::optional<Currency> TotalUnitCost(const QString& pTotal, const QString& pQty) {
  const std::optional<double> total = EntryNumber(pTotal), qty = EntryNumber(pQty);
  if (!total || !qty || *total == 0 || *qty == 0) return std::nullopt;
  return (Currency::FromDouble(*total) / Units(*qty)).Rounded(4);
}

TCalcOutcome CalcCostAndVAT(REntryPrices& e, const QString& pVATInc, bool pOrderTotalTyped, double pTaxPercent) {
  // This comes before the cost is looked at, so a blank VAT becomes "0" even when BlankCost is
  // returned.
  if (e.UnitVat.trimmed().isEmpty()) e.UnitVat = QStringLiteral("0");
  if (e.UnitCost.trimmed().isEmpty()) {
    e.UnitCost = QStringLiteral("0");
    return TCalcOutcome::BlankCost;
  }
  std::optional<double> cost = EntryNumber(e.UnitCost);
  if (!cost) {
    e.UnitCost = QStringLiteral("0");
    cost = 0.0;
  }
  if (e.Disc.trimmed().isEmpty()) e.Disc = QStringLiteral("0");
  const std::optional<double> disc = EntryNumber(e.Disc);
  if (!disc) return TCalcOutcome::BadDiscount;
  const Currency unitCost = Currency::FromDouble(*cost);
  const Currency net = NetUnitCost(unitCost, *disc);

  std::optional<double> qty = EntryNumber(e.Qty);
  if (!qty) {
    e.Qty = QStringLiteral("1");
    qty = 1.0;
  }
  // A typed 0 counts as 1 in the sums only; e.Qty keeps the buyer's text.
  if (*qty == 0) qty = 1.0;
  std::optional<double> pack = EntryNumber(e.PackSize);
  if (!pack || *pack == 0) pack = 1.0;

  e.UnitVat = pVATInc != QLatin1String("no") ? UnitVat(net, *qty, pTaxPercent).Format(4) : QStringLiteral("0");
  // With cost 10, discount 10, quantity 2 and pack size 12 the total is 240, while the VAT above
  // is worked out on 9.
  if (!pOrderTotalTyped) e.OrderTotal = (Units(*qty) * Units(*pack) * unitCost).Rounded(4).Format(4);
  return TCalcOutcome::Done;
}

Currency LineOrderTotal(double pQty, std::optional<double> pCaseSize, Currency pUnitCost) {
  const double pack = pCaseSize && *pCaseSize != 0 ? *pCaseSize : 1;
  return Units(pQty) * Units(pack) * pUnitCost;
}

Currency CostDifferencePercent(Currency pUnitCost, Currency pCurrentCost) {
  if (pCurrentCost.IsZero()) return Currency();
  // The larger cost comes first, so the result has no sign: 8 and 12 against a current 10 both
  // give 20.
  const Currency diff = pUnitCost > pCurrentCost ? pUnitCost - pCurrentCost : pCurrentCost - pUnitCost;
  return (diff / pCurrentCost * Currency(100)).Rounded(2);
}

RProcessTotals ProcessTotals(const QList<RProcessLine>& pLines, const QString& pExpense, const QString& pDiscount,
                             double pTaxPercent) {
  RProcessTotals t;
  for (const RProcessLine& l : pLines) {
    const Currency units = Units(l.Qty) * Units(l.CaseSize > 0 ? l.CaseSize : 1);
    t.CostExcl += (l.UnitCost * units).Rounded(4);
    t.Vat += (l.ItemVat * units).Rounded(4);
  }
  const Currency expense = Currency::FromDouble(EntryNumber(pExpense).value_or(0));
  const Currency discount = Currency::FromDouble(EntryNumber(pDiscount).value_or(0));
  // Lines of cost 100 and VAT 16, with expense 20 and discount 5 at 16 percent, add 2.4 here and
  // reach a total of 133.4. A discount above the expense lowers the VAT.
  t.Vat += VatOf(expense - discount, pTaxPercent);
  t.Total = t.Vat + t.CostExcl + expense - discount;
  return t;
}

}  // namespace purchasing
