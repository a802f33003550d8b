// A bank batch posted through a database server of the test's own: the server dies while a line waits on
// another till's change to its month; the lines posted by an earlier run stay posted, the lines of the run
// are told and unmarked, and the run once the server is back posts only those, so no line reaches the books
// twice. The server dies just after the lines' commit landed: the run from the batch file finds the lines'
// keys in the books and posts them no second time.
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BankBatch.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/cashup/tests/OtherTill.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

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
    TBankBatchHooks::LineCommitted = {};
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
  QList<RBatchRow> rows{Line({2026, 3, 5}, "10", "Batch March")};
  QList<RBatchRow> saved;
  int marks = 0;
  const auto save = [&](const QList<RBatchRow>& r, int) {
    saved = r;
    ++marks;
  };
  // The March line went in with an earlier run of the batch.
  ASSERT_EQ(PostBatch(rows, {2, backoffice::kHolder}, {}, save), 1);
  rows << Line({2026, 4, 2}, "20", "Batch April") << Line({2026, 4, 3}, "30", "Batch April too");
  marks = 0;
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
  EXPECT_EQ(marks, 0) << "no line of the lost run is marked";
  EXPECT_EQ(saved, rows.mid(0, 1)) << "the batch file holds the mark of the line that went in";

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

TEST_F(BankBatchServerTest, AnotherTillsChangeToAMonthRunsTheLineAgainAndKeepsBoth) {
  // Another till moves April's balance by 5 and commits while the batch's April line waits on it.
  stocktest::TOtherTill other(Server->ServerPath(DbPath),
                              "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE + 5 where TYPE = 'bank' and "
                              "ACCID = 2 and \"MONTH\" = 4",
                              600);
  other.Start();
  QList<RBatchRow> rows{Line({2026, 3, 5}, "10", "Batch March"), Line({2026, 4, 2}, "20", "Batch April"),
                        Line({2026, 4, 3}, "30", "Batch April too")};
  QStringList told;
  EXPECT_EQ(PostBatch(rows, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, {}), 3);
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(Stored(), "3|-10.0000|-45.0000");
  EXPECT_EQ(OnServer("select count(*) from BANKBATCHLINE"), "3");
}

TEST_F(BankBatchServerTest, ALineWhoseCommitLandedUnheardIsNotPostedAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("BankBatch.json");
  RBatchRow supplier = Line({2026, 4, 2}, "20", "Batch supplier");
  supplier.TypeID = kBatchSupplier;
  supplier.SubID = "Supl601";
  supplier.AccountID = kSuppliersAccount;
  QList<RBatchRow> rows{Line({2026, 3, 5}, "10", "Batch March"), supplier, Line({2026, 4, 3}, "30", "Batch April")};
  KeyBatchLines(rows);
  SaveBatch(path, rows);
  const auto mark = [&](const QList<RBatchRow>& r, int i) { MarkBatchLinePosted(path, i, r[i].PaymentPosted); };
  // The lines' commit reaches the server; the server dies before the answer for the supplier line and the
  // line after it comes back.
  int committed = 0;
  TBankBatchHooks::LineCommitted = [&] {
    if (++committed < 2) return;
    if (committed == 2) {
      Server->Kill();
      dmDBConnection->QueltoDBConnection.DropIfLost();
    }
    throw ELinkLost();
  };
  QStringList told;
  EXPECT_NO_THROW(PostBatch(rows, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, mark));
  TBankBatchHooks::LineCommitted = {};
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].startsWith(kLostLinkMessage)) << told[0].toStdString();
  EXPECT_FALSE(rows[1].PaymentPosted.isValid());
  EXPECT_FALSE(rows[2].PaymentPosted.isValid());

  Server->Restart();
  const auto supplierRows = [this] {
    return OnServer("select (select count(*) from GOODSDEBIT where SUPPLIERID = 601) || '|' || "
                    "(select count(*) from BANKBATCHLINE) from RDB$DATABASE");
  };
  EXPECT_EQ(Stored(), "3|-10.0000|-50.0000");
  EXPECT_EQ(supplierRows(), "1|3");
  // The program starts again from the batch file, where the supplier line and the one after are not marked.
  QList<RBatchRow> again = LoadBatch(path);
  ASSERT_TRUE(again[0].PaymentPosted.isValid());
  ASSERT_FALSE(again[1].PaymentPosted.isValid());
  ASSERT_FALSE(again[2].PaymentPosted.isValid());
  told.clear();
  EXPECT_EQ(PostBatch(again, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, mark), 0);
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(Stored(), "3|-10.0000|-50.0000");
  EXPECT_EQ(supplierRows(), "1|3");
  EXPECT_TRUE(again[1].PaymentPosted.isValid());
  EXPECT_TRUE(again[2].PaymentPosted.isValid());
  const QList<RBatchRow> onFile = LoadBatch(path);
  EXPECT_TRUE(onFile[1].PaymentPosted.isValid() && onFile[2].PaymentPosted.isValid())
      << "the lines found in the books are marked on file";
}

}  // namespace
