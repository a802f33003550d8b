// The expense screens: amount entry by key-pad digits, the log's title for a month and a picked period, its
// empty list's commands, the empty printout, and opening the log from the fixed expenses list.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/ExpenseLogU.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Drives the expense entry, expense log and fixed expenses forms without a user. The tests run
// with the clock pinned to 12 June 2026, 9:00, so the month and year the forms start with are
// known. Keys go straight to the amount boxes. When a click opens another form or a message, its
// scripted answer has to be queued first, and the checks in that answer run while the click is
// still in progress. The clock is pinned through static calls, so TearDown releases it before the
// base fixture goes.
class ExpenseLogTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
  }
  void TearDown() override {
    platform::Clock::Reset();
    ProgramFolderTest::TearDown();
  }
  static void Pad(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::KeypadModifier); }
};

TEST_F(ExpenseLogTest, AmountIsTypedInCentsOnTheKeyPad) {
  TEditExpense edit;
  edit.show();
  QCoreApplication::processEvents();
  QLineEdit* box = edit.AmountEdit;
  box->setFocus();
  struct Step {
    Qt::Key key;
    bool keypad;
    const char* shown;
  };
  // A digit enters at the cents end and pushes the others one place left: 1, 2, 3, 4 give 0.01,
  // 0.12, 1.23 and 12.34. One Backspace empties the whole box, not just the last digit.
  const Step steps[] = {
      {Qt::Key_5, true, "0.05"},  {Qt::Key_0, true, "0.50"},  {Qt::Key_7, false, "0.50"},  // only the key pad
      {Qt::Key_Backspace, false, ""}, {Qt::Key_1, true, "0.01"}, {Qt::Key_2, true, "0.12"},
      {Qt::Key_3, true, "1.23"},  {Qt::Key_4, true, "12.34"},
  };
  for (const Step& s : steps) {
    QTest::keyClick(box, s.key, s.keypad ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(box->text(), s.shown) << s.key;
  }
  EXPECT_EQ(edit.Amount->Curr1, platform::Currency::FromString(u"12.34"));
  // Enter starts a new amount and moves on.
  QTest::keyClick(box, Qt::Key_Return);
  // If the typed digits were kept here, the 9 below would extend 12.34 to 123.49 instead of
  // starting again at 0.09.
  EXPECT_TRUE(edit.Amount->num.isEmpty());
  Pad(box, Qt::Key_9);
  EXPECT_EQ(box->text(), "0.09");
}

TEST_F(ExpenseLogTest, LogTitleFollowsTheMonthOrThePickedPeriod) {
  TExpenseLogForm log;
  EXPECT_EQ(log.Heading->text(), "Expenses From June 2026 To June 2026");
  // The index counts from zero, so 1 is February. Month and year are changed separately, and the
  // title and StartDate must follow both.
  log.MonthComboBox->setCurrentIndex(1);
  log.YearEdit->setValue(2025);
  EXPECT_EQ(log.Heading->text(), "Expenses From February 2025 To February 2025");
  EXPECT_EQ(log.StartDate, QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& picker = dynamic_cast<TSelectDateForm&>(f);
    picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    picker.EndDate = QDateTime(QDate(2026, 5, 31), QTime(23, 59));
    return platform::mrOk;
  });
  log.PickDateClick();
  EXPECT_EQ(log.Heading->text(), "Expenses From March 2026 To May 2026");
  // Cancel has to leave the period of the earlier pick in force, so the title stays March to May.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  log.PickDateClick();
  EXPECT_EQ(log.Heading->text(), "Expenses From March 2026 To May 2026");
  // The list is empty: Delete says so, Edit does nothing, the printout has its title and headings only.
  dialogs->ExpectMessage("Nothing to delete!");
  log.DeleteClick();
  log.EditClick();
  const platform::PreparedReport printout = ExpenseReport(log.Heading->text()).Prepare();
  EXPECT_EQ(printout.TextLines(), QStringList({"Expenses From March 2026 To May 2026", "Description", "Amount",
                                               "Month", "Expense Year", "Vat Included", "Vat"}));
}

TEST_F(ExpenseLogTest, FixedExpensesOpenTheLogForTheirMonth) {
  TFixedExpenseForm fixed;
  fixed.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(fixed.Heading->text(), "Fixed Expenses");
  EXPECT_EQ(fixed.MonthBox->currentText(), "June");
  EXPECT_EQ(fixed.ActiveBox->currentText(), "yes");
  EXPECT_EQ(fixed.VatIncBox->currentText(), "yes");
  // With no rows listed, neither "Make All" asks anything.
  fixed.SetAllActive(true);
  fixed.SetAllActive(false);
  Pad(fixed.AmountEdit, Qt::Key_4);
  EXPECT_EQ(fixed.AmountEdit->text(), "0.04");
  fixed.ClearEdits();
  EXPECT_TRUE(fixed.AmountEdit->text().isEmpty());
  EXPECT_TRUE(testsupport::Fits(fixed));
  testsupport::Screenshot(fixed, "fixed-expenses");
  // Index 8 is September, counted from zero. The log must open on this choice and not on the
  // clock's June.
  fixed.MonthBox->setCurrentIndex(8);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TExpenseLogForm", [](platform::Form& f) {
    auto& log = dynamic_cast<TExpenseLogForm&>(f);
    log.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.Heading->text(), "Expenses From September 2026 To September 2026");
    EXPECT_TRUE(testsupport::Fits(log));
    testsupport::Screenshot(log, "expense-log");
    return platform::mrCancel;
  });
  fixed.OperatingBtn->click();
}

}  // namespace
