// The audit trail's counts and the multicurrency invoice tenders on a real store database, the reports of
// the cash office's layouts, and the two windows at the till's displays.
#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/cashup/AuditU.h"
#include "pos/cashup/CashOfficeReports.h"
#include "pos/cashup/MultCurrRepU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashupday;

// Fixture for the audit and multicurrency checks. The fixture day is written and committed before
// the clock is pinned at the shift's end, so dates taken from the clock don't depend on the day
// the tests run.
class AuditTrailTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    Commit();
    platform::Clock::SetFixed(kShiftEnd);
  }
  void TearDown() override {
    // The fixed clock is static state that outlives the fixture object. Without this reset the
    // next test in the same program would still run at the shift's end.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
};

TEST_F(AuditTrailTest, CountsTheDayAndValuesTheVoidsOfBothSaleSets) {
  // Three deletes mark the edges of the period: 10:00 and 23:30 on the day, and 01:00 on the 11th.
  // The picker returns midnight for both dates, yet 2 are expected, so the end date has to cover
  // its whole day without reaching into the next one.
  ExecSql(Sql(), "insert into TRACKPRODUCT (PTRACKID, DDATE, TTYPE) values (1, ?, 'delete')", {At(10)});
  ExecSql(Sql(), "insert into TRACKPRODUCT (PTRACKID, DDATE, TTYPE) values (2, ?, 'delete')", {At(23, 30)});
  ExecSql(Sql(), "insert into TRACKPRODUCT (PTRACKID, DDATE, TTYPE) values (3, ?, 'delete')", {At(1, 0, 11)});
  ExecSql(Sql(), "update PRODUCT set QUANTITY = -1 where PRODUCTID = ?", {kCheese});
  Commit();
  TAuditF audit;
  testsupport::ScopedDialogs dialogs;
  // The answer is queued before the click that opens the picker. The handler plays the user: it
  // fills in both dates and returns mrOk. The cast relies on the class name given here.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    picker.StartDate = At(0);
    picker.EndDate = At(0);
    return platform::mrOk;
  });
  audit.Button4Click();
  const QStringList lines = audit.Lines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith("Audit period: "));
  EXPECT_TRUE(lines.contains("  Products delete : 2")) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines.contains("  QTY less than 0: 1"));
  EXPECT_TRUE(lines.contains("Last Cash Off: 7"));
  // Voids are valued at their sold line's retail: only the juice still has its line.
  EXPECT_TRUE(lines.contains("  Total Corrections\\Voids: 12")) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.last(), "==END==");

  // A cancelled period keeps the list; the report carries the company line and the lines.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  audit.Button4Click();
  EXPECT_EQ(audit.Lines(), lines);
  const QString text = cashup::AuditReport("Corner Shop", lines, kShiftEnd).Prepare().Text();
  EXPECT_TRUE(text.contains("Audit report"));
  EXPECT_TRUE(text.contains("Corner Shop"));
  EXPECT_TRUE(text.contains("==END=="));
  // With no lines the company is still printed, because the report adds it itself, while the end
  // marker is one of the lines and so disappears with them.
  const QString empty = cashup::AuditReport("Corner Shop", {}, kShiftEnd).Prepare().Text();
  EXPECT_TRUE(empty.contains("Corner Shop"));
  EXPECT_FALSE(empty.contains("==END=="));
}

TEST_F(AuditTrailTest, ForeignTendersPerSaleCurrencyAndWayOfPayment) {
  const char* sql = "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_RATE, EXP_INV, EXP_WAYOFPAY, EXP_AMOUNT) "
                    "values (?, ?, ?, ?, ?, ?)";
  // The 103 cash tender is expected as 12.00, so the fixture's own row supplies 10.00 and this one
  // adds 2.00. The line of sale 105 comes wholly from the fixture.
  ExecSql(Sql(), sql, {3, "USD", M("18.50"), 103, "Cash", M("2.00")});     // same sale, currency and way: summed
  ExecSql(Sql(), sql, {4, "USD", M("18.50"), 103, "Card", M("1.00")});     // another way: a line of its own
  ExecSql(Sql(), sql, {5, "EUR", M("20.00"), 101, "Cash", M("4.00")});     // a permanent sale
  ExecSql(Sql(), sql, {6, "EUR", M("20.00"), 109, "Cash", M("9.00")});     // the next day: left out
  Commit();
  Db->MainTransaction.StartTransaction();
  auto rows = cashup::MultiCurrencyTenders(Sql(), kShiftStart, kShiftEnd);
  // Sorting by sale and then way of payment makes the comparison independent of the order in which
  // the query returns its rows.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::tie(a.OpenTableID, a.WayOfPayment) < std::tie(b.OpenTableID, b.WayOfPayment);
  });
  // This has to stop the test on a mismatch: the loop below runs to rows.size(), and a fifth row
  // would index past the end of expected.
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    int sale;
    const char* currency;
    const char* way;
    const char* tender;
  } expected[] = {{101, "EUR", "Cash", "4.00"}, {103, "USD", "Card", "1.00"}, {103, "USD", "Cash", "12.00"},
                  {105, "USD", "Cash", "-5.00"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].OpenTableID, expected[i].sale);
    EXPECT_EQ(rows[i].CurrType, expected[i].currency);
    EXPECT_EQ(rows[i].WayOfPayment, expected[i].way);
    EXPECT_EQ(rows[i].CurrTotal.Format(2), expected[i].tender);
  }
  // The tender converted at its rate. At the 18.50 used for USD above, -5.00 / 18.50 = -0.27027,
  // which reads -0.2703 at four decimals. A refund keeps its sign.
  EXPECT_EQ(rows[3].OTTot.Format(4), "-0.2703");

  // The window: Delete removes nothing; the export takes the selected rows, or all.
  TfrmMultCurrRep form;
  form.Open(kShiftStart, kShiftEnd);
  ASSERT_EQ(form.Data.RecordCount(), 4);
  form.DBGrid1->setFocus();
  // The key goes to the focused grid itself, as from a keyboard, and the record count must stay at
  // 4.
  QTest::keyClick(form.DBGrid1, Qt::Key_Delete);
  EXPECT_EQ(form.Data.RecordCount(), 4);
  QTemporaryDir dir;
  const QString file = dir.filePath("multi.csv");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  form.Button2Click();
  auto records = platform::ReadCsvFile(file);
  // Six records are the title, the column headings and the four tenders, since nothing has been
  // selected yet.
  ASSERT_EQ(records.size(), 6);
  EXPECT_EQ(records[0].Fields, QStringList{"Multicurrency Details10Mar2026"});
  EXPECT_EQ(records[1].Fields, (QStringList{"Invoice", "Date", "Curr Type", "Tender", "Payment Type"}));
  form.DBGrid1->ClearSelection();
  form.DBGrid1->SelectBookmark(form.Data.VisibleBookmarks()[0]);
  dialogs->ExpectSaveFile(file);
  form.Button2Click();
  // Title, headings and the one selected tender. The same file is written a second time, so 3 also
  // shows that the export replaces the old content: appending would give 9.
  EXPECT_EQ(platform::ReadCsvFile(file).size(), 3);

  // The window is moved to each display while hidden and then shown. Pending events are processed
  // first so that the layout has settled when its fit is measured.
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form.setScreen(screen);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form)) << testsupport::SizeName(size).toStdString();
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "multicurrency-tenders");
    form.hide();
  }
}

// A plain test without the store fixture: both reports are built from the structs alone, so no
// database or clock is involved.
TEST(CashOfficeLayouts, StaffSlipAndCostReportHoldWhatTheirFillersWrite) {
  cashup::RStaffSlipData d;
  d.Company = "Corner Shop";
  d.StaffName = "Ann Smith";
  d.Summary = {{"Turnover", "120.00"}, {"Tips Total", "5.00"}};
  d.Lines = {{"T4 103", "5.00"}};
  const QString slip = cashup::StaffSlipReport(d).Prepare().Text();
  for (const char* expected : {"Corner Shop", "Ann Smith", "Date Start", "STAFF SALES SUMMARY", "Turnover", "120.00",
                               "TABEL", "TIP/Serv Charge", "T4 103", "Notes:", "Signature"})
    EXPECT_TRUE(slip.contains(expected)) << expected;
  cashup::RCostReportData c;
  c.Company = "Corner Shop";
  c.Basis = "Report is based on: cost price";
  c.StockHolding = {"10.00", "20.00", "23.00", "50.00"};
  const QString cost = cashup::CostReport(c).Prepare().Text();
  for (const char* expected : {"Inventory Cost Report", "Inventory Total", "Stock Holding", "On Consignment",
                               "BOM - Raw Material", "Selling Total Incl VAT", "Report is based on: cost price", "23.00"})
    EXPECT_TRUE(cost.contains(expected)) << expected;
}

}  // namespace
