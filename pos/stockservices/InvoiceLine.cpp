/*
 * Turns the texts of one invoice line into numbers, works out cost, net, VAT and gross, and writes
 * the results back as text. The price steps settle the unit price first, then go through
 * CalcUnitPrice to the cost and on to Set_net_Vat_Gross for the totals. The steps share Fields and
 * report through Notes, Focus and Select, which nothing here clears, so messages add up over the
 * runs of one object.
 */
#include "pos/stockservices/InvoiceLine.h"

#include "platform/Numbers.h"
#include "pos/stockservices/PanelPrices.h"

using platform::Currency;

namespace stock {

namespace {

void ZeroWhenEmpty(QString& text) {
  if (text.trimmed().isEmpty()) text = QStringLiteral("0");
}

// A money amount as the totals show it: held to four decimals, written with two.
QString Money2(double value) {
  // The value passes through Currency first so that it is rounded as money; if PriceCurrency gives
  // nothing, the plain double is formatted instead.
  const std::optional<Currency> c = PriceCurrency(QString::number(value, 'f', 6));
  return FormatFixed(c ? c->ToDouble() : value, 2);
}

using platform::WholeNumber;

}  // namespace

QString PlainNumber(double value) {
  // Catches negative zero too, which would otherwise be written "-0".
  if (value == 0) return QStringLiteral("0");
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3".
  return QString::number(value, 'g', 15);
}

// Stops at the first bad entry. Net and Gross are written after the last check, so a false result
// leaves their earlier texts standing, while blank bonus and credit fields may already read "0"
// and some working values may be new.
bool TInvoiceLine::Set_net_Vat_Gross(bool Prom_Flag, bool UpDate_vat) {
  if (Fields.Qty.trimmed().isEmpty()) {
    if (Prom_Flag) Focus = TLineField::Qty;
    return false;
  }
  const std::optional<double> qty = TextToFloat(Fields.Qty);
  const QString pack = Fields.Bonus.trimmed();
  std::optional<double> quantity = qty;
  // A pack size written "0" means none; any other number multiplies, "0.0" too.
  if (qty && Settings.Restaurant && !pack.isEmpty() && pack != QLatin1String("0")) {
    const std::optional<double> size = TextToFloat(pack);
    // Quantity 3 with pack size 12 gives 36 units. An unreadable pack size leaves no quantity at
    // all, and the focus then goes to Qty.
    quantity = size ? std::optional<double>(*size * *qty) : std::nullopt;
  }
  if (!quantity) {
    if (Prom_Flag) Focus = TLineField::Qty;
    return false;
  }
  GQ_ans = *quantity;

  ZeroWhenEmpty(Fields.Bonus);
  const std::optional<double> bonus = TextToFloat(Fields.Bonus);
  if (!bonus) {
    if (Prom_Flag) {
      Note(RLineNote::Error, QStringLiteral("Use real values for bonus"));
      Focus = TLineField::Bonus;
    }
    return false;
  }
  GB_ans = *bonus;

  ZeroWhenEmpty(Fields.Credit);
  const std::optional<double> credit = TextToFloat(Fields.Credit);
  if (!credit) {
    if (Prom_Flag) {
      Note(RLineNote::Error, QStringLiteral("Use real values for credit outstanding"));
      Focus = TLineField::Credit;
    }
    return false;
  }
  GC_ans = *credit;

  // The bonus is checked on its own as well as through the quantity: -2 packs of -6 multiply to
  // 12, but the negative pack size still refuses the line.
  if (GQ_ans < 0 || GB_ans < 0 || GC_ans < 0) {
    Note(RLineNote::Error, QStringLiteral("Use positive values for Qty, Bonus and credit os"));
    return false;
  }

  // A blank cost counts as 0 and gives a net of 0; an unreadable one refuses the line without a
  // note.
  if (!Fields.Cost.trimmed().isEmpty()) {
    const std::optional<double> cost = TextToFloat(Fields.Cost);
    if (!cost) {
      if (Prom_Flag) Select = TLineField::Cost;
      return false;
    }
    Gcost_ans = *cost;
  } else {
    Gcost_ans = 0;
  }

  GVAT_ans = 0;
  if (!UpDate_vat && Settings.StandardRated) {
    ZeroWhenEmpty(Fields.Vat);
    const std::optional<Currency> vat = PriceCurrency(Fields.Vat);
    if (!vat) {
      if (Prom_Flag) {
        Note(RLineNote::Information, QStringLiteral("Enter real values for VAT"));
        Select = TLineField::Vat;
      }
      return false;
    }
    GVAT_ans = vat->ToDouble();
  }

  // Cost 10.5 times quantity 3 gives a net of "31.5". GNet_ans stays unrounded and feeds the VAT
  // below.
  GNet_ans = Gcost_ans * GQ_ans;
  Fields.Net = PlainNumber(GNet_ans);

  double gross = GNet_ans;
  const bool vatLine = Settings.SupplierVat && Settings.StandardRated;
  if (UpDate_vat) {
    if (vatLine) {
      gross = Settings.Rates.Incl(GNet_ans);
      // VAT is taken as the difference, so net and VAT add up to gross before rounding. Without a
      // VAT line it stays 0 and gross equals net.
      GVAT_ans = gross - GNet_ans;
    }
  } else if (vatLine) {
    gross = Settings.Rates.Incl(GNet_ans);
  } else if (!Settings.StandardRated) {
    GVAT_ans = 0;
  }
  Fields.Gross = Money2(gross);
  Fields.Vat = Money2(GVAT_ans);
  return true;
}

QString TInvoiceLine::Get_Korting() {
  if (Fields.Unit.trimmed().isEmpty() || Fields.Disc.trimmed().isEmpty()) return QStringLiteral("0");
  ZeroWhenEmpty(Fields.OtherCost);
  // An unreadable other cost is silently replaced by "0", whereas an unreadable unit price or
  // discount is reported below.
  if (!TextToFloat(Fields.OtherCost)) Fields.OtherCost = QStringLiteral("0");
  const std::optional<Currency> u = PriceCurrency(Fields.Unit), d = PriceCurrency(Fields.Disc),
                                o = PriceCurrency(Fields.OtherCost);
  if (!u || !d || !o) {
    Note(RLineNote::Confirmation, QStringLiteral("Only enter currency values for Unit Price and Disc%"));
    return QStringLiteral("0");
  }
  // Other cost joins the unit price before the discount is worked out, so the discount bears on
  // their sum.
  return PlainNumber(GetDiscountP_excl((*u + *o).ToDouble(), d->ToDouble(), 1));
}

void TInvoiceLine::CostFromUnitPrice() {
  if (!Fields.Disc.trimmed().isEmpty()) {
    Fields.Cost = Get_Korting();
    return;
  }
  if (Fields.OtherCost.trimmed().isEmpty()) {
    // The text is copied as typed, so "5.50" keeps its form.
    Fields.Cost = Fields.Unit;
    return;
  }
  const std::optional<double> u = TextToFloat(Fields.Unit), o = TextToFloat(Fields.OtherCost);
  // Unit 10 and other cost 2.5 give "12.5"; if either is unreadable, the unit text is passed on
  // for the totals to judge.
  Fields.Cost = u && o ? PlainNumber(*u + *o) : Fields.Unit;
}

void TInvoiceLine::CalcUnitPrice() {
  CostFromUnitPrice();
  // The result is not looked at: UnitPriceRan is set even when the totals were refused.
  Set_net_Vat_Gross(true, true);
  UnitPriceRan = true;
}

void TInvoiceLine::CaseToUnitPrice(bool casePriceTyped) {
  ZeroWhenEmpty(Fields.CaseSize);
  if (Fields.CaseQty.trimmed().isEmpty()) {
    Fields.CaseQty = QStringLiteral("0");
    Select = TLineField::CaseQty;
  }
  Fields.Qty = Fields.CaseQty;
  const std::optional<int> size = WholeNumber(Fields.CaseSize), count = WholeNumber(Fields.CaseQty);
  if (!size || !count) {
    Note(RLineNote::Error, QStringLiteral("Case size must be integer value"));
    Fields.Qty = QStringLiteral("0");
    return;
  }
  // Widened to 64 bits before multiplying, so two large whole numbers cannot overflow an int.
  const qint64 n = qint64(*size) * *count;
  if (casePriceTyped) {
    const std::optional<double> total = TextToFloat(Fields.CasePrice);
    if (!total) return;
    // A total of 120 for 10 cases of 6 gives 120 / 60 = "2.00000"; no items at all gives 0 instead
    // of a division by zero.
    Fields.Unit = FormatFixed(n == 0 ? 0 : *total / double(n), 5);
  }
  CalcUnitPrice();
  Set_net_Vat_Gross(false, true);
  if (!casePriceTyped) {
    const std::optional<double> q = TextToFloat(Fields.Qty), u = TextToFloat(Fields.Unit);
    if (q && u) Fields.CasePrice = PlainNumber(*q * *u);
  }
}

void TInvoiceLine::PackPriceToUnitPrice() {
  if (!Settings.Restaurant) return;
  ZeroWhenEmpty(Fields.Bonus);
  const std::optional<double> size = TextToFloat(Fields.Bonus);
  if (!size) {
    Note(RLineNote::Plain, QStringLiteral("Pack size must be a real number"));
    return;
  }
  ZeroWhenEmpty(Fields.Credit);
  const std::optional<double> price = TextToFloat(Fields.Credit);
  if (!price) {
    Note(RLineNote::Plain, QStringLiteral("Pack price must be a real number"));
    return;
  }
  // A blank pack size was turned into "0" above, so this also ends the step quietly for an empty
  // field, before the division.
  if (*size == 0) return;
  // Price 100 for a pack of 12 gives 8.333333, held as money and written "8.3333".
  const std::optional<Currency> unit = PriceCurrency(QString::number(*price / *size, 'f', 6));
  if (!unit) return;
  Fields.Unit = FormatFixed(unit->ToDouble(), 4);
  CalcUnitPrice();
}

void TInvoiceLine::VatTyped() {
  if (Fields.Net.trimmed().isEmpty()) Note(RLineNote::Warning, QStringLiteral("Enter Net price first"));
  const std::optional<double> net = TextToFloat(Fields.Net);
  if (!net) {
    Note(RLineNote::Error, QStringLiteral("Use real values for Net price"));
    Focus = TLineField::Net;
    return;
  }
  if (Fields.Vat.trimmed().isEmpty()) {
    // A blank VAT makes gross equal net and leaves GVAT_ans at its earlier value.
    Fields.Gross = FormatFixed(*net, 2);
    return;
  }
  const std::optional<double> vat = TextToFloat(Fields.Vat);
  if (!vat) {
    Note(RLineNote::Error, QStringLiteral("Use real values for VAT"));
    Focus = TLineField::Vat;
    return;
  }
  GVAT_ans = *vat;
  // Net 100 and a typed VAT of 15 give "115.00"; the rates play no part here.
  Fields.Gross = FormatFixed(*net + *vat, 2);
}

void TInvoiceLine::CalculateVat() {
  const std::optional<Currency> net = PriceCurrency(Fields.Net);
  if (!net) {
    Note(RLineNote::Information, QStringLiteral("Nett price required!"));
    return;
  }
  const double g = Settings.Rates.Incl(net->ToDouble());
  Fields.Gross = FormatFixed(g, 2);
  Fields.Vat = FormatFixed(g - net->ToDouble(), 2);
  // The working value keeps the unrounded difference, while the field shows two decimals.
  GVAT_ans = g - net->ToDouble();
  Focus = TLineField::Vat;
}

void TInvoiceLine::UnitPriceExclVat() {
  const std::optional<double> unit = TextToFloat(Fields.Unit);
  if (!unit) return;
  // The result replaces the input, so a second run takes the VAT out once more.
  Fields.Unit = FormatFixed(Settings.Rates.Excl(*unit), 5);
  CalcUnitPrice();
  // Set after the totals, so it overrides a focus they asked for.
  Focus = TLineField::Unit;
}

void TInvoiceLine::CasePriceExclVat() {
  const std::optional<Currency> total = PriceCurrency(Fields.CasePrice);
  if (!total) {
    Note(RLineNote::Information, QStringLiteral("Case amount required!"));
    return;
  }
  Fields.CasePrice = FormatFixed(Settings.Rates.Excl(total->ToDouble()), 5);
  // Set before the next step, so a focus asked for by the totals check wins over this one.
  Focus = TLineField::CasePrice;
  CaseToUnitPrice(true);
}

}  // namespace stock
