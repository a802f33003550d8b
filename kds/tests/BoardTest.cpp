// The order board: blocks from order files and the sample, customer bills, the strip colours, completing
// with the Complete button and with a double click, completion notices to real displays on 127.0.0.1, and
// pictures of the board and of a bill at 1024 by 768.
#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>
#include <QtGui/QScreen>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "kds/OrderBoard.h"
#include "kds/tests/KdsFixture.h"
#include "platform/Clock.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace kdstest;

struct ROrderFields {
  QString status = "new", resend = "false", cancel = "false";
  QStringList items{"Burger"};
  bool bill = false;
  QString orderNo = "TABLE NO: 7";
};

QString Order(const ROrderFields& o) {
  QStringList items;
  for (const QString& item : o.items) {
    const QStringList p = item.split('|');  // name|quantity|price
    items << QString(R"({"id":-1,"name":"%1","quantity":"%2","price":"%3"})")
                 .arg(p.value(0), p.value(1, "1"), p.value(2, "0"));
  }
  return QString(R"({"customerbill":"%1","orderno":"%2","tableno":"7","servedby":"SERVED BY: Ann",)"
                 R"("orderdate":"05/03/2026 NEW","status":  "%3","instruction":"%4","resend":"%5",)"
                 R"("cancel":"%6","order_items":[%7]})")
      .arg(o.bill ? "yes" : "no", o.orderNo, o.bill && o.status == "new" ? "YOUR BILL" : o.status, o.bill ? "YOUR BILL" : "please prepare", o.resend,
           o.cancel, items.join(','));
}

// A loopback peer standing in for the next display: keeps every line it is sent and counts connections.
struct RNextDisplay {
  QTcpServer server;
  QList<QByteArray> lines;
  int connections = 0;
  RNextDisplay() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        ++connections;
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
          while (s->canReadLine()) lines << s->readLine();
        });
      }
    });
  }
  QString Port() const { return QString::number(server.serverPort()); }
};

class BoardTest : public KdsTest {
protected:
  // The display with its own board (no recording board), timers stopped.
  std::unique_ptr<kds::TfrmMain> Display() {
    auto form = std::make_unique<kds::TfrmMain>();
    form->StartUp.stop();
    return form;
  }
  // Shown on the 1024 by 768 display, filling it.
  void Show(kds::TfrmMain& kds) {
    QScreen* screen = testsupport::TillScreen({1024, 768});
    ASSERT_NE(screen, nullptr);
    kds.setScreen(screen);
    kds.setGeometry(screen->availableGeometry());
    kds.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kds));
  }
  static QStringList Names(const kds::TfrmMain& kds) {
    QStringList out;
    for (const auto& e : kds.OrderBoard.Entries()) out << e.The_Obj_1_Name;
    return out;
  }
  static QPushButton* CompleteButton(kds::TfrmMain& kds, int i) {
    return kds.findChild<QPushButton*>(kds.OrderBoard.Entries().at(size_t(i)).The_Obj_2_Name);
  }
  // Blocks shown on the strip, left to right, by the products in their order text.
  static QStringList Shown(kds::TfrmMain& kds) {
    QList<QWidget*> blocks;
    for (QWidget* w : kds.Strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->objectName().startsWith("ord") && !w->isHidden()) blocks << w;
    std::sort(blocks.begin(), blocks.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList out;
    for (QWidget* b : blocks) out << b->findChild<QLabel*>("mem" + b->objectName().mid(3))->text().section('\n', 4, 4);
    return out;
  }
};

TEST_F(BoardTest, ABillTakesTheBoardAloneAndTheOrdersComeBackAfterARestart) {
  Home.WriteFile("files/kds active/100000001.json", Order({.items = {"One"}}) + "\r\n");
  Home.WriteFile("files/kds active/100000002.json", Order({.items = {"Two"}}) + "\r\n");
  Home.WriteFile("files/kds active/100000003.json", Order({.items = {"Three"}}) + "\r\n");
  auto kds = Display();
  Show(*kds);
  EXPECT_EQ(Shown(*kds), (QStringList{"One", "Two", "Three"})) << "each new block to the right";

  Home.WriteFile("files/kds incoming/100000004.json",
                 Order({.items = {"Soup|1.000|4.50", "|", "Tea|2.000|3.00"}, .bill = true}) + "\r\n");
  kds->tmReadFilesTimer();
  ASSERT_EQ(kds->OrderBoard.Entries().size(), 1u);
  EXPECT_FALSE(kds->OrderBoard.Entries()[0].The_Order_Box->HasComplete);
  EXPECT_EQ(Shown(*kds), QStringList{"Tea"});
  QTest::qWait(20);  // removed blocks go at the next turn of the event loop
  EXPECT_EQ(kds->Strip->findChildren<QPushButton*>().size(), 0) << "a bill has no Complete button";
  EXPECT_TRUE(Files("kds incoming").isEmpty());
  EXPECT_EQ(Files("kds active").size(), 3) << "the orders' files stay";

  // The bill leaves by a double click and is not filed.
  QTest::mouseDClick(kds->BlockWidget(kds->OrderBoard.Entries()[0].The_Obj_1_Name), Qt::LeftButton);
  EXPECT_TRUE(kds->OrderBoard.Entries().empty());
  EXPECT_TRUE(Files("kds completed").isEmpty());

  kds.reset();
  auto again = Display();
  Show(*again);
  EXPECT_EQ(Shown(*again), (QStringList{"One", "Two", "Three"}));
}

TEST_F(BoardTest, OrderTextLinesOfAnOrderAndOfABill) {
  const auto lines = [](const ROrderFields& o) {
    const auto parsed = kds::ParseOrderMessage(Order(o));
    return kds::OrderTextLines(parsed.Lines, int(parsed.Lines.size()) - 1);
  };
  EXPECT_EQ(lines({.items = {"Burger", " # With Cheese", "", "Pizza"}}),
            (QStringList{"", "PLEASE PREPARE", "TABLE NO: 7", QString(20, '-'), "Burger", " # With Cheese", "",
                         "Pizza", QString(20, '-'), "SERVED BY: Ann", "05/03/2026 NEW"}));
  EXPECT_EQ(lines({.items = {"A|1.000|10.00", "|", "B|2.000|6.00", "|"}, .bill = true, .orderNo = "TOTAL: 16.00"}),
            (QStringList{"", "YOUR BILL", "TOTAL: 16.00", QString(20, '-'), "B", "2.000  @  6.00", "A",
                         "1.000  @  10.00", QString(20, '-'), "SERVED BY: Ann", "05/03/2026 NEW"}))
      << "last item first, separators add nothing";
  EXPECT_EQ(lines({.items = {}}), (QStringList{"", "PLEASE PREPARE", "TABLE NO: 7", QString(20, '-'),
                                               "", QString(20, '-'), "SERVED BY: Ann", "05/03/2026 NEW"}))
      << "an order without items keeps its heading lines";

  // Modifiers listed with an item follow it, each after a blank.
  kds::ROrder_Details d;
  d.Product = "Steak";
  d.ModifierList = {"rare", "no salt"};
  EXPECT_EQ(kds::OrderTextLines({d}, 0).mid(4, 3), (QStringList{"Steak", " rare", " no salt"}));
}

TEST_F(BoardTest, StripColourByStatusResendAndCancel) {
  struct Case {
    ROrderFields order;
    QRgb colour;
  } cases[] = {
      {{.status = "Take Out"}, 0xFF90EE90},
      {{.status = "Sit In"}, 0xFF90EE90},
      {{.status = "SIT IN"}, 0xFF90EE90},
      {{.status = "Delivery"}, 0xFFB0C4DE},
      {{.status = "new"}, 0xFF90EE90},
      {{.status = "Patio"}, 0xFF90EE90},
      {{.status = "RE-SEND", .resend = "true"}, 0xFFFFFFE0},
      {{.status = "Take Out", .resend = "true"}, 0xFFFFFFE0},
      {{.status = "CANCEL", .resend = "true", .cancel = "true"}, 0xFFFFA07A},
      {{.status = "Delivery", .resend = "false", .cancel = "true"}, 0xFFB0C4DE},
  };
  auto kds = Display();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.order.status + " " + c.order.resend + " " + c.order.cancel).toStdString());
    QString type;
    kds->ReadJsonFile(Order(c.order), QString(), type);
    const auto& block = *kds->OrderBoard.Entries().back().The_Order_Box;
    EXPECT_EQ(block.StripColour, c.colour);
    EXPECT_EQ(block.Caption, c.order.status.toUpper());
  }
}

TEST_F(BoardTest, CompleteWithoutTarget1SendsNothingDeletesTheFileAndRemovesTheBlock) {
  RNextDisplay second;
  Home.WriteFile("files/kds active/100000001.json", Order({}) + "\r\n");
  auto kds = Display();
  kds->Write_IP(2, "127.0.0.1");  // targets 2 and 3 count only when target 1 is set
  kds->Write_Port(2, second.Port());
  Show(*kds);
  QTest::mouseClick(CompleteButton(*kds, 0), Qt::LeftButton);
  EXPECT_TRUE(kds->OrderBoard.Entries().empty());
  EXPECT_TRUE(Shown(*kds).isEmpty());
  EXPECT_TRUE(Files("kds active").isEmpty());
  EXPECT_TRUE(Files("kds completed").isEmpty());
  QTest::qWait(300);
  EXPECT_EQ(second.connections, 0);
}

TEST_F(BoardTest, ADoubleClickFilesTheOrderAwayAndSendsNothing) {
  RNextDisplay next;
  Home.WriteFile("files/kds active/120000000.json", Order({.items = {"Today"}}) + "\r\n");
  // Yesterday's order of the same time is kept beside it.
  Home.WriteFile("files/kds completed/120000000.json", Order({.items = {"Yesterday"}}) + "\r\n");
  auto kds = Display();
  kds->Write_IP(1, "127.0.0.1");
  kds->Write_Port(1, next.Port());
  Show(*kds);
  QTest::mouseDClick(kds->BlockWidget(Names(*kds).first()), Qt::LeftButton);
  EXPECT_TRUE(kds->OrderBoard.Entries().empty());
  EXPECT_TRUE(Files("kds active").isEmpty());
  const QStringList done = Files("kds completed");
  ASSERT_EQ(done.size(), 2);
  QStringList texts;
  for (const QString& f : done) texts << Home.ReadFile("files/kds completed/" + f);
  EXPECT_TRUE(texts.contains(Order({.items = {"Today"}}) + "\r\n"));
  EXPECT_TRUE(texts.contains(Order({.items = {"Yesterday"}}) + "\r\n"));
  QTest::qWait(300);
  EXPECT_EQ(next.connections, 0);
}

TEST_F(BoardTest, TheSampleOrderCompletesAndIsSentWithoutTouchingAFile) {
  RNextDisplay first, third;
  Home.WriteFile("files/kds active/100000001.json", Order({.items = {"Kept"}}) + "\r\n");
  auto kds = Display();
  kds->Write_IP(1, "127.0.0.1");
  kds->Write_Port(1, first.Port());
  kds->Write_IP(3, "127.0.0.1");
  kds->Write_Port(3, third.Port());
  Show(*kds);
  QTest::mouseClick(kds->TestButton, Qt::LeftButton);
  ASSERT_EQ(kds->OrderBoard.Entries().size(), 2u);
  EXPECT_TRUE(kds->OrderBoard.Entries()[1].The_FileName.isEmpty());
  QTest::mouseClick(CompleteButton(*kds, 1), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return first.lines.size() == 1 && third.lines.size() == 1; }));
  EXPECT_EQ(first.lines[0], (kds::SampleOrder() + "\r\n").toLatin1());
  EXPECT_EQ(third.lines[0], first.lines[0]);
  EXPECT_EQ(Shown(*kds), QStringList{"Kept"});
  EXPECT_EQ(Files("kds active"), QStringList{"100000001.json"});
  EXPECT_TRUE(Files("kds completed").isEmpty());
  EXPECT_TRUE(kds->lbNotice->text().isEmpty());
}

TEST_F(BoardTest, APortThatCannotBeUsedIsNamedInTheHeaderAndTheBlockStillLeaves) {
  struct Case {
    QString port1, ip2, port2, notice;
    bool sentTo1;
  } cases[] = {
      {"", "", "", "Not sent to 127.0.0.1: no port is set", false},
      {"91x", "", "", "Not sent to 127.0.0.1: the port \"91x\" is no number", false},
      {"OK", "127.0.0.2", "", "Not sent to 127.0.0.2: no port is set", true},
      {"OK", "127.0.0.2", "70000", "Not sent to 127.0.0.2: the port \"70000\" is no number", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice.toStdString());
    RNextDisplay next;
    auto kds = Display();
    kds->Write_IP(1, "127.0.0.1");
    kds->Write_Port(1, c.port1 == "OK" ? next.Port() : c.port1);
    kds->Write_IP(2, c.ip2);
    kds->Write_Port(2, c.port2);
    kds->TestClick();
    Show(*kds);
    QTest::mouseClick(CompleteButton(*kds, 0), Qt::LeftButton);
    EXPECT_TRUE(kds->OrderBoard.Entries().empty());
    EXPECT_EQ(kds->lbNotice->text(), c.notice);
    if (c.sentTo1) EXPECT_TRUE(WaitFor([&] { return next.lines.size() == 1; }));
    else EXPECT_EQ(next.connections, 0);
    // The next completion that goes through clears the notice.
    kds->Write_Port(1, next.Port());
    kds->Write_IP(2, "");
    kds->TestClick();
    QTest::mouseClick(CompleteButton(*kds, 0), Qt::LeftButton);
    EXPECT_TRUE(kds->lbNotice->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !kds->SendRunning(1); }));
  }
}

TEST_F(BoardTest, BlocksOfOneMillisecondKeepNamesOfTheirOwn) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 8, 25, 123)));
  auto kds = Display();
  for (int i = 0; i < 3; ++i) kds->TestClick();
  EXPECT_EQ(Names(*kds), (QStringList{"ord140825123", "ord140825123_1", "ord140825123_2"}));
  EXPECT_EQ(kds->OrderBoard.Entries()[1].The_Obj_2_Name, "btn140825123_1");
  kds->TestDblClick(kds->findChild<QPushButton*>("btn140825123_1"));
  EXPECT_EQ(Names(*kds), (QStringList{"ord140825123", "ord140825123_2"}));
  // A freed name may be taken again: names need only differ among the blocks on the board.
  kds->TestClick();
  EXPECT_EQ(Names(*kds), (QStringList{"ord140825123", "ord140825123_2", "ord140825123_1"}));
  platform::Clock::Reset();
}

TEST_F(BoardTest, FontAndWidthApplyToBlocksBuiltAfterwardsOnly) {
  auto kds = Display();
  kds->TestClick();
  kds->WriteFont("30");
  kds->WriteOrderWidth("320");
  kds->TestClick();
  const auto mem = [&](int i) {
    return kds->findChild<QLabel*>("mem" + kds->OrderBoard.Entries().at(size_t(i)).The_Obj_1_Name.mid(3));
  };
  EXPECT_EQ(mem(0)->font().pixelSize(), 20);
  EXPECT_EQ(mem(1)->font().pixelSize(), 30);
  EXPECT_EQ(kds->BlockWidget(Names(*kds)[0])->width(), 270);
  EXPECT_EQ(kds->BlockWidget(Names(*kds)[1])->width(), 320);
  // An order's text is shown as it came, never taken as markup.
  QString type;
  kds->ReadJsonFile(Order({.items = {"<b>Fish</b> &amp; chips"}}), QString(), type);
  EXPECT_EQ(mem(2)->textFormat(), Qt::PlainText);
  EXPECT_TRUE(mem(2)->text().contains("<b>Fish</b> &amp; chips"));
}

TEST_F(BoardTest, AClickMakesTheActiveOrderAndThePanelHidesItsButtons) {
  auto kds = Display();
  kds->TestClick();
  Show(*kds);
  const QString name = Names(*kds).first();
  QTest::mouseClick(kds->BlockWidget(name), Qt::LeftButton);
  EXPECT_EQ(kds->lbActiveOrder->text(), " " + name);
  EXPECT_EQ(kds->windowTitle(), " " + name);
  EXPECT_EQ(kds->lbActiveOrder->font().pixelSize(), 20);
  QTest::mouseClick(CompleteButton(*kds, 0), Qt::LeftButton);
  EXPECT_TRUE(kds->lbActiveOrder->text().isEmpty()) << "the active order has left the board";

  QTest::mouseClick(kds->Panel1, Qt::LeftButton, {}, QPoint(5, kds->Panel1->height() - 5));
  for (QPushButton* b : {kds->StartButton, kds->btMon2, kds->TestButton, kds->SettingsButton, kds->CloseButton})
    EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
  QTest::mouseClick(kds->Panel1, Qt::LeftButton, {}, QPoint(5, kds->Panel1->height() - 5));
  EXPECT_FALSE(kds->CloseButton->isHidden());
  QTest::mouseClick(kds->CloseButton, Qt::LeftButton);
  EXPECT_FALSE(kds->isVisible());
}

TEST_F(BoardTest, CompletingOnOneDisplayGivesTheNextExactlyOneOrder) {
  const QString text = Order({.status = "Take Out", .items = {"Wrap", "Chips"}}) + "\r\n";
  Home.WriteFile("files/kds active/100000001.json", text);
  auto first = Display();
  testsupport::TempProgramFolder otherHome;  // the second display's own program folder
  otherHome.WriteFile("files/kds.ini", "[General]\nIP_This_Port=0\nFont=20\nOrderWidth=270\n");
  auto second = Display();
  second->StartServer();
  ASSERT_TRUE(second->Receiver->IsListening());
  first->Write_IP(1, "127.0.0.1");
  first->Write_Port(1, QString::number(second->Receiver->Port()));
  Show(*first);
  QTest::mouseClick(CompleteButton(*first, 0), Qt::LeftButton);
  const auto incoming = [&] { return QDir(otherHome.Path("files/kds incoming")).entryList(QDir::Files); };
  ASSERT_TRUE(WaitFor([&] { return incoming().size() == 1 && !first->SendRunning(1); }));
  QTest::qWait(100);
  ASSERT_EQ(incoming().size(), 1) << "the probe leaves no file";
  EXPECT_EQ(otherHome.ReadFile("files/kds incoming/" + incoming().first()), text);
  second->tmReadFilesTimer();
  ASSERT_EQ(second->OrderBoard.Entries().size(), 1u);
  EXPECT_EQ(second->OrderBoard.Entries()[0].The_json_Order, text);
  EXPECT_EQ(second->OrderBoard.Entries()[0].The_Order_Box->Lines,
            kds::OrderTextLines(kds::ParseOrderMessage(text).Lines, 1));
  EXPECT_TRUE(first->OrderBoard.Entries().empty());
  EXPECT_TRUE(Files("kds active").isEmpty());
  second.reset();
}

TEST_F(BoardTest, TheBoardOpensMaximisedOrFullScreenWithEveryCompleteInside) {
  const struct {
    const char* setting;  // "FullScreen" in files/kds.ini; nullptr: not written
    Qt::WindowState state;
  } cases[] = {{nullptr, Qt::WindowMaximized}, {"no", Qt::WindowMaximized}, {"yes", Qt::WindowFullScreen}};
  QScreen* screen = testsupport::TillScreen({1024, 768});
  ASSERT_NE(screen, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    Home.WriteFile("files/kds.ini", QString("[General]\nIP_This_Port=0\nFont=20\nOrderWidth=270\n%1")
                                        .arg(c.setting ? QString("FullScreen=%1\n").arg(c.setting) : QString()));
    auto kds = Display();
    QString type;
    kds->ReadJsonFile(Order({.status = "new", .items = {"Burger", "Chips", "Coke", "Salad", "Soup", "Tea"}}), "a.json",
                      type);
    kds->setScreen(screen);
    kds->setGeometry(QRect(screen->geometry().topLeft() + QPoint(40, 40), QSize(400, 300)));  // small at first
    kds->ShowBoard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(kds.get()));
    QTest::qWait(20);
    EXPECT_TRUE(kds->windowState() & c.state);
    EXPECT_TRUE(screen->geometry().contains(kds->frameGeometry()));
    EXPECT_GE(kds->width(), screen->availableGeometry().width() - 20);
    QPushButton* complete = kds->findChildren<QPushButton*>(QRegularExpression("^btn")).value(0);
    ASSERT_NE(complete, nullptr);
    const QRect inWindow(complete->mapTo(kds.get(), QPoint(0, 0)), complete->size());
    EXPECT_TRUE(kds->rect().contains(inWindow)) << "Complete lies inside the window";
    EXPECT_TRUE(testsupport::Fits(*kds));
    if (c.state == Qt::WindowMaximized) testsupport::Screenshot(*kds, "KDS-Maximised-1024x768");
  }
}

TEST_F(BoardTest, PicturesOfTheBoardAndOfABill) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(19, 42, 7)));
  auto kds = Display();
  QString type;
  kds->ReadJsonFile(Order({.status = "Take Out", .items = {"Cheese Burger - Large", " # No Onions", "Chips - Regular"},
                           .orderNo = "TABLE NO: 12"}),
                    "a.json", type);
  kds->ReadJsonFile(Order({.status = "Delivery", .items = {"Pizza Margherita", "Coke 330ml"}, .orderNo = "TABLE NO: 4"}),
                    "b.json", type);
  kds->ReadJsonFile(Order({.status = "CANCEL", .resend = "true", .cancel = "true", .items = {"Greek Salad"},
                           .orderNo = "TABLE NO: 9"}),
                    "c.json", type);
  Show(*kds);
  EXPECT_EQ(kds->lbTime->text(), QLocale::system().toString(QTime(19, 42, 7), QLocale::LongFormat));
  EXPECT_EQ(kds->lbDate->text(), QLocale::system().toString(QDate(2026, 3, 5), QLocale::ShortFormat));
  QTest::mouseClick(kds->BlockWidget(Names(*kds)[1]), Qt::LeftButton);
  EXPECT_TRUE(testsupport::Fits(*kds));
  testsupport::Screenshot(*kds, "KDS-Board-1024x768");

  kds->ReadJsonFile(Order({.items = {"Cheese Burger|1.000|85.00", "|", "Chips|2.000|50.00", "|", "Coke|1.000|18.00", "|"},
                           .bill = true, .orderNo = "TOTAL: 153.00"}),
                    QString(), type);
  QTest::qWait(20);
  EXPECT_TRUE(testsupport::Fits(*kds));
  testsupport::Screenshot(*kds, "KDS-Bill-1024x768");
  platform::Clock::Reset();
}

}  // namespace
