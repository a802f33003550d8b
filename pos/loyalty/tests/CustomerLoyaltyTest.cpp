// The customer loyalty screen's store work on a real store database: the client look-up, adding and
// saving clients, the naming rule, the purchase history of both periods and renaming a sold product.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/loyalty/CustomerLoyalty.h"
#include "pos/loyalty/tests/LoyaltyFixture.h"

namespace {

using loyaltytest::LoyaltyTest;


// Each row runs ApplyNamingRule on what was typed (entry) and what the client already has
// (stored), so most rows leave stored empty to act as a new client. The fallbacks take over one by
// one as entry boxes stay blank: cell, e-mail, card, then the time.
TEST(NamingRuleTest, NamesAndCompanyFromTheBoxes) {
  // The last row's want is built from this moment: 7 March, 14:08:25 gives 0307140825, that is
  // month, day, hour, minute and second without the year. Changing the date or time here means
  // changing that string too.
  const QDateTime at(QDate(2026, 3, 7), QTime(14, 8, 25));
  const struct {
    const char* why;
    loyalty::RClientEntry entry;
    loyalty::RNames stored;
    // Passed on as the last argument. The same entry "smith" leaves Company empty with false and
    // gives SMITH with true.
    bool companyFromName;
    loyalty::RNames want;
  } cases[] = {
      {"two words", {.Name = " john  smith "}, {}, false, {"JOHN", "SMITH", ""}},
      {"one word is the last name", {.Name = "smith"}, {}, false, {"", "SMITH", ""}},
      {"the save button gives a blank company the name", {.Name = "smith"}, {}, true, {"", "SMITH", "SMITH"}},
      {"an unchanged name leaves names and company", {.Name = "John Smith"}, {"JOHN", "SMITH", "ACME"}, true,
       {"JOHN", "SMITH", "ACME"}},
      {"a changed name keeps a company", {.Name = "Jane Doe"}, {"JOHN", "SMITH", "ACME"}, true, {"JANE", "DOE", "ACME"}},
      {"no name: the first 20 characters of the cell", {.Cell = "0821234567890123456789 "}, {}, false, {"", "", "08212345678901234567"}},
      {"no name: the e-mail", {.Email = "ann@example.com"}, {}, false, {"", "", "ANN@EXAMPLE.COM"}},
      {"no name: the card", {.Card = "1234"}, {}, false, {"", "", "Loyalty Client: 1234"}},
      {"nothing but the time", {}, {}, false, {"", "", "Loyalty Client: 0307140825"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const loyalty::RNames n = loyalty::ApplyNamingRule(c.entry, c.stored, at, c.companyFromName);
    EXPECT_EQ(n.FirstName, c.want.FirstName);
    EXPECT_EQ(n.LastName, c.want.LastName);
    EXPECT_EQ(n.Company, c.want.Company);
  }
}

TEST_F(LoyaltyTest, TheLookUpTriesCellCardAndEmailInTurnAndAnIdOverridesThem) {
  // Ann and Bob differ in each look-up value, so a search that mixes two of them shows which value
  // was tried first.
  const int ann = Client("Ann", "Bee", "0821234567", "ann@example.com");
  const int bob = Client("Bob", "Cee", "0831111111", "bob@example.com", "CARD-77");
  // Carl has nothing but a card of five digits. That is below the CellLower of 9 set by the
  // fixture, so typing 12345 as a cell number can find him only by way of the card.
  const int carl = Client("", "", "", "", "12345");
  Commit();
  promotions::TComboArray NoRules;
  const struct {
    const char* why;
    // The fields are id, cell, e-mail and card, in that order; -1 stands for no id. The row with
    // Bob's id and Ann's cell number must still give Bob.
    loyalty::RClientSearch search;
    int want;
  } cases[] = {
      {"the cell number wins over another client's e-mail", {-1, "0821234567", "bob@example.com", ""}, ann},
      {"a card number", {-1, "", "", "CARD-77"}, bob},
      {"a number that is no cell is tried as a card", {-1, "12345", "", ""}, carl},
      {"an e-mail in any case", {-1, "", "BOB@Example.com", ""}, bob},
      {"an id overrides the other look-ups", {bob, "0821234567", "", ""}, bob},
      {"nobody", {-1, "0899999999", "", ""}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const loyalty::RClientFound r = loyalty::SearchStoreClient(c.search, NoRules);
    EXPECT_EQ(r.ClientID, c.want);
    // Checks both directions at once: a found client must not carry kNoInfoFound, and the search
    // for nobody, which expects id 0, must carry it.
    EXPECT_EQ(r.Info == loyalty::kNoInfoFound, c.want == 0);
  }
  // The fifth field, left out in the table above, is set here, and the result is then checked for
  // name, card, price category and the text for the operator. PriceCat 2 is the value that
  // Client() writes into each row.
  loyalty::RClientSearch detail{-1, "0831111111", "", "", true};
  const loyalty::RClientFound r = loyalty::SearchStoreClient(detail, NoRules);
  EXPECT_EQ(r.Name, "Bob Cee");
  EXPECT_EQ(r.Card, "CARD-77");
  EXPECT_EQ(r.PriceCat, 2);
  EXPECT_EQ(r.Info, "Found Client \r\n Bob Cee\r\n ");
}

TEST_F(LoyaltyTest, ANewClientGetsItsCashOnDeliveryAccountAndTheDefaultsInOneUnit) {
  // Gives the store a price category of 3 beforehand, so that the 3 read from the new client below
  // can be traced to YOURINFO. Committing it keeps the setting apart from the unit that inserts
  // the client.
  ExecSql(Sql(), "update YOURINFO set CLIENTPRICECAT = 3 where YOURKEY = 1");
  Commit();
  loyalty::RClientEntry e{.GUID = "{ABC}", .Name = "", .Cell = "", .Email = "x@example.com", .Card = "ID-1"};
  int id = 0;
  // The lambda writes the new key into id by reference; the queries below need it, so they must
  // stay after RunUnit.
  loyalty::RunUnit([&](const QSqlDatabase& db) { id = loyalty::InsertClient(db, e, entrytest::kCasey, platform::Clock::Now()); },
                   "test");
  const QSqlRecord c = Row("select GUID, PRICECAT, TEL, COMPANY, APPLYLOYALTY, USERID from CLIENTDETAILS where CLIENTID = ?", {id});
  EXPECT_EQ(c.value(0).toString(), "{ABC}");
  EXPECT_EQ(c.value(1).toInt(), 3);
  EXPECT_EQ(c.value(2).toString(), "021");  // no cell and no telephone
  // Name and cell are blank, so the naming rule falls through to the e-mail in capitals. The card
  // ID-1 is filled in as well, which shows that the e-mail comes before the card.
  EXPECT_EQ(c.value(3).toString(), "X@EXAMPLE.COM");
  EXPECT_TRUE(c.value(4).toBool());
  EXPECT_EQ(c.value(5).toInt(), entrytest::kCasey);
  // The account row is not inserted by the test: InsertClient has to write it along with the
  // client.
  const QSqlRecord a = Row("select ACCOUNTTYPE, STATUS, ACCOUNTBALANCE, CHARGEVAT from CLIENTACCOUNTS where CLIENTID = ?", {id});
  EXPECT_EQ(a.value(0).toString(), "COD");
  EXPECT_EQ(a.value(1).toString(), "Active");
  EXPECT_EQ(a.value(2).toDouble(), 0);
  EXPECT_TRUE(a.value(3).toBool());
}

TEST_F(LoyaltyTest, AFailedSaveLeavesNoHalfClientBehind) {
  loyalty::RClientEntry e{.Name = "Ann Bee", .Cell = "0821234567"};
  EXPECT_THROW(loyalty::RunUnit(
                   [&](const QSqlDatabase& db) {
                     loyalty::InsertClient(db, e, 1, platform::Clock::Now());
                     // Fails on purpose after InsertClient has done its work inside the same unit.
                     // RunUnit must undo that work and report the database error as ELoyaltyWrite.
                     ExecSql(db, "update NO_SUCH_TABLE set X = 1");
                   },
                   "test"),
               loyalty::ELoyaltyWrite);
  // Both tables are counted, because a client without an account would be as much a half save as
  // an account without a client.
  EXPECT_EQ(Value("select count(*) from CLIENTDETAILS").toInt(), 0);
  EXPECT_EQ(Value("select count(*) from CLIENTACCOUNTS").toInt(), 0);
}

TEST_F(LoyaltyTest, TheHistoryKeepsTheNewestLinesOfEachPeriod) {
  const int ann = Client("Ann", "Bee", "0821234567");
  const int bob = Client("Bob", "Cee", "0831111111");
  const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
  // Stored oldest first, so that only ordering before the cut keeps the newest.
  for (int i = 4; i >= 0; --i) Sale(ann, 104 - i, true, base.addDays(10 - i), QString("Old %1").arg(i));
  // Together with the loop above this gives Ann five old sales and four current ones, each one
  // more than a limit of 3 lets through. The smaller the number in the item name, the newer the
  // sale: New 0 is at day 40 and New 3 at day 37.
  for (int i = 3; i >= 0; --i) Sale(ann, 203 - i, false, base.addDays(40 - i), QString("New %1").arg(i));
  // Newer than all of Ann's sales, so it would head the list if the history were not narrowed to
  // the client.
  Sale(bob, 300, false, base.addDays(50), "Someone else's");
  Commit();
  const QList<QVariantList> rows = loyalty::ClientHistory(Sql(), ann, 3);
  QStringList items;
  for (const QVariantList& r : rows) items << r.at(4).toString();
  // The limit of 3 counts per period, not overall: six lines come back, the current period first,
  // and Old 3, Old 4 and New 3 are cut.
  EXPECT_EQ(items, (QStringList{"New 0", "New 1", "New 2", "Old 0", "Old 1", "Old 2"}));
}

TEST_F(LoyaltyTest, RenamingASoldProductChangesBothPeriodsAndStampsBothHeaders) {
  const int ann = Client("Ann", "Bee", "0821234567");
  const QDateTime then(QDate(2026, 1, 1), QTime(9, 0));
  Sale(ann, 7, true, then, "Bread");
  // A line with another key, 1007, in the current period. It has to keep the name Milk, which
  // shows that the update goes by key and does not touch its neighbours.
  Sale(ann, 7 + 1000, false, then, "Milk");
  // The same key in both periods: a sale that the cash-up has not moved yet.
  ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME) values (7, 'Bread')");
  // The header that goes with the second copy of key 7, needed so that the stamp in the current
  // period has a row to land on.
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (7, 'closed')");
  Commit();
  const QDateTime now(QDate(2026, 2, 2), QTime(10, 0));
  // Both ids are 7, because Sale() uses one number for the header and for the product row.
  loyalty::RunUnit([&](const QSqlDatabase& db) { loyalty::RenameSoldProduct(db, 7, 7, "Rye Bread", now); }, "test");
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLD where PRODUCTSSOLDID = 7").toString(), "Rye Bread");
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 7").toString(), "Rye Bread");
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 1007").toString(), "Milk");
  EXPECT_EQ(Value("select LASTUPDATE from OPENTABEL where OPENTABLEID = 7").toDateTime(), now);
  EXPECT_EQ(Value("select LASTUPDATE from OPENTABLETEMP where OPENTABLEID = 7").toDateTime(), now);
}

// ---- tills on one server ----

class LoyaltyThroughServerTest : public LoyaltyTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(LoyaltyThroughServerTest, ALostServerIsAClearMessageAndTheNextSaveWorks) {
  // The test kills and restarts its server, so it starts one of its own rather than disturb a
  // shared one.
  testsupport::PrivateFirebird server;
  // The connection is closed before its path changes, then opened again on the private server.
  // Client() writes straight away, hence the new transaction.
  Db->QueltoDBConnection.Close();
  Db->QueltoDBConnection.Database = server.ServerPath(DbPath);
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  const int ann = Client("Ann", "Bee", "0821234567");
  // Ann has to be on disk before the server dies, or the note after the restart would have no
  // client. Commit() also opens the next transaction, so the till loses its server with one
  // running.
  Commit();
  server.Kill();
  try {
    loyalty::RunUnit([&](const QSqlDatabase& db) { loyalty::InsertNote(db, ann, "Likes rye", platform::Clock::Now()); },
                     "test");
    // Reached only when RunUnit returns without throwing.
    ADD_FAILURE() << "a note without a server";
  } catch (const loyalty::ELoyaltyWrite& e) {
    EXPECT_TRUE(e.Message().contains("lost")) << e.Message().toStdString();
  }
  server.Restart();
  // Nothing in the test reopens the connection after the restart; RunUnit has to get it back by
  // itself.
  loyalty::RunUnit([&](const QSqlDatabase& db) { loyalty::InsertNote(db, ann, "Likes rye", platform::Clock::Now()); },
                   "test");
  // One note, not two: the attempt that failed left nothing behind.
  EXPECT_EQ(loyalty::ClientNotes(Sql(), ann).size(), 1);
}

}  // namespace
