// The Stock Movement screen and the Qty in stock dialog on a seeded store, as a manager uses them: the
// summary of two chosen counts and its messages, the CSV it writes, the printed summary, the run nobody
// watches, the bulk re-calculation, and both windows on every till display.
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "pos/core/DBLookupBox.h"
#include "pos/invoices/OpenTU.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/stockcounts/QtyFormU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockcounts/tests/ReconFixture.h"
#include "pos/stockservices/StockReports.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace recontest;

class StockReconScreenTest : public ReconTest {
protected:
  void SetUp() override {
    ReconTest::SetUp();
    ASSERT_TRUE(Form->Set_CompInfo("COMPANY", "Corner Shop"));
    Add({1, "Apple", 31});
    Add({2, "Banana", 3});
    Sheet(10, "Opening count", "qtyStockTake", At(18, 9));
    SheetLine(101, 10, 1, "Apple", 20, 20, 0, At(18, 9));
    SheetLine(102, 10, 2, "Banana", 4, 4, 0, At(18, 9));
    Goods(1, 1, "Apple", "GRV-1", false, 12, At(19, 8));
    Header(false, 301, At(19, 10), "closed");
    Line(false, 3011, 301, 2, "Banana", 1, 0, QDate(2026, 3, 19), "closed");
    Sheet(20, "Closing count", "qtyStockTake", At(19, 18));
    SheetLine(201, 20, 1, "Apple", 30, 32, -2, At(19, 18));
    SheetLine(202, 20, 2, "Banana", 3, 3, 0, At(19, 18));
    Commit();
  }
  // The screen with the pickers on the 18th to today and both counts chosen.
  TfrmStockRecon& Screen(bool chooseCounts = true) {
    fScreen = std::make_unique<TfrmStockRecon>();
    fScreen->ResetMovementPeriod();
    fScreen->dp_Start->setDate(QDate(2026, 3, 18));
    if (chooseCounts) {
      fScreen->cbOpenBalance->setCurrentIndex(fScreen->cbOpenBalance->findData(10));
      fScreen->cbCloseBalance->setCurrentIndex(fScreen->cbCloseBalance->findData(20));
    }
    return *fScreen;
  }
  void TearDown() override {
    fScreen.reset();
    ReconTest::TearDown();
  }
  static QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  std::unique_ptr<TfrmStockRecon> fScreen;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(StockReconScreenTest, TheSummaryOfTwoChosenCountsFitsEveryTillDisplay) {
  TfrmStockRecon& s = Screen();
  EXPECT_EQ(s.windowTitle(), "Stock Movement");
  ASSERT_TRUE(s.RunMovementSummary());
  ASSERT_EQ(s.SummaryRows.RecordCount(), 2);
  EXPECT_EQ(s.SummaryRows.Value(0, s.SummaryRows.FieldIndex("PRODUCTNAME")).toString(), "Apple");
  EXPECT_DOUBLE_EQ(s.SummaryRows.Value(0, s.SummaryRows.FieldIndex("VARIANCE")).toDouble(), -2);
  EXPECT_EQ(s.gSTID_Adjust, "(20)");
  EXPECT_TRUE(s.Memo->toPlainText().contains("Opening stock is based on\nOpening count"));
  // A closing count that is not the stock now shows red; the opening in the theme colour.
  const int closing = 15;
  ASSERT_EQ(s.SummaryGrid->Columns[closing].FieldName, "CLOSING");
  EXPECT_EQ(s.SummaryGrid->CellColour(0, "CLOSING"), QColor(Qt::red));
  EXPECT_EQ(s.SummaryGrid->CellColour(1, "CLOSING"), Form->The_CL_Quelto);
  testsupport::ShowOnEveryDisplay(s, QSize(1000, 700), "stock-reconciliation");
}

TEST_F(StockReconScreenTest, CommandsWithoutWhatTheyNeedSaySoAndChangeNothing) {
  TfrmStockRecon& s = Screen(false);
  Dialogs->ExpectMessage("You need to run movement report for period before you can view this tab");
  s.Pages->setCurrentWidget(s.AdjustedTab);
  Dialogs->ExpectMessage("Please select opening stocktake");
  EXPECT_FALSE(s.RunMovementSummary());
  Dialogs->ExpectMessage("There is no info to print");
  s.PrintMovementSummary();
  Dialogs->ExpectMessage("There is no info to send");
  EXPECT_EQ(s.ExportMovementReport(true, true), "");
  Dialogs->ExpectMessage("Select a product");
  s.SummaryDetailClick();
  EXPECT_EQ(s.ExportMovementReport(false, false), "") << "silent: no box, no file";
}

TEST_F(StockReconScreenTest, TheOtherTabsListTheirPartOfThePeriod) {
  TfrmStockRecon& s = Screen();
  ASSERT_TRUE(s.RunMovementSummary());
  const auto column = [](TClientDataSet& d, const char* field) {
    QStringList out;
    for (int r = 0; r < d.RecordCount(); ++r) out << d.Value(r, d.FieldIndex(field)).toString();
    return out;
  };
  s.RefreshAdjusted();
  EXPECT_EQ(column(s.AdjustedRows, "PRODUCTNAME"), (QStringList{"Apple", "Banana"})) << "the closing count's lines";
  s.RefreshReceived();
  EXPECT_EQ(column(s.ReceivedRows, "INVOICENO"), QStringList{"GRV-1"});
  // Sold in both sets of sale tables: the closed period's line counts too.
  Header(true, 302, At(19, 11), "closed");
  Line(true, 3021, 302, 1, "Apple", 2, 0, QDate(2026, 3, 19), "closed");
  Commit();
  s.RefreshSold();
  EXPECT_EQ(column(s.SoldRows, "PRODUCTNAME"), (QStringList{"Apple", "Banana"}));
  // The opening stock before the start picker's day: the latest count calculated before it.
  s.dp_Start->setDate(QDate(2026, 3, 20));
  s.RefreshOpening();
  EXPECT_EQ(column(s.OpeningRows, "STOCKTAKE"), QStringList{"Closing count"});
}

TEST_F(StockReconScreenTest, TheExportedSummaryIsTheGoldenFile) {
  TfrmStockRecon& s = Screen();
  ASSERT_TRUE(s.RunMovementSummary());
  const QString file = s.ExportMovementReport(false, false);
  EXPECT_TRUE(file.endsWith("temp/StockMovement.CSV"));
  const QString golden =
      "Stock Movement 20 Mar 2026\r\n"
      "\"Site:,Corner Shop\"\r\n"
      "\"Open,Opening count\"\r\n"
      "\"Close,Closing count\"\r\n"
      "PRODUCTNAME,CATEGORY,OPENING,RECEIVED,IBT IN,IBT_OUT,STOCK ADJ,WRITEOFF,LEFTOVER,DAMAGE,WASTAGE,CONSUMPTION,"
      "MANUFACTURE,SOLD,THEORETICAL,ACTUAL,VARIANCE,ADJ SUM,SUPPLIER,BARCODE,ITEMCODE\r\n"
      "Apple,FOOD,20,12,0,0,-2,0,0,0,0,0,0,0,32,30,-2,-2,,,\r\n"
      "Banana,FOOD,4,0,0,0,0,0,0,0,0,0,0,1,3,3,0,0,,,\r\n";
  EXPECT_EQ(ReadFile(file), golden);
}

TEST_F(StockReconScreenTest, ThePrintedSummaryCarriesThePeriodTheColumnsAndTheSignature) {
  TfrmStockRecon& s = Screen();
  ASSERT_TRUE(s.RunMovementSummary());
  const QString text =
      stockcounts::MovementSummaryReport("Opening stock is based on", "Start Date: 18 Mar 2026 End Date: 20 Mar 2026",
                                         s.SummaryRows, At(20, 10, 30), QString())
          .Text();
  for (const char* part : {"Stock Movement", "Start Date: 18 Mar 2026 End Date: 20 Mar 2026", "Product", "OPEN",
                           "W-OFF", "ADJ SUM", "Apple", "20.00", "-2.00", "Signature:__________________________",
                           "Date:__________________________"})
    EXPECT_TRUE(text.contains(part)) << part;
}

TEST_F(StockReconScreenTest, TheRunNobodyWatchesOpensWithTheLatestCountBeforeTheDayAndShowsNoBox) {
  // No count calculated before today: nothing written, nothing said.
  stockcounts::InstallStockRecon();
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 18), QTime(7, 0)));
  EXPECT_EQ(Form->EmailStockMovement(false), "");
  // The next days open with the latest count before them and run to the day's end without a closing one.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 21), QTime(7, 0)));
  const QString file = Form->EmailStockMovement(false);
  EXPECT_TRUE(file.endsWith("temp/StockMovement.CSV"));
  const QString csv = ReadFile(file);
  EXPECT_TRUE(csv.contains("\"Open,Closing count\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("Apple,FOOD,30,0,0,0,0,0,0,0,0,0,0,0,30,0,-30,0")) << csv.toStdString();
  stock::StockReportScreens() = {};
}

TEST_F(StockReconScreenTest, BulkRecalculationRewritesTheMismatchedCountsAsOneUnit) {
  TfrmStockRecon& s = Screen();
  s.dp_Start->setDate(QDate(2026, 3, 1));
  s.cbOpenBalance->setCurrentIndex(s.cbOpenBalance->findData(10));
  // Apple's closing count read 25 where the detail's balance (the opening count's 20, then the goods of
  // 12) comes to 32; both counts of Apple and Banana differ from the stock now.
  ExecSql(Sql(), "update TRACKQTYUPDATE set QTYOLD = 25, QTYTOLD = 25 where TRACKQTYID = 201");
  Commit();
  s.BulkRecalculate();
  const QVariantList line = LineValues(201, "QTYOLD, QTYVAR");
  EXPECT_DOUBLE_EQ(line[0].toDouble(), 32);
  EXPECT_DOUBLE_EQ(line[1].toDouble(), -2);
  // The opening count now starts from the detail's balance of 0 before it.
  EXPECT_DOUBLE_EQ(LineValues(101, "QTYOLD, QTYVAR")[1].toDouble(), 20);
  EXPECT_EQ(s.SummaryRows.RecordCount(), 2) << "the summary runs again";
}

TEST_F(StockReconScreenTest, TheQtyDialogExplainsTheProductAndFitsEveryTillDisplay) {
  ExecSql(Sql(), "update PRODUCT set LOGDATE = '2026-03-01', LOGQTY = 25 where PRODUCTID = 1");
  Commit();
  TQtyForm q;
  q.ChooseProduct(1);
  q.Prod_qty(1);
  EXPECT_EQ(q.windowTitle(), "Qty in stock");
  EXPECT_EQ(q.CurrentLabel->text(), "Qoh = 31");
  // Apple's last update is the closing count's line at 18:00 on the 19th: nothing since.
  EXPECT_EQ(q.StartEdit->text(), "30.00");
  EXPECT_TRUE(q.PLabel->text().startsWith("Period from: 19 Mar 2026")) << q.PLabel->text().toStdString();
  EXPECT_EQ(q.TrackQTYQ.RecordCount(), 2);
  // "View" on the opening count's line: up to the next update, 09:00 to 18:00 on each day, so the goods
  // received at 08:00 on the 19th lie outside it.
  q.TrackQTYQ.First();
  q.View1Click();
  EXPECT_EQ(q.StartEdit->text(), "20.00");
  EXPECT_EQ(q.QtyGEdit->text(), "0.00");
  EXPECT_EQ(q.StockEdit->text(), "20.00");
  EXPECT_TRUE(q.PLabel->text().contains("to   19 Mar 2026")) << q.PLabel->text().toStdString();
  testsupport::ShowOnEveryDisplay(q, QSize(820, 620), "quantity-history");
}

TEST_F(StockReconScreenTest, ASoldLineOfTheDetailOpensItsSaleInTheInvoiceBrowser) {
  TfrmStockRecon& s = Screen();
  ASSERT_TRUE(s.RunMovementSummary());
  s.edtMoveForPeriod->setText("Banana");
  s.RunMovementDetail();
  int sold = 0;
  for (int r = 0; r < s.DetailRows.RecordCount(); ++r)
    if (s.DetailRows.Value(r, s.DetailRows.FieldIndex("ORIGIN")).toString().toLower() == "sold") sold = r + 1;
  ASSERT_GT(sold, 0) << "the fixture sells a banana";
  s.DetailRows.SetRecNo(sold);
  QString shown;
  Dialogs->ExpectModal("TOpenTForm", [&](platform::Form& f) {
    shown = static_cast<TOpenTForm&>(f).INVEdit->text();
    return platform::mrCancel;
  });
  s.OpenMovementDocument();
  EXPECT_EQ(shown, "301");
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(StockReconScreenTest, ASupplierLineOfTheDetailOpensItsInvoiceInTheRegister) {
  TfrmStockRecon& s = Screen();
  ASSERT_TRUE(s.RunMovementSummary());
  s.edtMoveForPeriod->setText("Apple");
  s.RunMovementDetail();
  int bought = 0;
  QString invoice;
  for (int r = 0; r < s.DetailRows.RecordCount() && !bought; ++r)
    if (s.DetailRows.Value(r, s.DetailRows.FieldIndex("ORIGIN")).toString().toLower() == "supplier") {
      bought = r + 1;
      invoice = s.DetailRows.Value(r, s.DetailRows.FieldIndex("REFNUMBER")).toString();
    }
  ASSERT_GT(bought, 0) << "the fixture buys apples";
  EXPECT_EQ(invoice, "GRV-1");
  s.DetailRows.SetRecNo(bought);
  QString shown = "not opened";
  Dialogs->ExpectModal("TGoodsRecievedForm", [&](platform::Form& f) {
    shown = static_cast<TGoodsRecievedForm&>(f).InvEdit->text();
    return platform::mrCancel;
  });
  s.OpenMovementDocument();
  EXPECT_EQ(shown, "GRV-1");
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
