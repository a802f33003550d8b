#pragma once
// "Stock Low Report": the products below their warning level with the suggested order, on A4 portrait. The
// forecasting screen binds each detail text to a field of its rows.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include "platform/Report.h"

class TClientDataSet;

class TStockLowR {
public:
  TStockLowR();
  platform::Report Report;
  QString CompanyName;  // "Comp Logo"
  QDateTime Printed;
  // The detail texts P_Name, InStock, Warning, SuggestedOrder, MinQty and MaxQty, each bound to a field.
  void SetField(const QString& pDetail, const QString& pField) { fFields[pDetail] = pField; }
  // Lays the report out over the data set's visible records.
  platform::PreparedReport Prepare(const TClientDataSet& pRows) const;

private:
  QHash<QString, QString> fFields;
};
