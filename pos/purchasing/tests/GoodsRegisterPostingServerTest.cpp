// "Upload invoice" through a Firebird server of the test's own, as at a back-office PC beside the tills:
// two PCs posting the same invoice at once move its stock once, and a posting that fails after the
// product's change leaves the line unposted and the stock as it was, for the next try to post once.
#include <QtCore/QThread>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include "pos/purchasing/RegisterCorrections.h"
#include "pos/purchasing/tests/GoodsRegisterCorrectionsFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using namespace goodsregister;

class GoodsRegisterPostingServerTest : public CorrectionsTest {
protected:
  void SetUp() override {
    CorrectionsTest::SetUp();
    Line(101, "UP-1", 1, "Croissant", 4, "5", false, false);
    Line(102, "UP-1", 2, "Flour", 10, "1", false, false);
    ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 3 where PRODUCTID = 2");
    Commit();
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql); }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(GoodsRegisterPostingServerTest, TwoPCsPostingOneInvoiceMoveItsStockOnce) {
  auto f = OnInvoice("UP-1");
  ASSERT_EQ(f->GoodsData.RecordCount(), 2);
  std::atomic<bool> held{false};
  std::string error;
  // The other PC posts the croissants and keeps its transaction open a moment.
  std::unique_ptr<QThread> other(QThread::create([&] {
    try {
      auto till = testsupport::OpenTill(Path);
      stock::TStockServices services(till->QueltoDBConnection, till->MainTransaction);
      till->MainTransaction.StartTransaction();
      const auto line = purchasing::UploadCandidate(till->QueltoDBConnection.Db(), 101);
      if (!line || !purchasing::PostUploadLine(services, till->QueltoDBConnection.Db(), *line))
        throw std::runtime_error("the other PC found nothing to post");
      held = true;
      QThread::msleep(600);
      till->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = e.what();
      held = true;
    }
  }));
  other->start();
  while (!held) QThread::msleep(10);
  ASSERT_EQ(error, "");
  const int retries = WriteUnitRetries();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Upload Croissant cost and update the stock qty", platform::mrYes)
        .ExpectMessage("Upload Flour cost and update the stock qty", platform::mrYes);
    f->Uploadinvoice2Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  other->wait(60000);
  EXPECT_EQ(error, "");
  EXPECT_GT(WriteUnitRetries(), retries) << "this PC waited for the other and looked again";
  EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 24);
  EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 110);
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE where NOTES = 'After Update_Product_FromInv'").toInt(), 2);
}

TEST_F(GoodsRegisterPostingServerTest, AFailureAfterTheProductsChangeLeavesTheLineUnpostedAndTheStockAsItWas) {
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  ExecSql(Sql(), "create trigger T_INJECTED for TRACKQTYUPDATE before insert as begin if (new.NOTES = "
                 "'After Update_Product_FromInv') then exception E_INJECTED; end");
  Commit();
  auto f = OnInvoice("UP-1");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Upload Croissant cost and update the stock qty", platform::mrYes)
        .ExpectMessage("The line Croissant was not posted");
    f->Uploadinvoice2Click();  // the walk ends at the failure: Flour is not asked for
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 20);
  EXPECT_EQ(Committed("select cast(COSTPRICE as double precision) from PRODUCT where PRODUCTID = 1").toDouble(), 4);
  EXPECT_FALSE(Committed("select coalesce(UPLOAD, false) from GOODSRECIEVED where GOODSID = 101").toBool());
  EXPECT_EQ(Committed("select count(*) from TRACKQTYUPDATE").toInt(), 0);

  ExecSql(Sql(), "drop trigger T_INJECTED");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Upload Croissant", platform::mrYes).ExpectMessage("Upload Flour", platform::mrYes);
    f->Uploadinvoice2Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 24);
  EXPECT_TRUE(Committed("select UPLOAD from GOODSRECIEVED where GOODSID = 101").toBool());
}

// A server gone while a line is deleted is said plainly and changes nothing; once it is back the same
// command deletes the line and puts its stock back once.
TEST_F(GoodsRegisterPostingServerTest, ALostServerDeletesNothingAndTheNextTryDeletesOnce) {
  Line(103, "UP-2", 1, "Croissant", 5, "4");
  Commit();
  auto f = OnInvoice("UP-2");
  ASSERT_EQ(f->GoodsData.RecordCount(), 1);
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage);
    f->Delete1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from GOODSRECIEVED where GOODSID = 103").toInt(), 1);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("WARNING! Delete Croissant from INVOICE?", platform::mrYes);
    f->Delete1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Committed("select count(*) from GOODSRECIEVED where GOODSID = 103").toInt(), 0);
  EXPECT_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 15);
  EXPECT_TRUE(Committed("select REPLACEQTY from TRACKINVOICE where GOODSID = 103").toBool());
}

}  // namespace
