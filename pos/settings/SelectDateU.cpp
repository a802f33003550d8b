#include "pos/settings/SelectDateU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace {

QDateTime EndOfDay(const QDate& d) { return QDateTime(d, QTime(23, 59, 59, 999)); }

}  // namespace

TSelectDateForm::TSelectDateForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("SelectDateForm");
  setWindowTitle("Select Date");
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  DatePicker = static_cast<QDateEdit*>(named(new QDateEdit(this), "DatePicker"));
  FromPicker = static_cast<QDateEdit*>(named(new QDateEdit(this), "FromPicker"));
  ToPicker = static_cast<QDateEdit*>(named(new QDateEdit(this), "ToPicker"));
  for (QDateEdit* e : {DatePicker, FromPicker, ToPicker}) e->setCalendarPopup(true);
  dpStartTime = static_cast<QDateTimeEdit*>(named(new QDateTimeEdit(this), "dpStartTime"));
  dpEndTime = static_cast<QDateTimeEdit*>(named(new QDateTimeEdit(this), "dpEndTime"));
  for (QDateTimeEdit* e : {dpStartTime, dpEndTime}) e->setDisplayFormat("HH:mm");
  MonthComboBox = static_cast<QComboBox*>(named(new QComboBox(this), "MonthComboBox"));
  for (int m = 1; m <= 12; ++m) MonthComboBox->addItem(QLocale::c().standaloneMonthName(m));
  YearEdit = static_cast<QSpinBox*>(named(new QSpinBox(this), "YearEdit"));
  YearEdit->setRange(1900, 9999);
  MonthButton = static_cast<QPushButton*>(named(new QPushButton("Month", this), "MonthButton"));
  BitBtn2 = static_cast<QPushButton*>(named(new QPushButton("OK", this), "BitBtn2"));
  BitBtn3 = static_cast<QPushButton*>(named(new QPushButton("OK", this), "BitBtn3"));
  CancelBtn = static_cast<QPushButton*>(named(new QPushButton("Cancel", this), "CancelBtn"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Date", this), 0, 0);
  grid->addWidget(DatePicker, 0, 1);
  grid->addWidget(BitBtn3, 0, 2);
  grid->addWidget(new QLabel("From", this), 1, 0);
  grid->addWidget(FromPicker, 1, 1);
  grid->addWidget(new QLabel("To", this), 2, 0);
  grid->addWidget(ToPicker, 2, 1);
  grid->addWidget(BitBtn2, 2, 2);
  grid->addWidget(MonthComboBox, 3, 0);
  grid->addWidget(YearEdit, 3, 1);
  grid->addWidget(MonthButton, 3, 2);
  grid->addWidget(new QLabel("Time", this), 4, 0);
  grid->addWidget(dpStartTime, 4, 1);
  grid->addWidget(dpEndTime, 4, 2);
  grid->addWidget(CancelBtn, 5, 2);

  connect(BitBtn3, &QPushButton::clicked, this, &TSelectDateForm::BitBtn3Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TSelectDateForm::BitBtn2Click);
  connect(MonthButton, &QPushButton::clicked, this, &TSelectDateForm::MonthButtonClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  SetCancelButton(CancelBtn);
  SetPickersToNow();
}

void TSelectDateForm::SetPickersToNow() {
  const QDateTime now = platform::Clock::Now();
  for (QDateEdit* e : {DatePicker, FromPicker, ToPicker}) e->setDate(now.date());
  for (QDateTimeEdit* e : {dpStartTime, dpEndTime}) e->setDateTime(now);
  MonthComboBox->setCurrentIndex(now.date().month() - 1);
  YearEdit->setValue(now.date().year());
}

void TSelectDateForm::FormShow() {
  if (CurrentDate) SetPickersToNow();
}

void TSelectDateForm::BitBtn3Click() {
  StartDate = QDateTime(DatePicker->date(), QTime(0, 0));
  EndDate = EndOfDay(DatePicker->date());
  SetModalResult(platform::mrOk);
}

void TSelectDateForm::BitBtn2Click() {
  StartDate = QDateTime(FromPicker->date(), QTime(0, 0));
  EndDate = EndOfDay(ToPicker->date());
  SetModalResult(platform::mrOk);
}

void TSelectDateForm::MonthButtonClick() {
  const QDate first(YearEdit->value(), MonthComboBox->currentIndex() + 1, 1);
  StartDate = QDateTime(first, QTime(0, 0));
  EndDate = EndOfDay(first.addMonths(1).addDays(-1));
  SetModalResult(platform::mrOk);
}
