// The display's receiver on 127.0.0.1, its order files across a restart, and the completion sender.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpServer>

#include "kds/tests/KdsFixture.h"
#include "platform/Clock.h"
#include "shared/KDS_Comms_U.h"

namespace {

using namespace kdstest;

TEST_F(KdsTest, EveryLineBecomesAFileAndTheScanShowsIt) {
  auto kds = Started();
  const quint16 port = kds->Receiver->Port();
  Send(port, (Line("Burger") + "\r\n" + Line("Pizza") + "\n").toLatin1());
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 2; }));
  QFile first(Home.Path("files/kds incoming/" + Files("kds incoming").first()));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), (Line("Burger") + "\r\n").toLatin1()) << "the line, its own CR dropped, then CR LF";
  EXPECT_TRUE(QRegularExpression(R"(^\d{9}(_\d+)?\.json$)").match(Files("kds incoming").first()).hasMatch());

  // The reachability probe and an empty connection leave nothing.
  Send(port, "");
  kds->tmReadFilesTimer();
  ASSERT_EQ(Board.blocks.size(), 2u);
  EXPECT_EQ(Board.blocks[0].product, "Burger");
  EXPECT_EQ(Board.blocks[1].product, "Pizza");
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  EXPECT_EQ(Files("kds active").size(), 2);

  // A bill is shown once and not kept; the orders are shown again after a restart.
  Send(port, (Line("Bill line", true) + "\n").toLatin1());
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));
  kds->tmReadFilesTimer();
  EXPECT_EQ(Board.blocks.back().product, "Bill line");
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  EXPECT_EQ(Files("kds active").size(), 2);
  kds.reset();
  // A file copied in while the display was closed is taken at start.
  Home.WriteFile("files/kds incoming/copied.json", Line("Copied") + "\r\n");
  Board.blocks.clear();
  auto again = Start();
  QStringList shown;
  for (const auto& b : Board.blocks) shown << b.product;
  EXPECT_EQ(shown, (QStringList{"Burger", "Pizza", "Copied"}));
  EXPECT_TRUE(Files("kds active").contains("copied.json"));
}

TEST_F(KdsTest, ALineOfTheLimitIsKeptAndOneByteMoreIsNot) {
  auto kds = Started();
  const quint16 port = kds->Receiver->Port();
  // An order whose line, its carriage return counted, is exactly as long as a line may be.
  const auto order = [](qsizetype bytes) {
    return Line(QString(bytes - Line("").size(), QLatin1Char('x'))).toLatin1();
  };
  Send(port, order(kds::TOrderReceiver::kMaxLine - 1) + "\r\n");
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));
  QFile kept(Home.Path("files/kds incoming/" + Files("kds incoming").first()));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.size(), kds::TOrderReceiver::kMaxLine - 1 + 2);
  Send(port, order(kds::TOrderReceiver::kMaxLine) + "\r\n");
  QTest::qWait(200);
  EXPECT_EQ(Files("kds incoming").size(), 1);
  // Bytes above 127 are stored as "?".
  for (const QString& f : Files("kds incoming")) QFile::remove(Home.Path("files/kds incoming/" + f));
  QByteArray raw = Line("Cafe").toLatin1();
  raw.replace("Cafe", "Caf\xc3\xa9");
  Send(port, raw + "\n");
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));
  kds->tmReadFilesTimer();
  EXPECT_EQ(Board.blocks.back().product, "Caf??");
}

TEST_F(KdsTest, LinesOfOneMillisecondAndANameAlreadyActiveGetNamesOfTheirOwn) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 8, 25, 123)));
  auto kds = Started();
  Home.WriteFile("files/kds active/140825123.json", Line("Older") + "\r\n");
  Send(kds->Receiver->Port(), (Line("One") + "\n" + Line("Two") + "\n").toLatin1());
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 2; }));
  EXPECT_EQ(Files("kds incoming"), (QStringList{"140825123.json", "140825123_1.json"}));
  kds->tmReadFilesTimer();
  EXPECT_TRUE(Files("kds incoming").isEmpty()) << "no file stays behind to be shown at every scan";
  EXPECT_EQ(Files("kds active").size(), 3);
  platform::Clock::Reset();
}

TEST_F(KdsTest, OnlyNamedSendersIdleAndTooManyConnectionsAreClosed) {
  Home.WriteFile("files/kds.ini", "[General]\nIP_This_Port=0\nAccept_From=10.1.2.3\n");
  auto kds = Started();
  {
    // Another address than the one named (and than this PC's own).
    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.3")));
    stranger.connectToHost("127.0.0.1", kds->Receiver->Port());
    ASSERT_TRUE(stranger.waitForConnected(3000));
    stranger.write((Line("Stranger") + "\n").toLatin1());
    stranger.waitForDisconnected(300);
  }
  QTest::qWait(200);
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  // This PC is always heard.
  Send(kds->Receiver->Port(), (Line("This PC") + "\n").toLatin1());
  EXPECT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));

  Home.WriteFile("files/kds.ini", "[General]\nIP_This_Port=0\n");
  kds.reset();
  auto open = Started();
  open->Receiver->SetIdleMs(200);
  QTcpSocket quiet;
  quiet.connectToHost("127.0.0.1", open->Receiver->Port());
  ASSERT_TRUE(quiet.waitForConnected(3000));
  EXPECT_TRUE(WaitFor([&] { return quiet.state() == QAbstractSocket::UnconnectedState; }, 3000));

  std::vector<std::unique_ptr<QTcpSocket>> many;
  for (int i = 0; i < kds::TOrderReceiver::kMaxConnections + 1; ++i) {
    many.push_back(std::make_unique<QTcpSocket>());
    many.back()->connectToHost("127.0.0.1", open->Receiver->Port());
    many.back()->waitForConnected(3000);
  }
  QTest::qWait(100);
  EXPECT_TRUE(WaitFor([&] { return many.back()->state() == QAbstractSocket::UnconnectedState; }, 2000));
  EXPECT_EQ(many.front()->state(), QAbstractSocket::ConnectedState);
}

// Without a list the display hears this PC only: another address of this machine is another sender, refused
// and named on the board. A line that is no order leaves no file; past the cap of waiting orders new ones are
// refused and the board says so; once the till is named under "Accept Orders From" it is heard.
TEST_F(KdsTest, WithoutAListOnlyThisPcIsHeardJunkIsNotKeptAndWaitingOrdersAreCapped) {
  auto kds = Started();
  const quint16 port = kds->Receiver->Port();
  const auto sendFrom = [&](const char* address, const QByteArray& bytes) {
    QTcpSocket s;
    ASSERT_TRUE(s.bind(QHostAddress(QString::fromLatin1(address))));
    s.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write(bytes);
    s.waitForBytesWritten(3000);
    s.waitForDisconnected(300);
  };
  sendFrom("127.0.0.2", (Line("From elsewhere") + "\n").toLatin1());
  QTest::qWait(200);
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  EXPECT_TRUE(kds->lbNotice->text().contains("Orders from 127.0.0.2 refused")) << kds->lbNotice->text().toStdString();

  // Junk, an empty line and a line of JSON that is no order: no file, nothing on the board.
  Send(port, "hello\n\n{\"orderno\":1}\n" + (Line("Soup") + "\n").toLatin1());
  ASSERT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));
  QTest::qWait(100);
  EXPECT_EQ(Files("kds incoming").size(), 1);
  kds->tmReadFilesTimer();
  EXPECT_EQ(Files("kds active").size(), 1);
  // Junk put into the folder another way does not reach the active orders either.
  Home.WriteFile("files/kds incoming/junk.json", "not an order\r\n");
  kds->tmReadFilesTimer();
  EXPECT_EQ(Files("kds active").size(), 1);
  EXPECT_TRUE(Files("kds incoming").isEmpty());

  // The cap: with as many orders waiting as the board holds, the next is refused and said so once.
  for (int i = Files("kds active").size(); i < kds::TOrderReceiver::kMaxWaitingOrders; ++i)
    Home.WriteFile(QString("files/kds active/w%1.json").arg(i), Line("Waiting") + "\r\n");
  Send(port, (Line("One too many") + "\n" + Line("Two too many") + "\n").toLatin1());
  QTest::qWait(200);
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  const QString notice = kds->lbNotice->text();
  EXPECT_EQ(notice.count("500 orders are waiting"), 1) << notice.toStdString();
  EXPECT_TRUE(notice.contains("Orders from 127.0.0.1 refused: 500 orders are waiting")) << notice.toStdString();
  // Room for two: one now, one from the till named below.
  QFile::remove(Home.Path("files/kds active/w1.json"));
  QFile::remove(Home.Path("files/kds active/w2.json"));
  Send(port, (Line("Room again") + "\n").toLatin1());
  EXPECT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 1; }));

  // Named in the settings, the other till is heard at once.
  kds->Write_Accept_From("10.9.9.9, 127.0.0.2");
  EXPECT_EQ(kds->Read_Accept_From(), (QStringList{"10.9.9.9", "127.0.0.2"}));
  sendFrom("127.0.0.2", (Line("Named till") + "\n").toLatin1());
  EXPECT_TRUE(WaitFor([&] { return Files("kds incoming").size() == 2; }));
}

// A display the completions go to: what each connection wrote.
struct NextDisplay {
  QTcpServer server;
  QList<QByteArray> lines;
  bool slow = false;
  NextDisplay() {
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection())
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] { lines << s->readAll(); });
    });
  }
};

TEST_F(KdsTest, CompletedOrdersGoToTheirDisplaysOneAtATimeAndInOrder) {
  NextDisplay next;
  auto kds = Start();
  kds->Write_IP(1, "127.0.0.1");
  kds->Write_Port(1, QString::number(next.server.serverPort()));
  kds->SendCompletedOrder1(Line("First") + "\r\n");
  kds->SendCompletedOrder1(Line("Second") + "\r\n");
  EXPECT_TRUE(kds->SendRunning(1));
  ASSERT_TRUE(WaitFor([&] { return next.lines.size() == 2 && !kds->SendRunning(1); }));
  EXPECT_EQ(next.lines[0], (Line("First") + "\r\n").toLatin1()) << "one line end, not two";
  EXPECT_EQ(next.lines[1], (Line("Second") + "\r\n").toLatin1());

  // A port that is no number is said and frees the target.
  kds->Write_Port(2, "91x");
  kds->Write_IP(2, "127.0.0.1");
  Dialogs->ExpectMessage("display 2: its port \"91x\" is no number");
  kds->SendCompletedOrder2(Line("Third"));
  EXPECT_FALSE(kds->SendRunning(2));
}

TEST_F(KdsTest, AnUnreachableDisplayIsGivenUpWithinTheWait) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString port = QString::number(closed.serverPort());
  closed.close();
  QString response = "not finished";
  QEventLoop loop;
  QElapsedTimer took;
  took.start();
  TSend_KDS_Orders_Thread* thread = nullptr;
  thread = TSend_KDS_Orders_Thread::Create(port, "127.0.0.1", Line("Lost"), false, &loop, [&] {
    response = thread->Get_Response();
    loop.quit();
  }, 4000);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(response, TSend_KDS_Orders_Thread::kUnreachable);
  EXPECT_LT(took.elapsed(), 4500);
}

TEST_F(KdsTest, TheTillsSenderReachesARunningDisplay) {
  QTcpServer free;
  ASSERT_TRUE(free.listen(QHostAddress::LocalHost));
  const quint16 port = free.serverPort();
  free.close();
  Home.WriteFile("files/kds.ini", QString("[General]\nIP_This_Port=%1\n").arg(port));
  QProcess display;
  display.setProgram(testsupport::BinFolder() + "/QueltoKDS");
  display.start();
  ASSERT_TRUE(display.waitForStarted(5000));
  // The display listens about four seconds after its start.
  bool sent = false;
  for (int i = 0; i < 40 && !sent; ++i) {
    QTest::qWait(250);
    QString response = "not finished";
    QEventLoop loop;
    TSend_KDS_Orders_Thread* thread = nullptr;
    thread = TSend_KDS_Orders_Thread::Create(QString::number(port), "127.0.0.1", Line("From the till"), false, &loop,
                                             [&] {
                                               response = thread->Get_Response();
                                               loop.quit();
                                             });
    loop.exec();
    sent = response.isEmpty();
  }
  ASSERT_TRUE(sent);
  EXPECT_TRUE(WaitFor([&] { return Files("kds active").size() + Files("kds incoming").size() == 1; }, 8000));
  display.kill();
  display.waitForFinished(3000);
}

}  // namespace
