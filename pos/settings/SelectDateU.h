#pragma once
// "Select date...": the date and period picker most reports open first. One day ("Day"), a period from a
// start to an end date ("Start and End Date") or a month of a year ("Month"), each at the start and end
// times below the panels. Openers narrow it by disabling the controls they do not want, may preset a
// period (CurrentDate false), and read StartDate and EndDate (or the end-time picker) after OK.

#include <QtCore/QDateTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QSpinBox>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TSelectDateForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSelectDateForm(QWidget* owner = nullptr);

  // Start and end of the chosen day, period or month, at the start and end times; also the preset the
  // dialog opens on when CurrentDate is false.
  QDateTime StartDate;
  QDateTime EndDate;
  // True: the dialog opens on today; false: on StartDate and EndDate as the opener set them.
  bool CurrentDate = true;

  QDateEdit* DatePicker;
  QDateEdit* FromPicker;
  QDateEdit* ToPicker;
  QComboBox* MonthComboBox;
  // The year, 2000 to 3000, changed only by its arrows.
  QSpinBox* YearEdit;
  QDateTimeEdit* dpStartTime;
  QDateTimeEdit* dpEndTime;
  TAdvGlowButton* BitBtn3;     // "Day"
  TAdvGlowButton* BitBtn2;     // "Start and End Date"
  TAdvGlowButton* MonthButton; // "Month"

  void BitBtn3Click();
  void BitBtn2Click();
  void MonthButtonClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Cancel();
  // The chosen date at the start time, and at the end time to the last millisecond of its second.
  QDateTime AtStartTime(const QDate& d) const;
  QDateTime AtEndTime(const QDate& d) const;
  // A day whose start time lies after its end time: said, and the dialog stays open.
  bool TimesRefused(const QDate& from, const QDate& to) const;
};
