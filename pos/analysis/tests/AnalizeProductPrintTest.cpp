// The items-sold screen's output on the fixture store: the A4 report per view and data filter (read back
// from its PDF), the slip path through the shared reports, the items-sold PDF of a screen never shown, the
// e-mailed CSV stock report and the print-options dialog.
#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/AnalysePrintU.h"
#include "pos/analysis/AnalyseRU.h"
#include "pos/analysis/SharedReportsU.h"
#include "pos/analysis/tests/ItemsSoldFixture.h"
#include "pos/core/Unattended.h"
#include "pos/stockservices/StockReports.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace itemssold;

// Prints from real forms and checks the text that reaches the report, the PDF or the mail. Open()
// shows a form on the fixture's day and List() picks a data filter and waits for the rows;
// Print_Report() then leaves an A4 report in LastA4 or, with its first argument false, goes
// through SharedReportsDM(). SetUp() replaces Form->ServerNotify with a recorder, so mails land in
// Sent, where the tests read their address and files. PDF text is searched for substrings, while
// in LastA4.TextLines() a whole line has to match.
class AnalizeProductPrintTest : public ItemsSoldTest {
protected:
  void SetUp() override {
    ItemsSoldTest::SetUp();
    // A product whose name holds a comma, for the CSV.
    Line({201, 504, "Pie, large", "FOOD", 1, "10", "8.70", "4"});
    // Committed before a form opens, so that a read made in another transaction sees the line too.
    Commit();
    Form->Per_Vat = 15;
    Form->The_UserID = backoffice::kHolder;
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    // A fixed printer list keeps the tests independent of the printers installed on the machine.
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  }
  // StockReportScreens() is state outside the test object; emptying it keeps what one test
  // installs from reaching the next.
  void TearDown() override {
    stock::StockReportScreens() = {};
    ItemsSoldTest::TearDown();
  }
  std::unique_ptr<TAnalizeProductForm> Open() {
    auto f = std::make_unique<TAnalizeProductForm>();
    f->show();
    f->StartDate = QDateTime(kDay, QTime(0, 0));
    f->EndDate = QDateTime(kDay, QTime(23, 59, 59));
    f->ShowPeriod();
    return f;
  }
  // The filter is clicked first, because the list has to be read with that filter in force. The
  // wait matters to the callers, which print from Rows straight away.
  static void List(TAnalizeProductForm& f, int filter) {
    f.DataFilter->button(filter)->click();
    f.ItemsSoldBtn->click();
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  }
  // The file name is the same on each call, so the old PDF is removed first; a print that makes no
  // file then cannot pass on the text of an earlier one.
  QString A4Pdf(TAnalizeProductForm& f, bool showQty) {
    const QString file = Home.Path("a4.pdf");
    QFile::remove(file);
    f.Print_Report(true, false, showQty, file, true);
    return testsupport::PdfText(file);
  }
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(AnalizeProductPrintTest, A4TitleAndColumnsFollowTheDataFilter) {
  auto f = Open();
  List(*f, analysis::sfProduct);
  const QString all = A4Pdf(*f, true);
  for (const char* expected : {"Sold incl credits", "Report totals incl credits", "From 14 Apr 2026 to 14 Apr 2026",
                               "Product name", "In Stock", "sold per", "Sold Excl", "Sell Price Incl", "Items sold ="})
    EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();
  EXPECT_FALSE(all.contains("Counted"));
  // Without "Show In Stock" the stock column is empty under "Counted".
  QString colaStock;
  // The stock figure is taken from the loaded rows, so the test does not repeat the fixture's
  // number; the ASSERT after the loop makes sure there is a figure to look for.
  for (int r = 0; r < f->Rows.RecordCount(); ++r)
    if (f->Rows.Value(r, f->Rows.FieldIndex("INVDESCRIPTION")).toString() == "Cola")
      colaStock = f->Rows.Value(r, f->Rows.FieldIndex("QUANTITY")).toString();
  ASSERT_FALSE(colaStock.isEmpty());
  f->Print_Report(true, false, false, Home.Path("counted.pdf"), true);
  const QStringList counted = f->LastA4.TextLines();
  EXPECT_TRUE(counted.contains("Counted"));
  EXPECT_FALSE(counted.contains("In Stock"));
  EXPECT_FALSE(counted.contains(colaStock)) << "COLA's stock";
  // The same figure has to appear when stock is shown, otherwise its absence above would prove
  // nothing about the flag.
  f->Print_Report(true, false, true, Home.Path("stock.pdf"), true);
  EXPECT_TRUE(f->LastA4.TextLines().contains(colaStock));

  List(*f, analysis::sfCredits);
  const QString credits = A4Pdf(*f, true);
  EXPECT_TRUE(credits.contains("Report for credits")) << credits.toStdString();
  EXPECT_TRUE(credits.contains("Products credited"));

  // The category's second text is cut to nine characters (the list of items, not the category listing).
  List(*f, analysis::sfCategory);
  f->ViewInteger = 1;
  // Only the loaded row changes, not the database. "BEVERAGES" is exactly nine characters, so the
  // cut falls right behind the first word and " AND MORE" must be gone.
  f->Rows.SetValue(0, f->Rows.FieldIndex("CATEGORIE"), "BEVERAGES AND MORE");
  f->Print_Report(true, false, true, Home.Path("cat.pdf"), true);
  EXPECT_TRUE(f->LastA4.TextLines().contains("BEVERAGES")) << f->LastA4.Text().toStdString();
  EXPECT_FALSE(f->LastA4.Text().contains("BEVERAGES AND"));
}

TEST_F(AnalizeProductPrintTest, A4ColumnsOfTheGroupedViews) {
  auto f = Open();
  f->UpdateSoldTotals();
  struct RCase {
    int View;
    QStringList Present, Absent;
  };
  // "Total Sold" prints the excl amount in views 5, 9 and 16; view 8 keeps only the Sold Excl caption of the totals.
  const QList<RCase> cases = {
      {5, {"Total Sold", "12.345678", "Category", "Avg Selling"}, {"99.99"}},
      {9, {"Total Sold", "12.345678", "Location"}, {"99.99"}},
      {16, {"Total Sold", "12.345678", "Items", "Qty Sold"}, {"99.99"}},
      {8, {"Total Sold", "99.99", "Supplier", "Sold Excl", "Avg Selling"}, {"Cost Excl", "Profit Excl", "Sell Price Incl", "GP%"}},
      {11, {"Units Per Tran", "Sales Person"}, {"Items sold =", "Total Sold"}},
  };
  for (const RCase& c : cases) {
    // SOLDEXCLPRICE (12.345678) and TOTALSOLD (99.99) differ, so the printed figure tells which
    // field a view took: views 5, 9 and 16 must show the first and not the second, view 8 must
    // show the second. The row is set anew for each case, so no case depends on the print before
    // it.
    f->Rows.SetData({"CATEGORIE", "LOCATION", "INVDESCRIPTION", "COMPANYNAME", "SALESPERSON", "QUANTITYSOLD",
                     "SOLDEXCLPRICE", "TOTALSOLD", "GP", "GP_P", "AVGSELLING", "UNITSPERTRANSACTION"},
                    {{"DRINKS", "Shop", "Cola", "Fizz Ltd", "Ann", "3.00", "12.345678", "99.99", "R 5.10", "40.00",
                      "33.33", "2.50"}});
    f->ViewInteger = c.View;
    f->Print_Report(true, false, true, Home.Path("view.pdf"), true);
    const QStringList lines = f->LastA4.TextLines();
    for (const QString& p : c.Present) EXPECT_TRUE(lines.contains(p)) << c.View << " " << p.toStdString() << "\n"
                                                                     << lines.join('\n').toStdString();
    for (const QString& a : c.Absent) EXPECT_FALSE(lines.contains(a)) << c.View << " " << a.toStdString();
  }
  // A GP value shown with a currency sign prints as the bare number (views 5, 9 and 16 print GP there).
  f->ViewInteger = 9;
  // The row left by the loop still holds the GP text "R 5.10".
  f->Print_Report(true, false, true, Home.Path("gp.pdf"), true);
  EXPECT_TRUE(f->LastA4.TextLines().contains("5.10"));
  EXPECT_EQ(TAnalyseReport::GP_P_LablePrint("R 12.50"), "12.50");
  EXPECT_EQ(TAnalyseReport::QRDBText2Print("123456789"), "123456789");

  // With pEmail and no file, nothing is made.
  f->LastA4 = {};
  // LastA4 has just been emptied, as the pages of the print above would otherwise still be
  // counted.
  f->Print_Report(true, false, true, QString(), true);
  EXPECT_EQ(f->LastA4.PageCount(), 0);
}

TEST_F(AnalizeProductPrintTest, SlipPathReportsTheWholePeriodByProductName) {
  const TUnattendedWork quiet(*Form);
  auto f = Open();
  List(*f, analysis::sfProduct);
  // The view is narrowed to one product; the slip still reports every product of the period.
  f->Rows.SetFilter("INVDESCRIPTION = 'Cola'");
  f->Rows.SetFiltered(true);
  f->Rows.SetFiltered(false);
  const QString file = Home.Path("slip.pdf");
  f->Print_Report(false, false, true, file, true);
  EXPECT_FALSE(QFile::exists(file)) << "the slip path takes no file";
  // The screen's list names its products by INVDESCRIPTION ("Cola"), the slip by PRODUCTNAME
  // ("COLA"), hence the capitals expected below. Those names come from the shared reports' own
  // rows, not from the form's Rows.
  EXPECT_EQ(f->fProductName, "PRODUCTNAME");
  QStringList names;
  const TClientDataSet& rows = SharedReportsDM().qItems_Sold;
  for (int r = 0; r < rows.RecordCount(); ++r) names << rows.Value(r, rows.FieldIndex("PRODUCTNAME")).toString();
  EXPECT_TRUE(names.contains("COLA") && names.contains("PIE")) << names.join(',').toStdString();
  EXPECT_EQ(SharedReportsDM().fStartDate, f->StartDate);
  EXPECT_EQ(SharedReportsDM().fEndDate, f->EndDate);
  // Lets a read that is still running end before the view changes and the next slip is printed.
  ASSERT_TRUE(testsupport::WaitFor([&f] { return !f->Busy(); }));
  // The movement view reports the modifiers.
  f->ViewInteger = 12;
  f->Print_Report(false, false, true, QString(), false);
  EXPECT_TRUE(SharedReportsDM().LastReport.Text().contains("Qty's for all items"));
}

TEST_F(AnalizeProductPrintTest, StockSoldPdfOfAScreenNeverShown) {
  // The test opens no form for the PDF: the reports are installed first, then the main form is
  // asked for the file. The name it returns must be the very file handed to ServerNotify.
  analysis::InstallItemsSoldReports();
  const TUnattendedWork quiet(*Form);
  const QString file = Form->SendEmailItemsSoldA4(QDateTime(kDay, QTime(0, 0)), QDateTime(kDay, QTime(23, 59)), true);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Files.value(0), file);
  const QString text = testsupport::PdfText(file);
  // Every product by its invoice description, with the invoice-discount rows.
  for (const char* expected : {"Cola", "Pie", "Inv 101 discount", "Report totals incl credits", "In Stock"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  // No file name: nothing.
  TAnalizeProductForm hidden;
  hidden.SendStockSoldReport(QString());
  EXPECT_EQ(hidden.LastA4.PageCount(), 0);
}

TEST_F(AnalizeProductPrintTest, EmailedStockReportCsv) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  // The same button is clicked four times, and each round gets one step further: no rows, a "No",
  // a bad address, a good one. The answers are queued before each click, because the dialogs come
  // up while the click is being handled.
  dialogs->ExpectMessage("There is no info to send");
  f->AdvGlowButton17->click();
  List(*f, analysis::sfProduct);
  dialogs->ExpectMessage("Email the stock report?", platform::mrNo);
  f->AdvGlowButton17->click();
  EXPECT_TRUE(Sent.empty());

  dialogs->ExpectMessage("Email the stock report?", platform::mrYes);
  dialogs->ExpectMessage("Set an email address before sending?", platform::mrYes);
  dialogs->ExpectInput("Enter email", QString("not an address"));
  dialogs->ExpectMessage("Email is not valid");
  f->AdvGlowButton17->click();
  EXPECT_TRUE(Sent.empty());

  dialogs->ExpectMessage("Email the stock report?", platform::mrYes);
  dialogs->ExpectMessage("Set an email address before sending?", platform::mrYes);
  // The blanks around the address are part of the test: it must arrive in the mail without them.
  dialogs->ExpectInput("Enter email", QString(" boss@example.com "));
  f->AdvGlowButton17->click();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_stockmovement");
  EXPECT_EQ(Sent[0].Message, "See attached stock report");
  EXPECT_EQ(Sent[0].Email, "boss@example.com");
  EXPECT_TRUE(Sent[0].DeleteFile);
  ASSERT_EQ(Sent[0].Files.size(), 1);
  EXPECT_TRUE(Sent[0].Files[0].endsWith("/temp/StockReport.CSV"));
  // RFC 4180: the comma stays inside a quoted value.
  QFile csv(Sent[0].Files[0]);
  // The recorder does not act on DeleteFile, so the file is still there to be read.
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains("\"Pie, large\"")) << text.toStdString();
  EXPECT_TRUE(text.contains("Site:,")) << text.toStdString();
  bool found = false;
  // Reading the CSV back shows that the comma does not split the value: the first field must be
  // the whole "Pie, large". Each record is looked at, since other lines such as "Site:" are in the
  // file as well.
  for (const platform::CsvRecord& row : platform::ReadCsvRecords(text)) found = found || row.Fields.value(0) == "Pie, large";
  EXPECT_TRUE(found);
}

TEST_F(AnalizeProductPrintTest, PrintOptionsDialogPrintsTheChosenReport) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  List(*f, analysis::sfProduct);
  // "Print..." opens the options; A4 with "Preview" previews the report.
  dialogs->ExpectModal("TAnalysePrint", [](platform::Form& form) {
    // This runs while the options dialog is open, so the boxes are set before the button that
    // prints is clicked. With cbInStock off the report must head its stock column "Counted".
    auto& options = static_cast<TAnalysePrint&>(form);
    EXPECT_EQ(options.windowTitle(), "Print report...");
    options.cbPreview->setChecked(true);
    options.cbInStock->setChecked(false);
    options.AdvGlowButton2->click();
    return platform::mrOk;
  });
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f->Print1->trigger();
  EXPECT_TRUE(f->LastA4.TextLines().contains("Counted"));

  // Its picture at 1024 by 768, over the screen.
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  f->setScreen(screen);
  f->setGeometry(screen->availableGeometry());
  // The form's own options dialog is used again, this time with show(), which does not block, so
  // the test can go on to measure and grab it.
  TAnalysePrint& options = *f->AnalysePrint;
  options.adjustSize();
  options.show();
  EXPECT_TRUE(testsupport::Fits(options));
  QImage picture = f->grab().toImage();
  {
    // Grabbing the form does not take in the dialog, a window of its own, so it is drawn onto the
    // middle of the picture. The inner block ends the painter before the picture is saved.
    QPainter painter(&picture);
    const QPixmap dialog = options.grab();
    painter.drawPixmap((picture.width() - dialog.width()) / 2, (picture.height() - dialog.height()) / 2, dialog);
  }
  EXPECT_TRUE(picture.save(testsupport::ScreenshotFolder() + "/analysis-print-options.png"));
  options.hide();
}

}  // namespace
