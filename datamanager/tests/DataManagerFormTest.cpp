// The updater's window end to end on a store of an earlier release: the picker, the version check, the
// backup, the run, the log file and the till started again; a newer store refused; the manual commands.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "datamanager/AutoBackup.h"
#include "datamanager/MainU.h"
#include "datamanager/frmSelectDB.h"
#include "datamanager/tests/UpdateFixture.h"
#include "platform/Clock.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using updatetest::Sql;

// The dialogs are scripted: a test queues the answers in the order the window will ask, then
// triggers the action. The results are read back from the store, the memo and the files in the
// program folder.
class DataManagerFormTest : public updatetest::UpdateTest {
protected:
  // A till's program folder with two profiles; "Shop" is in use and holds the store at `version`.
  QString TillFolderWithStore(const QString& version) {
    FakeTill();
    const QString db = StoreAt(version);
    // The profile in use is the second one, so a picker that simply preselected its first line
    // would offer the other name and be noticed. The StartUp section repeats the path of the store
    // in use.
    Home.WriteFile("files/setup.ini", "[General]\nName=Quelto POS Main\ndb=" + Home.Path("db/other.fdb") +
                                          "\n[General1]\nName=Shop\ndb=" + db + "\n[StartUp]\ndb=" + db + "\n");
    return db;
  }
  // The picker comes first; it is answered with the line it preselected.
  void ExpectPicker(testsupport::ScopedDialogs& dialogs, QString* preselected = nullptr) {
    // The cast relies on the class name given here. The callback runs later, while the window
    // opens, so the string behind preselected must still exist by then.
    dialogs->ExpectModal("TfrmDbSelect", [preselected](platform::Form& form) {
      auto& picker = static_cast<TfrmDbSelect&>(form);
      // Only a test that asks for the preselected line also shows the picker, to check its layout
      // and take a picture; for the others it is just answered with OK.
      if (preselected) {
        *preselected = picker.SelectedLine().value_or("(none)");
        picker.show();
        EXPECT_TRUE(testsupport::Fits(picker));
        testsupport::Screenshot(picker, "DataManagerPicker");
        picker.hide();
      }
      return platform::mrOk;
    });
  }
  // The picker's answer has to be queued before Open(), because the picker appears while the
  // window is opening.
  std::unique_ptr<TfrmMain> Show(testsupport::ScopedDialogs& dialogs, QString* preselected = nullptr) {
    ExpectPicker(dialogs, preselected);
    return Open();
  }
  std::unique_ptr<TfrmMain> Open() {
    auto form = std::make_unique<TfrmMain>();
    form->show();
    return form;
  }
  QString LogText(const TfrmMain& form) { return form.Memo1->toPlainText(); }
};

TEST_F(DataManagerFormTest, OlderStoreIsBackedUpUpdatedLoggedAndTheTillStartsAgain) {
  const QString db = TillFolderWithStore("3.4.50.0");
  // This row is looked up again at the end, to show that the update kept the store's data.
  Sql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (-1, 'White Bread')");
  testsupport::ScopedDialogs dialogs;
  QString preselected;
  auto form = Show(dialogs, &preselected);
  EXPECT_EQ(preselected, "Shop");
  EXPECT_EQ(form->DB_NAME, "Shop");
  EXPECT_EQ(form->DBUpdate_Path, db);
  EXPECT_TRUE(LogText(*form).contains("Current database: Version 3.4.50.0"));
  EXPECT_TRUE(LogText(*form).contains("WARNING!"));
  ASSERT_TRUE(form->Do_Update->isVisible());
  EXPECT_TRUE(testsupport::Fits(*form));
  testsupport::Screenshot(*form, "DataManager");

  // click() runs the connected handler before it returns, so the store and the log file can be
  // read straight after it.
  form->Do_Update->click();

  EXPECT_EQ(Sql(db, "select DBVERSION from YOURINFO where YOURKEY = 1").toString(), "3.4.84.0");
  const QString month = Home.Path("db backup/updates/" + BackupMonthFolderName(platform::Clock::Date()) + "/");
  EXPECT_TRUE(QFile::exists(month + "Shop" + platform::Clock::Date().toString("ddMMyyyy") + ".zip"));
  const QStringList logs = QDir(Home.Path("temp")).entryList({"*.log"});
  ASSERT_EQ(logs.size(), 1);
  const QString saved = Home.ReadFile("temp/" + logs.first());
  for (const char* line : {"Auto backup done", "==START==", "Applying release script: R453", "==END==",
                           "The update completed successfully!"})
    EXPECT_TRUE(saved.contains(line)) << line;
  EXPECT_FALSE(saved.contains("plumbline")) << "the administrator password is never logged";
  // The till starts on its own time, so its marker file is polled for up to 30 seconds. qWait
  // keeps events running meanwhile.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(Marker()) && waited.elapsed() < 30000) QTest::qWait(20);
  EXPECT_EQ(Home.ReadFile("till-started").trimmed(), "started 0") << "started by its path, without arguments";
  EXPECT_FALSE(form->isVisible()) << "the updater ends";
  EXPECT_EQ(Sql(db, "select count(*) from PRODUCT where PRODUCTNAME = 'White Bread'").toInt(), 1);
}

TEST_F(DataManagerFormTest, NewerStoreIsRefused) {
  const QString db = TillFolderWithStore("3.4.50.0");
  Sql(db, "update YOURINFO set DBVERSION = '3.4.85.0'");
  testsupport::ScopedDialogs dialogs;
  // Show() is not used here: the message has to be queued after the picker but before the window
  // opens, and Show() does both in one go.
  ExpectPicker(dialogs);
  dialogs->ExpectMessage("The update is older than the previous update: Version 3.4.85.0!");
  auto form = Open();
  EXPECT_FALSE(form->Do_Update->isVisible());
}

TEST_F(DataManagerFormTest, FailedRunNamesTheScriptAndTheTillIsNotStarted) {
  const QString db = TillFolderWithStore("3.4.50.0");
  Sql(db, "create table ZRA_COUNTRY (X integer)");  // not the table script 450 makes, which then fails
  Sql(db, "create sequence GEN_ZRA_COUNTRY");
  testsupport::ScopedDialogs dialogs;
  auto form = Show(dialogs);
  // This box skips the backup, which the missing updates folder confirms below.
  form->CheckBox1->setChecked(true);
  dialogs->ExpectMessage("Update did not complete successfully.");
  form->Do_Update->click();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages().first().contains("Error applying script: R450")) << dialogs->Messages().first().toStdString();
  EXPECT_EQ(Sql(db, "select DBVERSION from YOURINFO where YOURKEY = 1").toString(), "3.4.80.0");
  EXPECT_TRUE(form->Do_Update->isEnabled()) << "the run can be repeated";
  EXPECT_FALSE(QDir(Home.Path("db backup/updates")).exists()) << "skip auto backup";
  // Nothing signals that a till was not started, so a wrongly started one gets 200 ms to leave its
  // marker before the check.
  QTest::qWait(200);
  EXPECT_FALSE(QFile::exists(Marker()));
}

// Four rounds, each getting one step further: a text that is no version, a code without the right,
// a No to the question, and at last a Yes. Only the last may change the store.
TEST_F(DataManagerFormTest, SettingTheVersionByHandNeedsAVersionTheRightAndAYes) {
  const QString db = TillFolderWithStore("3.4.50.0");
  AddSetUpUser(db);
  testsupport::ScopedDialogs dialogs;
  auto form = Show(dialogs);
  // Queries the store anew at each call, so it shows what is stored and not what the window
  // displays.
  const auto version = [&] { return Sql(db, "select DBVERSION from YOURINFO where YOURKEY = 1").toString(); };

  // It begins like a version, but the whole text has to be one. No code prompt is queued, as this
  // refusal comes before it.
  dialogs->ExpectInput("Set new version:", QString("3.4.60.0' --"));
  dialogs->ExpectMessage("is not a version");
  form->Memo1DblClick();
  dialogs->ExpectInput("Set new version:", QString("3.4.60.0"));
  dialogs->ExpectInput("Enter a user code", QString("1111"));
  dialogs->ExpectMessage("Access not allowed");
  form->Memo1DblClick();
  dialogs->ExpectInput("Set new version:", QString("3.4.60.0"));
  dialogs->ExpectInput("Enter a user code", QString("4321"));
  dialogs->ExpectMessage("without applying the update?", platform::mrNo);
  form->Memo1DblClick();
  EXPECT_EQ(version(), "3.4.50.0");

  dialogs->ExpectInput("Set new version:", QString("3.4.60.0"));
  dialogs->ExpectInput("Enter a user code", QString("4321"));
  dialogs->ExpectMessage("without applying the update?", platform::mrYes);
  form->Memo1DblClick();
  EXPECT_EQ(version(), "3.4.60.0");
  EXPECT_TRUE(LogText(*form).contains("Current database: Version 3.4.60.0")) << "the check ran again";
  // The lines are searched for in all log files together, so the test does not depend on how many
  // files the rounds wrote.
  QString logs;
  for (const QString& f : QDir(Home.Path("temp")).entryList({"*.log"})) logs += Home.ReadFile("temp/" + f);
  for (const char* line : {"Not a version, nothing set", "Access not allowed: Set version 3.4.60.0",
                           "User set version: 3.4.60.0", "authorised by Sam (user 900)"})
    EXPECT_TRUE(logs.contains(line)) << line;
  EXPECT_FALSE(logs.contains("4321")) << "codes are never logged";
}

// The code prompt keeps the till's limit on guessing codes: five wrong codes lock codes out for 30 s, and
// during the wait even the right code is refused.
TEST_F(DataManagerFormTest, WrongCodesLockTheCodePromptOutAsAtTheTill) {
  const QString db = TillFolderWithStore("3.4.50.0");
  AddSetUpUser(db);
  testsupport::ScopedDialogs dialogs;
  auto form = Show(dialogs);
  const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
  // With a fixed clock the remaining seconds in the messages are exact.
  platform::Clock::SetFixed(start);
  // Plays one full round. The final dialog gets a No, so the stored version stays as it is even
  // when the code is accepted.
  const auto tryCode = [&](const QString& code, const QString& answer) {
    dialogs->ExpectInput("Set new version:", QString("3.4.60.0"));
    dialogs->ExpectInput("Enter a user code", code);
    dialogs->ExpectMessage(answer, platform::mrNo);
    form->Memo1DblClick();
    // Nothing may be left in the queue. This shows that the code is still asked for during the
    // wait and refused only afterwards.
    EXPECT_EQ(dialogs->Pending(), 0u) << code.toStdString();
  };
  // The codes 991 to 995 get the ordinary refusal, the fifth included; the sixth try is the first
  // to hear of the wait.
  for (int i = 1; i <= 5; ++i) tryCode(QString("99%1").arg(i), "Access not allowed");
  tryCode("9996", "Too many wrong codes. Try again in 30 seconds.");
  // Ten of the 30 seconds have passed, so the right code is told to wait another 20.
  platform::Clock::SetFixed(start.addSecs(10));
  tryCode("4321", "Too many wrong codes. Try again in 20 seconds.");
  EXPECT_EQ(Sql(db, "select DBVERSION from YOURINFO where YOURKEY = 1").toString(), "3.4.50.0");

  // After the wait the right code passes again.
  platform::Clock::SetFixed(start.addSecs(31));
  tryCode("4321", "without applying the update?");
  // The clock is shared by the whole test program, so the fixed time is given up here.
  platform::Clock::Reset();
  QString logs;
  for (const QString& f : QDir(Home.Path("temp")).entryList({"*.log"})) logs += Home.ReadFile("temp/" + f);
  EXPECT_TRUE(logs.contains("Wrong user codes: codes refused for 30 s"));
  EXPECT_TRUE(logs.contains("Access not allowed: Set version 3.4.60.0: Too many wrong codes. Try again in 20 seconds."));
  EXPECT_FALSE(logs.contains("4321")) << "codes are never logged";
}

TEST_F(DataManagerFormTest, CtrlAppliesOneScriptByNumberAfterTheRightAndAYes) {
  const QString db = TillFolderWithStore("3.4.50.0");
  AddSetUpUser(db);
  // With one of the script's indexes gone, its return shows that the script ran, while the others
  // it finds in place are passed over.
  Sql(db, "drop index I_MAKE_LINKID");  // made by script 402
  testsupport::ScopedDialogs dialogs;
  auto form = Show(dialogs);

  dialogs->ExpectInput("Enter Number:", QString("x2"));
  dialogs->ExpectMessage("'x2' is not a valid integer value");
  QTest::keyRelease(form->Memo1, Qt::Key_R, Qt::ControlModifier);
  dialogs->ExpectInput("Enter Number:", QString("402"));
  // An answer without a value cancels the code prompt. No further dialog follows, and the index is
  // still missing below.
  dialogs->ExpectInput("Enter a user code", std::nullopt);
  QTest::keyRelease(form->Memo1, Qt::Key_R, Qt::ControlModifier);
  // No dialog is queued for this key, since Shift with Ctrl must not open the prompt.
  QTest::keyRelease(form->Memo1, Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier);  // not the command
  EXPECT_EQ(Sql(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'I_MAKE_LINKID'").toInt(), 0);

  // Blanks around the number are accepted.
  dialogs->ExpectInput("Enter Number:", QString(" 402 "));
  dialogs->ExpectInput("Enter a user code", QString("4321"));
  dialogs->ExpectMessage("Apply release script R402", platform::mrYes);
  QTest::keyRelease(form->Memo1, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Sql(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'I_MAKE_LINKID'").toInt(), 1);
  EXPECT_TRUE(LogText(*form).contains("User apply release script number: x2"));
  EXPECT_TRUE(LogText(*form).contains("R402: already there, passed over: CREATE INDEX I_MAKE_ID1"));
  EXPECT_TRUE(LogText(*form).contains("Applying release script: R402"));

  // A script that changes data and has run on this store is refused.
  dialogs->ExpectInput("Enter Number:", QString("192"));
  // The right and the Yes are asked for here too; the refusal comes only after both.
  dialogs->ExpectInput("Enter a user code", QString("4321"));
  dialogs->ExpectMessage("Apply release script R192", platform::mrYes);
  dialogs->ExpectMessage("runs only once");
  QTest::keyRelease(form->Memo1, Qt::Key_R, Qt::ControlModifier);
}

}  // namespace
