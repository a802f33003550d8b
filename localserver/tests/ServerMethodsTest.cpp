// The server class through real clients of ours on loopback TLS: the client check and the simple
// methods, the refusals of the transport, and two connections at once.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "localserver/tests/LocalServerFixture.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

using namespace localservertest;
using localserver::TServerMethods1;
using Proxy = LocalServerProxyU::TServerMethods1Client;

constexpr const char* kWrong = "Client connecting with wrong password";
constexpr const char* kDevice = "Device is not pared with the server - Data Warehouse ID";
constexpr const char* kUser = "User was not found";

struct RCheckCase {
  const char* name;
  // What the client sends; the fixture's password, warehouse and user stand where the case names none.
  std::function<QString(Proxy&, const QString& password, int user)> call;
  QString reply;
  QStringList log;
  bool nullWarehouse = false;
};

void PrintTo(const RCheckCase& c, std::ostream* os) { *os << c.name; }

QString Upload(Proxy& p, const QString& password, const QString& warehouse, int user) {
  QString ref;
  return p.Upload_CSV_Data(password, "pos", "sale.csv", warehouse, "pos", QByteArray("x"), false, {}, {}, user, ref);
}

class CheckCases : public LocalServerTest, public ::testing::WithParamInterface<RCheckCase> {};

TEST_P(CheckCases, AnswerAndLogThroughATillsClient) {
  const RCheckCase& c = GetParam();
  if (c.nullWarehouse) Exec("update YOURINFO set WAREHOUSE_SYNC_ID = null");
  StartServer();
  const QString reply = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    Proxy proxy(&client);
    return c.call(proxy, Password, UserID);
  });
  EXPECT_EQ(reply, c.reply);
  EXPECT_EQ(Log(), c.log);
}

// A one-line file is only a header: the sale import has nothing to do.
const QString kUploadNA = "There is no information to process";

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCases,
    ::testing::Values(
        // Neither the warehouse nor the user is looked at: both are wrong, only one line is logged.
        RCheckCase{"WrongPassword", [](Proxy& p, const QString& pw, int) { return Upload(p, pw + "x", "nowhere", -7); },
                   kWrong, {kWrong}},
        RCheckCase{"WarehouseInOtherCase", [](Proxy& p, const QString& pw, int u) { return Upload(p, pw, "wh-ALPHA", u); },
                   kUploadNA, {kUploadNA}},
        RCheckCase{"WarehousePrefixIsUnknown", [](Proxy& p, const QString& pw, int u) { return Upload(p, pw, "WH-Alph", u); },
                   kDevice, {kDevice}},
        RCheckCase{"UnknownWarehouseAndUser", [](Proxy& p, const QString& pw, int) { return Upload(p, pw, "WH-Beta", 987654); },
                   kUser, {kDevice, kUser}},
        RCheckCase{"UsersInfoWithAnyUser",
                   [](Proxy& p, const QString& pw, int) {
                     QString message;
                     p.GetUsersInfo(pw, "WH-Alpha", message);
                     return message;
                   },
                   "", {}},
        RCheckCase{"ConnectionTest", [](Proxy& p, const QString&, int) { return p.ReverseString("detcennoC"); }, "Connected", {}},
        RCheckCase{"EchoOfNothing", [](Proxy& p, const QString&, int) { return p.EchoString(""); }, "", {}},
        RCheckCase{"NullWarehouseId", [](Proxy& p, const QString&, int) { return p.GetWarehouseID(); }, "", {}, true},
        RCheckCase{"WarehouseId", [](Proxy& p, const QString&, int) { return p.GetWarehouseID(); }, "WH-Alpha", {}},
        RCheckCase{"PrintWithWrongPassword",
                   [](Proxy& p, const QString& pw, int) { return p.Print_Label_Text(pw.left(3), "{}"); }, kWrong, {kWrong}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RRefusal {
  const char* name;
  std::function<void(ServerMethodEndpoint&, const testsupport::TestCertificates&)> change;
};

void PrintTo(const RRefusal& c, std::ostream* os) { *os << c.name; }

class Refusals : public LocalServerTest, public ::testing::WithParamInterface<RRefusal> {};

TEST_P(Refusals, NoMethodRunsAndNothingIsWritten) {
  StartServer();
  std::atomic<int> ran{0};
  Container->SetCallObserver([&](TServerMethods1&, const ServerMethodCall&) { ++ran; });
  static const testsupport::TestCertificates other;
  ServerMethodEndpoint endpoint = Endpoint();
  GetParam().change(endpoint, other);
  endpoint.CallTimeoutMs = 5000;
  const bool refused = OffThread([&] {
    try {
      const ServerMethodClient client(endpoint);
      Proxy proxy(&client);
      QString ref;
      proxy.Upload_CSV_Data(Password, "pos", "sale.csv", "WH-Alpha", "pos", QByteArray("x"), false, {}, {}, UserID, ref);
      return false;
    } catch (const ServerMethodError&) {
      return true;
    }
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  EXPECT_TRUE(QDir(Home.Path("dataImport")).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RRefusal{"PlainHttp", [](ServerMethodEndpoint& e, const auto&) { e.Tls = false; }},
        RRefusal{"WrongPin",
                 [](ServerMethodEndpoint& e, const auto&) {
                   e.PinnedKey = "sha256//" + QString::fromLatin1(QByteArray(32, '\x5a').toBase64());
                 }},
        // The client expects another server: it does not take this one's certificate.
        RRefusal{"AnotherCertificate",
                 [](ServerMethodEndpoint& e, const testsupport::TestCertificates& other) {
                   e.CaFile = other.CaFile();
                   e.PinnedKey = "sha256//" + PublicKeyPin(QSslCertificate::fromPath(other.CertFile()).value(0));
                 }},
        RRefusal{"NoCredentials", [](ServerMethodEndpoint& e, const auto&) { e.Password.clear(); }},
        RRefusal{"WrongPassword", [](ServerMethodEndpoint& e, const auto&) { e.Password += "x"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalServerTest, AServerWithAnotherCertificateNeverSeesTheStoresPassword) {
  static const testsupport::TestCertificates other;
  testsupport::FakeServerMethodPeer impostor("TServerMethods1", Proxy::Methods(), &other);
  const bool refused = OffThread([&] {
    try {
      const ServerMethodClient client(LocalServerEndpoint("localhost", impostor.Port()));
      Proxy(&client).ReverseString("detcennoC");
      return false;
    } catch (const ServerMethodError& e) {
      return e.ErrorCode() == ServerMethodError::AuthenticationRefused;
    }
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(impostor.Calls().isEmpty());
}

TEST_F(LocalServerTest, TwoClientsAtOnceHaveTheirOwnInstanceConnectionAndTransaction) {
  Exec("create table LOCALSERVER_PROBE (NAME varchar(10))");
  StartServer();
  std::atomic<int> inside{0};
  QMutex lock;
  QStringList connections;
  Container->SetCallObserver([&](TServerMethods1& methods, const ServerMethodCall& call) {
    const QString name = call.Sent.at(0).toString();
    ExecSql(methods.QueltoDBConnection.Db(), "insert into LOCALSERVER_PROBE (NAME) values (?)", {name});
    {
      QMutexLocker l(&lock);
      connections << methods.QueltoDBConnection.ConnectionName();
    }
    // Both are in their transactions at the same time before either ends its own.
    ++inside;
    for (int i = 0; i < 1000 && inside < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (name == "rollback") methods.MainTransaction.Rollback();
    else methods.Commit_Transaction();
  });
  const auto echo = [this](const QString& value) {
    const ServerMethodClient client(Endpoint());
    return Proxy(&client).EchoString(value);
  };
  const auto both = OffThread([&] {
    auto a = std::async(std::launch::async, echo, QString("rollback"));
    auto b = std::async(std::launch::async, echo, QString("commit"));
    return std::make_pair(a.get(), b.get());
  });
  EXPECT_EQ(both.first, "rollback");
  EXPECT_EQ(both.second, "commit");
  EXPECT_EQ(inside, 2);
  ASSERT_EQ(connections.size(), 2);
  EXPECT_NE(connections[0], connections[1]);
  EXPECT_EQ(Column("select NAME from LOCALSERVER_PROBE"), QVariantList{"commit"});
}

TEST_F(LocalServerTest, AMissingDatabaseIsTheCallsErrorAndTheNextCallTriesAgain) {
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + Home.Path("db/none.fdb") + "\n");
  StartServer();
  const auto call = [this] {
    try {
      const ServerMethodClient client(Endpoint());
      return Proxy(&client).GetWarehouseID();
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  EXPECT_TRUE(OffThread(call).startsWith("error: ")) << "no database, no answer";
  EXPECT_EQ(Log().size(), 1);
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
  EXPECT_EQ(OffThread(call), "WH-Alpha");
}

TEST_F(LocalServerTest, ADatabaseServerThatStopsFailsTheCallClearlyAndAfterItsRestartTheNextCallAnswers) {
  CloseOwn();
  const auto server = MoveToPrivateServer();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  StartServer();
  const auto call = [this] {
    try {
      const ServerMethodClient client(Endpoint());
      return Proxy(&client).GetWarehouseID();
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  EXPECT_EQ(OffThread(call), "WH-Alpha");
  server->Kill();
  const QString failed = OffThread(call);
  EXPECT_TRUE(failed.startsWith("error: ")) << failed.toStdString();
  EXPECT_FALSE(failed.contains(testsupport::LoopbackServerPassword())) << "no secret in an answer";
  EXPECT_EQ(Log().size(), 1);
  server->Restart();
  EXPECT_EQ(OffThread(call), "WH-Alpha");
}

TEST_F(LocalServerTest, IdentityIsMadeOnceWithAPrivateKeyAndAStoresOwnPasswordStays) {
  const QByteArray cert = Home.ReadBytes("files/localserver.crt");
  const QFile::Permissions key = QFile::permissions(Home.Path("files/localserver.key"));
  EXPECT_TRUE(key & QFile::ReadOwner);
  EXPECT_FALSE(key & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
  EXPECT_EQ(Password, "Rastel3939/") << "the shipped client password is the default";
  EXPECT_EQ(LocalServerPinSetting(), PublicKeyPin(QSslCertificate::fromData(cert).value(0)));
  // Made again: nothing changes, so the tills' copies stay good.
  localserver::MakeServerIdentity();
  EXPECT_EQ(Home.ReadBytes("files/localserver.crt"), cert);
  EXPECT_EQ(LocalServerPasswordSetting(), Password);
  // A store that writes its own password keeps it when the certificate is made anew.
  QFile::remove(Home.Path("files/localserver.crt"));
  platform::IniFile(Home.Path("files/localserver.ini")).WriteString("LocalServer", "Password", "Own-Store-1");
  localserver::MakeServerIdentity();
  EXPECT_EQ(LocalServerPasswordSetting(), "Own-Store-1");
  EXPECT_NE(Home.ReadBytes("files/localserver.crt"), cert);
  EXPECT_EQ(LocalServerPinSetting(), PublicKeyPin(QSslCertificate::fromPath(Home.Path("files/localserver.crt")).value(0)));
}

TEST_F(LocalServerTest, APortItCannotOpenIsLoggedAndNothingListens) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
  Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n").arg(taken.serverPort()));
  QStringList Lines;
  localserver::TServerContainer1 container([&Lines](const QString& line) { Lines << line; });
  EXPECT_FALSE(container.Listening());
  ASSERT_EQ(Lines.size(), 1);
  EXPECT_TRUE(Lines[0].contains(QString::number(taken.serverPort()))) << Lines[0].toStdString();
}

}  // namespace
