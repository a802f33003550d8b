// The server window (log, broadcast, reachability, log file, screenshot) and the program itself started
// from its program folder, answering a till's connection test.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>

#include <thread>

#include "localserver/LocalServerSettings.h"
#include "localserver/ServerMainUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace localservertest;
using localserver::TServerMainform;

class ServerWindowTest : public LocalServerTest {
protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    ASSERT_TRUE(Listener.bind(QHostAddress::LocalHost, 0));
  }
  std::unique_ptr<TServerMainform> Window() {
    auto form = std::make_unique<TServerMainform>();
    form->fBroadcastTarget = QHostAddress::LocalHost;
    form->fBroadcastPort = Listener.localPort();
    form->FormCreate();
    return form;
  }
  // The datagrams that arrive within `ms`.
  QList<QByteArray> Pings(int ms) {
    QList<QByteArray> pings;
    testsupport::WaitFor([&] {
      while (Listener.hasPendingDatagrams()) pings << Listener.receiveDatagram().data();
      return false;
    }, ms);
    return pings;
  }
  QString Setting(const QString& key) {
    return platform::IniFile(Home.Path("files/Settings.ini")).ReadString("LocalServer", key, "(none)");
  }
  QUdpSocket Listener;
};

TEST_F(ServerWindowTest, WithBroadcastOnThePingGoesOutAboutEveryTwoSecondsAndUncheckingOnlyWritesNo) {
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\nBroadcast=yes\n").arg(Port));
  auto form = Window();
  form->show();
  EXPECT_TRUE(form->cbIpBroadcast->isChecked());
  const QList<QByteArray> pings = Pings(5000);
  EXPECT_GE(pings.size(), 2);
  EXPECT_LE(pings.size(), 3);
  for (const QByteArray& p : pings) EXPECT_EQ(p, QByteArray("app_server_ping"));
  form->cbIpBroadcast->setChecked(false);
  EXPECT_EQ(Setting("Broadcast"), "no");
  EXPECT_GE(Pings(2500).size(), 1) << "the broadcast goes on until the program ends";
}

TEST_F(ServerWindowTest, WithoutTheSettingNothingIsSentUntilBroadcastIpIsPressed) {
  auto form = Window();
  form->show();
  EXPECT_FALSE(form->cbIpBroadcast->isChecked());
  EXPECT_TRUE(Pings(2500).isEmpty());
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Server is broadcasting, go to client and select : Find my server");
  form->Button7->click();
  const QList<QByteArray> pings = Pings(2500);
  ASSERT_FALSE(pings.isEmpty());
  EXPECT_EQ(pings[0], QByteArray("app_server_ping"));
  form->cbIpBroadcast->setChecked(true);
  EXPECT_EQ(Setting("Broadcast"), "yes");
}

TEST_F(ServerWindowTest, AClosedCloudPortLogsServerNotConnectedWithoutHoldingTheWindow) {
  const quint16 closed = FreePort();
  Home.WriteFile("files/Settings.ini", QString("[Server]\nip=127.0.0.1\nport=%1\n[LocalServer]\nPort=%2\n").arg(closed).arg(Port));
  auto form = Window();
  form->show();
  bool done = false, reachable = true;
  QObject::connect(form.get(), &TServerMainform::CloudCheckDone, [&](bool r) { done = true; reachable = r; });
  form->Timer1Timer();
  ASSERT_TRUE(testsupport::WaitFor([&] { return done; }, 10000));
  EXPECT_FALSE(reachable);
  EXPECT_TRUE(form->infoMemo->toPlainText().contains("Server Not Connected"));

  QTcpServer cloud;
  ASSERT_TRUE(cloud.listen(QHostAddress::LocalHost, closed));
  done = false;
  form->Timer1Timer();
  ASSERT_TRUE(testsupport::WaitFor([&] { return done; }, 10000));
  EXPECT_TRUE(reachable);
}

TEST_F(ServerWindowTest, LogLinesOfConnectionsReachTheWindowAndCloseSavesTheLogFile) {
  auto form = Window();
  StartServer();
  localserver::TServerContainer1* container = Container.get();
  form->SetContainer(container);
  form->show();
  const QString text = form->infoMemo->toPlainText();
  EXPECT_TRUE(text.startsWith("Welcome, Quelto Warehouse is ready\n  ")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString("Server PORT: %1").arg(Port)));
  EXPECT_TRUE(text.contains("Single Label file not assigned"));
  std::thread([&form] { form->PopulateInfoMemo("from a connection"); }).join();
  ASSERT_TRUE(testsupport::WaitFor([&] { return form->infoMemo->toPlainText().contains("from a connection"); }));
  const QStringList lines = form->infoMemo->toPlainText().split('\n');
  const qsizetype at = lines.indexOf("from a connection");
  ASSERT_GE(at, 0);
  EXPECT_TRUE(QRegularExpression("^  \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(lines.value(at + 1)).hasMatch());
  EXPECT_EQ(lines.value(at + 2), "");
  EXPECT_FALSE(text.contains(Password)) << "no secret is ever logged";

  testsupport::Screenshot(*form, "local-server-window");
  EXPECT_TRUE(testsupport::CheckFits(*form).isEmpty()) << testsupport::CheckFits(*form).join("\n").toStdString();
  form->Button1->click();
  const QStringList files = QDir(Home.Path("log")).entryList({"QWS_LogFile_*.txt"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression("^QWS_LogFile_\\d{8}_\\d{6}\\.txt$").match(files[0]).hasMatch());
  EXPECT_TRUE(Home.ReadFile("log/" + files[0]).contains("from a connection"));
}

TEST_F(ServerWindowTest, TheRelaySendsTheSaleUnderTheStoresWarehouseIdAndASecondPressWhileItRunsIsLogged) {
  MakeInstallationSecrets();
  testsupport::TestCertificates certificates;
  auto cloud = testsupport::FakeCloudPeer(certificates);
  cloud->SetScript("SyncWithWarehouse_V2", {.Reply = QJsonArray{"online", "0;Sale T-42 received"}, .DelayMs = 1500});
  Home.WriteFile("files/Settings.ini", QString("[Server]\nip=localhost\nport=%1\ncafile=%2\n[LocalServer]\nPort=%3\n")
                                           .arg(cloud->Port())
                                           .arg(certificates.CaFile())
                                           .arg(Port));
  Home.WriteFile("temp/Tabel_1.csv", "GUID,PURPOSE\n{T-42},pos\n");
  Home.WriteFile("temp/Tabel_2.csv", "GUID,PURPOSE\n{T-43},pos\n");
  auto form = Window();
  form->Send_POS_Transaction(Home.Path("temp/Tabel_1.csv"), "{T-42}");
  form->Send_POS_Transaction(Home.Path("temp/Tabel_2.csv"), "{T-43}");
  EXPECT_TRUE(form->infoMemo->toPlainText().contains("Tabel_2.csv was not sent"));
  ASSERT_TRUE(testsupport::WaitFor([&] { return form->infoMemo->toPlainText().contains("Sale T-42 received"); }, 15000));
  EXPECT_TRUE(form->fManageCon_Send_POSData.isNull());
  const auto calls = cloud->CallsOf("SyncWithWarehouse_V2");
  ASSERT_EQ(calls.size(), 1);
  const QJsonArray& sent = calls[0].Sent;
  EXPECT_EQ(sent[0].toString(), "WH-Alpha");
  EXPECT_EQ(sent[3].toString(), "pos tran");
  EXPECT_EQ(sent[4].toString(), "Tabel_1.csv");
  EXPECT_EQ(sent[6].toString(), "{T-42}");
  EXPECT_EQ(QByteArray::fromBase64(sent[7].toString().toLatin1()), QByteArray("GUID,PURPOSE\n{T-42},pos\n"));
  EXPECT_TRUE(QFile::exists(Home.Path("temp/Tabel_2.csv"))) << "the file not sent stays";
}

TEST_F(ServerWindowTest, TheLogKeepsItsNewestLinesOnly) {
  auto form = Window();
  for (int i = 0; i < TServerMainform::kMaxLogLines; ++i) form->PopulateInfoMemo(QString("line %1").arg(i));
  EXPECT_EQ(form->infoMemo->document()->blockCount(), TServerMainform::kMaxLogLines);
  EXPECT_NE(form->infoMemo->document()->firstBlock().text(), "line 0");
  EXPECT_TRUE(form->infoMemo->toPlainText().contains(QString("line %1\n").arg(TServerMainform::kMaxLogLines - 1)));
}

// The program as `./quelto run` starts it: its identity made by its own --make-certificate, then started
// from the program folder, answering a till's connection test and a checked call.
TEST_F(LocalServerTest, TheProgramStartsFromItsFolderAndAnswersATillsConnectionTest) {
  QFile::remove(Home.Path("files/localserver.crt"));
  QFile::remove(Home.Path("files/localserver.key"));
  QFile::remove(Home.Path("files/localserver.ini"));
  const QString program = testsupport::BinFolder() + "/QueltoLocalServer";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUELTO_HOME", Home.Folder());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess make;
  make.setProcessEnvironment(env);
  make.start(program, {"--make-certificate"});
  ASSERT_TRUE(make.waitForFinished(30000));
  EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  ASSERT_FALSE(LocalServerPasswordSetting().isEmpty());

  QProcess server;
  server.setProcessEnvironment(env);
  server.setWorkingDirectory(Home.Folder());
  server.start(program, {});
  ASSERT_TRUE(server.waitForStarted(10000));
  const auto connectionTest = [this] {
    try {
      ServerMethodEndpoint endpoint = Endpoint();
      endpoint.ConnectTimeoutMs = 1000;
      const ServerMethodClient client(endpoint);
      return LocalServerProxyU::TServerMethods1Client(&client).ReverseString("detcennoC");
    } catch (const ServerMethodError&) {
      return QString();
    }
  };
  QString answer;
  for (int i = 0; i < 100 && answer.isEmpty() && server.state() == QProcess::Running; ++i) {
    answer = connectionTest();
    if (answer.isEmpty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(answer, "Connected");
  const QString warehouse = [this] {
    const ServerMethodClient client(Endpoint());
    return LocalServerProxyU::TServerMethods1Client(&client).GetWarehouseID();
  }();
  EXPECT_EQ(warehouse, "WH-Alpha");
  server.terminate();
  EXPECT_TRUE(server.waitForFinished(20000));
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
}

}  // namespace
