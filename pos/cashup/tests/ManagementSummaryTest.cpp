// The management summary's client balance and stock figures on a store database: a client owes only what
// was not paid at the till, and a new store's stock figures agree with its one snapshot.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/cashup/ManagementSummary.h"
#include "pos/cashup/tests/CashupDay.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace cashupday;
using platform::Currency;

// Checks the figures ComputeManagementSummary returns by writing rows to a store database and
// computing the summary over them. SetUp opens a transaction and TearDown rolls it back, so sales,
// payments and snapshots written by one test don't reach the next. The rows have to go through the
// same connection the summary reads, which is why both use Sql(). Sales are stamped At(10), inside
// the At(0) to At(23) period that Summary() asks for.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

class ManagementSummaryTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    Db->MainTransaction.Rollback();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // A client sale (or credit note) with its payments.
  void ClientSale(int id, const char* comment, const char* total, std::initializer_list<std::pair<const char*, const char*>> paid) {
    AddSale(Sql(), {id, false, 1, comment, total, "0", "0", kAnn, At(10)});
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (?, 7, ?, 'debit')",
            {id, id});
    // Payment keys are built from the sale's key: sale 504 gets 5040 and 5041. They stay distinct
    // as long as a sale has no more than ten payments.
    int n = 0;
    for (const auto& [way, amount] : paid) AddPayment(Sql(), id * 10 + n++, {id, false, way, amount, "0"});
  }
  cashup::RManagementSummary Summary() { return cashup::ComputeManagementSummary(Sql(), At(0), At(23), {}); }
};

TEST_F(ManagementSummaryTest, ClientsOweOnlyWhatTheyDidNotPayAtTheTill) {
  // What is owed is the total less the payments made by other means than Account: 100.00 with
  // 40.00 in cash leaves 60.00. Credit notes follow the same sum with negative amounts, so -18.99
  // paid out as -18.99 leaves 0.
  const struct {
    const char* what;
    const char* comment;
    const char* total;
    std::initializer_list<std::pair<const char*, const char*>> paid;
    const char* owing;
  } cases[] = {
      {"paid in full in cash", "closed", "49.99", {{"Cash", "49.99"}}, "0"},
      {"paid by card", "closed", "22.00", {{"Credit Card", "22.00"}}, "0"},
      {"on account", "closed", "100.00", {{"Account", "100.00"}}, "100.00"},
      {"part cash, part account", "closed", "100.00", {{"Cash", "40.00"}, {"Account", "60.00"}}, "60.00"},
      {"an account sale not paid yet", "open", "30.00", {}, "30.00"},
      {"a credit note to the account", "credit", "-25.00", {{"Account", "-25.00"}}, "-25.00"},
      {"a credit note paid out in cash", "credit", "-18.99", {{"Cash", "-18.99"}}, "0"},
  };
  int id = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the client rows of the case before, whose balance would otherwise be added to this
    // one. The sales themselves stay, so each case takes a new id.
    ExecSql(Sql(), "delete from CLIENTTRANS");
    ClientSale(++id, c.comment, c.total, c.paid);
    EXPECT_EQ(Summary().ClientOwing, C(c.owing));
  }
}

TEST_F(ManagementSummaryTest, ANewStoresStockFiguresAgreeWithItsOneSnapshot) {
  // The store was made today: its only snapshot is today's, taken when the summary was opened.
  ExecSql(Sql(), "delete from STOCKHOLDING");
  ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, TOTALRETAIL, TOTALVALUE, GPPER, DATECAPTURED) values "
                 "(1, ?, 0, 0, 0, ?)",
          {M("26392.80"), At(12)});
  AddSale(Sql(), {601, false, 1, "closed", "18.99", "2.48", "0", kAnn, At(10)});
  AddLine(Sql(), {601, false, 6011, "Bread", "BAKERY", 1, 0, "18.99", "18.99", "14.70", "", kAnn});
  const cashup::RManagementSummary s = Summary();
  // The cost comes from the sale line's 14.70, not from the 18.99 the client paid.
  EXPECT_EQ(s.Cost, C("14.70"));
  EXPECT_EQ(s.ClosingHolding, C("26392.80"));
  EXPECT_EQ(s.CalculatedClosing, s.ClosingHolding);
  // With no earlier snapshot the opening stock is worked back from the closing one: 26392.80 +
  // 14.70 = 26407.50. Taking the cost off again gives the calculated closing, so the two closing
  // figures agree.
  EXPECT_EQ(s.OpeningStock, C("26407.50")) << "the holding before the day's cost of sales";
  EXPECT_EQ(s.StockHoldingBefore, s.OpeningStock) << "the stock holding box shows it too, not 0.00";
  EXPECT_FALSE(s.StockHoldingDate.isValid()) << "no snapshot date to name: the label stays \"Stock holding\"";

  // With a snapshot before the period the calculation stands as it is.
  ExecSql(Sql(), "insert into STOCKHOLDING (STHID, TOTALCOST, TOTALRETAIL, TOTALVALUE, GPPER, DATECAPTURED) values "
                 "(2, ?, 0, 0, 0, ?)",
          {M("26500.00"), At(12, 0, 9)});
  const cashup::RManagementSummary t = Summary();
  EXPECT_EQ(t.OpeningStock, C("26500.00"));
  EXPECT_EQ(t.StockHoldingBefore, C("26500.00"));
  // Now the calculation runs forward from the earlier snapshot: 26500.00 - 14.70 = 26485.30. It is
  // no longer made to match the 26392.80 counted today.
  EXPECT_EQ(t.CalculatedClosing, C("26485.30"));
}

}  // namespace
