// The printed goods-received list on a real store: each line's item code by kind (stock code, then part
// number, then bar code), none for a free-text line, and the list as a PDF read back.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "platform/Spreadsheet.h"

#include "pos/analysis/GoodsReportU.h"
#include "pos/analysis/tests/GoodsLineFixture.h"

namespace {

using namespace goodstest;

// Checks the goods-received list from the item-code lookup to its outputs, against a store whose
// products carry different mixes of codes. The fixture adds the codes, the tests hand a report
// lines with product ids, and the report finds the codes through the connection it is given. One
// test calls the lookup directly, one reads a saved PDF back through the pdftotext tool, and one
// compares the table with the exported files. Without that tool the text comes back empty and the
// PDF checks fail.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class GoodsReportTest : public GoodsLineTest {
protected:
  // The base set-up has to run first, because it stores products 1 and 2 that half of these codes
  // belong to. Product 4 gets a cost code alone, so it stands for a product with nothing
  // printable.
  void SetUp() override {
    GoodsLineTest::SetUp();
    const struct {
      int product;
      const char *type, *code;
    } codes[] = {{1, "Bar C", "600100"}, {1, "Part N", "PN-CROI"}, {2, "Bar C", "600200"}, {2, "Part N", "PN-FL"},
                 {2, "Stock C", "SC-FLOUR"}, {3, "Bar C", "600300"}, {3, "Cost C", "CC-3"}, {4, "Cost C", "CC-4"}};
    Add({3, "Butter", 5, "3.0000", "6.0000"});
    Add({4, "Salt", 5, "1.0000", "2.0000"});
    for (const auto& c : codes)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)",
              {c.product, c.type, c.code});
    Commit();
  }
};

TEST_F(GoodsReportTest, EachLinePrintsItsCodeOfTheFirstKindItHas) {
  // Product 1 is asked for twice and still gives one entry. Products 4 and 0 are absent from the
  // result instead of mapping to an empty text.
  const QHash<int, QString> codes = GoodsItemCodes(Sql(), {1, 2, 3, 4, 0, 1});
  EXPECT_EQ(codes, (QHash<int, QString>{{1, "PN-CROI"}, {2, "SC-FLOUR"}, {3, "600300"}}))
      << "bar code and part number: the part number; a cost code is never printed; a free-text line has none";
}

TEST_F(GoodsReportTest, TheListReadsBackFromItsPdf) {
  TGoodsReport report;
  report.TitleLabel = "Goods received 01/03/2026 - 31/03/2026";
  report.CompLabel = "Quelto Bakery";
  report.TotalLabel = "95.50";
  report.VatLabel = "14.33";
  report.TotLabel = "109.83";
  report.SupLabel = "ACME FOODS";
  report.InvLabel = "INV-1";
  // The labels above are set by hand and agree with these lines: 40 + 55.50 = 95.50 excluding VAT,
  // 6 + 8.33 = 14.33 VAT, together 109.83.
  report.Lines = {{"ACME FOODS", "Croissant", 1, "INV-1", kReceived, 12, M("4"), M("40"), M("6")},
                  {"ACME FOODS", "Delivery charge", 0, "INV-1", kReceived, 1, M("55.5"), M("55.5"), M("8.33")}};
  const platform::PreparedReport prepared = report.Prepare(Sql());
  const QStringList text = prepared.TextLines();
  for (const char* caption : {"Total (Excl VAT)", "From supplier", "Invoice:", "Supplier", "Product name", "Item code",
                              "Inv Date", "Unit Price", "Total (excl)", "Page 1"})
    EXPECT_TRUE(text.contains(caption)) << caption;
  // A missing text gives -1, so the assertion stops the test before the cells after it are read.
  // The empty code must keep its own place, or the invoice number would move into the item code's
  // position.
  const qsizetype free = text.indexOf("Delivery charge");
  ASSERT_GT(free, 0);
  EXPECT_EQ(text.mid(free + 1, 2), QStringList({"", "INV-1"})) << "a free-text line prints no item code";

  const QString pdf = QDir(Home.Folder()).filePath("temp/goods.pdf");
  QDir().mkpath(QFileInfo(pdf).path());
  prepared.SavePdf(pdf);
  const QString read = PdfText(pdf);
  for (const char* s : {"Goods received 01/03/2026 - 31/03/2026", "Quelto Bakery", "ACME FOODS", "PN-CROI",
                        "18/03/2026", "12.00", "4.00", "55.50", "109.83"})
    EXPECT_TRUE(read.contains(s)) << s << "\n" << read.toStdString();
  // This absence means something only because the loop above has already found PN-CROI in the same
  // text.
  EXPECT_FALSE(read.contains("600100")) << "the part number goes before the bar code";
}

TEST_F(GoodsReportTest, TheListExportsAsCsvHtmlTextAndSpreadsheet) {
  TGoodsReport report;
  report.TitleLabel = "Goods <received>";
  // The comma, the leading equals sign and the angle brackets in the title each need different
  // treatment in one of the formats below.
  report.Lines = {{"ACME FOODS", "Flour, white", 2, "=INV-2", kReceived, 5, M("1"), M("5"), M("0.75")},
                  {"ACME FOODS", "Delivery", 0, "INV-2", kReceived, 1, M("10"), M("10"), M("1.5")}};
  const QDir dir(Home.Folder());
  const QStringList header = {"Supplier", "Product name", "Item code", "Invoice", "Inv Date",
                              "Qty",      "Unit Price",   "Total (excl)", "VAT"};
  const QList<QStringList> table = {
      header,
      {"ACME FOODS", "Flour, white", "SC-FLOUR", "=INV-2", "18/03/2026", "5.00", "1.00", "5.00", "0.75"},
      {"ACME FOODS", "Delivery", "", "INV-2", "18/03/2026", "1.00", "10.00", "10.00", "1.50"}};
  // The table keeps "=INV-2" as it is; the apostrophe expected further down belongs to the CSV
  // output alone.
  EXPECT_EQ(report.Table(Sql()), table);

  report.Export(Sql(), dir.filePath("goods.csv"));
  QList<QStringList> csv;
  for (const platform::CsvRecord& r : platform::ReadCsvFile(dir.filePath("goods.csv"))) csv << r.Fields;
  EXPECT_EQ(csv.value(1).value(1), "Flour, white") << "a comma stays inside its field";
  EXPECT_EQ(csv.value(1).value(3), "'=INV-2") << "a spreadsheet does not run it as a formula";

  report.Export(Sql(), dir.filePath("goods.html"));
  QFile html(dir.filePath("goods.html"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(html.readAll());
  EXPECT_TRUE(page.contains("<title>Goods &lt;received&gt;</title>"));
  EXPECT_TRUE(page.contains("<td>SC-FLOUR</td>"));

  report.Export(Sql(), dir.filePath("goods.txt"));
  QFile text(dir.filePath("goods.txt"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("SC-FLOUR"));

  report.Export(Sql(), dir.filePath("goods.xls"));
  // Row 0 is the header, so row 1, column 2 is the item code of the flour line.
  EXPECT_EQ(platform::LoadSpreadsheet(dir.filePath("goods.xls")).value(1).value(2), "SC-FLOUR");
}

}  // namespace
