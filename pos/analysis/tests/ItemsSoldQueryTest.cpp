// The items-sold query on a store with sales in both sets of sale tables: rows, signs, discount rows, the
// per-invoice time window, the filters and the discount total, each checked against amounts worked by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "pos/analysis/ItemsSoldQuery.h"
#include "pos/analysis/tests/ItemsSoldFixture.h"

namespace {

using namespace itemssold;
using analysis::TItemsSoldState;

TItemsSoldState TheDay() {
  TItemsSoldState s;
  s.StartDate = QDateTime(kDay, QTime(0, 0));
  s.EndDate = QDateTime(kDay, QTime(23, 59, 59));
  s.PerVat = 15;
  return s;
}

QString Cell(const QVariant& v) { return v.isNull() ? QString("-") : QString::number(v.toDouble(), 'f', 2); }

class ItemsSoldQueryTest : public ItemsSoldTest {
protected:
  // Each row as "label|quantity|incl|excl|cost|GP|GP%" (with the comment after the label when it is listed).
  QStringList Rows(const TItemsSoldState& s, bool sorted = true) {
    const analysis::TItemsSoldQuery q = analysis::BuildItemsSoldQuery(s);
    const analysis::RItemsSold r = analysis::ReadItemsSold(BackOfficeTest::Sql(), q);
    const int label = int(r.Fields.indexOf(analysis::LabelColumn(s) == "PRODUCTNAME" ? "PRODUCTNAME" : "INVDESCRIPTION"));
    const int comment = s.GroupByComment ? int(r.Fields.indexOf("COMMENT")) : -1;
    QStringList out;
    for (const QVariantList& row : r.Rows) {
      QStringList cells{row[label].toString()};
      if (comment >= 0) cells << row[comment].toString();
      for (const char* f : {"QUANTITYSOLD", "SELPRICE", "SOLDEXCLPRICE", "COSTPRICE", "GP", "GP_P"})
        cells << Cell(row[r.Fields.indexOf(f)]);
      out << cells.join('|');
    }
    if (sorted) std::sort(out.begin(), out.end());
    return out;
  }
};

struct RCase {
  const char* Name;
  std::function<void(TItemsSoldState&)> Set;
  QStringList Expected;
};

TEST_F(ItemsSoldQueryTest, RowsSignsAndDiscountRowsPerFilter) {
  const QString cola = "Cola|2.00|20.00|17.39|10.00|7.39|42.49";
  const QString inv101 = "Inv 101 discount|1.00|-10.00|-8.70|0.00|0.00|0.00";
  const QString inv202 = "Inv 202 discount|1.00|2.00|1.74|0.00|0.00|0.00";
  const QList<RCase> cases = {
      // Cola sold in both sets: two rows, the current one net of its credit (3 - 1).
      {"products", [](TItemsSoldState&) {},
       {cola, cola, inv101, inv202, "MISCELLANEOUS|1.00|5.00|5.00|0.00|5.00|100.00",
        "Pie|0.00|15.00|13.05|6.00|7.05|54.02", "Promo pack|1.00|0.00|0.00|0.00|0.00|-"}},
      {"credits only", [](TItemsSoldState& s) { s.DataFilter = analysis::sfCredits; },
       {"Cola|-1.00|-10.00|-8.70|-5.00|-3.70|42.52"}},
      {"items removed", [](TItemsSoldState& s) { s.DataFilter = analysis::sfRemoved; },
       {"Pie|-1.00|-15.00|-13.04|-6.00|-7.04|53.98"}},
      {"miscellaneous view",
       [](TItemsSoldState& s) {
         s.ProductText = "MISCELLANEOUS";
         s.ViewInteger = 4;
       },
       {"MISCELLANEOUS|1.00|5.00|5.00|0.00|5.00|100.00"}},
      {"one product, discount rows stay",
       [](TItemsSoldState& s) {
         s.ProductID = 501;
         s.ViewInteger = 4;
       },
       {inv101, inv202, "Pie|0.00|15.00|13.05|6.00|7.05|54.02"}},
      {"no VAT rate", [](TItemsSoldState& s) { s.PerVat = 0; s.UserID = kBen; s.UserName = "Ben"; },
       {"Inv 101 discount|1.00|-10.00|-10.00|0.00|0.00|0.00", "Inv 202 discount|1.00|2.00|2.00|0.00|0.00|0.00",
        "Pie|-1.00|-15.00|-13.04|-6.00|-7.04|53.98"}},
      {"category", [](TItemsSoldState& s) { s.DataFilter = analysis::sfCategory; s.ViewInteger = 3; s.Category = "DRINKS"; },
       {cola, cola}},
      {"category excluded",
       [](TItemsSoldState& s) {
         s.DataFilter = analysis::sfCategory;
         s.ViewInteger = 3;
         s.Category = "DRINKS";
         s.ExclCat = 1;
       },
       {"MISCELLANEOUS|1.00|5.00|5.00|0.00|5.00|100.00", "Pie|0.00|15.00|13.05|6.00|7.05|54.02",
        "Promo pack|1.00|0.00|0.00|0.00|0.00|-"}},
      {"supplier", [](TItemsSoldState& s) { s.DataFilter = analysis::sfSupplier; s.ViewInteger = 2; s.SupplierID = kSupplier; },
       {cola, cola}},
      {"client", [](TItemsSoldState& s) { s.ClientID = kClient; },
       {"Cola|3.00|30.00|26.09|15.00|11.09|42.50", inv101, inv202, "MISCELLANEOUS|1.00|5.00|5.00|0.00|5.00|100.00",
        "Promo pack|1.00|0.00|0.00|0.00|0.00|-"}},
      // The time of day of the period applies to each day; discount rows take whole days.
      {"per invoice",
       [](TItemsSoldState& s) {
         s.DataFilter = analysis::sfPerInvoice;
         s.StartDate = QDateTime(kDay, QTime(9, 0));
         s.EndDate = QDateTime(kDay.addDays(1), QTime(11, 0));
       },
       {"Cola|2.00|20.00|17.39|10.00|7.39|42.49", inv101, inv202, "Pie|1.00|30.00|26.09|12.00|14.09|54.00",
        "Pie|1.00|30.00|26.09|12.00|14.09|54.00"}},
      // Whole days end at the next midnight: the next day's sale is not listed, nor this day's the day after.
      {"per invoice, one whole day", [](TItemsSoldState& s) { s.DataFilter = analysis::sfPerInvoice; },
       {cola, inv101, inv202, "Pie|1.00|30.00|26.09|12.00|14.09|54.00", "Pie|-1.00|-15.00|-13.04|-6.00|-7.04|53.98",
        "Cola|3.00|30.00|26.09|15.00|11.09|42.50", "Promo pack|1.00|0.00|0.00|0.00|0.00|-",
        "MISCELLANEOUS|1.00|5.00|5.00|0.00|5.00|100.00", "Cola|-1.00|-10.00|-8.70|-5.00|-3.70|42.52"}},
      {"per invoice, the next day",
       [](TItemsSoldState& s) {
         s.DataFilter = analysis::sfPerInvoice;
         s.StartDate = QDateTime(kDay.addDays(1), QTime(0, 0));
         s.EndDate = QDateTime(kDay.addDays(1), QTime(23, 59, 59));
       },
       {"Pie|1.00|30.00|26.09|12.00|14.09|54.00"}},
  };
  for (const RCase& c : cases) {
    TItemsSoldState s = TheDay();
    c.Set(s);
    QStringList expected = c.Expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Rows(s), expected) << c.Name;
  }
}

TEST_F(ItemsSoldQueryTest, GroupedByCommentCreditsFormRowsOfTheirOwn) {
  TItemsSoldState s = TheDay();
  s.GroupByComment = true;
  const QStringList rows = Rows(s);
  EXPECT_TRUE(rows.contains("Cola|closed|3.00|30.00|26.09|15.00|11.09|42.50")) << rows.join('\n').toStdString();
  EXPECT_TRUE(rows.contains("Cola|credit|-1.00|-10.00|-8.70|-5.00|-3.70|42.52"));
  EXPECT_TRUE(rows.contains("Inv 202 discount|credit|1.00|2.00|1.74|0.00|0.00|0.00"));
}

TEST_F(ItemsSoldQueryTest, OrderTitlesItemCodesAndTheCategoryWithoutName) {
  TItemsSoldState s = TheDay();
  const analysis::TItemsSoldQuery q = analysis::BuildItemsSoldQuery(s);
  EXPECT_EQ(q.Title, "Sold incl credits");
  EXPECT_EQ(q.OpenString, "all");
  const analysis::RItemsSold r = analysis::ReadItemsSold(BackOfficeTest::Sql(), q);
  ASSERT_FALSE(r.Rows.isEmpty());
  // Quantity sold descending; the cola rows carry their item codes.
  EXPECT_EQ(r.Rows[0][r.Fields.indexOf("QUANTITYSOLD")].toDouble(), 2);
  for (const QVariantList& row : r.Rows)
    if (row[r.Fields.indexOf("PRODUCTID")].toInt() == 500) {
      EXPECT_EQ(row[r.Fields.indexOf("STOCK_CODE")].toString(), "COLA1");
      EXPECT_EQ(row[r.Fields.indexOf("BAR_CODE")].toString(), "600100");
    }

  s.DataFilter = analysis::sfCredits;
  EXPECT_EQ(analysis::BuildItemsSoldQuery(s).Title, "Products credited");
  EXPECT_EQ(analysis::BuildItemsSoldQuery(s).OpenString, "credit");
  s.DataFilter = analysis::sfRemoved;
  EXPECT_EQ(analysis::BuildItemsSoldQuery(s).Title, "Items that was credited");
  s.UserID = kAnn;
  s.UserName = "Ann Teller";
  EXPECT_EQ(analysis::BuildItemsSoldQuery(s).Title, "Items for user: Ann Teller");

  s = TheDay();
  s.DataFilter = analysis::sfCategory;
  s.ViewInteger = 3;
  EXPECT_TRUE(analysis::BuildItemsSoldQuery(s).NeedsCategory);
  // A name with a quote is a bound value, not text of the statement.
  s.Category = "DRINKS' or 1=1 --";
  EXPECT_TRUE(Rows(s).isEmpty());
}

TEST_F(ItemsSoldQueryTest, DiscountTotalCountsEverySaleHeaderInThePeriod) {
  const QDateTime start(kDay, QTime(0, 0)), end(kDay, QTime(23, 59, 59));
  EXPECT_DOUBLE_EQ(accounting::GetDiscount(BackOfficeTest::Sql(), start, end, -1), 12);
  EXPECT_DOUBLE_EQ(accounting::GetDiscount(BackOfficeTest::Sql(), start, end, kBen), 0);
  EXPECT_DOUBLE_EQ(accounting::GetDiscount(BackOfficeTest::Sql(), start, end, kAnn), 12);
}

}  // namespace
