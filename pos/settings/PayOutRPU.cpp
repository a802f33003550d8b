#include "pos/settings/PayOutRPU.h"

namespace {

constexpr double kWidth = 74;  // an 80 mm roll less its margins

platform::ReportObject& Caption(platform::ReportBand& band, const QString& name, double left, double top,
                                double width, double height, const QString& text = {}, double points = 9,
                                bool bold = false) {
  platform::ReportObject& o = band.AddMemo(name, left, top, width, height, text);
  o.allowExpressions = false;  // captions carry people's text, never report fields
  o.font.pointSize = points;
  o.font.bold = bold;
  return o;
}

}  // namespace

TPayoutRP::TPayoutRP() {
  Report.name = QStringLiteral("TPayoutRP");
  Report.page.width = 80;
  Report.page.continuous = true;
  Report.page.leftMargin = Report.page.rightMargin = 3;
  Report.page.topMargin = Report.page.bottomMargin = 3;

  platform::ReportBand& title = Report.AddBand("TitleBand", platform::ReportBandType::ReportTitle, 24);
  title.child = QStringLiteral("ChildBand1");
  Caption(title, "QRLabel1", 0, 0, kWidth, 8, {}, 14, true).hAlign = platform::ReportHAlign::Center;
  Caption(title, "DateLabel", 0, 10, kWidth, 4, {}, 8);
  Caption(title, "DrawerLabel", 0, 14, kWidth, 4, {}, 8);
  Caption(title, "DoneByLabel", 0, 18, kWidth, 4, {}, 8);

  platform::ReportBand& forBand = Report.AddBand("ChildBand1", platform::ReportBandType::Child, 13);
  forBand.child = QStringLiteral("ChildBand2");
  Caption(forBand, "QRLabel2", 0, 1, 12, 5, "FOR:", 9, true);
  // Fixed width: a long description wraps and pushes the reference down.
  Caption(forBand, "DescriptionLabel", 13, 1, kWidth - 13, 5).wordWrap = true;
  Caption(forBand, "qrRef", 13, 7, kWidth - 13, 5);

  platform::ReportBand& amountBand = Report.AddBand("ChildBand2", platform::ReportBandType::Child, 24);
  Caption(amountBand, "QRLabel3", 0, 3, 24, 5, "Received by:");
  Caption(amountBand, "QRLabel5", 25, 3, kWidth - 25, 5, "________________________");
  Caption(amountBand, "QRLabel4", 0, 11, 24, 5, "AMOUNT:", 9, true);
  Caption(amountBand, "AmountLabel", 25, 11, kWidth - 25, 5, {}, 9, true);
  // Shown only by a slip that has a balance to show.
  Caption(amountBand, "lbAccBalLabel", 0, 17, 36, 5, "ACCOUNT BALANCE:").visible = false;
  Caption(amountBand, "lbAccBalAmount", 37, 17, kWidth - 37, 5).visible = false;
}
