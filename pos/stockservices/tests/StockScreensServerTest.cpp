// The stock holding screen and the product audit view through a Firebird server of the test's own: with
// the server gone each says so once and stores nothing half, the snapshot's flag stays set, and once the
// server is back the same screens work again.
#include <QtCore/QCoreApplication>

#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/DeletedPU.h"
#include "pos/stockservices/PinfoU.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

class StockScreensServerTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Add({1, "Cola", 2, "10.0000", "15.0000"});
    ExecSql(Sql(), "update PRODUCT set VATINC = 'no'");
    ExecSql(Sql(), "insert into TRACKPRODUCT (PTRACKID, PRODUCTID, PRODUCTNAME, TTYPE, DDATE, DTIME, DUSERID) values "
                   "(1, 1, 'Cola', 'edit', ?, ?, ?)",
            {platform::Clock::Date(), platform::Clock::Now(), backoffice::kHolder});
    Commit();
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    StockServicesTest::TearDown();
    Server.reset();
  }
  std::unique_ptr<TPinfoForm> Open() {
    auto form = std::make_unique<TPinfoForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(StockScreensServerTest, TheStockHoldingScreenWithoutItsServerSaysSoOnceAndSnapshotsOnceItIsBack) {
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    std::unique_ptr<TPinfoForm> form;
    EXPECT_NO_THROW(form = Open());
    EXPECT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(Form->SaveStockHolding) << "the snapshot is still owed";
    EXPECT_EQ(form->History.RecordCount(), 0);
    EXPECT_EQ(form->TotalInventory.CostExcl->text(), "");
  }
  Server->Restart();
  auto form = Open();
  EXPECT_FALSE(Form->SaveStockHolding);
  EXPECT_EQ(form->TotalInventory.CostExcl->text(), "20.00");
  EXPECT_EQ(form->History.RecordCount(), 1);
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 1);
}

TEST_F(StockScreensServerTest, TheAuditViewWithoutItsServerKeepsItsListsAndReadsThemOnceItIsBack) {
  const QDate today = platform::Clock::Date();
  const auto period = [today](platform::Form& f) {
    auto& picker = dynamic_cast<TSelectDateForm&>(f);
    picker.StartDate = QDateTime(today, QTime(0, 0));
    picker.EndDate = QDateTime(today, QTime(23, 59, 59));
    return int(platform::mrOk);
  };
  TDeletedPForm form;
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", period).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(form.DateFilterBtnClick());
    EXPECT_EQ(form.Label1->text(), "Date");
    EXPECT_EQ(form.Products.RecordCount(), 0);
  }
  Server->Restart();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", period);
  form.DateFilterBtnClick();
  EXPECT_EQ(form.Products.RecordCount(), 1);
  EXPECT_NE(form.Label1->text(), "Date");
}

}  // namespace
