// "Journals" on the fixture month: its checks in order, which legs it writes, the bank balance a leg on a
// bank's ledger account moves, the VAT it suggests and saves to the cent, the right it needs from the back
// office, and its picture at each till display.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/journalsU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;
using platform::Currency;

constexpr int kBankLedger = 70;  // stands for bank account 2
constexpr int kBankCharges = 33;  // EXPENSE, VAT yes
constexpr int kGeneral = 44;     // EXPENSE, VAT no

class JournalsTest : public booktest::BookTest {
protected:
  // The order matters: the rows must be committed before the form is built, and the clock must be
  // fixed by then, because the date picker opens on the clock's day. Saved rows carry the user set
  // here, which is why they end in u10.
  void SetUp() override {
    BookTest::SetUp();
    // With a rate of 15 the VAT contained in an amount is amount * 15 / 115. The lock date is the
    // last millisecond of 28 February, so that day is still refused while the 10 March that Fill
    // uses by default is open.
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes', LOCKDATE = '2026-02-28 23:59:59.999' where YOURKEY = 1");
    ExecSql(Sql(), "update EXPENSECAT set VAT = 'no' where EXPENSECATID = ?", {kGeneral});
    // EXP_ACCID 2 ties this ledger account to bank account 2; it is the link by which a leg on
    // account 70 reaches the balance that BankMonth reads.
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED, EXP_ACCID) "
                   "values (?, 'FNB Cheque', 'BANK', 'no', 'no', 2)",
                   {kBankLedger});
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = kHolder;
    Journal = std::make_unique<TfrmJournals>();
    Journal->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The form goes before the fixture it was built on is taken down, and the clock is released so
    // that no later test in the process runs on 20 March.
    Journal.reset();
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Account 0 means "none chosen". findData also gives -1 for an id that is not in the box, so a
  // ledger account missing from the list leaves the box empty just as 0 does.
  static void Pick(QComboBox* box, int account) { box->setCurrentIndex(account ? box->findData(account) : -1); }
  // A journal filled in as the user would.
  void Fill(int first, int second, const QString& amount, bool oneLeg = false, QDate date = QDate(2026, 3, 10)) {
    // Fill leaves the description and the pay method alone, so a test that changes either must put
    // it back itself before the next journal.
    Journal->DateTimePicker2->setDate(date);
    Pick(Journal->CatBox, first);
    Pick(Journal->CatBox2, second);
    Journal->cbOneLeg->setChecked(oneLeg);
    // QLineEdit reports a change only when the text differs, so clearing first makes a repeated
    // amount count as newly typed. The amount comes last, when both accounts are already chosen,
    // since the VAT depends on them.
    Journal->AmountEdit->clear();
    Journal->AmountEdit->setText(amount);
  }
  // The journal rows written: account, direction, amount, VAT, pay method, money account, description.
  QStringList Written() {
    // METHODID 17 is the pay method "Journal", which keeps rows with other methods out of the
    // result. Ordering by key lets the tests state which leg comes first.
    QSqlQuery q = ExecSql(Sql(), "select EXPENSECATID, PAYMENT, AMOUNT, VAT, METHODID, ACCID, DESCRIPTION, USERID, "
                                 "T_DATE from TRANSACT where METHODID = 17 order by TRANSACTID");
    QStringList rows;
    while (q.next())
      rows << QString("%1 %2 %3 %4 m%5 a%6 %7 u%8 %9")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toString(), Currency::FromVariant(q.value(2)).Format(2),
                       Currency::FromVariant(q.value(3)).Format(2))
                  .arg(q.value(4).toInt())
                  .arg(q.value(5).toInt())
                  .arg(q.value(6).toString())
                  .arg(q.value(7).toInt())
                  .arg(q.value(8).toDate().toString(Qt::ISODate));
    return rows;
  }
  Currency BankMonth() {
    // The query does not look at the year, so the figure is right only as long as the books hold
    // March of a single year for account 2.
    return Currency::FromVariant(
        Scalar("select sum(CLOSINGBALANCE) from BANKRECON where TYPE = 'bank' and ACCID = 2 and \"MONTH\" = 3"));
  }
  void Save(testsupport::ScriptedDialogs& dialogs) {
    // The answer has to be queued before the click: click() runs the whole save, question
    // included, before it returns.
    dialogs.ExpectMessage("Save journal?", platform::mrYes);
    Journal->TakeButton->click();
  }
  // Held by pointer so that a test can replace the form after a save has closed it, or drop it and
  // have the back office open its own.
  std::unique_ptr<TfrmJournals> Journal;
};

TEST_F(JournalsTest, OpensOnTodayWithTheCorrectionAndFitsEveryDisplay) {
  EXPECT_EQ(Journal->windowTitle(), "Journals");
  EXPECT_EQ(Journal->DateTimePicker2->date(), QDate(2026, 3, 20));
  EXPECT_EQ(Journal->DescriptionEdit->text(), "Journal - Correction");
  // The whole default text is selected, so the first key the user types replaces it.
  EXPECT_EQ(Journal->DescriptionEdit->selectedText(), "Journal - Correction");
  EXPECT_EQ(Journal->CatBox->currentIndex(), -1);
  EXPECT_EQ(Journal->CatBox2->currentIndex(), -1);
  EXPECT_EQ(Journal->ac1Label->text(), "Credit account");
  EXPECT_EQ(Journal->ac2Label->text(), "Debit account");
  EXPECT_EQ(Journal->MethodBox->currentText(), "Journal");
  EXPECT_FALSE(Journal->C_Box->isVisible());
  // The box is hidden, yet its index still decides which label says debit. It goes back to 0 so
  // that the pictures show the usual labels.
  Journal->C_Box->setCurrentIndex(1);
  EXPECT_EQ(Journal->ac1Label->text(), "Debit account");
  Journal->C_Box->setCurrentIndex(0);
  Fill(kGeneral, kBankCharges, "1000");
  Journal->hide();
  testsupport::ShowOnEveryDisplay(*Journal, Journal->size(), "journals");
}

TEST_F(JournalsTest, VatIsSuggestedFromTheAccountAndKeptToTheCentHoweverLarge) {
  // The cases share one form and run in order, so each starts from the VAT the one before left.
  // "12x" expects 0.00 because the case above it ended there. Worked: 1000 * 15 / 115 =
  // 130.434..., shown as 130.43, and 12000 * 15 / 115 = 1565.217..., shown as 1565.22.
  const struct {
    int first, second;
    const char* amount;
    const char* vat;  // the box afterwards
  } cases[] = {
      {0, kBankCharges, "1000", "130.43"},      // the second account is asked first
      {kBankCharges, 0, "12000", "1565.22"},    // never in exponent form
      {kBankCharges, kGeneral, "115", "0.00"},  // the second account charges none
      {kBankCharges, 0, "12x", "0.00"},         // no money: the box stays
      {kBankCharges, 0, "", "0.00"},
      {kBankLedger, 0, "100", "0.00"},          // a bank account charges none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Fill(c.first, c.second, c.amount);
    EXPECT_EQ(Journal->VATEdit->text(), c.vat);
  }
  Fill(kGeneral, kBankCharges, "12000");
  testsupport::ScopedDialogs dialogs;
  Save(*dialogs);
  // Both legs carry the same amount and the same VAT, although account 44 charges none: the
  // suggestion comes from the second account, 33, and is stored on each row. a-1 shows that a
  // journal names no money account.
  EXPECT_EQ(Written(), QStringList({"44 credit 12000.00 1565.22 m17 a-1 Journal - Correction u10 2026-03-10",
                                    "33 debit 12000.00 1565.22 m17 a-1 Journal - Correction u10 2026-03-10"}));
  EXPECT_FALSE(Journal->isVisible());
  EXPECT_EQ(Journal->ModalResult(), platform::mrOk);
}

TEST_F(JournalsTest, EachCheckSaysWhatIsMissingInTurnAndWritesNothing) {
  // Each case is filled so that the checks before its own pass, which is how the table pins their
  // order as well as their texts. A case with an earlier fault would meet the earlier message.
  const struct {
    const char* what;
    std::function<void()> fill;
    const char* message;
    const char* focus;
  } cases[] = {
      {"on the lock date", [this] { Fill(kGeneral, kBankCharges, "10", false, QDate(2026, 2, 28)); },
       "The date is not allowed. The month has been closed off.", "DateTimePicker2"},
      {"no description",
       [this] {
         Fill(kGeneral, kBankCharges, "10");
         Journal->DescriptionEdit->setText("  ");
       },
       "Please enter a description", "DescriptionEdit"},
      {"no amount", [this] { Fill(kGeneral, kBankCharges, " "); }, "Please entre the amount",
       "AmountEdit"},
      {"no account", [this] { Fill(0, 0, "10", true); }, "Please select debit and or credit account",
       "CatBox"},
      {"one account for two legs", [this] { Fill(kGeneral, 0, "10"); },
       "Please select debit and credit account", "CatBox"},
      {"the same account", [this] { Fill(kGeneral, kGeneral, "10"); }, "Accounts can not be the same",
       "CatBox"},
      {"the same account on one leg", [this] { Fill(kGeneral, kGeneral, "10", true); },
       "Accounts can not be the same", "CatBox"},
      {"no pay method",
       [this] {
         Fill(kGeneral, kBankCharges, "10");
         Journal->MethodBox->setCurrentIndex(-1);
       },
       "Please enter type", nullptr},  // a hidden box takes no focus
      {"an amount that is no money", [this] { Fill(kGeneral, kBankCharges, "1O"); },
       "Amounts entered is not in the correct format. Only use currency values", "AmountEdit"},
      {"no VAT",
       [this] {
         // The VAT box is changed after Fill, because entering the amount writes a suggestion into
         // it; cleared beforehand, it would be filled again.
         Fill(kGeneral, kBankCharges, "10");
         Journal->VATEdit->clear();
       },
       "Please entre the VAT", "VATEdit"},
      {"VAT that is no money",
       [this] {
         Fill(kGeneral, kBankCharges, "10");
         Journal->VATEdit->setText("1,3.0");
       },
       "VAT entered is not in the correct format. Only use currency values", "VATEdit"},
  };
  // focusWidget() gives a widget only while one of the application's windows is active, so the
  // focus checks below depend on this.
  Journal->activateWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // These are the two inputs Fill does not set; without the reset, the blank description of one
    // case would stop every later case at that check.
    Journal->DescriptionEdit->setText("Journal - Correction");
    Journal->MethodBox->setCurrentIndex(Journal->MethodBox->findData(17));
    c.fill();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.message);
    Journal->TakeButton->click();
    QCoreApplication::processEvents();
    if (!c.focus) continue;
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
  }
  {
    // A journal that passes every check but is answered with No must also write nothing and leave
    // the form open, so the two expectations below cover this block and the refusals together.
    testsupport::ScopedDialogs dialogs;
    Fill(kGeneral, kBankCharges, "10");
    dialogs->ExpectMessage("Save journal?", platform::mrNo);
    Journal->TakeButton->click();
  }
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_TRUE(Journal->isVisible());
}

TEST_F(JournalsTest, LegsAreWrittenForTheChosenAccountsAndABankLedgerMovesItsBalance) {
  // One leg with only the second account: one "debit" row, the bank's month up.
  Fill(0, kBankLedger, "250", true);
  Journal->DescriptionEdit->setText("  Opening stock  ");
  {
    testsupport::ScopedDialogs dialogs;
    Save(*dialogs);
  }
  EXPECT_EQ(Written(), QStringList({"70 debit 250.00 0.00 m17 a-1 Opening stock u10 2026-03-10"}));
  EXPECT_EQ(BankMonth(), Currency(250));
  // One leg ticked but both accounts chosen: both legs, the bank's "credit" leg takes it down again.
  ExecSql(Sql(), "delete from TRANSACT where METHODID = 17");
  Commit();
  // Saving closed the first form and its description had been changed, so the second journal
  // starts from a new one with the default text.
  Journal = std::make_unique<TfrmJournals>();
  Journal->show();
  Fill(kBankLedger, kGeneral, "100", true);
  {
    testsupport::ScopedDialogs dialogs;
    Save(*dialogs);
  }
  EXPECT_EQ(Written(), QStringList({"70 credit 100.00 0.00 m17 a-1 Journal - Correction u10 2026-03-10",
                                    "44 debit 100.00 0.00 m17 a-1 Journal - Correction u10 2026-03-10"}));
  EXPECT_EQ(BankMonth(), Currency(150));
  // The rows themselves move no balance: only the bank's row changed.
  EXPECT_EQ(Scalar("select count(*) from BANKRECON").toInt(), 1);
}

TEST_F(JournalsTest, TheBackOfficeOpensItOnlyWithTheRightToChangeTheBooks) {
  Journal.reset();
  TPeticashTableForm f;
  f.show();
  // The user changes after the back office is already open, so this also shows that the right is
  // asked for when the menu item is triggered, not when the screen opens.
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // The prompt is left without an answer, and no journal form is scripted in this block, since
    // none may open.
    dialogs->ExpectInput(Prompt(6), std::nullopt);
    f.Journal1->trigger();
  }
  Form->The_UserID = kHolder;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TfrmJournals", [](platform::Form& w) {
    auto& j = dynamic_cast<TfrmJournals&>(w);
    // The form is opened without a parent and with its bank flag off.
    EXPECT_EQ(j.parentWidget(), nullptr);
    EXPECT_FALSE(j.fBankFlag);
    return platform::mrCancel;
  });
  f.Journal1->trigger();
}

}  // namespace
