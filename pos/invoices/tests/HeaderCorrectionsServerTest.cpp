// The browser's corrections through a database server, as at a back-office PC beside the tills: a shift of
// the listed sales that meets another till's change of one of them runs again whole (each sale moved once),
// a server that goes away mid-command is a message that leaves the sale as it was, and two tills moving
// sales into the permanent tables while the clean-ups run neither wait for nor fail on each other.
#include <QtCore/QThread>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <atomic>
#include <gtest/gtest.h>

#include "pos/core/WriteUnit.h"
#include "pos/invoices/tests/CleanupFinds.h"
#include "pos/invoices/tests/CorrectionFixture.h"

namespace {

using namespace invoicetest;

class HeaderCorrectionsServerTest : public CorrectionTest {
protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    Server = MoveToPrivateServer();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(HeaderCorrectionsServerTest, AShiftThatMeetsAnotherTillRunsAgainAndMovesEachSaleOnce) {
  OnTheDay(Browser->State);
  Browser->DoSortQuery();
  ASSERT_EQ(Ids(Browser->State.List), QList<int>({205, 201, 102, 101}));

  // Another till stamps sale 101 and holds its row while this PC shifts the list.
  const QString path = Server->ServerPath(DbPath);
  std::atomic<bool> holding{false};
  std::string otherFailure;
  QThread* other = QThread::create([&] {
    try {
      const std::unique_ptr<TdmDBConnection> till = testsupport::OpenTill(path);
      till->MainTransaction.StartTransaction();
      ExecSql(till->QueltoDBConnection.Db(), "update OPENTABEL set LASTUPDATE = current_timestamp where OPENTABLEID = 101");
      holding = true;
      QThread::msleep(500);
      till->MainTransaction.Commit();
    } catch (const std::exception& e) {
      otherFailure = e.what();
      holding = true;
    }
  });
  other->start();
  while (!holding) QThread::msleep(10);
  const int retriesBefore = WriteUnitRetries();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Set date and time of your last transaction");
    PickDay(*dialogs, kDay);
    dialogs->ExpectInput("Enter Minutes to add\\subtract", "30");
    dialogs->ExpectMessage("Change all the displayed transactions dates?", platform::mrYes);
    Trigger("Addminutestodateforall1");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  other->wait(30000);
  delete other;
  ASSERT_EQ(otherFailure, "");
  EXPECT_GT(WriteUnitRetries(), retriesBefore) << "the shift lost the race and ran again";
  for (const auto& [sale, stamp] : {std::pair{205, "2026-03-11 13:30:00.0000"}, std::pair{201, "2026-03-11 12:30:00.0000"},
                                    std::pair{102, "2026-03-11 11:30:00.0000"}, std::pair{101, "2026-03-11 09:30:00.0000"}})
    EXPECT_EQ(Header(sale, "cast(INVDATESTAMP as varchar(30))").toString(), stamp) << sale;
}

TEST_F(HeaderCorrectionsServerTest, AServerThatGoesAwayLeavesTheSaleAndTheNextTryWorks) {
  Select(101);
  {
    // The server goes while the new total is typed, after the right was granted.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TfrmKeyboard", [this](platform::Form& f) {
      static_cast<TfrmKeyboard&>(f).Edit1->setText("95");
      Server->Kill();
      return int(platform::mrOk);
    });
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(Trigger("ChangeTotal1"));
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Server->Restart();
  {
    testsupport::ScopedDialogs dialogs;
    Type(*dialogs, "95");
    Trigger("ChangeTotal1");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(platform::Currency::FromVariant(Header(101, "TOTAL")).Format(2), "95.00");
  // One change, one audit row: the lost try left none.
  QList<RAudit> rows = Audit();
  rows.removeIf([](const RAudit& r) { return r.Method != "ChangeTotal1Click"; });
  EXPECT_EQ(rows, QList<RAudit>({{"Change Invoice Total", "ChangeTotal1Click", "80.00", "95"}}));
}

// Till A moves a sale and a clone into the permanent tables and takes one payment off sale 101, and holds
// its transaction open; till B does the same with other sales and 101's other payment and commits, and the
// clean-ups run and commit meanwhile. Neither B nor the clean-ups wait for A, nothing fails, the clean-ups
// leave A's rows alone, and once A commits they find what a walk of the sales finds.
TEST_F(HeaderCorrectionsServerTest, TwoTillsMovingSalesWhileTheCleanUpsRunNeitherWaitNorFail) {
  Commit();
  const QString path = Server->ServerPath(DbPath);
  const auto move = [](const QSqlDatabase& db, int sale, int clone, int payment) {
    ExecSql(db, "insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL) "
                "values (?, current_date, current_timestamp, 'closed', 7, 9)",
            {sale});
    ExecSql(db, "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (?, 500, 'Coca-Cola 330ml')",
            {sale});
    ExecSql(db, "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, 1, 9)",
            {sale, sale, sale});
    ExecSql(db, "insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (?, ?, 'Cash', 9)", {sale, sale});
    ExecSql(db, "insert into OPENTABEL (OPENTABLEID, COMMENT, TOTAL) values (?, 'closed', 0)", {clone});
    ExecSql(db, "delete from PAYMENT where PAYMENTID = ?", {payment});
  };
  const QList<int> payments = invoicetest::Ids(BackOfficeTest::Sql(), "select PAYMENTID from PAYMENT where OPENTABLEID = 101 order by 1");
  ASSERT_EQ(payments.size(), 2);
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path);
  a->MainTransaction.StartTransaction();
  move(a->QueltoDBConnection.Db(), 150, 151, payments[0]);
  std::string error;
  int clonesGone = -1;
  QThread* other = QThread::create([&] {
    try {
      std::unique_ptr<TdmDBConnection> b = testsupport::OpenTill(path);
      b->MainTransaction.StartTransaction();
      move(b->QueltoDBConnection.Db(), 152, 153, payments[1]);
      b->MainTransaction.Commit();
      std::unique_ptr<TdmDBConnection> office = testsupport::OpenTill(path);
      office->MainTransaction.StartTransaction();
      clonesGone = invoices::DeleteInvoiceClones(office->QueltoDBConnection.Db());
      invoices::RemoveBalanceEntries(office->QueltoDBConnection.Db());
      office->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = e.what();
    }
  });
  other->start();
  const bool finished = other->wait(30000);
  a->MainTransaction.Commit();
  if (!finished) other->wait(60000);
  delete other;
  EXPECT_TRUE(finished) << "till B or the clean-ups waited for till A";
  EXPECT_EQ(error, "");
  // The fixture's clone and B's; A's was not there yet.
  EXPECT_EQ(clonesGone, 2);
  Commit();
  const invoicetest::RCleanupFinds walked = invoicetest::FullWalk(BackOfficeTest::Sql());
  EXPECT_EQ(walked.Headers, QList<int>({151}));
  EXPECT_EQ(invoicetest::RunCleanUps(BackOfficeTest::Sql()), walked);
  Commit();
}

}  // namespace
