// The floor-plan program's channel back to the transactions list: only well-formed messages for the user
// signed in at the till get through.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "pos/documents/FloorPlanChannel.h"
#include "testsupport/TestEnv.h"

namespace {

// Each case listens on a socket in a runtime folder of its own: cases run side by side in separate processes.
class FloorPlanChannelTest : public testsupport::ProgramFolderTest {};

TEST_F(FloorPlanChannelTest, OnlyWellFormedMessagesRead) {
  struct RCase {
    const char* line;
    bool ok;
    int user;
    qint64 w, l;
  } cases[] = {
      {R"({"user": 12, "wParam": 999999, "lParam": 1234})", true, 12, 999999, 1234},
      {R"({"user": 12, "wParam": 7, "lParam": 8589934595})", true, 12, 7, 8589934595},
      {R"({"user": 0, "wParam": 1, "lParam": 1})", false, 0, 0, 0},
      {R"({"user": "12", "wParam": 1, "lParam": 1})", false, 0, 0, 0},
      {R"({"user": 12, "wParam": 1.5, "lParam": 1})", false, 0, 0, 0},
      {R"({"user": 12, "lParam": 1})", false, 0, 0, 0},
      {R"([12, 999999, 1])", false, 0, 0, 0},
      {"999999 1234", false, 0, 0, 0},
      // A key given twice, also when written with an escape.
      {R"({"user": 13, "user": 12, "wParam": 1, "lParam": 1})", false, 0, 0, 0},
      {R"({"user": 12, "wParam": 1, "lParam": 1, "\u0075ser": 13})", false, 0, 0, 0},
      {R"({"user": 12, "wParam": 1, "lParam": 1, "note": {"user": 13}})", true, 12, 1, 1},
  };
  for (const RCase& c : cases) {
    int user = 0;
    qint64 w = 0, l = 0;
    EXPECT_EQ(TFloorPlanChannel::Parse(c.line, user, w, l), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(l, c.l);
  }
}

TEST_F(FloorPlanChannelTest, AMessageForAnotherUserIsDroppedAndTheSocketIsTheOwnersOnly) {
  int signedIn = 12;
  TFloorPlanChannel channel([&] { return signedIn; });
  QList<QPair<qint64, qint64>> got;
  channel.OnMessage = [&](qint64 w, qint64 l) { got << qMakePair(w, l); };
  ASSERT_TRUE(channel.Listen());
  EXPECT_EQ(QFileInfo(TFloorPlanChannel::SocketPath()).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());

  QLocalSocket peer;
  peer.connectToServer(TFloorPlanChannel::SocketPath());
  ASSERT_TRUE(peer.waitForConnected(2000));
  peer.write("{\"user\": 13, \"wParam\": 999999, \"lParam\": 1}\n");
  peer.write("not json\n");
  peer.write("{\"user\": 12, \"wParam\": 999999, \"lParam\": 1234}\n");
  peer.flush();
  QElapsedTimer t;
  t.start();
  while (got.isEmpty() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0], qMakePair(qint64(999999), qint64(1234)));
}

// A line longer than the limit is dropped whole: no part of it is read as a message of its own, also when
// it comes in pieces; the next line is read again.
TEST_F(FloorPlanChannelTest, AnOverLongLineIsDroppedWhole) {
  TFloorPlanChannel channel([] { return 12; });
  QList<QPair<qint64, qint64>> got;
  channel.OnMessage = [&](qint64 w, qint64 l) { got << qMakePair(w, l); };
  ASSERT_TRUE(channel.Listen());
  QLocalSocket peer;
  peer.connectToServer(TFloorPlanChannel::SocketPath());
  ASSERT_TRUE(peer.waitForConnected(2000));
  const QByteArray message = R"({"user": 12, "wParam": 999999, "lParam": 1234})";
  const auto settle = [&](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  // At once (a filler of about the limit, so that whatever the reader took as the line's first part, the
  // rest would be the message), then in pieces that each leave the reader without a line end.
  for (const int filler : {4095, 4096, 4097}) {
    peer.write(QByteArray(filler, ' ') + message + "\n");
    peer.flush();
    settle(200);
  }
  for (int i = 0; i < 3; ++i) {
    peer.write(QByteArray(3000, ' '));
    peer.flush();
    settle(100);
  }
  peer.write(message + "\n");
  peer.flush();
  settle(300);
  EXPECT_TRUE(got.isEmpty());
  // The channel still reads the next line.
  peer.write(R"({"user": 12, "wParam": 999999, "lParam": 42})" "\n");
  peer.flush();
  QElapsedTimer t;
  t.start();
  while (got.isEmpty() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0], qMakePair(qint64(999999), qint64(42)));
}

}  // namespace
