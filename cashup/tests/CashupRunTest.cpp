// The stand-alone cash-up's window on a real store: start-up and its refusals, the run over the pending
// shifts, "Pause", the flag of another terminal, a sale that cannot move, and closing during a run.
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include "cashup/MainU.h"
#include "cashup/tests/CashupFixture.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace cashuptest;
using cashuptool::TMainForm;

// With the clock fixed at this moment, file names made from the time can be checked exactly: 11
// March 2026, 06:00:00 gives CashUp_11_03_26_06_00_00.txt in LogFiles and
// cashup_11032026_060000.txt in temp.
const QDateTime kNow(QDate(2026, 3, 11), QTime(6, 0));

// Gives each test a store in a local file, an open door to the program's connection module and a
// clock that stands still. The form is made in the test body, so a test can still change the
// setup, the registry or the rows before FormCreate reads them.
class CashupRunTest : public CashupTest {
protected:
  void SetUp() override {
    platform::Clock::SetFixed(kNow);
    MakeStore(false);
    MakeConnection();
  }
  void TearDown() override {
    // The clock is shared by the whole process, so a fixed time left behind would leak into the
    // tests that follow.
    platform::Clock::Reset();
    CashupTest::TearDown();
  }
  // Three pending shifts of drawer 1, one sale in each.
  std::vector<int> ThreeShifts() {
    std::vector<int> ids;
    // The shifts run 8 to 10, 11 to 13 and 14 to 16 o'clock, with sales 40, 41 and 42 an hour into
    // them at 9, 12 and 15. They do not overlap, so each sale belongs to one shift and shows
    // whether that shift was worked.
    for (int i = 0; i < 3; ++i) {
      ids.push_back(Shift(1, At(8 + 3 * i, 0), At(10 + 3 * i, 0)));
      Sale(40 + i, 1, At(9 + 3 * i, 0));
    }
    return ids;
  }
  static QString Memo(const TMainForm& form) { return form.mmo1->toPlainText(); }
  // Answers the program's message boxes. A test must announce a message before the call that
  // brings it up.
  testsupport::ScopedDialogs Dialogs;
};

TEST(CashupVersionGate, TheStoreNeedsThisProgramsSchema) {
  const std::pair<const char*, bool> cases[] = {
      {kProgramVersion, true}, {"3.4.85.0", true}, {"3.10.0.0", true}, {"3.4.50.0", false},
      {"3.0.0.18", false},     {"", false},        {"  ", false},
  };
  for (const auto& [version, allowed] : cases) EXPECT_EQ(cashuptool::DatabaseVersionAllowed(version), allowed) << version;
  EXPECT_EQ(cashuptool::VersionGateMessage(),
            QString("Please update your database to \"DB Version\" %1, to allow for a succesful cashup.")
                .arg(kProgramVersion));
}

TEST_F(CashupRunTest, StartUpArmsTheTimerAndMakesTheFolders) {
  // A file inside makes the folder non-empty, so start-up has to empty it before it can be
  // removed.
  Home.WriteFile("temp/cashup/old.txt", "left over");
  TMainForm form;
  form.FormCreate();
  EXPECT_FALSE(form.Ended());
  EXPECT_TRUE(form.tmr1.isActive());
  // Ten seconds, in milliseconds. The test does not turn the message loop, so the timer is armed
  // but no run begins.
  EXPECT_EQ(form.tmr1.interval(), 10000);
  EXPECT_EQ(form.windowTitle(), "Quelto Cashup");
  EXPECT_TRUE(form.CheckBox1->isChecked());
  for (const char* folder : {"files", "temp", "LogFiles"}) EXPECT_TRUE(QDir(Home.Path(folder)).exists()) << folder;
  EXPECT_FALSE(QDir(Home.Path("temp/cashup")).exists()) << "emptied and removed";
  EXPECT_TRUE(Memo(form).startsWith(Path));
  EXPECT_EQ(form.fFileName, Home.Folder() + "LogFiles/CashUp_11_03_26_06_00_00.txt");
}

TEST_F(CashupRunTest, AStoreOlderThanTheProgramIsRefused) {
  CopyStoreAtVersion("3.4.50.0", Home.Path("db/old.fdb"));
  // The setup must name the old store before FormCreate, which opens whatever store it finds
  // there.
  WriteSetup(Home.Path("db/old.fdb"));
  Dialogs->ExpectMessage(cashuptool::VersionGateMessage());
  TMainForm form;
  form.FormCreate();
  EXPECT_TRUE(form.Ended());
  // An armed timer would start a run on the refused store ten seconds later.
  EXPECT_FALSE(form.tmr1.isActive());
}

TEST_F(CashupRunTest, WithoutASetupFileTheConnectionFails) {
  QFile::remove(Home.Path("files/setup.ini"));
  Dialogs->ExpectMessage("Cashup - database connection could not be made");
  TMainForm form;
  form.FormCreate();
  EXPECT_TRUE(form.Ended());
  EXPECT_FALSE(form.tmr1.isActive());
  // The message box gives only the general text; the cause goes to the memo.
  EXPECT_TRUE(Memo(form).contains("Error at startup: ")) << Memo(form).toStdString();
}

TEST_F(CashupRunTest, TurnedOffOnThisPcItNotesItAndClosesWithoutTouchingTheStore) {
  platform::Registry().WriteBool("CReg", "ExCashup", false);
  Terminals(2);
  const int shift = Shift(1, At(8, 0), At(10, 0));
  Sale(40, 1, At(9, 0));
  TMainForm form;
  form.FormCreate();
  form.show();
  EXPECT_TRUE(Memo(form).contains(
      "This cashup is set to not run - please see program options to allow cashup to run on this PC\n"
      "Note: cashup should only run on the server and not the client PCs"));
  // False means that no cash-up was done, yet the window still closes, because CheckBox1 keeps its
  // ticked state here. Tests that run the same form again untick it first.
  EXPECT_FALSE(form.RunCashup());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Current(40));
  EXPECT_FALSE(CashedOff(shift));
  EXPECT_EQ(Flagged(), 0);
  EXPECT_EQ(QDir(Home.Path("temp")).entryList({"cashup_11032026_060000.txt"}, QDir::Files).size(), 1);
}

TEST_F(CashupRunTest, NoPendingShiftSetsAndClearsTheFlag) {
  Terminals(3);
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  // A count of rows cannot be -1, so finding it unchanged at the end proves that the hook was not
  // called.
  int flaggedDuringRun = -1;
  form.Run.ProcessMessages = [&] { flaggedDuringRun = Flagged(); };
  form.btn1Click();
  const QString memo = Memo(form);
  EXPECT_TRUE(memo.contains("Search for cash up...: ")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("\n\nDone: "));
  EXPECT_TRUE(memo.endsWith("Check completed"));
  EXPECT_EQ(Flagged(), 0);
  EXPECT_TRUE(form.btn1->isEnabled());
  EXPECT_FALSE(form.tmr1.isActive()) << "the automatic run happens once";
  EXPECT_EQ(flaggedDuringRun, -1) << "no shift, no turn of the message loop";
}

TEST_F(CashupRunTest, TheFlagOfAnotherTerminalStopsTheRunUntilCleared) {
  // One of the three rows is flagged by another terminal. The clock stands still, so the flag does
  // not age towards a takeover during the test.
  Terminals(3, true);
  const int shift = Shift(1, At(8, 0), At(10, 0));
  Sale(40, 1, At(9, 0));
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  EXPECT_FALSE(form.RunCashup());
  // The refusal is followed directly by the closing line, so no shift was started in between.
  EXPECT_TRUE(Memo(form).contains("Cashup running on other terminal\n\nDone: ")) << Memo(form).toStdString();
  EXPECT_TRUE(Current(40));
  EXPECT_FALSE(CashedOff(shift));
  EXPECT_EQ(Flagged(), 1) << "the other terminal's flag stays";
  EXPECT_TRUE(LogText().contains("Cashup running on other terminal"));

  Dialogs->ExpectMessage("Clear the cashup flag? Doing so means you could have other terminals complete with cashup data",
                         platform::mrNo);
  // Answering No must leave the flag as it was; only the Yes below clears it.
  form.Button1Click();
  EXPECT_EQ(Flagged(), 1);
  Dialogs->ExpectMessage("Clear the cashup flag?", platform::mrYes);
  form.Button1Click();
  EXPECT_EQ(Flagged(), 0);
  EXPECT_TRUE(Memo(form).contains("Cashup flag cleared\n\nDone: "));

  // The same form can run again after a refusal, and now does the work it held back.
  EXPECT_TRUE(form.RunCashup());
  EXPECT_TRUE(Moved(40));
  EXPECT_TRUE(CashedOff(shift));
  EXPECT_EQ(Flagged(), 0);
}

TEST_F(CashupRunTest, PauseStopsAfterTheCurrentShift) {
  Terminals(2);
  const std::vector<int> shifts = ThreeShifts();
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  // "Pause" is clicked while the first shift waits for the message loop.
  QTimer::singleShot(0, form.btn2, &QPushButton::click);
  // The click is only queued, so it takes effect when the run itself turns the message loop, with
  // the first shift already begun. The result is true although two shifts are left: a pause is not
  // a failure.
  EXPECT_TRUE(form.RunCashup());
  const QString memo = Memo(form);
  EXPECT_TRUE(memo.contains("Paused, please wait while the current cashup finishes")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("Paused by user: ")) << memo.toStdString();
  EXPECT_EQ(memo.count("Cashup Completed Successfully"), 1);
  EXPECT_TRUE(CashedOff(shifts[0]));
  EXPECT_FALSE(CashedOff(shifts[1]));
  EXPECT_FALSE(CashedOff(shifts[2]));
  EXPECT_TRUE(Moved(40));
  EXPECT_TRUE(Current(41));
  EXPECT_TRUE(Current(42));
  EXPECT_EQ(Flagged(), 0);
  EXPECT_FALSE(form.pb1->isVisible());

  // The pause stays: a run by hand also stops after its first shift.
  EXPECT_TRUE(form.RunCashup());
  // The second run does one shift more and no further, which shows that it kept the pause of the
  // first.
  EXPECT_TRUE(CashedOff(shifts[1]));
  EXPECT_FALSE(CashedOff(shifts[2]));
}

TEST_F(CashupRunTest, ASaleThatCannotMoveKeepsItsShiftPending) {
  Terminals(1);
  struct Case {
    const char* name;
    // Whether the number the run will draw as a replacement is occupied as well.
    bool secondNumberTaken;
    bool moved;
  };
  const Case cases[] = {{"its number taken: it moves under a new one", false, true},
                        {"the new number taken too: it stays", true, false}};
  int hour = 6;
  int sale = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets hours and numbers of its own: the first has a shift from 9 to 11 with sales
    // 62 and 63, the second one from 12 to 14 with sales 64 and 65. The lower number is the
    // blocked one.
    hour += 3;
    sale += 2;
    const int shift = Shift(1, At(hour, 0), At(hour + 2, 0));
    Sale(sale, 1, At(hour, 30));
    Sale(sale + 1, 1, At(hour + 1, 0));
    // Another sale holds the number already in the permanent headers.
    Exec("insert into OPENTABEL (OPENTABLEID, INVREF, TOTAL) values (?, 0, 1)", {sale});
    // A step of 0 reads the generator without advancing it, so the run's own draw gives this value
    // plus one: at 100, the run gets 101. Reading with a step of 1 would use up the number the
    // test wants to predict.
    const int next = Exec("select gen_id(GEN_OPENTABLETEMP_OPENTABLEID, 0) from RDB$DATABASE").toInt() + 1;
    if (c.secondNumberTaken) Exec("insert into OPENTABEL (OPENTABLEID, INVREF, TOTAL) values (?, 0, 1)", {next});
    // The error rows of the first case are still there in the second, so the check at the end of
    // the loop compares against this count.
    const int errorsBefore = Count("select count(*) from E_REPORT");

    TMainForm form;
    form.FormCreate();
    form.CheckBox1->setChecked(false);
    EXPECT_EQ(form.RunCashup(), c.moved);
    const QString memo = Memo(form);
    EXPECT_TRUE(memo.contains(QString("There was an issue with TableID :%1").arg(sale))) << memo.toStdString();
    EXPECT_TRUE(Moved(sale + 1)) << "the shift's other sale moves all the same";
    EXPECT_EQ(CashedOff(shift), c.moved);
    EXPECT_EQ(Flagged(), 0);
    if (c.moved) {
      // The header takes the new number, while INVREF keeps the sale's old one, by which it can
      // still be traced.
      EXPECT_EQ(Count("select count(*) from OPENTABEL where OPENTABLEID = ? and INVREF = ?", {next, sale}), 1);
      EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = ?", {next}), 1);
      EXPECT_FALSE(Current(sale));
    } else {
      EXPECT_TRUE(Current(sale));
      // The sale's links stay with it in the current tables, so a failed move leaves no half-moved
      // sale.
      EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {sale}), 1);
      EXPECT_TRUE(memo.contains(QString("Attempt 2 failed to insert ID:%1").arg(next)));
      EXPECT_TRUE(memo.contains("Error: Cashup did not complet successfully. Float ID " + QString::number(shift)));
      EXPECT_TRUE(memo.contains("Inspect error log for more details"));
      EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Error: Cashup did not complet successfully'"), 1);
    }
    // Why the first number failed, what it changed to, and (when both failed) the second failure.
    EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = ?", {QString("Table ID: %1 changed").arg(sale)}), 1);
    EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = ?", {QString("...To: %1").arg(next)}), 1);
    EXPECT_GT(Count("select count(*) from E_REPORT"), errorsBefore + 2);
  }
  // The shift left pending is found again by the next run, and its sale moves once its number is free.
  Exec("delete from OPENTABEL where INVREF = 0");
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  EXPECT_TRUE(form.RunCashup());
  // 64 is the blocked sale of the second case, the one left behind above.
  EXPECT_TRUE(Moved(64));
  // A shift row with no value in CASHEDOFF counts as pending too, so both forms are looked for.
  EXPECT_EQ(Count("select count(*) from FLOATINTILL where CASHEDOFF = false or CASHEDOFF is null"), 0);
}

TEST_F(CashupRunTest, ARunStoppedByAFailureStillClearsTheFlag) {
  Terminals(2);
  const int shift = Shift(1, At(8, 0), At(10, 0));
  Sale(40, 1, At(9, 0));
  // The shift row refuses to be marked.
  Exec("create exception E_NO_MARK 'shift rows are read-only'");
  // The trigger fires on updates only and comes after the shift was inserted, so the first thing
  // it stops is the marking of the shift. The exception has to exist before the trigger that names
  // it.
  Exec("create trigger FLOATINTILL_NO_MARK for FLOATINTILL before update as begin exception E_NO_MARK; end");
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  EXPECT_FALSE(form.RunCashup());
  const QString memo = Memo(form);
  EXPECT_TRUE(memo.contains("Cashup stopped: ")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("\n\nDone: "));
  EXPECT_EQ(Flagged(), 0);
  EXPECT_TRUE(form.btn1->isEnabled());
  EXPECT_FALSE(CashedOff(shift));
  // A sale's move is kept on its own, so the later failure on the shift row does not undo it.
  EXPECT_TRUE(Moved(40)) << "the sale itself had moved";
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG starting with 'Cashup stopped: '"), 1);
}

TEST_F(CashupRunTest, WithoutTerminalRowsTheRunGoesOn) {
  // No terminal rows are made, so there is no row to carry the flag. The run must not take that
  // for a flag held elsewhere.
  const int shift = Shift(1, At(8, 0), At(10, 0));
  Sale(40, 1, At(9, 0));
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  EXPECT_TRUE(form.RunCashup());
  EXPECT_TRUE(Moved(40));
  EXPECT_TRUE(CashedOff(shift));
}

TEST_F(CashupRunTest, ClosingDuringARunStopsAfterTheCurrentSaleAndClosesThen) {
  Terminals(1);
  const int shift = Shift(1, At(8, 0), At(10, 0));
  for (int i = 0; i < 3; ++i) Sale(40 + i, 1, At(9, i));
  TMainForm form;
  form.FormCreate();
  form.CheckBox1->setChecked(false);
  form.show();
  // The window is closed while the shift's first sale moves.
  QTimer::singleShot(0, &form, &QWidget::close);
  int turns = 0;
  // This hook replaces the run's usual turn of the message loop, so the queued close is delivered
  // at the second turn and not before. Sale 40 is then finished, while 41 and 42 are not begun.
  form.Run.ProcessMessages = [&] {
    if (++turns == 2) QCoreApplication::processEvents();
  };
  // Unlike a pause, which lets the shift finish and returns true, closing breaks off inside the
  // shift and returns false.
  EXPECT_FALSE(form.RunCashup());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Moved(40));
  EXPECT_TRUE(Current(41));
  EXPECT_TRUE(Current(42));
  EXPECT_FALSE(CashedOff(shift)) << "two sales are left";
  EXPECT_EQ(Flagged(), 0);
}

TEST_F(CashupRunTest, TheWindowAfterARun) {
  Terminals(2);
  Shift(1, At(8, 0), At(14, 0));
  Shift(2, At(8, 0), At(14, 0), 5);
  Sale(40, 1, At(9, 0));
  Sale(41, 2, At(10, 0));
  Sale(42, 2, At(11, 0));
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TMainForm form;
  form.FormCreate();
  form.setScreen(screen);
  form.CheckBox1->setChecked(false);
  form.show();
  EXPECT_TRUE(form.RunCashup());
  // Handles layout and paint events still waiting, so that the check and the picture see the
  // window in its final state.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "QueltoCashUp-1024x768");
}

}  // namespace
