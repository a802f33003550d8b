// The log-in form: the profiles of files/setup.ini, log on to [StartUp] "db", the profile commands, the
// server found on the LAN, backup and restore on the loopback server, and a picture of the form.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QUdpSocket>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "pos/core/LogInU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using testsupport::ScriptedDialogs;

// Scripted dialogs that also keep the text each input query proposed.
class RecordingDialogs : public ScriptedDialogs {
public:
  QStringList Proposals;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override {
    // Recorded before the base class runs, because the scripted answer goes into the same variable
    // and would hide what the program had proposed.
    Proposals << value;
    return ScriptedDialogs::InputQuery(caption, prompt, value, password);
  }
};

// Replaces the installed dialogs for the life of each test. The helpers read the list in the form
// and the setup file on disk, and choose profiles by section or by name.
class LogInTest : public testsupport::ProgramFolderTest {
protected:
  LogInTest() {
    // Install takes ownership, so the plain pointer is taken before the move; it stays usable as
    // long as these dialogs are installed. The dialogs that were there before come back as the
    // result and are kept for the destructor.
    auto dialogs = std::make_unique<RecordingDialogs>();
    Dialogs = dialogs.get();
    fPrevious = platform::Dialogs::Install(std::move(dialogs));
  }
  ~LogInTest() override {
    // The count comes first: putting the previous dialogs back gives up the recording ones, and
    // Dialogs must not be used after that.
    EXPECT_EQ(Dialogs->Pending(), 0u) << "dialogs that never came";
    platform::Dialogs::Install(std::move(fPrevious));
  }
  QString Value(const QString& section, const QString& name) const {
    // The file is opened anew for each question, so the answer is what is on disk and not what a
    // form remembers. The default tells a key that is absent from one that is present but empty.
    return platform::IniFile(Home.Path("files/setup.ini")).ReadString(section, name, "<missing>");
  }
  static QStringList Names(const TLoginForm& form) {
    QStringList out;
    for (int i = 0; i < form.LogInBox->count(); ++i) out << form.LogInBox->itemText(i);
    return out;
  }
  // Selects the profile of `section` as the user would.
  static void Select(TLoginForm& form, int section) {
    // The entries carry their section number, which is not their place in the list. With the gap
    // in kProfiles, section 3 is the third entry, index 2.
    const int index = form.LogInBox->findData(section);
    ASSERT_GE(index, 0) << "section " << section << " is not listed";
    form.LogInBox->setCurrentIndex(index);
    form.LogInBoxChange();
  }
  static void SelectName(TLoginForm& form, const QString& name) {
    const int index = form.LogInBox->findText(name);
    ASSERT_GE(index, 0) << name.toStdString() << " is not listed";
    form.LogInBox->setCurrentIndex(index);
    form.LogInBoxChange();
  }

  RecordingDialogs* Dialogs;

private:
  std::unique_ptr<platform::Dialogs> fPrevious;
};

TEST_F(LogInTest, FirstStartMakesTheTwoProfilesAndLogsOnToTheFirst) {
  // Without the folder there is no setup file, so the form has to make both. LogIn is set to false
  // beforehand so that the true seen after showing can only come from the form.
  QDir(Home.Path("files")).removeRecursively();
  platform::Registry().WriteBool("General", "LogIn", false);
  TLoginForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Log in...");

  EXPECT_EQ(Home.ReadFile("files/setup.ini"),
            "[General]\ndb=" + Home.Folder() + "db/QUELTOPOS.FDB\nName=Quelto POS Main\ndefault=1\nversion=3.4.84.0\n"
            "[General1]\ndb=" + Home.Folder() + "db/Demo1/QUELTOPOS.FDB\nName=Restaurant Demo\ndefault=0\n"
            "version=3.4.84.0\n");
  EXPECT_EQ(Names(form), QStringList({"Quelto POS Main", "Restaurant Demo"}));
  EXPECT_EQ(form.LogInBox->currentIndex(), 0);
  EXPECT_EQ(form.Panel2->text(), Home.Folder() + "db/QUELTOPOS.FDB");
  EXPECT_EQ(form.VersionLabel->text(), "3.4.84.0");
  EXPECT_TRUE(form.CheckBox1->isChecked());
  EXPECT_TRUE(platform::Registry().ReadBool("General", "LogIn", false)) << "showing the form turns \"LogIn\" on";

  form.Start_B->click();
  EXPECT_TRUE(form.Ok_Flag);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Value("StartUp", "db"), Home.Folder() + "db/QUELTOPOS.FDB");
  EXPECT_EQ(Value("StartUp", "version"), "3.4.84.0");
}

TEST_F(LogInTest, ClosingWithoutLogOnOpensNothingAndTheCheckBoxWritesAtOnce) {
  TLoginForm form;
  form.show();
  form.CheckBox1->click();
  // Read with true as the default, so a key that was not written would fail the check. The same
  // question after closing shows that closing does not turn it on again.
  EXPECT_FALSE(platform::Registry().ReadBool("General", "LogIn", true)) << "unchecking writes \"LogIn\" off at once";
  form.close();
  EXPECT_FALSE(form.Ok_Flag) << "the program block ends the program";
  EXPECT_EQ(Value("StartUp", "db"), "<missing>");
  EXPECT_FALSE(platform::Registry().ReadBool("General", "LogIn", true));
}

TEST_F(LogInTest, LogOnWithoutASelectedProfileAsksForOne) {
  TLoginForm form;
  form.show();
  form.LogInBox->setCurrentIndex(-1);
  Dialogs->ExpectMessage("Please select data base to access");
  form.Start_BClick();
  EXPECT_FALSE(form.Ok_Flag);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Value("StartUp", "db"), "<missing>");
}

TEST_F(LogInTest, AStartUpPathThatCannotBeWrittenIsReportedAndTheFormStays) {
  // The old start-up path is there to show that a failed log on does not lose it; it is read again
  // once the file is back in its place.
  Home.WriteFile("files/setup.ini", "[General]\nName=Shop\ndb=/data/shop.fdb\ndefault=1\n[StartUp]\ndb=/data/old.fdb\n");
  TLoginForm form;
  form.show();
  // The file cannot be replaced any more (root ignores file modes, a folder in its place it cannot write).
  const QString file = Home.Path("files/setup.ini");
  ASSERT_TRUE(QFile::rename(file, file + ".away"));
  ASSERT_TRUE(QDir().mkpath(file));
  Dialogs->ExpectMessage("could not be saved as the start-up database");
  form.Start_BClick();
  EXPECT_FALSE(form.Ok_Flag);
  EXPECT_TRUE(form.isVisible());
  QDir(file).removeRecursively();
  ASSERT_TRUE(QFile::rename(file + ".away", file));
  EXPECT_EQ(Value("StartUp", "db"), "/data/old.fdb");
}

// Four profiles with a gap left by an earlier removal ([General2]) and the last one as default.
const char* const kProfiles =
    "[General]\nName=Main\ndb=C:\\Data\\db\\QUELTOPOS.FDB\ndefault=0\nversion=3.4.80.0\n"
    "[General1]\nName=Demo\ndb=OLDPC/3050:C:\\Branch\\QUELTOPOS.FDB\ndefault=0\n"
    "[General2]\nName=\ndb=\ndefault=0\nnetFile=\n"
    "[General3]\nName=Backup\ndb=/srv/backup/QUELTOPOS.FDB\ndefault=1\n"
    "[General4]\nName=NoPath\ndefault=0\n";

TEST_F(LogInTest, ProfileCommands) {
  using Kind = ScriptedDialogs::Kind;
  struct Step {
    Kind kind;
    QString match;
    std::optional<QString> answer;  // input and file answers; nullopt cancels
    int result = platform::mrOk;    // message answers
  };
  struct Expect {
    QString section, name, value;
  };
  // One row of the table: the profile chosen, the handler run, the dialogs it meets and the state
  // expected afterwards. An empty logOnTo skips the final log on, and an empty startUp means that
  // no start-up path may exist.
  struct Case {
    const char* name;
    int select;                                // section selected before the command
    void (TLoginForm::*command)();
    std::vector<Step> script;
    QStringList proposals;                     // what the input queries offered, in order
    std::vector<Expect> values;                // setup.ini afterwards
    QStringList list;                          // names listed afterwards
    QString selected;                          // selected afterwards
    QString logOnTo;                           // then log on to this name...
    QString startUp;                           // ...which writes this start-up path
  };
  const QString home = Home.Folder();
  // The server name is the part of a path before the slash. Main has none, so the first query
  // offers nothing; the answer SHOP-PC makes the second offer SHOP-PC/3050: followed by the old
  // path, 3050 being Firebird's usual port. Demo offers OLDPC, and clearing that makes the second
  // query offer the path without its prefix.
  const Case cases[] = {
      {"set server name", 0, &TLoginForm::SetServerName1Click,
       {{Kind::Input, "Name or IP of server", "SHOP-PC"},
        {Kind::Input, "Database Path", "SHOP-PC/3050:C:\\Data\\db\\QUELTOPOS.FDB"}},
       {"", "SHOP-PC/3050:C:\\Data\\db\\QUELTOPOS.FDB"},
       {{"General", "db", "SHOP-PC/3050:C:\\Data\\db\\QUELTOPOS.FDB"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Main", "Main", "SHOP-PC/3050:C:\\Data\\db\\QUELTOPOS.FDB"},
      {"clear server name", 1, &TLoginForm::SetServerName1Click,
       {{Kind::Input, "Name or IP of server", ""}, {Kind::Input, "Database Path", "C:\\Branch\\QUELTOPOS.FDB"}},
       {"OLDPC", "C:\\Branch\\QUELTOPOS.FDB"},
       {{"General1", "db", "C:\\Branch\\QUELTOPOS.FDB"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Demo", "Demo", "C:\\Branch\\QUELTOPOS.FDB"},
      {"server name on a local Linux path", 3, &TLoginForm::SetServerName1Click,
       {{Kind::Input, "Name or IP of server", "192.168.1.20"},
        {Kind::Input, "Database Path", "192.168.1.20/3050:/srv/backup/QUELTOPOS.FDB"}},
       {"", "192.168.1.20/3050:/srv/backup/QUELTOPOS.FDB"},
       {{"General3", "db", "192.168.1.20/3050:/srv/backup/QUELTOPOS.FDB"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Backup", "Backup", "192.168.1.20/3050:/srv/backup/QUELTOPOS.FDB"},
      {"server name cancelled", 0, &TLoginForm::SetServerName1Click,
       {{Kind::Input, "Name or IP of server", std::nullopt}},
       {""},
       {{"General", "db", "C:\\Data\\db\\QUELTOPOS.FDB"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Main", "", ""},
      {"set connection path", 3, &TLoginForm::ServerConnection1Click,
       {{Kind::Input, "Enter New Path", "/data/other/QUELTOPOS.FDB"}},
       {"/srv/backup/QUELTOPOS.FDB"},
       {{"General3", "db", "/data/other/QUELTOPOS.FDB"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Backup", "Backup", "/data/other/QUELTOPOS.FDB"},
      {"new profile as default fills the gap", 0, &TLoginForm::New1Click,
       {{Kind::OpenFile, "Find data base files", "/data/new/QUELTOPOS.FDB"},
        {Kind::Input, "Enter name", "Shop 2"},
        {Kind::Message, "Make this your default startup data base?", std::nullopt, platform::mrOk}},
       {"Enter db name"},
       {{"General2", "Name", "Shop 2"}, {"General2", "db", "/data/new/QUELTOPOS.FDB"}, {"General2", "default", "1"},
        {"General", "default", "0"}, {"General3", "default", "0"}, {"General5", "Name", "<missing>"}},
       {"Main", "Demo", "Shop 2", "Backup", "NoPath"}, "Shop 2", "Shop 2", "/data/new/QUELTOPOS.FDB"},
      {"new profile not default makes the first one default", 3, &TLoginForm::New1Click,
       {{Kind::OpenFile, "Find data base files", "/data/new/QUELTOPOS.FDB"},
        {Kind::Input, "Enter name", "Shop 2"},
        {Kind::Message, "Make this your default startup data base?", std::nullopt, platform::mrNo}},
       {"Enter db name"},
       {{"General2", "Name", "Shop 2"}, {"General2", "default", "0"}, {"General", "default", "1"}},
       {"Main", "Demo", "Shop 2", "Backup", "NoPath"}, "Main", "Main", "C:\\Data\\db\\QUELTOPOS.FDB"},
      {"new profile with a blank name adds nothing", 0, &TLoginForm::New1Click,
       {{Kind::OpenFile, "Find data base files", "/data/new/QUELTOPOS.FDB"}, {Kind::Input, "Enter name", "  "}},
       {"Enter db name"},
       {{"General2", "Name", ""}, {"General3", "default", "1"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Main", "", ""},
      {"rename", 3, &TLoginForm::Rename1Click,
       {{Kind::Input, "Enter New Name", "Archive"}},
       {"Backup"},
       {{"General3", "Name", "Archive"}},
       {"Main", "Demo", "Archive", "NoPath"}, "Archive", "Archive", "/srv/backup/QUELTOPOS.FDB"},
      {"set as default", 1, &TLoginForm::Setasdefault1Click, {}, {},
       {{"General", "default", "0"}, {"General1", "default", "1"}, {"General3", "default", "0"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Demo", "", ""},
      {"remove in the middle leaves the others on their own sections", 1, &TLoginForm::Remove1Click,
       {{Kind::Message, "Remove Demo from your Log In List?", std::nullopt, platform::mrYes}},
       {},
       {{"General1", "Name", ""}, {"General1", "db", ""}, {"General1", "netFile", ""}, {"General1", "default", "0"},
        {"General", "version", "3.4.84.0"}, {"General3", "db", "/srv/backup/QUELTOPOS.FDB"}},
       {"Main", "Backup", "NoPath"}, "Backup", "Backup", "/srv/backup/QUELTOPOS.FDB"},
      {"remove answered No", 1, &TLoginForm::Remove1Click,
       {{Kind::Message, "Remove Demo from your Log In List?", std::nullopt, platform::mrNo}},
       {},
       {{"General1", "Name", "Demo"}, {"General", "version", "3.4.80.0"}},
       {"Main", "Demo", "Backup", "NoPath"}, "Demo", "", ""},
      {"remove the first brings back the main profile on the default path", 0, &TLoginForm::Remove1Click,
       {{Kind::Message, "Remove Main from your Log In List?", std::nullopt, platform::mrYes}},
       {},
       {{"General", "Name", "Quelto POS Main"}, {"General", "default", "1"}, {"General", "db", ""}},
       {"Quelto POS Main", "Demo", "Backup", "NoPath"}, "Quelto POS Main", "Quelto POS Main",
       home + "db/QUELTOPOS.FDB"},
      {"log on to a profile without a path", 4, &TLoginForm::Start_BClick, {}, {}, {}, {"Main", "Demo", "Backup", "NoPath"},
       "NoPath", "", home + "db/QUELTOPOS.FDB"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same file and a new form, so none depends on another. A new
    // profile goes into the empty section 2 and not into a section 5; a removed one is emptied in
    // place, which keeps the numbers of the others. Section 0 does not stay empty: removing Main
    // brings back the main profile with a blank path, and logging on to that uses the path in the
    // program folder.
    Home.WriteFile("files/setup.ini", kProfiles);
    TLoginForm form;
    form.show();
    Select(form, c.select);
    // The dialogs live for the whole test, so the proposals of the case before are dropped. The
    // script is queued before the command because the command asks while it runs.
    Dialogs->Proposals.clear();
    for (const Step& s : c.script) {
      if (s.kind == Kind::Input) Dialogs->ExpectInput(s.match, s.answer);
      else if (s.kind == Kind::OpenFile) Dialogs->ExpectOpenFile(s.answer.value_or(QString()));
      else Dialogs->ExpectMessage(s.match, s.result);
    }
    (form.*c.command)();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Dialogs->Proposals, c.proposals);
    for (const Expect& e : c.values) EXPECT_EQ(Value(e.section, e.name), e.value) << e.section.toStdString() << " " << e.name.toStdString();
    EXPECT_EQ(Names(form), c.list);
    // Adding or removing can move the selection. A new profile that is not to be the default gives
    // Main the default mark and selects it, although Backup was selected before; removing Demo
    // selects Backup, the default.
    EXPECT_EQ(form.LogInBox->currentText(), c.selected);
    if (!c.logOnTo.isEmpty()) {
      SelectName(form, c.logOnTo);
      form.Start_BClick();
      EXPECT_TRUE(form.Ok_Flag);
    }
    // The profiles written at the start of the case have no [StartUp] section, so a path found
    // here was written by this case.
    EXPECT_EQ(Value("StartUp", "db"), c.startUp.isEmpty() ? "<missing>" : c.startUp);
  }
}

TEST_F(LogInTest, DefaultConnectionPathNamesTheProgramsOwnDatabase) {
  TLoginForm form;
  form.show();
  Dialogs->ExpectMessage("Local Path: \r\n" + Home.Folder() + "db/QUELTOPOS.FDB\r\nServer Path: \r\nlocalhost/3050:" +
                         Home.Folder() + "db/QUELTOPOS.FDB");
  form.ViewDefaultSettings1Click();
}

TEST_F(LogInTest, UpdaterThatCannotStartIsReportedAndTheFormStays) {
  TLoginForm form;
  form.show();
  Dialogs->ExpectMessage("Unable to start the application Patchrun.exe");
  form.Checkforupdates1Click();
  EXPECT_TRUE(form.isVisible());
}

TEST_F(LogInTest, TheProgramShowsTheLogInFormFirstWhenLogInIsOn) {
  // With the folder gone, a setup file can only appear once the started program has made it. That
  // makes the file the signal to wait for from outside the process.
  QDir(Home.Path("files")).removeRecursively();
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);  // this test's QUELTO_HOME and QUELTO_REGISTRY
  program.start(testsupport::BinFolder() + "/QueltoPointOfSale", {});
  ASSERT_TRUE(program.waitForStarted(5000));
  // The form's showing makes files/setup.ini with its profiles and turns "LogIn" on.
  QElapsedTimer wait;
  // The program works at its own pace, so the file is polled for up to ten seconds. Restaurant
  // Demo is the name in the second profile, so finding it means the first one is there too.
  wait.start();
  while (!Home.ReadFile("files/setup.ini").contains("Restaurant Demo") && wait.elapsed() < 10000) QTest::qWait(50);
  EXPECT_TRUE(Home.ReadFile("files/setup.ini").contains("[General]\ndb=" + Home.Folder() + "db/QUELTOPOS.FDB"));
  EXPECT_EQ(Value("StartUp", "db"), "<missing>") << "nothing is opened before the user logs on";
  EXPECT_EQ(program.state(), QProcess::Running);
  // The program waits for a user who never comes, so it is ended by force. Waiting for the end
  // keeps the process object from going away while the program still runs.
  program.kill();
  program.waitForFinished(5000);
}

// A free UDP port of this machine for the listener.
quint16 FreeUdpPort() {
  QUdpSocket probe;
  // Port 0 lets the system choose a free port. The probe closes when the function returns, which
  // frees the number for the form to bind.
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

TEST_F(LogInTest, FindMyServerTakesTheSenderOfTheAnnouncementOnly) {
  Home.WriteFile("files/setup.ini", "[General]\nName=Main\ndb=/srv/quelto/QUELTOPOS.FDB\ndefault=1\n");
  TLoginForm form;
  form.ServerPingPort = FreeUdpPort();
  form.show();
  form.Findmyserver1Click();
  ASSERT_EQ(form.IdUDPServer_Client->state(), QAbstractSocket::BoundState);

  // Only the exact bytes count. A missing letter, a line end, capitals, a zero byte at the end
  // (the length 12 is given, or the text would stop before it) and 700 bytes of x must be ignored.
  QUdpSocket sender;
  // Near misses are not the announcement.
  for (const QByteArray& bad : {QByteArray("server_pin"), QByteArray("server_ping\n"), QByteArray("SERVER_PING"),
                                QByteArray("server_ping\0", 12), QByteArray(70000 / 100, 'x')})
    sender.writeDatagram(bad, QHostAddress::LocalHost, form.ServerPingPort);
  // Waiting here runs the event loop, so the form gets the chance to read the datagrams. The blank
  // address and the idle timer show that none was taken.
  QTest::qWait(1500);
  EXPECT_TRUE(form.gNewIP.isEmpty());
  EXPECT_FALSE(form.Timer1->isActive());

  // The dialogs are scripted before the datagram is sent, since they come up from the event loop
  // and not from a call in this test. The loop further down waits for both to be used, for five
  // seconds at most.
  Dialogs->ExpectInput("Name or IP of server", "127.0.0.1");
  Dialogs->ExpectInput("Database Path", "127.0.0.1/3050:/srv/quelto/QUELTOPOS.FDB");
  sender.writeDatagram("server_ping", QHostAddress::LocalHost, form.ServerPingPort);
  QElapsedTimer wait;
  wait.start();
  while (Dialogs->Pending() > 0 && wait.elapsed() < 5000) QTest::qWait(20);
  ASSERT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Dialogs->Proposals.value(0), "127.0.0.1");
  EXPECT_EQ(Value("General", "db"), "127.0.0.1/3050:/srv/quelto/QUELTOPOS.FDB");
  EXPECT_EQ(form.IdUDPServer_Client->state(), QAbstractSocket::UnconnectedState) << "one answer is enough";
}

// Backup and restore of a server profile go to that server with the path on the server.
class LogInServerTest : public LogInTest {
protected:
  void SetUp() override {
    QDir().mkpath(Home.Path("db"));
    Local = Home.Path("db/QUELTOPOS.FDB");
    testsupport::CopyTemplateStoreDatabase(Local);
    TFDConnection c("fill");
    c.Database = Local;
    c.Open();
    // The table is created before the transaction opens, because Firebird does not let a
    // transaction fill a table whose creation is not yet committed. The 50 rows are the mark by
    // which the restored data is recognised.
    ExecSql(c.Db(), "create table KEEPME (ID integer)");
    c.Db().transaction();
    for (int i = 0; i < 50; ++i) ExecSql(c.Db(), "insert into KEEPME (ID) values (?)", {i});
    c.Db().commit();
  }
  static int Rows(const QString& database) {
    TFDConnection c("count");
    c.Database = database;
    c.Open();
    QSqlQuery q = ExecSql(c.Db(), "select count(*) from KEEPME");
    q.next();
    return q.value(0).toInt();
  }
  QString Local;
};

TEST_F(LogInServerTest, BackupAndRestoreOfAServerProfile) {
  // Names the same file through the loopback server, so backup and restore go the way of a remote
  // profile while the test can look at the files directly.
  const QString server = testsupport::LoopbackFirebird::Instance().ServerPath(Local);
  Home.WriteFile("files/setup.ini", "[General]\nName=Server\ndb=" + server + "\ndefault=1\n");
  TLoginForm form;
  form.show();
  form.Backup1Click();
  // The backup lies beside the database under the same name with .BAK, and the restore goes to a
  // new _Restore file, so the working database is not overwritten.
  const QString backup = Home.Path("db/QUELTOPOS.BAK");
  ASSERT_TRUE(QFile::exists(backup));
  EXPECT_GT(QFile(backup).size(), 0);

  Dialogs->ExpectOpenFile(backup);
  form.Restore1Click();
  const QString restored = Home.Path("db/QUELTOPOS_Restore.FDB");
  ASSERT_TRUE(QFile::exists(restored));
  EXPECT_EQ(Rows(restored), 50);
  EXPECT_EQ(Value("General", "db"), server) << "the profile keeps its database";

  // A second restore would overwrite the first: the service refuses, and the error is shown.
  Dialogs->ExpectOpenFile(backup);
  Dialogs->ExpectMessage("restore");
  // Started through the menu action, as a user would, so an error in the handler has to end as a
  // message. The row count afterwards shows that the refused restore left the first result whole.
  form.Restore1->trigger();
  EXPECT_EQ(Rows(restored), 50);
}

TEST_F(LogInServerTest, AFailedBackupIsShownAndWritesNothing) {
  // The folder in this path is not created, so there is no database for the server to open.
  Home.WriteFile("files/setup.ini", "[General]\nName=Gone\ndb=" +
                                        testsupport::LoopbackFirebird::Instance().ServerPath(Home.Path("db/gone/QUELTOPOS.FDB")) +
                                        "\ndefault=1\n");
  TLoginForm form;
  form.show();
  Dialogs->ExpectMessage("The backup of");
  form.Backup1->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(QFile::exists(Home.Path("db/gone/QUELTOPOS.BAK")));
  // The message tells of a failed call that needed the server password, and must not give that
  // password away.
  EXPECT_FALSE(Dialogs->Messages().value(0).contains(testsupport::LoopbackServerPassword()));
}

TEST_F(LogInTest, Screenshot) {
  Home.WriteFile("files/setup.ini", kProfiles);
  TLoginForm form;
  form.show();
  Select(form, 3);
  const QString folder = testsupport::ScreenshotFolder();
  const QString file = folder + "/LoginForm.png";
  // An old picture is removed first, so that the size check cannot pass on a file from an earlier
  // run.
  QFile::remove(file);
  ASSERT_TRUE(form.grab().save(file, "PNG"));
  EXPECT_GT(QFileInfo(file).size(), 0);
}

}  // namespace
