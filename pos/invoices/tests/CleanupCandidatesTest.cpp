// The invoice clean-ups read the candidates the store keeps for them: after every kind of change to the
// permanent sales they take away exactly what a walk of every header, payment and sold line finds, before
// and after a clean-up that committed, and on a store older than the candidates once the upkeep made them.
#include <gtest/gtest.h>

#include <functional>

#include "datamanager/CleanupCandidates.h"
#include "pos/invoices/tests/CleanupFinds.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace {

using namespace invoicetest;

// Changes the permanent sales step by step and after each step compares the rows the clean-ups
// remove with those a full walk finds. The clean-ups are rolled back after each comparison while
// the changes stay, so the expected clones build up from step to step; one step keeps its clean-up
// on purpose. The second test drops the triggers and the candidates table, writes sales without
// them and has EnsureCleanupCandidates build the candidates from what is there.
class CleanupCandidatesTest : public InvoiceTest {
protected:
  // What both ways find now, the clean-ups rolled back.
  void ExpectTheCleanUpsFindWhatAWalkFinds(const QList<int>& clones) {
    // Committed first, so that the rollback below undoes the clean-ups alone and the step's change
    // stays for the next step.
    Commit();
    // The walk has to come before the clean-ups, which delete the very rows it looks for.
    const RCleanupFinds walked = FullWalk(Store());
    // Only the clones have a written-out expectation; balancing lines are checked just by
    // comparing the two ways.
    EXPECT_EQ(walked.Headers, clones) << "the change did not leave the clones it was meant to";
    const RCleanupFinds found = RunCleanUps(Store());
    Db->MainTransaction.Rollback();
    // Leaves a transaction open for the statements of the next step.
    Db->MainTransaction.StartTransaction();
    EXPECT_EQ(found, walked);
  }
  QSqlDatabase Store() { return BackOfficeTest::Sql(); }
  int Key(const QString& sql) { return Scalar(sql).toInt(); }
  void Misc(int id, int sale) {
    Sql("insert into MISALLANIOUS (MISID, OPENTABLEID, PRODUCTNAME, AMOUNT) values (?, ?, 'Service', 9)", {id, sale});
  }
  void Weighed(int id, int sale) {
    Sql("insert into BEANSSOLD (BEANSID, OPENTABLEID, PRODUCTID, TOTAL) values (?, ?, 500, 9)", {id, sale});
  }
  // Writes the header alone, so the sale is a clone until a payment or a sold, miscellaneous or
  // weighed line joins it.
  void Permanent(int id) { Sale({id, "closed", "9"}); }
};

TEST_F(CleanupCandidatesTest, TheCleanUpsFindWhatAWalkOfTheSalesFindsAfterEveryChange) {
  const struct {
    const char* step;
    std::function<void()> change;
    QList<int> clones;
  } steps[] = {
      {"the fixture's sales", [] {}, {103}},
      {"sales moved whole into the permanent tables, one of each kind",
       [&] {
         // Each sale gets its own commit, so header and contents arrive in one transaction. 110 to
         // 114 each hold at least one row; 115 stays empty and is the only new clone beside 103.
         Permanent(110);
         Line(110, 500, "Coca-Cola 330ml", 1, "9");
         Payment(110, "Cash", "9");
         Commit();
         Permanent(111);
         Line(111, 500, "Coca-Cola 330ml", 1, "9");
         Commit();
         Permanent(112);
         Misc(9001, 112);
         Commit();
         Permanent(113);
         Weighed(9001, 113);
         Commit();
         Permanent(114);
         Payment(114, "Cash", "9");
         Commit();
         Permanent(115);
       },
       {103, 115}},
      {"a header whose payment comes in a later transaction",
       [&] {
         // Committed empty, 116 is a clone for a moment; the later payment must take it out again,
         // so the expected list does not grow.
         Permanent(116);
         Commit();
         Payment(116, "Cash", "9");
       },
       {103, 115}},
      {"the payments taken off a sale that keeps its line and off a sale of payments only",
       [&] { Sql("delete from PAYMENT where OPENTABLEID in (101, 114)"); }, {103, 114, 115}},
      {"a sale's only line moved to another sale",
       [&] { Sql("update SOLDLINKS set OPENTABLEID = 110 where OPENTABLEID = 111"); }, {103, 111, 114, 115}},
      {"a sale's only payment moved to another sale",
       [&] { Sql("update PAYMENT set OPENTABLEID = 101 where OPENTABLEID = 102"); }, {102, 103, 111, 114, 115}},
      {"a header renumbered away from its payment",
       [&] { Sql("update OPENTABEL set OPENTABLEID = 120 where OPENTABLEID = 116"); }, {102, 103, 111, 114, 115, 120}},
      {"the miscellaneous line deleted and the weighed line taken off its sale",
       [&] {
         // These were the only rows of 112 and 113. A deleted row and one whose sale number
         // becomes null must both leave the header empty.
         Sql("delete from MISALLANIOUS where OPENTABLEID = 112");
         Sql("update BEANSSOLD set OPENTABLEID = null where OPENTABLEID = 113");
       },
       {102, 103, 111, 112, 113, 114, 115, 120}},
      {"a clone deleted", [&] { Sql("delete from OPENTABEL where OPENTABLEID = 115"); },
       {102, 103, 111, 112, 113, 114, 120}},
      {"balancing lines written, products renamed to the name and away from it, a line pointed at one",
       [&] {
         // The name counts in any letter case. These changes empty no header and fill no clone, so
         // the clones stay as in the step before and only the balancing lines differ.
         Line(101, 0, "Balance Invoice", 1, "5");
         Line(110, 0, "BALANCE INVOICE", 1, "-3");
         Line(205, 0, "Balance Invoice", 1, "7");  // the current period's: neither looks at it
         Line(110, 0, "Balance invoice", 1, "2");
         Sql("update PRODUCTSSOLD set PRODUCTNAME = 'balance invoice' where PRODUCTNAME = 'COLA'");
         Sql("update PRODUCTSSOLD set PRODUCTNAME = 'Tip' where PRODUCTNAME = 'BALANCE INVOICE'");
         const int balancing = Key("select min(PRODUCTSSOLDID) from PRODUCTSSOLD where PRODUCTNAME = 'Balance invoice'");
         // Renamed away and straight back, the product must still count as balancing at the end.
         Sql("update PRODUCTSSOLD set PRODUCTNAME = 'Rounding' where PRODUCTSSOLDID = ?", {balancing});
         Sql("update PRODUCTSSOLD set PRODUCTNAME = 'Balance invoice' where PRODUCTSSOLDID = ?", {balancing});
         const int other = Key("select min(PSLINKID) from SOLDLINKS where OPENTABLEID = 110");
         // Here the line changes and not the product: an existing line of 110 becomes a balancing
         // one by pointing at another product row.
         Sql("update SOLDLINKS set PRODUCTSSOLDID = (select min(PRODUCTSSOLDID) from PRODUCTSSOLD where PRODUCTNAME = "
             "'Balance Invoice') where PSLINKID = ?",
             {other});
       },
       {102, 103, 111, 112, 113, 114, 120}},
      {"a sale's rows written and rolled back to a savepoint",
       [&] {
         // The rollback takes the line away but keeps the header, so 130 ends as a clone. 131
         // loses its first payment the same way but gets a second one, so it does not.
         Permanent(130);
         Sql("savepoint LINE");
         Line(130, 500, "Coca-Cola 330ml", 1, "9");
         Sql("rollback to savepoint LINE");
         Permanent(131);
         Sql("savepoint PAID");
         Payment(131, "Cash", "9");
         Sql("rollback to savepoint PAID");
         Payment(131, "Cash", "9");
         // Both deletes are undone, so 110 keeps its payment and lines and must not turn up as a
         // clone.
         Sql("savepoint GONE");
         Sql("delete from PAYMENT where OPENTABLEID = 110");
         Sql("delete from SOLDLINKS where OPENTABLEID = 110");
         Sql("rollback to savepoint GONE");
       },
       {102, 103, 111, 112, 113, 114, 120, 130}},
      {"the clean-ups committed",
       [&] {
         // The clean-ups run in the transaction after this commit, and the commit that opens the
         // comparison makes them permanent. The next run must then find no clones.
         Commit();
         RunCleanUps(Store());
       },
       {}},
      {"after the clean-up: a kept sale loses its rows, a clone's number comes again, a balancing product gets a line",
       [&] {
         Sql("delete from PAYMENT where OPENTABLEID = 110");
         Sql("delete from SOLDLINKS where OPENTABLEID = 110");
         // The number is free again because the committed clean-up deleted the old 103; the new
         // header is empty and must be found like the first.
         Permanent(103);
         // Adds a link and no product, so the line can only be found through a balancing product
         // row that is already there.
         Sql("insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) select 9001, 131, "
             "min(PRODUCTSSOLDID), 1, 1 from PRODUCTSSOLD where PRODUCTNAME = 'Balance Invoice'");
       },
       {103, 110}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // The steps share one store and build on each other, so they cannot be reordered or run
    // singly: 111, for example, is a clone only once its line has moved to 110.
    s.change();
    ExpectTheCleanUpsFindWhatAWalkFinds(s.clones);
  }
}

TEST_F(CleanupCandidatesTest, AStoreWithSalesGetsItsCandidatesFromThemOnce) {
  // A store of before the candidates.
  for (const char* drop : {"drop trigger CC_OPENTABEL_AIU", "drop trigger CC_SOLDLINKS_AIUD",
                           "drop trigger CC_MISALLANIOUS_AIUD", "drop trigger CC_BEANSSOLD_AIUD",
                           "drop trigger CC_PAYMENT_AIUD", "drop trigger CC_PRODUCTSSOLD_AIU",
                           "drop table CLEANUPCANDIDATES"}) {
    Sql(drop);
    Commit();
  }
  // Written after the triggers were dropped, so these sales have to be picked up from the tables.
  // 140 is empty, while 141 has a sold line and 142 a miscellaneous one, which leaves 103 and 140
  // as the clones.
  Permanent(140);
  Permanent(141);
  Line(141, 500, "Coca-Cola 330ml", 1, "9");
  Permanent(142);
  Misc(9002, 142);
  Line(101, 0, "Balance Invoice", 1, "5");
  // Ends the transaction before it is handed to EnsureCleanupCandidates; a new one is started
  // after both calls.
  Db->MainTransaction.Commit();
  EXPECT_TRUE(EnsureCleanupCandidates(Db->QueltoDBConnection, Db->MainTransaction));
  // The second call must report that there was nothing left to make.
  EXPECT_FALSE(EnsureCleanupCandidates(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  ExpectTheCleanUpsFindWhatAWalkFinds({103, 140});
  // And kept from then on.
  Sql("delete from SOLDLINKS where OPENTABLEID = 141");
  // 141 and 142 have now each lost their only row, so both join the clones, which shows that
  // changes are followed again after the rebuild.
  Sql("delete from MISALLANIOUS where OPENTABLEID = 142");
  ExpectTheCleanUpsFindWhatAWalkFinds({103, 140, 141, 142});
}

}  // namespace
