// The hourly view on a store reached through a database server that goes away: the screen says the link
// was lost, throws nothing, keeps what it showed, and reads again once the server is back.
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/HourlySalesFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace hourly;

class HourlySalesServerTest : public HourlySalesTest {
protected:
  void SetUp() override {
    HourlySalesTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(HourlySalesServerTest, ALostServerIsToldAndTheViewReadsAgain) {
  testsupport::ScopedDialogs dialogs;
  TAnalizeProductForm f;
  f.show();
  f.StartDate = Start();
  f.EndDate = End();
  const auto hourly = [&f] {
    f.SoldPerHourBtn->click();
    return testsupport::WaitFor([&f] { return !f.Busy(); });
  };
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  ASSERT_TRUE(hourly());
  ASSERT_EQ(f.Rows.RecordCount(), 4);

  Server->Kill();
  // The link is found lost on the statement, or on opening the connection again: either is said.
  dialogs->ExpectMessage("Error : ");
  EXPECT_NO_THROW(EXPECT_TRUE(hourly()));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f.Rows.RecordCount(), 4);
  EXPECT_EQ(f.ViewInteger, 15);
  dialogs->ExpectMessage("Error : ");
  f.PerCashDrawer1->trigger();
  EXPECT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  EXPECT_EQ(dialogs->Pending(), 0u);

  Server->Restart();
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  ASSERT_TRUE(hourly());
  EXPECT_EQ(f.SoldInclE->text(), "110.00");
}

}  // namespace
