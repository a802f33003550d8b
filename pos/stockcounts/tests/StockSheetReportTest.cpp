// The Stock Adjustments screen's printed, exported and e-mailed sheet: the report's variables, the
// report as PDF and in the preview, the Summary tab, the count sheet's limits, the e-mail to the cloud,
// the count-only and access refusals, and the saved column layouts with the count and cascading columns.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/IniFile.h"
#include "pos/core/DBGrid.h"
#include "pos/stockcounts/StockOU.h"
#include "pos/stockcounts/StockSheetReport.h"
#include "pos/stockcounts/tests/ReportFiles.h"
#include "pos/stockcounts/tests/SheetFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace sheettest;
using stockcounts::RSheetReportInput;

// Fixes the time at 15:30:05 on 1 March 2026, so that report dates, file names and a complete CSV
// can be compared as plain text. The variables test needs no store; the fixture's tests open
// sheets on the Stock Adjustments screen and follow them into a PDF, the preview, the summary, a
// message or a layout file. Messages are caught in Sent by a replaced hook. Dialog answers must be
// queued before the call that raises them.
const QDateTime kNow(QDate(2026, 3, 1), QTime(15, 30, 5));

// The e-mailed sheet's CSV on the fixture's sheet, with the date pinned: the title, the three header lines,
// every column of the line grid in its order (hidden ones too) and each line as the grid shows it.
const QString kGoldenSheetCsv = QStringLiteral(
    "Stocktake Summary 01 Mar 2026\n"
    "\"Site:,\"\n"
    "\"Period,Stocktake Report\"\n"
    "\"Report Date,01 Mar 2026\"\n"
    "Bar Code,Item Code,Part Number,Bin Location,PRODUCTID,Item Name,Unit,INVDESCRIPTION,Last Count,Category,USERID,"
    "DESCRIPTION,User Note,MOVED_TO,MOVED_FROM,Single,Pack,Case,Type,Type,Type,TRACKQTYID,Count_1,Count_2,Count_3,"
    "Count_4,Count_5,Cost Price,Retail Price,QT@ST,Quantity,NEWQUANTITY,THEQTYVAR,ADJUSTED,RECEIVED,ITEMSOLD,In Stock,"
    "Counted,Move Out,Move In,Variance\n"
    ",,,,1,Cola,unit,Cola inv,,FOOD,,,,,MAIN STORE,,,,,,,10,,,,,,2.5,10,5.000,5.000,3.000,-2.000,0.000,0.000,0.000,"
    "5.000,3.000,0.000,3.000,5.0000\n"
    ",,,,2,Bread,unit,Bread inv,,FOOD,,,,,MAIN STORE,,,,,,,11,,,,,,4,12,10.000,10.000,12.000,2.000,0.000,0.000,0.000,"
    "10.000,12.000,0.000,12.000,10.0000\n");

using reporttest::FileText;
using reporttest::PdfText;

// The kind is settled in steps. Branch Transfer wins over everything; otherwise two different
// locations make a move, and an empty or equal second location makes a count. Case is ignored in
// that comparison: "Back Room" to "back room" is still "Counted", though locationto is filled in
// as "T0: back room".
TEST(StockSheetReportVariables, FollowTheKindAndTheLocationBoxes) {
  struct Case {
    const char* what;
    bool branch;
    const char* from;
    const char* to;
    const char* reportname;
    const char* reporttype;
    const char* locationto;
  } cases[] = {
      {"a count at the main store", false, "MAIN STORE", "", "Stock Take Report", "Counted", ""},
      {"a move between two locations", false, "MAIN STORE", "Back Room", "Move Stock Report", "Move", "T0: Back Room"},
      {"a branch transfer", true, "MAIN STORE", "Branch 2", "Transfer Stock Report", "Transfer", "Branch 2"},
      {"two locations on Branch Transfer", true, "Back Room", "Front", "Transfer Stock Report", "Transfer", "Front"},
      {"the same location twice", false, "Back Room", "back room", "Stock Take Report", "Counted", "T0: back room"},
  };
  for (const Case& c : cases) {
    RSheetReportInput input;
    input.BranchTransfer = c.branch;
    input.From = c.from;
    input.To = c.to;
    input.SheetName = "Count";
    EXPECT_EQ(stockcounts::SheetReportVariable(input, "reportname").toString(), c.reportname) << c.what;
    EXPECT_EQ(stockcounts::SheetReportVariable(input, "reporttype").toString(), c.reporttype) << c.what;
    EXPECT_EQ(stockcounts::SheetReportVariable(input, "locationto").toString(), c.locationto) << c.what;
    EXPECT_EQ(stockcounts::SheetReportVariable(input, "locationfrom").toString(), c.from) << c.what;
  }
  // A name the report does not know gives an invalid QVariant rather than an empty text.
  EXPECT_FALSE(stockcounts::SheetReportVariable({}, "unknown").isValid());
}

// Sheet 1 has two lines and sheet 2 none, so a test can take the printing path or the empty one
// without further setup.
class StockSheetReportTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    platform::Clock::SetFixed(kNow);
    // Replaces the machine's own printer list, so the tests do not depend on what is installed.
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
    // Makes the description differ from the product name. "Cola inv" on the report then proves
    // that the text came from INVDESCRIPTION.
    ExecSql(Sql(), "update PRODUCT set INVDESCRIPTION = PRODUCTNAME || ' inv' ");
    Header({1, "March count"});
    // After the line, sheet and product ids come the old quantity, the counted one and the
    // variance: 3 - 5 = -2 here and 12 - 10 = 2 below.
    Line({10, 1, 1, 5, 3.0, -2.0});
    Line({11, 1, 2, 10, 12.0, 2.0});
    Header({2, "Empty count"});
    Commit();
  }
  void TearDown() override {
    // The fixed time belongs to the Clock type and not to this fixture, so without the reset it
    // would carry over into later tests in the same process.
    platform::Clock::Reset();
    SheetTest::TearDown();
  }
  void Grant(int right) {
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {backoffice::kHolder, right});
    Commit();
  }
  std::vector<TMainForm::RServerNotify> Sent;
  void Capture() {
    // Records the message instead of passing it on, so the tests can look at its fields and its
    // files.
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
  }
};

TEST_F(StockSheetReportTest, TheSheetPrintsItsLinesVariablesAndSignatureAsPdf) {
  TfrmStockTake& s = Open(1);
  ASSERT_EQ(Lines().Count(), 2);
  const QString file = Form->TempFolder() + "sheet.pdf";
  // PrintSheet returns the path it wrote, or an empty string when there was nothing to print; the
  // end of this test covers the second case.
  EXPECT_EQ(s.PrintSheet(file), file);
  const QString text = PdfText(file);
  for (const char* expected : {"Stock Take Report", "Name: March count", "Status: Pending", "Done by: N\\A",
                               "Location: MAIN STORE", "Product Name", "Qty Old", "Set To", "Variance", "Comment",
                               "Cola inv", "Bread inv", "Signed____", "Created: 01/03/2026 09:00:00"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

  // The user of the current line names the "Done by".
  ExecSql(Sql(), "update TRACKQTYUPDATE set USERID = ?", {backoffice::kHolder});
  Commit();
  // The user was changed in the store behind the screen's back, so the lines must be read again
  // before the report can see it.
  s.LoadSheetLines();
  EXPECT_EQ(s.frxUserDataSet1GetValue("user").toString(), "F L");

  Open(2);
  Dialogs->ExpectMessage("There is no info to print");
  // An empty sheet must leave no file behind, so the path is one that no earlier step has written.
  const QString none = Form->TempFolder() + "none.pdf";
  EXPECT_TRUE(s.PrintSheet(none).isEmpty());
  EXPECT_FALSE(QFile::exists(none));
}

TEST_F(StockSheetReportTest, ThePreviewOfASheetReadsWellOnTheSmallestDisplay) {
  TfrmStockTake& s = Open(1);
  Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& form) {
    QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
    form.setScreen(screen);
    form.setGeometry(screen->availableGeometry());
    form.show();
    // Pending layout and resize events are handled first; otherwise the fit check and the
    // screenshot could see the form before it took its new size.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::CheckFits(form).isEmpty());
    testsupport::Screenshot(form, "stock-sheet-report");
    form.hide();
    return int(platform::mrOk);
  });
  s.PrintStockTake1Click();
}

TEST_F(StockSheetReportTest, TheSummaryListsTheDaysSheetsWithLinesOfEveryStatus) {
  Header({3, "Cancelled count", "qtyStockTake", "Cancelled"});
  Line({30, 3, 3, 30, 28.0, -2.0});
  Header({4, "Hidden count", "qtyStockTake", "Complete", "MAIN STORE", "", true});
  Line({40, 4, 3, 30, 30.0, 0.0});
  Header({5, "A template", "qtyStockTake", "Pending", "MAIN STORE", "", false, QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
          QDateTime(), true});
  Line({50, 5, 3, 30, 30.0, 0.0});
  Header({6, "Prices", "priceUpdate"});
  Line({60, 6, 3, 30, 30.0, 0.0});
  Header({7, "Yesterday", "qtyStockTake", "Complete", "MAIN STORE", "", false, QDateTime(QDate(2026, 2, 28), QTime(23, 59))});
  Line({70, 7, 3, 30, 30.0, 0.0});
  // Two equal lines of one product count once.
  Line({12, 1, 2, 10, 12.0, 2.0});
  // One cost for every line makes the sums easy to follow. Sheet 4 holds 30 x 2.5 = 75.00 and
  // sheet 3 holds 28 x 2.5 = 70.00 with a variance of -2 x 2.5 = -5.00. Sheet 1 holds (3 + 12) x
  // 2.5 = 37.50 with (-2 + 2) x 2.5 = 0.00; counting its repeated line would give 67.50 and 5.00.
  ExecSql(Sql(), "update TRACKQTYUPDATE set PRODCOSTNEW = 2.5");
  TfrmStockTake& s = MakeScreen();
  s.LoadSummary(kNow.date());
  QStringList ids, holdings, variances;
  for (int r = 0; r < s.qSummaryReport->RecordCount(); ++r) {
    ids << s.qSummaryReport->Value(r, s.qSummaryReport->FieldIndex("STOCKTAKEID")).toString();
    holdings << platform::Currency::FromVariant(s.qSummaryReport->Value(r, s.qSummaryReport->FieldIndex("HOLDING"))).Format(2);
    variances << platform::Currency::FromVariant(s.qSummaryReport->Value(r, s.qSummaryReport->FieldIndex("COSTVARIANCE"))).Format(2);
  }
  // Newest id first. The hidden and the cancelled sheet are listed; the template (5), the price
  // update (6) and the sheet of the day before (7) are not.
  EXPECT_EQ(ids, (QStringList{"4", "3", "1"}));
  EXPECT_EQ(holdings, (QStringList{"75.00", "70.00", "37.50"}));
  EXPECT_EQ(variances, (QStringList{"0.00", "-5.00", "0.00"}));
  EXPECT_EQ(s.DBGrid3->Columns[1].Caption, "Report Name");

  // With two dates the range includes both days in full, so sheet 7 from 23:59 on 28 February
  // joins the other three.
  s.LoadSummary(QDate(2026, 2, 28), kNow.date());
  EXPECT_EQ(s.qSummaryReport->RecordCount(), 4);
}

TEST_F(StockSheetReportTest, TheCountSheetOpensUpTo1500LinesWithCostsShown) {
  // Product and line ids start at 1000 to stay clear of the fixture's own. The 1499 lines leave
  // room for one more, so the next two steps land on 1500 and 1501, either side of the limit.
  for (int i = 0; i < 1499; ++i) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
            "SPECIALCOST, RETAILPRICE, VATINC) values (?, ?, 'FOOD', 1, 0, 'unit', 1, 1, 2, 'yes')",
            {1000 + i, "P" + QString::number(i)});
    Line({1000 + i, 2, 1000 + i, 1, 1.0});
  }
  TfrmStockTake& s = Open(2);
  ASSERT_EQ(Lines().Count(), 1499);
  Line({5000, 2, 1, 5, 5.0});
  Commit();
  s.LoadSheetLines();
  ASSERT_EQ(Lines().Count(), 1500);
  Dialogs->ExpectModal("TStockOForm", [](platform::Form& form) {
    // The form receives one entry per line. Answering mrCancel closes it without a print.
    EXPECT_EQ(static_cast<TStockOForm&>(form).fDbGrid.size(), 1500);
    return int(platform::mrCancel);
  });
  s.PrintStockSheets1Click();
  Line({5001, 2, 2, 10, 10.0});
  Commit();
  s.LoadSheetLines();
  ASSERT_EQ(Lines().Count(), 1501);
  Dialogs->ExpectMessage("List of items can not be longer than 1500");
  s.PrintStockSheets1Click();

  // The sheet still has 1501 lines, yet only the message about costs is expected, so the cost
  // setting is checked before the length.
  platform::Registry().WriteBool("Stocktake", "Showcost", false);
  Dialogs->ExpectMessage("Enable Stocktake show cost price in program options to view stock take reports");
  s.PrintStockSheets1Click();
}

TEST_F(StockSheetReportTest, TheEmailedSheetReachesTheCloudAsCsvAndPdfWithTheAddressCleared) {
  Grant(70);
  Capture();
  TfrmStockTake& s = Open(1);
  // The user agrees to enter an address and then leaves it empty. An empty entry is still an
  // answer, unlike the std::nullopt used for a cancelled prompt, so the message goes out with a
  // blank Email.
  Dialogs->ExpectMessage("Would you like to email the stocktake report summary?", platform::mrYes)
      .ExpectMessage("Would you like to set an email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString());
  s.EmailSheet(true);
  ASSERT_EQ(Sent.size(), 1u);
  const TMainForm::RServerNotify& n = Sent[0];
  EXPECT_EQ(n.MType, "pos_stocktake");
  EXPECT_EQ(n.Subject, Form->Get_CompInfo("Company") + " Stocktake Report");
  EXPECT_EQ(n.Message, "See Stocktake Summary Attached : 01 Mar 2026");
  EXPECT_EQ(n.Email, "");
  // The flag is only recorded here. The capturing hook leaves both files in place, which the
  // content checks below rely on.
  EXPECT_TRUE(n.DeleteFile);
  ASSERT_EQ(n.Files.size(), 2);
  EXPECT_TRUE(n.Files[0].endsWith("temp/StockTakeReport.CSV"));
  // The name is built from the fixed clock: 1 March 2026 at 15:30:05 becomes 01Mar2026_153005.
  EXPECT_TRUE(n.Files[1].endsWith("temp/StockTake_01Mar2026_153005.pdf")) << n.Files[1].toStdString();
  EXPECT_TRUE(PdfText(n.Files[1]).contains("Name: March count"));
  // Every column of the grid, hidden ones too, in the grid's order.
  QString csv = FileText(n.Files[0]);
  // Line ends are brought to a single newline, the form in which the expected text is written.
  csv.replace("\r\n", "\n");
  EXPECT_EQ(csv, kGoldenSheetCsv);
}

TEST_F(StockSheetReportTest, APostedSheetIsShownForPrintingAndSentSilentlyWithEmailOn) {
  Grant(70);
  Capture();
  TfrmStockTake& s = Open(1);
  // The status changes after the screen has opened the sheet as pending, so "Complete" on the
  // report shows that the sheet was read from the store again.
  ExecSql(Sql(), "update STOCKTAKES set PROCESS_STATUS = 'Complete', PROCESS_TIMESTAMP = ? where STOCKTAKEID = 1", {kNow});
  Commit();
  // With this box ticked the sheet is sent without questions, which is why only the preview is
  // queued below.
  s.cbEmail->setChecked(true);
  QString status;
  Dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form&) {
    // Read while the preview is open, when the report's values are those of the posted sheet.
    status = s.frxUserDataSet1GetValue("status").toString();
    return int(platform::mrOk);
  });
  s.PrintPostedSheet(1);
  EXPECT_EQ(status, "Complete");
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_stocktake");
  EXPECT_EQ(Sent[0].Email, "");
}

TEST_F(StockSheetReportTest, CountOnlyStaffAndUsersWithoutTheRightSendNothing) {
  Capture();
  TfrmStockTake& s = Open(1);
  // Without right 70 the prompt for another user's code is cancelled.
  Dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  // Only one prompt is queued for the two calls: with true the missing right leads to a request
  // for another user's code, with false the sending is dropped without a word.
  s.EmailSheet(true);
  s.EmailSheet(false);
  EXPECT_TRUE(Sent.empty());
  // Granted now, so that the refusals that follow can come only from the count-only mode and not
  // from a missing right.
  Grant(70);
  s.CountOnly = true;
  Dialogs->ExpectMessage("Function not allowed in count only mode");
  s.EmailSheet(true);
  Dialogs->ExpectMessage("Function not allowed in count only mode");
  s.Export1Click();
  s.EmailSheet(false);
  EXPECT_TRUE(Sent.empty());
  // The refusal comes before any file is written, for the export as well as for the e-mail.
  EXPECT_FALSE(QFile::exists(Form->TempFolder() + "StockTakeReport.CSV"));
}

TEST_F(StockSheetReportTest, BothLayoutsGoToTheirFilesAndComeBack) {
  TfrmStockTake& s = Open(1);
  QHeaderView* header = s.DBGrid1->horizontalHeader();
  const int name = Lines().ColumnOf("PRODUCTNAME");
  // moveSection works with positions on the screen while ColumnOf gives the model's index, so
  // visualIndex translates between them.
  header->moveSection(header->visualIndex(name), 0);
  s.DBGrid1->setColumnWidth(name, 260);
  s.Save1Click();
  const platform::IniFile ini(s.StockTakeIni());
  EXPECT_EQ(ini.ReadString("PGrid", "Name0", ""), "PRODUCTNAME");
  EXPECT_EQ(ini.ReadString("PGrid", "Width0", ""), "260");
  // Order and width are both disturbed first, so that loading has something to bring back.
  header->moveSection(0, 5);
  s.DBGrid1->setColumnWidth(name, 90);
  s.Load1Click();
  EXPECT_EQ(header->logicalIndex(0), name);
  EXPECT_EQ(s.DBGrid1->columnWidth(name), 260);

  // "Reset" drops the file; the grid keeps its columns until the screen opens again.
  Dialogs->ExpectMessage("You need to reopen this window for the columns to reset");
  s.Reset1Click();
  EXPECT_FALSE(QFile::exists(s.StockTakeIni()));
  EXPECT_EQ(header->logicalIndex(0), name);
  EXPECT_EQ(s.DBGrid1->columnWidth(name), 260);

  // The Branch Transfers list keeps its order and widths in its own file: back on "Load", kept when the
  // list is read again, and put on the list of a screen opened anew.
  s.LoadBranchList();
  // The header below can answer for its columns only once LoadBranchList has given the grid a
  // model.
  ASSERT_NE(s.DBGrid2->model(), nullptr);
  QHeaderView* branch = s.DBGrid2->horizontalHeader();
  const int receiving = 4;  // "RECEIVING"
  ASSERT_EQ(s.DBGrid2->model()->headerData(receiving, Qt::Horizontal).toString(), "RECEIVING");
  branch->moveSection(branch->visualIndex(receiving), 0);
  s.DBGrid2->setColumnWidth(receiving, 222);
  s.Save2Click();
  const platform::IniFile transfer(s.StockTransferIni());
  // The file keeps the field name apart from the caption: the column shown as RECEIVING is stored
  // as CLIENT.
  EXPECT_EQ(transfer.ReadString("PGrid", "Name0", ""), "CLIENT");
  EXPECT_EQ(transfer.ReadString("PGrid", "Caption0", ""), "RECEIVING");
  EXPECT_EQ(transfer.ReadString("PGrid", "Width0", ""), "222");
  // DATE_STOCKTAKE was first until RECEIVING was moved in front of it, so it is now second. The
  // new screen further down must show the same pair.
  EXPECT_EQ(transfer.ReadString("PGrid", "Name1", ""), "DATE_STOCKTAKE");
  EXPECT_FALSE(QFile::exists(s.StockTakeIni())) << "the line grid's file is its own";
  branch->moveSection(0, 6);
  s.DBGrid2->setColumnWidth(receiving, 40);
  s.Load2Click();
  EXPECT_EQ(branch->logicalIndex(0), receiving);
  EXPECT_EQ(s.DBGrid2->columnWidth(receiving), 222);
  // Reading the list again must not put the built-in order and widths back.
  s.LoadBranchList();
  EXPECT_EQ(branch->logicalIndex(0), receiving);
  EXPECT_EQ(s.DBGrid2->columnWidth(receiving), 222);

  // The old screen is destroyed first, so the next one can know the layout only from the file.
  Screen.reset();
  TfrmStockTake& again = MakeScreen();
  again.LoadBranchList();
  QHeaderView* fresh = again.DBGrid2->horizontalHeader();
  EXPECT_EQ(fresh->logicalIndex(0), 0) << "a new screen starts on the built-in order";
  // This call applies the saved layout. The check before it shows that loading the list alone does
  // not.
  again.OpenReportSettings();
  EXPECT_EQ(fresh->logicalIndex(0), receiving);
  EXPECT_EQ(again.DBGrid2->columnWidth(receiving), 222);
  EXPECT_EQ(fresh->logicalIndex(1), 0);

  Dialogs->ExpectMessage("You need to reopen this window for the columns to reset");
  again.Reset2Click();
  EXPECT_FALSE(QFile::exists(again.StockTransferIni()));
  EXPECT_EQ(fresh->logicalIndex(0), receiving);
}

TEST_F(StockSheetReportTest, CountColumnsFlipRenameAndCascadingColumnsToggle) {
  TfrmStockTake& s = Open(1);
  const int count1 = Lines().ColumnOf("COUNT_1");
  const bool shown = !s.DBGrid1->isColumnHidden(count1);
  s.AddCountColumns1Click();
  EXPECT_EQ(!s.DBGrid1->isColumnHidden(count1), !shown);
  // The flip is also kept on the main form and not just in this grid.
  EXPECT_EQ(Form->ShowCountColumns(), !shown);
  s.AddCountColumns1Click();
  EXPECT_EQ(!s.DBGrid1->isColumnHidden(count1), shown);
  if (!shown) {
    s.AddCountColumns1Click();
    s.AddCountColumns1Click();
  }
  s.AddCountColumns1Click();
  s.AddCountColumns1Click();
  EXPECT_FALSE(s.DBGrid1->isColumnHidden(count1));
  EXPECT_TRUE(Form->ShowCountColumns());

  Dialogs->ExpectInput("Enter name", QString("Shelf A"));
  // A new name has to reach two places: the caption of the column in the list and the layout file.
  s.RenameCountColumn("COUNT_2");
  EXPECT_EQ(Lines().Columns()[Lines().ColumnOf("COUNT_2")].Caption, "Shelf A");
  EXPECT_TRUE(FileText(s.StockTakeIni()).contains("=Shelf A"));
  // A cancelled prompt leaves the built-in caption alone.
  Dialogs->ExpectInput("Enter name", std::nullopt);
  s.RenameCountColumn("COUNT_3");
  EXPECT_EQ(Lines().Columns()[Lines().ColumnOf("COUNT_3")].Caption, "Count_3");

  const int cases = Lines().ColumnOf("QTY_CASE");
  const bool before = s.DBGrid1->isColumnHidden(cases);
  s.cbCascadingClick();
  EXPECT_NE(s.DBGrid1->isColumnHidden(cases), before);
  // The first flip calls the handler directly, this one goes through the check box and its signal.
  // Two flips bring the column back to where it started.
  s.cbShowCascading->toggle();
  EXPECT_EQ(s.DBGrid1->isColumnHidden(cases), before);
}

}  // namespace
