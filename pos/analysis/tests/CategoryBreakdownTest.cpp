// The category break-down on a month of purchases and sales, every kind against figures worked by hand:
// purchases without sales, the purchase credit note, the credited sale (its retail lowered too), goods
// of a removed product under "NA", the reporting groups that leave out categories without a master row,
// promotions that add amounts but no items, and the purchase kinds with their sales columns at zero.
#include <gtest/gtest.h>

#include "pos/analysis/CategoryBreakdown.h"
#include "pos/analysis/tests/BreakdownFixture.h"

namespace {

using namespace breakdown;

QString Cell(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); }

class CategoryBreakdownTest : public BreakdownTest {
protected:
  analysis::RItemsSold Read(const QString& kind) {
    return analysis::ReadItemsSold(BackOfficeTest::Sql(), analysis::BuildBreakdownQuery(kind, kStart, kEnd));
  }
  // Each row as "category[|product]|GRV qty|items|weight|qty diff|GRV total|sold total|GRV - sold|avg|
  // retail|retail excl|cost|GP|GP%", in the order the statement gives.
  QStringList Rows(const QString& kind) {
    const analysis::RItemsSold r = Read(kind);
    const bool product = analysis::BreakdownHasProduct(kind);
    QStringList out;
    for (const QVariantList& row : r.Rows) {
      QStringList cells{row[r.Fields.indexOf("CATEGORIE")].toString()};
      if (product) {
        cells << row[r.Fields.indexOf("PRODUCTNAME")].toString();
        EXPECT_EQ(row[r.Fields.indexOf("INVDESCRIPTION")], row[r.Fields.indexOf("PRODUCTNAME")]);
      }
      for (const char* f : {"GRVQTY", "QUANTITYSOLD", "SOLDWEIGHT", "QTYDIFF", "GRVTOTAL", "SOLDTOTAL", "SOLDDIFF",
                            "AVGSELLING", "SELPRICE", "SOLDEXCLPRICE", "COSTPRICE", "GP", "GP_P"})
        cells << Cell(row[r.Fields.indexOf(f)]);
      out << cells.join('|');
    }
    return out;
  }
};

// Cola: 24 received less a credit note of 4 (120 + 18 less 20 + 3); sold 2 + 3 less a credited 1.
const QString kDrinks = "20.00|4.00|0.00|16.00|115.00|40.00|-75.00|10.00|40.00|34.78|20.00|14.78|42.50";
// Pie sold once; beef sold 2 x 0.5 kg and credited.
const QString kFood = "0.00|1.00|0.00|-1.00|0.00|30.00|30.00|30.00|30.00|26.09|12.00|14.09|54.01";
const QString kMisc = "0.00|1.00|0.00|-1.00|0.00|5.00|5.00|5.00|5.00|5.00|0.00|5.00|100.00";
// Goods of a product no longer on file, never sold: a negative "GRV - Sold" and no GP%.
const QString kNa = "5.00|0.00|0.00|5.00|5.00|0.00|-5.00|0.00|0.00|0.00|0.00|0.00|";
const QString kPromotion = "0.00|1.00|0.00|-1.00|0.00|-5.00|-5.00|-5.00|-5.00|-4.35|0.00|-4.35|100.00";
// Chips bought and never sold; the removed product's sale falls in its sold category.
const QString kSnacks = "10.00|1.00|0.00|9.00|23.00|3.00|-20.00|3.00|3.00|2.61|1.00|1.61|61.69";
const QString kPie = "0.00|1.00|0.00|-1.00|0.00|30.00|30.00|30.00|30.00|26.09|12.00|14.09|54.01";
const QString kBeef = "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|";
const QString kChips = "10.00|0.00|0.00|10.00|23.00|0.00|-23.00|0.00|0.00|0.00|0.00|0.00|";
const QString kOldCrispsSold = "0.00|1.00|0.00|-1.00|0.00|3.00|3.00|3.00|3.00|2.61|1.00|1.61|61.69";
// Purchases only: the sales columns stay 0.
const QString kColaBought = "20.00|0.00|0.00|20.00|115.00|0.00|-115.00|0.00|0.00|0.00|0.00|0.00|";
const QString kNaBought = "5.00|0.00|0.00|5.00|5.00|0.00|-5.00|0.00|0.00|0.00|0.00|0.00|";

TEST_F(CategoryBreakdownTest, EveryKindAgainstFiguresWorkedByHand) {
  const struct {
    const char* Kind;
    QStringList Expected;
  } cases[] = {
      {"categories",
       {"DRINKS|" + kDrinks, "FOOD|" + kFood, "MISC|" + kMisc, "NA|" + kNa, "Promotion|" + kPromotion,
        "SNACKS|" + kSnacks}},
      {"categories_grv", {"DRINKS|" + kColaBought, "NA|" + kNaBought, "SNACKS|" + kChips}},
      // "Drinks" in the master holds the sales of DRINKS; MISC has no master row and NA is no category.
      {"categories_Grouped",
       {"BEVERAGE|" + kDrinks, "FOOD|10.00|2.00|0.00|8.00|23.00|33.00|10.00|16.50|33.00|28.70|13.00|15.70|54.70",
        "PROMO|" + kPromotion}},
      {"detail",
       {"DRINKS|COLA|" + kDrinks, "FOOD|BEEF|" + kBeef, "FOOD|PIE|" + kPie, "MISC|GADGET|" + kMisc,
        "NA|OLD CRISPS|" + kNa, "Promotion|PROMO PACK|" + kPromotion, "SNACKS|CHIPS|" + kChips,
        "SNACKS|OLD CRISPS|" + kOldCrispsSold}},
      {"detail_grv", {"DRINKS|COLA|" + kColaBought, "NA|OLD CRISPS|" + kNaBought, "SNACKS|CHIPS|" + kChips}},
      {"detail_Grouped",
       {"BEVERAGE|COLA|" + kDrinks, "FOOD|BEEF|" + kBeef, "FOOD|CHIPS|" + kChips, "FOOD|OLD CRISPS|" + kOldCrispsSold,
        "FOOD|PIE|" + kPie, "PROMO|PROMO PACK|" + kPromotion}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.Kind), c.Expected) << c.Kind;
}

TEST_F(CategoryBreakdownTest, TheSummaryLeavesPromotionsOutOfTheItemCount) {
  const analysis::RBreakdownTotals t = analysis::BreakdownTotals(Read("categories"));
  EXPECT_NEAR(t.SoldIncl, 73.00, 1e-9);
  EXPECT_NEAR(t.SoldExcl, 64.13, 1e-9);
  EXPECT_NEAR(t.Cost, 33.00, 1e-9);
  EXPECT_NEAR(t.Profit, 31.13, 1e-9);
  // DRINKS 4, FOOD 1, MISC 1, SNACKS 1; the promotion's 1 is not an item.
  EXPECT_NEAR(t.Items, 7, 1e-9);
}

TEST_F(CategoryBreakdownTest, AnUnknownKindBuildsNothingAndAnEmptyPeriodListsNothing) {
  EXPECT_FALSE(analysis::IsBreakdownKind("Categories"));
  EXPECT_TRUE(analysis::BuildBreakdownQuery("Categories", kStart, kEnd).Text.isEmpty());
  EXPECT_EQ(analysis::BreakdownView("detail"), 16);
  EXPECT_EQ(analysis::BreakdownView("detail_Grouped"), 5);
  const QDateTime may(QDate(2026, 5, 1), QTime(0, 0));
  for (const char* kind : {"categories", "detail_grv", "detail_Grouped"}) {
    const analysis::RItemsSold r = analysis::ReadItemsSold(
        BackOfficeTest::Sql(), analysis::BuildBreakdownQuery(kind, may, may.addDays(30)));
    EXPECT_TRUE(r.Rows.isEmpty()) << kind;
    EXPECT_TRUE(r.Fields.contains("GP_P")) << kind;
  }
}

}  // namespace
