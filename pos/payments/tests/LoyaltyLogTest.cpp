// The loyalty log: the common insert and the ElectroLine retry queue, on a real store database.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/payments/tests/PaymentsFixture.h"

using platform::Currency;

namespace {

// Writes rows to INT_LOYALTY, through the main form and through loyaltylog::Insert, and reads them
// back with SQL. The queue tests follow a pending "fail - retry" row: cards that cannot be sent
// are cancelled first, then the lowest remaining key is picked, and closing that row as complete
// or cancelled takes it out of the queue so that the next pick moves on. Each of these queue steps
// runs inside a RunWriteUnit of its own. The last test repeats the path with the store reached
// through a server.
class LoyaltyLogTest : public paymentstest::PaymentsTest {
protected:
  // A queued ElectroLine earning (as the tender leaves it), its key.
  int Queue(const QString& card, const QString& ref1 = "Earn Points", const QString& status = "pending",
            const QString& ref3 = "fail - retry") {
    // The default arguments describe a row that the queue accepts; a test changes one of them to
    // get a row that has to be passed over.
    loyaltylog::RRow r;
    r.TranType = "EL_EarnPoints";
    r.Status = status;
    r.OpentableID = 500;
    r.Created = platform::Clock::Now();
    r.CardType = "electronicline";
    r.CardNumber = r.CardGuid = card;
    r.Ref1 = ref1;
    r.Ref2 = "Earn Points";
    r.Ref3 = ref3;
    int id = 0;
    // The key leaves the unit through a captured reference, which works because id is read only
    // after RunWriteUnit has returned.
    RunWriteUnit([&](const QSqlDatabase& db) { id = loyaltylog::Insert(db, r); });
    return id;
  }
};

TEST_F(LoyaltyLogTest, InsertTakesTheKeyFromTheTriggerAndStoresBlankAmountsAsZero) {
  struct Case {
    const char* points;
    const char* balance;
    const char* storedPoints;
    const char* storedBalance;
  };
  // Blank texts are stored as 0, surrounding spaces are ignored, a comma is taken as the decimal
  // sign ("7,25" is 7.25) and a negative balance keeps its sign.
  const Case cases[] = {
      {"", "", "0", "0"},
      {"   ", " ", "0", "0"},
      {" 12.50 ", "3.05", "12.5", "3.05"},
      {"7,25", "-1.10", "7.25", "-1.1"},
  };
  // Fixed so that ILO_DATECREATED can be compared to the second.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12)));
  int last = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    MainForm->Insert_Loyalty_Log(42, "GUID-1", "electronicline", "el_redeem_voucher", "complete", "0821234567",
                                 "Ann", c.points, c.balance, "Voucher redeemed", "Voucher redeemed", "V-9");
    // The call hands back no key, so the new row is found as the highest one; the check against
    // last proves that a row was really added.
    const int id = Value("select max(ILO_ID) from INT_LOYALTY").toInt();
    EXPECT_GT(id, last);
    last = id;
    const QSqlRecord r = Row("select * from INT_LOYALTY where ILO_ID = ?", {id});
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_POINTS")), Currency::FromString(QString(c.storedPoints)));
    EXPECT_EQ(Currency::FromVariant(r.value("ILO_AVAILABLEBALANCE")), Currency::FromString(QString(c.storedBalance)));
    // The call has no argument for these columns. NULL is ruled out separately, so that it cannot
    // pass for a zero.
    for (const char* zero : {"ILO_LOADTHRESHOLD", "ILO_CHANGETHRESHOLD", "ILO_GIFTCARD", "ILO_CHANGEBANKED",
                             "ILO_DISCOUNTVOUCHER", "ILO_VOUCHER", "ILO_AVAILABLEBEFORE"}) {
      EXPECT_FALSE(r.value(zero).isNull()) << zero;
      EXPECT_EQ(Currency::FromVariant(r.value(zero)), Currency()) << zero;
    }
    EXPECT_EQ(r.value("ILO_OPENTABLEID").toInt(), 42);
    EXPECT_EQ(r.value("ILO_TRANTYPE").toString(), "el_redeem_voucher");
    EXPECT_EQ(r.value("ILO_STATUS").toString(), "complete");
    EXPECT_EQ(r.value("ILO_CARDTYPE").toString(), "electronicline");
    EXPECT_EQ(r.value("ILO_CARDNUMBER").toString(), "0821234567");
    EXPECT_EQ(r.value("ILO_CARD_GUID").toString(), "GUID-1");
    EXPECT_EQ(r.value("ILO_MEMBERNAME").toString(), "Ann");
    // A NULL would read as an empty text too, so only this check tells the two apart.
    EXPECT_FALSE(r.value("ILO_BIRTHDATE").isNull());
    EXPECT_EQ(r.value("ILO_BIRTHDATE").toString(), "");
    EXPECT_EQ(r.value("ILO_REF_3").toString(), "V-9");
    EXPECT_EQ(r.value("ILO_DATECREATED").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12)));
  }
  platform::Clock::Reset();
  // Committed: another connection of the store sees the rows.
  TFDConnection other("LoyaltyLogOther");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  QSqlQuery q = ExecSql(other.Db(), "select count(*) from INT_LOYALTY");
  ASSERT_TRUE(q.next());
  // One row for each of the four cases.
  EXPECT_EQ(q.value(0).toInt(), 4);
}

TEST_F(LoyaltyLogTest, AnExplicitKeyIsKeptAndAnAmountThatIsNoNumberStoresNothing) {
  // The trigger supplies a key only where none is given; 77 stays 77.
  ExecSql(Sql(), "insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE) values (77, 'x')");
  EXPECT_EQ(Value("select ILO_TRANTYPE from INT_LOYALTY where ILO_ID = 77").toString(), "x");
  // Committed so that the row stands whatever the failing insert below rolls back.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  EXPECT_THROW(MainForm->Insert_Loyalty_Log(1, "", "queltoLoyalty", "t", "error", "1", "", "12abc", "", "", "", ""),
               platform::Exception);
  // Only the row with key 77, nothing from the refused amount.
  EXPECT_EQ(LoyaltyRows(), 1);
}

TEST_F(LoyaltyLogTest, TheRetryQueueCancelsUnsendableCardsFirstAndPicksTheLowestKey) {
  // Cards of nine and eleven digits cannot be sent; ten digits can. This row has the lowest key of
  // all, so a pick made before the cancelling would meet it first.
  const int nine = Queue("082123456");
  const int first = Queue("0821234567");
  const int eleven = Queue("08212345678");
  const int second = Queue("0827654321");
  // Ten digits and still pending, but its first reference is not "Earn Points", so it is neither
  // cancelled nor picked.
  const int otherRef = Queue("0820000000", "Something else");
  const int done = Queue("0821111111", "Earn Points", "complete", "retry - complete");
  RunWriteUnit([](const QSqlDatabase& db) { EXPECT_EQ(loyaltylog::CancelUnsendableRetries(db), 2); });
  for (int id : {nine, eleven}) {
    const QSqlRecord r = Row("select ILO_STATUS, ILO_REF_3, ILO_RETRYDATE from INT_LOYALTY where ILO_ID = ?", {id});
    EXPECT_EQ(r.value(0).toString(), "cancel");
    EXPECT_EQ(r.value(1).toString(), "retry - cancel");
    // The retry date marks a row the queue has dealt with; it stays NULL on the four rows left
    // alone.
    EXPECT_FALSE(r.value(2).isNull());
  }
  for (int id : {first, second, otherRef, done})
    EXPECT_TRUE(Row("select ILO_RETRYDATE from INT_LOYALTY where ILO_ID = ?", {id}).value(0).isNull());

  std::optional<loyaltylog::RQueued> picked;
  RunWriteUnit([&](const QSqlDatabase& db) { picked = loyaltylog::PickQueuedRetry(db); });
  ASSERT_TRUE(picked);
  // Both first and second qualify at this point; the lower key wins.
  EXPECT_EQ(picked->ILO_ID, first);
  EXPECT_EQ(picked->ILO_OPENTABLEID, 500);
  EXPECT_EQ(picked->ILO_CARDNUMBER, "0821234567");
  EXPECT_EQ(picked->ILO_REF_1, "Earn Points");
  EXPECT_EQ(picked->ILO_REF_3, "fail - retry");
  // The flag says whether the retry succeeded: true closes the row as "retry - complete", false,
  // used for the second row, as a cancel.
  RunWriteUnit([&](const QSqlDatabase& db) { loyaltylog::CloseQueuedRetry(db, first, true); });
  EXPECT_EQ(Row("select ILO_STATUS, ILO_REF_3 from INT_LOYALTY where ILO_ID = ?", {first}).value(1).toString(),
            "retry - complete");

  RunWriteUnit([&](const QSqlDatabase& db) { picked = loyaltylog::PickQueuedRetry(db); });
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->ILO_ID, second);
  RunWriteUnit([&](const QSqlDatabase& db) { loyaltylog::CloseQueuedRetry(db, second, false); });
  const QSqlRecord r = Row("select ILO_STATUS, ILO_REF_3, ILO_RETRYDATE from INT_LOYALTY where ILO_ID = ?", {second});
  EXPECT_EQ(r.value(0).toString(), "cancel");
  EXPECT_EQ(r.value(1).toString(), "retry - cancel");
  EXPECT_FALSE(r.value(2).isNull());

  // The queue counts as empty although otherRef is still pending, and that is reported by an empty
  // optional, not an exception.
  RunWriteUnit([&](const QSqlDatabase& db) { picked = loyaltylog::PickQueuedRetry(db); });
  EXPECT_FALSE(picked);
}

// Tills on one server.
class LoyaltyLogServerTest : public LoyaltyLogTest {
protected:
  // Switches the inherited fixture to the server; Queue and the other helpers are used unchanged.
  bool ThroughServer() const override { return true; }
};

TEST_F(LoyaltyLogServerTest, TheLogAndTheQueueWorkThroughTheServer) {
  // Written through the main form this time, so the test also shows that its arguments produce a
  // row the queue recognises. The five-digit card queued next is the one cancelled.
  MainForm->Insert_Loyalty_Log(9, "", "electronicline", "EL_EarnPoints", "pending", "0821234567", "", "", "",
                               "Earn Points", "Earn Points", "fail - retry");
  Queue("12345");
  RunWriteUnit([](const QSqlDatabase& db) { EXPECT_EQ(loyaltylog::CancelUnsendableRetries(db), 1); });
  std::optional<loyaltylog::RQueued> picked;
  RunWriteUnit([&](const QSqlDatabase& db) { picked = loyaltylog::PickQueuedRetry(db); });
  ASSERT_TRUE(picked);
  // Table 9 identifies the main form's row; those from Queue carry 500.
  EXPECT_EQ(picked->ILO_OPENTABLEID, 9);
}

}  // namespace
