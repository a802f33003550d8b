#pragma once
// The two plain lists of "Stock sheet options": the product list (TStockAllReport) and the supplier list
// (TCompReport), one line a row under the company name and a print date.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <functional>
#include <QtCore/QString>
#include <vector>

#include "platform/Report.h"

namespace stockcounts {

struct RListColumn {
  const char* Heading;
  const char* Field;  // upper case
  double Width;       // mm
  bool Number;        // right-aligned, two decimals
};

class TListReport {
public:
  TListReport(const QString& pName, const QString& pTitle, std::vector<RListColumn> pColumns, bool pLandscape);
  platform::Report Report;
  QString CompanyName;
  QDateTime Printed;
  QString PrinterName;
  platform::PreparedReport Prepare(const std::vector<QVariantMap>& pRows);

private:
  std::vector<RListColumn> fColumns;
};

// "Product Report": name, supplier, category, cost, retail, quantities, by weight, low-stock warning and
// level, VAT included, make, least mark-up and the computed discount, profit and markup; no totals.
class TStockAllReport : public TListReport {
public:
  TStockAllReport();
  // Disc% by product (analysis::StockAllDiscounts) and the retail price without VAT and taxes.
  QHash<int, QString> Discounts;
  std::function<double(double)> ExclVat;
  platform::PreparedReport Prepare(const std::vector<QVariantMap>& pRows);
};

// "Suppliers": name, physical address (street, city, building, postal code), phone, mobile, fax, web
// address, e-mail, contact, postal address, VAT and company registration numbers.
class TCompReport : public TListReport {
public:
  TCompReport();
  platform::PreparedReport Prepare(const std::vector<QVariantMap>& pRows);
};

}  // namespace stockcounts
