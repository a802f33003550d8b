// The built-in 80 mm layouts of the order ticket, the receipt slip and the case-lot order.
#include "printing/PWReportForm.h"

#include <QtCore/QFileInfo>
#include <memory>

#include "platform/Exception.h"
#include "platform/Paths.h"

namespace printworks {

namespace {

using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

// Millimetres, the unit in which Memo works out its heights and the builders give their positions.
constexpr double kWidth = 80, kHeight = 297, kMargin = 2;

// Character heights are given in pixels at 96 dpi.
double Points(double px) { return px * 72.0 / 96.0; }

// Adds a text object at the left edge of the band. Its height is the character height turned from
// pixels into millimetres plus 30 per cent: 16 px is 4.23 mm, so the object is 5.5 mm high, and 13
// px gives 4.5 mm. The band heights and row steps in the builders have to leave room for these
// figures.
ReportObject& Memo(ReportBand& band, const QString& name, double top, double width, const QString& text, double px,
                   bool bold, ReportHAlign align) {
  ReportObject& o = band.AddMemo(name, 0, top, width, px * 25.4 / 96.0 * 1.3, text);
  // The font wants points, not pixels: 16 px becomes 12 pt, 24 px becomes 18 pt.
  o.font.pointSize = Points(px);
  o.font.bold = bold;
  o.hAlign = align;
  return o;
}

}  // namespace

// Each report keeps the address of a data source in this object, and the sources call back into
// it, which is why the class cannot be copied. The names given to SetDataSource must equal the
// prefix in the bracketed field expressions and the dataSource of the data bands. They are not the
// member names: the receipt and the case-lot report both say frxUserDataSet1, each meaning its own
// source.
TfrmReportForm::TfrmReportForm() {
  Bind(frxUserOrderRep, &TfrmReportForm::frxUserOrderRepGetValue);
  Bind(frxSlipUserDataSet1, &TfrmReportForm::frxSlipUserDataSet1GetValue);
  Bind(frxCaseLotUserDataSet, &TfrmReportForm::frxCaseLotUserDataSetGetValue);
  BuildOrderReport();
  BuildSlipReport();
  BuildCaseLotReport();
  frxOrderRep.SetDataSource(QStringLiteral("frxUserOrderRep"), &frxUserOrderRep);
  frxSlipReport.SetDataSource(QStringLiteral("frxUserDataSet1"), &frxSlipUserDataSet1);
  frxCaseLot.SetDataSource(QStringLiteral("frxUserDataSet1"), &frxCaseLotUserDataSet);
}

// Makes the source deliver a single record whose fields are looked up by the given member
// function. The texts are read when the report asks for a field, not now, so callers can fill the
// form's members after construction and before printing.
void TfrmReportForm::Bind(platform::ReportCallbackDataSource& source,
                          QVariant (TfrmReportForm::*value)(const QString&) const) {
  // One record: the form's texts.
  auto done = std::make_shared<bool>(false);
  // The three callbacks share one flag. It starts false, so the record is there at once; onNext
  // sets it and onEof then reports the end, while onFirst clears it so that the same source can be
  // walked again.
  source.onFirst = [done] { *done = false; };
  source.onEof = [done] { return *done; };
  source.onNext = [done] { *done = true; };
  source.onValue = [this, value](const QString& field) { return (this->*value)(field); };
}

// Field names are compared exactly, case included, and an unknown name gives an invalid QVariant
// instead of an error.
QVariant TfrmReportForm::frxUserOrderRepGetValue(const QString& VarName) const {
  // The table holds pointers to the members, so no text is copied until a name matches.
  const std::pair<const char*, const QString*> texts[] = {
      {"QRLabel2", &QRLabel2},     {"TNumberL", &TNumberL},       {"Patrons", &Patrons},
      {"qrLocation", &qrLocation}, {"ServerL", &ServerL},         {"qrTimeLabel", &qrTimeLabel},
      {"qrDateLabel", &qrDateLabel}, {"QRLabel3", &QRLabel3},
  };
  for (const auto& [name, text] : texts)
    if (VarName == QLatin1String(name)) return *text;
  // The built-in ticket does not name this field; a layout loaded by ReportLoad can.
  if (VarName == QLatin1String("BarinvNumber")) return QString::number(gopentable_ID_Var);
  if (VarName == QLatin1String("NewOrderM")) {
    QString all;
    // Every line gets a line break, the last one too, and an empty list gives an empty text.
    for (const QString& line : NewOrderM) all += line + QLatin1Char('\n');
    return all;
  }
  return {};
}

// The field names differ from the members behind them. OrderItems reads forderitems, the same
// member that the case-lot source gives out as order_items.
QVariant TfrmReportForm::frxSlipUserDataSet1GetValue(const QString& VarName) const {
  const std::pair<const char*, const QString*> texts[] = {
      {"ClientName", &fClientName}, {"SlipAddress", &fSlipAddress}, {"ClientAddress", &fClientAddress},
      {"InvoiceDate", &fInvoiceDate}, {"Totals", &fTotals},         {"Summary", &fSummary},
      {"OrderItems", &forderitems},
  };
  for (const auto& [name, text] : texts)
    if (VarName == QLatin1String(name)) return *text;
  return {};
}

QVariant TfrmReportForm::frxCaseLotUserDataSetGetValue(const QString& VarName) const {
  if (VarName == QLatin1String("order_detail")) return forderdetail;
  if (VarName == QLatin1String("order_address")) return forderaddress;
  if (VarName == QLatin1String("order_items")) return forderitems;
  return {};
}

// The bands form a chain by name: the last argument of AddBand names the band that a child
// follows, so Child1 hangs on PageHeader, Child2 on Child1 and Child3 on Child2. Renaming one
// means changing the band after it as well.
void TfrmReportForm::BuildOrderReport() {
  platform::Report& r = frxOrderRep;
  r.name = QStringLiteral("OrderTicket");
  r.jobTitle = QStringLiteral("Order");
  r.page = platform::ReportPage{};
  r.page.width = kWidth;
  r.page.height = kHeight;
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = kMargin;
  const double w = kWidth - 2 * kMargin;
  const auto field = [](const char* name) { return QStringLiteral("[frxUserOrderRep.%1]").arg(QLatin1String(name)); };
  Memo(r.AddBand(QStringLiteral("Title"), ReportBandType::ReportTitle, 9), QStringLiteral("QRLabel2"), 0, w,
       field("QRLabel2"), 24, true, ReportHAlign::Center);
  ReportBand& header = r.AddBand(QStringLiteral("PageHeader"), ReportBandType::PageHeader, 36);
  Memo(header, QStringLiteral("TNumberL"), 0, w, field("TNumberL"), 19, true, ReportHAlign::Left);
  // Five rows at 7, 12.6, 18.2, 23.8 and 29.4 mm. The last one ends near 34.9 mm, inside the
  // band's 36; a sixth row would need a higher band.
  double top = 7;
  for (const char* name : {"qrLocation", "ServerL", "qrTimeLabel", "qrDateLabel", "Patrons"}) {
    Memo(header, QLatin1String(name), top, w, field(name), 16, false, ReportHAlign::Center);
    top += 5.6;
  }
  Memo(r.AddBand(QStringLiteral("Child1"), ReportBandType::Child, 8, QStringLiteral("PageHeader")),
       QStringLiteral("QRLabel3"), 0, w, field("QRLabel3"), 19, true, ReportHAlign::Center);
  Memo(r.AddBand(QStringLiteral("Child2"), ReportBandType::Child, 8, QStringLiteral("Child1")),
       QStringLiteral("NewOrderM"), 0, w, field("NewOrderM"), 19, true, ReportHAlign::Left);
  Memo(r.AddBand(QStringLiteral("Child3"), ReportBandType::Child, 6, QStringLiteral("Child2")), QStringLiteral("END"),
       0, w, QStringLiteral("END"), 13, false, ReportHAlign::Center);
}

void TfrmReportForm::BuildSlipReport() {
  platform::Report& r = frxSlipReport;
  r.name = QStringLiteral("ReceiptSlip");
  r.jobTitle = QStringLiteral("Receipt");
  r.page.width = kWidth;
  r.page.height = kHeight;
  // Of the three layouts only the receipt marks its page as continuous.
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = kMargin;
  const double w = kWidth - 2 * kMargin;
  const auto field = [](const char* name) { return QStringLiteral("[frxUserDataSet1.%1]").arg(QLatin1String(name)); };
  Memo(r.AddBand(QStringLiteral("Title"), ReportBandType::ReportTitle, 7), QStringLiteral("ClientName"), 0, w,
       field("ClientName"), 16, true, ReportHAlign::Center);
  Memo(r.AddBand(QStringLiteral("PageHeader"), ReportBandType::PageHeader, 6), QStringLiteral("SlipAddress"), 0, w,
       field("SlipAddress"), 13, false, ReportHAlign::Left);
  Memo(r.AddBand(QStringLiteral("Child1"), ReportBandType::Child, 6, QStringLiteral("PageHeader")),
       QStringLiteral("ClientAddress"), 0, w, field("ClientAddress"), 13, false, ReportHAlign::Left);
  // The rows start at 0, 6.5 and 12.5 mm, and the last, 5.5 mm high, ends at 18 of the band's 19
  // mm.
  ReportBand& invoice = r.AddBand(QStringLiteral("Child2"), ReportBandType::Child, 19, QStringLiteral("Child1"));
  Memo(invoice, QStringLiteral("TaxInvoice"), 0, w, QStringLiteral("TAX INVOICE"), 16, true, ReportHAlign::Center);
  Memo(invoice, QStringLiteral("InvoiceDate"), 6.5, w, field("InvoiceDate"), 13, false, ReportHAlign::Left);
  Memo(invoice, QStringLiteral("Items"), 12.5, w, QStringLiteral("Items"), 16, true, ReportHAlign::Left);
  ReportBand& data = r.AddBand(QStringLiteral("MasterData"), ReportBandType::MasterData, 6);
  // This must be the name registered in the constructor. The source has one record, so all item
  // lines have to arrive together in the one OrderItems text.
  data.dataSource = QStringLiteral("frxUserDataSet1");
  Memo(data, QStringLiteral("OrderItems"), 0, w, field("OrderItems"), 13, false, ReportHAlign::Left);
  ReportBand& summary = r.AddBand(QStringLiteral("Summary"), ReportBandType::Summary, 8);
  Memo(summary, QStringLiteral("Totals"), 0, w, field("Totals"), 13, false, ReportHAlign::Left);
  summary.AddLine(QStringLiteral("Rule"), 0, 7, w, 7);
  // Two things are called Summary here: the band that Child3 follows, and the text object with its
  // field. The parent name refers to the band.
  Memo(r.AddBand(QStringLiteral("Child3"), ReportBandType::Child, 6, QStringLiteral("Summary")),
       QStringLiteral("Summary"), 0, w, field("Summary"), 13, false, ReportHAlign::Left);
}

// Uses margins of 10 mm instead of kMargin, which leaves 60 mm for the text. Titles are fixed
// texts, and the three fields are those that frxCaseLotUserDataSetGetValue answers.
void TfrmReportForm::BuildCaseLotReport() {
  platform::Report& r = frxCaseLot;
  r.name = QStringLiteral("CaseLotOrder");
  r.jobTitle = QStringLiteral("Online Order");
  r.page.width = kWidth;
  r.page.height = kHeight;
  r.page.leftMargin = r.page.rightMargin = r.page.topMargin = r.page.bottomMargin = 10;
  const double w = kWidth - 20;
  const auto field = [](const char* name) { return QStringLiteral("[frxUserDataSet1.%1]").arg(QLatin1String(name)); };
  Memo(r.AddBand(QStringLiteral("Title"), ReportBandType::ReportTitle, 7), QStringLiteral("OnlineOrder"), 0, w,
       QStringLiteral("Online Order"), 16, true, ReportHAlign::Center);
  ReportBand& header = r.AddBand(QStringLiteral("PageHeader"), ReportBandType::PageHeader, 13);
  Memo(header, QStringLiteral("Address"), 0, w, QStringLiteral("Address"), 16, true, ReportHAlign::Left);
  Memo(header, QStringLiteral("order_address"), 6.5, w, field("order_address"), 13, false, ReportHAlign::Left);
  ReportBand& data = r.AddBand(QStringLiteral("MasterData"), ReportBandType::MasterData, 13);
  data.dataSource = QStringLiteral("frxUserDataSet1");
  Memo(data, QStringLiteral("ItemsTitle"), 0, w, QStringLiteral("Items"), 16, true, ReportHAlign::Left);
  Memo(data, QStringLiteral("order_items"), 6.5, w, field("order_items"), 13, false, ReportHAlign::Left);
  ReportBand& summary = r.AddBand(QStringLiteral("Summary"), ReportBandType::Summary, 13);
  Memo(summary, QStringLiteral("OrderDetails"), 0, w, QStringLiteral("Order Details"), 16, true, ReportHAlign::Left);
  Memo(summary, QStringLiteral("order_detail"), 6.5, w, field("order_detail"), 13, false, ReportHAlign::Left);
}

// The comparison is exact, so "Per Item" or an empty print type gets the KitchenOrder file.
QString TfrmReportForm::OrderLayoutFile(const QString& printType) {
  return platform::ProgramFile(printType == QLatin1String("per item") ? QStringLiteral("reports/kitchenOrder/OrderPerProduct.json")
                                                                      : QStringLiteral("reports/kitchenOrder/KitchenOrder.json"));
}

// The constructor has already built a layout, so a missing file is no error and that layout stays.
// Call this before the ticket is printed.
void TfrmReportForm::ReportLoad(const QString& printType) {
  const QString file = OrderLayoutFile(printType);
  if (QFileInfo::exists(file)) frxOrderRep.LoadLayout(file);
}

}  // namespace printworks
