// Supplier statement dates and ageing periods, and the till's clock check against its last shift, on a real
// store database.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/StatementDates.h"

namespace {

using namespace backoffice;

QDate D(int y, int m, int d) { return QDate(y, m, d); }
std::string Iso(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

TEST(StatementDateTest, NextStatementDateForEachStatementDay) {
  struct Case {
    QDate today;
    int stDay;
    QDate expected;
  };
  const Case cases[] = {
      {D(2026, 3, 10), 5, D(2026, 4, 5)},     // passed: next month
      {D(2026, 3, 10), 15, D(2026, 3, 15)},   // still to come: this month
      {D(2026, 3, 10), 10, D(2026, 3, 10)},   // today itself
      {D(2026, 1, 30), 29, D(2026, 2, 28)},   // 28 or more: the month's last day
      {D(2028, 1, 30), 29, D(2028, 2, 29)},   // in a leap year
      {D(2026, 12, 31), 30, D(2027, 1, 31)},  // over the year end
      {D(2026, 4, 10), 0, D(2026, 4, 30)},    // 0 counts as 31: the month's end
      {D(2026, 2, 10), 0, D(2026, 2, 28)},
      {D(2026, 4, 10), -3, D(2026, 4, 30)},
      {D(2026, 4, 10), 28, D(2026, 4, 30)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stock::NextStatementDate(c.today, c.stDay), c.expected) << Iso(c.today) << " day " << c.stDay;
}

TEST(AgeingPeriodTest, PeriodsCountBackInStatementPeriods) {
  struct Case {
    QDate stDate;
    int days;
    QDate first, last;
  };
  const QDate start(2020, 1, 1);
  const QDate zero = stock::kZeroDate;
  const Case cases[] = {
      {D(2026, 3, 31), 0, D(2026, 3, 1), D(2026, 3, 31)},
      {D(2026, 3, 31), 30, D(2026, 2, 1), D(2026, 2, 28)},
      {D(2026, 3, 31), 60, D(2026, 1, 1), D(2026, 1, 31)},
      {D(2026, 3, 31), 90, D(2025, 12, 1), D(2025, 12, 31)},
      {D(2026, 3, 31), 120, D(2025, 11, 1), D(2025, 11, 30)},
      {D(2026, 3, 31), 150, start, D(2025, 10, 31)},  // everything up to the fifth period back
      {D(2028, 3, 31), 30, D(2028, 2, 1), D(2028, 2, 29)},
      {D(2026, 3, 25), 0, D(2026, 2, 26), D(2026, 3, 25)},  // mid month: periods of a month's length
      {D(2026, 3, 25), 30, D(2026, 1, 26), D(2026, 2, 25)},
      {D(2026, 3, 31), 45, zero, D(2026, 3, 31)},  // any other value: all up to the statement date
      {D(2026, 3, 31), 180, zero, D(2026, 3, 31)},
      {D(2026, 3, 31), -30, zero, D(2026, 3, 31)},
  };
  for (const Case& c : cases) {
    QDate first, last;
    stock::AgeingPeriod(c.days, c.stDate, start, first, last);
    EXPECT_EQ(first, c.first) << Iso(c.stDate) << " " << c.days << " days";
    EXPECT_EQ(last, c.last) << Iso(c.stDate) << " " << c.days << " days";
  }
  // Without a system start date the oldest period reaches back to the zero date.
  QDate first, last;
  stock::AgeingPeriod(150, D(2026, 3, 31), QDate(), first, last);
  EXPECT_EQ(first, zero);
  EXPECT_EQ(last, D(2025, 10, 31));
}

class StatementDatesTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'Acme')", {kAcme});
    Commit();
    Form->The_UserID = kHolder;
    Form->Set_CReg_ID(2, "MAIN STORE");
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // The log rows of the clock check (the log writes through its own connection).
  QStringList ClockLog() {
    Commit();
    QStringList rows;
    QSqlQuery q = ExecSql(Sql(), "select ERRORLOG from E_REPORT where ERP_METHOD = 'GetfloatDate' order by ERP_ID");
    while (q.next()) rows << q.value(0).toString();
    return rows;
  }
  static constexpr int kAcme = 7;
  const QDateTime kNow{QDate(2026, 3, 10), QTime(10, 0)};
};

TEST_F(StatementDatesTest, TheSavedStatementDayGivesTheNextStatementDate) {
  Form->Save_stDate_supplier(kAcme, QDateTime(D(2025, 11, 5), QTime(9, 0)));
  EXPECT_EQ(Scalar("select STDATE from SUPPLIER where SUPPLIERID = ?", {kAcme}).toString(), "5");
  EXPECT_EQ(Form->get_stDate_supplier(kAcme), D(2026, 4, 5));
  Form->Save_stDate_supplier(kAcme, QDateTime(D(2026, 1, 15), QTime(9, 0)));
  EXPECT_EQ(Form->get_stDate_supplier(kAcme), D(2026, 3, 15));
  // A stored day that is no number counts as the month's end.
  ExecSql(Sql(), "update SUPPLIER set STDATE = 'end' where SUPPLIERID = ?", {kAcme});
  Commit();
  EXPECT_EQ(Form->get_stDate_supplier(kAcme), D(2026, 3, 31));

  // An unknown supplier: nothing stored, and today as its date.
  Form->Save_stDate_supplier(99, QDateTime(D(2026, 1, 15), QTime(9, 0)));
  EXPECT_EQ(Scalar("select count(*) from SUPPLIER").toInt(), 1);
  EXPECT_EQ(Form->get_stDate_supplier(99), D(2026, 3, 10));
}

TEST_F(StatementDatesTest, TheAgeingPeriodsReachBackToTheSystemStart) {
  Form->System_StartDate = D(2019, 7, 1);
  QDate first, last;
  Form->Get_Period_Date(150, D(2026, 3, 31), first, last);
  EXPECT_EQ(first, D(2019, 7, 1));
  EXPECT_EQ(last, D(2025, 10, 31));
  Form->Get_Period_Date(30, D(2026, 3, 31), first, last);
  EXPECT_EQ(first, D(2026, 2, 1));
  EXPECT_EQ(last, D(2026, 2, 28));
}

TEST_F(StatementDatesTest, TheClockMustLieAfterThisTillsLastShift) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, QDateTime>> shifts;  // register, end of shift
    bool goesOn;
  };
  const Case cases[] = {
      {"no shift yet", {}, true},
      {"the last shift ended a second ago", {{2, kNow.addSecs(-1)}, {2, kNow.addDays(-3)}}, true},
      {"the last shift ended exactly now", {{2, kNow.addDays(-3)}, {2, kNow}}, false},
      {"the last shift ends tomorrow", {{2, kNow.addDays(1)}}, false},
      {"another till's shift ends later", {{3, kNow.addDays(1)}, {2, kNow.addSecs(-60)}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecSql(Sql(), "delete from FLOATINTILL");
    int id = 0;
    for (const auto& [reg, end] : c.shifts)
      ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (?, ?, ?)", {++id, reg, end});
    Commit();
    const int logged = int(ClockLog().size());
    testsupport::ScopedDialogs dialogs;
    if (!c.goesOn) dialogs->ExpectMessage("Please correct the system date. It is less than the previous cashup");
    EXPECT_EQ(Form->GetfloatDate(), c.goesOn);
    const QStringList log = ClockLog();
    if (c.goesOn) {
      EXPECT_EQ(log.size(), logged);
    } else {
      ASSERT_EQ(log.size(), logged + 1);
      EXPECT_EQ(log.last(), "System date is less than the cashup. Current userID 10");
    }
  }
}

}  // namespace
