// The main form's files: the terminal settings file and its cloud server address, the paths of
// files/setup.ini, the day's accounting export folder and the reach test of a TCP service.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QStatusBar>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Runs the main form's file and network functions against real files and local sockets, and checks
// what they return and what they leave behind. Most tests put files under Home, call Form and look
// at the folder again, so the results depend on the exact text and letter case of what is there.
// Google Test builds a new fixture, and with it a new Form, for each test. Functions that depend
// on the date take it from the fixed platform clock, and an expected message is registered before
// the call that shows it.
class SettingsFilesTest : public testsupport::ProgramFolderTest {
 protected:
  // Members are built before this body runs, so Form already exists here, and anything under
  // files/ at that point is gone before the test starts.
  SettingsFilesTest() { QDir(Home.Path("files")).removeRecursively(); }
  TMainForm Form;
};

TEST_F(SettingsFilesTest, LoadPathMakesTheFoldersAndTheSettingsFileOnAFreshFolder) {
  ASSERT_FALSE(QDir(Home.Path("files")).exists());
  EXPECT_EQ(Form.LoadPath("ip"), "cloud.quelto.com");
  EXPECT_TRUE(QDir(Home.Path("temp")).exists());
  EXPECT_EQ(Home.ReadFile("files/settings.ini"), "[server]\nip=cloud.quelto.com\nport=211\n");
  EXPECT_EQ(Form.LoadPath("port"), "211");
  // The requested key must match exactly, although section and key names inside the file may be
  // written in another case.
  EXPECT_EQ(Form.LoadPath("IP"), "") << "only \"ip\" and \"port\" are answered";
  EXPECT_EQ(Form.LoadPath("server"), "");
  // Asking for an unknown key neither adds it to the file nor rewrites the file.
  EXPECT_EQ(Home.ReadFile("files/settings.ini"), "[server]\nip=cloud.quelto.com\nport=211\n");
}

TEST_F(SettingsFilesTest, LoadPathReadsTheFileThatIsThereWhateverTheCaseOfItsName) {
  Home.WriteFile("Files/Settings.ini", "[Server]\nIP=10.1.2.3\nPort=2110\n");
  EXPECT_EQ(Form.LoadPath("ip"), "10.1.2.3");
  EXPECT_EQ(Form.LoadPath("port"), "2110");
  // Where names are case-sensitive, files and Files can exist side by side. A second folder here
  // would mean the existing one was missed and defaults were written next to it.
  EXPECT_EQ(QDir(Home.Folder()).entryList({"files", "Files"}, QDir::Dirs), QStringList{"Files"});
  EXPECT_EQ(QDir(Home.Path("Files")).entryList(QDir::Files), QStringList{"Settings.ini"});
}

TEST_F(SettingsFilesTest, TheDefaultHostFollowsTheSystemOwnerAndForcedCloudSync) {
  // The file has a port but no ip, so each host below is the computed default and not a stored
  // value.
  Home.WriteFile("files/settings.ini", "[server]\nport=211\n");
  EXPECT_EQ(Form.LoadPath("ip"), "cloud.quelto.com");
  Form.gSystemOwner = "norvique";
  EXPECT_EQ(Form.LoadPath("ip"), "cloud.norvique.com");
  // Forced sync outranks the owner: gSystemOwner is still norvique, yet the host goes back to the
  // quelto one.
  platform::Registry().WriteBool("CReg", "ForceVoskSync", true);
  EXPECT_EQ(Form.LoadPath("ip"), "cloud.quelto.com");
  EXPECT_EQ(Home.ReadFile("files/settings.ini"), "[server]\nport=211\n") << "an existing file is not completed";
}

TEST_F(SettingsFilesTest, LoadPathRaisesWhenAFolderCannotBeMade) {
  Home.WriteFile("temp", "a file where the folder belongs");
  try {
    Form.LoadPath("ip");
    // FAIL records the failure and returns from the test; it throws nothing, so the handler below
    // sees only an exception from LoadPath.
    FAIL() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create " + Home.Folder() + "temp/");
  }
}

TEST_F(SettingsFilesTest, LoadPathTellsWhenTheSettingsFileCannotBeWrittenAndGivesTheDefaults) {
  QDir().mkpath(Home.Path("files"));
  // A link to a folder that does not exist: the name is free but nothing can be written through it.
  ASSERT_TRUE(QFile::link(Home.Path("missing/settings.ini"), Home.Path("files/settings.ini")));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Quelto Point Of Sale can not create settings file");
  EXPECT_EQ(Form.LoadPath("port"), "211");
}

TEST_F(SettingsFilesTest, SetupIniPathsAreReadAndTheServerPathWrittenOnlyWhenTheFileExists) {
  EXPECT_EQ(Form.GetCurrentDBPath(), "");
  EXPECT_EQ(Form.GetServerPath(), "");
  // With no setup.ini this call must do nothing; the next line checks that it does not create the
  // file.
  Form.SetServerPath("server/3050:/data/QUELTOPOS.FDB");
  EXPECT_FALSE(QFile::exists(Home.Path("files/setup.ini")));

  Home.WriteFile("files/Setup.ini",
                 "[StartUp]\ndb=/data/local.fdb\n; profiles follow\n[Profiles]\nShop=/data/local.fdb\n");
  EXPECT_EQ(Form.GetCurrentDBPath(), "/data/local.fdb");
  Form.SetServerPath("server/3050:/data/QUELTOPOS.FDB");
  EXPECT_EQ(Form.GetServerPath(), "server/3050:/data/QUELTOPOS.FDB");
  // The first write appended the ClientTerminal section; this second one must replace its Server
  // value, not add another line. The comparison below also shows that the comment line and the
  // other sections keep their text and order.
  Form.SetServerPath("10.0.0.9:/srv/db.fdb");
  EXPECT_EQ(Home.ReadFile("files/Setup.ini"),
            "[StartUp]\ndb=/data/local.fdb\n; profiles follow\n[Profiles]\nShop=/data/local.fdb\n"
            "[ClientTerminal]\nServer=10.0.0.9:/srv/db.fdb\n");
}

TEST_F(SettingsFilesTest, AccountingExportsGoToTheDaysFolderInsideTheUsersDataFolder) {
  // The folder name carries the date as day, month, year: 5 March 2024 gives 05032024.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  const QString folder = Home.Path("data/Quelto/temp/AccountingExport_05032024");
  const QString first = Form.ExportAccountingFiles("ledger.csv", false);
  EXPECT_EQ(first, folder + "/ledger.csv");
  ASSERT_TRUE(QDir(folder).exists());
  // The test writes the export file itself, so the later calls have something to keep or to
  // delete.
  Home.WriteFile("data/Quelto/temp/AccountingExport_05032024/ledger.csv", "old");

  EXPECT_EQ(Form.ExportAccountingFiles("journal.csv", false), folder + "/journal.csv");
  EXPECT_TRUE(QFile::exists(first)) << "without deleting, earlier files stay";
  EXPECT_EQ(Form.ExportAccountingFiles("journal.csv", true), folder + "/journal.csv");
  EXPECT_FALSE(QFile::exists(first)) << "deleting empties the day's folder";
  EXPECT_TRUE(QDir(folder).exists());

  // A name that carries folders stays in the day's folder.
  EXPECT_EQ(Form.ExportAccountingFiles("..\\..\\..\\etc\\evil.csv", false), folder + "/evil.csv");
  // Nothing follows the last slash, so no file name remains and the result is empty.
  EXPECT_EQ(Form.ExportAccountingFiles("../../x/", false), "");

  // One minute past midnight is enough to move the export to the next day's folder.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 6), QTime(0, 1)));
  EXPECT_EQ(Form.ExportAccountingFiles("ledger.csv", true), Home.Path("data/Quelto/temp/AccountingExport_06032024/ledger.csv"));
}

TEST_F(SettingsFilesTest, EmptyingTheExportFolderRemovesALinkInItsPlaceAndNotWhatItPointsTo) {
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  Home.WriteFile("precious/keep.txt", "mine");
  QDir().mkpath(Home.Path("data/Quelto/temp"));
  // The link stands exactly where the day's folder belongs. Emptying it by following the link
  // would delete precious/keep.txt.
  ASSERT_TRUE(QFile::link(Home.Path("precious"), Home.Path("data/Quelto/temp/AccountingExport_05032024")));
  const QString path = Form.ExportAccountingFiles("ledger.csv", true);
  EXPECT_EQ(path, Home.Path("data/Quelto/temp/AccountingExport_05032024/ledger.csv"));
  EXPECT_TRUE(QFile::exists(Home.Path("precious/keep.txt")));
  const QFileInfo folder(Home.Path("data/Quelto/temp/AccountingExport_05032024"));
  EXPECT_TRUE(folder.isDir());
  EXPECT_FALSE(folder.isSymLink());
}

TEST_F(SettingsFilesTest, AnExportFolderThatCannotBeMadeIsReportedAndGivesNoPath) {
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  // A plain file holds the folder's name, so the folder cannot be created.
  Home.WriteFile("data/Quelto/temp/AccountingExport_05032024", "a file in the way");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Could not create :" + Home.Path("data/Quelto/temp/AccountingExport_05032024"));
  EXPECT_EQ(Form.ExportAccountingFiles("ledger.csv", false), "");
}

TEST_F(SettingsFilesTest, ReachTestConnectsToAListenerAndFailsOnAClosedPortWithinFourSeconds) {
  QTcpServer listener;
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
  const int open = listener.serverPort();
  // Listening briefly and closing again yields a port number that was just free, so connecting to
  // it should be refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const int closedPort = closed.serverPort();
  closed.close();

  // Ports 0 and 70000 lie outside 1 to 65535 and must be turned down. Cut to 16 bits, 70000 would
  // become 4464, a different and valid port.
  const struct {
    QString host;
    int port;
    bool reachable;
  } cases[] = {
      {"127.0.0.1", open, true},
      {"localhost", open, true},
      {"127.0.0.1", closedPort, false},
      {"", open, false},
      {"127.0.0.1", 0, false},
      {"127.0.0.1", 70000, false},
      {"no-such-host.invalid", open, false},
      // A documentation address no one answers: it must give up within the time limit.
      {"192.0.2.1", 9, false},
  };
  for (const auto& c : cases) {
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Form.IsServerReachable(c.host, c.port), c.reachable) << c.host.toStdString() << ":" << c.port;
    // The limit is four seconds plus 600 ms for a slow machine, and it covers the name lookup too.
    EXPECT_LT(t.elapsed(), 4600) << c.host.toStdString() << ":" << c.port;
  }
  // The test connection is closed again at once.
  ASSERT_TRUE(listener.waitForNewConnection(1000));
  QTcpSocket* accepted = listener.nextPendingConnection();
  ASSERT_NE(accepted, nullptr);
  // The close may already have been noticed, so the test waits only while the socket still counts
  // as connected.
  if (accepted->state() == QAbstractSocket::ConnectedState) accepted->waitForDisconnected(2000);
  EXPECT_NE(accepted->state(), QAbstractSocket::ConnectedState);
}

// A listener whose queue is full never answers a new connection, like a host that drops it.
TEST_F(SettingsFilesTest, ReachTestGivesUpOnAServiceThatNeverAnswersAfterFourSeconds) {
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // The port stays zero from the initialisation, so the system picks a free one; getsockname reads
  // it back below.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 0), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  // On Linux a backlog of 0 still holds one connection. This one fills it and is never accepted,
  // so a further attempt is left unanswered instead of refused. It must stay open until the
  // measurement is done.
  const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(Form.IsServerReachable("127.0.0.1", ntohs(addr.sin_port)));
  // The lower bound shows that the call really waited for its time limit; a refused connection
  // would return almost at once.
  EXPECT_GE(t.elapsed(), 3900);
  EXPECT_LT(t.elapsed(), 4600);
  ::close(filler);
  ::close(server);
}

TEST_F(SettingsFilesTest, SyncStatusTextGoesToTheOpenCloudSyncWindowOnly) {
  Form.SetSyncStatusText("nobody listens");  // no window: nothing happens
  QWidget other;
  auto* otherBar = new QStatusBar(&other);
  QWidget sync;
  // The object name is what sets this window apart from the other one, which also has a status
  // bar. Neither is shown, so existing is enough to receive the text.
  sync.setObjectName("frmSyncVosk");
  auto* bar = new QStatusBar(&sync);
  Form.SetSyncStatusText("Uploading pos data");
  EXPECT_EQ(bar->currentMessage(), "Uploading pos data");
  EXPECT_EQ(otherBar->currentMessage(), "");
}

}  // namespace
