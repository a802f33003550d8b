// The main form's daily job on a fixed clock: when the order numbers are reset and the daily summary
// runs over two days, the summary put off while a notification runs, a job that fails and is logged,
// and the one-shot timers.
#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// Replaces the work the timers start with a note in Work, while the timer handlers themselves stay
// those of TMainForm. Work thus shows both what was asked for and in which order.
class TTimersMainForm : public TMainForm {
public:
  QStringList Work;  // what the timers asked for, in order
  bool FailSummary = false;
  void CloseShiftSilently() override { Work << "close shift"; }
  void SendDailyStockReports() override {
    Work << "summary";
    // Thrown after the note, so Work still shows the attempt.
    if (FailSummary) throw platform::Exception("the mail server is down");
  }
  void Cloudbackup() override { Work << "backup"; }
  void Do_AutoClockOut(const QString& pMode, bool) override { Work << "clock-out " + pMode; }
  void EL_EarnPoints_Processed_Failed() override { Work << "loyalty retry"; }
  void Attendance1Click() override { Work << "attendance"; }
  void Terminal_CheckIn() override { Work << "check-in"; }
};

class TimersTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Form = std::make_unique<TTimersMainForm>();
    MainForm = Form.get();
    // The form already exists when these are written, so the tests count on the daily job reading
    // its settings at the tick and not at creation.
    platform::Registry r;
    r.WriteBool("General", "SendDaily", true);
    r.WriteString("General", "SendDailyAt", "23:00:00");
    r.WriteInteger("General", "OrderStartValue", 100);
    r.WriteBool("CReg", "AutoCloseShift", true);
    r.WriteBool("General", "BackupAfterSum", true);
  }
  void TearDown() override {
    // MainForm still points to the form while its destructor runs, and is cleared only afterwards.
    Form.reset();
    MainForm = nullptr;
    // The fixed time would otherwise carry over into the next test.
    platform::Clock::Reset();
    StoreDbTest::TearDown();
  }
  qint64 OrderNumber() {
    // A step of 0 reads the generator without moving it.
    QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select gen_id(GEN_ORDERNUMBER, 0) from rdb$database");
    q.next();
    return q.value(0).toLongLong();
  }
  void SetOrderNumber(int value) {
    ExecSql(Db->QueltoDBConnection.Db(), QString("set generator GEN_ORDERNUMBER to %1").arg(value));
  }
  // One tick of the daily job at `at`: what it asked for, and whether the order numbers were reset.
  QStringList Tick(const QDateTime& at, bool& reset) {
    platform::Clock::SetFixed(at);
    // 555 is a marker that differs from OrderStartValue: reading 100 after the tick proves a
    // reset, while an untouched generator still gives 555.
    SetOrderNumber(555);
    Form->Work.clear();
    // The handler is called directly, so no test waits for a real interval to pass.
    Form->tmSummaryReportsTimer();
    EXPECT_TRUE(Form->tmSummaryReports->isActive()) << "the job always runs again";
    reset = OrderNumber() == 100;
    return Form->Work;
  }
  QStringList Logged() {
    // A second connection sees committed rows only, so an entry found here has really been saved
    // and is not just pending in the form's transaction.
    TFDConnection reader("timers-reader");
    reader.Database = DbPath;
    reader.Open();
    QStringList rows;
    QSqlQuery q = ExecSql(reader.Db(), "select ERRORLOG from E_REPORT where ERP_METHOD = 'tmSummaryReports' order by ERP_ID");
    while (q.next()) rows << q.value(0).toString();
    return rows;
  }

  std::unique_ptr<TTimersMainForm> Form;
};

QDateTime At(int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, 5, day), QTime(h, m, s)); }

TEST_F(TimersTest, TheDailyJobOverTwoDays) {
  const QStringList summary{"close shift", "summary"};
  const struct {
    QDateTime at;
    bool reset;
    QStringList work;
  } schedule[] = {
      // A first start: the reset is due at once, the next one at 04:00 tomorrow.
      {At(1, 10, 0), true, {}},
      {At(1, 10, 1), false, {}},
      {At(1, 22, 59, 30), false, {}},
      {At(1, 23, 0, 30), false, summary},
      {At(1, 23, 30), false, {}},
      {At(2, 3, 59), false, {}},
      {At(2, 4, 0, 30), true, {}},
      {At(2, 4, 1, 30), false, {}},
      {At(2, 23, 1), false, summary},
      {At(2, 23, 2), false, {}},
  };
  // All rows run on one form and one set of settings, so each depends on those before it. At
  // 23:00:30 the summary is past its 23:00:00 and runs; at 23:30 the day is already recorded, so
  // nothing is asked for. The reset made at 10:00 on day 1 sets the next for 04:00 on day 2, which
  // is why 03:59 gives none and 04:00:30 does.
  for (const auto& row : schedule) {
    SCOPED_TRACE(row.at.toString(Qt::ISODate).toStdString());
    bool reset = false;
    EXPECT_EQ(Tick(row.at, reset), row.work);
    EXPECT_EQ(reset, row.reset);
    if (row.reset) {
      EXPECT_EQ(platform::Registry().ReadString("Slip", "TableNumber", ""), "100");
    }
  }
  EXPECT_EQ(Form->GetReportDateSent(), "2026-05-02");
  // The reset at 04:00:30 on day 2 plans the next for 04:00 sharp on day 3, so the 30 seconds do
  // not add up from day to day.
  EXPECT_EQ(TMainForm::SettingTextToDateTime(platform::Registry().ReadString("General", "ResetOrder_date", "")),
            At(3, 4, 0));
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(TimersTest, TheSummaryClosesTheShiftForgetsTheUserAndBacksUpAMinuteLater) {
  Form->The_UserID = 7;
  bool reset = false;
  EXPECT_EQ(Tick(At(1, 23, 30), reset), QStringList({"close shift", "summary"}));
  EXPECT_EQ(Form->The_UserID, 0);
  EXPECT_TRUE(Form->tmWaitForBackup->isActive());
  EXPECT_EQ(Form->tmWaitForBackup->interval(), 60000);
  // The tick only started the backup timer; clearing Work shows that the backup comes from that
  // timer's own handler.
  Form->Work.clear();
  Form->tmWaitForBackupTimer();
  EXPECT_EQ(Form->Work, QStringList{"backup"});
  EXPECT_FALSE(Form->tmWaitForBackup->isActive()) << "one backup per start";

  // Cleared by the program options: due again the same day.
  Form->ClearReportDateSent();
  // Without the clearing this tick would ask for nothing, because the summary of 1 May has already
  // been recorded.
  EXPECT_EQ(Tick(At(1, 23, 40), reset), QStringList({"close shift", "summary"}));
}

TEST_F(TimersTest, TheSummaryWaitsWhileANotificationRuns) {
  QObject notification;
  // Any non-null pointer counts as a running notification; the object itself does nothing.
  Form->fQueltoSendNotify_2 = &notification;
  bool reset = false;
  EXPECT_EQ(Tick(At(1, 23, 5), reset), QStringList{});
  EXPECT_TRUE(reset) << "the order numbers do not wait";
  Form->fQueltoSendNotify_2 = nullptr;
  // The tick that was put off did not record the day, so the next one, a minute later, still finds
  // the summary due.
  EXPECT_EQ(Tick(At(1, 23, 6), reset), QStringList({"close shift", "summary"}));
}

TEST_F(TimersTest, AFailingJobIsLoggedAndRunsAgain) {
  platform::Registry r;
  r.WriteString("General", "ResetOrder_date", "next tuesday");
  Form->FailSummary = true;
  bool reset = false;
  EXPECT_EQ(Tick(At(1, 23, 5), reset), QStringList({"close shift", "summary"}));
  EXPECT_FALSE(reset) << "an unreadable moment gives no reset now";
  // The unreadable text is replaced by the next 04:00, so the job repairs the setting by itself.
  EXPECT_EQ(TMainForm::SettingTextToDateTime(r.ReadString("General", "ResetOrder_date", "")), At(2, 4, 0));
  const QStringList logged = Logged();
  // The reset comes before the summary, and its failure does not stop the summary: two entries, in
  // that order.
  ASSERT_EQ(logged.size(), 2);
  EXPECT_TRUE(logged[0].contains("next tuesday"));
  EXPECT_TRUE(logged[1].contains("the mail server is down"));
  // The summary date was written before the reports failed: not again today.
  EXPECT_EQ(Tick(At(1, 23, 6), reset), QStringList{});
  // The repaired moment comes round as usual.
  Tick(At(2, 4, 1), reset);
  EXPECT_TRUE(reset);
}

TEST_F(TimersTest, DateTimeNumbersOfTheSettings) {
  // The number counts days from 30 December 1899, with the time as a fraction of a day: 46143 is 1
  // May 2026, and .1666666667 of 24 hours is 04:00 after rounding. A decimal comma, an empty text
  // and a number beyond any date give no value.
  const struct {
    QString text;
    std::optional<QDateTime> at;
  } cases[] = {
      {"0", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {"46143.1666666667", QDateTime(QDate(2026, 5, 1), QTime(4, 0))},
      {"46143.5", QDateTime(QDate(2026, 5, 1), QTime(12, 0))},
      {"-1", QDateTime(QDate(1899, 12, 29), QTime(0, 0))},
      {"46143,5", std::nullopt},
      {"", std::nullopt},
      {"1e300", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(TMainForm::SettingTextToDateTime(c.text), c.at);
    if (c.at) {
      EXPECT_EQ(TMainForm::SettingTextToDateTime(TMainForm::DateTimeToSettingText(*c.at)), c.at);
    }
  }
}

TEST_F(TimersTest, TheOtherTimersStartTheirWork) {
  EXPECT_TRUE(Form->tmSummaryReports->isActive());
  EXPECT_TRUE(Form->HouseKeeping->isActive());
  EXPECT_EQ(Form->HouseKeeping->interval(), 600000);
  Form->fAutoClockOut = true;
  Form->HouseKeepingTimer();
  // Started by hand first, so that finding the timer inactive at the end proves its handler
  // stopped it.
  Form->tmStartAttendance->start();
  Form->tmStartAttendanceTimer();
  Form->tmMakeBackup->start();
  Form->tmMakeBackupTimer();
  Form->tm_Say_HelloTimer();
  // The first two entries both come from the one housekeeping call.
  EXPECT_EQ(Form->Work, QStringList({"clock-out autoclockout", "loyalty retry", "attendance", "backup", "check-in"}));
  EXPECT_FALSE(Form->tmStartAttendance->isActive());
  EXPECT_FALSE(Form->tmMakeBackup->isActive());
  EXPECT_TRUE(Form->HouseKeeping->isActive());
}

}  // namespace
