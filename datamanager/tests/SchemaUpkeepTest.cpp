// The upkeep steps after the release scripts: the index step and the repair of sales without a user, each
// safe to run again.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/BooksUpkeep.h"
#include "datamanager/InvoiceLinesUpkeep.h"
#include "datamanager/SchemaUpkeep.h"
#include "datamanager/SupplierNameOrder.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// Takes a store database back to an earlier shape, runs one upkeep step on it, and checks what the
// step reports and what the store then holds. Most tests drop or delete something, commit, call
// the step twice and expect work from the first call and none from the second. The tests, the
// steps and the read-backs share one connection and its main transaction. Scalar opens that
// transaction and leaves it open, so a test commits after reading before it hands the transaction
// to the next step.
class SchemaUpkeepTest : public testsupport::StoreDbTest {
protected:
  // QSqlDatabase is a handle, so the copy returned here works on the same connection, and
  // statements run through it belong to the transaction the test has started.
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Reads the first column of the first row. Without a row the result is an invalid QVariant,
  // which toInt() turns into 0 and toString() into an empty text, so a missing row and a stored 0
  // look alike to a caller that converts at once.
  QVariant Scalar(const QString& sql) {
    // Starts the transaction itself so that a test can read straight after a commit. Some tests
    // have already started one when they call this, so the helper relies on a second start being
    // accepted.
    Db->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(Sql(), sql);
    return q.next() ? q.value(0) : QVariant();
  }
};

// A store that needs nothing still reports each step. The test pins the progress texts as well as
// the result, so a step that finds work in a new store shows up as a changed count.
TEST_F(SchemaUpkeepTest, NewStoreRunsTheStepsAgainWithoutAChange) {
  QStringList said;
  // Only the text of a progress report is kept; the two numbers before it are ignored. The
  // returned text is expected to be empty.
  EXPECT_EQ(ApplyUpkeepSteps(Db->QueltoDBConnection, Db->MainTransaction,
                             [&said](int, int, const QString& text) { said << text; }),
            QString());
  // The comparison covers wording and order, so a step added to ApplyUpkeepSteps, moved or renamed
  // needs the same change here. The zeros in the repair and key lines show that those steps ran
  // and found nothing to do.
  EXPECT_EQ(said, (QStringList{"index step: done", "repair: 0 sales without a user given the lowest user",
                               "keys: 0 key generators made", "fiscal queue: done",
                               "kitchen outbox: done", "sync job columns: done", "cash-up flag columns: done",
                               "staff payment columns: done", "loyalty totals: done", "client spend totals: done",
                               "book month totals: done", "forecast totals: done", "stock turns: done", "clean-up queue: done",
                               "clean-up candidates: done",
                               "supplier name order: done", "product codes: done",
                               "book-out item codes: done", "open locked months: done",
                               "petty-cash reconciliation: done", "bank batch lines: done",
                               "exchange import keys: done", "posted invoice lines: done", "transfer table: done",
                               "sale line procedure: done"}));
}

// The till's new-line procedure is made once, and again when the sale tables' columns it copies change:
// one made for the old width would cut a longer description short.
TEST_F(SchemaUpkeepTest, TheSaleLineProcedureFollowsTheColumnsItCopies) {
  // Firebird carries out a schema change at commit, so the drop is committed before the step looks
  // for the procedure.
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "drop procedure SALE_NEW_LINE");
  Db->MainTransaction.Commit();
  // The first call finds no procedure and makes it; the second finds one that fits the columns and
  // reports false.
  EXPECT_TRUE(EnsureSaleLineProcedure(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureSaleLineProcedure(Db->QueltoDBConnection, Db->MainTransaction));
  // Follows the parameter to the field definition behind it in Firebird's system tables.
  // RDB$CHARACTER_LENGTH counts characters, not bytes, so the result can be compared directly with
  // the number in varchar(n).
  const QString widthOfInput =
      "select f.RDB$CHARACTER_LENGTH from RDB$PROCEDURE_PARAMETERS p join RDB$FIELDS f on f.RDB$FIELD_NAME = "
      "p.RDB$FIELD_SOURCE where p.RDB$PROCEDURE_NAME = 'SALE_NEW_LINE' and p.RDB$PARAMETER_NAME = 'P_INVDESCRIPTION'";
  Db->MainTransaction.StartTransaction();
  const int before = Scalar(widthOfInput).toInt();
  // The new width is taken from the width found, so the test does not depend on the schema's
  // present number: a width of 100 would become 150. The number is put into the text because a
  // schema statement takes no bound parameters.
  ExecSql(Sql(), QString("alter table PRODUCTSSOLDTEMP alter column INVDESCRIPTION type varchar(%1)").arg(before + 50));
  Db->MainTransaction.Commit();
  // The procedure exists this time, so true can only come from the step noticing that a column it
  // copies has changed.
  EXPECT_TRUE(EnsureSaleLineProcedure(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  // Shows that the remade procedure really takes the longer text; the true above would not prove
  // that by itself.
  EXPECT_EQ(Scalar(widthOfInput).toInt(), before + 50);
  Db->MainTransaction.Commit();
  EXPECT_FALSE(EnsureSaleLineProcedure(Db->QueltoDBConnection, Db->MainTransaction));
}

// Both the table and its sequence are removed, and the insert at the end needs both, so a step
// that restored only one of them would fail here.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheFiscalQueueGetsItOnce) {
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "drop table FISCALQUEUE");
  Db->MainTransaction.Commit();
  // The table goes first, in a transaction of its own. Dropping a table takes its triggers with
  // it, so nothing in the table can still refer to the sequence when that is dropped.
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "drop sequence GEN_FISCALQUEUE_FQ_ID");
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureFiscalQueue(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureFiscalQueue(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  // FQ_STATE and FQ_ATTEMPTS are left out on purpose: the next check reads what the rebuilt table
  // fills in for them.
  ExecSql(Sql(), "insert into FISCALQUEUE (FQ_ID, FQ_AUTHORITY, FQ_KIND, FQ_SOURCE, FQ_DOCUMENT) "
                 "values (next value for GEN_FISCALQUEUE_FQ_ID, 'ZRA', 'SubmitSale', 5, '{}')");
  // Joining a null with || gives null in SQL, so a column left unfilled would turn the whole text
  // empty and fail the comparison.
  EXPECT_EQ(Scalar("select FQ_STATE || ' ' || FQ_ATTEMPTS from FISCALQUEUE").toString(), "waiting 0");
  Db->MainTransaction.Commit();
}

// A store older than the stock turns gets them once, a slot for each turn, and a run stopped before the
// sequence (which marks the step done) is made again whole.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheStockTurnsGetsThemOnce) {
  // Leaves the shape of a run that stopped halfway: slots up to 3 are there, the later ones and
  // the sequence are not. The step has to add the missing slots without adding the kept ones a
  // second time.
  for (const char* ddl : {"drop sequence GEN_STOCKTURN", "delete from STOCKTURN where ST_SLOT > 3"}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), ddl);
    Db->MainTransaction.Commit();
  }
  EXPECT_TRUE(EnsureStockTurns(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureStockTurns(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  // The three figures together show a full set. If there were 8 slots, the text would be "8 0 7";
  // a missing slot lowers the count, and a slot out of range moves the lowest or highest number.
  EXPECT_EQ(Scalar("select count(*) || ' ' || min(ST_SLOT) || ' ' || max(ST_SLOT) from STOCKTURN").toString(),
            QString("%1 0 %2").arg(kStockTurnSlots).arg(kStockTurnSlots - 1));
  // gen_id adds the step and returns the new value, so 1 means that the sequence is new and
  // nothing has drawn from it.
  EXPECT_EQ(Scalar("select gen_id(GEN_STOCKTURN, 1) from RDB$DATABASE").toInt(), 1);
  Db->MainTransaction.Commit();
}

// A store older than the suppliers' name order gets it once, the keys of the links it holds filled from
// their products' names, and its triggers keep them after that.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheSupplierNameOrderGetsItOnceWithItsLinksKeys) {
  // The order matters: the triggers and the index depend on RS_NAMEKEY, and Firebird refuses to
  // drop a column while something depends on it. Each drop is committed before the next one runs.
  for (const char* ddl : {"drop trigger RELATEDSUPPP_NAMEKEY", "drop trigger PRODUCT_SUPPLIERNAMEKEY",
                          "drop index I_RELATEDSUPPP_NAMEKEY", "alter table RELATEDSUPPP drop RS_NAMEKEY"}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), ddl);
    Db->MainTransaction.Commit();
  }
  Db->MainTransaction.StartTransaction();
  // The link is stored while the key column does not exist, so its key can only come from the step
  // filling in old rows. The -1 asks the key trigger for a new link number.
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (40, 'Old Supplier')");
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME) values (900, 'Old Stock')");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 900, 40)");
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureSupplierNameOrder(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureSupplierNameOrder(Db->QueltoDBConnection, Db->MainTransaction));
  // The key is the product name in lower case: "Old Stock" becomes "old stock". Scalar's
  // transaction stays open for the two changes below.
  EXPECT_EQ(Scalar("select RS_NAMEKEY from RELATEDSUPPP where PRODUCTID = 900").toString(), "old stock");
  // Tests the two triggers separately: renaming the product must change the key of the link
  // already there, and the new link must get its key on insert.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = 'Renamed' where PRODUCTID = 900");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 900, 40)");
  // Both links have to carry "renamed". With only one of the triggers working, the count would be
  // 1.
  EXPECT_EQ(Scalar("select count(*) from RELATEDSUPPP where PRODUCTID = 900 and RS_NAMEKEY = 'renamed'").toInt(), 2);
  Db->MainTransaction.Commit();
}

// The step counts the columns it adds, so five dropped columns give 5, and 0 when they are all
// present.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheSyncJobColumnsGetsThemOnce) {
  for (const char* column : {"VSL_PVID", "VSL_BP_SYSTEMID", "VSL_FILENAME", "VSL_WH_SYNCID", "VSL_WH_ID"}) {
    Db->MainTransaction.StartTransaction();
    // A column name cannot be bound as a parameter, so it is put into the text. The names come
    // from the fixed list above.
    ExecSql(Sql(), QString("alter table VOSK_SYNC_LOG drop %1").arg(column));
    Db->MainTransaction.Commit();
  }
  EXPECT_EQ(EnsureSyncJobColumns(Db->QueltoDBConnection, Db->MainTransaction), 5);
  EXPECT_EQ(EnsureSyncJobColumns(Db->QueltoDBConnection, Db->MainTransaction), 0);
  Db->MainTransaction.StartTransaction();
  // Writes a value of its own to each of the five new columns, so that the check below would
  // notice two of them swapped.
  ExecSql(Sql(), "insert into VOSK_SYNC_LOG (VSL_ID, VSL_PVID, VSL_BP_SYSTEMID, VSL_FILENAME, VSL_WH_SYNCID, VSL_WH_ID) "
                 "values (-1, 12, '10005', '/srv/queue/a.zip', 'WH-1', 3)");
  // The values are joined into one text, which turns null as soon as one of them is null; a column
  // that lost its value therefore fails the comparison too.
  EXPECT_EQ(Scalar("select VSL_PVID || ' ' || VSL_BP_SYSTEMID || ' ' || VSL_FILENAME || ' ' || VSL_WH_SYNCID || ' ' || "
                   "VSL_WH_ID from VOSK_SYNC_LOG where VSL_PVID = 12").toString(),
            "12 10005 /srv/queue/a.zip WH-1 3");
  Db->MainTransaction.Commit();
}

// The same pattern for a single column: the step reports 1 when it adds TRANSACTID, then 0, and a
// payment can store its link afterwards.
TEST_F(SchemaUpkeepTest, AStoreWithoutTheStaffPaymentsCashBookLinkGetsItOnce) {
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "alter table PAYED drop TRANSACTID");
  Db->MainTransaction.Commit();
  EXPECT_EQ(EnsureStaffPaymentColumns(Db->QueltoDBConnection, Db->MainTransaction), 1);
  EXPECT_EQ(EnsureStaffPaymentColumns(Db->QueltoDBConnection, Db->MainTransaction), 0);
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "insert into PAYED (USERID, PAYDATE, AMOUNT, TRANSACTID) values (1, current_timestamp, 10, 77)");
  EXPECT_EQ(Scalar("select TRANSACTID from PAYED where USERID = 1").toInt(), 77);
  Db->MainTransaction.Commit();
}

// Both the table of the current period and the permanent one hold a sale with user 0, so the
// repair has to cover both to report 2. A third sale with a real user must keep it.
TEST_F(SchemaUpkeepTest, SalesWithoutAUserGetTheLowestUserOnce) {
  Db->MainTransaction.StartTransaction();
  // Two users are added so that 31 is certainly not the lowest number: a repair that overwrote the
  // third sale as well would be seen.
  for (int id : {30, 31}) ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME) values (?, 'U')", {id});
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, USERID, COMMENT) values (1, 0, 'open')");
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, USERID, COMMENT) values (2, 0, 'closed')");
  ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, USERID, COMMENT) values (3, 31, 'closed')");
  Db->MainTransaction.Commit();
  // The lowest user is read from the store, not assumed to be 30, since a new store already has
  // users of its own.
  const int lowest = Scalar("select min(USERID) from USERS").toInt();
  Db->MainTransaction.Commit();
  // One sale in OPENTABLETEMP and one in OPENTABEL make 2.
  EXPECT_EQ(RepairSalesWithoutUser(Db->QueltoDBConnection, Db->MainTransaction), 2);
  EXPECT_EQ(Scalar("select USERID from OPENTABLETEMP where OPENTABLEID = 1").toInt(), lowest);
  EXPECT_EQ(Scalar("select USERID from OPENTABEL where OPENTABLEID = 3").toInt(), 31);
  Db->MainTransaction.Commit();
  // The repaired sales no longer have user 0, so the second run finds none.
  EXPECT_EQ(RepairSalesWithoutUser(Db->QueltoDBConnection, Db->MainTransaction), 0);
}

// The right to open locked months arrives with the users who may edit the program options, once: a store
// in which somebody holds it already is left as it is.
TEST_F(SchemaUpkeepTest, TheRightToOpenLockedMonthsGoesOnceToWhoMayEditTheOptions) {
  // Clearing right 89 for everybody gives the store the shape of one that never had it. Before
  // that, the check makes sure a new store grants it to user 1.
  Db->MainTransaction.StartTransaction();
  EXPECT_GT(Scalar("select count(*) from ACCESS where ACCESSNUMBER = 89 and USERID = 1").toInt(), 0)
      << "a new store's administrator holds it";
  ExecSql(Sql(), "delete from ACCESS where ACCESSNUMBER = 89");
  for (int id : {50, 51}) ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME) values (?, 'U')", {id});
  // User 50 gets right 22 and so qualifies; user 51 holds another right only and must be passed
  // over.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (50, 22)");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (51, 6)");
  Db->MainTransaction.Commit();
  EXPECT_EQ(EnsureOpenLockedMonthsRight(Db->QueltoDBConnection, Db->MainTransaction), 2);  // 1 and 50
  // The inner query sorts the users because list() joins the rows in the order it receives them;
  // without the sort, "50,1" would be possible.
  EXPECT_EQ(Scalar("select list(USERID, ',') from (select USERID from ACCESS where ACCESSNUMBER = 89 "
                   "order by USERID)").toString(),
            "1,50");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // User 50 still holds right 22 but loses 89, while user 1 keeps it. One remaining holder is
  // enough for the step to do nothing, so a right taken away by hand is not given back at the next
  // upgrade.
  ExecSql(Sql(), "delete from ACCESS where ACCESSNUMBER = 89 and USERID = 50");
  Db->MainTransaction.Commit();
  EXPECT_EQ(EnsureOpenLockedMonthsRight(Db->QueltoDBConnection, Db->MainTransaction), 0);
  EXPECT_EQ(Scalar("select count(*) from ACCESS where ACCESSNUMBER = 89").toInt(), 1);
  Db->MainTransaction.Commit();
}

// Openings and adjustments an older reconciliation kept on the petty cash's movement rows move to its own
// rows of the month, unless that month has one already; the movements stay where they are.
TEST_F(SchemaUpkeepTest, ThePettyCashsReconciliationFiguresLeaveItsMovementRows) {
  // The three "pett" rows are the three outcomes: March has figures and no row of its own yet,
  // April has only zeros, and May has an opening while a "pcomp" row for May exists.
  Db->MainTransaction.StartTransaction();
  // Writes one reconciliation row for 2025 and account 1 with the given opening, upward adjustment
  // and closing; the downward adjustment is 0. MONTH and YEAR are quoted because they are also SQL
  // keywords.
  const auto row = [this](const char* type, int month, const char* open, const char* up, const char* closing) {
    ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, OPENBALANCE, ADJUP, ADJDOWN, "
                   "CLOSINGBALANCE) values (gen_id(GEN_BANKRECON_BANKRECON, 1), ?, ?, 2025, 1, ?, ?, 0, ?)",
            {QString(type), month, QString(open), QString(up), QString(closing)});
  };
  row("pett", 3, "100", "10", "-50");
  row("pett", 4, "0", "0", "20");
  row("pett", 5, "70", "0", "5");
  row("pcomp", 5, "60", "0", "0");
  row("bank", 3, "300", "0", "15");
  Db->MainTransaction.Commit();
  // Only March makes a new row, hence 1. April has nothing to move, and May already has its row.
  EXPECT_EQ(SeparatePettyReconciliation(Db->QueltoDBConnection, Db->MainTransaction), 1);
  // Shows the rows of one type as month:opening/up/closing, so March reads "3:100/10/0". The
  // coalesce calls matter: a single null figure would make its row's text null, and list() would
  // leave that row out.
  const auto rows = [this](const char* type) {
    return Scalar(QString("select list(R, ' ') from (select \"MONTH\" || ':' || cast(coalesce(OPENBALANCE, 0) as "
                          "integer) || '/' || cast(coalesce(ADJUP, 0) as integer) || '/' || "
                          "cast(coalesce(CLOSINGBALANCE, 0) as integer) as R from BANKRECON where TYPE = '%1' "
                          "order by \"MONTH\")")
                      .arg(type))
        .toString();
  };
  // The closing figures stay, while the openings and adjustments are now 0, in May too, although
  // its 70 was not carried over.
  EXPECT_EQ(rows("pett"), "3:0/0/-50 4:0/0/20 5:0/0/5");
  // March takes its 100 and 10 from the movement row with a closing of 0, and May keeps its own
  // 60.
  EXPECT_EQ(rows("pcomp"), "3:100/10/0 5:60/0/0");
  EXPECT_EQ(rows("bank"), "3:300/0/15") << "the bank's own reconciliation never used these rows";
  Db->MainTransaction.Commit();
  // With the openings and adjustments gone from the movement rows, a second run has nothing left
  // to separate.
  EXPECT_EQ(SeparatePettyReconciliation(Db->QueltoDBConnection, Db->MainTransaction), 0);
}

// A store of an earlier release: its captured lines were posted then but carry UPLOAD false. They are
// marked posted once, so that "Upload invoice" books none of them again; a line without a product, and
// lines stored after the upgrade, are left for it.
TEST_F(SchemaUpkeepTest, CapturedLinesOfAnEarlierReleaseAreMarkedPostedOnce) {
  // Stores one captured line. The flag is passed as a QVariant so that a line can also have null
  // in UPLOAD, which a bool could not express.
  const auto line = [this](int id, int product, const QVariant& upload) {
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, QUANTITY, STATUS, UPLOAD) values "
                   "(?, ?, 'Line', 5, 'pending', ?)",
            {id, product, upload});
  };
  Db->MainTransaction.StartTransaction();
  // Clearing the comment on the column makes the step due again: the call below then returns a
  // count, while a later one returns -1.
  ExecSql(Sql(), "comment on column GOODSRECIEVED.UPLOAD is null");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  line(1, 7, false);
  line(2, 8, QVariant());  // written before the column had a default
  line(3, 0, false);       // a delivery charge: nothing to post
  line(4, 9, true);
  Db->MainTransaction.Commit();
  EXPECT_EQ(MarkCapturedLinesPosted(Db->QueltoDBConnection, Db->MainTransaction), 2);
  const auto posted = [this] {
    return Scalar("select list(GOODSID || ':' || coalesce(UPLOAD, false), ' ') from (select GOODSID, UPLOAD from "
                  "GOODSRECIEVED order by GOODSID)")
        .toString();
  };
  EXPECT_EQ(posted(), "1:TRUE 2:TRUE 3:FALSE 4:TRUE");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  line(5, 7, false);  // stored after the upgrade, waiting for "Upload invoice"
  Db->MainTransaction.Commit();
  EXPECT_EQ(MarkCapturedLinesPosted(Db->QueltoDBConnection, Db->MainTransaction), -1);
  EXPECT_EQ(posted(), "1:TRUE 2:TRUE 3:FALSE 4:TRUE 5:FALSE");
  Db->MainTransaction.Commit();
}

}  // namespace
