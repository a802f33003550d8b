// Payment removal and correction through a database server: a server that goes away mid-command is a
// clear message with nothing half-done, and the same command works once it is back.
#include <gtest/gtest.h>
#include <utility>

#include <QtWidgets/QLineEdit>

#include "pos/purchasing/tests/PaymentsFixture.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"

namespace {

using namespace goodsregister;

// The script's dialogs, with the server going away as the confirmation is answered: after the right was
// checked, before the first write.
class TKillOnQuestion : public testsupport::ScriptedDialogs {
public:
  // Empty until a test sets it; until then the dialogs behave just like ScriptedDialogs.
  std::function<void()> Kill;
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override {
    // The exchange empties Kill before running it, so the server goes down once even if another
    // question ends in "now?". The scripted answer is given afterwards, so the command carries on
    // with its yes against a dead server.
    if (Kill && text.endsWith("now?")) std::exchange(Kill, {})();
    return ScriptedDialogs::MessageDlg(text, type, buttons);
  }
};

// Installs the script for the length of a scope and puts the previous dialogs back at its end.
// Ownership passes to Install, so Dialogs is only a borrowed pointer, taken before the move and
// not to be used once the scope has closed.
struct RKillingDialogs {
  RKillingDialogs() {
    auto own = std::make_unique<TKillOnQuestion>();
    Dialogs = own.get();
    Previous = platform::Dialogs::Install(std::move(own));
  }
  ~RKillingDialogs() { platform::Dialogs::Install(std::move(Previous)); }
  TKillOnQuestion* Dialogs;
  std::unique_ptr<platform::Dialogs> Previous;
};

// Every test gets a server of its own, which it can kill and restart without touching the one
// other tests use. The move comes after the base SetUp, so that the payment is already there.
class PaymentsServerTest : public PaymentsTest {
protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    Server = MoveToPrivateServer();
  }
  // Counts what remains of the payment over three tables: one header, one booking and three links
  // make 5 when it is whole, and 0 when it is gone. Anything between means a half-done removal.
  int Left() {
    return Count("select count(*) from GOODSDEBIT where TRANSACTID = ?", {Paid.TransactID}) +
           Count("select count(*) from TRANSACT where TRANSACTID = ?", {Paid.TransactID}) +
           Count("select count(*) from CREDITORDOWNPAY where GOODSDEBIT = ?", {Paid.GoodsDebitID});
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(PaymentsServerTest, ALostServerDuringARemovalOrACorrectionLeavesThePaymentWhole) {
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, Paid.GoodsDebitID));
  {
    RKillingDialogs killing;
    killing.Dialogs->Kill = [this] { Server->Kill(); };
    killing.Dialogs->ExpectMessage("Delete Payment now?", platform::mrYes);
    killing.Dialogs->ExpectMessage(kLostLinkMessage);
    f.DeletePayment1Click();
    EXPECT_EQ(killing.Dialogs->Pending(), 0u);
    EXPECT_TRUE(killing.Dialogs->Messages().join('\n').contains("Nothing to delete"));
  }
  Server->Restart();
  // The old transaction ended with the server, so the checks need a new one on the restarted
  // server.
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Left(), 5) << "header, booking and three links";
  EXPECT_EQ(MonthBalance(3), stocktest::M("-100"));
  {
    RKillingDialogs killing;
    killing.Dialogs->Kill = [this] { Server->Kill(); };
    // The date is picked before the question, so the server is lost with 2 April already chosen
    // but not yet written.
    killing.Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& d) {
      static_cast<TSelectDateForm&>(d).StartDate = QDateTime(QDate(2026, 4, 2), QTime(0, 0));
      return int(platform::mrOk);
    });
    killing.Dialogs->ExpectMessage("Change Payment date now?", platform::mrYes);
    killing.Dialogs->ExpectMessage(kLostLinkMessage);
    f.PostToDate("PayDate");
    EXPECT_EQ(killing.Dialogs->Pending(), 0u);
    EXPECT_TRUE(killing.Dialogs->Messages().join('\n').contains("Select a payment first"));
  }
  Server->Restart();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Left(), 5);
  EXPECT_EQ(MonthBalance(3), stocktest::M("-100"));
  // March keeps its -100 and April stays at zero: neither the booking's date nor the balances have
  // moved.
  EXPECT_EQ(MonthBalance(4), platform::Currency());
  EXPECT_EQ(Scalar("select T_DATE from TRANSACT where TRANSACTID = ?", {Paid.TransactID}).toDate(), QDate(2026, 3, 20));

  // Once the server is back the removal goes through.
  f.FindPayment();
  ASSERT_TRUE(SelectPayment(f, Paid.GoodsDebitID));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete Payment now?", platform::mrYes);
    f.DeletePayment1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(MonthBalance(3), platform::Currency());
}

TEST_F(PaymentsServerTest, AnotherTillsChangeOfThePaymentIsWaitedForAndTheBalanceMovesOnce) {
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, Paid.GoodsDebitID));
  // Another till changes the same booking and holds it a while before it commits.
  stocktest::TOtherTill other(Server->ServerPath(DbPath),
                              QString("update TRANSACT set DESCRIPTION = 'Checked' where TRANSACTID = %1")
                                  .arg(Paid.TransactID));
  // The other till starts before the command, so that its change to the booking is pending when
  // the command comes to the same row.
  other.Start();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form& d) {
      static_cast<TSelectDateForm&>(d).StartDate = QDateTime(QDate(2026, 4, 2), QTime(0, 0));
      return int(platform::mrOk);
    });
    dialogs->ExpectMessage("Change Payment date now?", platform::mrYes);
    f.PostToDate("PayDate");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // An empty text means that the other till's update went through without an error.
  ASSERT_EQ(other.Finish(), "");
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Scalar("select T_DATE from TRANSACT where TRANSACTID = ?", {Paid.TransactID}).toDate(), QDate(2026, 4, 2));
  // Both changes survive: the new date has not overwritten the other till's description.
  EXPECT_EQ(Scalar("select DESCRIPTION from TRANSACT where TRANSACTID = ?", {Paid.TransactID}).toString(), "Checked");
  // The -100 leaves March and arrives in April once. Moving it twice would give 100 in March and
  // -200 in April.
  EXPECT_EQ(MonthBalance(3), platform::Currency());
  EXPECT_EQ(MonthBalance(4), stocktest::M("-100"));
}

}  // namespace
