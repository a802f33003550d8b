/*
 * Fills the controls of two invoice layouts from one open sale, and builds the address lines, logo
 * and tax signature block that go with them. The continuous invoice is made page by page:
 * GetPageNum gives the page count, then MakeInvoice runs from page 1 upwards with one PosNum
 * variable that carries the position between calls. MakeInvoice_A4 goes through the whole sale
 * once and adds up its tax classes on the way. Both skip lines whose quantity is zero and clear
 * their memos first, so text a caller adds must come after the call.
 */
#include "pos/documents/InvoiceContent.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/TillFlags.h"
#include "pos/documents/DocumentFooters.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/InvoiceU.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/OpenSale.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// "YES" and "Yes" pass as well; an empty text, "Y" or "true" counts as no.
bool IsYes(const QString& v) { return v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

QString Money(double v) { return slipformat::Number(v); }
// Only the totals carry the currency symbol, set directly before the figure; the column amounts go
// through Money without it.
QString Total(const TOpenSale& s, Currency v) { return s.gCurrency.TheSymbol + slipformat::Fixed(v); }

// The shortest decimal form of a rate: 15 gives "15", 7.5 gives "7.5".
QString Rate(double v) { return QString::number(v, 'g', 15); }

// The two layouts are separate classes that share only the Control call, hence one overload each.
// Only the visibility changes; a hidden control keeps its text.
void Enable(TInvoiceR& inv, const char* name, bool on) { inv.Control(QString::fromLatin1(name)).visible = on; }
void Enable(TinvoiceA4& inv, const char* name, bool on) { inv.Control(QString::fromLatin1(name)).visible = on; }

}  // namespace

namespace {

// The letterhead of either address set: `second` reads the physical address, telephone and fax of the
// company's second address ("Address 2": the same fields with a "2").
QStringList Letterhead(const std::function<QString(const QString&)>& info, const platform::Registry& reg,
                       bool withName, bool zraActive, bool second) {
  // Only these six names get the "2". Company name, numbers, licences, cell, e-mail and the postal
  // address come from the same fields for both sets.
  static const QStringList kSecondSet{"PhysicalAddress", "Building", "CityPH", "PostalCodePH", "Tel", "Fax"};
  QStringList lines;
  // Every value is trimmed here, so a field holding only blanks counts as empty in the tests
  // below.
  const auto field = [&](const char* name) {
    QString f = QString::fromLatin1(name);
    if (second && kSecondSet.contains(f)) f += QLatin1Char('2');
    return info(f).trimmed();
  };
  if (withName && !field("Company").isEmpty()) lines << field("Company");
  if (!field("CoRegNo").isEmpty()) lines << QStringLiteral("Company Reg No ") + field("CoRegNo");
  // With ZRA active the same VatRegNo field is printed under the caption "TPIN: ".
  if (!field("VatRegNo").isEmpty())
    lines << (zraActive ? QStringLiteral("TPIN: ") : QStringLiteral("VAT Reg No ")) + field("VatRegNo");
  for (const char* licence : {"LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3"})
    if (!field(licence).isEmpty()) lines << field(licence);
  const QString statement = QStringLiteral("Statement");
  // Any value but 0 selects the physical address; a missing setting gives 0 and so the postal one.
  // With the postal address, both address sets print the same address lines.
  if (reg.ReadInteger(statement, QStringLiteral("MyAdd"), 0) != 0) {
    lines << field("PhysicalAddress");
    // The building is left out when empty, while the other address lines are added even when
    // blank.
    if (!field("Building").isEmpty()) lines << field("Building");
    lines << field("CityPH") << field("PostalCodePH");
  } else {
    lines << field("PostalAddress") << field("CityPA") << field("PostalCodePA");
  }
  const struct {
    const char* setting;
    const char* caption;
    const char* field;
  } contacts[] = {{"Tel", "TEL ", "Tel"}, {"Fax", "FAX ", "Fax"}, {"cell", "CELL ", "Cell"}};
  // A contact is printed when its setting is on, which is the default, and its field has a value.
  // For the second set an empty "Tel2" drops the line; it does not fall back on "Tel".
  for (const auto& c : contacts)
    if (reg.ReadBool(statement, QString::fromLatin1(c.setting), true) && !field(c.field).isEmpty())
      lines << QString::fromLatin1(c.caption) + field(c.field);
  if (reg.ReadBool(statement, QStringLiteral("email"), true) && !field("EMAIL").isEmpty())
    lines << field("EMAIL").toLower();
  return lines;
}

}  // namespace

QStringList LoadMyAddress1(const std::function<QString(const QString&)>& info, const platform::Registry& reg,
                           bool withName, bool zraActive) {
  return Letterhead(info, reg, withName, zraActive, false);
}

QStringList LoadMyAddress2(const std::function<QString(const QString&)>& info, const platform::Registry& reg,
                           bool withName, bool zraActive) {
  return Letterhead(info, reg, withName, zraActive, true);
}

void LoadBranchDeliveryAddress(const QSqlDatabase& db, QStringList& memo, int branchId, int repId) {
  // This return comes before the clear, so that a sale without a branch keeps the lines the caller
  // already put in `memo`.
  if (branchId == -1) return;
  memo.clear();
  try {
    QSqlQuery b = ExecSql(db, "select NAME, BUILDING, STREET, CITY, POSTALCODE, TEL, FAX from BRANCH where BRANCHID = ?",
                          {branchId});
    // The loop index follows the column order of the select, so a column added there needs a new
    // limit here. An unknown branch adds no lines, but `memo` has already been emptied.
    if (b.next())
      for (int i = 0; i < 7; ++i)
        if (!b.value(i).toString().isEmpty()) memo << b.value(i).toString();
    // The rep is looked up even when the branch was not found; `memo` then holds just the empty
    // line and the agency line.
    QSqlQuery rep = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {repId});
    if (rep.next()) memo << QString() << QStringLiteral("Sales Agency: ") + rep.value(0).toString();
  } catch (const std::exception&) {
    // Without a main form there is nowhere to log, and the error is dropped; the caller gets no
    // sign of it in either case.
    if (MainForm)
      MainForm->LogError(QStringLiteral("LoadBranchDeliveryAddress error on branch ID ") + QString::number(branchId),
                         -1, QStringLiteral("LoadBranchDeliveryAddress"));
  }
}

// Sets texts only. Whether the block shows is left to the caller: MakeInvoice_A4 sets the
// visibility right after this call.
void SetA4TaxBlock(TinvoiceA4& inv, const RA4TaxBlock& t) {
  inv.Control("zraQRCode").text = t.QrCode;
  inv.Control("zraSDCID").text = QStringLiteral("SDC: ") + t.SdcId;
  inv.Control("zraSignature").text = QStringLiteral("Sign: ") + t.Signature;
  inv.Control("FIRS_InvNo").text = QStringLiteral("Rcp No: ") + t.ReceiptNo;
  inv.Control("FIRS_InternalData").text = QStringLiteral("Data: ") + t.InternalData;
  inv.Control("FIRS_mrcNo").text = QStringLiteral("Mrc No: ") + t.MrcNo;
  inv.Control("FIRS_VSDC_Date").text = QStringLiteral("VSDC Date: ") + devices::ConvertVSDDate(t.DeviceDate);
}

void SetA4Logo(TinvoiceA4& inv, const platform::Registry& reg) {
  const QString statement = QStringLiteral("Statement");
  platform::ReportObject& logo = inv.Control("LogoImage");
  // The old picture is dropped before any of the early returns, so a reused layout cannot keep the
  // logo of an earlier run.
  logo.picture = QImage();
  logo.visible = reg.ReadBool(statement, QStringLiteral("ShowLogo"), false);
  if (!logo.visible) return;
  // The size is in pixels of a 96 dots-per-inch screen.
  logo.width = reg.ReadInteger(statement, QStringLiteral("PicWidth"), 169) * 25.4 / 96;
  // The default 113 pixels become 113 * 25.4 / 96 = 29.9 mm, and the default width of 169 pixels
  // becomes 44.7 mm. Multiplying by 25.4 first keeps the sum in floating point.
  logo.height = reg.ReadInteger(statement, QStringLiteral("PicHeight"), 113) * 25.4 / 96;
  const QString file = reg.ReadString(statement, QStringLiteral("LogoLoc"), QString());
  if (file.isEmpty()) {
    logo.visible = false;
    return;
  }
  // The logo is hidden before the message is shown, and the invoice goes on without it.
  if (!logo.LoadPicture(file)) {
    logo.visible = false;
    platform::MessageDlg(QStringLiteral("Logo could not be loaded"), platform::MsgType::Error, platform::mbOK);
  }
}

// Counts by the same rule as MakeInvoice, which also passes over zero quantities; if one changes,
// the other must follow, or the page count no longer fits the pages.
int GetPageNum(const TOpenSale& sale, int PerPage, int& ProdNum) {
  ProdNum = 0;
  for (const RProductDetails& l : sale.ProductsSold)
    if (l.Q_Array != 0) ++ProdNum;
  // A sale without printable lines has 0 pages, even when PerPage is 0 or less.
  if (ProdNum == 0) return 0;
  // No lines per page set: the whole sale on one page rather than a page count that loses lines.
  if (PerPage <= 0) return 1;
  // A started page counts in full: 45 lines at 20 per page give 2 + 1 = 3 pages, 40 lines give
  // exactly 2.
  return ProdNum / PerPage + (ProdNum % PerPage ? 1 : 0);
}

// `index` is the position in ProductsSold, with zero-quantity lines counted, and not the row on
// paper. An index out of range gives an empty text.
QString TInvoiceContent::GetZRATaxCode(int index) const {
  if (!Ports.ZAR_Active) return {};
  if (index < 0 || index >= fSale.ProductsSold.size()) return {};
  const RProductDetails& l = fSale.ProductsSold[index];
  if (l.Q_Array == 0) return QStringLiteral("A   ");
  // "A" stands in when the line has no VAT type, when the port is not set, or when the port
  // returns nothing.
  QString type = l.P_VAT_Rate.isEmpty() || !Ports.ZRA_GetVATType ? QStringLiteral("A") : Ports.ZRA_GetVATType(l.P_VAT_Rate);
  if (type.isEmpty()) type = QStringLiteral("A");
  // Padding and then cutting gives a fixed width of three, so the descriptions start at the same
  // column: "B" becomes "B" and two blanks.
  return (type + QStringLiteral("   ")).left(3);
}

QString TInvoiceContent::GetCaseText(int index) const {
  if (index < 0 || index >= fSale.ProductsSold.size()) return {};
  const RProductDetails& l = fSale.ProductsSold[index];
  // The case size must be above zero because it is the divisor below.
  if (!fSale.Settings.gShowCase || l.Q_Array == 0 || !(l.P_CaseSize > 0)) return {};
  // The cast keeps part cases: 30 pieces in cases of 12 give 2.5.
  return QStringLiteral(" Cases ") + slipformat::Plain(double(l.Q_Array) / l.P_CaseSize, 2);
}

void TInvoiceContent::MakeInvoice(TInvoiceR& inv, int PageNum, int Pages, int& PosNum, int AddToPage,
                                  double PageLength) {
  MakeInvoice(inv, PageNum, Pages, PosNum, AddToPage, PageLength, platform::Registry());
}

void TInvoiceContent::MakeInvoice(TInvoiceR& inv, int PageNum, int Pages, int& PosNum, int AddToPage,
                                  double PageLength, const platform::Registry& reg) {
  const TOpenSale& s = fSale;
  // Page 1 starts the count again whatever PosNum held. Later pages rely on the value the previous
  // call left, so they must be made in order and with the same variable.
  if (PageNum == 1) {
    if (Ports.Set_LastPageNum) Ports.Set_LastPageNum(1);
    PosNum = -1;
  }
  inv.Control("PageLabel").text = QString::number(PageNum) + QStringLiteral(" of ") + QString::number(Pages);
  // The one layout is used for page after page, so what the previous page left is removed.
  // CustomerMemo and CommentMemo are emptied here but not filled by this method.
  for (const char* memo : {"PartNMemo", "AddMemo", "CustomerMemo", "ProductMemo", "PriceMemo", "QTYMemo", "DiscMemo",
                           "PriceTMemo", "CommentMemo"})
    inv.Control(QString::fromLatin1(memo)).Clear();
  const bool invDisc = RegReadBool(reg, QStringLiteral("Statement"), QStringLiteral("InvDisc"));
  Enable(inv, "DiscTitle", invDisc);
  Enable(inv, "DiscMemo", invDisc);

  // Starting values for a cash sale; whoever sets an account or order number must do so after this
  // call, and again for each page.
  inv.Control("AccLabel").text = QStringLiteral("CASH");
  inv.Control("OrderLabel").text.clear();
  inv.Control("UserLabel").text = QStringLiteral("SALESMAN: ") + s.ServerName;
  inv.Control("NameLabel").text = Ports.CompanyName;
  inv.Control("VatReg").text = s.VATRegNo;
  // Caption and value are switched together, so a missing number leaves no lone caption on the
  // form.
  Enable(inv, "VatReg", !s.VATRegNo.isEmpty());
  Enable(inv, "LabelVat", !s.VATRegNo.isEmpty());
  inv.Control("CoReg").text = s.CoRegNo;
  Enable(inv, "CoReg", !s.CoRegNo.isEmpty());
  Enable(inv, "LabelCoReg", !s.CoRegNo.isEmpty());
  QStringList address;
  if (!s.PhysicalAddress.isEmpty()) {
    address << s.PhysicalAddress;
    if (!s.Building.isEmpty()) address << s.Building;
    address << s.CityPH << s.PostalCodePH;
  } else {
    address << s.PostalAddress << s.CityPA << s.PostalCodePA;
  }
  address << QStringLiteral("TEL ") + s.Tel << s.Website;
  inv.Control("AddMemo").SetLines(address);
  inv.Control("DateLabel").text =
      slipformat::ShortDate(s.TableDate) + QLatin1Char(' ') + s.TableTime.toString(QStringLiteral("HH:mm:ss"));

  // A line is taxed only when both the sale's VATReg and the line's own flag say yes.
  const bool vatReg = IsYes(s.VATReg);
  const double rate = s.Settings.TotalRate();
  const auto excl = [rate](double amount, int qty) { return money::ExclVat(amount, qty, rate); };
  const auto disc = [rate](double p, double d, double q) { return money::DiscountedInclVat(p, d, q, rate); };
  QStringList code, desc, qty, price, discount, amount;
  // Number of the current printable line, from 0. It counts only lines with a quantity, so PosNum
  // is not an index into ProductsSold.
  int printable = -1;
  for (int i = 0; i < s.ProductsSold.size(); ++i) {
    const RProductDetails& l = s.ProductsSold[i];
    if (l.Q_Array == 0) continue;
    ++printable;
    // Lines up to and including PosNum are on earlier pages. With 20 lines per page, page 1 has
    // PosNum -1 and prints 0 to 19; page 2 has PosNum 19 and prints 20 to 39.
    if (printable <= PosNum) continue;
    if (printable > PosNum + AddToPage) break;
    try {
      const bool weighed = l.IsWeighed();
      // The comparison is exact: any text other than lower-case "no" marks the line as discounted.
      const bool discounted = l.P_DiscArray != QLatin1String("no");
      const bool vatLine = IsYes(l.P_SoldWith_VAT_Array) && vatReg;
      const double p = weighed ? l.P_WTotalArray : l.P_RealRetail;
      const int q = l.Q_Array;
      QString text;
      if (!vatLine) text += s.fVatTag;
      if (weighed) {
        const bool threeDecimals = vatLine && discounted;
        text += (threeDecimals ? QString::number(l.P_WeightArray, 'f', 3) : slipformat::Plain(l.P_WeightArray, 2)) +
                l.U_Array + QLatin1Char(' ');
      }
      // The cut at 100 characters applies to the description alone, so the case text after it
      // stays whole.
      text += l.P_DescArray.left(100) + GetCaseText(i);
      double unit = p, total = 0;
      if (!vatLine) {
        total = discounted ? disc(p, l.P_Discount, q) : p * q;
      } else {
        // The unit price is shown without VAT, but the total is worked out from the full price `p`
        // and not from the printed unit price. The discounted amount already covers the whole
        // quantity, so VAT is taken off it with a quantity of 1.
        unit = excl(p, 1);
        total = discounted ? excl(disc(p, l.P_Discount, q), 1) : excl(p, q);
      }
      code << l.P_SCode.left(80);
      desc << text;
      qty << QString::number(q);
      price << Money(unit);
      // An undiscounted line still adds an empty entry. The memos are matched only by line number,
      // so leaving it out would move later discounts up to the wrong product.
      discount << (discounted ? QString::number(l.P_Discount, 'f', 4) : QString());
      amount << Money(total);
    } catch (const std::exception&) {
      // One line that cannot be formatted does not stop the page.
    }
  }
  inv.Control("PartNMemo").SetLines(code);
  inv.Control("ProductMemo").SetLines(desc);
  inv.Control("QTYMemo").SetLines(qty);
  inv.Control("PriceMemo").SetLines(price);
  inv.Control("DiscMemo").SetLines(discount);
  inv.Control("PriceTMemo").SetLines(amount);

  // The totals are those of the whole sale and are printed on each page, not page sums.
  const Currency taxes = s.Table_Vat + s.Table_Tax1 + s.Table_Tax2;
  const bool saleDiscount = s.DiscountTotal != Currency();
  Enable(inv, "DISCOUNT", saleDiscount);
  Enable(inv, "DiscLabel", saleDiscount);
  if (saleDiscount) {
    // Discount and taxes both come off here: with sales of 115, a discount of 10 and taxes of 15,
    // the subtotal is 90 and the total 105, so subtotal plus taxes gives the total.
    inv.Control("SubLabel").text = Total(s, s.TheTotalSales - s.DiscountTotal - taxes);
    inv.Control("DiscLabel").text = Total(s, s.DiscountTotal);
    inv.Control("TotalLabel").text = Total(s, s.TheTotalSales - s.DiscountTotal);
  } else {
    inv.Control("SubLabel").text = Total(s, s.TheTotalSales - taxes);
    inv.Control("TotalLabel").text = Total(s, s.TheTotalSales);
  }
  inv.Control("VATLabel").text = Total(s, s.Table_Vat);

  // Replaces the height and top margin set by the layout's constructor, so both follow the caller
  // and the settings on each page.
  inv.QuickRep.page.height = PageLength;
  inv.QuickRep.page.topMargin = RegReadInteger(reg, QStringLiteral("Invoice"), QStringLiteral("TopMargin"));
  // Moves on by a full page even when fewer lines were printed: 45 lines at 20 per page leave
  // PosNum at 19, 39 and then 59.
  PosNum += AddToPage;
}

void TInvoiceContent::MakeInvoice_A4(TinvoiceA4& inv) { MakeInvoice_A4(inv, platform::Registry()); }

void TInvoiceContent::MakeInvoice_A4(TinvoiceA4& inv, const platform::Registry& reg) {
  const TOpenSale& s = fSale;
  for (const QString& memo : TinvoiceA4::ColumnNames()) inv.Control(memo).Clear();
  for (const char* memo : {"AddMemo", "Customer_Memo", "CommentMemo", "QRMBatch"})
    inv.Control(QString::fromLatin1(memo)).Clear();

  const QString statement = QStringLiteral("Statement");
  const bool a4Disc = RegReadBool(reg, statement, QStringLiteral("A4Disc"));
  const bool priceIncl = RegReadBool(reg, statement, QStringLiteral("InvA4PriceIncl"));
  Enable(inv, "QRDiscLabel", a4Disc);
  Enable(inv, "DiscMemo", a4Disc);
  const bool vat = s.Settings.Vat != 0;
  Enable(inv, "VatInfo", vat);
  Enable(inv, "Vat_Label", vat);
  Enable(inv, "grl_2", false);
  Enable(inv, "Total_Incl", false);
  // These columns show the amounts without VAT beside those with it. When the setting is off they
  // are hidden, and PriceMemo and PriceTMemo carry the amounts without VAT instead.
  for (const char* name : {"QRLabel14", "PriceMemoE", "QRLabel11", "PTEMemo"}) Enable(inv, name, priceIncl);

  inv.Control("docLabel").text = QStringLiteral("Document No");
  inv.Control("RepLabel").text = s.ServerName;
  inv.Control("DateLabel").text = slipformat::ShortDate(s.TableDate);

  const QString totalHeading = QStringLiteral("Total ") + s.gCurrency.TheSymbol;
  inv.Control("qrExchangeRate").text = QString::number(s.gCurrency.TheRate, 'f', 2);
  inv.Control("QRLabel12").text = totalHeading;
  // Both branches set the same controls, so a layout used before under the other setting keeps
  // nothing from it.
  if (Ports.ZAR_Active) {
    inv.Control("QRLabel8").text = QStringLiteral("TAX Product");
    Enable(inv, "QRLabel21", true);
    Enable(inv, "qrExchangeRate", true);
    const bool dest = !s.gCurrency.Country.isEmpty();
    inv.Control("qrDest_Label_1").text = s.gCurrency.Country;
    Enable(inv, "qrDest_Label", dest);
    Enable(inv, "qrDest_Label_1", dest);
  } else {
    inv.Control("QRLabel8").text = QStringLiteral("Product");
    Enable(inv, "QRLabel21", false);
    Enable(inv, "qrExchangeRate", false);
    inv.Control("qrDest_Label_1").text.clear();
    Enable(inv, "qrDest_Label", false);
    Enable(inv, "qrDest_Label_1", false);
  }

  const bool vatReg = IsYes(s.VATReg);
  const double rate = s.Settings.TotalRate();
  const auto excl = [rate](double amount, int qty) { return money::ExclVat(amount, qty, rate); };
  const auto X = [&](double a) { return excl(a, 1); };
  const QLocale locale;
  QStringList code, desc, qty, disc, sellBy, price, priceE, amount, amountE;
  Currency exempted, taxable, zeroRated, vatSum;
  const auto cur = [](double v) { return Currency::FromDouble(v); };
  for (int i = 0; i < s.ProductsSold.size(); ++i) {
    const RProductDetails& l = s.ProductsSold[i];
    if (l.Q_Array == 0) continue;
    const bool weighed = l.IsWeighed();
    const bool discounted = l.P_DiscArray != QLatin1String("no");
    const bool vatLine = IsYes(l.P_SoldWith_VAT_Array) && vatReg;
    const double p = weighed ? l.P_WTotalArray : l.P_RealRetail;
    const int q = l.Q_Array;
    const double w = l.P_WeightArray;
    // Worked out for every line, because a taxed line sold by the piece uses it below even when it
    // is not marked as discounted.
    const double g = money::DiscountedInclVat(p, l.P_Discount, q, rate);

    // The line's own index `i` is passed, not a printed row number. The result is empty without
    // ZRA, and the text then begins with the VAT tag or the weight.
    QString text = GetZRATaxCode(i);
    if (!vatLine) text += s.fVatTag;
    if (weighed) text += QString::number(w, 'f', 3) + l.U_Array + QLatin1Char(' ');
    text += l.P_DescArray.left(100) + GetCaseText(i);
    code << l.P_SCode.left(80);
    desc << text;
    qty << (weighed ? locale.toString(w, 'f', 3) : QString::number(q));
    disc << (discounted ? QString::number(l.P_Discount, 'f', 4) : QString());

    // `pr` and `am` go to the main price and amount columns, `prE` and `amE` to the columns
    // without VAT. `per` is the basis of the price per weight unit, and `added` goes into the tax
    // class sums.
    double pr = p, prE = p, am = 0, amE = 0, per = 0, added = 0;
    // An untaxed line has no VAT to take off, so both pairs of columns get the same figures.
    if (!vatLine) {
      am = amE = discounted ? g : p * q;
      per = am;
      added = am;
    } else if (priceIncl) {
      prE = X(p);
      if (!weighed || discounted) {
        am = g;
        amE = X(g);
      } else {
        am = p * q;
        amE = excl(p, q);
      }
      per = weighed && !discounted ? p : am;
      added = am;
    } else {
      // With this setting off, the main columns hold the amounts without VAT and the second pair
      // repeats them.
      pr = prE = X(p);
      am = amE = (weighed && !discounted) ? excl(p, q) : X(g);
      per = am;
      added = am;
    }
    price << Money(pr);
    priceE << Money(prE);
    amount << Money(am);
    amountE << Money(amE);
    // The division needs a weight other than zero; other lines add an empty entry to keep the rows
    // level. An undiscounted price of 30 for a weight of 1.5 gives 20 per unit.
    sellBy << (weighed && w != 0 ? Money(per / w) : QString());
    // Only the exact text "exempted" counts as exempt; every other untaxed line goes to
    // zero-rated. When the sale's VATReg is not yes, this holds for all its lines and the taxable
    // sum stays zero.
    if (!vatLine) {
      (l.P_VAT_Rate == QLatin1String("exempted") ? exempted : zeroRated) += cur(added);
    } else {
      taxable += cur(added);
      vatSum += cur(s.Settings.Vat * (discounted ? money::DiscountedInclVat(l.P_WTotalArray, l.P_Discount, q, rate)
                                                 : l.P_WTotalArray * q));
    }
  }
  inv.Control("PartNMemo").SetLines(code);
  inv.Control("ProductMemo_1").SetLines(desc);
  inv.Control("QTYMemo").SetLines(qty);
  inv.Control("DiscMemo").SetLines(disc);
  inv.Control("QRMSellBy").SetLines(sellBy);
  inv.Control("PriceMemo").SetLines(price);
  inv.Control("PriceMemoE").SetLines(priceE);
  inv.Control("PriceTMemo").SetLines(amount);
  inv.Control("PTEMemo").SetLines(amountE);

  const bool saleDiscount = s.DiscountTotal != Currency();
  Enable(inv, "Discount", saleDiscount);
  Enable(inv, "DiscLabel", saleDiscount);
  if (saleDiscount) {
    inv.Control("SubLabel").text = Total(s, s.TheTotalSales - vatSum);
    inv.Control("DiscLabel").text = Total(s, s.DiscountTotal);
    inv.Control("TotalLabel").text = Total(s, s.TheTotalSales - s.DiscountTotal);
  } else {
    inv.Control("SubLabel").text = Total(s, s.TheTotalSales - s.Table_Vat - s.Table_Tax1 - s.Table_Tax2);
    inv.Control("TotalLabel").text = Total(s, s.TheTotalSales);
  }
  inv.Control("Total_Incl").text = Total(s, s.TheTotalSales);
  inv.Control("Vat_Label").text = Total(s, s.Table_Vat);
  inv.Control("lbExempted").text = Total(s, exempted);
  inv.Control("lbTaxable").text = Total(s, taxable);
  inv.Control("lbZeroRated").text = Total(s, zeroRated);
  // Each extra tax has a caption and a value that appear only when its amount is not zero; the
  // texts are set either way.
  const bool tax1 = s.Table_Tax1 != Currency();
  const bool tax2 = s.Table_Tax2 != Currency();
  inv.Control("QRLabel5").text = QStringLiteral("Consumption Tax ") + Rate(s.Settings.Per_Tax) + QLatin1Char('%');
  inv.Control("lbTax1").text = Total(s, s.Table_Tax1);
  inv.Control("QRLabel13").text = QStringLiteral("Service Charge Tax ") + Rate(s.Settings.Per_Tax2) + QLatin1Char('%');
  inv.Control("lbTax2").text = Total(s, s.Table_Tax2);
  Enable(inv, "QRLabel5", tax1);
  Enable(inv, "lbTax1", tax1);
  Enable(inv, "QRLabel13", tax2);
  Enable(inv, "lbTax2", tax2);

  // This can put a message on the screen while the invoice is being filled.
  SetA4Logo(inv, reg);

  inv.Control("CommentMemo").text = footers::FooterText(footers::FooterPath(Ports.AppLocation, footers::fkA4Invoice));

  const bool fiscal = Ports.FIRS_Active || Ports.ZAR_Active;
  const RSlipInfo& f = s.gSlipInfo;
  // The values are matched to RA4TaxBlock by position. All its fields are strings, so a swapped
  // pair would still compile and print under the wrong captions; FIRS_UID is the one shown as
  // "Sign: ".
  SetA4TaxBlock(inv, {f.FIRS_QRCODE, f.FIRS_SID, f.FIRS_UID, f.FIRS_InvNo, f.FIRS_InternalData, f.FIRS_mrcNo,
                      f.FIRS_VSDC_Date});
  // The block shows when either tax service is active; the QR code also needs a text to encode.
  for (const char* name : {"zraQRCode", "zraSDCID", "zraSignature", "FIRS_InvNo", "FIRS_InternalData", "FIRS_mrcNo",
                           "FIRS_VSDC_Date"})
    Enable(inv, name, fiscal && !(QByteArray(name) == "zraQRCode" && f.FIRS_QRCODE.isEmpty()));

  // AddLine appends, so these lines stand above whatever the caller adds to the memo later.
  if (s.gCreditDetails.CreditFlag) {
    inv.Control("Customer_Memo").AddLine(QStringLiteral("TAX CREDIT NOTE"));
    if (!s.gCreditDetails.CreditReason.isEmpty())
      inv.Control("Customer_Memo").AddLine(QStringLiteral("Credit Reason: ") + s.gCreditDetails.CreditReason);
  }
  // Without a letterhead port the company name alone is printed.
  inv.Control("AddMemo").SetLines(Ports.Letterhead ? Ports.Letterhead() : QStringList{Ports.CompanyName});
}
