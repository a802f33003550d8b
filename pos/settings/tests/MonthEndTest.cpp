// The month-end totals view on a real store: captures, the audit grid of replaced rows, Refresh and its
// question, and the view's look.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/MonthEndU.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Fixing the time in June 2026 makes June the month being captured and May the month before it. It
// also gives the post date an exact expected text, "12/06/2026 17:45".
const QDateTime kNow(QDate(2026, 6, 12), QTime(17, 45));

// The books' month-end valuation as it leaves the table: the month's rows replaced, one new row written.
class MonthEndMain : public TMainForm {
public:
  // Counts the captures and is added into the amounts, so the first capture stores 201 received
  // and the second 202, and a test can tell which row it is looking at.
  int Runs = 0;
  bool DoMonthEND(const QDateTime& pDate) override {
    ++Runs;
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    // Captures are matched by the first day of their month: 12 June becomes 2026-06-01, so any two
    // June captures share one DMONTH.
    const QDate month(pDate.date().year(), pDate.date().month(), 1);
    // Must run before the insert; the other way round the new row would be marked as replaced too.
    // On a month's first capture it matches no row.
    ExecSql(db, "update MONTHLYBALANCE set UPDATED = true where DMONTH = ?", {month});
    ExecSql(db,
            "insert into MONTHLYBALANCE (POSTDATE, DMONTH, UPDATED, CALCOBALANCE, GOODSRECEIVED, STOCKSOLD, "
            "CALCCBALANCE, DIFFERENCE, ACTOBALANCE, ACTCBALANCE, ACTUALDIFF) values (?, ?, false, 1000, ?, 300, ?, "
            "5, 990, ?, 0)",
            {pDate, month, 200 + Runs, 900 + Runs, 895 + Runs});
    return true;
  }
};

class MonthEndTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Db->MainTransaction.StartTransaction();
    Main = std::make_unique<MonthEndMain>();
    MainForm = Main.get();
    // Last month's capture, in force.
    ExecSql(Sql(), "insert into MONTHLYBALANCE (POSTDATE, DMONTH, UPDATED, CALCOBALANCE, CALCCBALANCE) "
                   "values ('2026-05-31 23:00', '2026-05-01', false, 800, 1000)");
  }
  // The global pointer is cleared before its object is destroyed, so it never dangles, and the
  // real clock is restored for the tests that follow.
  void TearDown() override {
    MainForm = nullptr;
    Main.reset();
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Reads one column from top to bottom as displayed text. Each cell must hold an item, because
  // item() returns null for an unset one.
  static QStringList Column(const QTableWidget* grid, int col) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, col)->text();
    return out;
  }
  std::unique_ptr<MonthEndMain> Main;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(MonthEndTest, SavingTwiceInAMonthMovesTheFirstCaptureToTheAuditGrid) {
  TMonthEndTotalsForm form;
  EXPECT_EQ(form.DBGrid1->rowCount(), 0) << "empty until the first Refresh or Save";
  EXPECT_EQ(form.DBGrid1->horizontalHeaderItem(2)->text(), "Opeing Balance");
  EXPECT_EQ(form.DBGrid1->horizontalHeaderItem(6)->text(), "Diff between In Stock and Closing Balance");

  // The message is scripted before the call that raises it, as the answer must be waiting when the
  // dialog opens.
  Dialogs->ExpectMessage("Totals has been saved.");
  form.Savemonthendtotals1Click();
  Dialogs->ExpectMessage("Totals has been saved.");
  form.Savemonthendtotals1Click();
  EXPECT_EQ(Main->Runs, 2);

  // Newest first: the second capture of June, then May; the first June capture is replaced.
  EXPECT_EQ(Column(form.DBGrid1, 1), (QStringList{"June 2026", "May 2026"}));
  // June shows 200 + 2 from the second run. May was inserted without a GOODSRECEIVED value, and
  // that null is displayed as 0.00.
  EXPECT_EQ(Column(form.DBGrid1, 3), (QStringList{"202.00", "0.00"}));
  EXPECT_EQ(Column(form.DBGrid1, 5), (QStringList{"902.00", "1000.00"}));
  EXPECT_EQ(Column(form.DBGrid2, 1), QStringList{"June 2026"});
  // 200 + 1, so the row moved here is the first capture and not the second.
  EXPECT_EQ(Column(form.DBGrid2, 3), QStringList{"201.00"});
  EXPECT_EQ(Column(form.DBGrid1, 0).first(), "12/06/2026 17:45");
  // The grids show the stored rows.
  QSqlQuery q = ExecSql(Sql(), "select count(*) from MONTHLYBALANCE where UPDATED = true");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), form.DBGrid2->rowCount());
}

TEST_F(MonthEndTest, RefreshAsksFirstAndNoKeepsTheGrids) {
  TMonthEndTotalsForm form;
  Dialogs->ExpectMessage("Refresh data now?", platform::mrYes);
  form.Refresh1Click();
  EXPECT_EQ(Column(form.DBGrid1, 1), QStringList{"May 2026"});

  // Written straight to the table, so the form can learn of it only by reading again.
  ExecSql(Sql(), "insert into MONTHLYBALANCE (POSTDATE, DMONTH, UPDATED) values ('2026-06-01', '2026-06-01', false)");
  Dialogs->ExpectMessage("Refresh data now?", platform::mrNo);
  form.Refresh1Click();
  EXPECT_EQ(Column(form.DBGrid1, 1), QStringList{"May 2026"});
  // Answering yes now brings June in, which shows that the row was there before and that only the
  // "no" kept it out.
  Dialogs->ExpectMessage("Refresh data now?", platform::mrYes);
  form.Refresh1Click();
  EXPECT_EQ(Column(form.DBGrid1, 1), (QStringList{"June 2026", "May 2026"}));
}

TEST_F(MonthEndTest, AditTrailTogglesTheAuditGridAndItsCaption) {
  TMonthEndTotalsForm form;
  // A child widget reports isVisible() as false while its window is hidden, so without this the
  // checks after the first toggle would fail.
  form.show();
  EXPECT_FALSE(form.DBGrid2->isVisible());
  EXPECT_FALSE(form.AuditCaption->isVisible());
  form.AditTrail1Click();
  EXPECT_TRUE(form.DBGrid2->isVisible());
  EXPECT_TRUE(form.AuditCaption->isVisible());
  EXPECT_EQ(form.AuditCaption->text(), " Audit trail - entries that have been replaced");
  form.AditTrail1Click();
  EXPECT_FALSE(form.DBGrid2->isVisible());
  EXPECT_FALSE(form.AuditCaption->isVisible());
}

// The books' own valuation: the month's opening holding, the stock received less the credit notes, the
// cost of what was sold, and the stock in hand now; a second capture replaces the first.
TEST_F(MonthEndTest, TheBooksCaptureTheMonthsStockMovementAtCost) {
  MainForm = nullptr;
  TMainForm plain;
  MainForm = &plain;
  // The holding captured on the evening of 31 May is what June opens with: 1000.
  ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (1, 1000, '2026-05-31 20:00')");
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, CREDITNOTE, EXPENSECATID, DATERECEIVED, TOTAL, VAT) "
                 "values (1, 'S-1', 'no', 0, '2026-06-03 10:00', 200, 30)");
  // The credit note is taken off the receipt: 200 - 50 = 150. The VAT columns do not enter the
  // expected figure.
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, CREDITNOTE, EXPENSECATID, DATERECEIVED, TOTAL, VAT) "
                 "values (2, 'CN-1', 'yes', 0, '2026-06-04 10:00', 50, 7.5)");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Taken from the same form that makes the capture, so the checks below hold whatever stock the
  // store contains.
  const platform::Currency inStock = plain.CostSellingInStock("RETAILPRICE").Tot_Cost;
  TMonthEndTotalsForm form;
  Dialogs->ExpectMessage("Totals has been saved.").ExpectMessage("Totals has been saved.");
  form.Savemonthendtotals1Click();
  form.Savemonthendtotals1Click();
  const auto money = [](const QVariant& v) { return platform::Currency::FromVariant(v); };
  // A null UPDATED counts as not replaced, so a row without the flag would also be found here.
  QSqlQuery q = ExecSql(Sql(), "select DMONTH, CALCOBALANCE, GOODSRECEIVED, STOCKSOLD, CALCCBALANCE, ACTOBALANCE, "
                               "ACTCBALANCE, DIFFERENCE, ACTUALDIFF, POSTDATE from MONTHLYBALANCE "
                               "where coalesce(UPDATED, false) = false and DMONTH = '2026-06-01'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(money(q.value(1)), platform::Currency(1000));
  EXPECT_EQ(money(q.value(2)), platform::Currency(150));
  EXPECT_EQ(money(q.value(3)), platform::Currency());
  // Opening plus received less sold: 1000 + 150 - 0 = 1150.
  EXPECT_EQ(money(q.value(4)), platform::Currency(1150));
  EXPECT_EQ(money(q.value(5)), platform::Currency(1000));
  EXPECT_EQ(money(q.value(6)), inStock);
  // The stock in hand less the calculated closing balance; the next check takes off the opening
  // balance instead.
  EXPECT_EQ(money(q.value(7)), inStock - platform::Currency(1150));
  EXPECT_EQ(money(q.value(8)), inStock - platform::Currency(1000));
  EXPECT_EQ(q.value(9).toDateTime(), kNow);
  // A second row here would mean that the first June capture was left in force.
  EXPECT_FALSE(q.next());
  QSqlQuery replaced = ExecSql(Sql(), "select count(*) from MONTHLYBALANCE where UPDATED = true");
  ASSERT_TRUE(replaced.next());
  EXPECT_EQ(replaced.value(0).toInt(), 1) << "the first capture of June, not May's";
  EXPECT_EQ(form.DBGrid1->rowCount(), 2);
  // The local form is about to go out of scope, so the global returns to the fixture's object.
  MainForm = Main.get();
}

TEST_F(MonthEndTest, FitsEveryTillDisplay) {
  TMonthEndTotalsForm form;
  Dialogs->ExpectMessage("Totals has been saved.");
  form.Savemonthendtotals1Click();
  // Opens the audit grid and its caption, so the fit is measured with both grids taking up room.
  form.AditTrail1Click();
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form.hide();
    form.setScreen(screen);
    form.setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
    form.show();
    // Lets the pending show and resize events run, so the layout is settled before it is measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "MonthEndTotals-1024x768");
  }
}

}  // namespace
