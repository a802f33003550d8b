// The money counter on the fixture day: counting the current shift from the cash-up screen and what the
// screen takes back, a save that fails or is declined, money drops and added cash, opening the drawer,
// the counter from the main menu, the count slip as PDF, and its picture at each till display.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/cashup/tests/CloseDialogs.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/sales/PasswordU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashupday;
using platform::Currency;

int Index(const char* name) {
  for (size_t k = 0; k < cashup::kDenominations.size(); ++k)
    if (QLatin1String(cashup::kDenominations[k].Name) == QLatin1String(name)) return int(k);
  return -1;
}

class MoneyCountFormTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    // The day's rows were written with their keys: the program's own rows take the next ones. Drops and
    // added cash are complete from the start, as the counter stores them.
    ExecSql(Sql(), "select gen_id(GEN_CASHDROP_CHD_ID, 100), gen_id(GEN_CASHUPDETAILS_CDT_ID, 100) from RDB$DATABASE")
        .next();
    ExecSql(Sql(), "update CASHDROP set CHD_STATUS = 'complete' where CHD_TYPE <> 'cashup'");
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->The_UserID = backoffice::kHolder;
    platform::Clock::SetFixed(kShiftEnd);
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Shows a counter the code under test opened, as its modal loop would.
  static TMoneyCountForm& Shown(platform::Form& f) {
    auto& counter = dynamic_cast<TMoneyCountForm&>(f);
    counter.show();
    QCoreApplication::processEvents();
    return counter;
  }
  static void Type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  int Rows(const QString& table) { return Scalar("select count(*) from " + table).toInt(); }
};

TEST_F(MoneyCountFormTest, CountOfTheCurrentShiftIsSavedAndShownOnTheCashupScreen) {
  auto screen = Open();
  ASSERT_EQ(screen->Total_TillEdit->text(), "119.50");
  testsupport::ScopedDialogs dialogs;
  int key = 0;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    EXPECT_EQ(c.windowTitle(), "Money Counter");
    EXPECT_TRUE(c.CloseShiftBtn->isVisible());
    EXPECT_EQ(c.SystemTurnoverEdit->text(), "434.00");
    EXPECT_EQ(c.LessFloatEdit->text(), "0.00");
    Type(c.NumberEdits[size_t(Index("100"))], "1");
    Type(c.AmountEdits[size_t(Index("20"))], "20");
    Type(c.NumberEdits[size_t(Index("50c"))], "1");
    EXPECT_EQ(c.AmountEdits[size_t(Index("50c"))]->text(), "0.50");
    EXPECT_EQ(c.NumberEdits[size_t(Index("20"))]->text(), "1");
    EXPECT_EQ(c.TotalCountedEdit->text(), "120.50");
    EXPECT_EQ(c.CountCheckEdit->text(), "1.00");
    EXPECT_EQ(c.CountCheckLabel->text(), "Cash is over");
    // The one-second timer writes the counted cash into the Cash line.
    c.CashTimerTimer();
    c.SaveBtnClick();
    key = c.fCHD_ID;
    return c.ModalResult();
  });
  screen->MoneyCountBtn->click();
  ASSERT_GT(key, 0);
  EXPECT_EQ(screen->fMoneyCountID, key);
  EXPECT_EQ(screen->Dif_Edit->text(), "1.00");
  EXPECT_EQ(screen->Actual_Edit->text(), "120.50");
  EXPECT_EQ(screen->DifLabel->text(), "Cash is over");
  QSqlQuery q = ExecSql(Sql(),
                        "select CHD_TYPE, CHD_STATUS, CHD_FLOATID, CHD_CREGID, CHD_COUNTED, CHD_VARIANCE, CHD_AMOUNTDUE, "
                        "CHD_R100, CHD_R20, CHD_50C, CHD_USERID, CHD_TURNOVER from CASHDROP where CHD_ID = ?",
                        {key});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "cashup");
  EXPECT_EQ(q.value(1).toString(), "pending");
  EXPECT_EQ(q.value(2).toInt(), -1);
  EXPECT_EQ(q.value(3).toInt(), 1);
  EXPECT_EQ(Currency::FromVariant(q.value(4)), Currency::FromString(u"120.50"));
  EXPECT_EQ(Currency::FromVariant(q.value(5)), Currency(1));
  EXPECT_EQ(Currency::FromVariant(q.value(6)), Currency::FromString(u"119.50"));
  EXPECT_EQ(Currency::FromVariant(q.value(7)), Currency(100));
  EXPECT_EQ(Currency::FromVariant(q.value(8)), Currency(20));
  EXPECT_EQ(Currency::FromVariant(q.value(9)), Currency::FromString(u"0.50"));
  EXPECT_EQ(q.value(10).toInt(), backoffice::kHolder);
  EXPECT_EQ(Currency::FromVariant(q.value(11)), Currency(434));
  // The counted cash of the open shift is the cash to bank as it stands: the Cash line's system total
  // already holds the day's pay-outs and the cash received at the till (215 - 23 refunded - 70 net paid
  // out), so they are not added back or taken off the count once more.
  QSqlQuery cash = ExecSql(Sql(), "select CDT_USERVALUE, CDT_SYSTEMVALUE from CASHUPDETAILS where CDT_CREGNAMEID = 1 "
                                  "and CDT_FLOATIDID = -1 and CDT_DESCRIPTION = 'Cash'");
  ASSERT_TRUE(cash.next());
  EXPECT_EQ(Currency::FromVariant(cash.value(0)), Currency::FromString(u"120.50"));
  EXPECT_EQ(Currency::FromVariant(cash.value(1)), Currency::FromString(u"122.00"));

  // Counting again edits the same row.
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    EXPECT_EQ(c.fCHD_ID, key);
    EXPECT_EQ(c.AmountEdits[size_t(Index("100"))]->text(), "100.00");
    Type(c.AmountEdits[size_t(Index("100"))], "200");
    c.SaveBtnClick();
    return c.ModalResult();
  });
  screen->CountCloseBtn->click();
  EXPECT_EQ(Rows("CASHDROP where CHD_TYPE = 'cashup'"), 1);
  EXPECT_EQ(Currency::FromVariant(Scalar("select CHD_COUNTED from CASHDROP where CHD_ID = ?", {key})),
            Currency::FromString(u"220.50"));
}

TEST_F(MoneyCountFormTest, FailedOrDeclinedSaves) {
  auto screen = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    Type(c.AmountEdits[size_t(Index("200"))], "1000200");
    // "Close Shift" after No keeps the counter open; "&Save" after No closes it; neither stores.
    dialogs->ExpectMessage("Continue?", platform::mrNo);
    c.CloseShiftBtnClick();
    EXPECT_EQ(c.ModalResult(), 0);
    dialogs->ExpectMessage("Continue?", platform::mrNo);
    c.SaveBtnClick();
    EXPECT_EQ(c.ModalResult(), platform::mrOk);
    EXPECT_EQ(c.fCHD_ID, -1);
    c.SetModalResult(platform::mrNone);

    // The database goes away: the save says why and the count stays on the screen.
    Type(c.AmountEdits[size_t(Index("200"))], "200");
    Db->QueltoDBConnection.Close();
    Db->MainTransaction.Reset();
    dialogs->ExpectMessage("The money count could not be saved.");
    c.SaveBtnClick();
    EXPECT_EQ(c.ModalResult(), 0);
    EXPECT_EQ(c.fCHD_ID, -1);
    EXPECT_EQ(c.AmountEdits[size_t(Index("200"))]->text(), "200");
    Db->QueltoDBConnection.Open();
    c.CloseShiftBtnClick();
    EXPECT_TRUE(c.DoCloseShift);
    return c.ModalResult();
  });
  EXPECT_TRUE(screen->CountMoneyAndClose());
  EXPECT_EQ(Rows("CASHDROP where CHD_TYPE = 'cashup'"), 1);
}

// "Count Money And Close Shift": the count is stored, then the counter's close request closes the shift
// and ties the count to it.
TEST_F(MoneyCountFormTest, CountThenCloseTheShift) {
  // The open sale and the next day's sale would refuse the close.
  ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
  Commit();
  // The cash-up program the close starts afterwards.
  QFile cashup(platform::ProgramFolder() + "QueltoCashUp");
  ASSERT_TRUE(cashup.open(QIODevice::WriteOnly));
  auto screen = Open();
  testsupport::ScopedDialogs dialogs;
  const int shiftsBefore = Rows("FLOATINTILL where CREGNAMEID = 1");
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    Type(c.AmountEdits[size_t(Index("100"))], "100");
    c.CloseShiftBtnClick();
    EXPECT_TRUE(c.DoCloseShift);
    return c.ModalResult();
  });
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes).ExpectMessage("PRINT?", platform::mrNo);
  screen->CountCloseBtn->click();
  EXPECT_EQ(Rows("FLOATINTILL where CREGNAMEID = 1"), shiftsBefore + 1);
  const int shift =
      Scalar("select first 1 FLOATID from FLOATINTILL where CREGNAMEID = 1 order by ENDSHIFT desc").toInt();
  EXPECT_EQ(Scalar("select CHD_STATUS from CASHDROP where CHD_TYPE = 'cashup' and CHD_FLOATID = ? and "
                   "CHD_COUNTED = 100",
                   {shift})
                .toString(),
            "counted");
}

TEST_F(MoneyCountFormTest, DropsAndAddedCashOnTheCashOnHandTab) {
  platform::Registry().WriteBool("General", "EnableMoneyDrop", true);
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 79)", {backoffice::kHolder});
  Commit();
  auto screen = Open();
  screen->RefreshMoneyCounts(screen->StartDate, screen->EndDate);
  // The fixture's drawer 1 rows of the day: a drop and added cash.
  ASSERT_EQ(screen->MoneyCountGrid->rowCount(), 2);
  const int details = Rows("CASHUPDETAILS");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    EXPECT_TRUE(c.MoneyDrop);
    EXPECT_TRUE(c.AddFloat);
    EXPECT_FALSE(c.TenderSide->isVisible());
    Type(c.AmountEdits[size_t(Index("100"))], "300");
    c.CashTimerTimer();
    c.SaveBtnClick();
    return c.ModalResult();
  });
  screen->AdvGlowButton3->click();
  QSqlQuery q = ExecSql(Sql(), "select CHD_TYPE, CHD_STATUS, CHD_COUNTED, CHD_R100, CHD_FLOATID from CASHDROP "
                               "order by CHD_ID desc rows 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "addcash");
  EXPECT_EQ(q.value(1).toString(), "complete");
  EXPECT_EQ(Currency::FromVariant(q.value(2)), Currency(-300));
  EXPECT_EQ(Currency::FromVariant(q.value(3)), Currency(300));
  EXPECT_EQ(q.value(4).toInt(), -1);
  // Floats 300.00 less the fixture's 100.00 and 20.00, plus the 300.00 added.
  EXPECT_EQ(screen->edtTotal_Cash->text(), "480.00");
  EXPECT_EQ(screen->MoneyCountGrid->rowCount(), 3);
  // Cash in and out of the drawer is no count of the shift's tenders.
  EXPECT_EQ(Rows("CASHUPDETAILS"), details);

  // Removing cash with the drop selected: OK edits that drop.
  int dropRow = -1;
  for (int r = 0; r < screen->MoneyCountGrid->rowCount(); ++r)
    if (screen->MoneyCountGrid->item(r, 0)->text() == "moneydrop") dropRow = r;
  ASSERT_GE(dropRow, 0);
  screen->MoneyCountGrid->selectRow(dropRow);
  dialogs->ExpectMessage("Yes create new Money Drop entry. Or Ok to edit selected Money Drop entry", platform::mrOk);
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    EXPECT_EQ(c.windowTitle(), "MONEY DROP");
    EXPECT_EQ(c.fCHD_ID, 1);
    Type(c.AmountEdits[size_t(Index("50"))], "150");
    c.SaveBtnClick();
    return c.ModalResult();
  });
  screen->btnMoneyCount->click();
  EXPECT_EQ(Currency::FromVariant(Scalar("select CHD_COUNTED from CASHDROP where CHD_ID = 1")), Currency(150));
  EXPECT_EQ(Scalar("select CHD_TYPE from CASHDROP where CHD_ID = 1").toString(), "moneydrop");
  EXPECT_EQ(screen->edtTotal_Cash->text(), "430.00");
}

TEST_F(MoneyCountFormTest, OpeningTheDrawerAuthorisesOnceWithoutSigningIn) {
  InstallUserCodePrompt(*Form);
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 23)", {backoffice::kBoss});
  Commit();
  auto screen = Open();
  TCashOffForm& s = *screen;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    Form->DrawFlag = false;
    dialogs->ExpectMessage("Cash drawer is not enabled in the program options");
    c.OpenDrawerClick();
    Form->DrawFlag = true;
    for (const char* code : {"1010", "1212"}) {  // one without the right, then the supervisor's
      dialogs->ExpectModal("TPassword_Form", [code](platform::Form& p) {
        auto& prompt = dynamic_cast<TPassword_Form&>(p);
        prompt.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(prompt.PassNum, 23);
        prompt.PassEdit->setText(code);
        prompt.Ok_ButtonClick();
        return prompt.UserFound ? platform::mrOk : platform::mrCancel;
      });
      if (QLatin1String(code) == "1212") dialogs->ExpectMessage("The cash drawer did not open");
      c.OpenDrawerClick();
      EXPECT_EQ(Form->The_UserID, backoffice::kHolder) << code;
    }
    return platform::mrCancel;
  });
  s.MoneyCountBtn->click();
  EXPECT_EQ(Rows("CASHDROP where CHD_TYPE = 'cashup'"), 0);
}

TEST_F(MoneyCountFormTest, MainMenuCounterWorksOnThisTillsShift) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    EXPECT_FALSE(c.CloseShiftBtn->isVisible());
    EXPECT_EQ(c.SystemTurnoverEdit->text(), "434.00");
    Type(c.AmountEdits[size_t(Index("100"))], "100");
    dialogs->ExpectMessage("Only enter integer values!");
    Type(c.AmountEdits[size_t(Index("10"))], "1.");
    EXPECT_TRUE(c.AmountEdits[size_t(Index("10"))]->text().isEmpty());
    Type(c.AmountEdits[size_t(Index("10"))], "10");
    Type(c.AmountEdits[size_t(Index("5"))], "5");
    Type(c.AmountEdits[size_t(Index("2"))], "4");
    Type(c.AmountEdits[size_t(Index("50c"))], "0.50");
    EXPECT_EQ(c.CountCheckEdit->text(), "0.00");
    EXPECT_EQ(c.CountCheckLabel->text(), "Cash balance");
    c.SaveBtnClick();
    return c.ModalResult();
  });
  Form->Moneycount1Click();
  EXPECT_EQ(Scalar("select CHD_CREGID || ' ' || CHD_TYPE from CASHDROP where CHD_AMOUNTDUE = 119.5").toString(),
            "1 cashup");

  // A till whose drawer has neither a shift nor a sale has nothing to count.
  Form->Set_CReg_ID(5, "MAIN STORE");
  // The count forgot its user; the next one is the cash-up's again.
  EXPECT_EQ(Form->The_UserID, 0);
  Form->The_UserID = backoffice::kHolder;
  dialogs->ExpectMessage("There is nothing to count yet");
  Form->Moneycount1Click();
}

TEST_F(MoneyCountFormTest, ShiftCountSavedAsPdfAndTemplateNeedsASlipPrinter) {
  auto screen = Open();
  const QString file = screen->MoneyCountFileName();
  EXPECT_TRUE(file.endsWith("/temp/MoneyCount_Drawer_1_Float_-1_Ending_10Mar2026_200000.pdf")) << file.toStdString();
  testsupport::ScopedDialogs dialogs;
  screen->PrintShiftMoneyCount(true);
  ASSERT_TRUE(QFile::exists(file));
  const QString pdf = testsupport::PdfText(file);
  for (const char* expected : {"Money Recon", "CASH OFF NO: -1", "Total Counted:", "Users who worked", "Ann Smith",
                               "Non Banking Total", "System Turnover: 434.00"})
    EXPECT_TRUE(pdf.contains(expected)) << expected;

  // A till without any printer is offered the template and the count as PDF files; with printers but no
  // slip printer set the template prints nothing and says nothing.
  TCashOffForm& s = *screen;
  const QString templatePdf = platform::ProgramFile("temp/template.pdf");
  const QString countPdf = platform::ProgramFile("temp/count.pdf");
  dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
    TMoneyCountForm& c = Shown(f);
    dialogs->ExpectMessage("No printers were found on the system. Save the cash-up template as a PDF file?",
                           platform::mrYes);
    dialogs->ExpectSaveFile(templatePdf);
    c.BitBtn4Click();
    dialogs->ExpectMessage("No printers were found on the system. Save the money count as a PDF file?",
                           platform::mrYes);
    dialogs->ExpectSaveFile(countPdf);
    c.btnPrintClick();
    Form->InstalledPrinters = [] { return QStringList{"Elsewhere"}; };
    c.BitBtn4Click();
    return platform::mrCancel;
  });
  s.MoneyCountBtn->click();
  EXPECT_TRUE(testsupport::PdfText(templatePdf).contains("Cash-up Template"));
  EXPECT_TRUE(testsupport::PdfText(countPdf).contains("Money Recon"));
}

TEST_F(MoneyCountFormTest, CounterFitsEveryTillDisplay) {
  // Taking cash out asks the right of putting it in.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 79)", {backoffice::kHolder});
  Commit();
  auto screen = Open();
  testsupport::ScopedDialogs dialogs;
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* display = testsupport::TillScreen(size);
    ASSERT_NE(display, nullptr);
    // The counter opens over the cash-up screen, on its display.
    screen->hide();
    screen->setScreen(display);
    screen->setGeometry(display->availableGeometry().adjusted(0, 0, 0, -40));
    screen->show();
    QCoreApplication::processEvents();
    for (bool drop : {false, true}) {
      dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
        TMoneyCountForm& c = Shown(f);
        Type(c.AmountEdits[size_t(Index("100"))], "100");
        Type(c.NumberEdits[size_t(Index("20c"))], "7");
        EXPECT_TRUE(testsupport::Fits(c));
        const QString name = drop ? "money-drop" : "money-counter";
        if (size == QSize(1024, 768)) testsupport::Screenshot(c, name + "-1024x768");
        if (size == testsupport::TillDisplays().last()) testsupport::Screenshot(c, name);
        return platform::mrCancel;
      });
      if (drop) screen->btnMoneyCount->click();
      else screen->MoneyCountBtn->click();
    }
  }
}

}  // namespace
