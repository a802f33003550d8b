// The terminal check-in against the fake cloud on 127.0.0.1 over TLS: this PC's one row, the hourly
// timer stopped while a check-in runs and started after it whatever the outcome, the signed-in state it
// records, the hourly tick and the menu's "Say Hello", and this PC's machine id.
#include <QtGui/QAction>

#include "platform/Clock.h"
#include "pos/sync/TerminalCheckIn.h"
#include "pos/sync/tests/CloudFixture.h"
#include "testsupport/ScopedEnv.h"

namespace {

using namespace cloudtest;

class TerminalCheckInTest : public CloudTest {
protected:
  int Rows() { return Read("select count(*) from YTERMINALS").toInt(); }
};

TEST_F(TerminalCheckInTest, TheHourlyTimerWaitsWhileACheckInRunsWhateverItsOutcome) {
  RememberAnn();
  const struct {
    const char* why;
    bool cloudUp;
    QString key;
    const char* signedIn;
  } cases[] = {
      {"the cloud knows the key", true, kKey, "true"},
      {"the cloud refuses the key", true, "an old key", "false"},
      {"the cloud cannot be reached", false, kKey, "false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    NewPeer();
    Peer->SetScript("TerminalCheckIn", {.Reply = QJsonArray{"Checked in"}, .DelayMs = 300});
    if (!c.cloudUp) PointAt(testsupport::ClosedPort());
    RememberAnn(c.key);
    // The outcome is recorded, not what was there before.
    SetSignedIn(QString(c.signedIn) == "false");
    Form->tm_Say_Hello->start();
    testsupport::ScopedDialogs dialogs;  // nothing is shown
    Form->Terminal_CheckIn();
    EXPECT_TRUE(Form->CheckInRunning());
    EXPECT_FALSE(Form->tm_Say_Hello->isActive());
    // Asked again meanwhile: still one request, and the timer still waits.
    Form->Terminal_CheckIn();
    EXPECT_FALSE(Form->tm_Say_Hello->isActive());
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Form->tm_Say_Hello->isActive());
    EXPECT_EQ(Form->tm_Say_Hello->interval(), 3600000);
    EXPECT_EQ(SignedIn(), c.signedIn);
    EXPECT_EQ(Form->F_SIGNED_IN, QString(c.signedIn) == "true");
    EXPECT_EQ(Peer->CallsOf("TerminalCheckIn").size(), QString(c.signedIn) == "true" ? 1 : 0);
  }
  EXPECT_EQ(Rows(), 1) << "one row for this PC, however often it checks in";
}

TEST_F(TerminalCheckInTest, ThisPCsRowIsMadeOnceAndKeptUpToDate) {
  RememberAnn();
  platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  Form->Terminal_CheckIn();
  ASSERT_TRUE(WaitIdle());
  const QString guid = Read("select YT_GUID from YTERMINALS").toString();
  EXPECT_FALSE(guid.isEmpty());
  EXPECT_EQ(Read("select YT_MACHINEID from YTERMINALS").toString(), MachineId());
  EXPECT_FALSE(MachineId().isEmpty());
  EXPECT_EQ(Read("select YT_PCNAME from YTERMINALS").toString(), QSysInfo::machineHostName().left(40));
  EXPECT_EQ(Read("select YT_IP from YTERMINALS").toString(), Form->LocalIp().left(20));
  EXPECT_EQ(Read("select YT_DATECREATED from YTERMINALS").toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  // An hour on: the same row, checked in again.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
  Form->tm_Say_HelloTimer();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Read("select YT_GUID from YTERMINALS").toString(), guid);
  EXPECT_EQ(Read("select YT_LASTCHECKIN from YTERMINALS").toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
  EXPECT_EQ(Read("select YT_DATECREATED from YTERMINALS").toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  EXPECT_EQ(Peer->CallsOf("TerminalCheckIn").size(), 2);
}

TEST_F(TerminalCheckInTest, TheHourlyTickAndSayHelloCheckIn) {
  RememberAnn();
  Form->tm_Say_Hello->setInterval(20);
  Form->tm_Say_Hello->start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Peer->CallsOf("TerminalCheckIn").size() >= 2; }, 30000));
  Form->tm_Say_Hello->setInterval(3600000);
  ASSERT_TRUE(WaitIdle());
  const qsizetype ticks = Peer->CallsOf("TerminalCheckIn").size();
  testsupport::ScopedDialogs dialogs;  // "Say Hello" says nothing
  Form->findChild<QAction*>("SayHello1")->trigger();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Peer->CallsOf("TerminalCheckIn").size(), ticks + 1);
  EXPECT_EQ(Rows(), 1);
}

TEST_F(TerminalCheckInTest, ARowThatCannotBeWrittenStillStartsTheHourlyTimer) {
  RememberAnn();
  // The claim fails: a column it writes has gone.
  ExecSql(Db->QueltoDBConnection.Db(), "alter table YTERMINALS drop YT_LASTCHECKIN");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  testsupport::ScopedDialogs dialogs;
  Form->Terminal_CheckIn();
  EXPECT_FALSE(Form->CheckInRunning());
  EXPECT_TRUE(Form->tm_Say_Hello->isActive());
  EXPECT_TRUE(Peer->CallsOf("TerminalCheckIn").isEmpty());
  EXPECT_EQ(Read("select count(*) from E_REPORT where ERP_METHOD = 'Terminal_CheckIn'").toInt(), 1);
}

TEST_F(TerminalCheckInTest, TheMachineIdIsThePCsOrOneKeptInTheSettings) {
  Home.WriteFile("machine-id", "0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(cloudsync::ThisMachineId(Home.Path("machine-id")), "0123456789abcdef0123456789abcdef");
  // Without one (or with one that is no id), this program folder keeps a GUID of its own.
  for (const QString& bad : {QString("no-such-file"), QString("bad-id")}) {
    SCOPED_TRACE(bad.toStdString());
    Home.WriteFile("bad-id", "not an id; drop table\n");
    const QString first = cloudsync::ThisMachineId(Home.Path(bad));
    EXPECT_TRUE(first.startsWith('{') && first.endsWith('}')) << first.toStdString();
    EXPECT_EQ(cloudsync::ThisMachineId(Home.Path(bad)), first) << "kept";
    EXPECT_EQ(MachineId(), first);
  }
  // Another program folder is another till.
  testsupport::TempProgramFolder other;
  EXPECT_NE(cloudsync::ThisMachineId(other.Path("no-such-file")), MachineId());
}

}  // namespace
