// LAN discovery of the database server: what counts as a proven announcement, a till that follows a
// server announcing itself from another process on loopback, forged and unproven announcements that
// change nothing without a user's word, and a move that waits for the open sale.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/core/LanDiscovery.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/tests/TillFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/SetupIni.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

const QByteArray kSecret = "the store's own secret";
const QString kOldPath = "OLDPC/3050:/data/QUELTOPOS.FDB";
// Differs from kOldPath in the host alone: following a server replaces the host and keeps the port
// and the database file.
const QString kMovedPath = "127.0.0.1/3050:/data/QUELTOPOS.FDB";

TEST(AnnouncementTest, OnlyThisStoresSignatureByItsSenderJustNowIsProof) {
  using discovery::TAnnouncement;
  // A fixed time is passed in, so the age cases do not depend on when the test runs.
  const QDateTime now(QDate(2026, 5, 1), QTime(10, 0));
  const QHostAddress sender("192.168.1.20");
  const QByteArray good = discovery::SignedAnnouncement("192.168.1.20", now, kSecret);
  QByteArray tampered = good;
  // Picks 2 when the byte is 1 and otherwise 1, so the copy differs from the signed text in
  // exactly one byte whatever stood there.
  tampered[20] = tampered[20] == '1' ? '2' : '1';
  // The kind depends on the till's secret as well as on the datagram. Without a secret even a
  // signed text is only Unproven; with one, a plain text is Unsigned and a signature that fails on
  // key, host, age or content is Forged. Age is tolerated in both directions up to a limit: 240
  // seconds ahead still passes, 360 seconds old does not. Texts of the wrong shape are None before
  // any signature matters, and the explicit length 12 keeps the zero byte after the 11 letters.
  const struct {
    const char* name;
    QByteArray datagram;
    QByteArray secret;
    TAnnouncement kind;
  } cases[] = {
      {"plain, till without secret", "server_ping", {}, TAnnouncement::Unproven},
      {"plain, till with a secret", "server_ping", kSecret, TAnnouncement::Unsigned},
      {"signed", good, kSecret, TAnnouncement::Proven},
      {"signed, till without secret", good, {}, TAnnouncement::Unproven},
      {"another store's secret", discovery::SignedAnnouncement("192.168.1.20", now, "other"), kSecret, TAnnouncement::Forged},
      {"names another host", discovery::SignedAnnouncement("192.168.1.99", now, kSecret), kSecret, TAnnouncement::Forged},
      {"six minutes old", discovery::SignedAnnouncement("192.168.1.20", now.addSecs(-360), kSecret), kSecret,
       TAnnouncement::Forged},
      {"four minutes ahead", discovery::SignedAnnouncement("192.168.1.20", now.addSecs(240), kSecret), kSecret,
       TAnnouncement::Proven},
      {"changed in transit", tampered, kSecret, TAnnouncement::Forged},
      {"other text", "server_pin", kSecret, TAnnouncement::None},
      {"trailing byte", QByteArray("server_ping\0", 12), kSecret, TAnnouncement::None},
      {"upper case", "SERVER_PING", kSecret, TAnnouncement::None},
      {"too many parts", good + ";x", kSecret, TAnnouncement::None},
      {"no host", "server_ping;;1;" + QByteArray(64, 'a'), kSecret, TAnnouncement::None},
      {"oversized", "server_ping;" + QByteArray(300, '1'), kSecret, TAnnouncement::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(discovery::ReadAnnouncement(c.datagram, sender, c.secret, now), c.kind);
  }
}

// Binding to port 0 makes the system choose an unused port. The probe socket closes on return,
// which frees the port for the till's listener.
quint16 FreeUdpPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

// Counts the requests to end the program instead of ending it, so the test process lives on to
// check them.
class TDiscoveryMainForm : public TMainForm {
public:
  int Ended = 0;
  void EndProgramNow() override { ++Ended; }
};

class DiscoveryTest : public testsupport::StoreDbTest {
protected:
  // The base set-up comes first because it provides Home and Db. The ini files are written before
  // the form is built, so no part of the form can meet a till without its secret or its old server
  // path.
  void SetUp() override {
    StoreDbTest::SetUp();
    // The announcer process gets this same folder as its home in the tests where it plays the real
    // server, so both sides sign and check with one secret.
    Home.WriteFile("files/discovery.ini", "[Discovery]\nStoreSecret=" + QString::fromUtf8(kSecret) + "\n");
    Home.WriteFile("files/setup.ini", "[General]\nName=Main\ndb=" + kOldPath + "\n[StartUp]\ndb=" + kOldPath + "\n");
    Form = std::make_unique<TDiscoveryMainForm>();
    MainForm = Form.get();
    Form->gServer_or_Client = "client";
    Form->gAuto_ServerConnect = true;
    Form->ServerPingPort = FreeUdpPort();
  }
  // The global pointers are cleared so that the next test cannot reach a freed form. The cash form
  // goes before the main form, and both go before the base class takes down the database.
  void TearDown() override {
    CashForm = nullptr;
    Cash.reset();
    Form.reset();
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  // The server PC in another process; pHome holds its secret.
  bool RunAnnouncer(const QString& pHome, int pCount, const QString& pMode = QString()) {
    QProcess announcer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUELTO_HOME", pHome);
    announcer.setProcessEnvironment(env);
    // The till's own free port is passed on the command line, since the other process cannot know
    // it otherwise.
    QStringList args{QString::number(Form->ServerPingPort), QString::number(pCount), "50"};
    if (!pMode.isEmpty()) args << pMode;
    announcer.start(testsupport::BinFolder() + "/quelto_test_announcer", args);
    if (!announcer.waitForStarted(5000)) return false;
    // The till handles the announcements while they come.
    QElapsedTimer t;
    // A blocking wait for the process would stop the till's socket from being served, so the loop
    // runs events in 20 ms slices, for 10 seconds at most.
    t.start();
    while (announcer.state() != QProcess::NotRunning && t.elapsed() < 10000) QTest::qWait(20);
    // Datagrams sent just before the process ended may still be queued; this gives the till time
    // to handle them.
    QTest::qWait(100);
    // A crash or a non-zero exit code counts as failure, so a test does not mistake an announcer
    // that sent nothing for a till that ignored it.
    return announcer.exitStatus() == QProcess::NormalExit && announcer.exitCode() == 0;
  }
  // Sends one datagram from a fresh socket and then runs the event loop, so the till's handler,
  // including its dialogs, has finished when the caller checks the result.
  void Announce(const QByteArray& datagram) {
    QUdpSocket s;
    s.writeDatagram(datagram, QHostAddress::LocalHost, Form->ServerPingPort);
    QTest::qWait(150);
  }
  // Takes its time from the same clock as the till, so the signature stays fresh when a test has
  // fixed the clock.
  QByteArray Signed() { return discovery::SignedAnnouncement("127.0.0.1", platform::Clock::Now(), kSecret); }
  // Opens the ini file anew on each call, so it sees what the till has written and no earlier
  // copy.
  QString StartUpDb() { return platform::IniFile(SetupIniFileName()).ReadString("StartUp", "db", QString()); }
  QString ProfileDb() { return platform::IniFile(SetupIniFileName()).ReadString("General", "db", QString()); }
  // The transaction is released before the connection it runs on is closed.
  void CloseMainConnection() {
    Db->MainTransaction.Reset();
    Db->QueltoDBConnection.Close();
  }

  // Freed in TearDown rather than left to the fixture's destructor, which runs only after the base
  // TearDown has finished with the database.
  std::unique_ptr<TDiscoveryMainForm> Form;
  std::unique_ptr<TCashForm> Cash;
};

TEST_F(DiscoveryTest, AtStartUpATillFollowsTheServerAnnouncingFromAnotherProcess) {
  CloseMainConnection();  // the start-up waits before it opens the database
  QProcess announcer;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_HOME", Home.Folder());
  announcer.setProcessEnvironment(env);
  // RunAnnouncer would not do here: it returns only when the process has ended, while this test
  // needs the announcements to come during the till's wait.
  announcer.start(testsupport::BinFolder() + "/quelto_test_announcer",
                  {QString::number(Form->ServerPingPort), "100", "50"});
  ASSERT_TRUE(announcer.waitForStarted(5000));
  QElapsedTimer waited;
  waited.start();
  Form->WaitForServerBroadcast(6000);
  EXPECT_LT(waited.elapsed(), 6000) << "the wait ends with the announcement";
  // Lets the first announcer finish before setup.ini is rewritten and a second one is started.
  announcer.waitForFinished(10000);

  EXPECT_TRUE(Form->gServer_or_Client_found);
  EXPECT_EQ(Form->gServer_IP, "127.0.0.1");
  EXPECT_EQ(StartUpDb(), kMovedPath);
  EXPECT_EQ(ProfileDb(), kMovedPath);
  EXPECT_EQ(Db->QueltoDBConnection.Database, kMovedPath);

  // Announcements from the address in use change nothing more, however often they come.
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + kMovedPath + "\n[General]\ndb=kept\n");
  // The first move set both sections to the new path. With the profile now holding "kept", a
  // repeated move would show by overwriting it.
  ASSERT_TRUE(RunAnnouncer(Home.Folder(), 5));
  EXPECT_EQ(ProfileDb(), "kept");
}

TEST_F(DiscoveryTest, AForgedAnnouncementFromAnotherProcessIsRefused) {
  // This process gets a home folder of its own with a different secret, so its announcements are
  // well formed and signed, but not with the store's key.
  QTemporaryDir attacker;
  QDir().mkpath(attacker.filePath("files"));
  QFile secrets(attacker.filePath("files/discovery.ini"));
  ASSERT_TRUE(secrets.open(QIODevice::WriteOnly));
  secrets.write("[Discovery]\nStoreSecret=guessed\n");
  secrets.close();
  ASSERT_TRUE(Form->StartServerListener());
  ASSERT_TRUE(RunAnnouncer(attacker.path() + "/", 5));
  EXPECT_FALSE(Form->gServer_or_Client_found);
  EXPECT_EQ(StartUpDb(), kOldPath);
  // The fixture's connection was opened on DbPath, not on the path in setup.ini, so an untouched
  // connection still shows DbPath.
  EXPECT_EQ(Db->QueltoDBConnection.Database, DbPath);
  // Five announcements leave one entry, so a refused address is recorded once and not per
  // datagram.
  EXPECT_EQ(Form->fRefusedServers, QStringList{"127.0.0.1"});
}

TEST_F(DiscoveryTest, AnUnprovenServerNeedsAUserWhoMaySetUpTheTill) {
  // A till of a store without a secret: every announcement is plain.
  ASSERT_TRUE(QFile::remove(Home.Path("files/discovery.ini")));
  // User 9 holds right 22 and user 8 holds no right; that difference decides the second and third
  // blocks below.
  tillfixture::AddTillUser(Db->QueltoDBConnection.Db(), {9, "Sam", "1234", {22}, false});
  tillfixture::AddTillUser(Db->QueltoDBConnection.Db(), {8, "Casey", "1111", {}, false});
  ASSERT_TRUE(Form->StartServerListener());
  {
    // Declined: never asked again for that address.
    testsupport::ScopedDialogs dialogs;
    // One message is expected for two datagrams, so the second has to be dropped because of the
    // first answer.
    dialogs->ExpectMessage("cannot prove that it is this store's server", platform::mrNo);
    Announce("server_ping");
    Announce("server_ping");
    EXPECT_EQ(StartUpDb(), kOldPath);
  }
  {
    // Confirmed by a cashier without the right, who cannot find anyone who has it.
    Form->fDeclinedServers.clear();
    Form->The_UserID = 8;
    // Stands in for the prompt that looks for another user with the right; false means nobody was
    // found, so the yes alone does not move the till.
    Form->AskUserCode = [](int) { return false; };
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("cannot prove", platform::mrYes);
    Announce("server_ping");
    EXPECT_EQ(StartUpDb(), kOldPath);
  }
  {
    // A declined address is not asked about again, so the list is emptied to let the question come
    // back for this user.
    Form->fDeclinedServers.clear();
    Form->The_UserID = 9;
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("cannot prove", platform::mrYes);
    Announce("server_ping");
    EXPECT_EQ(StartUpDb(), kMovedPath);
    EXPECT_EQ(Form->gServer_IP, "127.0.0.1");
  }
}

// Under a store secret every announcement of the store is signed: a plain one is nobody to ask a user
// about. It changes nothing, and the log names each sender once an hour.
TEST_F(DiscoveryTest, AnUnsignedAnnouncementUnderAStoreSecretIsIgnoredAndLoggedHourly) {
  tillfixture::AddTillUser(Db->QueltoDBConnection.Db(), {9, "Sam", "1234", {22}, false});
  Form->The_UserID = 9;  // one who may set up the till is even at it
  const QDateTime start(QDate(2026, 3, 10), QTime(9, 0));
  // Counts the log rows for this sender only. A query without a row gives -1, which matches no
  // expected count and so fails the step.
  const auto logged = [this] {
    Form->CommitWork();
    QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(),
                          "select count(*) from E_REPORT where ERRORLOG starting with 'Server announcement ignored' "
                          "and ERP_NEWVALUE = '127.0.0.1'");
    return q.next() ? q.value(0).toInt() : -1;
  };
  ASSERT_TRUE(Form->StartServerListener());
  testsupport::ScopedDialogs dialogs;  // no question to anybody
  // The hour runs from the last row written, not from the last datagram heard: 0 logs, 30 and 59
  // stay silent and do not push it back, 60 logs again, 61 is silent, and 125 logs because 65
  // minutes have passed since 60.
  const struct {
    int minutes;  // after the start
    int rows;     // logged so far
  } steps[] = {{0, 1}, {0, 1}, {30, 1}, {59, 1}, {60, 2}, {61, 2}, {125, 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.minutes);
    // Moves the till's clock by hand, so two hours of announcements take only the short waits
    // inside Announce.
    platform::Clock::SetFixed(start.addSecs(step.minutes * 60));
    Announce("server_ping");
    EXPECT_EQ(logged(), step.rows);
  }
  // The signed announcement below is made and checked in real time, and no later test inherits the
  // fixed clock.
  platform::Clock::Reset();
  EXPECT_FALSE(Form->gServer_or_Client_found);
  EXPECT_EQ(StartUpDb(), kOldPath);
  EXPECT_EQ(Db->QueltoDBConnection.Database, DbPath);
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
  EXPECT_TRUE(Form->fDeclinedServers.isEmpty());

  // A signed one from the same sender is followed as ever.
  Announce(Signed());
  EXPECT_EQ(StartUpDb(), kMovedPath);
}

TEST_F(DiscoveryTest, TheMoveWaitsForTheOpenSaleAndKeepsTheTillsWork) {
  Form->gServer_IP = "OLDPC";
  Cash = std::make_unique<TCashForm>();
  // The unique_ptr owns the form, so it must not delete itself on closing.
  Cash->FreeOnClose = false;
  Cash->FormCreate();
  CashForm = Cash.get();
  Cash->setArrayLength(0);  // a line rung up
  // The row is left uncommitted on purpose: it survives only if the move commits the main
  // transaction first.
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (91, 'Rung up')");
  ASSERT_TRUE(Form->StartServerListener());

  Announce(Signed());
  EXPECT_EQ(StartUpDb(), kOldPath);
  // The move is remembered instead of dropped, while setup.ini still names the old server.
  EXPECT_EQ(Form->fPendingServer, "127.0.0.1");

  // With no product left the sale is over, and the next announcement carries out the move and
  // clears the pending address.
  Cash->ProductsSold.clear();
  Announce(Signed());
  EXPECT_EQ(StartUpDb(), kMovedPath);
  EXPECT_TRUE(Form->fPendingServer.isEmpty());
  // The work of the main transaction was committed before the till left its server.
  TFDConnection reader("discovery-reader");
  // Opens the old database by its own path, because the till's connection now names the moved
  // server. A separate connection sees only committed rows.
  reader.Database = DbPath;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(), "select CATEGORY from CATEGORY where CATEGORYID = 91");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Rung up");
}

TEST_F(DiscoveryTest, OnlyAClientTillListensToAnnouncements) {
  // The role is compared exactly, so "Client" with a capital is no client. The announcement is a
  // proven one, which leaves the role as the sole reason to ignore it.
  for (const QString role : {"server", "", "Client"}) {
    SCOPED_TRACE(role.toStdString());
    Form->gServer_or_Client = role;
    ASSERT_TRUE(Form->StartServerListener());
    Announce(Signed());
    EXPECT_FALSE(Form->gServer_or_Client_found);
    EXPECT_EQ(StartUpDb(), kOldPath);
  }
}

TEST_F(DiscoveryTest, FindMyServerReportsTheNextServerOnce) {
  Form->gServer_or_Client.clear();
  // The found server is already the one in use, so there is nothing to move and the message alone
  // is tested.
  Form->gServer_IP = "127.0.0.1";
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Server found: 127.0.0.1");
  Form->FindMyServer();
  Announce(Signed());
  Announce(Signed());
  EXPECT_EQ(Form->gServer_or_Client, "client");
  // The first announcement shows the message and lowers this flag, so the second one stays silent.
  EXPECT_FALSE(Form->gServer_or_Client_Message);
}

TEST_F(DiscoveryTest, TheServerAnnouncesItselfEveryTick) {
  QUdpSocket listener;
  ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, Form->ServerPingPort));
  // Sends to loopback instead of the local network. The second part is the host named in the text,
  // which has to equal the sender's address for the proof to hold.
  Form->AnnouncementTargets = [] { return QList<discovery::RTarget>{{QHostAddress::LocalHost, "127.0.0.1"}}; };
  Form->BroadcastServerIP();
  EXPECT_EQ(Form->gServer_or_Client, "server");
  EXPECT_TRUE(Form->IamAServer->isActive());
  // Calling the timer's handler directly gives a known number of ticks, so exactly two datagrams
  // are due.
  Form->IamAServerTimer();
  Form->IamAServerTimer();
  // Delivery is asynchronous, so the test waits up to two seconds for a datagram before it drains
  // the socket.
  QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingDatagrams(), 2000);
  int proven = 0;
  while (listener.hasPendingDatagrams()) {
    const QNetworkDatagram d = listener.receiveDatagram();
    if (discovery::ReadAnnouncement(d.data(), d.senderAddress(), kSecret, platform::Clock::Now()) ==
        discovery::TAnnouncement::Proven)
      ++proven;
  }
  EXPECT_EQ(proven, 2);
  EXPECT_TRUE(Form->IamAServer->isActive());
}

TEST_F(DiscoveryTest, ATillOfAnotherBranchEnds) {
  // The till keeps its branch in the registry and the server keeps its own in the company row; the
  // check compares the two.
  platform::Registry().WriteString("CReg", "terminal", "branch-B");
  ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'branch-A'");
  testsupport::ScopedDialogs dialogs;
  // The cloud sign-in comes between the two messages; given up here, the branch is still asked.
  dialogs->ExpectMessage("You need to sign in this terminal in before you can connect to your server")
      .ExpectModal("TfrmVoskSignIn", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("Set your branch name")
      .ExpectModal("TfrmWarehouse", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("This branch does not match the server");
  // Started first so that the test can see the handler stop it; the handler itself is then called
  // directly.
  Form->tmClientCheck->start();
  Form->tmClientCheckTimer();
  EXPECT_FALSE(Form->tmClientCheck->isActive());
  EXPECT_EQ(Form->Ended, 1);

  // The same branch: nothing to ask.
  platform::Registry().WriteString("CReg", "terminal", "branch-A");
  Form->tmClientCheckTimer();
  // The count stays at 1 from the mismatch above, so a matching branch neither asks nor ends the
  // program.
  EXPECT_EQ(Form->Ended, 1);
}

}  // namespace
