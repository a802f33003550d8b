// The variance e-mail and the label list through a Firebird server of the test's own: the daily job while
// the server is gone sends nothing, shows nothing and sends once the server answers again; clearing the
// label list while it is gone is said and leaves the list as it was.
#include "pos/stockcounts/tests/HistoryFixture.h"
#include "pos/stockservices/StockReports.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace historytest;

class VarianceReportServerTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    Header({1, "Friday count"});
    Line({10, 1, 1, "Cola", 3, 5, -2, "-5.0000", "0", false, "2.5000"});
    ExecSql(Sql(), "insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY) values ('Cola', 'DRINKS')");
    Commit();
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    Server = MoveToPrivateServer();
    stockcounts::InstallVarianceReports();
  }
  void TearDown() override {
    stock::StockReportScreens() = {};
    HistoryTest::TearDown();
  }
  std::vector<TMainForm::RServerNotify> Sent;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(VarianceReportServerTest, TheDailyVarianceWhileTheServerIsGoneSendsNothingUntilItAnswers) {
  Server->Kill();
  EXPECT_TRUE(Form->EmailStockVariance(true).isEmpty());
  EXPECT_TRUE(Sent.empty());
  Server->Restart();
  EXPECT_FALSE(Form->EmailStockVariance(true).isEmpty());
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_variance");
}

TEST_F(VarianceReportServerTest, ClearingTheLabelListWhileTheServerIsGoneIsSaid) {
  TStockTakeViewF& v = Screen();
  Server->Kill();
  Dialogs->ExpectMessage("Empty label list?", platform::mrYes)
      .ExpectMessage("The table could not be cleared. Try to open the label list and then clear the list.");
  EXPECT_NO_THROW(v.ClearLabelList());
  Server->Restart();
  EXPECT_EQ(stocktest::CommittedOn(Server->ServerPath(DbPath), "select count(*) from PRODUCTLABELS").toInt(), 1);
}

}  // namespace
