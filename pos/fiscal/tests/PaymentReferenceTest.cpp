// The payment-reference prompt on a real store (current-period and permanent payments), and the Staff
// menu's two clock-out commands.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/QtPrinters.h"

namespace {

using namespace backoffice;

// Runs the back-office form's payment-reference prompt and its two clock-out commands against
// scripted dialogs. SetUp stores one used reference in each of the two payment tables, so a lookup
// that missed either one would fail. Every test lists the dialogs it expects before it starts the
// action.
class PaymentReferenceTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Sale 7 took "CARD-77" this period; sale 3 took "eft-3" in an earlier one.
    ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, REFERENCE, WAYOFPAYMENT) "
                   "values (gen_id(GEN_PAYMENTTEMP_PAYMENTID, 1), 7, 10, 'CARD-77', 'Card')");
    ExecSql(Sql(), "insert into PAYMENT (PAYMENTID, OPENTABLEID, TOTAL, REFERENCE, WAYOFPAYMENT) "
                   "values (gen_id(GEN_PAYMENT_PAYMENTID, 1), 3, 10, 'eft-3', 'Card')");
    // Committed, so that finding the rows does not depend on which transaction the form reads in.
    Commit();
  }
};

// Blanks around the text are dropped and letter case is ignored when looking for a used reference,
// but the result keeps the case as typed: "Card-77 " for sale 7 returns "Card-77", not the stored
// "CARD-77".
TEST_F(PaymentReferenceTest, AReferenceOfAnotherSaleIsRefusedWhateverItsCase) {
  const struct {
    const char* name;
    std::optional<QString> typed;
    int sale;
    QString result;
    const char* message;  // nullptr: none
  } cases[] = {
      {"a new reference, trimmed", QString("  NEW-1 "), 9, "NEW-1", nullptr},
      {"this period's reference in another case", QString("card-77"), 9, "", "Reference number is linked to Inv 7"},
      {"an earlier period's reference", QString(" EFT-3"), 9, "", "Reference number is linked to Inv 3"},
      {"the same sale enters its reference again", QString("Card-77 "), 7, "Card-77", nullptr},
      {"the same sale, earlier period", QString("eft-3"), 3, "eft-3", nullptr},
      {"id 0 refuses any used reference", QString("CARD-77"), 0, "", "Reference number is linked to Inv 7"},
      {"id 0 takes a new one", QString("N-2"), 0, "N-2", nullptr},
      {"blank", QString("   "), 9, "", "Reference number is blank"},
      {"cancelled", std::nullopt, 9, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter reference number", c.typed);
    if (c.message) dialogs->ExpectMessage(c.message);
    EXPECT_EQ(Form->GetpaymentReference("proposed", c.sale), c.result);
    // Stops the test here if nothing was shown, since the next line reads the first dialog.
    ASSERT_FALSE(dialogs->ShownDialogs().empty());
    EXPECT_EQ(dialogs->ShownDialogs()[0].value, "proposed");
    // The expected message has been shown too, not just the prompt.
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
}

TEST_F(PaymentReferenceTest, ClockingEveryoneOutAsksRightFourteenAndTheAutomaticRunDoesNot) {
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // The prompt is cancelled, so the command must not run.
    dialogs->ExpectInput(Prompt(14), std::nullopt);
    Form->MenuAction("RunAutoClockOut1")->trigger();
  }
  EXPECT_TRUE(Form->ClockOuts.isEmpty());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(14), QString::number(kBoss * 101));
    Form->MenuAction("RunAutoClockOut1")->trigger();
  }
  // This user holds the right, so the command runs without a prompt, and none is scripted.
  Form->The_UserID = kHolder;
  Form->MenuAction("RunAutoClockOut1")->trigger();
  Form->The_UserID = kNobody;
  Form->MenuAction("Runautoclockout2")->trigger();
  // The two forced runs are the one with an accepted answer and the holder's; the cancelled one
  // left no entry. The automatic run went through although nobody was signed on.
  EXPECT_EQ(Form->ClockOuts, (QStringList{"force_autoclockout", "force_autoclockout", "autoclockout"}));
}

}  // namespace
