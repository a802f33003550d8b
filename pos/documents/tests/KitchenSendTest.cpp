// Orders and the customer's bill to the kitchen displays: three loopback listeners stand in for the
// displays, and each sender's end is told per display.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/orders/OrderBox.h"
#include "pos/sales/CashRegisterUnit.h"
#include "testsupport/ScriptedDialogs.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/TestEnv.h"

namespace {

// A kitchen display: collects what each connection wrote.
struct Display {
  QTcpServer server;
  // One entry per connection, in the order they were accepted; a connection that sent nothing
  // stays as an empty entry.
  QList<QByteArray> received;
  Display() {
    // No port is given, so the system picks a free one, and SetUp reads it back with serverPort.
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        // The lambda below keeps the index, not a reference, because a later connection can make
        // the list move its entries. It appends, as a message may arrive in pieces.
        const int index = int(received.size());
        received << QByteArray();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, index] { received[index] += s->readAll(); });
      }
    });
  }
  // The lines the display took, the probes' empty connections left out.
  QList<QByteArray> Lines() const {
    QList<QByteArray> lines;
    for (const QByteArray& r : received)
      if (!r.isEmpty()) lines << r;
    return lines;
  }
};

// Runs a TMainForm against three local displays. SetUp points the settings at them, SendOrder or
// the sales form starts the senders, KDS_Delivered collects their ends in Ends, and WaitForEnds
// keeps the event loop going until enough have come.
class KitchenSendTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    MainForm = &Form;
    Form.KDS_Delivered = [this](const TMainForm::RKDSDelivery& d) { Ends << d; };
    platform::Registry r;
    r.WriteBool("Slip", "KDS_Old", false);
    const char* ips[] = {"KDS_IP", "KDS_IP2", "KDS_IP3"};
    const char* ports[] = {"KDS_PORT", "KDS_PORT2", "KDS_PORT3"};
    for (int i = 0; i < 3; ++i) {
      r.WriteString("Slip", ips[i], "127.0.0.1");
      r.WriteString("Slip", ports[i], QString::number(Displays[i].server.serverPort()));
    }
  }
  void TearDown() override { MainForm = nullptr; }

  // Runs the event loop until `count` senders have ended, then a moment longer for the displays to read.
  void WaitForEnds(int count, int waitMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (Ends.size() < count && t.elapsed() < waitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The 300 ms also give a surplus message time to turn up. Running out of waitMs is no failure
    // in itself, so a test has to check Ends afterwards.
    const qint64 settle = t.elapsed() + 300;
    while (t.elapsed() < settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  void SendOrder() {
    orders::TOrderBox box;
    QStringList row(orders::kOrderColumns);
    row[orders::cQty] = "1";
    row[orders::cDescription] = "Burger";
    row[orders::cPrintLocation] = "kitchen";
    box.Rows = {row};
    QString message = "left over";
    Form.Send_KDS_Order("", 0, false, false, false, "sendorder", "12", "MAIN STORE", "Thandi",
                        QDateTime::currentDateTime(), QDateTime::currentDateTime(), 5, box, orders::TOrderBox(), message);
    // The old text must be cleared, and it stays empty even when a display cannot be reached; that
    // is told through KDS_Delivered.
    EXPECT_EQ(message, "");
  }

  // Declared before Form and so destroyed after it: the listeners are still there while the form
  // goes.
  std::array<Display, 3> Displays;
  TMainForm Form;
  QList<TMainForm::RKDSDelivery> Ends;
  testsupport::ScopedDialogs Dialogs;
};

QJsonObject Json(const QByteArray& line) {
  EXPECT_TRUE(line.endsWith("\r\n"));
  return QJsonDocument::fromJson(line.trimmed()).object();
}

struct RDisplaysCase {
  const char* name;
  QString ip2;  // "unset": the value is not written at all
  QList<int> lineCounts;
};

// KitchenSendTest already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KitchenDisplays : public KitchenSendTest, public ::testing::WithParamInterface<RDisplaysCase> {};

TEST_P(KitchenDisplays, EachConfiguredDisplayGetsTheOrderOnceAndItsEndIsTold) {
  const RDisplaysCase& c = GetParam();
  platform::Registry r;
  if (c.ip2 == "unset") r.DeleteValue("Slip", "KDS_IP2");
  else r.WriteString("Slip", "KDS_IP2", c.ip2);
  // lineCounts holds 1 for a display that must get the order and 0 for one left out, so the number
  // of ones is also the number of senders to wait for.
  const int expected = int(std::count(c.lineCounts.begin(), c.lineCounts.end(), 1));
  SendOrder();
  WaitForEnds(expected);
  QByteArray first;
  for (int i = 0; i < 3; ++i) {
    const auto lines = Displays[i].Lines();
    ASSERT_EQ(lines.size(), c.lineCounts[i]) << "display " << i + 1;
    if (lines.isEmpty()) continue;
    if (first.isEmpty()) first = lines[0];
    EXPECT_EQ(lines[0], first) << "every display gets the same message";
    const QJsonObject m = Json(lines[0]);
    EXPECT_EQ(m["customerbill"], "no");
    EXPECT_EQ(m["order_items"].toArray().at(0)["name"], "1 - Burger");
  }
  QList<int> told;
  for (const auto& e : Ends) {
    EXPECT_EQ(e.Outcome, TKdsOutcome::Delivered) << e.Reason.toStdString();
    told << e.Display;
  }
  // Ends lists the senders as they finish, which need not be display order.
  std::sort(told.begin(), told.end());
  QList<int> configured;
  for (int i = 0; i < 3; ++i)
    if (c.lineCounts[i]) configured << i + 1;
  EXPECT_EQ(told, configured);
  EXPECT_FALSE(Form.g_KDS_Orders_Thread_Running_1 || Form.g_KDS_Orders_Thread_Running_2 ||
               Form.g_KDS_Orders_Thread_Running_3);
}

// An empty or blank address leaves display 2 out without disturbing 1 and 3, so two ends are
// expected instead of three.
INSTANTIATE_TEST_SUITE_P(Cases, KitchenDisplays,
                         ::testing::Values(RDisplaysCase{"AllThree", "127.0.0.1", {1, 1, 1}},
                                           RDisplaysCase{"SecondEmpty", "", {1, 0, 1}},
                                           RDisplaysCase{"SecondBlank", "  ", {1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing value is not the same as an empty one: missing falls back to this computer's address
// and port 209, while an empty address leaves the display out.
TEST_F(KitchenSendTest, AnUnsetAddressIsThisComputerAndAnUnsetPortIs209) {
  platform::Registry r;
  r.DeleteValue("Slip", "KDS_IP2");
  r.DeleteValue("Slip", "KDS_PORT2");
  EXPECT_EQ(Form.KDS_IP(2), GetLocalIP());
  EXPECT_EQ(Form.KDS_Port(2), "209");
  EXPECT_EQ(Form.KDS_IP(1), "127.0.0.1");
}

TEST_F(KitchenSendTest, AClosedPortIsToldAsNotDeliveredWithTheDisplaysCode) {
  quint16 closed = 0;
  {
    // Listens just to get a port number from the system. Once gone leaves the scope it no longer
    // listens there, so display 2 is given a closed port.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost);
    closed = gone.serverPort();
  }
  platform::Registry r;
  r.WriteString("Slip", "KDS_PORT2", QString::number(closed));
  SendOrder();
  WaitForEnds(3);
  ASSERT_EQ(Ends.size(), 3);
  for (const auto& e : Ends) {
    if (e.Display == 2) {
      EXPECT_EQ(e.Outcome, TKdsOutcome::NotDelivered);
      EXPECT_EQ(e.Reason, "-201:Unable to reach Quelto KDS");
    } else {
      EXPECT_EQ(e.Outcome, TKdsOutcome::Delivered);
    }
  }
  EXPECT_EQ(Displays[0].Lines().size(), 1);
  EXPECT_EQ(Displays[2].Lines().size(), 1);
}

TEST_F(KitchenSendTest, APortThatIsNoNumberStopsOnlyItsOwnDisplay) {
  platform::Registry().WriteString("Slip", "KDS_PORT", "20x9");
  EXPECT_NO_THROW(SendOrder());
  WaitForEnds(3);
  ASSERT_FALSE(Ends.isEmpty());
  // The failing display must be the first in the list, and its reason must name the bad port text.
  EXPECT_EQ(Ends[0].Display, 1);
  EXPECT_EQ(Ends[0].Outcome, TKdsOutcome::NotDelivered);
  EXPECT_TRUE(Ends[0].Reason.contains("20x9"));
  EXPECT_FALSE(Form.g_KDS_Orders_Thread_Running_1);
  EXPECT_EQ(Displays[0].Lines().size(), 0);
  EXPECT_EQ(Displays[1].Lines().size(), 1);
  EXPECT_EQ(Displays[2].Lines().size(), 1);
}

// The sales screen sends its bill to display 3 only, while that display faces the customer.
class CustomerBillTest : public KitchenSendTest {
protected:
  // The base sets MainForm before the sales form is built, and TearDown destroys the sales form
  // before MainForm is cleared.
  void SetUp() override {
    KitchenSendTest::SetUp();
    Cash = std::make_unique<TCashForm>();
    CashForm = Cash.get();
    Cash->ServerName = "Thandi";
    Cash->TableDate = QDate(2026, 12, 19);
    Cash->TableTime = QTime(14, 0);
  }
  void TearDown() override {
    Cash.reset();
    KitchenSendTest::TearDown();
  }
  // Puts the item in the sale and nothing more; the bill goes out when the test calls ShowSale.
  void AddLine(const QString& name, int qty, double price) {
    RProductDetails l;
    l.PID_Array = 11;
    l.P_NameArray = name;
    l.Q_Array = qty;
    l.P_RealRetail = l.P_WTotalArray = price;
    Cash->ProductsSold << l;
  }
  std::unique_ptr<TCashForm> Cash;
};

TEST_F(CustomerBillTest, EveryChangeOfTheSaleGoesToDisplayThreeOnly) {
  platform::Registry().WriteBool("CReg", "CustDisplay_3", true);
  AddLine("Burger", 2, 45.5);
  Cash->ShowSale();
  // Waiting for the first end keeps the two bills in order, so that lines[1] below is the one with
  // both items.
  WaitForEnds(1);
  AddLine("Chips", 1, 20);
  Cash->ShowSale();
  WaitForEnds(2);
  EXPECT_TRUE(Displays[0].Lines().isEmpty());
  EXPECT_TRUE(Displays[1].Lines().isEmpty());
  const auto lines = Displays[2].Lines();
  ASSERT_EQ(lines.size(), 2);
  const QJsonObject last = Json(lines[1]);
  EXPECT_EQ(last["customerbill"], "yes");
  // Compared with the field on the sales screen instead of a fixed amount, as both must show the
  // same total.
  EXPECT_EQ(last["orderno"].toString(), "TOTAL: " + Cash->ToTalEdit->text());
  EXPECT_EQ(last["order_items"].toArray().size(), 4) << "two lines, each with its empty item";
  ASSERT_EQ(Ends.size(), 2);
  EXPECT_EQ(Ends[1].Display, 3);
}

// Two sales that must stay silent: one with an item while CustDisplay_3 is not set, then an empty
// one with it on. The wait asks for an end that should not come, so a passing run uses its full
// 1500 ms.
TEST_F(CustomerBillTest, NothingGoesOutWhileDisplayThreeIsNoCustomerDisplayOrTheSaleIsEmpty) {
  AddLine("Burger", 2, 45.5);
  Cash->ShowSale();
  platform::Registry().WriteBool("CReg", "CustDisplay_3", true);
  Cash->ProductsSold.clear();
  Cash->ShowSale();
  // A bill would arrive within this from a display on this computer.
  WaitForEnds(1, 1500);
  EXPECT_TRUE(Ends.isEmpty());
  for (const Display& d : Displays) EXPECT_TRUE(d.Lines().isEmpty());
}

}  // namespace
