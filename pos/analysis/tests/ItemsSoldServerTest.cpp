// The items-sold screen on a store reached through a database server that goes away while it reads: the
// screen says the link was lost, throws nothing, and the next Refresh lists the sales again.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/ItemsSoldFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace itemssold;

class ItemsSoldServerTest : public ItemsSoldTest {
protected:
  void SetUp() override {
    ItemsSoldTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(ItemsSoldServerTest, ALostServerIsToldAndARefreshReadsAgain) {
  testsupport::ScopedDialogs dialogs;
  TAnalizeProductForm f;
  f.show();
  f.StartDate = QDateTime(kDay, QTime(0, 0));
  f.EndDate = QDateTime(kDay, QTime(23, 59, 59));
  const auto refresh = [&f] {
    f.RefreshBtn->click();
    return testsupport::WaitFor([&f] { return !f.Busy(); });
  };
  ASSERT_TRUE(refresh());
  ASSERT_EQ(f.Rows.RecordCount(), 7);

  Server->Kill();
  dialogs->ExpectMessage(QString("Error : ") + kLostLinkMessage);
  EXPECT_NO_THROW(EXPECT_TRUE(refresh()));
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The grid keeps what it showed.
  EXPECT_EQ(f.Rows.RecordCount(), 7);

  Server->Restart();
  f.ItemsSoldBtn->click();
  ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  EXPECT_EQ(f.Rows.RecordCount(), 7);
  EXPECT_EQ(f.PSoldEdit->text(), "7");
}

}  // namespace
