/*
 * Answers the field requests of the report engine for one open sale while a till slip is laid out.
 * First, Next and Eof move gS2_POS over the sale lines, and Value takes a field name, reads the
 * settings afresh and asks a chain of helpers in which a later answer replaces an earlier one. Of
 * the named fields, Item, Qty and Total follow the current line; the rest come from the sale
 * header, the stored slip texts and the integration results. A helper returns nullopt for a name
 * it does not handle, which is not the same as answering with an empty text.
 */
#include "pos/documents/SlipFieldFeed.h"

#include <QtCore/QLocale>
#include <cstdlib>
#include <exception>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/Dmod4U.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/TillFlags.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/OpenSale.h"

using platform::Currency;
using namespace slipformat;

namespace {

const QString kBreak = QStringLiteral("\n");

// Stored slip texts end their lines with CR LF; the report's memos break at "\n".
QString MemoText(QString text) { return text.replace(QLatin1String("\r\n"), kBreak); }

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

// The slip switches as they stood at one request. Value builds one and hands it down, so all parts
// of a single answer use the same settings.
struct TSlipFieldFeed::Settings {
  bool ShowSCode, ShowUnitPrice, SlipExclVAT, ShowDisc, ShowModifier, ShowModPriceOnly, ShowModPrice;
  bool TTableNum, SlipShowVAT, ShowCost, ShowLoyaltyQR, SlipAccBalance, MTCChange;
  int Width;
  QString InvoiceViewerURL, InvoiceHeader;

  // Members are initialised in the order they are declared, not in the order of this list. Width
  // reads ShowDisc, so ShowDisc must stay declared before it.
  explicit Settings(const platform::Registry& r)
      : ShowSCode(RegReadBool(r, "Slip", "ShowSCode")),
        ShowUnitPrice(RegReadBool(r, "Slip", "ShowUnitPrice")),
        SlipExclVAT(RegReadBool(r, "Slip", "SlipExclVAT")),
        ShowDisc(RegReadBool(r, "Slip", "ShowDisc")),
        ShowModifier(RegReadBool(r, "Slip", "ShowModifier")),
        ShowModPriceOnly(RegReadBool(r, "Slip", "ShowModPriceOnly")),
        ShowModPrice(RegReadBool(r, "Slip", "ShowModPrice")),
        TTableNum(RegReadBool(r, "Slip", "TTableNum")),
        SlipShowVAT(RegReadBool(r, "Slip", "SlipShowVAT")),
        ShowCost(RegReadBool(r, "Slip", "ShowCost")),
        ShowLoyaltyQR(RegReadBool(r, "Slip", "ShowLoyaltyQR")),
        SlipAccBalance(RegReadBool(r, "CReg", "SlipAccBalance")),
        MTCChange(RegReadBool(r, "CReg", "MTCChange")),
        Width(RSlipSettings::SlipTextWidth(ShowDisc, RegReadInteger(r, "Slip", "CharCount"))),
        InvoiceViewerURL(RegReadText(r, "Slip", "InvoiceViewerURL")),
        InvoiceHeader(RegReadText(r, "Invoice", "Header")) {}
};

// Throws when the data modules are not open. A client without a row gets a default RSlipSpend,
// which is no error.
RSlipSpend ReadClientSpend(int clientId) {
  if (!DMod9) throw platform::Exception("The store's data modules are not open");
  RSlipSpend spend;
  TFDQuery* q = DMod9->Query("qSpendandBal");
  // The query object is shared through the data module, so it is closed first in case an earlier
  // use left it open, and closed again once the values are copied out.
  q->Close();
  q->SetParam("CID", clientId);
  q->Open();
  if (!q->Eof()) {
    spend.TotalSpend = Currency::FromVariant(q->FieldByName("TOTALSPEND").Value());
    spend.Payments = Currency::FromVariant(q->FieldByName("PAYMENTS").Value());
  }
  q->Close();
  return spend;
}

// The feed keeps a reference to the sale, not a copy, so the sale must outlive it. SpendAndBalance
// starts with the database query and can be replaced before printing.
TSlipFieldFeed::TSlipFieldFeed(const TOpenSale& sale)
    : SpendAndBalance(ReadClientSpend), fSale(sale), fRegistry(std::make_unique<platform::Registry>()) {}

// Defined here because the header only forward-declares Registry, and the unique_ptr needs the
// complete type to delete it.
TSlipFieldFeed::~TSlipFieldFeed() = default;

bool TSlipFieldFeed::Eof() const { return gS2_POS > fSale.ProductsSold.size() - 1; }

// Skips cancelled lines but stops at the last line even when that one is cancelled; LineField then
// leaves its fields unanswered, and the following call moves past the end. With quantities 2, 0, 1
// the position goes 0, 2, 3, and Eof is true at 3.
void TSlipFieldFeed::Next() {
  const int last = int(fSale.ProductsSold.size()) - 1;
  ++gS2_POS;
  while (gS2_POS < last && fSale.ProductsSold[gS2_POS].Q_Array == 0) ++gS2_POS;
}

QString TSlipFieldFeed::GetZRAVatTag(int index) const {
  if (!Integrations.ZAR_Active) return {};
  // "A" stays the class for a cancelled line, a line without a VAT rate, an index outside the
  // sale, or when no lookup is set.
  QString tag = QStringLiteral("A");
  if (index >= 0 && index < fSale.ProductsSold.size()) {
    const RProductDetails& l = fSale.ProductsSold[index];
    if (l.Q_Array != 0 && !l.P_VAT_Rate.isEmpty() && Integrations.ZRA_GetVATType)
      tag = Integrations.ZRA_GetVATType(l.P_VAT_Rate);
  }
  // Pads and also truncates, so the tag is three characters wide whatever the lookup returns: "A"
  // becomes "A" and two spaces. Item relies on this to keep the descriptions aligned.
  return tag.leftJustified(3, QLatin1Char(' '), true);
}

QString TSlipFieldFeed::GetCasesText(int index) const {
  if (index < 0 || index >= fSale.ProductsSold.size()) return {};
  const RProductDetails& l = fSale.ProductsSold[index];
  // The test on the case size also keeps the division below from dividing by zero. The cast to
  // double there keeps part cases: 30 units in cases of 12 are 2.5 cases, not 2.
  if (!fSale.Settings.gShowCase || l.Q_Array == 0 || !(l.P_CaseSize > 0)) return {};
  return " Cases " + Plain(double(l.Q_Array) / l.P_CaseSize, 2);
}

// The order of the calls matters where two helpers know the same name. Heading answers
// voucherReference with the sale's own reference, and Loyalty, asked last, replaces it with the
// card number when cloud loyalty is active and a card is present.
QVariant TSlipFieldFeed::Value(const QString& name) const {
  const Settings s(*fRegistry);
  std::optional<QString> answer = Heading(name);
  if (auto v = LineField(name, s)) answer = v;
  if (name == QLatin1String("TotalsMemo")) answer = Totals(true, s);
  else if (name == QLatin1String("PriceTotals_Memo")) answer = Totals(false, s);
  if (auto v = SaleField(name, s)) answer = v;
  if (name == QLatin1String("CommentMemo")) answer = CommentMemo(s);
  if (auto v = LinkAndTaxDevice(name, s)) answer = v;
  if (auto v = Loyalty(name)) answer = v;
  return answer ? QVariant(*answer) : QVariant();
}

std::optional<QString> TSlipFieldFeed::Heading(const QString& name) const {
  const TOpenSale& sale = fSale;
  if (name == QLatin1String("Company")) return CompanyName;
  if (name == QLatin1String("CompanyAddress")) {
    QString t = sale.PhysicalAddress.toUpper() + " " + sale.Building.toUpper();
    if (!sale.CityPH.isEmpty()) {
      // Trimming before each join drops the space that an empty building or the previous part
      // leaves behind. "1 Main Rd" without a building, city "Paarl" and code "7646" gives "1 MAIN
      // RD PAARL 7646". Without a city the postal code is left out too.
      t = t.trimmed() + " " + sale.CityPH.toUpper() + " ";
      if (!sale.PostalCodePH.trimmed().isEmpty()) t = t.trimmed() + " " + sale.PostalCodePH.toUpper();
    }
    return t;
  }
  if (name == QLatin1String("voucherReference")) return sale.gLoyatyInvRef;
  if (name == QLatin1String("CompanyContact")) {
    // Each part brings its own line break, so a missing telephone number or e-mail address leaves
    // no blank line.
    QString t;
    if (!sale.Tel.isEmpty()) t += "TEL " + sale.Tel + kBreak;
    if (!sale.email.isEmpty()) t += sale.email.toLower() + kBreak;
    if (!sale.Website.isEmpty()) t += sale.Website;
    return t;
  }
  if (name == QLatin1String("WhyCredit")) {
    if (Integrations.ZAR_Active && !sale.gCreditDetails.CreditReason.isEmpty())
      return "Credit reason: " + sale.gCreditDetails.CreditReason;
    return std::nullopt;
  }
  if (name == QLatin1String("Date")) {
    // A new table takes the clock at the moment of the request, so the text can differ between two
    // requests. Otherwise the stored opening time and date are used.
    if (sale.NewTableFlag)
      return "Opened at " + LongTime(platform::Clock::Time()) + " " + ShortDate(platform::Clock::Date());
    return "Opened at " + sale.TableTime.toString(QStringLiteral("HH:mm:ss")) + " " + ShortDate(sale.TableDate);
  }
  return std::nullopt;
}

std::optional<QString> TSlipFieldFeed::LineField(const QString& name, const Settings& s) const {
  const bool item = name == QLatin1String("Item"), qty = name == QLatin1String("Qty"),
             total = name == QLatin1String("Total");
  // Checked before the position, so the names of other fields never reach the sale lines.
  if (!item && !qty && !total) return std::nullopt;
  // A position outside the sale (it shrank) or a cancelled line prints an empty row.
  if (gS2_POS < 0 || gS2_POS >= fSale.ProductsSold.size()) return std::nullopt;
  const RProductDetails& l = fSale.ProductsSold[gS2_POS];
  if (l.Q_Array == 0) return std::nullopt;
  if (qty) return QString::number(l.Q_Array);
  if (total) {
    // VAT counts only when the line was sold with it and the company is registered; either one
    // alone makes this a line without VAT. Item uses the same test, and the two must agree or the
    // unit price and the line total would be worked out differently.
    const bool vatLine = l.P_SoldWith_VAT_Array == QLatin1String("yes") && fSale.VATReg == QLatin1String("yes");
    return Number(SlipLineAmounts(l, vatLine, s.SlipExclVAT, fSale.Settings.TotalRate()).Amount);
  }
  return Item(s);
}

// Builds the text of the current line. LineField has already checked that the position is valid
// and the line not cancelled, and this method indexes the sale without checking again.
QString TSlipFieldFeed::Item(const Settings& s) const {
  const RProductDetails& l = fSale.ProductsSold[gS2_POS];
  const int w = s.Width;
  const int Q = l.Q_Array;
  const bool vatLine = l.P_SoldWith_VAT_Array == QLatin1String("yes") && fSale.VATReg == QLatin1String("yes");
  const bool discountable = l.P_DiscArray != QLatin1String("no");
  const bool weighed = l.IsWeighed();
  // For a quantity of one the unit price would only repeat the line total, so it is left out.
  const bool showUnit = s.ShowUnitPrice && Q > 1;

  const QString zraTag = GetZRAVatTag(gS2_POS);
  const QString unitText =
      showUnit ? "@" + Number(SlipLineAmounts(l, vatLine, s.SlipExclVAT, fSale.Settings.TotalRate()).Unit) + " "
               : QString();
  const QString weightText = weighed ? Plain(l.P_WeightArray, 2) + l.U_Array + " " : QString();
  const QString discText =
      discountable && s.ShowDisc && l.P_Discount != 0 ? " " + Plain(l.P_Discount, 1) + "%" : QString();

  QString t;
  // The three layouts differ in what the width limit covers. Here the tax tag and the description
  // share it, so the three characters of a tag are taken from the description.
  if (!discountable && vatLine && !weighed && !showUnit) {
    t = Cut(zraTag + l.P_DescArray, w);
  } else if (!discountable && vatLine && weighed && s.SlipExclVAT) {
    // The weight is cut together with the description, while the tag and unit price stand outside
    // the limit.
    t = zraTag + unitText + Cut(weightText + l.P_DescArray, w);
  } else {
    // Only the description is cut, so the prefixes and the discount at the end survive a long
    // product name. The VAT tag of the sale marks lines without VAT.
    t = zraTag + unitText + (vatLine ? QString() : fSale.fVatTag) + weightText + Cut(l.P_DescArray, w) + discText;
  }
  t += GetCasesText(gS2_POS);

  if (s.ShowModifier) {
    for (const RModifier& m : l.P_InstructArray) {
      const bool priced = m.Retail > Currency();
      // With this switch on, modifiers without a price are dropped entirely, not just shown
      // without an amount.
      if (s.ShowModPriceOnly && !priced) continue;
      t += kBreak + "& " + Cut(m.Name, w);
      if (s.ShowModPrice && priced) t += " @" + m.Retail.Format(2).replace('.', QLocale().decimalPoint());
    }
  }
  if (s.ShowSCode && !l.P_SCode.isEmpty()) t += " " + Cut(l.P_SCode, w);
  // Airtime lines, an empty serial number and the value "-1" print no serial number.
  if (l.P_AirTimeArray != 1 && l.P_Serial_Num != QLatin1String("-1") && !l.P_Serial_Num.isEmpty())
    t += " SN:" + Cut(l.P_Serial_Num, w);
  return t;
}

// Called once for the captions and once for the amounts, which the layout prints side by side.
// Both calls must run through the same steps in the same order, since row n of one column belongs
// to row n of the other.
QString TSlipFieldFeed::Totals(bool captions, const Settings& s) const {
  const TOpenSale& sale = fSale;
  const QString& C = sale.gCurrency.TheSymbol;
  QString text;
  // Adds one row to whichever column is being built. New totals should go through here so that
  // neither column gains a row the other lacks.
  auto add = [&](const QString& caption, const QString& amount) { text += (captions ? caption : amount) + kBreak; };

  for (const RSlipTotal& t : SlipTotalsBlock(sale, s.SlipExclVAT, s.SlipShowVAT)) add(t.Caption, t.Amount);

  const Currency net = sale.TheTotalSales - sale.DiscountTotal;
  if (s.MTCChange && MultiCurrencyTotals) {
    for (const RSlipExchangeTotal& r : MultiCurrencyTotals(net))
      if (r.TheAmount > Currency()) add("TOTAL " + r.TheCurrency, C + Fixed(r.TheAmount));
  }

  // A zero cost is skipped, which also protects the division below.
  if (s.ShowCost && !sale.TheTotalCost.IsZero()) {
    add("Total Cost Amount", C + Fixed(sale.TheTotalCost));
    // The margin is profit over cost, not over sales. With net sales of 230, taxes of 30 and a
    // cost of 80 the profit is 120, and 120 * 100 / 80 gives 150%.
    const Currency profit = net - (sale.Table_Vat + sale.Table_Tax1 + sale.Table_Tax2) - sale.TheTotalCost;
    add("Cost Margin", C + Fixed(profit * Currency(100) / sale.TheTotalCost) + "%");
  }

  // The stored memos come last, so a difference in their line counts cannot shift the rows above.
  text += MemoText(captions ? sale.gSlipInfo.TotalsMemo : sale.gSlipInfo.PriceTotals_Memo);
  return text;
}

std::optional<QString> TSlipFieldFeed::SaleField(const QString& name, const Settings& s) const {
  const RSlipInfo& info = fSale.gSlipInfo;
  if (name == QLatin1String("OrderNumber")) {
    // Switched off, the field is answered with an empty text; switched on without a number, it is
    // not answered at all and Value returns an invalid QVariant.
    if (!s.TTableNum) return QString();
    if (Blank(info.OrderNumber)) return std::nullopt;
    return info.OrderNumber;
  }
  if (name == QLatin1String("Customer")) return MemoText(info.Customer_Memo);
  if (name == QLatin1String("InfoMemo")) return MemoText(info.InfoMemo);
  if (name == QLatin1String("InvoiceType")) return info.Invoice_Type.isEmpty() ? s.InvoiceHeader : info.Invoice_Type;
  return std::nullopt;
}

QString TSlipFieldFeed::CommentMemo(const Settings& s) const {
  const RSlipIntegrations& ig = Integrations;
  QString t = MemoText(fSale.gSlipInfo.Comment_Memo);
  // Sales without a client skip the lookup. With the default SpendAndBalance this runs a database
  // query each time the field is requested.
  if (s.SlipAccBalance && fSale.gClientDetails.ClientID != 0 && SpendAndBalance) {
    const RSlipSpend spend = SpendAndBalance(fSale.gClientDetails.ClientID);
    // Payments are added, so they lower the balance only when they come back negative: a spend of
    // 500 and payments of -200 leave 300.
    t += kBreak + "Total Spend: " + Fixed(spend.TotalSpend) + "  " + "Acc Balance: " +
         Fixed(spend.TotalSpend + spend.Payments);
  }
  if (ig.gVetroLoyaltySuccess && !Blank(ig.gVetroSlipComment)) t += kBreak + ig.gVetroSlipComment;
  for (const QString& v : {ig.gVetroEarned, ig.gVetroRedeem, ig.gVetroBalance})
    if (!Blank(v)) t += kBreak + v;
  if (ig.gInfinitySuccess && !Blank(ig.gInfinitySlipComment)) t += kBreak + ig.gInfinitySlipComment;
  if (ig.fElectroniclineActive) {
    // A failed call still prints a notice for the customer, whereas a successful one with a blank
    // comment adds nothing.
    if (ig.gEL_Success) {
      if (!Blank(ig.gEL_SlipComment)) t += kBreak + ig.gEL_SlipComment;
    } else {
      t += kBreak +
           "Rewards Program Temporarily Unavailable. Accumulated Points Will Reflect by End of the Day.";
    }
  }
  return t;
}

std::optional<QString> TSlipFieldFeed::LinkAndTaxDevice(const QString& name, const Settings& s) const {
  std::optional<QString> answer;
  if (name == QLatin1String("QRText") && s.ShowLoyaltyQR) {
    // Trailing slashes are removed so that exactly one stands between the address and the query.
    QString url = s.InvoiceViewerURL;
    while (url.endsWith('/')) url.chop(1);
    answer = url + "/?invoice=" + QString::number(fSale.opentable_ID_Var);
  }
  // Without a tax device the viewer link, if any, is the final answer. With one, the QR text of
  // the device takes its place below.
  if (!Integrations.FIRS_Active && !Integrations.ZAR_Active) return answer;
  // A failure in the tax-device block leaves the field unanswered and the slip printing.
  try {
    const RSlipInfo& info = fSale.gSlipInfo;
    if (name == QLatin1String("FIRS_SID")) return "SDC: " + info.FIRS_SID;
    if (name == QLatin1String("FIRS_UID")) return "Sign: " + info.FIRS_UID;
    if (name == QLatin1String("QRText")) return info.FIRS_QRCODE;
    if (name == QLatin1String("FIRS_InvNo")) return "Rcp No: " + info.FIRS_InvNo;
    if (name == QLatin1String("FIRS_InternalData")) return "Data: " + info.FIRS_InternalData;
    if (name == QLatin1String("FIRS_mrcNo")) return "Mrc No: " + info.FIRS_mrcNo;
    if (name == QLatin1String("FIRS_VSDC_Date")) return "VSDC Date: " + devices::ConvertVSDDate(info.FIRS_VSDC_Date);
  } catch (const std::exception&) {
  }
  return answer;
}

std::optional<QString> TSlipFieldFeed::Loyalty(const QString& name) const {
  const RSlipLoyaltyBalance& b = Integrations.fLoyaltyBalance;
  // The card number is the sign that a balance was received; without it none of the loyalty fields
  // is answered here.
  if (!Integrations.fLoyaltyActive || b.cardNumber.isEmpty()) return std::nullopt;
  if (name == QLatin1String("memLoyalty") && !b.card_Type.isEmpty()) return b.card_Type;
  if (name == QLatin1String("voucherReference")) return b.cardNumber;
  if (name == QLatin1String("memLoyaltyNotes")) {
    QString notes = b.customerDisplay;
    // The text holds backslashes and letters, not real control characters, so MemoText would not
    // find these breaks.
    return notes.replace(QLatin1String("\\r\\n"), kBreak);
  }
  return std::nullopt;
}
