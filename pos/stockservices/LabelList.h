#pragma once
// The label print list (PRODUCTLABELS, one entry per product name whatever its letter case), the names of
// the price categories, and the product category that stands for a tax-authority item class.
// The functions work on the caller's transaction and commit nothing; database errors reach the caller.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

namespace stock {

struct RLabelEntry {
  QString ProductName, Category, ItemCode, StockCode, Barcode, CostCode;
  QString Retail, Wholesale, Other;  // as the caller formatted them
};
// Replaces the entry of that name (trimmed, ignoring case) or adds one, stamped with `now`.
void PutOnLabelList(const QSqlDatabase& db, const RLabelEntry& entry, const QDateTime& now);

// "Retail", "Wholesale 1", "Wholesale 2", "Wholesale 3", "Cost Plus %", "Cost", "No Charge": the index is
// the price category number.
const QStringList& PriceCategoryNames();

// The category to use for tax-authority class `code`: a category classified with it, else (for a class
// with a description, under the category "MAIN") a new one named after the description; else
// `categoryName` (or the code when that is empty). `created` tells whether a category was inserted.
QString CategoryForClass(const QSqlDatabase& db, const QString& categoryName, const QString& code, bool* created);

}  // namespace stock
