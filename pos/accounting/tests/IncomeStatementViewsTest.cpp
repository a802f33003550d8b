// The profit and loss screen's View menu on a fixture store: today's wage payments and discounts with their
// totals, the cash-up totals of the shift behind access right 5, and the register and items-sold screens.
#include <functional>

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/IncomeU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/sales/TotalDiscountU.h"
#include "pos/staff/TotalWageU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using backoffice::kBoss;
using backoffice::kHolder;
using backoffice::kNobody;

const QDate kToday(2026, 4, 20);

QDateTime At(const QDate& day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute)); }

class IncomeStatementViewsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(At(kToday, 10));
    Form->The_UserID = kHolder;
    Form->Write_FinYear(2026);
    Form->Write_FinMonth(1);
    const QSqlDatabase db = Sql();
    ExecSql(db, "update USERS set FIRSTNAME = 'Ann', LASTNAME = 'Holder' where USERID = ?", {kHolder});
    ExecSql(db, "update USERS set FIRSTNAME = 'Bob', LASTNAME = 'Boss' where USERID = ?", {kBoss});
    const struct {
      int user;
      QDateTime at;
      const char* amount;
    } wages[] = {
        {kBoss, At(kToday, 17, 30), "250.50"},
        {kHolder, At(kToday, 0), "500"},
        {99, At(kToday, 23, 59), "10"},                // a user since removed
        {kHolder, At(kToday.addDays(-1), 23, 59), "999"},  // yesterday
        {kHolder, At(kToday.addDays(1), 0), "888"},        // tomorrow
    };
    for (const auto& w : wages)
      ExecSql(db, "insert into PAYED (USERID, PAYDATE, AMOUNT) values (?, ?, ?)", {w.user, w.at, w.amount});
    const struct {
      const char* table;
      int id;
      QDateTime at;
      const char *comment, *total, *discounted;
    } sales[] = {
        {"OPENTABEL", 501, At(kToday, 9), "closed", "90", "10"},
        {"OPENTABLETEMP", 502, At(kToday, 18), "closed", "45", "5.25"},       // late in the day
        {"OPENTABEL", 503, At(kToday.addDays(-1), 18), "closed", "80", "20"},  // yesterday
        {"OPENTABLETEMP", 504, At(kToday, 11), "Void", "70", "30"},           // voided
    };
    for (const auto& s : sales) {
      ExecSql(db,
              QString("insert into %1 (OPENTABLEID, TABLENUMBER, INVDATESTAMP, OPENTABLEDATE, COMMENT, TOTAL, "
                      "DISCOUNTED, USERID) values (?, 'T1', ?, ?, ?, ?, ?, ?)")
                  .arg(s.table),
              {s.id, s.at, s.at.date(), s.comment, s.total, s.discounted, kHolder});
      ExecSql(db,
              "insert into GIVEDISCOUNT (GIVEDISCOUNTID, USERID, OPENTABLEID, REASON, STAFFDISCOUNT) "
              "values (-1, ?, ?, 'Regular', null)",
              {kBoss, s.id});
    }
    Commit();
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  static QStringList Row(QTableWidget* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(row, c) ? grid->item(row, c)->text() : "");
    return cells;
  }
};

TEST_F(IncomeStatementViewsTest, WagesListTodaysPaymentsInTimeOrderWithTheirTotal) {
  TIncomeStatmentForm f;
  f.show();
  QStringList names, title;
  QString total, panel;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TTotalWageForm", [&](platform::Form& w) {
      auto& wages = dynamic_cast<TTotalWageForm&>(w);
      wages.show();
      EXPECT_EQ(wages.windowTitle(), "Wages Paid");
      EXPECT_EQ(wages.StartDate, At(kToday, 0));
      EXPECT_EQ(wages.EndDate, QDateTime(kToday, QTime(23, 59, 59, 999)));
      for (int r = 0; r < wages.DBGrid1->rowCount(); ++r) {
        const QStringList row = Row(wages.DBGrid1, r);
        names << row.value(1) + " " + row.value(2) + " " + row.value(3);
      }
      total = wages.TotalLabel->text();
      panel = wages.Panel1->text();
      return platform::mrClose;
    });
    f.Wages1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // Midnight to the last minute of the day; the removed user's payment is listed and counted without a name.
  EXPECT_EQ(names, QStringList({"Ann Holder 500.00", "Bob Boss 250.50", "  10.00"}));
  EXPECT_EQ(total, "760.50");
  EXPECT_EQ(panel, "Wages paid: 760.50  Date: Mon 20 Apr 26 to Mon 20 Apr 26");
}

TEST_F(IncomeStatementViewsTest, WagesOfAnotherPeriodAndTheWindowFitsEveryDisplay) {
  TTotalWageForm wages;
  wages.StartDate = At(kToday.addDays(-1), 0);
  wages.EndDate = QDateTime(kToday.addDays(1), QTime(23, 59, 59, 999));
  testsupport::ShowOnEveryDisplay(wages, QSize(800, 560), "wages-paid");
  EXPECT_EQ(wages.DBGrid1->rowCount(), 5);
  EXPECT_EQ(wages.TotalLabel->text(), "2647.50") << "500 + 250.50 + 10 + 999 + 888";
}

TEST_F(IncomeStatementViewsTest, DiscountsGivenTodayUpToTheLastMomentOfTheDay) {
  TIncomeStatmentForm f;
  f.show();
  QList<int> sales;
  platform::Currency total;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TTotalDiscountForm", [&](platform::Form& w) {
      auto& discounts = dynamic_cast<TTotalDiscountForm&>(w);
      discounts.show();
      for (const RDiscountGiven& r : discounts.Rows) sales << r.OpenTableID;
      total = discounts.Total;
      return platform::mrClose;
    });
    f.Discount1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // The evening sale counts; yesterday's and the voided sale do not.
  EXPECT_EQ(sales, QList<int>({501, 502}));
  EXPECT_EQ(total, platform::Currency::FromString(u"15.25"));
}

// "Goods Purchased" opens the supplier-invoice register and "Stock sold" (menu and button) the items-sold
// analysis, each only with its right.
TEST_F(IncomeStatementViewsTest, GoodsPurchasedAndStockSoldOpenTheirScreensOnlyWithTheRight) {
  TIncomeStatmentForm f;
  const struct {
    const char* name;
    int right;
    const char* screen;
    std::function<void()> run;
  } cases[] = {
      {"Goods Purchased", 7, "TGoodsRecievedForm", [&] { f.GoodsReceived1->trigger(); }},
      {"Stock sold", 21, "TAnalizeProductForm", [&] { f.AnalizeProducts1->trigger(); }},
      {"Stock Sold button", 21, "TAnalizeProductForm", [&] { f.AdvGlowButton3->click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->The_UserID = kNobody;
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(c.right), std::nullopt);
      c.run();
      EXPECT_EQ(dialogs->Pending(), 0u);
    }
    Form->The_UserID = kHolder;
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectModal(c.screen, [](platform::Form&) { return int(platform::mrCancel); });
      c.run();
      EXPECT_EQ(dialogs->Pending(), 0u);
    }
  }
}

// Day's Sales on the cash-up fixture day, whose figures the cash-up tests work out by hand.
class IncomeStatementDaysSalesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    cashupday::WriteDay(Sql());
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->Write_FinYear(2026);
    platform::Clock::SetFixed(cashupday::kShiftEnd);
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
};

TEST_F(IncomeStatementDaysSalesTest, OpenTheCashUpTotalsOfTheShiftOnlyWithTheRight) {
  TIncomeStatmentForm f;
  f.show();
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(5), std::nullopt);
    f.Sales1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Form->The_UserID = kHolder;
  QStringList figures;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TCashOffForm", [&](platform::Form& w) {
      auto& cashup = dynamic_cast<TCashOffForm&>(w);
      EXPECT_FALSE(cashup.CurrentMonth);
      cashup.show();
      QCoreApplication::processEvents();
      figures << cashup.SalesTotalEdit->text() << cashup.CashEdit->text() << cashup.DiscountEdit->text();
      return platform::mrCancel;
    });
    f.Sales1->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(figures, QStringList({"434.00", "192.00", "15.00"}));
}

}  // namespace
