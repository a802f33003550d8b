// The balance sheet and the profit and loss statement on a server that goes away: each says so, keeps what
// it showed, and works again once the server is back.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/IncomeU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/staff/TotalWageU.h"

namespace {

// Each test shows a filled form first, then kills the server and repeats the action, so only that
// second read meets the lost connection. The server belongs to one test, so killing it leaves the
// other tests alone.
class BalanceSheetServerTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    Server = MoveToPrivateServer();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    // The clock was fixed for the whole process, so without this later tests would still run on 20
    // April 2026.
    platform::Clock::Reset();
    BookTest::TearDown();
    Server.reset();
  }
  static QStringList Column(QTableWidget* grid, int column) {
    QStringList cells;
    // A cell without an item reads as "", so the list has one entry per row and comparing two
    // lists also compares the row counts.
    for (int r = 0; r < grid->rowCount(); ++r) cells << (grid->item(r, column) ? grid->item(r, column)->text() : "");
    return cells;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BalanceSheetServerTest, ACalculationOnALostServerSaysSoAndKeepsTheSheet) {
  TPeticashTableForm f;
  f.show();
  QCoreApplication::processEvents();
  // The index counts from 0, so 2 is March.
  f.cbMonth->setCurrentIndex(2);
  f.YearEdit->setValue(2026);
  f.Button5->click();
  const QStringList shown = Column(f.sgBalanceSheet, 2);
  // An empty grid would also stay unchanged after the failure and prove nothing.
  ASSERT_GT(shown.size(), 20);
  EXPECT_TRUE(shown.contains("49.50")) << "VAT output of the fixture's sales and income";
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The books could not be read");
    // Another year makes a sheet that was worked out again differ from the kept one.
    f.YearEdit->setValue(2027);
    f.Button5->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Column(f.sgBalanceSheet, 2), shown);
  EXPECT_EQ(f.gBalanceSheet.size(), 10);
  EXPECT_TRUE(f.Label16->text().startsWith("2027")) << "the captions show the new periods at once";
}

TEST_F(BalanceSheetServerTest, ARefreshOnALostServerSaysSoAndKeepsTheStatement) {
  Form->Write_FinYear(2026);
  Form->Write_FinMonth(1);
  TIncomeStatmentForm f;
  f.show();
  QCoreApplication::processEvents();
  const QStringList shown = Column(f.IncomeGrid, 3);
  // Row 0 holds the month heading, which ties the kept column to the period written above.
  ASSERT_EQ(shown.value(0), "Mar 26");
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The profit and loss statement could not be worked out");
    f.Refresh1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Column(f.IncomeGrid, 3), shown);
}

TEST_F(BalanceSheetServerTest, TodaysWagesOnALostServerSayItAndListNothing) {
  TIncomeStatmentForm f;
  f.show();
  QCoreApplication::processEvents();
  Server->Kill();
  // Neither start value matches the checks at the end, so they fail if the window never opens.
  int rows = -1;
  QString total;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TTotalWageForm", [&](platform::Form& w) {
      auto& wages = dynamic_cast<TTotalWageForm&>(w);
      wages.show();
      rows = wages.DBGrid1->rowCount();
      total = wages.TotalLabel->text();
      return platform::mrClose;
    });
    dialogs->ExpectMessage("The wages paid could not be read");
    f.Wages1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(total, "0.00");
}

}  // namespace
