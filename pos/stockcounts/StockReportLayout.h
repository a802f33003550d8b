#pragma once
// The printed stock-take sheet ("Stock take form", A4 landscape): one row per product (or per product and
// location, supplier or item code, as the options' statement yields) with code, name, category, location,
// supplier, prices, quantity, GP%, unit and a count column to write the count in, or the row's cost total.
// Laid out from the options form's ticks, so its text reads the same in the preview, on paper and in tests.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <vector>

#include "platform/Report.h"
#include "pos/stockcounts/StockSheetQuery.h"

namespace stockcounts {

struct RStockReportInput {
  // The ticks as the user left them, but "Location", which an order by location keeps ticked.
  RSheetOptions Options;
  QString CompanyName;
  QString FilterString;
  QDateTime Printed;
  // The ex-VAT price of one unit; none leaves prices as they are.
  std::function<double(double)> ExclVat;
};

// The title totals: over products in stock that are not linked products, at cost and at the selling price
// (retail for products sold by weight, else the ticked price), both ex VAT.
struct RSheetTotals {
  double Cost = 0, Selling = 0;
};
RSheetTotals SheetTotals(const RStockReportInput& pInput, const std::vector<QVariantMap>& pRows);
// The row's GP% text ("0" when it cannot be worked out) and whether it counts in the average.
QString SheetRowGP(const RStockReportInput& pInput, const QVariantMap& pRow, bool* pCounted = nullptr);

class TStockReport {
public:
  TStockReport();
  platform::Report Report;
  QString PrinterName;
  // The sheet over the rows of the options' statement.
  platform::PreparedReport Prepare(const RStockReportInput& pInput, const std::vector<QVariantMap>& pRows);
};

}  // namespace stockcounts
