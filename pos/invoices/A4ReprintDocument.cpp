/*
 * Prints a stored sale again as an A4 document in two steps. ReadA4ReprintData collects the
 * selected sale, its lines, payments, tax receipt, client, credit link and company row into plain
 * data; A4ReprintDocument then writes that data into the named controls of the report form. The
 * settings are read once and given to both steps, so that they agree on the tax regime and rates.
 * The second step runs no queries of its own; besides the data and settings it uses the footer
 * files and the registry.
 */
#include "pos/invoices/A4ReprintDocument.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/DocumentFooters.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/documents/SalePrinting.h"
#include "pos/documents/SlipText.h"
#include "pos/entry/ProductRows.h"
#include "pos/invoices/TableSelect.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace invoices {

namespace {

// A null in the store becomes an empty text, so later code need only test for isEmpty.
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The value of a field of a data set's row; empty when the list has no such field.
QVariant Field(const TClientDataSet& set, int row, const char* name) {
  const int at = set.FieldIndex(QString::fromLatin1(name));
  return at < 0 ? QVariant() : set.Value(row, at);
}

}  // namespace

// Without a main form the rates, tax flags and location keep the defaults of the struct; the
// registry values and the currency symbol are read either way.
RA4ReprintSettings RA4ReprintSettings::Read(const platform::Registry& reg) {
  RA4ReprintSettings s;
  const QString statement = QStringLiteral("Statement");
  s.InvA4PriceIncl = RegReadBool(reg, statement, QStringLiteral("InvA4PriceIncl"));
  s.A4Disc = RegReadBool(reg, statement, QStringLiteral("A4Disc"));
  const QString header = RegReadText(reg, QStringLiteral("Invoice"), QStringLiteral("Header"));
  s.InvoiceHeader = header;
  // The symbol of the default locale; a sale under a tax regime can replace it with its own.
  s.CurrencySymbol = QLocale().currencySymbol();
  if (MainForm) {
    s.FIRS_Active = MainForm->FIRS_Active;
    s.ZAR_Active = MainForm->ZAR_Active;
    s.Vat = MainForm->Vat;
    s.Per_Vat = MainForm->Per_Vat;
    s.Per_Tax = MainForm->Per_Tax;
    s.Per_Tax2 = MainForm->Per_Tax2;
    s.AppLocation = MainForm->theApplocation;
  }
  return s;
}

// Reads the sale on the list's current row. Missing rows leave their part of the result at its
// default, and the optional parts unset, which the printing step tells apart from empty text.
RA4ReprintData ReadA4ReprintData(const QSqlDatabase& db, const TClientDataSet& list, const TTransactionDetail& detail,
                                 const RA4ReprintSettings& settings) {
  RA4ReprintData d;
  RA4SaleHeader& h = d.Header;
  // RecNo counts from 1 and rows from 0. A list without a current record gives -1, and the blank
  // result is returned before any query runs.
  const int row = list.RecNo() - 1;
  if (row < 0) return d;
  h.OpentableID = Field(list, row, "OPENTABLEID").toInt();
  h.FirstName = Text(Field(list, row, "FIRSTNAME"));
  h.OpenTableDate = Field(list, row, "OPENTABLEDATE").toDate();
  h.Comment = Text(Field(list, row, "COMMENT"));
  h.Total = Currency::FromVariant(Field(list, row, "TOTAL"));
  h.Discounted = Currency::FromVariant(Field(list, row, "DISCOUNTED"));
  h.TableVAT = Currency::FromVariant(Field(list, row, "TABLEVAT"));
  h.TAX1 = Currency::FromVariant(Field(list, row, "TAX1"));
  h.SERVICECHARGE = Currency::FromVariant(Field(list, row, "SERVICECHARGE"));
  h.EXR_SYMBOL = Text(Field(list, row, "EXR_SYMBOL"));
  h.EXR_RATE = Text(Field(list, row, "EXR_RATE"));
  h.EP_DEST_COUNTRY = Text(Field(list, row, "EP_DEST_COUNTRY"));
  const int sale = h.OpentableID;

  const TClientDataSet& lines = detail.Lines;
  // The flag comes from the main form and not from the settings, so it needs its own check for a
  // missing form.
  const bool showCase = MainForm && MainForm->gShowCase;
  for (int i = 0; i < lines.RecordCount(); ++i) {
    RA4SoldLine l;
    l.ProductID = Field(lines, i, "PRODUCTID").toInt();
    l.Weight = Field(lines, i, "WEIGHT").toDouble();
    // The quantity is kept twice: as a number for calculating, and as the stored text for the
    // printed column.
    const QVariant quantity = Field(lines, i, "QUANTITY");
    l.Quantity = quantity.toDouble();
    l.QuantityText = Text(quantity);
    l.VatInc = Text(Field(lines, i, "VATINC"));
    l.VATRate = Text(Field(lines, i, "VATRATE"));
    l.Total = Currency::FromVariant(Field(lines, i, "TOTAL"));
    l.RetailPrice = Currency::FromVariant(Field(lines, i, "RETAILPRICE"));
    l.InvDescription = Text(Field(lines, i, "INVDESCRIPTION"));
    l.Disc = Field(lines, i, "DISC").toDouble();
    l.Unit = Text(Field(lines, i, "UNIT"));
    // The stock code and the case text are looked up for each line, so a long sale costs several
    // queries a line.
    l.StockCode = entry::ReadStockCode(db, l.ProductID);
    l.CaseText = CaseCountText(db, showCase, l.Quantity, l.ProductID);
    l.ZRAClass = ZRAVatTypeColumn(settings.ZAR_Active, l.VATRate);
    d.Lines << l;
  }
  for (int i = 0; i < detail.Payments.RecordCount(); ++i)
    d.WaysOfPayment << Text(Field(detail.Payments, i, "WAYOFPAYMENT"));

  if (settings.FIRS_Active || settings.ZAR_Active) {
    // The newest receipt comes first, so the one row read below is the latest when a sale has
    // several.
    QSqlQuery t = ExecSql(db,
                          "select TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_INTEGRATOR_DATE, TRS_UID_4, "
                          "TRS_UID_5, TRS_MESSAGE from TRANSENT where TRS_OPENTABLEID = ? order by TRS_ID desc",
                          {sale});
    // The columns are not passed in the order they are selected: TRS_UID_4 and TRS_UID_5 (5 and 6)
    // come before the QR code and the date (3 and 4). A change to the select list must be carried
    // over to these indexes. Without a row TaxReceipt stays unset.
    if (t.next())
      d.TaxReceipt = RA4TaxReceipt{Text(t.value(0)), Text(t.value(1)), Text(t.value(2)), Text(t.value(5)),
                                   Text(t.value(6)), Text(t.value(3)), Text(t.value(4)), Text(t.value(7))};
  }

  RA4Client& c = d.Client;
  QSqlQuery link =
      ExecSql(db, "select first 1 CLIENTID, BRANCHID, REPID, ORDERNUMBER from CLIENTTRANS where OPENTABLEID = ?", {sale});
  if (link.next()) {
    // Linked and Found are kept apart because a sale may point to a client whose row is gone; the
    // two cases and a sale without a link print differently.
    c.Linked = true;
    c.ClientID = link.value(0).toInt();
    // -1 stands for no branch, and likewise for no representative below.
    c.BranchID = link.value(1).isNull() ? -1 : link.value(1).toInt();
    c.RepID = link.value(2).isNull() ? -1 : link.value(2).toInt();
    c.OrderNumber = Text(link.value(3));
    QSqlQuery cd = ExecSql(db,
                           "select COMPANY, INITIALS, LASTNAME, VIEWADDRESS, POSTALADDRESS, CITYPA, POSTALCODEPA, "
                           "PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, TEL, CELL, FAX, EMAIL, COREGNO, ACCNUMBER, "
                           "VATREGNO, LIQUORLICENSE from CLIENTDETAILS where CLIENTID = ?",
                           {c.ClientID});
    if (cd.next()) {
      c.Found = true;
      // The pointers follow the select list: columns 0 to 2 here, column 3 as a number, and
      // columns 4 to 18 in the loop below. A column added to the select must get its place in the
      // same order.
      QString* texts[] = {&c.Company, &c.Initials, &c.LastName};
      for (int i = 0; i < 3; ++i) *texts[i] = Text(cd.value(i));
      c.ViewAddress = cd.value(3).toInt();
      QString* rest[] = {&c.PostalAddress, &c.CityPA, &c.PostalCodePA, &c.PhysicalAddress, &c.Building, &c.CityPH,
                         &c.PostalCodePH,  &c.Tel,    &c.Cell,         &c.Fax,             &c.Email,    &c.CoRegNo,
                         &c.AccNumber,     &c.VATRegNo, &c.LiquorLicense};
      int at = 4;
      for (QString* f : rest) *f = Text(cd.value(at++));
      LoadBranchDeliveryAddress(db, c.DeliveryAddress, c.BranchID, c.RepID);
    }
  }
  // A row with a null text gives an empty CustomerDetails; no row leaves it unset, and the
  // customer block is then not written from it.
  QSqlQuery slip = ExecSql(db, "select first 1 CUSTOMERDETAILS from SLIPDETAILS where OPENTABLEID = ? order by SLIPID", {sale});
  if (slip.next()) d.CustomerDetails = Text(slip.value(0));

  QSqlQuery credit =
      ExecSql(db, "select first 1 LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ? order by PCREDITID", {sale});
  // 0 means that the sale credits no other invoice, and the date is then not looked up.
  if (credit.next()) d.CreditLinkOTID = credit.value(0).toInt();
  if (d.CreditLinkOTID != 0) {
    // Today's date stands when neither table holds the credited invoice.
    d.CreditedInvoiceDate = platform::Clock::Now().date();
    // The first table that has the invoice wins. The table name cannot be bound as a value, so it
    // comes from this fixed list while the number is bound.
    for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
      QSqlQuery q = ExecSql(db, QString("select INVDATESTAMP from %1 where OPENTABLEID = ?").arg(table), {d.CreditLinkOTID});
      if (q.next()) {
        d.CreditedInvoiceDate = q.value(0).toDateTime().date();
        break;
      }
    }
  }

  // The company row once for the run; "N\A" for every field when it is missing.
  QSqlQuery info = ExecSql(db, "select * from YOURINFO where YOURKEY = 1");
  const bool hasInfo = info.next();
  const QSqlRecord record = hasInfo ? info.record() : QSqlRecord();
  // Three outcomes: "N\A" without a company row, an empty text for a column that does not exist,
  // and otherwise the value, with null as empty. The record finds names without regard to case.
  const auto compInfo = [&](const QString& field) {
    if (!hasInfo) return QStringLiteral("N\\A");
    const int at = record.indexOf(field);
    return at < 0 ? QString() : Text(record.value(at));
  };
  d.VATReg = compInfo(QStringLiteral("VATReg"));
  d.Letterhead = LoadMyAddress1(compInfo, platform::Registry(), true, settings.ZAR_Active);
  return d;
}

namespace {

// Any case of "yes" counts; everything else, an empty text included, is a no.
bool IsYes(const QString& v) { return v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }

// The shortest decimal form of a percentage: 15 gives "15", 7.5 gives "7.5".
QString Percent(double v) { return QString::number(v, 'g', 15); }

void Show(TinvoiceA4& inv, const char* name, bool on) { inv.Control(QString::fromLatin1(name)).visible = on; }

// The client block lines of an account sale.
QStringList ClientLines(const RA4Client& c, bool zra) {
  QStringList out;
  // The company name heads the block; a person without one is shown by initials and last name.
  out << (c.Company.isEmpty() ? c.Initials + QLatin1Char(' ') + c.LastName : c.Company);
  const QStringList postal{c.PostalAddress, c.CityPA, c.PostalCodePA};
  QStringList physical{c.PhysicalAddress};
  if (!c.Building.isEmpty()) physical << c.Building;
  physical << c.CityPH << c.PostalCodePH;
  // 0 prefers the postal address and falls back to the physical one when the postal line is empty.
  // 1 and 2 take one address without a fallback, and any other value prints none. The town and
  // postal code lines are added even when empty; just the building is left out.
  switch (c.ViewAddress) {
    case 0:
      out << (c.PostalAddress.isEmpty() ? physical : postal);
      break;
    case 1:
      out << postal;
      break;
    case 2:
      out << physical;
      break;
    default:
      break;
  }
  // Always sets one empty line between the address and the contact details, even when no details
  // follow.
  out << QString();
  if (!c.Tel.isEmpty()) out << QStringLiteral("Tel: ") + c.Tel;
  if (!c.Cell.isEmpty()) out << QStringLiteral("Cell: ") + c.Cell;
  if (!c.Fax.isEmpty()) out << QStringLiteral("Fax: ") + c.Fax;
  if (!c.Email.isEmpty()) out << QStringLiteral("Email: ") + c.Email.toLower();
  if (!c.CoRegNo.trimmed().isEmpty()) out << QStringLiteral("Co Reg No: ") + c.CoRegNo;
  // Under this regime the account number is printed as the TPIN and the VAT number is not printed
  // at all, even when there is no account number.
  if (zra) {
    if (!c.AccNumber.isEmpty()) out << QStringLiteral("TPIN: ") + c.AccNumber;
  } else if (!c.VATRegNo.trimmed().isEmpty()) {
    out << QStringLiteral("VAT Reg No: ") + c.VATRegNo;
  }
  if (!c.LiquorLicense.trimmed().isEmpty()) out << QStringLiteral("Liquor License ") + c.LiquorLicense;
  return out;
}

}  // namespace

// Fills the form from the data. Controls shown in one branch are hidden in the other, so a form
// that has already printed another sale keeps nothing of it there.
void A4ReprintDocument(const RA4ReprintData& d, const RA4ReprintSettings& s, const QString& prefix,
                       const platform::Registry& registry, TinvoiceA4& inv) {
  const RA4SaleHeader& h = d.Header;

  // Column settings.
  for (const char* name : {"QRLabel14", "QRLabel11", "PriceMemoE", "PTEMemo"}) Show(inv, name, s.InvA4PriceIncl);
  Show(inv, "QRDiscLabel", s.A4Disc);
  Show(inv, "DiscMemo", s.A4Disc);
  // The customer and address blocks are built up with AddLine, so without this they would grow
  // with each print.
  for (const char* name : {"PartNMemo", "ProductMemo_1", "QTYMemo", "PriceMemo", "PriceMemoE", "DiscMemo", "PriceTMemo",
                           "PTEMemo", "QRMSellBy", "QRMBatch", "Customer_Memo", "AddMemo", "CommentMemo"})
    inv.Control(QString::fromLatin1(name)).Clear();

  inv.Control("RefLabel").text = QString::number(h.OpentableID);
  inv.Control("RepLabel").text = h.FirstName;
  inv.Control("DateLabel").text = slipformat::ShortDate(h.OpenTableDate);

  // Currency and the tax-authority block.
  QString symbol = s.CurrencySymbol;
  double rate = 1;
  QString destination;
  QString creditReason;
  const bool fiscal = s.FIRS_Active || s.ZAR_Active;
  const char* fiscalNames[] = {"zraQRCode", "zraSDCID", "zraSignature", "FIRS_InvNo", "FIRS_InternalData",
                               "FIRS_mrcNo", "FIRS_VSDC_Date"};
  // The sale's own currency symbol and rate count only under one of the two tax regimes; otherwise
  // the locale's symbol and a rate of 1 stand.
  if (fiscal) {
    if (!h.EXR_SYMBOL.isEmpty()) symbol = h.EXR_SYMBOL;
    if (!h.EXR_RATE.isEmpty()) rate = h.EXR_RATE.toDouble();
    // A rate that is zero, negative or not a number (read as 0) becomes 1. The rate is just
    // printed; no amount below is multiplied by it.
    if (rate <= 0) rate = 1;
    destination = h.EP_DEST_COUNTRY;
    // Without a receipt an empty one is written, which blanks the block.
    const RA4TaxReceipt t = d.TaxReceipt.value_or(RA4TaxReceipt{});
    SetA4TaxBlock(inv, {t.QrCode, t.Uid1, t.Uid3, t.Uid2, t.Uid4, t.Uid5, t.IntegratorDate});
    creditReason = t.Message;
  }
  for (const char* name : fiscalNames) Show(inv, name, fiscal);
  if (s.ZAR_Active) {
    inv.Control("QRLabel8").text = QStringLiteral("TAX Product");
    Show(inv, "QRLabel21", true);
    Show(inv, "qrExchangeRate", true);
    inv.Control("qrExchangeRate").text = QString::number(rate, 'f', 2);
    inv.Control("qrDest_Label_1").text = destination;
    Show(inv, "qrDest_Label", !destination.isEmpty());
    Show(inv, "qrDest_Label_1", !destination.isEmpty());
  } else {
    inv.Control("QRLabel8").text = QStringLiteral("Product");
    for (const char* name : {"QRLabel21", "qrExchangeRate", "qrDest_Label", "qrDest_Label_1"}) Show(inv, name, false);
    inv.Control("qrDest_Label_1").text.clear();
  }
  inv.Control("QRLabel12").text = QStringLiteral("Total ") + symbol;

  // Footer and document kind.
  const QString a4Footer = footers::FooterPath(s.AppLocation, footers::fkA4Invoice);
  // The footer of the A4 invoice goes in first and stays unless the kind of document below has a
  // footer file of its own.
  inv.Control("CommentMemo").SetLines(footers::FooterLines(a4Footer));
  platform::ReportObject& customer = inv.Control("Customer_Memo");
  const QString P = prefix.toUpper();
  // The kind of document is told by the exact text of the comment, in lower case. Any comment that
  // is neither "credit" nor in the table below prints as an ordinary invoice.
  if (h.Comment != QLatin1String("credit")) {
    inv.Control("docLabel").text = QStringLiteral("Document No");
    inv.Control("TitleLabel").text = (P + QLatin1Char(' ') + s.InvoiceHeader).trimmed();
    const struct {
      const char* comment;
      const char* heading;
      int footer;
    } kinds[] = {{"quote", " QUOTATION", footers::fkQuote},
                 {"pfinv", " SALES ORDER", footers::fkProformaInvoice},
                 {"laybuy", " LAY-BUY", footers::fkLaybuy}};
    for (const auto& k : kinds) {
      if (h.Comment != QLatin1String(k.comment)) continue;
      // Prefix "ab" with a quote gives "AB QUOTATION". The trim removes the leading space when
      // there is no prefix.
      inv.Control("TitleLabel").text = (P + QString::fromLatin1(k.heading)).trimmed();
      if (k.footer == footers::fkQuote) inv.Control("docLabel").text = QStringLiteral("Quote No");
      if (const auto lines = footers::ExistingFooterLines(footers::FooterPath(s.AppLocation, k.footer)))
        inv.Control("CommentMemo").SetLines(*lines);
    }
  } else {
    inv.Control("docLabel").text = (prefix + QStringLiteral(" Tax Credit Note")).trimmed();
    const QString heading = (P + QStringLiteral(" TAX CREDIT NOTE")).trimmed();
    inv.Control("TitleLabel").text = heading;
    customer.AddLine(heading);
    // The message of the tax receipt serves as the reason, so it is printed only on a credit note
    // and only under a tax regime.
    if (!creditReason.isEmpty()) customer.AddLine(QStringLiteral("Credit Reason: ") + creditReason);
    if (d.CreditLinkOTID != 0)
      customer.AddLine(QStringLiteral("Inv Ref: ") + QString::number(d.CreditLinkOTID) + QStringLiteral(" Date: ") +
                       slipformat::ShortDate(d.CreditedInvoiceDate));
  }

  // Client and delivery blocks.
  Show(inv, "QRLabel17", false);
  inv.Control("DeliveryMemo").Clear();
  const RA4Client& c = d.Client;
  // Three cases: a client that was found fills all the blocks, a link to a missing client leaves
  // the order and account empty, and a sale without a link is a cash sale.
  if (c.Linked && c.Found) {
    Show(inv, "QRLabel17", true);
    inv.Control("DeliveryMemo").SetLines(c.DeliveryAddress);
    inv.Control("OrderLabel").text = c.OrderNumber;
    inv.Control("AccLabel").text = QString::number(c.ClientID);
    for (const QString& line : ClientLines(c, s.ZAR_Active)) customer.AddLine(line);
  } else if (c.Linked) {
    inv.Control("OrderLabel").text.clear();
    inv.Control("AccLabel").text.clear();
  } else {
    inv.Control("OrderLabel").text = QStringLiteral("N\\A");
    inv.Control("AccLabel").text = QStringLiteral("CASH");
    if (d.CustomerDetails) customer.text = *d.CustomerDetails;
  }

  // The lines: one entry per line in every column.
  const double taxRate = s.Per_Vat + s.Per_Tax + s.Per_Tax2;
  const auto EX = [taxRate](double a) { return money::ExclVat(a, 1, taxRate); };
  const auto cur = [](double v) { return Currency::FromDouble(v); };
  // Read once for the whole document; a company that is not registered has no VAT on any line,
  // whatever the line says.
  const bool vatRegistered = IsYes(d.VATReg);
  const QLocale locale;
  QStringList code, desc, qty, disc, price, priceE, total, totalE, perUnit;
  Currency vatTotal, exempted, taxable, zeroRated;
  // Each pass adds exactly one entry to each of the nine columns, an empty one where there is
  // nothing to print. A skipped entry would move every later line of that column up.
  for (const RA4SoldLine& l : d.Lines) {
    const double R = l.RetailPrice.ToDouble(), W = l.Weight, D = l.Disc, T = l.Total.ToDouble();
    const int Q = qRound(l.Quantity);
    // The discounted line price is worked out with the quantity rounded to a whole number. A
    // weighed line takes the stored total instead and does not use this value.
    const double gdp = money::DiscountedInclVat(R, D, Q, taxRate);
    const bool weighed = W != 0;
    const bool vatLine = IsYes(l.VatInc) && vatRegistered;
    // Converted to Currency line by line, so the sum is made of rounded amounts. It is used only
    // for the subtotal of a discounted sale.
    if (vatLine) vatTotal += cur(s.Vat * T);
    QString text = l.ZRAClass;
    // The # marks a line without VAT, after the class text and before the description.
    if (!vatLine) text += QLatin1Char('#');
    // A weighed line starts with its weight and unit: 1.25 with unit "kg" gives "1.250kg " and
    // then the description, cut to 100 characters. Other descriptions are not cut.
    text += weighed ? QString::number(W, 'f', 3) + l.Unit + QLatin1Char(' ') + l.InvDescription.left(100)
                    : l.InvDescription;
    text += l.CaseText;
    Currency p, pE, t, tE;
    if (vatLine) {
      // The price of a weighed line is that of the weighed piece: 80.00 at 0.5 gives 40.00. The
      // setting decides whether this column includes tax; the next one always excludes it.
      p = cur(s.InvA4PriceIncl ? (weighed ? R * W : R) : EX(weighed ? R * W : R));
      pE = cur(EX(weighed ? R * W : R));
      const double base = weighed ? T : gdp;
      t = cur(s.InvA4PriceIncl ? base : EX(base));
      tE = cur(EX(base));
      // The taxable sum adds what the total column shows, so it includes tax exactly when that
      // column does.
      taxable += t;
    } else {
      // Without VAT there is nothing to take out, so both price columns are equal, and so are both
      // totals.
      p = pE = cur(weighed ? R * W : R);
      // Only the exact text "exempted" counts as exempt. All other lines without VAT go to the
      // zero-rated sum, also those of a company that is not registered.
      t = tE = cur(weighed ? T : gdp);
      (l.VATRate == QLatin1String("exempted") ? exempted : zeroRated) += t;
    }
    code << l.StockCode;
    desc << text;
    // The weight follows the locale here, while the description above always has a decimal point.
    qty << (weighed ? locale.toString(W, 'f', 3) : l.QuantityText);
    disc << slipformat::Plain(D, 2);
    price << slipformat::Number(p);
    priceE << slipformat::Number(pE);
    total << slipformat::Number(t);
    totalE << slipformat::Number(tE);
    // The weight is rounded as Currency first, so a very small one can become zero; the check then
    // prevents a division by it. A total of 40.00 at 0.5 gives 80.00 per unit.
    const double w4 = Currency::FromDouble(W).ToDouble();
    perUnit << (weighed && w4 != 0 ? slipformat::Number(cur(t.ToDouble() / w4)) : QString());
  }
  inv.Control("PartNMemo").SetLines(code);
  inv.Control("ProductMemo_1").SetLines(desc);
  inv.Control("QTYMemo").SetLines(qty);
  inv.Control("DiscMemo").SetLines(disc);
  inv.Control("PriceMemo").SetLines(price);
  inv.Control("PriceMemoE").SetLines(priceE);
  inv.Control("PriceTMemo").SetLines(total);
  inv.Control("PTEMemo").SetLines(totalE);
  inv.Control("QRMSellBy").SetLines(perUnit);

  // Totals, VAT summary and payments.
  const auto money = [&symbol](Currency v) { return symbol + slipformat::Fixed(v); };
  // The discount decides how the totals below are worked out: with one, they start from the amount
  // before it was taken off.
  const bool discounted = h.Discounted != Currency();
  // Total 103.50 with discount 11.50 and 15.00 VAT summed over the lines gives 103.50 + 11.50 -
  // 15.00 = 100.00. Without a discount the stored taxes come off the total: 115.00 less 15.00 VAT
  // and no other tax is 100.00 as well.
  inv.Control("SubLabel").text =
      money(discounted ? h.Total + h.Discounted - vatTotal : h.Total - h.TableVAT - h.TAX1 - h.SERVICECHARGE);
  Show(inv, "Discount", discounted);
  Show(inv, "DiscLabel", discounted);
  if (discounted) inv.Control("DiscLabel").text = money(h.Discounted);
  inv.Control("Total_Incl").text = money(discounted ? h.Total + h.Discounted : h.Total);
  inv.Control("TotalLabel").text = money(h.Total);
  inv.Control("VatInfo").text = QStringLiteral("VAT @ ") + Percent(s.Per_Vat) + QLatin1Char('%');
  inv.Control("Vat_Label").text = money(h.TableVAT);
  // The texts of both extra taxes are always set, but a label and its amount are shown only when
  // the amount is not zero.
  const bool tax1 = h.TAX1 != Currency(), tax2 = h.SERVICECHARGE != Currency();
  inv.Control("QRLabel5").text = QStringLiteral("Consumption Tax ") + Percent(s.Per_Tax) + QLatin1Char('%');
  inv.Control("lbTax1").text = money(h.TAX1);
  inv.Control("QRLabel13").text = QStringLiteral("Service Charge ") + Percent(s.Per_Tax2) + QLatin1Char('%');
  inv.Control("lbTax2").text = money(h.SERVICECHARGE);
  Show(inv, "QRLabel5", tax1);
  Show(inv, "lbTax1", tax1);
  Show(inv, "QRLabel13", tax2);
  Show(inv, "lbTax2", tax2);
  inv.Control("lbExempted").text = money(exempted);
  inv.Control("lbTaxable").text = money(taxable);
  inv.Control("lbZeroRated").text = money(zeroRated);
  // The data carry the names of the payments but no amounts, so these controls stay hidden and
  // just the kinds of payment are shown.
  for (const char* name : {"ALabel", "AmountLabel", "CLabel", "ChangeLabel"}) Show(inv, name, false);
  Show(inv, "PaymentLabel", true);
  Show(inv, "PayTypeLabel", true);
  QString ways;
  // Every name gets a space before it, the first one too: "Cash" and "Card" give " Cash Card".
  for (const QString& w : d.WaysOfPayment) ways += QLatin1Char(' ') + w;
  inv.Control("PayTypeLabel").text = ways;

  SetA4Logo(inv, registry);
  // The lines are added one by one to the block that was cleared at the start.
  for (const QString& line : d.Letterhead) inv.Control("AddMemo").AddLine(line);
  inv.QuickRep.jobTitle = QStringLiteral("QueltoInvoiceA4");
}

}  // namespace invoices
