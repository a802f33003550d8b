/*
 * Builds the fixed form that the continuous invoice is printed on: a title band and five child
 * bands, each hung below the one before, with all positions in millimetres. The constructor places
 * every control once under a name, and MakeInvoice later finds the controls by these names to set
 * text and visibility. Renaming a control here therefore means changing the code that fills it.
 * Label gives each control its common font and settings, and the constructor then adjusts the few
 * that differ.
 */
#include "pos/documents/InvoiceU.h"

using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

const QString kCourier = QStringLiteral("Courier New");

// Returns the new control so that the call can be followed directly by a change, such as autoWidth
// or a larger font.
ReportObject& Label(platform::ReportBand& band, const QString& name, const QString& text, double left, double top,
                    double width, ReportHAlign align = ReportHAlign::Left, double height = 4.4) {
  ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.font.family = kCourier;
  o.font.pointSize = 10;
  o.hAlign = align;
  // The memos receive names, addresses and product descriptions, which must be printed as written
  // and not evaluated.
  o.allowExpressions = false;
  return o;
}

ReportObject& Underline(platform::ReportBand& band, const QString& name, double left, double top, double width) {
  ReportObject& o = Label(band, name, {}, left, top, width);
  // Only the bottom edge is drawn. With the same top and height as the caption beside it, the line
  // lies level with the caption's lower edge.
  o.frame = {platform::FrameBottom, {}, 0.26};
  return o;
}

}  // namespace

TInvoiceR::TInvoiceR() {
  platform::Report& r = QuickRep;
  r.name = QStringLiteral("InvoiceR");
  r.page.width = 210;
  // A starting value; MakeInvoice sets the height and the top margin for each page it fills.
  r.page.height = 140;
  // Leaves 190 mm between the margins. The controls furthest right, AMOUNT at 176.7 + 13.0, end at
  // 189.7, so there is almost no room to move them.
  r.page.leftMargin = r.page.rightMargin = 10;
  r.page.topMargin = r.page.bottomMargin = 0;
  r.page.pageHeaderOnFirstPage = true;
  r.page.pageFooterOnLastPage = true;
  const auto R = ReportHAlign::Right;
  const auto C = ReportHAlign::Center;

  // The bands take 84.4 mm in all, which leaves 55.6 mm of the 140 for product lines beyond the
  // first, before any top margin.
  auto& t = r.AddBand("TitleBand1", ReportBandType::ReportTitle, 39.2);
  Label(t, "NameLabel", {}, 55.0, 3.2, 80.7, C, 8.8).font.pointSize = 20;
  // Fixed in height, like AddMemo: 11.4 + 26.7 = 38.1 mm stays within the band's 39.2, and a long
  // address cannot lengthen the title.
  Label(t, "CustomerMemo", {}, 2.1, 11.4, 65.6, ReportHAlign::Left, 26.7).stretch = platform::ReportStretch::None;
  Label(t, "invLabel", "TAX INVOICE", 69.6, 13.5, 23.6, R);
  Label(t, "RefLabel", "RefLabel", 95.5, 13.5, 17.2).autoWidth = true;
  Label(t, "QRLabel2", "ACC No", 80.2, 19.1, 13.0);
  Label(t, "AccLabel", "AccLabel", 95.5, 19.1, 17.2).autoWidth = true;
  Label(t, "QRLabel3", "ORDER No", 75.9, 24.3, 17.2);
  Label(t, "OrderLabel", "OrderLabel", 95.5, 24.3, 21.4).autoWidth = true;
  Label(t, "LabelVat", "VAT REG No", 71.7, 29.6, 21.4);
  Label(t, "VatReg", "VatNo", 95.5, 29.6, 10.8).autoWidth = true;
  Label(t, "AddMemo", {}, 131.2, 11.4, 56.9, ReportHAlign::Left, 26.2).stretch = platform::ReportStretch::None;
  // The form's boxes are printed on the paper: nothing in the title moves.
  for (auto& o : t.objects) o.shiftWithGrowth = false;

  // The last argument names the band this one follows. The chain runs from TitleBand1 to
  // ChildBand5, so a renamed band must be changed in the next call too.
  auto& c1 = r.AddBand("ChildBand1", ReportBandType::Child, 5.8, "TitleBand1");
  Label(c1, "UserLabel", "UserLabel", 2.1, 1.1, 19.3).autoWidth = true;
  Label(c1, "LabelCoReg", "Co.Reg", 71.7, 0.5, 13.0);
  Label(c1, "CoReg", "CoReg", 85.5, 0.5, 10.8).autoWidth = true;
  Label(c1, "DateLabel", "DateLabel", 151.9, 1.1, 19.3, R).autoWidth = true;
  Label(c1, "PageLabel", "1 of 1", 175.4, 1.1, 13.0, R).autoWidth = true;

  auto& c2 = r.AddBand("ChildBand2", ReportBandType::Child, 6.3, "ChildBand1");
  // No bottom edge here: the line between titles and products is the top of ChildBand3's full
  // frame.
  c2.frame = {platform::FrameTop | platform::FrameLeft | platform::FrameRight, {}, 0.26};
  const struct {
    const char* name;
    const char* text;
    double left, width;
    ReportHAlign align;
  } titles[] = {{"StockCodeTitle", "STOCK CODE", 1.6, 21.4, ReportHAlign::Left},
                {"DescriptionTitle", "DESCRIPTION", 38.1, 23.6, ReportHAlign::Left},
                {"QtyTitle", "QTY", 113.8, 6.6, R},
                {"PriceTitle", "PRICE", 133.3, 10.8, R},
                {"DiscTitle", "DISC%", 155.3, 10.8, R},
                {"AmountTitle", "AMOUNT", 176.7, 13.0, R}};
  for (const auto& c : titles) Label(c2, c.name, c.text, c.left, 0.8, c.width, c.align);

  auto& c3 = r.AddBand("ChildBand3", ReportBandType::Child, 5.8, "ChildBand2");
  c3.frame = {platform::FrameAll, {}, 0.26};
  // Left edges match the titles above, and right-aligned columns end within about half a
  // millimetre of theirs: QTY ends at 120.4, QTYMemo at 119.9. Title and column should be moved
  // together.
  const struct {
    const char* name;
    double left, width;
    ReportHAlign align;
  } columns[] = {{"PartNMemo", 1.6, 19.3, ReportHAlign::Left}, {"ProductMemo", 38.1, 23.6, ReportHAlign::Left},
                 {"QTYMemo", 104.8, 15.1, R},                 {"PriceMemo", 124.6, 19.3, R},
                 {"DiscMemo", 149.0, 17.2, R},                {"PriceTMemo", 167.8, 21.4, R}};
  // Each memo holds one line per product, and the columns are matched only by line number. A
  // wrapped description would push the later ones below their quantities and prices.
  for (const auto& c : columns) Label(c3, c.name, {}, c.left, 0.5, c.width, c.align).wordWrap = false;

  auto& c4 = r.AddBand("ChildBand4", ReportBandType::Child, 21.7, "ChildBand3");
  Label(c4, "ALabel", "AMOUNT", 1.9, 0.8, 13.0, R);
  Label(c4, "AmountLabel", "SUB TOTAL", 38.1, 0.8, 19.3, R).autoWidth = true;
  Label(c4, "CLabel", "CHANGE", 1.6, 5.8, 13.0, R);
  Label(c4, "ChangeLabel", "Change", 44.5, 5.8, 13.0, R).autoWidth = true;
  // The tax and service charge rows start hidden, and MakeInvoice does not show them.
  Label(c4, "QRLabel4", "Tax", 1.6, 11.4, 6.6).visible = false;
  ReportObject& tax = Label(c4, "lbTax", "Change", 44.5, 11.4, 13.0, R);
  tax.autoWidth = true;
  tax.visible = false;
  Label(c4, "QRLabel19", "Service Charge", 1.6, 16.1, 29.9).visible = false;
  ReportObject& service = Label(c4, "lbServiceCharge", "Change", 44.5, 16.1, 13.0, R);
  service.autoWidth = true;
  service.visible = false;
  // Fixed in height: 1.1 + 19.1 = 20.2 mm stays within the band's 21.7.
  Label(c4, "CommentMemo", {}, 63.5, 1.1, 74.3, ReportHAlign::Left, 19.1).stretch = platform::ReportStretch::None;
  Label(c4, "QRLabel10", "SUB TOTAL", 140.8, 0.8, 19.3, R);
  // The four amounts on this side all end at 188.9 mm, for example 171.7 + 17.2 here and 167.5 +
  // 21.4 for the total, so the figures line up on the right.
  Label(c4, "SubLabel", "SubLabel", 171.7, 0.8, 17.2, R).autoWidth = true;
  // Widens to the left for the rate ("VAT @ 15%").
  ReportObject& vatInfo = Label(c4, "VATInfo", "VAT", 153.5, 5.8, 6.6, R);
  vatInfo.autoWidth = true;
  vatInfo.wordWrap = false;
  Label(c4, "VATLabel", "VATLabel", 171.7, 5.8, 17.2, R).autoWidth = true;
  Label(c4, "DISCOUNT", "DISCOUNT", 142.9, 10.6, 17.2, R);
  Label(c4, "DiscLabel", "DiscLabel", 169.6, 10.6, 19.3, R).autoWidth = true;
  Label(c4, "QRLabel14", "TOTAL", 149.2, 15.9, 10.8, R);
  Label(c4, "TotalLabel", "TotalLabel", 167.5, 15.9, 21.4, R).autoWidth = true;
  // As in the title, each total keeps its place when another control in the band grows.
  for (auto& o : c4.objects) o.shiftWithGrowth = false;

  auto& c5 = r.AddBand("ChildBand5", ReportBandType::Child, 5.6, "ChildBand4");
  Label(c5, "PrintNameLabel", "PRINT NAME", 2.1, 0.5, 21.4);
  Underline(c5, "PrintNameLine", 25.7, 0.5, 27.0);
  Label(c5, "SignatureLabel", "SIGNATURE", 53.7, 0.5, 19.3);
  Underline(c5, "SignatureLine", 73.8, 0.5, 32.3);
  Label(c5, "DateCaption", "DATE", 108.0, 0.5, 8.7);
  Underline(c5, "DateLine", 117.7, 0.5, 23.3);
}
