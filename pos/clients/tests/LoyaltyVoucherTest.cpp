// Invoice loyalty vouchers: issued by a paid sale that earned one, redeemed with "Redeem Voucher" and marked
// when the redeeming sale is paid; one voucher never serves two sales, also between two tills on one server.
#include <QtWidgets/QLineEdit>
#include <atomic>
#include <thread>

#include "pos/clients/ClientTill.h"
#include "pos/clients/LoyaltyVouchers.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/sales/KeyboardU.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/tests/CompletionFixture.h"

using namespace clients;
using platform::Currency;

namespace {

// A `redeemId` of 0 leaves the voucher held by no sale. `earnedBy` is the sale that issued it, not
// the one that redeems it.
void AddVoucher(const QSqlDatabase& db, const QString& ref, int earnedBy, const char* amount, const QDateTime& expires,
                const QString& status = "pending", int redeemId = 0) {
  ExecSql(db,
          "insert into LOYALTY_VOUCHERS (LOY_ID, LOY_OPENTABLEID, LOY_REFERENCE, LOY_STATUS, LOY_DISC_AMOUNT, "
          "LOY_EXPIREDATE, LOY_REDEEMID, LOY_DIS_PER) values (-1, ?, ?, ?, ?, ?, ?, 10)",
          {earnedBy, ref, status, amount, expires, redeemId});
}

// A column name cannot be bound as a parameter, so it is joined into the statement; this also lets
// a caller pass an expression such as a cast. The reference is bound.
QString Field(const QSqlDatabase& db, const QString& column, const QString& ref) {
  QSqlQuery q = ExecSql(db, "select " + column + " from LOYALTY_VOUCHERS where LOY_REFERENCE = ?", {ref});
  return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// The digits follow the Luhn rule: 79927398713 sums to 70, a multiple of ten, while a last digit
// of 0 gives 67 and the swapped ending 31 gives 72. The eight-digit code sums to 24 and "ABC" has
// no digits, yet both pass, so codes of other shapes are not refused by this check.
TEST(VoucherReferenceTest, RandomElevenDigitsWithACheckDigit) {
  const struct {
    const char* code;
    bool ok;
  } cases[] = {{"79927398713", true}, {"79927398710", false}, {"79927398731", false}, {"26031512", true},
               {"ABC", true}};
  for (const auto& c : cases) EXPECT_EQ(VoucherCheckDigitOk(c.code), c.ok) << c.code;
}

class VoucherTillTest : public tendertest::CompletionTest {
protected:
  void Sale(int otid, int clientId, const char* total, const char* comment) {
    clienttest::AddClientSale(Sql(), otid, clientId, total, comment, platform::Clock::Now());
  }
  void SetUp() override {
    InstallClients();
    CompletionTest::SetUp();
    // One minute before midnight, so a voucher stamped 00:00 of the same day is long past by the
    // hour but still valid by the date.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
  }
  void TearDown() override {
    // The fixed time is set through static calls and would otherwise carry over into later tests.
    platform::Clock::Reset();
    CompletionTest::TearDown();
  }
  // "Redeem Voucher" with `code` typed into the keyboard.
  void Redeem(const QString& code, const QString& message = {}) {
    Dialogs->ExpectModal("TfrmKeyboard", [code](platform::Form& f) {
      auto& k = dynamic_cast<TfrmKeyboard&>(f);
      EXPECT_EQ(k.windowTitle(), "Loyalty Voucher");
      k.Edit1->setText(code);
      return platform::mrOk;
    });
    if (!message.isEmpty()) Dialogs->ExpectMessage(message);
    AdvGlowButton43Click(*Cash);
  }
  QString Voucher(const QString& column, const QString& ref) { return Field(Sql(), column, ref); }
};

// The sale comes to 20.00, so 10 percent earns a voucher of 2.00, and two days from 10 March end
// on 12 March.
TEST_F(VoucherTillTest, PaidSaleThatEarnedOneIssuesOneVoucher) {
  Cash->gLoyatyInvDisc = 10;
  Cash->gLoyatyDaysValid = 2;
  tender::TTenderModel& m = PayCash("50");
  ASSERT_TRUE(m.OK_Done);
  const QString ref = Cash->gLoyatyInvRef;
  ASSERT_EQ(ref.size(), 11);
  EXPECT_TRUE(VoucherCheckDigitOk(ref));
  const int sale = Cash->opentable_ID_Var;
  EXPECT_EQ(Count("select count(*) from LOYALTY_VOUCHERS where LOY_OPENTABLEID = ?", {sale}), 1);
  EXPECT_EQ(Voucher("LOY_DISC_AMOUNT", ref).toDouble(), 2.0);
  EXPECT_EQ(Voucher("LOY_AMOUNT", ref).toDouble(), 20.0);
  EXPECT_EQ(Voucher("LOY_STATUS", ref), "pending");
  // The cast drops the time of day, leaving only the date to compare.
  EXPECT_EQ(Voucher("cast(LOY_EXPIREDATE as date)", ref), "2026-03-12");
  // Finishing the same sale again writes no second row.
  QDateTime until;
  // Called with the sale number already used; the row count must stay at one.
  Add_Loyalty_Voucher(Sql(), sale, Currency(20), 10, 2, entrytest::kCasey, until);
  EXPECT_EQ(Count("select count(*) from LOYALTY_VOUCHERS where LOY_OPENTABLEID = ?", {sale}), 1);
}

TEST_F(VoucherTillTest, RedeemedVoucherComesOffTheSaleAndIsMarkedWhenPaid) {
  AddVoucher(Sql(), "10000000009", 900, "3.5000", QDateTime(QDate(2026, 3, 10), QTime(0, 0)));  // expires today
  AddVoucher(Sql(), "20000000007", 901, "9.0000", QDateTime(QDate(2026, 3, 9), QTime(23, 0)));  // yesterday
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  Redeem("20000000007", "Voucher not found or not valid");
  EXPECT_TRUE(Cash->gLoyatyInvRef.isEmpty());

  Redeem("10000000009");
  ASSERT_EQ(Cash->gLoyatyInvRef, "10000000009");
  const int sale = Cash->opentable_ID_Var;
  ASSERT_GT(sale, 0);
  // Redeeming ties the voucher to the sale at once. The status changes only when that sale is
  // paid.
  EXPECT_EQ(Voucher("LOY_REDEEMID", "10000000009").toInt(), sale);
  // The voucher already on the sale is reported before any keyboard opens, so only a message is
  // expected.
  Dialogs->ExpectMessage("Vhoucher already listed: 10000000009");
  AdvGlowButton43Click(*Cash);

  // The sale earns no voucher of its own: it redeemed one.
  Cash->gLoyatyInvDisc = 10;
  tender::TTenderModel& m = PayCash("50");
  ASSERT_TRUE(m.OK_Done);
  // 20.00 less the voucher's 3.50.
  EXPECT_EQ(Total(), "16.50");
  EXPECT_EQ(Voucher("LOY_STATUS", "10000000009"), "redeemed");
  EXPECT_EQ(Count("select count(*) from LOYALTY_VOUCHERS where LOY_OPENTABLEID = ?", {sale}), 0);
}

TEST_F(VoucherTillTest, WrongCodesAreLoggedAndSlowedDown) {
  // Bound to the till's own limit, so the test follows if that number changes. The next press is
  // refused without asking for a code.
  for (int i = 0; i < TUserCodeLimit::kWrongCodesInARow; ++i) {
    Redeem("1234567890" + QString::number(i), "Voucher not found or not valid");
  }
  EXPECT_GE(Count("select count(*) from E_REPORT where ERRORLOG containing 'Voucher not found'"), 1);
  Dialogs->ExpectMessage("Too many wrong voucher codes");
  AdvGlowButton43Click(*Cash);
}

// A voucher's reference is as good as money: the log keeps only its last four characters.
TEST_F(VoucherTillTest, AVoucherHeldByAnotherSaleIsLoggedByItsEndOnly) {
  AddVoucher(Sql(), "10000000009", 900, "3.5000", QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
  // The holder needs a sale row that is still open; a void one would give the voucher up.
  Sale(77777, 7, "5", "open");
  ExecSql(Sql(), "update LOYALTY_VOUCHERS set LOY_REDEEMID = 77777");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Gives this till a sale of its own, different from the holder 77777.
  Scan(1, 1);
  Redeem("10000000009", "Voucher not found or not valid");
  EXPECT_TRUE(Cash->gLoyatyInvRef.isEmpty());
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Voucher ending 0009 is held by another sale'"), 1);
  // Looks for the full reference in four text columns of the log, so it cannot slip in through the
  // method or the old and new values either.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG containing '10000000009' or ERP_METHOD containing "
                  "'10000000009' or ERP_OLDVALUE containing '10000000009' or ERP_NEWVALUE containing '10000000009'"),
            0);
}

// The voucher is claimed properly first and then taken away behind the till's back, so the refusal
// has to come from the check made while paying.
TEST_F(VoucherTillTest, PayRefusedWhenAnotherSaleTookTheVoucher) {
  AddVoucher(Sql(), "10000000009", 900, "3.5000", QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Scan(1, 2);
  Redeem("10000000009");
  ASSERT_EQ(Cash->gLoyatyInvRef, "10000000009");
  // Another till's open sale holds it now (this sale was voided there and reopened here).
  Sale(77777, 7, "5", "open");
  ExecSql(Sql(), "update LOYALTY_VOUCHERS set LOY_REDEEMID = 77777");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "50");
  Dialogs->ExpectMessage("The loyalty voucher could not be linked to the sale");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(Voucher("LOY_STATUS", "10000000009"), "pending");
  // The refused payment must leave nothing behind: no tender rows, and a voucher that is still
  // pending.
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var}), 0);
}

// The second till is a separate connection on its own thread, so these tests ask for the database
// through the server.
class VoucherServerTest : public clienttest::ClientTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Two tills claim the same voucher at once: exactly one gets it.
TEST_F(VoucherServerTest, TwoTillsClaimingOneVoucherAtOnce) {
  const QDateTime now = platform::Clock::Now();
  AddVoucher(Sql(), "10000000009", 900, "3.5000", now.addDays(1));
  Sale(501, 1, "10", "open", now);
  Sale(502, 1, "10", "open", now);
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  // Left uncommitted on purpose: the other till then meets a claim whose outcome is not yet known.
  const bool mine = Link_Loyalty_Voucher(Sql(), "10000000009", 501);  // this till, not yet committed
  // -1 means the other till has not answered, which would make the sum below 0 and fail the test.
  std::atomic<int> theirs{-1};
  const QString path = Db->QueltoDBConnection.Database;
  // Opens its own connection inside the thread, because a Qt database connection may be used only
  // by the thread that created it.
  std::thread other([&] {
    TFDConnection c("other-till");
    c.Database = path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    theirs = Link_Loyalty_Voucher(c.Db(), "10000000009", 502) ? 1 : 0;
    t.Commit();
    c.Close();
  });
  // Gives the other till time to reach its claim before this one commits. The checks accept either
  // winner, so they do not depend on the timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  // Joined before the result is read and before the locals captured by reference go out of scope.
  other.join();
  EXPECT_EQ(int(mine) + theirs.load(), 1);
  EXPECT_EQ(Field(Sql(), "LOY_REDEEMID", "10000000009").toInt(), mine ? 501 : 502);

  // Later tries by the other sale fail while the holder stays open; a voided holder lets it go.
  const int holder = mine ? 501 : 502, other2 = mine ? 502 : 501;
  EXPECT_FALSE(Link_Loyalty_Voucher(Sql(), "10000000009", other2));
  EXPECT_FALSE(Mark_Loyalty_Voucher(Sql(), "10000000009", other2, now));
  // Voiding the holder's sale is enough; LOY_REDEEMID still names it when the other sale claims
  // the voucher.
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'void' where OPENTABLEID = ?", {holder});
  EXPECT_TRUE(Link_Loyalty_Voucher(Sql(), "10000000009", other2));
  EXPECT_TRUE(Mark_Loyalty_Voucher(Sql(), "10000000009", other2, now));
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Field(Sql(), "LOY_STATUS", "10000000009"), "redeemed");
}

// Saves texts one after another for the same sale. A changed text must reuse the row and its key,
// and an empty text must remove the row.
TEST_F(VoucherServerTest, CustomerDetailsKeepOneRowPerSale) {
  const int sale = 640;
  const struct {
    QString text;
    QString stored;
    int rows;
  } steps[] = {
      {"", "", 0},
      {"Ann Lee\r\n12 Long Street", "Ann Lee\r\n12 Long Street", 1},
      {"\n", "\n", 1},  // one empty line still counts as a line
      {"Bob\nGate 3", "Bob\nGate 3", 1},
      {"", "", 0},
  };
  // Remembers SLIPID from step to step: the second step sets it and the next two must find the
  // same value.
  QVariant key;
  for (const auto& s : steps) {
    tender::Save_SlipDetail(sale, s.text);
    Commit();
    EXPECT_EQ(tender::Get_SlipDetail(sale), s.stored);
    QSqlQuery q = ExecSql(Sql(), "select SLIPID from SLIPDETAILS where OPENTABLEID = ?", {sale});
    int rows = 0;
    while (q.next()) {
      ++rows;
      if (key.isValid()) EXPECT_EQ(q.value(0), key) << "the key changed";
      else key = q.value(0);
    }
    EXPECT_EQ(rows, s.rows);
    // With the row gone its key is forgotten, since a later row may well get a new one.
    if (rows == 0) key = QVariant();
  }
}

}  // namespace
