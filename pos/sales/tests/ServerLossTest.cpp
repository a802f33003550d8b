// The till and a database server that goes away: a save during which the server dies fails with its
// message and no exception, the sale stays in memory, and once the server answers again the next save
// stores it whole. The server is the test's own, since it is stopped and started.
#include "pos/sales/tests/SaleTestSupport.h"

using platform::Currency;
using saletest::Line;

namespace {

class ServerLossTest : public saletest::SaleDbTest {
protected:
  void SetUp() override {
    SaleDbTest::SetUp();
    // The same fresh store, reached through the server instead of embedded.
    Reader.reset();
    Server = MoveToPrivateServer();
    Reader = std::make_unique<TFDConnection>("reader");
    Reader->Database = Db->QueltoDBConnection.Database;
    Reader->Open();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(ServerLossTest, ServerStoppedDuringASaveAndStartedAgainLosesNothing) {
  AddLines({Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  const QList<int> links{Sale.ProductsSold[0].PSLinkID, Sale.ProductsSold[1].PSLinkID};

  // The sale grows, and the server dies while its third line is being written.
  Sale.ProductsSold[0].Q_Array = 3;
  Sale.ProductsSold << Line(13, "Cheese", 4, 7.25) << Line(14, "Dates", 1, 60);
  Sale.AddAllToList();
  Env.StockDeduction = [this](int, int pid, int, int, double, bool, int, int, const QString&) {
    if (pid == 13) Server->Kill();
  };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kLostLinkMessage).ExpectMessage(kLostLinkMessage);
    bool saved = true;
    EXPECT_NO_THROW(saved = Store.addProduct(true, true));
    EXPECT_FALSE(saved);
    // The sale in memory is as before the save, its stored lines keep their keys.
    EXPECT_EQ(Sale.opentable_ID_Var, id);
    EXPECT_EQ(Sale.ProductsSold.size(), 4);
    EXPECT_EQ(Sale.ProductsSold[0].PSLinkID, links[0]);
    EXPECT_EQ(Sale.ProductsSold[2].PSLinkID, -1);
    // While the server is away a save and a commit fail quietly as far as exceptions go.
    EXPECT_NO_THROW(saved = Store.addProduct(true, true));
    EXPECT_FALSE(saved);
    EXPECT_NO_THROW(MainForm->CommitWork());
  }

  Server->Restart();
  Env.StockDeduction = [](int, int, int, int, double, bool, int, int, const QString&) {};
  ASSERT_TRUE(Store.addProduct(true, true));
  EXPECT_EQ(Sale.opentable_ID_Var, id);
  ASSERT_TRUE(Reader->Reconnect());
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}), 4);
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {links[0]}), 3);
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[2].PSLinkID}), 4);
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
            Currency::FromString(u"144.50"));
  // The trace connects again too: the last save's steps are on record.
  EXPECT_GT(Count("select count(*) from E_REPORT where ERP_METHOD = 'Get_LAST_SoldID' and ERP_OLDVALUE = ?", {id}),
            0);

  // The server restarts between two saves, unnoticed: the next save drops the dead transaction, connects
  // again and stores the sale at once, without a message.
  Server->Kill();
  Server->Restart();
  Sale.ProductsSold[3].Q_Array = 2;
  Sale.AddAllToList();
  ASSERT_TRUE(Store.addProduct(true, false));
  ASSERT_TRUE(Reader->Reconnect());
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[3].PSLinkID}), 2);
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
            Currency::FromString(u"204.50"));
}

}  // namespace
