// The channel itself: its coded failures, texts that must arrive unchanged, the by-name route, the
// server's own checks and the exact wire forms.

#include "platform/Http.h"
#include "shared/LocalServerProxyU.h"
#include "shared/ServerProxyU.h"
#include "testsupport/FakeServerMethodPeer.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <atomic>
#include <thread>

#include "testsupport/Mutator.h"

namespace {

using CloudProxy = ServerProxyU::TServerMethods1Client;
using LocalProxy = LocalServerProxyU::TServerMethods1Client;
using Peer = testsupport::FakeServerMethodPeer;

// The number before the semicolon is the error code and the rest is the message. Tests compare
// this text whole, so a change of wording in the channel shows up here.
const QString kRefused = "-201;Unable to authenticate User";
const QString kUnreachable = "-301;Please check your internet connection. Unable to reach the server.";
// Used as a prefix: the failure's own detail follows the line break, so most checks ask for a text
// that starts with this and is longer.
const QString kInternal = "-999;Internal error.\r\n";

// A loopback port with nothing listening on it.
quint16 ClosedPort() {
  QTcpServer server;
  // Port 0 lets the system pick a free port. The local server closes as the function returns,
  // which leaves a number that was just free and has no listener.
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

// A TLS peer that demands credentials, built anew for each test. Certificates is declared before
// Cloud because the peer is made from it, and members are initialised in that order and destroyed
// in reverse.
class ChannelFailureTest : public ::testing::Test {
protected:
  testsupport::TestCertificates Certificates;
  std::unique_ptr<Peer> Cloud = testsupport::FakeCloudPeer(Certificates);
  // Endpoint() of this peer must carry the same pair, as the tests that use it unchanged expect to
  // get in. A case that wants a refusal alters its own copy.
  void SetUp() override { Cloud->RequireCredentials("owner", "right key"); }
};

// Each failure gives its coded text, never a reply.
TEST_F(ChannelFailureTest, EachFailureGivesItsCodedText) {
  // A second authority unrelated to the fixture's. A case below captures it by reference, so it
  // has to outlive the loop.
  testsupport::TestCertificates otherAuthority;
  struct Case {
    const char* name;
    // Runs on a fresh endpoint and may change that endpoint, the peer's script or both.
    std::function<void(ServerMethodEndpoint&)> arrange;
    QString expected;  // the whole coded text, or its start for "-999"
  };
  // The first six cases spoil the endpoint, so the call never gets an answer from the method. The
  // later ones let the call through and spoil the answer or its timing.
  const std::vector<Case> cases = {
      {"wrong password", [](ServerMethodEndpoint& e) { e.Password = "wrong key"; }, kRefused},
      {"wrong user", [](ServerMethodEndpoint& e) { e.User = "someone"; }, kRefused},
      {"certificate of an unknown authority", [&](ServerMethodEndpoint& e) { e.CaFile = otherAuthority.CaFile(); }, kRefused},
      {"certificate for another host name", [](ServerMethodEndpoint& e) { e.HostName = "127.0.0.2"; }, ""},
      {"nothing listening", [](ServerMethodEndpoint& e) { e.Port = ClosedPort(); }, kUnreachable},
      {"unknown host", [](ServerMethodEndpoint& e) { e.HostName = "no-such-host.invalid"; }, kUnreachable},
      {"reply too late", [&](ServerMethodEndpoint& e) {
         // The limit is 200 ms and the answer takes 700 ms, which leaves half a second between
         // them, so a slow machine does not turn this into a success.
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
    // One peer serves the whole table. Without this reset a case that scripts nothing would
    // inherit the delay, drop or raw body of a case before it.
    Cloud->SetScript("AuthMessage", {});
    ServerMethodEndpoint endpoint = Cloud->Endpoint();
    // The change must come before the client is built, because the client is given the endpoint
    // only in its constructor.
    c.arrange(endpoint);
    const ServerMethodClient client(endpoint);
    CloudProxy proxy(&client);
    // 127.0.0.2 is loopback too but not a name the certificate carries.
    if (endpoint.HostName == "127.0.0.2") {
      // Two texts are accepted here, refused or unreachable, so the case's empty expected text is
      // not compared. What matters is that no reply comes back and the code is not 0.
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
      // Only cases that expect the bare prefix come here, as their detail text is left open.
      // "server method failed" expects the prefix plus "Table unknown", so it takes the other
      // branch and is compared whole.
      if (c.expected == kInternal) {
        EXPECT_TRUE(e.CodedText().startsWith(kInternal)) << e.CodedText().toStdString();
        // A text equal to the prefix would pass the check above, so the length shows that some
        // detail follows it.
        EXPECT_GT(e.CodedText().size(), kInternal.size()) << "the message is missing";
        EXPECT_EQ(e.ErrorCode(), -999);
      } else {
        EXPECT_EQ(e.CodedText(), c.expected);
      }
    }
  }
}

// The answer would come after 900 ms and the limit is 150 ms. An end before 700 ms can therefore
// only be the limit at work, with 550 ms to spare for a busy machine.
TEST_F(ChannelFailureTest, TimeOutEndsTheCallEarly) {
  Cloud->SetScript("AuthMessage", {.DelayMs = 900});
  ServerMethodEndpoint endpoint = Cloud->Endpoint();
  endpoint.CallTimeoutMs = 150;
  const ServerMethodClient client(endpoint);
  CloudProxy proxy(&client);
  // Started after the client and proxy exist, so that only the call itself is measured.
  QElapsedTimer timer;
  timer.start();
  EXPECT_THROW(proxy.AuthMessage(), ServerMethodError);
  EXPECT_LT(timer.elapsed(), 700);
}

TEST_F(ChannelFailureTest, RightCredentialsPassAndTravelWithTheCall) {
  Cloud->Reply("AuthMessage", {"-101;Welcome"});
  const ServerMethodClient client(Cloud->Endpoint());
  // The proxy is a temporary that lives to the end of the statement. The client it points to is a
  // named object and outlives it.
  EXPECT_EQ(CloudProxy(&client).AuthMessage(), "-101;Welcome");
  const auto seen = Cloud->CallsOf("AuthMessage");
  // A fatal check, because the next lines read the first entry, which would not exist if no call
  // had been recorded.
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].User, "owner");
  EXPECT_EQ(seen[0].Password, "right key");
}

// Sends each text as an argument and scripts the same text as the reply, so one round checks
// encoding and decoding in both directions.
TEST(ServerMethodChannelTest, TextsArriveUnchanged) {
  auto peer = testsupport::FakeLocalServer();
  const ServerMethodClient client(peer->Endpoint());
  LocalProxy proxy(&client);
  // The seventh text would close the array and start another object if it were pasted into JSON
  // unescaped. The last begins with a null character, at which a C string would end.
  const QStringList texts = {
      "", "plain", "\"quoted\", with, commas", "back\\slash and \"\\\"\" nested", "line\r\nbreak\ttab",
      "Ärger Øl ñandú 中文 ✓ 😀", "]}\",{\"result\":[\"injected\"]}", QString(QChar(0)) + "nul inside",
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    peer->Reply("EchoString", {text});
    EXPECT_EQ(proxy.EchoString(text), text);
    // The peer is kept for the whole loop and its record grows, so the last entry is the call just
    // made. The argument is compared as a whole array, which also shows that nothing else was
    // sent.
    EXPECT_EQ(peer->CallsOf("EchoString").last().Sent, QJsonArray{text});
  }
}

// The data set looks up parameter names in the proxy's method table, which fixes the order and
// kind of what is sent and which returned value belongs to which name.
TEST(ServerMethodChannelTest, ByNameRouteBindsByNameAndReadsTableAndOuts) {
  testsupport::TestCertificates certificates;
  auto peer = testsupport::FakeCloudPeer(certificates);
  const QJsonArray rows{QJsonObject{{"CLIENTID", 5}, {"NAME", "Zoë, \"Ltd\""}}, QJsonObject{{"CLIENTID", 6}, {"NAME", "Bo"}}};
  // A reply lists the out parameters first and the function's result last: here the server
  // message, then the table rows.
  peer->Reply("ClientList", {"-101;2 clients", rows});
  const ServerMethodClient client(peer->Endpoint());

  ServerMethodDataSet dataSet(&client, &CloudProxy::Methods());
  dataSet.ServerMethodName = "TServerMethods1.ClientList";
  dataSet.SetParam("pProviderID", 77);  // bound out of order on purpose
  dataSet.SetParam("pSearchValue", "Zo");
  dataSet.SetParam("pSearchIndex", 2);
  dataSet.Open();
  EXPECT_TRUE(dataSet.Active());
  // The table's order wins over the order of binding: index 2, then "Zo", then 77, although 77 was
  // bound first. The out parameter ServerMessage takes no place in what is sent.
  EXPECT_EQ(peer->CallsOf("ClientList")[0].Sent, (QJsonArray{2, "Zo", 77}));
  // Fatal, because the next check reads row 0.
  ASSERT_EQ(dataSet.Table().RecordCount(), 2);
  EXPECT_EQ(dataSet.Table().Value(0, "NAME"), "Zoë, \"Ltd\"");
  EXPECT_EQ(dataSet.OutParam("ServerMessage"), "-101;2 clients");

  // Unbound parameters go as their kind's empty value.
  ServerMethodDataSet search(&client, &CloudProxy::Methods());
  search.ServerMethodName = "TServerMethods1.ItemSearch_V2";
  search.SetParam("pSearcByName", "milk");
  search.Open();
  // One of five sent parameters was bound. The other two texts go as "", the flag as false and the
  // integer as 0, so the array keeps its full length and later values keep their places.
  EXPECT_EQ(peer->CallsOf("ItemSearch_V2")[0].Sent, (QJsonArray{"milk", "", "", false, 0}));

  ServerMethodDataSet misspelt(&client, &CloudProxy::Methods());
  misspelt.ServerMethodName = "TServerMethods1.ItemSearch";
  misspelt.SetParam("pSearchByName", "milk");  // the method's name is pSearcByName
  // A wrong name is a mistake of the caller, so it gives invalid_argument instead of a
  // ServerMethodError. It is found from the method table alone.
  EXPECT_THROW(misspelt.Open(), std::invalid_argument);
  misspelt.ServerMethodName = "TServerMethods1.NoSuchMethod";
  EXPECT_THROW(misspelt.Open(), std::invalid_argument);
  // Proof that the misspelt call was stopped in the client: no ItemSearch call ever reached the
  // peer.
  EXPECT_TRUE(peer->CallsOf("ItemSearch").isEmpty());
}

// The server checks what arrives before any handler runs.
TEST(ServerMethodChannelTest, ServerRefusesCallsThatDoNotMatchTheMethod) {
  auto peer = testsupport::FakeLocalServer();
  // The test talks plain HTTP with hand-made requests here, because the proxies encode by
  // parameter kind and could not produce most of these bodies.
  const QString base = QStringLiteral("http://127.0.0.1:%1/datasnap/rest/TServerMethods1/").arg(peer->Port());
  struct Case {
    const char* name;
    QByteArray method;
    QString path;
    QByteArray body;
    long status;
  };
  // Each refused row departs from a right call in one way. The upload row, for instance, has its
  // ten values in the right kinds except the sixth, whose "%%%" is no base64, so nothing else can
  // explain the 400.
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
    // Ok() concerns the exchange, not the status: a 400 or 404 answer still passes here and is
    // judged on the next line.
    ASSERT_TRUE(response.Ok()) << response.Error.toStdString();
    EXPECT_EQ(response.Status, c.status) << response.Body.toStdString();
  }
  // Eight requests were sent and one is recorded, so the seven refusals happened before a handler
  // ran.
  EXPECT_EQ(peer->Calls().size(), 1);  // only the right call reached a handler
}

TEST(ServerMethodChannelTest, WireFormsAreExact) {
  namespace W = ServerMethodWire;
  // This is 2^53 + 1, the first whole number a double cannot hold. As a JSON number it could come
  // back as 9007199254740992, which is why long integers travel as text.
  EXPECT_EQ(W::LongInteger(9007199254740993LL), "9007199254740993");
  EXPECT_EQ(W::ToLongInteger(QString("9007199254740993")), 9007199254740993LL);
  EXPECT_EQ(W::Currency(platform::Currency::FromString(u"-0.0001")), "-0.0001");
  // The raw unit is a ten-thousandth, so 19.99 becomes 19.99 x 10000 = 199900 with no rounding.
  EXPECT_EQ(W::ToCurrency(QString("19.99")).Raw(), 199900);
  // The length 3 is given because the data starts with a zero byte, where a length taken from the
  // string would stop at 0.
  EXPECT_EQ(W::ToStream(W::Stream(QByteArray("\0\x01\xff", 3))), QByteArray("\0\x01\xff", 3));
  // Null stands for an absent stream in both directions, and the empty text for a stream of no
  // bytes. Callers can tell the two apart by has_value().
  EXPECT_FALSE(W::ToStream(QJsonValue::Null).has_value());
  EXPECT_TRUE(W::Stream(std::nullopt).isNull());
  EXPECT_TRUE(W::ToStream(QString("")).has_value());  // an empty stream is not an absent one
  // Three values that are no 32-bit integer: a fraction, digits sent as text, and 3e10, which is
  // past 2147483647. None is rounded, parsed or cut to fit.
  for (const QJsonValue& bad : {QJsonValue(1.5), QJsonValue("7"), QJsonValue(3e10)}) EXPECT_THROW(W::ToInteger(bad), ServerMethodError);
  // The reverse rule holds for long integers: they must come as text, so even a small plain number
  // is refused.
  EXPECT_THROW(W::ToLongInteger(QJsonValue(12)), ServerMethodError);
  EXPECT_THROW(W::ToCurrency(QString("12,5")), ServerMethodError);
  EXPECT_THROW(W::ToTable(QJsonArray{1, 2}), ServerMethodError);
}

// ---- the server's checks of a call's head, and the client's limit ----

const QByteArray kEchoPath = "POST /datasnap/rest/TServerMethods1/EchoString HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// Ends with its own line break, so header lines can be joined simply by adding them together.
QByteArray Basic(const QByteArray& pair) { return "Authorization: Basic " + pair.toBase64() + "\r\n"; }

// Sends `bytes` on a connection of its own; the answer's status code, or 0 when none came in time.
int RawStatus(quint16 port, const QByteArray& bytes, int waitMs = 1500) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // A failed connection gives -1, which keeps it apart from 0, a connection that was made but not
  // answered.
  if (!socket.waitForConnected(2000)) return -1;
  socket.write(bytes);
  socket.waitForBytesWritten(1000);
  // An answer that came while the call was written is in the buffer already.
  QByteArray answer = socket.readAll();
  QElapsedTimer timer;
  timer.start();
  // Stops at the first line break, since only the status line is needed. Each wait gets just the
  // time that is left, so several small arrivals cannot stretch the total past waitMs.
  while (!answer.contains("\r\n") && timer.elapsed() < waitMs && socket.waitForReadyRead(int(waitMs - timer.elapsed())))
    answer += socket.readAll();
  // "HTTP/1.1 " is nine characters long, so the three from position 9 are the code: "HTTP/1.1 401
  // ..." gives 401.
  return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

TEST(ServerMethodChannelTest, ServerChecksTheCallsHeadBeforeItsBody) {
  auto peer = testsupport::FakeLocalServer();
  peer->RequireCredentials("owner", "right key");
  const QByteArray body = R"(["x"])";
  // Matches the body exactly: bracket, quote, x, quote, bracket make 5 bytes.
  const QByteArray length = "Content-Length: 5\r\n";
  const QByteArray right = QByteArray("owner:right key").toBase64();
  struct Case {
    const char* name;
    QByteArray head;  // below the request line; the body follows only when `sendBody`
    bool sendBody;
    int status;
  };
  // The status tells the kind of refusal: 400 for a malformed or ambiguous head, 401 for
  // credentials, 411 for a missing length, 413 and 431 for size. A second Authorization header
  // gives 400 even when both are right, since the server does not choose between them.
  const std::vector<Case> cases = {
      {"right credentials", Basic("owner:right key") + length, true, 200},
      {"scheme in lower case", "Authorization: basic " + right + "\r\n" + length, true, 200},
      {"scheme in upper case", "AUTHORIZATION: BASIC " + right + "\r\n" + length, true, 200},
      {"two Authorization headers", Basic("owner:right key") + Basic("owner:right key") + length, true, 400},
      {"a wrong one and a right one", Basic("owner:wrong") + Basic("owner:right key") + length, true, 400},
      {"base64 without padding", "Authorization: Basic " + QByteArray("owner:right ke").toBase64().replace("=", "") +
                                     "\r\n" + length, true, 401},
      {"base64 with a blank inside", "Authorization: Basic " + right.left(8) + " " + right.mid(8) + "\r\n" + length,
       true, 401},
      {"base64 of another alphabet", "Authorization: Basic " + QByteArray("owner:right key?>").toBase64(
                                         QByteArray::Base64UrlEncoding) + "\r\n" + length, true, 401},
      {"no credentials", length, true, 401},
      {"folded header", Basic("owner:right key") + " continued\r\n" + length, true, 400},
      {"a bare CR inside a header line", Basic("owner:right key") + "X-Note: one\rtwo\r\n" + length, true, 400},
      {"a bare CR hiding a second Authorization", Basic("owner:right key") + "X-Note: a\rAuthorization: Basic " +
                                                      QByteArray("owner:wrong").toBase64() + "\r\n" + length,
       true, 400},
      {"two lengths", Basic("owner:right key") + length + length, true, 400},
      {"length of unstated size", Basic("owner:right key") + "Transfer-Encoding: chunked\r\n", false, 411},
      {"wrong password, large body not sent", Basic("owner:wrong") + "Content-Length: 10000000\r\n", false, 401},
      {"body over the limit not sent",
       Basic("owner:right key") + "Content-Length: " + QByteArray::number(ServerMethodServer::kDefaultMaxBodyBytes + 1) +
           "\r\n", false, 413},
      {"headers too large", Basic("owner:right key") + "X-Filler: " + QByteArray(70000, 'f') + "\r\n", false, 431},
  };
  // Counts the rows that expect 200, three in this table, to compare with the calls the peer
  // recorded.
  int served = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(RawStatus(peer->Port(), kEchoPath + c.head + "\r\n" + (c.sendBody ? body : QByteArray())), c.status);
    // RawStatus would wait 1500 ms for an answer. Staying under 1000 ms shows that the server did
    // not hold the connection open for a body that was announced but never sent.
    EXPECT_LT(timer.elapsed(), 1000) << "answered without waiting for the body";
    served += c.status == 200;
  }
  const auto calls = peer->CallsOf("EchoString");
  ASSERT_EQ(calls.size(), served) << "only calls with the right credentials reach the method";
  for (const auto& call : calls) EXPECT_EQ(call.Password, "right key");

  // Through the client: a refusal of the head is a refusal of the login.
  ServerMethodEndpoint endpoint = peer->Endpoint();
  endpoint.Password = "wrong";
  const ServerMethodClient client(endpoint);
  try {
    LocalProxy(&client).EchoString("x");
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const ServerMethodError& e) {
    // The raw cases saw status 401 for a wrong password. The client turns that into the same coded
    // text the cloud channel gives.
    EXPECT_EQ(e.CodedText(), kRefused);
  }
}

// The scripted body is 12 + 4000 + 3 = 4015 bytes, well over the limit of 1024.
TEST(ServerMethodChannelTest, ClientRefusesAnswersOverItsLimit) {
  auto peer = testsupport::FakeLocalServer();
  const QByteArray big = "{\"result\":[\"" + QByteArray(4000, 'a') + "\"]}";
  // Both forms are needed: a stated length can be judged at once, while a chunked answer names no
  // total and has to be counted as it arrives.
  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with its length");
    peer->SetScript("EchoString", {.RawBody = big, .Chunked = chunked});
    ServerMethodEndpoint endpoint = peer->Endpoint();
    endpoint.MaxReplyBytes = 1024;
    const ServerMethodClient limited(endpoint);
    try {
      LocalProxy(&limited).EchoString("x");
      ADD_FAILURE() << "an answer over the limit was taken";
    } catch (const ServerMethodError& e) {
      EXPECT_EQ(e.ErrorCode(), -999);
      EXPECT_TRUE(e.CodedText().contains("larger than")) << e.CodedText().toStdString();
    }
    // The same answer is taken under the endpoint's own limit, so the refusal above was about size
    // and not about form.
    const ServerMethodClient roomy(peer->Endpoint());
    EXPECT_EQ(LocalProxy(&roomy).EchoString("x"), QString(4000, 'a'));
  }
}

// ---- connections that hold the server without calling ----

// True when the server closes `socket` within `waitMs`; what it sends meanwhile is read and dropped.
bool ClosedByServer(QTcpSocket& socket, int waitMs) {
  QElapsedTimer timer;
  timer.start();
  while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < waitMs) {
    // Short waits let the loop look at the state and the clock again. The wait also processes the
    // socket's events, which is how the close is noticed while no event loop runs.
    socket.waitForReadyRead(50);
    socket.readAll();
  }
  return socket.state() != QAbstractSocket::ConnectedState;
}

TEST(ServerMethodChannelTest, AConnectionThatSendsNothingIsClosed) {
  // Short enough to keep the test quick, and the base for the other times below, which are
  // multiples or fractions of it.
  constexpr int kIdleMs = 1000;
  auto peer = testsupport::FakeLocalServer(kIdleMs);
  const struct {
    const char* name;
    QByteArray sent;  // before the silence
  } cases[] = {
      {"nothing at all", {}},
      {"half a head", kEchoPath + Basic("owner:key")},
      {"a head, then half its body", kEchoPath + "Content-Length: 20\r\n\r\n[\"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, peer->Port());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(c.sent);
    socket.waitForBytesWritten(1000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(ClosedByServer(socket, 10 * kIdleMs));
    // The lower bound rules out a server that closes at once. Half the idle time leaves room for
    // timer slack and for the moments before this clock was started.
    EXPECT_GE(timer.elapsed(), kIdleMs / 2) << "not before the idle time";
  }

  // Each byte that comes starts the wait again: a slow sender is not cut off.
  QTcpSocket slow;
  slow.connectToHost(QHostAddress::LocalHost, peer->Port());
  ASSERT_TRUE(slow.waitForConnected(2000));
  const QByteArray head = kEchoPath;
  // 25 bytes at 100 ms apart take about 2.5 s, more than twice the idle time, while each gap is a
  // tenth of it. The head is longer than 25 bytes, so it is still incomplete at the end.
  for (int i = 0; i < 25; ++i) {
    slow.write(head.mid(i, 1));
    slow.waitForBytesWritten(1000);
    QTest::qWait(100);
  }
  EXPECT_EQ(slow.state(), QAbstractSocket::ConnectedState) << "closed while it was still sending";

  // Once the call is in, the connection waits for its answer to be read, however slowly: an export of
  // many megabytes to a slow PC sends nothing back while it reads.
  const QByteArray big = "{\"result\":[\"" + QByteArray(24 * 1024 * 1024, 'a') + "\"]}";
  peer->SetScript("EchoString", {.RawBody = big});
  QTcpSocket reader;
  reader.connectToHost(QHostAddress::LocalHost, peer->Port());
  ASSERT_TRUE(reader.waitForConnected(2000));
  reader.write(kEchoPath + "Content-Length: 5\r\n\r\n[\"x\"]");
  reader.waitForBytesWritten(1000);
  // A plain sleep, not QTest::qWait: with an event loop running, the socket would go on reading
  // into its buffer and the pause would not be one.
  QThread::msleep(3 * kIdleMs);  // reads nothing meanwhile
  QByteArray answer = reader.readAll();
  QElapsedTimer reading;
  reading.start();
  while (!answer.endsWith(big) && reading.elapsed() < 20000 && reader.waitForReadyRead(2000)) answer += reader.readAll();
  EXPECT_TRUE(answer.endsWith(big)) << "got " << answer.size() << " bytes";
}

TEST(ServerMethodChannelTest, TheSixtyFifthConnectionAtOnceIsRefused) {
  auto peer = testsupport::FakeLocalServer();
  std::vector<std::unique_ptr<QTcpSocket>> held;
  // Takes the limit from the server's constant, so the sockets held fill it exactly and the next
  // connection is the first one over.
  for (int i = 0; i < ServerMethodServer::kDefaultMaxConnections; ++i) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, peer->Port());
    ASSERT_TRUE(socket->waitForConnected(2000)) << i;
    held.push_back(std::move(socket));
  }
  // A connect succeeds for the client as soon as the system has queued it, so the server gets time
  // to accept and count the whole group first.
  QTest::qWait(300);
  EXPECT_EQ(RawStatus(peer->Port(), kEchoPath + "Content-Length: 5\r\n\r\n[\"x\"]"), 503);
  // Refusing the extra connection must not cost one of those already held.
  for (const auto& socket : held) EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);

  // One of them goes: there is room for a call again.
  held.front()->abort();
  held.erase(held.begin());
  // The server has to notice the closed connection before its place counts as free.
  QTest::qWait(300);
  const ServerMethodClient client(peer->Endpoint());
  // Nothing was scripted for EchoString, and the peer then answers with an empty text. The point
  // is that the call gets through.
  EXPECT_EQ(LocalProxy(&client).EchoString("room"), QString());
}

// Mutated calls, many connections at a time: none reaches a method without the right credentials, and the
// server still serves a right call afterwards.
TEST(ServerMethodChannelTest, MutatedCallsNeverReachAMethodUnchecked) {
  auto peer = testsupport::FakeLocalServer();
  peer->RequireCredentials("owner", "right key");
  const QByteArray base = kEchoPath + Basic("owner:right key") + "Content-Type: application/json\r\nContent-Length: 5\r\n\r\n" +
                          R"(["x"])";
  testsupport::Mutator mutator(2108);
  for (int batch = 0; batch < 10; ++batch) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // A batch of 100 is more than the default connection limit, so some may be turned away for
    // that reason alone. Such an answer still has a proper status line and passes the check below.
    for (int i = 0; i < 100; ++i) {
      auto socket = std::make_unique<QTcpSocket>();
      socket->connectToHost(QHostAddress::LocalHost, peer->Port());
      ASSERT_TRUE(socket->waitForConnected(2000));
      socket->write(mutator.Mutate(base));
      sockets.push_back(std::move(socket));
    }
    for (auto& socket : sockets) socket->waitForBytesWritten(200);
    QThread::msleep(150);  // the answers that will come have come; the rest wait for bytes never sent
    for (auto& socket : sockets) {
      // A wait of 0 takes in what has already arrived without blocking. No answer is allowed, as a
      // mutated call may announce more bytes than it sent.
      socket->waitForReadyRead(0);
      const QByteArray answer = socket->readAll();
      if (!answer.isEmpty()) {
        ASSERT_TRUE(answer.startsWith("HTTP/1.1 ")) << answer.left(40).toStdString();
      }
    }
  }
  // A mutation can leave the call valid, so some may well have been served. The rule is that each
  // one recorded carried the right pair.
  for (const auto& call : peer->Calls()) {
    EXPECT_EQ(call.User, "owner");
    EXPECT_EQ(call.Password, "right key");
  }
  // The unmutated call must still get 200 after a thousand broken ones.
  EXPECT_EQ(RawStatus(peer->Port(), base), 200);
}

// Mutated answers: the client returns checked values or a ServerMethodError, nothing else.
TEST(ServerMethodChannelTest, MutatedAnswersGiveValuesOrAServerMethodError) {
  auto peer = testsupport::FakeLocalServer();
  const ServerMethodClient client(peer->Endpoint());
  // Starts from a valid answer with escaped quotes and multi-byte letters, so that mutations can
  // hit escapes and UTF-8 sequences too.
  const QByteArray base = R"({"result":["-101;Ärger \"quoted\" 中文"]})";
  testsupport::Mutator mutator(2109);
  for (int i = 0; i < 300; ++i) {
    const QByteArray reply = mutator.Mutate(base);
    peer->SetScript("EchoString", {.RawBody = reply});
    // A reply that still decodes counts as a pass and its value is not checked. A
    // ServerMethodError passes as well, and another standard exception fails with the reply in
    // hex, since it may not be printable.
    try {
      LocalProxy(&client).EchoString("x");
    } catch (const ServerMethodError&) {
    } catch (const std::exception& e) {
      FAIL() << e.what() << " for " << reply.toHex().toStdString();
    }
  }
}

}  // namespace

namespace {

// A server without an authenticator does not start; one with it listens on loopback unless told otherwise
// and takes only the one account, user and password each compared whole.
TEST(ServerMethodServerTest, ItStartsOnlyWithAnAuthenticatorOnLoopbackAndChecksBothCredentials) {
  ServerMethodServer server;
  // One text in and one text as result. There is no out parameter, so the handler's array holds
  // just the result.
  const TServerMethodInfo echo{"EchoString", {{"Value", TParamKind::Text}}, TParamKind::Text};
  server.AddMethod("TServerMethods1", echo, [](const ServerMethodCall& call) { return QJsonArray{call.Sent.at(0)}; });
  // A return of 0 means that the server did not start. The same object can then be given
  // credentials and started.
  EXPECT_EQ(server.listen(), 0) << "every call must show who makes it";
  server.SetCredentials("owner", "right key");
  const quint16 port = server.listen();
  ASSERT_NE(port, 0);
  ASSERT_FALSE(server.servers().isEmpty());
  for (const QTcpServer* s : server.servers()) EXPECT_EQ(s->serverAddress(), QHostAddress(QHostAddress::LocalHost));

  // The near misses matter: one last letter changed, one character added, another case in the user
  // name. A comparison of only a prefix, or one that ignores case, would let one of them in.
  const std::tuple<const char*, const char*, QString> cases[] = {
      {"owner", "right key", "hello"},
      {"owner", "right kez", kRefused},
      {"owner", "right key!", kRefused},
      {"Owner", "right key", kRefused},
      {"", "", kRefused},
  };
  for (const auto& [user, password, expected] : cases) {
    SCOPED_TRACE(std::string(user) + " / " + password);
    ServerMethodEndpoint endpoint;
    endpoint.HostName = "127.0.0.1";
    endpoint.Port = port;
    endpoint.User = user;
    endpoint.Password = password;
    std::atomic<bool> done = false;
    QString got;
    // The call blocks its thread, so it runs on one of its own while qWaitFor keeps this thread's
    // event loop going for the server created here.
    std::thread caller([&] {
      try {
        got = ServerMethodClient(endpoint).Call("TServerMethods1", echo, {"hello"}).at(0).toString();
      } catch (const ServerMethodError& e) {
        got = e.CodedText();
      }
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    // Needed before got is read and before the captured locals go away. The join also comes after
    // a wait that timed out, because destroying a joinable thread ends the program.
    caller.join();
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
