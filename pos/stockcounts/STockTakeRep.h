#pragma once
// TStockTakeRepF ("Stock audit trail"): the printed list of the stock adjustments history, A4 landscape.
// The title carries what is listed and its order, the print date and the page; a row per listed line,
// under the quantity mark its quantities and costs, under the price mark its old and new prices; the last
// page the totals and the sheet's dates (quantity mark only).

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

#include "platform/Report.h"

namespace stockcounts {

class THistoryRows;

// A field's printed text read as a number and written with two decimals ("12" is "12.00"); text that is
// not a number stays as it is.
QString TwoDecimals(const QString& pText);

class TStockTakeRepF {
public:
  TStockTakeRepF();

  QString FilterString, SortedBy;
  QDateTime Printed;
  QString Losses, Gains, Nett, CostInStock;  // the texts of the screen's total boxes
  QString Created, Processed;                // of the list's current row
  bool ByCategory = false;                   // list mode 3: the first column is the category
  bool PriceMark = false;
  bool ShowInvDesc = false;
  // The product's invoice description by its name; asked once per row when ShowInvDesc.
  std::function<QString(const QString& pProductName)> InvDescription;
  QString PrinterName;

  platform::Report Report;

  platform::PreparedReport Prepare(const THistoryRows& pRows, const QList<int>& pListed);
};

}  // namespace stockcounts
