// The sales graph window: its groupings, the period picker, the title and total, and printing the chart.
#include "pos/cashup/GraphU.h"

#include <QtCore/QLocale>
#include <algorithm>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// The position in this list is the colour number used throughout: the set names in the
// constructor, the legend boxes and the number of a bar's Colour in Draw share this order. Moving
// an entry here alone would paint a Friday bar in a colour the legend gives to another day.
const QColor kColours[4] = {Qt::red, Qt::blue, Qt::yellow, QColor(0, 128, 0)};
// Monday comes first, so a list index plus one gives the weekday number 1 to 7 that DayBoxChange
// passes on. FormCreate also matches these texts against the C locale's short day names.
const char* const kDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The C locale keeps the day and month names English whatever language the system runs in.
QString TitleDate(const QDateTime& d) { return QLocale::c().toString(d, "ddd d MMM yyyy"); }

TAdvGlowButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumSize(110, 34);
  return b;
}

QLabel* LegendBox(const QString& caption, const QColor& colour, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumWidth(110);
  // Yellow is the one chart colour that falls through to black text; the other three are dark
  // enough to need white.
  const bool dark = colour == QColor(Qt::blue) || colour == QColor(0, 128, 0) || colour == QColor(Qt::red);
  l->setStyleSheet(QString("background-color: %1; color: %2; padding: 3px;")
                       .arg(colour.name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
  return l;
}

}  // namespace

TGraphForm::TGraphForm(QWidget* owner) : platform::Form(owner, Qt::Window) {
  setObjectName("GraphForm");
  setWindowTitle("Sales graph excl VAT");
  resize(1000, 680);
  auto* root = new QVBoxLayout(this);

  Chart = new QChart;
  // The built-in legend is hidden because the row of LegendBox labels below the chart takes its
  // place.
  Chart->legend()->hide();
  Series = new QStackedBarSeries;
  const char* setNames[4] = {"Week day/ other", "Friday", "Saturday", "Sunday"};
  for (int i = 0; i < 4; ++i) {
    Sets[size_t(i)] = new QBarSet(setNames[i]);
    Sets[size_t(i)]->setColor(kColours[i]);
    Sets[size_t(i)]->setLabelColor(Qt::black);
    Series->append(Sets[size_t(i)]);
  }
  Series->setLabelsVisible(true);
  Series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
  // Upright marks stay apart even on a month of day bars.
  Series->setLabelsAngle(-90);
  Chart->addSeries(Series);
  AxisX = new QBarCategoryAxis;
  AxisY = new QValueAxis;
  AxisY->setLabelFormat("%.0f");
  Chart->addAxis(AxisX, Qt::AlignBottom);
  Chart->addAxis(AxisY, Qt::AlignLeft);
  // A series can be attached only to axes its chart already holds, so addSeries and both addAxis
  // calls come first.
  Series->attachAxis(AxisX);
  Series->attachAxis(AxisY);
  ChartView = new QChartView(Chart, this);
  ChartView->setRenderHint(QPainter::Antialiasing);
  root->addWidget(ChartView, 1);

  auto* legend = new QHBoxLayout;
  legend->addWidget(LegendBox("Friday", kColours[1], this));
  legend->addWidget(LegendBox("Saturday", kColours[2], this));
  legend->addWidget(LegendBox("Sunday", kColours[3], this));
  legend->addWidget(LegendBox("Week day/ other", kColours[0], this));
  legend->addStretch(1);
  legend->addWidget(new QLabel("Total sales (excl VAT)", this));
  TotalEdit = new QLineEdit(this);
  TotalEdit->setReadOnly(true);
  TotalEdit->setAlignment(Qt::AlignRight);
  TotalEdit->setMinimumWidth(120);
  legend->addWidget(TotalEdit);
  root->addLayout(legend);

  auto* controls = new QHBoxLayout;
  BitBtn2 = Button("Days", this);
  BitBtn4 = Button("Weeks", this);
  BitBtn5 = Button("Months", this);
  controls->addWidget(BitBtn2);
  controls->addWidget(BitBtn4);
  controls->addWidget(BitBtn5);
  auto* compare = new QGridLayout;
  compare->addWidget(new QLabel("Compare days", this), 0, 0);
  DayBox = new QComboBox(this);
  // Both boxes are filled in calendar order because the handlers derive the weekday or month
  // number from the index: "Wed" is index 2 and becomes 3.
  for (const char* d : kDays) DayBox->addItem(d);
  compare->addWidget(DayBox, 1, 0);
  compare->addWidget(new QLabel("Compare months", this), 0, 1);
  MonthBox = new QComboBox(this);
  for (int m = 1; m <= 12; ++m) MonthBox->addItem(QLocale::c().standaloneMonthName(m));
  compare->addWidget(MonthBox, 1, 1);
  controls->addLayout(compare);
  controls->addStretch(1);
  MarkBox = new QCheckBox("Marks", this);
  MarkBox->setChecked(true);
  controls->addWidget(MarkBox);
  BitBtn7 = Button("Select date", this);
  BitBtn6 = Button("Print", this);
  BitBtn1 = Button("&Close", this);
  controls->addWidget(BitBtn7);
  controls->addWidget(BitBtn6);
  controls->addWidget(BitBtn1);
  root->addLayout(controls);
  // Paging is not offered: every bar shows on one page.
  PointsPerPageEdit = new QLineEdit(this);
  PointsPerPageEdit->hide();
  SetCancelButton(BitBtn1);

  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
  // The activated signal fires for the user's choice only, so the setCurrentIndex calls in
  // FormCreate start no query. Choosing the entry already shown draws again.
  connect(DayBox, QOverload<int>::of(&QComboBox::activated), this, [this] { DayBoxChange(); });
  connect(MonthBox, QOverload<int>::of(&QComboBox::activated), this, [this] { MonthBoxChange(); });
  connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
  connect(MarkBox, &QCheckBox::clicked, this, [this] { MarkBoxClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  // This stays last, because FormCreate writes to the chart title, TotalEdit and both combo boxes,
  // which must exist by then.
  FormCreate();
}

// Sets the starting state without reading any sales: today as a one-day period, a zero total,
// today's weekday preselected and no month chosen. The first query waits for FormShow.
void TGraphForm::FormCreate() {
  StartDate = EndDate = QDateTime(platform::Clock::Date(), QTime(0, 0));
  The_Total = Currency();
  SetChartTitle();
  sortInt = 3;
  const QString today = QLocale::c().toString(platform::Clock::Date(), "ddd").toUpper();
  for (int i = 0; i < 7; ++i)
    if (QString(kDays[i]).toUpper() == today) DayBox->setCurrentIndex(i);
  // Index -1 means that no month is chosen; MonthBoxChange turns it into month 0 and draws
  // nothing.
  MonthBox->setCurrentIndex(-1);
}

// Only the first showing draws; showing the form again keeps the chart and the period as they
// were.
void TGraphForm::FormShow() {
  if (fShownOnce) return;
  fShownOnce = true;
  BitBtn2Click();
}

void TGraphForm::ShowTotal() { TotalEdit->setText(The_Total.Format(2)); }

// The total is refreshed first because the title takes its text from TotalEdit. Equal start and
// end values give one date in the title, different ones give both.
void TGraphForm::SetChartTitle() {
  ShowTotal();
  const QString total = TotalEdit->text();
  if (StartDate != EndDate)
    Chart->setTitle("Date:  " + TitleDate(StartDate) + "    " + TitleDate(EndDate) + "  Total: " + total);
  else
    Chart->setTitle("Date:  " + TitleDate(StartDate) + "  Total: " + total);
}

void TGraphForm::ResetPaging() { PointsPerPageEdit->setText("0"); }

// Empties the values but keeps the four set objects, which stay attached to the series. Sets,
// categories and Bars are cleared together so that position i means the same bar in all of them.
void TGraphForm::ClearBars() {
  for (QBarSet* s : Sets) s->remove(0, s->count());
  AxisX->clear();
  Bars.clear();
}

// The single path by which the five groupings reach the chart: pGroup runs the query, and its
// result replaces the period, the bars and the total. When the query throws, the message is shown,
// the period stays as it was and the chart is drawn empty with a zero total.
void TGraphForm::Draw(const std::function<cashup::RGraph(const QSqlDatabase&)>& pGroup) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ClearBars();
  ResetPaging();
  The_Total = Currency();
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const cashup::RGraph g = pGroup(dmDBConnection->QueltoDBConnection.Db());
    // The period that the grouping returns becomes the form's own, so the title shows it and the
    // next grouping starts from it.
    StartDate = g.StartDate;
    EndDate = g.EndDate;
    Bars = g.Bars;
    The_Total = g.Total;
  } catch (const std::exception& e) {
    // The wait cursor is lifted while the message box waits for the user and set again afterwards.
    // Override cursors stack, so the one restore at the end needs exactly one still in place.
    QApplication::restoreOverrideCursor();
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    const bool lost = dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::MessageDlg("The sales could not be read.\n" +
                             (lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString(e.what())) +
                             "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QStringList labels;
  // Both limits start at zero, so the axis includes the zero line even when all amounts lie on one
  // side of it.
  double high = 0, low = 0;
  for (const cashup::RGraphBar& b : Bars) {
    // The category axis keeps one of equal labels: repeated day numbers stay apart by invisible marks.
    QString label = b.Label;
    while (labels.contains(label)) label += QChar(0x200B);
    // The first "5" stays plain, a second gets one mark and a third gets two.
    labels << label;
    // The marks show the amounts as money, two decimals.
    const double v = b.Value.Rounded(2).ToDouble();
    // Each bar adds one value to all four sets, zero in three of them. This keeps the sets as long
    // as the category list, and the stacked height equals the bar's own value.
    for (int i = 0; i < 4; ++i) Sets[size_t(i)]->append(int(b.Colour) == i ? v : 0.0);
    high = std::max(high, v);
    low = std::min(low, v);
  }
  AxisX->append(labels);
  // The top gets a tenth of headroom: a highest bar of 200 gives an axis up to 220. With no bars
  // or only zeros the range is 0 to 1, so it never collapses to nothing.
  AxisY->setRange(low, high > low ? high * 1.1 : low + 1);
  MarkBoxClick();
  ShowTotal();
  SetChartTitle();
  QApplication::restoreOverrideCursor();
}

// More than 65 days between the two dates asks first; exactly 65 does not. A refusal returns
// before sortInt changes, so Redraw still repeats the earlier grouping.
void TGraphForm::BitBtn2Click() {
  if (StartDate.date().daysTo(EndDate.date()) > 65 &&
      platform::MessageDlg("This can take a long time! Continue?", platform::MsgType::Warning, platform::mbYesNo) !=
          platform::mrYes)
    return;
  sortInt = 0;
  const QDateTime s = StartDate, e = EndDate;
  Draw([s, e](const QSqlDatabase& db) { return cashup::GraphDays(db, s, e); });
}

// Works like the day grouping, but asks only above 250 days between the dates.
void TGraphForm::BitBtn4Click() {
  if (StartDate.date().daysTo(EndDate.date()) > 250 &&
      platform::MessageDlg("This will take a long time! Continue?", platform::MsgType::Warning, platform::mbYesNo) !=
          platform::mrYes)
    return;
  sortInt = 1;
  const QDateTime s = StartDate, e = EndDate;
  Draw([s, e](const QSqlDatabase& db) { return cashup::GraphWeeks(db, s, e); });
}

void TGraphForm::BitBtn5Click() {
  sortInt = 2;
  const QDateTime s = StartDate, e = EndDate;
  Draw([s, e](const QSqlDatabase& db) { return cashup::GraphMonths(db, s, e); });
}

void TGraphForm::DayBoxChange() {
  sortInt = 3;
  const QDateTime s = StartDate, e = EndDate;
  // DayBox is filled and always has an entry selected, so this gives 1 for Monday up to 7 for
  // Sunday.
  const int weekday = DayBox->currentIndex() + 1;
  Draw([s, e, weekday](const QSqlDatabase& db) { return cashup::GraphWeekday(db, s, e, weekday); });
}

void TGraphForm::MonthBoxChange() {
  sortInt = 4;
  const QDateTime s = StartDate, e = EndDate;
  const int month = MonthBox->currentIndex() + 1;
  if (month < 1) return;
  Draw([s, e, month](const QSqlDatabase& db) { return cashup::GraphMonthOfYear(db, s, e, month); });
}

// Goes through the button handlers rather than Draw, so a newly picked long period meets the same
// questions as a click would.
void TGraphForm::Redraw() {
  switch (sortInt) {
    case 0: BitBtn2Click(); break;
    case 1: BitBtn4Click(); break;
    case 2: BitBtn5Click(); break;
    case 4: MonthBoxChange(); break;
    default: DayBoxChange(); break;
  }
}

// The picked dates are taken only when the picker was not cancelled and both are valid. The chart
// is read again in either case, so cancelling still refreshes it.
void TGraphForm::SelectPeriod() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrCancel && picker.StartDate.isValid() && picker.EndDate.isValid()) {
    StartDate = picker.StartDate;
    EndDate = picker.EndDate;
    SetChartTitle();
  }
  Redraw();
}

void TGraphForm::BitBtn7Click() { SelectPeriod(); }

void TGraphForm::MarkBoxClick() { Series->setLabelsVisible(MarkBox->isChecked()); }

void TGraphForm::BitBtn6Click() {
  if (platform::MessageDlg("Print graph?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    platform::ShowMessage("Use program options to setup printers");
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("Sales graph");
  QPainter painter;
  if (!painter.begin(&printer)) {
    platform::ShowMessage("The graph could not be printed.");
    return;
  }
  // Margins in percent of the page: left 60, top 5, right 10, bottom 75.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // What the margins leave is 30 percent of the width and 20 percent of the height. A printable
  // area of 1000 by 700 puts the chart at 600, 35 with a size of 300 by 140. The view keeps its
  // proportions inside that box.
  const QRectF target(page.width() * 0.60, page.height() * 0.05, page.width() * 0.30, page.height() * 0.20);
  ChartView->render(&painter, target);
  painter.end();
}
