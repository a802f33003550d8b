// The date and period picker: the day, period and month it hands its opener, its presets, its refusals,
// Escape, and the narrowed forms its openers use.
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/ExpenseLogU.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

const QDate kToday(2026, 6, 12);

// Seconds and milliseconds default to zero, so a start needs only hour and minute, while an
// expected end spells out its 999 milliseconds.
QDateTime At(const QDate& d, int h, int m, int s = 0, int ms = 0) { return QDateTime(d, QTime(h, m, s, ms)); }

class SelectDateTest : public testsupport::ProgramFolderTest {
protected:
  // SetFixed is static, so the pinned time outlives this object and TearDown has to release it.
  // The default dates expected below are this day.
  void SetUp() override { platform::Clock::SetFixed(At(kToday, 9, 15)); }
  void TearDown() override { platform::Clock::Reset(); }

  // The dialog as its opener shows it: FormShow has run.
  std::unique_ptr<TSelectDateForm> Shown(std::function<void(TSelectDateForm&)> preset = {}) {
    // The preset has to run before show, because FormShow fills the pickers from the form's
    // fields. An empty function leaves the form as constructed.
    auto form = std::make_unique<TSelectDateForm>();
    if (preset) preset(*form);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  testsupport::ScopedDialogs Dialogs;
};

// Each case gets a newly shown form, so no edit carries over to the next. The buttons read
// different controls: BitBtn2 the From and To pair, BitBtn3 the single day, MonthButton the month
// and year. All of them take their times from the two time pickers.
TEST_F(SelectDateTest, EachButtonHandsOverItsDayPeriodOrMonth) {
  struct Case {
    const char* name;
    std::function<void(TSelectDateForm&)> choose;
    QDateTime start, end;
  };
  // The first of the month; its end is the 29th because 2024 is a leap year, against the 28th in
  // the 2023 case.
  const QDate feb24(2024, 2, 1);
  const Case cases[] = {
      {"no change, Start and End Date", [](TSelectDateForm& f) { f.BitBtn2->click(); }, At(kToday, 0, 0),
       At(kToday, 23, 59, 59, 999)},
      {"no change, Day", [](TSelectDateForm& f) { f.BitBtn3->click(); }, At(kToday, 0, 0), At(kToday, 23, 59, 59, 999)},
      {"February of a leap year",
       [](TSelectDateForm& f) {
         // The combo index is the month less one: 1 is February, 11 is December.
         f.MonthComboBox->setCurrentIndex(1);
         f.YearEdit->setValue(2024);
         f.MonthButton->click();
       },
       At(feb24, 0, 0), At(QDate(2024, 2, 29), 23, 59, 59, 999)},
      {"February 2023",
       [](TSelectDateForm& f) {
         f.MonthComboBox->setCurrentIndex(1);
         f.YearEdit->setValue(2023);
         f.MonthButton->click();
       },
       At(QDate(2023, 2, 1), 0, 0), At(QDate(2023, 2, 28), 23, 59, 59, 999)},
      {"December keeps its year and the chosen times",
       [](TSelectDateForm& f) {
         // After December the next month lies in another year, so a month end worked out from it
         // must still come back to 31 December 2026.
         f.MonthComboBox->setCurrentIndex(11);
         f.dpStartTime->setTime(QTime(8, 0));
         // The end runs to the last millisecond of the chosen second: 17:30 is handed over as
         // 17:30:00.999, and an untouched end time as 23:59:59.999.
         f.dpEndTime->setTime(QTime(17, 30));
         f.MonthButton->click();
       },
       At(QDate(2026, 12, 1), 8, 0), At(QDate(2026, 12, 31), 17, 30, 0, 999)},
      {"a period at its times",
       [](TSelectDateForm& f) {
         f.FromPicker->setDate(QDate(2026, 5, 30));
         f.ToPicker->setDate(QDate(2026, 6, 2));
         f.dpStartTime->setTime(QTime(14, 0));
         f.dpEndTime->setTime(QTime(6, 0));  // another day: a later start time is fine
         f.BitBtn2->click();
       },
       At(QDate(2026, 5, 30), 14, 0), At(QDate(2026, 6, 2), 6, 0, 0, 999)},
      {"a day at its times",
       [](TSelectDateForm& f) {
         f.DatePicker->setDate(QDate(2026, 1, 31));
         // Equal times are accepted, as the end still lies 999 milliseconds after the start.
         f.dpStartTime->setTime(QTime(10, 0));
         f.dpEndTime->setTime(QTime(10, 0));
         f.BitBtn3->click();
       },
       At(QDate(2026, 1, 31), 10, 0), At(QDate(2026, 1, 31), 10, 0, 0, 999)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Shown();
    EXPECT_EQ(form->windowTitle(), "Select date...");
    c.choose(*form);
    EXPECT_EQ(form->ModalResult(), platform::mrOk);
    EXPECT_EQ(form->StartDate, c.start);
    EXPECT_EQ(form->EndDate, c.end);
  }
}

TEST_F(SelectDateTest, YearStaysWithinItsBoundsAndIsChangedOnlyByItsArrows) {
  auto form = Shown();
  EXPECT_EQ(form->YearEdit->value(), 2026);
  // A value out of range is clamped, not ignored: 1999 becomes 2000. A step taken at either bound
  // leaves the value where it is.
  form->YearEdit->setValue(1999);
  EXPECT_EQ(form->YearEdit->value(), 2000);
  form->YearEdit->stepDown();
  EXPECT_EQ(form->YearEdit->value(), 2000);
  form->YearEdit->setValue(3000);
  form->YearEdit->stepUp();
  EXPECT_EQ(form->YearEdit->value(), 3000);
  EXPECT_EQ(form->YearEdit->text(), "3000");  // no thousands separator
  form->YearEdit->setFocus();
  // Typed digits must not reach the value even with the focus in the box; otherwise "25" would
  // change the 3000 set above.
  QTest::keyClicks(form->YearEdit, "25");
  EXPECT_EQ(form->YearEdit->value(), 3000);
  QStringList months;
  for (int i = 0; i < form->MonthComboBox->count(); ++i) months << form->MonthComboBox->itemText(i);
  EXPECT_EQ(months.first(), "January");
  EXPECT_EQ(months.last(), "December");
  EXPECT_EQ(months.size(), 12);
}

TEST_F(SelectDateTest, APresetPeriodOpensAsItWasSet) {
  auto form = Shown([](TSelectDateForm& f) {
    // With CurrentDate off the dates given here survive the show; a form opened without a preset
    // starts on the clock's day instead.
    f.CurrentDate = false;
    f.StartDate = At(QDate(2025, 3, 5), 10, 30);
    f.EndDate = At(QDate(2025, 3, 7), 18, 0);
  });
  EXPECT_EQ(form->DatePicker->date(), QDate(2025, 3, 5));
  EXPECT_EQ(form->FromPicker->date(), QDate(2025, 3, 5));
  EXPECT_EQ(form->ToPicker->date(), QDate(2025, 3, 7));
  EXPECT_EQ(form->dpStartTime->time(), QTime(10, 30));
  EXPECT_EQ(form->dpEndTime->time(), QTime(18, 0));
  EXPECT_EQ(form->MonthComboBox->currentText(), "March");
  EXPECT_EQ(form->YearEdit->value(), 2025);
  // Accepting without edits gives the same period back, except that the end gains its 999
  // milliseconds: 18:00 returns as 18:00:00.999.
  form->BitBtn2->click();
  EXPECT_EQ(form->StartDate, At(QDate(2025, 3, 5), 10, 30));
  EXPECT_EQ(form->EndDate, At(QDate(2025, 3, 7), 18, 0, 0, 999));

  // Bare dates open at midnight on both time pickers.
  auto bare = Shown([](TSelectDateForm& f) {
    f.CurrentDate = false;
    f.StartDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    f.EndDate = QDateTime(QDate(2025, 3, 7), QTime(0, 0));
  });
  EXPECT_EQ(bare->dpStartTime->time(), QTime(0, 0));
  EXPECT_EQ(bare->dpEndTime->time(), QTime(0, 0));
}

TEST_F(SelectDateTest, APeriodEndingBeforeItStartsIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    const char* name;
    std::function<void(TSelectDateForm&)> choose;
    const char* message;
  };
  const Case cases[] = {
      {"start date after the end date",
       [](TSelectDateForm& f) {
         // The To picker still holds today, 12 June, so the 13th is one day too late.
         f.FromPicker->setDate(QDate(2026, 6, 13));
         f.BitBtn2->click();
       },
       "Start date can not be bigger than the end date"},
      {"one period day, start time after the end time",
       [](TSelectDateForm& f) {
         // Both period pickers still hold today, and only on a single day are the times compared;
         // the two-day period accepted above ran from 14:00 to 06:00.
         f.dpStartTime->setTime(QTime(14, 0));
         f.dpEndTime->setTime(QTime(9, 0));
         f.BitBtn2->click();
       },
       "Start time can not be after the end time"},
      {"Day, start time after the end time",
       [](TSelectDateForm& f) {
         f.dpStartTime->setTime(QTime(14, 0));
         f.dpEndTime->setTime(QTime(9, 0));
         f.BitBtn3->click();
       },
       "Start time can not be after the end time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Shown();
    // Taken after the show and before the click, so the comparison below proves that a refused
    // choice leaves both fields as the opener would have found them.
    const QDateTime start = form->StartDate, end = form->EndDate;
    Dialogs->ExpectMessage(c.message);
    c.choose(*form);
    EXPECT_EQ(form->ModalResult(), platform::mrNone);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->StartDate, start);
    EXPECT_EQ(form->EndDate, end);
  }
}

TEST_F(SelectDateTest, EscapeFromAnyControlCancels) {
  for (const char* control : {"DatePicker", "ToPicker", "MonthComboBox", "dpEndTime"}) {
    SCOPED_TRACE(control);
    TSelectDateForm form;
    // ExecModal blocks, so the key press is queued first and runs inside the dialog's own event
    // loop. Passing the form as context drops the timer if the form is destroyed before it fires.
    QTimer::singleShot(0, &form, [&form, control] {
      QTest::keyClick(form.findChild<QWidget*>(control), Qt::Key_Escape);
    });
    // A way out if Escape does nothing: after three seconds the dialog ends with mrOk, and the
    // test fails on the result instead of hanging.
    QTimer::singleShot(3000, &form, [&form] { form.SetModalResult(platform::mrOk); });
    EXPECT_EQ(form.ExecModal(), platform::mrCancel);
    EXPECT_FALSE(form.isVisible());
  }
}

// The narrowed forms: the opener disables what it does not want and uses what is left.
TEST_F(SelectDateTest, DayAndMonthOnlyFormsGiveTheirEnds) {
  auto day = Shown([](TSelectDateForm& f) {
    f.BitBtn2->setEnabled(false);
    f.MonthButton->setEnabled(false);
  });
  day->DatePicker->setDate(QDate(2026, 2, 28));
  day->BitBtn3->click();
  EXPECT_EQ(day->EndDate, At(QDate(2026, 2, 28), 23, 59, 59, 999));

  auto month = Shown([](TSelectDateForm& f) {
    // The list names its element type because the pickers and the buttons are different classes,
    // and a plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{f.DatePicker, f.FromPicker, f.ToPicker, f.BitBtn3, f.BitBtn2})
      w->setEnabled(false);
  });
  // Index 3 is April, so the end must be the 30th.
  month->MonthComboBox->setCurrentIndex(3);
  month->MonthButton->click();
  EXPECT_EQ(month->EndDate, At(QDate(2026, 4, 30), 23, 59, 59, 999));
}

// A cash-up opener through the real dialog: the expense log's period.
TEST_F(SelectDateTest, TheExpenseLogTakesThePickedPeriodAndNothingOnEscape) {
  TExpenseLogForm log;
  // The handler stands in for the user: it runs when the log opens the picker, works the real form
  // and returns its result to the log. It must be queued before the click that opens the dialog.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    picker.show();
    picker.FromPicker->setDate(QDate(2026, 3, 1));
    picker.ToPicker->setDate(QDate(2026, 5, 31));
    picker.BitBtn2->click();
    return picker.ModalResult();
  });
  log.PickDateClick();
  EXPECT_EQ(log.StartDate, At(QDate(2026, 3, 1), 0, 0));
  EXPECT_EQ(log.EndDate, At(QDate(2026, 5, 31), 23, 59, 59, 999));
  EXPECT_EQ(log.Heading->text(), "Expenses From March 2026 To May 2026");
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    f.show();
    QTest::keyClick(static_cast<TSelectDateForm&>(f).FromPicker, Qt::Key_Escape);
    return f.ModalResult();
  });
  log.PickDateClick();
  // The start from the first pick is still there, so a cancelled picker does not overwrite the
  // log's period.
  EXPECT_EQ(log.StartDate, At(QDate(2026, 3, 1), 0, 0));
}

TEST_F(SelectDateTest, FitsEveryTillDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    TSelectDateForm form;
    // The screen is chosen before the show, so the form is laid out for that display from the
    // start.
    form.setScreen(screen);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(form));
    if (size == QSize(1024, 768)) testsupport::Screenshot(form, "SelectDate-1024x768");
  }
}

}  // namespace
