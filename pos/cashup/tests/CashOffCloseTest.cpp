// Closing the fixture day's shift from the cash-up screen, attended and silent: the shift and totals rows,
// the counted amounts, the float carried, the cash book, the files and their text, the notifications and
// the refusals; the recalculation of saved totals; the closed-shift list, "Save changes" and the float.
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/TillFloatU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/cashup/tests/CloseDialogs.h"
#include "pos/cashup/tests/OtherTill.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/fiscal/BrenmoorExport.h"
#include "pos/staff/ClockStatusU.h"
#include "shared/uEncrypt.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashupday;
using namespace backoffice;
using platform::Currency;

// Runs the pdftotext program, with "-" sending the text to standard output and -layout keeping
// label and amount on one line. If the program can't start or the file is missing, the result is
// an empty string, so the caller's contains() checks fail instead of the test crashing. It waits
// at most 20 seconds.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for closing register 1's shift. The store starts with one closed shift, number 7, and a
// day of sales after it, which is why the tests look for the new shift as "FLOATID <> 7".
class CashOffCloseTest : public BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    // The open sale and the next day's sale would refuse the close; the refusal test puts them back.
    ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->The_UserID = kHolder;
    // Notifications are copied into Sent in the order they are raised, so a test can check their
    // kind, text and files. The hook captures this fixture, so it must not be called after the
    // fixture is gone.
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    platform::Clock::SetFixed(kShiftEnd);
    // An empty file at the path that tests later look for in Form->Started. If it can't be
    // created, the assertion fails the set-up and Google Test skips the test body.
    QFile cashup(platform::ProgramFolder() + "QueltoCashUp");
    ASSERT_TRUE(cashup.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Returns the cash-up screen shown and with its events processed, so its figures are worked out
  // up to the clock's present time. A test that needs other figures on screen must set the clock
  // before this call; moving it afterwards imitates a screen left open.
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Counts register 1's shift rows. The fixture day gives 1, so one successful close makes it 2
  // and a refused or declined one leaves it at 1.
  int Shifts() { return Scalar("select count(*) from FLOATINTILL where CREGNAMEID = 1").toInt(); }
  Currency Money(const QString& sql, const QVariantList& params = {}) { return Currency::FromVariant(Scalar(sql, params)); }
  std::vector<TMainForm::RServerNotify> Sent;
};

TEST_F(CashOffCloseTest, AttendedCloseStoresTheShiftPostsTheCashBookAndMakesTheReports) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  form->FloatEdit->setText("250.00");
  // Answers are queued in the order in which the close asks: the clocked-in list, the question
  // with the drawer's name, then printing. They must be in place before the click, which runs the
  // whole close.
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift: CDrawer01?", platform::mrYes)
      .ExpectMessage("PRINT?", platform::mrNo);
  form->DoUserCashupClick();
  EXPECT_EQ(form->LastCloseError, "");
  Commit();

  QSqlQuery q = ExecSql(Sql(),
                        "select FLOATID, STARTSHIFT, ENDSHIFT, USERID, AMOUNT, ACTUALAMOUNT, DIFFERENCE, CASHEDOFF "
                        "from FLOATINTILL where CREGNAMEID = 1 and FLOATID <> 7");
  // The query leaves out shift 7, so the first row is the new shift, and the failing next()
  // further down proves there is no second one. Expected and counted cash are both 119.50, hence a
  // difference of zero.
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(q.value(1).toDateTime(), kShiftStart);
  EXPECT_EQ(q.value(2).toDateTime(), kShiftEnd);
  EXPECT_EQ(q.value(3).toInt(), kHolder);
  EXPECT_EQ(Currency::FromVariant(q.value(4)), Currency::FromString(u"119.50"));
  EXPECT_EQ(Currency::FromVariant(q.value(5)), Currency::FromString(u"119.50"));
  EXPECT_EQ(Currency::FromVariant(q.value(6)), Currency());
  EXPECT_FALSE(q.value(7).toBool());
  EXPECT_FALSE(q.next());
  // Releases the cursor before other statements run on the same connection.
  q.finish();

  // The money counted during the shift now belongs to it; the totals row and today's day row exist.
  EXPECT_EQ(Scalar("select CDT_FLOATIDID from CASHUPDETAILS where CDT_ID = 1").toInt(), id);
  EXPECT_EQ(Money("select CUT_TURNOVER from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?", {id}),
            Currency::FromString(u"434.00"));
  // The day row is stored under register id 0 and the type 'DayTotals', apart from the shift's own
  // 'Cashoff' row.
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'DayTotals' and CUT_CREGNAMEID = 0").toInt(), 1);
  // Cash book: counted cash 119.50 + cash receipts 98.00; card 96.50 - 40.00 + 15.00 (the transfer is no
  // card receipt); MyTender 20.00, voucher 46.00, bank transfer 25.00.
  EXPECT_EQ(Money("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and \"MONTH\" = 3 and \"YEAR\" = 2026"),
            Currency::FromString(u"380.00"));
  EXPECT_EQ(Scalar("select count(*) from EXPENSECAT where EXPENSECAT in ('CASH SALES', 'CREDIT CARD SALES', "
                   "'MyTender', 'VOUCHER SALES')")
                .toInt(),
            4);
  EXPECT_EQ(Scalar("select count(*) from STOCKHOLDING").toInt(), 1);

  // The slip files carry the shift number; the summary package went out with its four files.
  const QString temp = Form->TempFolder();
  // The name is built from the shift number, the drawer and the shift's end, so an end at 20:00 on
  // the 10th gives 10Mar2026_200000. The .xls and .pdf share this stem.
  const QString slip = temp + QString("CashUp_%1_Drawer_1_Ending_10Mar2026_200000").arg(id);
  EXPECT_TRUE(QFile::exists(slip + ".xls"));
  const QString slipText = PdfText(slip + ".pdf");
  EXPECT_TRUE(slipText.contains("CDrawer01")) << slipText.toStdString();
  EXPECT_TRUE(slipText.contains("CASH OFF NO: " + QString::number(id)));
  EXPECT_TRUE(slipText.contains("119.50"));
  ASSERT_EQ(Sent.size(), 1u);  // no "pos_cashup": automatic sync is off
  EXPECT_EQ(Sent[0].MType, "pos_summaryreport");
  // The summary covers the whole day, so its stamp is 23:59:59 and not the 20:00 at which the
  // shift ended.
  EXPECT_EQ(Sent[0].Message, "Summary 10Mar2026_235959");
  ASSERT_EQ(Sent[0].Files.size(), 4);
  const QString summary = PdfText(Sent[0].Files[0]);
  EXPECT_TRUE(summary.contains("Management Summary Report"));
  EXPECT_TRUE(summary.contains("10032026 10032026"));
  EXPECT_TRUE(PdfText(Sent[0].Files[2]).contains("Hourly Sales"));
  EXPECT_TRUE(Form->Started.contains(platform::ProgramFolder() + "QueltoCashUp"));
  // The screen shows the drawer's new open shift.
  EXPECT_EQ(form->StartDate, kShiftEnd);
  EXPECT_FALSE(form->fuserClicked);
  EXPECT_EQ(form->gCanClose, true);
}

// A shift closed the morning after its sales: its own slip (the files named after the shift) carries the
// shift's counted cash and turnover; the summary package that follows makes the slip of today's totals, in
// which that shift sold nothing, so the last slip made shows today's zeros.
TEST_F(CashOffCloseTest, AShiftClosedTheDayAfterItsSalesKeepsItsFiguresOnItsOwnSlip) {
  const QDateTime nextMorning = At(9, 0, 11);
  // Set before the screen opens, so its figures already run to 09:00 on the 11th. That moment also
  // ends up in the slip's file name as 11Mar2026_090000.
  platform::Clock::SetFixed(nextMorning);
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift: CDrawer01?", platform::mrYes)
      .ExpectMessage("PRINT?", platform::mrNo);
  form->DoUserCashupClick();
  ASSERT_EQ(form->LastCloseError, "");
  Commit();
  const int id = Scalar("select FLOATID from FLOATINTILL where CREGNAMEID = 1 and FLOATID <> 7").toInt();
  EXPECT_EQ(Money("select ACTUALAMOUNT from FLOATINTILL where FLOATID = ?", {id}), Currency::FromString(u"119.50"));
  EXPECT_EQ(Money("select CUT_TURNOVER from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?", {id}),
            Currency::FromString(u"434.00"));
  // Turns slip rows into a label-to-value map. Rows without exactly two cells are skipped, and the
  // first value of a repeated label wins, so a later section with the same label can't replace the
  // figure being checked.
  const auto lines = [](const QList<QStringList>& rows) {
    QMap<QString, QString> out;
    for (const QStringList& r : rows)
      if (r.size() == 2 && !out.contains(r[0])) out.insert(r[0], r[1]);
    return out;
  };
  const QMap<QString, QString> shiftSlip = lines(platform::LoadSpreadsheet(
      Form->TempFolder() + QString("CashUp_%1_Drawer_1_Ending_11Mar2026_090000.xls").arg(id)));
  EXPECT_EQ(shiftSlip.value("Cash Counted"), "119.50");
  EXPECT_EQ(shiftSlip.value("TOTAL TURNOVER"), "434.00");
  // The slip held in memory is reshaped into the rows a spreadsheet gives, so the same helper
  // reads both slips.
  QList<QStringList> last;
  for (const auto& [label, value] : form->LastSlip.Lines) last << QStringList{label, value};
  const QMap<QString, QString> todaySlip = lines(last);
  EXPECT_EQ(form->LastSlip.CoffLabel, "Sales Grouped Per Date");
  EXPECT_EQ(todaySlip.value("Cash Counted"), "0.00");
  EXPECT_EQ(todaySlip.value("TOTAL TURNOVER"), "0.00");
}

TEST_F(CashOffCloseTest, SilentCloseWithNobodySignedInRunsAsTheSystemUserAndAsksNobody) {
  // User 0 stands for nobody signed in. The close must then find a user of its own for the shift
  // row.
  Form->The_UserID = 0;
  // With both e-mail settings off, the close is expected to send a single "pos_cashup"
  // notification without files.
  platform::Registry().WriteBool("CReg", "EmailCasup", false);
  platform::Registry().WriteBool("CReg", "EmailSummary", false);
  testsupport::ScopedDialogs dialogs;  // nothing may reach the test's dialogs
  // Called on the main form with no cash-up screen opened by the test. No dialog is queued, since
  // a silent close has nobody to answer one.
  Form->CloseShiftSilently();
  Commit();
  QSqlQuery q = ExecSql(Sql(),
                        "select F.FLOATID, U.FIRSTNAME from FLOATINTILL F join USERS U on U.USERID = F.USERID "
                        "where F.CREGNAMEID = 1 and F.FLOATID <> 7");
  // The inner join returns a row only if the shift's USERID exists in USERS, so this also proves
  // that the system user is a real user record.
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(q.value(1).toString(), "System");
  q.finish();
  // Not printed: no slip; the notification goes out without files.
  EXPECT_FALSE(QFile::exists(Form->TempFolder() + QString("CashUp_%1_Drawer_1_Ending_10Mar2026_200000.xls").arg(id)));
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "pos_cashup");
  EXPECT_EQ(Sent[0].Subject.left(7), "Cashup ");
  EXPECT_EQ(Sent[0].Message, "Please see attached cashup ending: 10Mar2026_200000");
  EXPECT_TRUE(Sent[0].Files.isEmpty());
}

// With "EmailStockLow" on, the close e-mails the products at their low-stock level from a screen never
// shown; off, it sends none.
class CashOffStockLowMailTest : public CashOffCloseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CashOffStockLowMailTest, TheCloseMailsTheStockLowListOnlyWhenItIsOn) {
  const bool on = GetParam();
  Form->The_UserID = 0;
  platform::Registry().WriteBool("CReg", "EmailCasup", false);
  platform::Registry().WriteBool("CReg", "EmailSummary", false);
  platform::Registry().WriteBool("CReg", "EmailStockLow", on);
  // A quantity of 1 lies below the indicator of 4 and the warning is 'yes', so there is at least
  // one product to report. Without it, the case with the setting on could have nothing to send.
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY, QLOWWARNING, QLOWINDICATOR, MAX_QTY) "
                 "values (9001, 'Low Bread', 1, 'yes', 4, 10)");
  Commit();
  testsupport::ScopedDialogs dialogs;  // nothing may reach the test's dialogs
  const int shifts = Shifts();
  Form->CloseShiftSilently();
  Commit();
  // Checked before the mail: with the setting off, a close that never happened would also send no
  // stock list and the test would pass for the wrong reason.
  ASSERT_EQ(Shifts(), shifts + 1) << "a shift was closed";
  QStringList kinds;
  for (const auto& n : Sent) kinds << n.MType;
  // One comparison serves both runs: the kind must be present when the setting is on and absent
  // when it is off.
  EXPECT_EQ(kinds.contains("pos_stocklow"), on) << kinds.join(',').toStdString();
  for (const auto& n : Sent) {
    if (n.MType != "pos_stocklow") continue;
    EXPECT_TRUE(n.Subject.endsWith(" Stock Low Report"));
    EXPECT_EQ(n.Email, "");
    // value(0) gives an empty string when there are no files, so a missing attachment fails this
    // comparison instead of reading out of range. The assertion then keeps the existence check
    // from running on a wrong path.
    ASSERT_EQ(n.Files.value(0), Form->TempFolder() + "StockLowReport.CSV");
    EXPECT_TRUE(QFile::exists(n.Files.value(0)));
  }
}
// Bool() runs the test twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(OnOff, CashOffStockLowMailTest, ::testing::Bool());

TEST_F(CashOffCloseTest, SaleSavedBetweenComputingAndClosingBelongsToTheClosedShift) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();  // computed up to 20:00
  // Saved at 20:02, after the screen worked out its figures at 20:00 and before the close at
  // 20:05. The close must compute again, not store what the screen shows.
  AddSale(Sql(), {140, false, 1, "closed", "10.00", "1.30", "0", kAnn, At(20, 2)});
  AddPayment(Sql(), 140, {140, false, "Cash", "10.00", "0"});
  Commit();
  platform::Clock::SetFixed(At(20, 5));
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes).ExpectMessage("PRINT?", platform::mrNo);
  form->DoUserCashupClick();
  Commit();
  QSqlQuery q = ExecSql(Sql(), "select FLOATID, ENDSHIFT, AMOUNT from FLOATINTILL where CREGNAMEID = 1 and FLOATID <> 7");
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_EQ(q.value(1).toDateTime(), At(20, 5));
  // Both figures grow by the late cash sale of 10.00: expected cash from 119.50 to 129.50, and
  // turnover from 434.00 to 444.00.
  EXPECT_EQ(Currency::FromVariant(q.value(2)), Currency::FromString(u"129.50"));
  q.finish();
  EXPECT_EQ(Money("select CUT_TURNOVER from CASHUPTOTALS where CUT_FLOATIDID = ?", {id}), Currency::FromString(u"444.00"));
  EXPECT_EQ(form->StartDate, At(20, 5));  // the next shift starts where this one ended
}

TEST_F(CashOffCloseTest, RefusalsWriteNothing) {
  // Each case gives a change that should block the close, the message expected, and whether the
  // clocked-in list is shown first. The stock take refusal comes before that list, the other three
  // after it.
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* message;
    bool listShown;  // the clocked-in list came before the refusal
  } cases[] = {
      {"open sale", [this] { AddSale(Sql(), {110, false, 1, "open", "70.00", "9.13", "0", kAnn, At(17)}); },
       "There are open transactions! Please close them before you continue.", true},
      {"sale in the future",
       [this] { AddSale(Sql(), {109, false, 1, "closed", "500.00", "65.22", "0", kAnn, At(9, 0, 11)}); },
       "There is an transaction in the future. Please remove all items from the sale and close the sale - Inv: 109",
       true},
      {"stock take required", [] { platform::Registry().WriteBool("CReg", "ForceStocktake", true); },
       "You need to complete a stocktake prior to cashup", false},
      {"closed by another till",
       [this] {
         // Shift 8 starts at the same moment as the shift on the open screen and ends at 19:00, as
         // if another till had closed it in the meantime.
         ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT) values (8, 1, ?, ?)",
                 {kShiftStart, At(19)});
       },
       "Seems this cashup has been closed already. Please close this screen before doing a cashup", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedDialogs dialogs;
    auto form = Open();
    // Runs after the screen has opened, so the refusal has to come from a check made during the
    // close and not from what was loaded at the start.
    c.arrange();
    Commit();
    // Counted after arrange, because the last case adds a shift row itself: it must be 2 before
    // and still 2 after, while the others stay at 1.
    const int before = Shifts();
    if (c.listShown) cashupclose::ExpectClockedInList(*dialogs);
    dialogs->ExpectMessage(c.message);
    form->DoUserCashupClick();
    Commit();
    EXPECT_EQ(Shifts(), before);
    EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'Cashoff'").toInt(), 0);
    // All cases share one database, so each pass removes the sales, the extra shift and the stock
    // take setting again. Anything left behind would refuse the next case for the wrong reason.
    ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
    ExecSql(Sql(), "delete from FLOATINTILL where FLOATID = 8");
    Commit();
    platform::Registry().WriteBool("CReg", "ForceStocktake", false);
  }
}

// The cashier sees who is still clocked in before the shift ends; with the clock-out at cash-up on (the
// default) they are all clocked out, with their minutes, before the question; off, they stay in.
TEST_F(CashOffCloseTest, AttendedCloseShowsWhoIsClockedInAndClocksThemOutWhenSetTo) {
  // Both clock-outs happen at 20:00 on the 10th. User 20 came in at 08:05 that day, which is 11 h
  // 55 min or 715 minutes; user 21 came in at 07:55 the day before, 36 h 5 min or 2165 minutes.
  // With the setting off, the empty time leaves two spaces before the dash.
  const struct {
    bool clockOut;
    QStringList rows;  // user, out, minutes
  } cases[] = {{true, {"20 20:00 715", "21 20:00 2165"}}, {false, {"20  -", "21  -"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clockOut);
    platform::Registry().WriteBool("CReg", "CashupClockOut", c.clockOut);
    testsupport::ScopedDialogs dialogs;
    auto form = Open();
    QStringList listed;
    // The handler runs inside the click further down and fills listed from the grid, which is why
    // the variable is declared outside it.
    dialogs->ExpectModal("TClockStatusForm", [&](platform::Form& f) {
      // A cast to a reference throws if another kind of form arrives, so a wrong window can't be
      // read as this one.
      auto& status = dynamic_cast<TClockStatusForm&>(f);
      // It reads the clock rows itself once shown, as the modal loop shows it.
      EXPECT_TRUE(status.OpenAndClose);
      status.show();
      QCoreApplication::processEvents();
      for (int r = 0; r < status.StatusGrid->rowCount(); ++r)
        listed << status.StatusGrid->item(r, 0)->text() + " " + status.StatusGrid->item(r, 1)->text();
      return int(platform::mrOk);
    });
    // By the question the clock-out has run.
    dialogs->ExpectMessage("Would you like to end the shift", platform::mrNo);
    form->DoUserCashupClick();
    EXPECT_EQ(listed, QStringList({"Ben Smith 2026-03-09 07:55", "Ann Smith 2026-03-10 08:05"}));
    Commit();
    QStringList rows;
    // The subquery joins the minutes of each user's clock-in into one text. It is null when no
    // CLOCKINTIME row exists, and the loop below prints that as "-".
    QSqlQuery q = ExecSql(Sql(),
                          "select c.USERID, c.CLOCKOUTDATE, (select list(cast(t.TOTALTIME as integer)) from CLOCKINTIME "
                          "t where t.USERID = c.USERID and t.CLOCKINDATE = c.CLOCKINDATE) from CLOCKIN c order by 1");
    while (q.next())
      rows << QString("%1 %2 %3")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toDateTime().toString("HH:mm"))
                  .arg(q.value(2).isNull() ? "-" : q.value(2).toString());
    q.finish();
    EXPECT_EQ(rows, c.rows);
    // Still just shift 7: the close was declined, yet the clock-outs checked above remain.
    EXPECT_EQ(Shifts(), 1);
    // Puts both users back to clocked in, with no minutes recorded, so that the second pass starts
    // from the same state.
    ExecSql(Sql(), "delete from CLOCKINTIME");
    ExecSql(Sql(), "update CLOCKIN set CLOCKOUTDATE = null");
    Commit();
  }
}

TEST_F(CashOffCloseTest, DecliningLeavesNoShiftAndAllowsAnotherAttempt) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrNo);
  form->DoUserCashupClick();
  EXPECT_EQ(Shifts(), 1);
  // The flag must be down again after a declined close; the second attempt then runs on the same
  // screen without reopening it.
  EXPECT_FALSE(form->fuserClicked);
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes).ExpectMessage("PRINT?", platform::mrNo);
  form->DoUserCashupClick();
  Commit();
  EXPECT_EQ(Shifts(), 2);
}

// ---- a close that fails at one of its writes ----

// Where a close can fail: a trigger that raises on one of the tables it writes, or another till that
// changes the cash book's row each time the close comes to it.
struct RCloseFault {
  const char* name;
  const char* table;   // the trigger's table, or nullptr for the other till
  const char* reason;  // what the message names
};

// Google Test finds this overload by the argument's type and prints the case's name. Without it a
// failure would show the struct's raw bytes.
void PrintTo(const RCloseFault& f, std::ostream* os) { *os << f.name; }

class CashOffCloseFaultTest : public CashOffCloseTest, public ::testing::WithParamInterface<RCloseFault> {
protected:
  // Adds to the normal set-up a fault switch inside the database. Triggers are created once and
  // stay quiet until a row in CLOSE_FAULTS names their table, so a test can turn a failure on and
  // off with plain inserts and deletes.
  void SetUp() override {
    CashOffCloseTest::SetUp();
    // A wrong VAT the close would work out again, and the cash book's row of the month already there.
    ExecSql(Sql(), "update OPENTABLETEMP set TABLEVAT = 1 where OPENTABLEID = 103");
    ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE) "
                   "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'pett', 3, 2026, 1, 0)");
    ExecSql(Sql(), "create table CLOSE_FAULTS (TABLENAME varchar(31))");
    ExecSql(Sql(), "create exception E_CLOSE_FAULT 'injected fault'");
    // The table and the exception are committed first because the triggers below refer to them,
    // and Firebird completes such definitions at commit.
    Commit();
    // Each trigger fires before an insert or update, so the write itself fails and the error comes
    // up in the middle of the close. The %1 in the text becomes the table's name in all its
    // places.
    for (const char* table : {"BANKRECON", "CASHUPTOTALS", "FLOATINTILL"})
      ExecSql(Sql(), QString("create trigger T_FAULT_%1 for %1 before insert or update as begin "
                             "if (exists (select 1 from CLOSE_FAULTS where TABLENAME = '%1')) then "
                             "exception E_CLOSE_FAULT; end")
                         .arg(table));
    Commit();
  }
  // Everything a close writes, as one text.
  QString Stored() {
    // Joining the values into one text lets a single comparison cover all of these tables. In SQL
    // one null part makes the whole text null; the BANKRECON row added in set-up keeps its sum at
    // 0 instead of null.
    return Scalar("select (select count(*) from FLOATINTILL) || '|' || (select count(*) from CASHUPTOTALS) || '|' || "
                  "(select count(*) from EXPENSECAT) || '|' || (select sum(CLOSINGBALANCE) from BANKRECON) || '|' || "
                  "(select list(CDT_FLOATIDID) from CASHUPDETAILS) || '|' || (select list(CHD_FLOATID || CHD_STATUS) "
                  "from CASHDROP) || '|' || (select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 103) "
                  "from RDB$DATABASE")
        .toString();
  }
  // One successful close from list to print question. The commit afterwards gives the checks that
  // follow a new transaction.
  void Close(testsupport::ScriptedDialogs& dialogs, TCashOffForm& form) {
    cashupclose::ExpectClockedInList(dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes).ExpectMessage("PRINT?", platform::mrNo);
    form.DoUserCashupClick();
    Commit();
  }
};

// Runs in two halves on one screen: first the close with the fault active, compared against the
// text taken before it, then the same close again with the fault removed.
TEST_P(CashOffCloseFaultTest, FailedCloseStoresNothingLeavesTheShiftOpenAndClosesOnceTheCauseIsGone) {
  const RCloseFault fault = GetParam();
  auto form = Open();
  const QString before = Stored();
  {
    testsupport::ScopedDialogs dialogs;
    // Declared outside the branch so that the other till stays alive throughout the close. It
    // remains null for the trigger cases, which the check after the click relies on.
    std::unique_ptr<TOtherTill> other;
    if (fault.table) {
      // The row must be committed to be seen by the trigger if the close writes in a transaction
      // of its own.
      ExecSql(Sql(), "insert into CLOSE_FAULTS (TABLENAME) values (?)", {fault.table});
      Commit();
    } else {
      // No table is broken here: a second connection keeps changing the cash book's row whenever
      // the close comes to it, so the failure is a conflict between two tills.
      other = std::make_unique<TOtherTill>(DbPath, "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                                           "update BANKRECON");
    }
    cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes)
        .ExpectMessage("PRINT?", platform::mrNo)
        .ExpectMessage("The shift is still open: nothing of the close was saved");
    form->DoUserCashupClick();
    if (other) {
      // The other till is stopped before its error and count are read. At least two waits show
      // that the close came to the row again after the first conflict before giving up.
      other->Stop();
      EXPECT_EQ(other->Error(), "");
      EXPECT_GE(other->Waits(), 2) << "the close runs again after a conflict";
    }
    // Switches the fault off for the second half. For the other till's case the table is already
    // empty and this changes nothing.
    ExecSql(Sql(), "delete from CLOSE_FAULTS");
    Commit();
    EXPECT_TRUE(dialogs->Messages().last().startsWith("Cashup :")) << dialogs->Messages().last().toStdString();
    EXPECT_TRUE(form->LastCloseError.contains(fault.reason)) << form->LastCloseError.toStdString();
  }
  // The text covers tables written both before and after the failing step, so a match means the
  // close was undone as a whole, including the corrected VAT of sale 103.
  EXPECT_EQ(Stored(), before) << "nothing of the close is stored";
  EXPECT_FALSE(form->fuserClicked);
  EXPECT_TRUE(form->gCanClose);
  // A failed close must not be announced either: no notification has gone out and the stand-alone
  // cash-up has not been started.
  EXPECT_TRUE(Sent.empty());
  EXPECT_FALSE(Form->Started.contains(platform::ProgramFolder() + "QueltoCashUp"));

  // The cause removed, the same close on the same screen stores the shift once, whole.
  testsupport::ScopedDialogs dialogs;
  Close(*dialogs, *form);
  EXPECT_EQ(form->LastCloseError, "");
  EXPECT_EQ(Shifts(), 2);
  const int id = Scalar("select FLOATID from FLOATINTILL where CREGNAMEID = 1 and FLOATID <> 7").toInt();
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?", {id}).toInt(), 1);
  EXPECT_EQ(Scalar("select CDT_FLOATIDID from CASHUPDETAILS where CDT_ID = 1").toInt(), id);
  // The month's balance was set to 0 in set-up, so any other sum proves that the close posted to
  // the cash book. In the same way the VAT must have moved away from the wrong 1.
  EXPECT_NE(Money("select sum(CLOSINGBALANCE) from BANKRECON"), Currency());
  EXPECT_NE(Money("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 103"), Currency(1));
}

// The last argument turns each case's name into part of the test's name. Google Test accepts
// letters and digits there, so new names must have no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Steps, CashOffCloseFaultTest,
                         ::testing::Values(RCloseFault{"CashBook", "BANKRECON", "The cash book"},
                                           RCloseFault{"Totals", "CASHUPTOTALS", "The cash-up totals"},
                                           RCloseFault{"ShiftRow", "FLOATINTILL", "The shift row"},
                                           RCloseFault{"OtherTillsConflict", nullptr, "update conflicts"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashOffCloseTest, RecalculationWritesOneRowPerDayOrShiftAndRefusesAReversedPeriod) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  const QDateTime from(QDate(2026, 3, 9), QTime(0, 0)), to(QDate(2026, 3, 11), QTime(23, 59, 59));
  // Run twice on purpose: the second pass has to replace the rows of the first. Rows that were
  // added instead would give 6 days in place of 3, and two rows for shift 7.
  for (int run = 0; run < 2; ++run) {
    form->RecalcTotals(from, to, "DayTotals");
    // The drawer recalculation gets no dates as arguments, so its period is set through the form's
    // StartDate and EndDate. RecalcTotals takes its own.
    form->StartDate = from;
    form->EndDate = to;
    form->DoCashupRecalc_Drawer(false);
  }
  Commit();
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'DayTotals'").toInt(), 3);
  // 1000.00 more than the 434.00 of the drawer's shift: a day row takes in sales of the 10th that
  // lie outside that shift.
  EXPECT_EQ(Money("select CUT_TURNOVER from CASHUPTOTALS where CUT_TYPE = 'DayTotals' and CUT_DATE = ?",
                  {QDateTime(QDate(2026, 3, 10), QTime(0, 0))}),
            Currency::FromString(u"1434.00"));
  // Shift 7 ended on the 10th; it is the drawer's only shift in the period.
  QSqlQuery q = ExecSql(Sql(), "select CUT_FLOATIDID, CUT_CASHEDOFF from CASHUPTOTALS where CUT_TYPE = 'Cashoff'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 7);
  EXPECT_TRUE(q.value(1).toBool());
  EXPECT_FALSE(q.next());
  q.finish();

  dialogs->ExpectMessage("Start date can not be bigger than the end date");
  form->RecalcTotals(to, from, "DayTotals");
  // Three day rows and one shift row, the same as before the call, so the reversed period has
  // changed nothing.
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS").toInt(), 4);
}

TEST_F(CashOffCloseTest, ClosedShiftListOpensAShiftAndSaveChangesWritesBothRecords) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  // Shift 7 ended on 10 March; one that ended on 1 April at 00:00 is not in March.
  ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, STARTSHIFT, ENDSHIFT, SHIFTDATE, USERID) "
                 "values (9, 1, ?, ?, ?, ?)",
          {At(20), QDateTime(QDate(2026, 4, 1), QTime(0, 0)), At(20), kHolder});
  // Gives the listed shift a user, whose first name the grid is then expected to show in column 8.
  ExecSql(Sql(), "update FLOATINTILL set USERID = ? where FLOATID = 7", {kAnn});
  Commit();
  // The handler runs while PreviousCashOff1Click waits for the list. It checks the list, chooses
  // the shift and returns, after which the test looks at what the cash-up screen has taken over.
  dialogs->ExpectModal("TTillFloatForm", [&](platform::Form& f) {
    auto& list = static_cast<TTillFloatForm&>(f);
    list.show();
    EXPECT_EQ(list.windowTitle(), "Closed shifts");
    // The clock stands at 10 March, and the list opens with a period that begins on the first of
    // that month.
    EXPECT_EQ(list.StartDate, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(list.DBGrid1->rowCount(), 1);
    EXPECT_EQ(list.DBGrid1->item(0, 0)->text(), "7");
    EXPECT_EQ(list.DBGrid1->item(0, 8)->text(), "Ann");
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString());
      QScreen* screen = testsupport::TillScreen(size);
      list.hide();
      list.setScreen(screen);
      // The window gets the display's free area less 40 pixels at the left, top and right and 80
      // at the bottom, so its size differs for each display and the layout has to adapt.
      list.setGeometry(screen->availableGeometry().adjusted(40, 40, -40, -80));
      list.show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(list));
      if (size == QSize(1024, 768)) testsupport::Screenshot(list, "closed-shifts-1024x768");
    }
    // Hands the listed shift to the cash-up screen, which then filters by "7" and shows its
    // counted 300.00.
    list.Viewshifttotals1Click();
    return platform::mrOk;
  });
  form->PreviousCashOff1Click();
  EXPECT_EQ(form->CoffFilter, "7");
  EXPECT_EQ(form->Actual_Edit->text(), "300.00");
  EXPECT_TRUE(form->SaveChangesBtn->isVisibleTo(form.get()));
  // There must be exactly one totals row for the shift at this point, as the save below is
  // expected to change it along with the shift row.
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_FLOATIDID = 7").toInt(), 1);

  // The new count is 310.00 against the 300.00 shown before, so 10.00 is entered as the
  // difference. Both are typed here, and both must reach the two records.
  form->Actual_Edit->setText("310.00");
  form->Dif_Edit->setText("10.00");
  dialogs->ExpectMessage("Save new counted total?", platform::mrYes);
  form->SaveCounted_BClick();
  Commit();
  EXPECT_EQ(Money("select ACTUALAMOUNT from FLOATINTILL where FLOATID = 7"), Currency(310));
  EXPECT_EQ(Money("select DIFFERENCE from FLOATINTILL where FLOATID = 7"), Currency(10));
  EXPECT_EQ(Money("select CUT_ACTUALAMOUNT from CASHUPTOTALS where CUT_FLOATIDID = 7"), Currency(310));
  EXPECT_EQ(Money("select CUT_DIFFERENCE from CASHUPTOTALS where CUT_FLOATIDID = 7"), Currency(10));
}

TEST_F(CashOffCloseTest, DefaultFloatIsCheckedAndStored) {
  testsupport::ScopedDialogs dialogs;
  Form->Float = Currency(300);
  TFloatForm form;
  form.show();
  form.resize(1024, 768);
  form.adjustSize();
  EXPECT_TRUE(testsupport::Fits(form));
  testsupport::Screenshot(form, "float-amount");
  // The order matters: the first three entries leave the float at 300.00, which the last message
  // names as the old amount. An entry equal to the current float is accepted silently and stores
  // nothing.
  const struct {
    const char* entry;
    const char* message;  // "" for none
    const char* stored;
  } cases[] = {
      {"", "No Changes was made to the Float total!", ""},
      {"abc", "Only enter real values for the Float", ""},
      {"300", "", ""},
      {"250.5", "Float was changed from 300.00 to 250.50", "250.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Cleared on each pass, so the value read afterwards is what this entry wrote and not a
    // leftover.
    platform::Registry().WriteString("Float", "Amount", "");
    form.Edit1->setText(c.entry);
    // Looks at the first character, so an empty message queues no dialog.
    if (*c.message) dialogs->ExpectMessage(c.message);
    form.OkBtnClick();
    EXPECT_EQ(platform::Registry().ReadString("Float", "Amount", ""), c.stored);
  }
  // The new float also applies in memory at once, besides being stored in the settings.
  EXPECT_EQ(Form->Float, Currency::FromString(u"250.5"));
}

TEST_F(CashOffCloseTest, CashupReportHasOneRowPerDayAndTheVariablesReadAsShown) {
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  // With the flag off the report goes by whole dates and names the drawer "ALL"; the end of the
  // test turns it on and gets "Drawer 1".
  form->Time_Flag = false;
  // Counts the text lines that are exactly eight digits, such as 10032026, which is how each day's
  // row shows its date.
  const auto rows = [](const platform::PreparedReport& r) {
    return int(r.TextLines().filter(QRegularExpression("^\\d{8}$")).size());
  };
  // The period ends at noon on the 11th, yet the part day still counts as a row: 9, 10 and 11
  // March make 3.
  EXPECT_EQ(rows(form->CashupReport(QDateTime(QDate(2026, 3, 9), QTime(0, 0)), QDateTime(QDate(2026, 3, 11), QTime(12, 0)))), 3);
  // An end an hour before the start on the same day still gives that day's row. The values read
  // below belong to this last report.
  EXPECT_EQ(rows(form->CashupReport(At(10), At(9))), 1);
  EXPECT_EQ(form->frxUserDataSet1GetValue("cashupDate").toString(), "10032026");
  EXPECT_EQ(form->frxUserSummaryGetValue("dateRange").toString(), "10032026 10032026");
  // Variable names are matched by case, so "DateRange" gives an invalid value where "dateRange"
  // gives the text.
  EXPECT_FALSE(form->frxUserSummaryGetValue("DateRange").isValid());
  EXPECT_EQ(form->frxUserDataSet2GetValue("drawer").toString(), "ALL");
  form->Time_Flag = true;
  EXPECT_EQ(form->frxUserDataSet2GetValue("drawer").toString(), "Drawer 1");
}

TEST_F(CashOffCloseTest, CloseUploadsTheClientFirmFilesOfTheShift) {
  // The firm's server cannot be reached: the files of the shift stay for the next upload, and say so.
  platform::Registry reg;
  reg.WriteString("FTPDump", "FTPBrenmoor", "1");
  reg.WriteString("FTPDump", "FTPHost", "127.0.0.1");
  // Port 1 on the local machine stands in for a server that can't be reached, so the upload fails
  // without any network.
  reg.WriteString("FTPDump", "FTPPort", "1");
  reg.WriteString("FTPDump", "FTPUserName", "store");
  // The password is written scrambled with the general key, not as plain text.
  reg.WriteString("FTPDump", "FTPPassword", ScrambleText("secret", GeneralScrambleKey(), 3, 5));
  reg.WriteString("FTPDump", "FTPBranch", "BR07");
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift: CDrawer01?", platform::mrYes)
      .ExpectMessage("PRINT?", platform::mrNo)
      .ExpectMessage("Your files could not be loaded to FTP. Please inform your service provider\nNot uploaded: "
                     "FRQ_VMI_VTA_BR07_10032026.TXT, FRQ_VMI_INV_BR07_10032026.TXT");
  form->DoUserCashupClick();
  EXPECT_EQ(form->LastCloseError, "");
  const QDeadlineTimer deadline(60000);
  // The upload is still running when the click returns, so events are processed until none is
  // pending, for at most 60 seconds. The failure message can arrive during this loop.
  while (Form->BrenmoorUploadsPending() > 0 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Zero shows that the queued failure message really came; if the deadline ran out first, this
  // check reports it.
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QStringList kept = brenmoor::KeptFiles(Form->BrenmoorExportFolder());
  // Must hold before kept[0] is read. The two files are the ones named in the message.
  ASSERT_EQ(kept.size(), 2);
  QFile sales(kept[0]);
  ASSERT_TRUE(sales.open(QIODevice::ReadOnly));
  // Every sale of the file lies in the closed shift.
  int saleLines = 0;
  // Lines that begin with "00;" are the sales, with the date in field 2 and the time in field 3.
  // Trimming removes a carriage return left at the end by the split.
  for (const QByteArray& line : sales.readAll().split('\n')) {
    if (!line.startsWith("00;")) continue;
    const QList<QByteArray> f = line.trimmed().split(';');
    const QDateTime at = QDateTime::fromString(QString(f[2] + " " + f[3]), "dd/MM/yyyy HH:mm:ss");
    EXPECT_GE(at, kShiftStart);
    EXPECT_LE(at, kShiftEnd);
    ++saleLines;
  }
  // Without at least one sale line the checks in the loop would never run, and an empty file would
  // pass.
  EXPECT_GT(saleLines, 0);
}

}  // namespace
