// "Reconciliation..." on a store whose bank account (2) and petty cash (1) have a few movements: the cash
// book's closing and the closing as per bank statement, the openings carried from month to month (also
// over a year's end), the petty cash's adjustments, a locked month that is shown but not changed, the
// report, the figures kept out of the movement rows, the bank account picker, and the pictures.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BankPickerU.h"
#include "pos/accounting/BankReconU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using backoffice::kHolder;
using platform::Currency;

class BankReconTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    ExecSql(Sql(), "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'FNB Cheque', 0)");
    ExecSql(Sql(), "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (3, 'Absa Savings', 0)");
    ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2026-02-28 23:59:59.999', COMPANY = 'Corner Cafe' where YOURKEY = 1");
    // March: 500.00 in and 300.00 out of the bank; a movement of the cash account and one in April.
    Book(QDate(2026, 3, 4), "400", "credit", 2);
    Book(QDate(2026, 3, 18), "100", "credit", 2);
    Book(QDate(2026, 3, 9), "300", "debit", 2);
    Book(QDate(2026, 3, 31), "35", "debit", 1);
    Book(QDate(2026, 4, 2), "999", "credit", 3);
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    Form->The_UserID = kHolder;
  }
  void TearDown() override {
    Screen.reset();
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  void Book(const QDate& d, const char* amount, const char* payment, int account) {
    ExecSql(Sql(),
            "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, CASHUP) "
            "values (gen_id(GEN_TRANSACTID, 1), ?, ?, 0, ?, 7, 44, ?, 'no')",
            {d, amount, payment, account});
  }
  TBankForm& Show(int month, int year) {
    Screen = std::make_unique<TBankForm>();
    Screen->ShowMonth = QDate(year, month, 1);
    Screen->show();
    QCoreApplication::processEvents();
    return *Screen;
  }
  static void Month(TBankForm& f, int month, int year) {
    f.YearEdit->setValue(year);
    f.MonthComboBox->setCurrentIndex(month - 1);
  }
  // The thirteen figures as shown: cash book, then petty cash.
  static QString Figures(TBankForm& f) {
    QStringList shown;
    for (QLineEdit* e : {f.OpenCEdit, f.CRCEdit, f.DTCEdit, f.BCEdit, f.OSDCEdit, f.OSCCEdit, f.CloseCEdit})
      shown << e->text();
    shown << "|";
    for (QLineEdit* e : {f.POpenBEdit, f.PCREdit, f.PDTEdit, f.PCBEdit, f.UpEdit, f.DownEdit}) shown << e->text();
    return shown.join(' ');
  }
  // The reconciliation's stored row of a month: opening, outstanding payments and deposits, adjustments.
  QString Stored(const char* type, int month, int year) {
    QSqlQuery q = ExecSql(Sql(),
                          "select OPENBALANCE, PLUS_OS_PAY, LESS_OS_DEP, ADJUP, ADJDOWN from BANKRECON where TYPE = ? "
                          "and \"MONTH\" = ? and \"YEAR\" = ?",
                          {QString(type), month, year});
    QStringList rows;
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < 5; ++i) row << Currency::FromVariant(q.value(i)).Format(2);
      rows << row.join(' ');
    }
    return rows.join(" / ");
  }
  static void Amount(testsupport::ScriptedDialogs& d, const QString& prompt, const QString& answer) {
    d.ExpectInput(prompt, answer);
  }
  std::unique_ptr<TBankForm> Screen;
};

TEST_F(BankReconTest, TheCashBookComesToTheStatementAndTheNextMonthOpensOnItsClosing) {
  TBankForm& f = Show(3, 2026);
  EXPECT_EQ(f.windowTitle(), "Reconciliation...");
  EXPECT_EQ(f.MonthComboBox->currentText(), "March");
  EXPECT_EQ(f.YearEdit->value(), 2026);
  EXPECT_EQ(f.InfoPanel->text(), "Last month locked for editing =>  February 2026");
  EXPECT_EQ(Figures(f), "0.00 500.00 300.00 200.00 0.00 0.00 200.00 | 0.00 0.00 35.00 -35.00 0.00 0.00");
  {
    testsupport::ScopedDialogs dialogs;
    Amount(*dialogs, "Enter new amount", "400");
    f.Openingbankbalance1->trigger();
    Amount(*dialogs, "Enter new amount", "50");  // less : O/S Dep, by a click
    QTest::mouseClick(f.OSDCEdit, Qt::LeftButton);
    Amount(*dialogs, "Enter new amount", "20.004");  // plus : O/S Dep (the payments), by Enter
    QTest::keyClick(f.OSCCEdit, Qt::Key_Return);
    dialogs->ExpectInput("Enter new amount", QString("twenty")).ExpectMessage("Only enter currency values");
    f.OSCCEditClick();
    dialogs->ExpectInput("Enter new amount", std::nullopt);
    f.OSDCEditClick();
  }
  EXPECT_EQ(Figures(f), "400.00 500.00 300.00 600.00 50.00 20.00 570.00 | 0.00 0.00 35.00 -35.00 0.00 0.00");
  EXPECT_EQ(Stored("comp", 3, 2026), "400.00 20.00 50.00 0.00 0.00");

  TBankReport report;
  report.Fill("Corner Cafe", "March", 2026, f.Recon, QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
  const QString text = report.Report.Prepare().Text();
  for (const char* expected : {"Corner Cafe", "Reconciliation for March  2026", "CASH BOOK", "PETTY CASH", "570.00",
                               "as per Bank Statement", "Subtracted from opening balance", "notes..."})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();

  Month(f, 4, 2026);
  EXPECT_EQ(Figures(f), "600.00 0.00 0.00 600.00 0.00 0.00 600.00 | -35.00 0.00 0.00 -35.00 0.00 0.00");
  EXPECT_EQ(Stored("comp", 4, 2026), "600.00 0.00 0.00 0.00 0.00");
  // The movement rows of the money accounts never hold an opening of the reconciliation.
  EXPECT_EQ(Scalar("select count(*) from BANKRECON where TYPE not in ('comp', 'pcomp')").toInt(), 0);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f.TBProp->click();
}

TEST_F(BankReconTest, OpeningsCarryOverTheYearsEndAndAfterAnEmptyMonthTheStoredOneCounts) {
  // December 2025 with a stored opening and a deposit: January opens at December's closing.
  ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2025-11-30 23:59:59.999' where YOURKEY = 1");
  Book(QDate(2025, 12, 24), "75", "credit", 2);
  ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", OPENBALANCE) values "
                 "(gen_id(GEN_BANKRECON_BANKRECON, 1), 'comp', 12, 2025, 1000)");
  // May and June: May without movements and with a stored opening of 0.00; June's own stored opening counts.
  ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", OPENBALANCE) values "
                 "(gen_id(GEN_BANKRECON_BANKRECON, 1), 'comp', 6, 2026, 250)");
  Commit();
  TBankForm& f = Show(1, 2026);
  EXPECT_EQ(f.OpenCEdit->text(), "1075.00");
  Month(f, 6, 2026);
  EXPECT_EQ(f.OpenCEdit->text(), "250.00");
  Month(f, 7, 2026);
  EXPECT_EQ(f.OpenCEdit->text(), "250.00");
  // A month without movements still shows its opening, and a closing equal to it.
  EXPECT_EQ(f.BCEdit->text(), "250.00");
}

TEST_F(BankReconTest, PettyAdjustmentsMoveTheOpeningAndAreStoredApartFromIt) {
  TBankForm& f = Show(5, 2026);  // April has no figures of the petty cash: May's stored opening counts
  testsupport::ScopedDialogs dialogs;
  Amount(*dialogs, "Enter new amount", "100");
  f.Openingpettycashbalance1->trigger();
  EXPECT_EQ(f.POpenBEdit->text(), "100.00");
  dialogs->ExpectInput("Enter amount", QString("10"));
  f.Adjustpettycashdown1->trigger();
  EXPECT_EQ(f.POpenBEdit->text(), "110.00");
  EXPECT_EQ(f.UpEdit->text(), "10.00");
  EXPECT_EQ(Stored("pcomp", 5, 2026), "100.00 0.00 0.00 10.00 0.00");
  // The addition changed: the box offers the one before.
  dialogs->ExpectInput("Enter amount", QString("15"));
  f.Adjustpettycashdown1->trigger();
  ASSERT_FALSE(dialogs->ShownDialogs().empty());
  EXPECT_EQ(dialogs->ShownDialogs().back().value, "10.00");
  EXPECT_EQ(f.POpenBEdit->text(), "115.00");
  EXPECT_EQ(Stored("pcomp", 5, 2026), "100.00 0.00 0.00 15.00 0.00");
  dialogs->ExpectInput("Subtract from petty cash...", QString("-5")).ExpectMessage("Only enter positive currency values");
  f.Adjustpettycashdown2->trigger();
  dialogs->ExpectInput("Subtract from petty cash...", QString("5x")).ExpectMessage("Only enter currency values");
  f.Adjustpettycashdown2->trigger();
  dialogs->ExpectInput("Subtract from petty cash...", QString("5"));
  f.Adjustpettycashdown2->trigger();
  EXPECT_EQ(f.POpenBEdit->text(), "110.00");
  EXPECT_EQ(f.PCBEdit->text(), "110.00");
  EXPECT_EQ(Stored("pcomp", 5, 2026), "100.00 0.00 0.00 15.00 5.00");
  // Shown again, the month keeps its figures.
  f.Refresh1->trigger();
  EXPECT_EQ(f.POpenBEdit->text(), "110.00");
  EXPECT_EQ(Scalar("select count(*) from BANKRECON where TYPE = 'pcomp'").toInt(), 1);
}

TEST_F(BankReconTest, ALockedMonthIsShownButNeitherChangedNorStored) {
  ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2026-03-31 23:59:59.999' where YOURKEY = 1");
  Commit();
  TBankForm& f = Show(3, 2026);
  EXPECT_EQ(f.CRCEdit->text(), "500.00");
  EXPECT_EQ(f.InfoPanel->text(), "Last month locked for editing =>  March 2026");
  EXPECT_EQ(Scalar("select count(*) from BANKRECON").toInt(), 0);
  testsupport::ScopedDialogs dialogs;
  const char* const closed = "The month has been closed off. Editing is not allowed";
  dialogs->ExpectMessage(closed).ExpectMessage(closed).ExpectMessage(closed).ExpectMessage(closed);
  f.Openingbankbalance1->trigger();
  f.OSDCEditClick();
  f.Openingpettycashbalance1->trigger();
  f.Adjustpettycashdown1->trigger();
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
  f.TBProp->click();
  EXPECT_EQ(Scalar("select count(*) from BANKRECON").toInt(), 0);
  // April is open: shown, it stores its rows.
  Month(f, 4, 2026);
  EXPECT_EQ(Scalar("select count(*) from BANKRECON").toInt(), 2);
}

TEST_F(BankReconTest, TheBackOfficeOpensItOnItsPeriodAndItFitsEveryDisplay) {
  TPeticashTableForm office;
  office.StartDate = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TBankForm", [](platform::Form& w) {
    auto& f = dynamic_cast<TBankForm&>(w);
    EXPECT_EQ(f.ShowMonth, QDate(2026, 3, 15));
    return platform::mrCancel;
  });
  // The menu item stands disabled; its handler still opens the screen.
  EXPECT_FALSE(office.Reconciliation1->isEnabled());
  office.Reconciliation1Click();
  TBankForm& f = Show(3, 2026);
  f.hide();
  testsupport::ShowOnEveryDisplay(f, f.size(), "reconciliation");
}

TEST_F(BankReconTest, ThePickerListsTheBankAccountsButTheCashAndUntouchedChoosesNone) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TBank", [](platform::Form& w) {
    auto& bank = dynamic_cast<TBank&>(w);
    EXPECT_EQ(bank.windowTitle(), "Bank");
    QStringList names;
    for (int i = 0; i < bank.dbBankBox->count(); ++i) names << bank.dbBankBox->itemText(i);
    EXPECT_EQ(names, QStringList({"FNB Cheque", "Absa Savings"}));
    EXPECT_EQ(bank.dbBankBox->currentText(), "");
    bank.Button1->click();
    return bank.ModalResult();
  });
  EXPECT_FALSE(accounting::PickBankAccount(nullptr).has_value());
  dialogs->ExpectModal("TBank", [](platform::Form& w) {
    auto& bank = dynamic_cast<TBank&>(w);
    bank.dbBankBox->setCurrentIndex(1);
    return platform::mrOk;
  });
  const std::optional<accounting::RBankAccount> chosen = accounting::PickBankAccount(nullptr);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ID, 3);
  EXPECT_EQ(chosen->Name, "Absa Savings");
  TBank shown;
  testsupport::ShowOnEveryDisplay(shown, shown.size(), "bank-picker");
}

}  // namespace
