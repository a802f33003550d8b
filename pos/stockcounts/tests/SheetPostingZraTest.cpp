// A posted sheet and the ZRA: nothing registered or sent while the link is off; with it on the fake ZRA
// service hears "06" for a stock take and "16" for any other kind.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>

#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "pos/stockcounts/tests/PostingFixture.h"
#include "testsupport/FakeZraService.h"

namespace {

using namespace sheettest;
using testsupport::FakeZraService;

constexpr const char* kMovementPath = "/stock/saveStockItems";

// Fixture that points the form at the fake service and posts three pending sheets of different
// kinds: a stock take, damage and a write-off. Each holds one line, so one posting should mean one
// request.
class SheetPostingZraTest : public PostingTest {
protected:
  void SetUp() override {
    PostingTest::SetUp();
    Form->theApplocation = Home.Folder();
    Form->ZAR_Auth.HostAdd = Service.HostAdd();
    Form->ZAR_Auth.TPIN = "1002623668";
    Form->ZAR_Auth.Branch = "000";
    // The queue is a process-wide instance, so the senders installed here outlive the test unless
    // TearDown removes them.
    zra::InstallStockQueueSenders(TFiscalQueue::Instance());
    Header({1, "Monday count"});
    Pending(10, 1, 1, 5, 3, true);
    Header({2, "Spoilt bread", "Damage"});
    Pending(20, 2, 2, 10, 1, false);
    Header({3, "Bruised apples", "WriteOff"});
    Pending(30, 3, 3, 30, 2, false);
    Commit();
  }
  void TearDown() override {
    TFiscalQueue::Instance().RemoveSenders();
    PostingTest::TearDown();
  }
  QList<FakeZraService::Request> Movements() const { return Service.RequestsTo(kMovementPath); }
  // Pumps the Qt event loop while waiting, since the requests are delivered by events and a plain
  // sleep would hold them back. True means at least n arrived, so the caller checks the exact
  // number itself.
  bool WaitForMovements(int n) {
    QElapsedTimer t;
    t.start();
    while (Movements().size() < n && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The requests' handlers finish.
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Movements().size() >= n;
  }
  FakeZraService Service;
};

TEST_F(SheetPostingZraTest, NothingIsRegisteredWhileTheLinkIsOffAndEachKindGoesOutUnderItsCode) {
  Form->ZAR_Active = false;
  Process(3);
  EXPECT_EQ(Count("select count(*) from ZRA_COUNTER"), 0);

  Form->ZAR_Active = true;
  Process(1);
  // Waiting before the next sheet is posted fixes the order, so sent[0] belongs to sheet 1 and
  // sent[1] to sheet 2.
  ASSERT_TRUE(WaitForMovements(1));
  Process(2);
  ASSERT_TRUE(WaitForMovements(2));
  const QList<FakeZraService::Request> sent = Movements();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].Json()["sarTyCd"].toString(), "06");
  EXPECT_EQ(sent[1].Json()["sarTyCd"].toString(), "16");
  // Both kinds are registered as "stocktake"; only the code sent differs. Sheet 3, posted while
  // the link was off, is still absent after the link comes on.
  EXPECT_EQ(Rows("select ZAC_TYPE, ZAC_TYPE_ID from ZRA_COUNTER order by ZAC_ID"),
            (QList<QVariantList>{{"stocktake", 1}, {"stocktake", 2}}));
}

}  // namespace
