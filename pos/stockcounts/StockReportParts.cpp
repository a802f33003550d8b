#include "pos/stockcounts/StockReportParts.h"

#include "pos/core/MainUnit.h"

namespace stockcounts {

platform::ReportObject& ReportText(platform::ReportBand& pBand, const QString& pName, double pLeft, double pTop,
                                   double pWidth, double pHeight, const QString& pText, double pPoints, bool pBold,
                                   bool pExpressions) {
  platform::ReportObject& o = pBand.AddMemo(pName, pLeft, pTop, pWidth, pHeight, pText);
  o.allowExpressions = pExpressions;
  o.font.pointSize = pPoints;
  o.font.bold = pBold;
  return o;
}

QString RolePrinter(const QString& pRole) {
  int index = -1;
  QString system;
  if (MainForm && MainForm->getOverloadedPrinterIndex(index, pRole, system) && index >= 0 &&
      index < MainForm->ListBox1.size())
    return MainForm->ListBox1[index];
  return {};
}

QList<TColumn> GridColumns(const QList<QPair<QString, QString>>& pFieldsAndCaptions, int pWidth) {
  QList<TColumn> out;
  for (const auto& [field, caption] : pFieldsAndCaptions) {
    TColumn c;
    c.FieldName = field;
    c.Caption = caption;
    c.Width = pWidth;
    out << c;
  }
  return out;
}

}  // namespace stockcounts
