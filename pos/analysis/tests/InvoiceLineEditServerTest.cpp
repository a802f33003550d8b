// Correcting a supplier-invoice line through a database server, as at a back-office PC beside the tills: a
// server that goes away mid-correction leaves nothing half-written and the next try works; a sale on
// another till meanwhile is kept beside the correction; another till's correction of the same line is told.
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "pos/analysis/tests/GoodsLineFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace goodstest;

class InvoiceLineEditServerTest : public GoodsLineTest {
protected:
  void SetUp() override {
    GoodsLineTest::SetUp();
    Id = StoreLine(10, 0, "4");
    Server = MoveToPrivateServer();
    Path = Server->ServerPath(DbPath);
  }
  QVariant Committed(const QString& sql) { return stocktest::CommittedOn(Path, sql); }
  int Id = 0;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  QString Path;
};

TEST_F(InvoiceLineEditServerTest, AServerLostMidCorrectionLeavesNothingAndTheNextTryWorks) {
  TAddGoodsForm& f = Open(Id);
  Type(f.Quantity_Edit, "12");
  // Another till holds the product's row, so the correction waits there with the line and its audit rows
  // written; the server goes away meanwhile.
  stocktest::TOtherTill holder(Path, "update PRODUCT set QUANTITY = QUANTITY - 3 where PRODUCTID = 1", 5000);
  holder.Start();
  std::unique_ptr<QThread> killer(QThread::create([this] {
    QThread::msleep(800);
    Server->Kill();
  }));
  killer->start();
  SaveYes([](testsupport::ScriptedDialogs& d) { d.ExpectMessage(kLostLinkMessage); });
  killer->wait();
  EXPECT_NE(holder.Finish(), "") << "the other till lost its link too";
  EXPECT_FALSE(f.Saved);
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from TRACKINVOICE").toInt(), 0);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from GOODSRECIEVED").toDouble(), 10);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 20);

  SaveYes();
  EXPECT_TRUE(f.Saved);
  EXPECT_EQ(Committed("select count(*) from TRACKINVOICE").toInt(), 2) << "one correction, audited once";
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 22);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from GOODSRECIEVED").toDouble(), 12);
}

TEST_F(InvoiceLineEditServerTest, ASaleOnAnotherTillMeanwhileIsKeptBesideTheCorrection) {
  TAddGoodsForm& f = Open(Id);
  Type(f.Quantity_Edit, "12");
  // Another till sells three croissants and holds its row while this PC saves.
  stocktest::TOtherTill sale(Path, "update PRODUCT set QUANTITY = QUANTITY - 3 where PRODUCTID = 1", 500);
  sale.Start();
  SaveYes();
  EXPECT_EQ(sale.Finish(), "");
  EXPECT_TRUE(f.Saved);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 19) << "20 - 3 + 2";
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 2").toDouble(), 102);
}

TEST_F(InvoiceLineEditServerTest, AnotherTillsCorrectionOfTheSameLineIsToldAndKept) {
  TAddGoodsForm& f = Open(Id);
  Type(f.Quantity_Edit, "12");
  stocktest::TOtherTill other(
      Path, "update GOODSRECIEVED set QUANTITY = 11, DATALASTUPDATED = current_timestamp where GOODSID = " +
                QString::number(Id),
      500);
  other.Start();
  SaveYes([](testsupport::ScriptedDialogs& d) { d.ExpectMessage("changed on another till"); });
  EXPECT_EQ(other.Finish(), "");
  EXPECT_FALSE(f.Saved);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from GOODSRECIEVED").toDouble(), 11);
  EXPECT_EQ(Committed("select count(*) from TRACKINVOICE").toInt(), 0);
  EXPECT_DOUBLE_EQ(Committed("select QUANTITY from PRODUCT where PRODUCTID = 1").toDouble(), 20);
}

}  // namespace
