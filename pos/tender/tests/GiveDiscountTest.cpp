// The invoice discount dialog on a real store: amount and percentage kept in step, the limits and refusals,
// the discount stored with its giver, a staff discount, clearing it, and the limit of whoever granted
// this change.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

#include "pos/sales/PasswordU.h"
#include "pos/tender/GiveDiscountU.h"
#include "pos/tender/TenderButtons.h"
#include "pos/tender/tests/TenderFixture.h"

using platform::Currency;
using namespace tender;

namespace {

constexpr int kBoss = 13;

// The whole text typed at once (as the key pad or a paste gives it).
void Type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->textEdited(text);
}

class GiveDiscountTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    tillfixture::AddTillUser(Sql(), {kBoss, "Boss", "9999", {3, 52}, true});
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 3)", {entrytest::kCasey});
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 52)", {entrytest::kCasey});
    ExecSql(Sql(), "update USERS set DISC = 10 where USERID = ?", {entrytest::kCasey});
    ExecSql(Sql(), "update USERS set DISC = 50 where USERID = ?", {kBoss});
    MainForm->FlagForTilMode = false;
  }
  // A stored sale of `count` apples at 10.00.
  void StoredSale(int count) {
    Scan(1, count);
    ASSERT_TRUE(Cash->addProduct(false, false));
    Cash->UpdateTableFlag = false;
  }
  // The dialog worked by `work` from the tender form's "INV DISC".
  void OnDialog(const std::function<void(TGiveDiscountForm&)>& work) {
    Dialogs->ExpectModal("TGiveDiscountForm", [work](platform::Form& f) {
      auto& form = static_cast<TGiveDiscountForm&>(f);
      form.show();
      work(form);
      return platform::mrOk;
    });
  }
  QVariant HeaderDiscount() {
    QSqlQuery q = ExecSql(Sql(), "select DISCOUNTED from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
    return q.next() ? q.value(0) : QVariant();
  }
  static void Supervisor(testsupport::ScriptedDialogs& dialogs, const QString& code) {
    dialogs.ExpectModal("TPassword_Form", [code](platform::Form& f) {
      auto& prompt = static_cast<TPassword_Form&>(f);
      prompt.PassEdit->setText(code);
      prompt.Ok_ButtonClick();
      return prompt.UserFound ? platform::mrOk : platform::mrCancel;
    });
  }
};

TEST_F(GiveDiscountTest, AmountAndPercentageFollowEachOther) {
  const struct {
    const char* name;
    const char* total;
    const char* amount;   // typed into the amount field, or null
    const char* percent;  // typed into the percentage field, or null
    QString shownAmount, shownPercent, newTotal;
    QString message = {};
  } cases[] = {
      {"a percentage of 200", "200.00", nullptr, "12.5", "25.00", "12.5", "175.00"},
      {"an amount of 300", "300.00", "10", nullptr, "10", "3.3333", "290.00"},
      {"more than a zero total", "0", "5", nullptr, "", "", "0.00", "Discount is to big"},
      {"more than the total", "50.00", "60", nullptr, "", "", "50.00", "Discount is to big"},
      {"above 100 %", "50.00", nullptr, "101", "", "", "50.00", "Discount is to big"},
      {"letters", "50.00", nullptr, "1x", "", "", "50.00", "Only real falues please!"},
      {"a negative amount", "50.00", "-5", nullptr, "", "", "50.00", "A discount can not be negative"},
      {"a negative percentage", "50.00", nullptr, "-5", "", "", "50.00", "A discount can not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->ToTalEdit->setText(c.total);
    TGiveDiscountForm form(*Cash);
    form.show();
    if (!c.message.isEmpty()) Dialogs->ExpectMessage(c.message);
    if (c.amount) Type(form.RandEdit, c.amount);
    if (c.percent) Type(form.PercentEdit, c.percent);
    EXPECT_EQ(form.RandEdit->text(), c.shownAmount);
    EXPECT_EQ(form.PercentEdit->text(), c.shownPercent);
    EXPECT_EQ(form.NewTotalEdit->text(), c.newTotal);
    EXPECT_EQ(form.SaveFlag, c.message.isEmpty());
  }
}

TEST_F(GiveDiscountTest, GiveDiscStoresTheDiscountWithItsGiver) {
  ExecSql(Sql(), "update USERS set DISC = 20 where USERID = ?", {entrytest::kCasey});
  StoredSale(20);
  ASSERT_EQ(Cash->ToTalEdit->text(), "200.00");
  TTenderModel& m = Open();
  OnDialog([](TGiveDiscountForm& form) {
    EXPECT_EQ(form.TotalEdit->text(), "R200.00");
    QTest::keyClicks(form.PercentEdit, "12.5");
    QTest::keyClicks(form.Edit1, "Regular");
    form.AdvGlowButton4Click();
  });
  InvoiceDiscountClick(m);
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency(25));
  EXPECT_EQ(Cash->DiscountTotal, Currency(25));
  EXPECT_EQ(m.Discount_Edit, "R25.00");
  EXPECT_TRUE(m.DetailMemo.endsWith("Regular"));
  QSqlQuery g = ExecSql(Sql(), "select USERID, STAFFDISCOUNT, REASON from GIVEDISCOUNT where OPENTABLEID = ?",
                        {Cash->opentable_ID_Var});
  ASSERT_TRUE(g.next());
  EXPECT_EQ(g.value(0).toInt(), entrytest::kCasey);
  EXPECT_EQ(g.value(1).toInt(), -1);
  EXPECT_EQ(g.value(2).toString(), "Regular");

  // A staff discount books the chosen user; the notes default to its name.
  OnDialog([this](TGiveDiscountForm& form) {
    QTest::keyClicks(form.RandEdit, "10");
    Dialogs->ExpectModal("TStaffOptionForm", [](platform::Form& f) {
      auto& staff = static_cast<TStaffOptionForm&>(f);
      staff.show();
      staff.NameBox->setCurrentIndex(staff.NameBox->findText("Boss L"));
      return platform::mrOk;
    });
    form.AdvGlowButton5Click();
  });
  InvoiceDiscountClick(m);
  EXPECT_EQ(Count("select count(*) from GIVEDISCOUNT where OPENTABLEID = ? and STAFFDISCOUNT = ? and "
                  "REASON = 'Staff Discount'",
                  {Cash->opentable_ID_Var, kBoss}),
            1);
  EXPECT_EQ(Cash->DiscountTotal, Currency(10));

  // "Clear Disc" takes it off again.
  OnDialog([](TGiveDiscountForm& form) { form.AdvGlowButton3Click(); });
  InvoiceDiscountClick(m);
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency());
  EXPECT_TRUE(Cash->DiscountTotal.IsZero());
  EXPECT_EQ(Count("select count(*) from GIVEDISCOUNT where OPENTABLEID = ?", {Cash->opentable_ID_Var}), 0);
}

TEST_F(GiveDiscountTest, NothingIsStoredWithoutAValidEntryOrAboveTheLimit) {
  StoredSale(10);
  TGiveDiscountForm form(*Cash);
  form.show();
  Dialogs->ExpectMessage("No Discount");
  form.AdvGlowButton4Click();
  // An amount of 0 leaves the percentage empty: nothing happens and nothing is said.
  QTest::keyClicks(form.RandEdit, "0");
  EXPECT_TRUE(form.PercentEdit->text().isEmpty());
  form.AdvGlowButton4Click();
  form.RandEdit->clear();
  QTest::keyClicks(form.PercentEdit, "15");
  Dialogs->ExpectMessage("Casey you are only allowed to give a 10% discount");
  form.AdvGlowButton4Click();
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency());
  EXPECT_EQ(Count("select count(*) from GIVEDISCOUNT"), 0);
}

TEST_F(GiveDiscountTest, TheLimitIsThatOfWhoGrantsThisDiscount) {
  StoredSale(10);
  {
    TGiveDiscountForm form(*Cash);
    form.show();
    QTest::keyClicks(form.PercentEdit, "30");
    Supervisor(*Dialogs, "9999");
    form.AdvGlowButton2Click();
  }
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency(30)) << "the supervisor's limit of 50 %";
  EXPECT_EQ(MainForm->The_UserID, entrytest::kCasey);
  // The next discount is the cashier's own: held to 10 %, whoever granted before.
  TGiveDiscountForm form(*Cash);
  form.show();
  QTest::keyClicks(form.PercentEdit, "20");
  Dialogs->ExpectMessage("Casey you are only allowed to give a 10% discount");
  form.AdvGlowButton4Click();
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency(30));

  // In till mode the code typed for this change decides.
  MainForm->FlagForTilMode = true;
  Supervisor(*Dialogs, "1111");
  Dialogs->ExpectMessage("Casey you are only allowed to give a 10% discount");
  form.AdvGlowButton4Click();
  Supervisor(*Dialogs, "9999");
  form.AdvGlowButton4Click();
  // 20 % of the total shown when the dialog opened, 70.00 after the first discount.
  EXPECT_EQ(Currency::FromVariant(HeaderDiscount()), Currency(14));
}

}  // namespace
