// Payment rewrites through a Firebird server of the test's own: a failure after the old rows were deleted,
// or a server gone before the commit, leaves the old rows and the petty cash as they were; two tills
// rewriting the same sale at once leave one payment row and the petty cash counted once.
#include <QtCore/QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "pos/core/WriteUnit.h"
#include "pos/invoices/SaleCorrections.h"
#include "pos/invoices/tests/PaymentCorrectionFixture.h"
#include "shared/DBConnectionModU.h"

namespace {

using namespace invoicetest;

class CorrectionsServerTest : public PaymentCorrectionTest {
protected:
  void SetUp() override {
    PaymentCorrectionTest::SetUp();
    Server = MoveToPrivateServer();
  }
  static invoices::RPaymentRewrite ToCash(int sale) { return {sale, "Cash", {}, {}, platform::Clock::Now()}; }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(CorrectionsServerTest, AFailureAfterTheOldRowsWentLeavesThemAndThePettyCash) {
  const QStringList paid{"Cash 60.00", "Credit Card 40.00"};
  // The new row cannot be written: the old ones were deleted and their cash taken off by then.
  Sql("create exception E_NO_PAYMENT 'no new payment rows today'");
  Commit();
  Sql("create trigger NO_PAYMENT for PAYMENT active before insert as begin exception E_NO_PAYMENT; end");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    TOpenTForm browser;
    Select(browser, 112);
    dialogs->ExpectMessage("The way of payment could not be changed.");
    browser.Resettocash1Click();
    EXPECT_TRUE(dialogs->Messages().value(0).contains("Nothing was changed"));
    EXPECT_FALSE(browser.fpaymentupdate);
    EXPECT_EQ(browser.State.Detail.Payments.RecordCount(), 2);
  }
  EXPECT_EQ(PaymentRows(112), paid);
  EXPECT_EQ(Petty(), "500.00");
  Sql("drop trigger NO_PAYMENT");
  Commit();

  // The server goes away with the rewrite done but not committed.
  EXPECT_THROW(RunWriteUnit([&](const QSqlDatabase& db) {
                 invoices::RewritePayment(db, ToCash(112));
                 Server->Kill();
               }),
               platform::Exception);
  Server->Restart();
  Db->MainTransaction.StartTransaction();  // what the next command does first
  EXPECT_EQ(PaymentRows(112), paid);
  EXPECT_EQ(Petty(), "500.00");
  // Run again, it books once.
  RunWriteUnit([&](const QSqlDatabase& db) { invoices::RewritePayment(db, ToCash(112)); });
  EXPECT_EQ(PaymentRows(112), QStringList({"Cash 100.00"}));
  EXPECT_EQ(Petty(), "540.00");
}

TEST_F(CorrectionsServerTest, TwoTillsRewritingOneSaleLeaveOnePaymentRow) {
  // A permanent sale paid part cash part card, one without any payment row, and one of the current period
  // without payments (nothing to delete and no petty cash to book: only its header keeps the two apart).
  const struct {
    int sale;
    const char* row;
    const char* petty;
  } cases[] = {{112, "Cash 100.00", "540.00"}, {103, "Cash 100.00", "600.00"}, {202, "Cash 12.00", "500.00"}};
  const QString path = Server->ServerPath(DbPath);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sale);
    std::atomic<bool> held{false};
    std::string error;
    // The other till resets the sale to cash and keeps its transaction open a moment.
    std::unique_ptr<QThread> till(QThread::create([&] {
      try {
        auto other = testsupport::OpenTill(path);
        other->MainTransaction.StartTransaction();
        invoices::RewritePayment(other->QueltoDBConnection.Db(), ToCash(c.sale));
        held = true;
        QThread::msleep(400);
        other->MainTransaction.Commit();
      } catch (const std::exception& e) {
        error = e.what();
        held = true;
      }
    }));
    till->start();
    while (!held) QThread::msleep(10);
    // This one sets it to cash too, meets the other at the header and runs again on what it left.
    invoices::RPaymentRewritten done;
    RunWriteUnit([&](const QSqlDatabase& db) { done = invoices::RewritePayment(db, ToCash(c.sale)); });
    till->wait(60000);
    EXPECT_EQ(error, "");
    EXPECT_EQ(done.OldRows, QStringList({c.row}));
    EXPECT_EQ(PaymentRows(c.sale), QStringList({c.row}));
    // The sale's cash counted once.
    EXPECT_EQ(Petty(), c.petty);
    Sql("update BANKRECON set CLOSINGBALANCE = 500");
    Commit();
  }
}

}  // namespace
