// A till's order tickets through the store's real local server on loopback TLS, printed by the real
// printing library to PDF queues: the server prints them, and when its queue is full the till does.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QPlainTextEdit>

#include "localserver/PrintQueue.h"
#include "localserver/ServerMainUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "printing/tests/PrintQueues.h"
#include "shared/OrderSnapshot.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"
#include "testsupport/WaitFor.h"

namespace {

using TPath = TMainForm::ROrderPrint::TPath;

const QDateTime kTableTime(QDate(2026, 12, 19), QTime(12, 0));

QByteArray OrderBox(const QString& item) {
  QStringList row(ordersnapshot::kCells), last(ordersnapshot::kCells);
  row[0] = "2";
  row[1] = item;
  row[3] = "1";
  row[4] = "kitchen";
  return ordersnapshot::Write({row, last});
}

class KitchenServerTest : public localservertest::LocalServerTest {
protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    MainForm = &Till;
    platform::Registry registry;
    registry.WriteString("Slip", "kitchen", "Kitchen_Q");
    registry.WriteBool("Slip", "SendOrderViaServer", true);
    registry.WriteString("Slip", "SendOrderIP", "127.0.0.1");
    registry.WriteInteger("Slip", "SendOrderPort", Port);
    // The till and the server load the same library file, as on a PC that runs both.
    ASSERT_TRUE(QFile::link(testsupport::SimLibrary("Printworks"), Home.Path("libPrintworks.so")));
    Server = std::make_unique<localserver::TServerMainform>();
    Server->FormCreate();
    StartServer();
    Server->SetContainer(Container.get());
    Server->show();
  }
  void TearDown() override {
    Container.reset();
    Server.reset();
    MainForm = nullptr;
    LocalServerTest::TearDown();
  }
  // The till's call runs off this thread, which serves the server's connections meanwhile.
  TMainForm::ROrderPrint Print(const QString& table, const QString& item) {
    return localservertest::OffThread([&] {
      QString message;
      return Till.Print_DLL_Orders(3, false, false, false, "sendorder", table, "MAIN STORE", "Thandi", kTableTime,
                                   kTableTime, 77, 4, OrderBox(item), QByteArray("\r\n"), {}, message);
    });
  }

  printworks::testing::PrintQueues Queues{{"Kitchen_Q"}};
  TMainForm Till;
  std::unique_ptr<localserver::TServerMainform> Server;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(KitchenServerTest, TheServerPrintsTheTillsTicket) {
  bool done = false;
  QObject::connect(Server.get(), &localserver::TServerMainform::PrintJobDone, Server.get(), [&](int) { done = true; });
  const auto outcome = Print("12", "Bobotie");
  EXPECT_EQ(outcome.Path, TPath::Server);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  ASSERT_TRUE(testsupport::WaitFor([&] { return done; }, 10000));
  const QStringList jobs = Queues.Jobs("Kitchen_Q");
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_TRUE(jobs[0].contains("Bobotie")) << jobs[0].toStdString();
  EXPECT_TRUE(jobs[0].contains("T NUM: 12"));
  EXPECT_TRUE(Server->infoMemo->toPlainText().contains("Order for table 12 (sale 77) printed"));
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

TEST_F(KitchenServerTest, WithTheServersQueueFullTheTillPrintsTheTicketItself) {
  // Twenty jobs wait; no tick of the queue's timer comes before the till's order.
  for (int i = 0; i < localserver::kPrintSlots; ++i)
    ASSERT_EQ(Server->PrintOrders(Password, false, false, false, "", QString::number(i), "", "", 0, 0, i, 1, 1,
                                  OrderBox("Waiting"), QByteArray()),
              "");
  Server->tmPrintOrders->stop();
  const auto outcome = Print("14", "Sosaties");
  EXPECT_EQ(outcome.Path, TPath::Till);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  const QStringList jobs = Queues.Jobs("Kitchen_Q");
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_TRUE(jobs[0].contains("Sosaties")) << jobs[0].toStdString();
  EXPECT_TRUE(jobs[0].contains("T NUM: 14"));
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return Server->infoMemo->toPlainText().contains("Order for table 14 (sale 77) was not printed: Print queue full"); }));
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

}  // namespace
