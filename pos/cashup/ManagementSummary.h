#pragma once
// The management summary of a period over all drawers and both sale sets: gross sales, customer and item
// counts, gross profit, what clients and suppliers owe, purchases, the stock holding, a calculated stock
// movement from opening to closing stock, operating cost and profit, corrections, and the sales per hour
// and per day of the month. No window: the cash-up screen's tab and its reports show it.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <map>
#include <vector>

#include "platform/Currency.h"

namespace cashup {

using platform::Currency;

struct RSummaryBarValue {
  int Key = 0;  // hour of the day, or day of the month
  Currency Total;
};

struct RTopSeller {
  QString ProductName;
  double Quantity = 0;
  Currency UnitCost, UnitRetailExcl, TotalCost, TotalRetail, GP, GPPercent;
};

struct RVoidListRow {
  QString StaffName, ProductName;
  Currency Retail;
  double Quantity = 0;
  Currency Total;
};

struct RProductsPerHourRow {
  int Hour = 0;
  QString ProductName;
  double Quantity = 0;
};

struct RManagementSummary {
  Currency GrossSalesIncl, SalesExcl, Cost;
  int CustCount = 0;
  double ItemCount = 0;
  Currency ClientOwing, SupplierOwing, PurchasesIncVat;
  Currency StockHoldingBefore;  // the day before the period
  QDateTime StockHoldingDate;   // when that row was captured (invalid: none)
  Currency ClosingHolding;
  Currency OpeningStock, Purchases, CreditNotes;  // purchases of the period, credit notes deducted
  std::map<QString, Currency> Movements;          // completed stock sheets of the period by type
  Currency ManufactureIn, ManufactureOut, TransferIn, TransferOut;
  Currency CalculatedClosing;
  Currency Voids, Corrections, Wastage;
  std::vector<RSummaryBarValue> Hours, Days;
  std::vector<RTopSeller> TopTen;
  std::vector<RVoidListRow> VoidList;
};

struct RSummarySettings {
  double Per_Vat = 15;
  bool VatRegistered = true;  // company field "VATReg" is "yes"
};

// Cost totals of the completed stock sheets of a period by sheet type: their negative and positive parts.
struct RMovementCost {
  QString Type;
  Currency CostNeg, CostPos;
};
std::vector<RMovementCost> MovementTotals(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd);

// The period runs from the day of pStart at 00:00:00.000 to the day of pEnd at 23:59:59.999.
RManagementSummary ComputeManagementSummary(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd,
                                            const RSummarySettings& pSettings);

// Quantities sold per hour of the day and product, busiest first within each hour; "rounding" left out.
std::vector<RProductsPerHourRow> ProductsPerHour(const QSqlDatabase& db, const QDateTime& pStart,
                                                 const QDateTime& pEnd);

// The latest stock holding captured on or before the end of a day: its total cost and time.
std::pair<Currency, QDateTime> StockHoldingAt(const QSqlDatabase& db, const QDate& pDay);

}  // namespace cashup
