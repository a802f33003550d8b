// A bank batch posted through a database server of the test's own: the server dies while a line waits on
// another till's change to its month; the lines before it stay posted, the rest are told and unmarked, and
// the run once the server is back posts only those, so no line reaches the books twice.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BankBatch.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/cashup/tests/OtherTill.h"

namespace {

using namespace accounting;
using cashupday::TOtherTill;
using platform::Currency;

class BankBatchServerTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    for (int month : {3, 4})
      ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
                     "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'bank', ?, 2026, 2, 0, 0)",
              {month});
    Commit();
    Server = MoveToPrivateServer();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
  }
  void TearDown() override {
    platform::Clock::Reset();
    BookTest::TearDown();
    Server.reset();
  }
  QString OnServer(const QString& sql) { return booktest::ReadOnServer(Server->ServerPath(DbPath), sql); }
  // The batch's cash-book rows and bank 2's March and April balances.
  QString Stored() {
    return OnServer("select (select count(*) from TRANSACT where DESCRIPTION starting 'Batch ') || '|' || "
                    "(select CLOSINGBALANCE from BANKRECON where TYPE = 'bank' and ACCID = 2 and \"MONTH\" = 3) || '|' || "
                    "(select CLOSINGBALANCE from BANKRECON where TYPE = 'bank' and ACCID = 2 and \"MONTH\" = 4) "
                    "from RDB$DATABASE");
  }
  static RBatchRow Line(const QDate& date, const char* out, const QString& description) {
    RBatchRow r;
    r.TypeID = kBatchLedger;
    r.SubID = "-1";
    r.AccountID = kBankChargesAccount;
    r.Date = date;
    r.Description = description;
    r.Payment = Currency::FromString(QString::fromLatin1(out));
    return r;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(BankBatchServerTest, AServerLostMidBatchPostsNoLineTwiceWhenTheBatchRunsAgain) {
  ASSERT_EQ(Stored(), "0|0.0000|0.0000");
  QList<RBatchRow> rows{Line({2026, 3, 5}, "10", "Batch March"), Line({2026, 4, 2}, "20", "Batch April"),
                        Line({2026, 4, 3}, "30", "Batch April too")};
  QList<RBatchRow> saved;
  const auto save = [&](const QList<RBatchRow>& r, int) { saved = r; };
  QStringList told;
  {
    // Another till holds April's balance; the server dies while the April line waits on it.
    TOtherTill other(Server->ServerPath(DbPath),
                     "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE where \"MONTH\" = 4", "update BANKRECON",
                     [this] { Server->Kill(); });
    EXPECT_NO_THROW(PostBatch(rows, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, save));
    other.Stop();
  }
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].startsWith(kLostLinkMessage)) << told[0].toStdString();
  EXPECT_TRUE(rows[0].PaymentPosted.isValid());
  EXPECT_FALSE(rows[1].PaymentPosted.isValid());
  EXPECT_FALSE(rows[2].PaymentPosted.isValid());
  EXPECT_EQ(saved, rows) << "the batch file holds the mark of the line that went in";

  Server->Restart();
  EXPECT_EQ(Stored(), "1|-10.0000|0.0000");
  told.clear();
  EXPECT_EQ(PostBatch(rows, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, save), 2);
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(Stored(), "3|-10.0000|-50.0000");
  // A third run finds every line posted.
  EXPECT_EQ(PostBatch(rows, {2, backoffice::kHolder}, {}, save), 0);
  EXPECT_EQ(Stored(), "3|-10.0000|-50.0000");
}

}  // namespace
