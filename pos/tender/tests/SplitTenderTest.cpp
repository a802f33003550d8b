// The split tender and the surcharge on a real store: the due-or-tip label, refused amounts, rows stored
// for the saved sale and summed back into the tender fields, the surcharge type made with a generator key,
// and the same road through the loopback server.
#include <QtSql/QSqlQuery>

#include "pos/tender/MultiTenderU.h"
#include "pos/tender/PaymentRows.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/tests/TenderFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// Parses a literal such as "60", so the expectations compare money and not text.
Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Each test scripts the split form first and then presses the button that opens it. The form's
// work runs inside that press, and the database is checked after it returns.
class SplitTenderTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    // Access number 87 goes to kSam alone here. SurchargeNeedsItsRight signs in another user to
    // get the refusal.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 87)", {entrytest::kSam});
    SignIn(entrytest::kSam);
  }
  // Adds one amount on the split form as the cashier does.
  static void Add(TMultiTender& form, const QString& type, const QString& amount) {
    // A type the box does not list gives -1 from findText, which clears the selection without
    // failing here. A misspelt type therefore shows up only in later expectations.
    form.cbUserTender->setCurrentIndex(form.cbUserTender->findText(type));
    form.edtTenderAmount->setText(amount);
    form.Pay_ButtonClick();
  }
  // The split form for the open sale, worked by `work`.
  void OnSplitForm(const std::function<void(TMultiTender&)>& work) {
    // `work` is copied into the handler because the handler runs after this function has returned.
    // The cast is unchecked, so the form name expected here must stay the one that belongs to
    // TMultiTender.
    Dialogs->ExpectModal("TMultiTender", [work](platform::Form& f) {
      work(static_cast<TMultiTender&>(f));
      return platform::mrOk;
    });
  }
  // Counts over all sales, so a row stored under a wrong sale number is found too.
  int SplitRowCount() { return Count("select count(*) from EXCHANGE_PAYMENT where EXP_CURRENCY = 'TENDER'"); }
};

// The word and the figure follow different sums. With card 100 and surcharge 3 on a sale of 100,
// the tender without the surcharge is not over the total, so the word is DUE, while the figure is
// 103 - 100 = 3.00. With card 105 the word turns to TIP and the figure is 108 - 100 = 8.00.
TEST_F(SplitTenderTest, DueOrTipLeavesTheSurchargeOutOfTheComparison) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;
    QString shown;
  } cases[] = {
      {"nothing yet", {}, "DUE: 100.00"},
      {"paid over", {{"Cash", "60"}, {"Credit Card", "50"}}, "TIP 10.00"},
      {"paid exactly", {{"Cash", "60"}, {"Credit Card", "40"}}, "DUE: 0.00"},
      {"surcharge still due", {{"Credit Card", "100"}, {"Surcharge", "3"}}, "DUE: 3.00"},
      {"surcharge in any case", {{"Credit Card", "105"}, {"SURCHARGE", "3"}}, "TIP 8.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<RSplitRow> rows;
    for (const auto& [way, amount] : c.rows) rows.append({0, way, C(amount)});
    EXPECT_EQ(DueOrTip(rows, C("100")), c.shown);
  }
}

TEST_F(SplitTenderTest, RefusedAmountsStoreNothing) {
  Scan(1, 10);
  TTenderModel& m = Open();
  OnSplitForm([&](TMultiTender& form) {
    // Zero and negative amounts share one message, text that is no number has its own, and blanks
    // alone count as nothing entered.
    const struct {
      const char* typed;
      const char* message;
    } cases[] = {{"0", "Amount not valid"}, {"-5", "Amount not valid"}, {"abc", "Amount entred not valid"},
                 {"   ", "Enter amount"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      // Queued before the click, because the message appears while Pay_ButtonClick runs.
      Dialogs->ExpectMessage(c.message);
      Add(form, "Cash", c.typed);
    }
    // Checks the rows the open form holds; the count after the form has closed checks the table.
    EXPECT_TRUE(form.Rows().isEmpty());
  });
  // The handler runs within this call, so its references to the test's locals are still valid.
  RunSplitTender(m, QString());
  EXPECT_EQ(SplitRowCount(), 0);
}

TEST_F(SplitTenderTest, RowsCarryTheSavedSaleAndComeBackAsTenderAmounts) {
  Scan(1, 10);  // 100.00, not yet saved
  // Without this the later check for a sale number would prove nothing, as the sale might have
  // been stored by the scan.
  ASSERT_EQ(Cash->opentable_ID_Var, 0);
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (90, 'Staff Meal', 'user')");
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (91, 'Custom Voucher', 'user')");
  // The type 'user_d' must keep this method out of the form's box, unlike the two 'user' methods
  // above.
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (92, 'Hidden', 'user_d')");
  TTenderModel& m = Open();
  OnSplitForm([&](TMultiTender& form) {
    EXPECT_EQ(form.cbUserTender->currentIndex(), 0);
    EXPECT_EQ(form.cbUserTender->findText("Hidden"), -1);
    EXPECT_EQ(form.lbAmount->text(), "DUE: 100.00");
    Add(form, "Cash", "50");
    Add(form, "Credit Card", "30");
    Add(form, "Staff Meal", "10");
    Add(form, "Custom Voucher", "5");
    Add(form, "Cash", "7.5");
    // 50 + 30 + 10 + 5 + 7.50 = 102.50 against 100.00. Removing the 7.50 leaves 95.00, hence 5.00
    // due.
    EXPECT_EQ(form.lbAmount->text(), "TIP 2.50");
    // "Remove" takes the selected row, the last one added.
    form.DBGrid1->selectRow(4);
    form.AdvGlowButton2Click();
    EXPECT_EQ(form.lbAmount->text(), "DUE: 5.00");
  });
  RunSplitTender(m, QString());
  ASSERT_NE(Cash->opentable_ID_Var, 0) << "the sale is saved before its split tender";
  // Five amounts were added and one removed. The row must also carry the number the sale got when
  // it was saved, not the 0 it had when the form was asked for.
  EXPECT_EQ(Count("select count(*) from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_CURRENCY = 'TENDER' and EXP_RATE = 1",
                  {Cash->opentable_ID_Var}),
            4);
  EXPECT_EQ(m.Fields[tCash].Text, "50");
  EXPECT_EQ(m.Fields[tCard].Text, "30");
  // Both user types share one field: 10 + 5 = 15.00. Only one name can stand beside it, so the
  // next check accepts either.
  EXPECT_EQ(m.Fields[tUser].Text, "15.00");
  EXPECT_TRUE(m.UserTenderName == "Staff Meal" || m.UserTenderName == "Custom Voucher");
  EXPECT_EQ(m.Amount_Edit, "R95.00");
  EXPECT_TRUE(m.gMultiTender);
}

TEST_F(SplitTenderTest, SurchargeTypeIsMadeOnceWithAGeneratorKey) {
  // A key taken by hand past the generator, and a surcharge of the wrong type.
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (300, 'Old Tender', 'user')");
  ExecSql(Sql(), "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE) values (301, 'SURCHARGE', 'system')");
  // Makes the two rows permanent and starts afresh, so they stand whatever the tested call does
  // with its transaction.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ASSERT_TRUE(EnsureSurchargeType());
  // The comparison ignores case, so a surviving 'SURCHARGE' row would come back as a second
  // record.
  QSqlQuery q = ExecSql(Sql(), "select PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP from PAYMETHOD "
                               "where lower(METHOD) = 'surcharge'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toString(), "Surcharge");
  EXPECT_EQ(q.value(2).toString(), "user");
  EXPECT_EQ(q.value(3).toString(), "Banking");
  const int key = q.value(0).toInt();
  // The bound is 300 and not 301, since the row with key 301 is replaced and its key may be used
  // again.
  EXPECT_GT(key, 300) << "the generator is never behind the keys in use";
  EXPECT_FALSE(q.next()) << "the surcharge of another type was replaced";
  // The second call must succeed by finding the row, not by adding another.
  ASSERT_TRUE(EnsureSurchargeType());
  EXPECT_EQ(Count("select count(*) from PAYMETHOD where lower(METHOD) = 'surcharge'"), 1);
}

TEST_F(SplitTenderTest, SurchargeNeedsItsRight) {
  Scan(1, 10);
  TTenderModel& m = Open();
  SignIn(entrytest::kCasey);
  // Answers the question for a user code with a refusal, so the missing right cannot be made good.
  // No split form is scripted, as the press must end before one opens.
  MainForm->AskUserCode = [](int) { return false; };
  SurchargeClick(m);
  EXPECT_EQ(Count("select count(*) from PAYMETHOD where lower(METHOD) = 'surcharge'"), 0);
}

// Only the way to the database changes. Tests written for the parent fixture are not repeated
// here, so the shared check is called from a test of its own.
class SplitTenderServerTest : public SplitTenderTest {
protected:
  bool ThroughServer() const override { return true; }
};

// A card payment with a surcharge; the surcharge is not counted as tendered and becomes the sale's
// surcharge payment row.
void CheckSplitWithSurcharge(TCashForm& cash, TTenderModel& m, testsupport::ScriptedDialogs& dialogs) {
  dialogs.ExpectModal("TMultiTender", [](platform::Form& f) {
    auto& form = static_cast<TMultiTender&>(f);
    // The surcharge button opens the form with its type already selected, so the first amount
    // needs no choice.
    EXPECT_EQ(form.cbUserTender->currentText(), "Surcharge");
    form.edtTenderAmount->setText("3.00");
    form.Pay_ButtonClick();
    form.cbUserTender->setCurrentIndex(form.cbUserTender->findText("Credit Card"));
    form.edtTenderAmount->setText("100");
    form.Pay_ButtonClick();
    EXPECT_EQ(form.lbAmount->text(), "DUE: 3.00");
    return platform::mrOk;
  });
  SurchargeClick(m);
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_NE(cash.opentable_ID_Var, 0);
  EXPECT_EQ(m.Fields[tCard].Text, "100");
  EXPECT_EQ(m.Fields[tUser].Text, "3.00");
  EXPECT_EQ(m.UserTenderName, "Surcharge");
  EXPECT_EQ(m.Amount_Edit, "R100.00") << "a surcharge is no tendered money";
  // The user field holds the 3.00, but its name decides the row: the plan must list it as
  // "Surcharge" with the third member at its default.
  const RPaymentPlan plan = PlanPayments(m);
  EXPECT_TRUE(plan.Rows.contains(RPaymentRow{"Surcharge", C("3"), Currency()}));
}

TEST_F(SplitTenderTest, CardWithSurcharge) {
  Scan(1, 10);
  CheckSplitWithSurcharge(*Cash, Open(), *Dialogs);
}

TEST_F(SplitTenderServerTest, CardWithSurchargeThroughTheServer) {
  Scan(1, 10);
  CheckSplitWithSurcharge(*Cash, Open(), *Dialogs);
  // One row for the card and one for the surcharge. The count has no currency filter, so a stray
  // exchange row of this sale would show as well.
  EXPECT_EQ(Count("select count(*) from EXCHANGE_PAYMENT where EXP_INV = ?", {Cash->opentable_ID_Var}), 2);
}

}  // namespace
