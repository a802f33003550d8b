// The items-sold screen's break-down and stock views on a month of purchases and sales: each command's
// view, columns, heading and summary panel, the period search that re-runs the break-down, the way back
// to the items list, and the start-up timer that runs an opener's report for the current month once.
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/BreakdownFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace breakdown;

// Drives a real TAnalizeProductForm over the fixture's rows and reads the outcome from its public
// widgets and members. A test gets its form from Open(), which fixes the period, and passes a
// command to Run(), which waits until the form's read is over; only then are Rows, the grid
// columns and the summary fields compared. The timer test skips Open(), because there the form has
// to find its period from the clock, and the last test meets the form only inside a dialog
// handler.
class AnalizeProductBreakdownTest : public BreakdownTest {
protected:
  void SetUp() override {
    BreakdownTest::SetUp();
    Form->The_UserID = backoffice::kHolder;
  }
  // The fixed clock is static and outlives a test, so it is reset here, which also covers a test
  // that stops early at a failed ASSERT.
  void TearDown() override {
    platform::Clock::Reset();
    BreakdownTest::TearDown();
  }
  // No report flag is set before show(), so the start-up timer loads nothing and the test's own
  // command is the first to fill the list. ShowPeriod() brings the date fields in line with the
  // two dates assigned by hand.
  std::unique_ptr<TAnalizeProductForm> Open() {
    auto f = std::make_unique<TAnalizeProductForm>();
    f->resize(1024, 768);
    f->show();
    f->StartDate = kStart;
    f->EndDate = kEnd;
    f->ShowPeriod();
    return f;
  }
  // The command only starts the read; the rows are complete once Busy() turns false. After a
  // timeout ASSERT_TRUE leaves just this helper, so the caller's checks still run and may fail as
  // well.
  static void Run(TAnalizeProductForm& f, const std::function<void()>& command) {
    command();
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  }
  // The texts are compared as shown, decimals and % sign included, in the order of the expected
  // lists. With 64.13 excl and 33.00 cost the profit is 31.13 and the GP% 31.13 / 64.13 = 48.54%.
  static QStringList Summary(const TAnalizeProductForm& f) {
    return {f.SoldInclE->text(), f.edtDiscount->text(), f.SoldExclE->text(), f.CostEdit->text(),
            f.SoldGPEdit->text(), f.ProfitEdit->text(), f.PSoldEdit->text()};
  }
  static QStringList Captions(const TAnalizeProductForm& f) {
    QStringList out;
    for (const TColumn& c : f.DBGrid1->Columns) out << c.Caption;
    return out;
  }
};

// These follow the label columns in views 5 and 16: one label when grouped, two in the detail.
// Whole lists are compared, so the order counts.
const QStringList kFigures = {"GRV Qty",    "Items Sold", "Weight",      "Qty Diff", "Total GRV",
                              "Total Sold", "GRV - Sold", "Avg Selling", "Retail",   "Retail Excl",
                              "Cost",       "GP",         "GP%"};

TEST_F(AnalizeProductBreakdownTest, EachCommandShowsItsViewColumnsHeadingAndPanel) {
  auto f = Open();
  const QStringList empty{"", "", "", "", "", "", ""};
  // Rows of -1 and an empty Columns or Summary list mean "not checked". The list named empty holds
  // seven blank texts, so its cases do check that the summary fields are blank.
  const struct {
    const char* Name;
    std::function<void(TAnalizeProductForm&)> Command;
    int View;
    const char* Title;
    int Rows;
    QStringList Columns;
    bool Panel;
    QStringList Summary;  // incl, discount, excl, cost, GP%, profit, item count
  } cases[] = {
      {"toolbar grouped by category", [](TAnalizeProductForm& f) { f.GroupedCategoryBtn->click(); }, 5,
       "Grouped: categories", 6, QStringList{"Category"} + kFigures, true,
       {"73.00", "10.00", "64.13", "33.00", "48.54%", "31.13", "7"}},
      {"toolbar detail", [](TAnalizeProductForm& f) { f.CategoryDetailBtn->click(); }, 16, "Grouped: detail", 8,
       QStringList{"Category", "Product"} + kFigures, true,
       {"73.00", "10.00", "64.13", "33.00", "48.54%", "31.13", "7"}},
      {"purchase grouped", [](TAnalizeProductForm& f) { f.Purchasegrouped1->trigger(); }, 5,
       "Grouped: categories_grv", 3, QStringList{"Category"} + kFigures, true,
       {"0.00", "10.00", "0.00", "0.00", "0%", "0.00", "0"}},
      {"food and beverage", [](TAnalizeProductForm& f) { f.GroupedFoodandBeverage1->trigger(); }, 5,
       "Grouped: categories_Grouped", 3, QStringList{"Category"} + kFigures, true,
       // The promotion's group is not named "Promotion": its item counts.
       {"68.00", "10.00", "59.13", "33.00", "44.19%", "26.13", "7"}},
      {"movement button", [](TAnalizeProductForm& f) { f.AdvGlowButton7->click(); }, 12, "Qty Sold: Incl Modifiers",
       -1,
       {"Category", "Origin", "Product Name", "Items Sold", "Unit Cost", "Cost Items Moved", "In Stock"}, false,
       empty},
      {"modifiers only", [](TAnalizeProductForm& f) { f.ModifiersOnly1->trigger(); }, 12,
       "Qty Sold: Only Via Modifiers", 3, {"Parent Count", "Parent", "Product", "Consumed", "Category"}, false,
       empty},
      {"stock audit", [](TAnalizeProductForm& f) { f.StockAudit1->trigger(); }, 13, "Qty Sold: product audit", 19,
       {"Item", "Type", "Reference", "Date", "Quantiy", "Amount"}, false, empty},
      {"items sold again", [](TAnalizeProductForm& f) { f.ItemsSoldBtn->click(); }, 1, "Sold incl credits", -1,
       {}, true, {}},
  };
  // One form goes through the cases in this order, so each command must also replace the view,
  // columns and panel of the one before. The checks after the loop need the items list to come
  // right after the stock audit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Run(*f, [&] { c.Command(*f); });
    EXPECT_EQ(f->ViewInteger, c.View);
    EXPECT_EQ(f->Label32->text(), c.Title);
    if (c.Rows >= 0) {
      EXPECT_EQ(f->Rows.RecordCount(), c.Rows);
    }
    if (!c.Columns.isEmpty()) {
      EXPECT_EQ(Captions(*f), c.Columns);
    }
    EXPECT_EQ(f->ProdPanel->isVisible(), c.Panel);
    if (!c.Summary.isEmpty()) {
      EXPECT_EQ(Summary(*f), c.Summary);
    }
    if (c.View == 16) {
      // The product column is the screen's label column.
      EXPECT_EQ(f->DBGrid1->Columns.value(1).FieldName, f->fProductName);
      testsupport::Screenshot(*f, "items-sold-category-breakdown");
    }
  }
  // The list after the audit labels its rows by the audit's item column, the product name.
  EXPECT_EQ(f->fProductName, "ProductName");
  const int label = f->Rows.FieldIndex(f->DBGrid1->Columns.value(0).FieldName);
  ASSERT_GE(label, 0);
  QStringList names;
  for (int r = 0; r < f->Rows.RecordCount(); ++r) names << f->Rows.Value(r, label).toString();
  EXPECT_TRUE(names.contains("COLA")) << names.join(',').toStdString();
}

TEST_F(AnalizeProductBreakdownTest, DateSearchInTheBreakdownViewRunsThePurchaseDetail) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  // May yields no rows, so the three rows found later can only come from the period that the
  // picker hands over.
  f->StartDate = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
  f->EndDate = QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59));
  Run(*f, [&] { f->ViewAll1->trigger(); });
  EXPECT_EQ(f->Rows.RecordCount(), 0);
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    picker.StartDate = kStart;
    picker.EndDate = kEnd;
    return platform::mrOk;
  });
  Run(*f, [&] { f->DateSearchBtn->click(); });
  EXPECT_EQ(f->Label32->text(), "Grouped: detail_grv");
  EXPECT_EQ(f->ViewInteger, 16);
  EXPECT_EQ(f->Rows.RecordCount(), 3);
  EXPECT_EQ(f->StartEdit->text(), "01 Apr 2026");
}

TEST_F(AnalizeProductBreakdownTest, TheStartUpTimerRunsTheOpenersReportForTheMonthOnce) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
  const struct {
    const char* Name;
    bool Department, Items;
    const char* Title;
  } cases[] = {
      {"department report", true, false, "Grouped: detail_grv"},
      {"items sold", false, true, "Sold incl credits"},
      {"no report", false, false, "Products sold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAnalizeProductForm f;
    // Both flags are set before show(), since showing the form starts the timer that acts on them.
    f.ShowDepartmentReport = c.Department;
    f.ShowItemsSold = c.Items;
    f.show();
    EXPECT_TRUE(f.tmShowReports->isActive());
    // Waiting for Busy() alone could pass at once, because no read has begun before the timer
    // fires.
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.tmShowReports->isActive() && !f.Busy(); }));
    EXPECT_EQ(f.Label32->text(), c.Title);
    if (c.Department || c.Items) {
      EXPECT_EQ(f.StartDate, kStart);
      EXPECT_EQ(f.EndDate, kEnd);
      EXPECT_EQ(f.EndEdit->text(), "30 Apr 2026");
      EXPECT_GT(f.Rows.RecordCount(), 0);
    } else {
      EXPECT_EQ(f.Rows.RecordCount(), 0);
    }
    // One shot: nothing runs again by itself.
    EXPECT_FALSE(f.tmShowReports->isActive());
  }
}

TEST_F(AnalizeProductBreakdownTest, TheHomeScreensDepartmentSalesOpensTheScreenOnTheDepartmentReport) {
  testsupport::ScopedDialogs dialogs;
  bool department = false;
  // The flag is copied inside the handler, where the form is at hand. It starts as false, so a
  // dialog that never opens fails the test too.
  dialogs->ExpectModal("TAnalizeProductForm", [&department](platform::Form& w) {
    department = dynamic_cast<TAnalizeProductForm&>(w).ShowDepartmentReport;
    return platform::mrCancel;
  });
  analysis::ShowDepartmentSales();
  EXPECT_TRUE(department);
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
