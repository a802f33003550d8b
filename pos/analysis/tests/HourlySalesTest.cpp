// The figures per hour of the day and per cash drawer, the hourly report and its PDF, the consignment
// statement's figures and address blocks, and the discount-claim split, read from the fixture store.
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "pos/analysis/HourlySales.h"
#include "pos/analysis/tests/HourlySalesFixture.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace hourly;
using platform::Currency;

QString M(Currency c) { return c.Format(4); }

TEST_F(HourlySalesTest, HoursOfTheDayAcrossThePeriod) {
  const analysis::RHourlySales s = analysis::ReadHourlySales(Store(), Start(), End());
  // hour, turnover, customers, items, basket, average item, share
  struct RCase {
    int Hour;
    const char* Total;
    int InvCount;
    double Quantity;
    const char* AvgInv;
    const char* AvgItems;
    const char* PerR;
  };
  const QList<RCase> cases = {
      // 10:15 on both days is one row; the open sale and the voided line count nowhere.
      {10, "60.0000", 2, 4, "30.0000", "15.0000", "54.5455"},
      // The credit note lowers the hour's turnover and items.
      {14, "50.0000", 2, 1, "25.0000", "50.0000", "45.4545"},
  };
  ASSERT_EQ(s.Hours.size(), cases.size());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Hour);
    const analysis::RHourRow& r = s.Hours[i];
    EXPECT_EQ(r.Hour, cases[i].Hour);
    EXPECT_EQ(r.Location, "BAR");
    EXPECT_EQ(M(r.Total), cases[i].Total);
    EXPECT_EQ(r.InvCount, cases[i].InvCount);
    EXPECT_DOUBLE_EQ(r.Quantity, cases[i].Quantity);
    EXPECT_EQ(M(r.AvgInv), cases[i].AvgInv);
    EXPECT_EQ(M(r.AvgItems), cases[i].AvgItems);
    EXPECT_EQ(M(r.PerR), cases[i].PerR);
  }
  // Each sale once per hour: the period's count is the hours' sum; its share is 100.
  EXPECT_EQ(M(s.Totals.Total), "110.0000");
  EXPECT_EQ(s.Totals.InvCount, 4);
  EXPECT_DOUBLE_EQ(s.Totals.Quantity, 5);
  EXPECT_EQ(M(s.Totals.AvgInv), "27.5000");
  EXPECT_EQ(M(s.Totals.AvgItems), "22.0000");
  EXPECT_EQ(M(s.Totals.PerR), "100.0000");

  // Per product, a credit counts negatively too.
  QStringList products;
  for (const analysis::RHourProduct& p : s.Products)
    products << QString("%1 %2 %3 %4 %5")
                    .arg(p.Hour)
                    .arg(p.ProductName)
                    .arg(p.Quantity)
                    .arg(p.Total.Format(2))
                    .arg(p.InvCount);
  EXPECT_EQ(products,
            QStringList({"10 COLA 3 30.00 2", "10 PIE 1 30.00 1", "14 PIE 2 60.00 1", "14 COLA -1 -10.00 1"}));

  // The stored procedure's best sellers keep their released sums: the credit and the voided line as stored.
  QStringList top;
  for (const analysis::RTopProduct& t : s.Top)
    top << QString("%1 %2 %3 %4").arg(t.Hour).arg(t.Location, t.ProductName).arg(t.Quantity);
  EXPECT_EQ(top, QStringList({"10 BAR COLA 3", "10 BAR PIE 1", "11 BAR COLA 5", "14 BAR PIE 2", "14 BAR COLA 1"}));
}

TEST_F(HourlySalesTest, EachProductRowCarriesTheItemCodesOfTheLatestProductOfItsName) {
  // COLA was also sold under an older product id that has codes of its own; PIE has only a bin code.
  Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (499, 'COLA OLD', 0)");
  Sql("update PRODUCTSSOLD set PRODUCTID = 499 where PRODUCTSSOLDID = 1001");
  const QList<QList<QVariant>> codes = {{1, "OLD-1", 499, "Bar C"}, {2, "6001", 500, "Bar C"}, {3, "6002", 500, "Bar C"},
                                        {4, "COLA-S", 500, "Stock C"}, {5, "PN-7", 500, "Part N"},
                                        {6, "BIN-3", 501, "Cost C"}};
  for (const QList<QVariant>& c : codes)
    Sql("insert into BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") values (?, ?, ?, ?)", c);
  Commit();
  const analysis::RHourlySales s = analysis::ReadHourlySales(Store(), Start(), End());
  QStringList rows;
  for (const analysis::RHourProduct& p : s.Products)
    rows << QString("%1 %2 %3").arg(p.Hour).arg(p.ProductName).arg(QStringList(p.ItemCodes.begin(), p.ItemCodes.end()).join("|"));
  EXPECT_EQ(rows, QStringList({"10 COLA 6001|COLA-S|PN-7|", "10 PIE |||BIN-3", "14 PIE |||BIN-3",
                               "14 COLA 6001|COLA-S|PN-7|"}));
}

TEST_F(HourlySalesTest, AnEmptyOrBalancedPeriodHasNoShareToDivideBy) {
  // No sales at all.
  const QDateTime empty(QDate(2026, 5, 1), QTime(0, 0));
  const analysis::RHourlySales none = analysis::ReadHourlySalesIfAny(Store(), empty, empty.addDays(1));
  EXPECT_TRUE(none.Totals.Total.IsZero());
  EXPECT_TRUE(none.Hours.isEmpty());
  // The second day's credit note equals its sale: hours are listed with a share of 0, never a division fault.
  const analysis::RHourlySales s =
      analysis::ReadHourlySales(Store(), QDateTime(kDay2, QTime(0, 0)), QDateTime(kDay2, QTime(23, 0)));
  EXPECT_EQ(M(s.Totals.Total), "0.0000");
  ASSERT_EQ(s.Hours.size(), 2);
  for (const analysis::RHourRow& r : s.Hours) EXPECT_EQ(M(r.PerR), "0.0000");
}

TEST_F(HourlySalesTest, PerDrawerACreditLowersItsDrawer) {
  const QList<analysis::RDrawerRow> rows = analysis::ReadPerDrawer(Store(), Start(), End());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].CashDrawer, "Drawer:1");
  EXPECT_EQ(M(rows[0].Total), "110.0000");
  EXPECT_DOUBLE_EQ(rows[0].Quantity, 5);
  EXPECT_EQ(rows[0].InvCount, 2);
  EXPECT_EQ(M(rows[0].AvgInv), "55.0000");
  EXPECT_EQ(M(rows[0].AvgItems), "22.0000");
  // Sale 10.00 and its credit note: 0, and no average over 0 items.
  EXPECT_EQ(rows[1].CashDrawer, "Drawer:2");
  EXPECT_EQ(M(rows[1].Total), "0.0000");
  EXPECT_EQ(rows[1].InvCount, 2);
  EXPECT_EQ(M(rows[1].AvgItems), "0.0000");
}

TEST_F(HourlySalesTest, TheReportAsPdfCarriesTheHoursAndTheChart) {
  const analysis::RHourlySales s = analysis::ReadHourlySales(Store(), Start(), End());
  const platform::PreparedReport r = analysis::HourlySalesReport(s, "From: 14 Apr 2026  To: 15 Apr 2026", "Demo");
  QTemporaryDir dir;
  const QString file = dir.filePath("HourlySales.pdf");
  r.SavePdf(file);
  const QString text = testsupport::PdfText(file);
  for (const char* t : {"Hourly Sales", "From: 14 Apr 2026", "% Of Value", "54.55", "45.45", "110.00", "27.50",
                        "22.00", "100.00", "Top 5 Products Per Hour", "COLA"})
    EXPECT_TRUE(text.contains(t)) << t << "\n" << text.toStdString();
  QProcess images;
  images.start("pdfimages", {"-list", file});
  ASSERT_TRUE(images.waitForFinished(20000));
  // A header, a rule, then one line per picture.
  const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_GE(lines.size(), 3) << lines.join('\n').toStdString();
  // The chart is no blank picture.
  const QImage chart = analysis::HourlyChart(s.Hours, QSize(400, 200));
  bool coloured = false;
  for (int y = 0; y < chart.height() && !coloured; ++y)
    for (int x = 0; x < chart.width() && !coloured; ++x) coloured = chart.pixelColor(x, y) == QColor(0x2f, 0x6f, 0xb5);
  EXPECT_TRUE(coloured);
}

TEST_F(HourlySalesTest, TheConsignmentStatement) {
  // 20 %: the credit lowers quantity, total and commission; the open and the voided lines are no sale.
  const analysis::RCommission fizz = analysis::ReadCommission(Store(), kFizz, Start(), End());
  ASSERT_TRUE(fizz.Summary);
  EXPECT_EQ(fizz.Summary->CompanyName, "Fizz Ltd");
  EXPECT_DOUBLE_EQ(fizz.Summary->QuantitySold, 2);
  EXPECT_EQ(M(fizz.Summary->TotalSold), "20.0000");
  EXPECT_EQ(M(fizz.Summary->AvgSelling), "10.0000");
  EXPECT_EQ(M(fizz.Summary->Comms), "4.0000");
  EXPECT_EQ(M(fizz.Summary->DueToSupplier), "16.0000");
  ASSERT_EQ(fizz.Detail.size(), 1);
  EXPECT_EQ(fizz.Detail[0].ProductName, "COLA");
  EXPECT_DOUBLE_EQ(fizz.Detail[0].InStock, 40);
  EXPECT_DOUBLE_EQ(fizz.Detail[0].QuantitySold, 2);
  // 0 %: no summary, but its products are listed.
  const analysis::RCommission plain = analysis::ReadCommission(Store(), kPlain, Start(), End());
  EXPECT_FALSE(plain.Summary);
  ASSERT_EQ(plain.Detail.size(), 1);
  EXPECT_EQ(plain.Detail[0].ProductName, "PIE");
  EXPECT_EQ(M(plain.Detail[0].TotalSold), "90.0000");
  const QString text =
      analysis::CommissionReport(plain, [](const QString& n) { return n == "Period" ? QString("From: A  To: B") : n; })
          .Text();
  EXPECT_TRUE(text.contains("Total Sold: \n") || text.contains("Total Sold:")) << text.toStdString();
  EXPECT_FALSE(text.contains("Total Sold: 0")) << text.toStdString();
  EXPECT_TRUE(text.contains("PIE")) << text.toStdString();

  // The supplier's block: its address lines, or the box's text when it has no name.
  EXPECT_EQ(analysis::SupplierBlock(Store(), kFizz, "box"), "Fizz Ltd\r\n1 Main Road\r\nCape Town");
  EXPECT_EQ(analysis::SupplierBlock(Store(), kNameless, "What the box shows"), "What the box shows");
}

TEST(CompanyBlockTest, LeavesOutEveryEmptyFieldAndItsPrefix) {
  const QMap<QString, QString> info{{"Company", "Quelto Demo"}, {"VatRegNo", "4001"}, {"Building", "  "},
                                    {"CityPH", "Durban"}, {"Tel", "021 555"}, {"Fax", ""}, {"email", "a@b.co"}};
  EXPECT_EQ(analysis::CompanyBlock([&info](const QString& f) { return info.value(f); }),
            "Quelto Demo\r\n4001\r\nDurban\r\nTEL: 021 555\r\neMail: a@b.co");
  EXPECT_EQ(analysis::CompanyBlock([](const QString& f) { return f == "Company" ? QString("Shop") : QString(); }), "Shop");
}

TEST_F(HourlySalesTest, TheDiscountClaimSplit) {
  AddSplitSales();
  // Credit notes and the current period's sales are not counted.
  const analysis::TSplitCounts food = analysis::ReadClientSplit(Store(), "FOOD", Start(), End());
  ASSERT_TRUE(food[0] && food[1] && food[3]);
  EXPECT_DOUBLE_EQ(*food[0], 1);
  EXPECT_DOUBLE_EQ(*food[1], 4);
  EXPECT_FALSE(food[2]);
  EXPECT_DOUBLE_EQ(*food[3], 2);
  EXPECT_EQ(analysis::SplitTotal(food), 7);
  // A category without sales: four empty counts and 0.
  const analysis::TSplitCounts none = analysis::ReadClientSplit(Store(), "NOTHING", Start(), End());
  for (const auto& c : none) EXPECT_FALSE(c);
  EXPECT_EQ(analysis::SplitTotal(none), 0);
}

}  // namespace
