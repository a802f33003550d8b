// The payslip: the hours not paid yet at the hourly wage or the monthly wage, plus an added amount; "Pay"
// writes the payment, its cash-book row and the paid-up day together or not at all, and the same hours
// are never paid twice. "Wages Paid" adds up to the payments of its period.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/IncomeU.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod5U.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/staff/PaySlip.h"
#include "pos/staff/PayWaiterU.h"
#include "pos/staff/TotalWageU.h"
#include "pos/staff/tests/ClockFixture.h"

namespace {

using namespace backoffice;
using platform::Currency;

// The day after the 10th, the last day that most slips here cover, and the day of Holly's sixth
// shift.
const QDateTime kNow(QDate(2026, 5, 11), QTime(10, 0));
QDateTime On(int day, int hour = 8) { return QDateTime(QDate(2026, 5, day), QTime(hour, 0)); }
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Holly is paid by the hour at 50 and Mo by the month at 12000, with Mo as the signed-in user.
// Holly's first five shifts make 5 x 450 = 2250 minutes; the sixth, on the 11th, tests that a
// later slip starts where the last payment stopped.
class PayWaiterTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Form->The_UserID = kBoss;
    ExecSql(Sql(), "update USERS set FIRSTNAME = 'Holly', HOURLYWAGE = 50 where USERID = ?", {kHolder});
    // With no hourly wage, Mo's slip must come from the monthly one; his single shift of 480
    // minutes does not enter the amount.
    ExecSql(Sql(), "update USERS set FIRSTNAME = 'Mo', HOURLYWAGE = 0, MONTHLYWAGE = 12000 where USERID = ?", {kBoss});
    // Holly: five shifts of 7.5 hours in the week of the 4th, one in the next week.
    for (int day = 4; day <= 8; ++day) Shift(kHolder, On(day), 450);
    Shift(kHolder, On(11, 7), 120);
    Shift(kBoss, On(5), 480);
    Commit();
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  void Shift(int user, const QDateTime& in, int minutes) {
    ExecSql(Sql(), "insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME) values (?, ?, ?)",
            {user, in, double(minutes)});
  }
  // "amount transact" of each payment, "category amount" of each wages cash-book row, and the paid-up marks.
  QString Stored() {
    Commit();
    QStringList out;
    // The cash-book number is shown only as "T" when present, since its value is not what the
    // tests compare.
    QSqlQuery p = ExecSql(Sql(), "select USERID, AMOUNT, TRANSACTID from PAYED order by PAYDATE, USERID");
    while (p.next())
      out << QString("paid %1 %2 %3").arg(p.value(0).toInt()).arg(Currency::FromVariant(p.value(1)).Format(2))
                 .arg(p.value(2).isNull() ? "-" : "T");
    // The last figure counts the payments that point to this cash-book row, so "1" proves the two
    // are linked and not merely equal in amount.
    QSqlQuery t = ExecSql(Sql(),
                          "select E.EXPENSECAT, T.AMOUNT, (select count(*) from PAYED P where P.TRANSACTID = "
                          "T.TRANSACTID) from TRANSACT T join EXPENSECAT E on E.EXPENSECATID = T.EXPENSECATID "
                          "order by T.TRANSACTID");
    while (t.next())
      out << QString("book %1 %2 %3").arg(t.value(0).toString(), Currency::FromVariant(t.value(1)).Format(2))
                 .arg(t.value(2).toInt());
    QSqlQuery l = ExecSql(Sql(), "select USERID, CLOCKINDATE from LASTCLOCKED order by USERID");
    while (l.next())
      out << QString("up to %1 %2").arg(l.value(0).toInt()).arg(l.value(1).toDateTime().toString("dd HH:mm:ss"));
    // With no payment, no cash-book row and no paid-up mark this is empty, so one comparison with
    // "" covers all three tables.
    return out.join("; ");
  }
  // Opens a payslip for one person up to a day, with printing diverted into Printed. The diversion
  // holds a pointer to the test object, so the form must not outlive the test; each test keeps it
  // in a local variable.
  std::unique_ptr<TPayWaiterForm> Slip(int user, int upToDay) {
    auto f = std::make_unique<TPayWaiterForm>();
    f->UserBox->setCurrentIndex(f->UserBox->findData(user));
    f->UpToDate->setDate(QDate(2026, 5, upToDay));
    f->ReportOutput = [this](const platform::PreparedReport& r) { Printed << r.Text(); };
    return f;
  }
  // The text of every slip sent to the printer, without a preview.
  QStringList Printed;
};

TEST_F(PayWaiterTest, HoursNotPaidYetArePaidOnceWithTheirCashBookRow) {
  auto f = Slip(kHolder, 10);
  EXPECT_EQ(f->windowTitle(), "Payslip / Record of Earnings");
  // The shift of the 11th is left out. 2250 minutes are 37.5 hours, and 37.5 x 50 = 1875.00.
  EXPECT_EQ(f->Slip().Minutes, 2250);
  EXPECT_EQ(f->Slip().Earned, C("1875.00"));
  EXPECT_EQ(f->HoursGrid->rowCount(), 5);
  {
    testsupport::ScopedDialogs dialogs;
    f->PayButtonClick();
  }
  // The paid-up mark is the last second of the chosen day, so every shift clocked in on the 10th
  // counts as paid.
  EXPECT_EQ(Stored(), QString("paid %1 1875.00 T; book WAGES 1875.00 1; up to %1 10 23:59:59").arg(kHolder));
  // Stops the test here if nothing was printed, because the loop below reads the first slip.
  ASSERT_EQ(Printed.size(), 1);
  for (const char* part : {"Payslip / Record of Earnings", "Holly L", "37:30", "50.00", "1875.00"})
    EXPECT_TRUE(Printed[0].contains(part)) << part << "\n" << Printed[0].toStdString();
  // The slip is kept as a PDF.
  EXPECT_TRUE(QFile::exists(Form->TempFolder() + QString("Payslip_%1_20260510.pdf").arg(kHolder)));
  // Nothing is left up to that day; paying it again is refused.
  EXPECT_EQ(f->Slip().Minutes, 0);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Already paid up to 2026-05-10");
    f->PayButtonClick();
    // A day before the mark is refused as well, and the message names the day already paid up to,
    // not the day asked for.
    f->UpToDate->setDate(QDate(2026, 5, 9));
    dialogs->ExpectMessage("Already paid up to 2026-05-10");
    f->PayButtonClick();
  }
  EXPECT_EQ(Printed.size(), 1) << "a refused payment prints nothing";
  // The next slip covers only the shift since.
  f->UpToDate->setDate(QDate(2026, 5, 11));
  // The shift at 07:00 on the 11th lies after the mark of 23:59:59 on the 10th. Its 120 minutes at
  // 50 an hour make 100.00.
  EXPECT_EQ(f->Slip().Minutes, 120);
  EXPECT_EQ(f->Slip().Earned, C("100.00"));
  EXPECT_EQ(f->Slip().PaidUpTo, QDateTime(QDate(2026, 5, 10), QTime(23, 59, 59)));
}

TEST_F(PayWaiterTest, AMonthlyWageWithAnAddedAmountAndItsReason) {
  auto f = Slip(kBoss, 10);
  EXPECT_TRUE(f->Slip().Monthly);
  EXPECT_EQ(f->Slip().Earned, C("12000.00"));
  testsupport::ScopedDialogs dialogs;
  // An added amount without a reason stops the payment before anything is written or printed; the
  // same form can then be completed and paid.
  f->ExtraEdit->setText("500.00");
  dialogs->ExpectMessage("Please give the reason for the amount added");
  f->PayButtonClick();
  f->ReasonEdit->setText("Bonus");
  EXPECT_EQ(f->Slip().Total(), C("12500.00"));
  EXPECT_TRUE(Printed.isEmpty());
  f->PayButtonClick();
  EXPECT_EQ(Printed.size(), 1);
  // The wage and the added amount go out as one payment of 12500.00 with one cash-book row, not as
  // two.
  EXPECT_EQ(Stored(), QString("paid %1 12500.00 T; book WAGES 12500.00 1; up to %1 10 23:59:59").arg(kBoss));

  // The report is also tested from a payslip filled in by hand, without the database. Earned has
  // to be set along with the wage, because nothing works it out here; the total of 12500.00 is
  // Earned plus Extra.
  staff::RPayslip s;
  s.Person = "Mo L";
  s.UpTo = QDate(2026, 5, 10);
  s.Monthly = true;
  s.MonthlyWage = s.Earned = C("12000.00");
  s.Extra = C("500.00");
  s.ExtraReason = "Bonus";
  const QString text = staff::PaySlipReport(s, "The Store").Text();
  for (const char* part : {"Payslip / Record of Earnings", "The Store", "Mo L", "Monthly wage", "12000.00", "Bonus",
                           "500.00", "Total paid", "12500.00"})
    EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
}

// A failure after the payment row leaves neither the payment, nor its cash-book row, nor the paid-up day.
TEST_F(PayWaiterTest, AFailedPaymentWritesNothing) {
  // Firebird carries out such definitions at commit, so the exception is committed before the
  // trigger that names it is created.
  ExecSql(Sql(), "create exception E_PAY_FAULT 'pay fault'");
  Commit();
  // Holly has no paid-up mark yet, so her first payment has to insert one, and that insert is what
  // fails.
  ExecSql(Sql(), "create trigger T_PAY_FAULT for LASTCLOCKED before insert as begin exception E_PAY_FAULT; end");
  Commit();
  // All closing balances are joined into one text, so a change to any of them would show after the
  // failed payment.
  const QString balance = Scalar("select list(CLOSINGBALANCE) from BANKRECON").toString();
  auto f = Slip(kHolder, 10);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("pay fault");
    f->PayButtonClick();
  }
  EXPECT_EQ(Stored(), "");
  EXPECT_TRUE(Printed.isEmpty());
  EXPECT_EQ(Scalar("select list(CLOSINGBALANCE) from BANKRECON").toString(), balance);
  // The hours are still owed after the failure, so the payment can be tried again.
  EXPECT_EQ(f->Slip().Earned, C("1875.00"));
}

TEST_F(PayWaiterTest, NothingToPayIsSaid) {
  // The first shift is on the 4th, so a slip up to the 3rd has no minutes.
  auto f = Slip(kHolder, 3);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Nothing to pay");
  f->PayButtonClick();
  EXPECT_EQ(Stored(), "");
}

TEST_F(PayWaiterTest, WagesPaidAddUpToThePaymentsOfThePeriod) {
  // Filled by each payment; this test does not look at it. The payments are made directly, not
  // through the form, so that each can be given its own time.
  int transact = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Holly gets 1875.00 on the 9th and Mo 12000.00 + 10.00 on the 10th. The third payment, for
    // the shift of the 11th, is dated the 12th and must not be counted.
    staff::PayPayslip(db, kHolder, QDate(2026, 5, 8), {}, {}, kBoss, On(9, 17), transact);
    staff::PayPayslip(db, kBoss, QDate(2026, 5, 8), C("10.00"), "Tips", kBoss, On(10, 17), transact);
    staff::PayPayslip(db, kHolder, QDate(2026, 5, 11), {}, {}, kBoss, On(12, 17), transact);  // after the period
  });
  TTotalWageForm w;
  EXPECT_EQ(w.windowTitle(), "Wages Paid");
  w.StartDate = QDateTime(QDate(2026, 5, 9), QTime(0, 0));
  w.EndDate = QDateTime(QDate(2026, 5, 10), QTime(23, 59, 59, 999));
  w.ShowWages();
  ASSERT_EQ(w.DBGrid1->rowCount(), 2);
  EXPECT_EQ(w.DBGrid1->item(0, 1)->text() + " " + w.DBGrid1->item(0, 2)->text(), "Holly L");
  EXPECT_EQ(w.DBGrid1->item(0, 3)->text(), "1875.00");
  EXPECT_EQ(w.DBGrid1->item(1, 3)->text(), "12010.00");
  // The same period asked of the table directly, as from midnight on the 9th to before midnight on
  // the 11th. The hour 0 is given because On() otherwise means 08:00.
  EXPECT_EQ(w.Total, Currency::FromVariant(Scalar("select sum(AMOUNT) from PAYED where PAYDATE >= ? and PAYDATE < ?",
                                                  {On(9, 0), On(11, 0)})));
  // 1875.00 + 12010.00 = 13885.00; the 100.00 paid on the 12th is not in it.
  EXPECT_EQ(w.Total, C("13885.00"));
  EXPECT_EQ(w.TotalLabel->text(), "13885.00");

  // The profit and loss's "Wages" shows today's.
  platform::Clock::SetFixed(On(10, 18));
  TIncomeStatmentForm pl;
  QAction* wages = nullptr;
  // The menu action is found by its object name, so renaming it would stop the test at the check
  // below.
  for (QAction* a : pl.findChildren<QAction*>())
    if (a->objectName() == "Wages1") wages = a;
  ASSERT_NE(wages, nullptr);
  testsupport::ScopedDialogs dialogs;
  // This runs while the window opened by the trigger below is up. With the clock fixed on the
  // 10th, only Mo's 12010.00 belongs to today. The cast to a reference throws if some other form
  // was opened.
  dialogs->ExpectModal("TTotalWageForm", [](platform::Form& f) {
    auto& today = dynamic_cast<TTotalWageForm&>(f);
    EXPECT_EQ(today.StartDate.date(), QDate(2026, 5, 10));
    EXPECT_EQ(today.EndDate.date(), QDate(2026, 5, 10));
    today.ShowWages();
    EXPECT_EQ(today.Total, C("12010.00"));
    return int(platform::mrOk);
  });
  wages->trigger();
}

// The window is shown with the clock-in, clock-in time, user and last-clocked tables open; those it opened
// are closed again, and a table a screen behind had open (the sale's users table) stays open.
TEST_F(PayWaiterTest, TheStaffTablesAreOpenWhileTheWindowIsShown) {
  // These tables belong to the shared data modules, so their open or closed state carries over
  // from one pass to the next; each pass first closes all four.
  const QList<TFDTable*> four = {&DataModule1->ClockTable, &DataModule1->ClockInTimeTable, &DataModule1->UserTable,
                                 &DMod5->LastClocked};
  for (const bool userOpen : {false, true}) {
    SCOPED_TRACE(userOpen ? "users table open before" : "all closed before");
    for (TFDTable* t : four) t->Close();
    if (userOpen) DataModule1->UserTable.Open();
    testsupport::ScopedDialogs dialogs;
    // Proves that the handler ran; without it the checks inside would be skipped unnoticed if the
    // window never opened.
    bool shown = false;
    dialogs->ExpectModal("TPayWaiterForm", [&](platform::Form&) {
      shown = true;
      for (TFDTable* t : four) EXPECT_TRUE(t->Active()) << t->Name.toStdString();
      return int(platform::mrOk);
    });
    ShowPayWaiterForm(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(DataModule1->ClockTable.Active());
    EXPECT_FALSE(DataModule1->ClockInTimeTable.Active());
    EXPECT_FALSE(DMod5->LastClocked.Active());
    // Open afterwards only if it was open before: the window closes what it opened itself and
    // nothing else.
    EXPECT_EQ(DataModule1->UserTable.Active(), userOpen);
  }
}

TEST_F(PayWaiterTest, FitsTheTillScreens) {
  clocktest::CheckOnTillScreens<TPayWaiterForm>("payslip", [](TPayWaiterForm& f) {
    f.UserBox->setCurrentIndex(f.UserBox->findData(kHolder));
    f.UpToDate->setDate(QDate(2026, 5, 10));
  });
  // The payment is made after the payslip's pictures, so that those still show Holly's hours as
  // owed, and before the wages window, so that it has a payment to list.
  int transact = 0;
  RunWriteUnit([&](const QSqlDatabase& db) {
    staff::PayPayslip(db, kHolder, QDate(2026, 5, 8), {}, {}, kBoss, kNow, transact);
  });
  clocktest::CheckOnTillScreens<TTotalWageForm>("wages-paid-staff", [](TTotalWageForm& f) { f.ShowWages(); });
}

}  // namespace
