// The cash-up screen's slip, e-mails, payments-recon report, CSV exports, hand calculation, money actions,
// cash-on-hand list, management summary and staff totals on the fixture day of a real store database.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/sales/TotalDiscountU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashupday;
using backoffice::kHolder;
using backoffice::kNobody;
using platform::Currency;

class CashOffReportsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    for (int right : {23, 79, 80}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->The_UserID = kHolder;
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    Form->InstalledPrinters = [] { return QStringList{"Thermal"}; };
    platform::Clock::SetFixed(kShiftEnd);
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(CashOffReportsTest, SlipOfTheShiftIsSavedAsPdfAndSpreadsheetWithoutAPrinter) {
  testsupport::ScopedDialogs dialogs;  // files need no printer and ask nothing
  auto form = Open();
  const QString xls = form->SlipFileName(".xls"), pdf = form->SlipFileName(".pdf");
  EXPECT_TRUE(xls.endsWith("/temp/CashUp_NA_Drawer_1_Ending_10Mar2026_200000.xls")) << xls.toStdString();
  form->Print_SLip(false, true, xls, pdf, false);
  const cashup::RCashupSlip& slip = form->LastSlip;
  EXPECT_EQ(slip.CoffLabel, "Sales Grouped Per Date");
  EXPECT_EQ(slip.DrawerLabel, "CDrawer01");

  // The worksheet holds the header lines, then the slip's lines, in order.
  const QList<QStringList> sheet = platform::LoadSpreadsheet(xls);
  const QStringList header = slip.HeaderLines();
  ASSERT_EQ(sheet.size(), header.size() + qsizetype(slip.Lines.size()));
  for (int i = 0; i < header.size(); ++i) EXPECT_EQ(sheet[i], QStringList{header[i]});
  for (size_t i = 0; i < slip.Lines.size(); ++i)
    EXPECT_EQ(sheet[header.size() + qsizetype(i)], (QStringList{slip.Lines[i].first, slip.Lines[i].second}));
  const auto row = [&](const QString& label) {
    for (const QStringList& r : sheet)
      if (!r.isEmpty() && r[0] == label) return r.value(1);
    return QString("<none>");
  };
  EXPECT_EQ(row("Cash sales"), "192.00");
  EXPECT_EQ(row("TOTAL TURNOVER"), "434.00");
  EXPECT_EQ(row("Balance"), "119.50");
  EXPECT_EQ(row("Discrepancy"), "0.00");
  EXPECT_EQ(row("No of sales"), QString::number(form->Num_Off_Trans));
  EXPECT_EQ(form->Num_Off_Trans, 5);
  EXPECT_EQ(row("Milk"), "-50.00");
  EXPECT_EQ(row("Account paid in cash"), "30.00");
  EXPECT_EQ(row("USD Cash"), "5.00");  // the credit note's dollars net the sale's

  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"Sales Grouped Per Date", "CDrawer01", "TENDER TYPES...", "TOTAL TURNOVER", "434.00",
                               "CASH RECEIPTS/PAYOUTS", "BANK PAYMENTS", "RETURN LIST", "MULTI CURRENCY"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

  // Printing needs the slip printer's role; the files were written before. A till without any printer
  // is offered the slip as a PDF file; one with printers but none set for the slip is told to set one.
  const QString offered = form->TempFile("offered-cashup.pdf");
  Form->InstalledPrinters = [] { return QStringList{}; };
  dialogs->ExpectMessage("No printers were found on the system. Save the cash-up slip as a PDF file?", platform::mrYes);
  dialogs->ExpectSaveFile(offered);
  form->Print_SLip(true, true, QString(), QString(), true);
  EXPECT_TRUE(testsupport::PdfText(offered).contains("TOTAL TURNOVER"));
  Form->InstalledPrinters = [] { return QStringList{"Elsewhere"}; };
  dialogs->ExpectMessage("Use program options to setup printers");
  form->Print_SLip(true, true, QString(), QString(), true);
  platform::Registry().WriteString("Slip", "thermal", "Nowhere");
  Form->InstalledPrinters = [] { return QStringList{"Nowhere"}; };
  dialogs->ExpectMessage("A printing error ocured");
  form->Print_SLip(true, true, QString(), QString(), true);
}

TEST_F(CashOffReportsTest, EmailedCashupReportCarriesBothFilesAndTheStamp) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  form->SendtoVosk1Click();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_cashup");
  EXPECT_EQ(Sent[0].Subject, "Cashup");
  EXPECT_EQ(Sent[0].Message, "Please see attached cashup ending: 10Mar2026_200000");
  ASSERT_EQ(Sent[0].Files.size(), 2);
  EXPECT_TRUE(Sent[0].Files[0].endsWith("CashUp_NA_Drawer_1_Ending_10Mar2026_200000.xls"));
  EXPECT_TRUE(Sent[0].Files[1].endsWith("CashUp_NA_Drawer_1_Ending_10Mar2026_200000.pdf"));

  // A slip that cannot be built sends nothing.
  form->SMCVEdit->setText("not a number");
  Sent.clear();
  EXPECT_THROW(form->SendtoVosk1Click(), platform::Exception);
  EXPECT_TRUE(Sent.empty());

  // The hourly sales of the period go out as their own file.
  const QString hourly = form->MakeHourlySalesReport(true);
  EXPECT_TRUE(hourly.endsWith("/temp/HourlySales_10Mar2026_200000.pdf"));
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Message, "Hourly Sales 10Mar2026_200000");
  EXPECT_TRUE(Sent[0].DeleteFile);
}

TEST_F(CashOffReportsTest, PaymentsReconListsEveryPaymentOfTheWayOfPayment) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  // A cash payment of 0.00 that sorts first must not hide the report.
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, CREGNAMEID, INVDATESTAMP, COMMENT, USERID, TOTAL) "
                 "values (120, 1, ?, 'closed', ?, 0)",
          {At(16), kBen});
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (50, 120, 'Cash', 0)");
  Commit();
  const QString pdf = form->TempFile("recon.pdf");
  ASSERT_TRUE(form->PrintTenderPayments(true, "Cash", pdf));
  const auto rows = form->TenderPayments("Cash");
  ASSERT_EQ(rows.size(), 4u);  // drawer 1 only: 120, 105, 103, 101
  EXPECT_EQ(rows[0].OpenTableID, 120);
  EXPECT_EQ(rows[3].FirstName, "Ann");
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"INV", "USER", "AMOUNT", "Count", "238.00", "Drawer 1", "Cash", "Ben"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

  // All drawers; a way of payment nobody used opens nothing.
  form->Time_Flag = false;
  EXPECT_EQ(form->TenderPayments("Cash").size(), 5u);
  EXPECT_FALSE(form->PrintTenderPayments(true, "Zapper", form->TempFile("zapper.pdf")));
  EXPECT_FALSE(QFile::exists(form->TempFile("zapper.pdf")));
  // Printing without a slip printer says so.
  dialogs->ExpectMessage("Use program options to setup printers");
  EXPECT_FALSE(form->PrintTenderPayments(true, "Cash", QString()));
  EXPECT_EQ(form->UserTenderMethods(), QStringList{"MyTender"});
}

TEST_F(CashOffReportsTest, ListsExportAsCsvUnderASafeName) {
  ExecSql(Sql(), "update or insert into YOURINFO (YOURKEY, COMPANY) values (1, ?) matching (YOURKEY)",
          {"A/B: Shop"});
  Commit();
  QTemporaryDir dir;
  const QString file = dir.filePath("payouts.csv");
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  dialogs->ExpectSaveFile(file);
  form->ExportToCSV3Click();
  // The company name in a suggested file name keeps only safe characters.
  const std::pair<const char*, const char*> names[] = {
      {"A/B: Shop", "AB Shop"}, {"../../etc", "etc"}, {"Caf\u00e9 No_1-2", "Caf\u00e9 No_1-2"}, {"a\\b*?<>|\"", "ab"}};
  for (const auto& [company, safe] : names) EXPECT_EQ(CashupSafeFileText(QString(company)), QString(safe)) << company;
  const auto rows = platform::ReadCsvFile(file);
  ASSERT_GE(rows.size(), 3);
  EXPECT_EQ(rows[0].Fields, QStringList{"Payouts A/B: Shop"});
  EXPECT_EQ(rows[1].Fields.value(2), "Description");
  EXPECT_EQ(rows.size(), 2 + form->CashGrid->rowCount());

  // Cancelling the save writes nothing.
  QFile::remove(file);
  dialogs->ExpectSaveFile(QString());
  form->ExportToCSV4Click();
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(CashOffReportsTest, ManualCashupAddsTheTypedAmounts) {
  auto form = Open();
  // Untouched, the sheet holds the shift as the "Sold" tab shows it: the cash the drawer should hold, the
  // card takings and the turnover.
  form->PageControl1->setCurrentWidget(form->TabManual);
  QCoreApplication::processEvents();
  const auto amount = [](const QLineEdit* e) { return Currency::FromDouble(e->text().toDouble()); };
  EXPECT_FALSE(amount(form->Total_TillEdit).IsZero());
  EXPECT_EQ(amount(form->edtManCash), amount(form->Total_TillEdit));
  EXPECT_EQ(amount(form->edtManCard), amount(form->CreditCardEdit));
  EXPECT_EQ(amount(form->edtManTurnover), amount(form->SalesTotalEdit));
  form->CalcManualCashup();
  EXPECT_NE(form->edtManTotal->text(), "0");

  // What is typed is kept and added up.
  const auto type = [](QLineEdit* e, const char* text) {
    e->clear();
    QTest::keyClicks(e, text);
  };
  const struct {
    const char* cash;
    const char* card;
    const char* payout;
    const char* received;
    const char* turnover;
    const char* tenders;
    const char* total;
    const char* balance;
  } cases[] = {
      {"0", "0", "0", "0", "100", "0", "0", "-100"},
      {"100.50", "20", "12", "2.5", "130", "120.5", "130", "0"},
  };
  for (QLineEdit* e : {form->edtManCheque, form->edtManVoucher, form->edtManAccount, form->edtManBank,
                       form->edtManSnapScan, form->edtManZapper, form->edtManRoomCharge})
    type(e, "0");
  for (const auto& c : cases) {
    type(form->edtManCash, c.cash);
    type(form->edtManCard, c.card);
    type(form->edtManPayout, c.payout);
    type(form->edtManReceived, c.received);
    type(form->edtManTurnover, c.turnover);
    form->CalcManualCashup();
    EXPECT_EQ(form->edtManCash->text(), c.cash);
    EXPECT_EQ(form->edtManTenderTotal->text(), c.tenders);
    EXPECT_EQ(form->edtManTotal->text(), c.total);
    EXPECT_EQ(form->edtManBalance->text(), c.balance);
  }
  // A box that is no number stops the calculation; what was written stays.
  type(form->edtManTurnover, "abc");
  EXPECT_THROW(form->CalcManualCashup(), platform::Exception);
  EXPECT_EQ(form->edtManTotal->text(), "130");
}

TEST_F(CashOffReportsTest, MoneyActionsCheckTheirRightAndCountsKeepTheirShift) {
  auto form = Open();
  Form->The_UserID = kNobody;
  Form->AskUserCode = [](int) { return false; };
  {
    testsupport::ScopedDialogs dialogs;  // refused: no counter opens
    form->btnMoneyCountClick();
    form->AdvGlowButton3Click();
    form->SetFloat1Click();
  }
  // Two shifts of one drawer ending on one day get their own money-count files.
  form->CoffFilter = "7";
  const QString a = form->MoneyCountFileName();
  form->CoffFilter = "8";
  form->EndDate = kShiftEnd.addSecs(-3600);
  const QString b = form->MoneyCountFileName();
  EXPECT_TRUE(a.endsWith("/temp/MoneyCount_Drawer_1_Float_7_Ending_10Mar2026_200000.pdf")) << a.toStdString();
  EXPECT_NE(a, b);
  // Cash on hand of one drawer and of all: shifts counted less drops and added cash.
  EXPECT_EQ(form->GetCashOnHand(1), Currency::FromString(u"180.00"));
  EXPECT_EQ(form->GetCashOnHand(0), Currency::FromString(u"-320.00"));
}

TEST_F(CashOffReportsTest, CashOnHandListsEveryDrawerWithShiftsOrDrops) {
  auto form = Open();
  form->RefreshMoneyCounts(kShiftStart, kShiftEnd);
  ASSERT_EQ(form->CashOnHandGrid->rowCount(), 2);
  const auto cell = [&](int r, int c) { return form->CashOnHandGrid->item(r, c)->text(); };
  EXPECT_EQ(cell(0, 0), "CDrawer01");
  // The last shift's 300.00 and the 119.50 the open shift shown holds now, which its close will book.
  EXPECT_EQ(form->Total_TillEdit->text(), "119.50");
  EXPECT_EQ(cell(0, 1), "419.50");
  EXPECT_EQ(cell(0, 2), "120.00");
  EXPECT_EQ(cell(0, 3), "299.50");
  EXPECT_EQ(cell(1, 3), "-500.00");
  EXPECT_EQ(form->RunningBalanceGrid->horizontalHeaderItem(1)->text(), "Cash Counted");
  EXPECT_EQ(form->RunningBalanceGrid->rowCount(), 3);
  // Printing a stored count with nothing selected prints the newest; an empty list prints nothing.
  form->MoneyCountRows.clear();
  testsupport::ScopedDialogs dialogs;
  form->AdvGlowButton5Click();
}

TEST_F(CashOffReportsTest, ManagementSummaryOfTheDayCountsEachVoidOnce) {
  auto form = Open();
  form->StartDate = At(0);
  form->EndDate = At(23, 59);
  testsupport::ScopedDialogs dialogs;
  form->RefreshSummary();
  const auto box = [&](const char* name) { return form->SummaryBox(name); };
  EXPECT_EQ(box("edtSumInvCount"), "7");  // sales with lines, every drawer
  // Voids as the cash-up counts them: the reason "Void" without ":" once, the equal rows once.
  // Voids: 10.00 (the two equal rows once) + 12.00 at the sold line's retail + 80.00 of drawer 2.
  EXPECT_EQ(box("edtCorrectVoid"), "102.00");
  EXPECT_EQ(box("edtCorrectVoid_C"), "7.25");
  EXPECT_EQ(box("edtCorrectWastage"), "9.00");
  EXPECT_EQ(box("edtCorrectTotal"), "118.25");
  // No snapshot before the day: the holding before it is the opening stock worked back from today's.
  EXPECT_EQ(box("edtSumStockHolding"), box("edtStockOpen"));
  EXPECT_EQ(form->lbStockHolding->text(), "Stock holding");
  EXPECT_TRUE(form->btnPrintSummary->isEnabled());

  // An empty period divides by nothing.
  form->StartDate = At(0, 0, 20);
  form->EndDate = At(23, 0, 20);
  form->RefreshSummary();
  for (const char* name : {"edtSumBasket", "edtSumAvgItemPrice", "edtSumGP", "edtOperatingGP"})
    EXPECT_EQ(box(name), "0.00") << name;
  EXPECT_NE(form->lbStockHolding->text(), "");

  // The reports as PDF files.
  form->StartDate = At(0);
  form->EndDate = At(23, 59);
  form->RefreshSummary();
  const QString summary = form->TempFile("summary.pdf"), corrections = form->TempFile("corrections.pdf");
  form->PrintSummaryReports(true, summary, corrections);
  const QString s = testsupport::PdfText(summary), c = testsupport::PdfText(corrections);
  EXPECT_TRUE(s.contains("Management Summary")) << s.toStdString();
  EXPECT_TRUE(s.contains("Gross Sales Incl"));
  EXPECT_TRUE(s.contains("TOP TEN"));
  EXPECT_TRUE(c.contains("Corrections")) << c.toStdString();
  EXPECT_TRUE(c.contains("118.25"));
  const QString perHour = form->TempFile("perhour.pdf");
  form->PrintProductsPerHour(true, perHour);
  const QString p = testsupport::PdfText(perHour);
  EXPECT_TRUE(p.contains("Steak")) << p.toStdString();
  EXPECT_FALSE(p.contains("Rounding"));
}

// The windows the cash-up opens of its own: the open transactions, the discounts of the period, the
// calculator and the corrections report (worked out for the period shown); and the pay-out slip of a
// listed till transaction printed again.
TEST_F(CashOffReportsTest, TheOpenTablesDiscountsCalculatorCorrectionsAndReprints) {
  devicetests::RawPortListener printer;
  platform::Registry().WriteString("Slip", "thermal", printer.Target());
  auto form = Open();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TTheOpenTableForm", [](platform::Form&) { return int(platform::mrOk); });
    form->TablesOpenBtn->click();
    dialogs->ExpectModal("TTotalDiscountForm", [&form](platform::Form& f) {
      auto& d = static_cast<TTotalDiscountForm&>(f);
      EXPECT_EQ(d.StartDate, form->StartDate);
      EXPECT_EQ(d.EndDate, form->EndDate);
      return int(platform::mrOk);
    });
    form->SpeedButton1->click();
    dialogs->ExpectModal("TCalculator", [](platform::Form&) { return int(platform::mrOk); });
    ASSERT_NE(form->MenuPath({"View", "Calculator"}), nullptr);
    form->MenuPath({"View", "Calculator"})->trigger();
    dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
    form->CorrectionsBtn->click();
    EXPECT_EQ(form->LastSummary.VoidList.empty(), false) << "the period's voids, read for the report";
  }
  ASSERT_FALSE(form->Figures.CashList.empty());
  const cashup::RTillTransaction t = form->Figures.CashList.front();
  // Nothing chosen: nothing printed; the first row chosen: its slip as the movement printed it.
  form->CashGrid->setCurrentCell(-1, -1);
  form->SpeedButton2->click();
  form->CashGrid->setCurrentCell(0, 0);
  form->SpeedButton2->click();
  const QByteArray slip = printer.NextJob();
  EXPECT_TRUE(slip == SlipRasterBytes(cashup::PayOutSlipReport(t.PayDate, t.Drawer, t.UserID, t.Amount, t.Description,
                                                               t.InvNo, t.Payment, Currency())
                                          .Prepare()));
}

TEST_F(CashOffReportsTest, StaffTotalsListAndPrintTheStaffMembersSales) {
  auto form = Open();
  form->StartDate = kShiftStart;
  form->EndDate = kShiftEnd;
  form->AdvGlowButton1Click();
  EXPECT_EQ(form->NameBox->currentIndex(), -1);
  EXPECT_GE(form->DBGrid3->DataSet()->RecordCount(), 8);
  // Money reads with two decimals, whatever the stored figure or its sign ("-18.99", not
  // "-18.990000000000002"; "12.50", not "12.5").
  for (TDBGrid* grid : {form->DBGrid3, form->DBGrid4}) {
    for (int c = 0; c < grid->Columns.size(); ++c) {
      if (!grid->Columns[c].FieldName.contains("AMOUNT") && !grid->Columns[c].FieldName.contains("TOTAL") &&
          grid->Columns[c].FieldName != "TIP")
        continue;
      for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QString shown = grid->model()->index(r, c).data().toString();
        EXPECT_TRUE(QRegularExpression("^-?[0-9]+\\.[0-9]{2}$").match(shown).hasMatch())
            << grid->Columns[c].FieldName.toStdString() << ": " << shown.toStdString();
      }
    }
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select a staff member in drop down");
    form->AdvGlowButton4Click();
  }
  // Ann is clocked in and keeps an open sale: declining the clock-out stops at the open tables.
  form->NameBox->setCurrentIndex(form->NameBox->findData(kAnn));
  form->RefreshStaffSales();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to clock out now?", platform::mrNo)
        .ExpectMessage("You still have open tables!")
        .ExpectModal("TTheOpenTableForm", [](platform::Form&) { return int(platform::mrOk); });
    form->AdvGlowButton4Click();
  }
  // Ben clocks out and his slip is previewed.
  form->NameBox->setCurrentIndex(form->NameBox->findData(kBen));
  form->CheckBox1->setChecked(true);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to clock out now?", platform::mrYes)
        .ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
    form->AdvGlowButton4Click();
  }
  EXPECT_TRUE(Scalar("select CLOCKOUTDATE from CLOCKIN where USERID = ?", {kBen}).isValid());
  EXPECT_TRUE(form->LastStaffSlip.contains("STAFF SALES SUMMARY")) << form->LastStaffSlip.toStdString();
  EXPECT_TRUE(form->LastStaffSlip.contains("Ben Smith"));
}

TEST_F(CashOffReportsTest, SummaryTopTenStaffCashOnHandAndManualTabsFitEveryTillDisplay) {
  auto form = Open();
  testsupport::ScopedDialogs dialogs;
  form->StartDate = At(0);
  form->EndDate = At(23, 59);
  form->RefreshSummary();
  form->AdvGlowButton1Click();
  form->RefreshMoneyCounts(kShiftStart, kShiftEnd);
  const std::pair<QWidget*, const char*> tabs[] = {{form->TabManagement, "cashup-management-summary"},
                                                   {form->TabTop10, "cashup-sold-per-hour-top-10"},
                                                   {form->TabStaff, "cashup-staff-totals"},
                                                   {form->TabCashOnHand, "cashup-cash-on-hand"},
                                                   {form->TabManual, "cashup-manual"}};
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
    form->show();
    for (const auto& [tab, name] : tabs) {
      form->PageControl1->setCurrentWidget(tab);
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(*form)) << name;
      if (size == QSize(1024, 768)) testsupport::Screenshot(*form, QString(name) + "-1024x768");
    }
  }
}

}  // namespace
