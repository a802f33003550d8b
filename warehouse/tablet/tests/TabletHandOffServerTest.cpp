// Tablet sales handed to the store's real local server on loopback: the sale reaches the store's tables
// once with its reference stored on the tablet; a server killed while the upload is in flight, and an
// answer that never arrived, both end with the sale at the store once after it is sent again.
#include <QtSql/QSqlQuery>
#include <csignal>
#include <sys/types.h>

#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tests/LocalServerFixture.h"

namespace {

struct RProduct {
  int Id;
  QString Name, Guid;
};

class TabletHandOffServerTest : public whtest::LocalServerTest {
protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    if (HasFatalFailure()) return;
    Form = Start(&Tablet);
    Tablet.Attach(Form.get());
    Tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));
    ASSERT_TRUE(Tablet.DM1.Connected());
    DM().Exec("insert into USERS (USERID, FIRSTNAME) values (?, 'Ann')", {UserID});
    DM().CommitWork();
    Own().Db().transaction();
    {
      QSqlQuery q(Own().Db());
      ASSERT_TRUE(q.exec("select first 3 PRODUCTID, PRODUCTNAME, GUID from PRODUCT "
                         "where coalesce(GUID, '') <> '' order by PRODUCTID"));
      while (q.next()) Products.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }
    Own().Db().commit();
    ASSERT_EQ(Products.size(), 3u);
  }
  void TearDown() override {
    if (Form) {
      EXPECT_TRUE(Settled());
      Form.reset();
    }
    LocalServerTest::TearDown();
  }
  warehouse::TDM1& DM() { return Tablet.DM1; }
  // Waits until no upload is running and its answer has been handled.
  bool Settled() {
    const bool settled = QTest::qWaitFor([&] { return !Form->fSending && !Form->AniIndicator1->isVisibleTo(Form.get()); },
                                         30000);
    QTest::qWait(50);
    return settled;
  }
  // A closed sale of 3 lines, 1 kitchen row and 2 payments, total 30.
  void AddSale(int id) {
    const QString table = QString("T%1").arg(id);
    DM().Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER, TOTAL, LOCATION) "
              "values (?, ?, 'closed', 0, ?, ?, 30, '')",
              {id, Guid(id), UserID, table});
    for (int i = 0; i < 3; ++i) {
      const int ps = id * 100 + i;
      DM().Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, PROD_GUID) "
                "values (?, ?, ?, 10, ?)",
                {ps, Products[i].Id, Products[i].Name, Products[i].Guid});
      DM().Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
                "values (?, ?, ?, 1, 10, 'closed')",
                {ps, id, ps});
    }
    DM().Exec("insert into ORDERS (ORDERINDEX, INVNUMBER, TABLENUMBER, DESCRIPTION, QTY, PID, BID, ORDERSENT) "
              "values (?, ?, ?, 'Burger', 1, ?, 7, 'True')",
              {id * 100, id, table, Products[0].Id});
    DM().Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (?, ?, 'Cash', 20, '')",
              {id * 100 + 1, id});
    DM().Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) "
              "values (?, ?, 'Credit Card', 10, 'auth 1')",
              {id * 100 + 2, id});
    DM().CommitWork();
  }
  static QString Guid(int id) { return QString("{TABLET-SALE-%1}").arg(id); }
  // The store's sales of that tablet sale.
  QList<int> StoreSales(int id) {
    QList<int> ids;
    Own().Db().transaction();
    {
      QSqlQuery q(Own().Db());
      q.prepare("select OPENTABLEID from OPENTABLETEMP where GUID = ?");
      q.addBindValue(Guid(id));
      EXPECT_TRUE(q.exec());
      while (q.next()) ids << q.value(0).toInt();
    }
    Own().Db().commit();
    return ids;
  }
  int InvRef(int id) { return DM().Scalar("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(); }

  warehouse::TTabletServices Tablet;
  std::unique_ptr<warehouse::TTabbedwithNavigationForm> Form;
  std::vector<RProduct> Products;
};

TEST_F(TabletHandOffServerTest, ASaleReachesTheStoreOnceWithItsLinesOrdersAndPayments) {
  StartServer();
  AddSale(5);
  DM().AddAndSendLocal(5, false);
  EXPECT_TRUE(Form->fSending);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Dialogs->Messages().isEmpty()) << Dialogs->Messages().join("|").toStdString();
  const QList<int> sales = StoreSales(5);
  ASSERT_EQ(sales.size(), 1);
  const int sale = sales[0];
  EXPECT_EQ(InvRef(5), sale) << "the store's reference is stored on the tablet's sale";
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {sale}).toInt(), 3);
  EXPECT_EQ(Value("select count(*) from ORDERS where INVNUMBER = ?", {sale}).toInt(), 1);
  EXPECT_EQ(Value("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {sale}).toInt(), 2);
  EXPECT_EQ(Value("select trim(TABLENUMBER) || '|' || trim(COMMENT) from OPENTABLETEMP where OPENTABLEID = ?", {sale})
                .toString(),
            "T5|closed");
  EXPECT_TRUE(DocsMatching("Quelto_POS_*").isEmpty()) << "the sent file goes once answered";

  // A sale without lines sends nothing; an accepted sale is not sent again.
  DM().Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER) "
            "values (6, ?, 'closed', 0, ?, 'T6')",
            {Guid(6), UserID});
  DM().Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (601, 6, 'Cash', 5)");
  DM().CommitWork();
  DM().AddAndSendLocal(6, true);
  EXPECT_FALSE(Form->fSending);
  DM().AddAndSendAllLocal();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(StoreSales(6).isEmpty());
  EXPECT_EQ(StoreSales(5).size(), 1);
}

// A line of two at 12.50 each: the store keeps its unit price and its line total, as the tablet has them.
TEST_F(TabletHandOffServerTest, ALineOfSeveralUnitsReachesTheStoreWithItsLineTotal) {
  StartServer();
  DM().Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, COMMENT, INVREF, USERID, TABLENUMBER, TOTAL, LOCATION) "
            "values (9, ?, 'closed', 0, ?, 'T9', 25, '')",
            {Guid(9), UserID});
  DM().Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, PROD_GUID) "
            "values (901, ?, ?, 12.5, ?)",
            {Products[0].Id, Products[0].Name, Products[0].Guid});
  DM().Exec("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) "
            "values (901, 9, 901, 2, 25, 'closed')");
  DM().Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (902, 9, 'Cash', 25, '')");
  DM().CommitWork();
  DM().AddAndSendLocal(9, false);
  ASSERT_TRUE(Settled());
  const QList<int> sales = StoreSales(9);
  ASSERT_EQ(sales.size(), 1);
  EXPECT_EQ(Value("select cast(l.QUANTITY as integer) || ' ' || cast(l.TOTAL as numeric(15, 2)) || ' ' || "
                  "cast(p.RETAILPRICE as numeric(15, 2)) from SOLDLINKSTEMP l join PRODUCTSSOLDTEMP p on "
                  "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ?",
                  {sales[0]})
                .toString(),
            "2 25.00 12.50");
  EXPECT_EQ(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {sales[0]}).toDouble(), 25.0);
}

TEST_F(TabletHandOffServerTest, AServerKilledMidwayGetsTheSaleOnceWhenItIsBack) {
  StartServer();
  AddSale(7);
  // Stopped, the server takes the connection but never answers; killed, it never saw the sale.
  const pid_t server = pid_t(Server.processId());
  ASSERT_EQ(::kill(server, SIGSTOP), 0);
  DM().AddAndSendLocal(7, false);
  EXPECT_TRUE(Form->fSending) << "the upload is on its way";
  QTest::qWait(300);
  ASSERT_EQ(::kill(server, SIGKILL), 0);
  ASSERT_TRUE(Server.waitForFinished(10000));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(InvRef(7), 0) << "no answer, no reference";
  EXPECT_TRUE(StoreSales(7).isEmpty());

  // While it is down, sending every sale stops after the first.
  AddSale(8);
  DM().AddAndSendAllLocal();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Form->fStop);
  EXPECT_EQ(InvRef(7) + InvRef(8), 0);

  // Back again, each unsent sale goes once, one upload after the other.
  StartServer();
  DM().AddAndSendAllLocal();
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Form->fStop);
  QList<int> sales = StoreSales(7);
  ASSERT_EQ(sales.size(), 1);
  EXPECT_EQ(InvRef(7), sales[0]);
  ASSERT_EQ(StoreSales(8).size(), 1);
  EXPECT_EQ(InvRef(8), StoreSales(8)[0]);

  // The store took the sale but its answer was lost: sent again, the store keeps its one copy and answers
  // with its reference.
  DM().Exec("update OPENTABLETEMP set INVREF = 0 where OPENTABLEID = 7");
  DM().CommitWork();
  DM().AddAndSendAllLocal();
  ASSERT_TRUE(Settled());
  sales = StoreSales(7);
  ASSERT_EQ(sales.size(), 1);
  EXPECT_EQ(InvRef(7), sales[0]);
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {sales[0]}).toInt(), 3);
  EXPECT_EQ(Value("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {sales[0]}).toInt(), 2);
}

}  // namespace
