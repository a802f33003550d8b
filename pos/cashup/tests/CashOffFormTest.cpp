// The cash-up screen on the fixture day: this till's drawer and its current shift, the figures it shows,
// the drawers still to close, the refusals and messages, the keys, and its picture at each till display.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashupday;

// Each test starts from the same committed day with the clock standing at the shift's end. The
// screen is opened by the test itself through Open(), so a test can set up its dialogs first or
// change the clock afterwards.
class CashOffFormTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    // A shift still running has no end of its own, so its period follows the clock; a fixed time
    // keeps the expected amounts the same on every run.
    platform::Clock::SetFixed(kShiftEnd);
  }
  void TearDown() override {
    // The fixed time is set through a static call and outlives the fixture object, so it has to be
    // released here or later tests would run at it too.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Opens the screen as the home screen's "Cashup" does, without its modal loop.
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    // show() returns at once, unlike a modal loop; handling the pending events here lets a test
    // read the boxes as soon as it has the form.
    QCoreApplication::processEvents();
    return form;
  }
};

TEST_F(CashOffFormTest, OpensOnTheCurrentShiftOfThisTillsDrawer) {
  // Declared ahead of the form, so it is in place while the screen opens and outlives it.
  testsupport::ScopedDialogs dialogs;
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), "Totals...");
  EXPECT_EQ(form->DrawerName(), "CDrawer01");
  EXPECT_EQ(form->CRNameBox2->currentText(), "CDrawer01");
  EXPECT_EQ(form->StartDate, kShiftStart);
  EXPECT_TRUE(form->Time_Flag);
  EXPECT_TRUE(form->PeriodLabel->text().startsWith("Drawer 1  08:00:00 AM 10 Mar 2026  To  "));
  // Some amounts check each other: 377.39 + 56.61 = 434.00, the VAT being 15/115 of the total.
  // Nothing has been counted yet, so the actual amount equals the till total of 119.50 and the
  // difference is 0.00.
  const std::pair<QLineEdit*, const char*> shown[] = {
      {form->SalesTotalEdit, "434.00"}, {form->SMCEdit, "377.39"},       {form->SMCVEdit, "56.61"},
      {form->creditEdit, "30.00"},      {form->CashEdit, "192.00"},      {form->CREdit, "23.00"},
      {form->CreditCardEdit, "96.50"},  {form->AccEdit, "130.00"},       {form->VoucherEdit, "46.00"},
      {form->BankEdit, "25.00"},        {form->edtUserTenders, "20.00"}, {form->Total_TillEdit, "119.50"},
      {form->Actual_Edit, "119.50"},    {form->Dif_Edit, "0.00"},        {form->Void_Edit, "32.00"},
      {form->edtServiceCharge, "9.00"}, {form->edtTip, "7.50"},          {form->FromCDEdit, "-70.00"},
      {form->edtUnitsPerSale, "2.20"},  {form->DiscountEdit, "15.00"},   {form->edtCashOnHand, "119.50"},
  };
  for (const auto& [box, text] : shown) EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
  EXPECT_EQ(form->DifLabel->text(), "Cash balance");
  EXPECT_EQ(form->FloatEdit->text(), "0.00");
  EXPECT_EQ(form->UserTenderMemo->toPlainText().trimmed(), "20.00 MyTender");
  EXPECT_EQ(form->TablesOpenBtn->text(), "Tables Open 1");
  EXPECT_EQ(form->OpenSalesLabel->text(), "1 Inv Open");
  EXPECT_EQ(form->gNextFloatID, 7);
  EXPECT_DOUBLE_EQ(form->T_Account, 130);
  // The two buttons swap with the view: a running shift can be closed, while a period of all
  // drawers shows ShiftButton1 instead.
  EXPECT_TRUE(form->CloseShiftBtn->isVisible());
  EXPECT_FALSE(form->ShiftButton1->isVisible());
  EXPECT_EQ(form->TipsNoteLabel->text(),
            "Card Cash Back is removed from Cash On Hand. Cash Tips are paid out immediately. - As per Program Options");

  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // Hidden while it changes screen and size, then shown again, so the layout is measured as
    // freshly shown on that display. The bottom edge is raised by 40 pixels: an available height
    // of 768 leaves 728.
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry().adjusted(0, 0, 0, -40));
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "cashup-1024x768");
  }
  testsupport::Screenshot(*form, "cashup");
}

TEST_F(CashOffFormTest, DrawerWithoutShiftOrSaleHasNothingToShow) {
  auto form = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("No information is availble");
  // Selecting an entry in code does not emit the combo box's activated signal, so the handler is
  // called by hand on the next line.
  form->CRNameBox->setCurrentIndex(form->CRNameBox->findData(5));
  form->CRNameBoxClick(form->CRNameBox);
  EXPECT_EQ(form->CRNameBox2->currentData().toInt(), 5);
  EXPECT_FALSE(form->CloseShiftBtn->isVisible());
  // Without a shift the boxes stay blank; a shift with an empty period shows 0.00 instead.
  EXPECT_TRUE(form->SalesTotalEdit->text().isEmpty());
  EXPECT_EQ(form->PeriodLabel->text(), "No information is availble");
}

TEST_F(CashOffFormTest, ClockADayBehindTheLastShiftComputesNothing) {
  auto form = Open();
  // 30 hours before 08:00 on 10 March is 02:00 on 9 March.
  platform::Clock::SetFixed(kShiftStart.addSecs(-30 * 3600));
  // A marker no calculation could produce: if it survives, the handler left before writing any
  // figure.
  form->SalesTotalEdit->setText("kept");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("There is a problem with the date. The date of your PC is less than the last cash up date");
  dialogs->ExpectModal("TTillFloatForm", [](platform::Form&) { return platform::mrCancel; });
  form->Totalsfromlastshift1Click();
  EXPECT_EQ(form->SalesTotalEdit->text(), "kept");
  // Two hours behind passes: an empty period.
  platform::Clock::SetFixed(kShiftStart.addSecs(-2 * 3600));
  form->Totalsfromlastshift1Click();
  // The marker is gone, so this time the figures were computed.
  EXPECT_EQ(form->SalesTotalEdit->text(), "0.00");
}

TEST_F(CashOffFormTest, DrawersStillToCashOffAreNamed) {
  auto form = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("There are still some open transactions!");
  dialogs->ExpectMessage("CDrawer01, CDrawer02 still needs to be closed");
  form->Stilltocashoff1Click();
  // Looking through the other drawers must leave the screen on its own drawer with its own
  // figures.
  EXPECT_EQ(form->DrawerID(), 1);
  EXPECT_EQ(form->Total_TillEdit->text(), "119.50");
}

TEST_F(CashOffFormTest, LostDatabaseIsAMessageNotACrash) {
  auto form = Open();
  // The form is opened while the connection still works; only the recalculation meets the closed
  // one.
  Db->QueltoDBConnection.Close();
  Db->MainTransaction.Reset();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please try again");
  form->Totalsfromlastshift1Click();
  // Reopened before the form is destroyed and the fixture's TearDown runs.
  Db->QueltoDBConnection.Open();
}

TEST_F(CashOffFormTest, KeysAndOptions) {
  auto form = Open();
  {
    testsupport::ScopedDialogs dialogs;  // O alone does nothing
    QTest::keyClick(form.get(), Qt::Key_O);
  }
  {
    testsupport::ScopedDialogs dialogs;
    // Ctrl+O runs "Open Drawer": with the drawer switched off it only says so.
    dialogs->ExpectMessage("Cash drawer is not enabled in the program options");
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  }
  form->PrintItemsSold1->trigger();
  // The default passed is false, so true can only come from a stored value.
  EXPECT_TRUE(platform::Registry().ReadBool("General", "CashoffItemsSold", false));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(CashOffFormTest, PeriodOfAllDrawers) {
  auto form = Open();
  form->StartDate = kShiftStart;
  form->EndDate = kShiftEnd;
  testsupport::ScopedDialogs dialogs;
  form->ShowPeriodTotals(false, true);
  EXPECT_FALSE(form->Time_Flag);
  EXPECT_TRUE(form->PeriodLabel->text().startsWith("All drawers from  "));
  EXPECT_EQ(form->LocationLabel->text(), "All locations");
  EXPECT_TRUE(form->ShiftButton1->isVisible());
  EXPECT_FALSE(form->CloseShiftBtn->isVisible());
  // The same hours gave 192.00 for drawer 1 alone; the other drawers add 1000.00.
  EXPECT_EQ(form->CashEdit->text(), "1192.00");
}

TEST_F(CashOffFormTest, ShiftTotalsAreStoredOnlyForAViewedShift) {
  auto form = Open();
  form->SaveShiftCashupTotals();
  // CoffFilter is still as opening the screen left it, so no row may be written.
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS").toInt(), 0);
  form->CoffFilter = "7";
  form->SaveShiftCashupTotals();
  // The filter's text becomes the row's shift number, and the amount is the one CashEdit shows for
  // this day.
  EXPECT_EQ(Scalar("select CUT_CASHSALES from CASHUPTOTALS where CUT_FLOATIDID = 7").toString().toDouble(), 192.0);
  // Text that is not a number must raise an exception instead of being stored under some other
  // shift.
  form->CoffFilter = "x";
  EXPECT_THROW(form->SaveShiftCashupTotals(), platform::Exception);
}

}  // namespace
