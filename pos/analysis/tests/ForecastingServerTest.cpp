// The forecasting screen on a store reached through a database server that goes away: the forecast says
// the link was lost, throws nothing, keeps the rows it showed, and reads again once the server is back.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/analysis/StockLowU.h"
#include "pos/analysis/tests/ForecastingFixture.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace forecasting;

class ForecastingServerTest : public ForecastingTest {
protected:
  void SetUp() override {
    ForecastingTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(ForecastingServerTest, ALostServerIsToldAndTheForecastReadsAgain) {
  testsupport::ScopedDialogs dialogs;
  TStockLowForm f;
  f.show();
  f.DBLookupComboBox1->setCurrentText("DRINKS");
  f.fStartDate = QDateTime(kDay1, QTime(0, 0));
  f.fEndDate = QDateTime(kDay2, QTime(0, 0));
  const auto refresh = [&f] {
    f.AdvGlowButton3->click();
    return testsupport::WaitFor([&f] { return !f.Busy(); });
  };
  ASSERT_TRUE(refresh());
  ASSERT_EQ(f.PerDayQ.RecordCount(), 1);

  Server->Kill();
  dialogs->ExpectMessage("The forecast could not be read: ");
  EXPECT_NO_THROW(EXPECT_TRUE(refresh()));
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f.PerDayQ.RecordCount(), 1);
  // The suggested orders too: said, and the list kept.
  const int suggested = f.Stock_Low_Q.RecordCount();
  EXPECT_EQ(suggested, 2);
  dialogs->ExpectMessage("The suggested orders could not be read: ");
  EXPECT_NO_THROW(f.GetGridInfo());
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f.Stock_Low_Q.RecordCount(), suggested);

  Server->Restart();
  ASSERT_TRUE(refresh());
  EXPECT_EQ(f.PerDayQ.RecordCount(), 1);
  EXPECT_EQ(f.PerDayQ.Value(0, f.PerDayQ.FieldIndex("SOLD")).toDouble(), 7);
  f.GetGridInfo();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f.Stock_Low_Q.RecordCount(), suggested);
}

}  // namespace
