#pragma once
// The date and period picker: one date (DatePicker, "OK" BitBtn3), a period (FromPicker and ToPicker,
// "OK" BitBtn2, or a whole month), and a time (dpStartTime, dpEndTime). Its opener enables the parts it
// needs and reads StartDate, EndDate or the time pickers when the result is not cancel.

#include <QtCore/QDateTime>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include "platform/Form.h"

class TSelectDateForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSelectDateForm(QWidget* owner = nullptr);

  QDateEdit* DatePicker;
  QDateEdit* FromPicker;
  QDateEdit* ToPicker;
  QDateTimeEdit* dpStartTime;
  QDateTimeEdit* dpEndTime;
  QComboBox* MonthComboBox;
  QSpinBox* YearEdit;
  QPushButton* MonthButton;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* CancelBtn;

  // Start the pickers at the current date and time when shown.
  bool CurrentDate = false;
  QDateTime StartDate;
  QDateTime EndDate;

  // Takes the date of DatePicker.
  void BitBtn3Click();
  // Takes the period from FromPicker to ToPicker, the end at the last moment of its day.
  void BitBtn2Click();
  // Takes the month of MonthComboBox in the year of YearEdit as the period.
  void MonthButtonClick();

protected:
  void FormShow() override;

private:
  void SetPickersToNow();
};
