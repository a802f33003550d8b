// A count booked through the loopback Firebird server while another till sells the same product, and a
// count whose server went away while the dialog was open.
#include <QtCore/QUuid>

#include "pos/stockservices/tests/QtyAdjustFixture.h"
#include "shared/FDConnection.h"

namespace {

using namespace stocktest;

class SetQtyInStockServerTest : public QtyAdjustTest {
protected:
  void SetUp() override {
    QtyAdjustTest::SetUp();
    Add({1, "Cola", 10});
    Sheet(1, "Counts", "qtyUpdate", "Complete", false);
    Commit();
    Db->MainTransaction.Rollback();
    Db->QueltoDBConnection.Close();
  }
  // This test's main form reaches the store through `path` from here on.
  void Reach(const QString& path) {
    Path = path;
    Db->QueltoDBConnection.Database = path;
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  QString Path;
};

TEST_F(SetQtyInStockServerTest, ASaleOnAnotherTillWhileTheDialogIsOpenStaysCounted) {
  Reach(testsupport::LoopbackFirebird::Instance().ServerPath(DbPath));
  Dialogs->ExpectModal("TQtyAdjustF", [&](platform::Form& form) {
    // The other till sells 2 and commits while the clerk is still counting.
    TFDConnection till("till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    till.Database = Path;
    till.ReadCommitted = true;
    till.Open();
    TFDTransaction t(till);
    t.StartTransaction();
    ExecSql(till.Db(), "update PRODUCT set QUANTITY = QUANTITY - 2 where PRODUCTID = 1");
    t.Commit();
    till.Close();
    return Counted(1, "7")(form);
  });
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  EXPECT_DOUBLE_EQ(Qty(1), 5);
  EXPECT_DOUBLE_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), 7);
  const auto line = Lines("QTYOLD, QTYVAR, QTY");
  ASSERT_EQ(line.size(), 1);
  EXPECT_EQ(line[0], (QVariantList{10.0, -3.0, 7.0}));
}

TEST_F(SetQtyInStockServerTest, AServerGoneWhileTheDialogIsOpenIsToldAndBooksNothing) {
  testsupport::PrivateFirebird server;
  Reach(server.ServerPath(DbPath));
  Dialogs->ExpectModal("TQtyAdjustF", [&](platform::Form& form) {
    server.Kill();
    return Counted(1, "7")(form);
  });
  Dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_FALSE(Form->SetQTYInStock(1, -1, false));
  server.Restart();
  Db->QueltoDBConnection.Close();
  Reach(server.ServerPath(DbPath));
  EXPECT_DOUBLE_EQ(Qty(1), 10);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  // Once the server is back the same count goes through.
  Dialogs->ExpectModal("TQtyAdjustF", Counted(1, "7"));
  EXPECT_TRUE(Form->SetQTYInStock(1, -1, false));
  EXPECT_DOUBLE_EQ(Qty(1), 7);
}

}  // namespace
