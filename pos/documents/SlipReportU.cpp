/*
 * Holds the built-in till slip layout and prints it. The constructor lays out the bands once and
 * records the design positions; Fill puts in the texts of a sale, and Prepare then fits the layout
 * to those texts and the settings before the pages are made. Each fitting starts from the recorded
 * design, so one report object can be printed repeatedly. Print, Preview and ExportPdf share
 * Prepare, but only Print goes on to the cutter and drawer callbacks.
 */
#include "pos/documents/SlipReportU.h"

#include <QtCore/QFileInfo>

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/documents/SlipText.h"

using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

// Design height of a one-line label in a font of `points`.
double LineMm(double points) { return points * 0.3528 * 1.25; }

// Places a one-line text and returns the object, so that the caller can adjust width, wrapping or
// frame in the same statement. The height follows from the font size.
ReportObject& Label(platform::ReportBand& band, const QString& name, const QString& text, double left, double top,
                    double width, const QString& face, double points, bool bold,
                    ReportHAlign align = ReportHAlign::Left) {
  ReportObject& o = band.AddMemo(name, left, top, width, LineMm(points), text);
  o.font.family = face;
  o.font.pointSize = points;
  o.font.bold = bold;
  o.hAlign = align;
  o.allowExpressions = false;  // captions and sale texts are printed as they stand
  return o;
}

const QString kSans = QStringLiteral("Microsoft Sans Serif");
const QString kArial = QStringLiteral("Arial");
const QString kNarrow = QStringLiteral("Arial Narrow");

// Controls that LMargin moves and TShift narrows.
const char* const kLeftControls[] = {"LogoLabel", "QRImage1", "LocationLabel", "LoCation2Label", "WebLabel",
                                     "Tel_Label", "QRLabel2", "DateLabel", "CustomerMemo", "QRLabel",
                                     "qrQty", "TotalsMemo", "QRLabel1", "InfoMemo", "QRLabel4",
                                     "AddressMemo", "Comment_Memo"};
// Columns on the right-hand side, which TShift moves left by as much as the page narrows so that
// they stay on the paper.
const char* const kShiftedControls[] = {"ItemTotal_Label", "PriceT_M", "PriceTotals_Memo"};
const char* const kNarrowedControls[] = {"CustomerMemo", "DateLabel", "LocationLabel", "LoCation2Label",
                                         "WebLabel", "Tel_Label", "LogoLabel", "AddressMemo",
                                         "Comment_Memo", "InfoMemo"};

}  // namespace

// The bands form a chain in which each child names the band it follows, from the title down to the
// signature. A new band has to be linked into that chain, and a new control needs a unique name
// because later code finds it by name.
TSlipReport::TSlipReport() {
  platform::Report& r = QuickRep;
  r.name = QStringLiteral("SlipReport");
  r.page.width = 74.1;
  r.page.height = 400;
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 0;
  // A roll: the slip ends where its content does.
  r.page.continuous = true;
  r.page.frame = {platform::FrameAll, platform::ReportLineStyle::Dot, 0.26};
  r.page.pageHeaderOnFirstPage = true;
  // The layout has no data band; the sale lines arrive as whole memos, so the report has no
  // records of its own and must print all the same.
  r.page.printIfEmpty = true;

  auto& title = r.AddBand("QRBand1", ReportBandType::ReportTitle, 32.4);
  Label(title, "LogoLabel", "Company Name", 8.8, 0.9, 56.4, kSans, 14, false, ReportHAlign::Center);
  ReportObject& logo = title.AddPicture("QRImage1", 20.5, 11.2, 33.7, 14.3);
  logo.centerPicture = true;
  logo.keepAspect = false;  // stretched into its box
  // Hidden until a caller shows it. QuickRepBeforePrint reads this flag to decide the height and
  // position in the title band.
  Label(title, "lb_OrderNumber", "ORDER", 27.8, 28.0, 18.3, kArial, 14, true, ReportHAlign::Center).visible = false;
  // The title's controls keep their places: the band heights decide what shows.
  for (auto& o : title.objects) o.shiftWithGrowth = false;

  auto& b1 = r.AddBand("ChildBand1", ReportBandType::Child, 10.1, "QRBand1");
  Label(b1, "WebLabel", "Email", 4.2, 0.4, 59.3, kNarrow, 8, true);
  Label(b1, "Tel_Label", "Tel Number", 4.2, 5.3, 59.3, kNarrow, 8, true);
  auto& b2 = r.AddBand("ChildBand2", ReportBandType::Child, 11.7, "ChildBand1");
  Label(b2, "LocationLabel", "Location", 4.4, 0.7, 59.1, kNarrow, 8, true);
  Label(b2, "LoCation2Label", "Location", 4.4, 6.6, 59.3, kNarrow, 8, true);
  auto& b3 = r.AddBand("ChildBand3", ReportBandType::Child, 15.2, "ChildBand2");
  b3.frame = {platform::FrameAll, platform::ReportLineStyle::Dot, 0.26};
  Label(b3, "QRLabel2", "TAX INVOICE", 4.4, 1.1, 18.5, kNarrow, 10, true).autoWidth = true;
  Label(b3, "DateLabel", "DateLabel", 4.4, 5.5, 59.1, kArial, 8, true);
  Label(b3, "CustomerMemo", {}, 4.4, 9.9, 59.3, kNarrow, 10, true);
  auto& b4 = r.AddBand("ChildBand4", ReportBandType::Child, 9.7, "ChildBand3");
  Label(b4, "QRLabel", "QTY", 4.4, 0.9, 6.2, kArial, 8, true).autoWidth = true;
  Label(b4, "ItemLabel", "ITEM", 12.6, 0.9, 7.1, kArial, 8, true).autoWidth = true;
  Label(b4, "ItemTotal_Label", "TOTAL", 53.4, 0.9, 10.1, kArial, 8, true, ReportHAlign::Right).autoWidth = true;
  // Quantities, descriptions and prices are three memos side by side with the same top and font,
  // so that their lines meet.
  Label(b4, "qrQty", {}, 4.4, 4.8, 7.9, kNarrow, 9, true).wordWrap = false;
  Label(b4, "ProductMemo", {}, 12.6, 4.8, 37.9, kNarrow, 9, true);
  Label(b4, "PriceT_M", {}, 51.6, 4.8, 11.9, kNarrow, 9, true, ReportHAlign::Right);
  auto& c3 = r.AddBand("cband3", ReportBandType::Child, 5.1, "ChildBand4");
  Label(c3, "TotalsMemo", {}, 4.4, 0.2, 17.0, kNarrow, 10, true).wordWrap = false;
  Label(c3, "PriceTotals_Memo", {}, 38.4, 0.2, 25.4, kNarrow, 10, true, ReportHAlign::Right);
  auto& c2 = r.AddBand("cband2", ReportBandType::Child, 8.4, "cband3");
  Label(c2, "QRLabel1", "TAX SUMMARY", 4.4, 0.4, 25.6, kArial, 10, true).autoWidth = true;
  Label(c2, "InfoMemo", {}, 4.4, 4.2, 59.3, kNarrow, 8, true);
  auto& cc = r.AddBand("cbComment", ReportBandType::Child, 5.3, "cband2");
  Label(cc, "Comment_Memo", {}, 4.4, 0.4, 59.1, kNarrow, 9, true);
  auto& ca = r.AddBand("cbAddress", ReportBandType::Child, 11.2, "cbComment");
  ca.visible = false;
  // Without this, hiding the address would also drop the signature band chained below it.
  ca.printChildIfInvisible = true;  // the signature band has a switch of its own
  Label(ca, "QRLabel4", "Delivery Details", 4.4, 0.7, 17.4, kNarrow, 8, false).autoWidth = true;
  Label(ca, "AddressMemo", {}, 4.4, 5.3, 59.3, kNarrow, 8, false);
  auto& cs = r.AddBand("cbSignature", ReportBandType::Child, 20.3, "cbAddress");
  cs.visible = false;
  // An empty label with only a bottom frame is the line to write on.
  Label(cs, "QRLabel19", {}, 4.4, 0.7, 38.6, kNarrow, 8, false).frame = {platform::FrameBottom, {}, 0.26};
  Label(cs, "QRLabel18", "Print Name", 4.4, 5.5, 12.3, kNarrow, 8, false).autoWidth = true;
  Label(cs, "QRLabel21", {}, 4.4, 11.2, 38.6, kNarrow, 8, false).frame = {platform::FrameBottom, {}, 0.26};
  Label(cs, "QRLabel20", "Signature", 4.4, 15.9, 10.4, kNarrow, 8, false).autoWidth = true;
  // Must come last, as controls added after it would not be restored between prints.
  SaveDesign();
}

// Records positions, widths and the page width, which are what the margin settings change. Band
// heights are not recorded, since those that vary are set anew before each print.
void TSlipReport::SaveDesign() {
  fDesign.clear();
  for (const auto& b : QuickRep.bands)
    for (const auto& o : b.objects) fDesign.push_back({o.name, o.left, o.width, o.top});
  fDesignPageWidth = QuickRep.page.width;
}

void TSlipReport::RestoreDesign() {
  // Controls are looked up by name, so a recorded control must not be renamed or removed
  // afterwards.
  for (const Design& d : fDesign) {
    ReportObject& o = QuickRep.Object(d.name);
    o.left = d.left;
    o.width = d.width;
    o.top = d.top;
  }
  // Without this the page would shrink at each print: a shift of 5 mm gives 69.1 mm the first time
  // and would give 64.1 mm the second.
  QuickRep.page.width = fDesignPageWidth;
}

QString TSlipReport::Text(const QString& name) const {
  // An unknown name is an error (platform::Exception), as for Control().
  return const_cast<TSlipReport*>(this)->QuickRep.Object(name).Lines().join(QLatin1Char('\n'));
}

// Copies the content into the controls without touching positions or heights. It has to run before
// Prepare, because the band heights are worked out from these texts.
void TSlipReport::Fill(const TSlipContent& c) {
  Control("LogoLabel").text = c.LogoLabel;
  Control("LocationLabel").text = c.LocationLabel;
  Control("LoCation2Label").text = c.LoCation2Label;
  Control("LoCation2Label").visible = c.LoCation2Enabled;
  Control("Tel_Label").text = c.Tel_Label;
  Control("Tel_Label").visible = c.Tel_Enabled;
  Control("WebLabel").text = c.WebLabel;
  Control("WebLabel").visible = c.WebEnabled;
  Control("DateLabel").text = c.DateLabel;
  Control("ProductMemo").SetLines(c.ProductMemo);
  Control("qrQty").SetLines(c.qrQty);
  Control("PriceT_M").SetLines(c.PriceT_M);
  Control("TotalsMemo").SetLines(c.TotalsMemo);
  Control("PriceTotals_Memo").SetLines(c.PriceTotals_Memo);
  Control("InfoMemo").SetLines(c.InfoMemo);
  Control("Comment_Memo").SetLines(c.Comment_Memo);
  Control("CustomerMemo").SetLines(c.CustomerMemo);
}

void TSlipReport::QuickRepBeforePrint() { QuickRepBeforePrint(platform::Registry()); }

// Fits the layout to the texts and settings in a fixed order: restore the design, set heights,
// place the logo, then apply LMargin and TShift. Restoring later would undo the other steps.
void TSlipReport::QuickRepBeforePrint(const platform::Registry& reg) {
  RestoreDesign();
  auto blank = [this](const char* name) { return Control(name).text.trimmed().isEmpty(); };

  // Empty header lines take no room.
  Band("ChildBand1").height = SlipPixelMm(1);
  Band("ChildBand2").height = SlipPixelMm(1);
  // The label lower in the band is tested second, so its greater height wins. With both an e-mail
  // address and a telephone number the band is 46 pixels high, with the e-mail address alone 26.
  if (!blank("WebLabel")) Band("ChildBand1").height = SlipPixelMm(26);
  if (!blank("Tel_Label")) Band("ChildBand1").height = SlipPixelMm(46);
  if (!blank("LocationLabel")) Band("ChildBand2").height = SlipPixelMm(30);
  if (!blank("LoCation2Label")) Band("ChildBand2").height = SlipPixelMm(52);
  // The customer memo is the lowest control in this band, so without customer lines the band ends
  // just below the date.
  Band("ChildBand3").height = SlipPixelMm(Control("CustomerMemo").Lines().isEmpty() ? 43 : 69);

  ReportObject& logo = Control("QRImage1");
  ReportObject& order = Control("lb_OrderNumber");
  bool logoShown = false;
  // Both switches must be on: the general one for logos and the one for slips.
  if (RegReadBool(reg, "Statement", "ShowLogo") && RegReadBool(reg, "Slip", "Image")) {
    const QString file = RegReadText(reg, "Statement", "LogoLoc");
    // A logo that cannot be read is no logo; it is no error either.
    logoShown = !file.isEmpty() && QFileInfo(file).isFile() && logo.LoadPicture(file);
  }
  logo.visible = logoShown;
  // Drops a picture loaded for an earlier print.
  if (!logoShown) logo.picture = QImage();
  if (logoShown) {
    // With a logo the order number goes below the picture, and the band grows from 127 to 150
    // pixels to hold it. Without one it moves up to 50 and the band is 75 pixels high.
    Band("QRBand1").height = SlipPixelMm(order.visible ? 150 : 127);
    if (order.visible) order.top = SlipPixelMm(123);
  } else {
    Band("QRBand1").height = SlipPixelMm(order.visible ? 75 : 49);
    if (order.visible) order.top = SlipPixelMm(50);
  }

  const int lMargin = RegReadInteger(reg, "Slip", "LMargin");
  // LMargin is an absolute left edge, not an offset, so all of these controls end up at the same
  // position. Zero keeps the design positions.
  if (lMargin > 0)
    for (const char* name : kLeftControls) Control(name).left = SlipPixelMm(lMargin);

  const int tShift = RegReadInteger(reg, "Slip", "TShift");
  // A positive value narrows the slip and a negative one widens it. Page, right-hand columns and
  // full-width texts change by the same amount, so the right margin stays as designed.
  if (tShift != 0) {
    const double shift = SlipPixelMm(tShift);
    QuickRep.page.width -= shift;
    for (const char* name : kShiftedControls) Control(name).left -= shift;
    for (const char* name : kNarrowedControls) Control(name).width -= shift;
  }
}

// Runs once per print job, not once per copy. Either callback may be unset.
void TSlipReport::QuickRepAfterPrint() {
  if (CutReceipt1) CutReceipt1();
  if (Open_ViaPrinter) Open_ViaPrinter();
}

platform::PreparedReport TSlipReport::Prepare() {
  QuickRepBeforePrint();
  return QuickRep.Prepare();
}

void TSlipReport::Print(const QString& printer, int copies, const QString& jobTitle) {
  // Set before Prepare, which makes the pages from QuickRep.
  QuickRep.jobTitle = jobTitle;
  const platform::PreparedReport pages = Prepare();
  // Throws when a raw printer does not take the job, and then the receipt is not cut and the
  // drawer callback does not run.
  PrintSlipPages(pages, printer, copies, jobTitle);
  QuickRepAfterPrint();
}

// Works on pages fitted exactly as for printing, without the callbacks that follow a print.
void TSlipReport::Preview() { Prepare().ShowPreview(); }

void TSlipReport::ExportPdf(const QString& fileName) { Prepare().SavePdf(fileName); }
