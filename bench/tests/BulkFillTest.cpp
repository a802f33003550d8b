// A bulk fill leaves the store as the same rows written one by one through the triggers would: the same
// kept totals, the same indexes and triggers active, the same write mode.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

// Two copies of the same store get identical made-up sales, one by plain inserts with its triggers
// firing, the other inside BulkFill. Each query of kKept then runs on both, and the results are
// compared as text, so a difference in a kept sum, an index, a trigger or the write mode fails the
// test with the query that shows it. The comparison is repeated after a few later writes. A second
// test fills nothing: it asks Plan which indexes and triggers it would pick for two tables and
// checks that choice against the catalog.
const QStringList kTables{"OPENTABEL",    "PRODUCTSSOLD",     "SOLDLINKS",     "OPENTABLETEMP", "PRODUCTSSOLDTEMP",
                          "SOLDLINKSTEMP", "CLIENTTRANS",     "TRANSACT",      "CLIENTPAYMENT", "PAYMENT"};

// Sales of both periods, some of clients, with loyalty vouchers and discounts, credits, empty headers and
// balance invoices; cash-book rows and client payments.
const char* const kSales = R"SQL(execute block (n integer = ?) as
declare s integer = 1;
declare l integer;
declare line integer;
declare stamp timestamp;
declare state varchar(10);
declare descr varchar(60);
declare pname varchar(60);
begin
  while (s <= n) do begin
    stamp = dateadd(mod(:s, 40) day to timestamp '2026-02-10 08:00');
    stamp = dateadd(mod(:s * 37, 600) minute to :stamp);
    state = iif(mod(:s, 7) = 0, 'credit', iif(mod(:s, 11) = 0, 'open', 'closed'));
    if (mod(:s, 2) = 0) then
      insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
      values (:s, cast(:stamp as date), :stamp, :state, 1, 10 * mod(:s, 9) + 3, 1.5, iif(mod(:s, 5) = 0, 2, 0));
    else
      insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
      values (:s, cast(:stamp as date), :stamp, :state, 1, 10 * mod(:s, 9) + 3, 1.5, 0);
    if (mod(:s, 3) > 0) then
      insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS)
      values (:s, mod(:s, 5) + 1, :s, iif(:state = 'credit', 'credit', 'debit'));
    l = 0;
    while (mod(:s, 13) > 0 and l < mod(:s, 4) + 1) do begin
      line = :s * 10 + l;
      descr = iif(mod(:line, 9) = 0, 'Loyalty Voucher', iif(mod(:line, 17) = 0, 'Loyalty Discount', 'Product ' || mod(:line, 6)));
      pname = iif(mod(:line, 23) = 0, 'Balance Invoice', iif(mod(:line, 19) = 0, null, 'Name ' || mod(:line, 4)));
      if (mod(:s, 2) = 0) then begin
        insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
        values (:line, mod(:line, 6) + 1, :pname, :descr, 'CAT', 'yes', 'no', 0, 'unit');
        insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE, WEIGHT)
        values (:line, :s, :line, mod(:line, 3) + 1, 4.25 * (mod(:line, 5) + 1), 3.7, 2, :state, 1, cast(:stamp as date), mod(:line, 2) * 0.5);
      end else begin
        insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
        values (:line, mod(:line, 6) + 1, :pname, :descr, 'CAT', 'yes', 'no', 0, 'unit');
        insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE, WEIGHT)
        values (:line, :s, :line, mod(:line, 3) + 1, 4.25 * (mod(:line, 5) + 1), 3.7, 2, :state, 1, cast(:stamp as date), mod(:line, 2) * 0.5);
      end
      l = l + 1;
    end
    if (mod(:s, 2) = 0 and mod(:s, 6) = 0) then
      insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL) values (:s, :s, 5);
    if (mod(:s, 4) = 0) then
      insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, EXPENSECATID, PAYMENT)
      values (:s, cast(:stamp as date), 7.5 * mod(:s, 3), 0.9, mod(:s, 3) + 1, iif(mod(:s, 8) = 0, 'yes', 'no'));
    if (mod(:s, 8) = 0) then
      insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, DATERECEIVED, DOWNDATE, CREDITACC)
      values (:s, mod(:s, 5) + 1, :s, 6, 1, 0.5, cast(:stamp as date), cast(:stamp as date), iif(mod(:s, 16) = 0, 'yes', 'no'));
    s = s + 1;
  end
end)SQL";

// Each kept table as its rows summed per key (slots and fold rows differ between the two ways, the sums
// may not).
const char* const kKept[] = {
    "select BM_KIND, BM_DAY, BM_MONTH, BM_CAT, BM_WAY, sum(BM_TOTAL), sum(BM_VAT) from BOOKMONTHS where BM_KIND > 0 "
    "group by 1, 2, 3, 4, 5 having sum(BM_TOTAL) <> 0 or sum(BM_VAT) <> 0 order by 1, 2, 3, 4, 5",
    "select FS_PRODUCTID, FS_DAY, FS_HOUR, sum(FS_QTY), sum(FS_LINES) from FORECASTSOLD group by 1, 2, 3 "
    "having sum(FS_QTY) <> 0 or sum(FS_LINES) <> 0 order by 1, 2, 3",
    "select LT_CLIENTID, LT_PRODUCTID, LT_PRODUCTNAME, LT_NONAME, sum(LT_QTY), sum(LT_WEIGHT), sum(LT_LINES) from "
    "LOYALTYTOTALS group by 1, 2, 3, 4 having sum(LT_LINES) <> 0 order by 1, 2, 3, 4",
    "select LB_CLIENTID, max(LB_SINCE) from LOYALTYBOUND group by 1 order by 1",
    "select CS_CLIENTID, CS_WHOLE, CS_DAY, CS_KIND, CS_NAME, sum(CS_TOTAL), sum(CS_QTY), sum(CS_LINES) from CLIENTSPEND "
    "group by 1, 2, 3, 4, 5 having sum(CS_TOTAL) <> 0 or sum(CS_QTY) <> 0 or sum(CS_LINES) <> 0 order by 1, 2, 3, 4, 5",
    "select distinct CC_KIND, CC_ID from CLEANUPCANDIDATES order by 1, 2",
    "select RDB$INDEX_NAME, coalesce(RDB$INDEX_INACTIVE, 0) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
    "order by 1",
    "select RDB$TRIGGER_NAME, coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
    "order by 1",
    "select MON$FORCED_WRITES from MON$DATABASE",
};

// Each result row becomes one string with its columns joined by "|", so two stores compare as
// plain lists. That works only because the kKept queries are ordered; without an order equal
// contents could come back in different sequences.
QStringList Rows(TFDConnection& db, const char* sql) {
  TFDTransaction t(db);
  t.StartTransaction();
  QStringList out;
  QSqlQuery q = ExecSql(db.Db(), sql);
  while (q.next()) {
    QStringList row;
    // Trimming drops the blanks that pad the catalog's fixed-length names. A null reads as an
    // empty string here, so null and '' look the same in the comparison.
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString().trimmed();
    out << row.join("|");
  }
  // The cursor is released before the commit, so no open result set hangs on the transaction that
  // is ending.
  q.finish();
  t.Commit();
  return out;
}

// Writes sales 1 to the given number in one transaction. The block derives every value from the
// sale number with mod, without random numbers or the clock, so two calls on fresh copies write
// the same rows. Sale 4, for example, is even and goes to OPENTABEL, dated 14 February 2026 10:28,
// with one line numbered 40. Sale 26 gets a header but no lines, because 26 is a multiple of 13.
void Fill(TdmDBConnection& db, int sales) {
  db.MainTransaction.StartTransaction();
  // The number of sales is bound to the block's parameter n, and its loop runs while s <= n. Line
  // ids are s * 10 + l with l at most 3, so they never collide between sales.
  ExecSql(db.QueltoDBConnection.Db(), kSales, {sales});
  db.MainTransaction.Commit();
}

// One way of running the comparison: how both stores are reached, and what BulkFill is told to do
// with the indexes.
struct RCase {
  bool server;
  benchstore::TFillIndexes indexes;
};

class BulkFillTest : public ::testing::TestWithParam<RCase> {};

TEST_P(BulkFillTest, LeavesTheKeptTotalsIndexesAndWriteModeOfARowByRowFill) {
  const bool server = GetParam().server;
  QTemporaryDir dir;
  // Makes a fresh store file in the temporary folder and returns its open connection.
  auto open = [&](const QString& file, const char* name) {
    const QString path = dir.path() + "/" + file;
    auto db = benchstore::OpenIndexedCopy(path, name);
    // The copy is made through a direct path first; for the server case the connection is closed,
    // pointed at the same file through the loopback server and opened again.
    if (server) {
      db->QueltoDBConnection.Close();
      db->QueltoDBConnection.Database = testsupport::LoopbackFirebird::Instance().ServerPath(path);
      db->QueltoDBConnection.Open();
    }
    return db;
  };
  auto plain = open("plain.fdb", "bulkfill_plain"), bulk = open("bulk.fdb", "bulkfill_bulk");
  // 300 is enough for every branch of the block to be taken several times, the rarest line texts
  // included.
  const int sales = 300;
  Fill(*plain, sales);
  // The same Fill runs as the callback, so whatever differs afterwards comes from the wrapper and
  // not from the data.
  benchstore::BulkFill(bulk->QueltoDBConnection, kTables, [&] { Fill(*bulk, sales); }, GetParam().indexes);

  for (const char* sql : kKept) {
    const QStringList want = Rows(plain->QueltoDBConnection, sql), got = Rows(bulk->QueltoDBConnection, sql);
    // Two empty results would be equal and prove nothing, so each query must return rows from the
    // plain store first.
    EXPECT_FALSE(want.isEmpty()) << sql;
    EXPECT_EQ(want.join("\n").toStdString(), got.join("\n").toStdString()) << sql;
  }
  // The triggers work on after the fill: one more sale changes both stores alike.
  for (auto* db : {plain.get(), bulk.get()}) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), "delete from SOLDLINKS where OPENTABLEID = 4");
    // Sale 8 was written as 'closed', so this is a real change of state to 'credit' for a sale
    // that has a client and a line.
    ExecSql(db->QueltoDBConnection.Db(), "update OPENTABEL set COMMENT = 'credit' where OPENTABLEID = 8");
    db->MainTransaction.Commit();
  }
  // The index, trigger and write mode queries run again too, not just the sums.
  for (const char* sql : kKept)
    EXPECT_EQ(Rows(plain->QueltoDBConnection, sql).join("\n").toStdString(),
              Rows(bulk->QueltoDBConnection, sql).join("\n").toStdString())
        << sql;
  // Both connections close while the temporary folder still exists; it is deleted when dir goes
  // out of scope.
  for (auto* db : {plain.get(), bulk.get()}) db->QueltoDBConnection.Close();
}

INSTANTIATE_TEST_SUITE_P(EmbeddedAndServer, BulkFillTest,
                         ::testing::Values(RCase{false, benchstore::TFillIndexes::Kept},
                                           RCase{false, benchstore::TFillIndexes::Rebuilt},
                                           RCase{true, benchstore::TFillIndexes::Rebuilt}),
                         [](const auto& info) {
                           // Builds the suffix of the test name, such as "EmbeddedIndexesKept". It
                           // must differ for each case and hold only letters and digits.
                           return std::string(info.param.server ? "Server" : "Embedded") +
                                  (info.param.indexes == benchstore::TFillIndexes::Kept ? "IndexesKept" : "IndexesRebuilt");
                         });

// A trigger left on that reads its own table keeps that table's indexes active (else the fill would read
// the table whole for every row), while another filled table's plain indexes go inactive for the fill.
TEST(BulkFillPlan, KeepsTheIndexesOfTablesThatTriggersLeftOnRead) {
  QTemporaryDir dir;
  auto db = benchstore::OpenIndexedCopy(dir.path() + "/plan.fdb", "bulkfill_plan");
  TFDConnection& c = db->QueltoDBConnection;
  // The plan and the catalog reads share this one transaction, which is committed before the
  // checks because they use only the lists in memory.
  TFDTransaction t(c);
  t.StartTransaction();
  const auto plan = benchstore::bulkfill::Plan(c.Db(), {"BARCODE", "SOLDLINKS"});
  const QStringList barcode = benchstore::bulkfill::Column(
      c.Db(), "select RDB$INDEX_NAME from RDB$INDICES where RDB$RELATION_NAME = 'BARCODE'");
  // Indexes that back a constraint are left out of this list, since only the plain ones are
  // expected in the plan.
  const QStringList soldlinks = benchstore::bulkfill::Column(
      c.Db(), "select RDB$INDEX_NAME from RDB$INDICES i where RDB$RELATION_NAME = 'SOLDLINKS' and not exists (select 1 "
              "from RDB$RELATION_CONSTRAINTS r where r.RDB$INDEX_NAME = i.RDB$INDEX_NAME)");
  t.Commit();
  for (const QString& index : barcode) EXPECT_FALSE(plan.indexes.contains(index)) << index.toStdString();
  // Without this the loop below would pass on an empty list without checking anything.
  ASSERT_FALSE(soldlinks.isEmpty());
  for (const QString& index : soldlinks) EXPECT_TRUE(plan.indexes.contains(index)) << index.toStdString();
  // The triggers in the plan are those to be turned off; the two expected to be absent stay on
  // during the fill.
  EXPECT_TRUE(plan.triggers.contains("CS_SOLDLINKS_AIUD"));
  EXPECT_FALSE(plan.triggers.contains("CLEANUPQUEUE_SOLDLINKS"));
  EXPECT_FALSE(plan.triggers.contains("BARCODE_PRODUCTCODES"));
  c.Close();
}

}  // namespace
