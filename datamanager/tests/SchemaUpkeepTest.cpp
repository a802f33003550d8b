// The upkeep steps after the release scripts: the index step and the repair of sales without a user, each
// safe to run again.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/SchemaUpkeep.h"
#include "datamanager/SupplierNameOrder.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

class SchemaUpkeepTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  QVariant Scalar(const QString& sql) {
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), sql);
    return q.next() ? q.value(0) : QVariant();
  }
};

TEST_F(SchemaUpkeepTest, NewStoreRunsTheStepsAgainWithoutAChange) {
  QStringList said;
  EXPECT_EQ(ApplyUpkeepSteps(Db->QueltoDBConnection, Db->MainTransaction,
                             [&said](int, int, const QString& text) { said << text; }),
            QString());
  EXPECT_EQ(said, (QStringList{"index step: done", "repair: 0 sales without a user given the lowest user",
                               "keys: 0 key generators made", "fiscal queue: done",
                               "kitchen outbox: done", "sync job columns: done", "cash-up flag columns: done",
                               "loyalty totals: done", "clean-up queue: done",
                               "supplier name order: done", "product codes: done",
                               "book-out item codes: done"}));
}

TEST_F(SchemaUpkeepTest, AStoreWithoutTheFiscalQueueGetsItOnce) {
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "drop table FISCALQUEUE");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "drop sequence GEN_FISCALQUEUE_FQ_ID");
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureFiscalQueue(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureFiscalQueue(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into FISCALQUEUE (FQ_ID, FQ_AUTHORITY, FQ_KIND, FQ_SOURCE, FQ_DOCUMENT) "
                 "values (next value for GEN_FISCALQUEUE_FQ_ID, 'ZRA', 'SubmitSale', 5, '{}')");
  EXPECT_EQ(Scalar("select FQ_STATE || ' ' || FQ_ATTEMPTS from FISCALQUEUE").toString(), "waiting 0");
  Db->MainTransaction.Commit();
}

// A store older than the suppliers' name order gets it once, the keys of the links it holds filled from
// their products' names, and its triggers keep them after that.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheSupplierNameOrderGetsItOnceWithItsLinksKeys) {
  for (const char* ddl : {"drop trigger RELATEDSUPPP_NAMEKEY", "drop trigger PRODUCT_SUPPLIERNAMEKEY",
                          "drop index I_RELATEDSUPPP_NAMEKEY", "alter table RELATEDSUPPP drop RS_NAMEKEY"}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), ddl);
    Db->MainTransaction.Commit();
  }
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (40, 'Old Supplier')");
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (900, 'Old Stock')");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 900, 40)");
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureSupplierNameOrder(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureSupplierNameOrder(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_EQ(Scalar("select RS_NAMEKEY from RELATEDSUPPP where PRODUCTID = 900").toString(), "old stock");
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'Renamed' where PRODUCTID = 900");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 900, 40)");
  EXPECT_EQ(Scalar("select count(*) from RELATEDSUPPP where PRODUCTID = 900 and RS_NAMEKEY = 'renamed'").toInt(), 2);
  Db->MainTransaction.Commit();
}

TEST_F(SchemaUpkeepTest, AStoreWithoutTheSyncJobColumnsGetsThemOnce) {
  for (const char* column : {"VSL_PVID", "VSL_BP_SYSTEMID", "VSL_FILENAME", "VSL_WH_SYNCID", "VSL_WH_ID"}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), QString("alter table VOSK_SYNC_LOG drop %1").arg(column));
    Db->MainTransaction.Commit();
  }
  EXPECT_EQ(EnsureSyncJobColumns(Db->QueltoDBConnection, Db->MainTransaction), 5);
  EXPECT_EQ(EnsureSyncJobColumns(Db->QueltoDBConnection, Db->MainTransaction), 0);
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into VOSK_SYNC_LOG (VSL_ID, VSL_PVID, VSL_BP_SYSTEMID, VSL_FILENAME, VSL_WH_SYNCID, VSL_WH_ID) "
                 "values (-1, 12, '10005', '/srv/queue/a.zip', 'WH-1', 3)");
  EXPECT_EQ(Scalar("select VSL_PVID || ' ' || VSL_BP_SYSTEMID || ' ' || VSL_FILENAME || ' ' || VSL_WH_SYNCID || ' ' || "
                   "VSL_WH_ID from VOSK_SYNC_LOG where VSL_PVID = 12").toString(),
            "12 10005 /srv/queue/a.zip WH-1 3");
  Db->MainTransaction.Commit();
}

TEST_F(SchemaUpkeepTest, SalesWithoutAUserGetTheLowestUserOnce) {
  Db->MainTransaction.StartTransaction();
  for (int id : {30, 31}) ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME) values (?, 'U')", {id});
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT) values (1, 0, 'open')");
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, USERID, COMMENT) values (2, 0, 'closed')");
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, USERID, COMMENT) values (3, 31, 'closed')");
  Db->MainTransaction.Commit();
  const int lowest = Scalar("select min(USERID) from USERS").toInt();
  Db->MainTransaction.Commit();
  EXPECT_EQ(RepairSalesWithoutUser(Db->QueltoDBConnection, Db->MainTransaction), 2);
  EXPECT_EQ(Scalar("select USERID from OPENTABLETEMP where OPENTABLEID = 1").toInt(), lowest);
  EXPECT_EQ(Scalar("select USERID from OPENTABEL where OPENTABLEID = 3").toInt(), 31);
  Db->MainTransaction.Commit();
  EXPECT_EQ(RepairSalesWithoutUser(Db->QueltoDBConnection, Db->MainTransaction), 0);
}

}  // namespace
