// The suggested orders, the consumption per day and the sales per hour on a real store: who is listed,
// the day count both ends whole, credits negative, the filters and the hour joined without hiding products.
#include <gtest/gtest.h>

#include "pos/analysis/Forecasting.h"
#include "pos/analysis/tests/ForecastingFixture.h"

namespace {

using namespace forecasting;
using analysis::RForecastRows;

// One text per row: the fields asked, joined by "|"; a number with up to three decimals, empty for none.
QStringList Texts(const RForecastRows& rows, const QStringList& fields) {
  QStringList out;
  for (const QVariantList& r : rows.Rows) {
    QStringList cells;
    for (const QString& f : fields) {
      // A field name that is not in Fields gives index -1, which is outside the range at()
      // accepts, so the names asked for must match the reader's exactly.
      const QVariant v = r.at(rows.Fields.indexOf(f));
      // Null becomes an empty cell and zero becomes "0", so the tests can tell "no figures" from
      // "nothing sold". Ten significant digits would show 8 / 7 as 1.142857143; an expected 1.143
      // therefore means that the reader itself has rounded.
      cells << (v.isNull() ? QString()
                : v.typeId() == QMetaType::QString ? v.toString()
                                                   : QString::number(v.toDouble(), 'g', 10));
    }
    out << cells.join('|');
  }
  return out;
}

TEST_F(ForecastingTest, SuggestedOrdersListThoseAtOrBelowTheirLevelWithTheWarningOn) {
  // The suggestion fills the stock up to the maximum and stops at zero: Bread 20 - 5 = 15, Milk 2
  // - 3 = -1 and so 0. A supplier of -1 means no supplier filter.
  const struct {
    const char* why;
    int supplier;
    QStringList rows;  // name|in stock|level|suggested
  } cases[] = {
      {"all products: Bread at its level, Milk's maximum below its stock gives 0; Butter above, Cheese off", -1,
       {"Bread|5|5|15", "Milk|3|5|0"}},
      {"one supplier through its product links", kSupplier, {"Milk|3|5|0"}},
      {"a supplier without linked products", kOtherSupplier, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const RForecastRows rows = analysis::ReadSuggestedOrders(Store(), c.supplier);
    EXPECT_EQ(Texts(rows, {"PRODUCTNAME", "INSTOCK", "QTYLOW", "SUGGESTEDORDER"}), c.rows);
  }
  // Leaving out the supplier lists the same products as -1. ORDER_QTY is 6 for both, so Bread's
  // suggestion of 15 is not taken from it.
  const RForecastRows all = analysis::ReadSuggestedOrders(Store());
  EXPECT_EQ(Texts(all, {"PRODUCTID", "MIN_QTY", "MAX_QTY", "ORDER_QTY"}), QStringList({"600|1|20|6", "603|1|2|6"}));
}

TEST_F(ForecastingTest, PerDayCountsBothEndsOfThePeriodAndCreditsNegatively) {
  const QStringList fields{"PRODUCTNAME", "SOLD", "SOLDPERDAY", "INSTOCK", "NEWORDER", "DAYSREMAINING",
                           "WEEKSREMAINING", "DAYDIFF", "CATEGORY"};
  analysis::RPerDayFilter all;
  // SoldOnly is on by default, as the case with a plain RPerDayFilter{} shows, so it must be
  // switched off to see unsold and credited products.
  all.SoldOnly = false;
  // Cola over both days: 2 + 4 + 1 = 7 sold, 7 / 2 = 3.5 a day, 40 / 3.5 = 11.429 days and 1.633
  // weeks left; the open sale of 9 is left out. Rows run from the highest Sold to the lowest, so
  // the credited Juice comes last.
  const struct {
    const char* why;
    QDate start, end;
    analysis::RPerDayFilter filter;
    QStringList rows;
  } cases[] = {
      {"one day counts as one", kDay2, kDay2, all,
       {"Cola|5|5|40|0|8|1.143|1|DRINKS", "Water|0|0|10|0|0|0|1|DRINKS", "Juice|-3|-3|5|0|-1.667|-0.238|1|DRINKS"}},
      {"two days divide by two; unsold stock has no days left; a credit makes Sold negative", kDay1, kDay2, all,
       {"Cola|7|3.5|40|0|11.429|1.633|2|DRINKS", "Water|0|0|10|0|0|0|2|DRINKS",
        "Juice|-3|-1.5|5|0|-3.333|-0.476|2|DRINKS"}},
      {"only items sold hides the unsold and the credited", kDay1, kDay2, analysis::RPerDayFilter{},
       {"Cola|7|3.5|40|0|11.429|1.633|2|DRINKS"}},
      {"a period without sales", kDay2.addDays(1), kDay2.addDays(3), all,
       {"Water|0|0|10|0|0|0|3|DRINKS", "Cola|0|0|40|0|0|0|3|DRINKS", "Juice|0|0|5|0|0|0|3|DRINKS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const RForecastRows rows = analysis::ReadPerDay(Store(), "DRINKS", c.start, c.end, c.filter);
    QStringList got = Texts(rows, fields);
    QStringList want = c.rows;
    // Equal sales keep no set order among themselves.
    if (QString(c.why).startsWith("a period without")) {
      // All three products have sold 0 here, so both lists are sorted before they are compared; in
      // the other cases the order itself is tested.
      got.sort();
      want.sort();
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(ForecastingTest, PerDayDayBoxesTakeOnlyWholeNumbers) {
  // Over both days: Cola 11.429 days left, Water 0, Juice -3.333.
  const struct {
    const char* more;
    const char* less;
    QStringList names;
  } cases[] = {
      {"", "", {"Cola", "Water", "Juice"}},
      {"11", "", {"Cola"}},
      {"12", "", {}},
      {"", "0", {"Juice"}},
      {"", "12", {"Cola", "Water", "Juice"}},
      {"-4", "1", {"Water", "Juice"}},
      {"abc", "1.5", {"Cola", "Water", "Juice"}},
      {" 11 ", "", {"Cola"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.more) + " / " + c.less);
    analysis::RPerDayFilter f;
    f.SoldOnly = false;
    f.MoreThan = c.more;
    f.LessThan = c.less;
    EXPECT_EQ(Texts(analysis::ReadPerDay(Store(), "DRINKS", kDay1, kDay2, f), {"PRODUCTNAME"}), c.names);
  }
  analysis::RPerDayFilter inStock;
  inStock.SoldOnly = false;
  inStock.InStockOnly = true;
  // The update is not committed; the reader sees it because it works on the same connection.
  Sql("update PRODUCT set QUANTITY = 0 where PRODUCTID = ?", {kWater});
  EXPECT_EQ(Texts(analysis::ReadPerDay(Store(), "DRINKS", kDay1, kDay2, inStock), {"PRODUCTNAME"}),
            QStringList({"Cola", "Juice"}));
}

TEST_F(ForecastingTest, PerHourListsEveryProductOfTheCategoryWithTheHourInTheJoin) {
  const QStringList fields{"PRODUCTNAME", "PERHOUR", "ACTIAL", "FORECAST", "NEWORDER", "AVGPERHOUR",
                           "SOLD",        "OVERDAYS", "DIFF",  "THEBUFFER", "CATEGORY"};
  // Cola at 10 o'clock: 2 + 4 = 6 sold over 2 days averages 3, which is 1 above the actual 2; with
  // a buffer of 4 the forecast is 3 + 4 = 7. Juice's negative average gives a forecast of 0. A
  // product without sales in the hour keeps its row with empty figures, apart from NEWORDER, which
  // is 0.
  const struct {
    const char* why;
    const char* hour;
    QStringList rows;
  } cases[] = {
      {"every hour: day 1 is the actual; a credit lowers its hour", "",
       {"Cola|10|2|7|0|3|6|2|1|4|DRINKS", "Cola|14|0|4|0|0.5|1|2|0.5|3.5|DRINKS", "Water||||0||||||DRINKS",
        "Juice|16|0|0|0|-1.5|-3|2|-1.5|3|DRINKS"}},
      {"one hour: the others are still listed, without figures", "10",
       {"Cola|10|2|7|0|3|6|2|1|4|DRINKS", "Water||||0||||||DRINKS", "Juice||||0||||||DRINKS"}},
      {"hour 24 has no figures at all", "24",
       {"Cola||||0||||||DRINKS", "Water||||0||||||DRINKS", "Juice||||0||||||DRINKS"}},
      {"a box that is not a number shows all hours", "ten",
       {"Cola|10|2|7|0|3|6|2|1|4|DRINKS", "Cola|14|0|4|0|0.5|1|2|0.5|3.5|DRINKS", "Water||||0||||||DRINKS",
        "Juice|16|0|0|0|-1.5|-3|2|-1.5|3|DRINKS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Texts(analysis::ReadPerHour(Store(), "DRINKS", kDay1, kDay2, c.hour), fields), c.rows);
  }
  // One day: the hour's sales on that day are both the actual and the average.
  EXPECT_EQ(Texts(analysis::ReadPerHour(Store(), "DRINKS", kDay2, kDay2, "10"), fields).first(),
            "Cola|10|4|7|0|4|4|1|0|3|DRINKS");
}

TEST_F(ForecastingTest, FirstSaleCategoriesAndTheCsvHeadings) {
  EXPECT_EQ(analysis::FirstSaleTime(Store()), QDateTime(kDay1, QTime(10, 15)));
  // Each category is listed once, in name order, although BAKERY has four products and DRINKS
  // three.
  EXPECT_EQ(analysis::ProductCategories(Store()), QStringList({"BAKERY", "DRINKS", "FOOD"}));
  // The day is passed in, so titles and headers do not depend on the date of the run.
  const QDate day(2026, 5, 4);
  EXPECT_EQ(analysis::StockLowCsvTitle(day), "Stock Low Summary 04 May 2026");
  EXPECT_EQ(analysis::StockLowCsvHeader("The Shop", day), "Site:,The Shop;Period,Stock Low Report;Report Date,04 May 2026");
  EXPECT_EQ(analysis::ForecastingCsvTitle(day), "Forecasting Summary 04 May 2026");
  EXPECT_EQ(analysis::ForecastingCsvHeader("The Shop", day),
            "Site:,The Shop;Period,Forecasting Report;Report Date,04 May 2026");
  // Sales lie in both tables, closed periods and current period, so both must be emptied before
  // there is no first sale; the result is then an invalid QDateTime.
  for (const char* t : {"OPENTABEL", "OPENTABLETEMP"}) Sql(QString("delete from %1").arg(t));
  EXPECT_FALSE(analysis::FirstSaleTime(Store()).isValid());
}

}  // namespace
