// The category break-down and the stock audit on a store reached through a database server that goes away
// while the screen reads: the screen says the link was lost, throws nothing, keeps its rows, and reads
// again once the server is back.
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/BreakdownFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace breakdown;

class BreakdownServerTest : public BreakdownTest {
protected:
  void SetUp() override {
    BreakdownTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BreakdownServerTest, ALostServerIsToldAndTheNextCommandReadsAgain) {
  testsupport::ScopedDialogs dialogs;
  TAnalizeProductForm f;
  f.show();
  f.StartDate = kStart;
  f.EndDate = kEnd;
  const auto run = [&f](const std::function<void()>& command) {
    command();
    return testsupport::WaitFor([&f] { return !f.Busy(); });
  };
  ASSERT_TRUE(run([&f] { f.SetCategoryBrakeDown("detail_Grouped"); }));
  ASSERT_EQ(f.Rows.RecordCount(), 6);

  Server->Kill();
  // The read under way loses its link; the next one finds no server to open.
  const struct {
    std::function<void()> Command;
    QString Message;
  } lost[] = {{[&f] { f.SetCategoryBrakeDown("categories"); }, QString("Error : ") + kLostLinkMessage},
              {[&f] { f.StockAudit1Click(); }, "Error : Cannot open the database"}};
  for (const auto& c : lost) {
    dialogs->ExpectMessage(c.Message);
    EXPECT_NO_THROW(EXPECT_TRUE(run(c.Command)));
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(f.Rows.RecordCount(), 6) << "the grid keeps what it showed";
    EXPECT_FALSE(f.Busy());
  }

  Server->Restart();
  ASSERT_TRUE(run([&f] { f.StockAudit1Click(); }));
  EXPECT_EQ(f.Rows.RecordCount(), 19);
  EXPECT_EQ(f.Label32->text(), "Qty Sold: product audit");
}

}  // namespace
