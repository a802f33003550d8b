/*
 * Turns a finished sale or credit note into the records to be reported, one for each reported
 * line, all with the same header. BuildZRASale first refuses an exports line without a
 * destination, then gathers the rounding, then walks the lines once, sharing out the discount and
 * summing net amounts by class. Rounding and discount pool carry over from line to line, so the
 * line order shapes the result. Amounts leave as text, ready for SaleDocument.
 */
#include "pos/fiscal/ZRASale.h"

#include <QtCore/QLocale>
#include <cmath>

#include "pos/core/MoneyHelpers.h"
#include "pos/fiscal/ZRAItemMapping.h"

namespace {

// Fixed decimals, a full stop, halves away from zero, and never "-0.00".
QString Fixed(double pValue, int pDecimals) {
  const double scale = std::pow(10.0, pDecimals);
  // The nudge of 1e-7 lifts products that binary arithmetic leaves just under a half: 1.005 * 100
  // is 100.49999999999999, becomes about 100.5000001 and rounds to 101, which gives "1.01" and not
  // "1.00".
  double r = std::round(pValue * scale + (pValue >= 0 ? 1e-7 : -1e-7)) / scale;
  if (r == 0) r = 0;
  return QString::number(r, 'f', pDecimals);
}

QString Fixed(platform::Currency pValue, int pDecimals) { return pValue.Format(pDecimals); }

// The order is tied to classFields in BuildZRASale: entry 0 goes to taxAmtTot and entry c to
// classFields[c - 1], so "exports" at 3 lands in taxblAmtC1. A name added or moved here must move
// there too.
const char* const kClasses[] = {"turnover tax", "standard", "mtv", "exports", "zero-rated po",
                                "zero-rated", "exempted", "reverse vat", "disbursement"};

QString PkgUnit(const RProductDetails& l) {
  if (!l.P_SIZE.isEmpty()) return l.P_SIZE;
  if (l.U_Array == QLatin1String("kg")) return QStringLiteral("P/KG");
  if (l.U_Array == QLatin1String("l")) return QStringLiteral("EACH");
  return QStringLiteral("EA");
}

QString QtyUnit(const RProductDetails& l) {
  if (l.U_Array == QLatin1String("kg")) return QStringLiteral("KG");
  if (l.U_Array == QLatin1String("l")) return QStringLiteral("L");
  return QStringLiteral("BE");
}

}  // namespace

bool ZRAReportedLine(const RProductDetails& pLine) {
  return pLine.Q_Array != 0 && pLine.P_NameArray.toLower() != QLatin1String(kNameRounding);
}

std::optional<TPosLinesZRA> BuildZRASale(const RZRASaleSource& s, QString& pRefusal) {
  bool exports = false;
  for (const RProductDetails& l : s.Lines)
    exports = exports || (ZRAReportedLine(l) && l.P_VAT_Rate == QLatin1String("exports"));
  if (exports && s.Currency.CountryCode.trimmed().isEmpty()) {
    pRefusal = QString::fromLatin1(kZRANoDestination);
    return std::nullopt;
  }

  // The rounding keeps its sign: a rounding of +0.03 raises the first line, -0.05 lowers it.
  double rounding = 0;
  for (const RProductDetails& l : s.Lines)
    if (l.Q_Array != 0 && l.P_NameArray.toLower() == QLatin1String(kNameRounding)) rounding += l.P_RealRetail * l.Q_Array;

  double pool = s.DiscountTotal.ToDouble();
  double sums[std::size(kClasses)] = {};
  QList<R_ZambiaZRA_POS_Items> items;
  for (const RProductDetails& l : s.Lines) {
    if (!ZRAReportedLine(l)) continue;
    const int q = std::abs(l.Q_Array);
    // A weighed line's unit is its pack: the price for its weight; it reports the weight it sold.
    const double unit = l.IsWeighed() ? l.P_WTotalArray : l.P_RealRetail;
    const double qty = l.IsWeighed() ? l.Q_Array * std::fabs(l.P_WeightArray) : double(l.Q_Array);
    const double amount = money::DiscountedInclVat(unit, l.P_Discount, q, s.TotalRate);
    // The sale discount is shared out up to each line's own amount, so the lines add up to the total.
    double share = 0;
    if (pool > 0) {
      // With a discount of 30 and lines of 20 and 50, the first takes 20 and reports 0, the second
      // takes the remaining 10 and reports 40.
      share = std::min(pool, amount);
      pool -= share;
    }
    const double total = amount + rounding - share;
    double taxable = total, vat = 0;
    if (l.P_SoldWith_VAT_Array.isEmpty() || l.P_SoldWith_VAT_Array == QLatin1String("yes")) {
      taxable = money::ExclVat(money::DiscountedInclVat(unit, l.P_Discount, 1, s.TotalRate), q, s.TotalRate) -
                money::ExclVat(share - rounding, 1, s.TotalRate);
      // VAT is the remainder, so net and VAT add up to the line total whatever ExclVat rounds.
      vat = total - taxable;
    }
    // Used up by the first reported line; left in place it would be added again to each later one.
    rounding = 0;
    for (std::size_t c = 0; c < std::size(kClasses); ++c)
      if (l.P_VAT_Rate == QLatin1String(kClasses[c])) sums[c] += taxable;

    R_ZambiaZRA_POS_Items it;
    it.itemCd = l.P_SCode;
    it.itemNm = l.P_DescArray;
    it.pkgUnitCd = PkgUnit(l);
    it.qtyUnitCd = QtyUnit(l);
    it.qty = Fixed(qty, 2);
    // A weighed line with a weight of 0 has quantity 0 and would divide by zero.
    it.prc = Fixed(qty == 0 ? 0 : (taxable + vat) / qty, 4);
    // Multiplies the rounded texts so that the reported quantity times the reported price gives
    // the amount: a total of 10 for 3 pieces has prc 3.3333 and splyAmt 9.9999, not 10.0000.
    it.splyAmt = Fixed(it.qty.toDouble() * it.prc.toDouble(), 4);
    it.dcRt = QStringLiteral("0.0");
    it.dcAmt = qty < 0 ? it.splyAmt : QStringLiteral("0.0");
    it.vatCatCd = ZRA_GetVATType(l.P_VAT_Rate);
    it.vatTaxblAmt = Fixed(taxable, 4);
    it.vatAmt = Fixed(vat, 4);
    it.totAmt = it.splyAmt;
    items.append(it);
  }

  R_ZambiaZRA_Submit_Header h;
  h.rfdRsnCd = s.CreditFlag ? QStringLiteral("07") : QString();
  const QString credited = s.CreditedReceiptNo.trimmed();
  h.orgInvcNo = s.CreditFlag && !credited.isEmpty() ? credited : QStringLiteral("0");
  h.cisInvcNo = QString::number(s.OpenTableId);
  h.custTpin = s.ClientAccNumber.trimmed().isEmpty() ? QStringLiteral("1000000000") : s.ClientAccNumber.trimmed();
  h.custNm = s.CompanyName;
  h.rcptTyCd = s.CreditFlag ? QStringLiteral("R") : QStringLiteral("S");
  h.pmtTyCd = s.PaymentKind == QLatin1String("C")   ? QStringLiteral("01")
              : s.PaymentKind == QLatin1String("D") ? QStringLiteral("02")
                                                    : QStringLiteral("07");
  h.invDate = s.InvDate;
  const platform::Currency net = s.TheTotalSales - s.DiscountTotal;
  const bool hasVat = s.Table_Vat > platform::Currency();
  h.TotalInc = Fixed(net, 2);
  h.exclTotal = Fixed(hasVat ? net - s.Table_Vat : net, 4);
  h.VATTotal = Fixed(hasVat ? s.Table_Vat : platform::Currency(), 4);
  h.VATPer = QString::number(s.Per_Vat, 'g', QLocale::FloatingPointShortest);
  h.invcAdjustReason = s.CreditFlag ? s.CreditReason : QString();
  h.taxAmtTot = Fixed(sums[0], 2);
  QString* classFields[] = {&h.taxblAmtA, &h.taxblAmtB, &h.taxblAmtC1, &h.taxblAmtC2,
                            &h.taxblAmtC3, &h.taxblAmtD, &h.taxblAmtRvat, &h.taxblAmtE};
  for (std::size_t c = 1; c < std::size(kClasses); ++c) *classFields[c - 1] = Fixed(sums[c], 2);
  h.currencyTyCd = s.Currency.TheCode;
  h.exchangeRt = Fixed(s.Currency.TheRate, 2);
  h.destnCountryCd = exports ? s.Currency.CountryCode : QString();

  TPosLinesZRA lines;
  for (const R_ZambiaZRA_POS_Items& it : items) {
    R_ZambiaZRA_POS e;
    e.TranHeader = h;
    e.PosItems = it;
    lines.append(e);
  }
  // A sale whose lines are all rounding or quantity 0 yields an empty list, which is not a
  // refusal; nullopt is kept for that.
  return lines;
}
