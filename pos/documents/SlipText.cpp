/*
 * Builds the texts of the narrow till slip from a sale. MakeSlip empties the lists in Slip, then
 * fills the header, the product rows, the totals and, if asked, the payments, in that order.
 * Product text, quantity and price are separate columns that the layout prints side by side, so
 * code that adds to one must keep the others in step. Amounts are worked out as double, turned
 * into Currency and formatted with the locale's separators. Payments are also appended to the
 * sale's own gSlipInfo, so building a slip can change the sale.
 */
#include "pos/documents/SlipText.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QLatin1String kYes("yes");

Currency Money(double value) { return Currency::FromDouble(value); }

}  // namespace

namespace slipformat {

// Formats with two decimals and group separators put in from the right: 1234567.5 gives
// 1,234,567.50 where the locale uses comma and point. The sign is taken off first, because
// otherwise -123456 would count as seven characters and get a separator right after the minus.
QString Number(Currency value) {
  const QLocale locale;
  QString text = value.Format(2);
  const bool negative = text.startsWith('-');
  if (negative) text.remove(0, 1);
  const qsizetype dot = text.indexOf('.');
  QString whole = text.left(dot);
  const QString cents = text.mid(dot + 1);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, locale.groupSeparator());
  return (negative ? QStringLiteral("-") : QString()) + whole + locale.decimalPoint() + cents;
}

QString Number(double value) { return Number(Money(value)); }

// Two decimals with no grouping, so 1234.5 gives 1234.50. The totals and payments use this form,
// while the product rows use Number.
QString Fixed(Currency value) { return value.Format(2).replace('.', QLocale().decimalPoint()); }

QString Plain(double value, int decimals) {
  return Money(value).Format(decimals).replace('.', QLocale().decimalPoint());
}

// QString::left returns the whole text for a negative length, so widths of 0 and below are caught
// here and give an empty text.
QString Cut(const QString& text, int width) { return width <= 0 ? QString() : text.left(width); }

QString ShortDate(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString LongTime(const QTime& time) {
  // The long format may carry a time zone, which a time of day alone has not.
  static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  // A format such as "HH:mm:ss t" becomes "HH:mm:ss".
  format.remove(zone);
  return QLocale().toString(time, format.trimmed());
}

}  // namespace slipformat

using namespace slipformat;

// With discounts shown, 8 characters of the row are kept back: 40 leaves 32. A result of exactly
// 0, from a count of 8, falls back to 28. Without discounts a count of 0, as from a missing
// setting, falls back to 20.
int RSlipSettings::SlipTextWidth(bool showDisc, int charCount) {
  if (showDisc) {
    const int w = charCount - 8;
    return w == 0 ? 28 : w;
  }
  return charCount == 0 ? 20 : charCount;
}

RSlipSettings RSlipSettings::Read(const platform::Registry& r) {
  RSlipSettings s;
  s.ShowSCode = RegReadBool(r, "Slip", "ShowSCode");
  s.ShowUnitPrice = RegReadBool(r, "Slip", "ShowUnitPrice");
  s.SlipExclVAT = RegReadBool(r, "Slip", "SlipExclVAT");
  s.ShowDisc = RegReadBool(r, "Slip", "ShowDisc");
  s.CharCount = RegReadInteger(r, "Slip", "CharCount");
  s.CharWrapCount = RegReadInteger(r, "Slip", "CharWrapCount");
  s.SlipShowVAT = RegReadBool(r, "Slip", "SlipShowVAT");
  s.LMargin = RegReadInteger(r, "Slip", "LMargin");
  return s;
}

// Collects the payments of one table from both PAYMENT and PAYMENTTEMP; the same id is bound
// twice, once for each half of the query.
QList<RPaymentDue> LoadPaymentsDue(const QSqlDatabase& db, int openTableId) {
  QSqlQuery q = ExecSql(db,
                        "select WAYOFPAYMENT, TIP, TOTAL from PAYMENT where OPENTABLEID = ? "
                        "union select WAYOFPAYMENT, TIP, TOTAL from PAYMENTTEMP where OPENTABLEID = ?",
                        {openTableId, openTableId});
  QList<RPaymentDue> rows;
  while (q.next()) {
    RPaymentDue p;
    p.WayOfPayment = q.value(0).toString();
    // A NULL tip or total counts as zero, so the sums in AddPayments need no check of their own.
    p.Tip = q.value(1).isNull() ? Currency() : Currency::FromVariant(q.value(1));
    p.Total = q.value(2).isNull() ? Currency() : Currency::FromVariant(q.value(2));
    rows << p;
  }
  return rows;
}

// Gives the quantity in cases with a leading blank, ready to be appended: 18 pieces at 12 per case
// give " Cases 1.50". An index out of range, the setting switched off, a zero quantity or a case
// size that is not above 0 gives an empty text, which also rules out a division by zero.
QString TSlipText::GetCaseText(int index) const {
  if (index < 0 || index >= fSale.ProductsSold.size()) return {};
  const RProductDetails& l = fSale.ProductsSold[index];
  if (!fSale.Settings.gShowCase || l.Q_Array == 0 || !(l.P_CaseSize > 0)) return {};
  return " Cases " + Plain(double(l.Q_Array) / l.P_CaseSize, 2);
}

void TSlipText::MakeSlip(bool pPresentPayment) {
  const platform::Registry registry;
  MakeSlip(pPresentPayment, RSlipSettings::Read(registry));
}

// Everything gathered by an earlier call is dropped first, since the steps below only append or
// add up; without this a second call would print the rows twice and double the VAT classes.
void TSlipText::MakeSlip(bool pPresentPayment, const RSlipSettings& s) {
  VatClasses = RSlipVatClasses();
  Slip.ProductMemo.clear();
  Slip.qrQty.clear();
  Slip.TotalsMemo.clear();
  Slip.PriceTotals_Memo.clear();
  Slip.InfoMemo.clear();
  Slip.PriceT_M.clear();
  Slip.Comment_Memo.clear();
  Slip.CustomerMemo.clear();

  MakeHeader();
  const int width = s.Width();
  // Lines with quantity 0 are left out. AddLine gets the index rather than the line because
  // GetCaseText looks the line up again.
  for (int i = 0; i < fSale.ProductsSold.size(); ++i)
    if (fSale.ProductsSold[i].Q_Array != 0) AddLine(i, s, width);
  for (const RSlipTotal& t : SlipTotalsBlock(fSale, s.SlipExclVAT, s.SlipShowVAT)) AddTotal(t.Caption, t.Amount);
  if (pPresentPayment) AddPayments();
  Slip.LeftMarginMm = s.LMargin;
}

// Each optional label has an enabled flag that is set with it, so the layout can drop an empty
// one. The flags and texts are written on every call, and nothing of an earlier sale remains.
void TSlipText::MakeHeader() {
  const TOpenSale& sale = fSale;
  Slip.LogoLabel = CompanyName;
  Slip.LocationLabel = sale.PhysicalAddress.toUpper() + " " + sale.Building.toUpper();

  Slip.LoCation2Enabled = !sale.CityPH.isEmpty();
  Slip.LoCation2Label.clear();
  if (Slip.LoCation2Enabled) {
    Slip.LoCation2Label = sale.CityPH.toUpper();
    // The postal code goes on a second line of the same label and appears only together with a
    // city.
    if (!sale.PostalCodePH.trimmed().isEmpty()) Slip.LoCation2Label += " " + kCRLF + sale.PostalCodePH.toUpper();
  }

  Slip.Tel_Enabled = !sale.Tel.isEmpty();
  Slip.Tel_Label = Slip.Tel_Enabled ? "TEL " + sale.Tel : QString();

  // The e-mail address comes first; the website is used only when there is none.
  Slip.WebLabel = !sale.email.isEmpty() ? sale.email : sale.Website;
  Slip.WebEnabled = !Slip.WebLabel.isEmpty();

  // A new table shows the present time, any other the date and time stored with the sale.
  if (sale.NewTableFlag)
    Slip.DateLabel = "Opened at " + LongTime(platform::Clock::Time()) + " " + ShortDate(platform::Clock::Date());
  else
    Slip.DateLabel = "Opened at " + sale.TableTime.toString(QStringLiteral("HH:mm:ss")) + " " +
                     ShortDate(sale.TableDate);
}

// Works out unit price and line amount without rounding. The rate matters only for discounted
// lines and for prices shown without VAT; otherwise the amount is simply price times quantity, so
// a price of -10 with quantity 2 gives -20.
RSlipLineAmounts SlipLineAmounts(const RProductDetails& l, bool vatLine, bool slipExclVAT, double rate) {
  const double P = TOpenSale::UnitAmount(l);
  // The sale counts a line as P x |Q| (a refund line carries its sign in the price); the slip prints
  // the same amount.
  const int absQ = std::abs(l.Q_Array);
  // Any value other than "no" counts as discounted, an empty one included. AddLine uses the same
  // test, and the two must stay alike.
  const bool discounted = l.P_DiscArray != QLatin1String("no");
  const bool excl = vatLine && slipExclVAT;
  RSlipLineAmounts a;
  if (discounted) {
    a.Unit = l.IsWeighed() ? P : money::DiscountedInclVat(P, l.P_Discount, 1, rate);
    a.Amount = money::DiscountedInclVat(P, l.P_Discount, absQ, rate);
    if (excl) {
      a.Unit = money::ExclVat(P, 1, rate);
      // The amount already covers the whole quantity after discount, so VAT is taken off once with
      // quantity 1. Passing absQ here would multiply the line a second time.
      a.Amount = money::ExclVat(a.Amount, 1, rate);
    }
  } else if (excl) {
    a.Unit = money::ExclVat(P, 1, rate);
    a.Amount = money::ExclVat(P, absQ, rate);
  } else {
    a.Unit = P;
    a.Amount = P * absQ;
  }
  return a;
}

void TSlipText::AddLine(int index, const RSlipSettings& s, int width) {
  const RProductDetails& l = fSale.ProductsSold[index];
  const bool weighed = l.IsWeighed();
  const int Q = l.Q_Array;
  // VAT applies only if both the item is sold with VAT and the business is registered for it.
  const bool vatLine = l.P_SoldWith_VAT_Array == kYes && fSale.VATReg == kYes;
  const bool discounted = l.P_DiscArray != QLatin1String("no");

  const QString discText =
      discounted && s.ShowDisc && l.P_Discount != 0 ? " " + Plain(l.P_Discount, 1) + "%" : QString();
  const QString weightText = weighed ? Plain(l.P_WeightArray, 2) + l.U_Array + " " : QString();
  const QString caseText = GetCaseText(index);
  // Only the description is cut to the width here; weight, discount and case texts are added
  // outside it and can make the row longer.
  const QString lower = Cut(l.P_DescArray.toLower(), width);

  QString text;
  if (!vatLine) text = fSale.fVatTag + weightText + lower + discText + caseText;
  else if (!weighed) text = lower + discText + caseText;
  else if (discounted) text = weightText + Cut(l.P_DescArray, width) + discText + caseText;
  else if (s.SlipExclVAT) text = Cut((weightText + l.P_DescArray).toLower(), width) + caseText;
  else text = weightText + lower + caseText;

  const RSlipLineAmounts a = SlipLineAmounts(l, vatLine, s.SlipExclVAT, fSale.Settings.TotalRate());
  // One Currency value serves both the printed price and the VAT class total, so the two cannot
  // drift apart through separate conversions.
  const Currency printed = Money(a.Amount);
  // The unit price appears only from quantity 2 upwards; for a single item it would mostly repeat
  // the line amount.
  const QString unitPrice = s.ShowUnitPrice && Q > 1 ? "@" + Number(a.Unit) + " " : QString();
  Slip.ProductMemo << unitPrice + text;
  Slip.qrQty << QString::number(Q);
  Slip.PriceT_M << Number(printed);

  // A line without VAT counts as exempted only when its rate says so and otherwise as zero-rated,
  // so every printed line lands in exactly one class.
  if (vatLine) VatClasses.gbTaxable += printed;
  else if (l.P_VAT_Rate == QLatin1String("exempted")) VatClasses.gbExempted += printed;
  else VatClasses.gbZeroRated += printed;

  // Adds an extra text row with empty quantity and price, which keeps the next product level with
  // its own figures.
  auto subRow = [&](const QString& t) {
    Slip.ProductMemo << t;
    Slip.qrQty << QString();
    Slip.PriceT_M << QString();
  };
  if (s.ShowSCode && !l.P_SCode.isEmpty()) subRow("   " + Cut(l.P_SCode, width));
  // "-1" and empty both mean no serial.
  if (l.P_AirTimeArray != 1 && l.P_Serial_Num != QLatin1String("-1") && !l.P_Serial_Num.isEmpty())
    subRow("   SN:" + Cut(l.P_Serial_Num, width));

  // The layout wraps a long row onto up to three more lines; the other columns follow with empty rows.
  const qsizetype L = Slip.ProductMemo.last().trimmed().size();
  // With a wrap count of 30, a text of 65 characters passes 30 and 60 but not 90 and gets two
  // empty rows; exactly 30 gets none. ProductMemo gets no row, as its own wrapping takes up that
  // space.
  for (int k = 1; k <= 3; ++k) {
    if (L > qsizetype(k) * s.CharWrapCount) {
      Slip.PriceT_M << QString();
      Slip.qrQty << QString();
    }
  }
}

void TSlipText::AddTotal(const QString& caption, const QString& amount) {
  Slip.TotalsMemo << caption;
  Slip.PriceTotals_Memo << amount;
}

// Appends to whatever gSlipInfo already holds; MakeSlip empties the Slip lists but not these two
// texts.
void TSlipText::AddSlipInfo(const QString& caption, const QString& amount) {
  fSale.gSlipInfo.TotalsMemo += caption + kCRLF;
  fSale.gSlipInfo.PriceTotals_Memo += amount + kCRLF;
}

// Returns the totals as caption and amount pairs and leaves the sale unchanged. For sales of 115
// with 15 VAT, prices without VAT and VAT shown, the rows are VAT 15, SUB-TOTAL 100 and TOTAL 115.
QList<RSlipTotal> SlipTotalsBlock(const TOpenSale& sale, bool slipExclVAT, bool slipShowVAT) {
  const QString& C = sale.gCurrency.TheSymbol;
  const Currency sales = sale.TheTotalSales, vat = sale.Table_Vat, tax1 = sale.Table_Tax1, tax2 = sale.Table_Tax2;
  const Currency zero;
  QList<RSlipTotal> block;
  auto add = [&](const QString& caption, Currency amount) { block.append({caption, C + Fixed(amount)}); };
  auto taxLines = [&] {
    if (tax1 > zero) add("Consumption Tax", tax1);
    if (tax2 > zero) add("Service Charge Tax", tax2);
    add("VAT", vat);
  };

  if (slipExclVAT) {
    if (slipShowVAT) {
      // With further taxes the sub-total comes before the tax lines and excludes them all: 120
      // with 15 VAT and 5 consumption tax gives 100. The opposite test below keeps a second
      // SUB-TOTAL from being printed.
      if (tax1 + tax2 > zero) add("SUB-TOTAL", sales - vat - tax1 - tax2);
      taxLines();
    }
    if (tax1 + tax2 <= zero) add("SUB-TOTAL", sales - vat);
  } else {
    if (slipShowVAT) taxLines();
    add("TOTAL", sales);
  }

  if (!sale.DiscountTotal.IsZero()) {
    add("**DISCOUNT**", sale.DiscountTotal);
    // Sales of 115 with a discount of 15 give a NEW-TOTAL of 100, the same figure AddPayments
    // starts from.
    add("NEW-TOTAL", sales - sale.DiscountTotal);
  } else if (slipExclVAT) {
    add("TOTAL", sales);
  }
  return block;
}

void TSlipText::AddPayments() {
  const QString& C = fSale.gCurrency.TheSymbol;
  QList<RPaymentDue> rows;
  // The PaymentsDue hook takes precedence over the database. With neither there are no rows, and
  // To Pay shows the full amount due.
  if (PaymentsDue) rows = PaymentsDue(fSale.opentable_ID_Var);
  else if (dmDBConnection) rows = LoadPaymentsDue(dmDBConnection->QueltoDBConnection.Db(), fSale.opentable_ID_Var);

  auto isSurcharge = [](const RPaymentDue& p) { return p.WayOfPayment.toLower() == QLatin1String("surcharge"); };
  auto entry = [&](const QString& caption, Currency amount) {
    AddTotal(caption, C + Fixed(amount));
    AddSlipInfo(caption, C + Fixed(amount));
  };

  Currency surcharge;
  // Surcharges are gathered in a pass of their own because Total Due, which needs their sum, is
  // printed above the payments. Their amount is in Tip, not in Total.
  for (const RPaymentDue& p : rows) {
    if (!isSurcharge(p)) continue;
    surcharge += p.Tip;
    entry(p.WayOfPayment, p.Tip);
  }
  // What is owed is the sale after its discount.
  const Currency due = fSale.TheTotalSales - fSale.DiscountTotal;
  if (!surcharge.IsZero()) entry("Total Due", due + surcharge);

  AddTotal(QString(), QString());
  AddTotal("PAYMENT", QString());
  // Both texts get two line breaks here, so captions and amounts stay on the same lines in
  // gSlipInfo as well.
  fSale.gSlipInfo.TotalsMemo += kCRLF + "PAYMENT" + kCRLF;
  fSale.gSlipInfo.PriceTotals_Memo += kCRLF + kCRLF;

  Currency paid;
  for (const RPaymentDue& p : rows) {
    if (isSurcharge(p)) continue;
    paid += p.Total;
    entry(p.WayOfPayment, p.Total);
  }

  AddTotal(QString(), QString());
  fSale.gSlipInfo.TotalsMemo += kCRLF;
  fSale.gSlipInfo.PriceTotals_Memo += kCRLF;
  // With 100 due, a surcharge of 3 and 60 paid, 43 remains to pay. Paying more than is owed gives
  // a negative amount.
  entry("To Pay", due - paid + surcharge);
}
