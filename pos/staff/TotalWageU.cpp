/*
 * Reads the wage payments between two moments, lists them with their sum and prints that same
 * list. ShowWages is the centre: it runs on show and after a new period is picked, and refills
 * Rows, Total, the grid and the heading together. Printing works from Rows, Total and the heading
 * without another read, so paper and screen agree. StartDate and EndDate must be set before the
 * window is shown.
 */
#include "pos/staff/TotalWageU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/core/PeriodListLayout.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString Stamp(const QDateTime& d) { return QLocale().toString(d, QLocale::ShortFormat); }

// Day and month names are English whatever the locale, while Stamp follows the locale.
QString DayText(const QDateTime& d) { return QLocale(QLocale::English).toString(d.date(), "ddd d MMM yy"); }

// Fills the caller's source with ready formatted text. The report is given the address of that
// source, so the caller must keep it alive until the preview is done.
platform::Report WagesReport(const QList<RWagePaid>& rows, const QString& title, const QString& total,
                             platform::ReportListDataSource& source) {
  using platform::ReportBandType;
  for (const RWagePaid& r : rows)
    source.AddRow({{"PAYDATE", Stamp(r.PayDate)},
                   {"FIRSTNAME", r.FirstName},
                   {"LASTNAME", r.LastName},
                   {"AMOUNT", r.Amount.Format(2)}});
  platform::Report report;
  report.name = "WagesReport";
  report.jobTitle = "Wages Paid";
  platform::ReportBand& header = report.AddBand("PageHeader1", ReportBandType::PageHeader, 8);
  header.AddMemo("TitleLabel", 0, 0, 190, 7, title).font.bold = true;
  const struct {
    const char* head;
    const char* field;
    double left, width;
  } columns[] = {{"Date", "PAYDATE", 0, 40}, {"First Name", "FIRSTNAME", 42, 45}, {"Last Name", "LASTNAME", 89, 45},
                 {"Amount", "AMOUNT", 136, 30}};
  platform::ReportBand& heads = report.AddBand("ColumnHeads", ReportBandType::Header, 6);
  platform::ReportBand& detail = report.AddBand("MasterData1", ReportBandType::MasterData, 5);
  detail.dataSource = "WageQuery";
  detail.header = "ColumnHeads";
  // A heading and its detail memo share left and width, which keeps them in line. The name in
  // brackets must equal the key used in AddRow.
  for (const auto& c : columns) {
    heads.AddMemo(QString("Head") + c.field, c.left, 0, c.width, 5, c.head).font.bold = true;
    detail.AddMemo(c.field, c.left, 0, c.width, 5, QString("[%1]").arg(c.field));
  }
  platform::ReportBand& summary = report.AddBand("Summary1", ReportBandType::Summary, 7);
  // Starts at 89 under Last Name and ends at 166, where the Amount column ends (136 + 30).
  summary.AddMemo("TotalLabel", 89, 1, 77, 5, "Wages Total " + total).font.bold = true;
  report.SetDataSource("WageQuery", &source);
  return report;
}

}  // namespace

QList<RWagePaid> ReadWagesPaid(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  // The left join keeps payments whose user is gone; an inner join would drop their amounts from
  // the list and so from the total.
  QSqlQuery q = ExecSql(db,
                        "select P.PAYDATE, U.FIRSTNAME, U.LASTNAME, P.AMOUNT from PAYED P "
                        "left join USERS U on U.USERID = P.USERID where P.PAYDATE >= ? and P.PAYDATE <= ? "
                        "order by P.PAYDATE, U.FIRSTNAME",
                        {start, end});
  QList<RWagePaid> rows;
  while (q.next())
    rows.append({q.value(0).toDateTime(), Text(q.value(1)), Text(q.value(2)),
                 platform::Currency::FromVariant(q.value(3))});
  return rows;
}

TTotalWageForm::TTotalWageForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("TotalWageForm");
  setWindowTitle("Wages Paid");
  resize(800, 560);
  // Copies the widgets of the shared layout into the base part of this form. It must come before
  // the connects, which use those pointers.
  static_cast<RPeriodListLayout&>(*this) =
      LayOutPeriodList(this, {"Date", "First Name", "Last Name", "Amount"}, "Wages Total");
  connect(SelectDateBtn, &QPushButton::clicked, this, &TTotalWageForm::SelectDateBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, &TTotalWageForm::PrintBtnClick);
}

void TTotalWageForm::FormShow() { ShowWages(); }

void TTotalWageForm::ShowWages() {
  // Emptied before the read, so after a failure the code below shows no rows and a zero total
  // instead of the previous period's figures under the new dates.
  Rows.clear();
  Total = platform::Currency();
  try {
    Rows = ReadWagesPaid(dmDBConnection->QueltoDBConnection.Db(), StartDate, EndDate);
  } catch (const std::exception& e) {
    platform::MessageDlg("The wages paid could not be read:\n" + QString::fromLocal8Bit(e.what()) +
                             "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
  // The total is the sum of the rows listed, so the two always agree.
  for (const RWagePaid& r : Rows) Total += r.Amount;
  // Cuts off rows left from a longer list; setItem replaces the cells that remain, and the grid
  // owns and deletes them.
  DBGrid1->setRowCount(int(Rows.size()));
  for (int i = 0; i < Rows.size(); ++i) {
    const RWagePaid& r = Rows[i];
    const QStringList cells{Stamp(r.PayDate), r.FirstName, r.LastName, r.Amount.Format(2)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      if (c == 3) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      DBGrid1->setItem(i, c, cell);
    }
  }
  DBGrid1->resizeColumnsToContents();
  const QString total = Total.Format(2);
  TotalLabel->setText(total);
  // This heading is also the title of the printed list.
  Panel1->setText("Wages paid: " + total + "  Date: " + DayText(StartDate) + " to " + DayText(EndDate));
}

void TTotalWageForm::SelectDateBtnClick() {
  TSelectDateForm picker(this);
  picker.StartDate = StartDate;
  picker.EndDate = EndDate;
  // Cancel leaves the period and the list as they were.
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  ShowWages();
}

void TTotalWageForm::PrintBtnClick() {
  // Declared before the report so that it is destroyed after it.
  platform::ReportListDataSource source;
  const platform::Report report = WagesReport(Rows, Panel1->text(), Total.Format(2), source);
  try {
    report.Prepare().ShowPreview();
  } catch (const std::exception& e) {
    platform::MessageDlg("The list could not be printed:\n" + QString::fromLocal8Bit(e.what()),
                         platform::MsgType::Error, platform::mbOK);
  }
}

void ShowWagesPaidToday(QWidget* owner) {
  TTotalWageForm form(owner);
  // The day is read once, so both ends fall on the same date even when midnight passes in between.
  // The end is the last millisecond because the read includes its upper bound.
  const QDate today = platform::Clock::Date();
  form.StartDate = QDateTime(today, QTime(0, 0));
  form.EndDate = QDateTime(today, QTime(23, 59, 59, 999));
  form.ShowModal();
}
