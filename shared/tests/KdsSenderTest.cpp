// The kitchen-display sender against real loopback peers: a plain TCP display, an older display server
// behind the server-method channel, and an address where nothing listens.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "shared/KDS_Comms_U.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

const TServerMethodInfo kSendKdsOrder{"Send_KDS_Order", {{"Value", TParamKind::Text}}, TParamKind::Text};

// Sends one order and waits for the thread's end; the response it left.
QString SendAndWait(quint16 port, const QString& order, bool old) {
  QString response = "not finished";
  QEventLoop loop;
  TSend_KDS_Orders_Thread* thread = nullptr;
  thread = TSend_KDS_Orders_Thread::Create(QString::number(port), "127.0.0.1", order, old, &loop, [&] {
    response = thread->Get_Response();
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return response;
}

// A display that collects what each connection wrote.
struct Display {
  QTcpServer server;
  QList<QByteArray> received;  // one entry per connection
  Display() {
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        const int index = int(received.size());
        received << QByteArray();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, index] { received[index] += s->readAll(); });
      }
    });
  }
  void Settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
};

TEST(KdsSender, TcpDeliveryProbesThenWritesTheOrderAsOneAsciiLine) {
  Display display;
  const QString response = SendAndWait(display.server.serverPort(), QString::fromUtf8("{\"name\":\"Cr\u00e8me\"}"), false);
  display.Settle();
  EXPECT_EQ(response, "");
  // The reachability probe writes nothing; the delivery is the line, non-ASCII as "?".
  ASSERT_EQ(display.received.size(), 2);
  EXPECT_EQ(display.received[0], "");
  EXPECT_EQ(display.received[1], "{\"name\":\"Cr?me\"}\r\n");
}

TEST(KdsSender, UnreachableDisplayLeavesTheCodedErrorAndSendsNothing) {
  quint16 port = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    port = probe.serverPort();
  }
  for (bool old : {false, true}) EXPECT_EQ(SendAndWait(port, "{}", old), TSend_KDS_Orders_Thread::kUnreachable);
}

struct OldServerCase {
  const char* reply;
  int calls;
};

class KdsOldServer : public ::testing::TestWithParam<OldServerCase> {};

TEST_P(KdsOldServer, SendsThroughTheServerMethodUntilSaved) {
  testsupport::FakeServerMethodPeer peer("TServerMethods1", {kSendKdsOrder});
  peer.Reply("Send_KDS_Order", QJsonArray{GetParam().reply});
  EXPECT_EQ(SendAndWait(peer.Port(), "{\"orderno\":1}", true), "");
  const auto calls = peer.CallsOf("Send_KDS_Order");
  ASSERT_EQ(calls.size(), GetParam().calls);
  EXPECT_EQ(calls[0].Sent, QJsonArray{"{\"orderno\":1}"});
}

INSTANTIATE_TEST_SUITE_P(Replies, KdsOldServer,
                         ::testing::Values(OldServerCase{"saved", 1}, OldServerCase{"busy", 2}));

TEST(KdsSender, APortThatIsNoNumberStartsNothing) {
  EXPECT_THROW(TSend_KDS_Orders_Thread::Create("20x9", "127.0.0.1", "{}", false), platform::Exception);
}

}  // namespace
