// "Staff...": the hours of a fixture fortnight per person and per day as the clock rows give them (a night
// shift counts on its clock-in day), and a day's correction by a manager with right 12, which keeps the
// clocked minutes and names the manager; without the right nothing changes.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/invoices/TableSelect.h"
#include "pos/staff/CalculateClockU.h"
#include "pos/staff/tests/ClockFixture.h"

namespace {

using namespace backoffice;

// The morning after the fortnight of 4 to 17 May ends. The fixed time is also the stamp expected
// on each correction.
const QDateTime kNow(QDate(2026, 5, 18), QTime(9, 0));
QDateTime On(int day, int hour) { return QDateTime(QDate(2026, 5, day), QTime(hour, 0)); }

// Two people and five shifts, placed so that three fall inside the fortnight and one lies just
// outside each end. Inside it Holly has 480 + 450 = 930 minutes and Bob has 480. The shift Bob
// starts at 23:00 on the 3rd runs two hours, into the 4th, yet must stay out because its clock-in
// day decides.
class CalculateClockTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    ExecSql(Sql(), "update USERS set FIRSTNAME = 'Holly', STAFFREF = 'h1', OCCUPATION = 'Waiter' where USERID = ?",
            {kHolder});
    ExecSql(Sql(), "update USERS set FIRSTNAME = 'Bob' where USERID = ?", {kBoss});
    // Only Bob is given right 12 here; the case of a user without the right signs in as Holly.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 12)", {kBoss});
    const struct {
      int user;
      QDateTime in;
      int minutes;
    } shifts[] = {
        {kHolder, On(4, 8), 480},   {kHolder, On(5, 8), 450}, {kHolder, On(18, 8), 300},  // the last after the period
        {kBoss, On(10, 22), 480},   // through the night into the 11th
        {kBoss, On(3, 23), 120},    // before the period
    };
    // Only minutes rows are written, with no CLOCKIN rows beside them, so the hours expected below
    // come from CLOCKINTIME alone.
    for (const auto& s : shifts)
      ExecSql(Sql(), "insert into CLOCKINTIME (USERID, CLOCKINDATE, TOTALTIME) values (?, ?, ?)",
              {s.user, s.in, double(s.minutes)});
    Commit();
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Gives each grid row as one string with "|" between cells. A cell without an item reads as
  // empty text, so both kinds of blank compare equal.
  static QStringList Cells(const QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < g->columnCount(); ++c) row << (g->item(r, c) ? g->item(r, c)->text() : QString());
      out << row.join("|");
    }
    return out;
  }
  // The form is never shown here, so the period is set and read explicitly. The 17th is the last
  // day included.
  std::unique_ptr<TCalculateClockForm> Fortnight() {
    auto f = std::make_unique<TCalculateClockForm>();
    f->StartDate->setDate(QDate(2026, 5, 4));
    f->EndDate->setDate(QDate(2026, 5, 17));
    f->Refresh();
    return f;
  }
  // Reads one shift, found by its exact clock-in time, as "total old new adjustment state manager
  // time". A null number shows as "-", and a shift that does not exist as "none", so a lost row
  // cannot pass for an unchanged one.
  QString Stored(int user, const QDateTime& in) {
    QSqlQuery q = ExecSql(Sql(),
                          "select TOTALTIME, TOTALTIME_OLD, TOTALTIME_NEW, TOTALTIME_ADJ, coalesce(TIMEADJUSTED, false), "
                          "UPDATEDBY, LASTUPDATED from CLOCKINTIME where USERID = ? and CLOCKINDATE = ?",
                          {user, in});
    if (!q.next()) return "none";
    QStringList v;
    for (int i = 0; i < 4; ++i) v << (q.value(i).isNull() ? "-" : QString::number(qRound(q.value(i).toDouble())));
    v << (q.value(4).toBool() ? "adjusted" : "clocked") << q.value(5).toString()
      << q.value(6).toDateTime().toString("dd HH:mm");
    return v.join(" ");
  }
};

TEST_F(CalculateClockTest, FortnightPerPersonAndPerDay) {
  auto f = Fortnight();
  EXPECT_EQ(f->windowTitle(), "Staff...");
  // Bob has one shift of 480 minutes, 8:00. Holly has 480 + 450 = 930 minutes, 15:30, and her
  // reference "h1" is shown in capitals.
  EXPECT_EQ(Cells(f->TotalsGrid), QStringList({"NA|Bob L||8:00", "H1|Holly L|Waiter|15:30"}));
  // Bob's night shift appears once, under the 10th, with all its 8 hours. The last three columns
  // hold the clocked hours, the manager and the time of a correction, and stay blank until there
  // is one.
  EXPECT_EQ(Cells(f->DaysGrid), QStringList({"2026-05-10|Bob L|22:00|8:00|||", "2026-05-04|Holly L|08:00|8:00|||",
                                             "2026-05-05|Holly L|08:00|7:30|||"}));
  // 930 + 480 = 1410 minutes, which is 23:30.
  EXPECT_EQ(f->TotalLabel->text(), "Total hours: 23:30");
}

TEST_F(CalculateClockTest, AManagerWithTheRightCorrectsADayAndTheClockedMinutesAreKept) {
  // Bob holds the right himself, so the only input scripted below is the hours, with no
  // authorisation before it.
  Form->The_UserID = kBoss;
  auto f = Fortnight();
  {
    testsupport::ScopedDialogs dialogs;
    f->DaysGrid->selectRow(1);  // Holly's 4th
    dialogs->ExpectInput("hours worked", QString("7:30"));
    f->AdjustButtonClick();
  }
  Commit();
  // 7:30 is 450 minutes: it becomes both the total and the new value, the clocked 480 moves to the
  // old value, and the adjustment is 450 - 480 = -30.
  EXPECT_EQ(Stored(kHolder, On(4, 8)), QString("450 480 450 -30 adjusted %1 18 09:00").arg(kBoss));
  EXPECT_EQ(Cells(f->DaysGrid)[1], "2026-05-04|Holly L|08:00|7:30|8:00|Bob L|2026-05-18 09:00");
  // Holly's total follows the correction: 450 + 450 = 900 minutes, 15:00.
  EXPECT_EQ(Cells(f->TotalsGrid)[1], "H1|Holly L|Waiter|15:00");

  // The data modules' hour queries show the same, in hours and minutes.
  const QList<QPair<QString, QVariant>> period = {{"Sdate", On(4, 0)}, {"Edate", On(17, 23)}};
  // The bounds run from midnight on the 4th to 23:00 on the 17th, so the shifts of the 3rd and the
  // 18th stay out here too.
  QSqlQuery days = invoices::ExecNamedQuery(Sql(), "TDataModule1", "All_UsersWorkTimes", period);
  QStringList times, raw;
  while (days.next()) {
    times << days.value("PERSON").toString() + " " + days.value("TOTALTIME").toString() + " " +
                 days.value("TOTALTIME_OLD").toString() + " " + days.value("TOTALTIME_ADJ").toString();
    // What the screens read of it: the person and the minutes.
    raw << QString("%1 %2 %3").arg(days.value("USERID").toInt()).arg(days.value("MINUTES").toInt())
               .arg(days.value("MINUTES_OLD").toInt());
  }
  days.finish();
  // A shift never corrected gives 0:00:00 for its old time and its adjustment, not an empty text.
  // The correction of -30 minutes keeps its sign although its hour part is zero.
  EXPECT_EQ(times, QStringList({"Bob L 8:00:00 0:00:00 0:00:00", "Holly L 7:30:00 8:00:00 -0:30:00",
                                "Holly L 7:30:00 0:00:00 0:00:00"}));
  EXPECT_EQ(raw, QStringList({QString("%1 480 0").arg(kBoss), QString("%1 450 480").arg(kHolder),
                              QString("%1 450 0").arg(kHolder)}));
  QSqlQuery totals = invoices::ExecNamedQuery(Sql(), "TDataModule1", "Users_TotalHoursWork", period);
  QStringList sums;
  while (totals.next())
    sums << totals.value("PERSON").toString() + " " + totals.value("TOTALTIME").toString() + " " +
                totals.value("TOTALTIME_ADJ").toString();
  totals.finish();
  // The adjustment is summed like the hours: Holly's -30 and an uncorrected day make -0:30:00.
  EXPECT_EQ(sums, QStringList({"Bob L 8:00:00 0:00:00", "Holly L 15:00:00 -0:30:00"}));

  // A second correction still counts from the minutes clocked.
  {
    testsupport::ScopedDialogs dialogs;
    f->DaysGrid->selectRow(1);
    dialogs->ExpectInput("hours worked", QString("8:15"));
    f->AdjustButtonClick();
  }
  Commit();
  // 8:15 is 495 minutes. The adjustment is 495 - 480 = 15, against the clocked time; counted from
  // the earlier correction of 450 it would have been 45.
  EXPECT_EQ(Stored(kHolder, On(4, 8)), QString("495 480 495 15 adjusted %1 18 09:00").arg(kBoss));
}

TEST_F(CalculateClockTest, WithoutTheRightOrWithBadHoursNothingChanges) {
  // One snapshot serves all the cases, because none of them may change the row.
  const QString before = Stored(kHolder, On(4, 8));
  // Each script lists the dialogs its case must meet, in order. An input answered with
  // std::nullopt is a prompt that was cancelled; the user without the right is stopped at the
  // authorisation prompt, before any hours are asked for.
  const struct {
    const char* name;
    int user;
    std::function<void(testsupport::ScriptedDialogs&)> script;
  } cases[] = {
      {"no right, nobody authorises", kHolder,
       [](testsupport::ScriptedDialogs& d) { d.ExpectInput("Adjust Clock in times", std::nullopt); }},
      {"hours not understood", kBoss,
       [](testsupport::ScriptedDialogs& d) {
         d.ExpectInput("hours worked", QString("seven")).ExpectMessage("Please enter the hours as h:mm");
       }},
      {"cancelled", kBoss, [](testsupport::ScriptedDialogs& d) { d.ExpectInput("hours worked", std::nullopt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->The_UserID = c.user;
    auto f = Fortnight();
    testsupport::ScopedDialogs dialogs;
    f->DaysGrid->selectRow(1);
    c.script(*dialogs);
    f->AdjustButtonClick();
    Commit();
    EXPECT_EQ(Stored(kHolder, On(4, 8)), before);
  }
  // No day chosen.
  auto f = Fortnight();
  testsupport::ScopedDialogs dialogs;
  // Takes away the current cell so that no day is chosen. The user is still Bob from the last
  // case, so a missing right cannot be what stops the correction.
  f->DaysGrid->setCurrentCell(-1, -1);
  dialogs->ExpectMessage("Please select the day to adjust");
  f->AdjustButtonClick();
}

TEST_F(CalculateClockTest, HoursAreReadAndWrittenAsHoursAndMinutes) {
  const struct {
    const char* text;
    // std::nullopt marks a text that must be refused. Blanks around the number are allowed and a
    // bare number means hours, so " 8 " gives 480; minutes stop at 59, so "7:60" is refused.
    std::optional<int> minutes;
  } cases[] = {{"7:30", 450}, {" 8 ", 480}, {"0:05", 5}, {"7:60", std::nullopt}, {"-1:00", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(staff::ParseHours(c.text), c.minutes) << c.text;
  EXPECT_EQ(staff::HoursText(450), "7:30");
  // -30 / 60 is 0 in whole numbers, so the minus has to be written separately or it would be lost.
  // Negative times are written for adjustments but are not accepted as input.
  EXPECT_EQ(staff::HoursText(-30), "-0:30");
}

TEST_F(CalculateClockTest, FitsTheTillScreens) {
  // The helper takes a plain function pointer, so this lambda must not capture anything. It runs
  // on a fresh form for each screen size.
  clocktest::CheckOnTillScreens<TCalculateClockForm>("hours-worked", [](TCalculateClockForm& f) {
    f.StartDate->setDate(QDate(2026, 5, 4));
    f.EndDate->setDate(QDate(2026, 5, 17));
    f.Refresh();
  });
}

}  // namespace
