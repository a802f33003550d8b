#pragma once
// The inventory's own label report: one label per product record on A4, its item code as text and as a
// Code 39 bar code, with the other codes, names, prices and category as text.

#include <QtCore/QString>
#include <vector>

#include "platform/Report.h"

namespace inventory {

// One label of the report; every field as the grid shows it.
struct RProductPrint {
  QString ProductName, InvDescription, ItemCode, BarCode, PartNo, Bin, Retail, Wholesale_1, Wholesale_2,
      Wholesale_3, Category;
};

// The built-in layout; its data band reads the data source "ProductPrint" by the field names above.
platform::Report LabelReportLayout();

// The report laid out for the records, on the printer named. Throws platform::Exception when a label
// cannot be drawn (an item code Code 39 cannot hold).
platform::PreparedReport PrepareLabelReport(const std::vector<RProductPrint>& pRecords, const QString& pPrinter);

}  // namespace inventory
