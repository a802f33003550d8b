// The cash-up's "Find Invoice": the browser opens on the cash-up's period and drawer after right 9, and a
// payment type changed in it is reported once it closes, with the shift's totals counted again.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/invoices/OpenTU.h"

namespace {

using namespace cashupday;

// Runs the cash-up form on a seeded day at a fixed clock, with scripted dialogs in place of the
// user. Expectations are queued before ViewInvoices is called; the browser's handler then checks
// the opened form and sets its fpaymentupdate flag, the one thing that differs between the two
// passes. A last call covers a user without the right.
class CashupDrillDownTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    Commit();
    Form->Set_CReg_ID(1, "MAIN STORE");
    platform::Clock::SetFixed(kShiftEnd);
  }
  void TearDown() override {
    // SetFixed is static, so the shift's end would stay the current time for later tests without
    // this reset.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
};

TEST_F(CashupDrillDownTest, TheBrowserOpensOnTheShiftAndAChangedPaymentIsReported) {
  testsupport::ScopedDialogs dialogs;
  TCashOffForm cashup;
  cashup.show();
  QCoreApplication::processEvents();
  // The baseline for both passes: no payment row is changed, so even a fresh count must come to
  // this figure.
  const QString counted = cashup.Actual_Edit->text();
  Form->The_UserID = backoffice::kHolder;
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    dialogs->ExpectModal("TOpenTForm", [&](platform::Form& f) {
      auto& browser = static_cast<TOpenTForm&>(f);
      EXPECT_TRUE(browser.Cashoff_Flag);
      EXPECT_EQ(browser.StartDate, kShiftStart);
      EXPECT_EQ(browser.EndDate, cashup.EndDate);
      EXPECT_TRUE(browser.DCheckBox->isChecked());
      EXPECT_EQ(browser.DrawerBox->currentIndex(), 1);
      EXPECT_FALSE(browser.ShowVoids);
      browser.show();
      QCoreApplication::processEvents();
      // Drawer 1's shift: its closed and credit sales only.
      for (int row = 0; row < browser.State.List.RecordCount(); ++row) {
        const TClientDataSet& list = browser.State.List;
        EXPECT_EQ(list.Value(row, list.FieldIndex("CREGNAMEID")).toInt(), 1);
        const QString state = list.Value(row, list.FieldIndex("COMMENT")).toString();
        EXPECT_TRUE(state == "closed" || state == "credit") << state.toStdString();
        EXPECT_GE(list.Value(row, list.FieldIndex("INVDATESTAMP")).toDateTime(), kShiftStart);
      }
      // The loop above checks nothing when the list is empty, so an empty list has to fail here.
      EXPECT_GT(browser.State.List.RecordCount(), 0);
      // Only the flag is set, so the message and the till float form expected below hang on it
      // alone.
      browser.fpaymentupdate = changed;
      browser.hide();
      return platform::mrCancel;
    });
    if (changed) {
      dialogs->ExpectMessage("Payment type was changed. Please reopen the cashup to update cashup summary");
      dialogs->ExpectModal("TTillFloatForm", [](platform::Form&) { return platform::mrCancel; });
    }
    cashup.ViewInvoices(false);
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(cashup.Actual_Edit->text(), counted);
  }
  // Without right 9 nothing opens.
  Form->The_UserID = backoffice::kNobody;
  // No value means the prompt is cancelled, and no TOpenTForm is expected after it.
  dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  cashup.ViewInvoices(false);
}

}  // namespace
