#include "pos/documents/InvoiceA4U.h"

using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

ReportObject& Label(platform::ReportBand& band, const QString& name, const QString& text, double left, double top,
                    double width, ReportHAlign align = ReportHAlign::Left, double height = 4.5, double size = 9) {
  ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.font.pointSize = size;
  o.hAlign = align;
  o.allowExpressions = false;
  o.stretch = platform::ReportStretch::None;
  o.wordWrap = false;
  return o;
}

ReportObject& Hidden(ReportObject& o) {
  o.visible = false;
  return o;
}

struct RColumn {
  const char* memo;     // the control the builder fills
  const char* heading;  // its heading control
  const char* caption;
  double left, width;
  ReportHAlign align;
};

const ReportHAlign kR = ReportHAlign::Right;
const ReportHAlign kL = ReportHAlign::Left;

// 190 mm between the margins.
const RColumn kColumns[] = {
    {"PartNMemo", "CodeTitle", "Code", 0, 22, kL},
    {"ProductMemo_1", "QRLabel8", "Product", 22, 52, kL},
    {"QTYMemo", "QtyTitle", "Qty", 74, 14, kR},
    {"PriceMemo", "PriceTitle", "Price", 88, 18, kR},
    {"PriceMemoE", "QRLabel14", "Price Excl", 106, 18, kR},
    {"DiscMemo", "QRDiscLabel", "Disc%", 124, 13, kR},
    {"QRMSellBy", "SellByTitle", "Per Unit", 137, 16, kR},
    {"PriceTMemo", "QRLabel12", "Total", 153, 19, kR},
    {"PTEMemo", "QRLabel11", "Total Excl", 172, 18, kR},
};

}  // namespace

const QStringList& TinvoiceA4::ColumnNames() {
  static const QStringList names = [] {
    QStringList n;
    for (const RColumn& c : kColumns) n << QString::fromLatin1(c.memo);
    return n;
  }();
  return names;
}

TinvoiceA4::TinvoiceA4() {
  platform::Report& r = QuickRep;
  r.name = QStringLiteral("invoiceA4");
  r.page.width = 210;
  r.page.height = 297;
  r.page.leftMargin = r.page.rightMargin = 10;
  r.page.topMargin = r.page.bottomMargin = 10;

  // Title: letterhead and logo, the heading block on the right, the addressee below the letterhead.
  auto& t = r.AddBand("TitleBand1", ReportBandType::ReportTitle, 84);
  Label(t, "AddMemo", {}, 0, 0, 105, kL, 34, 9);
  ReportObject& logo = t.AddPicture("LogoImage", 145.3, 0, 44.7, 29.9);
  logo.visible = false;
  Label(t, "TitleLabel", "TAX INVOICE", 110, 31, 80, kR, 7, 15).font.bold = true;
  Label(t, "docLabel", "Document No", 110, 39, 45, kR);
  Label(t, "RefLabel", {}, 157, 39, 33, kR);
  Label(t, "OrderCaption", "Order No", 110, 44, 45, kR);
  Label(t, "OrderLabel", "N/A", 157, 44, 33, kR);
  Label(t, "AccCaption", "Account", 110, 49, 45, kR);
  Label(t, "AccLabel", "Cash", 157, 49, 33, kR);
  Label(t, "DateCaption", "Date", 110, 54, 45, kR);
  Label(t, "DateLabel", {}, 157, 54, 33, kR);
  Label(t, "RepCaption", "Salesman", 110, 59, 45, kR);
  Label(t, "RepLabel", {}, 157, 59, 33, kR);
  Hidden(Label(t, "QRLabel21", "Exchange Rate", 110, 64, 45, kR));
  Hidden(Label(t, "qrExchangeRate", {}, 157, 64, 33, kR));
  Hidden(Label(t, "qrDest_Label", "Destination", 110, 69, 45, kR));
  Hidden(Label(t, "qrDest_Label_1", {}, 157, 69, 33, kR));
  Label(t, "Customer_Memo", {}, 0, 36, 105, kL, 40, 9).wordWrap = true;
  Hidden(Label(t, "QRLabel17", "DELIVER TO:", 110, 75, 80));
  ReportObject& delivery = Label(t, "DeliveryMemo", {}, 110, 80, 80, kL, 4);
  delivery.stretch = platform::ReportStretch::Actual;
  delivery.wordWrap = true;

  // The column controls: filled by the builder, printed through the detail band below.
  auto& cols = r.AddBand("ColumnsBand", ReportBandType::Child, 5);
  cols.visible = false;
  for (const RColumn& c : kColumns) Label(cols, c.memo, {}, c.left, 0, c.width, c.align);
  Label(cols, "QRMBatch", {}, 0, 0, 22);

  auto& h = r.AddBand("ColumnHeader", ReportBandType::Header, 7);
  h.frame = {platform::FrameTop | platform::FrameBottom, {}, 0.3};
  for (const RColumn& c : kColumns) Label(h, c.heading, c.caption, c.left, 1.2, c.width, c.align).font.bold = true;
  r.Object("QRLabel12").text = QStringLiteral("Total ");

  auto& d = r.AddBand("DetailBand", ReportBandType::MasterData, 4.6);
  d.dataSource = QStringLiteral("Lines");
  d.header = QStringLiteral("ColumnHeader");
  d.printIfDetailEmpty = true;
  for (const RColumn& c : kColumns) {
    ReportObject& o = Label(d, QString::fromLatin1(c.memo) + QStringLiteral("_Row"),
                            QLatin1Char('[') + QString::fromLatin1(c.memo) + QLatin1Char(']'), c.left + 0.5, 0.3,
                            c.width - 1, c.align, 4.2, 8);
    o.allowExpressions = true;
    if (c.align == kL) {
      o.wordWrap = true;
      o.stretch = platform::ReportStretch::Grow;
    }
  }

  // Totals on the right, VAT classes and payment on the left, the fiscal block and the footer text below.
  auto& s = r.AddBand("SummaryBand", ReportBandType::Summary, 70);
  s.frame = {platform::FrameTop, {}, 0.3};
  struct {
    const char* caption;
    const char* captionText;
    const char* amount;
    double top;
  } totals[] = {{"SubCaption", "Sub Total", "SubLabel", 2},     {"Discount", "Discount", "DiscLabel", 7},
                {"VatInfo", "VAT", "Vat_Label", 12},            {"QRLabel5", "Consumption Tax", "lbTax1", 17},
                {"QRLabel13", "Service Charge Tax", "lbTax2", 22}, {"grl_2", "Total Incl", "Total_Incl", 27},
                {"TotalCaption", "TOTAL", "TotalLabel", 33}};
  for (const auto& row : totals) {
    Label(s, row.caption, row.captionText, 110, row.top, 48, kR);
    Label(s, row.amount, {}, 160, row.top, 30, kR);
  }
  for (const char* name : {"QRLabel5", "lbTax1", "QRLabel13", "lbTax2", "grl_2", "Total_Incl"})
    Hidden(r.Object(QString::fromLatin1(name)));
  r.Object("TotalCaption").font.bold = true;
  r.Object("TotalLabel").font.bold = true;
  Label(s, "ExemptedCaption", "Exempted", 0, 2, 24);
  Label(s, "lbExempted", {}, 24, 2, 26, kR);
  Label(s, "TaxableCaption", "Taxable", 0, 7, 24);
  Label(s, "lbTaxable", {}, 24, 7, 26, kR);
  Label(s, "ZeroRatedCaption", "Zero Rated", 0, 12, 24);
  Label(s, "lbZeroRated", {}, 24, 12, 26, kR);
  Hidden(Label(s, "ALabel", "AMOUNT", 55, 2, 20));
  Hidden(Label(s, "AmountLabel", {}, 75, 2, 30));
  Hidden(Label(s, "CLabel", "CHANGE", 55, 7, 20));
  Hidden(Label(s, "ChangeLabel", {}, 75, 7, 30));
  Hidden(Label(s, "PaymentLabel", "PAYMENT", 55, 12, 20));
  Hidden(Label(s, "PayTypeLabel", {}, 75, 12, 30));
  ReportObject& qr = s.AddBarcode("zraQRCode", platform::ReportBarcodeType::QRCode, 0, 40, 26, 26);
  qr.visible = false;
  const char* fiscal[] = {"zraSDCID", "zraSignature", "FIRS_InvNo", "FIRS_InternalData", "FIRS_mrcNo", "FIRS_VSDC_Date"};
  double top = 40;
  for (const char* name : fiscal) {
    Hidden(Label(s, name, {}, 30, top, 80, kL, 4.2, 8));
    top += 4.4;
  }
  ReportObject& comment = Label(s, "CommentMemo", {}, 0, 67, 190, kL, 3, 8);
  comment.wordWrap = true;
  comment.stretch = platform::ReportStretch::Grow;
  for (auto& o : s.objects)
    if (o.name != QLatin1String("CommentMemo")) o.shiftWithGrowth = false;

  auto& f = r.AddBand("PageFooter", ReportBandType::PageFooter, 6);
  ReportObject& page = Label(f, "PageNumber", QStringLiteral("Page [Page] of [TotalPages]"), 130, 1, 60, kR, 4.5, 8);
  page.allowExpressions = true;
}

platform::PreparedReport TinvoiceA4::Prepare() {
  const QStringList& names = ColumnNames();
  std::vector<QStringList> columns;
  qsizetype rows = 0;
  for (const QString& n : names) {
    columns.push_back(QuickRep.Object(n).Lines());
    rows = std::max(rows, columns.back().size());
  }
  platform::ReportListDataSource lines;
  for (qsizetype i = 0; i < rows; ++i) {
    QVariantMap row;
    for (size_t c = 0; c < columns.size(); ++c) row[names[c]] = i < columns[c].size() ? columns[c][i] : QString();
    lines.AddRow(row);
  }
  for (const QString& n : names) {
    QuickRep.Object(n + QStringLiteral("_Row")).visible = QuickRep.Object(n).visible;
  }
  QuickRep.SetDataSource(QStringLiteral("Lines"), &lines);
  struct Detach {
    platform::Report& r;
    ~Detach() { r.SetDataSource(QStringLiteral("Lines"), nullptr); }
  } detach{QuickRep};
  return QuickRep.Prepare();
}
