/*
 * Keeps one product's price fields consistent after an edit, using two working doubles, Curr1 for
 * the cost and Curr2 for the retail, and writing results back as text in Fields. An edit step
 * parses the typed text, stores a working price, and then derives the dependent values through
 * setretail, set_retail_details or Set_costDetails. RefreshProfit and SetMaxD read the working
 * prices and not the cost and retail texts, so a step must store Curr1 and Curr2 before calling
 * them. Refused input mostly leaves an entry in Notes, and the boolean results tell the caller
 * whether the step was accepted.
 */
#include "pos/stockservices/PanelPrices.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/Exception.h"
#include "shared/GlobalFunctionsU.h"

namespace stock {

using platform::Currency;

namespace {

const QString kMarkupNotReal = QStringLiteral("Only enter real values for Markup");
const QString kMinMarkupNotReal = QStringLiteral("Only enter real values for Min Markup");

// Whole-number division rounded down and up, for either sign.
__int128 FloorDiv(__int128 a, __int128 b) {
  // Division in C++ truncates toward zero, so the quotient is one too high when there is a
  // remainder and the signs differ: -7 / 2 gives -3, and the decrement makes it -4.
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
__int128 CeilDiv(__int128 a, __int128 b) { return -FloorDiv(-a, b); }

}  // namespace

std::optional<double> PriceNumber(const QString& text) { return TextToFloat(text); }

// The exact decimal parse goes first so that ordinary amounts never pass through a double;
// TextToFloat only gets the texts that Currency::Parse refuses.
std::optional<Currency> PriceCurrency(const QString& text) {
  if (const std::optional<Currency> c = Currency::Parse(QStringView(text).trimmed())) return c;
  const std::optional<double> v = TextToFloat(text);
  if (!v) return std::nullopt;
  try {
    return Currency::FromDouble(*v);
  } catch (const std::exception&) {
    return std::nullopt;  // beyond money's range
  }
}

// Rounding to four decimals first absorbs binary noise: 2.34499999 counts as 2.345 before it is
// cut to two decimals.
QString RetailText(double value) { return FormatFixed(RoundTo(value, 4), 2); }

QString GetRetailFromGP(Currency GP, Currency Cost) {
  // This exit must come before the division below, whose divisor 10^6 - G would be zero at 100 %
  // and negative above it.
  if (GP >= Currency(100)) return Cost.Format(2);
  // With a = A cents, c = C / 10^4 and GP = G / 10^4: (a - c) / a >= GP / 100 is A (10^6 - G) >= 10^4 C.
  const __int128 C = Cost.Raw();
  const __int128 G = GP.Raw();
  // For a cost of 10.00 and a GP of 30, C is 100000 and G is 300000, so 10^9 / 700000 = 1428.57 is
  // rounded up to 1429 cents, or 14.29. Rounding down would miss the requested GP.
  const __int128 needed = CeilDiv(__int128(10000) * C, __int128(1000000) - G);
  // The first whole cent strictly above the cost. It decides at a GP of 0: a cost of 10.00 needs
  // 1000 cents, but this gives 1001, so the price is 10.01.
  const __int128 aboveCost = FloorDiv(C, 100) + 1;
  const __int128 cents = std::max(needed, aboveCost);
  const __int128 raw = cents * 100;
  // The range is tested while the value still has 128 bits, because the cast to int64_t below
  // would silently change a larger one. ProfitPerEdited turns the exception into a note.
  if (raw > INT64_MAX || raw < INT64_MIN)
    throw std::overflow_error("The retail price for that GP % is too large");
  return Currency::FromRaw(int64_t(raw)).Format(2);
}

QString CostCaption(const QString& vatFlag, bool avgCost) {
  if (vatFlag == QLatin1String("yes")) return avgCost ? QStringLiteral("Avg Cost Excl") : QStringLiteral("Cost Excl");
  return avgCost ? QStringLiteral("Avg Cost Price") : QStringLiteral("Cost Price");
}

// Curr1 is held without VAT while the retail of a "yes" product includes it, so VAT is added here
// to make the two comparable. VatRegistered plays no part.
double TPanelPrices::BaseCost() const {
  return VatFlag() == QLatin1String("yes") ? Settings.Rates.Incl(fPanel.Curr1) : fPanel.Curr1;
}

QString TPanelPrices::Markup() const {
  return Get_Markup(fPanel.Curr2, fPanel.Curr1, VatFlag(), Settings.Rates, Settings.VatRegistered);
}

void TPanelPrices::RefreshProfit() {
  try {
    // Both fields are assigned only after the call has succeeded, so an exception cannot leave a
    // new amount beside an old percentage.
    const RProfit p =
        SetProfitEdit(VatFlag(), Fields.Disc, fPanel.Curr2, fPanel.Curr1, Settings.Rates, Settings.VatRegistered);
    Fields.Profit = p.ProfAns;
    Fields.ProfitPer = p.ProfPerAns;
  } catch (const platform::Exception&) {
    // A discount that is no number leaves the profit as it was.
  }
}

bool TPanelPrices::setretail() {
  const QString typed = Fields.MarkUp.trimmed();
  if (typed.isEmpty()) return true;
  const std::optional<double> markup = PriceNumber(typed);
  if (!markup) {
    Note(RPriceNote::Plain, kMarkupNotReal);
    return false;
  }
  const double m = *markup / 100;
  const double cost = fPanel.Curr1;
  // With a cost of 100, a markup of 20 and VAT of 15 %, this branch gives 120 and the other two
  // give 138.
  if (VatFlag() != QLatin1String("yes")) fPanel.Curr2 = cost * (1 + m);
  else if (!Settings.VatRegistered) fPanel.Curr2 = Settings.Rates.Incl(cost) * (1 + m);
  else fPanel.Curr2 = Settings.Rates.Incl(cost * (1 + m));
  // The fields get rounded text while Curr2 keeps the unrounded price, which is what the profit
  // and the maximum discount are computed from.
  Fields.Retail = RetailText(fPanel.Curr2);
  Fields.InvoiceRetail = Fields.Retail;
  RefreshProfit();
  SetMaxD(false);
  return true;
}

// One of markup and cost must give way when the retail moves: FixedCost derives the markup,
// otherwise the typed markup stays and the cost is derived. An unreadable markup returns early,
// leaving cost, profit and maximum discount as they were.
bool TPanelPrices::set_retail_details() {
  if (Settings.FixedCost) {
    Fields.MarkUp = Markup();
  } else {
    const std::optional<Currency> markup = PriceCurrency(Fields.MarkUp);
    if (!markup) {
      Note(RPriceNote::Plain, kMarkupNotReal);
      return false;
    }
    std::optional<Currency> retail = PriceCurrency(QString::number(fPanel.Curr2, 'f', 4));
    Fields.Cost = Get_Cost(retail.value_or(Currency()), *markup, VatFlag(), Settings.Rates);
    // The working cost is read back from the text just written, so later calculations use the same
    // cost that the clerk sees.
    fPanel.Curr1 = PriceCurrency(Fields.Cost).value_or(Currency()).ToDouble();
  }
  RefreshProfit();
  SetMaxD(false);
  return true;
}

// An unreadable cost returns false without a note, so the caller has to react to the result. An
// empty cost is accepted and leaves Curr1 at its last value.
bool TPanelPrices::Set_costDetails() {
  const QString typed = Fields.Cost.trimmed();
  if (typed.isEmpty()) return true;
  const std::optional<Currency> cost = PriceCurrency(typed);
  if (!cost) return false;
  fPanel.Curr1 = cost->ToDouble();
  // Needed even though setretail refreshes the profit too, because setretail returns before that
  // when the markup is empty or no number.
  RefreshProfit();
  if (Settings.FixedMarkup) {
    // The result is ignored on purpose of the flow here: a bad markup adds its note, but the new
    // cost is still accepted.
    setretail();
  } else {
    Fields.MarkUp = Markup();
    SetMaxD(false);
  }
  return true;
}

void TPanelPrices::SetMaxD(bool bypass) {
  if (!bypass && MAX_Defult_value >= 0) {
    // A default of 10 is shown as 9.99. A default of 0 counts as set, and the clamp keeps it at
    // 0.00 instead of -0.01.
    Fields.MaxDisc = FormatFixed(std::max(MAX_Defult_value - 0.01, 0.0), 2);
    return;
  }
  if (Fields.MinMarkUp.trimmed().isEmpty()) Fields.MinMarkUp = QStringLiteral("0");
  const std::optional<double> minimum = PriceNumber(Fields.MinMarkUp);
  if (!minimum) {
    Note(RPriceNote::Plain, kMinMarkupNotReal);
    return;
  }
  const double c = BaseCost();
  const double floor = c + c * *minimum / 100;
  const double r = RoundTo(fPanel.Curr2, 2);
  // The percentage by which the retail can drop before it reaches the floor price. With a cost of
  // 100, a minimum markup of 10 and a retail of 150 without VAT, the floor is 110, p is 26.67 and
  // the field shows 26.66. A zero retail is caught first to avoid dividing by it.
  const double p = r == 0 ? 0 : 100 - floor / r * 100;
  Fields.MaxDisc = FormatFixed(std::max(std::max(p, 0.0) - 0.01, 0.0), 2);
}

bool TPanelPrices::checkMaxDisc() {
  if (fPanel.Curr2 <= 0) return true;
  const std::optional<Currency> maxDisc = PriceCurrency(Fields.MaxDisc);
  if (!maxDisc) {
    Note(RPriceNote::Information, QStringLiteral("Please enter Max Allowed discount!"));
    return false;
  }
  // A zero discount passes before any comparison, so a retail that already lies below the cost is
  // not refused here.
  if (maxDisc->IsZero()) return true;
  const double d = maxDisc->ToDouble();
  // Both sides are rounded to cents, so that noise in the doubles cannot refuse a discount that
  // lands exactly on the cost.
  const double cost = RoundTo(BaseCost(), 2);
  const double lowest = RoundTo(fPanel.Curr2 - fPanel.Curr2 * d / 100, 2);
  if (cost > lowest) {
    Note(RPriceNote::Error, QStringLiteral("Max Allowed discount is more than the cost price!"));
    return false;
  }
  return true;
}

bool TPanelPrices::CostEdited() {
  fPanel.Changed();
  const bool ok = Set_costDetails();
  // Repeated because Set_costDetails can return without reaching it, for an empty or unreadable
  // cost or when setretail stops at the markup.
  SetMaxD(false);
  return ok;
}

void TPanelPrices::RetailEdited() {
  fPanel.Changed();
  fPanel.Curr2 = PriceCurrency(Fields.Retail).value_or(Currency()).ToDouble();
  set_retail_details();
  Fields.InvoiceRetail = Fields.Retail;
}

bool TPanelPrices::RetailKeyReleased() {
  fPanel.Curr2 = PriceCurrency(Fields.Retail).value_or(Currency()).ToDouble();
  if (fPanel.Curr2 >= 0) return false;
  VatClass = 1;
  fPanel.Curr1 = 0;
  Fields.Cost = QStringLiteral("0");
  return true;
}

void TPanelPrices::ProfitPerEdited() {
  if (Fields.ProfitPer.trimmed().isEmpty() || Fields.Cost.trimmed().isEmpty()) return;
  const std::optional<Currency> gp = PriceCurrency(Fields.ProfitPer);
  const std::optional<Currency> cost = PriceCurrency(Fields.Cost);
  if (!gp || !cost) {
    Note(RPriceNote::Plain, kMarkupNotReal);
    return;
  }
  QString base;
  try {
    base = GetRetailFromGP(*gp, *cost);
  } catch (const std::overflow_error& e) {
    Note(RPriceNote::Plain, QString::fromUtf8(e.what()));
    return;
  }
  double price = PriceCurrency(base).value_or(Currency()).ToDouble();
  // GetRetailFromGP works without VAT, so VAT goes on afterwards: 14.29 becomes about 16.43 at 15
  // %.
  if (VatFlag() == QLatin1String("yes") && Settings.VatRegistered) price = Settings.Rates.Incl(price);
  fPanel.Curr2 = price;
  Fields.Retail = RetailText(price);
  Fields.InvoiceRetail = Fields.Retail;
  // The GP % stays as typed; only the profit amount follows.
  const QString typed = Fields.ProfitPer;
  RefreshProfit();
  Fields.ProfitPer = typed;
  SetMaxD(false);
  Fields.MarkUp = Markup();
}

void TPanelPrices::MinMarkUpEdited() {
  if (!Fields.MinMarkUp.trimmed().isEmpty() && !PriceNumber(Fields.MinMarkUp)) {
    Note(RPriceNote::Plain, kMinMarkupNotReal);
    return;
  }
  if (Fields.MinMarkUp.trimmed().isEmpty()) Fields.MinMarkUp = QStringLiteral("0");
  SetMaxD(false);
}

bool TPanelPrices::MinMarkUpEnter() {
  if (Fields.MinMarkUp.trimmed().isEmpty()) Fields.MinMarkUp = QStringLiteral("0");
  const std::optional<double> minimum = PriceNumber(Fields.MinMarkUp);
  if (!minimum) {
    Note(RPriceNote::Plain, kMinMarkupNotReal);
    return false;
  }
  // Only empty fields are filled in: a retail or markup already present is kept, and the minimum
  // markup serves as the markup when there is none.
  if (Fields.Retail.trimmed().isEmpty()) {
    double price = fPanel.Curr1 * (1 + *minimum / 100);
    // Only a standard-rated product's price carries VAT.
    if (VatFlag() == QLatin1String("yes")) price += price * Settings.Rates.Vat / 100;
    fPanel.Curr2 = price;
    Fields.Retail = RetailText(price);
  }
  if (Fields.MarkUp.trimmed().isEmpty()) Fields.MarkUp = Fields.MinMarkUp;
  return true;
}

// The prices themselves stay; only the values that depend on the VAT flag are derived again.
void TPanelPrices::VatClassChanged() {
  fPanel.Changed();
  RefreshProfit();
  SetMaxD(false);
  Fields.MarkUp = Markup();
}

bool TPanelPrices::IncVat() {
  const std::optional<double> typed = PriceNumber(Fields.Retail);
  if (!typed) {
    Note(RPriceNote::Error, "'" + Fields.Retail + "' is not a valid floating point value");
    return false;
  }
  // The calculation starts from the field's text, so each press adds VAT once more: at 15 %, 100
  // becomes 115 and then 132.25.
  const double price = Settings.Rates.Incl(*typed);
  Fields.Retail = FormatFixed(price, 5);
  fPanel.Curr2 = price;
  fPanel.Changed();
  set_retail_details();
  Fields.InvoiceRetail = Fields.Retail;
  return true;
}

bool TPanelPrices::MaxDiscEnter() {
  if (Fields.MaxDisc.trimmed().isEmpty()) Fields.MaxDisc = QStringLiteral("0");
  if (!PriceNumber(Fields.MaxDisc)) {
    Note(RPriceNote::Plain, QStringLiteral("Only enter real values for max discount"));
    return false;
  }
  return true;
}

bool TPanelPrices::DiscEnter() {
  if (Fields.Disc.trimmed().isEmpty()) Fields.Disc = QStringLiteral("0");
  const std::optional<double> disc = PriceNumber(Fields.Disc);
  const std::optional<double> maxDisc = PriceNumber(Fields.MaxDisc);
  if (!disc || !maxDisc) {
    Note(RPriceNote::Plain, QStringLiteral("Only enter real values for discount and Max discount"));
    return false;
  }
  // A discount equal to the maximum is accepted.
  if (*disc > *maxDisc) {
    Note(RPriceNote::Plain, QStringLiteral("The discount is not alowed to be more than the max discount!"));
    return false;
  }
  return true;
}

}  // namespace stock
