#include "pos/documents/InvoiceA4U.h"

using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace {

ReportObject& Label(platform::ReportBand& band, const QString& name, const QString& text, double left, double top,
                    double width, ReportHAlign align = ReportHAlign::Left, double height = 5) {
  ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.font.pointSize = 10;
  o.hAlign = align;
  o.allowExpressions = false;
  return o;
}

}  // namespace

TinvoiceA4::TinvoiceA4() {
  platform::Report& r = QuickRep;
  r.name = QStringLiteral("invoiceA4");
  r.page.width = 210;
  r.page.height = 297;
  r.page.leftMargin = r.page.rightMargin = 12;
  r.page.topMargin = r.page.bottomMargin = 12;
  const auto R = ReportHAlign::Right;

  auto& t = r.AddBand("TitleBand1", ReportBandType::ReportTitle, 70);
  Label(t, "CompanyLabel", {}, 0, 0, 110).font.pointSize = 16;
  Label(t, "TitleLabel", "TAX INVOICE", 120, 0, 66, R).font.pointSize = 16;
  Label(t, "docLabel", "Document no", 120, 10, 36, R);
  Label(t, "RefLabel", {}, 158, 10, 28, R);
  Label(t, "QRLabel5", "Order no", 120, 16, 36, R);
  Label(t, "OrderLabel", "N\\A", 158, 16, 28, R);
  Label(t, "QRLabel6", "Account", 120, 22, 36, R);
  Label(t, "AccLabel", "CASH", 158, 22, 28, R);
  Label(t, "DateLabel", {}, 120, 28, 66, R);
  Label(t, "Customer_Memo", {}, 0, 20, 95, ReportHAlign::Left, 40).stretch = platform::ReportStretch::Grow;
  ReportObject& deliver = Label(t, "QRLabel17", "DELIVER TO:", 100, 36, 40);
  deliver.visible = false;
  Label(t, "DeliveryMemo", {}, 100, 42, 86, ReportHAlign::Left, 26).stretch = platform::ReportStretch::Grow;

  auto& h = r.AddBand("ColumnHeader", ReportBandType::Child, 7, "TitleBand1");
  Label(h, "CodeTitle", "CODE", 0, 1, 28);
  Label(h, "DescTitle", "DESCRIPTION", 30, 1, 80);
  Label(h, "QtyTitle", "QTY", 112, 1, 18, R);
  Label(h, "PriceTitle", "PRICE", 132, 1, 24, R);
  Label(h, "AmountTitle", "AMOUNT", 158, 1, 28, R);

  auto& l = r.AddBand("LinesBand", ReportBandType::Child, 8, "ColumnHeader");
  Label(l, "CodeMemo", {}, 0, 0, 28).stretch = platform::ReportStretch::Grow;
  Label(l, "ProductMemo", {}, 30, 0, 80).stretch = platform::ReportStretch::Grow;
  Label(l, "QTYMemo", {}, 112, 0, 18, R).stretch = platform::ReportStretch::Grow;
  Label(l, "PriceMemo", {}, 132, 0, 24, R).stretch = platform::ReportStretch::Grow;
  Label(l, "PriceTMemo", {}, 158, 0, 28, R).stretch = platform::ReportStretch::Grow;

  auto& s = r.AddBand("SummaryBand", ReportBandType::Child, 40, "LinesBand");
  Label(s, "ALabel", "AMOUNT", 0, 2, 24);
  Label(s, "AmountLabel", {}, 26, 2, 40);
  Label(s, "CLabel", "CHANGE", 0, 8, 24);
  Label(s, "ChangeLabel", {}, 26, 8, 40);
  Label(s, "PaymentLabel", "PAYMENT", 0, 14, 24);
  Label(s, "PayTypeLabel", {}, 26, 14, 70);
  Label(s, "VatInfo", {}, 0, 20, 60);
  Label(s, "TotalsCaptions", {}, 110, 2, 44, R, 30).stretch = platform::ReportStretch::Grow;
  Label(s, "TotalsAmounts", {}, 158, 2, 28, R, 30).stretch = platform::ReportStretch::Grow;
  for (const char* name : {"ALabel", "AmountLabel", "CLabel", "ChangeLabel", "PaymentLabel", "PayTypeLabel"})
    r.Object(QString::fromLatin1(name)).visible = false;
}
