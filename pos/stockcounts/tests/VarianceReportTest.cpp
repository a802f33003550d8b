// The stock adjustments history's output on a real store: the printed audit trail under the quantity and
// the price mark, one sheet's report for the inventory, the stock and price variance e-mail (the daily job
// on a screen never shown), the access right it needs, the CSV export and the label list.
#include <QtCore/QItemSelectionModel>

#include "platform/Registry.h"
#include "pos/stockcounts/STockTakeRep.h"
#include "pos/stockcounts/tests/ReportFiles.h"
#include "pos/stockcounts/tests/HistoryFixture.h"
#include "pos/stockservices/StockReports.h"

namespace {

using namespace historytest;
using namespace stockcounts;

using reporttest::FileText;
using reporttest::PdfText;

TEST(VarianceTwoDecimals, NumbersTakeTwoDecimalsAndTextStays) {
  // Text that reads as a number is rounded to two decimals, so 0.005 becomes 0.01. Anything else
  // comes back unchanged: an empty text does not turn into 0.00, and a date is not taken for a
  // number.
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12.00"}, {"-2.5000", "-2.50"}, {"0.005", "0.01"}, {"", ""}, {"n/a", "n/a"}, {"01/03/2026", "01/03/2026"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(TwoDecimals(in), out) << in;
}

// Sets up one sheet with a loss, a gain and a line without variance, and a second sheet with a
// single price change. Outgoing mail is caught in Sent, where the tests read its subject, files
// and address.
class VarianceReportTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    Header({1, "Friday count"});
    // The figures agree with each other, so the reports can be checked by hand. Cola is 3 - 5 =
    // -2, at a cost of 2.5000 a loss of -5.0000; Bread is 12 - 10 = 2, at 4.0000 a gain of 8.0000.
    // Apple has no difference and must drop out of a variance-only report.
    Line({10, 1, 1, "Cola", 3, 5, -2, "-5.0000", "0", false, "2.5000"});
    Line({11, 1, 2, "Bread", 12, 10, 2, "0", "8.0000", false, "4.0000"});
    Line({12, 1, 3, "Apple", 30, 30, 0, "0", "0", false, "1.0000"});
    Header({2, "Price updates 20/03/2026", "priceUpdate"});
    // The true marks this as a price line. It has no quantities, only the change from 10.0000 to
    // 12.0000, so it belongs to the price mark and not to the quantity one.
    Line({20, 2, 1, "Cola", 0, 0, 0, "0", "0", true, "2.5000", "10.0000", "12.0000"});
    // Cola gets a code of type 'Bar C', Bread one of type 'Part N' and Apple none, which covers
    // the barcode column, the item code column and both left empty in the label list.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (1, 1, '600100', 'Bar C')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, BARCODE, TYPE) values (2, 2, 'BR-1', 'Part N')");
    Commit();
    // A fixed printer list keeps the tests independent of the printers on the machine that runs
    // them.
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
  }
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(VarianceReportTest, AnEmptyFilterPrintsNothingAndSaysSo) {
  TStockTakeViewF& v = Pick(1);
  v.FieldBox->setCurrentText("ProductName");
  v.OperatorBox->setCurrentText("=");
  v.SearchBox->setCurrentText("Nothing like it");
  v.FilterClick();
  // Makes sure the filter really left no rows, so that the message below comes from the empty list
  // and not from another failure.
  ASSERT_TRUE(v.ListedRows().isEmpty());
  const QString file = Form->TempFolder() + "empty.pdf";
  Dialogs->ExpectMessage("No variance info to print - try to adjust your data filter");
  // An empty return value means no report was made; a successful print returns the file name it
  // was given.
  EXPECT_TRUE(v.PrintRoutine(false, true, file).isEmpty());
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(VarianceReportTest, OneSheetsReportHasEveryLineOrOnlyThoseWithAVariance) {
  for (bool variance : {false, true}) {
    // The screen of the previous round is dropped first, so the second report cannot take over its
    // rows or filter.
    View.reset();
    TStockTakeViewF& v = Screen();
    // Queued before the call because Show_STID_Report opens the preview itself and would wait
    // there for an answer.
    Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
    v.Show_STID_Report(1, variance);
    const QString file = Form->TempFolder() + "sheet.pdf";
    ASSERT_EQ(v.PrintRoutine(false, false, file), file);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains("Stock audit trail"));
    EXPECT_TRUE(text.contains("Cola"));
    EXPECT_TRUE(text.contains("Bread"));
    // Apple is 30 against 30, so it may appear only in the round that asks for every line.
    EXPECT_EQ(text.contains("Apple"), !variance) << text.toStdString();
    // Quantity mark: its headings, two decimals and the totals.
    for (const char* expected : {"before", "set to", "Diff", "Losses", "Gains", "Cost price", "Done by", "10.00",
                                 "-2.00", "-5.00", "8.00", "TOTALS", "Nett amount", "Cost of products in stock", "Created: "})
      EXPECT_TRUE(text.contains(expected)) << expected;
    EXPECT_FALSE(text.contains("Item code"));
  }
}

TEST_F(VarianceReportTest, ThePriceMarkPrintsPricesWithoutSetToOrTotals) {
  TStockTakeViewF& v = Screen();
  v.ShowPriceVariance();
  // Three of the four stored lines are quantity lines, so a count of 1 shows that only the price
  // line is listed.
  ASSERT_EQ(v.ListedRows().size(), 1);
  const QString file = Form->TempFolder() + "prices.pdf";
  ASSERT_EQ(v.PrintRoutine(false, false, file), file);
  const QString text = PdfText(file);
  for (const char* expected : {"Cost old", "Cost new", "% Diff", "Selling old", "Selling new", "10.00", "12.00"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  for (const char* absent : {"set to", "TOTALS", "Inv Desc", "Nett amount"}) EXPECT_FALSE(text.contains(absent)) << absent;
}

TEST_F(VarianceReportTest, TheInvoiceDescriptionPrintsOnlyWithItsSetting) {
  ExecSql(Sql(), "update PRODUCT set INVDESCRIPTION = 'Cola 330ml can' where PRODUCTID = 1");
  Commit();
  TStockTakeViewF& v = Pick(1);
  const QString file = Form->TempFolder() + "desc.pdf";
  // Printed first without the setting, then again to the same file with it. The screen stays the
  // same, so the setting has to be read at each print and not once when the screen is made.
  v.PrintRoutine(false, false, file);
  EXPECT_FALSE(PdfText(file).contains("330ml"));
  platform::Registry().WriteBool("General", "VarReportInvDesc", true);
  v.PrintRoutine(false, false, file);
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("Inv Desc"));
  EXPECT_TRUE(text.contains("330ml"));
}

TEST_F(VarianceReportTest, TheDailyStockVarianceSendsEveryRowAsCsvAndPdf) {
  // Fills the hooks in StockReportScreens() through which the main form reaches the variance
  // screen; EmailStockVariance depends on them.
  InstallVarianceReports();
  const QString pdf = Form->EmailStockVariance(true);
  ASSERT_EQ(Sent.size(), 1u);
  const TMainForm::RServerNotify& n = Sent[0];
  EXPECT_EQ(n.MType, "pos_variance");
  EXPECT_EQ(n.Subject, Form->Get_CompInfo("Company") + " Stock Variance");
  EXPECT_EQ(n.Message, "Please see attached stock variance report");
  EXPECT_EQ(n.Email, "");
  EXPECT_FALSE(n.Notify);
  ASSERT_EQ(n.Files.size(), 2);
  EXPECT_TRUE(n.Files[0].endsWith("temp/StockVariance.CSV"));
  EXPECT_EQ(n.Files[1], pdf);
  // The name takes the last second of the reported day, 23:59:59 on 20 March.
  EXPECT_TRUE(pdf.endsWith("temp/Variance_20Mar2026_235959.pdf")) << pdf.toStdString();
  const QStringList csv = FileText(n.Files[0]).split("\r\n", Qt::SkipEmptyParts);
  // The next lines read the first four entries, so a shorter file must stop the test here.
  ASSERT_GE(csv.size(), 4);
  EXPECT_EQ(csv[0], "Stock Variance 20 Mar 2026");
  EXPECT_TRUE(csv[1].startsWith("\"Site:,"));
  // Label and date stand together in one quoted field, comma included, so a CSV reader sees a
  // single cell.
  EXPECT_EQ(csv[2], "\"Start,20 Mar 2026\"");
  EXPECT_EQ(csv[3], "\"End,20 Mar 2026\"");
  // The title line, three header lines, the column line and each of the day's three lines.
  EXPECT_EQ(csv.size(), 8) << FileText(n.Files[0]).toStdString();
  // The hooks are shared state that outlives the fixture, so they are emptied again for the tests
  // that follow.
  stock::StockReportScreens() = {};
}

TEST_F(VarianceReportTest, TheEmailFromTheScreenExportsEveryRowNotOnlyTheSelected) {
  TStockTakeViewF& v = Pick(1);
  // One row is selected on purpose: an export that followed the selection would be two lines
  // shorter than the 8 expected below.
  v.DBGrid1->selectionModel()->select(v.View->index(0, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The answers are queued in the order the questions come: whether to mail, whether to set an
  // address, then the address itself.
  Dialogs->ExpectMessage("Would you like to email the report?", platform::mrYes)
      .ExpectMessage("Would you like to set an email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString("manager@example.com"));
  EXPECT_FALSE(v.EmailRoutine(true, true, "Stock Variance").isEmpty());
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Email, "manager@example.com");
  EXPECT_EQ(FileText(Sent[0].Files[0]).count("\r\n"), 8);

  Dialogs->ExpectMessage("Would you like to email the report?", platform::mrYes)
      .ExpectMessage("Would you like to set an email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString("not an address"))
      .ExpectMessage("Email is not valid");
  // A refused address ends the routine with an empty result, and Sent still holds only the first
  // mail.
  EXPECT_TRUE(v.EmailRoutine(true, true, "Stock Variance").isEmpty());
  EXPECT_EQ(Sent.size(), 1u);
}

TEST_F(VarianceReportTest, ThePriceVarianceCarriesItsTitleAndTheStockMessage) {
  TStockTakeViewF& v = Screen();
  EXPECT_FALSE(v.EmailPriceMovement(true).isEmpty());
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Subject, Form->Get_CompInfo("Company") + " Price Variance");
  // The message is the same as for the stock variance; the subject and the first line of the CSV
  // tell the two reports apart.
  EXPECT_EQ(Sent[0].Message, "Please see attached stock variance report");
  EXPECT_TRUE(FileText(Sent[0].Files[0]).startsWith("Price Variance 20 Mar 2026"));
}

TEST_F(VarianceReportTest, AnEmptyDayOrAUserWithoutTheRightSendsNothingAndShowsNoBox) {
  ExecSql(Sql(), "delete from TRACKQTYUPDATE");
  Commit();
  {
    // Made on its own and never shown, as the daily job does it. The block ends its life before
    // the rows and rights change below.
    TStockTakeViewF v;
    EXPECT_TRUE(v.EmailStockMovement(true).isEmpty());
    EXPECT_TRUE(v.EmailPriceMovement(true).isEmpty());
  }
  EXPECT_TRUE(Sent.empty());
  EXPECT_FALSE(QFile::exists(Form->TempFolder() + "StockVariance.CSV"));

  // One line is put back, so the next empty result can only come from the access right removed
  // below and not from an empty day.
  Line({13, 1, 1, "Cola", 3, 5, -2, "-5.0000", "0", false, "2.5000"});
  ExecSql(Sql(), "delete from ACCESS where ACCESSNUMBER = 70");
  Commit();
  TStockTakeViewF v;
  EXPECT_TRUE(v.EmailStockMovement(true).isEmpty());
  EXPECT_TRUE(Sent.empty());
  // Without sending the report is still made, for the caller to keep.
  EXPECT_FALSE(v.EmailStockMovement(false).isEmpty());
  EXPECT_TRUE(Sent.empty());
}

TEST_F(VarianceReportTest, ListedProductsGoToTheLabelListWithTheirCodes) {
  // Only Bread gets prices. Wholesale and the other price come from the product, while the retail
  // price comes from PRODRETAILNEW on its sheet line, which gives 11.50, 8.50 and 9.00 in the
  // label list.
  ExecSql(Sql(), "update PRODUCT set WHOLESALE = 8.5, OTHER = 9 where PRODUCTID = 2");
  ExecSql(Sql(), "update TRACKQTYUPDATE set PRODRETAILNEW = 11.5 where TRACKQTYID = 11");
  Commit();
  TStockTakeViewF& v = Pick(1);
  // The label-list program is not installed here: each path that starts it says so.
  Dialogs->ExpectMessage("Select one or more products by holding").ExpectMessage("LabelList is not installed");
  v.AddSelectedToLabelList();
  v.SelectAll();
  // With rows selected the hint gives way to a question, and mrOk is the answer that adds them.
  Dialogs->ExpectMessage("Add selected items to the label list?", platform::mrOk)
      .ExpectMessage("LabelList is not installed");
  v.AddSelectedToLabelList();
  Commit();
  // Sorted by name so that the rows can be compared as one fixed list.
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTNAME, BARCODE, ITEMCODE, RETAILPRICE, WHOLESALE, OTHER from PRODUCTLABELS "
                               "order by PRODUCTNAME");
  QStringList rows;
  while (q.next())
    rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString()}
                .join('|');
  EXPECT_EQ(rows, (QStringList{"Apple|||0.00|0.00|0.00", "Bread||BR-1|11.50|8.50|9.00", "Cola|600100||0.00|0.00|0.00"}));

  Dialogs->ExpectMessage("Empty label list?", platform::mrYes);
  v.ClearLabelList();
  Commit();
  EXPECT_EQ(Count("select count(*) from PRODUCTLABELS"), 0);
}

}  // namespace
