// Start-up of the point-of-sale program: one running copy unless "Multiple" is set, the splash's minimum
// time, and the main form's connection to the store database.
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <csignal>

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramStartUp.h"
#include "pos/core/SplashUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

class ProgramTest : public testsupport::ProgramFolderTest {
protected:
  ~ProgramTest() override {
    for (auto* p : fProcesses) {
      p->kill();
      p->waitForFinished(5000);
      delete p;
    }
  }
  QProcess* Start() {
    auto* p = new QProcess;
    fProcesses << p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);  // QUELTO_HOME, QUELTO_REGISTRY and XDG_RUNTIME_DIR of this test
    p->start(testsupport::BinFolder() + "/QueltoPointOfSale", {});
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
  }
  // Waits until the first copy holds the single-instance lock.
  void WaitForLock() {
    const QString lock = Home.Path(QString("runtime/%1.lock").arg(kSingleInstanceName));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(lock) && t.elapsed() < 10000) QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(lock));
  }

private:
  QList<QProcess*> fProcesses;
};

TEST_F(ProgramTest, SecondCopyEndsAtOnceWithExitCodeZero) {
  QProcess* first = Start();
  WaitForLock();
  QProcess* second = Start();
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(second->waitForFinished(10000));
  EXPECT_LT(t.elapsed(), 3000) << "the second copy must not show its splash";
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(ProgramTest, MultipleLetsASecondCopyRun) {
  platform::Registry().WriteBool("General", "Multiple", true);
  QProcess* first = Start();
  QTest::qWait(500);
  QProcess* second = Start();
  EXPECT_FALSE(second->waitForFinished(3000)) << "exit code " << second->exitCode();
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(second->state(), QProcess::Running);
}

// A service stop (SIGTERM) or Ctrl+C (SIGINT) ends the program with exit code 0 and frees its single-copy
// lock, whether it waits at the log-in form or is starting up.
TEST_F(ProgramTest, TerminationSignalsEndTheProgramWithExitCodeZeroAndFreeTheLock) {
  const struct {
    int signal;
    bool logIn;
  } cases[] = {{SIGTERM, true}, {SIGINT, false}, {SIGTERM, false}};
  const QString lock = Home.Path(QString("runtime/%1.lock").arg(kSingleInstanceName));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.logIn ? " at the log-in form" : " starting up"));
    platform::Registry().WriteBool("General", "LogIn", c.logIn);
    QProcess* p = Start();
    WaitForLock();
    QTest::qWait(200);
    ASSERT_EQ(::kill(pid_t(p->processId()), c.signal), 0);
    ASSERT_TRUE(p->waitForFinished(5000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lock));
  }
}

TEST(Splash, StaysAtLeastFourSeconds) {
  QElapsedTimer t;
  t.start();
  TSplashForm splash;
  splash.show();
  EXPECT_FALSE(splash.CanClose());
  EXPECT_FALSE(splash.close()) << "the close query refuses while the timer runs";
  while (!splash.CanClose() && t.elapsed() < 8000) QTest::qWait(50);
  EXPECT_GE(t.elapsed(), 3990);
  EXPECT_TRUE(splash.close());
}

class MainFormStartUpTest : public testsupport::StoreDbTest {};

TEST_F(MainFormStartUpTest, ConnectsToTheDatabaseOfSetupIni) {
  // A store in use: its administrator has a code.
  ExecSql(Db->QueltoDBConnection.Db(), "update USERS set USERKEY = ? where USERID = 1", {StoredAccessCode("1234")});
  Db->QueltoDBConnection.Close();
  platform::Registry().WriteBool("TillMode", "getuser", true);  // not the first run: no welcome box
  TMainForm form;
  MainForm = &form;
  form.show();
  QTRY_VERIFY_WITH_TIMEOUT(Db->QueltoDBConnection.Connected(), 5000);
  EXPECT_TRUE(Db->MainTransaction.Active());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Quelto Point Of Sale");
  MainForm = nullptr;
}

// The handlers go in before the first database connection, as at the program's start.
class TerminationSignalTest : public MainFormStartUpTest {
protected:
  void SetUp() override {
    HandleTerminationSignals();
    MainFormStartUpTest::SetUp();
    // A store in use: its administrator has a code.
    ExecSql(Db->QueltoDBConnection.Db(), "update USERS set USERKEY = ? where USERID = 1", {StoredAccessCode("1234")});
  }
};

// A termination signal closes a running program the normal way: through the close checks, which may
// refuse as they would a click on the close box, and then through the close itself, whose commit still
// finds its database connection open.
TEST_F(TerminationSignalTest, TerminationSignalClosesTheMainFormTheNormalWay) {
  Db->QueltoDBConnection.Close();
  platform::Registry().WriteBool("TillMode", "getuser", true);
  TMainForm form;
  MainForm = &form;
  form.show();
  QTRY_VERIFY_WITH_TIMEOUT(Db->QueltoDBConnection.Connected(), 5000);
  form.SlipNumber = 17;

  form.f_Build_GL_SyncThread_Running = true;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("is busy building your ledger");
    ASSERT_EQ(::raise(SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(dialogs->Pending() == 0, 5000);
  }
  EXPECT_TRUE(TerminationRequested());
  EXPECT_TRUE(form.isVisible());

  form.f_Build_GL_SyncThread_Running = false;
  ASSERT_EQ(::raise(SIGTERM), 0);
  QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
  EXPECT_TRUE(Db->QueltoDBConnection.Alive());
  EXPECT_EQ(platform::Registry().ReadInteger("Slip", "SlipNumber", 0), 17);
  EXPECT_EQ(platform::Registry().ReadString("Program", "Location", ""), form.theApplocation);
  MainForm = nullptr;
}

namespace {

// A screen only its own buttons may close, like the till's home menu over the sales screen.
class OwnButtonsOnlyForm : public platform::Form {
public:
  OwnButtonsOnlyForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {}
  bool Closed = false;

protected:
  void FormCloseQuery(bool& CanClose) override { CanClose = false; }
  void FormClose() override { Closed = true; }
};

}  // namespace

// The signal ends such screens too (they would hold the program open until it is killed), innermost
// first, each through its close handler, and then the main form closes.
TEST_F(TerminationSignalTest, ScreensThatOnlyTheirButtonsCloseStillEndOnTheSignal) {
  Db->QueltoDBConnection.Close();
  platform::Registry().WriteBool("TillMode", "getuser", true);
  TMainForm form;
  MainForm = &form;
  form.show();
  QTRY_VERIFY_WITH_TIMEOUT(Db->QueltoDBConnection.Connected(), 5000);

  OwnButtonsOnlyForm sales(&form);
  OwnButtonsOnlyForm menu(&sales);
  int menuResult = -1;
  bool salesOpenWhenMenuEnded = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    menuResult = menu.ExecModal();
    salesOpenWhenMenuEnded = sales.isVisible();
  });
  const int salesResult = sales.ExecModal();
  EXPECT_EQ(menuResult, platform::mrCancel);
  EXPECT_TRUE(salesOpenWhenMenuEnded);
  EXPECT_EQ(salesResult, platform::mrCancel);
  EXPECT_TRUE(menu.Closed);
  EXPECT_TRUE(sales.Closed);
  QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
  MainForm = nullptr;
}

TEST_F(MainFormStartUpTest, MissingDatabaseTellsTheUserAndAsksForTheLogInNextTime) {
  Db->QueltoDBConnection.Close();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + Home.Path("db/gone.fdb") + "\n");
  platform::Registry().WriteBool("General", "LogIn", false);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("was unable to establish a connection with the database");
  TMainForm form;
  MainForm = &form;
  form.show();
  QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000);
  EXPECT_TRUE(dialogs->Messages().value(0).contains("gone.fdb"));
  EXPECT_TRUE(platform::Registry().ReadBool("General", "LogIn", false));
  MainForm = nullptr;
}

}  // namespace
