/*
 * Lets the user pick one day, a span of dates or a whole month, and leaves the result in StartDate
 * and EndDate. FormShow fills the controls from the clock or from the opener's preset. Each of the
 * three click handlers then combines its dates with the two shared time pickers, writes both
 * fields and sets mrOk. A refused check returns before either field or the modal result is
 * touched, so the user can correct the entry. Escape ends in Cancel, which leaves both fields as
 * FormShow or the opener set them.
 */
#include "pos/settings/SelectDateU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"

namespace {

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// The pickers work in whole seconds, so an end time of 23:59:59 becomes 23:59:59.999 and a record
// stamped at 23:59:59.500 still falls inside the period.
QTime WithLastMillisecond(const QTime& t) { return QTime(t.hour(), t.minute(), t.second(), 999); }

}  // namespace

TSelectDateForm::TSelectDateForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("SelectDateForm");
  setWindowTitle("Select date...");
  const QDate today = platform::Clock::Date();

  DatePicker = Named(new QDateEdit(today, this), "DatePicker");
  FromPicker = Named(new QDateEdit(today, this), "FromPicker");
  ToPicker = Named(new QDateEdit(today, this), "ToPicker");
  for (QDateEdit* e : {DatePicker, FromPicker, ToPicker}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat("dd/MM/yyyy");
  }
  MonthComboBox = Named(new QComboBox(this), "MonthComboBox");
  // The C locale gives English names whatever the system language. The list index is the month
  // number minus 1, which FormShow and MonthButtonClick both rely on.
  for (int m = 1; m <= 12; ++m) MonthComboBox->addItem(QLocale::c().standaloneMonthName(m));
  YearEdit = Named(new QSpinBox(this), "YearEdit");
  YearEdit->setRange(2000, 3000);
  YearEdit->setValue(2000);
  YearEdit->setAlignment(Qt::AlignCenter);
  YearEdit->setGroupSeparatorShown(false);
  // Only the inner text field is made read-only: a read-only spin box would refuse its arrows too.
  if (auto* line = YearEdit->findChild<QLineEdit*>()) line->setReadOnly(true);
  // These defaults cover a whole day. With CurrentDate true FormShow leaves them alone, so they
  // stand until the user changes them.
  dpStartTime = Named(new QTimeEdit(QTime(0, 0, 0), this), "dpStartTime");
  dpEndTime = Named(new QTimeEdit(QTime(23, 59, 59), this), "dpEndTime");
  for (QDateTimeEdit* e : {dpStartTime, dpEndTime}) e->setDisplayFormat("HH:mm:ss");

  BitBtn3 = Named(new TAdvGlowButton("Day", this), "BitBtn3");
  BitBtn2 = Named(new TAdvGlowButton("Start and End Date", this), "BitBtn2");
  MonthButton = Named(new TAdvGlowButton("Month", this), "MonthButton");
  for (TAdvGlowButton* b : {BitBtn3, BitBtn2, MonthButton}) {
    b->setMinimumHeight(40);
    if (MainForm) MainForm->Set_BtnColors(b, false);
  }

  auto* dayBox = new QGroupBox("Day only", this);
  auto* dayRow = new QHBoxLayout(dayBox);
  dayRow->addWidget(DatePicker, 1);
  dayRow->addWidget(BitBtn3);

  auto* periodBox = new QGroupBox(this);
  auto* periodGrid = new QGridLayout(periodBox);
  periodGrid->addWidget(new QLabel("Period Starting", periodBox), 0, 0);
  periodGrid->addWidget(FromPicker, 1, 0);
  periodGrid->addWidget(new QLabel("Period Ending", periodBox), 0, 1);
  periodGrid->addWidget(ToPicker, 1, 1);
  periodGrid->addWidget(BitBtn2, 1, 2);

  auto* monthBox = new QGroupBox(this);
  auto* monthGrid = new QGridLayout(monthBox);
  monthGrid->addWidget(new QLabel("Select Month", monthBox), 0, 0);
  monthGrid->addWidget(MonthComboBox, 1, 0);
  monthGrid->addWidget(new QLabel("Year", monthBox), 0, 1);
  monthGrid->addWidget(YearEdit, 1, 1);
  monthGrid->addWidget(MonthButton, 1, 2);

  auto* timeRow = new QGridLayout;
  timeRow->addWidget(new QLabel("Start Time", this), 0, 0);
  timeRow->addWidget(dpStartTime, 1, 0);
  timeRow->addWidget(new QLabel("End Time", this), 0, 1);
  timeRow->addWidget(dpEndTime, 1, 1);

  auto* column = new QVBoxLayout(this);
  column->addWidget(dayBox);
  column->addWidget(periodBox);
  column->addWidget(monthBox);
  column->addLayout(timeRow);

  connect(BitBtn3, &QAbstractButton::clicked, this, &TSelectDateForm::BitBtn3Click);
  connect(BitBtn2, &QAbstractButton::clicked, this, &TSelectDateForm::BitBtn2Click);
  connect(MonthButton, &QAbstractButton::clicked, this, &TSelectDateForm::MonthButtonClick);
  // The form sees Escape before its controls, whichever has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TSelectDateForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Cancel();
    return true;
  }
  return Form::eventFilter(watched, event);
}

// Catches Escape when the form itself has the focus, since the event filter is installed on its
// child widgets only.
void TSelectDateForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return Cancel();
  Form::keyPressEvent(event);
}

void TSelectDateForm::Cancel() {
  // The result is set first, so that mrCancel is already in place when the close is handled.
  SetModalResult(platform::mrCancel);
  close();
}

void TSelectDateForm::FormShow() {
  if (CurrentDate) {
    const QDate today = platform::Clock::Date();
    DatePicker->setDate(today);
    // Both fields become today at midnight, so after a cancel the opener finds that and not an
    // older period.
    StartDate = EndDate = QDateTime(today, QTime(0, 0));
    MonthComboBox->setCurrentIndex(today.month() - 1);
    YearEdit->setValue(today.year());
    return;
  }
  // The opener must have set both dates by now: an unset date has month 0, which would select
  // index -1, no month at all. The day and month panels follow the start date alone.
  DatePicker->setDate(StartDate.date());
  FromPicker->setDate(StartDate.date());
  ToPicker->setDate(EndDate.date());
  dpStartTime->setTime(StartDate.time());
  dpEndTime->setTime(EndDate.time());
  MonthComboBox->setCurrentIndex(StartDate.date().month() - 1);
  YearEdit->setValue(StartDate.date().year());
}

QDateTime TSelectDateForm::AtStartTime(const QDate& d) const { return QDateTime(d, dpStartTime->time()); }

QDateTime TSelectDateForm::AtEndTime(const QDate& d) const {
  return QDateTime(d, WithLastMillisecond(dpEndTime->time()));
}

bool TSelectDateForm::TimesRefused(const QDate& from, const QDate& to) const {
  // Times are compared only within one day: 1 May 18:00 to 2 May 06:00 passes. On the same day
  // 10:00:00 to 10:00:00 passes too, as the end counts as 10:00:00.999, while a start of 10:00:01
  // is refused.
  if (from != to || dpStartTime->time() <= WithLastMillisecond(dpEndTime->time())) return false;
  platform::MessageDlg("Start time can not be after the end time", platform::MsgType::Information, platform::mbOK);
  return true;
}

void TSelectDateForm::BitBtn3Click() {
  const QDate day = DatePicker->date();
  if (TimesRefused(day, day)) return;
  StartDate = AtStartTime(day);
  EndDate = AtEndTime(day);
  SetModalResult(platform::mrOk);
}

void TSelectDateForm::BitBtn2Click() {
  const QDate from = FromPicker->date(), to = ToPicker->date();
  // Checked before the times, so TimesRefused only ever sees a start date on or before the end
  // date.
  if (from > to) {
    platform::MessageDlg("Start date can not be bigger than the end date", platform::MsgType::Information,
                         platform::mbOK);
    return;
  }
  if (TimesRefused(from, to)) return;
  StartDate = AtStartTime(from);
  EndDate = AtEndTime(to);
  SetModalResult(platform::mrOk);
}

void TSelectDateForm::MonthButtonClick() {
  // The month arithmetic of the books, keeping the two times of day.
  QDateTime start = AtStartTime(QDate(2000, 1, 1)), end = AtEndTime(QDate(2000, 1, 1));
  // The date of 1 January 2000 is only a carrier for the times of day; the year and month passed
  // here decide the period. The index is raised by 1, so March, at index 2, goes in as 3.
  money::MonthDates(start, end, YearEdit->value(), MonthComboBox->currentIndex() + 1, true);
  StartDate = start;
  EndDate = end;
  SetModalResult(platform::mrOk);
}
