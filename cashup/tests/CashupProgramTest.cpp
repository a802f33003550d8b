// The stand-alone cash-up on a store behind the loopback server: a run over shifts of two drawers, and
// the program itself as the till starts it (its own program folder, registry and runtime folder), alone,
// turned off, twice on one PC and on two PCs at once.
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "cashup/MainU.h"
#include "cashup/tests/CashupFixture.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace cashuptest;

class CashupServerTest : public CashupTest {
protected:
  void SetUp() override { MakeStore(true); }

  // Three pending shifts of two drawers, with sales at the very start and end of a shift, one just before
  // it, one of a drawer without a shift, and a shift without sales.
  struct RStore {
    int Drawer1, Drawer2, Empty;
  };
  RStore ThreeShifts() {
    RStore s;
    s.Drawer1 = Shift(1, At(8, 0), At(12, 0));
    s.Drawer2 = Shift(2, At(8, 30), At(13, 0), 5);
    s.Empty = Shift(1, At(12, 0, 1), At(16, 0));
    Sale(50, 1, At(8, 0));
    Sale(51, 1, At(12, 0));
    Sale(52, 2, At(10, 15));
    Sale(53, 2, At(11, 0));
    Sale(54, 1, At(7, 59, 59));
    Sale(55, 3, At(10, 0));
    return s;
  }
  void ExpectMovedOnce(const RStore& s) {
    for (int id : {50, 51, 52, 53}) {
      EXPECT_TRUE(Moved(id)) << id;
      EXPECT_FALSE(Current(id)) << id;
      EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID = ?", {id}), 1) << id;
      EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = ?", {id}), 1) << id;
    }
    EXPECT_TRUE(Current(54)) << "sold before the shift";
    EXPECT_TRUE(Current(55)) << "a drawer without a shift";
    for (int shift : {s.Drawer1, s.Drawer2, s.Empty}) EXPECT_TRUE(CashedOff(shift)) << shift;
    EXPECT_EQ(Count("select count(*) from OPENTABEL"), 4);
  }

  // A program folder of another PC: its own registry and runtime folder, the store in its setup.ini and
  // the server account.
  struct RPc {
    std::unique_ptr<QTemporaryDir> Dir;
    QString Folder() const { return Dir->path() + "/"; }
  };
  RPc OtherPc(bool cashupOn = true) {
    RPc pc{std::make_unique<QTemporaryDir>()};
    QDir().mkpath(pc.Folder() + "files");
    // Private, as a runtime folder must be; another would send the program to the shared fall-back.
    QDir().mkpath(pc.Folder() + "runtime");
    QFile::setPermissions(pc.Folder() + "runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::copy(Home.Path("files/firebird.ini"), pc.Folder() + "files/firebird.ini");
    QFile setup(pc.Folder() + "files/setup.ini");
    EXPECT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.write(("[StartUp]\ndb=" + Path + "\n").toUtf8());
    setup.close();
    platform::Registry(pc.Folder() + "CR.ini").WriteBool("CReg", "ExCashup", cashupOn);
    return pc;
  }
  std::unique_ptr<QProcess> Start(const RPc& pc) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUELTO_HOME", pc.Folder());
    env.insert("QUELTO_REGISTRY", pc.Folder() + "CR.ini");
    env.insert("XDG_RUNTIME_DIR", pc.Folder() + "runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(testsupport::BinFolder() + "/QueltoCashUp", {});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }
  static void Finish(QProcess& p, int ms = 60000) {
    if (!p.waitForFinished(ms)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "QueltoCashUp did not end: " << p.readAll().toStdString();
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  }
};

TEST_F(CashupServerTest, OneRunCashesUpShiftsOfTwoDrawers) {
  Terminals(3);
  const RStore s = ThreeShifts();
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 11), QTime(6, 0)));
  MakeConnection();
  int flaggedDuringRun = -1;
  {
    testsupport::ScopedDialogs dialogs;
    cashuptool::TMainForm form;
    form.FormCreate();
    ASSERT_FALSE(form.Ended());
    form.show();
    form.Run.ProcessMessages = [&] { flaggedDuringRun = Flagged(); };
    EXPECT_TRUE(form.RunCashup());
    EXPECT_FALSE(form.isVisible()) << "closed after the cash-up";
  }
  platform::Clock::Reset();
  ExpectMovedOnce(s);
  EXPECT_EQ(flaggedDuringRun, 3) << "every terminal row holds the flag during the run";
  EXPECT_EQ(Flagged(), 0);
  for (int shift : {s.Drawer1, s.Drawer2, s.Empty})
    EXPECT_EQ(CashedOffDate(shift), QDateTime(QDate(2026, 3, 11), QTime(6, 0))) << shift;
  const QString log = LogText();
  for (const QString& line :
       {QString("Search for cash up...: "), QString("Start Cash Up of Drawer: 1\nPlease wait as this might take some time..."),
        QString("Start Cash Up of Drawer: 2"), QString("Cashup Completed Successfully\nCashoff Details\nStart: "),
        QString("Drawer: 2\nUserID: 5\nFloatID: %1\nProcessing Started: ").arg(s.Drawer2), QString("Error Count: 0"),
        QString("Processing End: "), QString("\n\nDone: ")})
    EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
  EXPECT_EQ(log.count("Cashup Completed Successfully"), 3);
  EXPECT_FALSE(log.contains("Errors: "));
  EXPECT_EQ(QDir(Home.Path("temp")).entryList({"cashup_11032026_060000.txt"}, QDir::Files).size(), 1);
}

TEST_F(CashupServerTest, ALostServerStopsTheRunAndTheNextRunFinishesIt) {
  testsupport::PrivateFirebird server;
  Path = server.ServerPath(Home.Path("db/store.fdb"));
  WriteSetup(Path);
  Terminals(2);
  const RStore s = ThreeShifts();
  MakeConnection();
  testsupport::ScopedDialogs dialogs;
  cashuptool::TMainForm form;
  form.FormCreate();
  ASSERT_FALSE(form.Ended());
  form.CheckBox1->setChecked(false);
  // The server goes while the first shift's first sale moves.
  int turns = 0;
  form.Run.ProcessMessages = [&] {
    if (++turns == 1) server.Kill();
  };
  EXPECT_NO_THROW(form.RunCashup());
  const QString memo = form.mmo1->toPlainText();
  EXPECT_TRUE(memo.contains(QString("Cashup stopped: ") + kLostLinkMessage)) << memo.toStdString();
  EXPECT_TRUE(memo.contains("\n\nDone: "));
  EXPECT_TRUE(form.btn1->isEnabled());

  server.Restart();
  form.Run.ProcessMessages = [] {};
  EXPECT_EQ(Flagged(), 2) << "set by this run, which could not clear it";
  // The next run takes over its own flag and clears it at its end.
  EXPECT_TRUE(form.RunCashup());
  ExpectMovedOnce(s);
  EXPECT_EQ(Flagged(), 0);
}

TEST_F(CashupServerTest, TheProgramRunsOnceAfterTenSecondsAndCloses_ASecondCopyEndsAtOnce) {
  Terminals(2);
  const RStore s = ThreeShifts();
  const RPc pc = OtherPc();
  QElapsedTimer clock;
  clock.start();
  auto first = Start(pc);
  // The first copy holds its lock once its window is up.
  while (!QFile::exists(pc.Folder() + "runtime/MyAppName.lock") && clock.elapsed() < 8000) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(pc.Folder() + "runtime/MyAppName.lock"));
  auto second = Start(pc);
  Finish(*second, 5000);
  EXPECT_LT(clock.elapsed(), 9000) << "the second copy ended before any run";
  EXPECT_EQ(first->state(), QProcess::Running);
  Finish(*first);
  EXPECT_GE(clock.elapsed(), 9500) << "the run waits ten seconds";
  ExpectMovedOnce(s);
  EXPECT_EQ(Flagged(), 0);
  const QString log = LogText(pc.Folder());
  EXPECT_EQ(log.count("Cashup Completed Successfully"), 3) << log.toStdString();
  EXPECT_TRUE(log.contains("\n\nDone: "));
}

TEST_F(CashupServerTest, TurnedOffTheProgramWritesItsNotesAndLeavesTheStoreAlone) {
  Terminals(2);
  ThreeShifts();
  const RPc pc = OtherPc(false);
  QElapsedTimer clock;
  clock.start();
  auto p = Start(pc);
  Finish(*p);
  EXPECT_GE(clock.elapsed(), 9500);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 6);
  EXPECT_EQ(Count("select count(*) from OPENTABEL"), 0);
  EXPECT_EQ(Count("select count(*) from FLOATINTILL where CASHEDOFF = true"), 0);
  EXPECT_EQ(Flagged(), 0);
  const QStringList copies = QDir(pc.Folder() + "temp").entryList({"cashup_*.txt"}, QDir::Files);
  ASSERT_EQ(copies.size(), 1);
  QFile f(pc.Folder() + "temp/" + copies.front());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("This cashup is set to not run - please see program options to allow cashup to run on this PC\n"
                            "Note: cashup should only run on the server and not the client PCs"))
      << text.toStdString();
}

class CashupTwoPcsTest : public CashupServerTest, public ::testing::WithParamInterface<int> {};

TEST_P(CashupTwoPcsTest, TwoPcsAtOnceMoveEverySaleOnceAndMarkEachShiftOnce) {
  Terminals(GetParam());
  const RStore s = ThreeShifts();
  const RPc a = OtherPc(), b = OtherPc();
  auto pa = Start(a);
  auto pb = Start(b);
  Finish(*pa);
  Finish(*pb);
  ExpectMovedOnce(s);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD"), 4);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 2);
  EXPECT_EQ(Flagged(), 0);
  // The shift rows keep the time of the one run that marked them.
  for (int shift : {s.Drawer1, s.Drawer2, s.Empty}) EXPECT_TRUE(CashedOffDate(shift).isValid()) << shift;
}

// With terminal rows the flag keeps the second PC out; without any, each sale's own claim does.
INSTANTIATE_TEST_SUITE_P(TerminalRows, CashupTwoPcsTest, ::testing::Values(2, 0));

}  // namespace

namespace {

// The demo's way: one local store file, the till holding it open and selling while the till's shift close
// starts QueltoCashUp, a second program on the same PC that opens the same file.
class CashupLocalStoreTest : public CashupServerTest {
protected:
  void SetUp() override { MakeStore(false); }
};

TEST_F(CashupLocalStoreTest, TheCashupMovesAClosedShiftWhileTheTillHoldsTheStoreAndSells) {
  Terminals(1);
  const int shift = Shift(1, At(8, 0), At(12, 0));
  Sale(60, 1, At(9, 0));
  Sale(61, 1, At(10, 0));
  Exec("update OPENTABLETEMP set COMMENT = 'credit', SALEISACREDIT = true, TOTAL = -115 where OPENTABLEID = 61");

  TFDConnection till("the-till");
  till.Database = Path;
  till.Open();
  RPc pc = OtherPc();
  auto program = Start(pc);
  int sold = 0;
  QElapsedTimer clock;
  clock.start();
  while (program->state() != QProcess::NotRunning && clock.elapsed() < 60000) {
    TFDTransaction sale(till);
    sale.StartTransaction();
    const int id = 100 + sold;
    salerows::Header(till.Db(), id, "115.00", "15", "0");
    ExecSql(till.Db(), "update OPENTABLETEMP set CREGNAMEID = 1, INVDATESTAMP = ? where OPENTABLEID = ?",
            {At(13, 0), id});
    sale.Commit();
    ++sold;
    program->waitForFinished(500);
  }
  if (program->state() != QProcess::NotRunning) Finish(*program);
  EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
  EXPECT_GT(sold, 10) << "the till sold on while the cash-up ran";
  const QString log = LogText(pc.Folder());
  EXPECT_FALSE(log.contains("could not be made")) << log.toStdString();
  EXPECT_TRUE(Moved(60));
  EXPECT_TRUE(Moved(61));
  EXPECT_TRUE(Exec("select SALEISACREDIT from OPENTABEL where INVREF = 61").toBool()) << "a credit note stays one";
  EXPECT_FALSE(Exec("select coalesce(SALEISACREDIT, false) from OPENTABEL where INVREF = 60").toBool());
  EXPECT_TRUE(CashedOff(shift));
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID >= 100"), sold)
      << "the till's sales after the shift stay in the current period";
}

// A store the program cannot open is still logged: the log is opened before the connection.
TEST_F(CashupLocalStoreTest, AFailedConnectionIsLogged) {
  RPc pc = OtherPc();
  QFile setup(pc.Folder() + "files/setup.ini");
  ASSERT_TRUE(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
  setup.write(("[StartUp]\ndb=" + Home.Path("db/missing.fdb") + "\n").toUtf8());
  setup.close();
  auto program = Start(pc);
  QElapsedTimer clock;
  clock.start();
  while (!LogText(pc.Folder()).contains("could not be made") && clock.elapsed() < 30000)
    program->waitForFinished(200);
  if (program->state() != QProcess::NotRunning) {
    program->kill();
    program->waitForFinished();
  }
  EXPECT_TRUE(LogText(pc.Folder()).contains("Cashup - database connection could not be made"))
      << LogText(pc.Folder()).toStdString();
}

}  // namespace
