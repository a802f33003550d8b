/*
 * Turns stock levels and sold quantities into ready-made rows, each a list of values in the order
 * of the names in Fields. The low-stock list is one query with the order quantity worked out per
 * row. The two forecasts take a category's products and sold hours from ReadCategorySold and do
 * the rest in memory, dividing by ConsumptionDays. That read may also write folded totals, so it
 * runs in whatever transaction the caller has open on `db`.
 */
#include "pos/analysis/Forecasting.h"

#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>

#include "pos/analysis/ForecastingSold.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

// Halves go away from zero: 0.125 at 2 decimals becomes 12.5, then 13, then 0.13, and -0.125 gives
// -0.13.
double Round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

double Number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

RForecastRows ReadSuggestedOrders(const QSqlDatabase& db, int supplier) {
  // A NULL quantity or level makes the comparison unknown, so such a product is not listed.
  QString sql =
      "select p.PRODUCTID, p.PRODUCTNAME, p.QUANTITY, p.QLOWINDICATOR, p.MIN_QTY, p.MAX_QTY, p.ORDER_QTY "
      "from PRODUCT p where p.QLOWWARNING = 'yes' and p.QUANTITY <= p.QLOWINDICATOR";
  QVariantList params;
  // Supplier 0 filters like any other id. `exists` keeps a product on one row even when it is
  // linked to the supplier more than once.
  if (supplier >= 0) {
    sql += " and exists (select 1 from RELATEDSUPPP r where r.PRODUCTID = p.PRODUCTID and r.SUPPLIERID = ?)";
    params << supplier;
  }
  sql += " order by p.PRODUCTNAME";
  RForecastRows out;
  out.Fields = {"PRODUCTID", "PRODUCTNAME", "INSTOCK", "QTYLOW", "MIN_QTY", "MAX_QTY", "SUGGESTEDORDER", "ORDER_QTY"};
  QSqlQuery q = ExecSql(db, sql, params);
  while (q.next()) {
    const double stock = Number(q.value(2));
    // With a maximum of 20, a stock of 4 suggests 16 and a stock of -3 suggests 23; a stock above
    // the maximum, or no maximum, suggests 0.
    const double suggested = std::max(0.0, Number(q.value(5)) - stock);
    out.Rows << QVariantList{q.value(0).toInt(), q.value(1).toString(), stock,        Number(q.value(3)),
                             Number(q.value(4)),  Number(q.value(5)),   suggested,    Number(q.value(6))};
  }
  return out;
}

// The 1st to the 7th gives 7. An end before the start gives 0 or less, so callers test for days >
// 0 before dividing.
int ConsumptionDays(const QDate& start, const QDate& end) { return int(start.daysTo(end)) + 1; }

// Blanks around the number are allowed; "", "2.5" or "abc" return false and leave `value` as it
// was.
bool WholeNumber(const QString& text, int& value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) value = v;
  return ok;
}

RForecastRows ReadPerDay(const QSqlDatabase& db, const QString& category, const QDate& start, const QDate& end,
                         const RPerDayFilter& filter) {
  // Asked by name, so that the stable sort below leaves products with equal sales in name order.
  const RCategorySold kept = ReadCategorySold(db, category, start, end, true);
  const int days = ConsumptionDays(start, end);
  int more = 0, less = 0;
  const bool byMore = WholeNumber(filter.MoreThan, more), byLess = WholeNumber(filter.LessThan, less);
  struct RRow {
    QVariantList Values;
    double Sold;
  };
  QList<RRow> rows;
  for (const QVariantList& p : kept.Products) {
    const double quantity = Number(p.at(2));
    double rawSold = 0;
    for (const RSoldHour& h : kept.Sold.value(p.at(0).toInt())) rawSold += h.Qty;
    const double sold = Round(rawSold, 2);
    // Divides the unrounded sum, so that days left carry no rounding error: 10 sold in 7 days with
    // 20 in stock gives 14 days, where a rate already rounded to 1.429 would give 13.996.
    const double perDay = days > 0 ? rawSold / days : 0.0;
    // Guards the divisions below. A product without sales gets 0 days left, so with SoldOnly off a
    // "less than 5" filter keeps it and a "more than 0" filter drops it.
    const bool none = sold == 0 || days <= 0;
    const double daysLeft = none ? 0.0 : Round(quantity / perDay, 3);
    const double weeksLeft = none ? 0.0 : Round(quantity / (perDay * 7), 3);
    // Also drops a product whose credits outweigh its sales, as its sum is negative.
    if (filter.SoldOnly && !(sold > 0)) continue;
    if (filter.InStockOnly && !(quantity > 0)) continue;
    if (byMore && !(daysLeft > more)) continue;
    if (byLess && !(daysLeft < less)) continue;
    rows << RRow{{p.at(0).toInt(), p.at(1).toString(), sold, Round(perDay, 3), Round(quantity, 2), 0, daysLeft,
                  weeksLeft, days, p.at(3).toString()},
                 sold};
  }
  std::stable_sort(rows.begin(), rows.end(), [](const RRow& a, const RRow& b) { return a.Sold > b.Sold; });
  RForecastRows out;
  out.Fields = {"PRODUCTID", "PRODUCTNAME", "SOLD",           "SOLDPERDAY", "INSTOCK",
                "NEWORDER",  "DAYSREMAINING", "WEEKSREMAINING", "DAYDIFF",    "CATEGORY"};
  for (const RRow& r : rows) out.Rows << r.Values;
  return out;
}

RForecastRows ReadPerHour(const QSqlDatabase& db, const QString& category, const QDate& start, const QDate& end,
                          const QString& hour) {
  int oneHour = 0;
  const bool byHour = WholeNumber(hour, oneHour);
  const RCategorySold kept = ReadCategorySold(db, category, start, end, false);
  const int days = ConsumptionDays(start, end);
  RForecastRows out;
  out.Fields = {"PRODUCTID", "PRODUCTNAME", "PERHOUR", "ACTIAL",   "FORECAST",  "NEWORDER",
                "AVGPERHOUR", "SOLD",       "OVERDAYS", "DIFF",    "THEBUFFER", "CATEGORY"};
  struct RHourSold {
    double Sold = 0, Actual = 0;
    int Lines = 0;
  };
  for (const QVariantList& p : kept.Products) {
    // A product is listed once without figures when it has none in the hours asked.
    QMap<int, RHourSold> hours;
    for (const RSoldHour& s : kept.Sold.value(p.at(0).toInt())) {
      if (byHour && s.Hour != oneHour) continue;
      RHourSold& h = hours[s.Hour];
      h.Sold += s.Qty;
      // ACTIAL holds the first day of the period alone, while SOLD and the average cover all of
      // it.
      if (s.Day == start) h.Actual += s.Qty;
      h.Lines += s.Lines;
    }
    bool listed = false;
    for (auto it = hours.begin(); it != hours.end(); ++it) {
      if (it.value().Lines <= 0) continue;
      const double sold = Round(it.value().Sold, 2);
      const double actual = Round(it.value().Actual, 2);
      const double avg = days > 0 ? Round(it.value().Sold / days, 3) : 0.0;
      // Over 7 days with 14 sold in this hour the average is 2. If the first day sold 5, the
      // difference is -3, the forecast -3 + 3 + 2 = 2 and the buffer 3; if it sold none, they are
      // 2, 7 and 5.
      const double diff = Round(avg - actual, 3);
      out.Rows << QVariantList{p.at(0).toInt(), p.at(1).toString(), it.key(), actual, Round(diff + 3 + avg, 3), 0,
                               avg, sold, days, diff, Round(std::max(diff, 0.0) + 3, 3), p.at(3).toString()};
      listed = true;
    }
    // The empty values hold their places, so that this row too has one value per field.
    if (!listed)
      out.Rows << QVariantList{p.at(0).toInt(), p.at(1).toString(), QVariant(), QVariant(), QVariant(), 0, QVariant(),
                               QVariant(), QVariant(), QVariant(), QVariant(), p.at(3).toString()};
  }
  return out;
}

QDateTime FirstSaleTime(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select min(m) from (select min(INVDATESTAMP) as m from OPENTABEL union all "
                        "select min(INVDATESTAMP) from OPENTABLETEMP)");
  // min() returns a row even over empty tables, so it is the NULL test that tells a store without
  // sales.
  return q.next() && !q.value(0).isNull() ? q.value(0).toDateTime() : QDateTime();
}

QStringList ProductCategories(const QSqlDatabase& db) {
  QStringList out;
  QSqlQuery q = ExecSql(db, "select distinct CATEGORIE from PRODUCT where CATEGORIE is not null order by 1");
  while (q.next())
    if (!q.value(0).toString().isEmpty()) out << q.value(0).toString();
  return out;
}

namespace {
// The English locale is fixed, so that month names do not follow the machine's language.
QString Day(const QDate& day) { return QLocale(QLocale::English).toString(day, "dd MMM yyyy"); }
}  // namespace

QString StockLowCsvTitle(const QDate& day) { return "Stock Low Summary " + Day(day); }
QString ForecastingCsvTitle(const QDate& day) { return "Forecasting Summary " + Day(day); }
QString StockLowCsvHeader(const QString& company, const QDate& day) {
  return "Site:," + company + ";Period,Stock Low Report;Report Date," + Day(day);
}
QString ForecastingCsvHeader(const QString& company, const QDate& day) {
  return "Site:," + company + ";Period,Forecasting Report;Report Date," + Day(day);
}

}  // namespace analysis
