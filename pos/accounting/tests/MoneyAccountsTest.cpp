// The Bank and Cash On Hand tabs on the fixture month: a bank account's list with the rows of its ledger
// accounts seen from the bank, journals as stored, the cash account's five sources, the twelve-month window
// and its monthly grid, the combined totals, the print refusals, renaming a bank account and the "Move"
// buttons.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/accounting/BankPickerU.h"
#include "pos/accounting/MoneyAccounts.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using accounting::RMoneyRow;
using booktest::kFrom;
using booktest::kTo;
using platform::Currency;

// Expected money is written as text, so no value passes through a double on its way to a
// comparison.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Description, pay method and direction of each listed row, in order.
QStringList Seen(const QList<RMoneyRow>& rows) {
  // Date, VAT and ledger account are left out of the string; the tests check those on single rows.
  QStringList seen;
  for (const RMoneyRow& r : rows) seen << r.Description + "|" + r.Method + "|" + r.Payment + "|" + r.Amount.Format(2);
  return seen;
}

// Adds to the fixture month the rows in which one booking touches two money accounts, plus the
// payments behind its sales. MoneyTabsTest builds on the same data, so the row counts there follow
// from the lists checked here.
class MoneyAccountsTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    const QSqlDatabase db = Sql();
    // "update or insert ... matching" works whether or not the fixture already holds a method. The
    // names matter: a transfer seen from its other end must change from "EFT paid" to "EFT
    // received" and back, and Seen compares them.
    for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{
             {1, "Cash"}, {2, "Card"}, {7, "Deposit"}, {12, "EFT paid"}, {13, "Debit order"}, {14, "EFT received"},
             {17, "Journal"}})
      ExecSql(db, "update or insert into PAYMETHOD (PAYMETHODID, METHOD) values (?, ?) matching (PAYMETHODID)",
              {id, name});
    // Ledger accounts that stand for the cheque account (2) and for the cash on hand (1).
    ExecSql(db, "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID) "
                "values (901, 'FNB Cheque', 'no', 'no', 'BANK', 2)");
    ExecSql(db, "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE, EXP_ACCID) "
                "values (903, 'Petty float', 'no', 'no', 'CASH FLOW', 1)");
    // "account" is the ledger account and "money" the bank account the row was written for. Row
    // 801 was written for account 3 as a credit of 500 on ledger account 901, which stands for
    // account 2: account 3 lists "EFT paid", credit, and account 2 lists "EFT received", debit.
    const struct {
      int id;
      QDate date;
      const char *amount, *vat, *payment;
      int method, account, money;
      const char* description;
    } rows[] = {
        // A bank batch on the savings account paying the cheque account, and the other way round.
        {801, {2026, 3, 8}, "500", "0", "credit", 12, 901, 3, "Transfer to cheque"},
        {802, {2026, 3, 9}, "300", "0", "debit", 14, 901, 3, "Transfer from cheque"},
        // A journal on the cheque account's ledger account keeps its own direction.
        {803, {2026, 3, 11}, "40", "0", "credit", 17, 901, 3, "Journal fix"},
        // Written for the cheque account on its own ledger account: listed once, as stored.
        {804, {2026, 3, 13}, "70", "0", "debit", 7, 901, 2, "Own deposit"},
        // Nothing moves.
        {805, {2026, 3, 14}, "0", "0", "debit", 7, 44, 2, "Nothing"},
        {806, {2026, 3, 16}, "100", "0", "credit", 12, 903, 2, "Float from bank"},
        {807, {2026, 3, 17}, "25", "0", "debit", 17, 903, 2, "Float journal"},
    };
    for (const auto& r : rows)
      ExecSql(db,
              "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
              "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 10, 'no')",
              {r.id, r.date, r.amount, r.vat, r.payment, r.method, r.account, r.money, r.description});
    // Payments of the fixture's sales: 9002 is on a client account, 9004 still open.
    const struct {
      const char* table;
      int id, sale;
      const char *total, *way;
    } payments[] = {
        {"PAYMENT", 1, 9001, "200", "Cash"},        {"PAYMENT", 2, 9001, "30", "Account"},
        {"PAYMENTTEMP", 3, 9002, "115", "Cash"},    {"PAYMENT", 4, 9003, "23", "Card"},
        {"PAYMENTTEMP", 5, 9004, "50", "Cash"},     {"PAYMENTTEMP", 6, 9006, "40", "Card"},
    };
    // This sale is stamped at 23:30 on 31 March and sits in the TEMP table. The cash list must
    // show it, so a period ending that day has to reach into its last hours.
    ExecSql(db, "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID) "
                "values (9006, 'closed', '2026-03-31 23:30:00', '2026-03-31', 40, 0, 10)");
    // A table name cannot be bound as a parameter, so it goes into the statement's text; the
    // values are bound.
    for (const auto& p : payments)
      ExecSql(db, QString("insert into %1 (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (?, ?, ?, ?)").arg(p.table),
              {p.id, p.sale, p.total, p.way});
    Commit();
  }
};

TEST_F(MoneyAccountsTest, ABankListsItsOwnRowsAndItsLedgerAccountsRowsSeenFromTheBank) {
  const QList<RMoneyRow> rows = accounting::BankTransactions(Sql(), 2, kFrom, kTo);
  // Rows written for account 2 appear as stored. Rows written for account 3 on ledger account 901
  // are turned round, 801 from credit to debit and 802 from debit to credit, except the journal
  // 803, which stays a credit. Row 804 matches both ways and must come once; 805 has amount 0 and
  // is left out.
  EXPECT_EQ(Seen(rows), QStringList({
                            "Cashup card|Card|debit|115.00",
                            "Deposit|Deposit|debit|50.00",
                            "Monthly fee|Debit order|credit|23.00",
                            "Transfer to cheque|EFT received|debit|500.00",
                            "Transfer from cheque|EFT paid|credit|300.00",
                            "Rent received|Deposit|debit|57.50",
                            "Journal fix|Journal|credit|40.00",
                            "Own deposit|Deposit|debit|70.00",
                            "Float from bank|EFT paid|credit|100.00",
                            "Float journal|Journal|debit|25.00",
                        }));
  // Row 3 is the turned transfer. Only its direction and method change: it keeps the ledger
  // account's name and type and its own date.
  EXPECT_EQ(rows[3].ExpenseCat, "FNB Cheque");
  EXPECT_EQ(rows[3].ExpType, "BANK");
  EXPECT_EQ(rows[3].Date, QDate(2026, 3, 8));
  // The savings account sees its batch rows as it wrote them.
  EXPECT_EQ(Seen(accounting::BankTransactions(Sql(), 3, QDate(2026, 3, 8), QDate(2026, 3, 11))),
            QStringList({"Transfer to cheque|EFT paid|credit|500.00", "Transfer from cheque|EFT received|debit|300.00",
                         "Journal fix|Journal|credit|40.00"}));
}

TEST_F(MoneyAccountsTest, TheCashListHoldsCashSalesOfBothTablesAndTheCashBookRows) {
  const QList<RMoneyRow> rows = accounting::CashTransactions(Sql(), kFrom, kTo);
  // Sale 9001 appears with its 200 in cash but not with the 30 put on account; 9002 on a client
  // account and the open 9004 are absent. Card payments are listed too. Row 806, a credit for the
  // bank, arrives here as a debit, while the journal 807 is a debit in both lists.
  EXPECT_EQ(Seen(rows), QStringList({
                            "Cashup drawer 1|Cash|debit|230.00",
                            "Inv9001|Cash|debit|200.00",
                            "Inv9003|Card|credit|23.00",
                            "Cleaning stuff|Cash|credit|115.00",
                            "Float from bank|EFT received|debit|100.00",
                            "Float journal|Journal|debit|25.00",
                            "Inv9006|Card|debit|40.00",
                            "Milk|Cash|credit|11.50",
                        }));
  // A sale has no ledger account of its own, so the list supplies a category and type, places it
  // on cash account 1 and leaves the VAT at zero.
  const RMoneyRow& sale = rows[1];
  EXPECT_EQ(sale.ExpenseCat, "CASH SALE");
  EXPECT_EQ(sale.ExpType, "CASH FLOW");
  EXPECT_EQ(sale.AccID, 1);
  EXPECT_EQ(sale.Vat, Currency());
}

TEST_F(MoneyAccountsTest, TheWindowEndsOnTheMonthsLastDayAndStartsInTheMonth360DaysBefore) {
  // Worked for December 2026: 31 December less 360 days is 5 January, so the window starts on 1
  // January. Going back 365 days would land on 31 December 2025 and bring in a thirteenth month.
  // The two February cases cover a last day of 28 and of 29.
  const struct {
    int year, month;
    QDate from, to;
  } cases[] = {
      {2026, 12, {2026, 1, 1}, {2026, 12, 31}},
      {2026, 2, {2025, 3, 1}, {2026, 2, 28}},
      {2024, 2, {2023, 3, 1}, {2024, 2, 29}},
      {2026, 1, {2025, 2, 1}, {2026, 1, 31}},
  };
  for (const auto& c : cases) {
    const accounting::RMonthWindow w = accounting::TwelveMonthWindow(c.year, c.month);
    EXPECT_EQ(w.From, c.from) << c.year << "-" << c.month;
    EXPECT_EQ(w.To, c.to) << c.year << "-" << c.month;
  }
}

TEST_F(MoneyAccountsTest, ADecemberWindowListsEachMonthOfItsYearOnceAndTotalsEveryAccount) {
  const QSqlDatabase db = Sql();
  int key = 5000;
  // Writes one month's balance; the counter gives every row its own key, whatever account or type
  // it belongs to.
  const auto balance = [&](int account, const char* type, int year, int month, const char* open, const char* closing) {
    ExecSql(db, "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, OPENBALANCE, CLOSINGBALANCE) "
                "values (?, ?, ?, ?, ?, ?, ?)",
            {++key, type, month, year, account, open, closing});
  };
  // The months just outside the window, here and in January 2027, hold 999, so a window one month
  // too wide shows at once in the grid and in the total.
  balance(2, "bank", 2025, 12, "0", "999");
  // Only January gets an opening balance. The monthly grid must still show 10 for it, while the
  // combined total has to count the 100.
  for (int month = 1; month <= 12; ++month) balance(2, "bank", 2026, month, month == 1 ? "100" : "0", "10");
  balance(2, "bank", 2027, 1, "0", "999");
  balance(3, "bank", 2026, 6, "0", "7.25");
  balance(1, "pett", 2026, 3, "50", "-5");
  Commit();
  const accounting::RMonthWindow w = accounting::TwelveMonthWindow(2026, 12);
  const QList<accounting::RMonthBalance> months = accounting::MonthlyBalances(db, w, "bank", 2);
  // An ASSERT, because the loop below indexes twelve entries and must not run on a shorter list.
  ASSERT_EQ(months.size(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(months[i], (accounting::RMonthBalance{2026, i + 1, M("10")}));
  EXPECT_EQ(accounting::MonthlyBalances(db, w, "bank", 3), (QList<accounting::RMonthBalance>{{2026, 6, M("7.25")}}));
  // Opening and closing balances of all bank accounts together: 100 + 12 * 10 + 7.25 = 227.25. For
  // the cash account it is 50 - 5 = 45.
  EXPECT_EQ(accounting::CombinedTotal(db, w, "bank"), M("227.25"));
  EXPECT_EQ(accounting::CombinedTotal(db, w, "pett"), M("45"));
  // With -1 as the account the row stored for account 1 still comes back, so -1 does not narrow
  // the result to one account.
  EXPECT_EQ(accounting::MonthlyBalances(db, w, "pett", -1), (QList<accounting::RMonthBalance>{{2026, 3, M("-5")}}));
}

// ---- the tabs on the screen ----

class MoneyTabsTest : public MoneyAccountsTest {
protected:
  void SetUp() override {
    MoneyAccountsTest::SetUp();
    // 20 March is a day without movements for the savings account or the cash, which the test of
    // the print refusals relies on.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    platform::Clock::Reset();
    MoneyAccountsTest::TearDown();
  }
  std::unique_ptr<TPeticashTableForm> Open() {
    auto form = std::make_unique<TPeticashTableForm>();
    form->show();
    // Lets the work that showing the screen sets off finish before a test chooses a bank or a
    // period, since showing resets both.
    QCoreApplication::processEvents();
    return form;
  }
  static void ChooseBank(TPeticashTableForm& f, const QString& name) {
    const int item = f.dbBankBox->findText(name);
    // A failed ASSERT leaves only this helper, not the test that called it; the check keeps index
    // -1 from being chosen.
    ASSERT_GE(item, 0);
    f.dbBankBox->setCurrentIndex(item);
    // Qt emits activated only for a choice made by the user, so setting the index in code would
    // not load the list. The signal is sent by hand.
    emit f.dbBankBox->activated(item);
  }
  static void AnswerPeriod(testsupport::ScriptedDialogs& dialogs) {
    dialogs.ExpectModal("TSelectDateForm", [](platform::Form& w) {
      auto& picker = dynamic_cast<TSelectDateForm&>(w);
      picker.StartDate = QDateTime(kFrom, QTime(0, 0));
      // The end is the last millisecond of the day, so rows stamped during the last day belong to
      // the period.
      picker.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
      return platform::mrOk;
    });
  }
  QString StoredName(int account) {
    // Reads the table rather than a box, so a name that changed only on the screen does not pass.
    // An account that does not exist gives an empty string.
    QSqlQuery q = ExecSql(Sql(), "select ACCNAME from BANKACC where BANKACCID = ?", {account});
    return q.next() ? q.value(0).toString() : QString();
  }
};

TEST_F(MoneyTabsTest, TheBankTabListsTheChosenAccountForThePeriodAndFitsEveryDisplay) {
  // Closing balances of 100, 200 and 300 with no opening balance: three lines in the monthly grid
  // and the 600.00 expected in the total.
  for (int month = 1; month <= 3; ++month)
    ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, OPENBALANCE, CLOSINGBALANCE) "
                   "values (?, 'bank', ?, 2026, 2, 0, ?)", {7000 + month, month, month * 100});
  Commit();
  auto f = Open();
  // The index counts from 0, so 11 is December, and the window runs from January to December 2026.
  f->cbMonth->setCurrentIndex(11);
  f->YearEdit->setValue(2026);
  f->PageControl2->setCurrentWidget(f->tbBank);
  {
    testsupport::ScopedDialogs dialogs;
    // No period dialog is scripted here: without an account the refresh stops before it asks for
    // one.
    dialogs->ExpectMessage("Please select a bank account");
    f->btnBankRefresh->click();
  }
  ChooseBank(*f, "FNB Cheque");
  {
    testsupport::ScopedDialogs dialogs;
    AnswerPeriod(*dialogs);
    f->btnBankRefresh->click();
  }
  EXPECT_EQ(f->dbgBank->model()->rowCount(), 10);
  EXPECT_EQ(f->qBank.FieldText("DESCRIPTION"), "Cashup card");
  // The expected dates are formatted with the machine's own locale, so the test does not depend on
  // a regional setting.
  EXPECT_EQ(f->Label27->text(), " Transactions: From " + QLocale().toString(kFrom, QLocale::ShortFormat) + " To " +
                                    QLocale().toString(kTo, QLocale::ShortFormat));
  EXPECT_EQ(f->edtBankTotal->text(), "600.00");
  EXPECT_EQ(f->DBGrid2->model()->rowCount(), 3);
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    ASSERT_TRUE(booktest::ShowOnDisplay(*f, size));
    // Showing the screen opens it on today and on no account again.
    f->StartDate = QDateTime(kFrom, QTime(0, 0));
    f->EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
    // Choosing the account loads the list for the dates held by the form without asking, so the
    // dates must be set before this.
    ChooseBank(*f, "FNB Cheque");
    f->PageControl2->setCurrentWidget(f->tbBank);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->dbgBank->model()->rowCount(), 10);
    EXPECT_TRUE(testsupport::Fits(*f));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "bank-tab");
  }
}

TEST_F(MoneyTabsTest, PrintingAnEmptyListOrWithoutAnAccountIsRefused) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please select a bank account");
  f->AdvGlowButton22->click();
  // Today holds no movement of the savings account nor of the cash.
  ChooseBank(*f, "Savings");
  EXPECT_EQ(f->dbgBank->model()->rowCount(), 0);
  dialogs->ExpectMessage("There is no info to print");
  f->AdvGlowButton22->click();
  f->RefreshCashView();
  dialogs->ExpectMessage("There is no info to print");
  f->AdvGlowButton23->click();
  // Proves that all three messages really came; a print that went ahead silently would leave one
  // waiting.
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(MoneyTabsTest, TheCashTabListsTheCashAccountAndItsCsvGoesToTheExportFolder) {
  auto f = Open();
  {
    testsupport::ScopedDialogs dialogs;
    AnswerPeriod(*dialogs);
    f->AdvGlowButton10->click();
  }
  EXPECT_EQ(f->dbgCash->model()->rowCount(), 8);
  f->PrintPettyTransactions(true);
  const QString file = Form->ExportAccountingFiles("PettyCash.csv", false);
  const QList<platform::CsvRecord> lines = platform::ReadCsvFile(file);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0].Fields,
            QStringList({"Account", "Date", "Amount", "Acc Type", "Description", "Pay Method", "VAT", "C/D"}));
  EXPECT_EQ(lines[2].Fields.value(4), "Inv9001");
  EXPECT_EQ(lines[2].Fields.value(2), "200.00");
}

TEST_F(MoneyTabsTest, RenamingStoresTheNameAsTypedAndEveryBankBoxShowsIt) {
  auto f = Open();
  ChooseBank(*f, "Savings");
  {
    testsupport::ScopedDialogs dialogs;
    // The dialog is confirmed with no account chosen in it. "Savings" on the tab behind does not
    // count as the choice, so the rename is refused.
    dialogs->ExpectModal("TBank", [](platform::Form&) { return platform::mrOk; });
    dialogs->ExpectMessage("Please select a Bank Account name to rename");
    f->Rename1->trigger();
  }
  EXPECT_EQ(f->PageControl2->currentWidget(), f->tbBank);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TBank", [](platform::Form& w) {
      auto& bank = dynamic_cast<TBank&>(w);
      bank.dbBankBox->setCurrentIndex(bank.dbBankBox->findText("Savings"));
      return platform::mrOk;
    });
    dialogs->ExpectInput("Enter New Bank Account Name", QString("  Money Market"));
    f->Rename1->trigger();
    // The value shown is the one the prompt offered, the account's present name, not the answer
    // typed into it.
    EXPECT_EQ(dialogs->ShownDialogs().back().value, "Savings");
  }
  // The two leading blanks are kept in the table and in the box, whereas the answer made only of
  // blanks further down is treated as no name at all.
  EXPECT_EQ(StoredName(3), "  Money Market");
  EXPECT_EQ(f->dbBankBox->currentText(), "  Money Market");
  // A blank answer changes nothing.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TBank", [](platform::Form& w) {
      auto& bank = dynamic_cast<TBank&>(w);
      bank.dbBankBox->setCurrentIndex(bank.dbBankBox->findData(2));
      return platform::mrOk;
    });
    dialogs->ExpectInput("Enter New Bank Account Name", QString("   "));
    f->Rename1->trigger();
  }
  EXPECT_EQ(StoredName(2), "FNB Cheque");
}

TEST_F(MoneyTabsTest, TheMoveButtonsChangeNothing) {
  auto f = Open();
  ChooseBank(*f, "FNB Cheque");
  // Takes row counts of three tables and the sum of the amounts as one list, so a single
  // comparison before and after the clicks covers them.
  const auto books = [this] {
    QSqlQuery q = ExecSql(Sql(), "select count(*), sum(AMOUNT), (select count(*) from BANKRECON), "
                                 "(select count(*) from PETICASH) from TRANSACT");
    q.next();
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
  };
  const QStringList before = books();
  testsupport::ScopedDialogs dialogs;
  f->btnMoveToPetty->click();
  f->AdvGlowButton9->click();
  EXPECT_EQ(books(), before);
  // The buttons must not ask or report anything either, so no dialog is expected at all.
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
}

}  // namespace
