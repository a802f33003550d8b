// The store's queue for the orphan clean-up on a real store: every change that can leave an orphan or a
// sale that does not add up is found by the next clean-up, and only that; a store older than the queue is
// cleaned whole once the upkeep step has made and seeded it; two tills on one server, one deleting an
// invoice while the other is still saving a sale, lose only the first's lines.
#include <QtSql/QSqlQuery>

#include "datamanager/CleanupQueue.h"
#include "pos/stockservices/tests/SaleRows.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

class CleanupQueueTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Form->Set_CompInfo("VATReg", "no");
  }
  void Sale(int id, const char* total) { salerows::Sale(Sql(), id, "closed", total); }
  void Line(int link, int sale, int sold, const char* total) { salerows::Line(Sql(), link, sale, sold, total); }
  void Paid(int id, int sale, const char* total) { salerows::Paid(Sql(), id, sale, total); }
  // Two balanced, paid sales: 1001 of lines 3001 (20) and 3002 (10), 1002 of line 3003 (5).
  void TwoSales() {
    Sale(1001, "30");
    Line(3001, 1001, 2001, "20");
    Line(3002, 1001, 2002, "10");
    Paid(4001, 1001, "30");
    Sale(1002, "5");
    Line(3003, 1002, 2003, "5");
    Paid(4002, 1002, "5");
    Commit();
  }
  void Cleanup() {
    testsupport::ScopedDialogs dialogs;
    Form->OpentableCleanup(false);
    Db->MainTransaction.Rollback();
    Db->MainTransaction.StartTransaction();
  }
  // The sale tables as one text per row, in key order.
  QStringList Store() {
    QStringList rows;
    for (const QVariantList& r :
         Rows("select 'line ' || PSLINKID || ' sale ' || coalesce(cast(OPENTABLEID as varchar(12)), '-') || ' sold ' || "
              "PRODUCTSSOLDID || ' ' || cast(TOTAL as numeric(9,2)) from SOLDLINKS where PRODUCTSSOLDID not in (select "
              "PRODUCTSSOLDID from PRODUCTSSOLD where PRODUCTNAME = 'Balance Invoice') order by PSLINKID"))
      rows << r[0].toString();
    for (const QVariantList& r :
         Rows("select 'balance ' || l.OPENTABLEID || ' ' || cast(l.TOTAL as numeric(9,2)) from SOLDLINKS l join "
              "PRODUCTSSOLD p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where p.PRODUCTNAME = 'Balance Invoice' order by 1"))
      rows << r[0].toString();
    for (const QVariantList& r : Rows("select 'sold ' || PRODUCTSSOLDID from PRODUCTSSOLD where PRODUCTNAME = 'Cola' "
                                      "order by PRODUCTSSOLDID"))
      rows << r[0].toString();
    for (const QVariantList& r : Rows("select 'paid ' || OPENTABLEID || ' ' || cast(TOTAL as numeric(9,2)) || ' ' || "
                                      "WAYOFPAYMENT from PAYMENT order by OPENTABLEID, PAYMENTID"))
      rows << r[0].toString();
    return rows;
  }
  int Queued() { return Count("select count(*) from CLEANUPQUEUE"); }
};

// ---- each change the triggers watch ----

struct RChangeCase {
  const char* Name;
  QStringList Change;   // statements after the two sales were cleaned once
  QStringList Differs;  // the store after the clean-up, less the rows of the two sales that stay as they were
};

void PrintTo(const RChangeCase& c, std::ostream* os) { *os << c.Name; }

class CleanupQueueChangeTest : public CleanupQueueTest, public ::testing::WithParamInterface<RChangeCase> {};

const QStringList kTwoSales{"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                            "line 3003 sale 1002 sold 2003 5.00",  "sold 2001",
                            "sold 2002",                           "sold 2003",
                            "paid 1001 30.00 Card",                "paid 1002 5.00 Card"};

TEST_P(CleanupQueueChangeTest, TheNextCleanupFindsWhatTheChangeLeftWrong) {
  const RChangeCase& c = GetParam();
  TwoSales();
  Cleanup();
  ASSERT_EQ(Store(), kTwoSales);
  ASSERT_EQ(Queued(), 0);
  for (const QString& sql : c.Change) ExecSql(Sql(), sql);
  Commit();
  Cleanup();
  EXPECT_EQ(Store(), c.Differs);
  EXPECT_EQ(Queued(), 0);
  // Nothing is left for a second run, and its own repair queued nothing.
  Cleanup();
  EXPECT_EQ(Store(), c.Differs);
  EXPECT_EQ(Queued(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CleanupQueueChangeTest,
    ::testing::Values(
        RChangeCase{"HeaderDeleted",
                    {"delete from PAYMENT where OPENTABLEID = 1001", "delete from OPENTABEL where OPENTABLEID = 1001"},
                    {"line 3003 sale 1002 sold 2003 5.00", "sold 2003", "paid 1002 5.00 Card"}},
        RChangeCase{"HeaderGivenAnotherKey",
                    {"update OPENTABEL set OPENTABLEID = 1009 where OPENTABLEID = 1002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "balance 1009 5.00", "sold 2001", "sold 2002", "paid 1001 30.00 Card", "paid 1002 5.00 Card",
                     "paid 1009 5.00 Cash"}},
        RChangeCase{"LineWithoutHeader",
                    {"insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (2009, 1, 'Cola')",
                     "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values "
                     "(3009, 1500, 2009, 1, 4)"},
                    kTwoSales},
        RChangeCase{"LineWithoutASaleNumber",
                    {"update SOLDLINKS set OPENTABLEID = null where PSLINKID = 3003"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "balance 1002 5.00", "sold 2001", "sold 2002", "paid 1001 30.00 Card", "paid 1002 5.00 Card"}},
        RChangeCase{"LineMovedToAnotherSale",
                    {"update SOLDLINKS set OPENTABLEID = 1002 where PSLINKID = 3002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1002 sold 2002 10.00",
                     "line 3003 sale 1002 sold 2003 5.00", "balance 1001 10.00", "balance 1002 -10.00", "sold 2001",
                     "sold 2002", "sold 2003", "paid 1001 30.00 Card", "paid 1002 5.00 Card"}},
        RChangeCase{"LineDeleted",
                    {"delete from SOLDLINKS where PSLINKID = 3002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3003 sale 1002 sold 2003 5.00", "balance 1001 10.00",
                     "sold 2001", "sold 2003", "paid 1001 30.00 Card", "paid 1002 5.00 Card"}},
        RChangeCase{"LineRepriced",
                    {"update SOLDLINKS set TOTAL = 4 where PSLINKID = 3003"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "line 3003 sale 1002 sold 2003 4.00", "balance 1002 1.00", "sold 2001", "sold 2002", "sold 2003",
                     "paid 1001 30.00 Card", "paid 1002 5.00 Card"}},
        RChangeCase{"LineNamesAnotherSoldProduct",
                    {"update SOLDLINKS set PRODUCTSSOLDID = 2001 where PSLINKID = 3002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2001 10.00",
                     "line 3003 sale 1002 sold 2003 5.00", "sold 2001", "sold 2003", "paid 1001 30.00 Card",
                     "paid 1002 5.00 Card"}},
        RChangeCase{"SoldProductWithoutALine",
                    {"insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (2500, 1, 'Cola')"},
                    kTwoSales},
        RChangeCase{"HeaderTotalChanged",
                    {"update OPENTABEL set TOTAL = 32 where OPENTABLEID = 1001"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "line 3003 sale 1002 sold 2003 5.00", "balance 1001 2.00", "sold 2001", "sold 2002", "sold 2003",
                     "paid 1001 30.00 Card", "paid 1002 5.00 Card"}},
        RChangeCase{"PaymentDeleted",
                    {"delete from PAYMENT where PAYMENTID = 4002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "line 3003 sale 1002 sold 2003 5.00", "sold 2001", "sold 2002", "sold 2003",
                     "paid 1001 30.00 Card", "paid 1002 5.00 Cash"}},
        RChangeCase{"PaymentMovedToAnotherSale",
                    {"update PAYMENT set OPENTABLEID = 1001 where PAYMENTID = 4002"},
                    {"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                     "line 3003 sale 1002 sold 2003 5.00", "sold 2001", "sold 2002", "sold 2003",
                     "paid 1001 30.00 Card", "paid 1001 5.00 Card", "paid 1002 5.00 Cash"}}),
    [](const ::testing::TestParamInfo<RChangeCase>& info) { return std::string(info.param.Name); });

// A change undone by a rolled-back savepoint leaves the queue as it was, and what the transaction writes
// after it is still queued.
TEST_F(CleanupQueueTest, ASavepointRolledBackKeepsTheRestQueued) {
  TwoSales();
  Cleanup();
  ExecSql(Sql(), "savepoint S1");
  ExecSql(Sql(), "delete from PAYMENT where OPENTABLEID = 1002");
  ExecSql(Sql(), "rollback to savepoint S1");
  ExecSql(Sql(), "delete from SOLDLINKS where PSLINKID = 3003");
  Commit();
  Cleanup();
  EXPECT_EQ(Store(), (QStringList{"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                                  "balance 1002 5.00", "sold 2001", "sold 2002", "paid 1001 30.00 Card",
                                  "paid 1002 5.00 Card"}));
}

// ---- a store older than the queue ----

const char* const kQueueObjects[] = {"drop trigger CLEANUPQUEUE_OPENTABEL", "drop trigger CLEANUPQUEUE_SOLDLINKS",
                                     "drop trigger CLEANUPQUEUE_PRODUCTSSOLD", "drop trigger CLEANUPQUEUE_PAYMENT",
                                     "drop procedure CLEANUPQUEUE_CHECK", "drop table CLEANUPRUNS", "drop table CLEANUPQUEUE",
                                     "drop sequence GEN_CLEANUPQUEUE_CQ_ID"};

TEST_F(CleanupQueueTest, AStoreOlderThanTheQueueIsCleanedWholeOnceItIsSeeded) {
  Commit();
  for (const char* drop : kQueueObjects) {
    ExecSql(Sql(), drop);
    Commit();
  }
  // Written with nothing watching: an orphan line below, between and far above the sales, a sold product
  // without a line, a sale short of its total and one without payment.
  TwoSales();
  Line(3010, 5, 2010, "1");
  Line(3011, 1500, 2011, "1");
  Line(3012, 900000, 2012, "1");
  ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (7000, 1, 'Cola')");
  ExecSql(Sql(), "update OPENTABEL set TOTAL = 33 where OPENTABLEID = 1001");
  ExecSql(Sql(), "delete from PAYMENT where OPENTABLEID = 1002");
  Commit();
  EXPECT_TRUE(EnsureCleanupQueue(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureCleanupQueue(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  Cleanup();
  const QStringList cleaned{"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                            "line 3003 sale 1002 sold 2003 5.00",  "balance 1001 3.00",
                            "sold 2001",                           "sold 2002",
                            "sold 2003",                           "paid 1001 30.00 Card",
                            "paid 1002 5.00 Cash"};
  EXPECT_EQ(Store(), cleaned);
  EXPECT_EQ(Queued(), 0);
  // The triggers came with it.
  ExecSql(Sql(), "delete from OPENTABEL where OPENTABLEID = 1002");
  Commit();
  Cleanup();
  EXPECT_EQ(Store(), (QStringList{"line 3001 sale 1001 sold 2001 20.00", "line 3002 sale 1001 sold 2002 10.00",
                                  "balance 1001 3.00", "sold 2001", "sold 2002", "paid 1001 30.00 Card",
                                  "paid 1002 5.00 Cash"}));
}

// ---- two tills on one server ----

class CleanupQueueServerTest : public CleanupQueueTest {
protected:
  void SetUp() override {
    CleanupQueueTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(CleanupQueueServerTest, AnInvoiceDeletedWhileAnotherTillSavesASaleLosesOnlyItsOwnLines) {
  // The other till's transaction is older than the sales, so the clean-up looks at each of them twice.
  TFDConnection other("cleanup_other_till");
  other.Database = Server->ServerPath(DbPath);
  other.Open();
  TFDTransaction saving(other);
  saving.StartTransaction();
  TwoSales();
  Cleanup();
  // The other till writes its sale's lines before the header, and has not committed yet.
  ExecSql(other.Db(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (2600, 1, 'Cola')");
  ExecSql(other.Db(), "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values "
                      "(3600, 1600, 2600, 1, 8)");
  // This till deletes invoice 1001 and cleans up meanwhile.
  ExecSql(Sql(), "delete from PAYMENT where OPENTABLEID = 1001");
  ExecSql(Sql(), "delete from OPENTABEL where OPENTABLEID = 1001");
  Commit();
  Cleanup();
  ExecSql(other.Db(), "insert into OPENTABEL (OPENTABLEID, COMMENT, TOTAL, DISCOUNTED, INVDATESTAMP, OPENTABLEDATE, "
                      "USERID) values (1600, 'closed', 8, 0, '2026-03-19 12:05:00', '2026-03-19', 7)");
  ExecSql(other.Db(), "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (4600, 1600, 8, 'Card')");
  saving.Commit();
  const QStringList after{"line 3003 sale 1002 sold 2003 5.00", "line 3600 sale 1600 sold 2600 8.00", "sold 2003",
                          "sold 2600", "paid 1002 5.00 Card", "paid 1600 8.00 Card"};
  EXPECT_EQ(Store(), after);
  // The other till's sale was queued when it committed: the next run probes it and keeps it.
  EXPECT_GT(Queued(), 0);
  Cleanup();
  EXPECT_EQ(Store(), after);
  EXPECT_EQ(Queued(), 0);
  other.Close();
}

}  // namespace
