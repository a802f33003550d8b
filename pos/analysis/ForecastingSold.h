#pragma once
// The sold quantities of a category's products per day and hour of the day that the forecasts divide, from
// the totals the store keeps (datamanager/ForecastTotals.h) or counted from the sold lines.

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

namespace analysis {

// One product's sales of one hour of one day: the quantity (credits negative) and how many lines.
struct RSoldHour {
  QDate Day;
  int Hour = 0;
  double Qty = 0;
  int Lines = 0;
  bool operator==(const RSoldHour&) const = default;
};

struct RCategorySold {
  // PRODUCTID, PRODUCTNAME, QUANTITY, CATEGORIE of every product of the category, in the order asked.
  QList<QVariantList> Products;
  // Per product, its hours with sales between the two days, by day and hour.
  QHash<int, QList<RSoldHour>> Sold;
};

// From the kept totals. The rows the tills added for these products are folded into their histories on the
// way, in the caller's transaction; a fold that meets another reader's is left to the next read.
// `byName`: products by name, else by id.
RCategorySold ReadCategorySold(const QSqlDatabase& db, const QString& category, const QDate& start,
                               const QDate& end, bool byName);
// The same figures counted from the sold lines of both table sets (a check of the kept totals).
RCategorySold CountCategorySold(const QSqlDatabase& db, const QString& category, const QDate& start,
                                const QDate& end, bool byName);

}  // namespace analysis
