/*
 * Works out markup, cost and profit from a price, a cost and the tax rates handed in, keeping
 * nothing between calls. Typed text enters through TextToFloat, and StrToFloat turns its empty
 * answer into an exception. Get_Markup and SetProfitEdit first bring the price and the cost onto
 * the same VAT footing before comparing them, while Get_Cost runs a markup backwards.
 */
#include "pos/stockservices/PriceArithmetic.h"

#include <cmath>

#include "platform/Exception.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/GlobalFunctionsU.h"

namespace stock {

using platform::Currency;

double RTaxRates::Incl(double amount) const { return money::InclVat(amount, 1, Total()); }
double RTaxRates::Excl(double amount) const { return money::ExclVat(amount, 1, Total()); }

std::optional<double> TextToFloat(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

double StrToFloat(const QString& text) {
  if (const std::optional<double> v = TextToFloat(text)) return *v;
  throw platform::Exception("'" + text + "' is not a valid floating point value");
}

QString FormatFixed(double value, int decimals) {
  const double r = RoundTo(value, decimals);
  QString text = QString::number(r, 'f', decimals);
  // A value such as -0.001 can round to negative zero and print as "-0.00"; it still equals 0, so
  // the sign goes.
  if (text.startsWith('-') && r == 0) text.remove(0, 1);
  return text;
}

double GetDiscountP_excl(double cost, double Disc, double Qty) {
  if (Disc == 0) return cost * std::fabs(Qty);
  // The sign of Qty is dropped: -3 at 10.00 less 10 % gives 30 - 3 = 27, the same as 3 would.
  const double c = RoundTo(cost, 6) * std::fabs(Qty);
  return RoundTo(c - c * Disc / 100, 6);
}

double AddPerP(Currency Retail, double Per, int Qty) {
  const double r = Retail.ToDouble();
  if (Per == 0) return r * Qty;
  return RoundTo(Qty * (r + r * Per / 100), 2);
}

QString Get_Markup(double Retail_P, double Cost_P, const QString& Has_VAT, const RTaxRates& rates, bool vatRegistered) {
  double m = 0;
  if (Cost_P != 0) {
    if (Has_VAT != QLatin1String("yes")) {
      m = (Retail_P - Cost_P) / Cost_P * 100;
    } else if (vatRegistered) {
      m = (rates.Excl(Retail_P) - Cost_P) / Cost_P * 100;
    } else {
      // Cost 100 at 15 % becomes 115, so a price of 138 is a markup of 20.
      const double c = rates.Incl(Cost_P);
      m = (Retail_P - c) / c * 100;
    }
  }
  // Without this a price of 0 would come out as a markup of -100.
  if (Retail_P == 0) m = 0;
  return FormatFixed(m, 3);
}

QString Get_Cost(Currency Retail_P, Currency Mark_up, const QString& Has_VAT, const RTaxRates& rates) {
  if (Retail_P == Currency()) return QStringLiteral("0.000");
  Currency b = Has_VAT == QLatin1String("yes") ? Currency::FromDouble(rates.Excl(Retail_P.ToDouble())) : Retail_P;
  if (Mark_up != Currency()) {
    const double base = b.ToDouble();
    const double mu = Mark_up.ToDouble();
    // The same as base / (1 + mu / 100): 150 with a markup of 50 gives 150 - 150 * 50 / 150 = 100.
    b = Currency::FromDouble(base - base * mu / (mu + 100));
  }
  return b.Format(3);
}

RProfit SetProfitEdit(const QString& Has_Vat, const QString& Disc_S, double Retail_P, double Cost_P,
                      const RTaxRates& rates, bool vatRegistered) {
  const bool discounted = !Disc_S.trimmed().isEmpty();
  const double disc = discounted ? StrToFloat(Disc_S) : 0;
  const auto less = [&](double amount) {
    return discounted ? money::DiscountedInclVat(amount, disc, 1, rates.Total()) : amount;
  };
  double s = 0, p = 0;
  if (Has_Vat == QLatin1String("no")) {
    s = less(Retail_P);
    p = s - Cost_P;
  } else if (vatRegistered) {
    s = less(rates.Excl(Retail_P));
    p = s - Cost_P;
  } else {
    s = less(Retail_P);
    p = s - rates.Incl(Cost_P);
  }
  RProfit r;
  r.ProfAns = Currency::FromDouble(p).Format(2);
  // The percentage is of the selling amount, not the cost: 100 sold at cost 80 gives 20.00. A
  // selling amount of 0 would divide by zero.
  r.ProfPerAns = (p == 0 || s == 0) ? QStringLiteral("0.00") : Currency::FromDouble(p / s * 100).Format(2);
  if (Retail_P == 0) r.ProfAns = r.ProfPerAns = QStringLiteral("0");
  return r;
}

}  // namespace stock
