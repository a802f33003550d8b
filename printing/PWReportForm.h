#pragma once
// The report form of the order, receipt and case-lot exports: three 80 mm reports fed by one-record
// data sets of the form's texts. Created per call and never shown itself.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/Report.h"

namespace printworks {

class TfrmReportForm {
public:
  TfrmReportForm();
  TfrmReportForm(const TfrmReportForm&) = delete;
  TfrmReportForm& operator=(const TfrmReportForm&) = delete;

  // The order ticket's layout: reports/kitchenOrder/OrderPerProduct.json for the print type "per item",
  // else reports/kitchenOrder/KitchenOrder.json, beside the program, when the file is there (a report
  // layout file); else the built-in one. A file that is there and cannot be read throws
  // platform::Exception.
  void ReportLoad(const QString& printType);
  static QString OrderLayoutFile(const QString& printType);

  platform::Report frxOrderRep, frxSlipReport, frxCaseLot;
  platform::ReportCallbackDataSource frxUserOrderRep, frxSlipUserDataSet1, frxCaseLotUserDataSet;

  QString forderdetail, forderaddress, forderitems;
  int gopentable_ID_Var = 0;
  QString fClientName, fSlipAddress, fClientAddress, fInvoiceDate, fTotals, fSummary;
  QStringList NewOrderM;
  QString TNumberL, qrLocation, ServerL, qrTimeLabel, qrDateLabel, Patrons, QRLabel2, QRLabel3;

  QVariant frxUserOrderRepGetValue(const QString& VarName) const;
  QVariant frxSlipUserDataSet1GetValue(const QString& VarName) const;
  QVariant frxCaseLotUserDataSetGetValue(const QString& VarName) const;

private:
  void BuildOrderReport();
  void BuildSlipReport();
  void BuildCaseLotReport();
  void Bind(platform::ReportCallbackDataSource& source, QVariant (TfrmReportForm::*value)(const QString&) const);
};

}  // namespace printworks
