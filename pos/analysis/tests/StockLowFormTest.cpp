// The forecasting screen on a real store: its periods on show, the forecasts read off its thread, the order
// quantities typed through the keyboard and kept across a refresh, the low-stock settings of its list, the
// printed lists and the CSV it exports and e-mails.
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/analysis/StockLowU.h"
#include "pos/analysis/tests/ForecastingFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace forecasting;

class StockLowFormTest : public ForecastingTest {
protected:
  void SetUp() override {
    ForecastingTest::SetUp();
    Form->theApplocation = Home.Folder();
    platform::Clock::SetFixed(QDateTime(kDay2, QTime(18, 0)));
  }
  void TearDown() override {
    platform::Clock::Reset();
    ForecastingTest::TearDown();
  }
  // The screen shown, on the drinks.
  std::unique_ptr<TStockLowForm> Shown() {
    auto f = std::make_unique<TStockLowForm>();
    f->show();
    QCoreApplication::processEvents();
    f->DBLookupComboBox1->setCurrentText("DRINKS");
    return f;
  }
  // The file's lines as written.
  static QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split("\r\n");
  }
  static bool Ran(TStockLowForm& f) { return testsupport::WaitFor([&f] { return !f.Busy(); }); }
  static QStringList Column(const TClientDataSet& data, const QString& field) {
    QStringList out;
    for (int r = 0; r < data.RecordCount(); ++r) out << data.Value(r, data.FieldIndex(field)).toString();
    return out;
  }
  // The keyboard answers `typed` to "Set".
  static void Keyboard(testsupport::ScriptedDialogs& d, const QString& caption, const QString& typed) {
    d.ExpectModal("TfrmKeyboard", [caption, typed](platform::Form& w) {
      auto& k = dynamic_cast<TfrmKeyboard&>(w);
      EXPECT_EQ(k.windowTitle(), caption);
      k.Edit1->setText(typed);
      return platform::mrCancel;  // the outcome is not consulted
    });
  }
  static void Picker(testsupport::ScriptedDialogs& d, const QDate& start, const QDate& end) {
    d.ExpectModal("TSelectDateForm", [start, end](platform::Form& w) {
      auto& p = dynamic_cast<TSelectDateForm&>(w);
      p.StartDate = QDateTime(start, QTime(0, 0));
      p.EndDate = QDateTime(end, QTime(23, 59, 59));
      return platform::mrOk;
    });
  }
};

TEST_F(StockLowFormTest, ShowingSetsThePeriodsAndAForecastNeedsACategory) {
  testsupport::ScopedDialogs dialogs;
  // Three months of sales: the hourly period opens at the first sale, not a year back.
  platform::Clock::SetFixed(QDateTime(kDay1.addMonths(3), QTime(9, 0)));
  auto f = std::make_unique<TStockLowForm>();
  f->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(f->windowTitle(), "Forecasting and Suggested Orders");
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
  EXPECT_EQ(f->fHStartDate, QDateTime(kDay1, QTime(10, 15)));
  EXPECT_EQ(f->fStartDate.date(), kDay1.addMonths(3).addDays(-1));
  EXPECT_EQ(f->cbPerHour->currentText(), "9");
  EXPECT_EQ(f->lbPeriod->text(), "Date ranger. Start date 14 Apr 2026 End date 14 Jul 2026");
  EXPECT_EQ(f->DBLookupComboBox1->count(), 3);
  EXPECT_EQ(Column(f->Stock_Low_Q, "PRODUCTNAME"), QStringList({"Bread", "Milk"}));
  dialogs->ExpectMessage("Select a category to filter on");
  f->AdvGlowButton3->click();
  dialogs->ExpectMessage("Please select a category");
  f->PageControl2->setCurrentWidget(f->TabSheet4);
  f->AdvGlowButton3->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f->PerDayQ.RecordCount(), 0);
  // Cancelling the picker runs nothing.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  f->Button1->click();
  EXPECT_FALSE(f->Busy());
}

TEST_F(StockLowFormTest, TheDefaultPeriodDividesTwoDaysOfSalesByTwo) {
  testsupport::ScopedDialogs dialogs;
  auto f = Shown();
  f->RunPerDay();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerDayQ, "PRODUCTNAME"), QStringList{"Cola"});
  EXPECT_EQ(Column(f->PerDayQ, "SOLDPERDAY"), QStringList{"3.5"});
  // Unticking "Only view items sold for period" runs it again with the unsold and the credited.
  f->CheckBox1->setChecked(false);
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerDayQ, "PRODUCTNAME"), QStringList({"Cola", "Water", "Juice"}));
  testsupport::ShowOnEveryDisplay(*f, QSize(1000, 680), "forecasting-suggested-orders");
}

TEST_F(StockLowFormTest, TypedOrdersSurviveARefreshUntilThePeriodOrCategoryChanges) {
  testsupport::ScopedDialogs dialogs;
  auto f = Shown();
  f->CheckBox1->setChecked(false);
  ASSERT_TRUE(Ran(*f));
  Keyboard(*dialogs, "Set Cola Qty", "12");
  f->AdvGlowButton2->click();
  // Taken, and the next row is current: Enter in the grid sets it.
  Keyboard(*dialogs, "Set Water Qty", "3");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(f->DBGrid2, &enter);
  // A blank answer and one that is not a whole number leave the row as it was.
  Keyboard(*dialogs, "Set Juice Qty", "  ");
  f->AdvGlowButton2->click();
  Keyboard(*dialogs, "Set Juice Qty", "2.5");
  dialogs->ExpectMessage("Enter the quantity as a whole number");
  f->AdvGlowButton2->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Column(f->PerDayQ, "NEWORDER"), QStringList({"12", "3", "0"}));
  f->AdvGlowButton3->click();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerDayQ, "NEWORDER"), QStringList({"12", "3", "0"}));
  // The order sheet prints them.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f->BitBtn3->click();
  const QString sheet = f->LastReport.Text();
  for (const char* text : {"Order Sheet", "Cola", "12", "Water", "End"}) EXPECT_TRUE(sheet.contains(text)) << text;
  // Another period forgets them.
  Picker(*dialogs, kDay1, kDay2.addDays(-1));
  f->Button1->click();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerDayQ, "NEWORDER"), QStringList({"0", "0", "0"}));

  // Per hour, kept by product and hour.
  Picker(*dialogs, kDay1, kDay2);
  f->cbPerHour->setCurrentText("");
  f->Button4->click();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(f->PageControl2->currentWidget(), f->TabSheet4);
  EXPECT_EQ(f->lbPeriod->text(), "Date ranger. Start date 14 Apr 2026 End date 15 Apr 2026");
  EXPECT_EQ(Column(f->PerHourQ, "PERHOUR"), QStringList({"10", "14", "", "16"}));
  f->AdvGlowButton22->click();
  Keyboard(*dialogs, "Set Cola Qty", "5");
  f->AdvGlowButton2->click();
  f->AdvGlowButton3->click();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerHourQ, "NEWORDER"), QStringList({"0", "5", "0", "0"}));
  f->DBLookupComboBox1->setCurrentText("FOOD");
  f->AdvGlowButton3->click();
  ASSERT_TRUE(Ran(*f));
  f->DBLookupComboBox1->setCurrentText("DRINKS");
  f->AdvGlowButton3->click();
  ASSERT_TRUE(Ran(*f));
  EXPECT_EQ(Column(f->PerHourQ, "NEWORDER"), QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(StockLowFormTest, TheSuggestedListPerSupplierAndItsLowStockSettings) {
  testsupport::ScopedDialogs dialogs;
  auto f = Shown();
  // "Per supplier" with no supplier chosen reloads nothing.
  Sql("update PRODUCT set QUANTITY = 0 where PRODUCTID = 601");
  Commit();
  f->ProductGroup->button(1)->click();
  EXPECT_EQ(Column(f->Stock_Low_Q, "PRODUCTNAME"), QStringList({"Bread", "Milk"}));
  f->Comp_ComboBox->setCurrentIndex(f->Comp_ComboBox->findText("Dairy Ltd"));
  f->Comp_ComboBoxChange();
  EXPECT_EQ(Column(f->Stock_Low_Q, "PRODUCTNAME"), QStringList{"Milk"});
  f->ProductGroup->button(0)->click();
  EXPECT_EQ(Column(f->Stock_Low_Q, "PRODUCTNAME"), QStringList({"Bread", "Butter", "Milk"}));

  // A low indicator that is not a number changes nothing; a blank one neither.
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
  dialogs->ExpectInput("Enter New Quantity", QString("ten"));
  dialogs->ExpectMessage("Only enter real values please!");
  f->QtyLowIndicator1->trigger();
  dialogs->ExpectInput("Enter New Quantity", QString(""));
  f->QtyLowIndicator1->trigger();
  EXPECT_EQ(Scalar("select QLOWINDICATOR from PRODUCT where PRODUCTID = 600").toDouble(), 5);
  // A number lowers Bread's level below its stock: it leaves the list.
  dialogs->ExpectInput("Enter New Quantity", QString("2"));
  f->QtyLowIndicator1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select QLOWINDICATOR from PRODUCT where PRODUCTID = 600").toDouble(), 2);
  EXPECT_EQ(Column(f->Stock_Low_Q, "PRODUCTNAME"), QStringList({"Butter", "Milk"}));

  // The stock-low report over the list.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f->Button3->click();
  f->BitBtn3->click();
  const QString report = f->LastReport.Text();
  for (const char* text : {"Stock Low Report", "Suggested Order", "Butter", "Milk", "20"})
    EXPECT_TRUE(report.contains(text)) << text;
  // Printing needs a printer set for the invoice role.
  Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  dialogs->ExpectMessage("Use program options to setup printers");
  f->BitBtn2->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(StockLowFormTest, ExportAndEmailOfEitherList) {
  testsupport::ScopedDialogs dialogs;
  auto f = Shown();
  const QString stockLow = Home.Path("temp/StockLowReport.CSV"), forecast = Home.Path("temp/Forecasting.CSV");
  // Nothing forecast yet.
  dialogs->ExpectMessage("There is no info to send");
  f->AdvGlowButton18->click();
  EXPECT_FALSE(QFile::exists(forecast));

  // The stock-low list, not e-mailed: its folder is opened and the file named.
  f->Button3->click();
  dialogs->ExpectMessage("Would you like to email the stock low report summary?", platform::mrNo);
  dialogs->ExpectMessage("Export file: " + stockLow);
  f->AdvGlowButton17->click();
  EXPECT_EQ(Form->Opened, QStringList{Home.Path("temp")});
  const QStringList lines = Lines(stockLow);
  ASSERT_GE(lines.size(), 6);
  const QString company = Form->Get_CompInfo("Company");
  // Each header line is one field of its own.
  EXPECT_EQ(lines.mid(0, 4), QStringList({"Stock Low Summary 15 Apr 2026", platform::CsvField("Site:," + company),
                                         "\"Period,Stock Low Report\"", "\"Report Date,15 Apr 2026\""}));
  EXPECT_TRUE(lines.at(4).startsWith("Product Name,In Stock,Qty Warning,Min Qty,Max Qty,Suggested Order"));
  EXPECT_TRUE(lines.at(5).startsWith("Bread,5,5,1,20,15"));

  // E-mailed to an address that is not one: nothing is sent.
  dialogs->ExpectMessage("Would you like to email the stock low report summary?", platform::mrYes);
  dialogs->ExpectMessage("Would you like to set an email address before sending?", platform::mrYes);
  dialogs->ExpectInput("Enter email", QString("not an address"));
  dialogs->ExpectMessage("Email is not valid");
  f->AdvGlowButton17->click();
  // Cancelling the address sends nothing either.
  dialogs->ExpectMessage("Would you like to email the stock low report summary?", platform::mrYes);
  dialogs->ExpectMessage("Would you like to set an email address before sending?", platform::mrYes);
  dialogs->ExpectInput("Enter email", std::nullopt);
  f->AdvGlowButton17->click();
  EXPECT_EQ(dialogs->Pending(), 0u);

  // The forecast always sends the per-day list.
  f->PageControl1->setCurrentWidget(f->TabSheet2);
  f->RunPerDay();
  ASSERT_TRUE(Ran(*f));
  f->PageControl2->setCurrentWidget(f->TabSheet4);
  dialogs->ExpectMessage("Would you like to email the Forecasting summary?", platform::mrNo);
  dialogs->ExpectMessage("Export file: " + forecast);
  f->AdvGlowButton18->click();
  const QStringList sent = Lines(forecast);
  ASSERT_GE(sent.size(), 6);
  EXPECT_EQ(sent.at(0), "Forecasting Summary 15 Apr 2026");
  EXPECT_EQ(sent.at(2), "\"Period,Forecasting Report\"");
  EXPECT_TRUE(sent.at(5).startsWith("Cola,7,3.5,40,0")) << sent.at(5).toStdString();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(StockLowFormTest, TheAutomaticMailOfAnEmptyListSendsAndShowsNothing) {
  Sql("update PRODUCT set QLOWWARNING = 'no'");
  Commit();
  testsupport::ScopedDialogs dialogs;  // nothing may be shown
  TStockLowForm f;
  f.MailTheStockLowReport();
  EXPECT_EQ(f.Stock_Low_Q.RecordCount(), 0);
  EXPECT_FALSE(QFile::exists(Home.Path("temp/StockLowReport.CSV")));
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
}

}  // namespace
