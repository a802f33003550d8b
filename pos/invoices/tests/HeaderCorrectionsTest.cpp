// The browser's corrections of a stored sale on a store with sales in both sets: each header command with
// its questions, refusals and audit row; the dates of every listed sale; a sold line's name and VAT flag;
// the clean-ups of the permanent tables, which keep every real sale.
#include <QtWidgets/QCheckBox>
#include <gtest/gtest.h>

#include "pos/invoices/HeaderCorrections.h"
#include "pos/invoices/tests/CorrectionFixture.h"
#include "pos/staff/ClockOutInU.h"

namespace {

using namespace invoicetest;
using testsupport::ScriptedDialogs;

// A column of the sale as text after the command (nullptr: as it was before).
struct RCheck {
  // Read as an SQL expression over the sale's header and not just a column name, so a case can
  // cast a date or time to text and compare it exactly.
  const char* Column;
  // Compared character for character, so blanks count: the table number typed as "77 " is expected
  // back with its trailing blank.
  const char* Expected;
};

// One row of the table of commands. The test registers Script's answers, triggers Action on Sale
// as User, then compares Checks and Row with what the database holds.
struct RHeaderCase {
  const char* Name;
  // The number picks the set of tables: the fixture writes sales below 200 to the permanent
  // OPENTABEL and the others to the current period's OPENTABLETEMP.
  int Sale;
  const char* Action;
  // Runs before the command and only registers the dialogs to come with their answers, in the
  // order in which the command asks them.
  std::function<void(ScriptedDialogs&)> Script;
  std::vector<RCheck> Checks;
  std::optional<RAudit> Row;  // none: the command leaves no audit row
  // Comes last with a default so that only the cases about a missing right have to name a user.
  int User = kHolder;
};

// The cast fixes the text form, with four decimals of a second as in "2026-03-11 14:30:15.0000",
// so a case checks day and time in one comparison.
const char* kStamp = "cast(INVDATESTAMP as varchar(30))";

// The starting values come from the fixture: 201 is a current sale of 12:00 on drawer 2, 205 a
// current one with table number " 34", and 101 a permanent one of 09:00 for 80.00. A refused or
// declined command has only nullptr checks and no audit row. Stored and audited text can differ:
// the table number "77 " is stored with its blank but audited as "77".
const RHeaderCase kHeaderCases[] = {
    {"ChangeTimeOfACurrentSale", 201, "ChangeTime1",
     [](ScriptedDialogs& d) {
       // Only the time is replaced: the stamp goes from 12:00:00 to 14:30:15 on the same 11 March,
       // and OPENTABLETIME has to follow it, because the header holds the time twice.
       PickTime(d, QTime(14, 30, 15));
       d.ExpectMessage("Change transactions date now?", platform::mrYes);
     },
     {{kStamp, "2026-03-11 14:30:15.0000"}, {"cast(OPENTABLETIME as varchar(20))", "14:30:15.0000"}},
     RAudit{"Change Time", "ChangeTime", "12:00:00", "14:30:15"}},
    {"ChangeTimeOfAPermanentSaleIsNotFound", 101, "ChangeTime1",
     [](ScriptedDialogs& d) {
       // Sale 101 is in the permanent tables, which this command does not change. The refusal
       // comes only after the time is picked and the question answered, so the script needs all
       // three steps.
       PickTime(d, QTime(14, 30));
       d.ExpectMessage("Change transactions date now?", platform::mrYes).ExpectMessage("Transaction not found");
     },
     {{kStamp, nullptr}},
     std::nullopt},
    {"ChangeTimeCancelled", 201, "ChangeTime1", [](ScriptedDialogs& d) { Cancel(d, "TSelectDateForm"); },
     {{kStamp, nullptr}}, std::nullopt},
    {"ChangeTimeAnsweredNo", 201, "ChangeTime1",
     [](ScriptedDialogs& d) {
       // The time is picked but the question is answered No, so the picked value must not reach
       // the sale.
       PickTime(d, QTime(14, 30));
       d.ExpectMessage("Change transactions date now?", platform::mrNo);
     },
     {{kStamp, nullptr}},
     std::nullopt},
    {"ChangeDateOfAPermanentSale", 101, "Changedate1",
     [](ScriptedDialogs& d) {
       // Unlike the time, the date can be changed on a permanent sale. The 09:00 of the stamp is
       // kept, OPENTABLEDATE moves with it, and the audit row shows both days as day/month/year.
       PickDay(d, QDate(2026, 3, 5));
       d.ExpectMessage("Change transactions date now?", platform::mrYes);
     },
     {{kStamp, "2026-03-05 09:00:00.0000"}, {"cast(OPENTABLEDATE as varchar(20))", "2026-03-05"}},
     RAudit{"Change Date", "ChangeDate", "11/03/2026", "05/03/2026"}},
    {"ChangeDateAnsweredNo", 205, "Changedate1",
     [](ScriptedDialogs& d) {
       PickDay(d, QDate(2026, 3, 5));
       d.ExpectMessage("Change transactions date now?", platform::mrNo);
     },
     {{kStamp, nullptr}},
     std::nullopt},
    {"ChangeTNumber", 205, "ChangeTNumber1", [](ScriptedDialogs& d) { Type(d, "77 "); },
     {{"TABLENUMBER", "77 "}}, RAudit{"Change TNumber", "ChangeTNumber1Click", " 34", "77"}},
    {"ChangeTNumberBlank", 205, "ChangeTNumber1", [](ScriptedDialogs& d) { Type(d, "   "); },
     {{"TABLENUMBER", nullptr}}, std::nullopt},
    {"ChangeTotal", 101, "ChangeTotal1", [](ScriptedDialogs& d) { Type(d, "120.5"); },
     {{"cast(TOTAL as varchar(20))", "120.5000"}}, RAudit{"Change Invoice Total", "ChangeTotal1Click", "80.00", "120.5"}},
    {"ChangeTotalNotANumber", 101, "ChangeTotal1",
     [](ScriptedDialogs& d) {
       // Text that is no number is refused with a message that quotes it. The accepted "120.5" of
       // the case above is stored as 120.5000 but audited as typed, next to the old value with two
       // decimals.
       Type(d, "abc");
       d.ExpectMessage("'abc' is not a valid floating point value");
     },
     {{"cast(TOTAL as varchar(20))", nullptr}},
     std::nullopt},
    {"ChangeTotalWithoutTheRight", 101, "ChangeTotal1",
     [](ScriptedDialogs& d) { d.ExpectInput("Enter a user code that may authorise", std::nullopt); },
     {{"cast(TOTAL as varchar(20))", nullptr}}, std::nullopt, kNobody},
    {"ChangePatronCount", 201, "ChangePatronCount1", [](ScriptedDialogs& d) { Type(d, " 4 "); },
     {{"PATRON", "4"}}, RAudit{"Change Patron Count", "ChangePatronCount1Click", "", "4"}},
    {"ChangePatronCountNotANumber", 201, "ChangePatronCount1",
     [](ScriptedDialogs& d) {
       // Blanks around a number are accepted, as " 4 " above shows, but a word is not. That case
       // also shows that a count never set is audited as an empty old value.
       Type(d, "four");
       d.ExpectMessage("'four' is not a valid integer value");
     },
     {{"PATRON", nullptr}},
     std::nullopt},
    {"ChangeDrawerToZero", 201, "ChangeDrawer1",
     [](ScriptedDialogs& d) { d.ExpectInput("Enter cash drawer 1 - 20", "0").ExpectMessage("Numbers only 1 - 20"); },
     {{"CREGNAMEID", nullptr}}, std::nullopt},
    {"ChangeDrawerTo21", 201, "ChangeDrawer1",
     [](ScriptedDialogs& d) { d.ExpectInput("Enter cash drawer 1 - 20", "21").ExpectMessage("Numbers only 1 - 20"); },
     {{"CREGNAMEID", nullptr}}, std::nullopt},
    {"ChangeDrawerToLetters", 201, "ChangeDrawer1",
     [](ScriptedDialogs& d) { d.ExpectInput("Enter cash drawer 1 - 20", "ab").ExpectMessage("Numbers only 1 - 20"); },
     {{"CREGNAMEID", nullptr}}, std::nullopt},
    // The sale keeps its time stamp, and so the cash-up it belongs to.
    {"ChangeDrawerKeepsTheStamp", 201, "ChangeDrawer1",
     [](ScriptedDialogs& d) {
       // The entry is trimmed before it is used: " 3 " gives "3" in the question, in CREGNAMEID
       // and in the audit row. The range is checked before this question, so 0, 21 and "ab" above
       // never get as far as it.
       d.ExpectInput("Enter cash drawer 1 - 20", " 3 ").ExpectMessage("Set Cash drawer number to 3", platform::mrYes);
     },
     {{"CREGNAMEID", "3"}, {kStamp, nullptr}},
     RAudit{"Change Drawer", "ChangeDrawer1Click", "2", "3"}},
    {"ChangeDrawerAnsweredNo", 201, "ChangeDrawer1",
     [](ScriptedDialogs& d) {
       d.ExpectInput("Enter cash drawer 1 - 20", "3").ExpectMessage("Set Cash drawer number to 3", platform::mrNo);
     },
     {{"CREGNAMEID", nullptr}},
     std::nullopt},
    {"ChangeDrawerOfACashedUpSale", 101, "ChangeDrawer1",
     [](ScriptedDialogs& d) {
       // A sale in the permanent tables keeps its drawer. As with the time, "Transaction not
       // found" comes only after the Yes.
       d.ExpectInput("Enter cash drawer 1 - 20", "3")
           .ExpectMessage("Set Cash drawer number to 3", platform::mrYes)
           .ExpectMessage("Transaction not found");
     },
     {{"CREGNAMEID", nullptr}},
     std::nullopt},
    {"ChangeServedBy", 201, "ChangeServedBy1",
     [](ScriptedDialogs& d) {
       // The clock-in form serves as the staff picker here. The handler stands in for the user: it
       // checks how the command prepared the form, selects Ben and closes it with OK.
       d.ExpectModal("TClockOutInForm", [](platform::Form& f) {
         // The cast is unchecked and relies on the class name given to ExpectModal, so the two
         // have to be changed together.
         auto& picker = static_cast<TClockOutInForm&>(f);
         EXPECT_EQ(picker.Label1->text(), "Transfer to user...");
         EXPECT_EQ(picker.windowTitle(), "Select");
         EXPECT_TRUE(picker.StaffSelectFlag);
         // isHidden tells whether the buttons themselves were hidden. isVisible would also be
         // false for a button whose form is not on the screen, and so would prove nothing here.
         EXPECT_TRUE(picker.ClockInButton->isHidden() && picker.ClockOutButton->isHidden());
         EXPECT_TRUE(picker.SelectUser(kBen));
         return int(platform::mrOk);
       });
       // Question and audit row name the people in full, while the sale stores the number: USERID
       // becomes 8, which is kBen. Without the right this command refuses at once with "Access not
       // allowed", where the total asks for another user's code.
       d.ExpectMessage("Transfer invoice 201 to Ben Other?", platform::mrYes);
     },
     {{"USERID", "8"}},
     RAudit{"Transfer invoice", "ChangeServedBy", "Ann Teller", "Ben Other"}},
    {"ChangeServedByWithoutTheRight", 201, "ChangeServedBy1",
     [](ScriptedDialogs& d) { d.ExpectMessage("Access not allowed"); }, {{"USERID", nullptr}}, std::nullopt, kNobody},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RHeaderCase. Without it a failure would print the parameter as raw bytes instead of the case's
// name.
void PrintTo(const RHeaderCase& c, std::ostream* os) { *os << c.Name; }

// CorrectionTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HeaderCommandTest : public CorrectionTest, public ::testing::WithParamInterface<RHeaderCase> {};

TEST_P(HeaderCommandTest, ChangesTheSaleAndLeavesItsAuditRow) {
  const RHeaderCase& c = GetParam();
  std::vector<QString> before;
  // The old values are read before anything is triggered, for the checks with nullptr. A null
  // column becomes an empty text here, so a PATRON that was never set compares as "" before and
  // after.
  for (const RCheck& check : c.Checks) before.push_back(Header(c.Sale, check.Column).toString());
  const QVariant stamp = Header(c.Sale, "LASTUPDATE");
  Select(c.Sale);
  // The user is set before the command runs, since the cases with kNobody depend on the command
  // seeing a user without the right.
  Form->The_UserID = c.User;
  {
    // The script lives only in this block, so Pending has to be read before the block ends.
    testsupport::ScopedDialogs dialogs;
    c.Script(*dialogs);
    Trigger(c.Action);
    // Nothing pending means that every scripted dialog really came up. Without this check, a
    // command that skipped its question could still pass on its result alone.
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  for (size_t i = 0; i < c.Checks.size(); ++i) {
    // Names the column in a failure, since one case can check several.
    SCOPED_TRACE(c.Checks[i].Column);
    EXPECT_EQ(Header(c.Sale, c.Checks[i].Column).toString(),
              c.Checks[i].Expected ? QString(c.Checks[i].Expected) : before[i]);
  }
  const QList<RAudit> rows = Audit();
  // The whole list is compared, so a second audit row fails as well as a wrong one. The fixture
  // stops the clock at 17:00, which is why LASTUPDATE can be compared with Now exactly.
  if (c.Row) {
    EXPECT_EQ(rows, QList<RAudit>({*c.Row}));
    // The change is stamped for the cloud.
    EXPECT_EQ(Header(c.Sale, "LASTUPDATE").toDateTime(), platform::Clock::Now());
  } else {
    // The streamed part is evaluated only when the check fails, and then the list has a first row;
    // on an empty list first() is not called.
    EXPECT_TRUE(rows.isEmpty()) << rows.first();
    // A refused command must not touch the stamp either, or an unchanged sale would look changed.
    EXPECT_EQ(Header(c.Sale, "LASTUPDATE"), stamp);
  }
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Commands, HeaderCommandTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- every listed sale ----

class ListedSalesTest : public CorrectionTest {
protected:
  // The day's sales paid in cash: 205, 102 and 101 twice (two cash rows).
  void ListCashSales() {
    OnTheDay(Browser->State);
    // The choice in the payment box counts only while its check box is ticked, so both are set
    // before the query runs.
    Browser->PaymentCheckBox->setChecked(true);
    Browser->PaymentBox->setCurrentText("Cash");
    Browser->DoSortQuery();
    // The newest sale comes first: 13:00, 11:00, 09:00. Sale 205 was paid by card and cash but has
    // one cash row and so appears once; 101 with its two cash rows appears twice.
    ASSERT_EQ(Ids(Browser->State.List), QList<int>({205, 102, 101, 101}));
  }
};

TEST_F(ListedSalesTest, MinutesAddedMoveEachListedSaleOnceInItsOwnTable) {
  ListCashSales();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Set date and time of your last transaction");
  // The last sale (13:00) should have been at 13:30: thirty minutes are offered.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    // The picker returns the time the last sale should have had. The command works out the
    // difference from it: 13:30 less 13:00 gives the 30 offered next.
    static_cast<TSelectDateForm&>(f).StartDate = QDateTime(kDay, QTime(13, 30));
    return int(platform::mrOk);
  });
  dialogs->ExpectInput("Enter Minutes to add\\subtract", "30");
  dialogs->ExpectMessage("Change all the displayed transactions dates?", platform::mrYes);
  Trigger("Addminutestodateforall1");
  EXPECT_EQ(dialogs->Pending(), 0u);
  // The third dialog shown, after the message and the picker, is the input box. Its value is the
  // text the command offered, not the answer scripted above.
  EXPECT_EQ(dialogs->ShownDialogs()[2].value, "30");
  EXPECT_EQ(Header(205, kStamp).toString(), "2026-03-11 13:30:00.0000");
  EXPECT_EQ(Header(102, kStamp).toString(), "2026-03-11 11:30:00.0000");
  // Sale 101 is listed twice but must move once: 09:00 becomes 09:30, and a shift for each row
  // would give 10:00. That is also why the audit row counts 3 changed for four rows.
  EXPECT_EQ(Header(101, kStamp).toString(), "2026-03-11 09:30:00.0000");
  EXPECT_EQ(Header(101, "cast(OPENTABLETIME as varchar(20))").toString(), "09:30:00.0000");
  // Sales not listed stay.
  EXPECT_EQ(Header(201, kStamp).toString(), "2026-03-11 12:00:00.0000");
  EXPECT_EQ(Audit(), QList<RAudit>({{"Add minutes to date for all", "ChangeDateForAll", "", "30 minutes, 3 changed"}}));
}

TEST_F(ListedSalesTest, AShiftOverMidnightTakesTheSaleToTheOtherDay) {
  Sale({209, "closed", "5", kAnn, "T9", 1, kDay, 0});
  // Sale() takes whole hours only, so ten past midnight is written afterwards, to the time and the
  // stamp alike.
  Sql("update OPENTABLETEMP set OPENTABLETIME = '00:10', INVDATESTAMP = '2026-03-11 00:10' where OPENTABLEID = 209");
  Commit();
  OnTheDay(Browser->State);
  Browser->DoSortQuery();
  const QList<int> listed = Ids(Browser->State.List);
  // Without both sales in the list the checks below would say nothing about the shift, so the test
  // stops here.
  ASSERT_TRUE(listed.contains(209) && listed.contains(201));
  invoices::TBrowserState& s = Browser->State;
  s.List.First();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Set date and time of your last transaction");
  // The day picked here only gets the dialog out of the way; the -15 typed next is what moves the
  // sales.
  PickDay(*dialogs, kDay);
  dialogs->ExpectInput("Enter Minutes to add\\subtract", "-15");
  dialogs->ExpectMessage("Change all the displayed transactions dates?", platform::mrYes);
  Trigger("Addminutestodateforall1");
  // 00:10 less 15 minutes is 23:55 of the day before, so the separate OPENTABLEDATE has to go back
  // to 10 March together with the stamp.
  EXPECT_EQ(Header(209, kStamp).toString(), "2026-03-10 23:55:00.0000");
  EXPECT_EQ(Header(209, "cast(OPENTABLEDATE as varchar(20))").toString(), "2026-03-10");
  // A sale of the middle of the day stays on its day.
  EXPECT_EQ(Header(201, kStamp).toString(), "2026-03-11 11:45:00.0000");
  EXPECT_EQ(Header(201, "cast(OPENTABLEDATE as varchar(20))").toString(), "2026-03-11");
}

TEST_F(ListedSalesTest, OneDayForAllChangesOnlyTheCurrentPeriodsSales) {
  ListCashSales();
  testsupport::ScopedDialogs dialogs;
  PickDay(*dialogs, QDate(2026, 3, 9));
  dialogs->ExpectMessage("Change all the displayed transactions dates?", platform::mrYes);
  Trigger("Changedateforall1");
  // The day changes and the 13:00 stays. Of the four rows listed only 205 is in the current
  // period; 102 and 101 keep their day although the minutes command moves such sales, hence "1
  // changed".
  EXPECT_EQ(Header(205, kStamp).toString(), "2026-03-09 13:00:00.0000");
  EXPECT_EQ(Header(205, "cast(OPENTABLEDATE as varchar(20))").toString(), "2026-03-09");
  EXPECT_EQ(Header(102, kStamp).toString(), "2026-03-11 11:00:00.0000");
  EXPECT_EQ(Header(101, kStamp).toString(), "2026-03-11 09:00:00.0000");
  EXPECT_EQ(Audit(), QList<RAudit>({{"Change date for all", "ChangeDateForAll", "", "09/03/2026, 1 changed"}}));
}

TEST_F(ListedSalesTest, CancelWritesNothingAndNoRow) {
  ListCashSales();
  // Closing the question counts as No: the command may go on only when the answer is Yes.
  for (int answer : {int(platform::mrCancel), int(platform::mrNo)}) {
    testsupport::ScopedDialogs dialogs;
    PickDay(*dialogs, QDate(2026, 3, 9));
    dialogs->ExpectMessage("Change all the displayed transactions dates?", answer);
    Trigger("Changedateforall1");
  }
  {
    testsupport::ScopedDialogs dialogs;
    // Once the picker is cancelled no question may follow, so none is scripted.
    Cancel(*dialogs, "TSelectDateForm");
    Trigger("Changedateforall1");
  }
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Set date and time of your last transaction");
    PickDay(*dialogs, kDay);
    dialogs->ExpectInput("Enter Minutes to add\\subtract", "ten");
    // The entry is checked before the question about all the sales, so "ten" ends the command with
    // this message.
    dialogs->ExpectMessage("'ten' is not a valid integer value");
    Trigger("Addminutestodateforall1");
  }
  // One sale of each set stands for the four attempts, none of which may write to either.
  EXPECT_EQ(Header(205, kStamp).toString(), "2026-03-11 13:00:00.0000");
  EXPECT_EQ(Header(101, kStamp).toString(), "2026-03-11 09:00:00.0000");
  EXPECT_TRUE(Audit().isEmpty());
}

// ---- the client payment of a sale that changes its day ----

TEST_F(CorrectionTest, AClientPaymentFollowsItsSaleIntoTheNewMonth) {
  // Sale 101 was paid on account with 80.00 in cash, booked in March's petty cash.
  Sql("insert into TRANSACT (TRANSACTID, T_DATE, T_DATE_TS, PAYMENT, AMOUNT, ACCID, METHODID) values "
      "(70, '2026-03-11', '2026-03-11 09:00', 'debit', 80, 1, 1)");
  // The payment is reached from the sale in steps: CLIENTDOWNPAYMENT ties sale 101 to payment 60,
  // which points to the cash book entry 70. The new date has to follow that chain.
  Sql("insert into CLIENTPAYMENT (PAYMENTID, AMOUNT, CLIENTID, TRANSACTID, DATERECEIVED, DOWNDATE) values "
      "(60, 80, 10, 70, '2026-03-11', '2026-03-11')");
  Sql("insert into CLIENTDOWNPAYMENT (DOWNID, PAYMENTID, OPENTABLEID) values (1, 60, 101)");
  Sql("insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE) values "
      "(100, 'pett', 3, 2026, 1, 80)");
  Commit();
  Select(101);
  testsupport::ScopedDialogs dialogs;
  // The day lies in another month on purpose. A move within March would leave the monthly balances
  // as they are and prove nothing about them.
  PickDay(*dialogs, QDate(2026, 2, 20));
  dialogs->ExpectMessage("Change transactions date now?", platform::mrYes);
  Trigger("Changedate1");
  EXPECT_EQ(Value("select cast(DATERECEIVED as varchar(20)) || ' ' || cast(DOWNDATE as varchar(20)) from CLIENTPAYMENT "
                  "where PAYMENTID = 60")
                .toString(),
            "2026-02-20 2026-02-20");
  EXPECT_EQ(Value("select cast(T_DATE as varchar(20)) from TRANSACT where TRANSACTID = 70").toString(), "2026-02-20");
  // Reads the closing petty cash balance of one month of 2026, formatted with two decimals so that
  // it compares as text.
  const auto balance = [this](int month) {
    return platform::Currency::FromVariant(
               Value("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and ACCID = 1 and \"YEAR\" = 2026 and "
                     "\"MONTH\" = ?",
                     {month}))
        .Format(2);
  };
  // The 80.00 leaves March, 80 less 80, and turns up in February, for which this test wrote no
  // balance of its own.
  EXPECT_EQ(balance(3), "0.00");
  EXPECT_EQ(balance(2), "80.00");
}

// ---- the selected sold line ----

TEST_F(CorrectionTest, AnEmptyVatFlagTogglesToYesWithTheAmountWithoutVat) {
  Select(201);  // one line: 30 Coca-Cola 330ml for 300.00, no VAT flag
  ASSERT_EQ(Browser->State.Detail.Lines.RecordCount(), 1);
  // The key is kept because the command reads the panes again; the checks find the line by it and
  // not by the grid's position.
  const QString link = Browser->State.Detail.Lines.FieldText("PSLINKID");
  {
    testsupport::ScopedDialogs dialogs;
    // The second question is a separate choice: with No the line still changes, but the sale's VAT
    // is not worked out again.
    dialogs->ExpectMessage("Toggle VAT falg?", platform::mrYes).ExpectMessage("Recalc VAT now?", platform::mrNo);
    Trigger("ToggleVATInclflag1");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // The flag belongs to the sold product while EXCL belongs to the link, so the two results are
  // read from two tables.
  EXPECT_EQ(Value("select P.VATINC from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
                  "where L.PSLINKID = ?",
                  {link})
                .toString(),
            "yes");
  // With the flag on, the 300.00 includes VAT: 300 / 1.15 = 260.8696.
  EXPECT_EQ(platform::Currency::FromVariant(Value("select EXCL from SOLDLINKSTEMP where PSLINKID = ?", {link})).Format(4),
            "260.8696");
  EXPECT_EQ(Browser->State.Detail.Lines.FieldText("VATINC"), "yes");  // the panes read again
  // Toggled back: "no", and the amount without VAT is the total; Yes works out the sale's VAT again
  // through the browser's own VAT command.
  int recalculated = 0;
  auto* recalc = new QAction("Re calculate invoice VAT", Browser.get());
  recalc->setObjectName("RecalculateVAT1");
  QObject::connect(recalc, &QAction::triggered, [&] { ++recalculated; });
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Toggle VAT falg?", platform::mrYes).ExpectMessage("Recalc VAT now?", platform::mrYes);
    Trigger("ToggleVATInclflag1");
  }
  EXPECT_EQ(recalculated, 1);
  EXPECT_EQ(platform::Currency::FromVariant(Value("select EXCL from SOLDLINKSTEMP where PSLINKID = ?", {link})).Format(2),
            "300.00");
  // The title of the row carries the product and the new flag. The first old value is empty and
  // not "no", because the line had no flag at all.
  EXPECT_EQ(Audit(), QList<RAudit>({{"Coca-Cola 330ml yes", "Toggle VAT falg", "", "yes"},
                                    {"Coca-Cola 330ml no", "Toggle VAT falg", "yes", "no"}}));
  // Declined: nothing changes.
  testsupport::ScopedDialogs dialogs;
  // A No to the first question ends the command, so the question about the VAT is not scripted.
  dialogs->ExpectMessage("Toggle VAT falg?", platform::mrNo);
  Trigger("ToggleVATInclflag1");
  EXPECT_EQ(Audit().size(), 2);
}

TEST_F(CorrectionTest, ARenamedLineTakesItsNewNameInBothNamesAndStampsTheSale) {
  Select(201);
  const QString sold = Browser->State.Detail.Lines.FieldText("PRODUCTSSOLDID");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Enter new product name", QString("  Cola Zero "));
  Trigger("EditProductName1");
  // The box opens with the line's present name, and the typed name is trimmed before it is stored.
  EXPECT_EQ(dialogs->ShownDialogs()[0].value, "Coca-Cola 330ml");
  // Joining the two columns checks both at once; if either were null the whole text would be null
  // and the check would fail.
  EXPECT_EQ(Value("select PRODUCTNAME || '|' || INVDESCRIPTION from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = ?", {sold})
                .toString(),
            "Cola Zero|Cola Zero");
  // Only the line changed, yet the header must get the new LASTUPDATE.
  EXPECT_EQ(Header(201, "LASTUPDATE").toDateTime(), platform::Clock::Now());
  // A blank name changes nothing.
  dialogs->ExpectInput("Enter new product name", QString("  "));
  Trigger("EditProductName1");
  EXPECT_EQ(Audit(), QList<RAudit>({{"Edit Product Name", "EditProductName1Click", "Coca-Cola 330ml", "Cola Zero"}}));
}

// ---- the clean-ups ----

TEST_F(CorrectionTest, InvoiceClonesGoButEverySaleWithSomethingInItStays) {
  // Permanent headers: 151 and 155 (of user 0) have nothing, nor has the fixture's 103; 152 only a
  // miscellaneous line, 153 only a weighed line, 154 only a payment, 156 (of user 0) a line.
  for (int id : {151, 152, 153, 154}) Sale({id, "closed", "9"});
  // User 0 on both sales shows that the contents decide and not the user: 155 is empty and goes,
  // 156 has a line and stays.
  Sale({155, "closed", "9", 0});
  Sale({156, "closed", "9", 0});
  Line(156, 500, "Coca-Cola 330ml", 1, "9");
  Sql("insert into MISALLANIOUS (MISID, OPENTABLEID, PRODUCTNAME, AMOUNT) values (1, 152, 'Service', 9)");
  Sql("insert into BEANSSOLD (BEANSID, OPENTABLEID, PRODUCTID, TOTAL) values (1, 153, 500, 9)");
  Payment(154, "Cash", "9");
  // The headers and payments are matched in number order: two payments on one sale, a payment of no
  // header between the clones and one of no sale at all change nothing.
  Payment(154, "Cash", "1");
  Payment(150, "Cash", "9");
  // The number 9001 lies far above the fixture's running key, which starts at 100, so it cannot
  // collide with the payments written before.
  Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (9001, null, 'Cash', 1)");
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Delete invoice clones?", platform::mrYes);
  Trigger("DeleteInvoice1");
  // Commits first so that the query starts in a new transaction and sees what the command left;
  // the order by makes the list comparable.
  const auto left = [this] {
    Commit();
    QList<int> ids;
    QSqlQuery q = ExecSql(BackOfficeTest::Sql(), "select OPENTABLEID from OPENTABEL order by OPENTABLEID");
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  };
  // Gone are 103, 151 and 155, the three of the audit row. Each of the others has at least one
  // payment, sold line, miscellaneous line or weighed line.
  EXPECT_EQ(left(), QList<int>({101, 102, 152, 153, 154, 156}));
  // A user 0 stays user 0.
  EXPECT_EQ(Header(156, "USERID").toInt(), 0);
  EXPECT_EQ(Audit(), QList<RAudit>({{"Delete invoice clones", "DeleteInvoice1Click", "", "3"}}));
  // Declined: nothing goes.
  Sale({157, "closed", "9"});
  Commit();
  dialogs->ExpectMessage("Delete invoice clones?", platform::mrNo);
  Trigger("DeleteInvoice1");
  // Sale 157 is as empty as the clones deleted before, so it is the answer No alone that keeps it.
  EXPECT_EQ(left(), QList<int>({101, 102, 152, 153, 154, 156, 157}));
}

TEST_F(CorrectionTest, BalanceEntriesLeaveTheirSoldProductsAndEveryOtherLine) {
  Line(101, 0, "Balance Invoice", 1, "5");
  // Written in capitals to show that the name is matched without regard to case.
  Line(103, 0, "BALANCE INVOICE", 1, "-3");
  Line(205, 0, "Balance Invoice", 1, "7");  // current period: not this clean-up's
  Commit();
  // Counted after the new lines are in, so the result has to be exactly two less: the entries of
  // 101 and 103, and no other line.
  const int lines = Value("select count(*) from SOLDLINKS").toInt();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Remove Balance Entries?", platform::mrYes);
  Trigger("DeleteBalance1");
  EXPECT_EQ(Value("select count(*) from SOLDLINKS").toInt(), lines - 2);
  EXPECT_EQ(Value("select count(*) from SOLDLINKS L join PRODUCTSSOLD P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID where "
                  "lower(P.PRODUCTNAME) = 'balance invoice'")
                .toInt(),
            0);
  // Only the links to the sales are removed; the two sold product rows stay behind without them.
  EXPECT_EQ(Value("select count(*) from PRODUCTSSOLD where lower(PRODUCTNAME) = 'balance invoice'").toInt(), 2);
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = "
                  "L.PRODUCTSSOLDID where P.PRODUCTNAME = 'Balance Invoice'")
                .toInt(),
            1);
  EXPECT_EQ(Audit(), QList<RAudit>({{"Remove Balance Entries", "DeleteBalance1Click", "", "2"}}));
}

TEST_F(CorrectionTest, OpenPermanentSalesCloseAllOrNone) {
  for (int id : {161, 162, 163}) Sale({id, "open", "9"});
  Commit();
  Sql("create exception E_CLOSE_REFUSED 'closing refused'");
  // The trigger refuses only the last of the three, so 161 and 162 could already be closed when
  // the error comes. That is what puts "all or none" to the test.
  Sql("create trigger T_CLOSE_REFUSED for OPENTABEL before update as begin if (new.OPENTABLEID = 163) then "
      "exception E_CLOSE_REFUSED; end");
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    // The text of the database exception has to reach the user as a message.
    dialogs->ExpectMessage("closing refused");
    Trigger("CloseOpenTransactions1");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // All three are open again or still, and the failed run leaves no audit row. The open sale 203
  // is not counted, since it is in the other table.
  EXPECT_EQ(Value("select count(*) from OPENTABEL where COMMENT = 'open'").toInt(), 3);
  EXPECT_TRUE(Audit().isEmpty());

  Sql("drop trigger T_CLOSE_REFUSED");
  Commit();
  // With the trigger gone the same command succeeds. It asks no question, so nothing is scripted
  // for it.
  Trigger("CloseOpenTransactions1");
  EXPECT_EQ(Value("select count(*) from OPENTABEL where COMMENT = 'open'").toInt(), 0);
  EXPECT_EQ(Header(162, "COMMENT").toString(), "closed");
  // The current period's open sale is the till's.
  EXPECT_EQ(Header(203, "COMMENT").toString(), "open");
  EXPECT_EQ(Audit(), QList<RAudit>({{"Close Open Transactions", "CloseOpenTransactions1Click", "", "3"}}));
}

TEST_F(CorrectionTest, TheCleanUpsAskTheRightFirst) {
  Sale({161, "open", "9"});
  Line(161, 0, "Balance Invoice", 1, "5");
  Commit();
  Form->The_UserID = kNobody;
  testsupport::ScopedDialogs dialogs;
  // With the code prompt cancelled each command has to stop there; its own question is not
  // scripted. The open sale and the balance line written above give two of the commands something
  // to change.
  for (const char* action : {"DeleteInvoice1", "DeleteBalance1", "CloseOpenTransactions1"}) {
    dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
    Trigger(action);
  }
  EXPECT_EQ(Header(161, "COMMENT").toString(), "open");
  EXPECT_EQ(Value("select count(*) from SOLDLINKS where OPENTABLEID = 161").toInt(), 1);
  EXPECT_TRUE(Audit().isEmpty());
}

}  // namespace
