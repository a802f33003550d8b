// The kitchen-display sender against real loopback peers: a plain TCP display, an older display server
// behind the server-method channel, and an address where nothing listens.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include "platform/Exception.h"
#include "shared/KDS_Comms_U.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace {

const TServerMethodInfo kSendKdsOrder{"Send_KDS_Order", {{"Value", TParamKind::Text}}, TParamKind::Text};

struct REnd {
  QString Response = "not finished";
  TKdsOutcome Outcome = TKdsOutcome::Delivered;
  QString Reason;
};

// Sends one order and waits for the thread's end; what it left.
REnd SendAndWaitFor(quint16 port, const QString& order, bool old) {
  REnd end;
  QEventLoop loop;
  TSend_KDS_Orders_Thread* thread = nullptr;
  thread = TSend_KDS_Orders_Thread::Create(QString::number(port), "127.0.0.1", order, old, &loop, [&] {
    end = {thread->Get_Response(), thread->Get_Outcome(), thread->Get_Reason()};
    loop.quit();
  });
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  return end;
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
  const REnd end = SendAndWaitFor(display.server.serverPort(), QString::fromUtf8("{\"name\":\"Cr\u00e8me\"}"), false);
  display.Settle();
  EXPECT_EQ(end.Response, "");
  EXPECT_EQ(end.Outcome, TKdsOutcome::Delivered);
  EXPECT_EQ(end.Reason, "");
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
  for (bool old : {false, true}) {
    const REnd end = SendAndWaitFor(port, "{}", old);
    EXPECT_EQ(end.Response, TSend_KDS_Orders_Thread::kUnreachable);
    EXPECT_EQ(end.Outcome, TKdsOutcome::NotDelivered);
    EXPECT_EQ(end.Reason, TSend_KDS_Orders_Thread::kUnreachable);
  }
}

TEST(KdsSender, ADisplayThatResetsTheDeliveryConnectionLeavesTheOutcomeUnknown) {
  // The probe is let through; the delivery connection is reset while a long order is still going out, so
  // the sender cannot say whether the display took it.
  QTcpServer display;
  display.listen(QHostAddress::LocalHost);
  int connections = 0;
  QObject::connect(&display, &QTcpServer::newConnection, [&] {
    while (QTcpSocket* s = display.nextPendingConnection()) {
      if (++connections < 2) continue;
      // Reset once the order has begun to arrive.
      QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
        if (s->state() != QAbstractSocket::ConnectedState) return;
        ::linger hard{1, 0};
        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        s->abort();
      });
    }
  });
  const REnd end = SendAndWaitFor(display.serverPort(), QString(32 * 1024 * 1024, 'x'), false);
  EXPECT_EQ(end.Outcome, TKdsOutcome::Unknown);
  EXPECT_FALSE(end.Reason.isEmpty());
}

struct OldServerCase {
  const char* name;
  testsupport::FakeServerMethodPeer::Script script;
  int calls;
  TKdsOutcome outcome;
};

class KdsOldServer : public ::testing::TestWithParam<OldServerCase> {};

TEST_P(KdsOldServer, SendsThroughTheServerMethodUntilSaved) {
  testsupport::FakeServerMethodPeer peer("TServerMethods1", {kSendKdsOrder});
  peer.SetScript("Send_KDS_Order", GetParam().script);
  const REnd end = SendAndWaitFor(peer.Port(), "{\"orderno\":1}", true);
  EXPECT_EQ(end.Response, "");
  EXPECT_EQ(end.Outcome, GetParam().outcome);
  EXPECT_EQ(end.Reason.isEmpty(), GetParam().outcome == TKdsOutcome::Delivered) << end.Reason.toStdString();
  const auto calls = peer.CallsOf("Send_KDS_Order");
  ASSERT_EQ(calls.size(), GetParam().calls);
  EXPECT_EQ(calls[0].Sent, QJsonArray{"{\"orderno\":1}"});
}

using Script = testsupport::FakeServerMethodPeer::Script;
INSTANTIATE_TEST_SUITE_P(
    Replies, KdsOldServer,
    ::testing::Values(OldServerCase{"Saved", Script{.Reply = QJsonArray{"saved"}}, 1, TKdsOutcome::Delivered},
                      OldServerCase{"Busy", Script{.Reply = QJsonArray{"busy"}}, 2, TKdsOutcome::Refused},
                      OldServerCase{"Dropped", Script{.Drop = true}, 1, TKdsOutcome::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KdsSender, APortThatIsNoNumberStartsNothing) {
  EXPECT_THROW(TSend_KDS_Orders_Thread::Create("20x9", "127.0.0.1", "{}", false), platform::Exception);
}

}  // namespace
