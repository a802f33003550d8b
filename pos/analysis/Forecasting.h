#pragma once
// What to order: the products at or below their low-stock level with the quantity that brings each to its
// maximum, and a category's consumption per day and sales per hour of the day over a period. The forecasts
// read the sold quantities the store keeps per product, day and hour (closed and credited sales of both
// sets of sale tables, credits negative; ForecastingSold.h), so that the rest of the store costs nothing.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

namespace analysis {

struct RForecastRows {
  QStringList Fields;
  QList<QVariantList> Rows;
};

// Fields PRODUCTID, PRODUCTNAME, INSTOCK, QTYLOW, MIN_QTY, MAX_QTY, SUGGESTEDORDER, ORDER_QTY, by name.
// supplier -1: every product; otherwise only those linked to it in RELATEDSUPPP.
RForecastRows ReadSuggestedOrders(const QSqlDatabase& db, int supplier = -1);

// Days of a period counted as the forecasts divide by: both ends whole (one day gives 1).
int ConsumptionDays(const QDate& start, const QDate& end);

struct RPerDayFilter {
  bool SoldOnly = true;     // "Only view items sold for period"
  bool InStockOnly = false; // "Only view for items in stock"
  QString MoreThan;         // edtDays: a whole number keeps DaysRemaining above it
  QString LessThan;         // edtDaysLess: a whole number keeps DaysRemaining below it
};

// Fields PRODUCTID, PRODUCTNAME, SOLD, SOLDPERDAY, INSTOCK, NEWORDER, DAYSREMAINING, WEEKSREMAINING, DAYDIFF,
// CATEGORY; every product of the category before the filters, by Sold descending.
RForecastRows ReadPerDay(const QSqlDatabase& db, const QString& category, const QDate& start, const QDate& end,
                         const RPerDayFilter& filter);

// Fields PRODUCTID, PRODUCTNAME, PERHOUR, ACTIAL, FORECAST, NEWORDER, AVGPERHOUR, SOLD, OVERDAYS, DIFF,
// THEBUFFER, CATEGORY. Every product of the category is listed; one without sales in the hours asked has
// empty figures. `hour` a whole number joins only that hour's figures ("24": none); blank: all hours.
RForecastRows ReadPerHour(const QSqlDatabase& db, const QString& category, const QDate& start, const QDate& end,
                          const QString& hour);

// The earliest sale time stamp of either set of sale headers; invalid without a sale.
QDateTime FirstSaleTime(const QSqlDatabase& db);

// The distinct product categories, ascending.
QStringList ProductCategories(const QSqlDatabase& db);

// A whole number typed in a filter or the hour box; nullopt-like false for anything else.
bool WholeNumber(const QString& text, int& value);

// The CSV title and three-line header (split at ";") of the e-mailed lists.
QString StockLowCsvTitle(const QDate& day);
QString ForecastingCsvTitle(const QDate& day);
QString StockLowCsvHeader(const QString& company, const QDate& day);
QString ForecastingCsvHeader(const QString& company, const QDate& day);

}  // namespace analysis
