// The index step: a new store carries the indexes the till's paths need, the step puts back a missing one
// without touching the others, and a store made before the till's indexes existed gets them with its version
// and data as they were.
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtSql/QSqlResult>
#include <gtest/gtest.h>
#include <ibase.h>

#include "datamanager/IndexStep.h"
#include "datamanager/SchemaUpkeep.h"
#include "datamanager/StoreDatabase.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StatementPlan.h"
#include "testsupport/StoreDb.h"

namespace {

class IndexStepTest : public testsupport::StoreDbTest {
protected:
  QStringList Present() {
    Db->MainTransaction.StartTransaction();
    QStringList names;
    for (const RSpeedIndex& index : SpeedIndexes()) {
      QSqlQuery q = ExecSql(Db->QueltoDBConnection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?",
                            {index.Name});
      if (q.next()) names << index.Name;
    }
    Db->MainTransaction.Commit();
    return names;
  }
};

TEST_F(IndexStepTest, NewStoreHasTheIndexesAndTheStepPutsBackAMissingOne) {
  const qsizetype all = qsizetype(SpeedIndexes().size());
  EXPECT_EQ(Present().size(), all);
  Db->MainTransaction.StartTransaction();
  ExecSql(Db->QueltoDBConnection.Db(), "drop index I_BARCODE_PID");
  Db->MainTransaction.Commit();
  EXPECT_EQ(Present().size(), all - 1);
  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_EQ(Present().size(), all);
  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());  // again: nothing to do
}

// A store made before the till's own indexes: the upkeep steps of an update add them, keep DBVERSION and
// every row, and a second run changes nothing.
TEST_F(IndexStepTest, OlderStoreGetsTheTillIndexesAndKeepsItsVersionAndData) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  const QStringList tillIndexes{"I_BARCODE_LOWER", "I_OPENTABEL_STATE_DAY", "I_OPENTABLETEMP_STATE_DAY",
                                "I_OPENTABLETEMP_STATE_USER", "I_MISALLANIOUS_OTID"};
  Db->MainTransaction.StartTransaction();
  for (const QString& index : tillIndexes) ExecSql(db, "drop index " + index);
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (7, 'Rye')");
  ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 7, 'Bar C', 'AbC-123')");
  ExecSql(db, "insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, COMMENT, USERID, TOTAL) "
              "values (1, date '2024-03-01', 'closed', 1, 12.5)");
  ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, COMMENT, USERID, TOTAL) "
              "values (2, date '2024-03-02', 'open', 1, 3)");
  ExecSql(db, "insert into MISALLANIOUS (MISID, OPENTABLEID) values (1, 2)");
  Db->MainTransaction.Commit();

  const auto snapshot = [&](const QString& sql) {
    Db->MainTransaction.StartTransaction();
    QStringList rows;
    QSqlQuery q = ExecSql(db, sql);
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      rows << cells.join('|');
    }
    q.finish();
    Db->MainTransaction.Commit();
    return rows;
  };
  const QString data = "select 'P', PRODUCTID, PRODUCTNAME from PRODUCT union all "
                       "select 'B', BARCODEID, BARCODE from BARCODE union all "
                       "select 'O', OPENTABLEID, COMMENT || TOTAL from OPENTABEL union all "
                       "select 'T', OPENTABLEID, COMMENT || TOTAL from OPENTABLETEMP union all "
                       "select 'M', MISID, OPENTABLEID from MISALLANIOUS";
  const QString indexes = "select trim(i.RDB$INDEX_NAME), trim(i.RDB$RELATION_NAME), coalesce(i.RDB$INDEX_INACTIVE, 0), "
                          "cast(i.RDB$EXPRESSION_SOURCE as varchar(200)), "
                          "(select list(trim(s.RDB$FIELD_NAME)) from RDB$INDEX_SEGMENTS s "
                          "where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME) "
                          "from RDB$INDICES i where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 order by 1";
  const QString version = "select DBVERSION from YOURINFO where YOURKEY = 1";
  const QStringList dataBefore = snapshot(data);
  const QStringList versionBefore = snapshot(version);
  ASSERT_EQ(dataBefore.size(), 5);
  EXPECT_EQ(versionBefore, QStringList{StoreDatabaseVersion()});
  for (const QString& index : tillIndexes) EXPECT_FALSE(Present().contains(index)) << index.toStdString();

  EXPECT_EQ(ApplyUpkeepSteps(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_EQ(Present().size(), qsizetype(SpeedIndexes().size()));
  const QStringList indexesAfter = snapshot(indexes);
  EXPECT_TRUE(indexesAfter.contains("I_BARCODE_LOWER|BARCODE|0|(LOWER(BARCODE))|")) << indexesAfter.join('\n').toStdString();
  EXPECT_TRUE(indexesAfter.contains("I_OPENTABEL_STATE_DAY|OPENTABEL|0||COMMENT,OPENTABLEDATE"));
  EXPECT_EQ(snapshot(version), versionBefore);
  EXPECT_EQ(snapshot(data), dataBefore);

  // Again, as at the end of every update run: nothing changes.
  EXPECT_EQ(ApplyUpkeepSteps(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_EQ(snapshot(indexes), indexesAfter);
  EXPECT_EQ(snapshot(version), versionBefore);
  EXPECT_EQ(snapshot(data), dataBefore);
}

// A store of the earlier shift key: the step drops it for the one that leaves out the first start's row of
// no length, so drawer 1's first shift, which starts where that row ends, can be stored.
TEST_F(IndexStepTest, EarlierShiftKeyIsReplacedAndTheFirstShiftAfterThePlaceholderIsStored) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "drop index I_FLOATINTILL_SHIFT_START");
  ExecSql(db, "create unique index I_FLOATINTILL_SHIFT on FLOATINTILL computed by "
              "(iif(STARTSHIFT is null, null, CREGNAMEID || ' ' || cast(STARTSHIFT as varchar(24))))");
  Db->MainTransaction.Commit();
  const QDateTime start(QDate(2026, 4, 2), QTime(8, 0));
  const auto insert = [&](int id, const QDateTime& end) {
    ExecSql(db, "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT) values (?, 1, ?, ?)",
            {id, start, end});
  };
  Db->MainTransaction.StartTransaction();
  insert(0, start);
  EXPECT_THROW(insert(1, start.addSecs(3600)), EDatabaseError) << "the earlier key refuses the first shift";
  Db->MainTransaction.Rollback();

  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_TRUE(Present().contains("I_FLOATINTILL_SHIFT_START"));
  Db->MainTransaction.StartTransaction();
  EXPECT_FALSE(ExecSql(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = 'I_FLOATINTILL_SHIFT'").next());
  insert(0, start);
  EXPECT_NO_THROW(insert(1, start.addSecs(3600)));
  EXPECT_THROW(insert(2, start.addSecs(7200)), EDatabaseError) << "a second shift from the same start is refused";
  Db->MainTransaction.Rollback();
}

// A store of the earlier sold-product and sale-header indexes: the step drops the product's key index for
// the one led by the product and its prices, and the header's copy of its primary key. A sale's new line
// then finds its shared product row through the prices too, and a product's history still reads through an
// index.
TEST_F(IndexStepTest, EarlierSoldProductAndHeaderKeyIndexesGiveWayToThePriceIndex) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "drop index I_PRODUCTSSOLDTEMP_PID_PRICE");
  ExecSql(db, "create index I_PRODUCTSSOLDTEMP_PID on PRODUCTSSOLDTEMP (PRODUCTID)");
  ExecSql(db, "create index I_OPENTABLETEMP_ID on OPENTABLETEMP (OPENTABLEID)");
  Db->MainTransaction.Commit();

  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_TRUE(Present().contains("I_PRODUCTSSOLDTEMP_PID_PRICE"));
  Db->MainTransaction.StartTransaction();
  for (const char* gone : {"I_PRODUCTSSOLDTEMP_PID", "I_OPENTABLETEMP_ID"})
    EXPECT_FALSE(ExecSql(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {gone}).next()) << gone;
  const struct {
    const char* Sql;
    const char* Plan;
  } cases[] = {
      // The shared-row look-up of a sale's new line.
      {"select first 1 PRODUCTSSOLDID from PRODUCTSSOLDTEMP where PRODUCTID = ? and RETAILPRICE = ? and "
       "COSTPRICE = ? and DISCOUNT is not distinct from ? and VATINC is not distinct from ? "
       "order by PRODUCTSSOLDID + 0",
       "INDEX (I_PRODUCTSSOLDTEMP_PID_PRICE)"},
      // One product's sold lines, whatever their prices.
      {"select S.PRODUCTSSOLDID from PRODUCTSSOLDTEMP S where S.PRODUCTID = ?", "INDEX (I_PRODUCTSSOLDTEMP_PID_PRICE)"},
      // A sale header by its number.
      {"select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", "INDEX (PK_OPENTABLETEMP)"},
  };
  for (const auto& c : cases) {
    const QString plan = testsupport::PlanOf(db, c.Sql);
    EXPECT_TRUE(plan.contains(c.Plan)) << c.Sql << "\n" << plan.toStdString();
  }
  Db->MainTransaction.Rollback();
}

// A store of the sold product's second key index and the header's stamp index: the step drops both, as
// every new sale wrote a page of each, and restores the header's date index where a store lost it. The
// reads they served still go through an index.
TEST_F(IndexStepTest, DuplicateSoldProductKeyAndStampIndexesAreDropped) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  const auto has = [&](const char* name) {
    return ExecSql(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {name}).next();
  };
  if (!has("I_PRODUCTSSOLDTEMP_PSID")) ExecSql(db, "create index I_PRODUCTSSOLDTEMP_PSID on PRODUCTSSOLDTEMP (PRODUCTSSOLDID)");
  if (!has("I_OPENTABLETEMP_DATEONLY")) ExecSql(db, "create index I_OPENTABLETEMP_DATEONLY on OPENTABLETEMP (INVDATESTAMP)");
  ExecSql(db, "drop index I_OPENTABLETEMP_DATE");
  Db->MainTransaction.Commit();

  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  Db->MainTransaction.StartTransaction();
  EXPECT_FALSE(has("I_PRODUCTSSOLDTEMP_PSID"));
  EXPECT_FALSE(has("I_OPENTABLETEMP_DATEONLY"));
  EXPECT_TRUE(has("I_OPENTABLETEMP_DATE"));
  const struct {
    const char* Sql;
    const char* Plan;
  } cases[] = {
      // A sold product row by its key.
      {"select PRODUCTID from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = ?", "INDEX (PK_PRODUCTSSOLDTEMP)"},
      // The current period's sales of a time range, in stamp order, and a sale sent again by its GUID and day.
      {"select OPENTABLEID from OPENTABLETEMP where INVDATESTAMP >= ? and INVDATESTAMP <= ?", "I_OPENTABLETEMP_DATE"},
      {"select OPENTABLEID from OPENTABLETEMP where INVDATESTAMP between ? and ? order by INVDATESTAMP",
       "ORDER I_OPENTABLETEMP_DATE"},
      {"select OPENTABLEID from OPENTABLETEMP where GUID = ? and INVDATESTAMP >= ?", "I_OPENTABLETEMP_DATE"},
  };
  for (const auto& c : cases) {
    const QString plan = testsupport::PlanOf(db, c.Sql);
    EXPECT_TRUE(plan.contains(c.Plan)) << c.Sql << "\n" << plan.toStdString();
  }
  Db->MainTransaction.Rollback();
}

// The rows a completed sale and a stock move write went into tables holding indexes that only repeated
// another: the step drops them, makes the payment's sale index where a store lost it, and the reads they
// served still go through an index.
TEST_F(IndexStepTest, IndexesRepeatingAnotherAreDroppedAndTheirReadsKeepAnIndex) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  const struct {
    const char* Name;
    const char* Create;
  } repeats[] = {
      {"I_TRACKQTYUPDATE_ID", "create index I_TRACKQTYUPDATE_ID on TRACKQTYUPDATE (TRACKQTYID)"},
      {"I_TRACKQTYUPDATE_STID", "create index I_TRACKQTYUPDATE_STID on TRACKQTYUPDATE (STOCKTAKEID)"},
      {"I_TRP_ID", "create index I_TRP_ID on TRACK_RECIPE (TRP_ID)"},
      {"I_TRACK_RECIPE_OTID", "create index I_TRACK_RECIPE_OTID on TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID)"},
      {"I_PAYMENTTEMP_TABLEID", "create index I_PAYMENTTEMP_TABLEID on PAYMENTTEMP (OPENTABLEID)"},
  };
  const auto has = [&](const char* name) {
    return ExecSql(db, "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {name}).next();
  };
  Db->MainTransaction.StartTransaction();
  for (const auto& r : repeats)
    if (!has(r.Name)) ExecSql(db, r.Create);
  if (has("I_PAYMENTTEMP_PAYID")) ExecSql(db, "drop index I_PAYMENTTEMP_PAYID");
  Db->MainTransaction.Commit();

  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  Db->MainTransaction.StartTransaction();
  for (const auto& r : repeats) EXPECT_FALSE(has(r.Name)) << r.Name;
  EXPECT_TRUE(has("I_PAYMENTTEMP_PAYID"));
  const struct {
    const char* Sql;
    const char* Plan;
  } cases[] = {
      {"select PRODUCTID from TRACKQTYUPDATE where TRACKQTYID = ?", "INDEX (PK_TRACKQTYUPDATE)"},
      {"select PRODUCTID from TRACKQTYUPDATE where STOCKTAKEID = ?", "I_TRACKQTYUPDATE_SHEET_PID"},
      {"select TRP_PRODUCTID from TRACK_RECIPE where TRP_ID = ?", "INDEX (PK_TRACK_RECIPE)"},
      {"select TRP_ID from TRACK_RECIPE where TRP_OPENTABLEID = ?", "I_TRP_OPENTABLEID"},
      {"select sum(TOTAL) from PAYMENTTEMP where OPENTABLEID = ?", "I_PAYMENTTEMP_PAYID"},
  };
  for (const auto& c : cases) {
    const QString plan = testsupport::PlanOf(db, c.Sql);
    EXPECT_TRUE(plan.contains(c.Plan)) << c.Sql << "\n" << plan.toStdString();
  }
  Db->MainTransaction.Rollback();
}

// A store whose counter rows already register one document twice cannot hold the unique key: the step
// says so, goes on with the others, and makes the key once the double row is gone.
TEST_F(IndexStepTest, AUniqueKeyThatStoredRowsBreakIsSkippedWithALogLine) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  Db->MainTransaction.StartTransaction();
  ExecSql(db, "drop index U_ZRA_COUNTER_TYPE_ID");
  ExecSql(db, "drop index I_BARCODE_PID");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  for (int i = 0; i < 2; ++i)
    ExecSql(db, "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE) values (-1, 5, 'sale')");
  Db->MainTransaction.Commit();

  QStringList said;
  EXPECT_EQ(ApplyUpkeepSteps(Db->QueltoDBConnection, Db->MainTransaction,
                             [&said](int, int, const QString& text) { said << text; }),
            QString());
  EXPECT_EQ(said.mid(0, 2), (QStringList{"index step: index U_ZRA_COUNTER_TYPE_ID not made: rows stored before it "
                                         "hold the same key twice",
                                         "index step: done"}));
  EXPECT_FALSE(Present().contains("U_ZRA_COUNTER_TYPE_ID"));
  EXPECT_TRUE(Present().contains("I_BARCODE_PID"));
  EXPECT_TRUE(Present().contains("I_CATEGORY_UPPER"));

  Db->MainTransaction.StartTransaction();
  ExecSql(db, "delete from ZRA_COUNTER where ZAC_ID = (select max(ZAC_ID) from ZRA_COUNTER)");
  Db->MainTransaction.Commit();
  EXPECT_EQ(ApplyIndexStep(Db->QueltoDBConnection, Db->MainTransaction), QString());
  EXPECT_TRUE(Present().contains("U_ZRA_COUNTER_TYPE_ID"));
  Db->MainTransaction.StartTransaction();
  EXPECT_THROW(ExecSql(db, "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE) values (-1, 5, 'sale')"),
               EDatabaseError);
  EXPECT_NO_THROW(ExecSql(db, "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE) values (-1, 5, 'po')"));
  Db->MainTransaction.Rollback();
}

}  // namespace
