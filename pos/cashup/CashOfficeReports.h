#pragma once
// Layouts of the cash office that other screens fill: the staff sales slip and the "Inventory Cost Report".
// (The money counter's blank cash-up template and the closed shifts' "Cash off entries" are drawn beside
// their screens.)

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <utility>
#include <vector>

#include "platform/Report.h"

namespace cashup {

struct RStaffSlipData {
  QString Company, StaffName, Location;
  QDateTime Printed;
  QString Start = QStringLiteral("Date Start"), End = QStringLiteral("Date End");
  std::vector<std::pair<QString, QString>> Summary;  // "STAFF SALES SUMMARY" captions and values
  std::vector<std::pair<QString, QString>> Lines;    // one line per table with its tip or service charge
};
// The head of a staff member's slip for the period: the company, the staff member, this till's location,
// the time of printing and the period as the slip shows it.
RStaffSlipData StaffSlipHeader(const QString& pStaffMember, const QDateTime& pStart, const QDateTime& pEnd);
// The staff sales slip, 72.1 mm slip paper.
platform::Report StaffSlipReport(const RStaffSlipData& d);

// The values of the "Inventory Cost Report", as text, by caption within each section.
struct RCostSection {
  QString CostExcl, SellingExcl, SellingIncl, GP;
};
struct RCostReportData {
  QString Company, Basis;
  QDateTime Printed;
  RCostSection InventoryTotal, StockHolding, OnConsignment, RawMaterial;
};
platform::Report CostReport(const RCostReportData& d);

}  // namespace cashup
