// The items-sold screen's hourly view with its report preview, the per-drawer view, the opener that asks
// for the month's hourly report and a close, the consignment statement's preview and the split dialog.
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/ClientSplitU.h"
#include "pos/analysis/tests/HourlySalesFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace hourly;

// Drives the items-sold screen over the two days of the fixture and checks what its grid, panel
// and reports show. Commands start work that may still be running when they return, so a test
// waits until the screen is no longer busy before it reads results. Modal windows are answered by
// handlers that must be queued before the command that opens them. Expected figures come from the
// fixture's few sales, with credit notes counted as negative and open or voided lines left out.
class HourlySalesFormTest : public HourlySalesTest {
protected:
  // Undoes the fixed date set by the opener test, so that it cannot carry over into a later test.
  void TearDown() override {
    platform::Clock::Reset();
    HourlySalesTest::TearDown();
  }
  // The period is set after the screen is shown, replacing whatever dates it had, and ShowPeriod
  // then brings the display in line with it.
  std::unique_ptr<TAnalizeProductForm> Open() {
    auto f = std::make_unique<TAnalizeProductForm>();
    f->show();
    f->StartDate = Start();
    f->EndDate = End();
    f->ShowPeriod();
    return f;
  }
  // A timeout here ends only this helper, not the calling test, whose later checks still run.
  static void Run(TAnalizeProductForm& f, const std::function<void()>& command) {
    command();
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  }
  // Finds the caption by position: the box must lie directly in the panel's layout with its label
  // as the item just before it.
  static QString Caption(TAnalizeProductForm& f, QLineEdit* box) {
    QLayout* row = f.ProdPanel->layout();
    return qobject_cast<QLabel*>(row->itemAt(row->indexOf(box) - 1)->widget())->text();
  }
  static QStringList Column(const TAnalizeProductForm& f, const char* field) {
    QStringList out;
    const int c = f.Rows.FieldIndex(field);
    for (int r = 0; r < f.Rows.RecordCount(); ++r) out << f.Rows.Value(r, c).toString();
    return out;
  }
};

TEST_F(HourlySalesFormTest, SoldPerHourPreviewsTheReportAndFillsGridAndPanel) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  bool previewed = false;
  dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form&) {
    previewed = true;
    return platform::mrOk;
  });
  Run(*f, [&] { f->SoldPerHourBtn->click(); });
  EXPECT_TRUE(previewed);
  EXPECT_EQ(f->ViewInteger, 15);
  // Hour 10 takes 20 + 30 + 10 = 60 of the 110 in total, which is the 54.55 per cent looked for
  // here.
  const QString report = f->LastReport().Text();
  for (const char* t : {"Hourly Sales", "From: 14 Apr 2026  To: 15 Apr 2026", "54.55", "100.00"})
    EXPECT_TRUE(report.contains(t)) << t;
  EXPECT_EQ(Column(*f, "PRODUCTNAME"), QStringList({"COLA", "PIE", "PIE", "COLA"}));
  EXPECT_EQ(f->DBGrid1->Columns.first().Caption, "Hour");
  // The hourly view reuses the panel's boxes under other captions. Four sales count, the credit
  // note among them, and the items are 2 + 1 + 1 + 2 - 1 = 5. The basket is therefore 110 / 4 =
  // 27.50 and the average item 110 / 5 = 22.00.
  const QStringList panel{f->SoldInclE->text(), f->edtDiscount->text(), f->SoldExclE->text(), f->CostEdit->text(),
                          f->PSoldEdit->text(), Caption(*f, f->edtDiscount), f->SoldExclL->text(), f->CostL->text(),
                          Caption(*f, f->SoldGPEdit), f->ProfitL->text()};
  EXPECT_EQ(panel, QStringList({"110.00", "4.00", "27.50", "22.00", "5.00", "Cust", "Basket", "Avg Item Val", "", ""}));

  // A new period keeps the hourly view: the first day alone.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    picker.StartDate = QDateTime(kDay1, QTime(0, 0));
    picker.EndDate = QDateTime(kDay1, QTime(23, 59, 59));
    return platform::mrOk;
  });
  // Choosing a period runs the hourly report again, so a second preview follows the date picker.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  Run(*f, [&] { f->DateSearchBtn->click(); });
  EXPECT_EQ(f->ViewInteger, 15);
  EXPECT_EQ(f->SoldInclE->text(), "110.00");
  // The second day nets to 10 - 10 = 0, so the total stays at 110.00 and cannot show that the
  // period changed. The missing COLA row of hour 14 does.
  EXPECT_EQ(Column(*f, "PRODUCTNAME"), QStringList({"COLA", "PIE", "PIE"}));

  // The per-drawer view of both days: its own columns, and no excl, cost or profit figures.
  f->StartDate = Start();
  f->EndDate = End();
  Run(*f, [&] { f->PerCashDrawer1->trigger(); });
  EXPECT_EQ(f->ViewInteger, 13);
  EXPECT_EQ(f->Label32->text(), "Grouped Per Cash Drawer");
  // Drawer 2 took 10 and gave back 10, yet it keeps its row; drawer 1 holds the whole 50 + 60 =
  // 110.
  EXPECT_EQ(Column(*f, "CASHDRAWER"), QStringList({"Drawer:1", "Drawer:2"}));
  const QStringList drawers{f->SoldInclE->text(), f->SoldExclE->text(), f->CostEdit->text(), f->ProfitEdit->text(),
                            f->PSoldEdit->text(), f->SoldGPEdit->text(), Caption(*f, f->edtDiscount)};
  EXPECT_EQ(drawers, QStringList({"110.00", "0.00", "0.00", "0.00", "0", "0%", "Inv Disc"}));
}

TEST_F(HourlySalesFormTest, AnOpenerAsksForTheMonthsReportAndAClose) {
  struct RCase {
    const char* Name;
    QDate Today;
    bool Previewed;
    bool StaysOpen;
  };
  // The fixture's month, then a month without sales: nothing is shown and the screen stays open.
  const QList<RCase> cases = {{"April", QDate(2026, 4, 20), true, false}, {"June", QDate(2026, 6, 3), false, true}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The opener takes its month from this clock, so the date must be fixed before the call.
    platform::Clock::SetFixed(QDateTime(c.Today, QTime(9, 0)));
    testsupport::ScopedDialogs dialogs;
    bool previewed = false, open = false;
    QDateTime start, end;
    dialogs->ExpectModal("TAnalizeProductForm", [&](platform::Form& form) {
      auto& f = static_cast<TAnalizeProductForm&>(form);
      f.show();
      // The report runs once the screen is up; a month without turnover leaves it be.
      testsupport::WaitFor([&] { return !f.isVisible() || f.ViewInteger == 15; }, c.StaysOpen ? 1500 : 20000);
      // The view number alone does not show that the work is finished, so the busy state is waited
      // for as well.
      testsupport::WaitFor([&] { return !f.Busy(); });
      // Visibility has to be read before the close below, which would hide the screen in either
      // case.
      open = f.isVisible();
      start = f.StartDate;
      end = f.EndDate;
      f.close();
      return platform::mrOk;
    });
    // Queued after the screen's own handler, because the preview opens while that handler is still
    // waiting.
    if (c.Previewed)
      dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form&) {
        previewed = true;
        return platform::mrOk;
      });
    analysis::ShowSoldPerHour(nullptr, true);
    EXPECT_EQ(previewed, c.Previewed);
    EXPECT_EQ(open, c.StaysOpen);
    EXPECT_EQ(start, QDateTime(QDate(c.Today.year(), c.Today.month(), 1), QTime(0, 0)));
    // The last day is found by going one month on from the first and one day back, which gives 30
    // April and 30 June. Only the date is compared, not the time.
    EXPECT_EQ(end.date(), QDate(c.Today.year(), c.Today.month(), 1).addMonths(1).addDays(-1));
  }
}

TEST_F(HourlySalesFormTest, TheDailyMailGetsAPdfOnlyForAPeriodWithTurnover) {
  TAnalizeProductForm f;
  f.StartDate = Start();
  f.EndDate = End();
  const QString file = Home.Path("HourlySales.pdf");
  f.SendSoldPerHourReport(QString());
  // There is no waiting here: the file has to exist as soon as the call returns.
  f.SendSoldPerHourReport(file);
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_TRUE(testsupport::PdfText(file).contains("Hourly Sales"));
  const QString none = Home.Path("None.pdf");
  // Both ends are the same midnight in a month without sales, so there is no turnover to report.
  f.StartDate = f.EndDate = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
  f.SendSoldPerHourReport(none);
  EXPECT_FALSE(QFile::exists(none));
}

TEST_F(HourlySalesFormTest, TheCommissionStatementPreview) {
  auto f = Open();
  {
    // The inner block ends this set of scripted dialogs before the next one is created.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please select a supplier");
    f->CommissionPreview1->trigger();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->ProductsPage);
    f->SuppBox->hidePopup();
  }
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f->SuppBox->setCurrentIndex(f->SuppBox->findData(kFizz));
  Run(*f, [&] { f->CommissionPreview1->trigger(); });
  const QString text = f->LastReport().Text();
  // Only COLA belongs to this supplier: 2 + 1 - 1 = 2 items for 20 + 10 - 10 = 20.00. At 20 per
  // cent the commission is 4.00, which leaves 16.00.
  for (const char* t : {"Commission Statement", "Fizz Ltd", "1 Main Road", "From: 14 Apr 2026  To: 15 Apr 2026",
                        "Total Sold: 20.00", "Commission: 4.00", "Total after commission: 16.00", "Items Sold: 2.00",
                        "Commission: 20 %", "COLA"})
    EXPECT_TRUE(text.contains(t)) << t << "\n" << text.toStdString();
}

TEST_F(HourlySalesFormTest, TheSplitDialogOfTheChosenCategory) {
  // The extra sales are committed before the screen opens and the dialog runs its queries.
  AddSplitSales();
  auto f = Open();
  f->gCategory = "FOOD";
  testsupport::ScopedDialogs dialogs;
  QStringList counts;
  QString total;
  dialogs->ExpectModal("TClientSplitForm", [&](platform::Form& form) {
    auto& split = static_cast<TClientSplitForm&>(form);
    QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
    if (screen) split.setScreen(screen);
    split.show();
    // The counts and the layout are read only after the queries have ended and pending events have
    // been handled.
    testsupport::WaitFor([&] { return !split.Busy(); });
    QCoreApplication::processEvents();
    for (const TClientDataSet& q : split.Queries) counts << q.Value(0, 0).toString();
    total = split.Label6->text();
    EXPECT_EQ(testsupport::CheckFits(split), QStringList());
    testsupport::Screenshot(split, "discount-claim-split");
    return platform::mrOk;
  });
  f->Viewsplit1->trigger();
  // Sale 101 has a client and no discount (1), 106 a client and a full discount (4), and 105 a
  // full discount without a client (2). The remaining group is empty, because the credit note 107
  // and the current-period sale 201 are not counted, so the total is 1 + 4 + 2 = 7.
  EXPECT_EQ(counts, QStringList({"1", "4", "", "2"}));
  EXPECT_EQ(total, "7");
}

}  // namespace
