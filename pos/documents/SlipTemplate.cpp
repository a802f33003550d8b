/*
 * Turns a sale into a printed till slip by way of a report layout. MakeSlip_2 starts from a fresh
 * copy of the design, adjusts logo, bands and empty fields on that copy, prepares the pages,
 * previews or prints them if asked, and then stores them. The design itself is either the built-in
 * one or a layout file in the program folder, and both are addressed by object and band name, so a
 * renamed object is no longer adjusted. Field values come from frxSlipUserDataSet, whose
 * integration flags must be set before the slip is made. The remaining functions wire this to the
 * main form and turn its exceptions into a message.
 */
#include "pos/documents/SlipTemplate.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QtDebug>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "pos/sales/OpenSale.h"

using platform::Report;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;
using platform::ReportStretch;

namespace {

// Highest number in the ring of stored slips; PrepareStoreFolder sends a larger counter back to 1,
// which then overwrites the oldest name.
constexpr int kStoredSlips = 50;
// The page width of 74.1 mm less the two side margins of 2 mm set in BuiltInLayout. Change the
// three together.
constexpr double kWidth = 70.1;  // printable width of the roll

// One memo that takes exactly the room its text needs: an empty field leaves no gap.
ReportObject& Field(platform::ReportBand& band, const QString& name, const QString& text, double top,
                    double points = 9, bool bold = false, ReportHAlign align = ReportHAlign::Left,
                    double left = 0, double width = kWidth) {
  // The height starts at 0 and only the text makes it grow, so a caller that switches stretching
  // off has to set a height itself.
  ReportObject& o = band.AddMemo(name, left, top, width, 0, text);
  o.font.family = QStringLiteral("Arial");
  o.font.pointSize = points;
  o.font.bold = bold;
  o.hAlign = align;
  o.stretch = ReportStretch::Grow;
  return o;
}

}  // namespace

// Builds the layout as a chain in which each child band names the one it follows, from
// ReportTitle1 down to CommentMemo and on through the closing bands. SetBands and MakeSlip_2 look
// up Memo2, Memo3, Picture1, Child7 and the closing bands by these exact names, so a rename here
// has to be made there too.
Report TSlipTemplate::BuiltInLayout() {
  Report r;
  r.name = QStringLiteral("CashSlip");
  r.jobTitle = QStringLiteral("QueltoSlip");
  r.page.width = 74.1;
  r.page.height = 400;
  r.page.leftMargin = r.page.rightMargin = 2;
  r.page.topMargin = r.page.bottomMargin = 1;
  r.page.continuous = true;
  const auto C = ReportHAlign::Center;
  const auto R = ReportHAlign::Right;

  Field(r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 0.5), "CompanyMemo", "[Company]", 0, 14, true, C);
  auto& logo = r.AddBand("Child7", ReportBandType::Child, 22, "ReportTitle1");
  logo.AddPicture("Picture1", 10, 1, kWidth - 20, 20);
  Field(r.AddBand("Child6", ReportBandType::Child, 0.5, "Child7"), "OrderNumberMemo", "[OrderNumber]", 0, 14, true, C);
  Field(r.AddBand("Child1", ReportBandType::Child, 0.5, "Child6"), "CompanyAddressMemo", "[CompanyAddress]", 0, 8,
        false, C);
  Field(r.AddBand("Child2", ReportBandType::Child, 0.5, "Child1"), "CompanyContactMemo", "[CompanyContact]", 0, 8,
        false, C);
  // The four tops differ by only 0.01 mm, which fixes the order of the fields from top to bottom
  // without adding visible space between them.
  auto& sale = r.AddBand("Child3", ReportBandType::Child, 1, "Child2");
  Field(sale, "DateMemo", "[Date]", 0.5, 8, true);
  Field(sale, "CustomerMemo", "[Customer]", 0.51, 9, true);
  Field(sale, "InvoiceTypeMemo", "[InvoiceType]", 0.52, 10, true, C);
  Field(sale, "WhyCreditMemo", "[WhyCredit]", 0.53, 9);

  auto& header = r.AddBand("Header1", ReportBandType::Header, 5);
  header.frame = {platform::FrameBottom, platform::ReportLineStyle::Dash, 0.26};
  Field(header, "Memo1", "QTY", 0.5, 8, true, ReportHAlign::Left, 0, 9).stretch = ReportStretch::None;
  Field(header, "Memo2", "ITEM", 0.5, 8, true, ReportHAlign::Left, 10, 40).stretch = ReportStretch::None;
  Field(header, "Memo3", "TOTAL", 0.5, 8, true, R, 50, kWidth - 50).stretch = ReportStretch::None;
  // The captions were made with height 0 and do not stretch, so they need this fixed height to
  // show; 0.5 + 4 mm fits the 5 mm band.
  for (auto& o : header.objects) o.height = 4;

  auto& lines = r.AddBand("MasterData1", ReportBandType::MasterData, 0.5);
  // Must be the same name that LoadTemplate registers with SetDataSource, or the lines find no
  // data.
  lines.dataSource = QStringLiteral("frxSlipUserDataSet");
  lines.header = QStringLiteral("Header1");
  // The columns repeat those of the header: quantity 0 to 9 mm, item 10 to 50 mm, total from 50 mm
  // to the right edge. Move both bands together. The quantity does not wrap, while item and total
  // may grow downwards.
  Field(lines, "QtyMemo", "[Qty]", 0.2, 9, true, ReportHAlign::Left, 0, 9).wordWrap = false;
  Field(lines, "ItemMemo", "[Item]", 0.2, 9, true, ReportHAlign::Left, 10, 40);
  Field(lines, "TotalMemo", "[Total]", 0.2, 9, true, R, 50, kWidth - 50);

  auto& summary = r.AddBand("ReportSummary1", ReportBandType::Summary, 1);
  summary.frame = {platform::FrameTop, platform::ReportLineStyle::Dash, 0.26};
  Field(summary, "TotalsMemo", "[TotalsMemo]", 0.5, 10, true, ReportHAlign::Left, 0, 34).wordWrap = false;
  Field(summary, "PriceTotals_Memo", "[PriceTotals_Memo]", 0.5, 10, true, R, 34, kWidth - 34);
  auto& tax = r.AddBand("Child5", ReportBandType::Child, 1, "ReportSummary1");
  ReportObject& taxCaption = Field(tax, "TaxSummaryCaption", "TAX SUMMARY", 1, 10, true);
  // A fixed caption, not a field. With expressions off, CollapseEmptyFields passes it by as well.
  taxCaption.allowExpressions = false;
  Field(tax, "InfoMemo", "[InfoMemo]", 1.01, 8, true);
  Field(r.AddBand("Child4", ReportBandType::Child, 1, "Child5"), "CommentMemo", "[CommentMemo]", 0.5, 9, true);

  auto& qr = r.AddBand("cbLoyalty", ReportBandType::Child, 1, "Child4");
  // Each closing band has a switch of its own, so a hidden one does not take the rest with it.
  qr.printChildIfInvisible = true;
  ReportObject& code = qr.AddBarcode("QRCodeLoyalty", platform::ReportBarcodeType::QRCode, 0, 1, kWidth, 0.1,
                                     "[QRText]");
  code.qrLevel = platform::ReportQrLevel::L;
  code.moduleMm = 4 * 25.4 / 96;  // 4 pixels per module
  code.quietZone = 0;
  code.hAlign = C;
  Field(qr, "QRCaption", "Scan the QR code link", 1.2, 8, false, C).allowExpressions = false;

  auto& firs = r.AddBand("cbFIRS_V2", ReportBandType::Child, 1, "cbLoyalty");
  firs.printChildIfInvisible = true;
  const char* const fiscal[] = {"FIRS_SID", "FIRS_UID", "FIRS_InvNo", "FIRS_InternalData", "FIRS_mrcNo",
                                "FIRS_VSDC_Date"};
  double top = 0.5;
  // One memo per fiscal field, named after it: FIRS_SID gives FIRS_SIDMemo with the text
  // [FIRS_SID]. Fields without a value are hidden later by CollapseEmptyFields.
  for (const char* f : fiscal) {
    Field(firs, QString::fromLatin1(f) + "Memo", "[" + QString::fromLatin1(f) + "]", top, 8);
    top += 0.01;
  }

  auto& credit = r.AddBand("cCreditNote", ReportBandType::Child, 20, "cbFIRS_V2");
  credit.printChildIfInvisible = true;
  const char* const creditLines[] = {"Client Details", "Name______________________", "Cell ______________________"};
  top = 1;
  for (const char* t : creditLines) {
    // The tops 1, 7 and 13 divided by 6 and cut to whole numbers give 0, 1 and 2, so the names are
    // CreditNote1 to CreditNote3. The last line ends at 18 mm, inside the 20 mm band. Another step
    // or start value would change the names too.
    ReportObject& o = Field(credit, QStringLiteral("CreditNote%1").arg(int(top / 6) + 1), QString::fromLatin1(t), top,
                            9, true);
    o.allowExpressions = false;
    o.height = 5;
    o.stretch = ReportStretch::None;
    top += 6;
  }

  auto& voucher = r.AddBand("cLoyaltyInv", ReportBandType::Child, 1, "cCreditNote");
  Field(voucher, "memLoyalty", "[memLoyalty]", 0.5, 9, true);
  Field(voucher, "memLoyaltyNotes", "[memLoyaltyNotes]", 0.51, 8);
  ReportObject& bars = voucher.AddBarcode("VoucherBarcode", platform::ReportBarcodeType::Code128, 0, 0.52, kWidth, 12,
                                          "[voucherReference]");
  bars.moduleMm = 0.25;
  bars.hAlign = C;
  bars.font.pointSize = 8;
  return r;
}

// Keeps a reference to the sale, so the sale must outlive this object. The report is filled from
// the design at once and can therefore be looked at before the first MakeSlip_2.
TSlipTemplate::TSlipTemplate(TOpenSale& sale, RSlipTemplatePorts ports)
    : frxSlipUserDataSet(sale), Ports(std::move(ports)), fSale(sale), fDesign(BuiltInLayout()) {
  frxSlipReport = fDesign;
}

QString TSlipTemplate::TemplateFile() const {
  return QDir(Ports.AppLocation).filePath(QStringLiteral("reports/slip/CashSlip.fr3"));
}

// Builds the name only and does not check n: 7 gives files/Slips/Slip_fr7.fp3 under the program
// folder. PrepareStoreFolder brings the counter into range before it asks.
QString TSlipTemplate::StoredSlipFile(int n) const {
  return QDir(Ports.AppLocation).filePath(QStringLiteral("files/Slips/Slip_fr%1.fp3").arg(n));
}

void TSlipTemplate::LoadTemplate() {
  const QString file = TemplateFile();
  if (QFileInfo::exists(file)) {
    // A shop's layout is an outside file: one that cannot be read leaves the layout the slip had.
    Report loaded;
    // Loads into a separate report and assigns it only after success, so a file that fails halfway
    // cannot leave fDesign partly changed.
    try {
      loaded.LoadLayout(file);
      fDesign = loaded;
    } catch (const platform::Exception& e) {
      qWarning().noquote() << "The slip template" << file << "was not read, the slip keeps its layout:" << e.Message();
    }
  }
  // Every slip starts from the layout as designed, not from the sizes the last sale left.
  frxSlipReport = fDesign;
  // The assignment above replaced the whole report, and fDesign is never given a data source, so
  // the feed has to be registered again for every slip.
  frxSlipReport.SetDataSource(QStringLiteral("frxSlipUserDataSet"), &frxSlipUserDataSet);
}

// Works on a reference to the caller's counter, so a correction is seen there too: 51 becomes 1,
// while 50 stays. Without a counter the local 1 is used and each slip overwrites Slip_fr1.fp3. The
// counter is not advanced here.
QString TSlipTemplate::PrepareStoreFolder() {
  int dummy = 1;
  int& counter = Ports.SlipNumber ? *Ports.SlipNumber : dummy;
  if (counter > kStoredSlips) counter = 1;
  // A counter below 1 would name a file outside the ring.
  if (counter < 1) counter = 1;
  const QString file = StoredSlipFile(counter);
  const QString folder = QFileInfo(file).absolutePath();
  // A folder that cannot be made is only reported at this point; the name is still returned and
  // printing goes on.
  if (!QFileInfo::exists(file) && !QDir(folder).exists() && !QDir().mkpath(folder))
    platform::ShowMessage("Cannot create dir " + folder);
  return file;
}

// Applies sale, integration flags and settings to the working copy. It has to run after
// LoadTemplate, which would overwrite the changes, and before Prepare, which lays out the pages.
void TSlipTemplate::SetBands(const platform::Registry& reg) {
  // Each setting on its own: a layout without the named object skips that one and goes on.
  auto guarded = [](const std::function<void()>& step) {
    try {
      step();
    } catch (const platform::Exception& e) {
      qWarning().noquote() << "Slip layout:" << e.Message();
    }
  };
  const RSlipIntegrations& in = frxSlipUserDataSet.Integrations;
  // The voucher band shows for a loyalty discount that has a reference, or for an active loyalty
  // scheme with a card number. Either one is enough.
  guarded([&] {
    const bool voucher = fSale.gLoyatyInvDisc > 0 && !fSale.gLoyatyInvRef.isEmpty();
    const bool card = in.fLoyaltyActive && !in.fLoyaltyBalance.cardNumber.isEmpty();
    frxSlipReport.SetBandVisible("cLoyaltyInv", voucher || card);
  });
  guarded([&] {
    if (!in.ZAR_Active) return;
    frxSlipReport.Object("Memo2").text = QStringLiteral("TAX ITEM");
    if (!fSale.gCurrency.TheSymbol.isEmpty())
      frxSlipReport.Object("Memo3").text = "TOTAL (" + fSale.gCurrency.TheSymbol + ")";
  });
  guarded([&] { frxSlipReport.SetBandVisible("cCreditNote", fSale.gCreditDetails.CreditFlag); });
  // An active fiscal integration shows the QR band even when the ShowLoyaltyQR setting is off; the
  // fiscal fields depend on the integration alone.
  guarded([&] {
    const bool fiscal = in.FIRS_Active || in.ZAR_Active;
    frxSlipReport.SetBandVisible("cbLoyalty", RegReadBool(reg, "Slip", "ShowLoyaltyQR") || fiscal);
    frxSlipReport.SetBandVisible("cbFIRS_V2", fiscal);
  });
}

void TSlipTemplate::CollapseEmptyFields() {
  // A memo or code that prints one field, outside the line band, takes no room when the sale leaves the
  // field empty or the feed does not answer it (it would print its own name otherwise).
  static const QRegularExpression single(QStringLiteral("^\\[([^\\[\\]\\n]+)\\]$"));
  for (auto& band : frxSlipReport.bands) {
    // The fields of the line band change from row to row, so one look at the feed before printing
    // cannot decide whether they are empty.
    if (band.type == ReportBandType::MasterData) continue;
    for (auto& o : band.objects) {
      const bool fieldKind = o.kind == platform::ReportObjectKind::Memo || o.kind == platform::ReportObjectKind::Barcode;
      if (!fieldKind || !o.allowExpressions) continue;
      // Only a text that is one bracketed field matches: [Company] does, while "Tel [Tel]" or
      // [A][B] does not and stays visible.
      const QRegularExpressionMatch m = single.match(o.text.trimmed());
      if (!m.hasMatch()) continue;
      const QVariant v = frxSlipUserDataSet.Value(m.captured(1).trimmed());
      // Fields are only ever hidden here. They come back because LoadTemplate copies the design
      // again for the next slip.
      if (!v.isValid() || v.toString().trimmed().isEmpty()) o.visible = false;
    }
  }
}

void TSlipTemplate::MakeSlip_2(bool pPreview, bool pPrintFlag) { MakeSlip_2(pPreview, pPrintFlag, platform::Registry()); }

// The layout must be loaded first and all changes made before Prepare. With pPrintFlag false the
// slip is only prepared and stored, whatever pPreview says.
void TSlipTemplate::MakeSlip_2(bool pPreview, bool pPrintFlag, const platform::Registry& reg) {
  frxSlipUserDataSet.gS2_POS = 0;
  LoadTemplate();

  // Logo, or a collapsed picture and a short band after it.
  bool logo = false;
  try {
    // The logo needs both settings on. The port's file takes precedence, and the LogoLoc setting
    // is read only when no port is set.
    if (RegReadBool(reg, "Slip", "Image") && RegReadBool(reg, "Statement", "ShowLogo")) {
      const QString file = Ports.Get_Slip_Logo ? Ports.Get_Slip_Logo() : RegReadText(reg, "Statement", "LogoLoc");
      if (!file.isEmpty() && QFileInfo(file).isFile()) logo = frxSlipReport.Object("Picture1").LoadPicture(file);
    }
  } catch (const platform::Exception& e) {
    qWarning().noquote() << "Slip logo:" << e.Message();
  }
  if (!logo) {
    // A layout without Picture1 or Child7 simply prints without the logo.
    if (ReportObject* picture = frxSlipReport.FindObject("Picture1")) {
      picture->picture = QImage();
      picture->height = 0.25;
      // In the built-in layout the picture stands at 1 mm, so the band shrinks from 22 to 1.25 mm
      // instead of leaving a blank strip on the paper.
      if (platform::ReportBand* band = frxSlipReport.FindBand("Child7")) {
        band->height = picture->top + picture->height;
        if (platform::ReportBand* next = frxSlipReport.FindBand(band->child)) next->height = 0.5;
      }
    }
  }

  const QString storeFile = PrepareStoreFolder();
  SetBands(reg);
  CollapseEmptyFields();

  frxSlipReport.jobTitle = QStringLiteral("QueltoSlip");
  fPrepared = frxSlipReport.Prepare();
  QString printError;
  if (pPrintFlag && pPreview) {
    fPrepared.ShowPreview();
  } else if (pPrintFlag) {
    const QString printer = Ports.SlipPrinter ? Ports.SlipPrinter() : QString();
    fPrepared.printerName = printer;
    // One copy when no port is set. A count of 0 prints nothing, yet the slip is still stored
    // below.
    const int copies = Ports.GetSlipNumber ? Ports.GetSlipNumber() : 1;
    try {
      // Each copy goes out as a job of its own, so that the cut falls between copies. A failure
      // ends the loop: if the second of three fails, PRINTCOUNT has been raised once and the third
      // is not tried.
      for (int i = 0; i < copies; ++i) {
        PrintSlipPages(fPrepared, printer, 1, QStringLiteral("QueltoSlip"));
        if (Ports.CutReceipt1) Ports.CutReceipt1();
        if (Ports.Open_ViaPrinter) Ports.Open_ViaPrinter();
        if (Ports.UpdatePrintCounter) Ports.UpdatePrintCounter(fSale.opentable_ID_Var, QStringLiteral("PRINTCOUNT"));
      }
    } catch (const platform::Exception& e) {
      printError = e.Message();
    }
  }
  // Stored even when the printer failed, so that the slip can still be reprinted.
  fPrepared.SaveToFile(storeFile);
  // The print failure was held back until the file was written and is now passed on to the caller.
  if (!printError.isEmpty()) throw platform::Exception(printError);
}

// The lambdas and the counter pointer refer to the form itself, so the form must outlive the
// ports. AppLocation is a copy taken now and does not follow later changes.
RSlipTemplatePorts SlipTemplatePortsOf(TMainForm& m) {
  RSlipTemplatePorts p;
  p.AppLocation = m.theApplocation;
  p.SlipNumber = &m.SlipNumber;
  p.SlipPrinter = [&m] { return m.SlipRawPrinter(); };
  p.GetSlipNumber = [&m] { return m.GetSlipNumber(); };
  p.CutReceipt1 = [&m] { m.CutReceipt1(); };
  p.Open_ViaPrinter = [&m] { m.Open_ViaPrinter(); };
  p.UpdatePrintCounter = [&m](int id, const QString& counter) { m.UpdatePrintCounter(id, counter); };
  p.Get_Slip_Logo = [&m] { return m.Get_Slip_Logo(); };
  return p;
}

// Call this before MakeSlip_2: SetBands reads these flags to choose the fiscal bands and captions,
// and they are copies that do not follow the form.
void FillSlipTaxDevice(RSlipIntegrations& pSlip, const TMainForm& m) {
  pSlip.ZAR_Active = m.ZAR_Active;
  pSlip.FIRS_Active = m.FIRS_Active;
  pSlip.ZRA_GetVATType = ZRA_GetVATType;
}

// Stops platform exceptions here, so callers test the result. False does not rule out a stored
// file, because a failed print is reported only after storing.
bool PrintSlipOfSale(TSlipTemplate& slip, bool pPreview, bool pPrintFlag) {
  try {
    slip.MakeSlip_2(pPreview, pPrintFlag);
    return true;
  } catch (const platform::Exception& e) {
    qWarning().noquote() << "The slip was not printed or stored:" << e.Message();
    platform::ShowMessage(QStringLiteral("A printing error ocured"));
    return false;
  }
}
