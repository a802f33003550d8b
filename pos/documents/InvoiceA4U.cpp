#include "pos/documents/InvoiceA4U.h"

#include "platform/Registry.h"
#include "platform/ReportInternal.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"

using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

const ReportHAlign kL = ReportHAlign::Left;
const ReportHAlign kR = ReportHAlign::Right;
const ReportHAlign kC = ReportHAlign::Center;

// A single-line label that widens to its text from the side its alignment keeps.
ReportObject& Label(ReportBand& band, const char* name, const QString& text, double left, double top, double width,
                    double size, ReportHAlign align = kL, bool bold = false) {
  ReportObject& o = band.AddMemo(QString::fromLatin1(name), left, top, width, size * 0.45, text);
  o.font.pointSize = size;
  o.font.bold = bold;
  o.hAlign = align;
  o.allowExpressions = false;
  o.wordWrap = false;
  o.autoWidth = true;
  o.stretch = platform::ReportStretch::None;
  return o;
}

// A multi-line element that grows with its lines.
ReportObject& Memo(ReportBand& band, const char* name, double left, double top, double width, double height,
                   double size, ReportHAlign align = kL, bool bold = false) {
  ReportObject& o = band.AddMemo(QString::fromLatin1(name), left, top, width, height);
  o.font.pointSize = size;
  o.font.bold = bold;
  o.hAlign = align;
  o.allowExpressions = false;
  o.stretch = platform::ReportStretch::Grow;
  return o;
}

ReportObject& Hidden(ReportObject& o) {
  o.visible = false;
  return o;
}

ReportObject& Rectangle(ReportBand& band, const char* name, double left, double top, double width, double height,
                        double pen) {
  ReportObject& o = band.AddShape(QString::fromLatin1(name), left, top, width, height);
  o.frame = {platform::FrameAll, platform::ReportLineStyle::Solid, pen};
  return o;
}

ReportObject& HLine(ReportBand& band, const char* name, double left, double top, double width, double pen) {
  ReportObject& o = band.AddLine(QString::fromLatin1(name), left, top, left + width, top);
  o.frame.widthMm = pen;
  return o;
}

ReportObject& VLine(ReportBand& band, const char* name, double x, double top, double height, double pen) {
  ReportObject& o = band.AddLine(QString::fromLatin1(name), x, top, x, top + height);
  o.frame.widthMm = pen;
  return o;
}

// The line columns of ChildBand6 (left and width) and the detail label each one feeds.
struct RColumn {
  const char* memo;
  double left, width;
  ReportHAlign align;
  const char* detail;
};
const RColumn kColumns[] = {
    {"PartNMemo", 1.3, 14.6, kL, "ItemLabel"},       {"ProductMemo_1", 24.1, 63.0, kL, "QRLabel4_1"},
    {"QRMBatch", 72.0, 13.8, kL, "QRLBatch"},        {"QRMSellBy", 84.9, 14.3, kR, "QRLSellBy"},
    {"QTYMemo", 97.1, 13.5, kR, "QtyLabel"},         {"PriceMemoE", 113.2, 15.6, kR, nullptr},
    {"PriceMemo", 129.4, 14.0, kR, "PriceLabel"},    {"DiscMemo", 141.3, 13.2, kR, "DiscountLabel"},
    {"PTEMemo", 159.5, 12.4, kR, nullptr},           {"PriceTMemo", 173.0, 15.6, kR, "AmountLabel2"},
};

// Text other than blanks and line breaks.
bool HasText(const ReportObject& o) { return !o.text.trimmed().isEmpty(); }

}  // namespace

const QStringList& TinvoiceA4::ColumnNames() {
  static const QStringList names{"PartNMemo", "ProductMemo_1", "QTYMemo",    "PriceMemo", "PriceMemoE",
                                 "DiscMemo",  "QRMSellBy",     "PriceTMemo", "PTEMemo"};
  return names;
}

TinvoiceA4::TinvoiceA4() {
  platform::Report& r = QuickRep;
  r.name = QStringLiteral("invoiceA4");
  r.page.width = 210;
  r.page.height = 297;
  r.page.topMargin = 10;
  r.page.bottomMargin = 20;
  r.page.leftMargin = r.page.rightMargin = 10;
  r.page.frame = {platform::FrameLeft | platform::FrameRight, platform::ReportLineStyle::Solid, 0.26};
  r.page.pageHeaderOnFirstPage = true;
  r.page.pageFooterOnLastPage = true;
  r.page.printIfEmpty = true;

  r.AddBand("PageHeaderBand2", ReportBandType::PageHeader, 0.8);

  ReportBand& t = r.AddBand("PageHeaderBand1", ReportBandType::ReportTitle, 54.5);
  Label(t, "TitleLabel", "TAX INVOICE", 124.6, 2.1, 22.2, 10, kL, true);
  Label(t, "docLabel", "FROM:", 126.2, 9.5, 9.8, 9, kL, true);
  Label(t, "RefLabel", "Invoice No", 165.1, 9.3, 18.0, 10, kR, true);
  Label(t, "QRLabel2", "Invoice Date", 126.5, 15.6, 18.0, 9, kC);
  Label(t, "DateLabel", "DateLabel", 167.7, 15.9, 15.3, 9, kR);
  Label(t, "QRLabel6", "Order Number", 126.5, 22.2, 21.2, 9, kC);
  Label(t, "OrderLabel", "Order Number", 161.9, 22.2, 21.2, 9, kR);
  Label(t, "QRLabel3", "Customer Acc No", 127.0, 28.6, 25.7, 9, kC);
  Label(t, "AccLabel", "AccLabel", 169.6, 28.6, 13.5, 9, kR);
  Label(t, "QRLabel24", "Sales Rep", 126.5, 34.9, 15.6, 9, kC);
  Label(t, "RepLabel", "Sales Rep", 170.1, 34.9, 13.2, 8, kR);
  ReportObject& page1 = Hidden(Label(t, "QRSysData1", "page [Page]", 163.5, 34.7, 20.1, 9, kR, true));
  page1.allowExpressions = true;
  Rectangle(t, "QRShape1", 124.6, 7.4, 60.3, 31.4, 0.6);
  const char* rows[] = {"QRShape3", "QRShape4", "QRShape5", "QRShape6"};
  const double rowTops[] = {13.5, 19.8, 26.2, 32.5};
  for (int i = 0; i < 4; ++i) HLine(t, rows[i], 124.6, rowTops[i], 60.3, 0.4);
  VLine(t, "QRShape7", 157.2 + 1.2, 7.9, 19.9, 0.4);
  VLine(t, "QRShape2", 157.2 + 1.2, 27.8, 11.0, 0.4);
  ReportObject& logo = t.AddPicture("LogoImage", 2.1, 3.4, 120.9, 30.7);
  logo.keepAspect = false;  // stretched
  logo.centerPicture = false;
  Memo(t, "Customer_Memo", 4.2, 37.0, 59.5, 17.0, 9, kL, true);
  Label(t, "QRLabel17", "DELIVER TO:", 67.7, 37.0, 18.8, 9, kL, true).font.underline = true;
  Memo(t, "DeliveryMemo", 67.7, 43.4, 57.4, 11.0, 9);
  Memo(t, "AddMemo", 126.7, 43.1, 57.7, 11.4, 9);

  ReportBand& h = r.AddBand("ChildBand5", ReportBandType::Child, 7.4, "PageHeaderBand1");
  Rectangle(h, "QRShape8", 0.0, 0.0, 189.2, 1.1, 0.26);
  Rectangle(h, "QRShape9", 0.0, 5.6, 189.2, 1.1, 0.26);
  const struct {
    const char* name;
    const char* text;
    double left, width;
    ReportHAlign align;
  } headings[] = {{"QRLabel7", "Code", 1.3, 7.9, kL},         {"QRLabel8", "Product", 23.5, 12.2, kL},
                  {"QRLabel1", "Batch No", 72.0, 13.8, kL},    {"QRLabel15", "Per Unit", 87.0, 12.2, kR},
                  {"QRLabel9", "Qty", 105.3, 5.3, kL},         {"QRLabel14", "Price Excl", 113.5, 15.3, kR},
                  {"QRLabel10", "Price", 135.2, 8.2, kR},      {"QRDiscLabel", "Disc%", 145.3, 9.3, kR},
                  {"QRLabel11", "Total Excl", 157.2, 14.8, kR}, {"QRLabel12", "Total", 181.0, 7.7, kR}};
  for (const auto& c : headings) Label(h, c.name, QString::fromLatin1(c.text), c.left, 1.3, c.width, 9, c.align, true);

  ReportBand& lines = r.AddBand("ChildBand6", ReportBandType::Child, 5.6, "ChildBand5");
  for (const RColumn& c : kColumns) Memo(lines, c.memo, c.left, 0.3, c.width, 5.0, 8, c.align).wordWrap = false;

  ReportBand& d = r.AddBand("DetailBand1", ReportBandType::MasterData, 5.3);
  d.visible = false;
  d.dataSource = QStringLiteral("QuickRepNeedData");
  const struct {
    const char* name;
    const char* text;
    double left;
    ReportHAlign align;
  } details[] = {{"ItemLabel", "Itemcode", 1.3, kL},      {"QRLabel4_1", "QRLabel4_1", 25.4, kL},
                 {"QRLBatch", "Batch", 88.1, kL},         {"QRLSellBy", "Sell By", 102.7, kR},
                 {"QtyLabel", "QTY", 125.1, kR},          {"PriceLabel", "Price", 147.4, kR},
                 {"DiscountLabel", "Discount", 153.2, kR}, {"AmountLabel2", "Amount", 176.7, kR}};
  for (const auto& c : details) Label(d, c.name, QString::fromLatin1(c.text), c.left, 0.5, 12, 9, c.align);

  ReportBand& s = r.AddBand("SummaryBand1", ReportBandType::Summary, 7.7);
  Memo(s, "CommentMemo", 2.1, 1.3, 184.4, 5.0, 8);

  ReportBand& c = r.AddBand("ChildBand1", ReportBandType::Child, 25.4, "SummaryBand1");
  Label(c, "grlqrlbllabel56r", "Print name", 4.0, 1.6, 16.1, 9, kR);
  Label(c, "grlqrlbl2", " ", 21.2, 1.6, 53.7, 9).frame = {platform::FrameBottom, {}, 0.26};
  Label(c, "grlqrlbl3", "Date", 12.4, 7.9, 7.1, 9, kR);
  Label(c, "QRLabel4", " ", 21.2, 7.9, 53.2, 9);
  Label(c, "grlqrlbl1r", "Signature", 4.8, 18.5, 14.3, 9, kR);
  Label(c, "grlqrlbl5", " ", 21.2, 18.5, 53.7, 9).frame = {platform::FrameBottom, {}, 0.26};
  for (ReportObject& o : c.objects) o.autoWidth = false;  // the blank lines keep their length
  Hidden(Label(c, "PaymentLabel", "Payment type:", 147.1, 5.6, 20.9, 8, kR, true));
  Hidden(Label(c, "PayTypeLabel", "VATLabel", 173.6, 5.6, 13.0, 8, kR));
  Hidden(Label(c, "ALabel", "Tendered:", 152.7, 10.8, 15.3, 8, kR, true));
  Hidden(Label(c, "AmountLabel", "SubLabel", 174.4, 10.8, 12.2, 8, kR));
  Hidden(Label(c, "CLabel", "Change:", 155.8, 15.9, 12.2, 8, kR, true));
  Hidden(Label(c, "ChangeLabel", "VATLabel", 173.6, 15.9, 13.0, 8, kR));

  ReportBand& f = r.AddBand("PageFooter", ReportBandType::PageFooter, 46.6);
  f.frame = {platform::FrameAll, platform::ReportLineStyle::Solid, 0.26};
  f.stretch = false;
  Label(f, "grl1", "Sub-Total", 137.8, 1.6, 16.4, 10, kR, true);
  Label(f, "SubLabel", "SubLabel", 172.0, 1.6, 14.6, 10, kR);
  Hidden(Label(f, "grl_2", "Total incl", 138.4, 6.6, 15.9, 10, kR, true));
  Hidden(Label(f, "Total_Incl", "DiscLabel", 171.2, 6.6, 15.3, 10, kR));
  Label(f, "Discount", "Discount", 139.7, 11.6, 14.6, 10, kR, true);
  Label(f, "DiscLabel", "DiscLabel", 171.2, 11.6, 15.3, 10, kR);
  Label(f, "VatInfo", "VAT", 146.8, 19.6, 7.1, 10, kR, true);
  Label(f, "Vat_Label", "VAT_Label", 169.6, 19.6, 16.9, 10, kR);
  Label(f, "grlLabel456", "Total", 143.9, 25.7, 10.3, 12, kR, true);
  Label(f, "TotalLabel", "TotalLabel", 165.4, 25.7, 21.4, 12, kR, true);
  Label(f, "QRLabel20", "VAT Summary", 107.7, 1.6, 21.7, 9, kL, true);
  // The summary's captions end at one edge, its amounts at another.
  const double captionsEnd = 109.8, amountsEnd = 131.0;
  const struct {
    const char* caption;
    const char* text;
    const char* value;
    double captionLeft, valueLeft, top, size;
    bool hidden;
  } summary[] = {{"QRLabel16", "Exempted", "lbExempted", 95.8, 111.9, 7.7, 9, false},
                 {"QRLabel18", "Taxable", "lbTaxable", 99.0, 115.1, 13.5, 9, false},
                 {"QRLabel19", "Zero Rated", "lbZeroRated", 94.2, 111.1, 19.3, 9, false},
                 {"QRLabel5", "Consumption Tax", "lbTax1", 88.4, 116.4, 25.1, 8, true},
                 {"QRLabel13", "Service Charge", "lbTax2", 88.1, 116.4, 34.1, 8, true}};
  for (const auto& row : summary) {
    ReportObject& caption = Label(f, row.caption, QString::fromLatin1(row.text), row.captionLeft, row.top,
                                  captionsEnd - row.captionLeft, row.size, kR);
    ReportObject& value = Label(f, row.value, {}, row.valueLeft, row.top, amountsEnd - row.valueLeft, row.size, kR);
    if (row.hidden) {
      Hidden(caption);
      Hidden(value);
    }
  }
  r.Object("QRLabel13").font.bold = true;
  ReportObject& qr = f.AddBarcode("zraQRCode", platform::ReportBarcodeType::QRCode, 4.0, 4.0, 33.1, 28.8, "unset");
  qr.allowExpressions = false;
  qr.quietZone = 0;
  qr.moduleMm = 0.45;
  const struct {
    const char* name;
    double left, top;
  } fiscal[] = {{"zraSDCID", 39.4, 3.4},      {"zraSignature", 39.4, 7.7},      {"FIRS_InvNo", 39.4, 12.2},
                {"FIRS_mrcNo", 39.4, 16.9},   {"FIRS_VSDC_Date", 39.4, 21.2},   {"FIRS_InternalData", 3.4, 34.4}};
  for (const auto& e : fiscal)
    Hidden(Label(f, e.name, QString::fromLatin1(qstrcmp(e.name, "zraSDCID") == 0 ? "zraSDCID" : "zraSignature"),
                 e.left, e.top, 48, 8));
  Rectangle(f, "QRShape10", 135.2, 31.5, 53.4, 14.4, 0.26);
  Hidden(Label(f, "QRLabel21", "Exchange Rate", 136.0, 34.1, 24.0, 8, kR, true));
  Hidden(Label(f, "qrExchangeRate", {}, 173.6, 34.1, 13.0, 8, kR));
  Hidden(Label(f, "qrDest_Label", "Destination", 140.5, 40.2, 19.5, 8, kR, true));
  Hidden(Label(f, "qrDest_Label_1", {}, 173.6, 40.2, 13.0, 8, kR));
  Label(f, "QRSysData2", "page [Page]", 3.4, 40.5, 20.1, 9, kL, true).allowExpressions = true;
}

void TinvoiceA4::QuickRepBeforePrint() {
  platform::Report& r = QuickRep;
  const platform::Registry reg;
  r.Object("QRLabel15").visible = HasText(r.Object("QRMSellBy"));
  LineNo = 0;
  const bool batch = BatchTracking ? BatchTracking() : (MainForm && MainForm->gBatchTracking);
  for (const char* name : {"QRLabel1", "QRMBatch", "QRLBatch"}) r.Object(QString::fromLatin1(name)).visible = batch;
  const bool rep = RegReadBool(reg, QStringLiteral("Statement"), QStringLiteral("ShowSalesRep"));
  r.Object("QRLabel24").visible = rep;
  r.Object("RepLabel").visible = rep;
  r.Object("QRSysData1").visible = !rep;
  r.Object("QRSysData2").visible = !r.Object("QRSysData1").visible;
  ReportObject& tendered = r.Object("ALabel");
  if (tendered.visible) {
    tendered.visible = RegReadBool(reg, QStringLiteral("Statement"), QStringLiteral("TenderAmount"));
    for (const char* name : {"CLabel", "AmountLabel", "ChangeLabel"})
      r.Object(QString::fromLatin1(name)).visible = tendered.visible;
  }
  r.Object("QRLabel17").visible = HasText(r.Object("DeliveryMemo"));
}

void TinvoiceA4::QuickRepNeedData(bool& MoreData) {
  platform::Report& r = QuickRep;
  const QStringList descriptions = r.Object("ProductMemo_1").Lines();
  MoreData = LineNo < descriptions.size();
  if (!MoreData) return;
  for (const RColumn& c : kColumns) {
    if (!c.detail) continue;
    const QStringList entries = r.Object(QString::fromLatin1(c.memo)).Lines();
    ReportObject& label = r.Object(QString::fromLatin1(c.detail));
    if (LineNo < entries.size()) label.text = entries[LineNo];
    else if (label.name != QLatin1String("AmountLabel2")) label.text.clear();  // the total keeps its last text
  }
  ++LineNo;
}

void TinvoiceA4::QRLBatchPrint(QString& Value) {
  if (Value == QLatin1String("-1")) Value.clear();
}

platform::PreparedReport TinvoiceA4::Prepare() {
  QuickRepBeforePrint();

  // The engine keeps a band whole on one page, so the printed copy lays ChildBand6 out as a data band of
  // one record per line instead of one band as tall as all the lines.
  platform::Report print = QuickRep;
  print.Band("ChildBand5").child.clear();
  ReportBand& rows = print.Band("ChildBand6");
  rows.type = ReportBandType::MasterData;
  rows.dataSource = QStringLiteral("Lines");
  rows.height = 3.9;
  std::vector<QStringList> entries;
  qsizetype count = 0;
  for (const RColumn& c : kColumns) {
    entries.push_back(QuickRep.Object(QString::fromLatin1(c.memo)).Lines());
    count = std::max(count, entries.back().size());
  }
  // A long description wraps before the batch column when that prints.
  const bool batch = QuickRep.Object("QRMBatch").visible;
  for (ReportObject& o : rows.objects) {
    o.text = QLatin1Char('[') + o.name + QLatin1Char(']');
    o.allowExpressions = true;
    o.height = 3.6;
    o.stretch = platform::ReportStretch::None;
    if (o.name == QLatin1String("ProductMemo_1")) {
      if (batch) o.width = 72.0 - o.left - 1;
      o.wordWrap = true;
      o.stretch = platform::ReportStretch::Grow;
    }
  }
  // The QR code as large as its box allows.
  ReportObject& qr = print.Object("zraQRCode");
  const QImage modules =
      platform::report_detail::EncodeBarcode(qr.barcodeType, qr.text, qr.qrLevel, qr.quietZone);
  if (!modules.isNull()) qr.moduleMm = std::min(0.8, std::min(qr.width / modules.width(), qr.height / modules.height()));
  platform::ReportListDataSource lines;
  for (qsizetype i = 0; i < count; ++i) {
    QVariantMap row;
    for (size_t k = 0; k < std::size(kColumns); ++k) {
      QString cell = i < entries[k].size() ? entries[k][i] : QString();
      if (qstrcmp(kColumns[k].memo, "QRMBatch") == 0) QRLBatchPrint(cell);
      row[QString::fromLatin1(kColumns[k].memo)] = cell;
    }
    lines.AddRow(row);
  }
  // The record event runs through the lines for the detail band, which prints nothing.
  platform::ReportCallbackDataSource needData;
  bool more = false;
  needData.onFirst = [&] {
    LineNo = 0;
    QuickRepNeedData(more);
  };
  needData.onEof = [&] { return !more; };
  needData.onNext = [&] { QuickRepNeedData(more); };
  print.SetDataSource(QStringLiteral("Lines"), &lines);
  print.SetDataSource(QStringLiteral("QuickRepNeedData"), &needData);
  return print.Prepare();
}
