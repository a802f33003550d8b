// The channel itself: its coded failures, texts that must arrive unchanged, the by-name route, the
// server's own checks and the exact wire forms.

#include "platform/Http.h"
#include "shared/LocalServerProxyU.h"
#include "shared/ServerProxyU.h"
#include "testsupport/FakeServerMethodPeer.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>

namespace {

using CloudProxy = ServerProxyU::TServerMethods1Client;
using LocalProxy = LocalServerProxyU::TServerMethods1Client;
using Peer = testsupport::FakeServerMethodPeer;

const QString kRefused = "-201;Unable to authenticate User";
const QString kUnreachable = "-301;Please check your internet connection. Unable to reach the server.";
const QString kInternal = "-999;Internal error.\r\n";

// A loopback port with nothing listening on it.
quint16 ClosedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

class ChannelFailureTest : public ::testing::Test {
protected:
  testsupport::TestCertificates Certificates;
  std::unique_ptr<Peer> Cloud = testsupport::FakeCloudPeer(Certificates);
  void SetUp() override { Cloud->RequireCredentials("owner", "right key"); }
};

// Each failure gives its coded text, never a reply.
TEST_F(ChannelFailureTest, EachFailureGivesItsCodedText) {
  testsupport::TestCertificates otherAuthority;
  struct Case {
    const char* name;
    std::function<void(ServerMethodEndpoint&)> arrange;
    QString expected;  // the whole coded text, or its start for "-999"
  };
  const std::vector<Case> cases = {
      {"wrong password", [](ServerMethodEndpoint& e) { e.Password = "wrong key"; }, kRefused},
      {"wrong user", [](ServerMethodEndpoint& e) { e.User = "someone"; }, kRefused},
      {"certificate of an unknown authority", [&](ServerMethodEndpoint& e) { e.CaFile = otherAuthority.CaFile(); }, kRefused},
      {"certificate for another host name", [](ServerMethodEndpoint& e) { e.HostName = "127.0.0.2"; }, ""},
      {"nothing listening", [](ServerMethodEndpoint& e) { e.Port = ClosedPort(); }, kUnreachable},
      {"unknown host", [](ServerMethodEndpoint& e) { e.HostName = "no-such-host.invalid"; }, kUnreachable},
      {"reply too late", [&](ServerMethodEndpoint& e) {
         e.CallTimeoutMs = 200;
         Cloud->SetScript("AuthMessage", {.DelayMs = 700});
       }, kInternal},
      {"connection dropped", [&](ServerMethodEndpoint&) { Cloud->SetScript("AuthMessage", {.Drop = true}); }, kInternal},
      {"reply not JSON", [&](ServerMethodEndpoint&) { Cloud->SetScript("AuthMessage", {.RawBody = "<html>oops"}); }, kInternal},
      {"reply without result", [&](ServerMethodEndpoint&) { Cloud->SetScript("AuthMessage", {.RawBody = R"({"answer":1})"}); }, kInternal},
      {"result of the wrong length", [&](ServerMethodEndpoint&) { Cloud->Reply("AuthMessage", {"a", "b"}); }, kInternal},
      {"result of the wrong kind", [&](ServerMethodEndpoint&) { Cloud->Reply("AuthMessage", {42}); }, kInternal},
      {"server method failed", [&](ServerMethodEndpoint&) { Cloud->SetScript("AuthMessage", {.Error = "Table unknown"}); },
       kInternal + "Table unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud->SetScript("AuthMessage", {});
    ServerMethodEndpoint endpoint = Cloud->Endpoint();
    c.arrange(endpoint);
    const ServerMethodClient client(endpoint);
    CloudProxy proxy(&client);
    // 127.0.0.2 is loopback too but not a name the certificate carries.
    if (endpoint.HostName == "127.0.0.2") {
      try {
        proxy.AuthMessage();
        ADD_FAILURE() << "a certificate for another host name was accepted";
      } catch (const ServerMethodError& e) {
        EXPECT_NE(e.ErrorCode(), 0);
        EXPECT_TRUE(e.CodedText() == kRefused || e.CodedText() == kUnreachable) << e.CodedText().toStdString();
      }
      continue;
    }
    try {
      const QString reply = proxy.AuthMessage();
      ADD_FAILURE() << "succeeded with " << reply.toStdString();
    } catch (const ServerMethodError& e) {
      if (c.expected == kInternal) {
        EXPECT_TRUE(e.CodedText().startsWith(kInternal)) << e.CodedText().toStdString();
        EXPECT_GT(e.CodedText().size(), kInternal.size()) << "the message is missing";
        EXPECT_EQ(e.ErrorCode(), -999);
      } else {
        EXPECT_EQ(e.CodedText(), c.expected);
      }
    }
  }
}

TEST_F(ChannelFailureTest, TimeOutEndsTheCallEarly) {
  Cloud->SetScript("AuthMessage", {.DelayMs = 900});
  ServerMethodEndpoint endpoint = Cloud->Endpoint();
  endpoint.CallTimeoutMs = 150;
  const ServerMethodClient client(endpoint);
  CloudProxy proxy(&client);
  QElapsedTimer timer;
  timer.start();
  EXPECT_THROW(proxy.AuthMessage(), ServerMethodError);
  EXPECT_LT(timer.elapsed(), 700);
}

TEST_F(ChannelFailureTest, RightCredentialsPassAndTravelWithTheCall) {
  Cloud->Reply("AuthMessage", {"-101;Welcome"});
  const ServerMethodClient client(Cloud->Endpoint());
  EXPECT_EQ(CloudProxy(&client).AuthMessage(), "-101;Welcome");
  const auto seen = Cloud->CallsOf("AuthMessage");
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].User, "owner");
  EXPECT_EQ(seen[0].Password, "right key");
}

TEST(ServerMethodChannelTest, TextsArriveUnchanged) {
  auto peer = testsupport::FakeLocalServer();
  const ServerMethodClient client(peer->Endpoint());
  LocalProxy proxy(&client);
  const QStringList texts = {
      "", "plain", "\"quoted\", with, commas", "back\\slash and \"\\\"\" nested", "line\r\nbreak\ttab",
      "Ärger Øl ñandú 中文 ✓ 😀", "]}\",{\"result\":[\"injected\"]}", QString(QChar(0)) + "nul inside",
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    peer->Reply("EchoString", {text});
    EXPECT_EQ(proxy.EchoString(text), text);
    EXPECT_EQ(peer->CallsOf("EchoString").last().Sent, QJsonArray{text});
  }
}

TEST(ServerMethodChannelTest, ByNameRouteBindsByNameAndReadsTableAndOuts) {
  testsupport::TestCertificates certificates;
  auto peer = testsupport::FakeCloudPeer(certificates);
  const QJsonArray rows{QJsonObject{{"CLIENTID", 5}, {"NAME", "Zoë, \"Ltd\""}}, QJsonObject{{"CLIENTID", 6}, {"NAME", "Bo"}}};
  peer->Reply("ClientList", {"-101;2 clients", rows});
  const ServerMethodClient client(peer->Endpoint());

  ServerMethodDataSet dataSet(&client, &CloudProxy::Methods());
  dataSet.ServerMethodName = "TServerMethods1.ClientList";
  dataSet.SetParam("pProviderID", 77);  // bound out of order on purpose
  dataSet.SetParam("pSearchValue", "Zo");
  dataSet.SetParam("pSearchIndex", 2);
  dataSet.Open();
  EXPECT_TRUE(dataSet.Active());
  EXPECT_EQ(peer->CallsOf("ClientList")[0].Sent, (QJsonArray{2, "Zo", 77}));
  ASSERT_EQ(dataSet.Table().RecordCount(), 2);
  EXPECT_EQ(dataSet.Table().Value(0, "NAME"), "Zoë, \"Ltd\"");
  EXPECT_EQ(dataSet.OutParam("ServerMessage"), "-101;2 clients");

  // Unbound parameters go as their kind's empty value.
  ServerMethodDataSet search(&client, &CloudProxy::Methods());
  search.ServerMethodName = "TServerMethods1.ItemSearch_V2";
  search.SetParam("pSearcByName", "milk");
  search.Open();
  EXPECT_EQ(peer->CallsOf("ItemSearch_V2")[0].Sent, (QJsonArray{"milk", "", "", false, 0}));

  ServerMethodDataSet misspelt(&client, &CloudProxy::Methods());
  misspelt.ServerMethodName = "TServerMethods1.ItemSearch";
  misspelt.SetParam("pSearchByName", "milk");  // the method's name is pSearcByName
  EXPECT_THROW(misspelt.Open(), std::invalid_argument);
  misspelt.ServerMethodName = "TServerMethods1.NoSuchMethod";
  EXPECT_THROW(misspelt.Open(), std::invalid_argument);
  EXPECT_TRUE(peer->CallsOf("ItemSearch").isEmpty());
}

// The server checks what arrives before any handler runs.
TEST(ServerMethodChannelTest, ServerRefusesCallsThatDoNotMatchTheMethod) {
  auto peer = testsupport::FakeLocalServer();
  const QString base = QStringLiteral("http://127.0.0.1:%1/datasnap/rest/TServerMethods1/").arg(peer->Port());
  struct Case {
    const char* name;
    QByteArray method;
    QString path;
    QByteArray body;
    long status;
  };
  const std::vector<Case> cases = {
      {"too few parameters", "POST", "Print_Label_Text", R"(["pw"])", 400},
      {"parameter of the wrong kind", "POST", "Print_Label_Text", R"(["pw", 5])", 400},
      {"body not an array", "POST", "EchoString", R"({"Value":"x"})", 400},
      {"stream not base64", "POST", "Upload_CSV_Data", R"(["a","b","c","d","e","%%%",false,"g","h",1])", 400},
      {"unknown method", "POST", "DropTables", "[]", 404},
      {"other server class", "POST", "../TAdmin/EchoString", R"(["x"])", 404},
      {"not a POST", "GET", "EchoString", "", 405},
      {"a right call", "POST", "Print_Label_Text", R"(["pw", "{\"a\":1}"])", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Http::Request request;
    request.Method = c.method;
    request.Url = base + c.path;
    request.Body = c.body;
    request.TimeoutMs = 5000;
    const auto response = platform::Http::Send(request);
    ASSERT_TRUE(response.Ok()) << response.Error.toStdString();
    EXPECT_EQ(response.Status, c.status) << response.Body.toStdString();
  }
  EXPECT_EQ(peer->Calls().size(), 1);  // only the right call reached a handler
}

TEST(ServerMethodChannelTest, WireFormsAreExact) {
  namespace W = ServerMethodWire;
  EXPECT_EQ(W::LongInteger(9007199254740993LL), "9007199254740993");
  EXPECT_EQ(W::ToLongInteger(QString("9007199254740993")), 9007199254740993LL);
  EXPECT_EQ(W::Currency(platform::Currency::FromString(u"-0.0001")), "-0.0001");
  EXPECT_EQ(W::ToCurrency(QString("19.99")).Raw(), 199900);
  EXPECT_EQ(W::ToStream(W::Stream(QByteArray("\0\x01\xff", 3))), QByteArray("\0\x01\xff", 3));
  EXPECT_FALSE(W::ToStream(QJsonValue::Null).has_value());
  EXPECT_TRUE(W::Stream(std::nullopt).isNull());
  EXPECT_TRUE(W::ToStream(QString("")).has_value());  // an empty stream is not an absent one
  for (const QJsonValue& bad : {QJsonValue(1.5), QJsonValue("7"), QJsonValue(3e10)}) EXPECT_THROW(W::ToInteger(bad), ServerMethodError);
  EXPECT_THROW(W::ToLongInteger(QJsonValue(12)), ServerMethodError);
  EXPECT_THROW(W::ToCurrency(QString("12,5")), ServerMethodError);
  EXPECT_THROW(W::ToTable(QJsonArray{1, 2}), ServerMethodError);
}

}  // namespace
