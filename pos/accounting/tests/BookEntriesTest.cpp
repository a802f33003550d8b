// The back office's commands that change the books, on the fixture month: the delete rules of the book, the
// double click on each kind of row, adding a bank account, deleting the built ledger, and the month lock
// with its two rights.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/tests/BookFixture.h"
#include "shared/DBConnectionModU.h"

namespace {

using accounting::TBackOfficeScreens;
using backoffice::kBoss;
using backoffice::kHolder;
using backoffice::kNobody;
using platform::Currency;

// The lock is kept as the last millisecond of the last closed month, so 1 March at 00:00 already
// lies after it. The month tests compare LOCKDATE with this very value, time included.
const QDateTime kFebruaryEnd(QDate(2026, 2, 28), QTime(23, 59, 59, 999));

// Each test works on the book that the base fixture writes and commits afresh. A test opens the
// screen with Open(), brings up a view with Choose(), finds its row with RowOf() and then fires
// the same actions and signals a user would. Most checks read the tables back with Count() or
// Scalar(), so they see what was stored and not just what the grid shows.
class BookEntriesTest : public booktest::BookTest {
protected:
  // The base must run first, because it writes the rows the later steps build on. The fixed clock
  // keeps anything that depends on the current day the same on every run.
  void SetUp() override {
    BookTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    // The fixture's bank accounts were written with their keys, as a store's own keys stand.
    RaiseGeneratorToHighestKey(Sql(), "BANKACC", "BANKACCID", "GEN_BANKACC_BANKACCID");
    // With February closed, the March entries start in an open month. Tests of the lock itself
    // move it from here.
    SetLock(kFebruaryEnd);
    Form->The_UserID = kHolder;
  }
  // The two hooks may hold lambdas that capture a test's local variables by reference. Those
  // locals are gone by now, so the hooks are cleared before the base teardown, and the next test
  // starts without them. The clock is shared by the process and has to be given back too.
  void TearDown() override {
    TBackOfficeScreens::ShowPetiCashForm = nullptr;
    Form->AskUserCode = nullptr;
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // ExecSql leaves the change inside the running transaction. The commit makes it visible to other
  // connections, and it also commits whatever the test wrote just before.
  void SetLock(const QDateTime& lock) {
    ExecSql(Sql(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {lock});
    Commit();
  }
  // Reads the stored row anew on each call, so a check sees the table and not a value the screen
  // remembers.
  QDateTime Lock() { return Scalar("select LOCKDATE from YOURINFO where YOURKEY = 1").toDateTime(); }
  int Count(const QString& sql) { return Scalar(sql).toInt(); }
  // The events are processed after show() so that work queued by showing the form is done before
  // ShowTheMonth presses its buttons. That helper answers the period picker with 1 to 31 March
  // 2026, so every test begins on the same rows.
  std::unique_ptr<TPeticashTableForm> Open() {
    auto form = std::make_unique<TPeticashTableForm>();
    form->show();
    QCoreApplication::processEvents();
    booktest::ShowTheMonth(*form);
    return form;
  }
  // In Qt, setCurrentIndex does not emit activated, which stands for a choice by the user, so the
  // signal is sent by hand. It also goes out when the item is already the current one, which lets
  // a test choose the same view twice.
  static void Choose(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    emit box->activated(item);
  }
  static int Rows(TPeticashTableForm& f) { return f.DBGrid1->model()->rowCount(); }
  // The row of the view whose field holds the value; the test fails without one.
  static int RowOf(TPeticashTableForm& f, const char* field, const QVariant& value) {
    // The result is a row of the data set that the callers use as a row of the grid, so both have
    // to keep the same order.
    const TClientDataSet& rows = f.Book.CDataSet;
    const int column = rows.FieldIndex(field);
    // Values are compared as text, so the int 104 matches a field of another numeric type. A field
    // index below zero skips the loop and ends in the failure below. With several matches the
    // first row is returned.
    for (int r = 0; column >= 0 && r < rows.RecordCount(); ++r)
      if (rows.Value(r, column).toString() == value.toString()) return r;
    // ADD_FAILURE marks the test as failed but lets it run on, so a row number still has to be
    // returned.
    ADD_FAILURE() << "no row with " << field << " = " << value.toString().toStdString();
    return 0;
  }
  // Makes the row current and the sole selected one, so a command finds the same row whichever of
  // the two it looks at.
  static void Select(TPeticashTableForm& f, int row) {
    f.DBGrid1->selectionModel()->setCurrentIndex(f.DBGrid1->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // The row is selected first, as a real double click would do, and the signal is sent directly,
  // so the test does not depend on where the cell lies on the display.
  static void DoubleClick(TPeticashTableForm& f, int row) {
    Select(f, row);
    emit f.DBGrid1->doubleClicked(f.DBGrid1->model()->index(row, 0));
  }
};

// Entry 104 is tried four times: in a closed month, with the question answered No, without the
// right, and at last with Yes. Each refusal has to leave it in place for the next try. The
// commands come through the Delete key and both menu actions, which therefore have to follow the
// same rules.
TEST_F(BookEntriesTest, DeleteWaitsForAnOpenMonthAndTakesTheEntryWithItsCashBookRowAndBalance) {
  // The cash account's March balance as the month's entries booked it.
  ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
                 "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'pett', 3, 2026, 1, -126.5, 0)");
  // The entry is written with the bare date 6 March, which equals this lock. An entry dated
  // exactly at the lock therefore counts as closed.
  SetLock(QDateTime(QDate(2026, 3, 6), QTime(0, 0)));  // the entry's own day
  auto f = Open();
  Choose(f->TraBox, 12);  // every petty-cash entry
  // The fixture has five petty-cash entries, but 205 belongs to 28 February and falls outside the
  // month, which leaves 201 to 204.
  ASSERT_EQ(Rows(*f), 4);
  Select(*f, RowOf(*f, "TransactID", 104));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The month has been closed off. You can not remove this entry!");
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
  }
  // One millisecond earlier than the lock above, and the same entry is open again.
  SetLock(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 999)));  // a moment before it
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete \"Cleaning stuff\" from list now?", platform::mrNo);
    f->DeleteExpense1->trigger();
  }
  EXPECT_EQ(Count("select count(*) from TRANSACT where TRANSACTID = 104"), 1);
  // Somebody without the right is asked for a code that may.
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // The prompt is left without a code. No delete question is expected after it, so the right is
    // checked before the user is asked to confirm.
    dialogs->ExpectInput(Prompt(6), std::nullopt);
    f->DeleteExpense2->trigger();
  }
  Form->The_UserID = kHolder;
  // The row is picked again so that the final delete does not depend on what the refused one left
  // selected.
  Select(*f, RowOf(*f, "TransactID", 104));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete \"Cleaning stuff\" from list now?", platform::mrYes);
    f->DeleteExpense2->trigger();
  }
  EXPECT_EQ(Rows(*f), 3);
  EXPECT_EQ(Count("select count(*) from TRANSACT where TRANSACTID = 104"), 0);
  // PETICASH row 201 points to TRANSACT row 104. Both have to go together, or the petty-cash entry
  // would refer to a cash-book row that no longer exists.
  EXPECT_EQ(Count("select count(*) from PETICASH where PETIID = 201"), 0);
  // The 115.00 paid out of the drawer is back in the cash account's March balance.
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and \"MONTH\" = 3")),
            Currency::FromString(u"-11.5"));
  // Four of the five fixture entries remain, including the one from February that the view did not
  // show.
  EXPECT_EQ(Count("select count(*) from PETICASH"), 4);
}

// One form runs through all the cases in order, so each case brings up its own view first and does
// not rely on the one before. The rows differ in why they must stay: linked payments, cash-up
// rows, rows without a petty-cash entry, and totals that stand for many entries.
TEST_F(BookEntriesTest, DeleteRefusesPaymentsWholeCategoriesAndRowsWithoutAnEntry) {
  // This link makes cash-up row 102 fit two refusals, the client payment and the whole category.
  // The table below expects the payment's message, which fixes the order of the checks.
  ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT) values (1, 1, 102, 115)");
  // Row 103 has no petty-cash entry, just like 101. The link to a supplier's payment is what earns
  // it the more precise message.
  ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID) values (1, 601, 103)");
  Commit();
  auto f = Open();
  // The views are reached through the controls a user has: item 1 of ViewBox for the cash-up
  // details, items 1 and 0 of FixedBox for the ledger's details and summary, and a menu action for
  // the creditors.
  const auto cashupDetails = [](TPeticashTableForm& s) { Choose(s.ViewBox, 1); };
  const auto ledgerDetails = [](TPeticashTableForm& s) { Choose(s.FixedBox, 1); };
  const auto ledgerSummary = [](TPeticashTableForm& s) { Choose(s.FixedBox, 0); };
  const auto creditors = [](TPeticashTableForm& s) { s.Creditors1->trigger(); };
  const struct {
    const char* what;
    std::function<void(TPeticashTableForm&)> view;
    // Names the field that finds the row. Rows of single entries are found by TransactID, while
    // totals belong to no single entry and are found by their ledger account, here 44. The sales
    // row carries a negative TransactID, which matches no cash-book row of the fixture.
    const char* field;
    int value;
    const char* message;  // nullptr: nothing is said
  } cases[] = {
      {"a cash-up row of a whole category", cashupDetails, "TransactID", 101, "Entire category could not be deleted!"},
      {"a cash-up row a client paid, said first", cashupDetails, "TransactID", 102,
       "This entry is linked to a client payment and can not be delete!"},
      {"a payment to a supplier", ledgerDetails, "TransactID", 103,
       "This entry is linked to a payment made to one of your suppliers and can not be deleted!"},
      {"a cash-book row without a petty-cash entry", ledgerDetails, "TransactID", 101, "Entry can not be deleted!"},
      {"a sales row", ledgerDetails, "TransactID", -11, "Entry can not be deleted!"},
      {"a total per account", ledgerSummary, "ExpenseCatID", 44, nullptr},
      {"a creditor's total", creditors, "ExpenseCatID", 44, "This entry can not be deleted!"},
  };
  // One sum covers both tables, since these commands could at most remove rows and a loss in
  // either would lower it.
  const int before = Count("select count(*) from TRANSACT") + Count("select count(*) from PETICASH");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.view(*f);
    // The row is looked up after the view has changed, because a row number means something only
    // within the current view.
    Select(*f, RowOf(*f, c.field, c.value));
    testsupport::ScopedDialogs dialogs;
    if (c.message) dialogs->ExpectMessage(c.message);
    f->DeleteExpense1->trigger();
  }
  EXPECT_EQ(Count("select count(*) from TRANSACT") + Count("select count(*) from PETICASH"), before);
}

// What a double click does depends on the row. A total opens its details, an invoice line opens
// its form, a cash-book row is refused, and a sales row leads to the cash-up totals. The test
// walks through these on one form, so each step starts in the view the last one left.
TEST_F(BookEntriesTest, DoubleClickDrillsDownOpensInvoiceLinesAndChecksTheSales) {
  // Collects the ids the screen asks to open. The hook takes the place of the real form and
  // returns true, so nothing modal appears.
  QList<int> opened;
  TBackOfficeScreens::ShowPetiCashForm = [&](QWidget*, int id) {
    opened << id;
    return true;
  };
  auto f = Open();
  ASSERT_EQ(f->Info_label2->text(), "Ledger Account Summary: all");
  DoubleClick(*f, RowOf(*f, "ExpenseCatID", 44));
  EXPECT_EQ(f->Info_label2->text(), "Category details: EXPENSE - GENERAL EXPENSES");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Entry can not be edited!");
    DoubleClick(*f, RowOf(*f, "TransactID", 104));
  }
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // Opening an invoice line asks for right 6. With the prompt left unanswered the hook must not
    // be reached, which the empty list below confirms.
    dialogs->ExpectInput(Prompt(6), std::nullopt);
    DoubleClick(*f, RowOf(*f, "GOODSID", 301));
  }
  EXPECT_TRUE(opened.isEmpty());
  Form->The_UserID = kHolder;
  DoubleClick(*f, RowOf(*f, "GOODSID", 301));
  EXPECT_EQ(opened, QList<int>({301}));
  // A row of a view that cannot be edited: nothing.
  Choose(f->ViewBox, 1);
  {
    // No dialog is queued here, as the double click is expected to pass in silence.
    testsupport::ScopedDialogs dialogs;
    DoubleClick(*f, RowOf(*f, "TransactID", 101));
  }
  // A sales row: the cash-up's grouped totals, and the check of the sales against them.
  Choose(f->FixedBox, 1);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please ensure that you saved your dayly totals via your cashup");
    // RowOf takes the first row of type INCOME, and that is the row the check of the sales starts
    // from.
    DoubleClick(*f, RowOf(*f, "ExpType", "INCOME"));
  }
  EXPECT_EQ(f->Info_label2->text(), "Cash off - All grouped");
  // The box was set to item 1 above. The screen has to move it back itself, so that it agrees with
  // the grouped view now shown.
  EXPECT_EQ(f->ViewBox->currentIndex(), 0);
  EXPECT_EQ(opened, QList<int>({301}));
}

// The right is checked first, then the names that are refused, then a new name, and last a name
// that a ledger account already has. The final two create accounts, so they take the next two keys
// of the generator.
TEST_F(BookEntriesTest, ANewBankAccountGetsItsBankLedgerAccountOrTakesOverOneOfItsName) {
  auto f = Open();
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(6), std::nullopt);
    f->Add1->trigger();
  }
  Form->The_UserID = kHolder;
  {
    testsupport::ScopedDialogs dialogs;
    // The three answers are used up in turn by the three triggers: no answer, blanks, and 41
    // letters. The first two end quietly, and just the last is explained with a message. At a
    // limit of 40, a name of 41 is the shortest one refused.
    dialogs->ExpectInput("Enter New Bank Account Name", std::nullopt);
    dialogs->ExpectInput("Enter New Bank Account Name", QString("   "));
    dialogs->ExpectInput("Enter New Bank Account Name", QString(41, 'A'));
    dialogs->ExpectMessage("at most 40 characters");
    for (int i = 0; i < 3; ++i) f->Add1->trigger();
  }
  // Accounts 2 and 3 come from the fixture and one was in the store before, so none of the refused
  // names was written.
  EXPECT_EQ(Count("select count(*) from BANKACC"), 3);
  // gen_id with a step of 0 reads the generator without moving it, so the next key is that value
  // plus 1. This holds because SetUp raised the generator above the keys the fixture wrote by
  // hand.
  const int next = Count("select gen_id(GEN_BANKACC_BANKACCID, 0) from RDB$DATABASE") + 1;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter New Bank Account Name", QString("Nedbank"));
    f->Add1->trigger();
  }
  EXPECT_EQ(Scalar("select ACCNAME from BANKACC where BANKACCID = ?", {next}).toString(), "Nedbank");
  // The new account and the two the store had without one each stand for their own ledger account.
  QSqlQuery linked = ExecSql(Sql(), "select b.BANKACCID, e.EXPENSECAT, e.EXPTYPE, e.VAT, e.FIXED from BANKACC b "
                                    "join EXPENSECAT e on e.EXP_ACCID = b.BANKACCID order by b.BANKACCID");
  QStringList rows;
  // The four texts go into one arg() call, which fills its places in a single pass, so a percent
  // sign inside a name could not be taken for another place.
  while (linked.next())
    rows << QString("%1 %2 %3 %4 %5").arg(linked.value(0).toInt()).arg(linked.value(1).toString(),
                                                                       linked.value(2).toString(),
                                                                       linked.value(3).toString(),
                                                                       linked.value(4).toString());
  // The cash account, 1, is not in the list, so it was given no bank ledger account of its own.
  EXPECT_EQ(rows, QStringList({"2 FNB Cheque BANK no no", "3 Savings BANK no no",
                               QString("%1 Nedbank BANK no no").arg(next)}));
  // A name a ledger account already has: that account becomes the bank's.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter New Bank Account Name", QString("BANK CHARGES"));
    f->Add1->trigger();
  }
  // Still one account of that name: it was taken over and not added a second time.
  EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECAT = 'BANK CHARGES'"), 1);
  // Account 33 was of type EXPENSE. It is now of type BANK, without VAT, and points to the account
  // just added, whose key is one after Nedbank's.
  EXPECT_EQ(Scalar("select EXPTYPE || ' ' || VAT || ' ' || EXP_ACCID from EXPENSECAT where EXPENSECATID = 33")
                .toString(),
            QString("BANK no %1").arg(next + 1));
}

// First the delete is cancelled in the period picker, then it is carried out for March, and last
// the build is started and refused while one is running. All three go through the same
// TSelectDateForm.
TEST_F(BookEntriesTest, DeletingTheBuiltLedgerAsksThePeriodAndCancelDeletesNothing) {
  // The dates are the first and last day of March and the day on either side, so a period that is
  // one day off at either end changes the count.
  for (const QDate& d : {QDate(2026, 2, 28), QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 1)})
    ExecSql(Sql(), "insert into GENERALLEDGER (GL_ID, GL_TXDATE, GL_AMOUNT) values (gen_id(GEN_GENERALLEDGER_GL_ID, 1), ?, 1)",
            {d});
  Commit();
  auto f = Open();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("All ledger entries for the selected date will be deleted. Select a date to continue?")
        .ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
    f->Deleteledgerentries1->trigger();
  }
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER"), 4);
  // The cancelled picker must not alter the screen's own period either.
  EXPECT_EQ(f->StartDate.date(), booktest::kFrom);
  // The message below prints its dates in the default locale's short form. This setting makes them
  // day/month/year with four digits, whatever the machine uses, and it is put back after the
  // block.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("All ledger entries")
        .ExpectModal("TSelectDateForm",
                     [](platform::Form& w) {
                       // A cast to a reference throws if another form was opened, so a wrong
                       // dialog cannot be answered by mistake.
                       auto& picker = dynamic_cast<TSelectDateForm&>(w);
                       picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
                       picker.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
                       return platform::mrOk;
                     })
        .ExpectMessage("Gl entries deleted: From 01/03/2026 to 31/03/2026");
    f->Deleteledgerentries1->trigger();
  }
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER"), 2);
  // Two rows left could be any two, so this checks that they are the ones outside the period.
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE in ('2026-02-28', '2026-04-01')"), 2);
  // The build asks its period (a cancel keeps the screen's) and runs in the background.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Select a date for which you want to build your ledger")
        .ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; })
        .ExpectMessage("The ledger from ");
    f->BuildLedger1->trigger();
    // The flag is already set when the command returns, so a second build can be refused from that
    // moment on.
    EXPECT_TRUE(Form->f_Build_GL_SyncThread_Running);
    // qWaitFor keeps the event loop running while it waits, for up to 60 seconds, so work that the
    // background build hands to the main thread can still be done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->f_Build_GL_SyncThread_Running; }, 60000));
    // The real build is over by now, so the flag is set by hand to play a busy one. The second
    // trigger must stop at the message, without asking for a period.
    Form->f_Build_GL_SyncThread_Running = true;
    dialogs->ExpectMessage(" is busy building your ledger, please try again a bit later.");
    f->BuildLedger1->trigger();
    // No build is behind the flag that could clear it, so the test does so itself before the form
    // closes.
    Form->f_Build_GL_SyncThread_Running = false;
  }
}

// The month picker of "Close Month Off", answered with a month.
std::function<int(platform::Form&)> PickMonth(int month, int year) {
  // Month and year are captured by value, because the returned function runs later, when the
  // dialog opens.
  return [month, year](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    // In this use of the form the single date cannot be picked, and BitBtn2 stays disabled until a
    // month has been chosen.
    EXPECT_FALSE(picker.DatePicker->isEnabled());
    EXPECT_FALSE(picker.BitBtn2->isEnabled());
    EXPECT_TRUE(picker.MonthButton->isEnabled());
    // The list counts from 0, so March, month 3, is item 2.
    picker.MonthComboBox->setCurrentIndex(month - 1);
    picker.YearEdit->setValue(year);
    // This turns the chosen month into the picker's dates, so it has to come after both month and
    // year are set. For 3 and 2026 the lock ends up at 31 March, 23:59:59.999.
    picker.MonthButtonClick();
    return platform::mrOk;
  };
}

// This notice follows a move of the lock in either direction. The warning below is asked before
// it, when the chosen month lies before the current lock.
const char* const kLocked = "All the prior months including the date selected will be locked for editing.";
const char* const kWarning = "WARNING! Open months that was previously locked for editing? This is not recommended!";

// Moving the lock forward needs right 6, moving it back needs kOpenLockedMonths. The test goes
// from February to March, fails twice to go back, succeeds as kBoss, and then fails to go forward
// without the right.
TEST_F(BookEntriesTest, ClosingMonthsMovesTheLockOnAndOpeningThemAgainNeedsItsOwnRight) {
  auto f = Open();
  EXPECT_EQ(f->INfoPanel->text(), "Last month locked for editing =>  February 2026");
  {
    testsupport::ScopedDialogs dialogs;
    // March lies after the February lock and kHolder has right 6, so neither a code nor the
    // warning is expected.
    dialogs->ExpectModal("TSelectDateForm", PickMonth(3, 2026)).ExpectMessage(kLocked);
    f->Closemonthoff1->trigger();
  }
  EXPECT_EQ(Lock(), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 999)));
  EXPECT_EQ(f->INfoPanel->text(), "Last month locked for editing =>  March 2026");

  // Back to February: the supervisor's code may not open months either, until that right is given.
  {
    testsupport::ScopedDialogs dialogs;
    // Right 6 does not cover going back, so even kHolder is asked for a code here.
    dialogs->ExpectModal("TSelectDateForm", PickMonth(2, 2026))
        .ExpectInput(Prompt(accounting::kOpenLockedMonths), std::nullopt);
    f->Closemonthoff1->trigger();
  }
  EXPECT_EQ(Lock().date(), QDate(2026, 3, 31));
  EXPECT_EQ(Prompt(accounting::kOpenLockedMonths), "Enter a user code that may authorise: Open locked months");
  // Giving kBoss the right makes that user's code valid at the next prompt. The commit makes the
  // grant visible outside this transaction.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kBoss, accounting::kOpenLockedMonths});
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    // The code is now accepted, but the warning still comes after it, and No has to leave the lock
    // at March.
    dialogs->ExpectModal("TSelectDateForm", PickMonth(2, 2026))
        .ExpectInput(Prompt(accounting::kOpenLockedMonths), QString("1212"))
        .ExpectMessage(kWarning, platform::mrNo);
    f->Closemonthoff1->trigger();
  }
  EXPECT_EQ(Lock().date(), QDate(2026, 3, 31));
  Form->The_UserID = kBoss;
  {
    testsupport::ScopedDialogs dialogs;
    // kBoss holds the right personally, so the warning follows the picker directly, without a
    // prompt for a code.
    dialogs->ExpectModal("TSelectDateForm", PickMonth(2, 2026))
        .ExpectMessage(kWarning, platform::mrYes)
        .ExpectMessage(kLocked);
    f->Closemonthoff1->trigger();
  }
  EXPECT_EQ(Lock(), kFebruaryEnd);
  EXPECT_EQ(f->INfoPanel->text(), "Last month locked for editing =>  February 2026");

  // Closing further needs right 6; a cancelled picker changes nothing.
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // The picker opens before any right is checked, because the chosen month decides which right
    // is needed. April lies ahead of the lock, so this is right 6.
    dialogs->ExpectModal("TSelectDateForm", PickMonth(4, 2026)).ExpectInput(Prompt(6), std::nullopt);
    // Queued for the second trigger below, which ends at the cancelled picker and asks for no
    // code.
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
    f->Closemonthoff1->trigger();
    f->Closemonthoff1->trigger();
  }
  EXPECT_EQ(Lock(), kFebruaryEnd);
}

// The screen reads the lock, asks its questions and then writes. The code prompt lies between, so
// the hook uses that moment to let a second connection change the same row.
TEST_F(BookEntriesTest, ALockMovedOnAnotherTillMeanwhileIsNotOverwritten) {
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kBoss, accounting::kOpenLockedMonths});
  // The commit inside SetLock also stores the right granted just above, so both are in place
  // before the other till connects.
  SetLock(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59, 999)));
  // While the supervisor types the code, another till closes April.
  const QDateTime april(QDate(2026, 4, 30), QTime(23, 59, 59, 999));
  // Runs in place of the prompt for a code. Its return value decides whether the action goes on,
  // so after the other till's change it hands back the outcome of a valid code.
  Form->AskUserCode = [&](int right) {
    auto other = testsupport::OpenTill(DbPath);
    other->MainTransaction.StartTransaction();
    ExecSql(other->QueltoDBConnection.Db(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {april});
    // The change must be committed before the hook returns, so that the first till meets a
    // finished change and not a pending one.
    other->MainTransaction.Commit();
    other->QueltoDBConnection.Close();
    return Form->AllowAccess(right, "1212");
  };
  // A user without the right is needed here, because otherwise no code would be asked for and the
  // hook would not run.
  Form->The_UserID = kNobody;
  testsupport::ScopedDialogs dialogs;
  // Going back from March to February is allowed and confirmed, yet the write is refused, since
  // the stored lock is no longer the 31 March it started from.
  dialogs->ExpectModal("TSelectDateForm", PickMonth(2, 2026))
      .ExpectMessage(kWarning, platform::mrYes)
      .ExpectMessage("it was changed on another till meanwhile");
  Form->Set_Lock_Date();
  EXPECT_EQ(Lock(), april);
}

}  // namespace
