#pragma once
// The items-sold screen's figures per hour of the day, per cash drawer and for one consignment supplier,
// and the split of a category's quantity into client and cash sales with and without a 100 % discount.
// Plain reads over both sets of sale tables, with every period and key bound; credits count negatively.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <array>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Report.h"

namespace analysis {

using Currency = platform::Currency;

// One row of the hourly view: an hour of the day at one location, or the whole period (Hour -1).
struct RHourRow {
  int Hour = -1;
  QString Location;
  Currency Total;
  int InvCount = 0;
  Currency AvgInv;
  double Quantity = 0;
  Currency AvgItems;
  Currency PerR;  // share of the period's turnover in percent, four decimals
};

// One product's figures in one hour of the day at one location.
struct RHourProduct {
  QString Location;
  int Hour = 0;
  QString ProductName;
  double Quantity = 0;
  Currency Total;
  int InvCount = 0;
  Currency AvgInv, AvgItems, PerR;
  // The first bar code, item code, part number and bin code of the latest product sold under the name.
  std::array<QString, 4> ItemCodes;
};

// One of an hour's five best sellers, as the stored procedure gives them.
struct RTopProduct {
  QString Location;
  QString ProductName;
  double Quantity = 0;
  int Hour = 0;
};

struct RHourlySales {
  RHourRow Totals;  // TotalsPerHour
  QList<RHourRow> Hours;  // qSalesPerHour, by hour
  QList<RHourProduct> Products;  // ProductsSoldPerHour
  QList<RTopProduct> Top;  // ProdPerHour
};

// The period runs from the day of `start` to the day of `end`, both whole. With `totalsOnly` only the
// period's totals are read (a period whose turnover is 0 shows nothing).
RHourlySales ReadHourlySales(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end,
                             bool totalsOnly = false);
// Reads the totals, then the rest only when the period's turnover is not 0.
RHourlySales ReadHourlySalesIfAny(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);

// One row per cash drawer (qPerDrawer).
struct RDrawerRow {
  QString CashDrawer;  // "Drawer:" and the drawer's key
  double Quantity = 0;
  Currency Total;
  int InvCount = 0;
  Currency AvgInv, AvgItems;
};
QList<RDrawerRow> ReadPerDrawer(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end);

// Average per unit, two decimals; 0 when there is nothing to divide by.
Currency Average(Currency total, double count);
// Thousands separators and two decimals, as the screen writes money and counts.
QString Thousands(Currency value);
QString Thousands(double value);

// The "Hourly Sales" report, laid out; the chart is drawn from the hourly rows.
platform::PreparedReport HourlySalesReport(const RHourlySales& sales, const QString& period, const QString& company);
// The chart of turnover by hour, highest first, as a picture.
QImage HourlyChart(const QList<RHourRow>& hours, const QSize& size);

// A consignment supplier's statement of a period.
struct RCommissionSummary {
  int SupplierID = 0;
  QString CompanyName;
  Currency ComsPer;
  double QuantitySold = 0;
  Currency AvgSelling, TotalSold, Comms, DueToSupplier;
};
struct RCommissionDetail {
  QString ProductName;
  double InStock = 0;
  double QuantitySold = 0;
  Currency TotalSold, AvgRetail;
};
struct RCommission {
  std::optional<RCommissionSummary> Summary;  // none for a supplier without commission
  QList<RCommissionDetail> Detail;
};
RCommission ReadCommission(const QSqlDatabase& db, int supplier, const QDateTime& start, const QDateTime& end);

// The shop's address block: the company name, then each stored field that is not blank on a line of its
// own; `info` gives a company-information field's value.
QString CompanyBlock(const std::function<QString(const QString&)>& info);
// The supplier's address block, or `boxText` when the supplier has no name on file.
QString SupplierBlock(const QSqlDatabase& db, int supplier, const QString& boxText);

// The statement laid out; `variable` gives "CompanyName", "Supplier" and "Period".
platform::PreparedReport CommissionReport(const RCommission& c, const std::function<QString(const QString&)>& variable);

// The four counts of a category's quantity sold in the closed periods: client sales without and with a
// 100 % discount, then sales without a client without and with it. An empty count is none.
using TSplitCounts = std::array<std::optional<double>, 4>;
TSplitCounts ReadClientSplit(const QSqlDatabase& db, const QString& category, const QDateTime& start,
                             const QDateTime& end);
// The sum of the four counts, each taken as a whole number first.
qint64 SplitTotal(const TSplitCounts& counts);

}  // namespace analysis
